/*
 * Operates the appointment detail and the calendar's views against a running reference server,
 * then compares what the screen shows, which requests the server logged and what a separate client
 * or the database reads back. One server lives for the whole run, so its data carries over from
 * test to test and from row to row. init builds a new world with a new log-on before each test or
 * data row and clears log, faults and presets. A test typically opens a screen, operates it, lets
 * the workers finish with Idle and then reads the log. Tests under another user replace the world
 * first.
 */
#include "AppointmentsWorld.h"

#include "api/TerminenMethodsDMClient.h"
#include "app/appointments/AnsichtViews.h"
#include "app/appointments/CalKatSelFr.h"
#include "app/appointments/CalendarFr.h"
#include "app/appointments/CustomDateTimePickerFr.h"
#include "app/appointments/JahresAnsOptFr.h"
#include "app/appointments/PersonSelFr.h"
#include "app/appointments/TerminDetailFr.h"
#include "app/appointments/TerminDetailRow.h"
#include "app/appointments/TerminserieFr.h"
#include "datasnap/RestErrors.h"
#include "framework/Exception.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "support/LoggedOnModule.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimeEdit>

// Creating, changing and deleting appointments through the appointment detail and the calendar's
// views, against the reference server's cases (server/sampledata/408_appointment_editing.sql), 450
// days ahead on day D: for Jürgen/Lager 900201 (category 1, staff 101, 10:00-11:00: change and
// delete, no later start), 900202 (a holiday of anna's on D + 1: nothing), 900203 (category 7
// without his row); for anna 900204 (staff 101 and 102, 09:00-10:00, to delete), 900205 (staff
// 101, customers 20002 and 20447, supplier 70000, place 12, 16:00-17:00, to change) and 900206
// (staff 101, 12:00-13:00, to move).

namespace {

// Day number of D at midnight. Callers add parts of a day to it: EditDay() + 10.0 / 24 is 10:00 on
// D, EditDay() + 1 is midnight of the day after.
double EditDay()
{
    return DayNumber::FromDate(QDate::currentDate().addDays(450));
}

TPersonalData Staff(int nr, const QString &name)
{
    TPersonalData p;
    p.nr = nr;
    p.komplettname = name;
    return p;
}

// The parameters of the newest request of a method; each is a JSON text.
QJsonArray LastParams(const TRefServer &server, const QString &method)
{
    // A method that was not called gives an empty array. Reading an index of it then yields an
    // undefined value, so the comparison in the test fails instead of the run stopping.
    const QJsonArray log = server.LogOf(method);
    return log.isEmpty() ? QJsonArray() : TRefServer::Params(log.last());
}

// The requests of a method the server ran: a request a worker sends before its log-on is
// refused and sent again after it.
int Ran(const TRefServer &server, const QString &method)
{
    // Example: a request answered with 403 and sent again with success stands twice in the log and
    // counts as 1. A request that failed with another status, such as the 500 set up in editBatch,
    // does count.
    int ran = 0;
    for (const QJsonValue &entry : server.LogOf(method))
        ran += entry.toObject().value(QStringLiteral("status")).toInt() != 403;
    return ran;
}

// The [id, [typ, text, number]] entries of a field editor as sent.
QJsonArray EditorEntries(const QJsonValue &param)
{
    // The parameter is a JSON text inside the JSON log, so it is parsed a second time. The entries
    // may lie under more than one "fields" object; the loop goes down until "fields" is no longer
    // an object, and what is left there is the list of entries.
    QJsonObject editor = QJsonDocument::fromJson(param.toString().toUtf8()).object();
    while (editor.value(QStringLiteral("fields")).isObject())
        editor = editor.value(QStringLiteral("fields")).toObject();
    return editor.value(QStringLiteral("fields")).toArray();
}

// Keeps the order of sending, so a comparison with an expected list checks the sequence of the
// fields and not just their presence.
QStringList EntryIds(const QJsonArray &entries)
{
    QStringList ids;
    for (const QJsonValue &e : entries)
        ids << e.toArray().at(0).toString();
    return ids;
}

// Returns the [typ, text, number] part of the first entry with this id. If the field was not sent
// the array is empty, and its type then reads as an empty string, which differs from a field sent
// as "vtNull".
QJsonArray EntryValue(const QJsonArray &entries, const QString &id)
{
    for (const QJsonValue &e : entries)
        if (e.toArray().at(0).toString() == id)
            return e.toArray().at(1).toArray();
    return QJsonArray();
}

// The numbers of an integer-array parameter ("Values" of a TIntegerArray, "fields" of a
// TIntArrayWrap).
QList<int> ArrayValues(const QJsonValue &param)
{
    // Both wire forms are read by one function: nested "fields" objects are followed first, then
    // "Values" is tried and after it "fields". An empty list and the text "null" both come back as
    // an empty list, so tests that must tell them apart compare the text itself.
    QJsonObject list = QJsonDocument::fromJson(param.toString().toUtf8()).object();
    while (list.value(QStringLiteral("fields")).isObject())
        list = list.value(QStringLiteral("fields")).toObject();
    QJsonArray values = list.value(QStringLiteral("Values")).toArray();
    if (values.isEmpty())
        values = list.value(QStringLiteral("fields")).toArray();
    QList<int> out;
    for (const QJsonValue &v : values)
        out << v.toInt();
    return out;
}

// A client module logged on as one of the sample's users, beside the screens' own.
std::unique_ptr<TClientModule2> LoggedOn(const TRefServer &server, const QString &user,
                                         const QString &password)
{
    auto module = std::make_unique<TClientModule2>();
    module->InitConnection(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    // A refused log-on gives a null module, which the caller has to check before using a client of
    // it. The user number and auslist are output parameters that are not needed here.
    if (!module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user, password, usernr,
                                                auslist))
        return nullptr;
    return module;
}

// The sample's user with limited rights. Name and password have to match the server's user record
// character by character, with slash, blank and umlauts.
const QString kJuergen = QStringLiteral("Jürgen/Lager");
const QString kJuergenPw = QStringLiteral("p/ss wört");

} // namespace

// The tests share the server's data, so each one that changes an appointment must put it back, use
// one of its own or leave values that later tests can live with. 900201 is restored by the tests
// before the calendar section; 900204 is deleted near the end and not needed afterwards.
class tst_TerminSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fieldEditing_data();
    void fieldEditing();
    void fieldList_data();
    void fieldList();
    void reminder_data();
    void reminder();
    void validation_data();
    void validation();
    void rights_data();
    void rights();
    void serverRefusesWhatTheClientWould_data();
    void serverRefusesWhatTheClientWould();
    void insertWithAndWithoutHandler();
    void doubleTapAndLostAnswerCreateOnce();
    void editBatch();
    void cancelOfANewAppointmentClosesIt();
    void series_data();
    void series();
    void plannerEditing();
    void plannerRefusalsGoBack();
    void deleteFromTheCalendarsDetail();
    void screenshots();

private:
    void NewWorld(const QString &user, const QString &password);
    // Open and OpenNew return null if the registered screen is not a TTerminDetailFr, so callers
    // check the result before they use it.
    TTerminDetailFr *Open(int nr);
    TTerminDetailFr *OpenNew(const std::vector<TPersonalData> &staff, double beginn, double ende);
    TCalendarFr *OpenCalendar(double date, const std::vector<int> &staff);
    // Picks a date and time in the bottom drawer for the start or the end.
    void Pick(TTerminDetailFr *detail, bool start, const QDateTime &at);
    // Answers the open message or question and lets its answer run.
    void Answer(bool yes = true);
    // 900201 back at 10:00 to 11:00 of D, for the tests after a change of it.
    void RestoreKundenberatung();
    QString DialogText() { return fworld->DialogText(); }

    // Declared before the world that uses it: members are destroyed in reverse order, so the
    // server outlives the world's last requests.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<AppointmentsWorld> fworld;
};

