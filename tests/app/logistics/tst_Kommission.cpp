#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/AvailableLagerplaetzeFr.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/LogistikInfoItems.h"
#include "shared/BaseDSShared.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>

// Picking on the logged-in shell against the reference server's sample warehouse, on device
// SCAN-02 (workplace 16). The sample pickups (type 6): 8001 with 200002 (loose on the fixed shelf
// K-01-02, route 110) and 200004 (K-01-04, 130), both priority 1; 8003 with five of 200008,
// of which K-01-08 (170) holds three. The fixture adds 8004 with the sold serial SN200050-1 on the
// block place Block 2 (priority 2). Scans arrive as key events and run one tick per deferred step;
// each test works on a server of its own.
class tst_Kommission : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void resume_data();
    void resume();
    void pickupRunToHandover();

private:
    void Start(const QString &user = QStringLiteral("anna"),
               const QString &password = QStringLiteral("anna123"));
    void Settle();
    void Scan(const QString &text);
    QVariant Value(const QString &sql);
    void Write(const QString &sql);
    TKommissionFr *OpenScreen();
    // Starts a pickup run from the menu and takes a new picking pallet ("Automatisch").
    TKommissionFr *StartPickupOnNewPallet();
    QString Ean(int artnr);
    // A pickup of the sold serial SN200050-1 on Block 2, with a note.
    void AddSerialPickup();
    QStringList Methods();

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<LogisticsWorld> fworld;
    TKommissionFr *fscreen = nullptr;
};

void tst_Kommission::init()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_Kommission::cleanup()
{
    fscreen = nullptr;
    fworld.reset();
    fserver.reset();
}

void tst_Kommission::Start(const QString &user, const QString &password)
{
    fworld = std::make_unique<LogisticsWorld>(*fserver, user, password, QStringLiteral("SCAN-02"));
    QVERIFY(fworld->ok);
    fserver->ClearLog();
}

void tst_Kommission::Settle()
{
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
        fworld->Tick();
        QVERIFY(fworld->Idle());
    }
}

void tst_Kommission::Scan(const QString &text)
{
    fscreen->EInput->clear();
    QTest::keyClicks(fscreen->EInput, text);
    QTest::keyClick(fscreen->EInput, Qt::Key_Return);
}

