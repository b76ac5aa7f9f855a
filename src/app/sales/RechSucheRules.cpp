/*
 * Turns filter choices into the values of a search request, sends that request for one page, and
 * shapes documents into table rows and row texts. FetchPage is the only function here that reaches
 * the server; the others work on their arguments alone. BelegePage builds its table from documents
 * already at hand, so they can be handled like a fetched page. No state is kept between calls, so
 * paging rests on the page number and the request passed in.
 */
#include "app/sales/RechSucheRules.h"

#include "api/ClientModule2.h"
#include "api/SearchRechbuchMethodsDMClient.h"
#include "framework/DayNumber.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/BelegeShared.h"
#include "shared/SearchGBuecherSpecialFields.h"

namespace RechSucheRules {

std::vector<qint32> ErledigtValues(const QList<int> &chosen, int allCount)
{
    // Only the sizes are compared: with allCount 3, {0, 2} is passed on as it is, while {0, 1, 2}
    // becomes an empty vector. An empty choice gives an empty vector too and so reads the same as
    // a full one.
    if (chosen.size() >= allCount)
        return {};
    return std::vector<qint32>(chosen.begin(), chosen.end());
}

std::optional<TRechbuchOrderByField> SortFieldOf(const QString &itemText)
{
    // The text is lowered first, so the literals below must stay in lower case to match. Nothing
    // is trimmed: a text with a stray blank finds no field.
    const QString text = itemText.toLower();
    if (text == QLatin1String("rechnr"))
        return TRechbuchOrderByField::robrechnr;
    if (text == QLatin1String("name"))
        return TRechbuchOrderByField::robname;
    if (text == QLatin1String("summe"))
        return TRechbuchOrderByField::robsumme;
    if (text == QLatin1String("datum"))
        return TRechbuchOrderByField::robdatum;
    return std::nullopt;
}

std::unique_ptr<MemTable> FetchPage(const TRequest &request, int page, bool &more)
{
    // The arrays and the order belong to this call and go when it returns.
    const auto filialen = TIntegerArray::CreateFrom(request.filialen);
    const auto vk = TIntegerArray::CreateFrom(request.vk);
    const auto erledigt = TIntegerArray::CreateFrom(request.erledigt);
    const auto bezahlt = TIntegerArray::CreateFrom(request.bezahlt);
    TRechbuchOrderBy order;
    for (const auto &[field, desc] : request.orderby)
        order.orderbyitems.emplace_back(field, desc);
    TSearchRechbuchMethodsDMClient *client = ClientModule2->GetSearchRechbuchMethodsDMClient();
    // The one-day search sends request.day in place of the criterion, the text and the period, so
    // those fields have no effect on it.
    if (request.oneDay)
        return client->SearchRechbuchOfDay(
                request.searchMine, filialen.get(), request.art, vk.get(), erledigt.get(),
                bezahlt.get(), DayNumber::FromDate(request.day), &order, kPageLength, page, more);
    return client->SearchRechbuch(request.searchMine, filialen.get(), request.art, vk.get(),
                                  erledigt.get(), bezahlt.get(), request.kriteriumid,
                                  request.searchtext, DayNumber::FromDateTime(request.von),
                                  DayNumber::FromDateTime(request.bis), &order, kPageLength, page,
                                  more);
}

std::unique_ptr<MemTable> BelegePage(const QList<TBelegeItem> &belege)
{
    auto page = std::make_unique<MemTable>(QStringLiteral("belege"));
    page->AddField(QStringLiteral("rechnr"), FieldType::Integer);
    page->AddField(QStringLiteral("art"), FieldType::String);
    page->AddField(QStringLiteral("nachname"), FieldType::String);
    page->AddField(QStringLiteral("vorname"), FieldType::String);
    page->AddField(QStringLiteral("verkaeufer"), FieldType::String);
    page->AddField(QStringLiteral("filiale"), FieldType::Integer);
    page->AddField(QStringLiteral("redatzeit"), FieldType::DateTime);
    page->AddField(QStringLiteral("summe"), FieldType::Float);
    page->AddField(QStringLiteral("erledigt"), FieldType::Integer);
    page->AddField(QStringLiteral("bezahlt"), FieldType::Integer);
    page->Open();
    // Values go to the fields by position, so this list must keep the order of the AddField calls
    // above.
    for (const TBelegeItem &b : belege)
        page->AppendRecord({b.rechnr, b.art, b.kompname, QString(), b.verkaeufer, b.filiale,
                            b.redatzeit, b.summe, b.erledigt, b.bezahlt ? 1 : 0});
    return page;
}

TRowLook RowLookOf(const QString &art, int rechnr, const QDateTime &datum,
                   const QString &verkaeufer, int erledigt, bool bezahlt)
{
    TRowLook look;
    // Kind R, number 1024 and 5 March 2024 give "R - 1024 - 05.03.2024" with the salesperson on
    // the second line.
    look.detail = art + QStringLiteral(" - ") + QString::number(rechnr) + QStringLiteral(" - ")
                  + datum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("\r\n")
                  + verkaeufer;
    // A state outside 0 to 2 leaves the image empty.
    switch (erledigt) {
    case 0:
        look.image = QStringLiteral("signal_flag8 64x64");
        break;
    case 1:
        look.image = QStringLiteral("signal_flag5 64x64");
        break;
    case 2:
        look.image = QStringLiteral("signal_flag2 64x64");
        break;
    default:
        break;
    }
    if (art == QLatin1String("R"))
        look.imageMiddle
                = bezahlt ? QStringLiteral("dot_green 64x64") : QStringLiteral("dot_red 64x64");
    return look;
}

} // namespace RechSucheRules
