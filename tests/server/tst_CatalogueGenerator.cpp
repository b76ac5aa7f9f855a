#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/FeatureSearchShared.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/OutsideChange.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <set>

// The catalogue generator, and the server started on what it made: the articles and codes it
// serves, and the article search over a catalogue large enough that frequent words take the
// search's other way through its indexes, and the feature search over the generated properties.
class tst_CatalogueGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void articlesAndCodesAreSound();
    void searchFindsEachMatchOnceInOrder_data();
    void searchFindsEachMatchOnceInOrder();
    void everyGroupNarrowsByItsFeatures();
    void salesBlocksDelistingsAndRunOutOrdersVary();
    void resultRowsCarryServedPictures();
    void existingFileIsLeftAlone();
    void salesGroupStatisticsAreTheSearchedArticles();
    void salesGroupRanksAgreeWithTheArticleRow();
    void keptGroupFiguresFollowChanges();
    void featureCountsFollowEveryChange();
    void tillKeysStayOnTheNewArticles();

private:
    QTemporaryDir fdir;
    QString fdb;
    QProcess fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

constexpr int kArticles = 20000;
// The goods group with sales the generator makes, and the articles it takes.
constexpr int kSalesGroup = 1223, kSalesGroupSize = 2000;
constexpr int kAllRows = 2147483647;

int Generate(const QString &db, const QString &count)
{
    return QProcess::execute(
            QStringLiteral(VELKORA_REFSERVER_PATH),
            {QStringLiteral("--generate-catalogue"), count, QStringLiteral("--db"), db});
}

bool ValidEan13(const QString &ean)
{
    if (ean.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        if (!ean.at(i).isDigit())
            return false;
        sum += ean.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    return sum % 10 == 0;
}

} // namespace

void tst_CatalogueGenerator::initTestCase()
{
    fdb = fdir.filePath(QStringLiteral("katalog.db"));
    QCOMPARE(Generate(fdb, QString::number(kArticles)), 0);
    fserver.start(QStringLiteral(VELKORA_REFSERVER_PATH),
                  {QStringLiteral("--db"), fdb, QStringLiteral("--port"), QStringLiteral("0")});
    QByteArray line;
    while (!line.startsWith("LISTENING ") && fserver.waitForReadyRead(30000))
        line = fserver.readLine().trimmed();
    QVERIFY2(line.startsWith("LISTENING "), "the server does not start on the catalogue");
    fmodule = LoggedOnModule(QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll")
                                     .arg(QString::fromLatin1(line.mid(10))));
    QVERIFY(fmodule);
}

void tst_CatalogueGenerator::cleanupTestCase()
{
    fmodule.reset();
    fserver.kill();
    fserver.waitForFinished();
}

void tst_CatalogueGenerator::articlesAndCodesAreSound()
{
    TInventurMethodsDMClient *inv = fmodule->GetInventurMethodsDMClient();
    auto articles = inv->ArtStamm();
    QCOMPARE(articles->RecordCount(), kArticles);
    std::set<QString> names;
    for (articles->First(); !articles->Eof(); articles->Next()) {
        const QString ean = articles->FieldByName("ean").AsString();
        QVERIFY2(ValidEan13(ean), qPrintable(ean));
        QVERIFY(!articles->FieldByName("fabrikat").AsString().isEmpty());
        names.insert(articles->FieldByName("artbez").AsString());
    }
    // Names differ enough to tell articles apart in a list.
    QVERIFY(names.size() > size_t(kArticles * 9 / 10));

    auto codes = inv->EANNummern();
    QCOMPARE(codes->RecordCount(), kArticles + kArticles / 10);
    for (codes->First(); !codes->Eof(); codes->Next())
        QVERIFY2(ValidEan13(codes->FieldByName("ean").AsString()),
                 qPrintable(codes->FieldByName("ean").AsString()));

    // A scanned second code finds its article.
    QVERIFY(codes->Locate("haupt", QVariantList{false}));
    int artnr = 0;
    bool sernr = false;
    QString found;
    QVERIFY(inv->SearchEAN(codes->FieldByName("ean").AsString(), artnr, sernr, found));
    QCOMPARE(artnr, codes->FieldByName("artnr").AsInteger());
}

