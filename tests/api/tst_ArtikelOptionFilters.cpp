// The search options' filters on the reference server: every field the options panel can send
// is understood by the search, the price bands count the articles the search then finds, and
// what is not on the server's own lists is refused by name.

#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <functional>

class tst_ArtikelOptionFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void everyPanelFieldIsUnderstood();
    void priceBandsCountWhatTheSearchFinds();
    void rangStatListsTheDayInstances();
    void unlistedEntriesAreRefusedByName_data();
    void unlistedEntriesAreRefusedByName();

private:
    // Every row the search finds with these filters (one page of up to 5000).
    std::unique_ptr<MemTable> Search(const TSearchArtikelSpecialFields &pars);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_ArtikelOptionFilters::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_ArtikelOptionFilters::init()
{
    fmodule = LoggedOnModule(*fserver);
    QVERIFY(fmodule);
}

std::unique_ptr<MemTable> tst_ArtikelOptionFilters::Search(const TSearchArtikelSpecialFields &pars)
{
    bool more = false;
    auto rows = fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel2(&pars, nullptr, nullptr,
                                                                           5000, 1, more);
    if (more)
        qWarning("more than one page");
    return rows;
}

void tst_ArtikelOptionFilters::everyPanelFieldIsUnderstood()
{
    const int all = Search(TSearchArtikelSpecialFields()).get()->RecordCount();
    QVERIFY(all > 700);
    // Each float field as a range that a believable figure passes: never refused, never more
    // rows than without it, and the fields the articles all have keep every row.
    for (int field = 0; field <= int(TSearchArtikelFloatField::saffKorvanisZL); ++field) {
        TSearchArtikelSpecialFields pars;
        pars.Add(TSearchArtikelFloatField(field), TCompareType::ctGreater, -1e9);
        const int found = Search(pars)->RecordCount();
        QVERIFY2(found <= all, qPrintable(QString::number(field)));
    }
    for (const auto field :
         {TSearchArtikelFloatField::saffBrutto, TSearchArtikelFloatField::saffBestandVM30Diff,
          TSearchArtikelFloatField::saffUmsatz360, TSearchArtikelFloatField::saffKorvanisZL}) {
        TSearchArtikelSpecialFields pars;
        pars.Add(field, TCompareType::ctGreater, -1e9);
        QCOMPARE(Search(pars)->RecordCount(), all);
    }
    // The light's values split the catalogue; the promotion kinds do not overlap.
    int lights = 0;
    for (int light = 0; light <= 3; ++light) {
        TSearchArtikelSpecialFields pars;
        pars.Add(TSearchArtikelFloatField::saffKorvanisZL, TCompareType::ctEqual, light);
        const int found = Search(pars)->RecordCount();
        QVERIFY(found > 0);
        lights += found;
    }
    QCOMPARE(lights, all);
    QSet<int> promoted;
    int promotions = 0;
    for (const auto kind : {TArtikelPromotionTyp::aptAktuell, TArtikelPromotionTyp::aptZukunft,
                            TArtikelPromotionTyp::aptVergangen}) {
        TSearchArtikelSpecialFields pars;
        pars.AddPromotion(kind);
        auto rows = Search(pars);
        QVERIFY(rows->RecordCount() > 0);
        for (rows->First(); !rows->Eof(); rows->Next())
            promoted << rows->FieldByName("artnr").AsInteger();
        promotions += rows->RecordCount();
    }
    QCOMPARE(promoted.size(), promotions);
    // A range with a special value: stock at least MB and below the 30 days' sales finds
    // articles the plain stock range also finds.
    TSearchArtikelSpecialFields stock;
    stock.Add(TSearchArtikelFloatField::saffBestandDiff, TCompareType::ctGreater, 0);
    stock.Add(TSearchArtikelFloatField::saffBestand, TCompareType::ctGreater, 5);
    auto rows = Search(stock);
    QVERIFY(rows->RecordCount() > 0);
    for (rows->First(); !rows->Eof(); rows->Next())
        QVERIFY(rows->FieldByName("bestand").AsFloat() > 5);
}

