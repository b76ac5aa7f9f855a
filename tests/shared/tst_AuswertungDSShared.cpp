#include "ContractTestSupport.h"
#include "shared/AuswertungDSShared.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
std::unique_ptr<TChartData> MonthlyChart()
{
    auto chart = std::make_unique<TChartData>();
    chart->Caption = "Umsatz nach Monaten";
    for (const char *m : {"Jan", "Feb", "Mär"})
        chart->AddXLabel(m);
    TSeries *ist = chart->AddSerie(std::make_unique<TSeries>());
    ist->Caption = "Ist";
    ist->Color = 0x0080FF;
    for (double v : {12500.5, 9800.0, 14210.75})
        ist->AddValue(v);
    TSeries *vj = chart->AddSerie(std::make_unique<TSeries>());
    vj->Caption = "Vorjahr";
    vj->Color = -16777201; // a system colour of the server
    vj->AddValue(11000);
    chart->AddProperty(TProperty::CreateFrom("einheit", "EUR"));
    return chart;
}

// A branch analysis with a header table, a value table, a chart, and a second, empty data set.
std::unique_ptr<TAuswResult> BranchAnalysis()
{
    auto result = std::make_unique<TAuswResult>();
    TAuswDataSet *ds = result->CreateDataSet();
    ds->Name = "Filialen";
    TAuswTable *header = ds->addtable();
    for (const char *branch : {"Zentrale", "Nord"}) {
        TAuswRow *row = header->AddRow();
        row->AddField(TAuswField::Create(0xFFFFFF, 0, 1, branch, "", false, true));
        row->AddProperty("typ", "2");
        row->AddProperty("id", branch);
    }
    TAuswTable *values = ds->addtable();
    TAuswRow *row = values->AddRow();
    TAuswField percent = TAuswField::Create(0x00FF00, 0x000000, 2, "12,5 %", "Anteil", true, true);
    percent.format = TFieldFormat::ffPercent;
    row->AddField(percent);
    values->AddRow()->AddField(TAuswField::Create(0, 0, 1, "1.234,00", "", true, false));
    ds->AddChart(MonthlyChart());
    result->Append(std::make_unique<TAuswDataSet>());
    return result;
}
} // namespace

