#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/AvailableLagerplaetzeFr.h"
#include "app/logistics/GruppenSelFr.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/LogistikInfoItems.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QDir>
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
    void nextPalletEndsOnThePreHandoverTab();
    void shortageSkipAndPark();
    void articleDisplay();
    void layoutByStateAndRights();
    void twoScansInOneTickRunInOrder();
    void onlyTheNewestCounterIsShown();
    void leavingWithoutRunSendsNoDelete_data();
    void leavingWithoutRunSendsNoDelete();
    void failedContinueShowsTheMessage();
    void otherSourcePlace();
    void modeAndButtonRightsCheckedOnServer_data();
    void modeAndButtonRightsCheckedOnServer();
    void refusedWithoutPickingRight();
    void screenshots();

private:
    void Start(const QString &user = QStringLiteral("anna"),
               const QString &password = QStringLiteral("anna123"));
    void Settle();
    void Scan(const QString &text);
    QVariant Value(const QString &sql);
    void Write(const QString &sql);
    TKommissionFr *OpenScreen();
    // Starts the pickups from the menu, for all groups as the group picker's "Alles" chooses.
    void StartPickups();
    // Starts a pickup run from the menu and takes a new picking pallet ("Automatisch").
    TKommissionFr *StartPickupOnNewPallet();
    QString Ean(int artnr);
    // A pickup of the sold serial SN200050-1 on Block 2, with a note.
    void AddSerialPickup();
    QStringList Methods();
    // Hands a pickup pallet over after its first article by "Palette voll", then picks the rest
    // of the pickups onto the next pallet up to its last confirmation.
    void PickNextPalletToItsEnd();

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
    // Sold as B-stock (condition 1), with a note and a sold serial.
    Write(QStringLiteral("INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, filiale, "
                         "versandtyp, prioritaet, sernr, hinweis, zustand) VALUES (6, 8004, 1, "
                         "200050, 1, 1, 3, 2, 'SN200050-1', 'Mit Originalkarton', 1)"));
}

TKommissionFr *tst_Kommission::OpenScreen()
{
    fscreen = qobject_cast<TKommissionFr *>(TServicesFr::Host().Open<IInitScreen>(
            kKommissionScreen, [](IInitScreen &s) { s.Init(); }));
    Settle();
    return fscreen;
}

void tst_Kommission::StartPickups()
{
    fscreen->lbiAbholungen.button->click();
    Settle();
    auto *picker = qobject_cast<TGrupSelKommisionFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(picker);
    picker->btnAlles->click();
    Settle();
}

TKommissionFr *tst_Kommission::StartPickupOnNewPallet()
{
    OpenScreen();
    if (!fscreen)
        return nullptr;
    StartPickups();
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
    // Every mode is offered by its right.
    QVERIFY(fscreen->lbiAbholungen.button->isVisibleTo(fscreen->TabControl1->widget(0)));
    QVERIFY(fscreen->lbiEPO.button->isVisibleTo(fscreen->TabControl1->widget(0)));
}

// --- A pickup run --------------------------------------------------------------------------------

void tst_Kommission::pickupRunToHandover()
{
    AddSerialPickup();
    Start();
    OpenScreen();
    QVERIFY(fscreen);
    StartPickups();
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
                          "KommissionUbergabePlatz", "IsAbholungReady"}));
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
    // No run is left behind for the empty pallet: another mode starts from the menu.
    QCOMPARE(Value(QStringLiteral("SELECT count(*) FROM lagerkommissionierung WHERE status < 3"))
                     .toInt(),
             0);
    fscreen->lbiEPO.button->click();
    Settle();
    QVERIFY(qobject_cast<TGrupSelKommisionFr *>(TServicesFr::Host().CurrentFrame()));
    qobject_cast<TGrupSelKommisionFr *>(TServicesFr::Host().CurrentFrame())->btnAlles->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiSpediteur);
    QVERIFY(LogistikSettingsDM->Lagerkommissionierungnr.has_value());
}

