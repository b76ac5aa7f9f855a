#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>
#include <utility>

// A contract argument made for one call; it passes as the borrowed pointer the proxy takes.
template<class T>
struct Arg
{
    std::shared_ptr<T> object;
    operator const T *() const { return object.get(); }
};

// The analytics proxy against the reference server's sample year of sales: figures that two
// methods compute independently must agree, contracts and the XML packet must read back.
class tst_AuswertungMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void declarationsFollowTheVerbRule();
    void serverAnswersEveryCalledMethodAsDeclared();
    void periodSumsAgreeWithTheirTotalAndTheCardIndex_data();
    void periodSumsAgreeWithTheirTotalAndTheCardIndex();
    void cardIndexPagesUntilNoMoreResults();
    void salespersonSumsAddUpToTheCardIndexSum();
    void analysisResultAndChartReadAsContracts();
    void groupAnalysesHonourTheirFiltersAndSort();
    void comboItemsAndPlans();
    void branchOverviewIsAWellFormedDataPacket();
    void badInputIsAGermanServerError_data();
    void badInputIsAGermanServerError();

    void turnoverFiguresAddUpToTheCardIndexSums_data();
    void turnoverFiguresAddUpToTheCardIndexSums();
    void branchAnalysisGridsAgreeWithTheCardIndex();
    void planAndPeriodChartsAgreeWithThePeriodSums();
    void stockChartsAgreeWithTheArticleStatistics();
    void articleFiguresAgreeWithTheStatistics();
    void ageStructureResultHasNameAndFigureTablesThatDrillDown();
    void emptyPeriodGivesZerosNotErrors();
    void searchChoosersAgreeWithTheStatisticsAndHonourTheMakeFilter();

private:
    TAuswertungMethodsDMClient *Api() { return fmodule->GetAuswertungMethodsDMClient(); }
    static Arg<TIntegerArray> Ints(const std::vector<qint32> &values)
    {
        return {TIntegerArray::CreateFrom(values)};
    }
    double CardIndexBrutto(double von, double bis, const std::vector<qint32> &filialen);
    double CardIndexSum(const char *column, double von, double bis,
                        const std::vector<qint32> &filialen,
                        const TKarteiFilterList *filter = nullptr);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {
// 2025 in day numbers: the sample year; 2024 is its previous year.
constexpr double kJan2025 = 45658, kJan2026 = 46023, kJan2024 = 45292;
// Gross turnover of the sample year per branch, computed from the sample data with sqlite3.
constexpr double kBrutto2025[] = {2599464.0, 1528483.0, 1529783.0};
// The analyses compare the same days 52 weeks earlier.
constexpr double kVjShift = 364;

double Sum(MemTable &t, const char *column)
{
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next())
        sum += t.FieldByName(column).AsFloat();
    return sum;
}

// The sum of a column over the rows that are not the totals row ("gesamt" true), and that
// column of the totals row, which must come last and only once.
std::pair<double, double> GroupsAndTotal(MemTable &t, const char *column)
{
    double groups = 0, total = -1;
    int totals = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.FieldByName("gesamt").AsBoolean()) {
            ++totals;
            total = t.FieldByName(column).AsFloat();
        } else {
            groups += t.FieldByName(column).AsFloat();
        }
    }
    t.Last();
    return {groups, totals == 1 && t.FieldByName("gesamt").AsBoolean() ? total : -1};
}

// Money sums of rounded rows may differ from the rounded whole by a cent per row.
bool Near(double a, double b, double tolerance = 0.05)
{
    return std::abs(a - b) <= tolerance;
}
#define QVERIFY_NEAR(a, b)                                                                         \
    QVERIFY2(Near((a), (b)),                                                                       \
             qPrintable(QStringLiteral("%1 != %2").arg(a, 0, 'f', 4).arg(b, 0, 'f', 4)))

// The grid colours read as their contract and name only columns of the table.
void CheckGridColours(const TColumnColorDefList *list, const MemTable *table,
                      const QStringList &columns = {})
{
    QVERIFY(list && list->Count() > 0);
    for (int i = 0; i < list->Count(); ++i) {
        const TColumnColorDef &def = *list->Item(i);
        QVERIFY(def.Instance);
        QVERIFY2(table ? table->FindField(def.FieldName) != nullptr
                       : columns.contains(def.FieldName),
                 qPrintable(def.FieldName));
    }
}

Arg<TStringArray> Strings(const std::vector<QString> &values)
{
    auto a = std::make_shared<TStringArray>();
    a->Values = values;
    return {a};
}

// A card-index filter for one document kind and the given sales channels.
Arg<TKarteiFilterList> KindAndChannels(qint32 kind, const std::vector<qint32> &channels)
{
    TRObjArray<TKarteiTypenFilter> typen;
    typen.Append(TKarteiTypenFilter::CreateFrom(kind, {}));
    return {TKarteiFilterList::CreateFrom(typen, channels, {}, {})};
}
} // namespace

void tst_AuswertungMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_AuswertungMethodsDMClient::init()
{
    fmodule = LoggedOnModule(*fserver);
    QVERIFY(fmodule);
}

double tst_AuswertungMethodsDMClient::CardIndexBrutto(double von, double bis,
                                                      const std::vector<qint32> &filialen)
{
    return CardIndexSum("brutto", von, bis, filialen);
}

