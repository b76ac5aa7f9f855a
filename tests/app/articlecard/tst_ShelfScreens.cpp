/*
 * Drives the virtual shelf and the shelf-label pairing screen as a user would and checks what they
 * show, what they send and when they close. A single reference server serves the whole run, while
 * each test gets its own app folder and its own logged-in world. Open() and OpenPairing() bring a
 * screen up, Enter() types a text and waits for the answers, and LoggedParams() reads back what
 * the server was asked. The server's log and faults are shared state, so init() empties the log
 * and cleanup() takes the faults away. Inside a test the log is cleared again wherever only the
 * next step's requests should count.
 */
#include "CardWorld.h"

#include "app/articlecard/ArticleCardRegistration.h"
#include "app/articlecard/EPOPArtikelMappingFr.h"
#include "app/articlecard/VirtualShelfFr.h"
#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

// The virtual shelf and the shelf-label pairing screen on the logged-in shell against the
// reference server (shelves 1-3; article 100001 carries label ESL-387545, 100002 the labels
// ESL-X1 and ESL-X2; ESL-FREI-01..03, ESL-X and A1B2 are free).
class tst_ShelfScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these three by name: the first runs once, the other two run around each test
    // function and, for a data-driven test, around each data row.
    void initTestCase();
    void init();
    void cleanup();

    void shelvesShowTheirArticleAndOpenTopArtikels();
    void newestShelfChoiceWins();
    void pickerReportsTheShelfAndCloses();

    void freeModePairsAndSavesInOrder();
    void labelPairedElsewhereNeedsYes();
    void articleModeCollectsLabelsAndGuardsBack();
    void duplicateLabelsAreWholeAndIgnoreCase_data();
    void duplicateLabelsAreWholeAndIgnoreCase();
    void articleTextsThatAreNoNumber();
    void errorLineGoesWithItsTimer();
    void scannerBurstKeepsEveryCodeWhole();
    void failedSaveKeepsTheTable();
    void screenshots();

private:
    // className and T must name the same screen class, because the frame is created by name and
    // then cast to T. Without an init function the screen opens uninitialised.
    template<class T>
    T *Open(const QString &className, std::function<void(T &)> init = {});
    // An artnr of 0 opens the free mode, where articles and labels are entered in turn; any other
    // number opens the screen for that one article.
    TEPOPArtikelMappingFr *OpenPairing(int artnr = 0);
    void Enter(QLineEdit *edit, const QString &text);
    QStringList LoggedParams(const QString &method);
    void AnswerConfirmation(bool yes);

    // Members are destroyed in reverse order, so the world goes before the folder and the server
    // even if cleanup() did not reset them.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<CardWorld> fworld;
};

void tst_ShelfScreens::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    RegisterArticleCardScreens();
}

void tst_ShelfScreens::init()
{
    // The folder has to exist before the world is built and must outlive it, which is why
    // cleanup() resets the two the other way round.
    fhome = std::make_unique<TempAppFolder>();
    fworld = std::make_unique<CardWorld>(*fserver, QStringLiteral("anna"),
                                         QStringLiteral("anna123"));
    // A failure in init() makes Qt Test leave out the test function, so no test runs on a login
    // that did not work.
    QVERIFY(fworld->ok);
    fworld->rights.LoadAccessRights({QStringLiteral("TEPOPArtikelMappingFr")});
    // Building the world may already have talked to the server; clearing last means a test's log
    // starts with its own requests.
    fserver->ClearLog();
}

void tst_ShelfScreens::cleanup()
{
    fworld.reset();
    fhome.reset();
    fserver->ClearFaults();
}

template<class T>
T *tst_ShelfScreens::Open(const QString &className, std::function<void(T &)> init)
{
    // Each opening starts from the same page, also in screenshots(), which opens several screens
    // in one world.
    fworld->form->SetActivePage(TNewLoginF::kLoginPage);
    // init is captured by value and runs on the new frame from inside OpenFrame(), before the
    // caller gets the pointer.
    TServicesFr *screen = TServicesFr::Host().OpenFrame(className, [init](TServicesFr *s) {
        if (init)
            init(*qobject_cast<T *>(s));
    });
    // The result is null if no frame came back or if it is of another class, so a test can check
    // it with QVERIFY.
    return qobject_cast<T *>(screen);
}

