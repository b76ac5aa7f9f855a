/*
 * Tests the rules that turn the interfaces a screen implements into behaviour around it: header
 * buttons, the back step, keeping or freeing a closed screen, secrets, diagnostics, and walks up
 * to panels and ancestors. Small classes implement different mixes of interfaces, several of them
 * recording the calls they get, and the tests pass them to the free functions of CapabilityRules
 * and compare records, return values and widget state. Tests that need a main form, dialog or
 * releaser build a ScreenWorld and fire its timers by hand, so deferred work runs at a known
 * point.
 */
#include "ScreenWorld.h"

#include "gui/framework/CapabilityRules.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "support/TestMain.h"

#include <QPushButton>

using namespace CapabilityRules;

namespace {

// A plain screen: none of the capabilities.
class TPlainFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// A search screen with all three header buttons.
class TSearchFr : public TServicesFr,
                  public IHasPlusButton,
                  public IHasEditButton,
                  public ISpecialButton
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // These handlers append to one shared list, so a test can check the order of the presses as
    // well as their arrival.
    void PlusClicked() override { calls << "plus"; }
    void EditButtonClicked() override { calls << "edit"; }
    void SpecButtClicked(QAbstractButton *) override { calls << "special"; }
    // The label doubles as a marker: a button that reads "Scan" has been through this method.
    void InitSpecButt(QAbstractButton *button) override { button->setText("Scan"); }
    QStringList calls;
};

// Neither interface needs an override here, so inheriting them is all the rules have to go by.
class TRootFr : public TServicesFr, public IMainFrame, public IPersistentMenu
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

class TLoginFr : public TServicesFr, public IHideMainMenuButton
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

class TOptionsFr : public TServicesFr, public IPersistentFrame, public ISecrets
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void ToggleSecrets(bool value) override { secrets << value; }
    QList<bool> secrets;
};

// An embedded frame with its own answer to the back button.
class TBackFr : public QWidget, public IHandleBackButton
{
public:
    TBackFr(bool handled, bool close, QWidget *parent)
        : QWidget(parent)
        , fhandled(handled)
        , fclose(close)
    {}
    // Gives the answer fixed at construction and counts the question, so a test sees both what was
    // answered and how often this frame was asked.
    void BackButtonClicked(bool &handled, bool &closeMe) override
    {
        ++asked;
        handled = fhandled;
        closeMe = fclose;
    }
    int asked = 0;

private:
    bool fhandled;
    bool fclose;
};

class TPanel : public QWidget, public IPopPanel
{
public:
    using QWidget::QWidget;
};

// A chain of embedded frames leading up to a manager.
class TManager : public QObject
{
};
// One link of an ancestor chain. It does not own next, which may be another carrier, the manager
// or null, so a test can also build circular and broken chains.
class TCarrier : public QObject, public IAncestorCarrier
{
public:
    QObject *next = nullptr;
    QObject *GetAncestor() override { return next; }
};

class TRestLogFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// Counts its info calls, to tell a screen that answers the diagnostics option itself from one that
// gets a dialog.
class TInfoFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void InfoClicked() override { ++infos; }
    int infos = 0;
};

} // namespace

