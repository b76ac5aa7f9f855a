/*
 * Drives the stock-taking screen the way a worker would, by scans and taps, against a reference
 * server that each test starts afresh. OpenOnPlacePage and OpenOnA0201 bring the screen to its
 * starting page; from there a test feeds barcodes through Scan and calls the tap methods. Settle
 * follows the taps whose server calls must be finished before the page is read. Results are
 * checked twice: on the screen (page, input state, counted rows) and on the server, by SQL on its
 * tables or by the calls it logged. Since no test shares a server with another, the totals of
 * logged calls start at zero.
 */
#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikInventurFr.h"
#include "gui/components/ListView.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>

// Stock-taking against the reference server, group 10 ("Regallager A") with vehicle FZ-01
// (zones 1, 3, 4). The barcode LP-A0Y names A-03-01 (pallets BH-1040: 3 x 200001; BH-1041:
// 2 x 200002 and 1 x 200003) and A-03-02 (loose: 4 x 200004, serials SN-INV-1 and SN-INV-2 of
// 200050); GS-A01 names A-01-01 alone; GS-B01 lies outside the vehicle's zones; A-01-03 has an
// open count, A-01-02 a closed one without a difference.
class tst_LogistikInventur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its _data slot by name and runs it once for each row, so the two
    // must be renamed together.
    void placeLookup_data();
    void placeLookup();
    void placeListIsKeptBetweenLookups();
    void palletWithOneArticle();
    void differentArticleStartsAtOne();
    void severalArticlesOnAPallet();
    void emptyPalletOnlyAfterTheQuestion();
    void finishTappedTwiceSavesOnce();
    void serialCountedEarlierIsRefused();
    void serialsWithoutPallets();
    void quantityInput_data();
    void quantityInput();
    void secondCountBooksTheStock();
    void screenshots();
};

namespace {

// The tests scan what the server's article table holds, so a changed EAN in the reference data
// needs no change here.
QString EanOf(const TRefServer &server, int artnr)
{
    return ServerValue(server,
                       QStringLiteral("SELECT ean FROM artikel WHERE artnr = %1").arg(artnr))
            .toString();
}

// The screen on the place page of group 10 and the given count, with FZ-01 logged in.
TLogistikInventurFr *OpenOnPlacePage(LogisticsWorld &world, int zaehlung = 1)
{
    // The login decides which places a lookup accepts: GS-B01 is refused in placeLookup because
    // its zone is not in this list. The local variable owns the array, get() only lends it to the
    // call.
    const auto areas = TIntegerArray::CreateFrom({1, 3, 4});
    ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(1, areas.get());
    auto *screen = world.Open<TLogistikInventurFr>(QStringLiteral("TLogistikInventurFr"),
                                                   [](TLogistikInventurFr &s) { s.Init(); });
    Settle(world);
    if (!screen)
        return nullptr;
    // The group is found by its tag, not by its row, so the order of the list does not matter. The
    // groups are read after Settle because the list has to be filled first. Without a group 10
    // nothing is tapped, and the test fails later at its first page check.
    for (int i = 0; i < screen->lbGroups->ItemCount(); ++i)
        if (screen->lbGroups->Item(i).tag == 10)
            screen->GroupTapped(i);
    screen->ZaehlungTapped(zaehlung);
    return screen;
}

// Counting on A-03-01 (first of LP-A0Y).
TLogistikInventurFr *OpenOnA0201(LogisticsWorld &world)
{
    TLogistikInventurFr *screen = OpenOnPlacePage(world);
    if (!screen)
        return nullptr;
    Scan(world, screen->ELagerplatz, QStringLiteral("LP-A0Y"));
    // LP-A0Y finds two places, and with more than one the screen stays on the list, so the tap is
    // needed to get to counting. Row 0 is A-03-01, row 1 would be A-03-02.
    screen->PlaceTapped(0);
    Settle(world);
    return screen;
}

QStringList ItemTexts(TMListView *list)
{
    QStringList texts;
    for (int i = 0; i < list->ItemCount(); ++i)
        texts.append(list->Item(i).text);
    return texts;
}

// Counts over the server's whole log, not since the last look. A test that wants to know whether
// one step sent a call must take the number before it and compare afterwards, as
// serialsWithoutPallets does.
int Requests(const TRefServer &server, const char *method)
{
    return int(server.LogOf(QString::fromLatin1(method)).size());
}

} // namespace

