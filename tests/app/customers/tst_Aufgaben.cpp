// The task record, the task lists of a record and the task overview, offscreen in the logged-in
// shell against the reference server: what is sent, what is shown, and that creating and deleting
// run once.

#include "ShellWorld.h"

#include "api/AufgabenMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/customers/AufgabenDetailFr.h"
#include "app/customers/AufgabenFr.h"
#include "app/customers/AufgabenListFr.h"
#include "app/customers/CustomersRegistration.h"
#include "app/customers/PersonalSucheFr.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenHost.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using TCurrentMode = TCRUDFr::TCurrentMode;

namespace {

// The shell logged in as anna with the task and staff screens registered and granted.
class TaskWorld
{
public:
    // The screen registry is one instance for the whole process, while a world is built anew for
    // each test that needs one. Each set of screens is therefore registered only if a probe class
    // from it is still absent.
    explicit TaskWorld(TRefServer &server)
        : fserver(server)
    {
        if (!TScreenRegistry::Instance().IsRegistered(kAufgabenDetailScreen.ClassName()))
            RegisterCustomersScreens();
        if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TMainFrameFr")))
            RegisterShellScreens();
        shell = std::make_unique<ShellWorld>(server);
        shell->Grant({QStringLiteral("TAufgabenDetailFr"), QStringLiteral("TAufgabenFr"),
                      QStringLiteral("TPersonalSucheFr")});
        shell->form->resize(1024, 768);
        shell->OpenMainFrame();
        // Lets the calls started by opening the main frame finish, so that a test begins with a
        // quiet shell.
        Idle();
    }
    // The server and the record's clock both outlive this world. Faults or a fixed time left
    // behind would reach the next test, so they are taken back here, which also covers a test that
    // stopped at a failed check.
    ~TaskWorld()
    {
        fserver.ClearFaults();
        TAufgabenDetailFr::SetClock({});
        shell->Release();
    }

    bool Idle()
    {
        // The verdict is taken before Release runs, so the result tells whether the shell itself
        // came to rest. Tests wrap it in QVERIFY where a call that never ends should fail them.
        const bool idle = shell->Idle();
        shell->Release();
        return idle;
    }
    TServicesFr *Current() { return shell->form->CurrentFrame(); }
    // An empty result means that no dialog is open: the text of a dialog that is not visible is
    // left out. Tests use this both to check a message and to see whether a question was asked at
    // all.
    QString Shown()
    {
        TDialogF *d = shell->form->GetDialog();
        return d->isVisible() ? d->Text() : QString();
    }
    void Answer(bool yes)
    {
        TDialogF *d = shell->form->GetDialog();
        (yes ? d->btnConfirm : d->btnNoConfirm)->click();
        shell->Release();
    }
    // One array of parameters for each logged call of the method, in log order. The log reaches
    // back to the last ClearLog, so a test that counts calls must clear it after its preparations.
    QList<QJsonArray> Calls(const QString &method) const
    {
        QList<QJsonArray> calls;
        for (const QJsonValue &entry : fserver.LogOf(method))
            calls.append(TRefServer::Params(entry));
        return calls;
    }
    // Opens the record, with init run on it by the host, and waits for its loading to end. The
    // result is null if the opened screen is not a TAufgabenDetailFr, so callers check it before
    // use.
    TAufgabenDetailFr *Record(const std::function<void(IAufgabenDetailScreen &)> &init)
    {
        auto *record = qobject_cast<TAufgabenDetailFr *>(
                TServicesFr::Host().Open<IAufgabenDetailScreen>(kAufgabenDetailScreen, init));
        Idle();
        return record;
    }
    // A task of customer 20001 made through the record for one test, so that changing or
    // deleting it leaves the sample's tasks as they are; 0 when that failed.
    int NewTaskOf20001(const QString &bez)
    {
        // This Init takes no task number, which opens the record for a new task; the overload with
        // a number in front loads an existing one.
        TAufgabenDetailFr *record
                = Record([](IAufgabenDetailScreen &r) { r.Init(20001, TAufgabeTyp::atKunde); });
        if (!record)
            return 0;
        record->edBez->setText(bez);
        record->btnApply->click();
        Idle();
        // The number is known only once the server has answered the create, hence the wait before
        // it is read. A save that was refused leaves it unset and gives 0.
        const int nr = record->AufgabeNr().value_or(0);
        shell->form->CloseFree();
        Idle();
        // Cleared last, so that the calls made for this preparation do not count in the test that
        // follows.
        fserver.ClearLog();
        return nr;
    }
    // Does nothing unless the environment variable names a folder, so an ordinary run neither
    // resizes the form nor writes pictures. Each name is grabbed twice, for example
    // "aufgabe-tablet" at 1024 x 768 and "aufgabe-phone" at 400 x 720.
    void GrabBoth(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            return;
        for (const auto &[size, suffix] :
             {std::pair{QSize(1024, 768), "-tablet"}, std::pair{QSize(400, 720), "-phone"}}) {
            shell->form->resize(size);
            // The new size takes effect in the layout only when the events are handled; grabbing
            // before that could show the old arrangement.
            QApplication::processEvents();
            shell->Grab(name + QLatin1String(suffix));
        }
        // Back to the size the constructor set, so that the checks after a grab meet the same
        // layout with and without pictures.
        shell->form->resize(1024, 768);
        QApplication::processEvents();
    }

