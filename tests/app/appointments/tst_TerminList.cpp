/*
 * Drives the appointment list through its own widgets and click handler, then checks the card
 * data, the logged server calls and the screens it asked to open. One server object serves the
 * whole run, while init builds a new world for every test and data row. A test calls Open and
 * mostly DrawAll next, because card details come in only for cards that were painted. Requests are
 * read from the server's log and navigation from Told(); both collect entries, so a test clears
 * them before a step where earlier entries would blur the result.
 */
#include "WorkingTimeWorld.h"

#include "app/appointments/ArbeitszeitFr.h"
#include "app/appointments/InvoiceArbeitszeitFr.h"
#include "app/appointments/TerminListFr.h"
#include "gui/framework/SourcesDM.h"
#include "support/TestMain.h"

#include <QDateEdit>
#include <QFrame>

// The appointment list of staff 17 on the sample day (six cards: none with customer, a project
// card, two document cards, two workshop cards) against the reference server, with the screens
// of other areas as stand-ins.
class tst_TerminList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cardsShowTheirDetails_data();
    void cardsShowTheirDetails();
    void detailsAreFetchedOncePerDrawnCard();
    void aStaleCardAnswerIsDropped();
    void aCardScrolledAwayBeforeItsFetchIsFetchedWhenDrawnAgain();
    void aDateChangeDuringALoadIsLoadedAfterIt();
    void tapsOpenTheirTargets_data();
    void tapsOpenTheirTargets();
    void theCallIsAskedAndDialsATelAddress();
    void aNewDocumentIsLinkedToTheCardOnce_data();
    void aNewDocumentIsLinkedToTheCardOnce();
    void theWorkshopOrderGoesByMailAsItsPdf();
    void backHandsStaffAndDateToTheCalendar();

private:
    TTerminListFr *Open(int vnr = 17);
    void DrawAll();
    QString Text(int card, const char *key) const;
    QString ArticleOfPosition(int k) const;

    // Declared before fworld, which is built on it: members are destroyed in reverse order, so the
    // world goes first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkingTimeWorld> fworld;
    // Not owned: Open sets it, and cleanup resets it before the world goes.
    TTerminListFr *flist = nullptr;
};

void tst_TerminList::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_TerminList::init()
{
    fworld = std::make_unique<WorkingTimeWorld>(*fserver, QStringLiteral("anna"),
                                                QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    // Drops whatever the setup logged, so tests that count calls start from zero.
    fserver->ClearLog();
    fserver->ClearFaults();
}

void tst_TerminList::cleanup()
{
    flist = nullptr;
    // Done before the world is torn down, so a delay or error left by a test that ended early
    // cannot hit requests made during the shutdown.
    fserver->ClearFaults();
    fworld.reset();
}

// Asks the host for the screen by its identifier and sets staff and day through the interface. The
// cast yields null when the host returns anything else, so callers wrap the call in QVERIFY. The
// name stays the same whatever vnr is passed.
TTerminListFr *tst_TerminList::Open(int vnr)
{
    flist = qobject_cast<TTerminListFr *>(TServicesFr::Host().Open<ITerminListScreen>(
            kTerminListScreen, [vnr](ITerminListScreen &l) {
                l.Init(vnr, QStringLiteral("Ralf Köhler"), ListDay());
            }));
    if (flist)
        fworld->Idle();
    return flist;
}

// Draws every card (scrolling through the list) and waits for their details.
void tst_TerminList::DrawAll()
{
    // The count is read again on each pass, since handling events inside the loop may change the
    // list.
    for (int i = 0; i < flist->lvTermin->ItemCount(); ++i) {
        flist->lvTermin->scrollTo(flist->lvTermin->model()->index(i, 0));
        // repaint draws at once, whereas update would only queue a paint event; the card is
        // therefore painted before the events below are handled.
        flist->lvTermin->viewport()->repaint();
        // A card's details are fetched only while it shows.
        QCoreApplication::processEvents();
        // A failing QVERIFY leaves only this helper: the test is marked as failed, but the caller
        // runs on.
        QVERIFY(fworld->Idle());
    }
}

// A key that was never set gives an invalid variant and thus an empty string, so an expected ""
// matches both a missing and an empty value.
QString tst_TerminList::Text(int card, const char *key) const
{
    return flist->lvTermin->ItemData(card, QLatin1String(key)).toString();
}

// "fabrikat artbez" of the k-th article with a make, as the sample's documents use them.
QString tst_TerminList::ArticleOfPosition(int k) const
{
    // k counts from 1 while OFFSET counts from 0: k = 2 gives OFFSET 1, the second article in
    // artnr order.
    return ServerValue(*fserver, QStringLiteral("SELECT fabrikat || ' ' || artbez FROM artikel "
                                                "WHERE fabrikat <> '' ORDER BY artnr LIMIT 1 "
                                                "OFFSET %1")
                                         .arg(k - 1))
            .toString();
}

void tst_TerminList::cardsShowTheirDetails_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Cards are counted from 0 in list order; each row names one item key and its expected text.
    QTest::newRow("no customer: name") << 0 << "Name"
                                       << "Teambesprechung Lager";
    QTest::newRow("no customer: category") << 0 << "Kategorie"
                                           << "Intern";
    QTest::newRow("no customer: time") << 0 << "Zeit"
                                       << "08:00 - 09:00";
    QTest::newRow("no customer: no phone") << 0 << "Telefon"
                                           << "";
    QTest::newRow("link: the note behind it") << 1 << "Info"
                                              << "Schlüssel beim Nachbarn abholen";
    QTest::newRow("project customer") << 1 << "projektkundnr"
                                      << "20002";
    QTest::newRow("rtf note") << 2 << "Info"
                              << "Bitte vorher anrufen";
    // 30 + 45 + 15 = 90 minutes, shown as hours and minutes: 01:30.
    QTest::newRow("30 + 45 + 15 minutes") << 2 << "RAuftragZeitSumme"
                                          << "01:30";
    QTest::newRow("document number") << 2 << "RechRepNr"
                                     << "960101";
    QTest::newRow("nothing delivered") << 3 << "Artikel"
                                       << "";
    QTest::newRow("no time booked") << 3 << "RAuftragZeitSumme"
                                    << "";
    QTest::newRow("order number") << 4 << "RechRepNr"
                                  << "443";
    // The hours do not wrap at 24: 25 * 60 + 10 = 1510 minutes stay 25:10 instead of turning into
    // 01:10.
    QTest::newRow("over a day booked") << 5 << "RAuftragZeitSumme"
                                       << "25:10";
}