void tst_CatalogueGenerator::searchFindsEachMatchOnceInOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("frequent") << "er "; // about a third of the catalogue
    QTest::newRow("rare") << "Kabel";   // two groups of 24
}

void tst_CatalogueGenerator::searchFindsEachMatchOnceInOrder()
{
    QFETCH(QString, text);
    // What a plain substring test over every article finds.
    auto articles = fmodule->GetInventurMethodsDMClient()->ArtStamm();
    std::set<int> expected;
    for (articles->First(); !articles->Eof(); articles->Next())
        if (articles->FieldByName("artbez").AsString().contains(text, Qt::CaseInsensitive)
            || articles->FieldByName("fabrikat").AsString().contains(text, Qt::CaseInsensitive))
            expected.insert(articles->FieldByName("artnr").AsInteger());
    QVERIFY(expected.size() > 1000);

    TArtikelOrderBy orderby;
    orderby.Add(TArtikelOrderByField::aobbrutto, true);
    std::set<int> seen;
    double last = 1e300;
    bool more = true;
    for (int page = 1; more; ++page) {
        auto t = fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                QString(), text, nullptr, nullptr, &orderby, 200, page, more);
        for (t->First(); !t->Eof(); t->Next()) {
            QVERIFY(seen.insert(t->FieldByName("artnr").AsInteger()).second);
            QVERIFY(t->FieldByName("brutto").AsFloat() <= last);
            last = t->FieldByName("brutto").AsFloat();
        }
    }
    QVERIFY(seen == expected);
}

void tst_CatalogueGenerator::everyGroupNarrowsByItsFeatures()
{
    TClientModule2 &m = *fmodule;
    // The sample's 24 electronics goods groups (1111 ... 3222) that the articles are spread over,
    // and the group the catalogue's last articles move to for their sales.
    std::vector<int> groups;
    for (int area = 1; area <= 3; ++area)
        for (int upper = 1; upper <= 2; ++upper)
            for (int sub = 1; sub <= 2; ++sub)
                for (int goods = 1; goods <= 2; ++goods)
                    groups.push_back(area * 1000 + upper * 100 + sub * 10 + goods);
    groups.push_back(1223);
    const auto search = [&](int group, const TFeatureSearchCommandWrapper *commands,
                            std::unique_ptr<TFeatureSearchResult> &features) {
        bool more = false;
        auto rows = m.GetSearchArtikelMethodsDMClient()->FeatureSearch(
                commands, 4, group, nullptr, nullptr, nullptr, nullptr, 5000, 1, more, features);
        return rows->RecordCount();
    };
    for (const int group : groups) {
        std::unique_ptr<TFeatureSearchResult> features;
        const int articles = search(group, nullptr, features);
        QVERIFY2(articles > 700, qPrintable(QString::number(group)));
        QVERIFY(features);
        const auto &left = features->LeftFeatures->Values;
        QVERIFY2(left.size() >= 3 && left.size() <= 6, qPrintable(QString::number(group)));
        QCOMPARE(features->TopFeatures->Values.size(), size_t(2));
        // Every article holds a value of each feature, and the values differ within the group.
        for (const auto &f : left) {
            const QString where = QStringLiteral("%1/%2").arg(group).arg(f->id);
            if (f->typ == TOptionTyp::otSlider) {
                QVERIFY2(f->Min < f->Max, qPrintable(where));
                QCOMPARE(f->options->Items.at(0)->count, articles);
                continue;
            }
            int sum = 0;
            for (const auto &o : f->options->Items)
                sum += o->count;
            QVERIFY2(sum == articles && f->options->Items.size() >= 2, qPrintable(where));
        }
        // The first option of the first top feature narrows the group to its count.
        const TFeature &top = *features->TopFeatures->Values.front();
        TFeatureSearchCommandWrapper commands;
        auto command = std::make_unique<TFeatureSearchCommand>();
        command->featureid = top.id;
        command->optionid = top.options->Items.front()->id;
        commands.fCommands.push_back(std::move(command));
        std::unique_ptr<TFeatureSearchResult> narrowed;
        const int left1 = search(group, &commands, narrowed);
        QCOMPARE(left1, top.options->Items.front()->count);
        QVERIFY(left1 < articles);
    }
}

