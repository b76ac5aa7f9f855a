// The branch analysis on the logged-in shell against the reference server, read through the
// server's request log and the screen's grids and colourings.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/ChartDataViewerFr.h"
#include "app/analytics/FilialAnalyseFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/GridColorizer.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/GruppenCheckFr.h"
#include "gui/components/ChartMenuFr.h"
#include "gui/components/Grids.h"
#include "platform/MemTable.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QStandardItem>
#include <QTabWidget>

#include <memory>

namespace {

// Drives the branch analysis screen in a real shell form and judges it by the requests that reach
// the reference server and by what its grids, tree and chart then hold. One server serves the
// whole run, while each test gets its own folder and shell and starts with an empty request log. A
// test opens the screen, changes a control, waits until the shell is idle and only then reads the
// log or the tables. The method names stand in tab order, because eachTabLoadsItsOwnMethod picks
// the expected one by tab index.
const QStringList kBranchMethods{"FilialanalyseTagesumsatz", "FilialanalyseRanking",
                                 "FilialanalyseFilialuebersicht", "FilialanalysePotenzialanalyse",
                                 "FilialanalyseKundenfrequenz"};

// An id without a column counts as hidden, so a mistyped id passes a check for hidden; only the
// negated check proves that the column exists.
bool Hidden(TZOQFGrid *grid, const QString &id)
{
    const int c = grid->RealColumnByID(id);
    return c < 0 || grid->isColumnHidden(c);
}

// The values of a list contract as the request log shows it (its JSON text).
QJsonArray LoggedValues(const QJsonValue &logged)
{
    // The log holds the list as a string of JSON text, so it has to be parsed a second time. Text
    // that does not parse ends as an empty array, not as an error.
    const QJsonObject o = QJsonDocument::fromJson(logged.toString().toUtf8()).object();
    return o[QStringLiteral("fields")].toObject()[QStringLiteral("Values")].toArray();
}

QStringList Words(const char *text)
{
    // Splits at each single blank: two blanks in a row would yield an empty id.
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

} // namespace

// Qt Test calls initTestCase once, and init and cleanup around each test and each row of a _data
// table, so no test may rely on what another left in the shell.
class tst_FilialAnalyse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        // The screens are registered before the first test, since Open asks the shell for a screen
        // by its class name.
        RegisterShellScreens();
        RegisterAnalyticsScreens();
    }
    void init()
    {
        // The folder is made before the shell and released after it in cleanup, so it exists for
        // the shell's whole life.
        fhome = std::make_unique<TempAppFolder>();
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        fworld->Grant({QStringLiteral("TFilialAnalyseFr")});
        // Cleared last, so that requests logged while the shell was built do not count;
        // BranchCalls starts from zero in each test.
        fserver->ClearLog();
    }
    void cleanup()
    {
        // The server outlives the test. A fault left over from a test that failed halfway would
        // otherwise hit the next one.
        fserver->ClearFaults();
        fworld.reset();
        fhome.reset();
    }

    void nothingLoadsBeforeTheBranchListThenTheDailyTurnover();
    void aBranchNumberMakesOneNode();
    void thePeriodEndsAtTheStartOfTheNextDay();
    void eachTabLoadsItsOwnMethod();
    void colourBoxesStayOffAcrossReloads();
    void previousYearAndConfidentialColumns();
    void aLateAnswerOfAnEarlierLoadIsDropped();
    void percentIsPrintedAsSent();
    void marginFiguresOnlyWithTheRight_data();
    void marginFiguresOnlyWithTheRight();
    void everyTabFitsAPhone();
    void theChartMenuMaximisesAndPutsBack();
    void theChartMenuShowsTheFigures();
    void potentialLabelsBreakBetweenWords_data();
    void potentialLabelsBreakBetweenWords();

