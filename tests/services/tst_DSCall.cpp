/*
 * Drives a DSCall against a running TRefServer and compares what the caller reports with what the
 * server's request log shows. A case plants faults with AddFault, makes a fresh caller through
 * NewCaller, then either calls Login directly or hands a work to Run, which waits for the success
 * or failure callback. The server and the GUI's client module live for the whole run, so init
 * clears faults and log and restores the device name before each case. Counting log entries is
 * what proves the central rule: a change that may have run is not sent twice, whereas a read or a
 * refused call may be repeated after a new log-on.
 */
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "shared/BaseDSShared.h"
#include "shared/KundeDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <atomic>
#include <functional>
#include <map>
#include <set>

namespace {

// The works of the failure tests: Echo reads only, ChangeFilialeLager changes data.
void CallTestMethod(const QString &method)
{
    // Each name other than Echo ends in the changing branch, so a misspelt read would silently
    // change data. The two output numbers are required by the call and dropped.
    if (method == QLatin1String("Echo")) {
        ClientModule2->GetTestMethodsClient()->Echo(QStringLiteral("y"));
    } else {
        int preisliste = 0, firma = 0;
        ClientModule2->GetLogonMethodsClient()->ChangeFilialeLager(1, 2, preisliste, firma);
    }
}

// The moment of the log-ons whose expiry dates are compared: 2025-12-08 12:00.
constexpr double kNow = 46000.5;

// Changing methods of several server classes and answer forms (a number, a Boolean with
// outputs, nothing), each called once with inputs the sample store takes.
const std::map<QString, std::function<void()>> &ChangingCalls()
{
    // Built on the first call and then shared, so the data function that lists the keys and the
    // test that looks one up see the same table. A key must be the server's own method name,
    // because it is also used to place the fault and to search the log.
    static const std::map<QString, std::function<void()>> calls{
            {"BelegAnlegen",
             [] {
                 // The lists and nullable numbers are passed by address, so they are locals of the
                 // lambda and live until the call has returned.
                 TArtikelList list;
                 list.Add(std::make_unique<TArtikelItem>(100001, 1));
                 const TZahlungList payments;
                 const TGutscheinList vouchers;
                 const TCouponList coupons;
                 const TAnzahlung down;
                 const TNullableInteger customer{QVariant(20002)};
                 const auto &null = TNullableInteger::NullNullableInt();
                 ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
                         2, &list, &customer, kNow, 0, QString(), nullptr, nullptr, 0, &null,
                         QString(), nullptr, QStringLiteral("Danke"), &payments, false, QString(),
                         &null, &null, &vouchers, &coupons, &down, &null);
             }},
            {"KundeAnlagen",
             [] {
                 ClientModule2->GetKundeMethodsDMClient()->KundeAnlagen(
                         "Eva", "Probe", "Hauptstr. 1", "Kiel", "24103", "D", "", "", "");
             }},
            {"CreateMerkliste",
             [] {
                 ClientModule2->GetArtikelMethodsDMClient()->CreateMerkliste("Probe");
             }},
            {"ChangeFilialeLager",
             [] {
                 int preisliste = 0, firma = 0;
                 ClientModule2->GetLogonMethodsClient()->ChangeFilialeLager(1, 2, preisliste,
                                                                            firma);
             }},
            {"DirektmarketingSet",
             [] {
                 TKundenDirektmarketing set;
                 // Customer and company number repeat the first two arguments of the call below;
                 // change them together.
                 set.KundNr = 20010;
                 set.FirmenNr = 1;
                 set.Post = true;
                 ClientModule2->GetKundeMethodsDMClient()->DirektmarketingSet(20010, 1, &set);
             }},
    };
    return calls;
}

// How often the server ran a method, by its request log.
int Runs(const TRefServer &server, const QString &method)
{
    // Counts the entries whose "ran" is true, which can be fewer than the requests logged: a call
    // refused before its method started has an entry but did not run. An entry without the field
    // counts as not run.
    int runs = 0;
    for (const QJsonValue v : server.LogOf(method))
        runs += v.toObject().value(QStringLiteral("ran")).toBool() ? 1 : 0;
    return runs;
}
} // namespace

// The server caller against the reference server: the log-on protocol's outcomes and the retry
// rules of background works, seen in the server's request log.
class tst_DSCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once, and init before each test function and again before each of
    // its data rows. A slot ending in _data fills the table for the slot of the same name without
    // that ending, so the two names must stay in step.
    void initTestCase();
    void init();
    void loginResults_data();
    void loginResults();
    void loginProtocolPaths_data();
    void loginProtocolPaths();
    void failureClasses_data();
    void failureClasses();
    void versionRules();
    void apiStamps_data();
    void apiStamps();
    void failedWorks_data();
    void failedWorks();
    void failedFirstLogin_data();
    void failedFirstLogin();
    void workAfterARefusalLogsOnFirst();
    void unreadableAnswerToAChangeThatRanIsNotRepeated_data();
    void unreadableAnswerToAChangeThatRanIsNotRepeated();
    void failureAfterAChangeOfTheWorkIsNotRepeated_data();
    void failureAfterAChangeOfTheWorkIsNotRepeated();
    void fourWorkersFourSessionsEachWithWorkplaceHeader();