void tst_CatalogueGenerator::salesBlocksDelistingsAndRunOutOrdersVary()
{
    // The search's columns for the first 2,000 articles, as the search screen reads them.
    TSearchArtikelSpecialFields pars;
    for (int artnr = 100001; artnr <= 102000; ++artnr)
        pars.AddArtnr(artnr);
    TArtikelOrderBy orderby;
    orderby.Add(TArtikelOrderByField::aobArtnr, false);
    const double today = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    int rows = 0, blocked = 0, delistedPast = 0, delistedComing = 0;
    std::set<int> runOutOrders;
    bool more = true;
    for (int page = 1; more; ++page) {
        auto t = fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel2(
                &pars, nullptr, &orderby, 200, page, more);
        for (t->First(); !t->Eof(); t->Next()) {
            ++rows;
            blocked += t->FieldByName("verkaufsperre").AsBoolean() ? 1 : 0;
            runOutOrders.insert(t->FieldByName("anzahl").AsInteger());
            const MemField &auslist = t->FieldByName("auslist_dat");
            if (!auslist.IsNull())
                ++(auslist.AsFloat() <= today ? delistedPast : delistedComing);
        }
    }
    QCOMPARE(rows, 2000);
    // A few of each, never most: the search must stay usable on the generated catalogue.
    QVERIFY2(blocked >= 2 && blocked <= 20, qPrintable(QString::number(blocked)));
    QVERIFY2(delistedPast >= 2 && delistedPast <= 40, qPrintable(QString::number(delistedPast)));
    QVERIFY2(delistedComing >= 2 && delistedComing <= 40,
             qPrintable(QString::number(delistedComing)));
    QCOMPARE(runOutOrders, std::set<int>({0, 1, 3}));
}

void tst_CatalogueGenerator::resultRowsCarryServedPictures()
{
    bool more = false;
    auto t = fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel(
            QString(), QStringLiteral("er "), nullptr, nullptr, nullptr, 200, 1, more);
    QCOMPARE(t->RecordCount(), 200);
    std::set<QString> ids;
    int without = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        const QString id = t->FieldByName("imageid").AsString();
        if (id.isEmpty())
            ++without;
        else
            ids.insert(id);
    }
    // Most rows show one of the shared pictures, some none.
    QVERIFY2(without > 0 && without < 60, qPrintable(QString::number(without)));
    QVERIFY(ids.size() > 10);
    for (const QString &id : ids)
        QVERIFY2(!fmodule->GetFileMethodsDMClient()->GetImageStream(id).isEmpty(), qPrintable(id));
}

void tst_CatalogueGenerator::existingFileIsLeftAlone()
{
    const QString other = fdir.filePath(QStringLiteral("vorhanden.db"));
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("nicht überschreiben");
    f.close();
    QVERIFY(Generate(other, QStringLiteral("10")) != 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("nicht überschreiben"));

    const QString fresh = fdir.filePath(QStringLiteral("neu.db"));
    QVERIFY(Generate(fresh, QStringLiteral("viele")) != 0);
    QVERIFY(Generate(fresh, QStringLiteral("0")) != 0);
    QVERIFY(!QFile::exists(fresh));
}

