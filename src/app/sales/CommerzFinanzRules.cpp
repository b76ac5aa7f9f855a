/*
 * Holds the rules of the finance application apart from the screen: turning a table row into a
 * TApplication, listing the rows to review, finding missing items and building the web addresses.
 * FromTable comes first; the review rows, the checks and the form address read its result without
 * changing it. LenderBase gives the address of the form and FeedbackUrls the two addresses to
 * return to, and LenderFormUrl joins them with the data in one query. An empty table or unusable
 * host ends in an Exception with a text for the user, while missing items come back as lines.
 */
#include "app/sales/CommerzFinanzRules.h"

#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "platform/MemTable.h"

#include <QUrlQuery>

namespace CommerzFinanz {

namespace {

const QString kFormPath = QStringLiteral("/web/ecommerce/gewuenschte-rate");
const QString kEchoOk = QStringLiteral("/datasnap/rest/TTestMethods/Echo/OK/");
const QString kEchoError = QStringLiteral("/datasnap/rest/TTestMethods/Echo/ERROR/");

// An absent column and a NULL one both give an empty text, which is what the checks below test
// for.
QString Text(const MemTable &rows, const char *column)
{
    const MemField *field = rows.FindField(QLatin1String(column));
    return field && !field->IsNull() ? field->AsString() : QString();
}

// No value is kept apart from a stored 0, so a vendor or customer number of 0 counts as present.
std::optional<int> Integer(const MemTable &rows, const char *column)
{
    const MemField *field = rows.FindField(QLatin1String(column));
    if (!field || field->IsNull())
        return std::nullopt;
    return field->AsInteger();
}

double Number(const MemTable &rows, const char *column)
{
    const MemField *field = rows.FindField(QLatin1String(column));
    return field && !field->IsNull() ? field->AsFloat() : 0.0;
}

QString Euro(double value)
{
    return GeneralNumber(value) + QStringLiteral(" €");
}

} // namespace

TApplication FromTable(MemTable &rows)
{
    if (!rows.Active() || rows.IsEmpty())
        throw Exception(QStringLiteral("Für diesen Beleg liegen keine Finanzierungsdaten vor."));
    // Only the first row is read, whatever position the table was left at.
    rows.First();
    TApplication a;
    a.name = Text(rows, "name");
    a.vorname = Text(rows, "vorname");
    a.telefon = Text(rows, "telefon1");
    a.phone = Text(rows, "mobiltel");
    a.email = Text(rows, "email");
    a.street = Text(rows, "strasse");
    a.plz = Text(rows, "plz");
    a.city = Text(rows, "ort");
    a.kundnr = Integer(rows, "kundnr");
    a.redatzeit = Number(rows, "redatzeit");
    a.summe = Number(rows, "summe");
    a.bezahlt = Number(rows, "bezahlt");
    a.vendorid = Integer(rows, "vermittelid");
    return a;
}

// Gives up to 15 significant digits and no padding zeros: 1234.5 becomes "1234,5", 100 stays
// "100", and 0.1 + 0.2 gives "0,3".
QString GeneralNumber(double value)
{
    // QString::number ignores the locale: the separator is always a point before the swap.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Rows of one group must stay together and captions must be unique, because the screen adds a
// header at each group change and finds its labels by caption.
QList<TReviewRow> ReviewRows(const TApplication &a, int rechnr)
{
    const QString kunde = QStringLiteral("Kundendaten");
    const QString beleg = QStringLiteral("Belegdaten");
    return {
            {kunde, QStringLiteral("Name"), a.vorname + QLatin1Char(' ') + a.name},
            {kunde, QStringLiteral("Email"), a.email},
            {kunde, QStringLiteral("Telefon"), a.telefon},
            {kunde, QStringLiteral("Mobiltelefon"), a.phone},
            {beleg, QStringLiteral("BelegNr."), QString::number(rechnr)},
            {beleg, QStringLiteral("Belegdatum"),
             DayNumber::ToDate(a.redatzeit).toString(QStringLiteral("dd.MM.yyyy"))},
            {beleg, QStringLiteral("Belegsumme"), Euro(a.summe)},
            {beleg, QStringLiteral("Anzahl.-Summe"), Euro(a.bezahlt)},
            {beleg, QStringLiteral("Finanz.-Summe"), Euro(a.FinanzSumme())},
    };
}

bool ContactMissing(const TApplication &a)
{
    // One number is enough: e-mail plus mobile passes, while e-mail without either number does
    // not.
    return a.email.isEmpty() || (a.telefon.isEmpty() && a.phone.isEmpty());
}

QStringList MissingLines(const TApplication &a)
{
    QStringList lines;
    const auto check = [&lines](bool missing, const char *line) {
        if (missing)
            lines.append(QString::fromUtf8(line));
    };
    // Each condition is true when the item is missing, and the lines keep this order. An
    // application lacking only the vendor id and the city gets two lines, "VermittelID ist leer."
    // and "City ist leer.".
    check(!a.vendorid, "VermittelID ist leer.");
    check(a.email.isEmpty(), "Email ist leer.");
    check(a.name.isEmpty(), "Name ist leer.");
    check(a.vorname.isEmpty(), "Vorname ist leer.");
    check(a.phone.isEmpty() && a.telefon.isEmpty(), "Telefon ist leer.");
    check(a.street.isEmpty(), "Street ist leer.");
    check(a.city.isEmpty(), "City ist leer.");
    return lines;
}

TFeedback FeedbackUrls(const QString &webServiceAddress)
{
    QUrl base(webServiceAddress.trimmed());
    // Takes out a user name and password, which would otherwise travel to the lender inside the
    // return addresses.
    base.setUserInfo(QString());
    QString text = base.toString(QUrl::FullyEncoded);
    // The echo paths begin with a slash, so slashes at the end go first: an address ending in
    // "app//" continues as "app/datasnap/rest/" and not with three slashes.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return {QUrl(text + kEchoOk), QUrl(text + kEchoError)};
}

QUrl LenderBase(const QString &host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        throw Exception(QStringLiteral("Es ist kein Kreditgeber eingestellt (Settings.ini, "
                                       "[Kreditgeber] Host)."));
    // The setting names a host and nothing else: no user, path, query or second address.
    static const QString forbidden = QStringLiteral("/\\?#@ \t");
    // Looks at the characters of the setting and not at the parsed result: "host/path" turns plain
    // false, while "host:8443" keeps it true because a colon is allowed.
    bool plain = true;
    for (const QChar c : trimmed)
        plain = plain && !forbidden.contains(c);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(trimmed, QUrl::StrictMode);
    if (!plain || !url.isValid() || url.host().isEmpty())
        throw Exception(QStringLiteral("Die Adresse des Kreditgebers \"%1\" ist ungültig "
                                       "(Settings.ini, [Kreditgeber] Host).")
                                .arg(trimmed));
    url.setPath(kFormPath);
    return url;
}

QUrl LenderFormUrl(const QUrl &base, const TApplication &a, int rechnr, const TFeedback &feedback)
{
    QUrlQuery query;
    // Encoded here, not by QUrlQuery alone, which leaves "+" as it is: the lender would read it
    // as a blank.
    const auto add = [&query](const char *key, const QString &value) {
        // For example, "+49 30" becomes "%2B49%2030".
        QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
        // An empty value still goes as "key=": a null one would drop the "=".
        if (encoded.isNull())
            encoded = QStringLiteral("");
        query.addQueryItem(QLatin1String(key), encoded);
    };
    add("vendorid", a.vendorid ? QString::number(*a.vendorid) : QString());
    add("order_id", QString::number(rechnr));
    // Goes out with a decimal comma, as in the review: 1234.5 is sent as "1234%2C5".
    add("order_amount", GeneralNumber(a.FinanzSumme()));
    // Already encoded as addresses, these are encoded once more by add, so that a "&" or "%" in
    // them stays part of the value.
    add("successURL", feedback.success.toString(QUrl::FullyEncoded));
    add("failureURL", feedback.failure.toString(QUrl::FullyEncoded));
    add("firstname", a.vorname);
    add("lastname", a.name);
    add("phone", a.telefon);
    add("mobile", a.phone);
    add("email", a.email);
    add("street", a.street);
    add("zip", a.plz);
    add("birthday",
        a.birthday.isValid() ? a.birthday.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    add("city", a.city);
    QUrl url = base;
    url.setQuery(query);
    return url;
}

} // namespace CommerzFinanz
