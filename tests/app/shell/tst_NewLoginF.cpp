/*
 * Checks how the login form stacks screens as pages, using small screens that are registered once
 * and opened by class name. Every test builds its own ShellWorld, so pages, rights and dialog
 * start fresh. Opening puts a screen on the page after the active one, and a screen taken off its
 * page normally waits in the releaser until Release() frees it. QPointer is used to watch that
 * moment, because it turns null when the screen dies. The list of busy work names belongs to the
 * form class and not to one form, so a test has to remove the names it adds.
 */
#include "MainFormWorld.h"
#include "app/shell/NewLoginF.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "services/AccessRights.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QTest>

namespace {

class TMainFrameFr : public TServicesFr, public IMainFrame
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// A screen that records its hooks.
class TArtikelInfoFr : public TServicesFr, public IHasPlusButton
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Implementing IHasPlusButton is what makes the form show its add button for this screen; the
    // main frame above lacks it and gets none.
    void PlusClicked() override { ++plus; }
    void OnShownFrame() override { log.append(QStringLiteral("shown")); }
    void OnHideFrame() override { log.append(QStringLiteral("hide")); }
    QStringList log;
    int plus = 0;
};

// IPersistentFrame needs no methods here and acts as a mark: the form does not hand such a screen
// to the releaser, so whoever keeps it must delete it.
class TKeptFr : public TServicesFr, public IPersistentFrame
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// Secured in the registry's table: needs the right of its class name.
class TInventurFr : public TServicesFr, public IInitScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Empty because the tests only ask whether the screen may be opened.
    void Init() override {}
};

} // namespace