class tst_AuswertungDSShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<ContractFactory>("make");
        QTest::newRow("analysis result")
                << ContractFactory([] { return AsContract(BranchAnalysis()); });
        QTest::newRow("chart") << ContractFactory([] { return AsContract(MonthlyChart()); });
        QTest::newRow("card-index filter") << ContractFactory([] {
            TRObjArray<TKarteiTypenFilter> types;
            types.Append(TKarteiTypenFilter::CreateFrom(1, {0, 2}));
            types.Append(TKarteiTypenFilter::CreateFrom(4, {}));
            auto list = TKarteiFilterList::CreateFrom(types, {1, 3}, {2}, {"online", "Filiale"});
            list->isErledigtNeeded = true;
            return AsContract(std::move(list));
        });
    }

    void roundTrip()
    {
        QFETCH(ContractFactory, make);
        VerifyRoundTrip(*make());
    }

    // A cell travels as the array of its values, the format by name.
    void rowText()
    {
        TAuswRow row;
        row.AddField(TAuswField::Create(255, 16777215, 3, "Summe", "Σ", true, false));
        row.AddProperty("typ", "1");
        QCOMPARE(
                ContractJson::Write(&row),
                QByteArray(
                        R"({"type":"AuswertungDSSharedU.TAuswRow","id":1,"fields":{)"
                        R"("Fields":[[255,16777215,3,"Summe","Σ",true,false,"ffWithoutFormat"]],)"
                        R"("Properties":[{"type":"BaseDSSharedU.TKeyValue","id":2,"fields":{"Key":"typ","Value":"1"}}]}})"));
    }

    // A filter made by Create and sent unchanged.
    void freshFilterText()
    {
        TKarteiFilterList list;
        QCOMPARE(
                ContractJson::Write(&list),
                QByteArray(
                        R"({"type":"AuswertungDSSharedU.TKarteiFilterList","id":1,"fields":{)"
                        R"("typenfilterlist":{"type":"BaseDSSharedU.TRObjArray<AuswertungDSSharedU.TKarteiTypenFilter>","id":2,"fields":{"Values":[]}},)"
                        R"("isErledigtNeeded":false,)"
                        R"("verkaufkanal":{"type":"BaseDSSharedU.TIntegerArray","id":3,"fields":{"Values":[]}},)"
                        R"("lieferart":{"type":"BaseDSSharedU.TIntegerArray","id":4,"fields":{"Values":[]}},)"
                        R"("filter":{"type":"BaseDSSharedU.TStringArray","id":5,"fields":{"Values":[]}}}})"));
    }

    // CreateFrom takes the filter objects themselves; the caller's array is left empty, so each
    // filter is freed exactly once (the sanitizer build catches a second free).
    void filterOwnershipMovesToTheList()
    {
        auto types = std::make_unique<TRObjArray<TKarteiTypenFilter>>();
        TKarteiTypenFilter *rechnung = types->Append(TKarteiTypenFilter::CreateFrom(1, {0, 1}));
        TKarteiTypenFilter *auftrag = types->Append(TKarteiTypenFilter::CreateFrom(2, {2}));
        auto list = TKarteiFilterList::CreateFrom(*types, {5}, {}, {});
        QCOMPARE(types->Count(), 0);
        types.reset();
        QCOMPARE((*list->typenfilterlist)[0], rechnung);
        QCOMPARE((*list->typenfilterlist)[1], auftrag);
        QCOMPARE(rechnung->erledigt->JoinedStr(), QString("0,1"));
        QVERIFY(!list->isErledigtNeeded);
        QCOMPARE(list->verkaufkanal->JoinedStr(), QString("5"));

        // Screens empty the type list and refill it before each query.
        list->typenfilterlist->Clear();
        list->typenfilterlist->Append(TKarteiTypenFilter::CreateFrom(3, {}));
        QCOMPARE(list->typenfilterlist->Count(), 1);
    }

    void typeFilterKeepsItsOwnCodes()
    {
        std::vector<qint32> codes{0, 2};
        const auto f = TKarteiTypenFilter::CreateFrom(7, codes);
        codes.push_back(9);
        QCOMPARE(f->typ, 7);
        QCOMPARE(f->erledigt->JoinedStr(), QString("0,2"));
    }

    void cellCreateLeavesFormatUnset()
    {
        const TAuswField f = TAuswField::Create(1, 2, 3, "c", "h", true, true);
        QCOMPARE(f.format, TFieldFormat::ffWithoutFormat);
        QCOMPARE(f.length, 3);
        QCOMPARE(f.Hint, QString("h"));
    }

    // The tree is read back whole: charts inside data sets, rows inside tables.
    void resultTreeReadBack()
    {
        const auto back
                = ContractJson::Read<TAuswResult>(ContractJson::Write(BranchAnalysis().get()));
        QCOMPARE(back->DataSets.size(), size_t(2));
        const TAuswDataSet &ds = *back->DataSets[0];
        QCOMPARE(ds.Tables.size(), size_t(2));
        QCOMPARE(ds.Tables[1]->Rows[0]->Fields[0].format, TFieldFormat::ffPercent);
        QCOMPARE(ds.Tables[0]->Rows[1]->Properties[1]->Value, QString("Nord"));
        const TChartData &chart = *ds.Charts[0];
        QCOMPARE(chart.XLabels, (std::vector<QString>{"Jan", "Feb", "Mär"}));
        QCOMPARE(chart.SeriesList[0]->Values, (std::vector<double>{12500.5, 9800.0, 14210.75}));
        QCOMPARE(chart.SeriesList[1]->Color, -16777201);
        QVERIFY(back->DataSets[1]->Tables.empty() && back->DataSets[1]->Charts.empty());
    }

    // The ordinals are what the analytics methods receive.
    void analyticsEnumerations()
    {
        QCOMPARE(int(TGruppenLevelAllesGruppe::glagGruppe), 4);
        QCOMPARE(int(TGruppenLevelGbereichGruppe::glggGruppe), 3);
        QCOMPARE(int(TPreisgruppenLevel::plGruppe), 3);
        QCOMPARE(int(TArtikelrankingTage::art90), 3);
        QCOMPARE(int(TArtikelstatistikenOrderBy::aobLBAlter), 3);
        QCOMPARE(int(TPeriodenUmsatzanteilTyp::putMonat), 2);
        QCOMPARE(ArtikelrankingTage[size_t(TArtikelrankingTage::art360)], 360);
        QCOMPARE(ArtikelrankingFiliale[size_t(TArtikelrankingTage::art90)], 5);
        QCOMPARE(GetGrpName(TPreisgruppenLevel::plObergruppe), QString("OG"));
        QCOMPARE(GetArtName(TArtikelrankingTage::art30), QString("30"));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_AuswertungDSShared)
#include "tst_AuswertungDSShared.moc"