void tst_LogistikInventur::placeLookup_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<int>("zaehlung");
    // The page travels as int because a test data column needs a type known to Qt's meta-type
    // system; placeLookup casts the screen's page the same way.
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("listed");
    // An empty text means that the label is not compared at all, not that it has to be empty.
    QTest::addColumn<QString>("text");
    const QStringList none;
    QTest::newRow("two places, none chosen")
            << "LP-A0Y" << 1 << int(TLogistikInventurFr::tiLagerplatz)
            << QStringList{"A-03-01", "A-03-02"} << QString();
    QTest::newRow("one place, chosen at once")
            << "GS-A01" << 1 << int(TLogistikInventurFr::tiProcess) << QStringList{"A-01-01"}
            << QString();
    QTest::newRow("outside the vehicle's zones")
            << "GS-B01" << 1 << int(TLogistikInventurFr::tiUnknown) << none
            << "Der Lagerplatz ist für ihr Fahrzeug nicht zur Zählung zugeordnet!";
    QTest::newRow("unknown") << "LP-NIX" << 1 << int(TLogistikInventurFr::tiUnknown) << none
                             << "Der Lagerplatz LP-NIX ist unbekannt!";
    // Here the place was found and stays in the list although it cannot be counted. For an unknown
    // place or one outside the zones the list stays empty.
    QTest::newRow("second count not required")
            << "GS-A02" << 2 << int(TLogistikInventurFr::tiUnknown) << QStringList{"A-01-02"}
            << "Für dieses Regal ist keine Zweitzählung erforderlich.";
    // The same place with count 3 instead of 2: only the word in the message changes, from
    // Zweitzählung to Drittzählung, so the text must follow the chosen count.
    QTest::newRow("first count's name as the warehouse knows it")
            << "GS-A02" << 3 << int(TLogistikInventurFr::tiUnknown) << QStringList{"A-01-02"}
            << "Für dieses Regal ist keine Drittzählung erforderlich.";
    // A closed and an open count lead to the same page. They differ in the button for continuing,
    // which placeLookup tells apart by the barcode GS-A03.
    QTest::newRow("counted and closed")
            << "GS-A02" << 1 << int(TLogistikInventurFr::tiAlreadyCalced) << QStringList{"A-01-02"}
            << QString();
    QTest::newRow("counted, still open")
            << "GS-A03" << 1 << int(TLogistikInventurFr::tiAlreadyCalced) << QStringList{"A-01-03"}
            << QString();
}

void tst_LogistikInventur::placeLookup()
{
    QFETCH(QString, barcode);
    QFETCH(int, zaehlung);
    QFETCH(int, page);
    QFETCH(QStringList, listed);
    QFETCH(QString, text);
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnPlacePage(world, zaehlung);
    QVERIFY(screen);
    Scan(world, screen->ELagerplatz, barcode);
    QCOMPARE(int(screen->Page()), page);
    QCOMPARE(ItemTexts(screen->lbLagerplatz), listed);
    if (!text.isEmpty())
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("txtUnknown"))->text(), text);
    // Continuing is offered only while the earlier count is open.
    if (page == TLogistikInventurFr::tiAlreadyCalced)
        QCOMPARE(!screen->btnZaehlungFortsetzen->isHidden(), barcode == QLatin1String("GS-A03"));
}

