/*
 * Runs the appointment, staff, task and project proxies of the client against one reference server
 * and checks what comes back, what is stored and what is refused. A test calls a changing method
 * through a logged-on module, then reads the record back through a second call, or looks at the
 * parameters the server logged. Calls that must fail run through a helper that returns the error
 * text and logs every registered module on again, because the session is lost after an error
 * answer. A new module is logged on before each test, while the server and its data last for the
 * whole run, so tests look for the records they made themselves or for known sample numbers.
 */
#include "BackOfficeMethodTable.h"
#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "datasnap/RestErrors.h"
#include "framework/DayNumber.h"
#include "framework/HelperStrings.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/ProjektDSShared.h"
#include "shared/TerminDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <map>
#include <set>

// The appointment, staff, task and project proxies against the reference server: their method
// tables, the round trips of the screens and the rules the server keeps (rights, one-row data
// sets, filters, links, uploads).
class tst_BackOfficeClients : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. Records made by one test therefore still exist on the server
    // when later ones run.
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row, so a row starts
    // with a fresh session and an empty log.
    void init();

    void methodTables_data();
    void methodTables();
    void appointmentWithWeeklySeries();
    void appointmentEditOfSixParallelCalls();
    void appointmentRightsOfAnotherUser();
    void appointmentFieldIdsAndValuesChecked_data();
    void appointmentFieldIdsAndValuesChecked();
    void appointmentListsDocumentPositions();
    void staffRecordNeedsTheRightAndOneRow();
    void taskFilters_data();
    void taskFilters();
    void taskWithPictureAndLinks();
    void projectLinksAndFiles();
    void uploadsRefused_data();
    void uploadsRefused();

private:
    // Gives null when the server answers the logon with false; an exception from the call passes
    // through to the caller.
    std::unique_ptr<TClientModule2> LoggedOn(const char *user, const char *password) const;
    // Declared before fmodule, so it is destroyed after it and the server outlives the module that
    // talks to it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule; // anna
};

namespace {

// Collects one column in row order, so comparing the result with a list also checks the order the
// server returns. The loop moves the data set's own cursor and leaves it at the end; callers that
// read a field afterwards do so on one-row sets.
QList<int> Column(MemTable &t, const char *name)
{
    QList<int> out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(QLatin1String(name)).AsInteger();
    return out;
}

// The modules LoggedOn made, with their users: the client forgets its session after an error
// answer, so each logs on again after a refused call.
std::map<TClientModule2 *, std::pair<QString, QString>> &Users()
{
    // Holds plain pointers and owns nothing. An entry whose module is gone must be cleared before
    // the next LogOnAgain, which calls through every key.
    static std::map<TClientModule2 *, std::pair<QString, QString>> users;
    return users;
}

void LogOnAgain()
{
    // Covers all registered modules, not just the one that failed: in the rights test anna's
    // module and Jürgen's are both in use after a refusal.
    for (const auto &[module, user] : Users()) {
        int usernr = 0;
        double auslist = 0;
        module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user.first, user.second,
                                               usernr, auslist);
    }
}

// The error text of a call that must fail with a protocol error of `status`.
QString Refused(const std::function<void()> &call, int status = 500)
{
    // What the caller gets when the call simply returns. It matches none of the expected messages,
    // and appointmentFieldIdsAndValuesChecked looks for its first word.
    QString text = QStringLiteral("not refused");
    try {
        // Only a protocol error is turned into text. Any other exception leaves this function at
        // once, without the renewed logon below.
        call();
    } catch (const EDSRestProtocolError &e) {
        // An unexpected status is put in front of the message, so a 400 where 500 was asked for
        // reads "status 400: ..." in the test output.
        text = e.Status() != status
                       ? QStringLiteral("status %1: %2").arg(e.Status()).arg(e.ErrorText())
                       : e.ErrorText();
    }
    // Must come after the catch block, so that the session is usable for the checks that follow
    // the refused call.
    LogOnAgain();
    return text;
}

// One plain colour in one fixed format, so a second call gives the same bytes again.
// projectLinksAndFiles relies on this when it compares the stored picture with a newly made one.
QByteArray SmallJpeg(int w = 8, int h = 8)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, so the array is filled once save returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The JSON can be put together by hand because the Base64 alphabet has no quote and no backslash
// that would need escaping.
TJsonText Payload(const QByteArray &bytes)
{
    return TJsonText("{\"data\":\"" + bytes.toBase64() + "\"}");
}

// The caller owns the array, and the proxies get a plain pointer from get(). Keep the result in a
// variable that lives until the call has returned.
std::unique_ptr<TIntegerArray> Ints(std::vector<qint32> values)
{
    auto a = std::make_unique<TIntegerArray>();
    a->Values = std::move(values);
    return a;
}

// A day number with the time as its fraction: Day(3, 9) is nine o'clock three days from now, and
// adding 1.0 / 24 moves it by one hour. Negative offsets give past days.
double Day(int fromToday, int hour = 0)
{
    return DayNumber::FromDate(QDate::currentDate().addDays(fromToday), QTime(hour, 0));
}

} // namespace

// Sets up a module in two steps: the connection with the server's web user first, then the logon
// of the application user over that connection. Login needs the connection, so the order is fixed.
std::unique_ptr<TClientModule2> tst_BackOfficeClients::LoggedOn(const char *user,
                                                                const char *password) const
{
    auto module = std::make_unique<TClientModule2>();
    module->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    if (!module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user, password, usernr,
                                                auslist))
        return nullptr;
    // Modules made on a worker thread stay out of the map. It has no lock, and those modules end
    // with their worker, which would leave LogOnAgain with dead pointers.
    if (QThread::currentThread() == thread())
        Users()[module.get()] = {QString::fromUtf8(user), QString::fromUtf8(password)};
    return module;
}

void tst_BackOfficeClients::initTestCase()
{
    // Made here and not in init, so the sample data is set up once and the address stays the same
    // for each logon.
    fserver = std::make_unique<TRefServer>();
}

void tst_BackOfficeClients::init()
{
    // Must run before the new logon, which adds its own entry. It also drops modules that were
    // local to the previous test and the old fmodule, which the assignment below destroys.
    Users().clear();
    // Counts and last entries taken from the log then belong to the current test alone.
    fserver->ClearLog();
    fmodule = LoggedOn("anna", "anna123");
    // A failure in init makes Qt Test skip the test function, so the tests can use fmodule without
    // checking it.
    QVERIFY(fmodule);
}

