#include "app/tools/GanttChart.h"
#include "app/tools/RestLog.h"
#include "app/tools/RestLogFr.h"
#include "app/tools/ToolsRegistration.h"
#include "framework/DayNumber.h"
#include "framework/HelperDebug.h"
#include "gui/framework/CapabilityRules.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ScreenWorld.h"
#include "support/TestMain.h"

#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

namespace {

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kOrigin = 46000.5; // the moment the examined screen began to be shown

// A moment s seconds after the origin.
double At(double s)
{
    return kOrigin + s * kSecond;
}

TCallDuration Call(double begin, double end, TDuration callback,
                   std::vector<TActionDuration> actions)
{
    TCallDuration call;
    call.CallsBegin = begin;
    call.CallsEnd = end;
    call.CallBackDur = callback;
    call.ActionDur = std::move(actions);
    return call;
}

// Two calls: the first finished, the second still waiting for its callback, one of its
// actions unfinished.
std::vector<TCallDuration> TwoCalls()
{
    return {Call(At(0.2), At(1.45), {At(1.4), At(1.45)},
                 {{"Artikel", {At(0.2), At(1.3)}}, {"Preise", {At(0.3), At(1.35)}}}),
            Call(At(0.5), 0.0, {0.0, 0.0},
                 {{"Bestand", {At(0.6), 0.0}}, {"Kunden", {At(0.6), At(0.9)}}})};
}

// The log screen with the current time fixed, for calls still running.
class FixedNowLog : public TRestLogFr
{
public:
    explicit FixedNowLog(double now)
        : fnow(now)
    {}

protected:
    double Now() const override { return fnow; }

private:
    double fnow;
};

// Saves a picture of the widget when VELKORA_GRAB_DIR names a folder (for looking at it).
void Grab(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// The call-duration log: the rows, bars and marks computed from the timings, and the screen
// that the info button of an examined screen opens with that screen's calls.
class tst_RestLogFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void durationText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:000";
        QTest::newRow("milliseconds") << 0.007 << "00:007";
        QTest::newRow("seconds") << 1.25 << "01:250";
        QTest::newRow("past a minute") << 75.5 << "15:500";
        QTest::newRow("negative") << -0.5 << "-00:500";
    }
    void durationText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(RestLog::DurationText(seconds * kSecond), text);
    }

    void barsAndItemsFollowTheCalls()
    {
        const double now = At(3.0);
        const TRestLogData data = RestLog::Build(kOrigin, At(0.125), TwoCalls(), now);

        struct Expected
        {
            int row;
            double from, to;
            QString label;
            QRgb color;
        };
        const std::vector<Expected> expected{
                {2, 0.2, 1.45, "01:250", RestLog::kCallColor},
                {2, 1.4, 1.45, "00:050", RestLog::kCallBackColor},
                {2, 0.2, 1.3, "01:100", RestLog::kActionColor},
                {2, 0.3, 1.35, "01:050", RestLog::kActionColor},
                // The running call ends now.
                {1, 0.5, 3.0, "incomplete", RestLog::kCallColor},
                {1, 3.0, 3.0, "incomplete", RestLog::kCallBackColor},
                {1, 0.6, 3.0, "incomplete", RestLog::kActionColor},
                {1, 0.6, 0.9, "00:300", RestLog::kActionColor},
                // The placing of the screen, on the row numbered by the bars before it.
                {8, 0.0, 0.125, "00:125", RestLog::kFrameColor},
        };
        QCOMPARE(data.bars.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const TGanttBar &bar = data.bars[i];
            const Expected &e = expected[i];
            QCOMPARE(bar.row, e.row);
            QVERIFY2(qAbs(bar.begin - e.from * kSecond) < 1e-3 * kSecond, qPrintable(bar.label));
            QVERIFY2(qAbs(bar.end - e.to * kSecond) < 1e-3 * kSecond, qPrintable(bar.label));
            QCOMPARE(bar.label, e.label);
            QCOMPARE(bar.color, e.color);
        }
        QCOMPARE(data.rows, 8);

        // Each action shows the length of its whole call; once the callback or an action of a
        // call is unfinished, that action and all later ones of the call say so.
        const std::vector<std::pair<QString, QString>> items{
                {"Artikel", "Duration: 01:250"},
                {"Preise", "Duration: 01:250"},
                {"Bestand", "Duration: 02:500\r\nWas not finished!"},
                {"Kunden", "Duration: 02:500\r\nWas not finished!"},
        };
        QCOMPARE(data.items.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            QCOMPARE(data.items[i].text, items[i].first);
            QCOMPARE(data.items[i].detail, items[i].second);
        }
    }

    void anUnfinishedActionMarksOnlyItselfAndLaterActions()
    {
        const std::vector<TCallDuration> calls{
                Call(At(0), At(2), {At(1.5), At(2)},
                     {{"eins", {At(0), At(1)}}, {"zwei", {At(0), 0.0}}, {"drei", {At(0), At(1)}}})};
        const TRestLogData data = RestLog::Build(kOrigin, At(0.1), calls, At(4));
        QCOMPARE(data.items.size(), size_t(3));
        QVERIFY(!data.items[0].detail.contains("Was not finished!"));
        QVERIFY(data.items[1].detail.contains("Was not finished!"));
        QVERIFY(data.items[2].detail.contains("Was not finished!"));
    }

    void aScreenWithoutCallsHasOnlyTheFrameBar()
    {
        const TRestLogData data = RestLog::Build(kOrigin, At(0.25), {}, At(1));
        QVERIFY(data.items.empty());
        QCOMPARE(data.bars.size(), size_t(1));
        QCOMPARE(data.bars[0].row, 0);
        QCOMPARE(data.rows, 0);
        QCOMPARE(data.bars[0].label, QStringLiteral("00:250"));
    }

    void infoButtonOpensTheLogWithTheScreensCallsInOrder()
    {
        ScreenWorld world;
        RegisterToolsScreens();
        TServicesFr screen(&world.mainForm);
        screen.StartBegin = DayNumber::Now();
        screen.StartEnd = screen.StartBegin + 0.05 * kSecond;
        const QStringList names{"Artikel", "Preise", "Bestand"};
        for (const QString &name : names)
            screen.Call<Value>([](int) { return std::make_unique<Value>(); }, {}, name);
        QVERIFY(world.CallsEnded());

        screen.InfoClicked();
        TScreenRegistry::Instance().Unregister(QStringLiteral("TRestLogFr"));
        QCOMPARE(world.mainForm.shown.size(), 1);
        auto *log = qobject_cast<TRestLogFr *>(world.mainForm.shown.front());
        QVERIFY(log);
        QCOMPARE(log->TabControl1->currentIndex(), 0);
        QCOMPARE(log->TabControl1->tabText(0), QStringLiteral("list"));
        QCOMPARE(log->TabControl1->tabText(1), QStringLiteral("chart"));
        QStringList listed;
        for (int i = 0; i < log->ListView1->count(); ++i)
            listed << log->ListView1->item(i)->text();
        QCOMPARE(listed, names);
        // Per call a call bar, a callback bar and its action's bar; the frame bar on the row
        // numbered by the nine bars before it.
        const std::vector<TGanttBar> &bars = log->Chart1->Bars();
        QCOMPARE(bars.size(), size_t(3 * 3 + 1));
        for (int call = 0; call < 3; ++call)
            for (int k = 0; k < 3; ++k)
                QCOMPARE(bars[size_t(call * 3 + k)].row, 3 - call);
        QCOMPARE(bars.back().row, 9);

        // No log of the log: its own info button names the product, the diagnostics option
        // says it is already there.
        log->InfoClicked();
        QCOMPARE(world.Dialog()->Text(), QStringLiteral("ZOQ Velkora mobile"));
        QCOMPARE(world.Dialog()->Caption(), QStringLiteral("Info"));
        CapabilityRules::DiagnosticsClicked(log);
        QCOMPARE(world.Dialog()->Text(), QStringLiteral("Already here"));
        QCOMPARE(world.mainForm.shown.size(), 1);
    }

    void aPictureOfALongLog()
    {
        // A few dozen calls, some still running, for looking at the screen.
        std::vector<TCallDuration> calls;
        for (int i = 0; i < 36; ++i) {
            const double b = 0.05 + i * 0.09;
            const bool running = i % 11 == 10;
            calls.push_back(Call(At(b), running ? 0.0 : At(b + 0.3 + (i % 5) * 0.12),
                                 {running ? 0.0 : At(b + 0.25 + (i % 5) * 0.12),
                                  running ? 0.0 : At(b + 0.3 + (i % 5) * 0.12)},
                                 {{QStringLiteral("Arbeit %1").arg(i), {At(b), At(b + 0.2)}}}));
        }
        FixedNowLog log(At(3.6));
        log.resize(800, 600);
        log.Init(kOrigin, At(0.04), calls);
        log.show();
        QCOMPARE(log.ListView1->count(), 36);
        QCOMPARE(log.Chart1->Bars().size(), size_t(36 * 3 + 1));
        QVERIFY(log.Chart1->minimumSizeHint().height() > 37 * 30);
        Grab(&log, QStringLiteral("restlog-list"));
        log.TabControl1->setCurrentIndex(1);
        Grab(&log, QStringLiteral("restlog-chart"));
        Grab(log.Chart1, QStringLiteral("restlog-chart-full"));
    }

    // The test screens write real documents: only a developer build has them, whatever runs it.
    void testScreensOnlyInADeveloperBuild()
    {
        if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TRestLogFr")))
            RegisterToolsScreens();
        QCOMPARE(TScreenRegistry::Instance().IsRegistered(QStringLiteral("TTestFr")),
                 THelperDebug::kDeveloperBuild);
        QCOMPARE(TScreenRegistry::Instance().IsRegistered(QStringLiteral("TTestThreadsFr")),
                 THelperDebug::kDeveloperBuild);
    }
};

VELKORA_TEST_MAIN(tst_RestLogFr)
#include "tst_RestLogFr.moc"