class tst_NewLoginF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The registry is a single shared instance, so one registration serves the worlds of all
        // tests.
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.Register<TMainFrameFr>();
        registry.Register<TArtikelInfoFr>();
        registry.Register<TKeptFr>();
        // Registered with its own screen constant. The other three go without one and open with no
        // right granted.
        registry.Register<TInventurFr>(kInventurScreen);
    }

    // The main frame lands on page 2, a screen opened from it on page 3; back removes page 3
    // and the main frame's header comes back without the back button.
    void openingPushesAPageAndBackPopsIt()
    {
        ShellWorld w;
        // The login and new-connection pages exist from the start, so the first opened screen gets
        // index 2.
        QCOMPARE(w.form->PageCount(), 2);
        QCOMPARE(w.form->ActivePage(), int(TNewLoginF::kLoginPage));
        // isHidden() is asked instead of isVisible(), which would also be false whenever the
        // window itself is not shown.
        QVERIFY(w.form->BackButton()->isHidden());
        TServicesFr *main = w.OpenMainFrame();
        QVERIFY(main);
        QCOMPARE(w.form->ActivePage(), 2);
        QVERIFY(w.form->BackButton()->isHidden());
        QPointer<TArtikelInfoFr> info = qobject_cast<TArtikelInfoFr *>(
                w.form->OpenFrame(QStringLiteral("TArtikelInfoFr"), [](TServicesFr *f) {
                    static_cast<TArtikelInfoFr *>(f)->log.append("init");
                }));
        QVERIFY(info);
        QCOMPARE(w.form->PageCount(), 4);
        QCOMPARE(w.form->ActivePage(), 3);
        QCOMPARE(w.form->CurrentFrame(), info.data());
        // The callback given to OpenFrame() runs after OnShownFrame(), so that hook cannot rely on
        // anything the callback sets.
        QCOMPARE(info->log, QStringList({"shown", "init"}));
        QVERIFY(!w.form->BackButton()->isHidden());
        QVERIFY(!w.form->AddButton()->isHidden());
        QVERIFY(info->StartBegin > 0 && info->StartEnd >= info->StartBegin);
        w.form->AddButton()->click();
        QCOMPARE(info->plus, 1);

        w.form->BackButton()->click();
        QCOMPARE(w.form->ActivePage(), 2);
        QCOMPARE(w.form->CurrentFrame(), main);
        QVERIFY(w.form->BackButton()->isHidden());
        QVERIFY(w.form->AddButton()->isHidden());
        // The page is removed by a deferred delete, which needs this push as no event loop is
        // running. The count then falls from 4 to 3, while the screen itself lives on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w.form->PageCount(), 3);
        QVERIFY(info); // waits in the releaser
        w.Release();
        QVERIFY(!info);
    }

    // A screen shown from the new-connection page lands after the login page and returns there.
    void aScreenFromTheNewConnectionPageReturnsToTheLoginPage()
    {
        ShellWorld w;
        // Page 2 is the next free one here too, but closing leads to the login page, not back to
        // the page that was active before.
        w.form->SetActivePage(TNewLoginF::kNewConnectionPage);
        w.form->OpenFrame(QStringLiteral("TArtikelInfoFr"));
        QCOMPARE(w.form->ActivePage(), 2);
        w.form->CloseFree();
        QCOMPARE(w.form->ActivePage(), int(TNewLoginF::kLoginPage));
    }

    void aScreenWithoutRightShowsTheNoAccessMessage()
    {
        ShellWorld w;
        w.OpenMainFrame();
        // Without the right, OpenFrame() returns null and adds no page, so the count stays at 3.
        QVERIFY(!w.form->OpenFrame(QStringLiteral("TInventurFr")));
        QCOMPARE(w.form->PageCount(), 3);
        QCOMPARE(w.form->GetDialog()->Text(),
                 QStringLiteral("Keine Berechtigung für 'TInventurFr'."));
        QCOMPARE(w.form->GetDialog()->Caption(), QStringLiteral("Info"));
        // The new right counts at once; the main frame need not be reopened.
        w.rights.LoadAccessRights({QStringLiteral("TInventurFr")});
        QVERIFY(w.form->OpenFrame(QStringLiteral("TInventurFr")));
        QCOMPARE(w.form->PageCount(), 4);
    }

    void rootAndCurrentFrame()
    {
        ShellWorld w;
        // Before a main frame exists, the placeholder on the login page counts as root.
        QVERIFY(qobject_cast<TLoginPlaceholderFr *>(w.form->RootFrame()));
        TServicesFr *main = w.OpenMainFrame();
        QCOMPARE(w.form->RootFrame(), main);
        TServicesFr *first = w.form->OpenFrame(QStringLiteral("TArtikelInfoFr"));
        w.form->OpenFrame(QStringLiteral("TArtikelInfoFr"));
        // With a main frame, the root is the screen directly above it: of the screens on pages 3
        // and 4 it is the one on 3, though 4 is current.
        QCOMPARE(w.form->RootFrame(), first);
        TServicesFr *root = w.form->OpenRootFrame(QStringLiteral("TArtikelInfoFr"));
        // The new root replaces both screens, so 5 pages become 4.
        QCOMPARE(w.form->PageCount(), 4);
        QCOMPARE(w.form->RootFrame(), root);
        // Closes the main frame too, leaving the two initial pages.
        w.form->CloseAll();
        QCOMPARE(w.form->PageCount(), 2);
        QVERIFY(qobject_cast<TLoginPlaceholderFr *>(w.form->CurrentFrame()));
        w.Release();
    }

    // Reusing the page after the current one hands its old screen to the releaser; it is not
    // freed while its results may still arrive, and the active page stays where it was.
    void reusingAPageReleasesTheOldScreenLater()
    {
        ShellWorld w;
        w.OpenMainFrame();
        QPointer<TServicesFr> old = w.form->OpenFrame(QStringLiteral("TArtikelInfoFr"));
        // Makes the main frame active without a back step, so page 3 still holds the old screen
        // when the next one is opened.
        w.form->SetActivePage(2);
        w.form->OpenFrame(QStringLiteral("TArtikelInfoFr"));
        QCOMPARE(w.form->ActivePage(), 3);
        QCOMPARE(w.form->PageCount(), 4);
        QVERIFY(old);
        // Without a parent, the screen cannot be deleted along with its former page.
        QVERIFY(old->parent() == nullptr);
        QCOMPARE(w.releaser.WaitingCount(), 1);
        w.Release();
        QVERIFY(!old);
    }

    void aPersistentScreenSurvivesTheBackStep()
    {
        ShellWorld w;
        w.OpenMainFrame();
        QPointer<TServicesFr> kept = w.form->OpenFrame(QStringLiteral("TKeptFr"));
        w.form->BBackClick();
        w.Release();
        QVERIFY(kept);
        // Shows the existing object again, without a new one being created.
        w.form->ShowFrame(kept);
        QCOMPARE(w.form->CurrentFrame(), kept.data());
        w.form->BBackClick();
        // Deleted only after the back step, when the form no longer shows it.
        delete kept.data();
    }

    void busyListAndCover()
    {
        ShellWorld w;
        w.form->AddWork(QStringLiteral("__geoloc"));
        // This name is kept in the list but alone raises neither indicator nor cover.
        QVERIFY(!w.form->IndicatorVisible());
        QVERIFY(!w.form->CoverVisible());
        w.form->AddWork(QStringLiteral("loading"));
        QVERIFY(w.form->IndicatorVisible());
        QVERIFY(w.form->CoverVisible());
        // Switching the cover off leaves the indicator on, and the work goes on being listed.
        w.form->SetCoverEnabled(false);
        QVERIFY(!w.form->CoverVisible());
        QVERIFY(w.form->IndicatorVisible());
        w.form->SetCoverEnabled(true);
        w.form->ShowWorkNames();
        // The dialog lists the quiet name as well, one name per line in the order they were added.
        QCOMPARE(w.form->GetDialog()->Text(), QStringLiteral("__geoloc\nloading"));
        w.form->RemoveWork(QStringLiteral("loading"));
        QVERIFY(!w.form->IndicatorVisible());
        QVERIFY(!w.form->CoverVisible());
        // Needed although nothing is visible any more: the name would otherwise stay in the shared
        // list for the next form.
        w.form->RemoveWork(QStringLiteral("__geoloc"));
        QVERIFY(TNewLoginF::WorkNames().isEmpty());
    }
};

VELKORA_TEST_MAIN(tst_NewLoginF)
#include "tst_NewLoginF.moc"