void tst_TerminSave::initTestCase()
{
    // Started once for the whole run. The world below goes at the end of this function; what
    // remains of it is the registration of the screens, on which the later worlds build.
    fserver = std::make_unique<TRefServer>();
    // The first world registers the area's own detail, not the calendar tests' stand-in.
    AppointmentsWorld registering(*fserver, QStringLiteral("anna"), QStringLiteral("anna123"),
                                  true);
}

void tst_TerminSave::NewWorld(const QString &user, const QString &password)
{
    // The old world must be gone before the new one is built. Assigning the new one directly would
    // construct it while the old one still exists, and two worlds would be alive at once.
    fworld.reset();
    fworld = std::make_unique<AppointmentsWorld>(*fserver, user, password, true);
    fworld->form->SetAccessRights(nullptr);
}

void tst_TerminSave::init()
{
    NewWorld(QStringLiteral("anna"), QStringLiteral("anna123"));
    // A failed log-on ends here, and Qt Test then skips the test function instead of running it
    // without a user.
    QVERIFY(fworld->ok);
    // Cleared after the log-on, so the counts in a test start with its own requests.
    fserver->ClearLog();
    fserver->ClearFaults();
    if (TerminSettingsDM)
        TerminSettingsDM->ClearData();
}

void tst_TerminSave::cleanup()
{
    fworld.reset();
}

TTerminDetailFr *tst_TerminSave::Open(int nr)
{
    // The callback passes the number to the screen through its interface while the host opens it.
    // The cast back to the concrete class gives the tests access to the widgets.
    auto *detail = qobject_cast<TTerminDetailFr *>(TServicesFr::Host().Open<ITerminDetailScreen>(
            kTerminDetailScreen, [nr](ITerminDetailScreen &d) { d.Init(nr); }));
    // Loading runs in the background; without this wait the caller would see a card that has not
    // yet got its data.
    if (detail)
        AppointmentsWorld::Idle();
    return detail;
}

TTerminDetailFr *tst_TerminSave::OpenNew(const std::vector<TPersonalData> &staff, double beginn,
                                         double ende)
{
    // The lambda holds copies of staff, start and end, so it does not depend on the caller's
    // variables.
    auto *detail = qobject_cast<TTerminDetailFr *>(TServicesFr::Host().Open<ITerminDetailScreen>(
            kTerminDetailScreen,
            [staff, beginn, ende](ITerminDetailScreen &d) { d.Init(staff, beginn, ende); }));
    if (detail)
        AppointmentsWorld::Idle();
    return detail;
}

TCalendarFr *tst_TerminSave::OpenCalendar(double date, const std::vector<int> &staff)
{
    // An empty staff list opens the calendar with nobody checked, which plannerEditing uses for
    // its first case.
    auto *calendar = qobject_cast<TCalendarFr *>(TServicesFr::Host().Open<ICalendarScreen>(
            kCalendarScreen, [date, staff](ICalendarScreen &c) { c.Init(date, staff); }));
    if (calendar)
        AppointmentsWorld::Idle();
    return calendar;
}

void tst_TerminSave::Pick(TTerminDetailFr *detail, bool start, const QDateTime &at)
{
    (start ? detail->lblStart : detail->lblEnd)->click();
    // A failing check leaves this helper and not the test that called it; the test is marked as
    // failed all the same.
    QVERIFY(detail->IsPickerOpen());
    detail->FCustomDateTimePicker->Calendar1->setDate(at.date());
    // Setting the time from code also works while the field is disabled. The all-day cases rely on
    // this: they pass a time of day and expect it to be dropped.
    detail->FCustomDateTimePicker->TimeEdit1->setTime(at.time());
    detail->FCustomDateTimePicker->btnOK->click();
    QVERIFY(!detail->IsPickerOpen());
}

void tst_TerminSave::RestoreKundenberatung()
{
    // Goes through a client of its own, past the screen, so the restore needs no open detail and
    // no rights of the user under test.
    auto module = LoggedOnModule(*fserver);
    QVERIFY(module);
    TTerminFieldsEditor f;
    // Start and end are sent together, because a test may have moved either of them; a day number
    // plus 10.0 / 24 becomes 10:00 on D.
    f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(EditDay() + 10.0 / 24));
    f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(EditDay() + 11.0 / 24));
    module->GetTerminenMethodsDMClient()->EditTermin(900201, &f);
}

void tst_TerminSave::Answer(bool yes)
{
    TDialogF *dialog = fworld->form->GetDialog();
    // A message has one button and a question has two, so for a message the argument has no
    // effect.
    if (dialog->btnSMOK->isVisible())
        dialog->btnSMOK->click();
    else
        (yes ? dialog->btnConfirm : dialog->btnNoConfirm)->click();
    // The answer's handler runs after the click; this step lets it happen before the test looks at
    // the result or at a following message.
    fworld->Tick();
}

// --- Field editing ----------------------------------------------------------------------------

void tst_TerminSave::fieldEditing_data()
{
    // step chooses the branch in the test, beginn and ende are the values expected in the data
    // set, and allDay is the switch expected after saving and loading again.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QDateTime>("beginn");
    QTest::addColumn<QDateTime>("ende");
    QTest::addColumn<bool>("allDay");
    const QDate d = DayNumber::ToDate(EditDay());
    // 12 March before D, so that the start stays before the end.
    const QDate march12(d.year() - 1, 3, 12);
    // 900201 runs from 10:00 to 11:00 on D.
    QTest::newRow("all-day on, start picked: midnight, no time offered")
            << "allDayStart" << QDateTime(march12, QTime(0, 0))
            << QDateTime(d.addDays(1), QTime(0, 0)) << false;
    // The picked 14:37:59 is stored as 14:37:00, while the end keeps its 11:00.
    QTest::newRow("all-day off, 14:37:59 picked: seconds dropped")
            << "timedStart" << QDateTime(march12, QTime(14, 37)) << QDateTime(d, QTime(11, 0))
            << false;
    // Here the span is exactly one day, midnight of D to midnight of D + 1, and this is the one
    // row where the switch comes back on after loading.
    QTest::newRow("all-day on: midnight to midnight")
            << "allDayOn" << QDateTime(d, QTime(0, 0)) << QDateTime(d.addDays(1), QTime(0, 0))
            << true;
    // Switching off does not bring back the former 10:00 to 11:00: the start stays at midnight and
    // the end becomes noon of the same day.
    QTest::newRow("all-day on and off: midnight to noon")
            << "allDayOnOff" << QDateTime(d, QTime(0, 0)) << QDateTime(d, QTime(12, 0)) << false;
    // The picked end day is stored as its midnight: D + 3 with 09:00 in the picker becomes D + 3,
    // 00:00. The span of three days then loads with the switch off.
    QTest::newRow("all-day end picked: the picker starts at the start day")
            << "allDayEnd" << QDateTime(d, QTime(0, 0)) << QDateTime(d.addDays(3), QTime(0, 0))
            << false;
    // Start and end are the same moment here. This can be saved because an end equal to the start
    // passes the validation.
    QTest::newRow("all-day end picked as the start day: no longer all day")
            << "allDayEndIsStart" << QDateTime(d, QTime(0, 0)) << QDateTime(d, QTime(0, 0))
            << false;
}