    // Only borrowed: the test class owns the server and must keep it alive longer than this world,
    // whose destructor still uses it.
    TRefServer &fserver;
    std::unique_ptr<ShellWorld> shell;
};

// A logged parameter: POST parameters are logged as their JSON text.
QJsonValue LoggedJson(const QJsonValue &logged)
{
    if (!logged.isString())
        return logged;
    // QJsonDocument parses only an array or an object at the top level, so the text is wrapped in
    // brackets first: "null" becomes "[null]" and yields a JSON null. Text that does not parse
    // gives an empty array, and the logged value is then returned as it came.
    const QJsonArray parsed
            = QJsonDocument::fromJson("[" + logged.toString().toUtf8() + "]").array();
    return parsed.isEmpty() ? logged : parsed.at(0);
}

// A nullable integer as sent: null, or its value.
QVariant LoggedNullable(const QJsonValue &logged)
{
    const QJsonValue v = LoggedJson(logged);
    const QJsonObject fields = v.toObject()[QStringLiteral("fields")].toObject();
    // Null comes in two forms, a plain JSON null or an object whose fisnull is true. For
    // {"fields": {"fisnull": false, "fvalue": 20001}} the result is 20001. A value without these
    // fields ends as a valid 0, so it does not pass for null.
    if (v.isNull() || fields[QStringLiteral("fisnull")].toBool())
        return QVariant();
    return fields[QStringLiteral("fvalue")].toInt();
}

// The task as the server stored it.
std::unique_ptr<MemTable> Stored(int nr)
{
    // The call also fills a staff table, which is dropped here. Reading through the client instead
    // of the screen shows what the server holds, not what the record still has in memory.
    std::unique_ptr<MemTable> staff;
    auto row = ClientModule2->GetAufgabenMethodsDMClient()->AufgabenDetail(nr, staff);
    row->First();
    return row;
}

// A null field becomes an invalid QDateTime, which equals the default-constructed one that the
// date rules use for "nothing entered".
QDateTime Field(MemTable &t, const char *name)
{
    const MemField &f = t.FieldByName(QLatin1String(name));
    return f.IsNull() ? QDateTime() : DayNumber::ToDateTime(f.AsDateTime());
}

// The first row of the staff search whose staff member has a name.
int NamedRow(TPersonalSucheFr &search)
{
    MemTable &rows = search.VirtualTable1;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        // Record numbers count from 1 while the returned row counts from 0, as ChooseRow expects
        // it: a name in the third record gives row 2. The search leaves the table standing on the
        // record it found.
        rows.SetRecNo(row + 1);
        if (!rows.FieldByName(QStringLiteral("komplettname")).AsString().isEmpty())
            return row;
    }
    return -1;
}

// The numbers of a logged call.
QList<int> Ints(const QJsonArray &params)
{
    // QJsonValue::toInt gives 0 for anything that is not a number, so this suits calls whose
    // parameters are logged as plain numbers; for the others there is LoggedNullable.
    QList<int> out;
    for (const QJsonValue &v : params)
        out.append(v.toInt());
    return out;
}

// A time away from midnight, so that the date rules can tell a begin that kept the time from one
// that was set to the start of the day.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30));

} // namespace

// One reference server serves all tests of the class, while the shell is new for each test that
// asks for it. Tasks created by a test therefore stay on the server until they are deleted, which
// is why tests delete their own at the end.
class tst_Aufgaben : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    // Qt Test calls init and cleanup around every test function and every data row, so each row
    // starts with an empty log and without a shell.
    void init() { fserver->ClearLog(); }
    void cleanup() { fworld.reset(); }

    void newTaskSavedUntouchedOnce();
    void dateRules_data();
    void dateRules();
    void requiredFields_data();
    void requiredFields();
    void assigneeTwiceAndPictureOfANewTask();
    void deletedTaskFiresTheSaveEventOnce();
    void lateListsLeaveALoadedTask();
    void recordListShowsStateAndReloadsOnceAfterSaving();
    void documentListShowsTheDocumentsTasks();
    void theKeyboardLiftsAMemoAboveIt();
    void overviewFilters();
    void overviewDayCountRefusesLetters();
    void infoText_data();
    void infoText();