private:
    // Starts as a failure without text, so a work whose callbacks do not arrive in time can't pass
    // for a success.
    struct Outcome
    {
        bool ok = false;
        QString message;
    };
    // Runs one work on the caller and waits for its end.
    Outcome Run(DSCall &caller, std::function<void()> work);
    // With oneWorker set the works of a case share one worker and its session, which makes exact
    // log-on counts possible. The case with four workers leaves it off.
    std::unique_ptr<DSCall> NewCaller(const QString &user = QStringLiteral("anna"),
                                      const QString &pass = QStringLiteral("anna123"),
                                      bool oneWorker = false);

    // The order matters at the end: members are destroyed in reverse, so the client module goes
    // before the server it is connected to.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2Scope> fgui;
};

// Server and client module are created once and shared, so what one case leaves in them is seen by
// the next unless init resets it.
void tst_DSCall::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fgui = std::make_unique<TClientModule2Scope>();
}

void tst_DSCall::init()
{
    fserver->ClearFaults();
    fserver->ClearLog();
    // The log-on finds its workplace by the computer name, and the log-on tests set other names.
    // Without this reset a later case would log on as the device of the row before it.
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    fgui->Module().InitConnection(fserver->Address(), TRefServer::kWebUser,
                                  TRefServer::kWebPassword);
}

std::unique_ptr<DSCall> tst_DSCall::NewCaller(const QString &user, const QString &pass,
                                              bool oneWorker)
{
    // Two sets of credentials are in play: the web user opens the way to the server and stays
    // fixed, while user and pass belong to the log-on under test. Each call gives a new caller, so
    // no session is carried from one case to another.
    return std::make_unique<DSCall>(fserver->Address(), TRefServer::kWebUser,
                                    TRefServer::kWebPassword, user, pass, QString(), oneWorker);
}

// Turns the asynchronous call into a blocking one: the work is started, then the event loop runs
// until one of the two callbacks has set done.
tst_DSCall::Outcome tst_DSCall::Run(DSCall &caller, std::function<void()> work)
{
    // Held by shared pointers and captured by value, so a callback that comes after the wait has
    // timed out still writes to living memory.
    auto out = std::make_shared<Outcome>();
    auto done = std::make_shared<bool>(false);
    caller.DoWorkAdvancedAF<int>(
            this,
            [work](int, bool &) {
                // The caller expects a result object, so a work that ends normally returns a dummy
                // 1. A work that throws skips the return and ends in the failure callback, whose
                // message the tests inspect.
                work();
                return std::make_unique<int>(1);
            },
            QStringLiteral("Testarbeit"),
            [out, done](int *) {
                out->ok = true;
                *done = true;
            },
            [out, done](const Exception &e) {
                out->message = e.Message();
                *done = true;
            });
    // On a timeout the macro leaves its function with a plain return, which would not compile in a
    // function that returns an Outcome. Inside a void lambda it marks the test as failed, and Run
    // goes on to return the outcome with ok still false.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(*done, 20000);
    }();
    return *out;
}

void tst_DSCall::loginResults_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("expected");
    // The workplace number Login reports through its output, not a sign of success: the delisted
    // workplace still gives 14 and the user without log-on right 12, because both are refused
    // after the workplace was found. Refusals before that point leave 0.
    QTest::addColumn<int>("arbplz");

    using R = TLoginResultType;
    const QString kasse = QStringLiteral("KASSE-01");
    QTest::newRow("ok") << "anna"
                        << "anna123" << kasse << QJsonObject() << int(R::lrOK) << 12;
    QTest::newRow("wrong password")
            << "anna"
            << "falsch" << kasse << QJsonObject() << int(R::lrUserOrPasswordInvalid) << 0;
    QTest::newRow("user delisted")
            << "ehemalig"
            << "alt123" << kasse << QJsonObject() << int(R::lrUserInvalid) << 0;
    QTest::newRow("no workplace") << "anna"
                                  << "anna123"
                                  << "UNBEKANNT-99" << QJsonObject() << int(R::lrArbplatzNotFound)
                                  << 0;
    QTest::newRow("workplace delisted")
            << "anna"
            << "anna123"
            << "ALT-01" << QJsonObject() << int(R::lrArbPlzInvalid) << 14;
    QTest::newRow("no log-on right")
            << "praktikant"
            << "prakt1" << kasse << QJsonObject() << int(R::lrNoAnmeldenRight) << 12;
    // The planted answer replaces the server's own: 680 and 4102 come back as DBVer and SrvVer,
    // and the closing false is the method's return value, which refuses the version.
    QTest::newRow("version refused") << "anna"
                                     << "anna123" << kasse
                                     << QJsonObject{{"method", "IsVersionEqual"},
                                                    {"status", 200},
                                                    {"body", R"({"result":[680,4102,"x",false]})"}}
                                     << int(R::lrVersionNotEqual) << 0;
}