// Start and end through the picker and the all-day switch: always whole minutes, midnight while
// the appointment lasts all day.
void tst_TerminSave::fieldEditing()
{
    QFETCH(QString, step);
    QFETCH(QDateTime, beginn);
    QFETCH(QDateTime, ende);
    QFETCH(bool, allDay);
    // Restored at the start as well as at the end: a row that fails returns early and would
    // otherwise hand its changed times to the next one.
    RestoreKundenberatung();
    TTerminDetailFr *detail = Open(900201);
    QVERIFY(detail);
    detail->btnEdit->click();
    QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Editing);
    const QDate d = DayNumber::ToDate(EditDay());
    if (step == QLatin1String("allDayStart")) {
        detail->swGanzerTag->click();
        detail->lblStart->click();
        // While the switch is on, the picker offers the day alone. It is cancelled here and opened
        // again by Pick, which then passes 14:00 and must still give midnight.
        QVERIFY(!detail->FCustomDateTimePicker->TimeEdit1->isEnabled());
        detail->FCustomDateTimePicker->btnCancel->click();
        Pick(detail, true, beginn.addSecs(14 * 3600));
    } else if (step == QLatin1String("timedStart")) {
        detail->lblStart->click();
        QVERIFY(detail->FCustomDateTimePicker->TimeEdit1->isEnabled());
        detail->FCustomDateTimePicker->btnCancel->click();
        Pick(detail, true, QDateTime(beginn.date(), QTime(14, 37, 59)));
    } else if (step == QLatin1String("allDayOn")) {
        detail->swGanzerTag->click();
    } else if (step == QLatin1String("allDayOnOff")) {
        detail->swGanzerTag->click();
        detail->swGanzerTag->click();
    } else if (step.startsWith(QLatin1String("allDayEnd"))) {
        // Serves both end cases. The stored end is midnight of D + 1 after the switch, but the
        // picker has to open on D, the last day a user would name.
        detail->swGanzerTag->click();
        detail->lblEnd->click();
        QCOMPARE(detail->FCustomDateTimePicker->Calendar1->date(), d);
        detail->FCustomDateTimePicker->btnCancel->click();
        Pick(detail, false, QDateTime(ende.date(), QTime(9, 0)));
    }
    // Formats the stored value down to the second, so leftover seconds or a rounding slip in the
    // day fraction would show in the comparison.
    const auto shown = [&](const char *field) {
        return DayNumber::ToDateTime(
                       detail->vtData.FieldByName(QString::fromLatin1(field)).AsDateTime())
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    QCOMPARE(shown("beginn"), beginn.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(shown("ende"), ende.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Saved and loaded again, the switch follows the stored times.
    detail->btnSave->click();
    AppointmentsWorld::Idle();
    QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Normal);
    // Opened anew from the server, so the switch is worked out from the stored times and not left
    // over from the click.
    TTerminDetailFr *again = Open(900201);
    QVERIFY(again);
    QCOMPARE(again->swGanzerTag->isChecked(), allDay);
    RestoreKundenberatung();
}

void tst_TerminSave::fieldList_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("ortnr");
    // The expected fields in their order of sending. tfOrtnr is sent even without a place, then as
    // a null value, because leaving it out would not tell the server to remove the old one.
    const QStringList ten{"tfBezeichnung", "tfKategorienr", "tfInfo",       "tfBeginn", "tfEnde",
                          "tfErinnerung",  "tfGleittermin", "tfPrioritaet", "tfStatus", "tfOrtnr"};
    QStringList eleven = ten;
    // Index 9 is the position after tfStatus, which has index 8, so tfDauer comes in before
    // tfOrtnr.
    eleven.insert(9, QStringLiteral("tfDauer"));
    // The rows build on each other, since each saves 900205 on the shared server. Those that
    // expect place 12 must run before the ones that send null or 451.
    QTest::newRow("unchanged: ten entries, the place's number") << "" << ten << "12";
    QTest::newRow("floating: the duration after the status") << "gleit" << eleven << "12";
    QTest::newRow("place typed by hand: none, not the one picked before")
            << "ortGetippt" << ten << "null";
    QTest::newRow("place removed: none") << "ortWeg" << ten << "null";
    QTest::newRow("place picked") << "ortGewaehlt" << ten << "451";
}

// What "Speichern" of a changed appointment sends as its fields, in their order.
void tst_TerminSave::fieldList()
{
    QFETCH(QString, change);
    QFETCH(QStringList, ids);
    QFETCH(QString, ortnr);
    TTerminDetailFr *detail = Open(900205);
    QVERIFY(detail);
    detail->btnEdit->click();
    if (change == QLatin1String("gleit")) {
        detail->ckbGleitTermin->click();
        // One and a half hours as the duration; it has to be accompanied by the checked box, or
        // tfDauer is not part of the list.
        detail->timeGleitTerminDauer->setTime(QTime(1, 30));
    } else if (change == QLatin1String("ortWeg")) {
        detail->btnRemoveOrtClick();
    } else if (change == QLatin1String("ortGetippt")) {
        detail->ShowMV(nullptr);
        // Real key strokes run the handlers for typed text, which setText would not do in the same
        // way. Text typed over a picked place must cut its link to number 12.
        QTest::keyClicks(detail->Edit1, QStringLiteral(" Hof"));
    } else if (change == QLatin1String("ortGewaehlt")) {
        TFoundData ort;
        ort.nr = 451;
        ort.name = QStringLiteral("Messe Wien Halle 100%");
        // Hands over the result as a finished search would, without going through the search
        // itself.
        detail->ortfound(ort);
    }
    detail->btnSave->click();
    AppointmentsWorld::Idle();
    QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Normal);
    // Parameter 0 of EditTermin is the appointment's number, parameter 1 the field editor.
    const QJsonArray entries
            = EditorEntries(LastParams(*fserver, QStringLiteral("EditTermin")).at(1));
    QCOMPARE(EntryIds(entries), ids);
    const QJsonArray ort = EntryValue(entries, QStringLiteral("tfOrtnr"));
    // A null is recognised by its type. Its number part would read as 0 and could be taken for a
    // place with that number.
    QCOMPARE(ort.at(0).toString() == QLatin1String("vtNull") ? QStringLiteral("null")
                                                             : QString::number(ort.at(2).toInt()),
             ortnr);
    // The floating appointment is floating on the server too, and a plain one is not.
    std::unique_ptr<MemTable> p, k, l, w, b;
    auto module = LoggedOnModule(*fserver);
    QVERIFY(module);
    // Returns the appointment's own row and fills five detail tables; just the row is looked at
    // here.
    auto info = module->GetTerminenMethodsDMClient()->TerminInfo(900205, p, k, l, w, b);
    QCOMPARE(info->FieldByName(QStringLiteral("gleittermindauer")).IsNull(),
             change != QLatin1String("gleit"));
    if (change == QLatin1String("gleit")) {
        // Back to a plain one: the duration goes.
        detail->btnEdit->click();
        detail->ckbGleitTermin->click();
        detail->btnSave->click();
        AppointmentsWorld::Idle();
        // The first nine ids plus tfOrtnr: cutting the list of eleven there drops tfDauer, so a
        // plain appointment sends ten fields again.
        QCOMPARE(EntryIds(EditorEntries(LastParams(*fserver, QStringLiteral("EditTermin")).at(1))),
                 QStringList(ids).mid(0, 9) << QStringLiteral("tfOrtnr"));
        info = module->GetTerminenMethodsDMClient()->TerminInfo(900205, p, k, l, w, b);
        QVERIFY(info->FieldByName(QStringLiteral("gleittermindauer")).IsNull());
    }
}

void tst_TerminSave::reminder_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<double>("days");
    QTest::newRow("1 Stunde: a 24th of a day") << "1 Stunde" << 1.0 / 24;
    // "Keine" is a stored value of its own, -1/86400 of a day or about -0.0000116. It must survive
    // sending and loading without turning into 0 or null.
    QTest::newRow("Keine: minus one second, not empty") << "Keine" << -1.0 / 86400;
}

