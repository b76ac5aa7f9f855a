// The document hub's search (SearchRechbuch) through the proxy to the loopback reference server,
// over 200,000 generated sales documents of the last year beside the sample's: pages 1 and 500
// of 100 rows in the hub's default order (newest first), all kinds, both paid states, the
// 360 days up to today. Reports median and 99th percentile per page in milliseconds.

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "shared/BaseDSShared.h"
#include "support/RefServer.h"

#include <QCoreApplication>
#include <QDate>

#include "BenchTimes.h"
#include "GeneratedBelege.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TRefServer *gServer = nullptr;

void BM_SearchRechbuch(benchmark::State &state)
{
    TClientModule2 module;
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123", usernr,
                                          auslist);
    TSearchRechbuchMethodsDMClient *r = module.GetSearchRechbuchMethodsDMClient();
    const double bis = DayNumber::FromDate(QDate::currentDate().addDays(1), QTime(0, 0));
    const int page = int(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        bool more = false;
        const auto t0 = std::chrono::steady_clock::now();
        const auto rows = r->SearchRechbuch(false, nullptr, 0, nullptr, nullptr, nullptr, "", "",
                                            bis - 360, bis, nullptr, 100, page, more);
        ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
        if (rows->RecordCount() != 100) {
            state.SkipWithError("a page came back short");
            break;
        }
    }
    ReportTimes(state, ms);
}
BENCHMARK(BM_SearchRechbuch)->Arg(1)->Arg(500)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    GeneratedBelege::Generate(server.DatabaseFile());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