private:
    // The constructor leaves faults and clock alone, so a test may set them before it calls this.
    // Call it once per test: a second call would build the new world before the old one is
    // destroyed, and that destructor would then clear the faults and the clock of the new one.
    TaskWorld &World()
    {
        fworld = std::make_unique<TaskWorld>(*fserver);
        return *fworld;
    }

    // Declared before the world, and so destroyed after it: the world's destructor still needs the
    // server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TaskWorld> fworld;
};

void tst_Aufgaben::newTaskSavedUntouchedOnce()
{
    TaskWorld &world = World();
    TAufgabenDetailFr *record
            = world.Record([](IAufgabenDetailScreen &r) { r.Init(20001, TAufgabeTyp::atKunde); });
    QVERIFY(record);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
    QVERIFY(record->itemPrioritaet->text().startsWith(QStringLiteral("Normal")));
    QVERIFY(record->itemKategorie->text().startsWith(QStringLiteral("Allgemein")));
    record->edBez->setText(QStringLiteral("Unberührt"));
    // A second tap while the create runs sends nothing.
    fserver->AddFault({{"method", "AufgabenAnlagenDS"}, {"delayMs", 400}});
    // The delay of 400 ms holds back the answer to the first click, so the second one arrives
    // while the create is still running.
    record->btnApply->click();
    record->btnApply->click();
    QVERIFY(world.Idle());
    const QList<QJsonArray> calls = world.Calls(QStringLiteral("AufgabenAnlagenDS"));
    QCOMPARE(calls.size(), 1);
    // Parameter 1 is the customer number. Parameters 2 to 4 have to be sent as null; a 0 in their
    // place would come back from LoggedNullable as a valid value and fail the check.
    QCOMPARE(LoggedNullable(calls[0].at(1)), QVariant(20001));
    for (int i = 2; i <= 4; ++i)
        QVERIFY(!LoggedNullable(calls[0].at(i)).isValid());
    // The answer to the create turns the new record into an existing one: it now has its number
    // and has left insert mode.
    QVERIFY(record->AufgabeNr());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    std::unique_ptr<MemTable> stored = Stored(*record->AufgabeNr());
    QCOMPARE(stored->FieldByName(QStringLiteral("bez")).AsString(), QStringLiteral("Unberührt"));
    // These are the numbers behind the preset choices: priority 1 is "Normal" and completion 0 is
    // "0%".
    QCOMPARE(stored->FieldByName(QStringLiteral("prioritaet")).AsInteger(), 1);
    QCOMPARE(stored->FieldByName(QStringLiteral("erledigt")).AsInteger(), 0);
    // The server names them on the record's scales, as the record's choices do.
    QCOMPARE(stored->FieldByName(QStringLiteral("prioritaet_bez")).AsString(),
             QStringLiteral("Normal"));
    QCOMPARE(stored->FieldByName(QStringLiteral("erledigt_bez")).AsString(), QStringLiteral("0%"));
    QCOMPARE(stored->FieldByName(QStringLiteral("kategorie")).AsInteger(), 1); // the standard
    QCOMPARE(stored->FieldByName(QStringLiteral("status")).AsInteger(), 1);    // the first
    // None of the three dates was switched on, so each must be stored as null and not as some date
    // that the record merely displays.
    for (const char *field : {"beginn", "faelligkeit", "erinnerung"})
        QVERIFY2(stored->FieldByName(QLatin1String(field)).IsNull(), field);
    ClientModule2->GetAufgabenMethodsDMClient()->DeleteAufgabe(*record->AufgabeNr());
}

void tst_Aufgaben::dateRules_data()
{
    QTest::addColumn<QString>("tapped");
    // A value of -1 means that no begin date is chosen and the row checks the tap alone; 0 chooses
    // today.
    QTest::addColumn<int>("beginDays"); // the begin date chosen afterwards, days from today
    QTest::addColumn<QDateTime>("beginn");
    QTest::addColumn<QDateTime>("faelligkeit");
    QTest::addColumn<QDateTime>("erinnerung");
    // Left invalid on purpose as the mark for an empty field, matching what Field returns for
    // null.
    const QDateTime none;
    // With the clock at 14:30 on 10 March, a begin on that same day is kept as 14:30.
    QTest::newRow("begin today keeps the time, due untouched")
            << "beginn" << 0 << kNow << none << none;
    // Three days on is 13 March. Begin goes to 00:00 of that day, and the due date follows to the
    // same moment although it was never tapped.
    QTest::newRow("begin later starts at midnight and moves the due date")
            << "beginn" << 3 << QDateTime(kNow.date().addDays(3), QTime(0, 0))
            << QDateTime(kNow.date().addDays(3), QTime(0, 0)) << none;
    // Here the tap alone fills the field, with 10 March at 00:00, and the begin stays empty.
    QTest::newRow("due switched on is written as shown")
            << "faelligkeit" << -1 << none << QDateTime(kNow.date(), QTime(0, 0)) << none;
    // The reminder differs from the due date: its tap enables the input but writes nothing.
    QTest::newRow("reminder opened and left unchanged stays empty")
            << "erinnerung" << -1 << none << none << none;
}

