/*
 * Exercises the shell's notification list and PDF viewer as real screens, feeding them in-memory
 * tables, generated PDFs and a loopback HTTP server. The helpers build the input; the tests pass
 * it to a screen and read back its list items, document state, hint text or the world's dialog.
 * Screens opened by name depend on the registrations made in initTestCase, which also sets the
 * documents folder. With VELKORA_GRAB_DIR set, pictures of some screens are saved as well; the
 * checks do not depend on them.
 */
#include "app/frames/FramesRegistration.h"
#include "app/frames/NotificationsFr.h"
#include "app/frames/PDFViewerFr.h"
#include "app/shell/MainFormWorld.h"
#include "gui/framework/ScreenRegistry.h"
#include "support/TestMain.h"

#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// TServicesFr has to stay the first base, because moc expects the QObject-derived class first and
// plain interfaces after it.
class TMainFrameFr : public TServicesFr, public IMainFrame
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// A screen from which the PDF viewer is opened.
class TBelegFr : public TVelkoraFr
{
    Q_OBJECT
public:
    using TVelkoraFr::TVelkoraFr;
};

// A PDF document of `pages` pages with a line of text each.
QByteArray SamplePdf(int pages)
{
    // The painter writes to the writer, the writer to the buffer and the buffer straight into
    // bytes, so they are declared in this order and torn down in reverse.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int p = 0; p < pages; ++p) {
        // A QPdfWriter starts with its first page open, so a new one is begun only from the second
        // on: for 2 pages newPage runs once, at p = 1.
        if (p > 0)
            writer.newPage();
        QFont font = painter.font();
        font.setPointSize(28);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter,
                         QStringLiteral("Rechnung 4711 – Seite %1").arg(p + 1));
    }
    // Ending the painter completes the PDF; bytes returned before that would lack the end of the
    // file.
    painter.end();
    return bytes;
}

// Answers every request on a loopback port with one HTTP answer.
class TOneAnswerServer : public QTcpServer
{
public:
    explicit TOneAnswerServer(QByteArray answer)
        : fanswer(std::move(answer))
    {
        // disconnectFromHost closes only after the pending bytes are written, so the answer is not
        // cut off. The socket is the context of the inner connection, which therefore ends with
        // it.
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write(fanswer);
                socket->disconnectFromHost();
            });
        });
        // Port 0 lets the system pick a free port, which Url() reads back afterwards.
        listen(QHostAddress::LocalHost, 0);
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/doc.pdf").arg(serverPort()); }

private:
    QByteArray fanswer;
};

QByteArray HttpAnswer(const QByteArray &body, qint64 announced = -1)
{
    // A negative length announces the true body size; any other value goes out as it is, so the
    // header can claim more than the body holds.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: "
           + QByteArray::number(announced < 0 ? body.size() : announced)
           + "\r\nConnection: close\r\n\r\n" + body;
}

void GrabIfAsked(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

MemTable *PushTable(const QStringList &jsons)
{
    // The caller owns the table. Rows keep the order of the list, so the last JSON text is the
    // newest message.
    auto *t = new MemTable(QStringLiteral("PushMessages"));
    for (const char *f : {"datakey", "json", "dataobject"})
        t->AddField(QLatin1String(f), FieldType::String, 0);
    t->Open();
    for (const QString &json : jsons)
        t->AppendRecord({QStringLiteral("k"), json, QVariant()});
    return t;
}

} // namespace