private:
    // The screen as the analytics menu opens it: made, then Init.
    TFilialAnalyseFr *Open(bool init = true)
    {
        auto *screen = qobject_cast<TFilialAnalyseFr *>(
                fworld->form->OpenFrame(kFilialAnalyseScreen.ClassName()));
        // QVERIFY leaves its function with a bare return, which a function returning a pointer
        // does not allow; the lambda takes that return. After a failure the test is marked as
        // failed, but Open still carries on and returns its pointer, which may be null.
        [&] {
            QVERIFY(screen);
            if (init) {
                screen->Init();
                QVERIFY(fworld->Idle());
            }
        }();
        return screen;
    }
    TFilialAnalyseFr *OpenOn(TFilialAnalyseFr::TTab tab)
    {
        TFilialAnalyseFr *s = Open();
        // Switching to another tab starts that tab's load by itself, so waiting is enough and no
        // LoadData is needed.
        s->TabControl1->setCurrentIndex(tab);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return s;
    }
    QJsonArray Params(const QString &method, int at = -1)
    {
        const QJsonArray calls = fserver->LogOf(method);
        if (calls.isEmpty())
            return {};
        // A negative position counts from the end: with three logged calls the default -1 becomes
        // 3 - 1 = 2, the latest one. Without calls the result is an empty array.
        return calls.at(at < 0 ? calls.size() + at : at)
                .toObject()[QStringLiteral("params")]
                .toArray();
    }
    int BranchCalls()
    {
        // Sums over all five methods. A total of 1 together with one call of the expected method
        // therefore proves that no other tab loaded.
        int n = 0;
        for (const QString &m : kBranchMethods)
            n += fserver->LogOf(m).size();
        return n;
    }
    // Leaves only the branch with the number ticked in the branch tree.
    void OnlyBranch(TFilialAnalyseFr *s, int filnr)
    {
        TCheckTreeSelFr *tree = s->treeFilialen;
        // The root is unticked first and takes the branches with it, then the wanted one is
        // ticked. On the ranking tab each of these two ticks starts a load, which
        // aLateAnswerOfAnEarlierLoadIsDropped counts on.
        tree->UserCheck(tree->Root(), false);
        QStandardItem *root = tree->Root();
        for (int r = 0; r < root->rowCount(); ++r)
            if (TCheckTreeSelFr::NodeID(root->child(r)) == filnr)
                tree->UserCheck(root->child(r), true);
    }

    // The shell is built on a reference to the server, so the server is declared first: members
    // are destroyed in reverse order, and it goes last.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<ShellWorld> fworld;
};

void tst_FilialAnalyse::nothingLoadsBeforeTheBranchListThenTheDailyTurnover()
{
    TFilialAnalyseFr *s = Open(false);
    // Filling the combo boxes at creation loaded nothing; neither do changes before Init.
    QVERIFY(s->fInitializing);
    s->comboWertTyp->setCurrentIndex(2);
    s->TabControl1->setCurrentIndex(TFilialAnalyseFr::tabRanking);
    s->TabControl1->setCurrentIndex(TFilialAnalyseFr::tabTagesumsatz);
    s->GruppenChange();
    // Waiting first gives a wrongly started request time to reach the log; a zero counted straight
    // away would prove nothing.
    QVERIFY(fworld->Idle());
    QCOMPARE(BranchCalls(), 0);

    s->Init();
    QVERIFY(fworld->Idle());
    QVERIFY(!s->fInitializing);
    QCOMPARE(BranchCalls(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("FilialanalyseTagesumsatz")).size(), 1);
    QVERIFY(s->gridTagesUms->RowCount() > 0);
    QCOMPARE(s->gridTUSum->RowCount(), 2); // the header and the sums
    // Sample branches 1 to 3 under "Alle", the day tree waiting for the customer tab.
    QCOMPARE(s->treeFilialen->Root()->rowCount(), 3);
    QVERIFY(!s->tabSide->isTabVisible(s->tabSide->indexOf(s->tiTagen)));
}