// The list grows with each lookup and goes only with the place's end; continuing a count of a
// single-position place empties its list on the server first.
void tst_LogistikInventur::placeListIsKeptBetweenLookups()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnPlacePage(world);
    QVERIFY(screen);
    Scan(world, screen->ELagerplatz, QStringLiteral("LP-A0Y"));
    QVERIFY(screen->btnLagerplatzZurueck->isVisible());
    Scan(world, screen->ELagerplatz, QStringLiteral("GS-A03"));
    QCOMPARE(ItemTexts(screen->lbLagerplatz),
             QStringList({QStringLiteral("A-03-01"), QStringLiteral("A-03-02"),
                          QStringLiteral("A-01-03")}));
    // Row 2 is A-01-03, appended behind the two places of the first lookup.
    screen->PlaceTapped(2);
    Settle(world);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiAlreadyCalced);
    screen->btnZaehlungFortsetzen->click();
    Settle(world);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    // Continuing takes up the list that the open count already has, so its number stays 9001 while
    // its positions are gone.
    QCOMPARE(screen->ScanListeNr(), 9001);
    QCOMPARE(ServerValue(server, QStringLiteral("SELECT count(*) FROM inv_scanpos WHERE "
                                                "scanlistenr = 9001"))
                     .toInt(),
             0);
    // Aborting leaves the place altogether: the list of places is emptied and -1 stands for no
    // scan list. A lookup after this starts again from nothing.
    screen->btnAbbruch->click();
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiLagerplatz);
    QCOMPARE(screen->lbLagerplatz->ItemCount(), 0);
    QCOMPARE(screen->ScanListeNr(), -1);
}

// BH-1040 holds 3 x 200001: three scans count 3 without a warning; "Fertig Nächster LP" asks
// about the other pallet's articles, then saves and closes the list.
void tst_LogistikInventur::palletWithOneArticle()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnA0201(world);
    QVERIFY(screen);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    // With pallets the input runs through behaelter, then ean, then eanmenge once a first article
    // is counted. The state decides how the next scan is read, so the order of the scans below
    // matters.
    QCOMPARE(screen->State(), TLogistikInventurFr::TInputState::behaelter);
    QCOMPARE(screen->txtCaption->text(), QStringLiteral("Paletten/Behälter-Nr."));
    // An unknown pallet must not move the state on: the scan after the message is still read as a
    // pallet number.
    Scan(world, screen->EInput, QStringLiteral("BH-9999"));
    QCOMPARE(world.DialogText(), QStringLiteral("Palette BH-9999 ist unbekannt!"));
    world.AnswerMessage();
    Scan(world, screen->EInput, QStringLiteral("BH-1040"));
    QCOMPARE(screen->State(), TLogistikInventurFr::TInputState::ean);
    QCOMPARE(screen->txtPalette->text(), QStringLiteral("BH-1040"));
    const QString ean = EanOf(server, 200001);
    for (int i = 0; i < 3; ++i)
        Scan(world, screen->EInput, ean);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    QCOMPARE(screen->State(), TLogistikInventurFr::TInputState::eanmenge);
    // Repeated scans of one article share a row and raise its quantity, so three scans give one
    // record with 3 and not three records. Serial numbers behave differently, see
    // serialCountedEarlierIsRefused.
    QCOMPARE(screen->Artikels().RecordCount(), 1);
    QCOMPARE(screen->txtMenge->text(), QStringLiteral("3"));
    // isHidden() reads the widget's own flag, while isVisible() also needs every parent to be
    // shown. The first therefore tests what the screen decided, the second what the user really
    // sees.
    QVERIFY(screen->txtMultiMarker->isHidden());
    // With pallets the next-pallet row shows its button whole, not cut at its lower edge.
    QVERIFY(screen->btnNaechstePalette->isVisible());
    QVERIFY(screen->wNaechstePalette->height() >= screen->btnNaechstePalette->minimumHeight());

    screen->FertigClick();
    Settle(world);
    QCOMPARE(world.DialogText(), QString());
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiMissingArtikel);
    screen->findChild<QPushButton *>(QStringLiteral("btnZeigeArtikel"))->click();
    // The two are 200002 and 200003, which lie on BH-1041 at the same place and have not been
    // counted.
    QCOMPARE(screen->lvMissingArtikel->ItemCount(), 2);
    // Both start with the value opposite to a consumed key, so handled can only be true afterwards
    // if the screen set it. Back leaves the article list but not the question, hence the same page
    // as before.
    bool handled = false, closeMe = true;
    screen->BackButtonClicked(handled, closeMe);
    QVERIFY(handled);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiMissingArtikel);
    // The counted 3 equal the 3 on the pallet, so saving goes straight back to the place page
    // without stopping at tiIncorrectMenge.
    screen->btnJaVerbuchen->click();
    Settle(world);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiLagerplatz);
    const QStringList saved = LoggedParams(server, QStringLiteral("FixMengeAndSave"));
    QCOMPARE(saved.size(), 1);
    QVERIFY2(saved[0].endsWith(QLatin1String("true]")), qPrintable(saved[0]));
    QVERIFY(!ServerValue(server, QStringLiteral("SELECT geschlossen FROM inv_scanlisten WHERE "
                                                "scangroupnr = 10 AND lagerplatznr = 40 AND "
                                                "zaehlung = 1"))
                     .isNull());
    QCOMPARE(ServerValue(server, QStringLiteral("SELECT sum(menge) FROM inv_scanpos p JOIN "
                                                "inv_scanlisten l USING (scanlistenr) WHERE "
                                                "l.lagerplatznr = 40 AND p.artnr = 200001"))
                     .toInt(),
             3);
}