void tst_Aufgaben::dateRules()
{
    QFETCH(QString, tapped);
    QFETCH(int, beginDays);
    QFETCH(QDateTime, beginn);
    QFETCH(QDateTime, faelligkeit);
    QFETCH(QDateTime, erinnerung);
    // The clock is fixed before the shell exists, so nothing in the record can have read the real
    // time. The world's destructor takes it back.
    TAufgabenDetailFr::SetClock([] { return kNow; });
    TaskWorld &world = World();
    TAufgabenDetailFr *record
            = world.Record([](IAufgabenDetailScreen &r) { r.Init(20001, TAufgabeTyp::atKunde); });
    QVERIFY(record);
    // The row's name picks the date item; whatever is neither begin nor due means the reminder.
    TAufgabenDetailFr::TDateItem &item = tapped == QLatin1String("beginn") ? record->fBeginn
                                         : tapped == QLatin1String("faelligkeit")
                                                 ? record->fFaellig
                                                 : record->fErinnerung;
    // A date item starts switched off and the tap on it switches it on, which is checked on both
    // sides of the click.
    QVERIFY(!item.rect->isEnabled());
    item.item->click();
    QVERIFY(item.rect->isEnabled());
    if (beginDays >= 0)
        record->fBeginn.date->setDate(kNow.date().addDays(beginDays));
    // Compared in the record's own table, without saving, because the rules act while the user is
    // choosing.
    QCOMPARE(Field(record->vtData, "beginn"), beginn);
    QCOMPARE(Field(record->vtData, "faelligkeit"), faelligkeit);
    QCOMPARE(Field(record->vtData, "erinnerung"), erinnerung);
}

void tst_Aufgaben::requiredFields_data()
{
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("message");
    QTest::newRow("priority") << QStringList{"prioritaet"}
                              << QStringLiteral("Priorität kann nicht leer sein!");
    QTest::newRow("completion") << QStringList{"erledigt"}
                                << QStringLiteral("Erledigt kann nicht leer sein!");
    QTest::newRow("category") << QStringList{"kategorie"}
                              << QStringLiteral("Kategorie kann nicht leer sein!");
    QTest::newRow("state") << QStringList{"status"}
                           << QStringLiteral("Status kann nicht leer sein!");
    // The fields are emptied with the state first and the priority last, yet the message names the
    // priority. The order of the record's checks decides, not the order of emptying.
    QTest::newRow("all: priority first")
            << QStringList{"status", "kategorie", "erledigt", "prioritaet"}
            << QStringLiteral("Priorität kann nicht leer sein!");
    // With priority and completion filled, the category comes before the state.
    QTest::newRow("state and category: category first")
            << QStringList{"status", "kategorie"}
            << QStringLiteral("Kategorie kann nicht leer sein!");
}

void tst_Aufgaben::requiredFields()
{
    QFETCH(QStringList, emptied);
    QFETCH(QString, message);
    TaskWorld &world = World();
    TAufgabenDetailFr *record
            = world.Record([](IAufgabenDetailScreen &r) { r.Init(20001, TAufgabeTyp::atKunde); });
    QVERIFY(record);
    // The fields are emptied directly in the record's table, so the test does not depend on a
    // choice offering an empty entry.
    record->vtData.Edit();
    for (const QString &field : emptied)
        record->vtData.FieldByName(field).Clear();
    record->btnApply->click();
    QVERIFY(world.Idle());
    QCOMPARE(world.Shown(), message);
    world.Answer(true);
    // A refused save sends nothing, and the record stays in insert mode so that the entry can be
    // completed and saved again.
    QVERIFY(world.Calls(QStringLiteral("AufgabenAnlagenDS")).isEmpty());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
}

