#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"
#include "support/RefServer.h"

#include <QXmlStreamReader>
#include <QtTest>

// The analytics proxy against the reference server's sample year of sales: figures that two
// methods compute independently must agree, contracts and the XML packet must read back.
class tst_AuswertungMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void declarationsFollowTheVerbRule();
    void periodSumsAgreeWithTheirTotalAndTheCardIndex_data();
    void periodSumsAgreeWithTheirTotalAndTheCardIndex();
    void cardIndexPagesUntilNoMoreResults();
    void salespersonSumsAddUpToTheCardIndexSum();
    void analysisResultAndChartReadAsContracts();
    void comboItemsAndPlans();
    void branchOverviewIsAWellFormedDataPacket();
    void badInputIsAGermanServerError_data();
    void badInputIsAGermanServerError();

private:
    TAuswertungMethodsDMClient *Api() { return fmodule->GetAuswertungMethodsDMClient(); }
    static TJsonText Ints(const std::vector<qint32> &values)
    {
        return TJsonText(ContractJson::Write(TIntegerArray::CreateFrom(values).get()));
    }
    double CardIndexBrutto(double von, double bis, const std::vector<qint32> &filialen);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {
// 2025 in day numbers: the sample year; 2024 is its previous year.
constexpr double kJan2025 = 45658, kJan2026 = 46023, kJan2024 = 45292;
// Gross turnover of the sample year per branch, computed from the sample data with sqlite3.
constexpr double kBrutto2025[] = {2599464.0, 1528483.0, 1529783.0};
} // namespace

void tst_AuswertungMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_AuswertungMethodsDMClient::init()
{
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    QVERIFY(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                    usernr, auslist));
}

double tst_AuswertungMethodsDMClient::CardIndexBrutto(double von, double bis,
                                                      const std::vector<qint32> &filialen)
{
    auto sums = Api()->KarteiSummen(0, -1, von, bis, TJsonText(), Ints(filialen), TJsonText(),
                                    false, 0, true);
    [&] {
        QCOMPARE(sums->RecordCount(), 1);
    }();
    return sums->FieldByName("brutto").AsFloat();
}

void tst_AuswertungMethodsDMClient::declarationsFollowTheVerbRule()
{
    const auto &methods = TAuswertungMethodsDMClient::Methods();
    QCOMPARE(int(methods.size()), 78);
    int posts = 0;
    for (const DSMethod *m : methods) {
        QCOMPARE(m->verb, DSVerbRule(*m));
        posts += m->verb == DSVerb::Post;
    }
    QCOMPARE(posts, 38);
}

void tst_AuswertungMethodsDMClient::periodSumsAgreeWithTheirTotalAndTheCardIndex_data()
{
    QTest::addColumn<int>("filiale");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("expected"); // < 0: not known beforehand
    QTest::newRow("all branches, all groups")
            << 0 << 0 << -1 << kBrutto2025[0] + kBrutto2025[1] + kBrutto2025[2];
    QTest::newRow("branch 2, all groups") << 2 << 0 << -1 << kBrutto2025[1];
    QTest::newRow("branch 3, business area 2") << 3 << 1 << 2 << -1.0;
    QTest::newRow("all branches, goods group 1010") << 0 << 4 << 1010 << -1.0;
}