// A pallet declared full goes straight to the handover hints; the pallet picked after that
// handover ends, with its last confirmation, on the pre-handover tab first.
void tst_Kommission::PickNextPalletToItsEnd()
{
    StartPickupOnNewPallet();
    QVERIFY(fscreen);
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200002"));
    Scan(Ean(200002));
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiSuccessfullBestaetigen);
    fscreen->RPaletteVoll2->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QCOMPARE(fscreen->Info(), TKommissionFr::tiUbergabe);
    Scan(QStringLiteral("GS-UE01"));
    Settle();
    if (!fworld->DialogText().isEmpty())
        fworld->AnswerMessage();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiOKMessage);
    QVERIFY(!fscreen->HasRun());
    fscreen->RAutoPalette->click();
    Settle();
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200004"));
    Scan(Ean(200004));
    Settle();
    fscreen->RNextArtikel2->click();
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200008"));
    Scan(Ean(200008));
    Settle();
}

void tst_Kommission::nextPalletEndsOnThePreHandoverTab()
{
    Start();
    PickNextPalletToItsEnd();
    const QString palette = fscreen->txtKomissionPalette->text();
    QVERIFY(!palette.isEmpty());
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiPreUebergabe);
    QVERIFY(fscreen->PreUebergabe());
    QVERIFY(fscreen->UeberGeben());
    // The tab shows the article just confirmed on its pallet, and the way to the pickup place.
    QCOMPARE(fscreen->txtArtnrVP->text(), QStringLiteral("200008"));
    QCOMPARE(fscreen->Text59->text(), palette);
    QCOMPARE(fscreen->txtAnzahlVP->text(), fscreen->txtAnzahl2->text());
    QCOMPARE(fscreen->RPreuebergabe->text(), QStringLiteral("Übergabe an AP"));
    QWidget *page = fscreen->TabControl1->currentWidget();
    QVERIFY(fscreen->RPreuebergabe->isVisibleTo(page));
    QStringList texts;
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->isVisibleTo(page))
            texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Artikel erfolgreich bestätigt.")));
    QVERIFY(texts.contains(QStringLiteral("Keine weiteren zu kommissionierenden Artikel.")));
    // The place is not asked for yet: the scan field lies on the tab behind.
    QVERIFY(!fscreen->EInput->isVisibleTo(fscreen));

    fscreen->RPreuebergabe->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QCOMPARE(fscreen->Info(), TKommissionFr::tiUbergabe);
    QVERIFY(!fscreen->PreUebergabe());
    QVERIFY(fscreen->RUeberAbhol->isVisibleTo(fscreen));
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("Übergabeplatz-Nr."));
    Scan(QStringLiteral("GS-UE01"));
    Settle();
    if (!fworld->DialogText().isEmpty())
        fworld->AnswerMessage();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiOKMessage);
    QCOMPARE(Value(QStringLiteral("SELECT p.barcode FROM lagerbehaelter b JOIN lagerplaetze p ON "
                                  "p.lagerplatznr = b.lagerplatznr WHERE b.barcode = '%1'")
                           .arg(palette))
                     .toString(),
             QStringLiteral("LP-UE01"));
}

// --- Shortage, skip and park --------------------------------------------------------------------

