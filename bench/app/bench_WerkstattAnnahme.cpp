// The intake wizard's save offscreen in the logged-in shell against the loopback reference
// server.
//
// BM_SaveToCard: "Speichern" on step 8 with every toggle off up to the new order's card painted,
// while the five photos taken before (3 MB each) upload beside it. Aim: p95 at most 300 ms.
// Each save starts once the photos of the one before have all arrived (untimed): back to back,
// twenty saves would pile a hundred photos onto the server, which no intake does. The time from
// "Speichern" to the last of its photos answered is reported as photos_*.

#include "WorkshopWorld.h"

#include "app/workshop/WerkstattAnnahmeFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "bench/api/BenchTimes.h"
#include "doors/customers/CustomersDoor.h"

#include <benchmark/benchmark.h>

#include "TimedApplication.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPhotos = 5;
constexpr int kPhotoBytes = 3 * 1024 * 1024;

TRefServer *gServer = nullptr;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TTimedApplication *App()
{
    return TTimedApplication::Instance();
}

// The photo frame with five large photos taken.
class TBenchFotos : public TVelkoraFr, public IUploadFotosFrame, public IDocumentView
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    void Init(int, TModullTyp) override {}
    void SetOnSave(std::function<void()>) override {}
    IDocumentView &DocumentView() override { return *this; }
    int NewImagesCount() const override { return kPhotos; }
    void GetNewImages(TNewImage callback) override
    {
        for (int i = 0; i < kPhotos; ++i)
            callback(QString(), QStringLiteral("Foto %1").arg(i), i,
                     QStringLiteral("foto%1.jpg").arg(i), QString());
    }
    void GetItemIconStream(int, TIconStream callback) override
    {
        // A real picture's head, padded to the size of a camera's photo.
        static const QByteArray photo = [] {
            QImage image(640, 480, QImage::Format_RGB32);
            image.fill(QColor(90, 120, 160));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG");
            bytes.append(QByteArray(kPhotoBytes - bytes.size(), '\0'));
            return bytes;
        }();
        callback(photo);
    }
    int GetLastIndex() const override { return kPhotos - 1; }
    void RemoveItem(int) override {}
    void SetOnInitialized(std::function<void()>) override {}
    void SetOnItemAdded(std::function<void()>) override {}
};

bool Until(WorkshopWorld &world, const std::function<bool()> &done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        App()->Task([&] {
            world.shell->threadDM.timerXCallTimer();
            world.shell->releaser.Timer1Timer();
        });
        // Serves events and then sleeps a millisecond instead of spinning, as the program's
        // event loop waits: a spinning GUI thread took one of the two benchmark cores from the
        // server and the workers.
        QTest::qWait(1);
    }
    return true;
}

// A wizard on step 8 with a customer, a device and the photos.
TWerkstattAnnahmeFr *ReadyWizard(WorkshopWorld &world)
{
    TWerkstattAnnahmeFr *w = nullptr;
    App()->Task([&] {
        w = qobject_cast<TWerkstattAnnahmeFr *>(TServicesFr::Host().Open<IInitScreen>(
                kWerkstattAnnahmeScreen, [](IInitScreen &s) { s.Init(); }));
    });
    if (!w)
        return nullptr;
    TKundeData kunde;
    kunde.nr = 20002;
    kunde.name = QStringLiteral("Kurz");
    App()->Task([&] {
        w->KundeSelected(kunde);
        w->rctInputClick();
    });
    if (!Until(world, [&] { return w->lvRauftragTyp->count() > 0; }))
        return nullptr;
    App()->Task([&] {
        w->PickTapped(w->lvRauftragTyp, 0);
        QTest::keyClicks(w->Edit("artikel"), QStringLiteral("Waschmaschine WA 1"));
        for (int i = 0; i < 3; ++i)
            w->btnOKClick();
        w->btnFotoClick();
        w->btnBackClick();
    });
    return w->Step() == AnnahmeRules::kFinish ? w : nullptr;
}

void BM_SaveToCard(benchmark::State &state)
{
    WorkshopWorld world(*gServer);
    world.shell->Grant({QStringLiteral("TWerkstattAnnahmeFr"), QStringLiteral("TWerkstattDetailFr"),
                        QStringLiteral("TUploadFotosFr")});
    std::vector<double> ms;
    std::vector<double> photosMs;
    int photosExpected = 0;
    const auto photosAnswered = [&world] {
        int answered = 0;
        for (const QJsonValue &entry : world.fserver.LogOf(QStringLiteral("UploadImage")))
            answered += entry.toObject()[QStringLiteral("status")].toInt() == 200;
        return answered;
    };
    for (auto _ : state) {
        state.PauseTiming();
        TWerkstattAnnahmeFr *w = ReadyWizard(world);
        if (!w) {
            state.SkipWithError("Assistent nicht bereit");
            return;
        }
        state.ResumeTiming();
        const auto t0 = Clock::now();
        App()->Task([&] { w->btnSaveClick(); });
        TWerkstattDetailFr *card = nullptr;
        if (!Until(world, [&] {
                card = qobject_cast<TWerkstattDetailFr *>(world.Current());
                return card && card->vtData.RecordCount() == 1
                       && !card->vtData.FieldByName(QStringLiteral("kundnr")).IsNull();
            })) {
            state.SkipWithError("Karte kam nicht");
            return;
        }
        App()->Task([&] { card->repaint(); });
        ms.push_back(Ms(Clock::now() - t0));
        state.SetIterationTime(ms.back() / 1000.0);
        photosExpected += kPhotos;
        // The server's log is asked every 50 ms, not on every turn of the wait.
        auto nextLook = Clock::now();
        if (!Until(world, [&] {
                if (Clock::now() < nextLook)
                    return false;
                nextLook = Clock::now() + std::chrono::milliseconds(50);
                return photosAnswered() >= photosExpected;
            })) {
            state.SkipWithError("Fotos kamen nicht an");
            return;
        }
        photosMs.push_back(Ms(Clock::now() - t0));
        App()->Task([&] { TServicesFr::Host().CloseFree(); });
        Until(world, [&] { return world.Current() != card; });
    }
    ReportTimes(state, ms, 95);
    ReportTimes(state, photosMs, 95, "photos_");
}

BENCHMARK(BM_SaveToCard)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    TScreenRegistry::Instance().RegisterStandIn<TBenchFotos>(kUploadFotosFrame);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_WerkstattAnnahme.moc"