// The reminder is a lead time in parts of a day, sent and stored as chosen.
void tst_TerminSave::reminder()
{
    QFETCH(QString, choice);
    QFETCH(double, days);
    TTerminDetailFr *detail = Open(900206);
    QVERIFY(detail);
    detail->btnEdit->click();
    // From another choice, so that the chosen one is a change.
    detail->cmbErinnerung->setCurrentIndex(5);
    // The entry is looked up by its text, so the test does not depend on its position in the list.
    detail->cmbErinnerung->setCurrentIndex(detail->cmbErinnerung->findText(choice));
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("erinnerung")).AsDateTime(), days);
    detail->btnSave->click();
    AppointmentsWorld::Idle();
    const QJsonArray sent
            = EntryValue(EditorEntries(LastParams(*fserver, QStringLiteral("EditTermin")).at(1)),
                         QStringLiteral("tfErinnerung"));
    // Sent as a date-time although it is a length of time: the number part holds the fraction of a
    // day, 1/24 for one hour.
    QCOMPARE(sent.at(0).toString(), QStringLiteral("vtDateTime"));
    QCOMPARE(sent.at(2).toDouble(), days);
    // Stored as sent (read beside the server).
    double stored = 0;
    {
        // The connection and the query live in a block of their own, because removeDatabase must
        // not be called while objects still use the connection. It opens read-only, so the running
        // server's file is not changed.
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(fserver->DatabaseFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT erinnerung FROM termine WHERE nr = 900206"), db);
        QVERIFY(q.next());
        stored = q.value(0).toDouble();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    QCOMPARE(stored, days);
    // Loaded again, the card names the choice and holds the same number, so a later save
    // sends it back unchanged.
    TTerminDetailFr *again = Open(900206);
    QVERIFY(again);
    // The text has to be found again from the number, so the comparison of the stored fraction
    // with the choices must work for 1/24 and for the negative value alike.
    QCOMPARE(again->lbiErinnerung->Detail(), choice);
    QCOMPARE(again->vtData.FieldByName(QStringLiteral("erinnerung")).AsDateTime(), days);
}

// --- Validation and rights -------------------------------------------------------------------

void tst_TerminSave::validation_data()
{
    QTest::addColumn<bool>("withStaff");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("withCategory");
    QTest::addColumn<double>("hours"); // the end after the start
    // The messages in the order they appear, one dialog after the other; an empty list means that
    // the appointment is saved.
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no staff, no subject: the subject first")
            << false << "" << true << 1.0 << QStringList{"Betreff ist leer!"};
    QTest::newRow("no staff") << false << "Termin" << true << 1.0 << QStringList{"Keine Personen!"};
    // "Speichern" of a new appointment asks the insert right of its category first; the popup's
    // save checks the input alone.
    QTest::newRow("no category, the popup's save")
            << true << "Termin" << false << 1.0 << QStringList{"Kategorie ist leer!"};
    // Two messages for one mistake: the second appears after the first has been answered, so the
    // loop in the test answers both.
    QTest::newRow("end before start: both date messages")
            << true << "Termin" << true << -1.0
            << QStringList{"Datum ist nicht korrekt.", "Datum incorrect!"};
    // The limit of the date check: an end one hour before the start is refused, a length of zero
    // is not.
    QTest::newRow("end equal to start passes") << true << "Termin" << true << 0.0 << QStringList();
}

void tst_TerminSave::validation()
{
    QFETCH(bool, withStaff);
    QFETCH(QString, subject);
    QFETCH(bool, withCategory);
    QFETCH(double, hours);
    QFETCH(QStringList, messages);
    // Tests that create appointments take days of their own, here D + 5, then D + 6, D + 8 and so
    // on, so what stays on the server does not get in the way of the others.
    const double start = EditDay() + 5 + 9.0 / 24;
    std::vector<TPersonalData> staff;
    if (withStaff)
        staff.push_back(Staff(17, QStringLiteral("Anna Berger")));
    TTerminDetailFr *detail = OpenNew(staff, start, start + hours / 24);
    QVERIFY(detail);
    QTest::keyClicks(detail->EBez, subject);
    if (!withCategory) {
        // A field can be cleared only while the data set is being edited; a new appointment may
        // already be in such a state, and then Edit is not called again.
        if (detail->vtData.State() == TableState::Browse)
            detail->vtData.Edit();
        detail->vtData.FieldByName(QStringLiteral("kategorie")).Clear();
    }
    // The two ways of saving differ in their first step. With no category the button would stop at
    // the question of rights, so that row uses the popup's save to reach the message about the
    // category.
    if (withCategory)
        detail->btnSave->click();
    else
        detail->PopupSave();
    for (const QString &message : messages) {
        QCOMPARE(DialogText(), message);
        if (message != QLatin1String("Datum ist nicht korrekt."))
            QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
        Answer();
    }
    // No further message may be waiting, for a refused save as well as for one that passes.
    QCOMPARE(DialogText(), QString());
    AppointmentsWorld::Idle();
    // A refused input must not reach the server; an accepted one creates exactly one appointment.
    QCOMPARE(Ran(*fserver, QStringLiteral("CreateTermin")), messages.isEmpty() ? 1 : 0);
    // Nothing typed is lost on a refusal.
    if (!messages.isEmpty()) {
        QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Insert);
        QCOMPARE(detail->EBez->text(), subject);
    }
}

void tst_TerminSave::rights_data()
{
    QTest::addColumn<int>("nr");       // 0: a new appointment
    QTest::addColumn<int>("vnr");      // the new appointment's staff member
    QTest::addColumn<QString>("tap");  // "Speichern" after a move, "Bearbeiten", "Löschen"
    QTest::addColumn<double>("hours"); // the move of the start
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("refused");
    QTest::newRow("insert for himself") << 0 << 23 << "save" << 0.0 << "CreateTermin" << false;
    QTest::newRow("insert for others") << 0 << 101 << "save" << 0.0 << "" << true;
    QTest::newRow("move earlier") << 900201 << 0 << "save" << -1.0 << "EditTermin" << false;
    // The new start of 11:00 equals the end, which the date check lets through, so the refusal can
    // come from the right alone.
    QTest::newRow("move later: refused and reloaded") << 900201 << 0 << "save" << 1.0 << "" << true;
    QTest::newRow("no change right") << 900202 << 0 << "edit" << 0.0 << "" << true;
    QTest::newRow("no delete right") << 900202 << 0 << "delete" << 0.0 << "" << true;
}

// Jürgen/Lager's rights decide on the screen what he may save; a refusal sends nothing.
void tst_TerminSave::rights()
{
    QFETCH(int, nr);
    QFETCH(int, vnr);
    QFETCH(QString, tap);
    QFETCH(double, hours);
    QFETCH(QString, sent);
    QFETCH(bool, refused);
    // Replaces the world from init, which belongs to another user. The log is cleared again
    // afterwards, so the new log-on does not count.
    NewWorld(kJuergen, kJuergenPw);
    QVERIFY(fworld->ok);
    fserver->ClearLog();
    const double start = EditDay() + 6 + 9.0 / 24;
    TTerminDetailFr *detail
            = nr ? Open(nr)
                 : OpenNew({Staff(vnr, QStringLiteral("Jemand"))}, start, start + 1.0 / 24);
    QVERIFY(detail);
    // Opening an existing appointment has already loaded it, so the later check for a reload
    // compares with this count and not with zero.
    const qsizetype loads = Ran(*fserver, QStringLiteral("TerminInfo"));
    if (tap == QLatin1String("save")) {
        if (nr) {
            detail->btnEdit->click();
            // The hours are added to 10:00: -1 picks 09:00 and 1 picks 11:00. The end stays at
            // 11:00 in both cases.
            Pick(detail, true, QDateTime(DayNumber::ToDate(EditDay()), QTime(int(10 + hours), 0)));
        } else {
            QTest::keyClicks(detail->EBez, QStringLiteral("Lager pruefen"));
        }
        detail->btnSave->click();
    } else if (tap == QLatin1String("edit")) {
        detail->btnEdit->click();
    } else {
        detail->btnDelete->click();
    }
    QCOMPARE(DialogText(), refused ? QStringLiteral("Sie haben dazu kein Recht.") : QString());
    AppointmentsWorld::Idle();
    // A save of an existing appointment goes with its staff list in a call of its own, so
    // PersonalInTermin is expected along with EditTermin. A new appointment carries its staff
    // inside CreateTermin, and a refusal leaves all four counts at 0.
    for (const char *method : {"CreateTermin", "EditTermin", "DeleteTermin", "PersonalInTermin"})
        QCOMPARE(Ran(*fserver, QString::fromLatin1(method)),
                 sent == QLatin1String(method)
                                 || (sent == QLatin1String("EditTermin")
                                     && qstrcmp(method, "PersonalInTermin") == 0)
                         ? 1
                         : 0);
    if (nr && hours > 0) {
        // The refused move is discarded: the card shows the server's start again.
        QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Normal);
        // Exactly one more load: the old start comes from the server and is not just put back from
        // memory.
        QCOMPARE(Ran(*fserver, QStringLiteral("TerminInfo")), loads + 1);
        QCOMPARE(DayNumber::ToDateTime(
                         detail->vtData.FieldByName(QStringLiteral("beginn")).AsDateTime()),
                 DayNumber::ToDateTime(EditDay() + 10.0 / 24));
    }
    if (sent == QLatin1String("EditTermin"))
        RestoreKundenberatung();
}

