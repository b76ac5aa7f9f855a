#include "api/ClientModule2.h"
#include "platform/MemTable.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

// Several clients read the reference server at once while another one saves: each reader gets
// the same complete pages one client alone gets, and a save is seen by every read that
// follows it, whichever database connection serves that read.
class tst_ParallelReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readersAndASaverAtOnce();
};

namespace {

struct Search
{
    const char *text;
    TArtikelOrderByField sort;
    bool desc;
};

// A frequent word sorted two ways, a make, and everything: all pages of each.
const Search kSearches[] = {
        {"Kabel", TArtikelOrderByField::aobbrutto, true},
        {"Kabel", TArtikelOrderByField::aobartbez, false},
        {"Samsung", TArtikelOrderByField::aobbrutto, false},
        {"", TArtikelOrderByField::aobArtnr, false},
};

// Every page of a search, as article numbers in page order, one list per page.
QList<QList<int>> Pages(TClientModule2 &module, const Search &s)
{
    TArtikelOrderBy orderby;
    orderby.Add(s.sort, s.desc);
    QList<QList<int>> pages;
    bool more = true;
    for (int page = 1; more && page <= 50; ++page) {
        std::unique_ptr<MemTable> rows = module.GetSearchArtikelMethodsDMClient()->SearchArtikel(
                QString(), QLatin1String(s.text), nullptr, nullptr, &orderby, 15, page, more);
        QList<int> numbers;
        for (rows->First(); !rows->Eof(); rows->Next())
            numbers << rows->FieldByName(QStringLiteral("artnr")).AsInteger();
        pages << numbers;
    }
    return pages;
}

// The first failure of any thread, so that a refused call fails the test instead of ending
// the process.
class Failures
{
public:
    template<class F>
    void Run(F f)
    {
        try {
            f();
        } catch (const std::exception &e) {
            std::lock_guard lock(fmutex);
            if (ffirst.isEmpty())
                ffirst = QString::fromUtf8(e.what());
        }
    }
    QString First()
    {
        std::lock_guard lock(fmutex);
        return ffirst;
    }

private:
    std::mutex fmutex;
    QString ffirst;
};

} // namespace

void tst_ParallelReads::readersAndASaverAtOnce()
{
    TRefServer server;
    QList<QList<QList<int>>> expected;
    {
        const auto alone = LoggedOnModule(server);
        QVERIFY(alone);
        for (const Search &s : kSearches) {
            expected << Pages(*alone, s);
            QVERIFY2(expected.last().size() > 1,
                     s.text); // more than one page, or paging is not tried
        }
    }

    constexpr int kReaders = 8;
    constexpr int kRounds = 3;
    constexpr int kSaves = 30;
    std::atomic<int> wrongPages{0};
    std::atomic<int> completeRounds{0};
    std::atomic<int> unseenSaves{0};
    std::atomic<int> saves{0};
    std::atomic<bool> failedLogon{false};
    std::latch start(kReaders + 1);
    Failures failures;
    std::vector<std::thread> threads;
    for (int r = 0; r < kReaders; ++r)
        threads.emplace_back([&, r] {
            const auto module = LoggedOnModule(server);
            start.arrive_and_wait();
            failures.Run([&] {
                if (!module) {
                    failedLogon = true;
                    return;
                }
                for (int round = 0; round < kRounds; ++round) {
                    for (size_t k = 0; k < std::size(kSearches); ++k) {
                        // The clients start at different searches, so different statements overlap.
                        const size_t i = (k + size_t(r)) % std::size(kSearches);
                        if (Pages(*module, kSearches[i]) != expected[qsizetype(i)])
                            ++wrongPages;
                    }
                    ++completeRounds;
                }
            });
        });
    threads.emplace_back([&] {
        const auto module = LoggedOnModule(server);
        start.arrive_and_wait();
        failures.Run([&] {
            if (!module) {
                failedLogon = true;
                return;
            }
            TArtikelMethodsDMClient *artikel = module->GetArtikelMethodsDMClient();
            for (int i = 0; i < kSaves; ++i) {
                const int nr = artikel->CreateMerkliste(QStringLiteral("Parallel %1").arg(i));
                artikel->AddToMerkliste(nr, 100001, i + 1, QStringLiteral("gleichzeitig"));
                ++saves;
                // Read right after the save, on whichever connection the server picks.
                const std::unique_ptr<MemTable> rows = artikel->MerklisteArtikel(nr);
                rows->First();
                if (rows->RecordCount() != 1
                    || rows->FieldByName(QStringLiteral("menge")).AsFloat() != double(i + 1))
                    ++unseenSaves;
            }
        });
    });
    for (std::thread &t : threads)
        t.join();

    QVERIFY(!failedLogon);
    QVERIFY2(failures.First().isEmpty(), qPrintable(failures.First()));
    QCOMPARE(completeRounds.load(), kReaders * kRounds);
    QCOMPARE(wrongPages.load(), 0);
    QCOMPARE(saves.load(), kSaves);
    QCOMPARE(unseenSaves.load(), 0);

    // A later client sees every saved list.
    const auto later = LoggedOnModule(server);
    QVERIFY(later);
    const std::unique_ptr<MemTable> lists = later->GetArtikelMethodsDMClient()->Merklisten();
    int parallel = 0;
    for (lists->First(); !lists->Eof(); lists->Next())
        parallel += lists->FieldByName(QStringLiteral("name"))
                            .AsString()
                            .startsWith(QStringLiteral("Parallel "));
    QCOMPARE(parallel, kSaves);
}

VELKORA_TEST_GUILESS_MAIN(tst_ParallelReads)
#include "tst_ParallelReads.moc"
