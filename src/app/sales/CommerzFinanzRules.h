#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class MemTable;

// The consumer-credit hand-off without widgets: the application's data as the server sends it,
// what the review page shows of it, what the lender needs and the address of the lender's form.
namespace CommerzFinanz {

// The one row of an application ("CommerzFin"), under the names the lender's form uses.
struct TApplication
{
    QString name;    // last name
    QString vorname; // first name
    QString telefon; // landline
    QString phone;   // mobile
    QString email;
    QString street;
    QString plz;
    QString city;
    std::optional<int> kundnr;
    double redatzeit = 0;        // document date (day number)
    double summe = 0;            // document total
    double bezahlt = 0;          // amount already paid (the down payment)
    std::optional<int> vendorid; // the dealer's id at the lender
    // No column of the application names the birthday yet, so it stays empty (the lender then
    // gets an empty "birthday" rather than a made-up date).
    QDate birthday;

    double FinanzSumme() const { return summe - bezahlt; }
};

// The first row of the server's answer; an answer without rows raises Exception.
TApplication FromTable(MemTable &rows);

// A figure in the general number format (up to 15 significant digits, no trailing zeros, no
// thousands separator) with a comma as decimal separator, whatever the device's locale:
// 1234.5 gives "1234,5".
QString GeneralNumber(double value);

// The review page's rows, in their order: caption and value.
struct TReviewRow
{
    QString group;
    QString caption;
    QString value;
};
QList<TReviewRow> ReviewRows(const TApplication &a, int rechnr);

// The lender cannot be reached without an e-mail address and one telephone number; the
// customer record is the place to add them.
bool ContactMissing(const TApplication &a);

// One line per mandatory item that is missing, in a fixed order; empty when all are there.
QStringList MissingLines(const TApplication &a);

// The addresses the lender sends the browser to when the form is done: the application
// server's echo method under the web-service address, without any user or password written
// into that address (they would otherwise travel to the lender).
struct TFeedback
{
    QUrl success;
    QUrl failure;
};
TFeedback FeedbackUrls(const QString &webServiceAddress);

// The lender's web-form address on host (a host name, with ":port" where it is not 443): https
// only. Raises Exception with a German text when no host is set or it names more than a host.
QUrl LenderBase(const QString &host);

// The form's address with the application in its query. Every value is percent-encoded, so
// that nothing in the customer's data ("&", "#", "+") can add or change a parameter.
QUrl LenderFormUrl(const QUrl &base, const TApplication &a, int rechnr, const TFeedback &feedback);

} // namespace CommerzFinanz