// The first word of call chooses the operation. After "create" come category and staff number,
// after "move", "edit" and "delete" the appointment, after "link" the method to call. message is a
// part of the error text that must occur.
void tst_TerminSave::serverRefusesWhatTheClientWould_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    const QString change = QStringLiteral("Keine Berechtigung, den Termin zu ändern.");
    QTest::newRow("insert for others") << "create 1 101"
                                       << "anzulegen";
    QTest::newRow("insert in a category without his row") << "create 7 23"
                                                          << "anzulegen";
    // Category 0 stands for leaving the field out, as the planner does when it inserts.
    QTest::newRow("planner insert for others: internal category") << "create 0 101"
                                                                  << "anzulegen";
    QTest::newRow("move later") << "move 900201"
                                << "späteren Zeitpunkt";
    QTest::newRow("change without the right") << "edit 900202" << change;
    QTest::newRow("change without a rights row") << "edit 900203" << change;
    QTest::newRow("delete without the right") << "delete 900202"
                                              << "löschen";
    for (const char *setter : {"PersonalInTermin", "KundenInTermin", "LieferantInTermin",
                               "BelegInTermin", "RAuftragInTermin"})
        QTest::newRow(setter) << QStringLiteral("link %1").arg(QLatin1String(setter)) << change;
}

// The server checks every change itself: Jürgen/Lager calling the proxy directly, past every
// check of the screen, is refused the same.
void tst_TerminSave::serverRefusesWhatTheClientWould()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    auto module = LoggedOn(*fserver, kJuergen, kJuergenPw);
    QVERIFY(module);
    TTerminenMethodsDMClient *t = module->GetTerminenMethodsDMClient();
    const QStringList parts = call.split(QLatin1Char(' '));
    // For "link" the second word is a method name, so this becomes 0 and is not used in that
    // branch.
    const int arg = parts.value(1).toInt();
    // Stays unchanged if the call goes through. The check at the end then fails and prints this
    // text, which tells a missing refusal from one with another wording.
    QString text = QStringLiteral("not refused");
    try {
        TTerminFieldsEditor f;
        const TIntegerArray none;
        if (parts[0] == QLatin1String("create")) {
            if (arg)
                f.AddField(TTerminField::tfKategorienr, arg);
            f.AddField(TTerminField::tfBezeichnung, QStringLiteral("Am Client vorbei"));
            f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(EditDay() + 7 + 0.4));
            f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(EditDay() + 7 + 0.5));
            const auto staff = TIntegerArray::CreateFrom({parts.value(2).toInt()});
            t->CreateTermin(&f, staff.get(), &none, &none, &none, &none, nullptr);
        } else if (parts[0] == QLatin1String("move")) {
            // One hour later than the stored 10:00, with the end moved along so that the times
            // themselves are in order.
            f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(EditDay() + 11.0 / 24));
            f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(EditDay() + 12.0 / 24));
            t->EditTermin(arg, &f);
        } else if (parts[0] == QLatin1String("edit")) {
            f.AddField(TTerminField::tfBezeichnung, QStringLiteral("Geändert"));
            t->EditTermin(arg, &f);
        } else if (parts[0] == QLatin1String("delete")) {
            t->DeleteTermin(arg);
        } else {
            // The setters expect a wrapped array, not the plain one that CreateTermin takes. The
            // content hardly matters: 900202 may not be changed by this user, so the call must
            // fail before the list is stored.
            const auto wrap = TIntArrayWrap::CreateFrom({23});
            const QString setter = parts.value(1);
            if (setter == QLatin1String("PersonalInTermin"))
                t->PersonalInTermin(900202, wrap.get());
            else if (setter == QLatin1String("KundenInTermin"))
                t->KundenInTermin(900202, wrap.get());
            else if (setter == QLatin1String("LieferantInTermin"))
                t->LieferantInTermin(900202, wrap.get());
            else if (setter == QLatin1String("BelegInTermin"))
                t->BelegInTermin(900202, wrap.get());
            else
                t->RAuftragInTermin(900202, wrap.get());
        }
    } catch (const EDSRestProtocolError &e) {
        text = e.ErrorText();
    }
    // Compares a part of the text, since the server may put more around its message.
    QVERIFY2(text.contains(message), qPrintable(text));
}

// --- Saving -----------------------------------------------------------------------------------

// A caller's handler gets the new number and takes over; without one the screen shows the saved
// appointment. Either way the presets were for this appointment only.
void tst_TerminSave::insertWithAndWithoutHandler()
{
    for (const bool handler : {true, false}) {
        // Presets that another screen leaves for the next new appointment: a customer and a repair
        // number. They are set anew in each pass because saving clears them.
        TerminSettingsDM->FKunde.nr = 20002;
        TerminSettingsDM->FKunde.name = QStringLiteral("Huber");
        TerminSettingsDM->FKunde.komplettname = QStringLiteral("Karl Huber");
        TerminSettingsDM->FRepNr = 5;
        // 09:00 with a handler and 11:00 without, so the two appointments do not overlap.
        const double start = EditDay() + 8 + (handler ? 9.0 : 11.0) / 24;
        int created = 0;
        auto *detail
                = qobject_cast<TTerminDetailFr *>(TServicesFr::Host().Open<ITerminDetailScreen>(
                        kTerminDetailScreen, [&](ITerminDetailScreen &d) {
                            // The handler has to be set before the save. It writes to created by
                            // reference, which works because the save is finished by Idle inside
                            // the same pass.
                            if (handler)
                                d.SetOnTerminCreated([&](int nr) { created = nr; });
                            d.Init({Staff(17, QStringLiteral("Anna Berger"))}, start,
                                   start + 1.0 / 24);
                        }));
        QVERIFY(detail);
        AppointmentsWorld::Idle();
        QCOMPARE(detail->lbiKunden->Detail(), QStringLiteral("Karl Huber"));
        detail->btnSave->click();
        AppointmentsWorld::Idle();
        QCOMPARE(TerminSettingsDM->FKunde.nr, 0);
        QCOMPARE(TerminSettingsDM->FRepNr, 0);
        const QJsonArray params = LastParams(*fserver, QStringLiteral("CreateTermin"));
        // The lists follow the field editor by position: 1 holds the staff, 2 the customers and 4
        // the number from FRepNr. Position 6 carries no object and must arrive as the JSON text
        // "null".
        QCOMPARE(ArrayValues(params.at(1)), QList<int>{17});
        QCOMPARE(ArrayValues(params.at(2)), QList<int>{20002});
        QCOMPARE(ArrayValues(params.at(4)), QList<int>{5});
        QCOMPARE(params.at(6).toString(), QStringLiteral("null"));
        if (handler) {
            QVERIFY(created > 0);
            QCOMPARE(detail->TerminNr(), created);
            // With a handler the screen stays open and leaves the next step to the caller, so the
            // test closes it here before the second pass opens another one.
            TServicesFr::Host().CloseFree();
            fworld->Release();
            continue;
        }
        QVERIFY(detail->TerminNr() > 0);
        QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Normal);
        // The new number must also be in the data set, since a later change or deletion has to
        // address the appointment that was just made.
        QCOMPARE(detail->vtData.FieldByName(QStringLiteral("nr")).AsInteger(), detail->TerminNr());
        QCOMPARE(detail->CSKunden->ItemsCount(), 1);
        QVERIFY(detail->CanAendern() && detail->CanLoeschen());
        QVERIFY(!detail->btnCancel->isEnabled());
    }
}

