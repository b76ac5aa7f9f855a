/*
 * Calls the client proxies against a reference server on a local address and checks the values
 * returned as well as the requests the server logged. init() gives every test a new
 * TClientModule2, whose connection holds the session, while one server with its log and fault list
 * serves all tests. AddFault() makes the server answer a named method wrongly, late or not at all,
 * which is how errors, expired sessions and timeouts are produced. Faults have to be added before
 * the call they are meant for, and the log is read after it.
 */
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "framework/DayNumber.h"
#include "platform/MemTable.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <thread>

// The logon proxy against the reference server over real sockets: what each call sends, what it
// reads back, and how errors, sessions and threads behave.
class tst_LogonMethodsClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void logOnSequenceReadsEveryOutputInOrder();
    void loginSendsCredentialsOnlyInTheBody_data();
    void loginSendsCredentialsOnlyInTheBody();
    void dataSetOutputIsAnOpenTable();
    void emptyDataSetAndNullJsonOutputs();
    void serverErrorGivesStatusTextAndErrorMember();
    void nextRequestAfterAnErrorOpensANewSession();
    void failuresWithoutAnAnswer_data();
    void failuresWithoutAnAnswer();
    void expiredSessionIsRefused();
    void commandIsPreparedOnce();
    void everyDeclarationFollowsTheVerbRule();
    void fourThreadsUseTheirOwnModuleAndSession();

private:
    void LogOn(TClientModule2 &module, const QString &user = QStringLiteral("anna"),
               const QString &password = QStringLiteral("anna123"));

    // Declared before fmodule because members are destroyed in reverse order: the client goes
    // before the server it is connected to.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

// Clearing faults and log keeps tests independent although they share a server; a leftover fault
// would hit the next test's call, and old entries would upset the tests that count them. The new
// module starts without a session.
void tst_LogonMethodsClient::init()
{
    if (!fserver)
        fserver = std::make_unique<TRefServer>();
    fserver->ClearFaults();
    fserver->ClearLog();
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
}

void tst_LogonMethodsClient::cleanup()
{
    fmodule.reset();
}

void tst_LogonMethodsClient::LogOn(TClientModule2 &module, const QString &user,
                                   const QString &password)
{
    // QVERIFY leaves just this helper when it fails. The failure is recorded, but the calling test
    // carries on without a logon.
    int usernr = 0;
    double auslist = 0;
    QVERIFY(module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user, password, usernr,
                                                  auslist));
}

void tst_LogonMethodsClient::logOnSequenceReadsEveryOutputInOrder()
{
    TLogonMethodsClient *logon = fmodule->GetLogonMethodsClient();
    int dbver = 0, srvver = 0;
    QString info;
    QVERIFY(logon->IsVersionEqual(679, dbver, srvver, info));
    QCOMPARE(dbver, 679);
    QCOMPARE(srvver, 4102);
    QCOMPARE(info, QStringLiteral("Velkora Referenzserver 1.0"));
    // A version that does not match is an ordinary answer, given by the return value and not by an
    // exception.
    QVERIFY(!logon->IsVersionEqual(600, dbver, srvver, info));

    LogOn(*fmodule);

    // The outputs start at -1 so that the expected zeros, filauswahl and ausldat, prove that the
    // call wrote them.
    int fil = -1, firma = -1, lager = -1, arbplz = -1, filauswahl = -1;
    QString filbez, firbez, arbplzbez;
    double ausldat = -1;
    QVERIFY(logon->SelectArbplatz(QStringLiteral("KASSE-01"), fil, firma, lager, arbplz, filbez,
                                  firbez, arbplzbez, filauswahl, true, ausldat,
                                  QStringLiteral("push/1")));
    QCOMPARE(fil, 1);
    QCOMPARE(firma, 1);
    QCOMPARE(lager, 1);
    QCOMPARE(arbplz, 12);
    QCOMPARE(filbez, QStringLiteral("Zentrale Hamburg"));
    QCOMPARE(firbez, QStringLiteral("Velkora Handels GmbH"));
    QCOMPARE(arbplzbez, QStringLiteral("Kasse 1"));
    QCOMPARE(filauswahl, 0);
    QCOMPARE(ausldat, 0.0);
    // The three inputs travel in the URL, in ordinal order.
    const QJsonObject select = fserver->LogOf(QStringLiteral("SelectArbplatz")).last().toObject();
    QCOMPARE(select[QStringLiteral("verb")].toString(), QStringLiteral("GET"));
    QCOMPARE(select[QStringLiteral("target")].toString(),
             QStringLiteral("/rrest/velkoradss.dll/datasnap/rest/TLogonMethods/SelectArbplatz/"
                            "KASSE-01/true/push%2F1/"));

    // A device whose access ended: the date comes back as a day number.
    QVERIFY(logon->SelectArbplatz(QStringLiteral("ALT-01"), fil, firma, lager, arbplz, filbez,
                                  firbez, arbplzbez, filauswahl, false, ausldat, QString()));
    QCOMPARE(arbplz, 14);
    QCOMPARE(ausldat, DayNumber::FromDateTime(QDateTime(QDate(2021, 1, 1), QTime(0, 0))));

    int dbv = 0, srv = 0;
    QString apigen;
    double changedate = 0;
    logon->GetVersions(dbv, srv, apigen, changedate);
    // The text runs date and time together without a space. Its fraction ",56" means 0.56 seconds,
    // so changedate must convert to 560 milliseconds, not 56.
    QCOMPARE(apigen, QStringLiteral("17.10.202515:52:08,56"));
    QCOMPARE(DayNumber::ToDateTime(changedate),
             QDateTime(QDate(2025, 10, 17), QTime(15, 52, 8, 560)));

    int defpreisliste = 0, firmennr = 0;
    logon->ChangeFilialeLager(3, 1, defpreisliste, firmennr);
    QCOMPARE(defpreisliste, 2);
    QCOMPARE(firmennr, 1);
    int vnr = 0;
    QVERIFY(logon->TryGetVNR(QStringLiteral("anna"), vnr));
    QCOMPARE(vnr, 17);
    // A user without such a number gives false and no error.
    QVERIFY(!logon->TryGetVNR(QStringLiteral("admin"), vnr));
}

