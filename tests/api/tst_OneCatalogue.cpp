#include "api/ClientModule2.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/PropertyTreeDSShared.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <map>

// One article under one number for every server class: an article found by the search (by its
// name, its EAN or its product group) shows the same figures on its card, in its stock per
// store, in its price lists, at stock-taking and in the analyses of the sales year.
class tst_OneCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyMethodReadsTheSearchedArticle_data();
    void everyMethodReadsTheSearchedArticle();

private:
    std::unique_ptr<MemTable> Search(const QString &kriterium, const QString &text,
                                     TSearchArtikelSpecialFields *pars);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
    // The sales positions of the year by article: description and gross price of one piece.
    std::map<int, std::pair<QString, double>> fsold;
};

namespace {

// 2025 in day numbers: the sales year.
constexpr double kJanuary2025 = 45658, kJanuary2026 = 46023;

double Field(MemTable &t, const char *name)
{
    return t.FieldByName(name).AsFloat();
}

double ColumnSum(MemTable &t, const char *column)
{
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next())
        sum += t.FieldByName(column).AsFloat();
    return sum;
}

} // namespace

void tst_OneCatalogue::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fmodule = LoggedOnModule(*fserver);
    QVERIFY(fmodule);

    // The whole year's positions on one page.
    bool more = true;
    TIntegerArray all;
    auto positions = fmodule->GetAuswertungMethodsDMClient()->KarteiPosition(
            0, -1, nullptr, 1, 100000, kJanuary2025, kJanuary2026, nullptr, &all, 0, false, more,
            nullptr);
    QVERIFY(!more && positions->RecordCount() > 1000);
    for (positions->First(); !positions->Eof(); positions->Next())
        fsold[positions->FieldByName("artnr").AsInteger()]
                = {positions->FieldByName("artbez").AsString(),
                   Field(*positions, "brutto") / Field(*positions, "menge")};
}

std::unique_ptr<MemTable> tst_OneCatalogue::Search(const QString &kriterium, const QString &text,
                                                   TSearchArtikelSpecialFields *pars)
{
    // The rank the search screen adds as a column of its own.
    TArtikelAdditFields addfields;
    addfields.Add(TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe, 5,
                  QStringLiteral("rang"));
    bool more = false;
    TSearchArtikelMethodsDMClient *search = fmodule->GetSearchArtikelMethodsDMClient();
    return text.isEmpty() ? search->SearchArtikel2(pars, &addfields, nullptr, 200, 1, more)
                          : search->SearchArtikel(kriterium, text, pars, &addfields, nullptr, 200,
                                                  1, more);
}

void tst_OneCatalogue::everyMethodReadsTheSearchedArticle_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ean");
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<bool>("sold"); // in the sales year
    QTest::newRow("appliance") << 100001 << "Wäschetrockner SI 1007"
                               << "4006381000017" << 2 << false;
    QTest::newRow("electronics") << 200002 << "LED-TV Philips PH-002"
                                 << "4000000115838" << 1112 << false;
    QTest::newRow("furniture") << 1 << "Sofa Lund 3-Sitzer"
                               << "4012345000016" << 1000 << true;
    QTest::newRow("television") << 9 << "OLED 55 Zoll"
                                << "4012345000092" << 2000 << true;
}