// "Speichern" tapped twice makes one appointment; an answer lost after the server made it says
// so, and the appointment is there once.
void tst_TerminSave::doubleTapAndLostAnswerCreateOnce()
{
    const double start = EditDay() + 9 + 9.0 / 24;
    TTerminDetailFr *detail
            = OpenNew({Staff(17, QStringLiteral("Anna Berger"))}, start, start + 1.0 / 24);
    QVERIFY(detail);
    QTest::keyClicks(detail->EBez, QStringLiteral("Doppelt getippt"));
    // The answer is held back by 600 ms, so the second tap and the popup's save fall into the time
    // in which the first save is still running.
    fserver->AddFault(QJsonObject{{"class", "TTerminenMethodsDM"},
                                  {"method", "CreateTermin"},
                                  {"delayMs", 600},
                                  {"times", 1}});
    detail->btnSave->click();
    detail->btnSave->click();
    detail->PopupSave();
    // Saving is marked from the first tap until the answer, and this mark is what turns the two
    // later attempts away.
    QVERIFY(detail->IsSaving());
    AppointmentsWorld::Idle();
    QCOMPARE(Ran(*fserver, QStringLiteral("CreateTermin")), 1);
    QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Normal);

    // The connection drops after the server made the appointment.
    TTerminDetailFr *lost
            = OpenNew({Staff(17, QStringLiteral("Anna Berger"))}, start + 1, start + 1 + 1.0 / 24);
    QVERIFY(lost);
    QTest::keyClicks(lost->EBez, QStringLiteral("Antwort verloren"));
    fserver->ClearLog();
    // "after" lets the server carry out the call and then drops the connection, so the client
    // cannot know whether the appointment exists.
    fserver->AddFault(QJsonObject{{"class", "TTerminenMethodsDM"},
                                  {"method", "CreateTermin"},
                                  {"close", "after"},
                                  {"times", 1}});
    lost->btnSave->click();
    AppointmentsWorld::Idle();
    fworld->Release();
    // The request must not be repeated by itself: a second attempt would create a second
    // appointment.
    QCOMPARE(Ran(*fserver, QStringLiteral("CreateTermin")), 1);
    QVERIFY2(DialogText().contains(QStringLiteral("unbekannt"), Qt::CaseInsensitive),
             qPrintable(DialogText()));
    QVERIFY(!lost->IsSaving());
    // The screen keeps the input and stays in insert mode, because no number has come back with
    // which it could go on.
    QCOMPARE(lost->GetCurrentMode(), TCurrentMode::Insert);
    auto module = LoggedOnModule(*fserver);
    const auto staff = TIntegerArray::CreateFrom({17});
    const auto kats = TIntegerArray::CreateFrom({});
    // The window runs from 21:00 on D + 9 to 21:00 on D + 10, so it holds the 09:00 appointment of
    // D + 10 and leaves out the one made first. The empty list of categories does not narrow the
    // result.
    auto rows = module->GetTerminenMethodsDMClient()->Termine(start + 1 - 0.5, start + 1.5,
                                                              staff.get(), kats.get());
    int made = 0;
    for (rows->First(); !rows->Eof(); rows->Next())
        made += rows->FieldByName(QStringLiteral("bezeichnung")).AsString()
                == QLatin1String("Antwort verloren");
    QCOMPARE(made, 1);
}

// A changed appointment goes as six calls with one completion; a failing call leaves the screen
// in Editing, and saving again sends all six.
void tst_TerminSave::editBatch()
{
    TTerminDetailFr *detail = Open(900205);
    QVERIFY(detail);
    int edited = 0;
    // Counts completions: none after the failed save and one after the good one, although six
    // calls are involved.
    detail->SetOnEditTermin([&] { ++edited; });
    detail->btnEdit->click();
    // Removes all customers, so the save has to send an empty list. Leaving the call out would
    // keep the old customers on the server.
    detail->CSKunden->Clear();
    QTest::keyClicks(detail->EBez, QStringLiteral(" neu"));
    // One of the six calls fails, and just once, so the second save meets no fault.
    fserver->AddFault(QJsonObject{{"class", "TTerminenMethodsDM"},
                                  {"method", "LieferantInTermin"},
                                  {"status", 500},
                                  {"body", "Lieferanten gesperrt"},
                                  {"times", 1}});
    detail->btnSave->click();
    AppointmentsWorld::Idle();
    fworld->Release();
    QVERIFY(!DialogText().isEmpty());
    QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(edited, 0);
    QVERIFY(!detail->IsSaving());
    Answer();

    // Counts from here on belong to the second save; the calls of the first one that did succeed
    // are left out.
    fserver->ClearLog();
    detail->btnSave->click();
    AppointmentsWorld::Idle();
    QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Normal);
    QCOMPARE(edited, 1);
    for (const char *method : {"PersonalInTermin", "KundenInTermin", "LieferantInTermin",
                               "BelegInTermin", "RAuftragInTermin", "EditTermin"})
        QCOMPARE(Ran(*fserver, QString::fromLatin1(method)), 1);
    // No reload: the card shows the edited values.
    QCOMPARE(Ran(*fserver, QStringLiteral("TerminInfo")), 0);
    // The card has to take the title from its own data, as the screen does not load the
    // appointment again after a change.
    QCOMPARE(detail->lbTitle->Detail(), QStringLiteral("Montage ändern neu"));
    QCOMPARE(ArrayValues(LastParams(*fserver, QStringLiteral("KundenInTermin")).at(1)),
             QList<int>());
    // The supplier was not touched and is sent all the same: the lists go out complete, not as
    // differences.
    QCOMPARE(ArrayValues(LastParams(*fserver, QStringLiteral("LieferantInTermin")).at(1)),
             QList<int>{70000});
    std::unique_ptr<MemTable> p, k, l, w, b;
    auto module = LoggedOnModule(*fserver);
    auto info = module->GetTerminenMethodsDMClient()->TerminInfo(900205, p, k, l, w, b);
    QCOMPARE(k->RecordCount(), 0);
    QCOMPARE(l->RecordCount(), 1);
    QCOMPARE(info->FieldByName(QStringLiteral("bezeichnung")).AsString(),
             QStringLiteral("Montage ändern neu"));
}

// "Abbrechen" on a new appointment that was never saved closes the screen and asks the server
// nothing.
void tst_TerminSave::cancelOfANewAppointmentClosesIt()
{
    // Init without arguments opens a new appointment without staff, start or end from a caller.
    TServicesFr::Host().Open<ITerminDetailScreen>(kTerminDetailScreen,
                                                  [](ITerminDetailScreen &d) { d.Init(); });
    AppointmentsWorld::Idle();
    auto *detail = fworld->Current<TTerminDetailFr>();
    QVERIFY(detail);
    QVERIFY(detail->btnCancel->isEnabled());
    fserver->ClearLog();
    detail->btnCancel->click();
    AppointmentsWorld::Idle();
    // Closed screens are freed here; after it, no detail may be the current screen.
    fworld->Release();
    QVERIFY(!fworld->Current<TTerminDetailFr>());
    QCOMPARE(Ran(*fserver, QStringLiteral("TerminInfo")), 0);
}

// --- Series -----------------------------------------------------------------------------------