// BH-1041: 200002 scanned, then 200003's EAN; taken over, the new row holds the scanned piece.
// "Neu scannen" instead keeps the first row only.
void tst_LogistikInventur::differentArticleStartsAtOne()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnA0201(world);
    QVERIFY(screen);
    Scan(world, screen->EInput, QStringLiteral("BH-1041"));
    Scan(world, screen->EInput, EanOf(server, 200002));
    Scan(world, screen->EInput, EanOf(server, 200003));
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiUebernehmen);
    QCOMPARE(screen->txtWarn2->text(), EanOf(server, 200003));
    // Refusing drops the second article completely, so scanning its EAN again has to bring up the
    // same question; the btnUebernehmen click below relies on that.
    screen->btnNeuScannen->click();
    QCOMPARE(screen->Artikels().RecordCount(), 1);
    Scan(world, screen->EInput, EanOf(server, 200003));
    screen->btnUebernehmen->click();
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    QCOMPARE(screen->Artikels().RecordCount(), 2);
    // The row to be saved moves on to the article just taken over, and its quantity starts at 1
    // instead of continuing the count of 200002.
    QCOMPARE(screen->ArtNrToSave().toInt(), 200003);
    QCOMPARE(screen->txtMenge->text(), QStringLiteral("1"));
    QVERIFY(!screen->txtMultiMarker->isHidden());
    // A second scan of the taken-over article counts on its row without asking.
    Scan(world, screen->EInput, EanOf(server, 200003));
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    QCOMPARE(screen->txtMenge->text(), QStringLiteral("2"));
}

