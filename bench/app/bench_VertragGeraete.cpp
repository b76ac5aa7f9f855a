// The device step of the phone-contract wizard offscreen in the logged-in shell against the
// loopback reference server, with 5,000 generated devices for the tariff kind "Smartphone-Tarife"
// (beside the sample's forty; four of five with a picture).
//
// BM_FirstPage: from the tap on the order arrow (which reloads the list from page 1) up to the
// first page painted. Aim: p95 at most 150 ms; the median is reported, the first (cold) load
// apart.
// BM_PagesTo40: the last row drawn until page 40 is in. A page's GUI work is the time the GUI
// thread was busy from the draw that asked for it to the page painted (page 1: from the tap). Aim:
// page 40's at most twice page 1's. The pictures asked for are counted against the rows drawn.

#include "TillWorld.h"

#include "app/till/VertragArtVerkaufFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/ListView.h"
#include "services/GlobalProperties.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "TimedApplication.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDevices = 5000;
constexpr int kPage = 25;

TRefServer *gServer = nullptr;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TTimedApplication *App()
{
    return TTimedApplication::Instance();
}

// Devices 910001 on, all in stock and available, of the sample's makes, sold with tariff kind 1.
bool MakeDevices(const QString &db)
{
    return ChangeFromOutside(
                   db,
                   QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO handy_geraete (artnr, artbez, fabrikat, farbe, "
                           "ean, ek, vk, bestand, verfuegbar, sernrrequired, bild) SELECT 910000 "
                           "+ i, 'Smartphone ' || (1000 + i), CASE i % 4 WHEN 0 THEN 'Samsung' "
                           "WHEN 1 "
                           "THEN 'Sony' WHEN 2 THEN 'Philips' ELSE 'LG' END, 'schwarz', '427' || "
                           "printf('%010d', i), 100 + i % 400, 150 + i % 700, 1 + i % 5, 1 + i % "
                           "3, 1, CASE "
                           "WHEN i % 5 = 0 THEN NULL ELSE '2' END FROM n")
                           .arg(kDevices))
           && ChangeFromOutside(db, QStringLiteral("INSERT INTO handy_geraet_tarifarten (artnr, "
                                                   "tarifartnr) SELECT artnr, 1 FROM "
                                                   "handy_geraete WHERE artnr > 910000"));
}