double tst_AuswertungMethodsDMClient::CardIndexSum(const char *column, double von, double bis,
                                                   const std::vector<qint32> &filialen,
                                                   const TKarteiFilterList *filter)
{
    // One row per article: the card index's sum is the sum of its rows.
    auto sums
            = Api()->KarteiSummen(0, -1, von, bis, filter, Ints(filialen), nullptr, false, 6, true);
    double sum = 0;
    for (sums->First(); !sums->Eof(); sums->Next())
        sum += sums->FieldByName(column).AsFloat();
    return std::round(sum * 100) / 100;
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

void tst_AuswertungMethodsDMClient::serverAnswersEveryCalledMethodAsDeclared()
{
    // Each method the program calls goes out as the client declares it and every output comes
    // back in the declared form: a server method registered with other parameters or outputs
    // fails here. Inputs are plain values by type, with the few that must name something real.
    static const QStringList uncalled{"QVerkaufCalcFields",
                                      "QPreisGruppenCalcFields",
                                      "QAlterstrukturCalcFields",
                                      "QAlterstrukturUntergruppenCalcFields",
                                      "QUmsatzvergleichCalcFields",
                                      "VerkaufFilialeMacro",
                                      "TagesVerlauf",
                                      "WochenUmsaetze",
                                      "MonateUmsaetze",
                                      "ArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl",
                                      "ArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl",
                                      "RangList",
                                      "UmsatzHistorie",
                                      "AbverkaufsquoteFiliale",
                                      "AbverkaufsquoteFirma",
                                      "LagerumschlagReichweiteFiliale",
                                      "LagerumschlagReichweiteFirma",
                                      "Preisgruppen",
                                      "PreisgruppenT",
                                      "Abverkauf",
                                      "AlterstrukturGruppeWert",
                                      "AlterstrukturUnterGruppeWert"};
    static const std::map<QString, qint64> ints{
            {"artnr", 9},        {"plan", 1},    {"plannr", 1},  {"page", 1},      {"count", 100},
            {"pagelength", 100}, {"RWTage", 60}, {"maxrow", 10}, {"maxcount", 50}, {"top", 10},
            {"firma", 1},        {"year", 2025}, {"month", 3},   {"art", -1},      {"atage", 30}};
    static const std::map<QString, QString> texts{{"typ", "GAFAB"}, {"ltyp", "1"}, {"lid", "1"}};
    int called = 0;
    for (const DSMethod *m : TAuswertungMethodsDMClient::Methods()) {
        const QString name = QLatin1String(m->name);
        if (uncalled.contains(name))
            continue;
        ++called;
        TDSRestCommand &command = Api()->Command(*m);
        TDSCall call(command, QString());
        for (int i = 0; i < command.ParamCount(); ++i) {
            if (!command.IsInput(i))
                continue;
            const DSParam &p = command.Param(i);
            const QString pname = QLatin1String(p.name);
            switch (p.type) {
            case DBX::Int32:
                call.PutInt(i, ints.count(pname) ? ints.at(pname) : 0);
                break;
            case DBX::DateTime:
                call.PutDouble(i, pname.startsWith(u"vj")                 ? kJan2024
                                  : pname == u"bis" || pname == u"toDate" ? kJan2025 + 30
                                                                          : kJan2025);
                break;
            case DBX::Boolean:
                call.PutBool(i, false);
                break;
            case DBX::WideString:
                call.PutText(i, texts.count(pname) ? texts.at(pname) : QString());
                break;
            default:
                call.PutJson(i, TJsonText());
            }
        }
        try {
            call.Execute();
            for (int i = 0; i <= command.ParamCount(); ++i) {
                const DSParam *p
                        = i == command.ParamCount() ? command.ReturnParam() : &command.Param(i);
                if (!p || (i < command.ParamCount() && !command.IsOutput(i)))
                    continue;
                if (p->type == DBX::Table)
                    QVERIFY(call.GetTable(i) != nullptr);
                else if (p->type == DBX::JSONValue)
                    call.GetJson(i);
                else if (p->type == DBX::Double)
                    call.GetDouble(i);
                else if (p->type == DBX::Boolean)
                    call.GetBool(i);
                else
                    call.GetText(i);
            }
        } catch (const std::exception &e) {
            QFAIL(qPrintable(name + ": " + QString::fromUtf8(e.what())));
        }
    }
    QCOMPARE(called, 56);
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
    QTest::newRow("branch 3, business area 5") << 3 << 1 << 5 << -1.0;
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
        auto t = Api()->KarteiPosition(0, -1, nullptr, page, 5, day, day + 1, nullptr, Ints({}), 0,
                                       true, more, nullptr);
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

    auto geo = Api()->KundenGeoPosition(0, -1, kJan2025, kJan2026, nullptr, Ints({}), nullptr);
    QCOMPARE(geo->RecordCount(), 8);
    QVERIFY(geo->FieldByName("latitude").AsFloat() > 53);
}

void tst_AuswertungMethodsDMClient::analysisResultAndChartReadAsContracts()
{
    // All makes of all branches in 2025 (all groups are level -1, the last day counts): the
    // chart's bars add up to the year's turnover.
    auto result = Api()->Fabrikat(-1, -1, 1, Ints({}), Ints({}), 0, -1, kJan2025, kJan2026 - 1,
                                  kJan2024, kJan2025 - 1, true);
    QCOMPARE(int(result->DataSets.size()), 1);
    const TAuswDataSet &ds = *result->DataSets[0];
    QCOMPARE(int(ds.Charts.size()), 1);
    const TChartData &chart = *ds.Charts[0];
    QCOMPARE(int(chart.XLabels.size()), 5);
    double sum = 0;
    for (double v : chart.SeriesList[0]->Values)
        sum += v;
    QCOMPARE(sum, kBrutto2025[0] + kBrutto2025[1] + kBrutto2025[2]);
    // The names beside the figures, both under a heading row and a caption row.
    QCOMPARE(int(ds.Tables.size()), 2);
    QCOMPARE(int(ds.Tables[0]->Rows.size()), 7);
    QCOMPARE(int(ds.Tables[1]->Rows.size()), 7);
    QCOMPARE(int(ds.Tables[1]->Rows[0]->Fields.size()), 1); // spanning the figures
    QCOMPARE(ds.Tables[1]->Rows[0]->Fields[0].length, 5);
    QCOMPARE(int(ds.Tables[1]->Rows[1]->Fields.size()), 5); // with gross profit

    auto history = Api()->UmsatzHistorieChart(9, 1, 0, 0, kJan2026 - 1);
    QCOMPARE(int(history->XLabels.size()), 12);
    QCOMPARE(int(history->SeriesList.size()), 1);
    QCOMPARE(int(history->SeriesList[0]->Values.size()), 12);
    QVERIFY(history->SeriesList[0]->Values.back() > 0);
}

void tst_AuswertungMethodsDMClient::groupAnalysesHonourTheirFiltersAndSort()
{
    // The bars of an analysis's chart by label.
    auto bars = [](std::unique_ptr<TAuswResult> result) {
        const TChartData &chart = *result->DataSets[0]->Charts[0];
        std::map<QString, double> out;
        for (size_t i = 0; i < chart.XLabels.size(); ++i)
            out[chart.XLabels[i]] = chart.SeriesList[0]->Values[i];
        return out;
    };
    auto total = [](const std::map<QString, double> &m) {
        double sum = 0;
        for (const auto &[label, value] : m)
            sum += value;
        return sum;
    };
    const double von = kJan2025 + 100, bis = kJan2025 + 130;
    // The analyses take the last day of their period; the card index its end.
    const double last = bis - 1;

    // Only the online channel: the card index with the same channel gives the same turnover.
    TRObjArray<TKarteiTypenFilter> noKinds;
    const Arg<TKarteiFilterList> online{TKarteiFilterList::CreateFrom(noKinds, {2}, {}, {})};
    const double onlineBrutto = CardIndexSum("brutto", von, bis, {}, online);
    QVERIFY(onlineBrutto < CardIndexSum("brutto", von, bis, {}));
    QCOMPARE(total(bars(Api()->Umsatzuebersicht(-1, -1, 1, Ints({}), Ints({}), von, last))),
             CardIndexSum("brutto", von, bis, {}));
    QCOMPARE(total(bars(Api()->Umsatzuebersicht(-1, -1, 1, Ints({}), Ints({2}), von, last))),
             onlineBrutto);

    // By weekday (switch 1) every day is a bar; ticking Monday and Tuesday keeps those bars.
    const auto week
            = bars(Api()->Frequenz(-1, -1, 1, Ints({}), Ints({}), 1, von, last, nullptr, nullptr));
    QCOMPARE(int(week.size()), 7);
    QCOMPARE(total(week), CardIndexSum("brutto", von, bis, {}));
    const auto monTue = bars(Api()->Frequenz(-1, -1, 1, Ints({}), Ints({}), 1, von, last,
                                             Strings({"1", "2"}), nullptr));
    QCOMPARE(monTue, (std::map<QString, double>{{"1", week.at("1")}, {"2", week.at("2")}}));
    // The make analysis keeps the first makes of the chosen sort (0 turnover, 1 quantity), as the
    // make sums ordered the same way (0 gross, 2 quantity).
    for (const auto &[sort, orderby] : {std::pair{0, 0}, std::pair{1, 2}}) {
        std::unique_ptr<MemTable> g;
        auto sums = Api()->FabrikatZeitraumSummen(0, -1, 1, 0, 2, von, bis, orderby, g);
        QStringList expected, got;
        for (sums->First(); !sums->Eof(); sums->Next())
            expected << sums->FieldByName("fabrikat").AsString();
        auto result = Api()->Fabrikat(-1, -1, 1, Ints({}), Ints({}), 2, sort, von, last,
                                      von - kVjShift, last - kVjShift, false);
        const auto &rows = result->DataSets[0]->Tables[0]->Rows;
        for (size_t i = 2; i < rows.size(); ++i)
            got << rows[i]->Fields[0].Caption;
        QCOMPARE(got, expected);
    }
    // The salesperson analysis with the model "Lumina" (code 4 of its model list) ticked covers
    // that make's turnover only.
    auto models = Api()->ComboItems("GAVPM");
    QCOMPARE(models->Values[3]->Key, QStringLiteral("Lumina"));
    std::unique_ptr<MemTable> g;
    auto makes = Api()->FabrikatZeitraumSummen(0, -1, 1, 0, 50, von, bis, 3, g);
    double lumina = -1;
    for (makes->First(); !makes->Eof(); makes->Next())
        if (makes->FieldByName("fabrikat").AsString() == u"Lumina")
            lumina = makes->FieldByName("brutto").AsFloat();
    QCOMPARE(total(bars(Api()->Verkaufer(-1, -1, 1, Ints({}), Ints({}), 0, -1, von, last,
                                         von - kVjShift, last - kVjShift,
                                         Ints({models->Values[3]->Value.toInt()}), false))),
             lumina);
    // By hour, ticking one hour keeps one bar.
    const auto nine = bars(
            Api()->Frequenz(-1, -1, 1, Ints({}), Ints({}), 0, von, last, nullptr, Strings({"9"})));
    QCOMPARE(int(nine.size()), 1);
    QVERIFY(nine.count("9"));
}

void tst_AuswertungMethodsDMClient::comboItemsAndPlans()
{
    auto hours = Api()->ComboItems("GAFIH");
    QCOMPARE(int(hours->Values.size()), 10);
    QCOMPARE(hours->Values.front()->Value, QStringLiteral("9"));
    auto plans = Api()->Plans();
    QCOMPARE(plans->RecordCount(), 2);
    QCOMPARE(plans->FieldByName("value").AsInteger(), 1);
}

void tst_AuswertungMethodsDMClient::branchOverviewIsAWellFormedDataPacket()
{
    auto gridColor = std::make_unique<TColumnColorDefList>();
    const QString xml = Api()->FilialanalyseFilialuebersicht(
            kJan2025, kJan2026 - 1, 0, Ints({}), Ints({}), Ints({}), 7, 0, 0, gridColor);
    QVERIFY(gridColor);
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
    // Only the branch rows are coloured, not the company's total row.
    CheckGridColours(gridColor.get(), nullptr, fields);
    for (const auto &def : gridColor->Values)
        QCOMPARE(def->MasterField, QStringLiteral("isfiliale"));
    QCOMPARE(rows, 4);
    QCOMPARE(branches, company);

    // Ticking business area 2 in the group tree narrows the overview to that area's turnover.
    const QString area2 = Api()->FilialanalyseFilialuebersicht(
            kJan2025, kJan2026 - 1, 0, Ints({2}), Ints({}), Ints({}), 0, 0, 0, gridColor);
    QXmlStreamReader a(area2);
    double areaCompany = -1;
    while (!a.atEnd())
        if (a.readNext() == QXmlStreamReader::StartElement && a.name() == u"ROW"
            && a.attributes().value("isfiliale") == u"FALSE")
            areaCompany = a.attributes().value("netto").toDouble();
    std::unique_ptr<MemTable> areaSums;
    Api()->VerkaufZeitraumSummen(1, 2, 1, 0, kJan2025, kJan2026, areaSums);
    QVERIFY_NEAR(areaCompany, areaSums->FieldByName("netto").AsFloat());
    QVERIFY(areaCompany < company);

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
    QTest::newRow("card-index page") << 2 << "Ungültige Seite 0 mit Seitenlänge 100";
    QTest::newRow("unknown plan") << 3 << "Unbekannter Plan 99.";
    QTest::newRow("tapped row not a number") << 4 << "Unbekannte Zeile \"x\"/\"1\".";
    QTest::newRow("day range") << 5 << "Unbekannter Zeitraum 9.";
    QTest::newRow("unknown article") << 6 << "Artikel 4711 nicht gefunden.";
    QTest::newRow("comparison overlaps")
            << 7 << "Der Vergleichszeitraum überschneidet den Zeitraum.";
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
        else if (which == 3)
            Api()->PlanvergleichChart(0, -1, 99, kJan2025, kJan2026);
        else if (which == 4)
            Api()->Untergeordnete(0, -1, 1, Ints({}), Ints({}), 0, 0, "x", "1", nullptr);
        else if (which == 5)
            Api()->Abverkaufsquote(1, 0, 0, 9);
        else if (which == 6)
            Api()->RangListen(4711, 0, 3, 3, 1000000, 1);
        else if (which == 7)
            Api()->Umsatzvergleich(-1, 0, -1, Ints({}), Ints({}), nullptr, kJan2025, kJan2026,
                                   kJan2025 + 100, kJan2025 + 200);
        else
            Api()->KarteiPosition(0, -1, nullptr, 0, 100, kJan2025, kJan2026, nullptr, Ints({}), 0,
                                  true, more, nullptr);
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 500);
        QVERIFY2(e.Message().endsWith(text), qPrintable(e.Message()));
    }
}