void tst_Kommission::shortageSkipAndPark()
{
    Start();
    StartPickupOnNewPallet();
    QVERIFY(fscreen);
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200002"));
    QVERIFY(fscreen->RFehlbestStatus->isHidden());
    // The first article of a run has no article before it.
    QVERIFY(fscreen->txtKommArt->text().isEmpty());
    QVERIFY(fscreen->Glyph5->isHidden());

    fscreen->RFehlbestand->click();
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("Fehlende Menge"));
    QCOMPARE(fscreen->tcVollOrLeer->currentWidget(), fscreen->RLPLeer);
    QCOMPARE(fscreen->RSchliessen->text(), QStringLiteral("Zurück"));
    QVERIFY(!fscreen->RFehlbestand->isVisibleTo(fscreen));
    fserver->ClearLog();
    Scan(QStringLiteral("abc"));
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Fehlmenge ist nicht korrekt!"));
    fworld->AnswerMessage();
    QVERIFY(fworld->session.IsFehlBestand());
    QVERIFY(LoggedParams(*fserver, "FehlBestand").isEmpty());
    Scan(QStringLiteral("2"));
    Settle();
    QCOMPARE(LoggedParams(*fserver, "FehlBestand").size(), 1);
    QVERIFY(LoggedParams(*fserver, "FehlBestand")
                    .first()
                    .contains(QStringLiteral("\\\"fvalue\\\":2,\\\"fisnull\\\":false")));
    QVERIFY(!fworld->session.IsFehlBestand());
    // The note shows once, on the article after the shortage.
    QVERIFY(!fscreen->RFehlbestStatus->isHidden());
    QCOMPARE(fscreen->txtFehlBestand->text(), QStringLiteral("2"));

    // "Lagerplatz ist leer" sends no quantity and needs no input.
    fserver->ClearLog();
    fscreen->RFehlbestand->click();
    fscreen->RLPLeer->click();
    Settle();
    QCOMPARE(LoggedParams(*fserver, "FehlBestand").size(), 1);
    QVERIFY(LoggedParams(*fserver, "FehlBestand")
                    .first()
                    .contains(QStringLiteral("\\\"fisnull\\\":true")));
    QVERIFY(fscreen->RFehlbestStatus->isHidden());

    // Skipping twice excludes both transfers; parking excludes none.
    fserver->ClearLog();
    const int first = fworld->session.LagerPlatzUmlagerungNr->toInt();
    fscreen->RUeberspringen->click();
    Settle();
    QVERIFY(fscreen->RFehlbestStatus->isHidden());
    QCOMPARE(fscreen->Glyph5->property("imageIndex").toInt(), 71);
    const int second = fworld->session.LagerPlatzUmlagerungNr->toInt();
    QVERIFY(second != first);
    fscreen->RUeberspringen->click();
    Settle();
    QCOMPARE(fscreen->ExcludedUmlags(), (std::vector<qint32>{first, second}));
    const QStringList skips = LoggedParams(*fserver, "UeberspringenUmlagerung");
    QCOMPARE(skips.size(), 2);
    QVERIFY(skips.at(1).contains(QStringLiteral("[%1,%2]").arg(first).arg(second)));
    const QString parked = fworld->session.LagerPlatzUmlagerungNr->toString();
    fscreen->RFreigegeben->click();
    Settle();
    QCOMPARE(LoggedParams(*fserver, "NichtFreigegeben").size(), 1);
    QVERIFY(LoggedParams(*fserver, "NichtFreigegeben")
                    .first()
                    .contains(QStringLiteral("[%1,%2]").arg(first).arg(second)));
    QCOMPARE(
            Value(QStringLiteral("SELECT p.freigegeben FROM kommpos p JOIN lagerplatzumlagerung u "
                                 "ON u.kommposnr = p.kommposnr WHERE u.lagerplatzumlagerungnr = %1")
                          .arg(parked))
                    .toInt(),
            0);
}

// --- Article display and layout ------------------------------------------------------------------

void tst_Kommission::articleDisplay()
{
    AddSerialPickup();
    // Only the serial pickup is open, so it comes first.
    Write(QStringLiteral("UPDATE kommpos SET freigegeben = 0 WHERE typ = 6 AND belegnr <> 8004"));
    Write(QStringLiteral(
            "UPDATE kommpos SET freigegeben = 1 WHERE kommposnr = (SELECT min(kommposnr) "
            "FROM kommpos WHERE belegnr = 8001)"));
    Start();
    StartPickupOnNewPallet();
    QVERIFY(fscreen);
    // 200002: no note, no serial, condition new: the memo hides; priority 1.
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200002"));
    QVERIFY(fscreen->txtHinweis->text().isEmpty());
    QVERIFY(!fscreen->txtHinweis->isVisibleTo(fscreen));
    QCOMPARE(fscreen->glyPriority->property("imageIndex").toInt(), 280);
    QVERIFY(fscreen->txtBestande->text().startsWith(QStringLiteral("Best. Filiale:")));
    Scan(Ean(200002));
    Settle();
    fscreen->RNextArtikel2->click();
    // The note, the condition the server names and the sold serial, priority 2.
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200050"));
    QCOMPARE(fscreen->txtHinweis->text(),
             QStringLiteral("Mit Originalkarton\nB-Ware\nSeriennummer: SN200050-1"));
    QVERIFY(fscreen->txtHinweis->isVisibleTo(fscreen));
    QCOMPARE(fscreen->glyPriority->property("imageIndex").toInt(), 281);
    QVERIFY(!fscreen->Glyph5->isHidden());
    QCOMPARE(fscreen->Glyph5->property("imageIndex").toInt(), 76);
}

