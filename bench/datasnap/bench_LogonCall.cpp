// A small call through TLogonMethodsClient to the loopback reference server, beside a bare
// QNetworkAccessManager GET and a bare libcurl GET of the same URL with the same headers, and a
// small changing call, which goes out on a connection of its own. Reports median and 99th
// percentile per call in microseconds.

#include "api/ClientModule2.h"
#include "support/RefServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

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

size_t Discard(char *, size_t, size_t n, void *)
{
    return n;
}

void BM_BareCurlGetSameUrl(benchmark::State &state)
{
    TClientModule2 module;
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int dbver = 0, srvver = 0;
    QString info;
    module.GetLogonMethodsClient()->IsVersionEqual(679, dbver, srvver, info);
    const QByteArray session
            = "Pragma: dssession=" + module.DSRestConnection1().SessionID().toLatin1();
    const QByteArray url
            = (gServer->Address() + "/datasnap/rest/TLogonMethods/IsVersionEqual/679/").toUtf8();
    CURL *easy = curl_easy_init();
    curl_slist *headers = curl_slist_append(nullptr, "Authorization: Basic d2VidXNlcjpzZWNyZXQ=");
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, session.constData());
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(curl_easy_perform(easy));
        us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    Report(state, us);
}

// A changing method without work on the server: the price of its own connection.
void BM_ProxyChangingNoLogin(benchmark::State &state)
{
    TClientModule2 module;
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    TLogonMethodsClient *logon = module.GetLogonMethodsClient();
    logon->NoLogin();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        logon->NoLogin();
        us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
    }
    Report(state, us);
}

BENCHMARK(BM_ProxyIsVersionEqual)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareGetSameUrl)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCurlGetSameUrl)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProxyChangingNoLogin)->Iterations(3000)->Unit(benchmark::kMicrosecond);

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