void tst_AuswertungMethodsDMClient::turnoverFiguresAddUpToTheCardIndexSums_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("filtered"); // invoices of the online channel only
    QTest::newRow("comparison by area") << 0 << false;
    QTest::newRow("by branch") << 1 << false;
    QTest::newRow("by delivery kind") << 2 << false;
    QTest::newRow("by channel") << 3 << false;
    QTest::newRow("comparison by area, invoices online") << 0 << true;
    QTest::newRow("by branch, invoices online") << 1 << true;
    QTest::newRow("by channel, invoices online") << 3 << true;
}

void tst_AuswertungMethodsDMClient::turnoverFiguresAddUpToTheCardIndexSums()
{
    QFETCH(int, which);
    QFETCH(bool, filtered);
    const Arg<TKarteiFilterList> filter
            = filtered ? KindAndChannels(1, {2}) : Arg<TKarteiFilterList>{};
    const int art = filtered ? 1 : -1;
    const Arg<TIntegerArray> vk = filtered ? Ints({2}) : Ints({});
    const double total = CardIndexSum("brutto", kJan2025, kJan2026, {}, filter);
    QVERIFY(total > 0);
    std::unique_ptr<MemTable> t;
    switch (which) {
    case 0: {
        t = Api()->Umsatzvergleich(art, 0, -1, Ints({1}), Ints({}), filter, kJan2025, kJan2026,
                                   kJan2024, kJan2025);
        // The enclosing group first, without a key, then the two business areas: the areas
        // add up to the first row.
        QCOMPARE(t->RecordCount(), 3);
        t->First();
        QVERIFY(t->FieldByName("keyvalue").IsNull());
        QCOMPARE(t->FieldByName("name").AsString(), QStringLiteral("Gesamt"));
        QVERIFY_NEAR(t->FieldByName("umsatzjahr").AsFloat(), total);
        QVERIFY_NEAR(Sum(*t, "umsatzjahr"), 2 * total);
        QVERIFY_NEAR(Sum(*t, "umsatzvj"),
                     2 * CardIndexSum("brutto", kJan2024, kJan2025, {}, filter));
        QVERIFY_NEAR(Sum(*t, "umsatznettojahr"),
                     2 * CardIndexSum("netto", kJan2025, kJan2026, {}, filter));
        t->Last();
        QVERIFY(!t->FieldByName("keyvalue").IsNull());
        QVERIFY(!t->FieldByName("name").AsString().isEmpty());
        break;
    }
    case 1:
        t = Api()->UmsatzNachFiliale(art, 0, -1, Ints({1}), Ints({}), vk, Ints({}), kJan2025,
                                     kJan2026);
        QCOMPARE(t->RecordCount(), 3);
        QVERIFY_NEAR(Sum(*t, "umsatz_fil"), total);
        for (t->First(); !t->Eof(); t->Next())
            QVERIFY_NEAR(t->FieldByName("umsatz_fir").AsFloat(), total);
        break;
    case 2:
        t = Api()->UmsatzNachLieferArt(art, 0, -1, Ints({1}), Ints({}), vk, Ints({}), kJan2025,
                                       kJan2026);
        QCOMPARE(t->RecordCount(), 3);
        QVERIFY_NEAR(Sum(*t, "umsatz"), total);
        break;
    case 3: {
        t = Api()->UmsatzNachVertriebsKanal(art, 0, -1, Ints({1}), Ints({}), vk, Ints({}), kJan2025,
                                            kJan2026);
        QVERIFY_NEAR(Sum(*t, "umsatz3"), total);
        // A channel's upper levels hold the sum of every channel below them.
        std::map<int, double> level1;
        for (t->First(); !t->Eof(); t->Next())
            level1[t->FieldByName("kategnr1").AsInteger()] += t->FieldByName("umsatz3").AsFloat();
        for (t->First(); !t->Eof(); t->Next())
            QVERIFY_NEAR(t->FieldByName("umsatz1").AsFloat(),
                         level1[t->FieldByName("kategnr1").AsInteger()]);
        break;
    }
    }
}