void tst_TerminList::cardsShowTheirDetails()
{
    QFETCH(int, card);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY(Open());
    // The sample's six cards come first; later days may hold more.
    QVERIFY(flist->lvTermin->ItemCount() >= 6);
    DrawAll();
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while Text uses it.
    QCOMPARE(Text(card, key.toLatin1().constData()), value);
}

void tst_TerminList::detailsAreFetchedOncePerDrawnCard()
{
    QVERIFY(Open());
    DrawAll();
    // Articles: the second and third position of document 960101 are delivered.
    QCOMPARE(Text(2, "Artikel"),
             ArticleOfPosition(2) + QStringLiteral(", ") + ArticleOfPosition(3));
    // A running booking on order 443 came last: the yellow clock.
    const QImage yellow
            = SourcesDM->GetSourceBitmap(QStringLiteral("clock_forward_yellow 64x64")).toImage();
    // Compared as images because QImage's equality looks at the pixels, while QPixmap offers no
    // such comparison.
    QCOMPARE(flist->lvTermin->ItemData(4, QStringLiteral("ImageAction")).value<QPixmap>().toImage(),
             yellow);
    QCOMPARE(flist->lvTermin->ItemData(1, QStringLiteral("ImageAction")).value<QPixmap>().toImage(),
             yellow);
    // Drawing again fetches nothing more: one list call, at most three per card.
    DrawAll();
    // Counted since init, so the load started by Open is the single list call, however often the
    // cards were drawn.
    QCOMPARE(fserver->LogOf(QStringLiteral("TerminlistOfPersonal")).size(), 1);
    const int cards = flist->lvTermin->ItemCount();
    QCOMPARE(fserver->LogOf(QStringLiteral("TerminInfoOfPersonal")).size(), cards);
    const int details = fserver->LogOf(QStringLiteral("IsFolgeTermin")).size()
                        + fserver->LogOf(QStringLiteral("ArbZeitHistorie")).size()
                        + fserver->LogOf(QStringLiteral("RauftragZeiten")).size();
    // Together with the one TerminInfoOfPersonal this makes three calls per card at most; six
    // cards allow 12 here and 18 in all.
    QVERIFY2(details <= 2 * cards, qPrintable(QString::number(details)));
    QStringList infos;
    for (const QJsonValue &e : fserver->LogOf(QStringLiteral("TerminInfoOfPersonal")))
        infos << e.toObject()
                         .value(QStringLiteral("params"))
                         .toArray()
                         .at(0)
                         .toVariant()
                         .toString();
    // The total alone would also fit one card fetched twice and another not at all. As many
    // different appointment numbers as cards rules that out.
    infos.removeDuplicates();
    QCOMPARE(infos.size(), cards);
}

