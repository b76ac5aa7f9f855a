#include "MainFormWorld.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "gui/framework/VirtualKeyboard.h"
#include "platform/MemTable.h"
#include "services/ErrorReport.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class TMainFrameFr : public TServicesFr, public IMainFrame
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// A screen with a frame for the right-hand panel.
class TKundeFr : public TServicesFr
{
    Q_OBJECT
public:
    explicit TKundeFr(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {
        right = new QLabel(QStringLiteral("Filter"), this);
        right->hide();
    }
    QWidget *GetRightViewFrame() override { return right; }
    QLabel *right;
};

class TPlainFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// Records the keyboard reports it receives.
class TEingabeFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void OnVKOn(QObject *, bool, const QRect &bounds) override { log.append(bounds.height()); }
    void OnVKOff(QObject *, bool, const QRect &) override { log.append(0); }
    QList<int> log;
};

class TMenuFr : public TServicesFr, public IPersistentMenu
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// Stands in for the notifications screen (under its class name): records what it was filled
// with.
class TNotificationsFr : public TServicesFr, public INotificationsScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override { rows = Host().PushMessages().RecordCount(); }
    int rows = -1;
};

// Saves a picture of the form when VELKORA_GRAB_DIR names a folder (for looking at it).
void GrabIfAsked(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

class tst_NewLoginFPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.Register<TMainFrameFr>();
        registry.Register<TKundeFr>();
        registry.Register<TPlainFr>();
        registry.Register<TMenuFr>();
        registry.Register<TEingabeFr>();
        registry.Register<TNotificationsFr>(kNotificationsScreen);
    }

    // The screen's right-hand frame shows in the drawer while the screen is current; going back
    // gives it back to its screen and disables the drawer.
    void theRightDrawerFollowsTheCurrentScreen()
    {
        ShellWorld w;
        w.OpenMainFrame();
        QVERIFY(!w.form->RightDrawerEnabled());
        auto *kunde = static_cast<TKundeFr *>(w.form->OpenFrame(QStringLiteral("TKundeFr")));
        QVERIFY(w.form->RightDrawerEnabled());
        QCOMPARE(kunde->right->parentWidget(), w.form->RightPanelContent());
        w.form->ShowMVRight();
        QVERIFY(w.form->MVRightShown());
        GrabIfAsked(w.form, QStringLiteral("drawer-right"));

        // A screen without a frame covers it: nothing in the drawer.
        w.form->OpenFrame(QStringLiteral("TPlainFr"));
        QVERIFY(!w.form->RightDrawerEnabled());
        QVERIFY(!w.form->MVRightShown());
        QCOMPARE(kunde->right->parentWidget(), kunde);
        w.form->BBackClick();
        QCOMPARE(w.form->CurrentFrame(), kunde);
        QVERIFY(w.form->RightDrawerEnabled());
        QCOMPARE(kunde->right->parentWidget(), w.form->RightPanelContent());

        QPointer<QLabel> right = kunde->right;
        w.form->BBackClick();
        QVERIFY(!w.form->RightDrawerEnabled());
        QVERIFY(right && right->parentWidget() == kunde);
        w.Release();
        QVERIFY(!right); // freed with its screen
    }

    // The side menu is a drawer above the login pages, closes when another screen is placed
    // (unless that screen keeps it) and on every resize.
    void theSideMenuClosesWhenAScreenIsPlacedOrTheFormResizes()
    {
        ShellWorld w;
        QVERIFY(!w.form->MenuIsDrawer());
        w.OpenMainFrame();
        QVERIFY(w.form->MenuIsDrawer());
        w.form->MenuButton()->click();
        QVERIFY(w.form->MenuShown());
        GrabIfAsked(w.form, QStringLiteral("drawer-menu"));
        w.form->OpenFrame(QStringLiteral("TMenuFr"));
        QVERIFY(w.form->MenuShown());
        w.form->OpenFrame(QStringLiteral("TPlainFr"));
        QVERIFY(!w.form->MenuShown());
        w.form->ShowMenu();
        w.form->resize(w.form->width() - 10, w.form->height());
        QTRY_VERIFY(!w.form->MenuShown());
        // A phone's menu is as wide as the form; a tablet's is not.
        w.form->resize(500, 700);
        w.form->ShowMenu();
        QCOMPARE(w.form->SideMenuContent()->width(), 500);
        w.form->resize(1024, 700);
        w.form->ShowMenu();
        QVERIFY(w.form->SideMenuContent()->width() < 1024);
        w.Release();
    }

    // The options open from the menu drawer; once they close (an option was chosen), the menu
    // beneath takes the next tap at once, the veil only covers the screen beside it.
    void theMenuTakesTapsAgainOnceTheOptionsClose()
    {
        ShellWorld w;
        w.form->resize(1024, 700);
        w.OpenMainFrame();
        w.form->ShowMenu();
        w.form->ShowMainOptions();
        w.form->HideMainOptions();
        QVERIFY(w.form->MenuShown());
        QWidget *menu = w.form->SideMenuContent();
        const QPoint inMenu = menu->mapTo(w.form, menu->rect().center());
        QWidget *hit = w.form->childAt(inMenu);
        QVERIFY(hit);
        QVERIFY2(hit == menu || menu->isAncestorOf(hit), qPrintable(hit->objectName()));
        const QPoint beside(w.form->width() - 10, w.form->height() / 2);
        QCOMPARE(w.form->childAt(beside)->objectName(), QStringLiteral("PanelDrawerVeil"));
        w.form->HideMenu();
        QVERIFY(!w.form->childAt(beside)
                || w.form->childAt(beside)->objectName() != QLatin1String("PanelDrawerVeil"));
        w.Release();
    }

    // The pick-up colours are no colours of the style table; the header's text still reads on
    // them, in both looks.
    void theHeaderTextReadsOnAStatusFill()
    {
        ShellWorld w;
        QWidget *top = w.form->findChild<QWidget *>(QStringLiteral("RTop"));
        for (const QColor &fill : {QColor(0xFF, 0x63, 0x47), QColor(0xE8, 0xE8, 0xE8)}) {
            w.form->SetHeaderFill(fill);
            const QPalette pal = top->palette();
            QCOMPARE(pal.color(QPalette::Window), fill);
            QVERIFY(Style::ContrastRatio(pal.color(QPalette::WindowText), fill) >= 4.5);
            QVERIFY(Style::ContrastRatio(pal.color(QPalette::ButtonText), fill) >= 4.5);
        }
    }

    // The question is asked once while it is up; each event still sends its report.
    void lowMemoryAsksOnceAndReportsEachTime()
    {
        ShellWorld w;
        TServicesFr *main = w.OpenMainFrame();
        w.form->OpenFrame(QStringLiteral("TPlainFr"));
        ErrorReport::SetFullID(QStringLiteral("user@store"));
        QStringList reports;
        w.form->SetErrorReportSender([&](const QString &text, const QString &caption) {
            reports.append(caption + QLatin1Char('|') + text);
        });
        QList<TNewLoginF::TApplicationEvent> forwarded;
        w.form->SetOnHandleAppEventNeeded(
                [&](TNewLoginF::TApplicationEvent e, QObject *) { forwarded.append(e); });

        QVERIFY(w.form->HandleAppEvent(TNewLoginF::TApplicationEvent::LowMemory));
        QVERIFY(w.form->GetDialog()->isVisible());
        const QString question = w.form->GetDialog()->Text();
        QCOMPARE(question,
                 QStringLiteral("Warnung: Niedriger Speicher. Bitte die App neustarten."));
        QVERIFY(w.form->HandleAppEvent(TNewLoginF::TApplicationEvent::LowMemory));
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.first(), QStringLiteral("Low Memory|user@store\r\nlow mem(TPlainFr)"));
        QCOMPARE(forwarded.size(), 2);
        QVERIFY(w.form->HandleAppEvent(TNewLoginF::TApplicationEvent::BecameActive));
        QCOMPARE(forwarded.size(), 3);

        // OK closes every screen above the main frame.
        w.form->GetDialog()->btnConfirm->click();
        w.threadDM.timerXCallTimer();
        QCOMPARE(w.form->CurrentFrame(), main);
        QCOMPARE(w.form->PageCount(), 3);
        w.Release();
    }

    // The login page stays disabled with the logout text until the releaser has freed the
    // screen whose call still runs.
    void logoutWaitsForTheReleaser()
    {
        ShellWorld w;
        w.OpenMainFrame();
        TServicesFr *screen = w.form->OpenFrame(QStringLiteral("TPlainFr"));
        Gate gate;
        screen->Call<Value>(
                [&](int) {
                    gate.Pass();
                    return std::make_unique<Value>();
                },
                [](Value *) {}, QStringLiteral("Kunden"));
        QVERIFY(gate.WaitEntered());

        w.form->DoLogout();
        QCOMPARE(w.form->PageCount(), 2);
        QCOMPARE(w.form->ActivePage(), int(TNewLoginF::kLoginPage));
        TServicesFr *login = nullptr;
        QVERIFY(w.form->TryGetServiceFrame(login, TNewLoginF::kLoginPage));
        QVERIFY(!login->isEnabled());
        QVERIFY(w.form->LoggingOutShown());
        QVERIFY(w.form->MenuButton()->isHidden());
        w.Release();
        QVERIFY(w.form->LoggingOutShown()); // the call still runs

        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    w.Release();
                    return !w.form->LoggingOutShown();
                }(),
                10000);
        QVERIFY(login->isEnabled());
        QVERIFY(!w.releaser.OnIdle());
    }

    // Without any screen to free the login comes back at once instead of waiting forever.
    void logoutWithoutScreensEndsAtOnce()
    {
        ShellWorld w;
        w.form->DoLogout();
        QVERIFY(!w.form->LoggingOutShown());
        TServicesFr *login = nullptr;
        QVERIFY(w.form->TryGetServiceFrame(login, TNewLoginF::kLoginPage));
        QVERIFY(login->isEnabled());
    }

    // A form freed while its logout still waits for the releaser: the releaser's later idle
    // moment must not reach the freed form.
    void aFormFreedDuringLogoutIsNotCalledBack()
    {
        ShellWorld w;
        w.OpenMainFrame();
        w.form->OpenFrame(QStringLiteral("TPlainFr"));
        w.form->DoLogout();
        QVERIFY(w.form->LoggingOutShown());
        delete w.form;
        w.form = nullptr;
        w.Release(); // reached the freed form before
        QVERIFY(!w.form);
    }

    void theNotificationBarOpensTheNotifications()
    {
        ShellWorld w;
        w.OpenMainFrame();
        QVERIFY(!w.form->NotificationBarVisible());
        w.form->PushMessages().AppendRecord({QStringLiteral("k"), QStringLiteral("{}"), {}});
        w.form->ShowNotificationBar(QStringLiteral("1 neue Nachricht"));
        QVERIFY(w.form->NotificationBarVisible());
        GrabIfAsked(w.form, QStringLiteral("notification-bar"));
        w.form->NotificationClicked();
        QVERIFY(!w.form->NotificationBarVisible());
        auto *list = qobject_cast<TNotificationsFr *>(w.form->CurrentFrame());
        QVERIFY(list);
        QCOMPARE(list->rows, 1);
        w.Release();
    }

    // The keyboard's reports reach the screen on the current page.
    void theCurrentScreenHearsOfTheKeyboard()
    {
        ShellWorld w;
        w.OpenMainFrame();
        auto *screen = static_cast<TEingabeFr *>(w.form->OpenFrame(QStringLiteral("TEingabeFr")));
        TVirtualKeyboard::Instance()->ReportShown(QRect(0, 500, 1024, 268));
        TVirtualKeyboard::Instance()->ReportHidden(QRect(0, 500, 1024, 268));
        QCOMPARE(screen->log, QList<int>({268, 0}));
        w.Release();
    }

    void aNewPositionIsPublishedAtMostHourly()
    {
        ShellWorld w;
        QSignalSpy published(w.form, &TNewLoginF::LocationMessage);
        w.form->LocationChanged(52.5, 13.4);
        QCOMPARE(w.form->LastLocation(), QPointF(52.5, 13.4));
        QCOMPARE(published.size(), 0); // the form was created just now
    }
};

VELKORA_TEST_MAIN(tst_NewLoginFPanels)
#include "tst_NewLoginFPanels.moc"