class tst_CapabilityRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The identities are compared as literal text, so changing one in its header fails here even
    // if all the code still compiles.
    void interfacesCarryTheirIdentities()
    {
        QCOMPARE(QString::fromLatin1(IHasPlusButton::IID),
                 QStringLiteral("{E0CB9015-714C-4706-898A-BEB317092A87}"));
        QCOMPARE(QString::fromLatin1(IHandleBackButton::IID),
                 QStringLiteral("{DACFED5D-4825-449D-99DC-0AD7068DC94C}"));
        QCOMPARE(QString::fromLatin1(IPopupInfoProvider::IID),
                 QStringLiteral("{EA954324-FFC3-46DA-90E2-07C845E3189B}"));
    }

    // Each row names a screen class, a tab number and the expected header as six characters. The
    // fourth character is a fixed dash, so "PES-MB" means that all five buttons show and "----M-"
    // that only the main menu button does.
    void headerButtonsFollowTheShownScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("visible"); // plus, edit, special, main menu, back
        QTest::newRow("plain screen") << "plain" << 3 << "----MB";
        QTest::newRow("search screen") << "search" << 3 << "PES-MB";
        // The tab number affects only the menu and back buttons: the same search screen keeps P, E
        // and S on tab 1 but loses M and B.
        QTest::newRow("search screen on the second tab") << "search" << 1 << "PES---";
        QTest::newRow("main frame") << "root" << 2 << "----M-";
        QTest::newRow("login frame") << "login" << 4 << "-----B";
    }
    void headerButtonsFollowTheShownScreen()
    {
        QFETCH(QString, screen);
        QFETCH(int, tab);
        QFETCH(QString, visible);
        QWidget header;
        // Declared after their parent, the buttons are destroyed before it, so the header never
        // tries to delete objects that live on the stack.
        QPushButton plus(&header), edit(&header), special(&header), menu(&header), back(&header);
        // Five pointers of one type are filled in by position, so a swapped pair would still
        // compile.
        const THeader buttons{&plus, &edit, &special, &menu, &back};
        // A child widget counts as visible only while its parent is shown; without this,
        // isVisible() would be false for each button.
        header.show();
        // A screen with every button first: the next one must hide what it does not offer.
        TSearchFr previous;
        ApplyHeader(&previous, 3, buttons);

        std::unique_ptr<TServicesFr> frame;
        if (screen == "plain")
            frame = std::make_unique<TPlainFr>();
        else if (screen == "search")
            frame = std::make_unique<TSearchFr>();
        else if (screen == "root")
            frame = std::make_unique<TRootFr>();
        else
            frame = std::make_unique<TLoginFr>();
        // The previous screen has already labelled this button. Clearing the text shows whether
        // the second ApplyHeader calls InitSpecButt again, which it may do for the search screen
        // only.
        special.setText(QString());
        ApplyHeader(frame.get(), tab, buttons);
        const QString shown = QString(plus.isVisible() ? "P" : "-") + (edit.isVisible() ? "E" : "-")
                              + (special.isVisible() ? "S" : "-") + "-"
                              + (menu.isVisible() ? "M" : "-") + (back.isVisible() ? "B" : "-");
        QCOMPARE(shown, visible);
        QCOMPARE(special.text().isEmpty(), screen != "search");
    }

    // The press functions return whether the screen offers the matching interface: true after
    // passing the press on, false for a plain screen, where nothing is called.
    void headerPressesReachTheScreen()
    {
        TSearchFr search;
        TPlainFr plain;
        QPushButton special;
        QVERIFY(PressPlus(&search));
        QVERIFY(PressEdit(&search));
        QVERIFY(PressSpecial(&search, &special));
        QCOMPARE(search.calls, QStringList({"plus", "edit", "special"}));
        QVERIFY(!PressPlus(&plain));
        QVERIFY(!PressEdit(&plain));
        QVERIFY(!PressSpecial(&plain, &special));
    }

    void backButtonAsksEveryHandlerTwoLevelsDeep_data()
    {
        QTest::addColumn<bool>("firstHandled");
        QTest::addColumn<bool>("firstClose");
        QTest::addColumn<bool>("secondHandled");
        QTest::addColumn<bool>("secondClose");
        QTest::addColumn<int>("step");
        // With neither flag set by any handler, the screen's own back step remains.
        QTest::newRow("nobody handles")
                << false << false << false << false << int(TBackStep::OwnBackStep);
        QTest::newRow("one handles") << true << false << false << false << int(TBackStep::Nothing);
        // Closing outranks handling: the flags of both handlers are combined, so a handled answer
        // from the second does not cancel the first one's wish to close.
        QTest::newRow("one asks to close, the other handles")
                << false << true << true << false << int(TBackStep::CloseScreen);
        QTest::newRow("close without handling closes once")
                << false << true << false << false << int(TBackStep::CloseScreen);
    }
    // Builds tab, then screen, then first and second, then deep below first. The screen is level
    // one and the two handlers are level two, which is where the search has to end.
    void backButtonAsksEveryHandlerTwoLevelsDeep()
    {
        QFETCH(bool, firstHandled);
        QFETCH(bool, firstClose);
        QFETCH(bool, secondHandled);
        QFETCH(bool, secondClose);
        QFETCH(int, step);
        QWidget tab;
        // The widgets below the tab are heap objects owned through their parents and go away with
        // it.
        auto *screen = new TPlainFr(&tab);
        auto *first = new TBackFr(firstHandled, firstClose, screen);
        auto *second = new TBackFr(secondHandled, secondClose, screen);
        // Deeper than the screen's children is not asked.
        auto *deep = new TBackFr(true, true, first);
        const TBackAnswer answer = AskBackHandlers(&tab);
        QCOMPARE(answer.asked, 2);
        // Both handlers are asked in each row, also in the one where the first has already
        // reported the press as handled.
        QCOMPARE(first->asked, 1);
        QCOMPARE(second->asked, 1);
        QCOMPARE(deep->asked, 0);
        QCOMPARE(int(DecideBackStep(answer)), step);
    }

    // A screen persists either by implementing IPersistentFrame or by its avoid-destroy flag. The
    // QPointers become null on deletion, which separates the detached screens from the freed one.
    void persistentScreensAreOnlyDetached()
    {
        ScreenWorld world;
        QPointer<TOptionsFr> kept = new TOptionsFr(&world.mainForm);
        QPointer<TPlainFr> avoided = new TPlainFr(&world.mainForm);
        avoided->SetAvoidDestroy(true);
        QPointer<TPlainFr> freed = new TPlainFr(&world.mainForm);
        QVERIFY(Persists(kept));
        QVERIFY(Persists(avoided));
        QVERIFY(!Persists(freed));
        // The casts give the list a single element type, as the three pointers come from two
        // different classes.
        for (TServicesFr *screen :
             {static_cast<TServicesFr *>(kept.data()), static_cast<TServicesFr *>(avoided.data()),
              static_cast<TServicesFr *>(freed.data())})
            ReleaseScreen(screen);
        QCOMPARE(world.mainForm.prevTabs, 3);
        // All three screens left their tab, but only the one that does not persist was handed to
        // the releaser.
        QCOMPARE(world.releaser.WaitingCount(), 1);
        world.threadDM.timerXCallTimer();
        world.releaser.Timer1Timer();
        QVERIFY(!freed);
        QVERIFY(kept && kept->parent() == nullptr);
        QVERIFY(avoided && avoided->parent() == nullptr);
        // Detached screens have no parent left to delete them, so the test does it.
        delete kept.data();
        delete avoided.data();
    }

    void markersOfTheMainFrame()
    {
        TRootFr root;
        TPlainFr plain;
        QVERIFY(IsMainFrame(&root));
        QVERIFY(KeepsSideMenu(&root));
        QVERIFY(!IsMainFrame(&plain));
        QVERIFY(!KeepsSideMenu(&plain));
    }

    // Three screens are counted, one of them nested inside another screen, so the search goes
    // deeper than the direct children of the main form.
    void secretsReachEveryScreenThatShowsThem()
    {
        ScreenWorld world;
        auto *first = new TOptionsFr(&world.mainForm);
        auto *nested = new TOptionsFr(new TPlainFr(&world.mainForm));
        QPointer<TOptionsFr> gone = new TOptionsFr(&world.mainForm);
        QCOMPARE(ToggleSecrets(&world.mainForm, false), 3);
        // Deferred: nothing happens inside the click.
        QVERIFY(first->secrets.isEmpty());
        // Deletes a screen between the queueing and the run: its queued call must be dropped
        // without touching the freed object.
        delete gone.data();
        // Three ticks give each of the three queued calls a turn even if a tick runs only one. The
        // lists must then hold exactly one value, so no call runs twice.
        for (int tick = 0; tick < 3; ++tick)
            world.threadDM.timerXCallTimer();
        QCOMPARE(first->secrets, QList<bool>{false});
        QCOMPARE(nested->secrets, QList<bool>{false});
    }

    // A screen with its own InfoClicked gets that call, while a TRestLogFr, which differs from a
    // plain screen only in its type, leads to the "Already here" dialog.
    void diagnosticsOption()
    {
        ScreenWorld world;
        TInfoFr screen(&world.mainForm);
        DiagnosticsClicked(&screen);
        QCOMPARE(screen.infos, 1);
        TRestLogFr log(&world.mainForm);
        DiagnosticsClicked(&log);
        QVERIFY(world.Dialog()->isVisible());
        QCOMPARE(world.Dialog()->Text(), QStringLiteral("Already here"));
        QCOMPARE(world.Dialog()->Caption(), QStringLiteral("Info"));
    }

    // The search for a panel begins at the parent: from field it finds inner, from inner it finds
    // outer and not inner itself, and from outer, which has no parent, it finds null.
    void walksToPanelsAndAncestors()
    {
        TPanel outer;
        TPanel inner(&outer);
        QWidget field(&inner);
        QCOMPARE(ClosestPopPanel(&field), &inner);
        QCOMPARE(ClosestPopPanel(&inner), &outer);
        QVERIFY(ClosestPopPanel(&outer) == nullptr);

        TManager manager;
        TCarrier a, b;
        a.next = &b;
        b.next = &manager;
        QCOMPARE(FindAncestor<TManager>(&a), &manager);
        // A chain that runs in a circle or breaks off finds nothing.
        b.next = &a;
        QVERIFY(FindAncestor<TManager>(&a) == nullptr);
        b.next = nullptr;
        QVERIFY(FindAncestor<TManager>(&a) == nullptr);
    }
};

// The moc include after the main macro is needed because the Q_OBJECT classes are declared in a
// source file; without it their meta-object code would be missing at link time.
VELKORA_TEST_MAIN(tst_CapabilityRules)
#include "tst_CapabilityRules.moc"
