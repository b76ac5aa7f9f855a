/*
 * Tests what the program does while starting: reading its arguments, choosing the device name,
 * turning exceptions into text, showing them in a box, and adding certificates named in the
 * settings. Much of this is process-wide state, such as the device name, the message handler and
 * the default SSL configuration. The tests change it through the same functions the program calls,
 * then put these three back so that later tests start from the same point.
 */
#include "app/StartUp.h"
#include "datasnap/RestErrors.h"
#include "framework/GuiThread.h"
#include "services/DeviceIdentity.h"
#include "services/IniFile.h"
#include "services/TempAppFolder.h"
#include "support/TestCertificate.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <QTimer>

class tst_StartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("rootPath");
        QTest::addColumn<QString>("compName");
        QTest::newRow("none") << QStringList() << QString() << QString();
        QTest::newRow("rootpath") << QStringList{"-rootpath", "/tmp/x"} << "/tmp/x" << QString();
        // A flag without a value, or with an empty one, counts as not given.
        QTest::newRow("rootpath without folder")
                << QStringList{"-rootpath"} << QString() << QString();
        QTest::newRow("rootpath empty folder")
                << QStringList{"-rootpath", ""} << QString() << QString();
        QTest::newRow("compname") << QStringList{"-compname", "KASSE7"} << QString() << "KASSE7";
        // The flag is recognised only as the first argument; behind "x" it is ignored.
        QTest::newRow("compname second")
                << QStringList{"x", "-compname", "KASSE7"} << QString() << QString();
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        const TStartArgs parsed = ParseStartArgs(args);
        QTEST(parsed.rootPath, "rootPath");
        QTEST(parsed.compName, "compName");
    }

    void compnameSetsTheDeviceName()
    {
        const QString machine = GetDeviceName();
        QVERIFY(!machine.isEmpty());
        QVERIFY(machine.size() <= 15);
        SetDebugComputerName(ParseStartArgs({"-compname", "KASSE7"}).compName);
        QCOMPARE(GetDeviceName(), QStringLiteral("KASSE7"));
        // An empty name removes the override, so the machine's own name comes back.
        SetDebugComputerName(QString());
        QCOMPARE(GetDeviceName(), machine);
        QCOMPARE(GetDeviceInfo().Model, QStringLiteral("Unknown"));
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // A 500 whose JSON body has an "error" field shows that text behind a fixed first line.
        // The other two rows, one not JSON and one without the field, show the body as it came.
        QTest::newRow("500 with error") << 500 << QByteArray("{\"error\":\"Artikel gesperrt\"}")
                                        << "Exception in DataSnap server:\r\nArtikel gesperrt";
        QTest::newRow("500 not json") << 500 << QByteArray("kaputt") << "kaputt";
        QTest::newRow("500 without error") << 500 << QByteArray("{\"x\":1}") << "{\"x\":1}";
    }
    void errorTexts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QTEST(ApplicationErrorText(EDSRestProtocolError(status, "Internal Server Error", body)),
              "text");
    }

    void otherErrorsShowTheirOwnMessage()
    {
        // The body has an "error" field here too, but it is unpacked only for status 500. A 404
        // keeps its own message.
        const EDSRestProtocolError notFound(404, "Not Found", "{\"error\":\"x\"}");
        QCOMPARE(ApplicationErrorText(notFound), notFound.Message());
        QCOMPARE(ApplicationErrorText(Exception("Kein Netz")), QStringLiteral("Kein Netz"));
    }

    // An error that reached the top of the GUI thread is logged and shown in the plain box,
    // whose OK a finger can hit.
    void theErrorDisplayLogsAndOffersAFingerSizedOK()
    {
        QStringList lines;
        // The handler must be a lambda without captures to convert to a function pointer. It can
        // still use a static variable, which is pointed at this run's local list.
        static QStringList *captured = nullptr;
        captured = &lines;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &m) {
            if (QByteArrayView(context.category) == "velkora.consolelog")
                captured->append(m);
        });
        QString shown;
        QSize ok;
        // Queued before the box opens, because HandleApplicationException does not return while
        // the modal box is up. The timer fires in the box's own event loop, reads it and closes
        // it; otherwise the test would hang.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Without a box, shown stays empty and the comparison below fails, instead of a null
            // pointer being used here.
            if (!box)
                return;
            shown = box->text();
            ok = box->button(QMessageBox::Ok)->size();
            box->accept();
        });
        InitOnException();
        GuiThread::HandleApplicationException(Exception(QStringLiteral("Beleg gesperrt")));
        qInstallMessageHandler(nullptr);
        QCOMPARE(shown, QStringLiteral("Beleg gesperrt"));
        // 48 pixels each way is the smallest size accepted for the button.
        QVERIFY2(ok.height() >= 48 && ok.width() >= 48,
                 qPrintable(QStringLiteral("%1x%2").arg(ok.width()).arg(ok.height())));
        QVERIFY(lines.join('|').contains(QLatin1String(") Fehleranzeige: Beleg gesperrt")));
    }

    // A certificate named in "Settings.ini" is trusted besides the system's; a name that leads
    // to no certificate is an error, and no name changes nothing.
    void trustedCertificatesFromSettings_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("fails");
        QTest::newRow("none named") << "" << false << false;
        QTest::newRow("relative to the program's folder") << "demo.pem" << true << false;
        QTest::newRow("not there") << "fehlt.pem" << false << true;
        // The file exists, since the test writes it itself, but it holds no certificate. That has
        // to fail just like a missing file.
        QTest::newRow("not a certificate") << "Settings.ini" << false << true;
    }
    void trustedCertificatesFromSettings()
    {
        QFETCH(QString, named);
        QFETCH(bool, added);
        QFETCH(bool, fails);
        TempAppFolder folder;
        AppFolder::Ensure();
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        // Made in every row, also where it is not named, so the test shows that a certificate
        // merely lying in the folder is not picked up.
        MakeTestCertificate(folder.File("demo.pem"), folder.File("demo.key"));
        IniFile settings;
        settings.WriteString("Security", "TrustedCertificates", named);
        settings.Save(folder.File("Settings.ini"));

        bool failed = false;
        try {
            TrustConfiguredCertificates();
        } catch (const Exception &e) {
            failed = true;
            // The message has to name the setting, so that the user can tell which entry to
            // correct.
            QVERIFY(e.Message().contains("TrustedCertificates"));
        }
        // Read before the saved configuration is put back, which in turn happens before the
        // comparisons, because a failing one leaves the function at once.
        const QList<QSslCertificate> trusted
                = QSslConfiguration::defaultConfiguration().caCertificates();
        QSslConfiguration::setDefaultConfiguration(saved);
        QCOMPARE(failed, fails);
        // value(0) gives a null certificate when the file yields none, and the next check catches
        // that.
        const QSslCertificate demo = QSslCertificate::fromPath(folder.File("demo.pem")).value(0);
        QVERIFY(!demo.isNull());
        QCOMPARE(trusted.contains(demo), added);
        // The count shows that the list was extended and not replaced: n certificates become n + 1
        // when one is added and stay n otherwise.
        QCOMPARE(trusted.size(), saved.caCertificates().size() + (added ? 1 : 0));
    }
};

VELKORA_TEST_MAIN(tst_StartUp)
#include "tst_StartUp.moc"
