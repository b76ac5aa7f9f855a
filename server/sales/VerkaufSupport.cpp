/*
 * Supplies the clock as a day number and two price rules for document positions. The rules read
 * and write a position's JSON fields, where a nullable number is an object holding a value and a
 * null flag. One compares the discounted unit price with the article's minimum and answers with a
 * message. The other changes the discount of one position in the caller's list and prices the
 * whole list again, so list and priced result stay in step.
 */
#include "sales/VerkaufSupport.h"

#include "core/Database.h"

#include <QDateTime>
#include <QJsonObject>

#include <cmath>

namespace Sales {

namespace {

// The fallback covers an absent field, one flagged as null and a value that is not a number.
double NullableField(const QJsonObject &fields, const char *name, double fallback)
{
    const QJsonObject f = fields.value(QLatin1String(name))
                                  .toObject()
                                  .value(QStringLiteral("fields"))
                                  .toObject();
    if (f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool())
        return fallback;
    return f.value(QStringLiteral("fvalue")).toDouble(fallback);
}

void SetNullableDouble(QJsonObject &fields, const char *name, double value)
{
    fields[QLatin1String(name)] = QJsonObject{
            {QStringLiteral("type"), QStringLiteral("BaseDSSharedU.TNullableDouble")},
            {QStringLiteral("id"), 0},
            {QStringLiteral("fields"),
             QJsonObject{{QStringLiteral("fvalue"), value}, {QStringLiteral("fisnull"), false}}}};
}

} // namespace

double Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

QString MinPriceUndercut(Database &db, const Position &position)
{
    const int artnr = position.Artnr();
    const auto row
            = db.QueryOne("SELECT minpreis FROM artikel_mindestpreise WHERE artnr = ?", {artnr});
    if (!row)
        return {};
    const double minpreis = row->at(0).toDouble();
    const double preis = NullableField(position.fields, "fpreis", 0);
    const double rabatt = NullableField(position.fields, "frabatt", 0);
    double einheit = position.fields.value(QStringLiteral("preiseinheit")).toDouble();
    if (einheit <= 0)
        einheit = 1;
    // The discounted price is rounded to cents before it is divided by the price unit: 250 less 10
    // % per 100 pieces gives 225 / 100 = 2.25 each. The half cent of tolerance below absorbs
    // floating-point differences.
    const double unit = RoundCents(preis - preis * rabatt / 100.0) / einheit;
    if (unit >= minpreis - 0.005)
        return {};
    return QStringLiteral("Artikel %1 liegt unter dem Mindestpreis (%2).")
            .arg(artnr)
            .arg(QString::number(minpreis, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void ReachWantedTotal(Database &db, const Session &session, PositionList &list,
                      const PricingInput &in, PricedDocument &priced, double wanted)
{
    const double missing = RoundCents(wanted - priced.totals.brutto);
    if (missing == 0)
        return;
    // The size of lines stands for "none found". The strict comparison keeps the first of several
    // equally large lines.
    size_t best = priced.lines.size();
    for (size_t k = 0; k < priced.lines.size(); ++k) {
        const Position &p = priced.positions.items[priced.lineOf[k]];
        if (!priced.lines[k].rabattfaehig || p.Menge() != 1
            || p.fields.value(QStringLiteral("preiseinheit")).toDouble() != 1)
            continue;
        if (best == priced.lines.size() || priced.lines[k].value > priced.lines[best].value)
            best = k;
    }
    if (best == priced.lines.size())
        return;
    // lineOf gives the index of a line's position and is used on both lists, so list must hold the
    // positions in the order they were priced in.
    Position &p = list.items[priced.lineOf[best]];
    const double preis
            = NullableField(priced.positions.items[priced.lineOf[best]].fields, "fpreis", 0);
    if (preis == 0)
        return;
    // The discount is worked back from the wanted line value: at price 100 and value 90 with 0.03
    // missing, the target is 90.03 and the discount 9.97 %. A negative difference raises the
    // discount instead.
    const double target = priced.lines[best].value + missing;
    SetNullableDouble(p.fields, "frabatt", (preis - target) / preis * 100.0);
    priced = Price(db, session, list, in);
}

} // namespace Sales