void tst_Kommission::layoutByStateAndRights()
{
    Start(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    OpenScreen();
    QVERIFY(fscreen);
    // Without a mode the bar counts every open position.
    QCOMPARE(fscreen->txtAnzahlPalette->text(),
             Value(QStringLiteral("SELECT count(*) FROM kommpos WHERE status = 0 AND "
                                  "freigegeben = 1"))
                     .toString());
    StartPickups();
    QCOMPARE(fscreen->txtAnzahlPalette->text(),
             Value(QStringLiteral("SELECT count(*) FROM kommpos WHERE typ = 6 AND status = 0 AND "
                                  "freigegeben = 1"))
                     .toString());
    QCOMPARE(fscreen->lbiAbholungen.count->text(), fscreen->txtAnzahlPalette->text());
    fscreen->RAutoPalette->click();
    Settle();
    // Jürgen may not park or close; in shortage entry he has no way back but a quantity.
    QVERIFY(fscreen->RUeberspringen->isVisibleTo(fscreen));
    QVERIFY(!fscreen->RFreigegeben->isVisibleTo(fscreen));
    QVERIFY(!fscreen->RSchliessen->isVisibleTo(fscreen));
    fscreen->RFehlbestand->click();
    QVERIFY(!fscreen->RSchliessen->isVisibleTo(fscreen));
    QVERIFY(fscreen->RLPLeer->isVisibleTo(fscreen));
}

// --- Mends ---------------------------------------------------------------------------------------

void tst_Kommission::twoScansInOneTickRunInOrder()
{
    Start();
    StartPickupOnNewPallet();
    QVERIFY(fscreen);
    fserver->ClearLog();
    // Both confirmations arrive before the first answer: the second waits for it.
    fworld->tickWhileIdle = false;
    Scan(Ean(200002));
    Scan(Ean(200004));
    fworld->tickWhileIdle = true;
    Settle();
    QVERIFY(fworld->DialogText().isEmpty());
    const QStringList confirmations = AnsweredParams(*fserver, "KommissionBestaetige");
    QCOMPARE(confirmations.size(), 2);
    QVERIFY(confirmations.at(0).contains(Ean(200002)));
    QVERIFY(confirmations.at(1).contains(Ean(200004)));
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200008"));
}

void tst_Kommission::onlyTheNewestCounterIsShown()
{
    Start();
    OpenScreen();
    QVERIFY(fscreen);
    // A count answers late with a number long out of date, after a newer count has come.
    fserver->AddFault({{"method", "Offenekommissioniermengebeleg"},
                       {"delayMs", 1500},
                       {"status", 200},
                       {"body", "{\"result\":[99]}"}});
    fserver->ClearLog();
    fscreen->UpdateLayout();
    QTest::qWait(300);
    fscreen->UpdateLayout();
    Settle();
    QCOMPARE(fserver->LogOf("Offenekommissioniermengebeleg").size(), 2);
    QCOMPARE(fscreen->txtKommMengeBeleg->text(),
             Value(QStringLiteral("SELECT count(DISTINCT belegnr) FROM kommpos WHERE typ = 4 AND "
                                  "status = 0 AND freigegeben = 1"))
                     .toString());
}

void tst_Kommission::leavingWithoutRunSendsNoDelete_data()
{
    QTest::addColumn<bool>("run");
    QTest::addColumn<QString>("question");
    QTest::addRow("pick-list tab without a run") << false << "Zurück zum Hauptmenü?";
    QTest::addRow("scan tab with a run") << true << "Wirklich schließen?";
}

void tst_Kommission::leavingWithoutRunSendsNoDelete()
{
    QFETCH(bool, run);
    QFETCH(QString, question);
    Start();
    if (run) {
        StartPickupOnNewPallet();
        QVERIFY(fscreen);
        fscreen->RSchliessen->click();
    } else {
        OpenScreen();
        QVERIFY(fscreen);
        fscreen->SetTab(TKommissionFr::tiPickliste);
        fscreen->TabControl1->currentWidget()->findChild<QPushButton *>()->click();
    }
    QCOMPARE(fworld->DialogText(), question);
    fserver->ClearLog();
    fworld->form->GetDialog()->btnConfirm->click();
    Settle();
    QCOMPARE(fserver->LogOf("DeleteKommissionierung").size(), run ? 1 : 0);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMenu);
    QVERIFY(!fscreen->HasRun());
    QCOMPARE(Value(QStringLiteral("SELECT count(*) FROM lagerkommissionierung WHERE status < 3"))
                     .toInt(),
             0);
}