void tst_DSCall::loginResults()
{
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(QString, device);
    QFETCH(QJsonObject, fault);
    QFETCH(int, expected);
    QFETCH(int, arbplz);
    SetDebugComputerName(device);
    if (!fault.isEmpty())
        fserver->AddFault(fault);
    auto caller = NewCaller(user, pass);
    // The outputs start at 0, so the rows that expect workplace 0 also hold when Login stops
    // without touching them.
    int usernr = 0, filiale = 0, firma = 0, lager = 0, filauswahl = 0, nr = 0;
    QString filbez, firbez, arbplzbez;
    const TLoginResult r = caller->Login(QStringLiteral("first"), usernr, filiale, firma, lager,
                                         filauswahl, nr, filbez, firbez, arbplzbez);
    QCOMPARE(int(r.ResultType), expected);
    QCOMPARE(nr, arbplz);
    if (r.ResultType == TLoginResultType::lrOK) {
        QCOMPARE(r.ArbPlatzNr, 12);
        QCOMPARE(r.ArbPlatzBez, QStringLiteral("Kasse 1"));
        QCOMPARE(r.APIGEN, kClientAPIVer);
        QCOMPARE(r.DBVer, 679);
        QVERIFY(r.ServerChanged > 0);
        // A successful log-on also reaches the GUI's module, which must know the same workplace as
        // the returned result.
        QCOMPARE(fgui->Module().ArbPlatzNr().toInt(), 12);
        QCOMPARE(filbez, QStringLiteral("Zentrale Hamburg"));
    }
    if (r.ResultType == TLoginResultType::lrVersionNotEqual) {
        QCOMPARE(r.DBVer, 680);
        QCOMPARE(r.SrvVer, 4102);
        // The version check comes before the log-on itself, so after its refusal no Login request
        // may have reached the server.
        QVERIFY(fserver->LogOf(QStringLiteral("Login")).isEmpty());
    }
}

// The paths of the log-on that depend on what the server answers beyond the sample data: the
// answers of single methods are set through faults, the moment of the log-on is fixed.
void tst_DSCall::loginProtocolPaths_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QJsonArray>("answers"); // {"method", "result"} in call order
    QTest::addColumn<int>("expected");

    using R = TLoginResultType;
    // Dates are day numbers, so a second is 1/86400, about 0.0000116. Six decimals are needed to
    // keep it apart: now becomes 46000.500000 and the second before 46000.499988. With four
    // decimals both would read 46000.5000.
    const QString now = QString::number(kNow, 'f', 6);
    const QString before = QString::number(kNow - 1.0 / 86400, 'f', 6);
    // Wraps a bare value list into a full server answer: "7,0,true" for Login becomes
    // {"result":[7,0,true]} with status 200. Texts in the list need their own quotes.
    const auto answer = [](const char *method, const QString &result) {
        return QJsonObject{{"method", method},
                           {"status", 200},
                           {"body", QStringLiteral(R"({"result":[%1]})").arg(result)}};
    };
    // A user answer replaces the server's log-on, so the session knows no user: the workplace
    // and the versions are answered too.
    const auto userExpiring = [&](const QString &expiry) {
        return QJsonArray{answer("Login", QStringLiteral("7,%1,true").arg(expiry)),
                          answer("SelectArbplatz",
                                 R"(1,1,1,12,"Zentrale Hamburg","Velkora","Kasse 1",0,0,true)"),
                          answer("GetVersions", R"(679,4102,"17.10.202515:52:08,56",46000)")};
    };
    // The server's real log-on runs here, so just the workplace answer is replaced. Its ninth
    // value is the expiry; the eighth, 0 here, is the branch choice that unknownDevice varies.
    const auto workplaceExpiring = [&](const QString &expiry) {
        return QJsonArray{
                answer("SelectArbplatz", QStringLiteral(R"(1,1,1,12,"Zentrale Hamburg","Velkora",)"
                                                        R"("Kasse 1",0,%1,true)")
                                                 .arg(expiry))};
    };
    // Workplace number 0 and the closing false stand for a device the server does not know. The
    // second value of GetVersions is the server version, the other half of the condition tested
    // with these rows.
    const auto unknownDevice = [&](int srvver, int filauswahl) {
        return QJsonArray{answer("SelectArbplatz",
                                 QStringLiteral(R"(0,0,0,0,"","","",%1,0,false)").arg(filauswahl)),
                          answer("GetVersions", QStringLiteral(R"(679,%1,"x",46000)").arg(srvver))};
    };
    const QString kasse = QStringLiteral("KASSE-01");
    const QString unknown = QStringLiteral("UNBEKANNT-99");

    // An unknown device is let in only when both hold: server version 370 and branch choice 1. The
    // next two rows break one condition each, and either is enough for a refusal.
    QTest::newRow("server 370 with branch choice: no workplace needed")
            << unknown << unknownDevice(370, 1) << int(R::lrOK);
    QTest::newRow("server 370 without branch choice")
            << unknown << unknownDevice(370, 0) << int(R::lrArbplatzNotFound);
    QTest::newRow("branch choice on another server version")
            << unknown << unknownDevice(371, 1) << int(R::lrArbplatzNotFound);
    // An expiry of 0 means that none is set; taken as a date it would lie long before the log-on
    // and refuse the user.
    QTest::newRow("user expiry 0") << kasse << userExpiring("0") << int(R::lrOK);
    // The limits differ at the exact moment: with expiry and clock both at 46000.5 the user still
    // gets in, while the workplace, in the last row, is already refused.
    QTest::newRow("user expiry now") << kasse << userExpiring(now) << int(R::lrOK);
    // Delisted: the log-on stops before the workplace.
    QTest::newRow("user expiry a second ago")
            << kasse << QJsonArray{answer("Login", QStringLiteral("7,%1,true").arg(before))}
            << int(R::lrUserInvalid);
    QTest::newRow("workplace expiry 0") << kasse << workplaceExpiring("0") << int(R::lrOK);
    QTest::newRow("workplace expiry now")
            << kasse << workplaceExpiring(now) << int(R::lrArbPlzInvalid);
}