void tst_CatalogueGenerator::salesGroupStatisticsAreTheSearchedArticles()
{
    // The group as the search lists it, page by page.
    TSearchArtikelSpecialFields pars;
    pars.Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, kSalesGroup);
    std::set<int> searched;
    bool more = true;
    for (int page = 1; more; ++page) {
        auto t = fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel2(&pars, nullptr, nullptr,
                                                                            200, page, more);
        for (t->First(); !t->Eof(); t->Next())
            searched.insert(t->FieldByName("artnr").AsInteger());
    }
    QCOMPARE(int(searched.size()), kSalesGroupSize);

    // Every statistic of the group (90 days, every branch) lists the same articles, each once,
    // in the order asked for; a filter keeps only the articles with its figure.
    TAuswertungMethodsDMClient *stats = fmodule->GetAuswertungMethodsDMClient();
    const char *const orderField[] = {"brutto", "numsatz", "menge", "lbalter"};
    for (int orderby = 0; orderby < 4; ++orderby) {
        auto t = stats->Artikelstatistiken(4, kSalesGroup, kAllRows, 0, 3, orderby);
        std::set<int> listed;
        double last = 1e300;
        for (t->First(); !t->Eof(); t->Next()) {
            QVERIFY(listed.insert(t->FieldByName("artnr").AsInteger()).second);
            const double value = t->FieldByName(orderField[orderby]).AsFloat();
            QVERIFY2(value <= last, orderField[orderby]);
            last = value;
        }
        QVERIFY(listed == searched);
    }
    const char *const filterField[] = {"numsatz", "bestand", "verfbestand", "menge", "bestand"};
    for (int filter = 0; filter < 5; ++filter) {
        bool flags[5] = {};
        flags[filter] = true;
        auto t = stats->ArtikelstatistikenFilter(4, kSalesGroup, kAllRows, 0, 3, 0, flags[0],
                                                 flags[1], flags[2], flags[3], flags[4]);
        // Nine in ten articles sold; about one in eight has no stock.
        QVERIFY2(t->RecordCount() > kSalesGroupSize / 2 && t->RecordCount() < kSalesGroupSize,
                 filterField[filter]);
        for (t->First(); !t->Eof(); t->Next())
            QVERIFY2(t->FieldByName(filterField[filter]).AsFloat() > 0, filterField[filter]);
    }
    QCOMPARE(stats->Artikelstatistiken(4, kSalesGroup, 5, 0, 3, 0)->RecordCount(), 5);
}

void tst_CatalogueGenerator::salesGroupRanksAgreeWithTheArticleRow()
{
    // The best and the worst seller by quantity, one from the middle and one without sales.
    TAuswertungMethodsDMClient *stats = fmodule->GetAuswertungMethodsDMClient();
    auto byMenge = stats->Artikelstatistiken(4, kSalesGroup, kAllRows, 1, 3, 2);
    QCOMPARE(byMenge->RecordCount(), kSalesGroupSize);
    QList<int> artnrs;
    for (int recno : {1, kSalesGroupSize / 2, kSalesGroupSize}) {
        byMenge->SetRecNo(recno);
        artnrs << byMenge->FieldByName("artnr").AsInteger();
    }
    byMenge->SetRecNo(kSalesGroupSize);
    QCOMPARE(byMenge->FieldByName("menge").AsFloat(), 0.0);

    auto quintile = [](const MemTable &t, const char *rang, const char *anzahl) {
        const int n = t.FieldByName(anzahl).AsInteger();
        const int rank = t.FieldByName(rang).AsInteger();
        return std::max(1, int((double(rank * 100) / n + 19.9) / 20.0));
    };
    for (int artnr : artnrs) {
        // The goods group over 90 days in branch 1, the card's first statistics group.
        auto ranks = stats->RangListen(artnr, 1, 3, 3, 1000000, 1);
        QCOMPARE(ranks->FieldByName("qrang_m").AsInteger(), kSalesGroupSize);
        QCOMPARE(ranks->FieldByName("bezeichnung").AsString(),
                 QStringLiteral("True-Wireless-Kopfhörer"));
        const auto list = TIntegerArray::CreateFrom({artnr});
        auto row = fmodule->GetArtikelMethodsDMClient()->ArtikelDataSetFiliale(list.get(), 1);
        QCOMPARE(row->FieldByName("qrohertrag").AsInteger(), quintile(*ranks, "rang_r", "qrang_r"));
        QCOMPARE(row->FieldByName("qdb").AsInteger(), quintile(*ranks, "rang_db", "qrang_db"));

        auto strength = stats->ArtikelRStaerkeUmsatzanteilGesamtanzahl(artnr, 0, 1, 3, 3);
        QCOMPARE(strength->FieldByName("rang").AsInteger(),
                 ranks->FieldByName("rang_u").AsInteger());
        QCOMPARE(strength->FieldByName("gesamtanzahl").AsInteger(), kSalesGroupSize);
    }

    // The article without sales: no reach (its stock would last for ever), no sell-through.
    double umschlag = -1;
    std::unique_ptr<TNullableDouble> reichweite;
    stats->LagerumschlagReichweite(artnrs.last(), 0, 1, 3, umschlag, reichweite);
    QVERIFY(reichweite && reichweite->fisnull);
    QCOMPARE(stats->Abverkaufsquote(artnrs.last(), 0, 1, 3), 0.0);
}

