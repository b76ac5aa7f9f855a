// The article search as the search screen runs it, end to end: the proxy sends a search text
// and a sort to the loopback reference server over a catalogue of 1,000,000 articles, which
// answers the first page of 200 rows, read into a MemTable. Reports median and 99th percentile
// per call in milliseconds, for one client and for 8 clients searching at once (each with its
// own connection and session, as 8 devices of a store); the 8-client mode also reports the
// calls per second of all clients together.
//
// The catalogue is made on the first run (about ten seconds) in a temporary folder; set
// VELKORA_BENCH_CATALOGUE to a file to keep it between runs (it is made there when missing).
// VELKORA_BENCH_READERS is handed to the server as its number of reading database connections
// (0: every query on the one writing connection, for a comparison).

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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QString gAddress;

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
    explicit SearchClient(const Case &c)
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
                QString(), ftext, nullptr, nullptr, &forderby, 200, 1, more);
        const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                          .count();
        return page->RecordCount() == 0 || (page->RecordCount() == 200) != more ? -1 : ms;
    }

private:
    TClientModule2 fmodule;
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

// 8 clients at once, 50 first pages each; one iteration is the whole run.
void BM_SearchFirstPage8Clients(benchmark::State &state)
{
    constexpr int kClients = 8;
    constexpr int kCalls = 50;
    const Case &c = kCases[state.range(0)];
    state.SetLabel(
            QStringLiteral("\"%1\" sortiert, 8 Clients").arg(QLatin1String(c.text)).toStdString());
    std::mutex mutex;
    std::vector<double> ms;
    std::atomic<bool> failed{false};
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kClients; ++k)
            clients.emplace_back([&] {
                SearchClient client(c);
                std::vector<double> mine;
                for (int i = 0; client.Ready() && i < kCalls; ++i)
                    mine.push_back(client.FirstPage());
                if (!client.Ready()
                    || std::count_if(mine.begin(), mine.end(), [](double v) { return v < 0; }))
                    failed = true;
                std::lock_guard lock(mutex);
                ms.insert(ms.end(), mine.begin(), mine.end());
            });
        for (std::thread &t : clients)
            t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (failed || ms.empty()) {
        state.SkipWithError("Anmeldung fehlgeschlagen oder unerwartete erste Seite");
        return;
    }
    state.counters["calls_per_s"] = double(ms.size()) / seconds;
    ReportTimes(state, ms);
}

BENCHMARK(BM_SearchFirstPage8Clients)
        ->DenseRange(0, 3)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString catalogue = BenchCatalogue(dir);
    if (catalogue.isEmpty())
        return 1;
    const QString server = QStringLiteral(VELKORA_REFSERVER_PATH);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--db"), catalogue, QStringLiteral("--port"),
                     QStringLiteral("0")};
    if (qEnvironmentVariableIsSet("VELKORA_BENCH_READERS"))
        args << QStringLiteral("--readers") << qEnvironmentVariable("VELKORA_BENCH_READERS");
    process.start(server, args);
    QByteArray line;
    while (!line.startsWith("LISTENING ") && process.waitForReadyRead(30000))
        line = process.readLine().trimmed();
    if (!line.startsWith("LISTENING ")) {
        std::fprintf(stderr, "velkora-refserver startet nicht\n");
        return 1;
    }
    gAddress = QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll")
                       .arg(QString::fromLatin1(line.mid(10)));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    process.kill();
    process.waitForFinished();
    return 0;
}