TEPOPArtikelMappingFr *tst_ShelfScreens::OpenPairing(int artnr)
{
    auto *screen = Open<TEPOPArtikelMappingFr>(QStringLiteral("TEPOPArtikelMappingFr"),
                                               [artnr](TEPOPArtikelMappingFr &s) {
                                                   if (artnr)
                                                       s.Init(artnr);
                                               });
    // Tests read the screen right after this call, for example the labels "ESL-X1, ESL-X2" of
    // article 100002, so the work started by the opening has to be finished here.
    CardWorld::Idle();
    return screen;
}

void tst_ShelfScreens::Enter(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // Emits the signal by name, which runs the connected handlers as the Enter key would, without
    // needing focus or a visible window. A QVERIFY that fails in this helper marks the test as
    // failed but returns only from Enter(); the calling test goes on.
    QMetaObject::invokeMethod(edit, "returnPressed");
    QVERIFY(CardWorld::Idle());
    // Handling one answer can queue further work in the event loop. Processing the events lets
    // that work start, and the second wait covers it.
    QCoreApplication::processEvents();
    QVERIFY(CardWorld::Idle());
}

QStringList tst_ShelfScreens::LoggedParams(const QString &method)
{
    QStringList params;
    // The compact form has no spaces or line breaks, so a request with one label reads exactly
    // ["SCAN-0003"] and can be compared as text. The order is that of the log.
    for (const QJsonValue &entry : fserver->LogOf(method))
        params.append(QString::fromUtf8(
                QJsonDocument(TRefServer::Params(entry)).toJson(QJsonDocument::Compact)));
    return params;
}

void tst_ShelfScreens::AnswerConfirmation(bool yes)
{
    // The question must already be on screen when this is called; the tick after the click gives
    // the answer time to take effect.
    TDialogF *dialog = fworld->form->GetDialog();
    (yes ? dialog->btnConfirm : dialog->btnNoConfirm)->click();
    fworld->Tick();
}

// --- Virtual shelf -----------------------------------------------------------------------------

void tst_ShelfScreens::shelvesShowTheirArticleAndOpenTopArtikels()
{
    auto *shelf = Open<TVirtualShelfFr>(QStringLiteral("TVirtualShelfFr"),
                                        [](TVirtualShelfFr &s) { s.Init(); });
    QVERIFY(shelf);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(shelf->lvVirtShelves->count(), 3);
    // Shelf 1 shows an article since a date; shelf 2 never showed one: no date line.
    QListWidgetItem *first = shelf->lvVirtShelves->item(0);
    // The tag role carries the shelf number, and the text roles counted from kText1Role carry the
    // lines of the tile: +1 the article number, +2 its name, +3 the date.
    QCOMPARE(first->data(TVirtualShelfFr::kTagRole).toInt(), 1);
    QCOMPARE(first->data(TVirtualShelfFr::kText1Role + 1).toString(),
             QStringLiteral("Art.-Nr.  100005"));
    QVERIFY(first->data(TVirtualShelfFr::kText1Role + 2).toString().startsWith("Art.-Bez. "));
    QCOMPARE(first->data(TVirtualShelfFr::kText1Role + 3).toString(), QStringLiteral("14.03.2025"));
    // Two line breaks are three lines; the date of shelf 1 would be a fourth.
    QCOMPARE(shelf->lvVirtShelves->item(1)->text().count(QLatin1Char('\n')), 2);

    shelf->lvVirtShelvesItemClick(shelf->lvVirtShelves->item(2));
    // Checked before waiting: the shelf number is stored and the page switched by the click
    // itself, not by the server's answer.
    QCOMPARE(ArtikelSettingsDM->LastVirtualShelfNr, QVariant(3));
    QVERIFY(shelf->ShowsTopArtikels());
    QVERIFY(CardWorld::Idle());
    QCOMPARE(shelf->lvTopArtikels->count(), 4);

    // Back shows the shelves, a second back leaves the screen.
    fworld->form->BBackClick();
    QVERIFY(!shelf->ShowsTopArtikels());
    QCOMPARE(TServicesFr::Host().CurrentFrame(), shelf);
    fworld->form->BBackClick();
    QVERIFY(TServicesFr::Host().CurrentFrame() != shelf);
}