void tst_CatalogueGenerator::keptGroupFiguresFollowChanges()
{
    // The group's statistics, the sales ranking and the group's size are kept between calls while
    // the data stays unchanged (a card swiping through the group asks them for every article).
    // Another program moving the best seller out of the group changes all three.
    TAuswertungMethodsDMClient *stats = fmodule->GetAuswertungMethodsDMClient();
    const auto members = [&] {
        auto t = stats->Artikelstatistiken(4, kSalesGroup, kAllRows, 1, 3, 2);
        QList<int> artnrs;
        for (t->First(); !t->Eof(); t->Next())
            artnrs << t->FieldByName("artnr").AsInteger();
        return artnrs;
    };
    const QList<int> before = members();
    QCOMPARE(before.size(), kSalesGroupSize);
    const int best = before[0], second = before[1];
    auto ranks = stats->RangListen(second, 1, 3, 3, 1000000, 1);
    const int rankBefore = ranks->FieldByName("rang_m").AsInteger();
    QCOMPARE(ranks->FieldByName("qrang_m").AsInteger(), kSalesGroupSize);
    auto bestRanks = stats->RangListen(best, 1, 3, 3, 1000000, 1);
    // Ties share a rank: the second falls back by one only when the best sold more.
    const int aheadOfSecond = bestRanks->FieldByName("rang_m").AsInteger() < rankBefore ? 1 : 0;

    const QString move = QStringLiteral("UPDATE artikel SET gruppe = ? WHERE artnr = ?");
    QVERIFY(ChangeFromOutside(fdb, move, {kSalesGroup - 1, best}));
    const QList<int> after = members();
    QCOMPARE(after.size(), kSalesGroupSize - 1);
    QVERIFY(!after.contains(best));
    ranks = stats->RangListen(second, 1, 3, 3, 1000000, 1);
    QCOMPARE(ranks->FieldByName("qrang_m").AsInteger(), kSalesGroupSize - 1);
    QCOMPARE(ranks->FieldByName("rang_m").AsInteger(), rankBefore - aheadOfSecond);

    // Back where it was, for the tests after this one.
    QVERIFY(ChangeFromOutside(fdb, move, {kSalesGroup, best}));
    QCOMPARE(members(), before);
}