void tst_DSCall::loginProtocolPaths()
{
    QFETCH(QString, device);
    QFETCH(QJsonArray, answers);
    QFETCH(int, expected);
    SetDebugComputerName(device);
    for (const QJsonValue &answer : answers)
        fserver->AddFault(answer.toObject());
    auto caller = NewCaller();
    // Must be set before Login. The rows at the limit need expiry and clock to be equal to the
    // last digit, which a running clock would not give.
    caller->SetClock([] { return kNow; });
    int usernr = 0, filiale = 0, firma = 0, lager = 0, filauswahl = 0, nr = 0;
    QString filbez, firbez, arbplzbez;
    const TLoginResult r = caller->Login(QStringLiteral("first"), usernr, filiale, firma, lager,
                                         filauswahl, nr, filbez, firbez, arbplzbez);
    QCOMPARE(int(r.ResultType), expected);
    // Every answer set up was asked for.
    for (const QJsonValue &answer : answers)
        QCOMPARE(fserver->LogOf(answer[QStringLiteral("method")].toString()).size(), 1);
}

// How a failure's text decides between retrying after a new log-on and stopping, and what the
// user then reads.
void tst_DSCall::failureClasses_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status"); // 0: no HTTP answer
    QTest::addColumn<int>("type");
    // The message after the classification, which may replace the text and not merely choose a
    // type.
    QTest::addColumn<QString>("shown");

    using T = TExceptionType;
    QTest::newRow("socket error") << "Socket Error # 10054" << 0 << int(T::etSocketError)
                                  << "Socket Error # 10054";
    QTest::newRow("timeout") << "Read Timeout" << 0 << int(T::etConnectionLost) << "Read Timeout";
    QTest::newRow("host unknown") << "Unable to resolve host \"x\"" << 0 << int(T::etConnectionLost)
                                  << "Unable to resolve host \"x\"";
    QTest::newRow("refused") << "Failed to connect to 10.0.0.1" << 0 << int(T::etConnectFailed)
                             << "Failed to connect to 10.0.0.1";
    QTest::newRow("transaction unfinished")
            << "Transaction unfinished in Buchung" << 0 << int(T::etTransactionUnfinished)
            << "Transaction unfinished in Buchung";
    // The two texts of the server compare with their case; a lower-case one is another error.
    QTest::newRow("transaction unfinished, other case")
            << "transaction unfinished" << 0 << int(T::etOther) << "transaction unfinished";
    QTest::newRow("workplace mismatch") << "Client Arbplatz <> Server Arbplatz!" << 0
                                        << int(T::etOther) << "Client Arbplatz <> Server Arbplatz!";
    // The status alone decides here: "HTTP 666" is replaced by the server's hint, yet the type
    // stays etOther and not etTransactionUnfinished, although the new text begins with those
    // words.
    QTest::newRow("status 666") << "HTTP 666" << 666 << int(T::etOther)
                                << "Transaction unfinished. Check exception log!";
    QTest::newRow("status 401") << "HTTP 401" << 401 << int(T::etAuthorization) << "HTTP 401";
    // The status goes before the text: the same kind of message without an HTTP answer would count
    // as a socket error.
    QTest::newRow("status 403, socket text")
            << "socket error" << 403 << int(T::etAuthorization) << "socket error";
}