void tst_OneCatalogue::everyMethodReadsTheSearchedArticle()
{
    QFETCH(int, artnr);
    QFETCH(QString, name);
    QFETCH(QString, ean);
    QFETCH(int, gruppe);
    QFETCH(bool, sold);

    // Found by its name, by its EAN and as one of its group's articles, it is one row.
    TSearchArtikelSpecialFields byGroup;
    byGroup.Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, gruppe);
    byGroup.AddArtnr(artnr);
    std::unique_ptr<MemTable> found[]
            = {Search(QStringLiteral("artbez"), name, nullptr),
               Search(QStringLiteral("ean"), ean, nullptr), Search(QString(), QString(), &byGroup)};
    for (auto &t : found) {
        QVERIFY(t->Locate("artnr", QVariantList{artnr}));
        for (const char *column : {"artbez", "fabrikat", "farbe", "ean", "brutto", "bestand",
                                   "verfbestand", "gruppe", "rang"})
            QCOMPARE(t->FieldByName(column).AsString(), found[0]->FieldByName(column).AsString());
    }
    MemTable &row = *found[0];
    QCOMPARE(row.FieldByName("artbez").AsString(), name);
    QCOMPARE(row.FieldByName("ean").AsString(), ean);
    QCOMPARE(row.FieldByName("gruppe").AsInteger(), gruppe);
    QVERIFY(Field(row, "bestand") > 0);

    // The card over every branch.
    TArtikelMethodsDMClient *articles = fmodule->GetArtikelMethodsDMClient();
    const auto list = TIntegerArray::CreateFrom({artnr});
    auto card = articles->ArtikelDataSetFiliale(list.get(), 0);
    QCOMPARE(card->RecordCount(), 1);
    for (const char *column : {"artbez", "fabrikat", "farbe", "ean", "sortiment"})
        QCOMPARE(card->FieldByName(column).AsString(), row.FieldByName(column).AsString());
    for (const char *column : {"brutto", "bestand", "verfbestand"})
        QCOMPARE(Field(*card, column), Field(row, column));
    QCOMPARE(card->FieldByName("gruppennr").AsInteger(), gruppe);

    // A watch list, the article lists and the comparison name and price it alike.
    auto plain = articles->ArtikelDataSet(list.get());
    QCOMPARE(plain->RecordCount(), 1);
    const int merkliste = articles->CreateMerkliste(QStringLiteral("Katalog %1").arg(artnr));
    articles->AddToMerkliste(merkliste, artnr, 1, QString());
    auto watched = articles->MerklisteArtikel(merkliste);
    QCOMPARE(watched->RecordCount(), 1);
    auto compared = articles->ProductCompare(list.get());
    QVERIFY(compared && compared->productInfos && compared->productInfos->Count() == 1);
    const TProductInfoDS &info = *compared->productInfos->Items[0];
    QCOMPARE(info.artnr, artnr);
    for (MemTable *t : {plain.get(), watched.get()}) {
        QCOMPARE(t->FieldByName("artbez").AsString(), name);
        QCOMPARE(t->FieldByName("fabrikat").AsString(), row.FieldByName("fabrikat").AsString());
        QCOMPARE(Field(*t, "brutto"), Field(row, "brutto"));
    }
    QCOMPARE(info.artbez, name);
    QCOMPARE(info.fabrikat, row.FieldByName("fabrikat").AsString());
    QCOMPARE(info.brutto, Field(row, "brutto"));
    articles->DeleteMerkliste(merkliste);

    // The stock of every store adds up to the article's.
    auto stores = articles->ArtikelLagerBestaende(artnr);
    QVERIFY(stores->RecordCount() > 0);
    QCOMPARE(ColumnSum(*stores, "bestand"), Field(row, "bestand"));
    QCOMPARE(ColumnSum(*stores, "verfbestand"), Field(row, "verfbestand"));

    // The standard price list sells at the article's price.
    auto prices = articles->ArtikelPreislisten(artnr);
    QVERIFY(prices->Locate("listennr", QVariantList{1}));
    QCOMPARE(Field(*prices, "brutto"), Field(row, "brutto"));

    // Stock-taking scans the same article.
    int scanned = 0;
    bool sernr = false;
    QString eanFound;
    QVERIFY(fmodule->GetInventurMethodsDMClient()->SearchEAN(ean, scanned, sernr, eanFound));
    QCOMPARE(scanned, artnr);

    // The analyses see its stock in every branch and, when it sold, its name and price.
    auto stats = fmodule->GetAuswertungMethodsDMClient()->Artikelstatistiken(0, -1, 2147483647, 0,
                                                                             4, 0);
    QVERIFY(stats->Locate("artnr", QVariantList{artnr}));
    QCOMPARE(stats->FieldByName("artbez").AsString(), name);
    QCOMPARE(Field(*stats, "bestand"), Field(row, "bestand"));
    QCOMPARE(fsold.count(artnr) == 1, sold);
    if (sold) {
        QCOMPARE(fsold.at(artnr).first, name);
        QCOMPARE(fsold.at(artnr).second, Field(row, "brutto"));
    }
}

VELKORA_TEST_GUILESS_MAIN(tst_OneCatalogue)
#include "tst_OneCatalogue.moc"