void tst_ShelfScreens::newestShelfChoiceWins()
{
    // Shelf 2's top articles come late; by then the user has gone back and chosen shelf 3.
    fserver->AddFault(
            {{"method", "VirtualShelfTopArtikels"}, {"match", "Artikels/2"}, {"delayMs", 800}});
    auto *shelf = Open<TVirtualShelfFr>(QStringLiteral("TVirtualShelfFr"),
                                        [](TVirtualShelfFr &s) { s.Init(); });
    QVERIFY(CardWorld::Idle());
    // No waiting between these three calls, so shelf 2's request is still open when shelf 3 is
    // chosen.
    shelf->lvVirtShelvesItemClick(shelf->lvVirtShelves->item(1));
    fworld->form->BBackClick();
    shelf->lvVirtShelvesItemClick(shelf->lvVirtShelves->item(2));
    QVERIFY(CardWorld::Idle());
    // Both requests must have gone out, otherwise there would be no late answer and the checks
    // below would prove nothing.
    QCOMPARE(LoggedParams(QStringLiteral("VirtualShelfTopArtikels")).size(), 2);
    QCOMPARE(shelf->lvTopArtikels->count(), 4);
    // A late answer added to the list would raise the count above 4, and one replacing the list
    // would bring article numbers outside 100001 to 100004.
    for (int i = 0; i < shelf->lvTopArtikels->count(); ++i) {
        const int artnr = shelf->lvTopArtikels->item(i)->data(TVirtualShelfFr::kTagRole).toInt();
        QVERIFY2(artnr >= 100001 && artnr <= 100004, qPrintable(QString::number(artnr)));
    }
}

void tst_ShelfScreens::pickerReportsTheShelfAndCloses()
{
    // Captured by reference in the callback, so it has to live until the picker has reported. The
    // 0 is no shelf number and shows whether the callback ran.
    int chosen = 0;
    auto *shelf = Open<TVirtualShelfFr>(QStringLiteral("TVirtualShelfFr"), [&](TVirtualShelfFr &s) {
        s.InitWithArtikel(200001, [&](int vsnr) { chosen = vsnr; });
    });
    QVERIFY(CardWorld::Idle());
    QVERIFY(shelf->lvVirtShelves->count() > 0);
    QListWidgetItem *item = shelf->lvVirtShelves->item(0);
    // Read before the click, because the click closes the screen that owns the item.
    const int vsnr = item->data(TVirtualShelfFr::kTagRole).toInt();
    shelf->lvVirtShelvesItemClick(item);
    QCOMPARE(chosen, vsnr);
    QCOMPARE(ArtikelSettingsDM->LastVirtualShelfNr, QVariant(vsnr));
    // Only the address is compared; the closed screen is not used any more.
    QVERIFY(TServicesFr::Host().CurrentFrame() != shelf);
    QVERIFY(LoggedParams(QStringLiteral("VirtualShelfTopArtikels")).isEmpty());
}

// --- Shelf-label pairing -----------------------------------------------------------------------

