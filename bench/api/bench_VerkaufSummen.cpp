// A document of 200 positions through TVerkaufMethodsDMClient to the loopback reference server:
// the recalculation after a change (VerkaufSummenAddMoreArtikel) and the save (BelegAnlegen),
// end to end. Reports median and 95th percentile per call in milliseconds, the same for the
// server's share as its request log gives it ("serverMs"), and the server's processor time per
// call ("server_cpu_ms"), the steadiest of the three on a busy machine.

#include "api/ClientModule2.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "support/RefServer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TRefServer *gServer = nullptr;
// Fixed rather than taken from the clock, so every run sends the same day.
constexpr double kDay = 45719.5;

// Expects the caller to have cleared the request log before its loop; serverCpuMs is the total
// over all calls in ms and is divided here, so 400 ms over 50 calls gives 8.
void Report(benchmark::State &state, const std::vector<double> &ms, const QString &method,
            double serverCpuMs)
{
    // The tail is 95 because the series are short: of 50 times it picks the 48th smallest, of 30
    // the 29th, while the 99th percentile would simply be the slowest call.
    ReportTimes(state, ms, 95);
    if (!ms.empty())
        state.counters["server_cpu_ms"] = serverCpuMs / double(ms.size());
    // Log entries without a serverMs value are passed over; if none has one, the "server_"
    // counters are left out rather than shown as zero.
    std::vector<double> server;
    for (const QJsonValue &e : gServer->LogOf(method))
        if (e.toObject().contains(QStringLiteral("serverMs")))
            server.push_back(e.toObject().value(QStringLiteral("serverMs")).toDouble());
    ReportTimes(state, server, 95, "server_");
}

// Article numbers run from 200001 to 200200, and the second argument cycles through 1, 2 and 3.
std::unique_ptr<TArtikelList> Positions()
{
    auto list = std::make_unique<TArtikelList>();
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_unique<TArtikelItem>(200001 + i, 1 + i % 3);
        // Set before the move below, which leaves item empty.
        item->preiseinheit = 1;
        list->Add(std::move(item));
    }
    return list;
}

// The connection has to be set up before Login can use it.
void LogOn(TClientModule2 &module)
{
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123", usernr,
                                          auslist);
}

double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Recalculate200(benchmark::State &state)
{
    TClientModule2 module;
    LogOn(module);
    TVerkaufMethodsDMClient *api = module.GetVerkaufMethodsDMClient();
    auto list = Positions();
    // Log and processor time start after the logon, so its cost stays out of the figures.
    gServer->ClearLog();
    // The processor time is a running total in coarse clock ticks, too rough for one call; the
    // difference over the whole loop is spread over the calls instead.
    const double cpu = ProcessCpuMs(gServer->ProcessId());
    std::vector<double> ms;
    for (auto _ : state) {
        // The added article is built anew in each pass, before the clock starts. Its number 200300
        // lies outside the list's range, so it is an article the document does not hold yet.
        TArtObjListWrapper added;
        auto change = std::make_unique<TArtikelItem>(200300, 2);
        change->preiseinheit = 1;
        added.Add(std::move(change));
        // The answer lands in its own variables and is dropped with the pass; the loop never puts
        // it into list.
        std::unique_ptr<TArtikelList> result;
        std::unique_ptr<TVATList> vat;
        double netto = 0, brutto = 0, roh = 0, db = 0, auf = 0;
        int nettoauftrag = 0;
        const auto t0 = std::chrono::steady_clock::now();
        api->VerkaufSummenAddMoreArtikel(&added, list.get(), nullptr, kDay, result, netto, brutto,
                                         roh, db, auf, vat, nettoauftrag, nullptr, 0, nullptr,
                                         QString(), nullptr, nullptr, false);
        ms.push_back(Since(t0));
        benchmark::DoNotOptimize(brutto);
    }
    // The second processor reading is taken before Report runs, so fetching the log is not charged
    // to the calls.
    Report(state, ms, QStringLiteral("VerkaufSummenAddMoreArtikel"),
           ProcessCpuMs(gServer->ProcessId()) - cpu);
}

void BM_Save200(benchmark::State &state)
{
    TClientModule2 module;
    LogOn(module);
    TVerkaufMethodsDMClient *api = module.GetVerkaufMethodsDMClient();
    auto list = Positions();
    // Empty lists and an untouched down payment, made once outside the loop so that building them
    // is not timed.
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    gServer->ClearLog();
    const double cpu = ProcessCpuMs(gServer->ProcessId());
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(api->BelegAnlegen(
                3, list.get(), nullptr, kDay, 0, QString(), nullptr, nullptr, 0, nullptr, QString(),
                nullptr, QString(), &payments, false, QString(),
                &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(),
                &vouchers, &coupons, &down, &TNullableInteger::NullNullableInt()));
        ms.push_back(Since(t0));
    }
    Report(state, ms, QStringLiteral("BelegAnlegen"), ProcessCpuMs(gServer->ProcessId()) - cpu);
}

// Fixed counts keep the number of times, and with it the meaning of the 95th percentile, the same
// from run to run.
BENCHMARK(BM_Recalculate200)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save200)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

// Both benchmarks share this one server and reach it through gServer, which must be set before
// they run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
