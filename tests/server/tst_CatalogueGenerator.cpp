#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "platform/MemTable.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

// The catalogue generator, and the server started on what it made: the articles and codes it
// serves, and the article search over a catalogue large enough that frequent words take the
// search's other way through its indexes.
class tst_CatalogueGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void articlesAndCodesAreSound();
    void searchFindsEachMatchOnceInOrder_data();
    void searchFindsEachMatchOnceInOrder();
    void salesBlocksDelistingsAndRunOutOrdersVary();
    void resultRowsCarryServedPictures();
    void existingFileIsLeftAlone();

private:
    QTemporaryDir fdir;
    QString fdb;
    QProcess fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

constexpr int kArticles = 20000;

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
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll")
                                    .arg(QString::fromLatin1(line.mid(10))),
                            QStringLiteral("webuser"), QStringLiteral("secret"));
    int usernr = 0;
    double auslist = 0;
    QVERIFY(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                    usernr, auslist));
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

QTEST_GUILESS_MAIN(tst_CatalogueGenerator)
#include "tst_CatalogueGenerator.moc"