void tst_BackOfficeClients::methodTables_data()
{
    // Adds the columns shared by method-table tests; the effect column comes after them, so each
    // row has to stream its value last.
    MethodTable::AddColumns();
    QTest::addColumn<bool>("changes");
    for (const BackOfficeMethod &m : kBackOfficeMethods) {
        const QString name = QLatin1String(m.name);
        // Splits the table's name at the first dot: "TTerminenMethodsDM.Termine" gives the class
        // "TTerminenMethodsDM" and the method "Termine". The whole name stays the row's tag.
        QTest::newRow(m.name) << name.section('.', 0, 0) << name.section('.', 1) << m.signature
                              << m.changes;
    }
    // These eight search classes share two methods with the same signatures, so their rows are
    // generated: 8 times 2 gives 16. The total in methodTables adds this 16 as a constant, so a
    // class added here needs a change there too.
    for (const char *cls :
         {"TSearchRechbuchMethodsDM", "TSearchEinkaufBuchMethodsDM", "TSearchPersonalMethodsDM",
          "TSearchOrtMethodsDM", "TSearchLieferantMethodsDM", "TSearchProjektMethodsDM",
          "TSearchNachrichtMethodsDM", "TSearchTextbausteineMethodsDM"}) {
        QTest::addRow("%s.GetKriteriumList", cls) << cls << "GetKriteriumList"
                                                  << "GET ret:TKriteriumList" << false;
        QTest::addRow("%s.GetHints", cls)
                << cls << "GetHints"
                << "GET kriteriumid:text searchtext:text cursorpos:int out hintpred:text "
                   "out hint:text out hintsucc:text"
                << false;
    }
}

// Every method as its table gives it (verb by the rule, quoted POST text, parameters in order),
// changing methods marked so, and no method beyond the tables.
void tst_BackOfficeClients::methodTables()
{
    // Feeds the effect check and the count further down. A new proxy has to be entered here and in
    // the call to VerifyMethodTable.
    const std::vector<const MethodTable::Methods *> proxies{
            &TTerminenMethodsDMClient::Methods(),
            &TPersonalMethodsDMClient::Methods(),
            &TAufgabenMethodsDMClient::Methods(),
            &TProjekteMethodsDMClient::Methods(),
            &TSearchRechbuchMethodsDMClient::Methods(),
            &TSearchEinkaufBuchMethodsDMClient::Methods(),
            &TSearchPersonalMethodsDMClient::Methods(),
            &TSearchOrtMethodsDMClient::Methods(),
            &TSearchLieferantMethodsDMClient::Methods(),
            &TSearchProjektMethodsDMClient::Methods(),
            &TSearchNachrichtMethodsDMClient::Methods(),
            &TSearchTextbausteineMethodsDMClient::Methods(),
            &TEinkaufMethodsDMClient::Methods(),
            &TWarenAusgabeMethodsDMClient::Methods(),
            &TMarketingMethodsDMClient::Methods()};
    TDSRestConnection connection;
    MethodTable::VerifyMethodTable({proxies[0], proxies[1], proxies[2], proxies[3], proxies[4],
                                    proxies[5], proxies[6], proxies[7], proxies[8], proxies[9],
                                    proxies[10], proxies[11], proxies[12], proxies[13],
                                    proxies[14]},
                                   connection);
    QFETCH(QString, serverClass);
    QFETCH(QString, name);
    QFETCH(bool, changes);
    // The row carries names, not a method pointer, so the entry is found by comparing class and
    // method name over all proxies before its effect is compared with the table.
    for (const auto *methods : proxies)
        for (const DSMethod *m : *methods)
            if (QLatin1String(m->serverClass) == serverClass && QLatin1String(m->name) == name)
                QCOMPARE(m->effect == DSEffect::Changes, changes);
    // The total is the same for every row, so it is compared in just one, picked by its tag. If
    // that table entry is renamed, this condition has to follow or the count is no longer
    // compared.
    if (QTest::currentDataTag() == QLatin1String("TTerminenMethodsDM.Termine")) {
        size_t all = 0;
        for (const auto *methods : proxies)
            all += methods->size();
        // Counts from the proxies' side: a method declared there but absent from the table makes
        // the sum too large, which the row-by-row checks alone would not show.
        QCOMPARE(all, std::size(kBackOfficeMethods) + 16);
    }
}