void tst_FilialAnalyse::aBranchNumberMakesOneNode()
{
    // Without Init the tree is filled only from the rows made here, not from the server's list.
    TFilialAnalyseFr *s = Open(false);
    MemTable rows;
    rows.AddField(QStringLiteral("filnr"), FieldType::Integer);
    rows.AddField(QStringLiteral("filbez"), FieldType::String, 20);
    rows.Open();
    // Number 1 comes twice under different names. Four rows make three nodes, and the first name,
    // "Nord", stays.
    for (const auto &[nr, name] : std::vector<std::pair<int, QString>>{
                 {1, "Nord"}, {2, "Süd"}, {1, "Nord (Firma 2)"}, {3, "West"}}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("filnr")).SetAsInteger(nr);
        rows.FieldByName(QStringLiteral("filbez")).SetAsString(name);
        rows.Post();
    }
    rows.First();
    s->FillFilialen(rows);
    QStandardItem *root = s->treeFilialen->Root();
    QCOMPARE(TCheckTreeSelFr::NodeID(root), -1);
    QVERIFY(TCheckTreeSelFr::IsChecked(root));
    QStringList names;
    for (int r = 0; r < root->rowCount(); ++r)
        names << root->child(r)->text();
    QCOMPARE(names, (QStringList{"Nord", "Süd", "West"}));
    // Only the branches below the root are returned, in the order of the rows; the root's own -1
    // is not among them.
    QCOMPARE(s->treeFilialen->Get2ndLevelIntData(), (std::vector<qint32>{1, 2, 3}));
}

void tst_FilialAnalyse::thePeriodEndsAtTheStartOfTheNextDay()
{
    TFilialAnalyseFr *s = Open();
    // Both times lie off midnight on purpose: the start must keep its 9:30, while the end must
    // lose its 17:45.
    const QDateTime von(QDate(2025, 3, 1), QTime(9, 30));
    s->SetPeriod(von, QDateTime(QDate(2025, 3, 31), QTime(17, 45)));
    // The caption follows at once, the grids only with the next load.
    QVERIFY(s->btnDate->text().contains(
            QLocale().toString(QDate(2025, 3, 31), QLocale::ShortFormat)));
    QCOMPARE(fserver->LogOf(QStringLiteral("FilialanalyseTagesumsatz")).size(), 1);
    s->nbVergleichstag->setValue(7);
    s->LoadData();
    QVERIFY(fworld->Idle());
    const QJsonArray p = Params(QStringLiteral("FilialanalyseTagesumsatz"));
    QCOMPARE(p[0].toDouble(), DayNumber::FromDateTime(von));
    // 31 March 17:45 is sent as 1 April 0:00, so the last day counts in full whatever time was
    // picked.
    QCOMPARE(p[1].toDouble(), DayNumber::FromDateTime(QDateTime(QDate(2025, 4, 1), QTime(0, 0))));
    QCOMPARE(p[5].toInt(), 7);
    // One row per day from 1 March, with day and month.
    s->vtTagesUmsatz.First();
    QCOMPARE(s->vtTagesUmsatz.FieldByName(QStringLiteral("day")).AsInteger(), 1);
    QCOMPARE(s->vtTagesUmsatz.FieldByName(QStringLiteral("month")).AsInteger(), 3);
}

