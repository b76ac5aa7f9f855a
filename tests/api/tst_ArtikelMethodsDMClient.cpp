#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/ArtikelDSShared.h"
#include "shared/BaseDSShared.h"
#include "shared/PropertyTreeDSShared.h"
#include "support/RefServer.h"

#include <QtTest>

// The article proxy against the reference server: the main read paths, writes that a later read
// shows, the guarded field update, an upload, a null object answer and an error.
class tst_ArtikelMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void articleRowsCarryTheColumnsScreensRead_data();
    void articleRowsCarryTheColumnsScreensRead();
    void stockPerBranchAndStore();
    void priceWritesShowInTheNextRead();
    void updateArtikelValueTakesOnlyListedFields_data();
    void updateArtikelValueTakesOnlyListedFields();
    void watchListAddChangeRemove();
    void labelsAndShelves();
    void uploadStoresASafeBaseName();
    void nullObjectAnswerAndUnknownArticle();
    void everyDeclarationFollowsTheVerbRule();

private:
    void LogOn();
    TArtikelMethodsDMClient *Api() { return fmodule->GetArtikelMethodsDMClient(); }
    static double Field(MemTable &t, const char *name) { return t.FieldByName(name).AsFloat(); }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_ArtikelMethodsDMClient::init()
{
    if (!fserver)
        fserver = std::make_unique<TRefServer>();
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    LogOn();
}

// Also after an expected error: the client then forgets its session.
void tst_ArtikelMethodsDMClient::LogOn()
{
    int usernr = 0, liste = 0, firma = 0;
    double auslist = 0;
    QVERIFY(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                    usernr, auslist));
    fmodule->GetLogonMethodsClient()->ChangeFilialeLager(1, 1, liste, firma);
}

void tst_ArtikelMethodsDMClient::cleanup()
{
    fmodule.reset();
}

void tst_ArtikelMethodsDMClient::articleRowsCarryTheColumnsScreensRead_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("ArtikelDataSet")
            << 0 << QStringList{"artnr",   "artbez",      "fabrikat", "ean",        "brutto",
                                "bestand", "verfbestand", "VPE",      "VPEPFLICHT", "sernrrequired",
                                "lbalter", "vm90",        "lieferant"};
    QTest::newRow("ArtikelInclDB") << 1 << QStringList{"db",           "dbinklverbesserung",
                                                       "rabattfaehig", "stockindicator",
                                                       "gruppenbez",   "AKFarbe"};
    QTest::newRow("ArtikelInclDBPreisliste")
            << 2
            << QStringList{"uvp", "nettoEK_BE", "vm7", "vm360", "drucknr", "nos", "bestellanf"};
}

void tst_ArtikelMethodsDMClient::articleRowsCarryTheColumnsScreensRead()
{
    QFETCH(int, method);
    QFETCH(QStringList, columns);
    const auto list = TIntegerArray::CreateFrom({100002, 100001, 999999});
    std::unique_ptr<MemTable> t = method == 0   ? Api()->ArtikelDataSet(list.get())
                                  : method == 1 ? Api()->ArtikelInclDB(list.get())
                                                : Api()->ArtikelInclDBPreisliste(list.get(), 2);
    // One row per known article, in the order asked; the unknown number gives none.
    QCOMPARE(t->RecordCount(), 2);
    t->First();
    QCOMPARE(t->FieldByName("artnr").AsInteger(), 100002);
    QCOMPARE(t->FieldByName("ean").AsString().size(), 13);
    for (const QString &c : columns)
        QVERIFY2(t->FindField(c) != nullptr, qPrintable(c));
    QVERIFY(Field(*t, "brutto") > 0);
}