void tst_DSCall::failureClasses()
{
    QFETCH(QString, message);
    QFETCH(int, status);
    QFETCH(int, type);
    QFETCH(QString, shown);
    auto caller = NewCaller();
    std::unique_ptr<Exception> e;
    if (status != 0) {
        // Kept under its own type until the row's text is set, then moved into the base pointer,
        // so that both kinds of failure take the same path below.
        auto rest = std::make_unique<EDSRestProtocolError>(status, QStringLiteral("x"), "{}");
        rest->SetMessage(message);
        e = std::move(rest);
    } else {
        e = std::make_unique<Exception>(message);
    }
    // Left empty when there was no HTTP answer, so that the caller is not handed a status of 0.
    std::optional<int> httpstatus;
    if (status != 0)
        httpstatus = status;
    // This call must come before the message is compared, because it can rewrite the message of
    // the exception it is given.
    QCOMPARE(int(caller->GetExceptionType(*e, httpstatus)), type);
    QCOMPARE(e->Message(), shown);
}

// IsVersionEqual wants client, server and database to agree: 679 passes while both others are 679
// and fails once the server has 700. IsClientVersionUpdated looks at the server alone, so 700
// passes although the database still has 679.
void tst_DSCall::versionRules()
{
    TLoginResult r;
    r.DBVer = 679;
    r.SrvVer = 679;
    QVERIFY(r.IsVersionEqual(679));
    QVERIFY(!r.IsVersionEqual(678));
    r.SrvVer = 700;
    QVERIFY(!r.IsVersionEqual(679));
    int current = 0;
    QVERIFY(r.IsClientVersionUpdated(700, current));
    QVERIFY(!r.IsClientVersionUpdated(690, current));
    // Compared after the refused call with 690, so the output holds the server's version whether
    // or not the client matches it.
    QCOMPARE(current, 700);
    QCOMPARE(r.VersionErrorText(),
             QStringLiteral("Versionen stimmen nicht überein. (CLI=679, SRV=700, DB=679)"));
}

void tst_DSCall::apiStamps_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("equal");
    // Names the side that is behind, App for the client and Webservice for the server, and stays
    // empty when the stamps are equal.
    QTest::addColumn<QString>("older");
    QTest::newRow("same") << kClientAPIVer << true << QString();
    QTest::newRow("server newer") << "18.10.202509:00:00,00" << false << "App";
    QTest::newRow("server older") << "16.10.202515:52:08,56" << false << "Webservice";
    // A stamp is date and time joined without a space, day first. Its order therefore can't be
    // that of the plain text, and a difference of one hundredth is enough to make the server the
    // older side.
    QTest::newRow("hundredths decide") << "17.10.202515:52:08,55" << false << "Webservice";
}

void tst_DSCall::apiStamps()
{
    QFETCH(QString, server);
    QFETCH(bool, equal);
    QFETCH(QString, older);
    TLoginResult r;
    r.APIGEN = server;
    QString old;
    QCOMPARE(r.ApiIsEqual(old), equal);
    QCOMPARE(old, older);
}

