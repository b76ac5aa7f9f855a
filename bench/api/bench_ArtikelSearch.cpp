// The article search as the search screen runs it, end to end: the proxy sends a search text
// and a sort to the loopback reference server over a catalogue of 1,000,000 articles, which
// answers the first page of 200 rows, read into a MemTable. Reports median and 99th percentile
// per call in milliseconds.
//
// The catalogue is made on the first run (about ten seconds) in a temporary folder; set
// VELKORA_BENCH_CATALOGUE to a file to keep it between runs (it is made there when missing).

#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "platform/MemTable.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

void BM_SearchFirstPage(benchmark::State &state)
{
    const Case &c = kCases[state.range(0)];
    state.SetLabel(QStringLiteral("\"%1\" sortiert").arg(QLatin1String(c.text)).toStdString());
    TClientModule2 module;
    module.InitConnection(gAddress, QStringLiteral("webuser"), QStringLiteral("secret"));
    int usernr = 0;
    double auslist = 0;
    if (!module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123", usernr,
                                               auslist)) {
        state.SkipWithError("Anmeldung fehlgeschlagen");
        return;
    }
    TArtikelOrderBy orderby;
    orderby.Add(c.sort, c.desc);
    TSearchArtikelMethodsDMClient *search = module.GetSearchArtikelMethodsDMClient();

    std::vector<double> ms;
    for (auto _ : state) {
        bool more = false;
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<MemTable> page = search->SearchArtikel(
                QString(), QLatin1String(c.text), nullptr, nullptr, &orderby, 200, 1, more);
        ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
        if (page->RecordCount() == 0 || (page->RecordCount() == 200) != more) {
            state.SkipWithError("unerwartete erste Seite");
            return;
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

BENCHMARK(BM_SearchFirstPage)->DenseRange(0, 3)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString catalogue = qEnvironmentVariable("VELKORA_BENCH_CATALOGUE");
    if (catalogue.isEmpty())
        catalogue = dir.filePath(QStringLiteral("katalog.db"));
    const QString server = QStringLiteral(VELKORA_REFSERVER_PATH);
    if (!QFileInfo::exists(catalogue)) {
        std::fprintf(stderr, "Katalog mit 1.000.000 Artikeln wird angelegt ...\n");
        if (QProcess::execute(server,
                              {QStringLiteral("--generate-catalogue"), QStringLiteral("1000000"),
                               QStringLiteral("--db"), catalogue})
            != 0)
            return 1;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(server, {QStringLiteral("--db"), catalogue, QStringLiteral("--port"),
                           QStringLiteral("0")});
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
