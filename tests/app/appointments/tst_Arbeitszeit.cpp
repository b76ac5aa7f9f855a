/*
 * Drives the working time screen of a repair order against a reference server and checks both what
 * the screen shows and which server methods it called. One server serves the whole run, while Open
 * builds a fresh WorkingTimeWorld on it, empties the request log and waits until the screen has
 * loaded. The tests then click, wait with Idle and read the widgets or the log; clicks made before
 * Idle are how a second tap on a busy screen is tested. cleanup itself undoes no booking, so the
 * test that starts one on order 445 also stops it.
 */
#include "WorkingTimeWorld.h"

#include "app/appointments/ArbeitszeitFr.h"
#include "support/TestMain.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

// The working time on repair orders against the reference server: order 443 with a running
// booking (staff 33) from appointment 960005 (staff 17 and 18), order 444 with 25 hours 10 minutes
// booked, and orders 445 and 446 for new bookings.
class tst_Arbeitszeit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void theAppointmentsStaffAreBookedOnce();
    void withoutStaffNothingIsSent();
    void bookedMinutesRoundHalfToEven_data();
    void bookedMinutesRoundHalfToEven();
    void runningTimesCountTotalHours();
    void aDoubleTapStartsAndStopsOnce();
    void historyTotalKeepsItsHours();
    void onlyAllowedDocumentKindsAreWritten();
    void backLeavesTheFormThenAsksWhileEditing();
    void fitsAPhone();

private:
    // Returns null when the world could not be set up, so callers wrap it in QVERIFY. The tests
    // pass 0 as terminnr where no appointment is involved.
    TArbeitszeitFr *Open(const QString &user, const QString &password, int repnr, int kundnr,
                         int terminnr);
    // Finds a label by object name on the card of one list row; null if the row has no card or the
    // card no such label.
    QLabel *Detail(int item, const char *name) const;

    // Declared before fworld, which is built on it: members are destroyed in reverse order, so the
    // server outlives the world.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkingTimeWorld> fworld;
    // Plain pointer to the screen opened in fworld; cleanup sets it to null before the world goes,
    // so it does not dangle between tests.
    TArbeitszeitFr *fscreen = nullptr;
};

void tst_Arbeitszeit::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_Arbeitszeit::cleanup()
{
    fscreen = nullptr;
    // Faults are kept by the server, which lives on after the test, so one left over would hit the
    // next test.
    fserver->ClearFaults();
    fworld.reset();
}

TArbeitszeitFr *tst_Arbeitszeit::Open(const QString &user, const QString &password, int repnr,
                                      int kundnr, int terminnr)
{
    // The new world is built before the assignment destroys the old one. A test that opens twice
    // therefore resets fworld first, or two worlds would exist for a moment.
    fworld = std::make_unique<WorkingTimeWorld>(*fserver, user, password);
    if (!fworld->ok)
        return nullptr;
    // Emptied after the log-in, so that the log holds just what the screen asks from its opening
    // on.
    fserver->ClearLog();
    // The three numbers are captured by value, so Init gets them right whenever the initialiser is
    // run.
    fscreen = fworld->Open<TArbeitszeitFr>(kArbeitszeitFrame.ClassName(), [=](TArbeitszeitFr &s) {
        s.Init(repnr, kundnr, terminnr);
    });
    fworld->Idle();
    return fscreen;
}

QLabel *tst_Arbeitszeit::Detail(int item, const char *name) const
{
    QWidget *card = fscreen->lbMain->itemWidget(fscreen->lbMain->item(item));
    return card ? card->findChild<QLabel *>(QLatin1String(name)) : nullptr;
}

void tst_Arbeitszeit::theAppointmentsStaffAreBookedOnce()
{
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 443, 20443, 960005));
    fscreen->btnStart->click();
    QCOMPARE(fscreen->TabControl1->currentWidget(), fscreen->tiNew);
    // The minutes row is hidden on the way in through btnStart and shown through btnNachtrag,
    // which bookedMinutesRoundHalfToEven checks.
    QVERIFY(fscreen->rowZeitInMin->isHidden());
    // Staff 17 (the session's own) and 18 from the appointment, each once.
    QCOMPARE(fscreen->NewItemData().vnrs, (std::vector<int>{17, 18}));
    QCOMPARE(fscreen->lblMitarb->text(), fscreen->NewItemData().names.join(QStringLiteral(", ")));
    // Without this check the comparison above would also pass with two empty strings; the
    // separator proves that more than one name is shown.
    QVERIFY(fscreen->lblMitarb->text().contains(QStringLiteral(", ")));
    // 18 is on the list already, so picking that person again must leave the list as it is.
    fscreen->PersonalSelected(18, QStringLiteral("Susanne Maier"));
    QCOMPARE(fscreen->NewItemData().vnrs, (std::vector<int>{17, 18}));
    QCOMPARE(fscreen->lblModus->text(), QStringLiteral("Normal"));
    QVERIFY(!fscreen->lblTaetigkeit->text().isEmpty());
}