void tst_AuswertungMethodsDMClient::branchAnalysisGridsAgreeWithTheCardIndex()
{
    // March 2025 in branches 1 and 2, compared with the same days 52 weeks earlier.
    const double from = kJan2025 + 59, to = kJan2025 + 89;
    const double brutto = CardIndexSum("brutto", from, to + 1, {1, 2});
    const double bruttoVj = CardIndexSum("brutto", from - kVjShift, to + 1 - kVjShift, {1, 2});
    std::unique_ptr<MemTable> qsum;
    std::unique_ptr<TColumnColorDefList> gridColor;
    auto days = Api()->FilialanalyseTagesumsatz(from, to, Ints({}), Ints({}), Ints({1, 2}), 0, qsum,
                                                gridColor);
    // Both out parameters come back, each of its own kind, before the result.
    QVERIFY(qsum && gridColor);
    QCOMPARE(days->RecordCount(), 31);
    QVERIFY_NEAR(Sum(*days, "brutto"), brutto);
    QVERIFY_NEAR(Sum(*days, "bruttovj"), bruttoVj);
    QVERIFY_NEAR(qsum->FieldByName("brutto").AsFloat(), brutto);
    QVERIFY_NEAR(qsum->FieldByName("bruttovj").AsFloat(), bruttoVj);
    days->Last();
    QVERIFY_NEAR(days->FieldByName("bruttokum").AsFloat(), brutto);
    QCOMPARE(days->FieldByName("datum").AsDateTime(), to);
    CheckGridColours(gridColor.get(), days.get());

    // The ranking holds every branch with the card index's net turnover and ranks 1 to 3.
    auto ranking
            = Api()->FilialanalyseRanking(from, to, Ints({}), Ints({}), Ints({}), 0, gridColor);
    QCOMPARE(ranking->RecordCount(), 3);
    QVERIFY_NEAR(Sum(*ranking, "netto"), CardIndexSum("netto", from, to + 1, {}));
    QList<int> ranks;
    for (ranking->First(); !ranking->Eof(); ranking->Next())
        ranks << ranking->FieldByName("nettorg").AsInteger();
    std::sort(ranks.begin(), ranks.end());
    QCOMPARE(ranks, (QList<int>{1, 2, 3}));
    CheckGridColours(gridColor.get(), ranking.get());

    // Net per business area of branch 2 adds up to the branch's net; no potential is negative.
    auto potential = Api()->FilialanalysePotenzialanalyse(from, to, 1, Ints({}), Ints({}), Ints({}),
                                                          0, 1, 0, 2, gridColor);
    QCOMPARE(potential->RecordCount(), 2);
    QVERIFY_NEAR(Sum(*potential, "wert"), CardIndexSum("netto", from, to + 1, {2}));
    for (potential->First(); !potential->Eof(); potential->Next())
        QVERIFY(potential->FieldByName("potenzial").AsFloat() >= 0);
    CheckGridColours(gridColor.get(), potential.get());
}