void tst_LogonMethodsClient::loginSendsCredentialsOnlyInTheBody_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("usernr");
    QTest::newRow("plain") << "anna"
                           << "anna123" << true << 1;
    QTest::newRow("slash, umlaut, space") << "Jürgen/Lager"
                                          << "p/ss wört" << true << 3;
    // The user number in this row is never compared, because the test looks at the outputs only
    // for accepted logons.
    QTest::newRow("wrong password") << "anna"
                                    << "anna124" << false << 0;
}

// Checks both sides of a logon: the result seen by the client and the request seen by the server.
// The second row matters most, since its slash, umlauts and spaces would need escaping in a URL
// but must arrive unchanged in the body.
void tst_LogonMethodsClient::loginSendsCredentialsOnlyInTheBody()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(int, usernr);
    int nr = -1;
    double auslist = -1;
    // Wrong credentials make Login return false; they do not raise the exception used for server
    // errors.
    QCOMPARE(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user, password, nr,
                                                     auslist),
             accepted);
    if (accepted) {
        QCOMPARE(nr, usernr);
        QCOMPARE(auslist, 0.0);
    }
    const QJsonObject entry = fserver->LogOf(QStringLiteral("Login")).last().toObject();
    QCOMPARE(entry[QStringLiteral("verb")].toString(), QStringLiteral("POST"));
    // In this POST the method name stands in quotes, escaped as %22, and nothing follows it in the
    // path; in the GET request above the name is plain and the inputs follow.
    QCOMPARE(entry[QStringLiteral("target")].toString(),
             QStringLiteral("/rrest/velkoradss.dll/datasnap/rest/TLogonMethods/%22Login%22/"));
    QCOMPARE(entry[QStringLiteral("headers")].toObject()[QStringLiteral("Content-Type")].toString(),
             QStringLiteral("text/plain;charset=UTF-8"));
    const QJsonArray params = entry[QStringLiteral("params")].toArray();
    // Three parameters for five arguments: the user number and auslist are outputs and are not
    // sent.
    QCOMPARE(params.size(), 3);
    QCOMPARE(params[0].toString(), QStringLiteral("{}"));
    QCOMPARE(params[1].toString(), user);
    QCOMPARE(params[2].toString(), QStringLiteral("***")); // the log masks it
}

void tst_LogonMethodsClient::dataSetOutputIsAnOpenTable()
{
    LogOn(*fmodule);
    // The caller owns the returned table. It is already open and stands on the first record, so
    // fields can be read at once.
    std::unique_ptr<MemTable> t = fmodule->GetLogonMethodsClient()->GetFilialenUndLaeger();
    QVERIFY(t);
    QVERIFY(t->Active());
    QCOMPARE(t->RecordCount(), 3);
    // The name is asked for in upper case although the column is called filiale: field lookup
    // ignores case.
    QCOMPARE(t->FieldByName(QStringLiteral("FILIALE")).AsInteger(), 1);
    QCOMPARE(t->FieldByName(QStringLiteral("lager")).AsInteger(), 1);
    QCOMPARE(t->FieldByName(QStringLiteral("lagerbez")).AsString(), QStringLiteral("Hauptlager"));
    t->Last();
    QCOMPARE(t->FieldByName(QStringLiteral("filialebez")).AsString(),
             QStringLiteral("Filiale Lübeck"));
}