// Two EANs on one pallet: the page lists the one counted most first, in green; keeping it
// checks and saves that article only, and the next pallet starts.
void tst_LogistikInventur::severalArticlesOnAPallet()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnA0201(world);
    QVERIFY(screen);
    Scan(world, screen->EInput, QStringLiteral("BH-1041"));
    Scan(world, screen->EInput, EanOf(server, 200003));
    Scan(world, screen->EInput, EanOf(server, 200002));
    screen->btnUebernehmen->click();
    // This scan makes it 2 x 200002 against 1 x 200003. Without it both would stand at 1 and the
    // order on the page would prove nothing, and 200002 was scanned last, so scan order cannot
    // explain its first place.
    Scan(world, screen->EInput, EanOf(server, 200002));
    screen->NaechstePaletteClick();
    Settle(world);
    // "Nächste Palette" skips the missing-article check.
    QCOMPARE(Requests(server, "MissingLPArtikelinScanliste"), 1);
    // The call itself has gone out once all the same; what does not come up is the page
    // tiMissingArtikel.
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiMultipleArtikeln);
    QCOMPARE(screen->LBMultipleArtikel->count(), 2);
    QVERIFY(screen->LBMultipleArtikel->item(0)->text().startsWith(EanOf(server, 200002)));
    QCOMPARE(screen->LBMultipleArtikel->item(0)->background().color(), QColor(0xFF90EE90u));
    QCOMPARE(screen->LBMultipleArtikel->item(1)->background().color(), QColor(0xFFADD8E6u));
    // Keeps 200002 with 2 pieces, exactly what BH-1041 holds, so no question about the quantity
    // comes in between.
    screen->MultipleArtikelTapped(0);
    Settle(world);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    QCOMPARE(screen->State(), TLogistikInventurFr::TInputState::behaelter);
    // The rows belong to one pallet and must be gone before the next, or its articles would be
    // mixed with the old ones.
    QCOMPARE(screen->Artikels().RecordCount(), 0);
    const QStringList saved = LoggedParams(server, QStringLiteral("FixMengeAndSave"));
    QCOMPARE(saved.size(), 1);
    QVERIFY2(saved[0].contains(QLatin1String("200002"))
                     && saved[0].endsWith(QLatin1String("false]")),
             qPrintable(saved[0]));
    QCOMPARE(ServerValue(server, QStringLiteral("SELECT count(*) FROM inv_scanpos p JOIN "
                                                "inv_scanlisten l USING (scanlistenr) WHERE "
                                                "l.lagerplatznr = 40 AND p.artnr = 200003"))
                     .toInt(),
             0);
}

// Going on without a counted article could be a slip, so the screen asks first and sends nothing
// until the answer. Confirmed, it counts as a real result of zero and goes through the same checks
// as any other.
void tst_LogistikInventur::emptyPalletOnlyAfterTheQuestion()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnA0201(world);
    QVERIFY(screen);
    Scan(world, screen->EInput, QStringLiteral("BH-1040"));
    screen->NaechstePaletteClick();
    Settle(world);
    QCOMPARE(world.DialogText(), QStringLiteral("Kein Artikel auf Palette?"));
    QCOMPARE(Requests(server, "MissingLPArtikelinScanliste"), 0);
    world.form->GetDialog()->btnConfirm->click();
    Settle(world);
    QCOMPARE(Requests(server, "MissingLPArtikelinScanliste"), 1);
    // The pallet holds 3 pieces: the empty count differs.
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiIncorrectMenge);
    // "Neu zählen" goes back to the same pallet: the next scan is an article, not a pallet.
    screen->findChild<QPushButton *>(QStringLiteral("btnIncNeuZaehlen"))->click();
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    Scan(world, screen->EInput, EanOf(server, 200001));
    QCOMPARE(screen->Artikels().RecordCount(), 1);
    // Still the one lookup from the first scan. Had the EAN been read as a pallet number, a second
    // call would stand in the log.
    QCOMPARE(Requests(server, "InvBehaelter"), 1);
}

// A finish and "Verbuchen Nächste" tapped twice while their calls run send once.
void tst_LogistikInventur::finishTappedTwiceSavesOnce()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnA0201(world);
    QVERIFY(screen);
    Scan(world, screen->EInput, QStringLiteral("BH-1040"));
    Scan(world, screen->EInput, EanOf(server, 200001));
    // Text left in the field might be a quantity nobody booked, so finishing is refused until it
    // is processed or cleared.
    screen->EInput->setText(QStringLiteral("x"));
    screen->FertigClick();
    QCOMPARE(world.DialogText(),
             QStringLiteral(
                     "Im Eingabefeld ist noch ein Wert vorhanden. Bitte vorher verarbeiten."));
    world.AnswerMessage();
    screen->EInput->clear();
    // The delay keeps the call running while the next taps arrive. All three taps, two for the
    // next pallet and one for finishing, must together yield a single request.
    server.AddFault({{"method", "MissingLPArtikelinScanliste"}, {"delayMs", 300}});
    screen->NaechstePaletteClick();
    screen->NaechstePaletteClick();
    screen->FertigClick();
    Settle(world);
    QCOMPARE(Requests(server, "MissingLPArtikelinScanliste"), 1);
    // One piece counted against 3 on the pallet, which leads to the page whose button is tapped
    // twice next.
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiIncorrectMenge);
    server.AddFault({{"method", "FixMengeAndSave"}, {"delayMs", 300}});
    screen->btnVerbuchenNaechste->click();
    screen->btnVerbuchenNaechste->click();
    Settle(world);
    QCOMPARE(Requests(server, "FixMengeAndSave"), 1);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    QCOMPARE(screen->State(), TLogistikInventurFr::TInputState::behaelter);
}