void tst_FilialAnalyse::eachTabLoadsItsOwnMethod()
{
    TFilialAnalyseFr *s = Open();
    // An empty QTime makes midnight, so the end is 31 March 0:00 and is sent as 1 April 0:00. The
    // period covers 31 days, the number expected for the day list below.
    s->SetPeriod(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime()));
    // Kept outside the loop, because the next round clears the log.
    QJsonArray pot;
    // Starts at the second tab, since the daily turnover is already loaded by Open. The tab values
    // must be consecutive and match the order of kBranchMethods.
    for (int tab = TFilialAnalyseFr::tabRanking; tab <= TFilialAnalyseFr::tabKundenfrequenz;
         ++tab) {
        fserver->ClearLog();
        s->TabControl1->setCurrentIndex(tab);
        QVERIFY(fworld->Idle());
        // The potential analysis waits for a selected branch.
        if (tab == TFilialAnalyseFr::tabPotenzial) {
            QCOMPARE(BranchCalls(), 0);
            s->treeFilialen->SelectNode(s->treeFilialen->Root()->child(1), true);
            QVERIFY(fworld->Idle());
            // Cleared again after the selection, so that the one call counted below is the one
            // started by the combo box.
            fserver->ClearLog();
            s->comboAnteil_Potenzial->setCurrentIndex(1);
            QVERIFY(fworld->Idle());
        }
        QCOMPARE(BranchCalls(), 1);
        QCOMPARE(fserver->LogOf(kBranchMethods[tab]).size(), 1);
        if (tab == TFilialAnalyseFr::tabPotenzial)
            pot = Params(QStringLiteral("FilialanalysePotenzialanalyse"));
    }
    // Potential: one point per group, each its own colour; the selected branch is sent.
    QCOMPARE(pot[9].toInt(), 2);
    // The tree lists the branches as 1, 2, 3, and child 1 is branch 2. In tree order the list
    // would begin with 1.
    QCOMPARE(LoggedValues(pot[5]).first().toInt(), 2); // the selected branch first
    QCOMPARE(pot[8].toInt(), 1);
    // Two points are needed for the colour comparison that follows.
    QVERIFY(s->seriesPotenzial->count() > 1);
    QVERIFY(s->seriesPotenzial->pointConfiguration(0).value(QXYSeries::PointConfiguration::Color)
            != s->seriesPotenzial->pointConfiguration(1).value(
                    QXYSeries::PointConfiguration::Color));
    // Customer frequency: the day tree instead of the groups, all days sent.
    QVERIFY(s->tabSide->isTabVisible(s->tabSide->indexOf(s->tiTagen)));
    QVERIFY(!s->tabSide->isTabVisible(s->tabSide->indexOf(s->tiGruppen)));
    QCOMPARE(LoggedValues(Params(QStringLiteral("FilialanalyseKundenfrequenz"))[2]).size(), 31);
    QVERIFY(Hidden(s->gridKundenFreq, QStringLiteral("isfiliale")));
    QVERIFY(!Hidden(s->gridKundenFreq, QStringLiteral("frequenz")));
    QVERIFY(s->gridUeber->RowCount() > 0);
}

void tst_FilialAnalyse::colourBoxesStayOffAcrossReloads()
{
    TFilialAnalyseFr *s = Open();
    s->SetPeriod(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime()));
    s->LoadData();
    QVERIFY(fworld->Idle());
    s->TabControl1->setCurrentIndex(TFilialAnalyseFr::tabRanking);
    QVERIFY(fworld->Idle());
    // Fetched only after both tabs have loaded. These pointers hold until the next load, which
    // builds new painters, so the checks after it look them up by name again.
    TPainter *dayBar = s->FTagColorizer->Painter(QStringLiteral("brutto"));
    TPainter *rankBar = s->FRankColorizer->Painter(QStringLiteral("netto"));
    TPainter *rankChange = s->FRankColorizer->Painter(QStringLiteral("nettoproz"));
    QVERIFY(dayBar && rankBar && rankChange);
    QVERIFY(dayBar->fIsEnabled && rankBar->fIsEnabled);

    s->chbDatenstrich->setChecked(false);
    // One box rules the bars of both grids, including the daily one, whose tab is not in front.
    // The change colouring has a box of its own and stays on.
    QVERIFY(!dayBar->fIsEnabled && !rankBar->fIsEnabled);
    QVERIFY(rankChange->fIsEnabled);
    // A reload builds new painters: the box's state is applied to them again.
    s->LoadData();
    QVERIFY(fworld->Idle());
    QVERIFY(!s->FRankColorizer->Painter(QStringLiteral("netto"))->fIsEnabled);
    s->chbFarbVeranderung->setChecked(false);
    QVERIFY(!s->FRankColorizer->Painter(QStringLiteral("nettoproz"))->fIsEnabled);
    // Switching the bars back on must not bring back the change colouring, which was switched off
    // separately.
    s->chbDatenstrich->setChecked(true);
    QVERIFY(s->FRankColorizer->Painter(QStringLiteral("netto"))->fIsEnabled);
    QVERIFY(!s->FRankColorizer->Painter(QStringLiteral("nettoproz"))->fIsEnabled);
}

