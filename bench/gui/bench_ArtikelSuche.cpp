// The article search screen as staff use it, offscreen, in the shell logged in as anna, against
// the loopback reference server over a catalogue of 1,000,000 generated articles; pages come
// through the thread farm as in the program, nothing is loaded before the first Enter.
//
// BM_EnterToFirstPage: from the Enter key in the search edit to the first page painted, for a
// frequent word sorted by price (descending), a rare model code, an EAN (a scan) and a goods
// group without text. Reported: median and 99th percentile, the first (cold) search apart.
//
// BM_ScrollToPage50: the frequent word again, then the last row drawn until page 50 is in. A
// page's GUI work is the time the GUI thread was busy from the last-row draw that asked for it
// to the page painted (page 1: from Enter); paging appends and sizes only the page's own rows,
// so page 50 should cost about what page 1 does. Reported: page 1's and page 50's GUI work,
// their ratio, the longest single GUI-thread task (an event delivered or a step of the
// benchmark) and the memory the process grew by per page between pages 1 and 50 (first run).
//
// The catalogue is made on the first run (about half a minute) in a temporary folder; set
// VELKORA_BENCH_CATALOGUE to a file to keep it between runs (it is made there when missing).

#include "api/ClientModule2.h"
#include "app/articles/ArticlesRegistration.h"
#include "app/articles/ArtikelSucheFr.h"
#include "app/shell/NewLoginF.h"
#include "doors/articles/ArtikelPicker.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/SourcesDM.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/GlobalProperties.h"
#include "services/ThreadDM.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/RefServer.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../api/BenchCatalogue.h"
#include "../api/BenchTimes.h"
#include "ServedBench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include <functional>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// How often this thread has given up the processor to wait (a lock, a condition, a poll) so far.
long VoluntarySwitches()
{
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Processor time of this thread in milliseconds.
double ThreadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// The application with a stopwatch on the GUI thread: every event delivered from the event
// loop, and every step the benchmark itself runs there, is one task.
class TTimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool handled = false;
        Task([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }

    // Runs work as one GUI-thread task (nested events belong to it).
    void Task(const std::function<void()> &work)
    {
        if (fdepth > 0) {
            work();
            return;
        }
        ++fdepth;
        struct Leave
        {
            TTimedApplication &app;
            Clock::time_point t0 = Clock::now();
            double cpu0 = ThreadCpuMs();
            long waits0 = VoluntarySwitches();
            ~Leave()
            {
                app.busyWaits += VoluntarySwitches() - waits0;
                --app.fdepth;
                const double ms = Ms(Clock::now() - t0);
                const double cpu = ThreadCpuMs() - cpu0;
                app.busyMs += ms;
                app.busyCpuMs += cpu;
                app.longestMs = std::max(app.longestMs, ms);
                app.longestCpuMs = std::max(app.longestCpuMs, cpu);
            }
        } leave{*this};
        work();
    }

    double busyMs = 0; // all tasks so far
    // The processor time of the same tasks: a task that waits inside (a nested event loop, a
    // blocking call) counts its wait in busyMs but not here.
    double busyCpuMs = 0;
    // The times the tasks gave up the processor to wait: none means that a gap between
    // busyMs and busyCpuMs is the machine's other programs running, not a wait in a task.
    long busyWaits = 0;
    // Since they were last set to 0: the longest task, and the most processor time one task
    // took (on a busy machine a task may wait for the processor, which its wall time counts).
    double longestMs = 0;
    double longestCpuMs = 0;

private:
    int fdepth = 0;
};

TTimedApplication *App()
{
    return static_cast<TTimedApplication *>(QCoreApplication::instance());
}

QString gAddress;

// The process's resident memory in KB (VmRSS).
double ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

// The main EAN of the generated article 100000 + serial, as the generator makes it.
QString GeneratedEan(qint64 serial)
{
    const QString twelve
            = QStringLiteral("40%1").arg((serial * 7919) % 10000000000LL, 10, 10, QLatin1Char('0'));
    int sum = 0;
    for (qsizetype i = 0; i < twelve.size(); ++i)
        sum += (twelve.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return twelve + QString::number((10 - sum % 10) % 10);
}

// The shell logged in as anna with the search open as a picker (a single result is handed to
// the caller instead of opening the card); the deferred queue and the releaser tick by timer.
class SearchWorld
{
public:
    SearchWorld()
    {
        ThreadDM = &fthreadDM;
        FrReleaserDM = &freleaser;
        int usernr = 0;
        fready = fdm.FirstLogin(gAddress, TRefServer::kWebUser, TRefServer::kWebPassword,
                                QStringLiteral("anna"), QStringLiteral("anna123"),
                                QStringLiteral("push-1"), usernr)
                         .ResultType
                 == TLoginResultType::lrOK;
        frights.LoadAccessRights({QStringLiteral("TArtikelSucheFr")});
        fform = new TNewLoginF;
        fform->SetAccessRights(&frights);
        fform->SetGlobalProperty(QString::fromUtf8(GlobalProperty::kGridStandardView), true);
        fform->SetGlobalProperty(QString::fromUtf8(GlobalProperty::kRohDBVisibility), true);
        fform->resize(1024, 768);
        fform->show();
        fform->SetActivePage(TNewLoginF::kLoginPage);
        search = qobject_cast<TArtikelSucheFr *>(ArtikelPicker::Open(*fform, [](IArtikelPicker &p) {
            p.SetOnArtikelSelected([](IArtikelPicker &, int) {});
            p.Init(QString());
        }));
        fready = fready && search && WaitFor([this] { return search->cmbKriterium->count() > 0; });
    }
    ~SearchWorld()
    {
        delete fform;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }
    bool Ready() const { return fready; }

    // Runs the event loop until done() holds, waking for every event (a heartbeat timer bounds
    // the wait); false after 60 s.
    static bool WaitFor(const std::function<bool()> &done)
    {
        QTimer heartbeat;
        heartbeat.start(20);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    // The page asked for has arrived and been put into the grid.
    bool WaitForPage(int page)
    {
        return WaitFor([this, page] {
            return search->gridData->GetCurrentPage() >= page && !search->gridData->GetIsWorking();
        });
    }

    // Enter in the search edit up to the first page painted, in milliseconds (negative when no
    // page came).
    double EnterToFirstPage()
    {
        const auto t0 = Clock::now();
        App()->Task([this] { QTest::keyClick(search->editSearch, Qt::Key_Return); });
        if (!WaitForPage(1))
            return -1;
        Paint();
        return Ms(Clock::now() - t0);
    }

    void Paint()
    {
        App()->Task([this] { search->gridData->viewport()->repaint(); });
    }

    // Taps a column's header as a user sorts by it; false when the column is not shown.
    bool TapHeader(const QString &id)
    {
        for (int c = 0; c < search->gridData->ColumnCount(); ++c)
            if (search->gridData->Column(c).ID == id) {
                App()->Task([this, c] { search->gridData->horizontalHeader()->sectionClicked(c); });
                return WaitForPage(1);
            }
        return false;
    }

    void SelectKriterium(const QString &name)
    {
        search->cmbKriterium->setCurrentIndex(search->cmbKriterium->findText(name));
    }

    TArtikelSucheFr *search = nullptr;

private:
    TThreadDM fthreadDM;
    TFrReleaserDM freleaser;
    TClientModule2Scope fgui;
    TDataSnapAccessDM fdm;
    TArtikelSettingsDM fstore;
    TSourcesDM fsources;
    TAccessRights frights{[] {
        return false;
    }};
    TNewLoginF *fform = nullptr;
    bool fready = false;
};

enum Case { kFrequentByPrice, kRareModel, kEan, kGroup };
const char *const kCaseNames[]
        = {"\"Kabel\" nach Preis absteigend", "Modell \"SA-4290\"", "EAN", "Warengruppe 1111"};

// Sets the world up for a case: criterion, text, sort or group filter, one search run.
bool Prepare(SearchWorld &world, Case c)
{
    TArtikelSucheFr *s = world.search;
    switch (c) {
    case kFrequentByPrice:
        s->editSearch->setText(QStringLiteral("Kabel"));
        // Two taps on the price: descending, as staff look for the dearest cable first.
        return world.EnterToFirstPage() >= 0 && world.TapHeader(QStringLiteral("brutto"))
               && world.TapHeader(QStringLiteral("brutto"));
    case kRareModel:
        s->editSearch->setText(QStringLiteral("SA-4290"));
        return true;
    case kEan:
        world.SelectKriterium(QStringLiteral("EAN"));
        return s->cmbKriterium->currentText() == QLatin1String("EAN");
    case kGroup: {
        TSearchArtikelSpecialFields group;
        group.Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, 1111);
        App()->Task([&] {
            s->OnSucheOptionsSelected(group, TArtikelAdditFields(), TArtikelOrderBy());
        });
        return world.WaitForPage(1);
    }
    }
    return false;
}

void BM_EnterToFirstPage(benchmark::State &state)
{
    const auto c = Case(state.range(0));
    state.SetLabel(kCaseNames[c]);
    SearchWorld world;
    if (!world.Ready() || !Prepare(world, c)) {
        state.SkipWithError("Suche nicht bereit");
        return;
    }
    std::vector<double> ms, gui, guiCpu, guiWaits;
    qint64 serial = 1000;
    for (auto _ : state) {
        if (c == kEan) // a different article at each scan
            world.search->editSearch->setText(GeneratedEan(serial += 7919));
        const double busy = App()->busyMs;
        const double busyCpu = App()->busyCpuMs;
        const long busyWaits = App()->busyWaits;
        const double one = world.EnterToFirstPage();
        gui.push_back(App()->busyMs - busy);
        guiCpu.push_back(App()->busyCpuMs - busyCpu);
        guiWaits.push_back(double(App()->busyWaits - busyWaits));
        if (one < 0 || world.search->VirtualTable1.RecordCount() == 0) {
            state.SkipWithError("keine erste Seite");
            return;
        }
        ms.push_back(one);
        state.SetIterationTime(one / 1000.0);
    }
    state.counters["first_ms"] = ms.front();
    ReportTimes(state, std::vector<double>(ms.begin() + 1, ms.end()));
    // The GUI thread's share; the rest is the request on its way and the server's work.
    state.counters["gui_median_ms"] = Percentile(gui, 50);
    // Far below gui_median_ms, the GUI thread's tasks wait rather than work.
    state.counters["gui_cpu_median_ms"] = Percentile(guiCpu, 50);
    state.counters["gui_waits_median"] = Percentile(guiWaits, 50);
    state.counters["rows"] = world.search->VirtualTable1.RecordCount();
}

BENCHMARK(BM_EnterToFirstPage)
        ->DenseRange(kFrequentByPrice, kGroup)
        ->Iterations(41)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

void BM_ScrollToPage50(benchmark::State &state)
{
    constexpr int kPages = 50;
    SearchWorld world;
    if (!world.Ready() || !Prepare(world, kFrequentByPrice)) {
        state.SkipWithError("Suche nicht bereit");
        return;
    }
    std::vector<double> page1, page50, longest, longestCpu, kbPerPage;
    for (auto _ : state) {
        std::vector<double> gui;
        App()->longestMs = 0;
        App()->longestCpuMs = 0;
        double busy = App()->busyMs;
        if (world.EnterToFirstPage() < 0) {
            state.SkipWithError("keine erste Seite");
            return;
        }
        gui.push_back(App()->busyMs - busy);
        const double kbAtPage1 = ResidentKb();
        for (int page = 2; page <= kPages; ++page) {
            busy = App()->busyMs;
            App()->Task([&] {
                world.search->gridData->scrollToBottom();
                world.search->gridData->viewport()->repaint();
            });
            if (!world.WaitForPage(page)) {
                state.SkipWithError("Seite kam nicht");
                return;
            }
            world.Paint();
            gui.push_back(App()->busyMs - busy);
        }
        page1.push_back(gui.front());
        page50.push_back(gui.back());
        longest.push_back(App()->longestMs);
        longestCpu.push_back(App()->longestCpuMs);
        kbPerPage.push_back((ResidentKb() - kbAtPage1) / (kPages - 1));
        state.counters["rows"] = world.search->VirtualTable1.RecordCount();
        if (qEnvironmentVariableIsSet("VELKORA_BENCH_TRACE"))
            for (size_t i = 0; i < gui.size(); ++i)
                std::fprintf(stderr, "page %zu: %.1f ms\n", i + 1, gui[i]);
    }
    state.counters["page1_gui_ms"] = Percentile(page1, 50);
    state.counters["page50_gui_ms"] = Percentile(page50, 50);
    state.counters["page50_to_page1"] = Percentile(page50, 50) / Percentile(page1, 50);
    state.counters["longest_task_ms"] = *std::max_element(longest.begin(), longest.end());
    state.counters["longest_task_cpu_ms"] = *std::max_element(longestCpu.begin(), longestCpu.end());
    // The first run's growth: later runs reuse the memory the earlier result freed.
    state.counters["kb_per_page"] = kbPerPage.front();
}

BENCHMARK(BM_ScrollToPage50)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    QTemporaryDir dir;
    const QString catalogue = BenchCatalogue(dir);
    if (catalogue.isEmpty())
        return 1;
    QProcess server;
    const int port = ServedBench::StartServer(server, catalogue);
    if (port == 0) {
        std::fprintf(stderr, "velkora-refserver startet nicht\n");
        return 1;
    }
    gAddress = QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll").arg(port);
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    RegisterArticlesScreens();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.kill();
    server.waitForFinished();
    return 0;
}