void tst_TerminSave::series_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("setup");
    // The result as a text: the interval and then flags as 0 or 1, or the message of the refusal.
    QTest::addColumn<QString>("described");
    QTest::newRow("daily, every 3rd day") << 0 << "3"
                                          << "Tag 3 Arbeitstag 0";
    // Working days are a separate kind of series: the interval is 0 and the flag is set, so the
    // number field must not be read in this case.
    QTest::newRow("every working day") << 0 << "arbeit"
                                       << "Tag 0 Arbeitstag 1";
    // The seven flags run from Monday to Sunday, so 1001000 stands for Monday and Thursday.
    QTest::newRow("every 2nd week on Monday and Thursday") << 1 << "2 Mo Do"
                                                           << "Woche 2 1001000";
    QTest::newRow("monthly") << 2 << ""
                             << "Not implemented yet!";
    QTest::newRow("yearly") << 3 << ""
                            << "Not implemented yet!";
}

// The series panel describes daily and weekly series; the monthly and yearly pages refuse.
void tst_TerminSave::series()
{
    QFETCH(int, page);
    QFETCH(QString, setup);
    QFETCH(QString, described);
    // The panel is used by itself, without a detail around it, as it needs nothing but its own
    // fields to describe a series.
    TTerminserieFr panel;
    QCOMPARE(panel.TabControl1->count(), 4);
    QCOMPARE(panel.TabControl1->tabText(page),
             (QStringList{"Täglich", "Wöchentlich", "Monatlich", "Jährlich"}).at(page));
    panel.TabControl1->setCurrentIndex(page);
    if (setup == QLatin1String("arbeit"))
        panel.rbArbTag->setChecked(true);
    else if (page == 0)
        panel.numTag->setValue(setup.toInt());
    // The weekly row does not parse its setup text; the interval of 2 and the two days are set
    // here to match it.
    if (page == 1) {
        panel.nbWoche->setValue(2);
        panel.cbWochMontag->setChecked(true);
        panel.cbWochDonne->setChecked(true);
    }
    QString text;
    try {
        const std::unique_ptr<TerminSerieType> serie = panel.GetTerminSerieType();
        // The kind of series is told by the class of the returned object, so both casts are tried
        // on it.
        if (auto *tag = dynamic_cast<TagTerminSerieType *>(serie.get()))
            text = QStringLiteral("Tag %1 Arbeitstag %2").arg(tag->Tag).arg(int(tag->IsArbeitTag));
        else if (auto *woche = dynamic_cast<WocheTerminSerieType *>(serie.get()))
            text = QStringLiteral("Woche %1 %2%3%4%5%6%7%8")
                           .arg(woche->Woche)
                           .arg(int(woche->IsMontag))
                           .arg(int(woche->IsDienstag))
                           .arg(int(woche->IsMittwoch))
                           .arg(int(woche->IsDonnerstag))
                           .arg(int(woche->IsFreitag))
                           .arg(int(woche->IsSamstag))
                           .arg(int(woche->IsSonntag));
    } catch (const Exception &e) {
        // A refusal ends up in the same variable as a description, so one comparison serves all
        // rows.
        text = e.Message();
    }
    QCOMPARE(text, described);
}

// --- The calendar's views ------------------------------------------------------------------

// Inserting in an editable view needs a checked staff member; the new appointment lands in the
// internal category and its item gets the number; "no" to "Löschen?" sends nothing; a view
// that is not editable changes nothing.
void tst_TerminSave::plannerEditing()
{
    TCalendarFr *calendar = OpenCalendar(EditDay(), {});
    QVERIFY(calendar);
    TAnsichtBaseFr *view = calendar->CurrentAnsicht();
    QVERIFY(view);
    TPlanner *planner = view->GetPlanner();
    view->SetIsEditable(true);
    planner->SelectCells(0, 30, 31);
    // The view is editable, but with no staff checked there is nobody for whom an appointment
    // could be made, so the dialog stays closed.
    QVERIFY(!planner->IsInsertDialogOpen());

    calendar->Init(EditDay(), {101});
    AppointmentsWorld::Idle();
    // Fetched again after the second Init rather than reused, and switched to editable again as
    // well.
    view = calendar->CurrentAnsicht();
    planner = view->GetPlanner();
    view->SetIsEditable(true);
    const int before = planner->ItemCount();
    fserver->ClearLog();
    // The delay keeps the insert pending long enough to try out the item while it still has no
    // number.
    fserver->AddFault(QJsonObject{{"class", "TTerminenMethodsDM"},
                                  {"method", "CreateTermin"},
                                  {"delayMs", 600},
                                  {"times", 1}});
    planner->SelectCells(0, 36, 37);
    QVERIFY(planner->IsInsertDialogOpen());
    planner->AcceptInsertDialog(QStringLiteral("Im Plan"), QStringLiteral("R&D <intern>"));
    QCOMPARE(planner->ItemCount(), before + 1);
    TPlannerItem *inserted = planner->Item(planner->ItemCount() - 1);
    // Tapped before its number came, it opens nothing; a second insert waits.
    QCOMPARE(inserted->DataInteger, 0);
    planner->ClickItem(inserted);
    // The calendar is still the current screen, so the click did not open a detail for number 0.
    QVERIFY(fworld->Current<TCalendarFr>());
    planner->SelectCells(0, 40, 41);
    QVERIFY(!planner->IsInsertDialogOpen());
    AppointmentsWorld::Idle();
    const int nr = inserted->DataInteger;
    QVERIFY(nr > 0);
    const QJsonArray params = LastParams(*fserver, QStringLiteral("CreateTermin"));
    // No category is sent by the planner; the server chooses one, and the read below finds
    // category 5, the internal one.
    QCOMPARE(EntryIds(EditorEntries(params.at(0))),
             QStringList({"tfBezeichnung", "tfInfo", "tfBeginn", "tfEnde"}));
    // The ampersand and the angle brackets must arrive as typed, not escaped or stripped.
    QCOMPARE(EntryValue(EditorEntries(params.at(0)), QStringLiteral("tfInfo")).at(1).toString(),
             QStringLiteral("R&D <intern>"));
    QCOMPARE(ArrayValues(params.at(1)), QList<int>{101});
    QCOMPARE(params.at(6).toString(), QStringLiteral("null"));
    {
        std::unique_ptr<MemTable> p, k, l, w, b;
        auto module = LoggedOnModule(*fserver);
        auto info = module->GetTerminenMethodsDMClient()->TerminInfo(nr, p, k, l, w, b);
        QCOMPARE(info->FieldByName(QStringLiteral("kategorie")).AsInteger(), 5);
    }

    // "No" to the question deletes nothing.
    planner->DeleteItem(inserted);
    // DeleteItem merely asks; the item stays in the planner until the answer is yes and the server
    // has deleted the appointment.
    QCOMPARE(DialogText(), QStringLiteral("Löschen?"));
    Answer(false);
    AppointmentsWorld::Idle();
    QCOMPARE(Ran(*fserver, QStringLiteral("DeleteTermin")), 0);
    QCOMPARE(planner->ItemCount(), before + 1);
    // "Yes" deletes it on the server, then the item.
    planner->DeleteItem(inserted);
    Answer(true);
    AppointmentsWorld::Idle();
    QCOMPARE(Ran(*fserver, QStringLiteral("DeleteTermin")), 1);
    QCOMPARE(planner->ItemCount(), before);
    // -1 means that no deletion is pending, so a later answer cannot be applied to an old item.
    QCOMPARE(view->TermToDelete(), -1);

    // Not editable: nothing moves, nothing is asked or sent.
    view->SetIsEditable(false);
    TPlannerItem *item = planner->Item(0);
    const double start = item->StartTime;
    planner->SelectCells(0, 36, 37);
    QVERIFY(!planner->IsInsertDialogOpen());
    QVERIFY(!item->Movable && !item->Deletable);
    QVERIFY(!planner->DeleteItem(item));
    QCOMPARE(DialogText(), QString());
    // Moves the item by hand and then reports it, as the planner does after a drag. In a view that
    // is not editable the report must not lead to a request.
    item->StartTime += 1.0 / 24;
    planner->AfterMoveItem(item);
    AppointmentsWorld::Idle();
    QCOMPARE(Ran(*fserver, QStringLiteral("EditTermin")), 0);
    item->StartTime = start;
}