// A weekly series on Mondays and Thursdays for 90 days, the record and its links read back, and
// a single appointment without a series.
void tst_BackOfficeClients::appointmentWithWeeklySeries()
{
    TTerminenMethodsDMClient *t = fmodule->GetTerminenMethodsDMClient();
    const QDate today = QDate::currentDate();
    // On a Wednesday (3) this is (8 - 3) % 7 + 7 = 12 days, on a Monday 0 + 7 = 7 and on a Sunday
    // 1 + 7 = 8. The result lies between 7 and 13, so the series starts in the future.
    const int toMonday = (8 - today.dayOfWeek()) % 7 + 7; // a Monday in one to two weeks
    const double beginn = Day(toMonday, 10);
    TTerminFieldsEditor fields;
    fields.AddField(TTerminField::tfBezeichnung, QStringLiteral("Serientermin Test"));
    fields.AddField(TTerminField::tfKategorienr, 1);
    fields.AddField(TTerminField::tfInfo, QStringLiteral("jede Woche"));
    fields.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(beginn));
    fields.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(beginn + 1.0 / 24));
    // A field sent with an empty variant is not the same as a field left out: it asks the server
    // to store null, which is checked below.
    fields.AddField(TTerminField::tfErinnerung, QVariant());
    fields.AddField(TTerminField::tfGleittermin, false);
    fields.AddField(TTerminField::tfPrioritaet, 3);
    fields.AddField(TTerminField::tfStatus, 2);
    fields.AddField(TTerminField::tfOrtnr, 12);
    WocheTerminSerieType serie;
    // The start day is a Monday and so belongs to the pattern itself; the first appointment falls
    // on beginn.
    serie.Woche = 1;
    serie.IsMontag = true;
    serie.IsDonnerstag = true;
    const auto staff = Ints({17, 3});
    const auto kunden = Ints({20005});
    const TIntegerArray none;
    // The link lists go in the order staff, customers, suppliers, and two more that stay empty,
    // followed by the series.
    const int nr = t->CreateTermin(&fields, staff.get(), kunden.get(), &none, &none, &none, &serie);
    QVERIFY(nr > 0);

    std::unique_ptr<MemTable> personal, kundenT, lieferant, werkstatt, belege;
    // The record is the return value; the five link lists come back through the reference
    // parameters, each as a data set of its own.
    std::unique_ptr<MemTable> info
            = t->TerminInfo(nr, personal, kundenT, lieferant, werkstatt, belege);
    QCOMPARE(info->RecordCount(), 1);
    QCOMPARE(info->FieldByName("bezeichnung").AsString(), QStringLiteral("Serientermin Test"));
    QCOMPARE(info->FieldByName("catbez").AsString(), QStringLiteral("Kundentermin"));
    QCOMPARE(info->FieldByName("statusbez").AsString(), QStringLiteral("bestätigt"));
    QCOMPARE(info->FieldByName("priority").AsInteger(), 3);
    QVERIFY(info->FieldByName("erinnerung").IsNull());
    QVERIFY(info->FieldByName("gleittermindauer").IsNull());
    QCOMPARE(info->FieldByName("ortnr").AsInteger(), 12);
    QCOMPARE(info->FieldByName("atribut").AsInteger(), 7);
    // The staff come back in the order they were sent, not sorted by number.
    QCOMPARE(Column(*personal, "personalnr"), QList<int>({17, 3}));
    QCOMPARE(Column(*kundenT, "kundnr"), QList<int>({20005}));
    QCOMPARE(lieferant->RecordCount(), 0);

    // Mondays and Thursdays from the first day on, for 90 days: 13 weeks less the last
    // Thursday (day 94) ... counted here the same way a calendar does.
    int expected = 0;
    // Day 0 is a Monday, so d = 0, 7 and so on to 84 gives 13 Mondays, and d = 3, 10 and so on to
    // 87 gives 13 Thursdays: 26 appointments.
    for (int d = 0; d < 90; ++d) {
        const int dow = today.addDays(toMonday + d).dayOfWeek();
        expected += dow == 1 || dow == 4;
    }
    // One of the two assigned staff members is used as the filter. The loop below counts rows, so
    // it expects exactly one row for each appointment of the series.
    const auto vnrs = Ints({3});
    const auto kategorien = Ints({1});
    // The window reaches 120 days past the start, well beyond the 90 days of the series, so an
    // appointment made too late would be counted and break the comparison.
    std::unique_ptr<MemTable> rows
            = t->Termine(beginn - 1, beginn + 120, vnrs.get(), kategorien.get());
    int found = 0;
    std::set<int> numbers;
    for (rows->First(); !rows->Eof(); rows->Next())
        if (rows->FieldByName("bezeichnung").AsString() == QLatin1String("Serientermin Test")) {
            ++found;
            // Collected in an ordered set, so the lowest number of the series can be read from its
            // front.
            numbers.insert(rows->FieldByName("nr").AsInteger());
            const int dow = DayNumber::ToDate(rows->FieldByName("beginn").AsFloat()).dayOfWeek();
            QVERIFY(dow == 1 || dow == 4);
            QCOMPARE(DayNumber::ToTime(rows->FieldByName("beginn").AsFloat()).hour(), 10);
        }
    // This comparison comes first because a mismatch leaves the test here; the next line reads the
    // front of the set and needs it not to be empty.
    QCOMPARE(found, expected);
    // CreateTermin returns one number for the whole series, and that is the lowest one in it.
    QCOMPARE(*numbers.begin(), nr);

    // No series: one appointment; the empty link lists travel as empty arrays, not null.
    fields.fields.clear();
    fields.AddField(TTerminField::tfBezeichnung, QStringLiteral("Einzeltermin Test"));
    fields.AddField(TTerminField::tfKategorienr, 2);
    fields.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(beginn));
    fields.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(beginn + 0.5 / 24));
    // The null pointer in the last place means no series, while the five lists are real but empty
    // arrays.
    const int single = t->CreateTermin(&fields, &none, &none, &none, &none, &none, nullptr);
    // The last logged call is the single appointment, not the series. Parameters count from 0:
    // index 0 holds the fields, 1 the staff and 6 the series.
    const QJsonArray inputs = fserver->LogOf("CreateTermin").last().toObject()["params"].toArray();
    QCOMPARE(inputs.at(6).toString(), QStringLiteral("null"));
    QVERIFY(inputs.at(1).toString().contains("\"Values\":[]"));
    // Both filter lists are empty here, and the appointment without any staff still has to be
    // among the rows.
    rows = t->Termine(beginn - 1, beginn + 120, &none, &none);
    int singles = 0;
    for (rows->First(); !rows->Eof(); rows->Next())
        singles += rows->FieldByName("nr").AsInteger() == single;
    QCOMPARE(singles, 1); // no staff: one row
}

// The card saves an edit as six calls at once, each on a worker of its own; afterwards the
// appointment holds exactly what each call sent, and a list sent empty removes that kind.
void tst_BackOfficeClients::appointmentEditOfSixParallelCalls()
{
    TTerminenMethodsDMClient *t = fmodule->GetTerminenMethodsDMClient();
    TTerminFieldsEditor fields;
    fields.AddField(TTerminField::tfBezeichnung, QStringLiteral("Vor dem Bearbeiten"));
    fields.AddField(TTerminField::tfKategorienr, 3);
    fields.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(Day(3, 9)));
    fields.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(Day(3, 10)));
    // The starting links differ from what the workers send later, so each kind shows whether its
    // own call took effect: 17 stays, both customers are replaced and the supplier goes.
    const auto staff = Ints({17});
    const auto kunden = Ints({20001, 20002});
    const auto lief = Ints({70001});
    const TIntegerArray none;
    const int nr = t->CreateTermin(&fields, staff.get(), kunden.get(), lief.get(), &none, &none,
                                   nullptr);

    // Each entry makes one call through the module it is handed and captures only the number, by
    // value. Sharing fmodule here would put six threads on one session.
    const std::vector<std::function<void(TClientModule2 &)>> works{
            [nr](TClientModule2 &m) {
                auto w = TIntArrayWrap::CreateFrom({17, 20, 21});
                m.GetTerminenMethodsDMClient()->PersonalInTermin(nr, w.get());
            },
            [nr](TClientModule2 &m) {
                auto w = TIntArrayWrap::CreateFrom({20007});
                m.GetTerminenMethodsDMClient()->KundenInTermin(nr, w.get());
            },
            [nr](TClientModule2 &m) {
                // An empty list is a complete new state, not "no change", so supplier 70001 is
                // removed.
                auto w = TIntArrayWrap::CreateFrom({});
                m.GetTerminenMethodsDMClient()->LieferantInTermin(nr, w.get());
            },
            [nr](TClientModule2 &m) {
                auto w = TIntArrayWrap::CreateFrom({700001, 700002});
                m.GetTerminenMethodsDMClient()->BelegInTermin(nr, w.get());
            },
            [nr](TClientModule2 &m) {
                auto w = TIntArrayWrap::CreateFrom({55});
                m.GetTerminenMethodsDMClient()->RAuftragInTermin(nr, w.get());
            },
            [nr](TClientModule2 &m) {
                // The editor carries three fields only; the category is left out on purpose of the
                // check below that it keeps its value 3.
                TTerminFieldsEditor f;
                f.AddField(TTerminField::tfBezeichnung, QStringLiteral("Nach dem Bearbeiten"));
                f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(Day(3, 8)));
                f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(Day(3, 11)));
                m.GetTerminenMethodsDMClient()->EditTermin(nr, &f);
            }};
    std::vector<std::unique_ptr<QThread>> threads;
    // The one variable the workers write together, hence atomic.
    std::atomic<int> failures = 0;
    for (const auto &work : works) {
        // The captured reference names an element of works, so that vector has to outlive the
        // threads and must not become a temporary.
        threads.emplace_back(QThread::create([this, &work, &failures] {
            try {
                // Each worker logs on by itself, and the module is destroyed on the same thread
                // when the block ends.
                std::unique_ptr<TClientModule2> m = LoggedOn("anna", "anna123");
                work(*m);
            } catch (const std::exception &) {
                // An exception must not leave the thread function, as that would end the program.
                // It is counted here and judged on the test's own thread.
                ++failures;
            }
        }));
        // Started inside the loop, before the next thread is made, so the calls can overlap in any
        // order.
        threads.back()->start();
    }
    // Every result below depends on all six calls, so the reading starts after the last thread has
    // finished; each wait allows 60 seconds.
    for (auto &thread : threads)
        QVERIFY(thread->wait(60000));
    QCOMPARE(failures.load(), 0);

    std::unique_ptr<MemTable> personal, kundenT, lieferant, werkstatt, belege;
    std::unique_ptr<MemTable> info
            = t->TerminInfo(nr, personal, kundenT, lieferant, werkstatt, belege);
    QCOMPARE(info->FieldByName("bezeichnung").AsString(), QStringLiteral("Nach dem Bearbeiten"));
    QCOMPARE(DayNumber::ToTime(info->FieldByName("beginn").AsFloat()).hour(), 8);
    QCOMPARE(info->FieldByName("kategorie").AsInteger(), 3); // not sent, kept
    QCOMPARE(Column(*personal, "personalnr"), QList<int>({17, 20, 21}));
    QCOMPARE(Column(*kundenT, "kundnr"), QList<int>({20007}));
    QCOMPARE(lieferant->RecordCount(), 0);
    QCOMPARE(Column(*werkstatt, "repnr"), QList<int>({55}));
    QCOMPARE(Column(*belege, "rechnr"), QList<int>({700001, 700002}));
    // Each changing call reached the server once.
    for (const char *method : {"PersonalInTermin", "KundenInTermin", "LieferantInTermin",
                               "BelegInTermin", "RAuftragInTermin", "EditTermin"})
        QCOMPARE(fserver->LogOf(method).size(), 1);
}