void tst_LogonMethodsClient::emptyDataSetAndNullJsonOutputs()
{
    LogOn(*fmodule);
    // In the answer, "table" describes the columns and each column then has its own array of
    // values. Empty arrays must still give an open table with both fields and no rows, so that
    // code looping until Eof() needs no special case.
    fserver->AddFault({{"method", "GetFilialenUndLaeger"},
                       {"status", 200},
                       {"body", R"({"result":[{"table":[["filiale",6,0,0,0,4,4,0,false,false,0,)"
                                R"(false,false],["filialebez",26,1,0,0,40,40,0,true,false,0,)"
                                R"(false,false]],"filiale":[],"filialebez":[]}]})"}});
    std::unique_ptr<MemTable> t = fmodule->GetLogonMethodsClient()->GetFilialenUndLaeger();
    QVERIFY(t);
    QVERIFY(t->Active());
    QCOMPARE(t->RecordCount(), 0);
    QCOMPARE(t->FieldCount(), 2);
    QVERIFY(t->Eof());

    fserver->AddFault(
            {{"method", "Sofortabholungen"}, {"status", 200}, {"body", R"({"result":[null]})"}});
    // A JSON null becomes a null TJsonText. The fault is used up by this call, so the next one
    // gets the server's real answer, an empty list, which is text "[]" and not null. Callers must
    // keep the two apart.
    QVERIFY(fmodule->GetLogonMethodsClient()->Sofortabholungen(1, 1).IsNull());
    const TJsonText pending = fmodule->GetLogonMethodsClient()->Sofortabholungen(1, 1);
    QVERIFY(!pending.IsNull());
    QCOMPARE(pending.Text(), QByteArray("[]"));
}

void tst_LogonMethodsClient::serverErrorGivesStatusTextAndErrorMember()
{
    LogOn(*fmodule);
    int a = 0, b = 0;
    try {
        fmodule->GetLogonMethodsClient()->ChangeFilialeLager(9, 9, a, b);
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        // Message() is made of the HTTP reason phrase, a colon, a line break and the server's
        // "error" text, while ResponseText() keeps the body as received.
        QCOMPARE(e.Status(), 500);
        QCOMPARE(e.Message(),
                 QStringLiteral("Internal Server Error:\nFiliale 9 / Lager 9 existiert nicht"));
        QCOMPARE(e.ResponseText(),
                 QStringLiteral(R"({"error":"Filiale 9 / Lager 9 existiert nicht"})"));
    }
    // An HTML page from a web server in front: no "error" member, the raw body is kept.
    fserver->AddFault({{"method", "Echo"}, {"status", 502}, {"body", "<html>Bad Gateway</html>"}});
    try {
        fmodule->GetTestMethodsClient()->Echo(QStringLiteral("x"));
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 502);
        // Without an "error" member the message is the reason phrase alone, with no colon or line
        // break after it.
        QCOMPARE(e.Message(), QStringLiteral("Bad Gateway"));
        QVERIFY(e.ResponseText().startsWith(QLatin1Char('<')));
    }
    // Client-error statuses are the server's answer as well, not a network failure.
    for (int status : {400, 404, 409, 422}) {
        fserver->AddFault(
                {{"method", "Echo"}, {"status", status}, {"body", R"({"error":"abgelehnt"})"}});
        try {
            fmodule->GetTestMethodsClient()->Echo(QStringLiteral("x"));
            QFAIL("no error");
        } catch (const EDSRestProtocolError &e) {
            QCOMPARE(e.Status(), status);
            // Just the ending is compared, because the reason phrase in front differs from status
            // to status.
            QVERIFY(e.Message().endsWith(QStringLiteral(":\nabgelehnt")));
        }
    }
}