void tst_Kommission::failedContinueShowsTheMessage()
{
    Start();
    // A complete pallet handed over: the screen waits for the next pallet of the mode.
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    auto none = TIntegerArray::CreateFrom({});
    TNullableInteger noPlace{QVariant()};
    lg->CreateKommissionierung(6);
    lg->FirstUmlagerungKommission(QString(), &noPlace, -1, -1, none.get());
    lg->KommissionBestaetige(Ean(200002), none.get(), -1, -1, none.get(), &noPlace);
    lg->PaletteVoll();
    OpenScreen();
    QVERIFY(fscreen);
    Scan(QStringLiteral("GS-UE01"));
    Settle();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiOKMessage);
    QVERIFY(!fscreen->HasRun());
    // A container holding stock is no picking pallet: the worker reads why, then the menu.
    fserver->ClearLog();
    Scan(QStringLiteral("BH-1010"));
    Settle();
    QCOMPARE(LoggedParams(*fserver, "ContinueInKommissionierung").size(), 1);
    QVERIFY(!fworld->DialogText().isEmpty());
    fworld->AnswerMessage();
    QCOMPARE(fserver->LogOf("DeleteKommissionierung").size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMenu);
}

// --- Other source place --------------------------------------------------------------------------

void tst_Kommission::otherSourcePlace()
{
    Start();
    StartPickupOnNewPallet();
    QVERIFY(fscreen);
    QCOMPARE(fscreen->txtLagerplatz->text(), QStringLiteral("K-01-02"));
    QTest::mouseClick(fscreen->RQuellPlatz, Qt::LeftButton);
    Settle();
    auto *list = fworld->Current<TAvailableLagerplaetzeFr>();
    QVERIFY(list);
    TLogistikInfoItem2Fr *container = nullptr;
    for (int i = 0; i < list->lbMain->count(); ++i)
        if (auto *item
            = qobject_cast<TLogistikInfoItem2Fr *>(list->lbMain->itemWidget(list->lbMain->item(i)));
            item && item->BehaelterNr == 1011)
            container = item;
    QVERIFY(container);
    fserver->ClearLog();
    fscreen->ManualLagerplatz(container);
    Settle();
    QCOMPARE(LoggedParams(*fserver, "UpdateFahrbefehlLagerplatz"), QStringList{"[1011]"});
    QCOMPARE(fworld->Current<TKommissionFr>(), fscreen);
    QCOMPARE(fscreen->txtLagerplatz->text(), QStringLiteral("A-01-02"));
    QCOMPARE(fscreen->txtBehaelter->text(), QStringLiteral("BH-1011"));
    // The new source confirms by its container.
    Scan(QStringLiteral("BH-1011"));
    Settle();
    QCOMPARE(fscreen->txtArtNr2->text(), QStringLiteral("200002"));
    QCOMPARE(Value(QStringLiteral("SELECT sum(menge) FROM lagerbestand WHERE lagerbehaelternr = "
                                  "1011"))
                     .toInt(),
             23);
}

// --- Rights --------------------------------------------------------------------------------------