void tst_AuswertungMethodsDMClient::planAndPeriodChartsAgreeWithThePeriodSums()
{
    // Business area 4 ("Wohnen"): the chart's actual figures are the period sums.
    const double von = kJan2025 + 100, bis = kJan2025 + 129;
    auto netto = [&](double a, double b) {
        std::unique_ptr<MemTable> g;
        Api()->VerkaufZeitraumSummen(1, 4, 1, 0, a, b, g);
        return g->FieldByName("netto").AsFloat();
    };
    auto chart = Api()->PlanvergleichChart(1, 4, 1, von, bis);
    QCOMPARE(chart->RecordCount(), 1);
    const double umsatz = chart->FieldByName("umsatz").AsFloat();
    const double vjumsatz = chart->FieldByName("vjumsatz").AsFloat();
    QVERIFY_NEAR(umsatz, netto(von, bis + 1));
    QVERIFY_NEAR(vjumsatz, netto(von - kVjShift, bis + 1 - kVjShift));
    // The chart's bars are percentages: actual of the plan (plan 1: 1.05 times the previous
    // year) and actual of the previous year.
    QVERIFY_NEAR(chart->FieldByName("planum").AsFloat(), vjumsatz * 1.05);
    QVERIFY_NEAR(chart->FieldByName("istplanumsatz").AsFloat(), 100.0 * umsatz / (vjumsatz * 1.05));
    QVERIFY_NEAR(chart->FieldByName("istvjnumsatz").AsFloat(), 100.0 * umsatz / vjumsatz);
    QVERIFY_NEAR(chart->FieldByName("istvjrohertrag").AsFloat(),
                 100.0 * chart->FieldByName("rohertrag").AsFloat()
                         / chart->FieldByName("vjrohertrag").AsFloat());

    // The deviation of the last 60 days is the chart's actual against its plan.
    auto last60 = Api()->PlanvergleichChart(1, 4, 2, kJan2026 - 60, kJan2026 - 1);
    const double plan = last60->FieldByName("planum").AsFloat();
    const double ist = last60->FieldByName("umsatz").AsFloat();
    QVERIFY(plan > 0);
    QVERIFY_NEAR(Api()->PlanAbweichung(1, 4, 2, 60), 100.0 * (ist - plan) / plan);

    // Six months from the chosen one; purchase cost and gross profit make up the net turnover.
    auto months = Api()->PlanvergleichMonate(1, 4, 1, kJan2025 + 31);
    QCOMPARE(months->RecordCount(), 6);
    QCOMPARE(months->FieldByName("id").AsInteger(), 0);
    QVERIFY_NEAR(months->FieldByName("ek").AsFloat() + months->FieldByName("rohertrag").AsFloat(),
                 netto(kJan2025 + 31, kJan2025 + 59));

    // The two business areas that sold share the year's turnover; quarters and months are listed.
    double shares = 0;
    for (int area : {4, 5}) {
        auto year = Api()->PeriodenUmsatzanteil(0, 0, area, 1, 0);
        QCOMPARE(year->RecordCount(), 1);
        shares += year->FieldByName("umsatzanteil").AsFloat();
    }
    QVERIFY_NEAR(shares, 100.0);
    QCOMPARE(Api()->PeriodenUmsatzanteil(1, 3, 1010, 1, 0)->RecordCount(), 4);
    QCOMPARE(Api()->PeriodenUmsatzanteil(2, 3, 1010, 1, 0)->RecordCount(), 12);

    auto turnover = Api()->Lagerumschlag(0, -1, 1, 0);
    QCOMPARE(turnover->RecordCount(), 12);
    QVERIFY(turnover->FieldByName("lujahr").AsFloat() > 0);
}