// Follows the session id through four calls: opened by the first, reused by the second, dropped
// when the third fails, replaced by the fourth. State tied to the old session, such as a logon,
// has to be set up again after an error.
void tst_LogonMethodsClient::nextRequestAfterAnErrorOpensANewSession()
{
    TTestMethodsClient *test = fmodule->GetTestMethodsClient();
    test->Echo(QStringLiteral("1"));
    const QString first = fmodule->DSRestConnection1().SessionID();
    QVERIFY(!first.isEmpty());
    test->Echo(QStringLiteral("2"));
    QCOMPARE(fmodule->DSRestConnection1().SessionID(), first);

    fserver->AddFault({{"method", "Echo"}, {"status", 500}});
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, test->Echo(QStringLiteral("3")));
    QVERIFY(fmodule->DSRestConnection1().SessionID().isEmpty());
    QCOMPARE(test->Echo(QStringLiteral("4")), QStringLiteral("4"));
    QVERIFY(fmodule->DSRestConnection1().SessionID() != first);

    const QJsonArray log = fserver->LogOf(QStringLiteral("Echo"));
    // The failed call is in the log too, so index 2 is the third Echo.
    QCOMPARE(log.size(), 4);
    // A missing header yields an empty string, which here means that the request was sent without
    // a session.
    auto pragma = [&](int i) {
        return log[i]
                .toObject()[QStringLiteral("headers")]
                .toObject()[QStringLiteral("Pragma")]
                .toString();
    };
    QVERIFY(pragma(0).isEmpty());
    QCOMPARE(pragma(1), QStringLiteral("dssession=") + first);
    // The failing request still carried the old id; it is dropped when the error arrives, not
    // before the call.
    QCOMPARE(pragma(2), QStringLiteral("dssession=") + first);
    QVERIFY(pragma(3).isEmpty());
    QVERIFY(log[3].toObject()[QStringLiteral("newSession")].toBool());
}

void tst_LogonMethodsClient::failuresWithoutAnAnswer_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("connection dropped") << QJsonObject{{"drop", true}} << false;
    // The delay of 3000 ms is ten times the read timeout of 300 ms set in the test, so the client
    // gives up long before the answer comes.
    QTest::newRow("no answer in time") << QJsonObject{{"delayMs", 3000}} << true;
}

void tst_LogonMethodsClient::failuresWithoutAnAnswer()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, timedOut);
    fmodule->DSRestConnection1().SetReadTimeout(300);
    TLogonMethodsClient *logon = fmodule->GetLogonMethodsClient();
    // A changing method and a reading one: the error says which, for the retry rule.
    for (const char *method : {"Login", "IsVersionEqual"}) {
        // A fault belongs to a named method, so each round works on its own copy and leaves the
        // fetched one unchanged.
        QJsonObject f = fault;
        f[QStringLiteral("method")] = QLatin1String(method);
        fserver->AddFault(f);
        try {
            int a = 0, b = 0;
            QString s;
            double d = 0;
            if (qstrcmp(method, "Login") == 0)
                logon->Login(TJsonText::EmptyObject(), QStringLiteral("anna"),
                             QStringLiteral("anna123"), a, d);
            else
                logon->IsVersionEqual(679, a, b, s);
            QFAIL("no error");
        } catch (const EDSRestNetworkError &e) {
            // True in both cases: the request had gone out, so the server may have carried it out
            // although no answer came. For Login, which does not count as read-only, a blind
            // repeat could therefore act twice.
            QVERIFY(e.RequestSent());
            QCOMPARE(e.TimedOut(), timedOut);
            QCOMPARE(e.MethodReadsOnly(), qstrcmp(method, "IsVersionEqual") == 0);
            QVERIFY2(!e.Message().isEmpty(), qPrintable(e.Message()));
        } catch (const Exception &e) {
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(method), e.Message())));
        }
    }
    fserver->ClearFaults();
}

void tst_LogonMethodsClient::expiredSessionIsRefused()
{
    TTestMethodsClient *test = fmodule->GetTestMethodsClient();
    test->Echo(QStringLiteral("1"));
    // The server ends the session when this call arrives. The client sees an ordinary refusal with
    // status 403 and finds the reason in the body.
    fserver->AddFault({{"method", "Echo"}, {"expireSession", true}});
    try {
        test->Echo(QStringLiteral("2"));
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 403);
        QVERIFY(e.ResponseText().contains(QLatin1String("SessionExpired")));
    }
    // The old id is gone on the server too: the next call opens a new session.
    QCOMPARE(test->Echo(QStringLiteral("3")), QStringLiteral("3"));

    // Wrong web-service credentials: 401, whatever the method.
    TClientModule2 stranger;
    stranger.InitConnection(fserver->Address(), QStringLiteral("webuser"),
                            QStringLiteral("falsch"));
    try {
        stranger.GetTestMethodsClient()->Echo(QStringLiteral("x"));
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 401);
    }
}