// Jürgen may change and delete other people's appointments, but move none of them to a later
// time, touch no one else's holiday, and add appointments for others only in deliveries and
// assemblies.
void tst_BackOfficeClients::appointmentRightsOfAnotherUser()
{
    // Name and password hold umlauts, a slash and a space, so this logon also sends non-ASCII and
    // reserved characters through the call.
    std::unique_ptr<TClientModule2> juergen = LoggedOn("Jürgen/Lager", "p/ss wört");
    QVERIFY(juergen);
    TTerminenMethodsDMClient *anna = fmodule->GetTerminenMethodsDMClient();
    TTerminenMethodsDMClient *j = juergen->GetTerminenMethodsDMClient();
    // Anna makes the appointment and assigns 17, her own number, so for Jürgen it belongs to
    // someone else. The category decides later which rule applies.
    auto create = [&](int kategorie) {
        TTerminFieldsEditor f;
        f.AddField(TTerminField::tfBezeichnung, QStringLiteral("Annas Termin"));
        f.AddField(TTerminField::tfKategorienr, kategorie);
        f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(Day(5, 10)));
        f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(Day(5, 11)));
        const auto staff = Ints({17});
        const TIntegerArray none;
        return anna->CreateTermin(&f, staff.get(), &none, &none, &none, &none, nullptr);
    };
    const int nr = create(1);
    // Sends begin and end together, so the appointment stays one hour long wherever it is moved.
    auto move = [&](double beginn) {
        TTerminFieldsEditor f;
        f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(beginn));
        f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(beginn + 1.0 / 24));
        j->EditTermin(nr, &f);
    };
    std::unique_ptr<MemTable> p, k, l, w, b;
    // The value depends on who asks: anna reads 7 on her own appointment of the same category in
    // the series test, Jürgen gets 3 here.
    QCOMPARE(j->TerminInfo(nr, p, k, l, w, b)->FieldByName("atribut").AsInteger(), 3);
    move(Day(5, 9)); // earlier: a change
    // The stored begin is now 9, so 12 is later and refused, whereas the step from 10 to 9 went
    // through.
    QVERIFY(Refused([&] { move(Day(5, 12)); })
                    .endsWith(QStringLiteral("Keine Berechtigung, den Termin auf einen späteren "
                                             "Zeitpunkt zu verschieben.")));
    // Read through anna's module: the begin is still 9, so the refused move has changed nothing.
    QCOMPARE(DayNumber::ToTime(anna->TerminInfo(nr, p, k, l, w, b)->FieldByName("beginn").AsFloat())
                     .hour(),
             9);
    // The same move is anna's to make.
    {
        TTerminFieldsEditor f;
        f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(Day(5, 12)));
        f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(Day(5, 13)));
        anna->EditTermin(nr, &f);
    }
    // Category 6 is the holiday case. The appointment is otherwise the same as nr, so the refusals
    // below come from the category.
    const int urlaub = create(6);
    auto w2 = TIntArrayWrap::CreateFrom({23});
    QVERIFY(Refused([&] {
                j->PersonalInTermin(urlaub, w2.get());
            }).endsWith(QStringLiteral("Keine Berechtigung, den Termin zu ändern.")));
    QVERIFY(Refused([&] { j->DeleteTermin(urlaub); }).contains(QStringLiteral("löschen")));
    // The counterpart to the refused deletion: in category 1 Jürgen may delete what anna made.
    j->DeleteTermin(nr);
    // A number that no longer exists gives an empty record set, not an error.
    QCOMPARE(anna->TerminInfo(nr, p, k, l, w, b)->RecordCount(), 0);

    // Adding: for himself in every category, with others only in deliveries and assemblies.
    auto add = [&](int kategorie, std::vector<qint32> staff) {
        TTerminFieldsEditor f;
        f.AddField(TTerminField::tfKategorienr, kategorie);
        f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(Day(6, 10)));
        f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(Day(6, 11)));
        const auto s = Ints(std::move(staff));
        const TIntegerArray none;
        return j->CreateTermin(&f, s.get(), &none, &none, &none, &none, nullptr);
    };
    QVERIFY(add(1, {23}) > 0);
    QVERIFY(add(2, {23, 17}) > 0);
    // Category 1 went through with 23 alone and category 2 with 23 and 17; only the combination of
    // category 1 and another person is refused.
    QVERIFY(Refused([&] { add(1, {23, 17}); }).endsWith(QStringLiteral("anzulegen.")));
    std::unique_ptr<MemTable> rights = j->UserRights();
    QCOMPARE(rights->RecordCount(), 8);
}

void tst_BackOfficeClients::appointmentFieldIdsAndValuesChecked_data()
{
    // The raw JSON of one field entry: the field id, then the kind, the text and the number of its
    // value. A status of 0 marks the row that must be accepted.
    QTest::addColumn<QByteArray>("pair");
    QTest::addColumn<int>("status");
    QTest::newRow("number is not written")
            << QByteArray("[\"tfNr\",[\"vtInteger\",\"\",5]]") << 400;
    QTest::newRow("creator is not written")
            << QByteArray("[\"tfAnlegernr\",[\"vtInteger\",\"\",2]]") << 400;
    QTest::newRow("text for a date")
            << QByteArray("[\"tfBeginn\",[\"vtString\",\"morgen\",0]]") << 400;
    QTest::newRow("fraction for a number")
            << QByteArray("[\"tfPrioritaet\",[\"vtFloat\",\"\",1.5]]") << 400;
    QTest::newRow("title emptied") << QByteArray("[\"tfBezeichnung\",[\"vtNull\",\"\",0]]") << 400;
    // The quote and the SQL after it must be stored letter for letter, which the test checks by
    // reading the field back.
    QTest::newRow("SQL in a text stays a text")
            << QByteArray("[\"tfInfo\",[\"vtString\",\"x'); DROP TABLE termine; --\",0]]") << 0;
}