void tst_DSCall::failedWorks_data()
{
    QTest::addColumn<QString>("method"); // Echo reads only, ChangeFilialeLager changes data
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("attempts");
    // Includes the worker's first log-on, which the cleared log no longer shows: a row with 2
    // expects one Login entry there, a row with 1 none. The value -1 leaves the number unchecked.
    QTest::addColumn<int>("logins");
    QTest::addColumn<QString>("message");

    const QString unknown
            = QStringLiteral("Ob der Server die Änderung ausgeführt hat, ist unbekannt");
    // Even a changing method is sent again here, since the server turned the call away before
    // running it. The same holds for the expired session in the next row.
    QTest::newRow("401 logs in again and retries")
            << "ChangeFilialeLager" << QJsonObject{{"status", 401}} << true << 2 << 2 << QString();
    QTest::newRow("expired session logs in again")
            << "ChangeFilialeLager" << QJsonObject{{"expireSession", true}} << true << 2 << 2
            << QString();
    // An error text that starts with this id is meant for the user and passed on in the server's
    // words. Without the id, as in the row on the access violation, the support text is put in
    // front.
    QTest::newRow("business message as written")
            << "ChangeFilialeLager"
            << QJsonObject{{"status", 500},
                           {"body",
                            R"({"error":"09661D7E-1D1A-48D7-BF94-4125881D2647Remote error: )"
                            R"(Lager 2 ist für Umbuchungen gesperrt"})"}}
            << false << 1 << 1 << " Lager 2 ist für Umbuchungen gesperrt";
    // The body makes the difference, not the status: the neighbouring rows also have status 500
    // but carry JSON and lead to other messages.
    QTest::newRow("HTML error page stops")
            << "Echo" << QJsonObject{{"status", 500}, {"body", "<html>IIS</html>"}} << false << 1
            << 1 << "Contact support. IIS configuration required. (ErrPages)";
    QTest::newRow("other server error asks for support")
            << "Echo" << QJsonObject{{"status", 500}, {"body", R"({"error":"Zugriffsverletzung"})"}}
            << false << 1 << 1
            << "Die Anwendung funktioniert nicht richtig. Bitte kontaktieren Sie "
               "Kundensupport.\r\nZugriffsverletzung";
    // The body holds no error text, so the hint after the line break comes from the status alone,
    // as in failureClasses.
    QTest::newRow("status 666 stops with the server's hint")
            << "Echo" << QJsonObject{{"status", 666}, {"body", "{}"}} << false << 1 << 1
            << "Kundensupport.\r\nTransaction unfinished. Check exception log!";
    // The work sets a read timeout of 500 ms and the answer takes 1500 ms, so the client gives up
    // about a second before the server is done and can't know whether the change was made.
    QTest::newRow("changing method timed out: not repeated")
            << "ChangeFilialeLager" << QJsonObject{{"delayMs", 1500}} << false << 1 << 1 << unknown;
    QTest::newRow("reading method timed out: repeated")
            << "Echo" << QJsonObject{{"delayMs", 1500}} << true << 2 << 2 << QString();
    // The server ran the change (or not) and went away without an answer: sent once, never
    // reported as done.
    QTest::newRow("changing method closed after it ran: not repeated")
            << "ChangeFilialeLager" << QJsonObject{{"close", "after"}} << false << 1 << 1
            << unknown;
    // To the client this looks the same as a connection closed after the method ran, so the
    // outcome must be the same, although nothing was changed.
    QTest::newRow("changing method closed before it ran: not repeated")
            << "ChangeFilialeLager" << QJsonObject{{"close", "before"}} << false << 1 << 1
            << unknown;
    QTest::newRow("changing method's answer cut short: not repeated")
            << "ChangeFilialeLager" << QJsonObject{{"halfBody", true}} << false << 1 << 1
            << unknown;
    // The method ran; its answer is not JSON.
    QTest::newRow("changing method's answer unreadable: not repeated")
            << "ChangeFilialeLager" << QJsonObject{{"malformed", "after"}} << false << 1 << 1
            << unknown;
    // An unreadable answer is not treated as a lost connection, so even a harmless read is not
    // repeated. The message names the server class and method.
    QTest::newRow("reading method's answer unreadable: asks for support")
            << "Echo" << QJsonObject{{"malformed", "after"}} << false << 1 << 1
            << "Kundensupport.\r\nDie Antwort des Servers auf TTestMethods.Echo ist kein "
               "gültiges JSON.";
    // A read may be repeated by the transport on a new connection or by the caller after a
    // fresh log-on; either way it ends well.
    QTest::newRow("reading method closed after it ran: repeated")
            << "Echo" << QJsonObject{{"close", "after"}} << true << 2 << -1 << QString();
}

void tst_DSCall::failedWorks()
{
    QFETCH(QString, method);
    QFETCH(QJsonObject, fault);
    QFETCH(bool, ok);
    QFETCH(int, attempts);
    QFETCH(int, logins);
    QFETCH(QString, message);
    // One worker, so the log-ons counted are the retries' and not a second worker's first.
    auto caller = NewCaller(QStringLiteral("anna"), QStringLiteral("anna123"), true);
    // Brings the worker up and logs it on, so that the planted fault meets an open session. The
    // log is cleared after this, not before, to leave this log-on out of the counts.
    QVERIFY(Run(*caller, [] {
                ClientModule2->GetTestMethodsClient()->Echo(QStringLiteral("x"));
            }).ok);
    fserver->ClearLog();
    // The fetched fault is a copy, so adding the method does not change the table.
    fault[QStringLiteral("method")] = method;
    // The fault hits one request. A repeated call gets a regular answer, which is why rows with
    // two attempts can end well.
    fserver->AddFault(fault);
    const Outcome out = Run(*caller, [method] {
        // Set inside the work, so that it acts on the connection the worker uses and is set again
        // when the work is repeated.
        ClientModule2->DSRestConnection1().SetReadTimeout(500);
        CallTestMethod(method);
    });
    QCOMPARE(out.ok, ok);
    if (!message.isEmpty())
        QVERIFY2(out.message.contains(message), qPrintable(out.message));
    // A timed-out request shows in the log only once the server has finished it.
    QTRY_COMPARE_WITH_TIMEOUT(fserver->LogOf(method).size(), attempts, 10000);
    // The first log-on of the worker happened before the cleared log.
    if (logins >= 0)
        QCOMPARE(fserver->LogOf(QStringLiteral("Login")).size(), logins - 1);
}

