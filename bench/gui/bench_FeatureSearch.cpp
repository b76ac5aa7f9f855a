// The feature search of the article search screen over the largest goods group of a generated
// catalogue of 1,000,000 articles, offscreen against the loopback reference server: the first
// page of 100 rows with the group's features, from the request to the page in the grid and the
// feature lists built and painted. Reports median and 99th percentile in milliseconds; beside it
// the same request through the bare proxy, which is the server's and the wire's share.
//
// The catalogue is made on the first run (about a minute) in a temporary folder; set
// VELKORA_BENCH_CATALOGUE to a file to keep it between runs (it is made there when missing).

#include "../tests/gui/blocks/BlocksWorld.h"

#include "api/ClientModule2.h"
#include "api/SearchArtikelMethodsDMClient.h"
#include "app/articles/ArtikelSucheFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/search/FeatSuchListFr.h"
#include "platform/MemTable.h"
#include "services/AppFolder.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "shared/BaseDSShared.h"
#include "shared/FeatureSearchShared.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/RefServer.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "../api/BenchCatalogue.h"
#include "../api/BenchTimes.h"
#include "ServedBench.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 100;
constexpr int kGoodsGroupLevel = 4;
constexpr int kPageLength = 100;

QString gAddress;
int gGroup = 0;
QString gGroupName;
qint64 gServerPid = 0;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The screen with a counter of the pages it has taken in (the feature lists are built by then).
class TCountedSuche : public TArtikelSucheFr
{
public:
    using TArtikelSucheFr::ReloadFeatureSuche;
    int pages = 0;

protected:
    void DoAfterResultSet() override
    {
        TArtikelSucheFr::DoAfterResultSet();
        ++pages;
    }
};

void BM_FeatureSearchScreen(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir home;
        AppFolder::SetBaseFolder(home.path());
        BlocksWorld world(1024, 768);
        DSCall caller(gAddress, TRefServer::kWebUser, TRefServer::kWebPassword,
                      QStringLiteral("anna"), QStringLiteral("anna123"), QString(), false);
        TServicesFr::initservices(&caller);
        TArtikelSettingsDM settings;
        settings.BaumSaved = true;
        settings.BaumGroup = TVelkoraGroup::Create(kGoodsGroupLevel, gGroup, gGroupName);
        auto *screen = new TCountedSuche;
        world.Place(screen);
        screen->Init(QString());
        if (!QTest::qWaitFor([&] { return screen->cmbKriterium->count() > 0; }, 30000)) {
            state.SkipWithError("the search criteria did not load");
            return;
        }

        // Into the mode on the saved group: the tree, then the group's first page.
        const auto wait = [&](int pages) {
            const bool arrived = QTest::qWaitFor(
                    [&] {
                        world.threadDM.timerXCallTimer(); // the world ticks the deferred queue
                        return screen->pages >= pages;
                    },
                    60000);
            screen->gridData->viewport()->repaint();
            screen->FFeatList->repaint();
            return arrived;
        };
        auto start = Clock::now();
        screen->btnFeatSucheClick();
        if (!wait(1)) {
            state.SkipWithError("Die erste Seite kam nicht");
            break;
        }
        const double first = Ms(Clock::now() - start);
        std::vector<double> times;
        for (int i = 0; i < kSamples; ++i) {
            start = Clock::now();
            screen->ReloadFeatureSuche();
            if (!wait(i + 2))
                break;
            times.push_back(Ms(Clock::now() - start));
        }
        state.counters["rows"] = screen->VirtualTable1.RecordCount();
        state.counters["switch_on_ms"] = first;
        ReportTimes(state, times);
        delete screen;
        TServicesFr::initservices(nullptr);
        AppFolder::SetBaseFolder(QString());
    }
}
BENCHMARK(BM_FeatureSearchScreen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same first page through the proxy alone, with the server's processor time per call.
void BM_FeatureSearchProxy(benchmark::State &state)
{
    for (auto _ : state) {
        TClientModule2 module;
        module.InitConnection(gAddress, TRefServer::kWebUser, TRefServer::kWebPassword);
        int usernr = 0;
        double auslist = 0;
        if (!module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                   usernr, auslist)) {
            state.SkipWithError("Anmeldung fehlgeschlagen");
            break;
        }
        const TNullableInteger &hiernr = TNullableInteger::NullNullableInt();
        TSearchArtikelSpecialFields pars;
        TArtikelAdditFields addfields;
        TArtikelOrderBy orderby;
        std::vector<double> times;
        const double cpu0 = ProcessCpuMs(gServerPid);
        for (int i = 0; i < kSamples; ++i) {
            bool more = false;
            std::unique_ptr<TFeatureSearchResult> features;
            const auto start = Clock::now();
            auto rows = module.GetSearchArtikelMethodsDMClient()->FeatureSearch(
                    nullptr, kGoodsGroupLevel, gGroup, &hiernr, &pars, &addfields, &orderby,
                    kPageLength, 1, more, features);
            times.push_back(Ms(Clock::now() - start));
            if (rows->RecordCount() != kPageLength || !features) {
                state.SkipWithError("Falsche Seite");
                break;
            }
        }
        state.counters["server_cpu_ms_per_call"] = (ProcessCpuMs(gServerPid) - cpu0) / kSamples;
        ReportTimes(state, times);
    }
}
BENCHMARK(BM_FeatureSearchProxy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The goods group with the most articles, and its name.
bool FindLargestGroup(const QString &catalogue)
{
    bool found = false;
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "largest");
        sql.setDatabaseName(catalogue);
        sql.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (sql.open()) {
            QSqlQuery q(sql);
            found = q.exec(QStringLiteral(
                            "SELECT a.gruppe, p.name FROM (SELECT gruppe, count(*) AS n FROM "
                            "artikel GROUP BY gruppe ORDER BY n DESC, gruppe LIMIT 1) a JOIN "
                            "gruppenpfad p ON p.gruppe = a.gruppe"))
                    && q.next();
            if (found) {
                gGroup = q.value(0).toInt();
                gGroupName = q.value(1).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("largest"));
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString catalogue = BenchCatalogue(dir);
    if (catalogue.isEmpty())
        return 1;
    if (!FindLargestGroup(catalogue)) {
        std::fprintf(stderr, "Keine Warengruppe im Katalog\n");
        return 1;
    }
    QProcess server;
    const int port = ServedBench::StartServer(server, catalogue);
    if (port == 0) {
        std::fprintf(stderr, "velkora-refserver startet nicht\n");
        return 1;
    }
    gServerPid = server.processId();
    gAddress = QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll").arg(port);
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    std::fprintf(stderr, "Warengruppe %d (%s)\n", gGroup, qPrintable(gGroupName));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.kill();
    server.waitForFinished();
    return 0;
}