// Runs the event loop (and the shell's hand-driven ticks) until done() holds; false after 60 s.
// The loop sleeps until an event comes or a millisecond has passed, so it leaves the two cores
// to the server and the workers. The ticks stand in for the shell's timers, which tick every
// 50 ms: they are not counted as GUI work, since this loop ticks a thousand times a second.
bool Until(TillWorld &world, const std::function<bool()> &done)
{
    QTimer wake;
    wake.start(1);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        world.Tick();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The device rows listed, without the row that shows more are coming.
int Rows(TVertragArtVerkaufFr *w)
{
    const int count = w->lvGeraete->ItemCount();
    return count > 0 && w->lvGeraete->IsSpecialLastItem(count - 1) ? count - 1 : count;
}

bool PageIn(TillWorld &world, TVertragArtVerkaufFr *w, int rows)
{
    return Until(world, [&] { return Rows(w) >= rows && TNewLoginF::WorkNames().isEmpty(); });
}

bool Click(TillWorld &world, QListWidget *lv, const QString &text)
{
    const QList<QListWidgetItem *> items = lv->findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    App()->Task([&] { Q_EMIT lv->itemClicked(items.first()); });
    return Until(world, [] { return TNewLoginF::WorkNames().isEmpty(); });
}

// The wizard without a device, walked to the device step of "Funk S".
TVertragArtVerkaufFr *OpenDeviceStep(TillWorld &world)
{
    TServicesFr::Host().SetGlobalProperty(QString::fromUtf8(GlobalProperty::kShowKeyboard), false);
    TServicesFr::Host().Open<IVertragArtVerkauf>(
            kVertragArtVerkaufScreen, [](IVertragArtVerkauf &w) {
                w.Init(QVariant(), QVariant(), true, QString());
                w.SetOnSave([](QObject *) {});
            });
    world.Idle();
    auto *w = world.Current<TVertragArtVerkaufFr>();
    if (!w || !Click(world, w->lvPartners, QStringLiteral("Funkwelle"))
        || !Click(world, w->lvArt, QStringLiteral("Funkwelle Laufzeitvertrag"))
        || !Click(world, w->lvTarifArt, QStringLiteral("Smartphone-Tarife")))
        return nullptr;
    for (QPushButton *tile : w->flTarife->findChildren<QPushButton *>())
        if (tile->accessibleName() == QLatin1String("Funk S")) {
            App()->Task([&] { tile->click(); });
            if (!PageIn(world, w, kPage))
                return nullptr;
            return w->ActivePage() == TVertragArtVerkaufFr::tiGeraet ? w : nullptr;
        }
    return nullptr;
}

// From the tap on the order arrow up to the first page painted, in milliseconds; negative when no
// page came.
double TapToFirstPage(TillWorld &world, TVertragArtVerkaufFr *w)
{
    const auto t0 = Clock::now();
    App()->Task([&] { w->btnGeraetUp->click(); });
    // The reload empties the list first; the page is in once a full page is listed again.
    if (!PageIn(world, w, kPage))
        return -1;
    App()->Task([&] { w->lvGeraete->viewport()->repaint(); });
    return Ms(Clock::now() - t0);
}

void BM_FirstPage(benchmark::State &state)
{
    TillWorld world(*gServer);
    world.rights.LoadAccessRights({QStringLiteral("TVertragArtVerkaufFr")});
    world.form->resize(1024, 768);
    TVertragArtVerkaufFr *w = OpenDeviceStep(world);
    if (!w) {
        state.SkipWithError("Geräteschritt nicht erreicht");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const double one = TapToFirstPage(world, w);
        if (one < 0) {
            state.SkipWithError("keine erste Seite");
            return;
        }
        ms.push_back(one);
        state.SetIterationTime(one / 1000.0);
    }
    state.counters["first_ms"] = ms.front();
    const std::vector<double> warm(ms.begin() + 1, ms.end());
    ReportTimes(state, warm, 95);
}

BENCHMARK(BM_FirstPage)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PagesTo40(benchmark::State &state)
{
    constexpr int kPages = 40;
    TillWorld world(*gServer);
    world.rights.LoadAccessRights({QStringLiteral("TVertragArtVerkaufFr")});
    world.form->resize(1024, 768);
    TVertragArtVerkaufFr *w = OpenDeviceStep(world);
    if (!w) {
        state.SkipWithError("Geräteschritt nicht erreicht");
        return;
    }
    std::vector<double> page1, page40;
    int asked = 0;
    int drawnWithPicture = 0;
    for (auto _ : state) {
        gServer->ClearLog();
        std::vector<double> gui;
        double busy = App()->busyMs;
        if (TapToFirstPage(world, w) < 0) {
            state.SkipWithError("keine erste Seite");
            return;
        }
        gui.push_back(App()->busyMs - busy);
        for (int page = 2; page <= kPages; ++page) {
            busy = App()->busyMs;
            App()->Task([&] {
                w->lvGeraete->scrollToBottom();
                w->lvGeraete->viewport()->repaint();
            });
            if (!PageIn(world, w, page * kPage)) {
                state.SkipWithError("Seite kam nicht");
                return;
            }
            App()->Task([&] { w->lvGeraete->viewport()->repaint(); });
            gui.push_back(App()->busyMs - busy);
        }
        page1.push_back(gui.front());
        page40.push_back(gui.back());
        // Pictures: only the rows a draw reached were asked for, each once.
        Until(world, [] { return TNewLoginF::WorkNames().isEmpty(); });
        asked = 0;
        for (const QJsonValue &entry : gServer->LogOf(QStringLiteral("GetImageStream")))
            asked += entry.toObject().value(QStringLiteral("params")).toArray().at(0).toString()
                     == QLatin1String("2");
        drawnWithPicture = 0;
        for (int i = 0; i < Rows(w); ++i)
            if (w->lvGeraete->ItemData(i, QStringLiteral("img_loaded")).toBool()
                && !w->lvGeraete->ItemData(i, QStringLiteral("img")).toString().isEmpty())
                ++drawnWithPicture;
        state.counters["rows"] = Rows(w);
    }
    state.counters["page1_gui_ms"] = Percentile(page1, 50);
    state.counters["page40_gui_ms"] = Percentile(page40, 50);
    state.counters["page40_to_page1"] = Percentile(page40, 50) / Percentile(page1, 50);
    state.counters["pictures_asked"] = asked;
    state.counters["pictures_of_drawn_rows"] = drawnWithPicture;
}

BENCHMARK(BM_PagesTo40)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    if (!MakeDevices(server.DatabaseFile())) {
        std::fprintf(stderr, "Geräte des Benchmarks nicht angelegt\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