void tst_DSCall::failedFirstLogin_data()
{
    QTest::addColumn<QString>("method"); // of the work: Echo reads only, ChangeFilialeLager not
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("ok");
    // The whole number of log-ons, unlike in failedWorks: the worker starts after the log was
    // cleared, so its first attempt is counted too.
    QTest::addColumn<int>("logins");
    QTest::addColumn<QString>("message");

    // The connection breaks after the Login call has already succeeded. The log-on is then
    // repeated from its start, which gives two Login entries and not one.
    const QJsonObject cutSelect{{"method", "SelectArbplatz"}, {"close", "after"}};
    QTest::newRow("connection lost in the log-on, reading work: retried")
            << "Echo" << cutSelect << true << 2 << QString();
    QTest::newRow("connection lost in the log-on, changing work: retried")
            << "ChangeFilialeLager" << cutSelect << true << 2 << QString();
    QTest::newRow("403 to the log-on: logs in again")
            << "Echo" << QJsonObject{{"method", "Login"}, {"status", 403}} << true << 2
            << QString();
    QTest::newRow("HTML page to the log-on: web server configuration")
            << "Echo"
            << QJsonObject{{"method", "Login"}, {"status", 500}, {"body", "<html>IIS</html>"}}
            << false << 1 << "Contact support. IIS configuration required. (ErrPages)";
}

// The worker's first log-on runs before its first work. Its failure says nothing about the
// work, which has not been sent: the work is judged by itself, and the answer's status counts.
void tst_DSCall::failedFirstLogin()
{
    QFETCH(QString, method);
    QFETCH(QJsonObject, fault);
    QFETCH(bool, ok);
    QFETCH(int, logins);
    QFETCH(QString, message);
    // Planted before the first work, because the worker logs on when that work arrives. A warm-up
    // call as in failedWorks would use up the fault.
    fserver->AddFault(fault);
    auto caller = NewCaller(QStringLiteral("anna"), QStringLiteral("anna123"), true);
    const Outcome out = Run(*caller, [method] { CallTestMethod(method); });
    QCOMPARE(out.ok, ok);
    if (!message.isEmpty())
        QVERIFY2(out.message.contains(message), qPrintable(out.message));
    QCOMPARE(fserver->LogOf(QStringLiteral("Login")).size(), logins);
    // The work goes out once after a log-on that succeeded in the end, and not at all when the
    // log-on failed for good.
    QCOMPARE(fserver->LogOf(method).size(), ok ? 1 : 0);
}

// A refused call leaves the worker's connection without a session. The worker's next change
// must not go out on that: the server would refuse it as not logged on and it would be sent twice.
void tst_DSCall::workAfterARefusalLogsOnFirst()
{
    auto caller = NewCaller(QStringLiteral("anna"), QStringLiteral("anna123"), true);
    fserver->AddFault({{"method", "ChangeFilialeLager"}, {"status", 500}, {"body", "kaputt"}});
    QVERIFY(!Run(*caller, [] { CallTestMethod(QStringLiteral("ChangeFilialeLager")); }).ok);
    // Drops the first log-on and the refused change, so the counts below belong to the second work
    // alone.
    fserver->ClearLog();
    QVERIFY(Run(*caller, [] { CallTestMethod(QStringLiteral("ChangeFilialeLager")); }).ok);
    const QJsonArray changes = fserver->LogOf(QStringLiteral("ChangeFilialeLager"));
    // Also guards the access to the first entry: on a mismatch the test returns here.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].toObject().value(QStringLiteral("status")).toInt(), 200);
    QCOMPARE(fserver->LogOf(QStringLiteral("Login")).size(), 1);
}

void tst_DSCall::unreadableAnswerToAChangeThatRanIsNotRepeated_data()
{
    QTest::addColumn<QString>("method");
    // Each entry of ChangingCalls becomes a row, so a method added there is covered without a
    // change here.
    for (const auto &[method, call] : ChangingCalls())
        QTest::newRow(qPrintable(method)) << method;
}

// The server ran the change and answered 200 with a body that is no JSON: the change is stored,
// so the user is told to look before saving again, and the caller does not repeat it.
void tst_DSCall::unreadableAnswerToAChangeThatRanIsNotRepeated()
{
    QFETCH(QString, method);
    auto caller = NewCaller(QStringLiteral("anna"), QStringLiteral("anna123"), true);
    // With "after" the method runs first and its answer is spoilt afterwards; the change is
    // therefore really stored.
    fserver->AddFault({{"method", method}, {"malformed", "after"}});
    const Outcome out = Run(*caller, ChangingCalls().at(method));
    QVERIFY(!out.ok);
    // The user must read both that the outcome is unknown and why.
    QVERIFY2(out.message.contains(QStringLiteral("ist unbekannt"))
                     && out.message.contains(QStringLiteral("kein gültiges JSON")),
             qPrintable(out.message));
    // Two separate proofs: the method ran exactly once, and no second request was sent, not even
    // one the server refused.
    QCOMPARE(Runs(*fserver, method), 1);
    QCOMPARE(fserver->LogOf(method).size(), 1);
}