void tst_CatalogueGenerator::featureCountsFollowEveryChange()
{
    // The feature search counts each goods group's property values from a table the database's
    // triggers keep in step. After each change, in one transaction that is rolled back at the
    // end (the server serves the file meanwhile), the kept counts equal a fresh count.
    const QString name = QStringLiteral("counts");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fdb);
        QVERIFY(db.open());
        QSqlQuery q(db);
        const auto value = [&q](const QString &sql) {
            return q.exec(sql) && q.next() ? q.value(0) : QVariant();
        };
        const auto mismatches = [&] {
            return value(QStringLiteral(
                                 "WITH kept AS (SELECT gruppe, eigenschaftnr, wert, anzahl"
                                 " FROM featuresuche_zaehlung WHERE anzahl <> 0),"
                                 " fresh AS (SELECT a.gruppe, e.eigenschaftnr, e.wert, count(*)"
                                 " FROM artikel_eigenschaften e JOIN artikel a ON a.artnr = e.artnr"
                                 " GROUP BY 1, 2, 3)"
                                 " SELECT (SELECT count(*) FROM (SELECT * FROM kept EXCEPT"
                                 " SELECT * FROM fresh)) + (SELECT count(*) FROM (SELECT * FROM"
                                 " fresh EXCEPT SELECT * FROM kept))"))
                    .toInt();
        };
        QCOMPARE(mismatches(), 0);
        const int artnr
                = value(QStringLiteral("SELECT min(artnr) FROM artikel_eigenschaften")).toInt();
        const int feature = value(QStringLiteral("SELECT min(eigenschaftnr) FROM "
                                                 "artikel_eigenschaften WHERE artnr = %1")
                                          .arg(artnr))
                                    .toInt();
        const int other = value(QStringLiteral("SELECT min(gruppe) FROM artikel WHERE gruppe <> "
                                               "(SELECT gruppe FROM artikel WHERE artnr = %1)")
                                        .arg(artnr))
                                  .toInt();
        const int copy = value(QStringLiteral("SELECT max(artnr) + 1 FROM artikel")).toInt();
        const QString where
                = QStringLiteral("artnr = %1 AND eigenschaftnr = %2").arg(artnr).arg(feature);
        const QStringList steps{
                QStringLiteral("UPDATE artikel_eigenschaften SET wert = 'Prüfwert' WHERE ") + where,
                QStringLiteral("DELETE FROM artikel_eigenschaften WHERE ") + where,
                QStringLiteral("INSERT INTO artikel_eigenschaften VALUES (%1, %2, 'Neu')")
                        .arg(artnr)
                        .arg(feature),
                QStringLiteral("UPDATE artikel SET gruppe = %1 WHERE artnr = %2")
                        .arg(other)
                        .arg(artnr),
                // A new article whose properties come before it, then one without any.
                QStringLiteral("INSERT INTO artikel_eigenschaften SELECT %1, eigenschaftnr, wert"
                               " FROM artikel_eigenschaften WHERE artnr = %2")
                        .arg(copy)
                        .arg(artnr),
                QStringLiteral("CREATE TEMP TABLE neu AS SELECT * FROM artikel WHERE artnr = %1")
                        .arg(artnr),
                QStringLiteral("UPDATE neu SET artnr = %1").arg(copy),
                QStringLiteral("INSERT INTO artikel SELECT * FROM neu"),
                QStringLiteral("DELETE FROM artikel WHERE artnr = %1").arg(artnr),
        };
        QVERIFY(db.transaction());
        for (const QString &step : steps) {
            QVERIFY2(q.exec(step), qPrintable(step + QStringLiteral(": ") + q.lastError().text()));
            QVERIFY2(mismatches() == 0, qPrintable(step));
        }
        QVERIFY(db.rollback());
        QCOMPARE(mismatches(), 0);
    }
    QSqlDatabase::removeDatabase(name);
}

void tst_CatalogueGenerator::tillKeysStayOnTheNewArticles()
{
    // The till's keys are kept (a till without keys hides its basket); its article keys name
    // articles of the new catalogue, each a different one.
    int cols = 0, rows = 0;
    std::unique_ptr<TNullableInteger> main;
    auto keys = fmodule->GetVerkaufMethodsDMClient()->SuperkasseScheme(2, cols, rows, main);
    QVERIFY(keys->RecordCount() > 20);
    QCOMPARE(cols, 4);
    std::set<int> articles;
    int functions = 0;
    for (keys->First(); !keys->Eof(); keys->Next()) {
        if (!keys->FieldByName("aktion").IsNull())
            ++functions;
        if (keys->FieldByName("artnr").IsNull())
            continue;
        const int artnr = keys->FieldByName("artnr").AsInteger();
        QVERIFY2(artnr > 100000 && artnr <= 100000 + kArticles, qPrintable(QString::number(artnr)));
        QVERIFY(articles.insert(artnr).second);
    }
    QVERIFY(functions >= 20);
    QCOMPARE(articles.size(), size_t(4));
}

VELKORA_TEST_GUILESS_MAIN(tst_CatalogueGenerator)
#include "tst_CatalogueGenerator.moc"