// Field ids map to the server's own columns and value kinds; anything else is refused and
// changes nothing.
void tst_BackOfficeClients::appointmentFieldIdsAndValuesChecked()
{
    QFETCH(QByteArray, pair);
    QFETCH(int, status);
    const int nr = 17; // a sample appointment anna may change
    TTerminenMethodsDMClient *t = fmodule->GetTerminenMethodsDMClient();
    std::unique_ptr<MemTable> p, k, l, w, b;
    // Taken before the edit, so a refused row can show that the title is unchanged. The accepted
    // row writes the info field, which leaves the title alone for other rows on the same
    // appointment.
    const QString before = t->TerminInfo(nr, p, k, l, w, b)->FieldByName("bezeichnung").AsString();
    // The editor is read from its JSON form instead of being filled with AddField, so the row
    // decides id, kind and value literally, including combinations a normal caller would not
    // build.
    std::unique_ptr<TTerminFieldsEditor> fields = ContractJson::Read<TTerminFieldsEditor>(
            QByteArray(QByteArray("{\"type\":\"TerminDSSharedU.TTerminFieldsEditor\",\"id\":1,"
                                  "\"fields\":{\"fields\":[")
                       + pair + "]}}"));
    if (status) {
        // A text that starts with "not" is the one Refused returns when no error was raised.
        QVERIFY(!Refused([&] { t->EditTermin(nr, fields.get()); }, status).startsWith("not"));
        QCOMPARE(t->TerminInfo(nr, p, k, l, w, b)->FieldByName("bezeichnung").AsString(), before);
    } else {
        t->EditTermin(nr, fields.get());
        QCOMPARE(t->TerminInfo(nr, p, k, l, w, b)->FieldByName("info").AsString(),
                 QStringLiteral("x'); DROP TABLE termine; --"));
    }
}

// Creating and saving staff needs the right behind PersonalEditable, and exactly one row; the
// record reads back by its names, other columns ignored.
// The staff list's detail of an appointment: one row per article position of each linked
// document, a document's rows together, with make and text; one row without documents.
void tst_BackOfficeClients::appointmentListsDocumentPositions()
{
    TTerminenMethodsDMClient *t = fmodule->GetTerminenMethodsDMClient();
    TTerminFieldsEditor fields;
    fields.AddField(TTerminField::tfBezeichnung, QStringLiteral("Abholung mit Aufbau"));
    fields.AddField(TTerminField::tfKategorienr, 2);
    fields.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(Day(3, 10)));
    fields.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(Day(3, 11)));
    const TIntegerArray none;
    // Created without any links, so the first reading covers the case of no documents: one row
    // with the appointment's data and a null rechnr.
    const int nr = t->CreateTermin(&fields, &none, &none, &none, &none, &none, nullptr);
    std::unique_ptr<MemTable> info = t->TerminInfoOfPersonal(nr);
    QCOMPARE(info->RecordCount(), 1);
    QVERIFY(info->FieldByName("rechnr").IsNull());

    // The reservation for pickup of the sample (two articles and a text line) and a document of
    // one.
    bool more = false;
    // The number of the sample document is looked up by its extbelegnr and not written here as a
    // constant. The first row of the answer is used.
    const int pickup
            = fmodule->GetSearchRechbuchMethodsDMClient()
                      ->SearchRechbuch(false, nullptr, 0, nullptr, nullptr, nullptr, "extbelegnr",
                                       "ABH-4711", 0, 100000, nullptr, 10, 1, more)
                      ->FieldByName("rechnr")
                      .AsInteger();
    // The pickup document is linked first, yet the expected list begins with document 1, so the
    // rows do not follow the order of linking.
    t->AddBeleg(nr, pickup);
    t->AddBeleg(nr, 1);
    info = t->TerminInfoOfPersonal(nr);
    // The pickup document gives two rows for its two articles and none for its text line; document
    // 1 gives a single row.
    QCOMPARE(Column(*info, "rechnr"), QList<int>({1, pickup, pickup}));
    for (info->First(); !info->Eof(); info->Next()) {
        QVERIFY(!info->FieldByName("fabrikat").AsString().isEmpty());
        QVERIFY(!info->FieldByName("artbez").AsString().isEmpty());
        QCOMPARE(info->FieldByName("Bestandsfuehrung").AsInteger(), 1);
        QCOMPARE(info->FieldByName("Bezeichnung").AsString(),
                 QStringLiteral("Abholung mit Aufbau"));
    }
    // The last row belongs to the pickup document, so its delivery kind is the one checked.
    info->Last();
    QCOMPARE(info->FieldByName("lieferart").AsInteger(), 1);
}