void tst_DSCall::failureAfterAChangeOfTheWorkIsNotRepeated_data()
{
    QTest::addColumn<QJsonObject>("fault"); // on the reading call after the change
    QTest::addColumn<QString>("message");

    const QString unknown = QStringLiteral("ist unbekannt");
    // (A read whose connection closes before any answer byte the transport sends again itself.)
    QTest::newRow("read's answer cut off after its headers")
            << QJsonObject{{"drop", true}} << unknown;
    QTest::newRow("read timed out") << QJsonObject{{"delayMs", 1500}} << unknown;
    // In failedWorks a 401 leads to a new log-on and a repeat. Here the work has already changed
    // data, so the same status must end it.
    QTest::newRow("401 to the read") << QJsonObject{{"status", 401}} << unknown;
    QTest::newRow("session expired at the read") << QJsonObject{{"expireSession", true}} << unknown;
    QTest::newRow("read's answer unreadable") << QJsonObject{{"malformed", true}} << unknown;
    // The server's own words take the place of the notice about the unknown outcome.
    QTest::newRow("server message to the read: shown as written")
            << QJsonObject{{"status", 500},
                           {"body",
                            R"({"error":"09661D7E-1D1A-48D7-BF94-4125881D2647Lager gesperrt"})"}}
            << "Lager gesperrt";
}

// A work that changed data and then fails in a later call may not run again: its change would
// be applied twice.
void tst_DSCall::failureAfterAChangeOfTheWorkIsNotRepeated()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    auto caller = NewCaller(QStringLiteral("anna"), QStringLiteral("anna123"), true);
    fault[QStringLiteral("method")] = "Echo";
    // Ties the fault to the text the later read sends, so the change before it goes through
    // undisturbed.
    fault[QStringLiteral("match")] = "nachher";
    fserver->AddFault(fault);
    const Outcome out = Run(*caller, [] {
        ChangingCalls().at(QStringLiteral("CreateMerkliste"))();
        // The short wait is for the read only: on a loaded machine the change itself may take
        // longer, and timing it out would test another case.
        ClientModule2->DSRestConnection1().SetReadTimeout(500);
        ClientModule2->GetTestMethodsClient()->Echo(QStringLiteral("nachher"));
    });
    QVERIFY(!out.ok);
    QVERIFY2(out.message.contains(message), qPrintable(out.message));
    // A repeat of the whole work would show as a second run here, even if the read succeeded the
    // second time.
    QCOMPARE(Runs(*fserver, QStringLiteral("CreateMerkliste")), 1);
}

void tst_DSCall::fourWorkersFourSessionsEachWithWorkplaceHeader()
{
    auto caller = NewCaller();
    std::vector<TCreatingCode<int>> works;
    // Shared by the four works through a reference, hence atomic: the workers raise and read it at
    // the same time.
    std::atomic<int> waiting{0};
    for (int i = 0; i < 4; ++i)
        works.push_back([&waiting](int, bool &) {
            // Hold every worker until all four run, so each work has its own thread.
            ++waiting;
            // Ends the wait after 10 seconds if fewer than four works run at once, so the case
            // ends in a failed check and does not hang.
            QDeadlineTimer deadline(10000);
            while (waiting.load() < 4 && !deadline.hasExpired())
                QThread::msleep(5);
            ClientModule2->GetTestMethodsClient()->Echo(QStringLiteral("w"));
            return std::make_unique<int>(1);
        });
    bool done = false;
    // Either callback ends the wait, so a failed work is not reported here; it shows below as a
    // count under four.
    caller->DoWorksAdvancedAF<int>(
            this, std::move(works), [&done](const std::vector<int *> &) { done = true; },
            [&done](const Exception &) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    const QJsonArray logins = fserver->LogOf(QStringLiteral("Login"));
    // One log-on for each worker: a session shared between workers would give fewer, a repeated
    // log-on more.
    QCOMPARE(logins.size(), 4);
    std::set<QString> loggedOn;
    for (const QJsonValue v : logins)
        loggedOn.insert(v.toObject()[QStringLiteral("session")].toString());
    // An earlier case's delayed call may reach the log after it was cleared; only the calls of
    // this case's own sessions count.
    std::set<QString> sessions;
    for (const QJsonValue v : fserver->LogOf(QStringLiteral("Echo"))) {
        const QJsonObject entry = v.toObject();
        const QString session = entry[QStringLiteral("session")].toString();
        if (!loggedOn.contains(session))
            continue;
        sessions.insert(session);
        // The workplace of KASSE-01, sent as a header with the call of each session and not just
        // with the first one logged on.
        QCOMPARE(entry[QStringLiteral("headers")][QStringLiteral("arbeitplatznrheader")].toString(),
                 QStringLiteral("12"));
    }
    // Cast because QCOMPARE wants the same type on both sides.
    QCOMPARE(sessions.size(), size_t(4));
}

// The include that follows is needed because the Q_OBJECT class is declared in a source file: it
// brings in the code moc generates for it, without which the test does not link.
VELKORA_TEST_MAIN(tst_DSCall)
#include "tst_DSCall.moc"