void tst_Aufgaben::assigneeTwiceAndPictureOfANewTask()
{
    TaskWorld &world = World();
    TAufgabenDetailFr *record
            = world.Record([](IAufgabenDetailScreen &r) { r.Init(20001, TAufgabeTyp::atKunde); });
    QVERIFY(record);
    // The staff search as picker hands the chosen person over and closes itself.
    record->itemBearbeiter->click();
    QVERIFY(world.Idle());
    auto *search = qobject_cast<TPersonalSucheFr *>(world.Current());
    QVERIFY(search);
    search->btnSuche->click();
    QVERIFY(world.Idle());
    search->ChooseRow(NamedRow(*search));
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);
    const QString vnr = record->vtData.FieldByName(QStringLiteral("personals")).AsString();
    const QString name = record->vtData.FieldByName(QStringLiteral("personalsname")).AsString();
    QVERIFY2(!vnr.isEmpty() && !name.isEmpty(), qPrintable(vnr + QLatin1Char('/') + name));
    // The same person is added a second time. The record keeps both entries, so for a number 5 its
    // list would read "5,5", and the names are doubled likewise.
    record->AddAssignee(vnr.toInt(), name);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("personals")).AsString(),
             vnr + QLatin1Char(',') + vnr);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("personalsname")).AsString(),
             name + QLatin1Char(',') + name);

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    record->PictureChosen(3, QStringLiteral("foto.jpg"), QStringLiteral("Vorher"), picture);
    // The record shows file name and remark together before anything has been sent.
    QCOMPARE(record->itemDokumente->text(), QStringLiteral("foto.jpg, Vorher"));
    record->btnApply->click();
    QVERIFY(world.Idle());
    const QList<QJsonArray> calls = world.Calls(QStringLiteral("AufgabenAnlagenDS"));
    QCOMPARE(calls.size(), 1);
    // Parameter 5 carries the picture as JSON text. Only its start is compared, and a failure
    // prints no more than 40 characters of it.
    QVERIFY2(calls[0].at(5).toString().startsWith(QStringLiteral("{\"data\":\"")),
             qPrintable(calls[0].at(5).toString().left(40)));
    QVERIFY(record->AufgabeNr());
    std::unique_ptr<MemTable> stored = Stored(*record->AufgabeNr());
    // Of the doubled entry the server keeps one: "5,5" sent would be stored as "5".
    QCOMPARE(stored->FieldByName(QStringLiteral("personals")).AsString(), vnr);
    // Saved again, the picture is not sent a second time.
    record->btnEdit->click();
    // The record now has a number, so this save goes out as an edit instead of another create.
    record->btnApply->click();
    QVERIFY(world.Idle());
    const QList<QJsonArray> edits = world.Calls(QStringLiteral("AufgabenEditierenDS"));
    QCOMPARE(edits.size(), 1);
    QCOMPARE(LoggedJson(edits[0].at(2)).toObject(), QJsonObject());
    ClientModule2->GetAufgabenMethodsDMClient()->DeleteAufgabe(*record->AufgabeNr());
}

void tst_Aufgaben::deletedTaskFiresTheSaveEventOnce()
{
    TaskWorld &world = World();
    const int nr = world.NewTaskOf20001(QStringLiteral("Zu löschen"));
    QList<int> saved;
    // The handler is set before Init within the same opening step, so it is in place before the
    // task is loaded. It collects each reported number, which lets the test count how often the
    // event fires.
    TAufgabenDetailFr *record = world.Record([nr, &saved](IAufgabenDetailScreen &r) {
        r.SetOnAufgabeSaved([&saved](int aufgabenr) { saved.append(aufgabenr); });
        r.Init(nr, 20001, TAufgabeTyp::atKunde);
    });
    QVERIFY(record);
    QCOMPARE(record->edBez->text(), QStringLiteral("Zu löschen"));
    QVERIFY(record->btnCancel->isVisible());
    // The delay keeps the first delete running while the button is pressed again below.
    fserver->AddFault({{"method", "DeleteAufgabe"}, {"delayMs", 400}});
    record->btnCancel->click();
    // The click only asks; the delete is sent once the question has been confirmed.
    QCOMPARE(world.Shown(), QStringLiteral("Wirklich löschen?"));
    world.Answer(true);
    // Asked again while the first delete runs: nothing more is sent.
    record->btnCancel->click();
    // Whether the record asks again in this state is left open. If it does, the question is
    // confirmed too, and only the number of calls sent counts.
    if (!world.Shown().isEmpty())
        world.Answer(true);
    QVERIFY(world.Idle());
    QCOMPARE(world.Calls(QStringLiteral("DeleteAufgabe")).size(), 1);
    QCOMPARE(saved, QList<int>{nr});
}