void tst_AuswertungMethodsDMClient::periodSumsAgreeWithTheirTotalAndTheCardIndex()
{
    QFETCH(int, filiale);
    QFETCH(int, level);
    QFETCH(int, id);
    QFETCH(double, expected);
    std::unique_ptr<MemTable> gesamt;
    auto rows = Api()->VerkaufZeitraumSummen(level, id, 1, filiale, kJan2025, kJan2026, gesamt);
    QVERIFY(rows && gesamt);
    QCOMPARE(gesamt->RecordCount(), 1);
    const double total = gesamt->FieldByName("brutto").AsFloat();
    QVERIFY(total > 0);
    double sum = 0;
    for (rows->First(); !rows->Eof(); rows->Next())
        sum += rows->FieldByName("brutto").AsFloat();
    QCOMPARE(sum, total);
    if (expected >= 0)
        QCOMPARE(total, expected);
    if (level == 0)
        QCOMPARE(CardIndexBrutto(kJan2025, kJan2026,
                                 filiale ? std::vector<qint32>{filiale} : std::vector<qint32>{}),
                 total);

    // The make and salesperson sums cover the same positions.
    for (auto method : {&TAuswertungMethodsDMClient::VerkaeuferZeitraumSummen,
                        &TAuswertungMethodsDMClient::FabrikatZeitraumSummen}) {
        std::unique_ptr<MemTable> g;
        auto r = (Api()->*method)(level, id, 1, filiale, 50, kJan2025, kJan2026, 0, g, QString());
        double s = 0;
        for (r->First(); !r->Eof(); r->Next())
            s += r->FieldByName("brutto").AsFloat();
        QCOMPARE(s, total);
        QCOMPARE(g->FieldByName("brutto").AsFloat(), total);
    }
}

void tst_AuswertungMethodsDMClient::cardIndexPagesUntilNoMoreResults()
{
    // One sales day has twelve positions: pages of five give 5, 5 and 2 rows.
    const double day = kJan2025 + 40;
    double brutto = 0;
    QList<int> sizes;
    bool more = true;
    for (int page = 1; more; ++page) {
        QVERIFY(page < 10);
        auto t = Api()->KarteiPosition(0, -1, TJsonText(), page, 5, day, day + 1, TJsonText(),
                                       Ints({}), 0, true, more, TJsonText());
        sizes << t->RecordCount();
        for (t->First(); !t->Eof(); t->Next()) {
            QVERIFY(t->FieldByName("redatzeit").AsDateTime() >= day);
            brutto += t->FieldByName("brutto").AsFloat();
        }
    }
    QCOMPARE(sizes, (QList<int>{5, 5, 2}));
    QCOMPARE(brutto, CardIndexBrutto(day, day + 1, {}));
}

void tst_AuswertungMethodsDMClient::salespersonSumsAddUpToTheCardIndexSum()
{
    auto t = Api()->VerkauferSummen(0, -1, kJan2025, kJan2026, Ints({}), Ints({1, 3}));
    QCOMPARE(t->RecordCount(), 4);
    double sum = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        QVERIFY(!t->FieldByName("komplettname").AsString().isEmpty());
        sum += t->FieldByName("brutto").AsFloat();
    }
    QCOMPARE(sum, kBrutto2025[0] + kBrutto2025[2]);
    QCOMPARE(CardIndexBrutto(kJan2025, kJan2026, {1, 3}), sum);

    auto geo = Api()->KundenGeoPosition(0, -1, kJan2025, kJan2026, TJsonText(), Ints({}),
                                        TJsonText());
    QCOMPARE(geo->RecordCount(), 8);
    QVERIFY(geo->FieldByName("latitude").AsFloat() > 53);
}

void tst_AuswertungMethodsDMClient::analysisResultAndChartReadAsContracts()
{
    // All makes of all branches in 2025: the chart's bars add up to the year's turnover.
    const TJsonText json = Api()->Fabrikat(0, -1, 1, Ints({}), Ints({}), 0, -1, kJan2025, kJan2026,
                                           kJan2024, kJan2025, true);
    auto result = ContractJson::Read<TAuswResult>(json.Text());
    QCOMPARE(int(result->DataSets.size()), 1);
    const TAuswDataSet &ds = *result->DataSets[0];
    QCOMPARE(int(ds.Charts.size()), 1);
    const TChartData &chart = *ds.Charts[0];
    QCOMPARE(int(chart.XLabels.size()), 5);
    double sum = 0;
    for (double v : chart.SeriesList[0]->Values)
        sum += v;
    QCOMPARE(sum, kBrutto2025[0] + kBrutto2025[1] + kBrutto2025[2]);
    QCOMPARE(int(ds.Tables[0]->Rows.size()), 6);            // caption row and five makes
    QCOMPARE(int(ds.Tables[0]->Rows[0]->Fields.size()), 6); // with gross profit

    auto history = ContractJson::Read<TChartData>(
            Api()->UmsatzHistorieChart(9, 1, 0, 0, kJan2026 - 1).Text());
    QCOMPARE(int(history->XLabels.size()), 12);
    QCOMPARE(int(history->SeriesList.size()), 1);
    QCOMPARE(int(history->SeriesList[0]->Values.size()), 12);
    QVERIFY(history->SeriesList[0]->Values.back() > 0);
}

