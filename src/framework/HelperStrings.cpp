/*
 * Converts between raw values and their text forms: amounts, numbers, Base64, query strings and
 * e-mail addresses. The functions keep no state of their own between calls. Amount texts go
 * through FormatFloat, and the number parsers share StrictLocale. ParseURL splits and decodes a
 * query, and TryFindValueByName then searches its pieces; ToUrlParamStr builds a query in the
 * other direction. Bad input raises an exception in number parsing and Base64 decoding, while the
 * checks answer false.
 */
#include "framework/HelperStrings.h"

#include "framework/HelperNumber.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>

std::unique_ptr<TOStr> TOStr::CreateFrom(const QString &s)
{
    auto result = std::make_unique<TOStr>();
    result->S = s;
    return result;
}

QString StreamToEncodedString(const QByteArray &stream)
{
    return QString::fromLatin1(stream.toBase64()) + QStringLiteral("\r\n");
}

namespace {

// The locale comes in by value, so the caller's object keeps its options. With group separators
// refused, "1.234" under a German locale is an error instead of being read as 1234.
QLocale StrictLocale(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

double ParseDouble(const QLocale &locale, const QString &text)
{
    bool ok = false;
    const double value = StrictLocale(locale).toDouble(text, &ok);
    if (!ok)
        throw EConversionError(QStringLiteral("\"%1\" ist keine gültige Zahl.").arg(text));
    return value;
}

// Trimming of the e-mail check: blanks and control characters at both ends.
bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 32 || c.isSpace();
}

// Characters allowed unquoted in the part before the "@". The range ends at 255, so "ü" (252)
// passes and "ł" (322) does not; the blank is left to the state machine, which has its own
// transitions for it.
bool IsAtomChar(char16_t c)
{
    if (c < 33 || c > 255 || c == 127)
        return false;
    switch (c) {
    case u'"':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'<':
    case u'>':
    case u'@':
    case u'[':
    case u'\\':
    case u']':
        return false;
    default:
        return true;
    }
}

bool IsLetterOrDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

namespace THelperStrings {

QString FormatFloat(double value)
{
    // Rounding comes first, so the formatter gets a value already at two decimals: -0.001 becomes
    // plain 0 and shows no minus sign.
    return QLocale().toString(THelperNumber::RoundTo2Dec(value), 'f', 2);
}

QString CurrencyStr(double value, const QString &symbol)
{
    return FormatFloat(value) + QLatin1Char(' ') + symbol;
}

QString PercStr(double value)
{
    return FormatFloat(value) + QStringLiteral(" %");
}

double ToDouble(const QString &text)
{
    return ParseDouble(QLocale::c(), text);
}

double ToDouble_DE(const QString &text)
{
    return ParseDouble(QLocale(QLocale::German, QLocale::Germany), text);
}

bool IsNumber(const QString &text)
{
    bool ok = false;
    StrictLocale(QLocale()).toDouble(text, &ok);
    return ok;
}

QString Join(const QStringList &values, const QString &delimiter)
{
    QString result;
    for (const QString &value : values) {
        if (value.isEmpty())
            continue;
        if (!result.isEmpty())
            result += delimiter;
        result += value;
    }
    return result;
}

QString JoinWithSpace(const QString &first, const QString &second)
{
    return QString(first + QLatin1Char(' ') + second).trimmed();
}

int Occurrences(const QString &substring, const QString &text)
{
    // An empty substring would be found at the same position for ever, since the search moves on
    // by its length.
    if (substring.isEmpty())
        return 0;
    int count = 0;
    qsizetype pos = text.indexOf(substring);
    while (pos >= 0) {
        ++count;
        // Jumping over the whole match keeps hits from overlapping: "aa" in "aaaa" is found at 0
        // and 2, and the search from 4 ends the loop.
        pos = text.indexOf(substring, pos + substring.size());
    }
    return count;
}

QString RemoveNotNumbers(const QString &text)
{
    QString result;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            result += c;
    }
    return result;
}

QString StrMaxLen(const QString &text, int maxLength)
{
    // For a negative length left would return the whole text, so the length is raised to 0 and
    // only the dots remain.
    return text.left(qMax(0, maxLength)) + QStringLiteral("...");
}

QString TitleCase(const QString &text)
{
    QString result = text.toLower();
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

QString GetRandomString(int length)
{
    VASSERT(length >= 1);
    static const QString letters
            = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The global generator is seeded once by the system; reseeding from the clock on every
    // call would give two calls in the same clock tick the same text.
    QRandomGenerator *random = QRandomGenerator::global();
    QString result;
    result.reserve(length);
    while (result.size() < length)
        result += letters.at(random->bounded(int(letters.size())));
    return result;
}

QByteArray CreateStreamFrom(const QString &base64)
{
    // Line breaks and blanks are no part of the data (the server may wrap long Base64 text).
    QByteArray compact;
    compact.reserve(base64.size());
    for (QChar c : base64) {
        if (c.isSpace())
            continue;
        // Checked before the narrowing to char, which would drop the high byte: U+0141 would turn
        // into a valid "A" (0x41).
        if (c.unicode() > 127)
            throw Exception(QStringLiteral("Die Daten sind nicht gültig Base64-kodiert."));
        compact += char(c.unicode());
    }
    // Without the abort option Qt skips characters outside the Base64 alphabet and would return
    // data even for damaged text.
    const auto decoded
            = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw Exception(QStringLiteral("Die Daten sind nicht gültig Base64-kodiert."));
    return *decoded;
}

QString StreamToStr64(const QByteArray &stream)
{
    return QString::fromLatin1(stream.toBase64());
}

bool ValidOneEmailAdress(const QString &text)
{
    enum class State { Start, Atom, Quoted, QuotedChar, LocalDot, DomainStart, Domain, Hyphen };

    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && IsBlankOrControl(text.at(end - 1)))
        --end;

    State state = State::Start;
    int domainParts = 1;
    int balance = 0;
    qsizetype i = begin;
    for (; i < end; ++i) {
        const char16_t c = text.at(i).unicode();
        bool ok = true;
        switch (state) {
        case State::Start:
            if (IsAtomChar(c) || c == u' ') {
                state = State::Atom;
            } else if (c == u'"') {
                state = State::Quoted;
            } else if (c == u'<') {
                state = State::Atom;
                ++balance;
            } else {
                ok = false;
            }
            break;
        case State::Atom:
            if (c == u'@') {
                state = State::DomainStart;
            } else if (c == u'.') {
                state = State::LocalDot;
            } else if (c == u'<') {
                state = State::Start;
                ++balance;
            } else if (c == u' ') {
                state = State::Start;
            } else if (!IsAtomChar(c)) {
                ok = false;
            }
            break;
        // Inside quotes a comma or "@" is plain text, so a name like "Muster, Max" can stand
        // before the angle bracket. A backslash lets the next character through unchecked, so an
        // escaped quote does not end the part.
        case State::Quoted:
            if (c == u'\\')
                state = State::QuotedChar;
            else if (c == u'"')
                state = State::Start;
            else if (c > 255 || c == 13)
                ok = false;
            break;
        case State::QuotedChar:
            state = State::Quoted;
            break;
        case State::LocalDot:
            if (IsAtomChar(c))
                state = State::Atom;
            else if (c == u'"')
                state = State::Quoted;
            else
                ok = false;
            break;
        case State::DomainStart:
            if (IsLetterOrDigit(c))
                state = State::Domain;
            else
                ok = false;
            break;
        case State::Domain:
            if (c == u'.') {
                state = State::DomainStart;
                ++domainParts;
            } else if (c == u'-') {
                state = State::Hyphen;
            } else if (c == u'>') {
                --balance;
            } else if (!IsLetterOrDigit(c)) {
                ok = false;
            }
            break;
        case State::Hyphen:
            if (IsLetterOrDigit(c))
                state = State::Domain;
            else if (c != u'-')
                ok = false;
            break;
        }
        if (!ok)
            break;
    }
    // i reaches end only if no character was refused. Ending in Domain rules out an empty text, a
    // trailing dot or hyphen and a missing "@"; "max@localhost" fails with one domain part.
    return i == end && state == State::Domain && domainParts >= 2 && balance == 0;
}

QStringList ParseURL(const QString &url)
{
    // The query stays encoded until it is split, so a "%26" inside a value does not act as a
    // separator.
    const QString query = QUrl(url).query(QUrl::FullyEncoded);
    QStringList pieces;
    if (query.isEmpty())
        return pieces;
    for (QString piece : query.split(QLatin1Char('&'))) {
        // The plus must be replaced before the decoding, or a real plus sent as "%2B" would become
        // a blank too: "1%2B2+3" gives "1+2 3".
        piece.replace(QLatin1Char('+'), QLatin1Char(' '));
        pieces << QUrl::fromPercentEncoding(piece.toUtf8());
    }
    return pieces;
}

bool TryFindValueByName(const QStringList &pieces, const QString &key, QString &value)
{
    value.clear();
    for (const QString &piece : pieces) {
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        // A piece without "=" has an empty name, so it never matches a non-empty key.
        const QString name = equals < 0 ? QString() : piece.left(equals);
        if (name == key) {
            value = equals < 0 ? QString() : piece.mid(equals + 1);
            return true;
        }
    }
    return false;
}

QString ToUrlParamStr(const QMap<QString, QString> &params)
{
    QStringList pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // A blank is written as "%20" and a plus as "%2B", so ParseURL restores both.
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + QLatin1Char('=')
                         + QString::fromLatin1(QUrl::toPercentEncoding(it.value()));
    }
    return pairs.join(QLatin1Char('&'));
}

} // namespace THelperStrings