void tst_FilialAnalyse::previousYearAndConfidentialColumns()
{
    TFilialAnalyseFr *s = OpenOn(TFilialAnalyseFr::tabRanking);
    TZOQFGrid *g = s->gridRanking;
    // Fixed count: adding or removing a ranking column means changing this number too.
    QCOMPARE(g->ColumnCount(), 49);
    // Gross preselected: the gross side shows, the net side not.
    QVERIFY(!Hidden(g, "bruttovj") && Hidden(g, "nettovj") && Hidden(g, "nettorg"));
    // nettovj is left out on purpose: with gross selected it stays hidden, whatever the
    // previous-year box says.
    const QStringList vj = Words("bruttovj rohertragvj dbvj flaechebruttovj manettovj mabruttovj "
                                 "dnettovj dbruttovj mengevj flaechevj mavj");
    s->chbVJanzeigen->setChecked(false);
    for (const QString &id : vj)
        QVERIFY2(Hidden(g, id), qPrintable(id));
    QVERIFY(!Hidden(g, "brutto"));
    s->chbVJanzeigen->setChecked(true);
    for (const QString &id : vj)
        QVERIFY2(!Hidden(g, id), qPrintable(id));

    // Confidential figures off: the ranking keeps its margin, the daily grids hide theirs.
    s->ToggleSecrets(false);
    for (const QString &id : Words("rohertrag rohertragvj rohertragrg rohertragproz"))
        QVERIFY2(Hidden(g, id), qPrintable(id));
    for (const QString &id : Words("dbrg dbvj db dbproz"))
        QVERIFY2(!Hidden(g, id), qPrintable(id));
    for (const QString &id : Words("rohertrag rohertragkumproz db dbvjkum"))
        QVERIFY2(Hidden(s->gridTagesUms, id), qPrintable(id));
    QVERIFY(Hidden(s->gridTUSum, "dbvj"));
    // "VJ anzeigen" again does not bring the previous year's gross profit back.
    s->chbVJanzeigen->setChecked(false);
    s->chbVJanzeigen->setChecked(true);
    // This column depends on two switches, previous year and confidential figures, and shows only
    // when both are on. dbvj depends in the ranking on the first alone.
    QVERIFY(Hidden(g, "rohertragvj"));
    QVERIFY(!Hidden(g, "dbvj"));
    // A reload keeps it so; confidential figures on show it again.
    s->LoadData();
    QVERIFY(fworld->Idle());
    QVERIFY(Hidden(g, "rohertragvj"));
    s->ToggleSecrets(true);
    QVERIFY(!Hidden(g, "rohertragvj") && !Hidden(g, "rohertrag"));
    // Hidden because gross is still selected, not because of the confidential figures; the next
    // step switches the side.
    QVERIFY(Hidden(g, "nettovj"));
    // The net side once switched.
    s->rbtnRankNEtto->setChecked(true);
    QVERIFY(!Hidden(g, "nettovj") && !Hidden(g, "nettorg") && Hidden(g, "bruttorg"));
}

void tst_FilialAnalyse::aLateAnswerOfAnEarlierLoadIsDropped()
{
    TFilialAnalyseFr *s = OpenOn(TFilialAnalyseFr::tabRanking);
    // One row for each of the three sample branches, the state a late answer would bring back.
    QCOMPARE(s->vtRanking.RecordCount(), 3);
    // All branches answer late; branch 2 alone answers first and stays.
    fserver->AddFault({{"method", "FilialanalyseRanking"}, {"delayMs", 1200}, {"times", 1}});
    s->LoadData();
    // Lets the slow request reach the server first. Otherwise a tick's request could use up the
    // fault, and nothing would arrive late.
    QTest::qWait(200);
    OnlyBranch(s, 2);
    QVERIFY(fworld->Idle());
    // With the 200 ms before, at least 1400 ms have passed since the load, more than the delay of
    // 1200 ms, so the late answer has had its chance to do harm.
    QTest::qWait(1200);
    QVERIFY(fworld->Idle());
    // The first load, the late one, and one for each of the two ticks.
    QCOMPARE(fserver->LogOf(QStringLiteral("FilialanalyseRanking")).size(), 4);
    // Had the late answer been taken over, there would be three rows again.
    QCOMPARE(s->vtRanking.RecordCount(), 1);
    s->vtRanking.First();
    QCOMPARE(s->vtRanking.FieldByName(QStringLiteral("filialenr")).AsInteger(), 2);
}

