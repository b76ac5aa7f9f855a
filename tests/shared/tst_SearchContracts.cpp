/*
 * Builds search filters, additional-field lists and sort orders in code and compares their JSON
 * with literal text, so a change in the wire format shows up as a failing test. The filter, the
 * additional fields and the sort order are then read back through their class descriptions and
 * must give the same bytes when written again. A separate table drives the sort order's AddAuto,
 * which reorders or flips entries. Criteria lists go the other way: they are read from text and
 * checked member by member.
 */
#include "datasnap/ContractJson.h"
#include "shared/KriteriumAndSort.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "shared/SearchEinkaufBuchSpecialFields.h"
#include "shared/SearchGBuecherSpecialFields.h"
#include "shared/SearchKundeSpecialFields.h"
#include "support/TestMain.h"

#include <QTest>

using Sort = QList<QPair<int, bool>>; // (ordinal of the field, descending)
using F = TArtikelOrderByField;

namespace {
// Flattens orderbyitems to ordinal and direction so that QCOMPARE can compare whole orders. The
// entries in statisticsfilialeitems are not part of the result.
Sort SortOf(const TArtikelOrderBy &order)
{
    Sort out;
    for (const auto &e : order.orderbyitems)
        out.append({int(e.GetField()), e.IsDesc()});
    return out;
}
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name.
class tst_SearchContracts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshObjectsTravelWithEmptyArrays()
    {
        TSearchArtikelSpecialFields filter;
        QCOMPARE(ContractJson::Write(&filter),
                 QByteArray(R"({"type":"SearchArtikelSpecialFieldsU.TSearchArtikelSpecialFields",)"
                            R"("id":1,"fields":{"stringitems":[],"floatitems":[],)"
                            R"("statisticsfilialeitems":[],"promotionitems":[],"fabrikate":[],)"
                            R"("artnrs":[]}})"));
        TRechbuchOrderBy rech;
        QCOMPARE(ContractJson::Write(&rech),
                 QByteArray(R"({"type":"SearchGBuecherSpecialFieldsU.TRechbuchOrderBy","id":1,)"
                            R"("fields":{"orderbyitems":[]}})"));
    }

    // Enumerations in the records go as ordinals, promotions as names; the same filter twice
    // goes twice.
    void filterSetExactTextAndRoundTrip()
    {
        TSearchArtikelSpecialFields filter;
        filter.Add(TSearchArtikelStringField::sasfSortiment, TCompareType::ctEqual, "Weiße Ware");
        // The same condition goes in twice on purpose: the expected text holds [5,2,99.5] two
        // times, so Add must not merge equal entries.
        filter.Add(TSearchArtikelFloatField::saffBrutto, TCompareType::ctGreater, 99.5);
        filter.Add(TSearchArtikelFloatField::saffBrutto, TCompareType::ctGreater, 99.5);
        // The arguments are field, branch, comparison, value, but the record is written as field,
        // comparison, value, branch: 12 and 10 come out as [17,6,10,12].
        filter.Add(TSearchArtikelStatisticsFilialeField::sasffUmsatz, 12, TCompareType::ctLessEqual,
                   10);
        filter.AddPromotion(TArtikelPromotionTyp::aptZukunft);
        filter.AddFabrikat("Miele");
        filter.AddArtnr(4711);
        const QByteArray filterJson = ContractJson::Write(&filter);
        QCOMPARE(filterJson,
                 QByteArray(R"({"type":"SearchArtikelSpecialFieldsU.TSearchArtikelSpecialFields",)"
                            R"("id":1,"fields":{"stringitems":[[1,1,"Weiße Ware"]],)"
                            R"("floatitems":[[5,2,99.5],[5,2,99.5]],)"
                            R"("statisticsfilialeitems":[[17,6,10,12]],)"
                            R"("promotionitems":["aptZukunft"],"fabrikate":["Miele"],)"
                            R"("artnrs":[4711]}})"));

        TArtikelAdditFields addit;
        addit.Add(TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe, 3, "rang");
        addit.Add(TSearchArtikelAdditField::saafWSImageNr);
        addit.Add(TSearchArtikelAdditField_FormatierbarerLangtext::saaflLangtextRTFToText, 2, "lt");
        // The call passes just the number and the name, yet the record has three places:
        // [0,77,"merkmal"] starts with an ordinal that AddFeature fills in itself.
        addit.AddFeature(77, "merkmal");
        const QByteArray additJson = ContractJson::Write(&addit);
        QCOMPARE(additJson,
                 QByteArray(R"({"type":"SearchArtikelSpecialFieldsU.TArtikelAdditFields","id":1,)"
                            R"("fields":{"statisticsfilialeadditems":[[0,3,"rang"]],)"
                            R"("additfields":[7],"langtextfields":[[0,2,"lt"]],)"
                            R"("featurefields":[[0,77,"merkmal"]]}})"));

        TArtikelOrderBy order;
        order.Add(F::aobArtnr, true);
        // This overload fills a list of its own, so the relative order of the two Add calls is not
        // visible in the text. The branch moves behind the direction: [16,false,12].
        order.Add(TArtikelOrderByField_StatisticsFiliale::aobsfUmsatz, 12, false);
        const QByteArray orderJson = ContractJson::Write(&order);
        QCOMPARE(orderJson,
                 QByteArray(R"({"type":"SearchArtikelSpecialFieldsU.TArtikelOrderBy","id":1,)"
                            R"("fields":{"orderbyitems":[[0,true]],)"
                            R"("statisticsfilialeitems":[[16,false,12]]}})"));

        // Each text is paired with its class because Read is given the expected class at run time
        // here, not as a template argument.
        const std::pair<QByteArray, const ClassInfo *> sent[]
                = {{filterJson, &TSearchArtikelSpecialFields::StaticClass()},
                   {additJson, &TArtikelAdditFields::StaticClass()},
                   {orderJson, &TArtikelOrderBy::StaticClass()}};
        // Comparing text with text covers each written field without a comparison operator on the
        // contracts. The object returned by Read lives until the end of the full expression, long
        // enough for Write.
        for (const auto &[json, cls] : sent)
            QCOMPARE(ContractJson::Write(ContractJson::Read(json, *cls).get()), json);
    }