void tst_BackOfficeClients::staffRecordNeedsTheRightAndOneRow()
{
    // The columns are declared before Open, and AppendRecord takes its values in exactly this
    // order; a column added in between shifts all later values.
    MemTable ds;
    ds.AddField("vnr", FieldType::Integer);
    ds.AddField("anrede", FieldType::String, 20);
    ds.AddField("anredenr", FieldType::Integer);
    ds.AddField("branrede", FieldType::String, 80);
    ds.AddField("name", FieldType::String, 40);
    ds.AddField("vorname", FieldType::String, 40);
    ds.AddField("abteilungnr", FieldType::Integer);
    ds.AddField("umsatzbuchung", FieldType::Boolean);
    ds.AddField("eintritt", FieldType::DateTime);
    ds.AddField("komplettname", FieldType::String, 80); // display only: ignored
    ds.Open();
    ds.AppendRecord({999, "Frau", 2, "", "Neu", "Nora", 4, true, Day(-10), "egal"});

    std::unique_ptr<TClientModule2> juergen = LoggedOn("Jürgen/Lager", "p/ss wört");
    // Starts with the opposite of the expected answer, so a call that leaves the parameter
    // untouched fails the check. It is false again when anna's turn comes, where true is expected.
    bool editable = true;
    juergen->GetPersonalMethodsDMClient()->PersonalEditable(editable);
    QVERIFY(!editable);
    QVERIFY(Refused([&] { juergen->GetPersonalMethodsDMClient()->PersonalAnlagenDS(&ds); })
                    .endsWith(QStringLiteral("Keine Berechtigung, Mitarbeiter anzulegen oder zu "
                                             "ändern.")));
    // Creating and editing are refused separately, so both methods must check the right
    // themselves.
    QVERIFY(Refused([&] {
                juergen->GetPersonalMethodsDMClient()->PersonalEditierenDS(17, &ds);
            }).contains(QStringLiteral("Keine Berechtigung")));

    TPersonalMethodsDMClient *p = fmodule->GetPersonalMethodsDMClient();
    p->PersonalEditable(editable);
    QVERIFY(editable);
    // The empty branrede comes back below as the general salutation, and department 4 as its name
    // "Verwaltung".
    const int vnr = p->PersonalAnlagenDS(&ds);
    QVERIFY(vnr > 451);
    std::unique_ptr<MemTable> filialen;
    QString images;
    std::unique_ptr<MemTable> rec = p->Personal(vnr, filialen, images);
    QCOMPARE(rec->RecordCount(), 1);
    QCOMPARE(rec->FieldByName("name").AsString(), QStringLiteral("Neu"));
    QCOMPARE(rec->FieldByName("anrede").AsString(), QStringLiteral("Frau"));
    QCOMPARE(rec->FieldByName("branrede").AsString(),
             QStringLiteral("Sehr geehrte Damen und Herren"));
    QCOMPARE(rec->FieldByName("abteilung").AsString(), QStringLiteral("Verwaltung"));
    QVERIFY(rec->FieldByName("umsatzbuchung").AsBoolean());
    QCOMPARE(DayNumber::ToDate(rec->FieldByName("eintritt").AsFloat()),
             QDate::currentDate().addDays(-10));

    // The card sends its working copy back: the record with a changed surname.
    MemTable working;
    // The copy carries every column Personal returned, not only the ones used to create the
    // record. Edit has to come before the assignment and Post after it, or the change does not
    // reach the row.
    working.CopyFrom(*rec);
    working.First();
    working.Edit();
    working.FieldByName("name").SetAsString(QStringLiteral("Neumann"));
    working.Post();
    p->PersonalEditierenDS(vnr, &working);
    // The same call refills filialen, which the next check reads.
    QCOMPARE(p->Personal(vnr, filialen, images)->FieldByName("name").AsString(),
             QStringLiteral("Neumann"));
    QCOMPARE(Column(*filialen, "filiale"), QList<int>({1}));

    // The picture list is a compressed data-set packet.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("images.xml"));
    THelperStrings::Decompress(images, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("<DATAPACKET"));

    // From here on ds has two rows, so it no longer serves for a valid save. The message names the
    // expected count and the one received: 1 <> 2.
    ds.AppendRecord({1000, "Herr", 1, "", "Zwei", "Zeilen", 4, false, Day(0), ""});
    QVERIFY(Refused([&] { p->PersonalAnlagenDS(&ds); }).contains(QStringLiteral("1 <> 2")));
    // This set has one row, so it passes the row count, but it has no name column at all.
    MemTable unnamed;
    unnamed.AddField("vorname", FieldType::String, 40);
    unnamed.Open();
    unnamed.AppendRecord({"Ohne"});
    QVERIFY(Refused([&] { p->PersonalAnlagenDS(&unnamed); }).contains(QStringLiteral("Name")));
}

namespace {

// The tasks the filter test makes: due day from today (null: none), done, assignee, principal.
struct TaskCase
{
    // Identifies the task in the expected lists, so it must be unique within kTasks.
    const char *bez;
    // Days relative to today, so -1 is overdue; without a value the task has no due date.
    std::optional<int> due;
    bool done;
    int assignee;
};
// The offsets are chosen around the filter limits: 10 days lies outside the 5-day filter and
// inside the 14-day one, and yesterday is overdue. The last task differs from the first only in
// its assignee.
const TaskCase kTasks[]
        = {{"T heute", 0, false, 17},          {"T morgen", 1, false, 17},
           {"T in zehn Tagen", 10, false, 17}, {"T gestern", -1, false, 17},
           {"T erledigt", 0, true, 17},        {"T ohne Datum", std::nullopt, false, 17},
           {"T Kollege", 0, false, 23}};

// Builds a data set with one row, as the create call expects it. The due time is noon of the day,
// and the assignees are a text list, here with a single number in it.
std::unique_ptr<MemTable> TaskRow(const TaskCase &c)
{
    auto ds = std::make_unique<MemTable>();
    ds->AddField("bez", FieldType::String, 80);
    ds->AddField("prioritaet", FieldType::Integer);
    ds->AddField("status", FieldType::Integer);
    ds->AddField("kategorie", FieldType::Integer);
    ds->AddField("erledigt", FieldType::Integer);
    ds->AddField("faelligkeit", FieldType::DateTime);
    ds->AddField("info", FieldType::String, 200);
    ds->AddField("personals", FieldType::String, 200);
    ds->Open();
    // Completion in steps 0 to 4; done is the last.
    ds->AppendRecord({c.bez, 1, 1, 1, c.done ? 4 : 0,
                      c.due ? QVariant(DayNumber::ToDateTime(Day(*c.due, 12))) : QVariant(), "",
                      QString::number(c.assignee)});
    return ds;
}

} // namespace

void tst_BackOfficeClients::taskFilters_data()
{
    QTest::addColumn<QList<int>>("codes"); // faellig, faelligoffen, tage, bearbeiter, nr
    QTest::addColumn<QStringList>("expected");
    const QDate today = QDate::currentDate();
    // On a Wednesday 7 - 3 = 4, on a Sunday 0. Tomorrow then lies in the next week and is not
    // expected, just as yesterday is left out on a Monday. The task in ten days can never fall
    // into this week, since at most 6 days are left.
    const int leftThisWeek = 7 - today.dayOfWeek(); // days after today up to Sunday
    QStringList week{"T heute"};
    if (leftThisWeek >= 1)
        week << "T morgen";
    if (today.dayOfWeek() > 1)
        week << "T gestern";
    // Code 0 for the assignee means the caller, so the colleague's task is missing here although
    // it is open.
    QTest::newRow("open, all") << QList<int>{0, 0, 14, 0, 0}
                               << QStringList{"T heute", "T morgen", "T in zehn Tagen", "T gestern",
                                              "T ohne Datum"};
    QTest::newRow("open, due today") << QList<int>{0, 1, 14, 0, 0} << QStringList{"T heute"};
    QTest::newRow("open, this week") << QList<int>{0, 2, 14, 0, 0} << week;
    // Neither yesterday's task nor the one without a date counts as due within the next days.
    QTest::newRow("open, within 5 days")
            << QList<int>{0, 3, 5, 0, 0} << QStringList{"T heute", "T morgen"};
    QTest::newRow("open, within 14 days")
            << QList<int>{0, 3, 14, 0, 0} << QStringList{"T heute", "T morgen", "T in zehn Tagen"};
    // Yesterday's task is not in the result of the same 5-day filter above, so with overdue chosen
    // the second and third codes have no effect.
    QTest::newRow("overdue keeps the open codes")
            << QList<int>{1, 3, 5, 0, 0} << QStringList{"T gestern"};
    QTest::newRow("done") << QList<int>{2, 0, 14, 0, 0} << QStringList{"T erledigt"};
    // Takes in the finished task, but the assignee code still limits the list to the caller's own.
    QTest::newRow("all") << QList<int>{3, 0, 14, 0, 0}
                         << QStringList{"T heute",   "T morgen",   "T in zehn Tagen",
                                        "T gestern", "T erledigt", "T ohne Datum"};
    // The fifth code is used only with this assignee code and names the staff member, here 23.
    QTest::newRow("chosen staff member") << QList<int>{0, 1, 14, 3, 23} << QStringList{"T Kollege"};
    QTest::newRow("everybody") << QList<int>{0, 1, 14, 2, 0} << QStringList{"T heute", "T Kollege"};
    QTest::newRow("department (Verkauf: 17 and others, not 23)")
            << QList<int>{0, 1, 14, 1, 0} << QStringList{"T heute"};
}