void tst_FilialAnalyse::percentIsPrintedAsSent()
{
    TFilialAnalyseFr *s = OpenOn(TFilialAnalyseFr::tabRanking);
    s->SetPeriod(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime()));
    s->rbtnRankNEtto->setChecked(true);
    s->LoadData();
    QVERIFY(fworld->Idle());
    TZOQFGrid *g = s->gridRanking;
    const int col = g->RealColumnByID(QStringLiteral("nettoproz"));
    s->vtRanking.First();
    const double proz = s->vtRanking.FieldByName(QStringLiteral("nettoproz")).AsFloat();
    // A zero would look the same with or without a factor of 100 and prove nothing.
    QVERIFY(proz != 0);
    // Row 0 is the header, so row 1 shows the table's first record.
    const QString text = g->CellText(col, 1);
    // ",0.0%": one decimal and a literal percent sign, the value not multiplied by 100.
    QVERIFY2(text.endsWith(QLatin1Char('%')), qPrintable(text));
    bool ok = false;
    const QLocale german(QLocale::German);
    // The percent sign and the group separators go before the conversion: "1.234,5%" becomes
    // "1234,5" and is read as 1234.5.
    const double shown = german.toDouble(text.chopped(1).remove(german.groupSeparator()), &ok);
    QVERIFY2(ok, qPrintable(text));
    // One decimal is off by at most half a step: 12.34 shown as 12.3 differs by 0.04. A value
    // multiplied by 100 would fall far outside.
    QVERIFY2(qAbs(shown - proz) <= 0.05, qPrintable(text));
    const QString netto = g->CellText(g->RealColumnByID(QStringLiteral("netto")), 1);
    QVERIFY2(!netto.contains(german.decimalPoint()), qPrintable(netto));
}

void tst_FilialAnalyse::marginFiguresOnlyWithTheRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // Tells whether the margin fields of this user's answers must hold values or be null.
    QTest::addColumn<bool>("shown");
    QTest::newRow("anna holds the margin right") << "anna"
                                                 << "anna123" << true;
    QTest::newRow("admin does not") << "admin"
                                    << "admin123" << false;
}

void tst_FilialAnalyse::marginFiguresOnlyWithTheRight()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, shown);
    // Closes the shell made by init before the new one logs in, so that two never exist side by
    // side.
    fworld.reset();
    fworld = std::make_unique<ShellWorld>(*fserver, user, password);
    // The new shell has none of the settings init made, so the property and the grant are
    // repeated.
    fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
    fworld->Grant({QStringLiteral("TFilialAnalyseFr")});
    TFilialAnalyseFr *s = Open();
    s->SetPeriod(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime()));
    s->LoadData();
    QVERIFY(fworld->Idle());
    s->vtTUSum.First();
    // Looks at the data, not at hidden columns: visibility is switched on for both users, so a
    // missing figure shows up as null in the table itself.
    QCOMPARE(!s->vtTUSum.FieldByName(QStringLiteral("rohertrag")).IsNull(), shown);
    // The turnover must be there for both users; it shows that a null margin does not come from an
    // empty answer.
    QVERIFY(!s->vtTUSum.FieldByName(QStringLiteral("brutto")).IsNull());
    s->TabControl1->setCurrentIndex(TFilialAnalyseFr::tabRanking);
    QVERIFY(fworld->Idle());
    s->vtRanking.First();
    for (const QString &f : Words("rohertrag rohertragvj rohertragrg db dbrg"))
        QVERIFY2(!s->vtRanking.FieldByName(f).IsNull() == shown, qPrintable(f));
    QVERIFY(!s->vtRanking.FieldByName(QStringLiteral("nettorg")).IsNull());
}