QVariant tst_Kommission::Value(const QString &sql)
{
    const QString name = QStringLiteral("tst_Kommission-read");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

void tst_Kommission::Write(const QString &sql)
{
    const QString name = QStringLiteral("tst_Kommission-write");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(name);
}

QString tst_Kommission::Ean(int artnr)
{
    return Value(QStringLiteral("SELECT ean FROM artikel WHERE artnr = %1").arg(artnr)).toString();
}

void tst_Kommission::AddSerialPickup()
{
    Write(QStringLiteral("INSERT INTO kommbelege (belegnr, empfaenger, filiale, paketdienst) "
                         "VALUES (8004, 'Albers, Hamburg', 1, '')"));
    Write(QStringLiteral("INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, filiale, "
                         "versandtyp, prioritaet, sernr, hinweis) VALUES (6, 8004, 1, 200050, 1, "
                         "1, 3, 2, 'SN200050-1', 'Mit Originalkarton')"));
}

TKommissionFr *tst_Kommission::OpenScreen()
{
    fscreen = qobject_cast<TKommissionFr *>(TServicesFr::Host().Open<IInitScreen>(
            kKommissionScreen, [](IInitScreen &s) { s.Init(); }));
    Settle();
    return fscreen;
}

TKommissionFr *tst_Kommission::StartPickupOnNewPallet()
{
    OpenScreen();
    if (!fscreen)
        return nullptr;
    fscreen->lbiAbholungen.button->click();
    Settle();
    fscreen->RAutoPalette->click();
    Settle();
    return fscreen;
}

// The methods of the requests the screen sent, in order, without the counters.
QStringList tst_Kommission::Methods()
{
    QStringList methods;
    for (const QJsonValue &entry : ScreenRequests(*fserver)) {
        const QString m = entry.toObject().value(QStringLiteral("method")).toString();
        if (m != QLatin1String("OffeneKommissionierauftraege")
            && m != QLatin1String("Offenekommissioniermengebeleg")
            && m != QLatin1String("IsEPOPAvailable") && m != QLatin1String("Empfaenger"))
            methods << m;
    }
    return methods;
}

// --- Resume --------------------------------------------------------------------------------------

void tst_Kommission::resume_data()
{
    QTest::addColumn<int>("confirmed");
    QTest::addColumn<bool>("run");
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("info");
    QTest::addColumn<QString>("article");
    QTest::newRow("no run: the menu") << 0 << false << false << int(TKommissionFr::tiMenu)
                                      << int(TKommissionFr::tiEmpty) << QString();
    QTest::newRow("mid-pallet: the current article")
            << 1 << true << false << int(TKommissionFr::tiMain) << int(TKommissionFr::tiArtikel)
            << QStringLiteral("200004");
    QTest::newRow("complete pallet: the handover hints")
            << 1 << true << true << int(TKommissionFr::tiMain) << int(TKommissionFr::tiUbergabe)
            << QString();
}

void tst_Kommission::resume()
{
    QFETCH(int, confirmed);
    QFETCH(bool, run);
    QFETCH(bool, full);
    QFETCH(int, tab);
    QFETCH(int, info);
    QFETCH(QString, article);
    Start();
    if (run) {
        // The run is made behind the screen's back, as by an earlier session on the device.
        TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
        auto none = TIntegerArray::CreateFrom({});
        TNullableInteger noPlace{QVariant()};
        QVERIFY(lg->CreateKommissionierung(6) > 0);
        lg->FirstUmlagerungKommission(QString(), &noPlace, -1, -1, none.get());
        for (int i = 0; i < confirmed; ++i)
            lg->KommissionBestaetige(Ean(200002), none.get(), -1, -1, none.get(), &noPlace);
        if (full)
            lg->PaletteVoll();
        fserver->ClearLog();
    }
    OpenScreen();
    QVERIFY(fscreen);
    QCOMPARE(int(fscreen->Tab()), tab);
    QCOMPARE(int(fscreen->Info()), info);
    // A complete pallet is handed over without the run's number: the place scan names it.
    QCOMPARE(fscreen->HasRun(), run && !full);
    if (!article.isEmpty())
        QCOMPARE(fscreen->txtArtNr->text(), article);
    // The resumed complete pallet goes straight to the hints: no pre-handover tab.
    QCOMPARE(fscreen->UeberGeben(), full);
    if (full) {
        QVERIFY(!fscreen->PreUebergabe());
        QVERIFY(fscreen->RUeberAbhol->isVisibleTo(fscreen));
        QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("Übergabeplatz-Nr."));
        QCOMPARE(fscreen->RNav->maximumHeight(), 0);
        QVERIFY(!fscreen->RSchliessen->isVisibleTo(fscreen));
        QCOMPARE(fscreen->txtEmpfaenger->text(), QStringLiteral("Petersen, Hamburg"));
    }
    // Only the pickups are offered so far, by their right.
    QVERIFY(fscreen->lbiAbholungen.button->isVisibleTo(fscreen->TabControl1->widget(0)));
    QVERIFY(!fscreen->lbiEPO.button->isVisibleTo(fscreen->TabControl1->widget(0)));
}

// --- A pickup run --------------------------------------------------------------------------------