void tst_ArtikelMethodsDMClient::stockPerBranchAndStore()
{
    auto stores = Api()->ArtikelLagerBestaende(100004);
    QCOMPARE(stores->RecordCount(), 4); // every store of the sample chain
    double total = 0;
    for (stores->First(); !stores->Eof(); stores->Next())
        total += Field(*stores, "bestand");
    auto branches = Api()->ArtikelFilialWerte(100004, 1);
    QCOMPARE(branches->RecordCount(), 3);
    double perBranch = 0;
    for (branches->First(); !branches->Eof(); branches->Next())
        perBranch += Field(*branches, "bestand");
    QCOMPARE(perBranch, total);

    // A correction books into the session's store and shows in the next read.
    const auto list = TIntegerArray::CreateFrom({100004});
    auto before = Api()->ArtikelDataSetFiliale(list.get(), 1);
    TStringArray none;
    Api()->SaveBestandKorrektur(100004, 1, 0, 3, QStringLiteral("Inventur"), &none);
    auto after = Api()->ArtikelDataSetFiliale(list.get(), 1);
    QCOMPARE(Field(*after, "bestand"), Field(*before, "bestand") + 3);
}

void tst_ArtikelMethodsDMClient::priceWritesShowInTheNextRead()
{
    Api()->ResetKopplung(100010, 2);
    Api()->UpdatePreis(100010, 2, 123.45);
    auto lists = Api()->ArtikelPreislisten(100010);
    QCOMPARE(lists->RecordCount(), 4);
    QVERIFY(lists->Locate("listennr", 2));
    QCOMPARE(Field(*lists, "brutto"), 123.45);
    QVERIFY(lists->FieldByName("aenderbar").AsBoolean());
    QCOMPARE(lists->FieldByName("zugrifftyp").AsInteger(), 3);

    std::unique_ptr<MemTable> listen, verkauf;
    Api()->Verkaufspreisentwicklung(100010, 1, nullptr, nullptr, listen, verkauf);
    QCOMPARE(listen->RecordCount(), 3);
    for (const char *c : {"von", "plwneunormalbrutto", "neuplwaktionsbruttodirekt", "plwneubrutto"})
        QVERIFY(listen->FindField(c));
    QVERIFY(verkauf->FindField("vdatum") && verkauf->FindField("brutto"));
}

void tst_ArtikelMethodsDMClient::updateArtikelValueTakesOnlyListedFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::newRow("brutto") << "brutto"
                            << "brutto";
    QTest::newRow("mbes") << "mbes"
                          << "meldebestand";
    QTest::newRow("vpe") << "vpe"
                         << "VPE";
    QTest::newRow("unlisted") << "listenek"
                              << "";
    QTest::newRow("sql in the name") << "brutto = 0; DELETE FROM artikel; --"
                                     << "";
    QTest::newRow("quoted") << "\"brutto\""
                            << "";
}

void tst_ArtikelMethodsDMClient::updateArtikelValueTakesOnlyListedFields()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    const auto list = TIntegerArray::CreateFrom({100020});
    if (column.isEmpty()) {
        try {
            Api()->UpdateArtikelValue(100020, field, 7);
            QFAIL("no error");
        } catch (const EDSRestProtocolError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("kann nicht geändert werden")));
        }
        LogOn();
        QCOMPARE(Api()->ArtikelDataSet(list.get())->RecordCount(), 1);
        return;
    }
    Api()->UpdateArtikelValue(100020, field, 7.5);
    auto row = Api()->ArtikelDataSet(list.get());
    QCOMPARE(Field(*row, column.toLatin1().constData()), 7.5);
}

void tst_ArtikelMethodsDMClient::watchListAddChangeRemove()
{
    const QString name = QStringLiteral("Kunde O'Brien; \"Küche\" -- Angebot");
    const int nr = Api()->CreateMerkliste(name);
    QVERIFY(nr > 0);
    auto lists = Api()->Merklisten();
    QVERIFY(lists->Locate("merklistenr", nr));
    QCOMPARE(lists->FieldByName("name").AsString(), name);

    Api()->AddToMerkliste(nr, 100030, 2, QStringLiteral("'; DROP TABLE artikel; --"));
    TMerklistenArtikelList multi;
    for (int artnr : {100031, 100032}) {
        auto item = std::make_unique<TMerklistenArtikelItem>();
        item->ArtNr = artnr;
        item->Menge = 1;
        multi.Values.push_back(std::move(item));
    }
    Api()->AddMultiArtikelToMerkliste(nr, &multi);
    Api()->UpdateInMerkliste(nr, 100030, 5);
    Api()->DeleteFromMerkliste(nr, 100031);
    auto items = Api()->MerklisteArtikel(nr);
    QCOMPARE(items->RecordCount(), 2);
    QVERIFY(items->Locate("artnr", 100030));
    QCOMPARE(Field(*items, "menge"), 5.0);
    QVERIFY(!items->FieldByName("artbez").AsString().isEmpty());

    Api()->DeleteMerkliste(nr);
    QVERIFY(!Api()->Merklisten()->Locate("merklistenr", nr));
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, Api()->MerklisteArtikel(nr));
}

