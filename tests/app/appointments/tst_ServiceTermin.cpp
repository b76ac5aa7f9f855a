/*
 * Plays a user at the service appointment screen: it opens the screen for a customer and a
 * duration, taps planner cells, types durations, presses the buttons and reads back the times, the
 * dialog texts and the server's log. The server lives for the whole run, while the logged-in shell
 * is built anew for each test. Open() comes first in a test, because Tap() and Row() work on the
 * screen it stores. The screen's two callbacks write into string lists, which show whether a new
 * appointment was created or an existing one taken.
 */
#include "AppointmentsWorld.h"

#include "app/appointments/ServiceTerminFr.h"
#include "gui/components/Planner.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

// The service appointment of a sales document against the reference server: the staff groups of
// branch 1 ("Techniker Hamburg" first), customer 20001 with appointments on other days, 20002
// without any.

class tst_ServiceTermin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aTappedCellEndsAfterTheWorkingTimeRoundedUp();
    void assigningNeedsADurationAndATappedTime();
    void aDoubleTapCreatesOneAppointment();
    void anExistingAppointmentMovesThePlannerAndIsUsed();
    void withoutCustomerNothingToTake();

private:
    TServiceTerminFr *Open(const QVariant &kundnr, double minutes);
    void Tap(int column, const QTime &at);
    int Row(const QTime &at) const;
    void Answer();

    // The world is built on the server and so is declared after it: members are destroyed in
    // reverse order, which takes the world down first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<AppointmentsWorld> fworld;
    TServiceTerminFr *fscreen = nullptr;
    QStringList fcreated;
    QStringList fused;
};

void tst_ServiceTermin::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_ServiceTermin::init()
{
    fworld = std::make_unique<AppointmentsWorld>(*fserver, QStringLiteral("anna"),
                                                 QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fworld->form->SetAccessRights(nullptr);
    // The login above already talked to the server; clearing log and faults here leaves each test
    // with its own calls only.
    fserver->ClearLog();
    fserver->ClearFaults();
    fcreated.clear();
    fused.clear();
}

void tst_ServiceTermin::cleanup()
{
    fscreen = nullptr;
    fworld.reset();
}

// Both callbacks are set before Init, and Idle() lets the loads that Init starts finish before a
// test looks at the screen. Each call is kept as "number document", with the space even when the
// document text is empty. A null kundnr stands for no customer. The result is null when the host
// opened no TServiceTerminFr.
TServiceTerminFr *tst_ServiceTermin::Open(const QVariant &kundnr, double minutes)
{
    fscreen = qobject_cast<TServiceTerminFr *>(TServicesFr::Host().Open<IServiceTerminScreen>(
            kServiceTerminScreen, [&](IServiceTerminScreen &s) {
                s.SetOnTerminCreated([this](int nr, const QString &ext) {
                    fcreated << QStringLiteral("%1 %2").arg(nr).arg(ext);
                });
                s.SetOnTerminUsed([this](int nr, const QString &ext) {
                    fused << QStringLiteral("%1 %2").arg(nr).arg(ext);
                });
                TNullableInteger customer(kundnr);
                s.Init(customer, minutes);
            }));
    AppointmentsWorld::Idle();
    return fscreen;
}

// UnitDays() is the height of a planner row in days, so times 1440 it is minutes. With rows of 30
// minutes, 10:00 would be 600 / 30 = row 20; a time inside a row is cut down to that row. Row 0 is
// taken to be midnight.
int tst_ServiceTermin::Row(const QTime &at) const
{
    const double unit = fscreen->TMSFMXPlanner1->UnitDays() * 1440;
    return int((at.hour() * 60 + at.minute()) / unit);
}

void tst_ServiceTermin::Tap(int column, const QTime &at)
{
    fscreen->TMSFMXPlanner1->SelectCells(column, Row(at), Row(at));
}

void tst_ServiceTermin::Answer()
{
    TDialogF *dialog = fworld->form->GetDialog();
    // Clicks the button only while it shows, then lets the shell handle the closing before the
    // test goes on.
    if (dialog->btnSMOK->isVisible())
        dialog->btnSMOK->click();
    fworld->Tick();
}

void tst_ServiceTermin::aTappedCellEndsAfterTheWorkingTimeRoundedUp()
{
    TServiceTerminFr *s = Open(20001, 45.5);
    QVERIFY(s);
    QCOMPARE(s->editArbZeit->text(), QStringLiteral("45,5"));
    QVERIFY(s->lvGruppe->count() > 0);
    QVERIFY(s->TMSFMXPlanner1->PositionCount() > 0);
    const QDate today = QDate::currentDate();
    Tap(0, QTime(10, 0));
    QCOMPARE(DayNumber::ToDateTime(s->Von()), QDateTime(today, QTime(10, 0)));
    // 10:00 plus 45.5 minutes is 10:45:30, and the end goes up to the next full minute.
    QCOMPARE(DayNumber::ToDateTime(s->Bis()), QDateTime(today, QTime(10, 46)));

    // A duration taken with Enter counts from the next tap on; one typed without Enter never.
    s->editArbZeit->setText(QStringLiteral("90"));
    QTest::keyClick(s->editArbZeit, Qt::Key_Return);
    // Enter alone leaves the end of the earlier tap standing; the 90 minutes show only after the
    // tap below, as 11:30.
    QCOMPARE(DayNumber::ToDateTime(s->Bis()), QDateTime(today, QTime(10, 46)));
    Tap(0, QTime(10, 0));
    QCOMPARE(DayNumber::ToDateTime(s->Bis()), QDateTime(today, QTime(11, 30)));
    s->editArbZeit->setText(QStringLiteral("30"));
    Tap(0, QTime(10, 0));
    QCOMPARE(DayNumber::ToDateTime(s->Bis()), QDateTime(today, QTime(11, 30)));

    // A text that is no number is refused and the last duration comes back.
    s->editArbZeit->setText(QStringLiteral("viel"));
    QTest::keyClick(s->editArbZeit, Qt::Key_Return);
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Bitte tragen Sie eine gültige Dauer in Zeitbedarf ein."));
    Answer();
    // Back comes 90, the last duration taken with Enter, not the 30 that was only typed.
    QCOMPARE(s->editArbZeit->text(), QStringLiteral("90"));
}

void tst_ServiceTermin::assigningNeedsADurationAndATappedTime()
{
    TServiceTerminFr *s = Open(20001, 30);
    s->editArbZeit->setText(QStringLiteral("0"));
    s->btnOK->click();
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Bitte tragen Sie eine Dauer in Zeitbedarf ein."));
    Answer();
    // "00" is a duration; but without a tapped time there is no place for the appointment.
    s->editArbZeit->setText(QStringLiteral("00"));
    s->btnOK->click();
    QVERIFY(fworld->DialogText().startsWith(QStringLiteral("Bitte wählen Sie im Kalender")));
    Answer();
    // Both refusals happen on the screen, before anything is sent.
    QVERIFY(fserver->LogOf(QStringLiteral("ServiceTerminAnlegen")).isEmpty());
    QVERIFY(fcreated.isEmpty());
}

void tst_ServiceTermin::aDoubleTapCreatesOneAppointment()
{
    TServiceTerminFr *s = Open(20001, 30);
    s->editExtBelegNr->setText(QStringLiteral("EXT-7"));
    Tap(0, QTime(9, 0));
    // Holding back the first answer for 600 ms makes the second click fall while the first request
    // is still under way.
    fserver->AddFault({{"method", "ServiceTerminAnlegen"}, {"delayMs", 600}, {"times", 1}});
    s->btnOK->click();
    s->btnOK->click();
    QVERIFY(AppointmentsWorld::Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("ServiceTerminAnlegen")).size(), 1);
    QCOMPARE(fcreated.size(), 1);
    QVERIFY(fcreated[0].endsWith(QStringLiteral(" EXT-7")));
    QVERIFY(s->TerminNr() > 0);
}