void tst_FilialAnalyse::everyTabFitsAPhone()
{
    TFilialAnalyseFr *s = Open();
    s->SetPeriod(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime()));
    // The potential tab loads nothing without a selected branch.
    s->treeFilialen->SelectNode(s->treeFilialen->Root()->child(0), true);
    for (int tab = TFilialAnalyseFr::tabTagesumsatz; tab <= TFilialAnalyseFr::tabKundenfrequenz;
         ++tab) {
        s->TabControl1->setCurrentIndex(tab);
        // SetPeriod loads nothing by itself, and in the first round the tab is already in front,
        // so its change starts no load either.
        s->LoadData();
        QVERIFY(fworld->Idle());
        const QString name = QStringLiteral("filialanalyse-%1").arg(tab);
        fworld->Grab(name + QStringLiteral("-tablet"));
        fworld->form->resize(400, 720);
        // The layout follows the new size only when events are processed; measured earlier, the
        // widths could still be those of the tablet.
        QCoreApplication::processEvents();
        fworld->Grab(name + QStringLiteral("-phone"));
        // The bar wraps and the side panel shares the width: nothing runs past the phone.
        QVERIFY2(s->width() <= 400, qPrintable(QString::number(s->width())));
        QVERIFY(s->btnDate->geometry().right() <= s->width());
        // Back to tablet size, so that the next tab's first picture is taken at the same width.
        fworld->form->resize(1024, 768);
        QCoreApplication::processEvents();
    }
}

// The potential chart with its points, its menu strip shown by a tap.
static TChartMenuFr *PotentialMenu(ShellWorld &world, TFilialAnalyseFr *s)
{
    s->SetPeriod(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime()));
    // Selected before the tab change, so that the change can load the chart at once.
    s->treeFilialen->SelectNode(s->treeFilialen->Root()->child(1), true);
    s->TabControl1->setCurrentIndex(TFilialAnalyseFr::tabPotenzial);
    // The caller gets null when the shell does not become idle or the chart has no menu, and must
    // check for it.
    if (!world.Idle())
        return nullptr;
    auto *menu = s->chartPotenzial->findChild<TChartMenuFr *>();
    // A chart view is a scroll area and receives its mouse events through the viewport, so the tap
    // goes there.
    if (menu)
        QTest::mouseClick(s->chartPotenzial->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    return menu;
}

void tst_FilialAnalyse::theChartMenuMaximisesAndPutsBack()
{
    TFilialAnalyseFr *s = Open();
    TChartMenuFr *menu = PotentialMenu(*fworld, s);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->Text1->text(), QStringLiteral("Max"));
    QChartView *chart = s->chartPotenzial;
    QWidget *parent = chart->parentWidget();
    auto *box = qobject_cast<QBoxLayout *>(parent->layout());
    QVERIFY(box);
    // The neighbours are remembered by pointer, to show later that the same items stand in the
    // same order and not merely as many.
    QList<QLayoutItem *> order;
    for (int i = 0; i < box->count(); ++i)
        order << box->itemAt(i);
    const int index = box->indexOf(chart);
    const int stretch = box->stretch(index);
    const QSize size = chart->size();

    menu->Text1Click();
    QCOMPARE(chart->parentWidget(), fworld->form);
    QCOMPARE(chart->size(), fworld->form->size());
    fworld->Grab(QStringLiteral("potential-chart-maximised"));
    QVERIFY(menu->isHidden());
    // Maximised, the strip has no "Grid" and offers "Min".
    menu->ShowStrip(true);
    QVERIFY(menu->Text2->isHidden());
    QCOMPARE(menu->Text1->text(), QStringLiteral("Min"));

    menu->Text1Click();
    // Gives the layout the chance to resize the chart before its size is compared.
    QCoreApplication::processEvents();
    QCOMPARE(chart->parentWidget(), parent);
    QCOMPARE(box->indexOf(chart), index);
    QCOMPARE(box->stretch(index), stretch);
    QCOMPARE(box->count(), int(order.size()));
    // The chart's own item is left out, because putting a widget back into a layout can create a
    // new item for it.
    for (int i = 0; i < box->count(); ++i)
        if (i != index)
            QCOMPARE(box->itemAt(i), order[i]);
    QCOMPARE(chart->size(), size);
    QCOMPARE(menu->Text1->text(), QStringLiteral("Max"));
    QVERIFY(!menu->Text2->isHidden());
    // Put back by the reset, which does nothing on a chart in its place.
    menu->Text1Click();
    menu->ResetChartLayout();
    QCOMPARE(chart->parentWidget(), parent);
    menu->ResetChartLayout();
    QCOMPARE(chart->parentWidget(), parent);
}