void tst_Aufgaben::lateListsLeaveALoadedTask()
{
    // Task 62: priority 2 ("Hoch"), category 3 ("Reklamation"), state 2 ("in Arbeit").
    fserver->AddFault({{"method", "Kategorie"}, {"delayMs", 500}});
    // Both lists arrive half a second late, so that they can come in after the task itself. The
    // faults are set before the shell is built, ahead of any request for the lists.
    fserver->AddFault({{"method", "Status"}, {"delayMs", 500}});
    TaskWorld &world = World();
    TAufgabenDetailFr *record = world.Record(
            [](IAufgabenDetailScreen &r) { r.Init(62, 20001, TAufgabeTyp::atKunde); });
    QVERIFY(record);
    QVERIFY(world.Idle());
    // A new task starts with category 1 and state 1. If the late lists applied those presets to a
    // loaded task, the 3 and the 2 would be lost here.
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("kategorie")).AsInteger(), 3);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("status")).AsInteger(), 2);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("prioritaet")).AsInteger(), 2);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("kategorie_bez")).AsString(),
             QStringLiteral("Reklamation"));
    // Shown, its choices change nothing; only editing does.
    record->itemKategorie->click();
    QCOMPARE(record->tcAufgabe->currentWidget(), record->tiMain);
    world.GrabBoth(QStringLiteral("aufgabe"));
    record->btnEdit->click();
    record->itemKategorie->click();
    QCOMPARE(record->tcAufgabe->currentIndex(), 3);
    world.GrabBoth(QStringLiteral("aufgabe-kategorie"));
    // Both flags start with the opposite of what is expected, so the call has to set each of them.
    // On a choice page, going back returns to the main page and keeps the record open.
    bool handled = false, closeMe = true;
    record->BackButtonClicked(handled, closeMe);
    QVERIFY(handled);
    QVERIFY(!closeMe);
    QCOMPARE(record->tcAufgabe->currentWidget(), record->tiMain);
}

void tst_Aufgaben::documentListShowsTheDocumentsTasks()
{
    // Invoice 900001 has task 75; a customer of that number would have none.
    TaskWorld &world = World();
    // The same list class is opened here through its invoice interface, whose Init takes just the
    // document number.
    auto *list = qobject_cast<TAufgabenListFr *>(TServicesFr::Host().Open<IInvoiceAufgaben>(
            kInvoiceAufgabenScreen, [](IInvoiceAufgaben &l) { l.Init(900001); }));
    QVERIFY(list);
    QVERIFY(world.Idle());
    QCOMPARE(list->TaskNrs(), QList<int>{75});
    const QList<QJsonArray> loads = world.Calls(QStringLiteral("AufgabenList"));
    QCOMPARE(loads.size(), 1);
    QCOMPARE(loads[0].at(0).toInt(), 900001);
}

void tst_Aufgaben::theKeyboardLiftsAMemoAboveIt()
{
    TaskWorld &world = World();
    world.shell->form->resize(400, 720);
    TAufgabenDetailFr *record = world.Record(
            [](IAufgabenDetailScreen &r) { r.Init(70, 20001, TAufgabeTyp::atKunde); });
    QVERIFY(record);
    QWidget *form = world.shell->form;
    // The form must be shown and active before a memo in it can take the keyboard focus.
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    const int keyboardHeight = 300;
    // The keyboard is given in screen coordinates and covers the lowest 300 pixels of the form. At
    // a height of 720 it begins at y 420.
    const QRect keyboard(form->mapToGlobal(QPoint(0, form->height() - keyboardHeight)),
                         QSize(form->width(), keyboardHeight));
    for (QTextEdit *memo : {record->memoInfo, record->memoLoesung}) {
        // OnVKOn is not told which memo is meant, so the focus is what tells the two apart.
        memo->setFocus();
        QApplication::processEvents();
        record->OnVKOn(nullptr, true, keyboard);
        QApplication::processEvents();
        // Measured in the form's coordinates: the lower edge of the memo may lie at 420 at most.
        const int bottom = memo->mapTo(form, QPoint(0, memo->height())).y();
        QVERIFY2(bottom <= form->height() - keyboardHeight, qPrintable(QString::number(bottom)));
        // A memo pushed out of view at the top would also pass the check above, so part of it must
        // still be visible.
        QVERIFY(memo->visibleRegion().boundingRect().height() > 0);
        // Hiding the keyboard ends the lift, so that the second memo is tested from its ordinary
        // position.
        record->OnVKOff(nullptr, false, keyboard);
    }
}