void tst_ServiceTermin::anExistingAppointmentMovesThePlannerAndIsUsed()
{
    TServiceTerminFr *s = Open(20001, 30);
    QVERIFY(s->gridTermin->rowCount() > 0);
    s->gridTermin->selectRow(0);
    s->btnUseTermin->click();
    QVERIFY(AppointmentsWorld::Idle());
    QVERIFY(!s->IsNewTerminMode());
    QVERIFY(s->TerminNr() > 0);
    // The first ten characters are the date; whatever follows it may differ between the two texts.
    QCOMPARE(s->DateEdit1->text().left(10), s->gridTermin->item(0, 0)->text().left(10));
    fserver->ClearLog();
    s->btnOK->click();
    // No document number was typed, so the entry ends with the space from Open().
    QCOMPARE(fused, QStringList{QStringLiteral("%1 ").arg(s->TerminNr())});
    QVERIFY(fserver->LogOf(QStringLiteral("ServiceTerminAnlegen")).isEmpty());
    // A tap on the planner goes back to a new appointment.
    Tap(0, QTime(15, 0));
    QVERIFY(s->IsNewTerminMode());
}

void tst_ServiceTermin::withoutCustomerNothingToTake()
{
    TServiceTerminFr *s = Open(QVariant(), 30);
    QCOMPARE(s->gridTermin->rowCount(), 0);
    QVERIFY(fserver->LogOf(QStringLiteral("KundenTermin")).isEmpty());
    s->btnUseTermin->click();
    QVERIFY(s->IsNewTerminMode());
    QCOMPARE(s->TerminNr(), 0);
    s->btnCancel->click();
    // The cancelled screen has to be let go before the host is asked for its current frame.
    fworld->Release();
    QVERIFY(!qobject_cast<TServiceTerminFr *>(TServicesFr::Host().CurrentFrame()));
}

VELKORA_TEST_MAIN(tst_ServiceTermin)
#include "tst_ServiceTermin.moc"