class tst_ShellFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // OpenFrame is later given the class name TBelegFr, so the test's own screens are
        // registered before any test runs.
        RegisterFramesScreens();
        TScreenRegistry::Instance().Register<TMainFrameFr>();
        TScreenRegistry::Instance().Register<TBelegFr>();
        TVelkoraFr::SetDocumentsFolderForTesting(fdocs.path());
    }

    // Newest first; a message that is not an object or lacks a member gives empty texts.
    void notificationsListNewestFirst()
    {
        ScreenWorld world;
        TNotificationsFr frame;
        std::unique_ptr<MemTable> empty(PushTable({}));
        frame.Fill(*empty);
        QCOMPARE(frame.lvMessages->count(), 0);

        std::unique_ptr<MemTable> table(PushTable(
                {QStringLiteral("{\"gcm.notification.title\":\"Alt\",\"gcm.notification.body\":"
                                "\"alte Nachricht\"}"),
                 QStringLiteral("[1,2]"), QStringLiteral("kein JSON"),
                 QStringLiteral("{\"gcm.notification.title\":\"Lieferung\"}"),
                 QStringLiteral("{\"gcm.notification.title\":\"T\",\"gcm.notification.body\":"
                                "\"B\"}")}));
        // Row 5 must come out as item 0 and row 1 as item 4; the array and the plain text in
        // between keep their places with empty texts.
        frame.Fill(*table);
        const QList<QPair<QString, QString>> expected{
                {"T", "B"}, {"Lieferung", ""}, {"", ""}, {"", ""}, {"Alt", "alte Nachricht"}};
        QCOMPARE(frame.lvMessages->count(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(frame.lvMessages->item(i)->data(TNotificationsFr::kText1Role).toString(),
                     expected[i].first);
            QCOMPARE(frame.lvMessages->item(i)->data(TNotificationsFr::kText2Role).toString(),
                     expected[i].second);
        }
        QVERIFY(!world.Dialog()->isVisible());
        frame.resize(400, 500);
        GrabIfAsked(&frame, QStringLiteral("notifications"));
    }

    // A PDF from the server is saved in the shared folder and opened in the viewer screen, with
    // the access test of the viewer's class.
    void aLocalPdfOpensInTheViewerScreen()
    {
        ShellWorld w;
        w.OpenMainFrame();
        auto *beleg = static_cast<TVelkoraFr *>(w.form->OpenFrame(QStringLiteral("TBelegFr")));
        TVelkoraFr::SaveStreamToFile(QStringLiteral("4711.pdf"), SamplePdf(2));
        beleg->OpenLocalFile(TVelkoraFr::GetSharedFilePath(QStringLiteral("4711.pdf")));
        auto *viewer = qobject_cast<TPDFViewerFr *>(w.form->CurrentFrame());
        QVERIFY(viewer);
        // No waiting here: a local file is loaded by the time OpenLocalFile returns.
        QCOMPARE(viewer->Document()->status(), QPdfDocument::Status::Ready);
        QCOMPARE(viewer->Document()->pageCount(), 2);
        QVERIFY(viewer->HintText().isEmpty());
        // Checked here as well, so that runs without pictures skip the one-second wait.
        if (!qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR")) {
            w.form->resize(480, 800);
            QTest::qWait(1000); // pages are rendered in the background
            GrabIfAsked(w.form, QStringLiteral("pdfviewer"));
        }
        w.form->BBackClick();
        w.Release();
    }

    void aDocumentThatCannotBeShownSaysWhy_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("content");
        QTest::newRow("missing") << QStringLiteral("/nirgends/da.pdf") << QString();
        QTest::newRow("not a pdf") << QString() << QStringLiteral("<html>Fehler</html>");
        QTest::newRow("other scheme") << QStringLiteral("ftp://example.de/a.pdf") << QString();
        QTest::newRow("no address") << QStringLiteral(" ") << QString();
    }
    void aDocumentThatCannotBeShownSaysWhy()
    {
        QFETCH(QString, address);
        QFETCH(QString, content);
        ScreenWorld world;
        // A row with content has no address of its own; the file written here supplies it.
        if (!content.isEmpty()) {
            TVelkoraFr::SaveStreamToFile(QStringLiteral("kaputt.pdf"), content.toUtf8());
            address = TVelkoraFr::GetSharedFilePath(QStringLiteral("kaputt.pdf"));
        }
        // Said by the screen, not by a library's warning on the console.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        TPDFViewerFr viewer;
        viewer.Init(address);
        // Init reports each of these failures before it returns, so no event loop is needed.
        QVERIFY(!viewer.HintText().isEmpty());
        QVERIFY(world.Dialog()->isVisible());
        QCOMPARE(world.Dialog()->Text(), viewer.HintText());
    }

    // A web address is fetched into memory; a document announced larger than the cap is not.
    void aPdfFromAWebAddressIsFetched()
    {
        ScreenWorld world;
        const QByteArray pdf = SamplePdf(1);
        TOneAnswerServer server(HttpAnswer(pdf));
        TPDFViewerFr viewer;
        viewer.Init(server.Url());
        QCOMPARE(viewer.HintText(), QStringLiteral("Das Dokument wird geladen …"));
        QTRY_COMPARE_WITH_TIMEOUT(viewer.Document()->status(), QPdfDocument::Status::Ready, 10000);
        QCOMPARE(viewer.Document()->pageCount(), 1);
        QVERIFY(viewer.HintText().isEmpty());

        // Only the announced length is over the cap, by one byte; the body is the same small PDF,
        // so the refusal must come from the header.
        TOneAnswerServer huge(HttpAnswer(pdf, TPDFViewerFr::kMaxDownloadBytes + 1));
        TPDFViewerFr refused;
        refused.Init(huge.Url());
        QTRY_VERIFY_WITH_TIMEOUT(world.Dialog()->isVisible(), 10000);
        QCOMPARE(refused.HintText(),
                 QStringLiteral("Das Dokument ist zu groß, um es hier anzuzeigen."));
    }

private:
    // Deleted with its contents when the test object goes.
    QTemporaryDir fdocs;
};

VELKORA_TEST_MAIN(tst_ShellFrames)
#include "tst_ShellFrames.moc"