void tst_Aufgaben::recordListShowsStateAndReloadsOnceAfterSaving()
{
    TaskWorld &world = World();
    const int nr = world.NewTaskOf20001(QStringLiteral("Aus der Liste"));
    auto *list = qobject_cast<TAufgabenListFr *>(TServicesFr::Host().Open<IAufgabenListFrame>(
            kAufgabenListFrame,
            [](IAufgabenListFrame &l) { l.Init(20001, TAufgabeTyp::atKunde); }));
    QVERIFY(list);
    QVERIFY(world.Idle());
    // The rows are found by task number, so the test does not depend on the order of the list; -1
    // stands for not found.
    int undated = -1, ours = -1, dated = -1;
    for (int i = 0; i < list->ListView1->ItemCount(); ++i) {
        const int itemNr = list->ListView1->ItemData(i, QStringLiteral("nr")).toInt();
        if (itemNr == 72)
            undated = i;
        else if (itemNr == nr)
            ours = i;
        else if (itemNr == 61)
            dated = i;
    }
    QVERIFY(undated >= 0 && ours >= 0 && dated >= 0);
    // Task 72 has no due date and shows its state alone, while task 61 adds the date after a
    // comma. Only the beginning is compared there, which leaves the date itself open.
    QCOMPARE(list->ListView1->ItemData(undated, QStringLiteral("Detail")).toString(),
             QStringLiteral("neu"));
    QVERIFY(list->ListView1->ItemData(dated, QStringLiteral("Detail"))
                    .toString()
                    .startsWith(QStringLiteral("neu, Fällig am ")));
    world.GrabBoth(QStringLiteral("aufgabenliste"));

    // The list's own counter and the server log are both taken up here, after the first load, so
    // that they show only what saving causes.
    const int loads = list->Loads();
    world.fserver.ClearLog();
    list->ListView1ItemClick(ours);
    QVERIFY(world.Idle());
    auto *record = qobject_cast<TAufgabenDetailFr *>(world.Current());
    QVERIFY(record);
    record->btnEdit->click();
    record->edBez->setText(QStringLiteral("Geändert"));
    record->btnApply->click();
    QVERIFY(world.Idle());
    // The record closed and the list asked once more.
    QCOMPARE(world.Current(), list);
    QCOMPARE(list->Loads(), loads + 1);
    QCOMPARE(world.Calls(QStringLiteral("AufgabenList")).size(), 1);
    QCOMPARE(world.Calls(QStringLiteral("AufgabenEditierenDS")).size(), 1);
    QCOMPARE(Stored(nr)->FieldByName(QStringLiteral("bez")).AsString(), QStringLiteral("Geändert"));
    ClientModule2->GetAufgabenMethodsDMClient()->DeleteAufgabe(nr);
}

void tst_Aufgaben::overviewFilters()
{
    TaskWorld &world = World();
    // The frame is opened by its class name and handed over as a plain TServicesFr, so the
    // dynamic_cast is needed to reach the separate interface that holds Init.
    auto *overview = qobject_cast<TAufgabenFr *>(
            TServicesFr::Host().OpenFrame(QStringLiteral("TAufgabenFr"), [](TServicesFr *s) {
                dynamic_cast<IInitScreen *>(s)->Init();
            }));
    QVERIFY(overview);
    QVERIFY(world.Idle());
    // Gives an empty list when nothing has been logged, so a missing call fails the comparison
    // instead of reading past the end.
    const auto last = [&world] {
        const QList<QJsonArray> calls = world.Calls(QStringLiteral("Aufgaben"));
        return calls.isEmpty() ? QList<int>() : Ints(calls.last());
    };
    // The third number is the day count, the fourth the choice of assignee and the fifth the
    // assignee's number. The steps below change only the second to the fifth.
    QCOMPARE(last(), (QList<int>{0, 0, 14, 1, 0, 2, 0}));
    QVERIFY(overview->lvAufgaben->ItemCount() > 0);
    // The RTF info of task 70 shows as its text.
    bool rtfShown = false;
    for (int i = 0; i < overview->lvAufgaben->ItemCount(); ++i)
        if (overview->lvAufgaben->ItemData(i, QStringLiteral("nr")).toInt() == 70)
            rtfShown = overview->lvAufgaben->ItemData(i, QStringLiteral("Text")).toString()
                       == QStringLiteral("Grüße an Frau Müller\nTermin bestätigen");
    QVERIFY(rtfShown);

    overview->btnFaellig->click();
    QVERIFY(overview->pnlOffen->isVisibleTo(overview));
    world.GrabBoth(QStringLiteral("aufgaben-faellig"));
    // Each click adds one day, from 14 through 15 to 16.
    overview->btnPlus->click();
    overview->btnPlus->click();
    QVERIFY(world.Idle());
    // Two quick taps send two reads, which the server may take in either order: the second
    // tap's read is among them.
    bool sixteenDays = false;
    for (const QJsonArray &call : world.Calls(QStringLiteral("Aufgaben")))
        sixteenDays = sixteenDays || Ints(call) == QList<int>{0, 3, 16, 1, 0, 2, 0};
    QVERIFY(sixteenDays);
    QCOMPARE(overview->edTage->text(), QStringLiteral("16"));

    // "Wählen" for the assignee through the staff search, then "Alle": the chosen number stays.
    overview->btnBearbeiter->click();
    overview->findChild<QPushButton *>(QStringLiteral("pnlBearbeiter_3"))->click();
    QVERIFY(world.Idle());
    auto *search = qobject_cast<TPersonalSucheFr *>(world.Current());
    QVERIFY(search);
    search->btnSuche->click();
    QVERIFY(world.Idle());
    search->ChooseRow(NamedRow(*search));
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), overview);
    const int chosen = overview->fbearbeiternr;
    QVERIFY(chosen > 0);
    // "Wählen" is sent as 3, together with the number of the person just chosen.
    QCOMPARE(last(), (QList<int>{0, 3, 16, 3, chosen, 2, 0}));
    overview->btnBearbeiter->click();
    overview->findChild<QPushButton *>(QStringLiteral("pnlBearbeiter_2"))->click();
    QVERIFY(world.Idle());
    // "Alle" changes only the choice to 2; the number is still sent.
    QCOMPARE(last(), (QList<int>{0, 3, 16, 2, chosen, 2, 0}));
    QCOMPARE(overview->btnBearbeiter->text(), QStringLiteral("Alle"));
}

