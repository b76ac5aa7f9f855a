// The article search as the search screen runs it, end to end: the proxy sends a search text
// and a sort to the loopback reference server over a catalogue of 1,000,000 articles, which
// answers the first page of 200 rows, read into a MemTable. Reports median and 99th percentile
// per call in milliseconds, for one client and for 8 clients searching at once (each with its
// own connection and session, as 8 devices of a store); the 8-client modes also report the calls
// per second of all clients together.
//
// The server keeps a found page until the data changes, so repeating one search mostly measures
// that page. Each 8-client case therefore runs on a freshly started server and reports its first
// wave (each client's first call, all at once, on a server that has read nothing yet) apart as
// "first_*", the calls after it as "later_*", and all calls under the plain names as before. The
// "NotKept" mode measures searches the kept pages cannot answer, as a store sees them: the clients
// search in rounds, and between two rounds a till saves (a committed write to the catalogue file,
// one article's stock set to the value it has, so the answers stay the same); each client asks
// its own page length, as devices with screens of different sizes do, so no two ask the same
// page (the server still shares one read of the search's leading rows between them).
//
// The catalogue is made on the first run (about a minute) in a temporary folder; set
// VELKORA_BENCH_CATALOGUE to a file to keep it between runs (it is made there when missing; the
// "NotKept" mode writes to it as described). VELKORA_BENCH_READERS is handed to the server as its
// number of reading database connections (0: every query on the one writing connection, for a
// comparison). VELKORA_BENCH_SERVER names another server program to measure (an older build).

#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "platform/MemTable.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchCatalogue.h"
#include "BenchTimes.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QString gAddress;
QString gCatalogue;

// The reference server on the catalogue, listening on a free loopback port (gAddress).
class ServerProcess
{
public:
    bool Start()
    {
        const QString server = qEnvironmentVariableIsSet("VELKORA_BENCH_SERVER")
                                       ? qEnvironmentVariable("VELKORA_BENCH_SERVER")
                                       : QStringLiteral(VELKORA_REFSERVER_PATH);
        QStringList args{QStringLiteral("--db"), gCatalogue, QStringLiteral("--port"),
                         QStringLiteral("0")};
        if (qEnvironmentVariableIsSet("VELKORA_BENCH_READERS"))
            args << QStringLiteral("--readers") << qEnvironmentVariable("VELKORA_BENCH_READERS");
        fprocess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fprocess.start(server, args);
        QByteArray line;
        while (!line.startsWith("LISTENING ") && fprocess.waitForReadyRead(30000))
            line = fprocess.readLine().trimmed();
        if (!line.startsWith("LISTENING "))
            return false;
        gAddress = QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll")
                           .arg(QString::fromLatin1(line.mid(10)));
        return true;
    }
    void Stop()
    {
        fprocess.kill();
        fprocess.waitForFinished();
    }
    ~ServerProcess() { Stop(); }

private:
    QProcess fprocess;
};

std::unique_ptr<ServerProcess> gServer;

// A server that has read nothing yet, for the 8-client cases' first wave.
bool RestartServer()
{
    gServer.reset();
    gServer = std::make_unique<ServerProcess>();
    return gServer->Start();
}

struct Case
{
    const char *text;
    TArtikelOrderByField sort;
    bool desc;
};

// Frequent words (a group, a make, a model variant: tens of thousands of matches each) and a
// model code that only a few articles share.
const Case kCases[] = {
        {"Kabel", TArtikelOrderByField::aobbrutto, true},
        {"Samsung", TArtikelOrderByField::aobartbez, false},
        {"Compact", TArtikelOrderByField::aobbrutto, false},
        {"SA-4290", TArtikelOrderByField::aobbrutto, true},
};

// One client: its connection, its session and its sort object.
class SearchClient
{
public:
    explicit SearchClient(const Case &c, int pagelength = 200)
        : fpagelength(pagelength)
    {
        fmodule.InitConnection(gAddress, QStringLiteral("webuser"), QStringLiteral("secret"));
        int usernr = 0;
        double auslist = 0;
        fready = fmodule.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                        usernr, auslist);
        forderby.Add(c.sort, c.desc);
        ftext = QLatin1String(c.text);
    }
    bool Ready() const { return fready; }

    // One first page; its time in milliseconds, or a negative number for a wrong page.
    double FirstPage()
    {
        bool more = false;
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<MemTable> page = fmodule.GetSearchArtikelMethodsDMClient()->SearchArtikel(
                QString(), ftext, nullptr, nullptr, &forderby, fpagelength, 1, more);
        const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                          .count();
        return page->RecordCount() == 0 || (page->RecordCount() == fpagelength) != more ? -1 : ms;
    }

private:
    TClientModule2 fmodule;
    int fpagelength;
    bool fready = false;
    TArtikelOrderBy forderby;
    QString ftext;
};

