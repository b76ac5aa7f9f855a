#pragma once

// Reading the contract objects a client sends: the "fields" of an object, the values of the
// array contracts and nullable values. Malformed objects are refused alike in every server
// class; null stands for "nothing sent".

#include "core/ServerCore.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSize>

#include <optional>
#include <vector>

namespace Support {

// The "fields" of a contract object as sent; an empty object for JSON null. 500 when the text
// is no contract object.
QJsonObject Fields(const QByteArray &json, const char *parameter);
// The same for the input parameter `name` of the call.
QJsonObject Fields(const ServerCall &c, const char *name);

// The "Values" of a TIntegerArray parameter; empty for null.
std::vector<int> IntList(const ServerCall &c, const char *name);
// The same as a JSON array text, for json_each in a statement ("[]" for null).
QByteArray IntListJson(const ServerCall &c, const char *name);
// The "Values" of a TStringArray parameter as a JSON array text ("[]" for null).
QByteArray StrListJson(const ServerCall &c, const char *name);

// A TNullableInteger parameter; nothing for null or a null value.
std::optional<int> NullableInt(const ServerCall &c, const char *name);

// The Base64 text of a TStreamWrap parameter ("fdata" of its "fields") as sent, kept as bytes:
// a photo's text is most of its request, and a QString of it would be copied twice more. Empty
// for null; 500 when the text is no contract object.
QByteArray StreamText(const ServerCall &c, const char *name);

// An uploaded picture (Base64 text as sent): it must decode as a whole, readable picture of at
// most 10 MB, 10240 pixels a side and 8192 x 8192 pixels in all, else 500 with a German reason.
// Nothing is decoded beyond the header of a picture that is too large.
struct UploadedPicture
{
    QByteArray bytes;
    // The Base64 text to store: the text as sent where it is padded as usual, so it is not
    // encoded a second time.
    QByteArray base64;
    QSize size;
};
UploadedPicture PictureUpload(const QByteArray &base64);

// An uploaded file's name reduced to a safe base name: no folders, no control or reserved
// characters, no leading dots; 500 when nothing is left.
QString SafeBaseName(const QString &name);

// The columns of a data set the client sent in the table form, by name in lower case (the
// screens' names and the server's differ in case).
struct SentTable
{
    QHash<QString, QJsonArray> columns;
    QStringList names; // as sent, in the order of the table's columns
    qsizetype rows = 0;

    bool Has(const QString &name) const { return columns.contains(name.toLower()); }
    // The column's value in row i; null when the table has no such column.
    QJsonValue At(const QString &name, qsizetype i) const
    {
        const auto it = columns.find(name.toLower());
        return it == columns.end() ? QJsonValue() : it->at(i);
    }
    QJsonValue At(const char *name, qsizetype i) const { return At(QLatin1String(name), i); }
    // 500 naming the first column the table lacks.
    void Require(std::initializer_list<const char *> names) const;
};

// The data set in `json`; 500 naming the parameter when the text is no table or its columns
// differ in length.
SentTable ReadSentTable(const QByteArray &json, const char *parameter);

} // namespace Support