void tst_FilialAnalyse::theChartMenuShowsTheFigures()
{
    TFilialAnalyseFr *s = Open();
    TChartMenuFr *menu = PotentialMenu(*fworld, s);
    QVERIFY(menu);
    menu->Text2Click();
    QVERIFY(fworld->Idle());
    auto *viewer = fworld->form->findChild<TChartDataViewerFr *>();
    QVERIFY(viewer);
    TZOQFGrid *g = viewer->MStringGrid1;
    QCOMPARE(g->ColumnCount(), 3);
    // The header counts as a row: with five points the grid would have six rows.
    QCOMPARE(g->RowCount() - 1, s->seriesPotenzial->count());
    for (int c = 0; c < g->ColumnCount(); ++c)
        QCOMPARE(g->columnWidth(c), 150);
    // The label, then the values with two decimals.
    QVERIFY(!g->CellText(0, 1).isEmpty());
    const QString value = g->CellText(2, 1);
    // Accepts a comma or a point before the two decimals, so the check does not depend on the
    // locale.
    QVERIFY2(QRegularExpression(QStringLiteral("\\d[.,]\\d\\d$")).match(value).hasMatch(),
             qPrintable(value));
    fworld->Grab(QStringLiteral("chart-data-table"));
}

// A name of several words stands on several lines under its point, escaped for the axis's rich
// text; the chart's table lists it as sent.
void tst_FilialAnalyse::potentialLabelsBreakBetweenWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("one word") << QStringLiteral("Wohnen") << QStringLiteral("Wohnen");
    QTest::newRow("words and a mark") << QStringLiteral("Computer & Zubehör")
                                      << QStringLiteral("Computer<br>&amp;<br>Zubehör");
    // Outer blanks vanish and the double blank makes a single break. The words must be escaped
    // before they are joined, or the breaks would be escaped with them.
    QTest::newRow("blanks around and between")
            << QStringLiteral(" TV  <Video> ") << QStringLiteral("TV<br>&lt;Video&gt;");
}

void tst_FilialAnalyse::potentialLabelsBreakBetweenWords()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QCOMPARE(TFilialAnalyseFr::PotenzialLabel(name), label);
    QChart chart;
    auto *points = new QScatterSeries;
    // The point lies at 0, and the category below ends at 0, which ties the label to this point.
    points->append(0, 1.5);
    chart.addSeries(points);
    auto *axis = new QCategoryAxis;
    axis->append(label, 0);
    // The axis must belong to the chart before a series can be attached to it. The chart also
    // takes ownership of series and axis, so neither is deleted here.
    chart.addAxis(axis, Qt::AlignBottom);
    points->attachAxis(axis);
    const std::shared_ptr<MemTable> figures = ChartFigures(&chart);
    figures->First();
    // Breaks and escapes are undone for the table, but extra blanks do not return: " TV  <Video> "
    // is listed as "TV <Video>".
    QCOMPARE(figures->FieldByName(QStringLiteral("Text")).AsString(), name.simplified());
}

// The generated moc code is included below, because the Q_OBJECT class is declared in this source
// file and not in a header.
VELKORA_TEST_MAIN(tst_FilialAnalyse)
#include "tst_FilialAnalyse.moc"
