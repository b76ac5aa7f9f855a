/*
 * Checks that an exception thrown in an event handler ends in the application's error handler, and
 * that the global modules start on a damaged database and are cleared again afterwards. Both tests
 * change process-wide settings, the exception handler and the documents path, and reset them at
 * the end. The main function creates the TVelkoraApplication before any test runs, as widgets need
 * an application object.
 */
#include "api/ClientModule2.h"
#include "app/StartUp.h"
#include "framework/GuiThread.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/NewLoginF.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/StyleBookDM.h"
#include "services/DataSnapAccessDM.h"
#include "services/DocumentsFolder.h"
#include "services/TempAppFolder.h"
#include "services/ThreadDM.h"

#include <QFile>
#include <QTest>

namespace {

// A widget whose event handler fails, as a screen's button handler may.
class TFailingWidget : public QWidget
{
protected:
    // Fails for QEvent::User only; other types take the normal path, which lets the test show that
    // delivery still works after the error.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw Exception(QStringLiteral("Artikel gesperrt"));
        return QWidget::event(e);
    }
};

} // namespace

class tst_AppModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorInAnEventHandlerReachesTheErrorDisplay()
    {
        QStringList shown;
        GuiThread::SetApplicationExceptionHandler(
                [&shown](const std::exception &e) { shown << ApplicationErrorText(e); });
        TFailingWidget widget;
        QEvent event(QEvent::User);
        // A handler that threw counts as not having handled the event, hence false.
        QCOMPARE(QApplication::sendEvent(&widget, &event), false);
        QCOMPARE(shown, QStringList{"Artikel gesperrt"});
        // The program goes on: the next event is delivered normally.
        QEvent other(QEvent::UpdateRequest);
        QApplication::sendEvent(&widget, &other);
        QCOMPARE(shown.size(), 1);
        // The installed handler refers to the local list shown, so it must not outlive this
        // function.
        GuiThread::SetApplicationExceptionHandler({});
    }

    void modulesStartEvenOnADamagedSettingsDatabase()
    {
        TempAppFolder home;
        QTemporaryDir docs;
        DocumentsFolder::SetPath(docs.path());
        QDir().mkpath(home.File(QString()));
        {
            // The inner block closes the file, and so writes it out, before the modules open it.
            QFile db(home.File(QStringLiteral("zoqvelkora.db")));
            QVERIFY(db.open(QIODevice::WriteOnly));
            db.write(QByteArray(4096, 'x'));
        }
        {
            TAppModules modules;
            QVERIFY(StyleBookDM && SourcesDM && ThreadDM && DAAL && FrReleaserDM);
            // The cast gives both sides the same pointer type, which QCOMPARE needs.
            QCOMPARE(NewLoginF, static_cast<IMainFormServices *>(&modules.MainForm()));
            QVERIFY(ClientModule2 != nullptr);
            // The user is told once the main form can show it; the store starts empty.
            QVERIFY(!modules.MainForm().GetDialog()->isHidden());
            QVERIFY(QFile::exists(home.File(QStringLiteral("zoqvelkora.db"))));
        }
        // The globals must be null once the block above has destroyed modules.
        QVERIFY(!StyleBookDM && !SourcesDM && !ThreadDM && !DAAL && !FrReleaserDM && !NewLoginF);
        QVERIFY(ClientModule2 == nullptr);
        DocumentsFolder::SetPath(QString());
    }
};

int main(int argc, char *argv[])
{
    TVelkoraApplication app(argc, argv);
    tst_AppModules test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_AppModules.moc"