void tst_LogonMethodsClient::commandIsPreparedOnce()
{
    TTestMethodsClient *test = fmodule->GetTestMethodsClient();
    // Commands are made on first use; a new proxy has none.
    QCOMPARE(test->PreparedCommandCount(), 0);
    test->Echo(QStringLiteral("a"));
    const DSMethod *echo = nullptr;
    for (const DSMethod *m : TTestMethodsClient::Methods())
        if (qstrcmp(m->name, "Echo") == 0)
            echo = m;
    // The address is kept to show below that the same command object is still in use after an
    // error and a new session. If the proxy rebuilt it, the address or the count of 1 would
    // change.
    TDSRestCommand *command = &test->Command(*echo);
    fserver->AddFault({{"method", "Echo"}, {"status", 500}});
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, test->Echo(QStringLiteral("b")));
    QCOMPARE(test->Echo(QStringLiteral("c")), QStringLiteral("c"));
    QCOMPARE(test->PreparedCommandCount(), 1);
    QCOMPARE(&test->Command(*echo), command);
    QCOMPARE(command->Text(), QStringLiteral("TTestMethods.Echo"));
}

void tst_LogonMethodsClient::everyDeclarationFollowsTheVerbRule()
{
    QStringList posts;
    // The addresses of the lists are taken, so Methods() has to return a reference to a list that
    // outlives the loop.
    for (const auto *methods : {&TLogonMethodsClient::Methods(), &TTestMethodsClient::Methods(),
                                &TAdminMethodsClient::Methods()}) {
        for (const DSMethod *m : *methods) {
            QCOMPARE(m->verb, DSVerbRule(*m));
            if (m->verb == DSVerb::Post)
                posts << QLatin1String(m->serverClass) + QLatin1Char('.') + QLatin1String(m->name);
        }
    }
    // The names come in the order of the proxies above and, within one, of its declarations.
    // Another POST method has to be added here at its place.
    QCOMPARE(posts, QStringList({"TLogonMethods.Login", "TTestMethods.UploadString",
                                 "TTestMethods.ArtilleryTest"}));
    // The sizes are fixed so that a declaration added to or lost from the list is noticed; update
    // them together with the proxy.
    QCOMPARE(TLogonMethodsClient::Methods().size(), size_t(12));
    QCOMPARE(TAdminMethodsClient::Methods().size(), size_t(4));
}

// Each thread opens its own module and makes five calls. The checks run in the main thread after
// all have ended: one session within a thread, four different ones overall.
void tst_LogonMethodsClient::fourThreadsUseTheirOwnModuleAndSession()
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 5;
    const QString address = fserver->Address();
    // The vectors get their full size before any thread starts, and each thread writes to its own
    // index only. So no element moves and no lock is needed.
    std::vector<QStringList> sessions(kThreads);
    std::vector<TClientModule2 *> modules(kThreads);
    std::vector<QString> errors(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The references to the other
        // locals stay valid because all threads are joined before the function ends.
        threads.emplace_back([&, t] {
            // Gives this thread a module for as long as the scope lives; ClientModule2 is used
            // only inside it. The pointer stored next serves for comparing addresses and is not
            // followed later.
            TClientModule2Scope scope;
            modules[size_t(t)] = ClientModule2;
            try {
                ClientModule2->InitConnection(address, TRefServer::kWebUser,
                                              TRefServer::kWebPassword);
                for (int i = 0; i < kCalls; ++i) {
                    const QString value = QStringLiteral("%1-%2").arg(t).arg(i);
                    if (ClientModule2->GetTestMethodsClient()->Echo(value) != value)
                        errors[size_t(t)] = QStringLiteral("wrong echo");
                    sessions[size_t(t)] << ClientModule2->DSRestConnection1().SessionID();
                }
            } catch (const Exception &e) {
                errors[size_t(t)] = e.Message();
            }
        });
    }
    for (auto &th : threads)
        th.join();
    QSet<QString> distinct;
    for (int t = 0; t < kThreads; ++t) {
        // Checked first, because a thread that failed at its first call has no session recorded
        // and first() below needs at least one.
        QVERIFY2(errors[size_t(t)].isEmpty(), qPrintable(errors[size_t(t)]));
        QCOMPARE(QSet<QString>(sessions[size_t(t)].begin(), sessions[size_t(t)].end()).size(), 1);
        distinct.insert(sessions[size_t(t)].first());
    }
    QCOMPARE(distinct.size(), kThreads);
    QCOMPARE(QSet<TClientModule2 *>(modules.begin(), modules.end()).size(), kThreads);
    // 4 threads with 5 calls make 20 entries, so no call was lost or sent twice.
    QCOMPARE(fserver->LogOf(QStringLiteral("Echo")).size(), kThreads * kCalls);
}

VELKORA_TEST_GUILESS_MAIN(tst_LogonMethodsClient)
#include "tst_LogonMethodsClient.moc"