void tst_ShelfScreens::freeModePairsAndSavesInOrder()
{
    TEPOPArtikelMappingFr *s = OpenPairing();
    QVERIFY(s);
    // In free mode the input alternates: a found article activates the label field, and an
    // accepted label hands over to the next article.
    Enter(s->editArtikel, QStringLiteral("100010"));
    QVERIFY(s->LabelInputActive());
    Enter(s->editEPOP, QStringLiteral("ESL-FREI-01"));
    QVERIFY(!s->LabelInputActive());
    Enter(s->editArtikel, QStringLiteral("100020"));
    // The first label again, for the next article: refused here, the server is not asked.
    fserver->ClearLog();
    Enter(s->editEPOP, QStringLiteral("esl-frei-01"));
    // The label was first entered in capitals, so the comparison with the table ignores case. The
    // refused label leaves the row of 100020 waiting, and ESL-FREI-02 can still fill it.
    QCOMPARE(s->lblError->text(), QStringLiteral("ESL bereits zugeordnet"));
    QVERIFY(LoggedParams(QStringLiteral("EPOP")).isEmpty());
    Enter(s->editEPOP, QStringLiteral("ESL-FREI-02"));
    QCOMPARE(s->ZOQFGrid1->rowCount(), 2);
    QCOMPARE(s->ZOQFGrid1->item(1, 6)->text(), QStringLiteral("Querformat"));
    QVERIFY(s->btnSave->isEnabled());

    // Taken before the click, since a successful save empties the table and the ids with it.
    const auto ids = s->Pairs().Pairs().second;
    s->btnSave->click();
    QVERIFY(CardWorld::Idle());
    const QStringList sent = LoggedParams(QStringLiteral("MatchArtikelEPOP"));
    QCOMPARE(sent.size(), 1);
    // Both pairs travel in one request as two comma-separated lists. The lists must keep the same
    // order, because only the position ties 100010 to the first label id and 100020 to the second.
    QVERIFY2(sent.first().contains(QStringLiteral("100010,100020")), qPrintable(sent.first()));
    QVERIFY2(sent.first().contains(QStringLiteral("%1,%2").arg(ids.at(0)).arg(ids.at(1))),
             qPrintable(sent.first()));
    QCOMPARE(s->ZOQFGrid1->rowCount(), 0);
    QVERIFY(!s->btnSave->isEnabled());
}

void tst_ShelfScreens::labelPairedElsewhereNeedsYes()
{
    TEPOPArtikelMappingFr *s = OpenPairing();
    Enter(s->editArtikel, QStringLiteral("100010"));
    // An empty table checks nothing locally: the server says the label is 100001's.
    Enter(s->editEPOP, QStringLiteral("ESL-387545"));
    QVERIFY(fworld->DialogText().startsWith(QStringLiteral("ESL wurde bereits beim Artikel ")));
    AnswerConfirmation(false);
    // "No" stores nothing: the row keeps its article, has no label id, and the field stays ready
    // for another label.
    QVERIFY(s->LabelInputActive());
    QVERIFY(!s->Pairs().Current()->epopid);

    // Since nothing was stored, the same label brings the question up again instead of the local
    // duplicate error.
    Enter(s->editEPOP, QStringLiteral("ESL-387545"));
    AnswerConfirmation(true);
    QCOMPARE(s->Pairs().Current()->epopean, QStringLiteral("ESL-387545"));
    QVERIFY(!s->LabelInputActive());
}

void tst_ShelfScreens::articleModeCollectsLabelsAndGuardsBack()
{
    TEPOPArtikelMappingFr *s = OpenPairing(100010);
    QVERIFY(s->rctSearchArtikel->isHidden());
    QVERIFY(s->LabelInputActive());
    // With a fixed article the label field stays active after each label, so three entries give
    // three rows without naming the article again.
    for (const char *label : {"ESL-FREI-04", "ESL-FREI-05", "ESL-FREI-06"})
        Enter(s->editEPOP, QLatin1String(label));
    QCOMPARE(s->Pairs().Count(), 3);
    // artnr is optional, so comparing with a filled optional also fails for a row that has no
    // article.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(s->Pairs().Row(i).artnr, std::optional<int>(100010));
    QVERIFY(s->LabelInputActive());

    // Unsaved rows stop the back button: a message appears and the screen stays the current one.
    fworld->form->BBackClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte zuvor Speichern oder Löschen"));
    QCOMPARE(TServicesFr::Host().CurrentFrame(), s);
}

void tst_ShelfScreens::duplicateLabelsAreWholeAndIgnoreCase_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("refused");
    QTest::newRow("shown label") << "ESL-X1" << true;
    QTest::newRow("shown label, other case") << "esl-x2" << true;
    // "ESL-X" is contained in the text "ESL-X1, ESL-X2". A plain substring search would refuse it,
    // so this row holds the check to whole labels.
    QTest::newRow("part of the shown labels") << "ESL-X" << false;
    QTest::newRow("label of the table, other case") << "a1b2" << true;
}