// The task list's filter codes over a set of tasks made for the test (principal: anna).
void tst_BackOfficeClients::taskFilters()
{
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, expected);
    TAufgabenMethodsDMClient *a = fmodule->GetAufgabenMethodsDMClient();
    // Kept across data rows: the first row makes the tasks and the later ones reuse them, as the
    // server keeps its data. Making them each time would give every expected title several times.
    static std::set<int> made;
    if (made.empty())
        for (const TaskCase &c : kTasks) {
            const TNullableInteger null{QVariant()};
            // The temporary row set lives until the whole expression ends, so the plain pointer is
            // valid during the call. All four links are null and no picture is sent.
            made.insert(a->AufgabenAnlagenDS(TaskRow(c).get(), &null, &null, &null, &null,
                                             TJsonText::EmptyObject()));
        }
    std::unique_ptr<MemTable> list = a->Aufgaben(codes[0], codes[1], codes[2], codes[3], codes[4],
                                                 /*auftraggeber: me*/ 0, 0);
    QStringList got;
    // Only tasks made here are compared; others on the server are passed over by their number.
    for (list->First(); !list->Eof(); list->Next())
        if (made.count(list->FieldByName("nr").AsInteger()))
            got << list->FieldByName("bez").AsString();
    // Both lists are sorted, so the test says nothing about the order in which the server returns
    // tasks.
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
}

// A task made from a project with a picture on the unsaved card: the four links as null or set,
// the assignees in order, the picture stored with the task.
void tst_BackOfficeClients::taskWithPictureAndLinks()
{
    TAufgabenMethodsDMClient *a = fmodule->GetAufgabenMethodsDMClient();
    // Serves only as a template for the columns: the loop copies its eight fields and the three
    // added here into a new set, which then gets the actual record.
    std::unique_ptr<MemTable> ds = TaskRow({"Mit Bild", 2, false, 20});
    ds->AddField("katnr", FieldType::Integer);
    ds->AddField("dateiname", FieldType::String, 80);
    ds->AddField("dateibez", FieldType::String, 80);
    MemTable row;
    for (int i = 0; i < ds->FieldCount(); ++i)
        row.AddField(ds->Field(i).FieldName(), ds->Field(i).DataType(), ds->Field(i).Size());
    row.Open();
    // The values follow the copied order, so the last three are the category, the file name and
    // the title of the picture. The assignees are deliberately not in ascending order, so that a
    // sorted answer would show.
    row.AppendRecord(
            {"Mit Bild", 2, 1, 1, 0, QVariant(), "", "20,17", 3, "C:\\fotos\\a.jpg", "Vorher"});
    const TNullableInteger null{QVariant()};
    // Projekt is the last of the four links and the only one with a value.
    TNullableInteger projekt;
    projekt.SetAsVariant(40);
    const int nr = a->AufgabenAnlagenDS(&row, &null, &null, &null, &projekt, Payload(SmallJpeg()));
    std::unique_ptr<MemTable> mitarbeiter;
    std::unique_ptr<MemTable> detail = a->AufgabenDetail(nr, mitarbeiter);
    QCOMPARE(detail->FieldByName("personals").AsString(), QStringLiteral("20,17"));
    QCOMPARE(Column(*mitarbeiter, "vnr"), QList<int>({20, 17}));
    // The creator is the logged-on user, not the first assignee.
    QCOMPARE(detail->FieldByName("anlegernr").AsInteger(), 17);
    QVERIFY(detail->FieldByName("beginn").IsNull());
    const QJsonArray inputs
            = fserver->LogOf("AufgabenAnlagenDS").last().toObject()["params"].toArray();
    // Index 1 is the first link after the data set: a null link travels as an object that says so,
    // not as a bare null.
    QVERIFY(inputs.at(1).toString().contains("\"fisnull\":true"));
    // Checks the link from the other side: the project's own task list has to contain the new
    // task.
    std::unique_ptr<MemTable> inProject = fmodule->GetProjekteMethodsDMClient()->AufgabenList(40);
    QVERIFY(Column(*inProject, "aufgabenr").contains(nr));

    // A second picture on the saved task, and the photo upload.
    QVERIFY(a->UploadEingebundeneDokument(nr, 3, "x.jpg", "Nachher", Payload(SmallJpeg())) > 0);
    TStreamWrap wrap;
    // This upload takes the picture as Base64 text in a stream object, whereas the other one takes
    // a JSON object with a data member.
    wrap.fdata = QString::fromLatin1(SmallJpeg().toBase64());
    QVERIFY(a->UploadImage(nr, "14.12.2026_10-00-00.jpg", "Foto", "", &wrap) > 0);
    a->DeleteAufgabe(nr);
    QCOMPARE(a->AufgabenDetail(nr, mitarbeiter)->RecordCount(), 0);
}