void tst_Arbeitszeit::withoutStaffNothingIsSent()
{
    // admin has no staff number: the row stays empty and the entry is refused.
    QVERIFY(Open(QStringLiteral("admin"), QStringLiteral("admin123"), 445, 20445, 0));
    fscreen->btnStart->click();
    QCOMPARE(fscreen->lblMitarb->text(), QString());
    fscreen->btnOk->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Alle Felder müssen ausgefüllt werden."));
    QCOMPARE(fworld->DialogCaption(), QStringLiteral("Info"));
    fworld->AnswerMessage();
    // The refusal keeps the form open, so the user can add what is missing, and no start request
    // has gone out.
    QCOMPARE(fscreen->TabControl1->currentWidget(), fscreen->tiNew);
    QVERIFY(fserver->LogOf(QStringLiteral("StartRauftragZeit")).isEmpty());
}

void tst_Arbeitszeit::bookedMinutesRoundHalfToEven_data()
{
    QTest::addColumn<double>("typed");
    QTest::addColumn<int>("sent");
    // Both values lie halfway, and the tie goes to the even neighbour. Rounding half up would turn
    // 6.5 into 7, and cutting off would turn 7.5 into 7, so the two rows together rule out both.
    QTest::newRow("7.5") << 7.5 << 8;
    QTest::newRow("6.5") << 6.5 << 6;
}

void tst_Arbeitszeit::bookedMinutesRoundHalfToEven()
{
    QFETCH(double, typed);
    QFETCH(int, sent);
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 446, 20446, 0));
    fscreen->btnNachtrag->click();
    QVERIFY(!fscreen->rowZeitInMin->isHidden());
    QCOMPARE(fscreen->NumZeitInMin->value(), 5.0);
    fscreen->NumZeitInMin->setValue(typed);
    fscreen->btnOk->click();
    QCOMPARE(fscreen->TabControl1->currentWidget(), fscreen->tiMain);
    QVERIFY(fworld->Idle());
    const QStringList params = LoggedParams(*fserver, QStringLiteral("StopRauftragZeitMinuten"));
    QCOMPARE(params.size(), 1);
    // The commas on both sides make the number match a whole inner parameter: ",8," is not found
    // in 18 or 80.
    QVERIFY2(params.first().contains(QStringLiteral(",%1,").arg(sent)), qPrintable(params.first()));
    // A late entry is a single call with its minutes, not a start followed by a stop.
    QVERIFY(fserver->LogOf(QStringLiteral("StartRauftragZeit")).isEmpty());
}

void tst_Arbeitszeit::runningTimesCountTotalHours()
{
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 443, 20443, 960005));
    QCOMPARE(fscreen->lbMain->count(), 1);
    QVERIFY(fscreen->TimerActive());
    const QString start = Detail(0, "detail")->text();
    QVERIFY(start.startsWith(QLatin1String("Start ")));
    // The begin is read from the server, so the expected texts do not depend on when the sample
    // data was loaded.
    const double beginn
            = ServerValue(*fserver, QStringLiteral("SELECT beginn FROM werkstatt_zeiten "
                                                   "WHERE repnr = 443 AND ende IS NULL"))
                      .toDouble();
    // mid(6) skips the six characters of "Start ".
    QCOMPARE(start.mid(6), DayNumber::ToTime(beginn).toString(QStringLiteral("hh:mm:ss")));
    // Times are day numbers, so seconds are divided by 86400: 30 * 60 + 15 = 1815 seconds after
    // the begin. Timer1Timer is called directly, which saves waiting for a real tick.
    fscreen->SetClock([beginn] { return beginn + (30 * 60 + 15) / 86400.0; });
    fscreen->Timer1Timer();
    QCOMPARE(Detail(0, "detail2")->text(), QStringLiteral("00:30:15"));
    // 26 hours are more than a day: a time of day would wrap to 02:00:15, while the display has to
    // go on counting to 26:00:15.
    fscreen->SetClock([beginn] { return beginn + (26 * 3600 + 15) / 86400.0; });
    fscreen->Timer1Timer();
    QCOMPARE(Detail(0, "detail2")->text(), QStringLiteral("26:00:15"));
    QVERIFY(fscreen->GetExistsArbZeitItem());

    // Without running bookings the clock stands still.
    fworld.reset();
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 444, 20444, 0));
    QCOMPARE(fscreen->lbMain->count(), 0);
    QVERIFY(!fscreen->TimerActive());
}

