#include "api/ClientModule2.h"
#include "services/ConnectionManager.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/ErrorReport.h"
#include "services/TempAppFolder.h"
#include "support/RefServer.h"
#include "support/TestMain.h"
#include "support/TrackerStandIn.h"

#include <QSslConfiguration>
#include <QUrlQuery>
#include <QtTest>

#include <optional>

namespace {

// The decoded fields of a posted form, in the order they came.
QList<QPair<QString, QString>> FormFields(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        fields.append({QString::fromUtf8(pair.left(eq)),
                       QUrl::fromPercentEncoding(pair.mid(eq + 1).replace('+', ' '))});
    }
    return fields;
}

// Trusts a certificate as the device's own store would, for the life of the object.
class TrustCertificate
{
public:
    explicit TrustCertificate(const QString &file)
        : fsaved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = fsaved;
        trusting.addCaCertificates(file);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustCertificate() { QSslConfiguration::setDefaultConfiguration(fsaved); }

private:
    QSslConfiguration fsaved;
};

struct Outcome
{
    bool sent = false;
    std::optional<QString> failure;
    bool Ended() const { return sent || failure.has_value(); }
};

void Send(TErrorReporter &reporter, const QString &text, const QString &caption, Outcome &out)
{
    reporter.ReportBug(
            text, caption, [&out] { out.sent = true; },
            [&out](const Exception &e) { out.failure = e.Message(); });
}

} // namespace