    void addAuto_data()
    {
        QTest::addColumn<Sort>("start");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<Sort>("result");
        const int brutto = int(F::aobbrutto), fabrikat = int(F::aobfabrikat),
                  artnr = int(F::aobArtnr);
        QTest::newRow("empty, once") << Sort{} << QList{brutto} << Sort{{brutto, false}};
        // A field already at the front stays there and flips its direction: ascending after the
        // first call, descending after the second, ascending again after the third.
        QTest::newRow("twice toggles") << Sort{} << QList{brutto, brutto} << Sort{{brutto, true}};
        QTest::newRow("three times")
                << Sort{} << QList{brutto, brutto, brutto} << Sort{{brutto, false}};
        QTest::newRow("second key moves to the front")
                << Sort{{brutto, true}, {fabrikat, false}} << QList{fabrikat}
                << Sort{{fabrikat, false}, {brutto, true}};
        QTest::newRow("new key goes first")
                << Sort{{brutto, true}, {fabrikat, false}} << QList{artnr}
                << Sort{{artnr, false}, {brutto, true}, {fabrikat, false}};
        // The direction flips just for the entry in front. Here fabrikat comes from third place,
        // so it stays descending and the other two keep their order.
        QTest::newRow("moved key keeps its direction")
                << Sort{{brutto, false}, {artnr, false}, {fabrikat, true}} << QList{fabrikat}
                << Sort{{fabrikat, true}, {brutto, false}, {artnr, false}};
        // Matches are taken to the front one after the other, which reverses them: first {artnr,
        // true} moves ahead of brutto, then {artnr, false} moves ahead of both.
        QTest::newRow("every later entry of the key moves")
                << Sort{{brutto, false}, {artnr, true}, {fabrikat, false}, {artnr, false}}
                << QList{artnr}
                << Sort{{artnr, false}, {artnr, true}, {brutto, false}, {fabrikat, false}};
    }

    void addAuto()
    {
        // The alias Sort is needed in this macro, since the comma in the written-out type would
        // split the macro's arguments.
        QFETCH(Sort, start);
        QFETCH(QList<int>, fields);
        QFETCH(Sort, result);
        TArtikelOrderBy order;
        for (const auto &[field, desc] : start)
            order.Add(F(field), desc);
        // A branch statistics entry is present during the AddAuto calls; the size check at the end
        // makes sure they leave that list alone.
        order.Add(TArtikelOrderByField_StatisticsFiliale::aobsfMenge, 4, true);
        for (int field : fields)
            order.AddAuto(F(field));
        QCOMPARE(SortOf(order), result);
        QCOMPARE(order.statisticsfilialeitems.size(), size_t(1));
    }

    void criteriaFromTheServer()
    {
        // In each item the display name comes first and the id second, so
        // ["Artikelnummer","ARTNR"] must give the id ARTNR.
        const auto list = ContractJson::Read<TKriteriumList>(
                R"({"type":"KriteriumAndSortU.TKriteriumList","id":1,"fields":{"test":0,)"
                R"("items":[["Artikelnummer","ARTNR"],["EAN","EAN"]]}})");
        QCOMPARE(list->items.size(), size_t(2));
        QCOMPARE(list->items[1].name, QString("EAN"));
        QCOMPARE(list->items[0].id, QString("ARTNR"));
        const auto empty = ContractJson::Read<TKriteriumList>(
                R"({"type":"KriteriumAndSortU.TKriteriumList","id":1,"fields":{"test":0,"items":[]}})");
        QVERIFY(empty->items.empty());
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_SearchContracts)
#include "tst_SearchContracts.moc"