// A serial counted two rows back is still counted: the third scan of it is refused.
void tst_LogistikInventur::serialCountedEarlierIsRefused()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    // Set before the screen is opened, since the mode already shows there: the button text differs
    // and counting begins with the EAN instead of a pallet.
    world.session.IsLogistikWithoutPalette = true;
    TLogistikInventurFr *screen = OpenOnPlacePage(world);
    QVERIFY(screen);
    Scan(world, screen->ELagerplatz, QStringLiteral("LP-A0Y"));
    screen->PlaceTapped(1);
    Settle(world);
    QCOMPARE(screen->State(), TLogistikInventurFr::TInputState::ean);
    QVERIFY(screen->txtPalette->isHidden());
    Scan(world, screen->EInput, EanOf(server, 200050));
    QCOMPARE(screen->State(), TLogistikInventurFr::TInputState::serial);
    QCOMPARE(screen->txtCaption->text(), QStringLiteral("Seriennummer"));
    // Without a serial the row cannot be finished.
    QVERIFY(screen->btnFertig->isHidden());
    Scan(world, screen->EInput, QStringLiteral("SN-INV-1"));
    Scan(world, screen->EInput, QStringLiteral("SN-INV-2"));
    // Each serial has a row of its own, and the quantity shown is the sum over them: two rows, 2
    // pieces.
    QCOMPARE(screen->txtMenge->text(), QStringLiteral("2"));
    // The row directly before holds SN-INV-2, so comparing with the last row alone would let this
    // one through. All rows of the article have to be searched.
    Scan(world, screen->EInput, QStringLiteral("SN-INV-1"));
    QCOMPARE(world.DialogText(), QStringLiteral("SerNr. existiert bereits."));
    world.AnswerMessage();
    QCOMPARE(screen->Artikels().RecordCount(), 2);
    QCOMPARE(screen->txtMenge->text(), QStringLiteral("2"));
    // An unknown serial asks before it is taken.
    Scan(world, screen->EInput, QStringLiteral("SN-FREMD"));
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiUebernehmen);
    QCOMPARE(screen->btnUebernehmen->text(), QStringLiteral("Als Serien-Nr. übernehmen"));
    screen->btnUebernehmen->click();
    QCOMPARE(screen->Artikels().RecordCount(), 3);
    QCOMPARE(screen->txtMenge->text(), QStringLiteral("3"));
}

