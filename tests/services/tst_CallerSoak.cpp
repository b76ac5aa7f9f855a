#include "api/ClientModule2.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <map>

namespace {

// Every way the reference server can fail a request, each bound to one call by its text.
struct FaultKind
{
    const char *name;
    QJsonObject fault;
    bool sentAndCut; // the request reached the server, which then gave no usable answer
};

constexpr int kReadTimeoutMs = 3000;

const std::vector<FaultKind> &Kinds()
{
    static const std::vector<FaultKind> kinds{
            {"none", {}, false},
            {"closed before the method", {{"close", "before"}}, true},
            {"closed after the method", {{"close", "after"}}, true},
            {"half the body", {{"halfBody", true}}, true},
            {"headers only", {{"drop", true}}, true},
            {"no answer in time", {{"delayMs", kReadTimeoutMs + 1000}}, true},
            {"session expired", {{"expireSession", true}}, false},
            {"server error", {{"status", 500}}, false},
            {"malformed answer", {{"malformed", true}}, false},
    };
    return kinds;
}

struct SoakCall
{
    QString token; // travels in the request, so a fault and the log entries find it
    const FaultKind *kind;
    bool changes;
    bool done = false;
    bool ok = false;
    QString result;
    QString message;
};

} // namespace

// Mixed reading and changing calls through the server caller with its four workers, under every
// fault kind of the reference server, counted on the server afterwards: no change applied twice,
// none reported as done but not applied, and every call ends.
class tst_CallerSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mixedCallsUnderFaultsNeitherDoubleNorLoseAChange();
};

void tst_CallerSoak::mixedCallsUnderFaultsNeitherDoubleNorLoseAChange()
{
    TRefServer server;
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    DSCall caller(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                  QStringLiteral("anna"), QStringLiteral("anna123"), QString(), false);

    // Slow answers hold a worker for seconds, so they come only a few times.
    std::vector<SoakCall> calls;
    for (int round = 0; round < 8; ++round)
        for (const FaultKind &kind : Kinds())
            for (bool changes : {false, true}) {
                if (kind.fault.contains(QLatin1String("delayMs")) && round >= 2)
                    continue;
                calls.push_back({QStringLiteral("soak-%1").arg(calls.size(), 4, 10, QChar('0')),
                                 &kind, changes});
            }
    for (const SoakCall &c : calls) {
        if (c.kind->fault.isEmpty())
            continue;
        QJsonObject fault = c.kind->fault;
        fault[QStringLiteral("method")] = c.changes ? "CreateMerkliste" : "Echo";
        fault[QStringLiteral("match")] = QString(c.token + QLatin1Char('/'));
        server.AddFault(fault);
    }

    for (SoakCall &c : calls) {
        SoakCall *call = &c;
        caller.DoWorkAdvancedAF<QString>(
                this,
                [call](int, bool &) {
                    ClientModule2->DSRestConnection1().SetReadTimeout(kReadTimeoutMs);
                    if (call->changes)
                        return std::make_unique<QString>(QString::number(
                                ClientModule2->GetArtikelMethodsDMClient()->CreateMerkliste(
                                        call->token)));
                    return std::make_unique<QString>(
                            ClientModule2->GetTestMethodsClient()->Echo(call->token));
                },
                c.token,
                [call](QString *result) {
                    call->ok = true;
                    call->result = *result;
                    call->done = true;
                },
                [call](const Exception &e) {
                    call->message = e.Message();
                    call->done = true;
                });
    }
    const auto allDone = [&] {
        return std::all_of(calls.begin(), calls.end(), [](const SoakCall &c) { return c.done; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allDone(), 100000);

    // Requests the client gave up on may still be running on the server: wait for their entries.
    const auto entriesOf = [&](const QJsonArray &log) {
        // token: arrivals (without those refused for want of a logged-on session, which the
        // caller repeats after logging in), runs
        std::map<QString, std::pair<int, int>> seen;
        for (const QJsonValue v : log) {
            const QJsonObject e = v.toObject();
            const QString target = e[QStringLiteral("target")].toString();
            const qsizetype at = target.indexOf(QLatin1String("soak-"));
            if (at < 0)
                continue;
            auto &[arrivals, runs] = seen[target.mid(at, 9)];
            const int status = e[QStringLiteral("status")].toInt();
            arrivals += status == 401 || status == 403 ? 0 : 1;
            runs += e[QStringLiteral("ran")].toBool() ? 1 : 0;
        }
        return seen;
    };
    std::map<QString, std::pair<int, int>> seen;
    QTRY_VERIFY_WITH_TIMEOUT((seen = entriesOf(server.Log())).size() == calls.size(), 20000);

    const QString unknown = QStringLiteral("ist unbekannt");
    for (const SoakCall &c : calls) {
        const auto [arrivals, runs] = seen[c.token];
        const QByteArray where = (c.token + QLatin1Char(' ') + QLatin1String(c.kind->name)
                                  + (c.changes ? " change: " : " read: ") + c.message)
                                         .toUtf8();
        if (c.changes) {
            QVERIFY2(runs <= 1, where.constData());
            if (c.ok)
                QVERIFY2(runs == 1 && c.result.toInt() > 0, where.constData());
            if (c.kind->sentAndCut) {
                QVERIFY2(!c.ok && c.message.contains(unknown), where.constData());
                QVERIFY2(arrivals == 1, where.constData());
            }
            if (c.kind->fault.isEmpty())
                QVERIFY2(c.ok, where.constData());
        } else {
            if (c.ok)
                QVERIFY2(c.result == c.token, where.constData());
            if (c.kind->sentAndCut || c.kind->fault.isEmpty())
                QVERIFY2(c.ok, where.constData());
        }
    }
}

VELKORA_TEST_MAIN(tst_CallerSoak)
#include "tst_CallerSoak.moc"
