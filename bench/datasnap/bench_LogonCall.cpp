// A small call through TLogonMethodsClient to the loopback reference server, beside a bare
// QNetworkAccessManager GET of the same URL with the same headers. Reports median and 99th
// percentile per call in microseconds.

#include "api/ClientModule2.h"
#include "support/RefServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TRefServer *gServer = nullptr;

void Report(benchmark::State &state, std::vector<double> &us)
{
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_ProxyIsVersionEqual(benchmark::State &state)
{
    TClientModule2 module;
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    TLogonMethodsClient *logon = module.GetLogonMethodsClient();
    int dbver = 0, srvver = 0;
    QString info;
    logon->IsVersionEqual(679, dbver, srvver, info); // session and connection stand
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(logon->IsVersionEqual(679, dbver, srvver, info));
        us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
    }
    Report(state, us);
}

void BM_BareGetSameUrl(benchmark::State &state)
{
    TClientModule2 module; // only to learn the session id the proxy would send
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int dbver = 0, srvver = 0;
    QString info;
    module.GetLogonMethodsClient()->IsVersionEqual(679, dbver, srvver, info);
    const QByteArray session = module.DSRestConnection1().SessionID().toLatin1();

    QNetworkAccessManager manager;
    QNetworkRequest request(
            QUrl(gServer->Address() + "/datasnap/rest/TLogonMethods/IsVersionEqual/679/"));
    request.setRawHeader("Authorization", "Basic d2VidXNlcjpzZWNyZXQ=");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Pragma", "dssession=" + session);
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QNetworkReply *reply = manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        delete reply;
        us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
    }
    Report(state, us);
}

BENCHMARK(BM_ProxyIsVersionEqual)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareGetSameUrl)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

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