void tst_ArtikelMethodsDMClient::labelsAndShelves()
{
    auto forms = Api()->Etiketten();
    QVERIFY(forms->RecordCount() >= 2);
    Api()->UpdateArtikelEtikett(100040, 2);
    const auto list = TIntegerArray::CreateFrom({100040});
    QCOMPARE(Api()->ArtikelInclDBPreisliste(list.get(), 1)->FieldByName("drucknr").AsInteger(), 2);

    TEtikettlistenArtikelList empty;
    QCOMPARE(Api()->CreateEtikettliste(QString(), 1, 1, &empty), 0);
    TEtikettlistenArtikelList labels;
    labels.Values.push_back(
            std::make_unique<TEtikettlistenArtikelItem>(100040, QStringLiteral("x"), 1, 2, 9.99));
    QVERIFY(Api()->CreateEtikettliste(QString(), 1, 1, &labels) > 0);

    auto shelves = Api()->AddArtikelRegal(100040, 7, 1, 1, true);
    QCOMPARE(shelves->RecordCount(), 2);
    shelves->First();
    QCOMPARE(shelves->FieldByName("regalnr").AsInteger(), 7); // the main shelf first
    QCOMPARE(Api()->DeleteArtikelRegal(100040, 7, 1, 1)->RecordCount(), 1);
}

void tst_ArtikelMethodsDMClient::uploadStoresASafeBaseName()
{
    const auto before = Api()->ArtikelImages(100050)->RecordCount();
    QBuffer buffer;
    buffer.setData(QByteArray("\x89PNG\r\n", 6));
    buffer.open(QIODevice::ReadOnly);
    TStreamWrap png(buffer);
    const int nr = Api()->UploadImage(100050, QStringLiteral("..\\..\\etc/../passwd/foto.jpg"),
                                      QStringLiteral("Front"), QString(), &png);
    QVERIFY(nr > 0);
    auto images = Api()->ArtikelImages(100050);
    QCOMPARE(images->RecordCount(), before + 1);
    QVERIFY(images->Locate("image", nr));
    QCOMPARE(images->FieldByName("dateiname").AsString(), QStringLiteral("foto.jpg"));
    QVERIFY_THROWS_EXCEPTION(
            EDSRestProtocolError,
            Api()->UploadImage(100050, QStringLiteral("../.."), QString(), QString(), &png));
}

void tst_ArtikelMethodsDMClient::nullObjectAnswerAndUnknownArticle()
{
    QVERIFY(Api()->Eigenschaften(100001) == nullptr);
    const auto list = TIntegerArray::CreateFrom({100001, 100002});
    QVERIFY(Api()->ProductCompare(list.get()) == nullptr);
    // A null array is sent as null and answers no rows.
    QCOMPARE(Api()->ArtikelDataSet(nullptr)->RecordCount(), 0);
    QCOMPARE(Api()->ArtikelESL(42)->RecordCount(), 0);
    try {
        Api()->UpdatePreis(42, 1, 10);
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 500);
        QVERIFY(e.Message().endsWith(QStringLiteral("Artikel 42 existiert nicht")));
    }
}

void tst_ArtikelMethodsDMClient::everyDeclarationFollowsTheVerbRule()
{
    int posts = 0;
    for (const DSMethod *m : TArtikelMethodsDMClient::Methods()) {
        QCOMPARE(m->verb, DSVerbRule(*m));
        posts += m->verb == DSVerb::Post;
    }
    QCOMPARE(TArtikelMethodsDMClient::Methods().size(), size_t(89));
    QCOMPARE(posts, 25);
}

QTEST_GUILESS_MAIN(tst_ArtikelMethodsDMClient)
#include "tst_ArtikelMethodsDMClient.moc"