// Error reports against an HTTPS tracker stand-in: what a report carries (the session identity
// after a real login at the reference server, never a password of the user) and how a report
// that cannot be delivered ends.
class tst_ErrorReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportCarriesTheSessionIdentityAndNoUserPassword()
    {
        TempAppFolder folder;
        TConnectionManager::SetKeyStore(std::make_shared<MemoryKeyStore>());
        TRefServer server;
        TClientModule2Scope gui;
        SetDebugComputerName(QStringLiteral("KASSE-01"));
        TDataSnapAccessDM dm;
        // The profile's address carries a user and password of its own: they stay out too.
        TConnectionManager::SetConnection(
                QStringLiteral("Filiale Nord"),
                {QStringLiteral("https://svcuser:svcpass77@velkora.example:8443/rrest"),
                 QString::fromLatin1(TRefServer::kWebUser),
                 QString::fromLatin1(TRefServer::kWebPassword), QStringLiteral("anna"),
                 QStringLiteral("anna123"), QStringLiteral("nordkunde")});
        TConnectionManager::SetLastConnection(QStringLiteral("Filiale Nord"));
        int usernr = 0;
        QCOMPARE(dm.FirstLogin(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                               QStringLiteral("anna"), QStringLiteral("anna123"),
                               QStringLiteral("push-1"), usernr)
                         .ResultType,
                 TLoginResultType::lrOK);

        ErrorReport::SetFullID(QStringLiteral("Username=vorher\r\nalter Rest"));
        ErrorReport::CreateCustomerReportID(QStringLiteral("anna"));
        const QString expectedId
                = QStringLiteral("Username=anna\r\nConnection=Filiale Nord\r\nArbplatz=Kasse 1\r\n"
                                 "Version=%1\r\nFirma/Lag=Zentrale Hamburg/Velkora Handels GmbH\r\n"
                                 "Svc=https://velkora.example:8443/rrest\r\n"
                                 "Kunde Nickname(Verbindung)=nordkunde\r\nClient API Version=%2")
                          .arg(dm.GetCurrentVersion())
                          .arg(dm.GetAPIVer());
        QCOMPARE(ErrorReport::FullID(), expectedId);

        TTrackerStandIn tracker;
        TrustCertificate trust(tracker.CertificateFile());
        TErrorReporter reporter([&tracker] {
            return TTrackerSettings{.host = tracker.Host(), .password = QStringLiteral("trk&pw=9")};
        });
        const QString text = ErrorReport::FullID() + QStringLiteral("\r\nlow mem(TFooFr)");
        Outcome out;
        Send(reporter, text, QStringLiteral("Low Memory"), out);
        // The post runs on a worker; its outcome can only reach the GUI thread later.
        QVERIFY(!out.Ended());
        QVERIFY(QTest::qWaitFor([&] { return out.Ended(); }, 30000));
        QVERIFY2(out.sent, qPrintable(out.failure.value_or(QString())));

        const QList<TTrackerStandIn::Post> posts = tracker.Posts();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].path, QByteArray("/insert_bug.aspx"));
        QCOMPARE(posts[0].contentType, QByteArray("application/x-www-form-urlencoded"));
        const QList<QPair<QString, QString>> expected{
                {"username", "reporter"},
                {"password", "trk&pw=9"},
                {"short_desc", "Low Memory"},
                {"comment", text},
        };
        QCOMPARE(FormFields(posts[0].body), expected);
        for (const char *secret : {"anna123", TRefServer::kWebPassword, "svcpass77"})
            QVERIFY2(!posts[0].body.contains(secret), secret);
        dm.Logout();
    }

    void emptyCaptionAndEmptyIdentityAreSentAsTheyAre()
    {
        // Before the first login the identity is empty, so a report's text starts with a line
        // break; an empty caption is an empty short description.
        ErrorReport::SetFullID(QString());
        const QByteArray form = ErrorReport::ReportForm(
                TTrackerSettings{}, QString(), ErrorReport::FullID() + "\r\nlow mem(TFooFr)");
        QCOMPARE(form, QByteArray("username=reporter&password=&short_desc=&"
                                  "comment=%0D%0Alow%20mem%28TFooFr%29"));
    }

    void undeliveredReportEndsWithAGermanMessage_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("tracker down") << "down"
                                      << "nicht erreichbar";
        QTest::newRow("tracker refuses") << "status500"
                                         << "antwortete mit Status 500";
        QTest::newRow("certificate not trusted") << "untrusted"
                                                 << "nicht vertrauenswürdig";
        QTest::newRow("no tracker set") << "nohost"
                                        << "kein Fehlerberichts-Server eingestellt";
        QTest::newRow("host with a path") << "badhost"
                                          << "ist ungültig";
        QTest::newRow("host with a user") << "userhost"
                                          << "ist ungültig";
    }

    void undeliveredReportEndsWithAGermanMessage()
    {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        TTrackerStandIn tracker;
        std::optional<TrustCertificate> trust;
        if (mode != "untrusted")
            trust.emplace(tracker.CertificateFile());
        QString host = tracker.Host();
        if (mode == "down")
            tracker.Stop();
        else if (mode == "status500")
            tracker.SetStatus(500);
        else if (mode == "nohost")
            host = QStringLiteral("  ");
        else if (mode == "badhost")
            host += QStringLiteral("/other.aspx?x=");
        else if (mode == "userhost")
            host = QStringLiteral("evil.example@") + host;
        const QString identity = QStringLiteral("Username=anna\r\nConnection=Nord");
        ErrorReport::SetFullID(identity);

        TErrorReporter reporter([host] { return TTrackerSettings{.host = host}; });
        Outcome out;
        Send(reporter, QStringLiteral("Text"), QStringLiteral("Titel"), out);
        QVERIFY(QTest::qWaitFor([&] { return out.Ended(); }, 30000));
        QVERIFY(!out.sent);
        QVERIFY2(out.failure->startsWith("Der Fehlerbericht wurde nicht gesendet: "),
                 qPrintable(*out.failure));
        QVERIFY2(out.failure->contains(message), qPrintable(*out.failure));
        // The tracker got nothing it would keep, the session identity stays for the next report.
        if (mode != "status500")
            QCOMPARE(tracker.Posts().size(), 0);
        QCOMPARE(ErrorReport::FullID(), identity);
    }
};

VELKORA_TEST_MAIN(tst_ErrorReport)
#include "tst_ErrorReport.moc"