void tst_TerminList::aStaleCardAnswerIsDropped()
{
    QVERIFY(Open());
    // Holds back answers about appointment 960001, the first card of staff 17, for 1500 ms.
    fserver->AddFault({{"method", "TerminInfoOfPersonal"}, {"match", "960001"}, {"delayMs", 1500}});
    flist->lvTermin->viewport()->repaint();
    QCoreApplication::processEvents();
    // Another staff member while the first card's answer is on its way: his first card is the
    // workshop appointment, which the late answer must not overwrite.
    flist->Init(18, QStringLiteral("Susanne Maier"), ListDay());
    QTest::qWait(50);
    DrawAll();
    // Longer than the 1500 ms delay, so an answer still on its way when the staff member changed
    // has arrived before the checks.
    QTest::qWait(1600);
    QVERIFY(fworld->Idle());
    QCOMPARE(flist->lvTermin->ItemData(0, QStringLiteral("nr")).toInt(), 960005);
    QCOMPARE(Text(0, "RechRepNr"), QStringLiteral("443"));
    // This is the name on card 0 of staff 17; finding it here would mean an answer was stored by
    // card position without regard to the list it belonged to.
    QVERIFY(Text(0, "Name") != QStringLiteral("Teambesprechung Lager"));
}

void tst_TerminList::aCardScrolledAwayBeforeItsFetchIsFetchedWhenDrawnAgain()
{
    QVERIFY(Open());
    // One card shows at a time; the list is loaded again at that height.
    flist->lvTermin->setFixedHeight(flist->lvTermin->ItemHeight());
    // At the old height several cards may have been drawn and fetched already, and those would not
    // be asked for again; a new load starts them afresh.
    flist->Init(17, QStringLiteral("Ralf Köhler"), ListDay());
    QVERIFY(fworld->Idle());
    fserver->ClearLog();
    const int last = flist->lvTermin->ItemCount() - 1;
    QVERIFY(last >= 5);
    const int nr = flist->lvTermin->ItemData(last, QStringLiteral("nr")).toInt();
    // Counts the detail requests whose first parameter is the last card's appointment number, so
    // fetches for other cards do not matter.
    const auto fetches = [this, nr] {
        int n = 0;
        for (const QJsonValue &e : fserver->LogOf(QStringLiteral("TerminInfoOfPersonal")))
            n += TRefServer::Params(e).at(0).toInt() == nr;
        return n;
    };
    // Paints the card but handles no events. Two calls in a row therefore leave no chance for a
    // fetch that waits for the event loop to go out in between.
    const auto show = [this](int card) {
        flist->lvTermin->scrollTo(flist->lvTermin->model()->index(card, 0));
        flist->lvTermin->viewport()->repaint();
    };
    // Drawn, then scrolled away before its fetch went out: nothing is asked for it.
    show(last);
    show(0);
    QCoreApplication::processEvents();
    QVERIFY(fworld->Idle());
    QCOMPARE(fetches(), 0);
    // Drawn again and left in view: fetched once.
    show(last);
    QCoreApplication::processEvents();
    QVERIFY(fworld->Idle());
    QCOMPARE(fetches(), 1);
    // Away and back after the fetch: the details are already there, so the count stays at 1.
    show(0);
    show(last);
    QCoreApplication::processEvents();
    QVERIFY(fworld->Idle());
    QCOMPARE(fetches(), 1);
}

void tst_TerminList::aDateChangeDuringALoadIsLoadedAfterIt()
{
    QVERIFY(Open());
    fserver->ClearLog();
    // The delay keeps the first load open long enough for the date change below to fall into it.
    fserver->AddFault({{"method", "TerminlistOfPersonal"}, {"delayMs", 800}});
    flist->btnRefresh->click();
    // A day after every sample: nothing from then on.
    flist->DateEdit1->setDate(QDate::currentDate().addDays(4000));
    QVERIFY(fworld->Idle());
    // Idle may return in the gap between the two loads, so the second request is waited for
    // explicitly.
    QVERIFY(QTest::qWaitFor(
            [this] { return fserver->LogOf(QStringLiteral("TerminlistOfPersonal")).size() == 2; }));
    QVERIFY(fworld->Idle());
    // Checked again once all is quiet, so a third load would show up; the empty list proves that
    // the answer for the later date is the one that stayed.
    QCOMPARE(fserver->LogOf(QStringLiteral("TerminlistOfPersonal")).size(), 2);
    QCOMPARE(flist->lvTermin->ItemCount(), 0);
}

