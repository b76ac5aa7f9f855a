// The photo upload against the loopback reference server: three camera photos of 4000 x 3000 and
// one of 10240 x 7680 taken into the list (scaled to 1080 pixels high), then uploaded by four
// parallel background calls (JPEG, Base64, one request each). Reported per photo: the time from
// the photo taken to the server's answer for all of them (p95 over the runs), and the growth of
// the process's peak memory over its memory before the first run.

#include "ShellWorld.h"

#include "app/customers/CustomersRegistration.h"
#include "app/customers/DocumentViewFr.h"
#include "app/customers/UploadFotosFr.h"
#include "gui/blocks/lists/PhotoActions.h"
#include "gui/framework/ScreenHost.h"

#include <QFile>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A line of /proc/self/status in MB (VmRSS now, VmHWM the peak).
double StatusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

QImage CameraPhoto(int width, int height)
{
    // Not one colour: a JPEG of a plain picture would be unrealistically small.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 0xff, (y * 3) & 0xff, (x ^ y) & 0xff);
    }
    return image;
}

void BM_PhotoUpload(benchmark::State &state)
{
    TRefServer server;
    RegisterShellScreens();
    RegisterCustomersScreens();
    const QImage photos[] = {CameraPhoto(4000, 3000), CameraPhoto(4000, 3000),
                             CameraPhoto(4000, 3000), CameraPhoto(10240, 7680)};
    const double rssBefore = StatusMb("VmRSS:");
    std::vector<double> perPhoto;
    // Where the time goes: taking a 12-megapixel photo into the list (decode and scaling), taking
    // the large one, and the four uploads together (JPEG, Base64, transfer, the server's answer).
    std::vector<double> take12, takeLarge, rounds;
    for (auto _ : state) {
        ShellWorld world(server);
        world.Grant({QStringLiteral("TUploadFotosFr")});
        world.form->resize(1024, 768);
        world.OpenMainFrame();
        world.Idle();
        auto *upload = qobject_cast<TUploadFotosFr *>(TServicesFr::Host().Open<IUploadFotosFrame>(
                kUploadFotosFrame,
                [](IUploadFotosFrame &f) { f.Init(20001, TModullTyp::mtKunde); }));
        if (!upload) {
            state.SkipWithError("the photo upload did not open");
            return;
        }
        int next = 0;
        PhotoActions::SetProviderForTesting(
                [&photos, &next](PhotoActions::TSource, int) { return photos[next++ % 4]; });
        std::vector<double> taking;
        for (int i = 0; i < 4; ++i) {
            const auto t0 = Clock::now();
            upload->RTakePhoto->click();
            taking.push_back(Ms(Clock::now() - t0));
        }
        const auto u0 = Clock::now();
        upload->RUpload->click();
        const bool done = QTest::qWaitFor([&] { return !upload->Uploading(); }, 60000);
        const double round = Ms(Clock::now() - u0);
        if (!done || upload->DocumentViewFr1->ItemCount() != 0) {
            state.SkipWithError("not every photo was uploaded");
            return;
        }
        // Each photo is at the server at the latest when the last answer is in.
        for (double t : taking)
            perPhoto.push_back(t + round);
        take12.insert(take12.end(), taking.begin(), taking.begin() + 3);
        takeLarge.push_back(taking[3]);
        rounds.push_back(round);
        state.SetIterationTime(round / 1000.0);
        world.Release();
        PhotoActions::SetProviderForTesting({});
    }
    std::sort(perPhoto.begin(), perPhoto.end());
    state.counters["photos"] = double(perPhoto.size());
    state.counters["median_ms_per_photo"] = perPhoto[perPhoto.size() / 2];
    state.counters["p95_ms_per_photo"]
            = perPhoto[std::min(perPhoto.size() - 1, perPhoto.size() * 95 / 100)];
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["take_12mp_median_ms"] = median(take12);
    state.counters["take_large_median_ms"] = median(takeLarge);
    state.counters["uploads_median_ms"] = median(rounds);
    state.counters["peak_growth_mb"] = StatusMb("VmHWM:") - rssBefore;
    state.counters["uploads"] = double(server.LogOf(QStringLiteral("UploadImage")).size());
}

} // namespace

BENCHMARK(BM_PhotoUpload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