void tst_AuswertungMethodsDMClient::stockChartsAgreeWithTheArticleStatistics()
{
    // Business area 4 in branch 1 over 90 days: makes, price bands, age classes and the article
    // list cover the same stock and sales. Price bands count their level from the area on.
    auto stats = Api()->Artikelstatistiken(1, 4, 2147483647, 1, 3, 0);
    const double menge = Sum(*stats, "menge"), bestand = Sum(*stats, "bestand");
    QVERIFY(menge > 0 && bestand > 0);
    auto makes = Api()->FabrikatVMengeBestand(1, 4, 1, 3);
    auto bands = Api()->PreisgruppenVMengeBestand(0, 4, 1, 3);
    auto makesVonBis = Api()->FabrikatVMengeBestandVonBis(1, 4, 1, kJan2026 - 90, kJan2026 - 1);
    auto bandsVonBis = Api()->PreisgruppenVMengeBestandVonBis(0, 4, 1, kJan2026 - 90, kJan2026 - 1);
    // Each ends with its totals row "Gesamt" over the groups above it.
    using Pair = std::pair<double, double>;
    for (MemTable *t : {makes.get(), bands.get(), makesVonBis.get(), bandsVonBis.get()}) {
        QCOMPARE(GroupsAndTotal(*t, "menge"), Pair(menge, menge));
        QCOMPARE(GroupsAndTotal(*t, "bestand"), Pair(bestand, bestand));
        QCOMPARE(t->FieldByName("name").AsString(), QStringLiteral("Gesamt"));
    }
    auto deviation = Api()->PreisgruppenBestandsabweichung(0, 4, 1, 3, 60);
    QCOMPARE(GroupsAndTotal(*deviation, "bestand"), Pair(bestand, bestand));
    const Pair differenz = GroupsAndTotal(*deviation, "differenz");
    QVERIFY_NEAR(differenz.first, differenz.second);

    // The sample's five age classes.
    auto ages = Api()->AlterstrukturGruppeMenge(1, 4, 1, nullptr);
    QCOMPARE(ages->RecordCount(), 5);
    QCOMPARE(Sum(*ages, "menge"), bestand);
    QVERIFY_NEAR(Sum(*ages, "proz"), 100.0);
    ages->First();
    QVERIFY(!ages->FieldByName("caption").AsString().isEmpty());
    QCOMPARE(Sum(*Api()->AlterstrukturUnterGruppeMenge(1, 4, 1, nullptr), "menge"), bestand);

    // The filtered statistics keep only the articles with the ticked figures: in branch 3 some
    // articles have no stock available.
    auto available = Api()->ArtikelstatistikenFilter(0, -1, 2147483647, 3, 3, 0, false, false, true,
                                                     true, false);
    auto all = Api()->Artikelstatistiken(0, -1, 2147483647, 3, 3, 0);
    QVERIFY(available->RecordCount() > 0 && available->RecordCount() < all->RecordCount());
    for (available->First(); !available->Eof(); available->Next())
        QVERIFY(available->FieldByName("verfbestand").AsInteger() > 0
                && available->FieldByName("menge").AsInteger() > 0);
    auto top2 = Api()->Artikelstatistiken(0, -1, 2, 0, 4, 2);
    QCOMPARE(top2->RecordCount(), 2);
    QVERIFY(top2->FieldByName("menge").AsInteger() >= Sum(*all, "menge") / all->RecordCount());
}