void tst_TerminList::tapsOpenTheirTargets_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("where"); // a region of the card
    // The complete list of expected entries in order; an empty list means the tap must open
    // nothing.
    QTest::addColumn<QStringList>("told");
    // The card's own customer, 20005, is opened here, not the project customer 20002 that the same
    // card also carries.
    QTest::newRow("customer") << 1 << "kunde" << QStringList{"Kunde(20005,0)"};
    QTest::newRow("customer icon without customer")
            << 0 << "kunde" << QStringList{"Termin.DisableNewButton", "Termin(960001)"};
    // Height decides at the right edge: y = 10 opens the appointment, while y = 30 on the same
    // card hits the action icon and opens the editor with 7 as its second value.
    QTest::newRow("right edge above 20")
            << 2 << "oben rechts" << QStringList{"Termin.DisableNewButton", "Termin(960003)"};
    QTest::newRow("document number") << 2 << "nummer" << QStringList{"Editor(960101,0)"};
    QTest::newRow("order number") << 4 << "nummer" << QStringList{"Werkstatt(443)"};
    QTest::newRow("number of a card without any") << 0 << "nummer" << QStringList{};
    QTest::newRow("project") << 1 << "projekt" << QStringList{"Projekt(9601)"};
    QTest::newRow("project icon without project") << 2 << "projekt" << QStringList{};
    QTest::newRow("document working time") << 2 << "aktion" << QStringList{"Editor(960101,7)"};
}

void tst_TerminList::tapsOpenTheirTargets()
{
    QFETCH(int, card);
    QFETCH(QString, where);
    QFETCH(QStringList, told);
    QVERIFY(Open());
    DrawAll();
    // Points are derived from the card's current geometry, so they follow its width instead of
    // relying on fixed pixel positions.
    const TerminListRules::TCardGeometry g = flist->CardGeometry();
    QPointF at;
    if (where == QLatin1String("kunde"))
        at = QPointF(10, 30);
    else if (where == QLatin1String("oben rechts"))
        at = QPointF(g.width - 10, 10);
    else if (where == QLatin1String("nummer"))
        at = QPointF(g.imageTypeX + 5, 10);
    else if (where == QLatin1String("projekt"))
        at = QPointF(g.width - 80, 30);
    else
        at = QPointF(g.width - 20, 30);
    Told().clear();
    // The handler is called directly with coordinates relative to the card, so the scroll position
    // plays no part.
    flist->lvTerminItemClickEx(card, at.x(), at.y());
    QVERIFY(fworld->Idle());
    QCOMPARE(Told(), told);
}

void tst_TerminList::theCallIsAskedAndDialsATelAddress()
{
    QStringList calls;
    QVERIFY(Open());
    DrawAll();
    flist->lvTerminItemClickEx(1, 10, 90);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Wollen Sie den Kunden anrufen?"));
    // Without a dialer the question is asked and nothing happens.
    fworld->form->GetDialog()->btnConfirm->click();
    fworld->Tick();
    // SetInstance hands back the previous dialer, which is kept for restoring. The recorder writes
    // into calls, so that list must outlive it.
    auto old = TPhoneDialer::SetInstance(std::make_unique<TDialRecorder>(calls));
    // Declining must dial nothing, which is checked before the same tap is confirmed.
    flist->lvTerminItemClickEx(1, 10, 90);
    fworld->form->GetDialog()->btnNoConfirm->click();
    fworld->Tick();
    QVERIFY(calls.isEmpty());
    flist->lvTerminItemClickEx(1, 10, 90);
    fworld->form->GetDialog()->btnConfirm->click();
    fworld->Tick();
    // Restored before the comparisons below, because a failing one returns at once and the
    // recorder depends on the local list.
    TPhoneDialer::SetInstance(std::move(old));
    QCOMPARE(calls, QStringList{TPhoneDialer::TelAddress(Text(1, "Telefon"))});
    // The expected address above comes from TelAddress itself, so this fixed prefix checks its
    // form independently.
    QVERIFY(calls.first().startsWith(QLatin1String("tel:0")));
}

void tst_TerminList::aNewDocumentIsLinkedToTheCardOnce_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<bool>("newIcon");
    QTest::addColumn<QString>("customer");
    // Card 1 passes on its project customer 20002; the other two rows expect no InitFrom entry at
    // all.
    QTest::newRow("action icon, project customer")
            << 1 << false << "Editor.InitFrom(20002,0,3,1,1)";
    QTest::newRow("new icon on a project card: none") << 1 << true << "";
    QTest::newRow("action icon without project customer") << 0 << false << "";
}

