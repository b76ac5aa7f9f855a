// The customer search and the customer record over 200,000 generated customers on the loopback
// reference server, offscreen, through the farm. Reported per query (a frequent name prefix, a
// rare name, a customer number, a postcode): Enter to the first page painted as median and p95;
// for the frequent prefix the GUI work (page into the table, grid and list) of page 1 and of
// page 20 as the grid's last row is drawn; and the record's Init to its master data shown.

#include "../tests/gui/framework/ScreenWorld.h"

#include "app/customers/KundenDetailFr.h"
#include "app/customers/KundenSucheFr.h"
#include "services/DSCall.h"
#include "support/RefServer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include "ServedBench.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCustomers = 200000;
QString gAddress;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The search with a stopwatch on each page's GUI work.
class TTimedSuche : public TKundenSucheFr
{
public:
    using TKundenSucheFr::TKundenSucheFr;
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
        TKundenSucheFr::DoAfterResultSet();
        fills.push_back(Ms(Clock::now() - fstart));
        ++pages;
    }

private:
    Clock::time_point fstart;
};

struct TWorld
{
    ScreenWorld world;
    DSCall caller{gAddress,
                  TRefServer::kWebUser,
                  TRefServer::kWebPassword,
                  QStringLiteral("anna"),
                  QStringLiteral("anna123"),
                  QString(),
                  false};
    TWorld()
    {
        TServicesFr::initservices(&caller);
        world.mainForm.resize(1024, 768);
    }
    ~TWorld() { TServicesFr::initservices(nullptr); }
};

// Argument: 0 frequent name prefix, 1 rare name, 2 customer number, 3 postcode.
void BM_KundenSucheEnterToFirstPaint(benchmark::State &state)
{
    static const char *const texts[] = {"Mü", "Quastenberg", "20451", "24103"};
    // The sample's criteria in the server's order: name, number, town, postcode, ...
    static const int criteria[] = {0, 0, 1, 3};
    TWorld w;
    auto *frame = new TTimedSuche(&w.world.mainForm);
    frame->setGeometry(0, TestMainForm::kTopBarHeight, 1024, 768 - TestMainForm::kTopBarHeight);
    frame->SetDetailOnSelect(false);
    frame->show();
    frame->Init(QString());
    if (!QTest::qWaitFor([&] { return frame->cmbKriterium->count() > 0; }, 30000)) {
        state.SkipWithError("the search criteria did not arrive");
        delete frame;
        return;
    }
    frame->cmbKriterium->setCurrentIndex(criteria[state.range(0)]);
    frame->editSearch->setText(QString::fromUtf8(texts[state.range(0)]));
    std::vector<double> times;
    for (auto _ : state) {
        const int before = frame->pages;
        const auto enter = Clock::now();
        QTest::keyClick(frame->editSearch, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return frame->pages > before; }, 30000)) {
            state.SkipWithError("no page arrived");
            break;
        }
        frame->gridData->viewport()->repaint();
        times.push_back(Ms(Clock::now() - enter));
    }
    state.counters["rows"] = frame->VirtualTable1.RecordCount();
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
    delete frame;
}
BENCHMARK(BM_KundenSucheEnterToFirstPaint)
        ->DenseRange(0, 3)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

// The frequent prefix scrolled to page 20: the GUI work of page 20 against page 1.
void BM_KundenSuchePage20(benchmark::State &state)
{
    for (auto _ : state) {
        TWorld w;
        auto *frame = new TTimedSuche(&w.world.mainForm);
        frame->setGeometry(0, TestMainForm::kTopBarHeight, 1024, 768 - TestMainForm::kTopBarHeight);
        frame->SetDetailOnSelect(false);
        frame->show();
        frame->Init(QStringLiteral("M"));
        if (!QTest::qWaitFor([&] { return frame->pages == 1; }, 30000)) {
            state.SkipWithError("the first page did not arrive");
            delete frame;
            return;
        }
        while (frame->pages < 20 && !frame->gridData->GetAllLoaded()) {
            const int before = frame->pages;
            frame->gridData->scrollToBottom();
            frame->gridData->viewport()->repaint();
            if (!QTest::qWaitFor([&] { return frame->pages > before; }, 30000))
                break;
        }
        state.counters["pages"] = frame->pages;
        state.counters["gui_page1_ms"] = frame->fills.front();
        state.counters["gui_last_page_ms"] = frame->fills.back();
        state.counters["last_to_first"] = frame->fills.back() / frame->fills.front();
        delete frame;
    }
}
BENCHMARK(BM_KundenSuchePage20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The record: Init to the master data in the editors.
void BM_KundenDetailInit(benchmark::State &state)
{
    TWorld w;
    std::vector<double> times;
    int kundnr = 20001;
    for (auto _ : state) {
        auto *record = new TKundenDetailFr(&w.world.mainForm);
        record->setGeometry(0, TestMainForm::kTopBarHeight, 1024,
                            768 - TestMainForm::kTopBarHeight);
        record->show();
        const auto start = Clock::now();
        record->Init(kundnr, 0);
        const QString expected = QString::number(kundnr);
        if (!QTest::qWaitFor([&] { return record->lblKundNr->text() == expected; }, 30000)) {
            state.SkipWithError("the record did not arrive");
            delete record;
            break;
        }
        record->repaint();
        times.push_back(Ms(Clock::now() - start));
        kundnr += 997;
        delete record;
    }
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_KundenDetailInit)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

bool MakeDatabase(const QString &db)
{
    return QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                             {QStringLiteral("--generate-customers"), QString::number(kCustomers),
                              QStringLiteral("--db"), db})
           == 0;
}

} // namespace

int main(int argc, char **argv)
{
    return ServedBench::Run(argc, argv, MakeDatabase, gAddress);
}