// What the server refuses goes back to how the server has it: a move returns, a refused insert
// leaves no item; a move it takes stays.
void tst_TerminSave::plannerRefusalsGoBack()
{
    NewWorld(kJuergen, kJuergenPw);
    QVERIFY(fworld->ok);
    TCalendarFr *calendar = OpenCalendar(EditDay(), {101});
    QVERIFY(calendar);
    TAnsichtBaseFr *view = calendar->CurrentAnsicht();
    TPlanner *planner = view->GetPlanner();
    view->SetIsEditable(true);
    // Found by its appointment number, as the position in the planner depends on what else lies on
    // that day.
    TPlannerItem *item = nullptr;
    for (int i = 0; i < planner->ItemCount(); ++i)
        if (planner->Item(i)->DataInteger == 900201)
            item = planner->Item(i);
    QVERIFY(item);
    // Kept for the comparison after the refusal, because the item itself is changed next.
    const double start = item->StartTime;
    const double end = item->EndTime;
    fserver->ClearLog();
    item->StartTime += 2.0 / 24;
    item->EndTime += 2.0 / 24;
    planner->AfterMoveItem(item);
    AppointmentsWorld::Idle();
    fworld->Release();
    // The move does reach the server here: the refusal comes from its answer and not from a check
    // in the view.
    QCOMPARE(Ran(*fserver, QStringLiteral("EditTermin")), 1);
    QVERIFY(DialogText().contains(QStringLiteral("späteren Zeitpunkt")));
    Answer();
    QCOMPARE(item->StartTime, start);
    QCOMPARE(item->EndTime, end);
    // Resizing keeps the start: his to make.
    item->EndTime += 1.0 / 24;
    // The end moves from 11:00 to 12:00 and the start stays. The rule against later starts does
    // not apply, so the server takes the change and the item keeps it.
    planner->AfterSizeItem(item);
    AppointmentsWorld::Idle();
    QCOMPARE(DialogText(), QString());
    QCOMPARE(item->EndTime, end + 1.0 / 24);
    const QJsonArray entries
            = EditorEntries(LastParams(*fserver, QStringLiteral("EditTermin")).at(1));
    // A move or a resize sends the two times and nothing else, so title, place and the other
    // fields cannot be overwritten from the planner.
    QCOMPARE(EntryIds(entries), QStringList({"tfBeginn", "tfEnde"}));

    // Staff 101 is someone else: the internal category lets him add only his own.
    const int before = planner->ItemCount();
    planner->SelectCells(0, 30, 31);
    QVERIFY(planner->IsInsertDialogOpen());
    planner->AcceptInsertDialog(QStringLiteral("Nicht meiner"), QString());
    // The item appears at once, before the server has answered; the refusal has to take it out
    // again, which the last check confirms.
    QCOMPARE(planner->ItemCount(), before + 1);
    AppointmentsWorld::Idle();
    fworld->Release();
    QVERIFY(DialogText().contains(QStringLiteral("anzulegen")));
    QCOMPARE(planner->ItemCount(), before);
}

// Deleting in the detail opened from the calendar: one deletion, then one reload, and both
// items of an appointment of two staff members are gone from "Tag-MA".
void tst_TerminSave::deleteFromTheCalendarsDetail()
{
    TCalendarFr *calendar = OpenCalendar(EditDay(), {101, 102});
    QVERIFY(calendar);
    // With these two staff members the calendar shows the view per staff member, so one
    // appointment of both appears as two items, one for each.
    QVERIFY(qobject_cast<TTagMitarbFr *>(calendar->CurrentAnsicht()));
    TPlanner *planner = calendar->CurrentAnsicht()->GetPlanner();
    const auto items = [&] {
        int n = 0;
        for (int i = 0; i < planner->ItemCount(); ++i)
            n += planner->Item(i)->DataInteger == 900204;
        return n;
    };
    QCOMPARE(items(), 2);
    TPlannerItem *item = nullptr;
    // Either of the two items will do, as both carry the same number; the loop stops at the first.
    for (int i = 0; i < planner->ItemCount() && !item; ++i)
        if (planner->Item(i)->DataInteger == 900204)
            item = planner->Item(i);
    planner->ClickItem(item);
    AppointmentsWorld::Idle();
    auto *detail = fworld->Current<TTerminDetailFr>();
    QVERIFY(detail);
    QCOMPARE(detail->TerminNr(), 900204);
    // Without this, the loading of the calendar itself would stand in the recorded order before
    // the deletion.
    fserver->ClearLog();
    detail->btnDelete->click();
    QCOMPARE(DialogText(), QStringLiteral("Termin wirklich löschen?"));
    Answer(true);
    AppointmentsWorld::Idle();
    fworld->Release();
    // Deleting closes the detail and leads back to the very same calendar, not to a new one.
    QCOMPARE(fworld->Current<TCalendarFr>(), calendar);
    QStringList order;
    for (const QJsonValue &entry : fserver->Log()) {
        const QString method = entry.toObject().value(QStringLiteral("method")).toString();
        // Left out for the same reason as in Ran: a request refused before the log-on is sent
        // again and would appear twice.
        if (entry.toObject().value(QStringLiteral("status")).toInt() == 403)
            continue;
        if (method == QLatin1String("DeleteTermin") || method == QLatin1String("Termine"))
            order << method;
    }
    // The reload has to come after the deletion, or the calendar would fetch the deleted
    // appointment once more. A single "Termine" also shows that it does not load once per item.
    QCOMPARE(order, QStringList({"DeleteTermin", "Termine"}));
    QCOMPARE(items(), 0);
}

void tst_TerminSave::screenshots()
{
    // Without this variable the pictures are still taken and checked for being non-null, but not
    // written to disk.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    // A narrow and a wide window, so the layout is drawn in both shapes.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const auto grab = [&](const QString &name) {
            // Pending layout and paint events must run first, or the picture would show the state
            // before the last click.
            QCoreApplication::processEvents();
            const QImage image = fworld->form->grab().toImage();
            QVERIFY(!image.isNull());
            if (!dir.isEmpty())
                QVERIFY(image.save(QDir(dir).filePath(
                        QStringLiteral("terminspeichern_%1_%2.png").arg(name, tag))));
        };
        const double start = EditDay() + 20 + 9.0 / 24;
        TTerminDetailFr *detail
                = OpenNew({Staff(17, QStringLiteral("Anna Berger"))}, start, start + 1.0 / 24);
        QVERIFY(detail);
        grab(QStringLiteral("neu"));
        detail->lblStart->click();
        grab(QStringLiteral("datum"));
        detail->FCustomDateTimePicker->btnCancel->click();
        detail->lbiStatus->Tap->click();
        grab(QStringLiteral("status"));
        // Closed before the next selection is opened, so each picture shows one of them.
        detail->MultiView1->Close();
        detail->lbiCat->Tap->click();
        grab(QStringLiteral("kategorie"));
        detail->MultiView1->Close();
        detail->lbiTerminserie->Tap->click();
        QVERIFY(detail->IsDrawerOpen());
        // Asks for visibility relative to the detail, so the result does not depend on whether the
        // window itself is on the screen.
        QVERIFY(detail->fTermserfr->isVisibleTo(detail));
        grab(QStringLiteral("serie"));
        detail->fTermserfr->TabControl1->setCurrentIndex(1);
        grab(QStringLiteral("serie_woche"));
        // Closes the unsaved appointment, so the next size starts with a fresh one and nothing is
        // created on the server.
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

// These tests operate real widgets, so they use the main with a GUI application, unlike tests of
// plain rules.
VELKORA_TEST_MAIN(tst_TerminSave)
#include "tst_TerminSave.moc"