void tst_TerminList::aNewDocumentIsLinkedToTheCardOnce()
{
    QFETCH(int, card);
    QFETCH(bool, newIcon);
    QFETCH(QString, customer);
    QVERIFY(Open());
    DrawAll();
    const TerminListRules::TCardGeometry g = flist->CardGeometry();
    // Both icons lead to the same choice of document type; only the new document's starting
    // customer differs.
    if (newIcon)
        flist->lvTerminItemClickEx(card, g.newBelegX + 5, 10);
    else
        flist->lvTerminItemClickEx(card, g.width - 20, 30);
    QVERIFY(flist->mvBelegart->isVisible());
    Told().clear();
    QVERIFY(TBelegartStandIn::Last());
    // Stands for the user's pick, which closes the choice and brings up the working time screen
    // with a new document.
    TBelegartStandIn::Last()->Choose(TVerkaufTyp::vtAuftrag);
    QVERIFY(!flist->mvBelegart->isVisible());
    auto *zeit = fworld->Current<TInvoiceArbeitszeitFr>();
    QVERIFY(zeit);
    QCOMPARE(Told().value(0), QStringLiteral("Editor.Neu(2,0)"));
    // When nothing matches the filter, value(0) is an empty string, which is what the rows without
    // a customer expect.
    QCOMPARE(Told().filter(QStringLiteral("InitFrom")).value(0), customer);
    // Saved: the working time takes the number and the list links it to the card's appointment.
    fserver->ClearLog();
    // Plays the editor reporting document 960102 as saved; the working time screen and the list
    // both have to react.
    TEditorStandIn::Last()->created(960102);
    QVERIFY(fworld->Idle());
    QCOMPARE(zeit->RechNr(), 960102);
    const QString nr = card == 1 ? QStringLiteral("960002") : QStringLiteral("960001");
    // Comparing the whole list also proves the "once": for card 1 exactly one entry,
    // [960002,960102], may be logged.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("AddBeleg")),
             QStringList{QStringLiteral("[%1,960102]").arg(nr)});
}

void tst_TerminList::theWorkshopOrderGoesByMailAsItsPdf()
{
    QVERIFY(Open());
    DrawAll();
    const TerminListRules::TCardGeometry g = flist->CardGeometry();
    Told().clear();
    flist->lvTerminItemClickEx(4, g.width - 20, 100);
    QVERIFY(fworld->Idle());
    // The request carries the order number, the card's own ATYP and a fixed 2.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("PrintRepNr")).value(0),
             QStringLiteral("[443,%1,2]")
                     .arg(flist->lvTermin->ItemData(4, QStringLiteral("ATYP")).toInt()));
    // Native separators are needed because the path is compared as text with the attachment entry
    // below.
    const QString file = QDir::toNativeSeparators(
            QDir(TVelkoraFr::GetSharedFolderPath()).filePath(QStringLiteral("ID_443.pdf")));
    QVERIFY(QFile::exists(file));
    QCOMPARE(Told().value(0), QStringLiteral("Betreff Ihr Serviceauftrag 443"));
    QCOMPARE(Told().value(1), QStringLiteral("Anhang ") + file);
    // The address is the recipient, the first name stays beside the name.
    QCOMPARE(Told().value(2), QStringLiteral("Mail(20443|%1|%2|%3)")
                                      .arg(Text(4, "name"), Text(4, "vorname"), Text(4, "email")));
    QVERIFY(Text(4, "email").contains(QLatin1Char('@')));

    // A failed print writes nothing and opens no mail.
    QFile::remove(file);
    Told().clear();
    fserver->AddFault(
            {{"method", "PrintRepNr"}, {"status", 500}, {"body", "{\"error\":\"kaputt\"}"}});
    flist->lvTerminItemClickEx(4, g.width - 20, 100);
    QVERIFY(fworld->Idle());
    QVERIFY(!QFile::exists(file));
    QVERIFY(Told().isEmpty());
    fworld->AnswerMessage();
}

void tst_TerminList::backHandsStaffAndDateToTheCalendar()
{
    QVERIFY(Open());
    QList<QPair<int, double>> back;
    flist->SetOnBack([&back](int vnr, double date) { back.append({vnr, date}); });
    // Both flags start opposite to the expected result, so the handler has to set each of them
    // itself.
    bool handled = false, closeMe = true;
    flist->BackButtonClicked(handled, closeMe);
    QVERIFY(handled);
    QVERIFY(!closeMe);
    // The extra parentheses keep the preprocessor from splitting the type and the braces at their
    // commas into further macro arguments.
    QCOMPARE(back, (QList<QPair<int, double>>{{17, ListDay()}}));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
VELKORA_TEST_MAIN(tst_TerminList)
#include "tst_TerminList.moc"
