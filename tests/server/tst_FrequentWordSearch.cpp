#include "api/ClientModule2.h"
#include "platform/MemTable.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/OutsideChange.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// A word that a twelfth of a large catalogue contains, sorted where its matches come last
// (cables by price, highest first): reading the catalogue in that order runs out of its allowed
// work, and the server reads every match instead, in parts at once, from its key index where the
// text test and the sort need nothing else, else from the article rows. Whichever way, the pages
// must be those a plain reading of the whole catalogue gives, also on a catalogue made by an
// older version without the key index.
class tst_FrequentWordSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void pagesAreThoseOfAPlainReading();

private:
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

// Large enough that "Kabel" (a twelfth) counts as frequent and the cheapest group's walk from
// the dearest article runs out.
constexpr qint64 kCatalogueArticles = 100000;

struct Case
{
    const char *name;
    const char *kriterium; // empty: description, make or number
    std::vector<std::pair<TArtikelOrderByField, bool>> orderby;
    const char *condition; // the plain reading's, of :text (the word between %)
    const char *order;     // the plain reading's, before the article number
};

const Case kCases[] = {
        {"price, highest first",
         "",
         {{TArtikelOrderByField::aobbrutto, true}},
         "artbez LIKE :text OR fabrikat LIKE :text",
         "brutto DESC"},
        {"margin, highest first",
         "",
         {{TArtikelOrderByField::aobdb, true}},
         "artbez LIKE :text OR fabrikat LIKE :text",
         "round(brutto / 1.19 - epreis, 2) DESC"},
        {"make, then price",
         "",
         {{TArtikelOrderByField::aobfabrikat, false}, {TArtikelOrderByField::aobbrutto, true}},
         "artbez LIKE :text OR fabrikat LIKE :text",
         "fabrikat, brutto DESC"},
        {"description criterion",
         "artbez",
         {{TArtikelOrderByField::aobbrutto, true}},
         "artbez LIKE :text",
         "brutto DESC"},
        // Colour is not in the key index: the parts read the article rows.
        {"colour",
         "",
         {{TArtikelOrderByField::aobfarbe, false}},
         "artbez LIKE :text OR fabrikat LIKE :text",
         "farbe"},
};

// The article numbers of one page of the search.
QList<int> SearchedPage(TClientModule2 &module, const Case &c, int pagelength, int page)
{
    TArtikelOrderBy orderby;
    for (const auto &[field, desc] : c.orderby)
        orderby.Add(field, desc);
    bool more = false;
    std::unique_ptr<MemTable> rows = module.GetSearchArtikelMethodsDMClient()->SearchArtikel(
            QLatin1String(c.kriterium), QStringLiteral("Kabel"), nullptr, nullptr, &orderby,
            pagelength, page, more);
    QList<int> numbers;
    for (rows->First(); !rows->Eof(); rows->Next())
        numbers << rows->FieldByName(QStringLiteral("artnr")).AsInteger();
    return numbers;
}

// The same page read plainly from the file: every article tested, all sorted.
QList<int> PlainPage(const QString &file, const Case &c, int pagelength, int page)
{
    QList<int> numbers;
    {
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        const bool done
                = db.open()
                  && q.prepare(QStringLiteral("SELECT artnr FROM artikel WHERE %1 ORDER BY "
                                              "%2, artnr LIMIT :length OFFSET :skip")
                                       .arg(QLatin1String(c.condition), QLatin1String(c.order)));
        q.bindValue(QStringLiteral(":text"), QStringLiteral("%Kabel%"));
        q.bindValue(QStringLiteral(":length"), pagelength);
        q.bindValue(QStringLiteral(":skip"), (page - 1) * pagelength);
        if (done && q.exec())
            while (q.next())
                numbers << q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    return numbers;
}

} // namespace

void tst_FrequentWordSearch::initTestCase()
{
    TRefServer::Options options;
    options.catalogueArticles = kCatalogueArticles;
    fserver = std::make_unique<TRefServer>(options);
    fmodule = LoggedOnModule(*fserver);
    QVERIFY(fmodule);
}

void tst_FrequentWordSearch::cleanupTestCase()
{
    fmodule.reset();
    fserver.reset();
}

void tst_FrequentWordSearch::pagesAreThoseOfAPlainReading()
{
    const QString file = fserver->DatabaseFile();
    const auto compareAll = [&](const char *catalogue) {
        for (const Case &c : kCases)
            for (const auto &[pagelength, page] : {std::pair{200, 1}, {200, 3}, {15, 7}}) {
                const QList<int> expected = PlainPage(file, c, pagelength, page);
                QCOMPARE(expected.size(), pagelength);
                const QList<int> searched = SearchedPage(*fmodule, c, pagelength, page);
                QVERIFY2(searched == expected,
                         qPrintable(QStringLiteral("%1, %2: page %3 of %4")
                                            .arg(QLatin1String(catalogue), QLatin1String(c.name))
                                            .arg(page)
                                            .arg(pagelength)));
            }
    };
    compareAll("key index");
    QVERIFY(ChangeFromOutside(file, QStringLiteral("DROP INDEX artikel_treffer")));
    compareAll("without key index");
}

VELKORA_TEST_GUILESS_MAIN(tst_FrequentWordSearch)
#include "tst_FrequentWordSearch.moc"