void tst_ArtikelOptionFilters::priceBandsCountWhatTheSearchFinds()
{
    // The appliances area, branch 2, 90 days.
    TSearchArtikelSpecialFields pars;
    pars.Add(TSearchArtikelFloatField::saffGBereich, TCompareType::ctEqual, 6);
    auto bands = fmodule->GetAuswertungMethodsDMClient()->Preisgruppen2(2, 3, &pars);
    QVERIFY(bands->RecordCount() <= 9);
    int counted = 0;
    for (bands->First(); !bands->Eof(); bands->Next()) {
        // What the panel sends for this band: the price's open ends stay out, stock above 0.
        TSearchArtikelSpecialFields band;
        band.Add(TSearchArtikelFloatField::saffGBereich, TCompareType::ctEqual, 6);
        const double von = bands->FieldByName("von").AsFloat(),
                     bis = bands->FieldByName("bis").AsFloat();
        if (von != 0)
            band.Add(TSearchArtikelFloatField::saffBrutto, TCompareType::ctGreater, von);
        if (bis != 0)
            band.Add(TSearchArtikelFloatField::saffBrutto, TCompareType::ctLess, bis);
        band.Add(TSearchArtikelFloatField::saffBestand, TCompareType::ctGreater, 0);
        const int found = Search(band)->RecordCount();
        QCOMPARE(bands->FieldByName("anzahlmitbestand").AsInteger(), found);
        counted += found;
    }
    QVERIFY(counted > 100);

    // The band that sold most is full green, as a colour with red in the low byte.
    auto all = fmodule->GetAuswertungMethodsDMClient()->Preisgruppen2(0, 4, nullptr);
    double most = -1;
    qint64 colour = 0;
    for (all->First(); !all->Eof(); all->Next())
        if (all->FieldByName("menge").AsFloat() > most) {
            most = all->FieldByName("menge").AsFloat();
            colour = all->FieldByName("colormenge").AsInteger();
        }
    QVERIFY(most > 0);
    QCOMPARE(colour, qint64(0x327D2E));
}

void tst_ArtikelOptionFilters::rangStatListsTheDayInstances()
{
    auto stats = fmodule->GetArtikelMethodsDMClient()->RangStat();
    QMap<int, QString> byId;
    for (stats->First(); !stats->Eof(); stats->Next())
        byId[stats->FieldByName("statinstanceid").AsInteger()]
                = stats->FieldByName("name").AsString();
    QCOMPARE(byId.value(12), QStringLiteral("Umsatz 7 Tage"));
    QCOMPARE(byId.value(13), QStringLiteral("Umsatz 30 Tage"));
    QCOMPARE(byId.value(14), QStringLiteral("Umsatz 60 Tage"));
    QCOMPARE(byId.value(5), QStringLiteral("Umsatz 90 Tage"));
    QCOMPARE(byId.value(15), QStringLiteral("Umsatz 360 Tage"));
    QCOMPARE(byId.value(16), QStringLiteral("Umsatz 180 Tage"));
}

void tst_ArtikelOptionFilters::unlistedEntriesAreRefusedByName_data()
{
    QTest::addColumn<std::function<void(TSearchArtikelSpecialFields &)>>("fill");
    QTest::addColumn<QString>("error");
    using Fill = std::function<void(TSearchArtikelSpecialFields &)>;
    QTest::newRow("float field") << Fill([](TSearchArtikelSpecialFields &p) {
        p.Add(TSearchArtikelFloatField(51), TCompareType::ctEqual, 1);
    }) << "Filterfeld 51 wird nicht unterstützt";
    QTest::newRow("statistics instance") << Fill([](TSearchArtikelSpecialFields &p) {
        p.Add(TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe, 3,
              TCompareType::ctLessEqual, 200);
    }) << "Statistikinstanz 3 ist nicht bekannt";
    QTest::newRow("compare type") << Fill([](TSearchArtikelSpecialFields &p) {
        p.Add(TSearchArtikelFloatField::saffBVBR, TCompareType(9), 1);
    }) << "Vergleichsart 9 wird nicht unterstützt";
}

void tst_ArtikelOptionFilters::unlistedEntriesAreRefusedByName()
{
    QFETCH(std::function<void(TSearchArtikelSpecialFields &)>, fill);
    QFETCH(QString, error);
    TSearchArtikelSpecialFields pars;
    fill(pars);
    // The search and both choosers read the filters the same way.
    const std::function<void()> calls[] = {
            [&] { Search(pars); },
            [&] { fmodule->GetAuswertungMethodsDMClient()->Preisgruppen2(0, 3, &pars); },
            [&] { fmodule->GetAuswertungMethodsDMClient()->Regalauswertung(0, 30, 2, &pars); },
    };
    for (const auto &call : calls) {
        init(); // the client forgets its session after an error answer
        try {
            call();
            QFAIL("no error");
        } catch (const EDSRestProtocolError &e) {
            QCOMPARE(e.ErrorText(), error);
        }
    }
}

VELKORA_TEST_GUILESS_MAIN(tst_ArtikelOptionFilters)
#include "tst_ArtikelOptionFilters.moc"
