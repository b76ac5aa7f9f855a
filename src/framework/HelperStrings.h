#pragma once

#include "framework/ConversionError.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// The string result of a background work: the type that TServicesFr::Call<T> carries back when
// a work returns text. The receiver owns it.
class TOStr
{
public:
    static std::unique_ptr<TOStr> CreateFrom(const QString &s);

    QString S;
};

// Encodes all bytes as Base64 in one line followed by CR LF (the form the server takes for
// pictures and files).
QString StreamToEncodedString(const QByteArray &stream);

// Text helpers: money and percent texts, number parsing, Base64 and compressed payloads, e-mail
// check and query strings. Byte streams are QByteArray throughout; "position 0" is its start.
// The list-box member SelectedToString is in gui/framework/HelperControls.h.
namespace THelperStrings {

// Two decimals with the user's locale separators ("1.234,50" in German). The value is rounded
// half to even first (THelperNumber::RoundTo2Dec), so a shown amount is the computed one.
QString FormatFloat(double value);
// FormatFloat, one blank, the symbol: "1.234,50 EUR".
QString CurrencyStr(double value, const QString &symbol);
// FormatFloat followed by " %": "12,50 %".
QString PercStr(double value);

// Decimal number with "." as separator; raises EConversionError on text that is no number
// (group separators are no part of a number here).
double ToDouble(const QString &text);
// The same with "," as decimal separator.
double ToDouble_DE(const QString &text);
// True when the text is a number under the user's locale. Never raises.
bool IsNumber(const QString &text);

// The non-empty elements joined with the delimiter; empty elements leave no delimiter behind.
QString Join(const QStringList &values, const QString &delimiter);
// first + " " + second, trimmed, so an empty part leaves no stray blank.
QString JoinWithSpace(const QString &first, const QString &second);
// Non-overlapping occurrences from the left ("aa" is twice in "aaaa", once in "aaa"); an empty
// substring occurs 0 times.
int Occurrences(const QString &substring, const QString &text);
// Only the ASCII digits of the text.
QString RemoveNotNumbers(const QString &text);
// The first maxLength characters followed by "..." (the dots are always appended).
QString StrMaxLen(const QString &text, int maxLength);
// Lower case with only the very first character upper-cased.
QString TitleCase(const QString &text);
// length (at least 1) random ASCII letters; used for names of new connection profiles.
QString GetRandomString(int length);

// Decodes Base64 (line breaks and blanks are ignored); raises Exception on other characters.
QByteArray CreateStreamFrom(const QString &base64);
// Base64 of all bytes in one line without a line break; empty for an empty stream.
QString StreamToStr64(const QByteArray &stream);

// Writes the zlib stream (RFC 1950) carried as Base64 text to the target file. The payload is
// inflated to its end into a temporary file beside the target, which replaces the target only
// when the whole stream was inflated. Corrupt or truncated data, a payload larger than
// MaxInflatedSize() and a target that cannot be written raise Exception and leave an existing
// target file as it was.
void Decompress(const QString &base64, const QString &fileName);
// Inflates a zlib stream (RFC 1950) in memory. Corrupt or truncated data and a result larger
// than limit bytes raise Exception; the check runs while inflating, so a small payload that
// would inflate to gigabytes stops at the limit.
QByteArray InflateToMemory(const QByteArray &compressed, qint64 limit);
// The entry point the screens call; the same as Decompress.
void UnzippAndDecompress(const QString &base64, const QString &fileName);
// Upper limit of the inflated size in bytes, so that a hostile payload cannot fill the disk.
// Process-wide; the settings store may change it.
qint64 MaxInflatedSize();
void SetMaxInflatedSize(qint64 bytes);
inline constexpr qint64 kDefaultMaxInflatedSize = 512LL * 1024 * 1024;

// The e-mail check of the customer record: one address, optionally with a display name and the
// address in angle brackets ("Max Muster <max@muster.de>"). The domain takes ASCII letters,
// digits and inner hyphens and needs at least two parts.
bool ValidOneEmailAdress(const QString &text);

// The pieces of the URL's query split at every "&", each with "+" turned into a blank and then
// percent-decoded as UTF-8. Normally each piece is name=value.
QStringList ParseURL(const QString &url);
// Finds the first piece whose name (the text before its first "=") equals key exactly and gives
// the text after that "=". value is cleared first.
bool TryFindValueByName(const QStringList &pieces, const QString &key, QString &value);
// "key=value" pairs joined by "&" in the map's order; keys and values are percent-encoded
// (UTF-8), so a value holding "&" or "=" cannot change the parameters.
QString ToUrlParamStr(const QMap<QString, QString> &params);

} // namespace THelperStrings