// A project created with its lists, a staff member added twice, reloaded; an edit replaces the
// lists; a picture stored and listed.
void tst_BackOfficeClients::projectLinksAndFiles()
{
    TProjekteMethodsDMClient *p = fmodule->GetProjekteMethodsDMClient();
    TProjektFieldsEditor fields;
    fields.AddField(TProjektField::pfBez, QStringLiteral("Testprojekt Umbau"));
    fields.AddField(TProjektField::pfKundNr, 20009);
    fields.AddField(TProjektField::pfInfo, QStringLiteral("Info"));
    fields.AddField(TProjektField::pfBeginn, DayNumber::ToDateTime(Day(0)));
    // End and third date are sent as null explicitly; the missing end date is checked after
    // reloading.
    fields.AddField(TProjektField::pfEnde, QVariant());
    fields.AddField(TProjektField::pfAuslist, QVariant());
    const auto mitarbeiter = Ints({20});
    const auto verantw = Ints({17});
    const auto aufgaben = Ints({3});
    const auto termine = Ints({10, 11});
    const auto kunden = Ints({20009, 20012});
    const auto belege = Ints({1});
    // The six lists go in a fixed order: staff, responsible, tasks, appointments, customers,
    // documents. They share one type, so the compiler does not notice a mix-up.
    const int nr = p->CreateProjekt(&fields, mitarbeiter.get(), verantw.get(), aufgaben.get(),
                                    termine.get(), kunden.get(), belege.get());
    QVERIFY(nr > 451);
    // The same number twice must leave one link: the list below is 20, 21. The responsible 17 is
    // already there from the creation and stays single as well.
    p->AddMitarbeiter(nr, 21);
    p->AddMitarbeiter(nr, 21);
    p->AddVerantwortlicher(nr, 17);
    std::unique_ptr<MemTable> verantwT, mitarbeiterT;
    std::unique_ptr<MemTable> info = p->ProjektInfo(nr, verantwT, mitarbeiterT);
    QCOMPARE(info->FieldByName("bez").AsString(), QStringLiteral("Testprojekt Umbau"));
    QCOMPARE(info->FieldByName("kundnr").AsInteger(), 20009);
    QVERIFY(info->FieldByName("endedatum").IsNull());
    QCOMPARE(Column(*mitarbeiterT, "vnr"), QList<int>({20, 21}));
    QCOMPARE(Column(*verantwT, "vnr"), QList<int>({17}));
    QCOMPARE(Column(*p->TerminList(nr, false), "nr"), QList<int>({10, 11}));
    QCOMPARE(Column(*p->VerlinkungKunden(nr), "kundnr"), QList<int>({20009, 20012}));
    // The customer record lists the projects of the store, also for a linked customer.
    TKundeMethodsDMClient *k = fmodule->GetKundeMethodsDMClient();
    // Customer 20012 is only in the link list, not in the project's kundnr field, and still sees
    // the project.
    QVERIFY(Column(*k->ProjektList(20012), "nr").contains(nr));
    // A customer without a link keeps just its two sample projects, so the new one is not handed
    // out to everybody.
    QCOMPARE(Column(*k->ProjektList(20001), "nr"), QList<int>({452, 453}));
    QCOMPARE(Column(*p->AufgabenList(nr), "aufgabenr"), QList<int>({3}));
    // The linked document with its details from the document store.
    {
        const int rechnr = belege->Values.front();
        std::unique_ptr<MemTable> docs = p->VerlinkungBelege(nr, 0, false, nullptr, 0, 0);
        QCOMPARE(Column(*docs, "rechnr"), QList<int>({rechnr}));
        QVERIFY(!docs->FieldByName("art").AsString().isEmpty());
        QVERIFY(docs->FieldByName("summe").AsFloat() != 0);
    }
    // An unknown staff number is refused, and the message names it.
    QVERIFY(Refused([&] { p->AddMitarbeiter(nr, 99999); }).contains(QStringLiteral("99999")));

    // The card saves its whole state: every list replaced, the fields sent written.
    TProjektFieldsEditor edit;
    edit.AddField(TProjektField::pfBez, QStringLiteral("Testprojekt Neubau"));
    const TIntegerArray none;
    const auto eine = Ints({21});
    // Fields and lists behave differently: the customer number is not sent and keeps its value,
    // while an empty list removes all links of its kind.
    p->EditProjekt(nr, &edit, eine.get(), &none, &none, &none, &none, &none);
    info = p->ProjektInfo(nr, verantwT, mitarbeiterT);
    QCOMPARE(info->FieldByName("bez").AsString(), QStringLiteral("Testprojekt Neubau"));
    QCOMPARE(info->FieldByName("kundnr").AsInteger(), 20009);
    QCOMPARE(Column(*mitarbeiterT, "vnr"), QList<int>({21}));
    QCOMPARE(verantwT->RecordCount(), 0);
    QCOMPARE(p->TerminList(nr, false)->RecordCount(), 0);

    // The name is a path without an extension. The list then shows only its last part, and "jpg",
    // which cannot come from the name.
    const int file = p->UploadEingebundeneDokument(nr, 1, "../../etc/passwd", "Plan",
                                                   Payload(SmallJpeg()));
    std::unique_ptr<MemTable> files = p->EingebundeneDokumente(nr);
    QCOMPARE(Column(*files, "nr"), QList<int>({file}));
    QCOMPARE(files->FieldByName("Extensions").AsString(), QStringLiteral("jpg"));
    QCOMPARE(files->FieldByName("dateiname").AsString(), QStringLiteral("passwd"));
    // The file service serves the picture by the number the list gives; it goes with the
    // project.
    TFileMethodsDMClient *store = fmodule->GetFileMethodsDMClient();
    // What comes back is byte for byte what was uploaded, with no new encoding in between.
    QCOMPARE(store->GetImageStream(QString::number(file)),
             QString::fromLatin1(SmallJpeg().toBase64()));
    p->DeleteProjekt(nr);
    QCOMPARE(p->ProjektInfo(nr, verantwT, mitarbeiterT)->RecordCount(), 0);
    // The picture went with its project, so its number now leads to an error, whereas ProjektInfo
    // answers with an empty set.
    QVERIFY(Refused([&] {
                store->GetImageStream(QString::number(file));
            }).contains("nicht gefunden"));
}

void tst_BackOfficeClients::uploadsRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QByteArray png;
    {
        // The inner block ends the buffer before png is used below. The pixels are left unset, as
        // only the format counts.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    QTest::newRow("no JPEG") << png.toBase64() << "kein JPEG";
    // Begins like the Base64 of a JPEG, but the star and the exclamation mark are outside the
    // alphabet, so the encoding is what gets reported.
    QTest::newRow("not Base64") << QByteArray("/9j/4AAQ*!") << "kein gültiges Base64";
    // No data at all is valid Base64 of zero bytes, so the refusal is about the missing JPEG.
    QTest::newRow("nothing") << QByteArray() << "kein JPEG";
    // The four leading bytes are a JPEG start, so the size is what gets reported: 4 + 10 * 1024 *
    // 1024 = 10485764 bytes, four more than 10 MiB.
    QTest::newRow("over 10 MiB") << QByteArray(QByteArray("\xFF\xD8\xFF\xE0")
                                               + QByteArray(10 * 1024 * 1024, 'a'))
                                            .toBase64()
                                 << "größer als 10 MB";
}

void tst_BackOfficeClients::uploadsRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    TProjekteMethodsDMClient *p = fmodule->GetProjekteMethodsDMClient();
    // Counted before and after on the same sample project, because a refused upload must leave no
    // entry behind.
    const int before = p->EingebundeneDokumente(40)->RecordCount();
    const QString text = Refused([&] {
        p->UploadEingebundeneDokument(40, 1, "a.jpg", "", TJsonText("{\"data\":\"" + data + "\"}"));
    });
    // Shows the received text on failure, which also tells a wrong message from a call that was
    // not refused.
    QVERIFY2(text.contains(message), qPrintable(text));
    QCOMPARE(p->EingebundeneDokumente(40)->RecordCount(), before);
}

// Provides the program's entry point for this one test class. The class with Q_OBJECT is defined
// in a .cpp, so the generated .moc has to be included after it.
VELKORA_TEST_GUILESS_MAIN(tst_BackOfficeClients)
#include "tst_BackOfficeClients.moc"