void tst_AuswertungMethodsDMClient::comboItemsAndPlans()
{
    auto hours = ContractJson::Read<TKeyValueList>(Api()->ComboItems("GAFIH").Text());
    QCOMPARE(int(hours->Values.size()), 10);
    QCOMPARE(hours->Values.front()->Value, QStringLiteral("9"));
    auto plans = Api()->Plans();
    QCOMPARE(plans->RecordCount(), 2);
    QCOMPARE(plans->FieldByName("value").AsInteger(), 1);
}

void tst_AuswertungMethodsDMClient::branchOverviewIsAWellFormedDataPacket()
{
    TJsonText gridColor(QByteArray("x"));
    const QString xml = Api()->FilialanalyseFilialuebersicht(
            kJan2025, kJan2026 - 1, 0, Ints({}), Ints({}), Ints({}), 7, 0, 0, gridColor);
    QVERIFY(gridColor.IsNull());
    QXmlStreamReader r(xml);
    QStringList fields;
    int rows = 0;
    double company = 0, branches = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"FIELD")
            fields << r.attributes().value("attrname").toString();
        if (r.name() == u"ROW") {
            ++rows;
            const double netto = r.attributes().value("netto").toDouble();
            (r.attributes().value("isfiliale") == u"TRUE" ? branches : company) += netto;
        }
    }
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    QVERIFY(fields.contains("isfiliale") && fields.contains("filialenr"));
    QCOMPARE(rows, 4);
    QCOMPARE(branches, company);

    const QString freq = Api()->FilialanalyseKundenfrequenz(
            kJan2025, kJan2025 + 6, Ints({1, 2, 3, 4, 5, 6, 0}), Ints({2}), gridColor);
    QXmlStreamReader f(freq);
    int positions = 0;
    while (!f.atEnd())
        if (f.readNext() == QXmlStreamReader::StartElement && f.name() == u"ROW")
            positions += f.attributes().value("frequenz").toInt();
    QVERIFY(!f.hasError());
    QCOMPARE(positions, 7 * 4); // a third of twelve positions a day
}

void tst_AuswertungMethodsDMClient::badInputIsAGermanServerError_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::newRow("group level") << 0 << "Unbekannte Gruppenebene 7.";
    QTest::newRow("option list") << 1 << "Unbekannte Auswahlliste \"XYZ\".";
    QTest::newRow("card-index page") << 2 << "Ungültige Seite 0 mit 100 Zeilen.";
}

void tst_AuswertungMethodsDMClient::badInputIsAGermanServerError()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    try {
        std::unique_ptr<MemTable> g;
        bool more = false;
        if (which == 0)
            Api()->VerkaufZeitraumSummen(7, 1, 1, 0, kJan2025, kJan2026, g);
        else if (which == 1)
            Api()->ComboItems("XYZ");
        else
            Api()->KarteiPosition(0, -1, TJsonText(), 0, 100, kJan2025, kJan2026, TJsonText(),
                                  Ints({}), 0, true, more, TJsonText());
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 500);
        QVERIFY2(e.Message().endsWith(text), qPrintable(e.Message()));
    }
}

QTEST_GUILESS_MAIN(tst_AuswertungMethodsDMClient)
#include "tst_AuswertungMethodsDMClient.moc"