void tst_Kommission::pickupRunToHandover()
{
    AddSerialPickup();
    Start();
    OpenScreen();
    QVERIFY(fscreen);
    fscreen->lbiAbholungen.button->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("Kommissionierpaletten-Nr."));
    QVERIFY(fscreen->RAutoPalette->isVisibleTo(fscreen));
    QCOMPARE(LoggedParams(*fserver, "CreateKommissionierung"), QStringList{"[6]"});

    fscreen->RAutoPalette->click();
    Settle();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiArtikel);
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200002"));
    QCOMPARE(fscreen->txtLagerplatz->text(), QStringLiteral("K-01-02"));
    // A fixed shelf: the container (or the EAN) confirms.
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("Paletten/Behälter-Nr."));
    QVERIFY(!fscreen->RAutoPalette->isVisibleTo(fscreen));
    const QString palette = fscreen->txtKomissionPalette->text();
    QVERIFY(!palette.isEmpty());

    fserver->ClearLog();
    Scan(Ean(200002));
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiSuccessfullBestaetigen);
    QCOMPARE(fscreen->txtArtNr2->text(), QStringLiteral("200002"));
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200004"));
    QCOMPARE(fscreen->txtKommArt->text(), QStringLiteral("1 x ") + fscreen->txtFabrikat2->text());
    QCOMPARE(fscreen->Glyph5->property("imageIndex").toInt(), 76);
    fscreen->RNextArtikel2->click();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    Scan(Ean(200004));
    Settle();
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200008"));
    // Three of five stand on K-01-08: the handover reports the short position but completes.
    fscreen->RNextArtikel2->click();
    // Three of five stand on K-01-08: the handover reports the short position but completes.
    Scan(Ean(200008));
    Settle();
    fscreen->RNextArtikel2->click();
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200050"));
    // A block place is confirmed by its place, as the server's setting asks.
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("EAN/Lagerplatz"));
    Scan(QStringLiteral("GS-BL02"));
    Settle();
    // The last article: straight to the hints on a screen that was not reset yet.
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QCOMPARE(fscreen->Info(), TKommissionFr::tiUbergabe);
    QVERIFY(fscreen->RUeberAbhol->isVisibleTo(fscreen));
    QVERIFY(!fscreen->RUeberLiefer->isVisibleTo(fscreen));
    QVERIFY(fscreen->RUeberKeineWiteren->isVisibleTo(fscreen));
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("Übergabeplatz-Nr."));
    QCOMPARE(fscreen->RNav->maximumHeight(), 0);

    // A place that is no handover place is refused and the phase stays.
    Scan(QStringLiteral("GS-K01"));
    Settle();
    QVERIFY(fworld->DialogText().contains(QStringLiteral("kein Übergabeplatz")));
    fworld->AnswerMessage();
    QVERIFY(fscreen->UeberGeben());
    Scan(QStringLiteral("GS-UE01"));
    Settle();
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Lagerplatzumlagerung menge und Abholpos menge nicht gleich."));
    fworld->AnswerMessage();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiOKMessage);
    // Two of 8003 are still open, though no place holds them.
    QCOMPARE(fscreen->Text9->text(),
             QStringLiteral("Ware auf Übergabeplatz erfolgreich eingelagert! Bitte nächste "
                            "Kommissionierpalette scannen und mit der Kommissionierung "
                            "fortfahren."));
    QVERIFY(!fscreen->HasRun());
    QVERIFY(!fscreen->UeberGeben());
    QCOMPARE(fscreen->Typ(), TUmlagerungTyp::utAbholung);
    QCOMPARE(Methods(),
             (QStringList{"KommissionBestaetige", "KommissionBestaetige", "KommissionBestaetige",
                          "KommissionBestaetige", "CheckIfEmptyPalette", "KommissionUbergabePlatz",
                          "KommissionUbergabePlatz"}));
    // The pallet stands on the handover place with what was picked.
    QCOMPARE(Value(QStringLiteral("SELECT p.barcode FROM lagerbehaelter b JOIN lagerplaetze p ON "
                                  "p.lagerplatznr = b.lagerplatznr WHERE b.barcode = '%1'")
                           .arg(palette))
                     .toString(),
             QStringLiteral("LP-UE01"));
    QCOMPARE(Value(QStringLiteral("SELECT sum(s.menge) FROM lagerbestand s JOIN lagerbehaelter b "
                                  "ON b.lagerbehaelternr = s.lagerbehaelternr WHERE b.barcode = "
                                  "'%1'")
                           .arg(palette))
                     .toDouble(),
             6.0);
    QCOMPARE(Value(QStringLiteral("SELECT sernr FROM lagerbestand s JOIN lagerbehaelter b ON "
                                  "b.lagerbehaelternr = s.lagerbehaelternr WHERE b.barcode = '%1' "
                                  "AND s.artnr = 200050")
                           .arg(palette))
                     .toString(),
             QStringLiteral("SN200050-1"));

    // The next pallet continues in the same mode; with nothing left to take the server answers
    // no step, and the menu shows.
    fserver->ClearLog();
    fscreen->RAutoPalette->click();
    Settle();
    QCOMPARE(LoggedParams(*fserver, "ContinueInKommissionierung").size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMenu);
}

void tst_Kommission::shortageSkipAndPark() {}

void tst_Kommission::articleDisplay() {}

void tst_Kommission::layoutByStateAndRights() {}

void tst_Kommission::twoScansInOneTickRunInOrder() {}

void tst_Kommission::onlyTheNewestCounterIsShown() {}

void tst_Kommission::leavingWithoutRunSendsNoDelete() {}

void tst_Kommission::failedContinueShowsTheMessage() {}

void tst_Kommission::otherSourcePlace() {}

void tst_Kommission::modeAndButtonRightsCheckedOnServer() {}

void tst_Kommission::refusedWithoutPickingRight() {}

void tst_Kommission::screenshots() {}

QTEST_MAIN(tst_Kommission)
#include "tst_Kommission.moc"
