#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The error of the in-memory tables. This layer sits below the framework and cannot raise the
// framework's Exception; the callers above catch std::exception as well (the thread farm and the
// GUI hand-off do) and show Message(), German text meant for the user like every error text.
class EMemTableError : public std::exception
{
public:
    explicit EMemTableError(QString message);

    const QString &Message() const { return fmessage; }
    const char *what() const noexcept override { return futf8.constData(); }

private:
    QString fmessage;
    QByteArray futf8;
};

// A field looked up by a name that the table does not have. The text names the field (and the
// table, when it has a name), so a report from a store points at the column the server left out.
class EFieldNotFound : public EMemTableError
{
public:
    EFieldNotFound(const QString &tableName, const QString &fieldName);

    const QString &FieldName() const { return ffieldName; }

private:
    QString ffieldName;
};