void tst_Aufgaben::overviewDayCountRefusesLetters()
{
    TaskWorld &world = World();
    auto *overview = qobject_cast<TAufgabenFr *>(
            TServicesFr::Host().OpenFrame(QStringLiteral("TAufgabenFr"), [](TServicesFr *s) {
                dynamic_cast<IInitScreen *>(s)->Init();
            }));
    QVERIFY(overview);
    QVERIFY(world.Idle());
    // Counted before the due filter is opened, so the comparison below also shows that opening it
    // sends no read.
    const qsizetype before = world.Calls(QStringLiteral("Aufgaben")).size();
    overview->btnFaellig->click();
    overview->edTage->setText(QStringLiteral("abc"));
    // Called directly in place of the return key in the day field.
    overview->TageReturn();
    QCOMPARE(world.Shown(), QStringLiteral("Bitte geben Sie nur Ziffer ein."));
    world.Answer(true);
    // The refused entry changes nothing: the count stays at 14, and the field shows 14 again
    // instead of the letters.
    QCOMPARE(overview->ftage, 14);
    QCOMPARE(overview->edTage->text(), QStringLiteral("14"));
    QVERIFY(world.Idle());
    QCOMPARE(world.Calls(QStringLiteral("Aufgaben")).size(), before);
    overview->edTage->setText(QStringLiteral("3"));
    overview->TageReturn();
    QVERIFY(world.Idle());
    QCOMPARE(world.Calls(QStringLiteral("Aufgaben")).last().at(2).toInt(), 3);
}

void tst_Aufgaben::infoText_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("shown");
    // In RTF \'fc and \'df name single characters by their hex code, here ü and ß, and \par ends a
    // paragraph, which becomes a line break. The font table is not part of the text, so "Arial"
    // must not show up.
    QTest::newRow("rtf with umlaut escapes")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Gr\\'fc\\'dfe\\par "
                              "M\\'fcller}")
            << QStringLiteral("Grüße\nMüller");
    QTest::newRow("plain keeps its line breaks")
            << QStringLiteral("eins\r\nzwei\ndrei") << QStringLiteral("eins\r\nzwei\ndrei");
    QTest::newRow("empty") << QString() << QString();
    // The text ends in the middle of an escape and without its closing brace. The incomplete
    // escape is dropped, and what was read before it stays, including the blank after "Hallo".
    QTest::newRow("cut-off rtf") << QStringLiteral("{\\rtf1\\ansi Hallo \\'f")
                                 << QStringLiteral("Hallo ");
    // The RTF need not begin at the first character; the "x" in front of it is not shown.
    QTest::newRow("rtf after a lead-in")
            << QStringLiteral("x{\\rtf1 Text}") << QStringLiteral("Text");
}

// InfoText is static and works on the string alone, so this test builds no shell.
void tst_Aufgaben::infoText()
{
    QFETCH(QString, info);
    QFETCH(QString, shown);
    QCOMPARE(TAufgabenFr::InfoText(info), shown);
}

VELKORA_TEST_MAIN(tst_Aufgaben)
#include "tst_Aufgaben.moc"