// Without pallets on A-03-02: a serial article counted twice, the second time added to the first
// count (no quantity check, addSerNr sent), then a plain article, whose save no longer adds.
void tst_LogistikInventur::serialsWithoutPallets()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    world.session.IsLogistikWithoutPalette = true;
    TLogistikInventurFr *screen = OpenOnPlacePage(world);
    QVERIFY(screen);
    QCOMPARE(screen->btnNaechstePalette->text(), QStringLiteral("Nächster Artikel"));
    Scan(world, screen->ELagerplatz, QStringLiteral("LP-A0Y"));
    screen->PlaceTapped(1);
    Settle(world);
    const QString serialEan = EanOf(server, 200050);
    Scan(world, screen->EInput, serialEan);
    Scan(world, screen->EInput, QStringLiteral("SN-INV-1"));
    screen->NaechstePaletteClick();
    Settle(world);
    // One of two serials: the quantity differs.
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiIncorrectMenge);
    screen->btnVerbuchenNaechste->click();
    Settle(world);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
    Scan(world, screen->EInput, serialEan);
    Scan(world, screen->EInput, QStringLiteral("SN-INV-2"));
    // Taken before the second pass, because the first pass may already have sent this check. Only
    // a difference from here on counts.
    const int checks = Requests(server, "IsArtikelBestandOK_ohnepalette");
    screen->NaechstePaletteClick();
    Settle(world);
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiArtikelAlreadyInScanliste);
    // The 1 is the quantity of this pass alone. Taking it over would make it the result, adding
    // keeps the serial counted earlier as well.
    QCOMPARE(screen->btnMengeUebernehmen->text(),
             QStringLiteral("Menge 1 als Zählergebnis übernehmen"));
    screen->btnMengeAddieren->click();
    Settle(world);
    QCOMPARE(Requests(server, "IsArtikelBestandOK_ohnepalette"), checks);
    // Place 41 now has a position for each of the two serials, so adding did not replace the
    // first.
    QCOMPARE(ServerValue(server, QStringLiteral("SELECT count(*) FROM inv_scanpos p JOIN "
                                                "inv_scanlisten l USING (scanlistenr) WHERE "
                                                "l.lagerplatznr = 41 AND p.artnr = 200050"))
                     .toInt(),
             2);
    const QString ean = EanOf(server, 200004);
    // Four scans match the 4 pieces in stock, so the save runs through without a question.
    for (int i = 0; i < 4; ++i)
        Scan(world, screen->EInput, ean);
    screen->NaechstePaletteClick();
    Settle(world);
    const QStringList saved = LoggedParams(server, QStringLiteral("FixMengeAndSave_ohnepalette"));
    QCOMPARE(saved.size(), 3);
    QVERIFY2(saved[1].endsWith(QLatin1String("true]")), qPrintable(saved[1]));
    QVERIFY2(saved[2].endsWith(QLatin1String("false]")), qPrintable(saved[2]));
    QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
}

// "Menge" takes the typed text in the local format, halves to the even neighbour.
void tst_LogistikInventur::quantityInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    const QString invalid = QStringLiteral("Ungültiger Wert.");
    QTest::newRow("whole") << "7"
                           << "7" << QString();
    // The number is written in the current locale, so the decimal mark fits wherever the test
    // runs. The two halves work together: rounding up would turn 2.5 into 3, cutting off would
    // turn 3.5 into 3, and only rounding to even gives 2 and 4.
    QTest::newRow("half down to even") << QLocale().toString(2.5) << "2" << QString();
    QTest::newRow("half up to even") << QLocale().toString(3.5) << "4" << QString();
    // The 1 comes from the scan before: invalid text leaves the counted quantity as it was.
    QTest::newRow("text") << "abc"
                          << "1" << invalid;
}

void tst_LogistikInventur::quantityInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnA0201(world);
    QVERIFY(screen);
    Scan(world, screen->EInput, QStringLiteral("BH-1040"));
    Scan(world, screen->EInput, EanOf(server, 200001));
    QVERIFY(!screen->btnMenge->isHidden());
    screen->EInput->setText(typed);
    screen->MengeClick();
    QCOMPARE(world.DialogText(), message);
    world.AnswerMessage();
    QCOMPARE(screen->txtMenge->text(), shown);
    // The field is emptied after invalid text too. Anything left in it would block finishing, see
    // finishTappedTwiceSavesOnce.
    QVERIFY(screen->EInput->text().isEmpty());
}