void tst_ShelfScreens::duplicateLabelsAreWholeAndIgnoreCase()
{
    QFETCH(QString, label);
    QFETCH(bool, refused);
    // Article 100002 shows its labels ESL-X1 and ESL-X2; the table holds A1B2.
    TEPOPArtikelMappingFr *s = OpenPairing(100002);
    QCOMPARE(s->lblEPOPSerNr->text(), QStringLiteral("ESL-X1, ESL-X2"));
    Enter(s->editEPOP, QStringLiteral("A1B2"));
    QCOMPARE(s->Pairs().Count(), 1);
    // A1B2 has just been looked up on the server; without clearing, its request would hide whether
    // the next label was sent.
    fserver->ClearLog();
    Enter(s->editEPOP, label);
    // Both comparisons go both ways: a refused label shows the error and sends nothing, an
    // accepted one shows no such error and is looked up.
    QCOMPARE(s->lblError->text() == QStringLiteral("ESL bereits zugeordnet"), refused);
    QCOMPARE(LoggedParams(QStringLiteral("EPOP")).isEmpty(), refused);
}

void tst_ShelfScreens::articleTextsThatAreNoNumber()
{
    TEPOPArtikelMappingFr *s = OpenPairing();
    // 13 digits do not fit a number: the article search finds the EAN.
    Enter(s->editArtikel, QStringLiteral("4006381000703"));
    QCOMPARE(s->lblArtNr->text(), QStringLiteral("100070"));
    QVERIFY(s->LabelInputActive());

    TEPOPArtikelMappingFr *other = s;
    other->editArtikel->setText(QStringLiteral("12a4"));
    // Cleared before cancelling, so neither the cancelling nor "12a4" may send an article search
    // or a label lookup. The text is rejected on the screen itself, which empties the field.
    fserver->ClearLog();
    s->btnCancel->click();
    AnswerConfirmation(true);
    Enter(s->editArtikel, QStringLiteral("12a4"));
    QVERIFY(s->editArtikel->text().isEmpty());
    QVERIFY(fserver->LogOf(QStringLiteral("SearchArtikel")).isEmpty());
    QVERIFY(fserver->LogOf(QStringLiteral("ArtikelESL")).isEmpty());
    QVERIFY(!s->LabelInputActive());
}

void tst_ShelfScreens::errorLineGoesWithItsTimer()
{
    TEPOPArtikelMappingFr *s = OpenPairing();
    Enter(s->editArtikel, QStringLiteral("999999"));
    QCOMPARE(s->lblError->text(), QStringLiteral("Artikel nicht gefunden"));
    // isVisibleTo() tells whether the label would show if the screen did, so the check does not
    // depend on the window being visible.
    QVERIFY(s->lblError->isVisibleTo(s));
    QVERIFY(!s->lblMessage->isVisibleTo(s));
    QVERIFY(s->Timer1->isActive());
    QCOMPARE(s->Timer1->interval(), 10000);
    // Emitting the signal avoids waiting ten seconds. It does not stop the timer, so the inactive
    // timer below shows that the handler stopped it.
    QMetaObject::invokeMethod(s->Timer1, "timeout", Qt::DirectConnection);
    QVERIFY(!s->lblError->isVisibleTo(s));
    QVERIFY(s->lblMessage->isVisibleTo(s));
    QVERIFY(!s->Timer1->isActive());
}