void tst_AuswertungMethodsDMClient::articleFiguresAgreeWithTheStatistics()
{
    // Article 9 (a goods-group-2000 article) over 90 days in every branch.
    auto group = Api()->Artikelstatistiken(4, 2000, 2147483647, 0, 3, 0);
    double groupBrutto = 0, menge = 0, bestand = 0, brutto = 0;
    for (group->First(); !group->Eof(); group->Next()) {
        groupBrutto += group->FieldByName("brutto").AsFloat();
        if (group->FieldByName("artnr").AsInteger() == 9) {
            menge = group->FieldByName("menge").AsFloat();
            bestand = group->FieldByName("bestand").AsFloat();
            brutto = group->FieldByName("brutto").AsFloat();
        }
    }
    QVERIFY(menge > 0 && bestand > 0);
    QVERIFY_NEAR(Api()->Abverkaufsquote(9, 0, 0, 3), menge / (menge + bestand));

    // Outputs in order: the turnover (a number), then the range (a nullable contract).
    double umschlag = -1;
    std::unique_ptr<TNullableDouble> reichweite;
    Api()->LagerumschlagReichweite(9, 0, 0, 3, umschlag, reichweite);
    QVERIFY_NEAR(umschlag, menge * 365 / 90 / bestand);
    QVERIFY(reichweite && !reichweite->fisnull);
    QVERIFY_NEAR(reichweite->fvalue, bestand / (menge / 90 * 30));

    // Strength in the goods group (statistics group 3) against the group's articles.
    auto strength = Api()->ArtikelRStaerkeUmsatzanteilGesamtanzahl(9, 0, 0, 3, 3);
    QCOMPARE(strength->FieldByName("gesamtanzahl").AsInteger(), group->RecordCount());
    QVERIFY_NEAR(strength->FieldByName("umsatzanteil").AsFloat(), 100 * brutto / groupBrutto);
    QVERIFY_NEAR(strength->FieldByName("relative_staerke").AsFloat(),
                 brutto / (groupBrutto / group->RecordCount()));

    // The rank lists go from the goods group up to all articles; the first agrees with the
    // strength, the last counts every article.
    auto ranks = Api()->RangListen(9, 0, 3, 3, 1000000, 1);
    QCOMPARE(ranks->RecordCount(), 5);
    QCOMPARE(ranks->FieldByName("rang_u").AsInteger(), strength->FieldByName("rang").AsInteger());
    QCOMPARE(ranks->FieldByName("qrang_u").AsInteger(), group->RecordCount());
    ranks->Last();
    QCOMPARE(ranks->FieldByName("qrang_m").AsInteger(),
             Api()->Artikelstatistiken(0, -1, 2147483647, 0, 3, 0)->RecordCount());
    auto page2 = Api()->RangListen(9, 0, 3, 3, 2, 2);
    QCOMPARE(page2->RecordCount(), 2);
    ranks->SetRecNo(3);
    QCOMPARE(page2->FieldByName("ebene").AsString(), ranks->FieldByName("ebene").AsString());
}

void tst_AuswertungMethodsDMClient::ageStructureResultHasNameAndFigureTablesThatDrillDown()
{
    // The sample's age classes, one row each.
    auto ages = Api()->AlterstrukturGruppeMenge(0, -1, 0, nullptr);
    const int classes = ages->RecordCount();
    QCOMPARE(classes, 5);
    // The total stock of a result: the "Gesamt" cells of the figure table (after the classes).
    auto total = [classes](const TAuswTable &figures, int row) {
        const auto &fields = figures.Rows[size_t(row)]->Fields;
        return fields[size_t(classes)].Caption.toDouble();
    };
    const double allStock = Sum(*ages, "menge");

    auto result = Api()->Gewaehlte(-1, -1, 1, Ints({}), Ints({}), nullptr, true);
    QCOMPARE(int(result->DataSets.size()), 2); // by business area, then by branch
    const TAuswDataSet &ds = *result->DataSets[0];
    QCOMPARE(int(ds.Tables.size()), 2);
    const TAuswTable &names = *ds.Tables[0], &figures = *ds.Tables[1];
    QCOMPARE(names.Rows.size(), figures.Rows.size());
    QCOMPARE(int(names.Rows.size()), 7); // caption row and the six business areas with stock
    QCOMPARE(int(figures.Rows[0]->Fields.size()), classes + 3); // classes, total, value, margin
    QCOMPARE(int(ds.Charts.size()), 1);
    QVERIFY(ds.Charts[0]->Pie);
    double chartSum = 0;
    for (double v : ds.Charts[0]->SeriesList[0]->Values)
        chartSum += v;
    QCOMPARE(chartSum, allStock);
    double areaSum = 0;
    for (int row = 1; row < int(figures.Rows.size()); ++row)
        areaSum += total(figures, row);
    QCOMPARE(areaSum, allStock);
    const TAuswDataSet &byBranch = *result->DataSets[1];
    QCOMPARE(int(byBranch.Tables.size()), 2);
    QVERIFY(byBranch.Charts.empty());
    const TAuswTable &branchFigures = *byBranch.Tables[1];
    QCOMPARE(int(branchFigures.Rows.size()), 4); // caption row and three branches
    QCOMPARE(total(branchFigures, 1) + total(branchFigures, 2) + total(branchFigures, 3), allStock);
    QVERIFY(byBranch.Tables[0]->Rows[1]->Properties.empty());

    // A tapped row's properties open the level below it, whose rows add up to the row; walk
    // down along the first row from the business area to the article's branches.
    std::unique_ptr<TAuswResult> current = std::move(result);
    for (int level = 1; level <= 5; ++level) {
        const TAuswDataSet &d = *current->DataSets[0];
        const TAuswRow &row = *d.Tables[0]->Rows[1];
        QCOMPARE(int(row.Properties.size()), 2);
        QCOMPARE(row.Properties[0]->Value, QString::number(level));
        const double rowTotal = total(*d.Tables[1], 1);
        auto below = Api()->Untergeordnete(0, -1, 1, Ints({}), Ints({}), 0, 0,
                                           row.Properties[0]->Value, row.Properties[1]->Value,
                                           nullptr);
        const TAuswTable &figs = *below->DataSets[0]->Tables[1];
        QVERIFY(figs.Rows.size() > 1);
        double sum = 0;
        for (size_t i = 1; i < figs.Rows.size(); ++i)
            sum += total(figs, int(i));
        QCOMPARE(sum, rowTotal);
        current = std::move(below);
    }
    // Below an article lie its branches, with nothing further below them.
    QCOMPARE(int(current->DataSets.size()), 1);
    QVERIFY(current->DataSets[0]->Tables[0]->Rows[1]->Properties.empty());

    // The make filter keeps the makes' stock only.
    auto makes = Api()->FabrikatVMengeBestand(0, -1, 0, 3);
    double lumina = 0;
    for (makes->First(); !makes->Eof(); makes->Next())
        if (makes->FieldByName("name").AsString() == u"Lumina")
            lumina = makes->FieldByName("bestand").AsFloat();
    auto filtered = Api()->Gewaehlte(-1, -1, 1, Ints({}), Ints({}), Strings({"Lumina"}), false);
    const TAuswTable &onlyLumina = *filtered->DataSets[0]->Tables[1];
    QCOMPARE(int(onlyLumina.Rows.size()), 2); // caption row and "Elektro"
    QCOMPARE(total(onlyLumina, 1), lumina);
}