namespace {

QString KommRefusal(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &e) {
        return QString::fromUtf8(e.what()) + QStringLiteral(" ") + e.Message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

void tst_Kommission::modeAndButtonRightsCheckedOnServer_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("refusal");
    // Calls: 0 a pickup run, 1 a shortage, 2 a skip, 3 parking (each on a new pickup pallet).
    QTest::addRow("pickups without either pickup right")
            << "'Logi_Komm_Komm_Abhol', 'Logi_Komm_Komm_AbholEinzel'" << 0
            << "Logi_Komm_Komm_Abhol";
    QTest::addRow("the single-document right suffices") << "'Logi_Komm_Komm_Abhol'" << 0 << "";
    QTest::addRow("shortage") << "'Logi_Komm_Fehlbestand'" << 1 << "Logi_Komm_Fehlbestand";
    QTest::addRow("skip") << "'Logi_Komm_Ueberspringen'" << 2 << "Logi_Komm_Ueberspringen";
    QTest::addRow("park (Jürgen never may)") << "''" << 3 << "Logi_Komm_Parken";
}

// What the picking screen hides, the server refuses to Jürgen on SCAN-02; nothing changes.
void tst_Kommission::modeAndButtonRightsCheckedOnServer()
{
    QFETCH(QString, removed);
    QFETCH(int, call);
    QFETCH(QString, refusal);
    Write(QStringLiteral("DELETE FROM benutzer_rechte WHERE usernr = 3 AND recht IN (%1)")
                  .arg(removed));
    Start(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    auto none = TIntegerArray::CreateFrom({});
    TNullableInteger noPlace{QVariant()};
    TNullableDouble zwei(QVariant(2.0));
    if (call > 0) {
        QVERIFY(lg->CreateKommissionierung(6) > 0);
        lg->FirstUmlagerungKommission(QString(), &noPlace, -1, -1, none.get());
    }
    const QString text = KommRefusal([&] {
        switch (call) {
        case 0:
            lg->CreateKommissionierung(6);
            break;
        case 1:
            lg->FehlBestand(&zwei, none.get(), -1, -1, none.get(), &noPlace);
            break;
        case 2:
            lg->UeberspringenUmlagerung(none.get(), -1, -1, none.get(), &noPlace, &noPlace);
            break;
        default:
            lg->NichtFreigegeben(none.get(), -1, -1, none.get(), &noPlace, &noPlace);
            break;
        }
    });
    if (refusal.isEmpty()) {
        QCOMPARE(text, QString());
        return;
    }
    QVERIFY2(text.contains(refusal), qPrintable(text));
    // Nothing was booked, skipped or parked.
    QCOMPARE(
            Value(QStringLiteral("SELECT count(*) FROM lagerjournal WHERE artnr = 200002")).toInt(),
            0);
    QCOMPARE(Value(QStringLiteral("SELECT count(*) FROM lagerkomm_auswahl")).toInt(), 0);
    QCOMPARE(Value(QStringLiteral("SELECT count(*) FROM kommpos WHERE freigegeben = 0")).toInt(),
             2);
}

void tst_Kommission::refusedWithoutPickingRight()
{
    Write(QStringLiteral("DELETE FROM benutzer_rechte WHERE usernr = 1 AND recht = "
                         "'Kommissionierung'"));
    Start();
    QPointer<QObject> screen = qobject_cast<TKommissionFr *>(TServicesFr::Host().Open<IInitScreen>(
            kKommissionScreen, [](IInitScreen &s) { s.Init(); }));
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Sie haben dazu kein Recht."));
    QVERIFY(fworld->Freed(screen));
    QCOMPARE(fserver->LogOf("Kommisionierung").size(), 0);
}

// --- Screenshots ---------------------------------------------------------------------------------

void tst_Kommission::screenshots()
{
    Start();
    const auto grabAt = [&](const QString &name, QSize size) {
        QVERIFY(fworld->SaveGrab(name, size));
    };
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const auto grab = [&](const QString &name) {
            grabAt(name, size);
        };
        OpenScreen();
        QVERIFY(fscreen);
        grab(QStringLiteral("komm-menue"));
        StartPickups();
        fscreen->RAutoPalette->click();
        Settle();
        grab(QStringLiteral("komm-artikel"));
        // The other places of the article held now (the second round's last article has none).
        QTest::mouseClick(fscreen->RQuellPlatz, Qt::LeftButton);
        Settle();
        grab(QStringLiteral("komm-lagerplaetze"));
        TServicesFr::Host().CloseFree();
        Settle();
        fscreen->RFehlbestand->click();
        Settle();
        grab(QStringLiteral("komm-fehlbestand"));
        fscreen->RSchliessen->click();
        // The second round picks on from where the first handed over.
        Scan(fscreen->txtEANAsi->text());
        Settle();
        grab(QStringLiteral("komm-bestaetigt"));
        fscreen->RNextArtikel2->click();
        Settle();
        fscreen->RUebergabe->click();
        Settle();
        grab(QStringLiteral("komm-uebergabe"));
        Scan(QStringLiteral("GS-UE01"));
        Settle();
        fworld->AnswerMessage();
        TServicesFr::Host().CloseFree();
        Settle();
    }

    // The pre-handover tab needs a pallet picked after a handover: on a fresh sample, shown once
    // and grabbed at both sizes.
    fscreen = nullptr;
    fworld.reset();
    fserver = std::make_unique<TRefServer>();
    Start();
    PickNextPalletToItsEnd();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiPreUebergabe);
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        Settle();
        grabAt(QStringLiteral("komm-vor-uebergabe"), size);
    }
}

VELKORA_TEST_MAIN(tst_Kommission)
#include "tst_Kommission.moc"
