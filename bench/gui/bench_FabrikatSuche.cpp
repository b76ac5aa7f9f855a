// The make search over 10,000 makes on the loopback reference server, offscreen: from Enter to
// the first page painted, then scrolled to the end page by page. Reported: Enter to first paint,
// the fill time (page into the table and the grid, columns sized) of page 1, of the last page
// and their ratio, and the median fill. Paging appends and sizes only the new rows, so the last
// page should fill about as fast as the first. Argument 0: the make search as it is (its one
// column stretched); 1: with the columns sized to their values on every page.

#include "../tests/gui/framework/ScreenWorld.h"

#include "gui/blocks/search/FabrikatSucheFr.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ServedBench.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMakes = 10000;
QString gAddress;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The make search with a stopwatch on each page: from the grid fill's first question (the
// ignored fields) to the hook after the page.
class TTimedSuche : public TFabrikatSucheFr
{
public:
    using TFabrikatSucheFr::TFabrikatSucheFr;
    std::vector<double> fills;
    int pages = 0;

protected:
    QStringList IgnoreFields() override
    {
        fstart = Clock::now();
        return {};
    }
    void DoAfterResultSet() override
    {
        fills.push_back(Ms(Clock::now() - fstart));
        ++pages;
    }

private:
    Clock::time_point fstart;
};

void BM_FabrikatSucheScrollToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        ScreenWorld world;
        DSCall caller(gAddress, TRefServer::kWebUser, TRefServer::kWebPassword,
                      QStringLiteral("anna"), QStringLiteral("anna123"), QString(), false);
        TServicesFr::initservices(&caller);
        world.mainForm.resize(1024, 768);
        auto *frame = new TTimedSuche(&world.mainForm);
        frame->setGeometry(0, TestMainForm::kTopBarHeight, 1024, 768 - TestMainForm::kTopBarHeight);
        if (state.range(0) == 1) {
            // As a grid with several columns: every page sizes the columns to their values.
            frame->gridData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
            frame->gridData->SetAutoSizeCols(true);
        }
        frame->show();
        frame->Init(QString());
        if (!QTest::qWaitFor([&] { return frame->cmbKriterium->count() > 0; }, 30000)) {
            state.SkipWithError("the search criteria did not arrive");
            delete frame;
            TServicesFr::initservices(nullptr);
            return;
        }

        const auto enter = Clock::now();
        QTest::keyClick(frame->editSearch, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return frame->pages == 1; }, 30000)) {
            state.SkipWithError("the first page did not arrive");
            delete frame;
            TServicesFr::initservices(nullptr);
            return;
        }
        frame->gridData->viewport()->repaint();
        const double firstPaint = Ms(Clock::now() - enter);

        while (!frame->gridData->GetAllLoaded()) {
            const int before = frame->pages;
            frame->gridData->scrollToBottom();
            frame->gridData->viewport()->repaint();
            if (!QTest::qWaitFor([&] { return frame->pages > before; }, 30000))
                break;
        }
        std::vector<double> sorted = frame->fills;
        std::sort(sorted.begin(), sorted.end());
        state.counters["rows"] = frame->VirtualTable1.RecordCount();
        state.counters["pages"] = frame->pages;
        state.counters["enter_to_first_paint_ms"] = firstPaint;
        state.counters["fill_page1_ms"] = frame->fills.front();
        state.counters["fill_last_page_ms"] = frame->fills.back();
        state.counters["fill_median_ms"] = sorted[sorted.size() / 2];
        state.counters["last_to_first_fill"] = frame->fills.back() / frame->fills.front();
        delete frame;
        TServicesFr::initservices(nullptr);
    }
}
BENCHMARK(BM_FabrikatSucheScrollToEnd)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

// The sample store with its makes replaced by kMakes made-up ones.
bool MakeDatabase(const QString &db)
{
    {
        QProcess first;
        if (ServedBench::StartServer(first, db) == 0)
            return false;
        first.kill();
        first.waitForFinished();
    }
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "makes");
        sql.setDatabaseName(db);
        if (!sql.open())
            return false;
        QSqlQuery q(sql);
        q.exec(QStringLiteral("DELETE FROM fabrikat"));
        sql.transaction();
        q.prepare(QStringLiteral("INSERT INTO fabrikat (fabrikatnr, fabrikat) VALUES (?, ?)"));
        for (int i = 1; i <= kMakes; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Marke %1 Technik").arg(i, 5, 10, QLatin1Char('0')));
            if (!q.exec())
                return false;
        }
        sql.commit();
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("makes"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return ServedBench::Run(argc, argv, MakeDatabase, gAddress);
}