void BM_SearchFirstPage(benchmark::State &state)
{
    const Case &c = kCases[state.range(0)];
    state.SetLabel(QStringLiteral("\"%1\" sortiert").arg(QLatin1String(c.text)).toStdString());
    SearchClient client(c);
    if (!client.Ready()) {
        state.SkipWithError("Anmeldung fehlgeschlagen");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        ms.push_back(client.FirstPage());
        if (ms.back() < 0) {
            state.SkipWithError("unerwartete erste Seite");
            return;
        }
    }
    ReportTimes(state, ms);
}

BENCHMARK(BM_SearchFirstPage)->DenseRange(0, 3)->Iterations(200)->Unit(benchmark::kMillisecond);

// A till saving between two rounds of searches: one article's stock set to the value it has,
// committed from another connection, as the server's own writes are. The server sees the file
// changed and drops its kept pages; the answers stay what they were.
class TillSave
{
public:
    TillSave()
    {
        // Its own connection, used by whichever client thread ends a round (one at a time).
        fready = sqlite3_open_v2(gCatalogue.toUtf8().constData(), &fdb,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr)
                         == SQLITE_OK
                 && sqlite3_busy_timeout(fdb, 5000) == SQLITE_OK;
    }
    ~TillSave() { sqlite3_close(fdb); }
    bool Save()
    {
        return fready
               && sqlite3_exec(fdb,
                               "UPDATE artikel SET bestand = bestand "
                               "WHERE artnr = (SELECT min(artnr) FROM artikel)",
                               nullptr, nullptr, nullptr)
                          == SQLITE_OK;
    }

private:
    sqlite3 *fdb = nullptr;
    bool fready = false;
};

// 8 clients at once, 125 first pages each, on a freshly started server; one iteration is the
// whole run. 1,000 calls in all, so that the 99th percentile's tail of ten calls is more than
// the first wave of eight. With `saves`, every client asks its own page length and the clients
// search in rounds with a till's save between two rounds, so that no kept page answers.
void RunEightClients(benchmark::State &state, bool saves)
{
    constexpr int kClients = 8;
    constexpr int kCalls = 125;
    const Case &c = kCases[state.range(0)];
    state.SetLabel(
            QStringLiteral("\"%1\" sortiert, 8 Clients%2")
                    .arg(QLatin1String(c.text),
                         saves ? QStringLiteral(", gespeichert zwischen den Runden") : QString())
                    .toStdString());
    if (!RestartServer()) {
        state.SkipWithError("velkora-refserver startet nicht");
        return;
    }
    TillSave till;
    std::mutex mutex;
    std::vector<double> first;
    std::vector<double> later;
    std::atomic<bool> failed{false};
    double seconds = 0;
    for (auto _ : state) {
        // The clients log on (each on its thread: a connection belongs to the thread that made
        // it) before the clock starts; the round's last client to arrive saves.
        std::latch loggedOn(kClients + 1);
        std::barrier round(kClients, [&]() noexcept {
            if (saves && !till.Save())
                failed = true;
        });
        std::vector<std::thread> clients;
        for (int k = 0; k < kClients; ++k)
            clients.emplace_back([&, k] {
                SearchClient client(c, saves ? 200 - k : 200);
                loggedOn.arrive_and_wait();
                std::vector<double> mine;
                for (int i = 0; client.Ready() && i < kCalls; ++i) {
                    mine.push_back(client.FirstPage());
                    if (saves)
                        round.arrive_and_wait();
                }
                if (!client.Ready()) {
                    failed = true;
                    round.arrive_and_drop();
                }
                if (std::count_if(mine.begin(), mine.end(), [](double v) { return v < 0; }))
                    failed = true;
                std::lock_guard lock(mutex);
                if (!mine.empty()) {
                    first.push_back(mine.front());
                    later.insert(later.end(), mine.begin() + 1, mine.end());
                }
            });
        loggedOn.arrive_and_wait();
        const auto t0 = std::chrono::steady_clock::now();
        for (std::thread &t : clients)
            t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (failed || first.empty()) {
        state.SkipWithError("Anmeldung fehlgeschlagen, unerwartete erste Seite oder Speichern "
                            "fehlgeschlagen");
        return;
    }
    std::vector<double> all = first;
    all.insert(all.end(), later.begin(), later.end());
    state.counters["calls_per_s"] = double(all.size()) / seconds;
    ReportTimes(state, all);
    ReportTimes(state, first, 99, "first_");
    ReportTimes(state, later, 99, "later_");
}

void BM_SearchFirstPage8Clients(benchmark::State &state)
{
    RunEightClients(state, false);
}

void BM_SearchFirstPage8ClientsNotKept(benchmark::State &state)
{
    RunEightClients(state, true);
}

BENCHMARK(BM_SearchFirstPage8Clients)
        ->DenseRange(0, 3)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
BENCHMARK(BM_SearchFirstPage8ClientsNotKept)
        ->DenseRange(0, 3)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    gCatalogue = BenchCatalogue(dir);
    if (gCatalogue.isEmpty())
        return 1;
    gServer = std::make_unique<ServerProcess>();
    if (!gServer->Start()) {
        std::fprintf(stderr, "velkora-refserver startet nicht\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gServer.reset();
    return 0;
}
