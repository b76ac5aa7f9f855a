#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <functional>
#include <memory>

class MemTable;
class QTextEdit;
class TMListView;

// The customer record's event lists (contacts, call journal, appointments, advertising,
// projects): each shows the first 100 entries of one kind that the server returns, and a tap
// asks the record to open the entry's detail. Only the answer to the latest Init fills a list.
class TKundEreignisListFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnSelectedItem = std::function<void(QWidget *sender, int nr)>;

    // What one kind of list asks the server and shows of an entry.
    struct TKind
    {
        QString workname;
        std::function<std::unique_ptr<MemTable>(int kundnr)> load;
        QString textField;
        std::function<QString(MemTable &row)> detail;
        QString nrField;
    };

    TKundEreignisListFr(TKind kind, QWidget *owner);

    void Init(int kundnr);
    void ListView1ItemClick(int index);
    int KundNr() const { return fkundnr; }

    TOnSelectedItem OnSelectedItem;
    TMListView *ListView1;

private:
    TKind fkind;
    int fkundnr = 0;
    int fseq = 0;
};

// The page of every event list: the customer's first 100 of a kind.
inline constexpr int kEreignisPage = 100;

class TKundeTermineFr : public TKundEreignisListFr
{
    Q_OBJECT
public:
    explicit TKundeTermineFr(QWidget *owner = nullptr);
};

class TKundKontakteFr : public TKundEreignisListFr
{
    Q_OBJECT
public:
    explicit TKundKontakteFr(QWidget *owner = nullptr);
};

class TKundRufJournFr : public TKundEreignisListFr
{
    Q_OBJECT
public:
    explicit TKundRufJournFr(QWidget *owner = nullptr);
};

class TKundWerbungFr : public TKundEreignisListFr
{
    Q_OBJECT
public:
    explicit TKundWerbungFr(QWidget *owner = nullptr);
};

// Projects are only listed: a tap opens nothing.
class TKundProjekteFr : public TKundEreignisListFr
{
    Q_OBJECT
public:
    explicit TKundProjekteFr(QWidget *owner = nullptr);
};

// One entry of an event list as a screen: one caption/value row per filled field.
class TKundEreignisDetailFr : public TVelkoraFr, public IFrameDetail
{
    Q_OBJECT

public:
    explicit TKundEreignisDetailFr(QWidget *owner = nullptr);

    // IFrameDetail
    void Init(int nr) override;
    bool FrameIsLoaded() override { return floaded; }

    TMListView *ListView1;

protected:
    // The detail call, made on the GUI thread and run on a worker; the rows are added on the
    // GUI thread.
    struct TResult
    {
        std::unique_ptr<MemTable> rows;
        std::unique_ptr<MemTable> more;
    };
    using TLoader = std::function<std::unique_ptr<TResult>()>;
    virtual TLoader Loader(int nr) const = 0;
    virtual void AddRows(TResult &result) = 0;
    virtual QString WorkName() const = 0;
    // Adds the row when the field has a value (date-times as "dd.MM.yyyy hh:mm").
    void AddRow(MemTable &rows, const QString &caption, const QString &field);

private:
    bool floaded = false;
};

class TKundTermDetFr : public TKundEreignisDetailFr
{
    Q_OBJECT
public:
    explicit TKundTermDetFr(QWidget *owner = nullptr);
    QString FrameCaption() override { return QStringLiteral("Termin"); }

protected:
    TLoader Loader(int nr) const override;
    void AddRows(TResult &result) override;
    QString WorkName() const override { return QStringLiteral("kundtermdet"); }
};

class TKundKontaktDetFr : public TKundEreignisDetailFr
{
    Q_OBJECT
public:
    explicit TKundKontaktDetFr(QWidget *owner = nullptr);
    QString FrameCaption() override { return QStringLiteral("Kontakt"); }

    QWidget *pnlKontaktinfo;
    QTextEdit *memoKontaktinfo;

protected:
    TLoader Loader(int nr) const override;
    void AddRows(TResult &result) override;
    QString WorkName() const override { return QStringLiteral("kundkontaktdet"); }
};

class TKundRufJoDetFr : public TKundEreignisDetailFr
{
    Q_OBJECT
public:
    explicit TKundRufJoDetFr(QWidget *owner = nullptr);
    QString FrameCaption() override { return QStringLiteral("Rufjournal"); }

protected:
    TLoader Loader(int nr) const override;
    void AddRows(TResult &result) override;
    QString WorkName() const override { return QStringLiteral("kundrufjdet"); }
};

class TKundWerbDetFr : public TKundEreignisDetailFr
{
    Q_OBJECT
public:
    explicit TKundWerbDetFr(QWidget *owner = nullptr);
    QString FrameCaption() override { return QStringLiteral("Werbung"); }

protected:
    TLoader Loader(int nr) const override;
    void AddRows(TResult &result) override;
    QString WorkName() const override { return QStringLiteral("kundwerbdet"); }
};