void tst_Arbeitszeit::aDoubleTapStartsAndStopsOnce()
{
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 445, 20445, 0));
    fscreen->btnStart->click();
    fscreen->btnOk->click();
    // The second click comes before Idle, so the test has not yet waited for the first one's
    // request. The single logged start shows that it was ignored.
    fscreen->btnOk->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("StartRauftragZeit")).size(), 1);
    QCOMPARE(fscreen->lbMain->count(), 1);
    QPushButton *stop = fscreen->lbMain->itemWidget(fscreen->lbMain->item(0))
                                ->findChild<QPushButton *>(QStringLiteral("btn"));
    QCOMPARE(stop->text(), QStringLiteral("Stopp"));
    // The same pointer is clicked twice, so the row and its button must not be deleted inside the
    // first click.
    stop->click();
    stop->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("StopRauftragZeit")).size(), 1);
    QCOMPARE(fscreen->lbMain->count(), 0);
    QVERIFY(!fscreen->TimerActive());
}

void tst_Arbeitszeit::historyTotalKeepsItsHours()
{
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 444, 20444, 0));
    fscreen->btnHistorie->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fscreen->TabControl1->currentWidget(), fscreen->tiHistory);
    MemTable &h = fscreen->vtHistory;
    // One booking and the total row, which comes last.
    QCOMPARE(h.RecordCount(), 2);
    h.Last();
    QCOMPARE(h.FieldByName(QStringLiteral("taetigkeit")).AsString(), QStringLiteral("Gesamt"));
    // 25:10:00 is one day and 1:10 hours; formatted as a time of day it would read 01:10:00.
    QCOMPARE(h.FieldByName(QStringLiteral("dauer")).AsString(), QStringLiteral("25:10:00"));
    // Order 444 has no running booking, so finished ones count here as well.
    QVERIFY(fscreen->GetExistsArbZeitItem());
}

void tst_Arbeitszeit::onlyAllowedDocumentKindsAreWritten()
{
    QVERIFY(Open(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"), 443, 20443, 0));
    Told().clear();
    fscreen->rectNewLieferschein->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(), QStringLiteral("Belegart nicht erlaubt."));
    QCOMPARE(fworld->DialogCaption(), QStringLiteral("Info"));
    fworld->AnswerMessage();
    // The refused kind must stop before the editor is touched.
    QVERIFY(Told().isEmpty());
    fscreen->rectNewAuftrag->click();
    QVERIFY(fworld->Idle());
    // The order counts too: Neu comes before InitFrom, which gets the customer number ahead of the
    // order number.
    QCOMPARE(Told(), (QStringList{QStringLiteral("Editor.Neu(2,0)"),
                                  QStringLiteral("Editor.InitFrom(20443,443,1,1,0)")}));
    QVERIFY(fscreen->rectNewAuftrag->isHidden());
    QVERIFY(fscreen->rectNewLieferschein->isHidden());
    QVERIFY(fscreen->GetRightViewFrame()->isEnabled());
}

void tst_Arbeitszeit::backLeavesTheFormThenAsksWhileEditing()
{
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 443, 20443, 0));
    int backs = 0;
    fscreen->SetOnBack([&backs] { ++backs; });
    fscreen->btnStart->click();
    // handled starts as false, so the first check proves that the screen has set it.
    bool handled = false, closeMe = true;
    fscreen->BackButtonClicked(handled, closeMe);
    QVERIFY(handled);
    QCOMPARE(fscreen->TabControl1->currentWidget(), fscreen->tiMain);
    fscreen->rectNewAuftrag->click();
    QVERIFY(fworld->Idle());
    TEditorStandIn::Last()->editing = true;
    fscreen->BackButtonClicked(handled, closeMe);
    QVERIFY(handled);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Wollen Sie wirklich abbrechen?"));
    // Answering No must leave the same screen open and the back handler uncalled.
    fworld->form->GetDialog()->btnNoConfirm->click();
    fworld->Release();
    QCOMPARE(fworld->Current<TArbeitszeitFr>(), fscreen);
    QCOMPARE(backs, 0);
    TEditorStandIn::Last()->editing = false;
    // With nothing being edited there is no question: the handler runs once and handled comes back
    // false.
    fscreen->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
    QCOMPARE(backs, 1);
}

VELKORA_TEST_MAIN(tst_Arbeitszeit)
// The button bar's four captions and arrow, and the entry form, fit a phone's 400 pixels.
void tst_Arbeitszeit::fitsAPhone()
{
    QVERIFY(Open(QStringLiteral("anna"), QStringLiteral("anna123"), 443, 20443, 960005));
    QVERIFY2(fscreen->minimumSizeHint().width() <= 400,
             qPrintable(QString::number(fscreen->minimumSizeHint().width())));
    // Measured again with the entry form open, because its rows and the staff names in them may
    // need more width than the list.
    fscreen->btnStart->click();
    QVERIFY(fworld->Idle());
    QVERIFY2(fscreen->minimumSizeHint().width() <= 400,
             qPrintable(QString::number(fscreen->minimumSizeHint().width())));
}

#include "tst_Arbeitszeit.moc"