void tst_ShelfScreens::scannerBurstKeepsEveryCodeWhole()
{
    TEPOPArtikelMappingFr *s = OpenPairing(100010);
    QVERIFY(s->LabelInputActive());
    fserver->ClearLog();
    // Twenty codes typed with Enter after each, without waiting for the server in between.
    QStringList codes;
    for (int i = 0; i < 20; ++i) {
        codes.append(QStringLiteral("SCAN-%1").arg(i, 4, 10, QLatin1Char('0')));
        // Adds to whatever the field still holds, as a scanner's keystrokes would. If Enter did
        // not empty the field at once, the second request would carry "SCAN-0000SCAN-0001".
        s->editEPOP->setText(s->editEPOP->text() + codes.last());
        QMetaObject::invokeMethod(s->editEPOP, "returnPressed");
    }
    // Twenty log entries alone are not enough, since the answers may still be on their way; the
    // list of running work must be empty too.
    QVERIFY(QTest::qWaitFor(
            [&] {
                return fserver->LogOf(QStringLiteral("EPOP")).size() == 20
                       && TNewLoginF::WorkNames().isEmpty();
            },
            20000));
    const QStringList asked = LoggedParams(QStringLiteral("EPOP"));
    // Compares position by position, so a code that is lost, joined with another or sent out of
    // turn fails.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(asked.at(i), QStringLiteral("[\"%1\"]").arg(codes.at(i)));
}

void tst_ShelfScreens::failedSaveKeepsTheTable()
{
    TEPOPArtikelMappingFr *s = OpenPairing();
    Enter(s->editArtikel, QStringLiteral("100010"));
    Enter(s->editEPOP, QStringLiteral("ESL-FREI-03"));
    // cleanup() removes the fault, so the next test can save again even if this one fails halfway.
    fserver->AddFault({{"method", "MatchArtikelEPOP"}, {"status", 500}, {"body", "kaputt"}});
    s->btnSave->click();
    QVERIFY(CardWorld::Idle());
    fworld->Tick();
    // The rows leave the table only after a save that worked; after the 500 the pair is still
    // there and can be saved again.
    QCOMPARE(s->Pairs().Count(), 1);
    QCOMPARE(s->ZOQFGrid1->rowCount(), 1);
    QVERIFY(s->btnSave->isEnabled());
}

// Pictures of both shelf pages and both pairing modes at phone and tablet size, saved when
// VELKORA_GRAB_DIR is set.
void tst_ShelfScreens::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VELKORA_GRAB_DIR not set");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        // The width tells the two sizes apart, giving for example shelf_list_400.png and
        // shelf_list_1024.png.
        const QString suffix = QStringLiteral("_%1.png").arg(size.width());
        fworld->form->resize(size);
        auto *shelf = Open<TVirtualShelfFr>(QStringLiteral("TVirtualShelfFr"),
                                            [](TVirtualShelfFr &s) { s.Init(); });
        QVERIFY(CardWorld::Idle());
        fworld->form->grab().save(dir + QStringLiteral("/shelf_list") + suffix);
        shelf->lvVirtShelvesItemClick(shelf->lvVirtShelves->item(2));
        QVERIFY(CardWorld::Idle());
        fworld->form->grab().save(dir + QStringLiteral("/shelf_top") + suffix);
        // Two steps back are needed: the first returns to the shelves, the second leaves the
        // screen.
        fworld->form->BBackClick();
        fworld->form->BBackClick();
        fworld->Release();

        TEPOPArtikelMappingFr *free = OpenPairing();
        Enter(free->editArtikel, QStringLiteral("100070"));
        Enter(free->editEPOP, QStringLiteral("ESL-FREI-06"));
        // An unknown article puts the error line into the picture, next to the pair already in the
        // table.
        Enter(free->editArtikel, QStringLiteral("999999"));
        fworld->form->grab().save(dir + QStringLiteral("/pairing_free") + suffix);
        // The table has to be emptied first, because unsaved rows would keep the back button from
        // leaving.
        free->btnCancel->click();
        AnswerConfirmation(true);
        fworld->form->BBackClick();
        fworld->Release();

        TEPOPArtikelMappingFr *article = OpenPairing(100002);
        Enter(article->editEPOP, QStringLiteral("ESL-X"));
        // ESL-X is accepted and fills a row, while esl-x1 is refused as a label the article
        // already shows, so the picture has both a row and the error.
        Enter(article->editEPOP, QStringLiteral("esl-x1"));
        fworld->form->grab().save(dir + QStringLiteral("/pairing_article") + suffix);
        article->btnCancel->click();
        AnswerConfirmation(true);
        fworld->Release();
    }
}

VELKORA_TEST_MAIN(tst_ShelfScreens)
#include "tst_ShelfScreens.moc"