// A-01-04 holds BH-1013 with 16 x 200004. The first count (15) differs from the stock, so the
// list closes without booking and a second count is needed; the second count agrees with the
// first and books the stock down by one piece (journal "inventur").
void tst_LogistikInventur::secondCountBooksTheStock()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInventurFr *screen = OpenOnPlacePage(world);
    QVERIFY(screen);
    const QString stock
            = QStringLiteral("SELECT menge FROM lagerbestand WHERE lagerbehaelternr = 1013");
    const QString booked = QStringLiteral("SELECT sum(menge) FROM lagerjournal WHERE art = "
                                          "'inventur' AND artnr = 200004 AND von_behaelter = 1013");
    // Both passes run on one server and one screen, as the second count depends on the closed list
    // of the first.
    for (int zaehlung = 1; zaehlung <= 2; ++zaehlung) {
        screen->ZaehlungTapped(zaehlung);
        Scan(world, screen->ELagerplatz, QStringLiteral("GS-A04"));
        QCOMPARE(screen->Page(), TLogistikInventurFr::tiProcess);
        Scan(world, screen->EInput, QStringLiteral("BH-1013"));
        Scan(world, screen->EInput, EanOf(server, 200004));
        screen->EInput->setText(QStringLiteral("15"));
        // The typed quantity replaces the scanned piece and is not added to it: 15, not 16.
        screen->MengeClick();
        screen->FertigClick();
        Settle(world);
        // Only this article stands on the place: nothing is missing.
        QCOMPARE(screen->Page(), TLogistikInventurFr::tiIncorrectMenge);
        // The page comes up in both passes, because the stock is still 16 when the second count of
        // 15 is checked.
        screen->btnVerbuchenNaechste->click();
        Settle(world);
        QCOMPARE(screen->Page(), TLogistikInventurFr::tiLagerplatz);
        QCOMPARE(ServerValue(server, stock).toInt(), zaehlung == 1 ? 16 : 15);
    }
    // The journal holds the piece taken from the pallet as a positive number: 16 - 15 = 1.
    QCOMPARE(ServerValue(server, booked).toInt(), 1);
}

// Makes pictures for looking at and compares nothing in them. It is skipped unless the environment
// variable names a folder.
void tst_LogistikInventur::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("VELKORA_SCREENSHOTS names no folder");
    QDir().mkpath(dir);
    // A phone-like and a wider window, each with its own server, so that the second series starts
    // from the same data as the first.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        TRefServer server;
        LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
        QVERIFY(world.ok);
        world.form->resize(size);
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        // Settles before grabbing, so that a page still waiting for its call is not caught half
        // filled. The files are named like inventur-places-400x720.png.
        const auto shot = [&](TLogistikInventurFr *screen, const char *name) {
            Settle(world);
            world.form->grab().save(dir + QStringLiteral("/inventur-") + QString::fromLatin1(name)
                                    + suffix);
            Q_UNUSED(screen);
        };
        TLogistikInventurFr *screen = OpenOnPlacePage(world);
        QVERIFY(screen);
        Scan(world, screen->ELagerplatz, QStringLiteral("LP-A0Y"));
        shot(screen, "places");
        screen->PlaceTapped(0);
        Settle(world);
        shot(screen, "pallet");
        Scan(world, screen->EInput, QStringLiteral("BH-1041"));
        Scan(world, screen->EInput, EanOf(server, 200002));
        shot(screen, "counting");
        Scan(world, screen->EInput, EanOf(server, 200003));
        shot(screen, "takeover");
        screen->btnUebernehmen->click();
        screen->NaechstePaletteClick();
        Settle(world);
        shot(screen, "several");
        // Leaves the page of several articles so that finishing can be tapped next. 200001 on the
        // other pallet is uncounted, which brings up the missing-article page.
        screen->findChild<QPushButton *>(QStringLiteral("btnMultiAbbruch"))->click();
        screen->FertigClick();
        Settle(world);
        shot(screen, "missing");
        screen->findChild<QPushButton *>(QStringLiteral("btnZeigeArtikel"))->click();
        shot(screen, "missinglist");
    }
}

// The class with Q_OBJECT is defined in this source and not in a header, so its moc output has to
// be included below, after the class.
VELKORA_TEST_MAIN(tst_LogistikInventur)
#include "tst_LogistikInventur.moc"