void tst_AuswertungMethodsDMClient::emptyPeriodGivesZerosNotErrors()
{
    const double from = kJan2026 + 1000, to = from + 30;
    QCOMPARE(Api()->Umsatzvergleich(-1, 0, -1, Ints({}), Ints({}), nullptr, from, to,
                                    from - kVjShift * 10, to - kVjShift * 10)
                     ->RecordCount(),
             0);
    auto branches
            = Api()->UmsatzNachFiliale(-1, 0, -1, Ints({}), Ints({}), Ints({}), Ints({}), from, to);
    QCOMPARE(branches->RecordCount(), 3);
    QCOMPARE(Sum(*branches, "umsatz_fil"), 0.0);
    std::unique_ptr<MemTable> qsum;
    std::unique_ptr<TColumnColorDefList> gridColor;
    auto days = Api()->FilialanalyseTagesumsatz(from, to - 1, Ints({}), Ints({}), Ints({}), 0, qsum,
                                                gridColor);
    QCOMPARE(days->RecordCount(), 30);
    QCOMPARE(Sum(*days, "brutto"), 0.0);
    QCOMPARE(qsum->FieldByName("bruttoproz").AsFloat(), 0.0);
    auto plan = Api()->PlanvergleichChart(0, -1, 1, from, to);
    QCOMPARE(plan->FieldByName("planum").AsFloat(), 0.0);
    auto stock = Api()->FabrikatVMengeBestandVonBis(0, -1, 0, from, to);
    QCOMPARE(Sum(*stock, "menge"), 0.0);
    QVERIFY(Sum(*stock, "bestand") > 0); // the stock is there all the same
}

void tst_AuswertungMethodsDMClient::searchChoosersAgreeWithTheStatisticsAndHonourTheMakeFilter()
{
    // Branch 2, 60 days: price bands and shelves split the same net turnover.
    const double numsatz = Sum(*Api()->Artikelstatistiken(0, -1, 2147483647, 2, 2, 1), "numsatz");
    QVERIFY(numsatz > 0);
    auto bands = Api()->Preisgruppen2(2, 2, nullptr);
    QCOMPARE(bands->RecordCount(), 9);
    QVERIFY_NEAR(Sum(*bands, "numsatz"), numsatz);
    bands->First();
    QCOMPARE(bands->FieldByName("von").AsFloat(), 0.0); // open below
    // The total first, then the three shelves, which hold every article sold.
    auto shelves = Api()->Regalauswertung(2, 60, 0, nullptr);
    QCOMPARE(shelves->RecordCount(), 4);
    shelves->First();
    QVERIFY_NEAR(shelves->FieldByName("nums").AsFloat(), numsatz);
    QVERIFY_NEAR(Sum(*shelves, "nums"), 2 * numsatz);

    TSearchArtikelSpecialFields pars;
    pars.AddFabrikat("Vistar");
    const TSearchArtikelSpecialFields *vistar = &pars;
    double vistarMenge = 0;
    auto makes = Api()->FabrikatVMengeBestand(0, -1, 2, 2);
    for (makes->First(); !makes->Eof(); makes->Next())
        if (makes->FieldByName("name").AsString() == u"Vistar")
            vistarMenge = makes->FieldByName("menge").AsFloat();
    QVERIFY(vistarMenge > 0);
    QCOMPARE(Sum(*Api()->Preisgruppen2(2, 2, vistar), "menge"), vistarMenge);
    auto byMake = Api()->Regalauswertung(2, 60, 1, vistar);
    byMake->First();
    QCOMPARE(byMake->FieldByName("vmmenge").AsFloat(), vistarMenge);
}

VELKORA_TEST_GUILESS_MAIN(tst_AuswertungMethodsDMClient)
#include "tst_AuswertungMethodsDMClient.moc"
