// The brand list of the article group browser for one business area of a generated catalogue
// whose 5,000 articles carry 5,000 different makes, on the loopback reference server, offscreen:
// from the brand tile's tap to the first paint of the filled list (one page of 5,000 makes).
// Target: under 0.5 s.

#include "../tests/gui/framework/ScreenWorld.h"

#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/pickers/ArtikelBaumNewFr.h"
#include "gui/components/ListView.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"

#include <QApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ServedBench.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kArticles = 5000;
QString gAddress;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_BrandListToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        ScreenWorld world;
        DSCall caller(gAddress, TRefServer::kWebUser, TRefServer::kWebPassword,
                      QStringLiteral("anna"), QStringLiteral("anna123"), QString(), false);
        TServicesFr::initservices(&caller);
        TArtikelSettingsDM settings;
        world.mainForm.resize(1024, 768);
        auto *frame = new TArtikelBaumNewFr(&world.mainForm);
        frame->setGeometry(0, TestMainForm::kTopBarHeight, 1024, 768 - TestMainForm::kTopBarHeight);
        frame->show();
        // The business area 1 chosen: its brands are the whole generated catalogue's.
        frame->fLevel = 1;
        frame->fID = 1;

        const auto tap = Clock::now();
        frame->RCOther->click();
        if (!QTest::qWaitFor([&] { return frame->lvFabrikat->ItemCount() >= kArticles; }, 30000)) {
            state.SkipWithError("the brand list did not fill in 30 s");
            delete frame;
            TServicesFr::initservices(nullptr);
            return;
        }
        frame->lvFabrikat->viewport()->repaint();
        state.counters["tap_to_first_paint_ms"] = Ms(Clock::now() - tap);
        state.counters["makes"] = frame->lvFabrikat->ItemCount();
        delete frame;
        TServicesFr::initservices(nullptr);
    }
}
BENCHMARK(BM_BrandListToFirstPaint)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A generated catalogue whose articles all belong to business area 1, each with a make of its
// own.
bool MakeDatabase(const QString &db)
{
    if (QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                          {QStringLiteral("--generate-catalogue"), QString::number(kArticles),
                           QStringLiteral("--db"), db})
        != 0)
        return false;
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "brands");
        sql.setDatabaseName(db);
        if (!sql.open())
            return false;
        QSqlQuery q(sql);
        if (!q.exec(QStringLiteral("UPDATE artikel SET gbereich = 1, fabrikat = printf('Marke "
                                   "%05d', artnr - 100000) WHERE artnr > 100000")))
            return false;
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("brands"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return ServedBench::Run(argc, argv, MakeDatabase, gAddress);
}
