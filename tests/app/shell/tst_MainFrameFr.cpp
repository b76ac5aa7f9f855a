/*
 * Runs the main frame inside a logged-in shell against the reference server and checks what a user
 * sees there and what reaches the server, the settings and the area screens. One server and one
 * set of registered screens serve the whole run, while init() gives each test its own app folder
 * and its own ShellWorld. A test usually sets rights, wishes or settings first, then opens the
 * main frame, because the options and global properties are read while it is created. Taps are
 * played by emitting ItemClicked, and deferred work moves on when the test ticks the queue,
 * through Release() or timerXCallTimer(). Results are read from the form, from AreaLog() and from
 * the server's log.
 */
#include "AreaScreens.h"
#include "app/shell/TetheringModule.h"
#include "doors/logistics/PickupIndicator.h"
#include "framework/HelperDebug.h"
#include "gui/blocks/lists/ImageListFr.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/Style.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "services/ConnectionManager.h"
#include "services/TempAppFolder.h"
#include "shared/CommonDSShared.h"
#include "support/TestMain.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// A screen that shows margins, and one nested in another screen.
class TSecretsFr : public TAreaFr, public ISecrets
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
    // Keeps the values in order, so a test can tell a missed call from a repeated one: two taps
    // must leave exactly {true, false}.
    void ToggleSecrets(bool Value) override { shown.append(Value); }
    QList<bool> shown;
};

// The call-duration log, told which calls it shows.
class TRestLogFr : public TAreaFr, public ICallLogScreen
{
    Q_OBJECT

public:
    using TAreaFr::Init;
    using TAreaFr::TAreaFr;
    // Declaring this overload would hide the inherited Init(), which is why the using line above
    // brings it back. Of the arguments, just the number of calls is kept.
    void Init(double, double, const std::vector<TCallDuration> &dur) override
    {
        calls = int(dur.size());
    }
    // -1 means Init was not called with durations, which differs from 0 for an empty list.
    int calls = -1;
};

// Tethering with two other devices found.
class TTwoPeers : public ITetheringModule
{
public:
    bool Enabled() const override { return enabled; }
    // Succeeds at once and leaves the message argument untouched. From then on Enabled() answers
    // true, which decides whether the option searches or shows the picker.
    bool Enable(QString &) override
    {
        enabled = true;
        return true;
    }
    bool HasSecret() const override { return true; }
    void SetSecret(const QString &) override {}
    // Counts the search but reports no result. The test plays the find itself by calling
    // OnAppConnected().
    void AutoConnect() override { ++searches; }
    void EndAutoConnect() override {}
    QList<TProfile> RemoteProfiles() const override
    {
        // The order matters, because selections are indexes into this list: 0 is "Kasse 2" and 1
        // is "Lager-Tablet".
        return {{"Kasse 2", "Verkauf"}, {"Lager-Tablet", "Lager"}};
    }
    void ConnectProfile(int) override {}
    // Follows the selection, so tethering counts as required once at least one device has been
    // confirmed.
    bool TetheringRequired() const override { return !selected.isEmpty(); }
    QList<int> GetSelectedIndexes() const override { return selected; }
    void SetSelectedProfiles(const QList<int> &indexes) override { selected = indexes; }

    bool enabled = false;
    int searches = 0;
    QList<int> selected;
};

// The main frame of a logged-in user against the reference server: its side options, the
// global properties, the margin switch, the pick-up poll, the QR code and shelf options and the
// class-level entries that open a root screen.
Q_DECLARE_METATYPE(std::function<void()>)

class tst_MainFrameFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void sideOptionsInOrder_data();
    void sideOptionsInOrder();
    void optionsLeaveOutScreensNoAreaRegisters_data();
    void optionsLeaveOutScreensNoAreaRegisters();
    void globalPropertiesAtCreation_data();
    void globalPropertiesAtCreation();
    void marginOptionNeedsThePurchasePriceWish();
    void marginOptionReachesEverySecretsScreen();
    void marginAndKeyboardChoicesSurviveARestart();
    void pickupPollPaintsTheTopBarAndStopsWhenTold();
    void pickupAnswerFollowsTheBranch_data();
    void pickupAnswerFollowsTheBranch();
    void logoutGivesTheHeaderItsOwnColourBack();
    void keyedOptionsOnceAfterANewLogin();
    void qrCodeShowsTheServersPicture();
    void closedMenuLeavesAWayBackIntoIt();
    void shelfArticleOpensTheArticleCard();
    void themeOptionOpensTheRealThemeScreen();
    void classEntriesOpenTheirRoot_data();
    void classEntriesOpenTheirRoot();
    void versionTextNamesTheAppVersionTwice();
    void debugOpensTheCallLogOnce();
    void tetheringSearchesThenOffersTheDevicesFound();

private:
    // Reads the panel afresh at each call, so the result shows the options as they stand at that
    // moment.
    QStringList Options() { return Texts(fworld->form->GetMainOptions()->LBMainOptions); }
    QListWidgetItem *Option(const QString &text);

    // Members are destroyed in reverse order, so the server goes last. ShellWorld holds a
    // reference to it and must not outlive it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<ShellWorld> fworld;
};

void tst_MainFrameFr::initTestCase()
{
    // The registry is one instance for the whole process, so the screens are registered once here.
    // A test that takes one out has to put it back.
    fserver = std::make_unique<TRefServer>();
    RegisterShellScreens();
    RegisterAreaScreens();
    // Registered without a screen entry, so the margin test opens it by its class name.
    TScreenRegistry::Instance().Register<TSecretsFr>();
    TScreenRegistry::Instance().Register<TRestLogFr>(kCallLogScreen);
}

void tst_MainFrameFr::init()
{
    // The folder comes before the world and stays until the world is gone. The restart test relies
    // on this when it replaces the world and keeps the folder.
    fhome = std::make_unique<TempAppFolder>();
    fworld = std::make_unique<ShellWorld>(*fserver);
}

void tst_MainFrameFr::cleanup()
{
    // Taken down in the opposite order to init(). Clearing the faults keeps an injected answer
    // that was not used up from reaching the next test.
    fworld.reset();
    fhome.reset();
    fserver->ClearFaults();
}

QListWidgetItem *tst_MainFrameFr::Option(const QString &text)
{
    // The whole text must match, including the trailing blank some options carry: "Tastatur
    // anzeigen" without it finds nothing. Returns null when no row matches and the first row when
    // several do.
    const auto found
            = fworld->form->GetMainOptions()->LBMainOptions->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void tst_MainFrameFr::sideOptionsInOrder_data()
{
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("options");
    // The list is compared as a whole, so order, leading dashes and trailing blanks all count.
    const QStringList debug{"Version",
                            "Theme",
                            "Debug",
                            "Roh.,DB anzeigen ",
                            "Tethering",
                            "- Synchronisieren mit Tethering",
                            "- Artikel speichern",
                            "Tastatur anzeigen ",
                            "QR-Code Login",
                            "VShelf Artikel anzeigen"};
    QStringList normal = debug;
    normal.removeOne("Debug");
    QTest::newRow("normal") << false << normal;
    // "Debug" exists only in a developer build, not in a release build under a debugger.
    QTest::newRow("debug") << true << (THelperDebug::kDeveloperBuild ? debug : normal);
}

void tst_MainFrameFr::sideOptionsInOrder()
{
    QFETCH(bool, debug);
    QFETCH(QStringList, options);
    // The settings' hook reads this member when it is asked, so it has to be set before the main
    // frame builds its options.
    fworld->debug = debug;
    QVERIFY(fworld->OpenMainFrame());
    QCOMPARE(Options(), options);
    // The menu lies in the open drawer beside the main frame.
    QVERIFY(fworld->form->MenuShown());
    QVERIFY(fworld->form->SideMenuContent()->findChild<TMainMenuFr *>());
    // The drawer's button is the way to the options panel.
    auto *optionsButton = fworld->form->SideMenuContent()->findChild<QPushButton *>("BOptions");
    QVERIFY(optionsButton);
    optionsButton->click();
    QVERIFY(fworld->form->MainOptionsShown());
    // The data tag keeps the pictures of the rows apart: mainframe-options-normal and
    // mainframe-options-debug. Nothing is written unless the folder variable is set.
    fworld->Grab(QStringLiteral("mainframe-options-") + QTest::currentDataTag());
}

using TRegistration = std::function<void()>;

void tst_MainFrameFr::optionsLeaveOutScreensNoAreaRegisters_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("option");
    // Each row brings its own way to register the screen again, because the class is a template
    // argument and cannot be found from the name in "target".
    QTest::addColumn<TRegistration>("registerAgain");
    QTest::newRow("virtual shelf without the article card")
            << kArtikelDetailScreen.ClassName() << "VShelf Artikel anzeigen" << TRegistration([] {
                   TScreenRegistry::Instance().Register<TArtikelDetailNewFr>(kArtikelDetailScreen);
               });
    QTest::newRow("login code without the picture viewer")
            << kImagePreviewScreen.ClassName() << "QR-Code Login" << TRegistration([] {
                   TScreenRegistry::Instance().Register<TImagePreviewFr>(kImagePreviewScreen);
               });
}

// An option whose screen no area registers is not offered; the others stay in their order.
void tst_MainFrameFr::optionsLeaveOutScreensNoAreaRegisters()
{
    QFETCH(QString, target);
    QFETCH(QString, option);
    QFETCH(TRegistration, registerAgain);
    // Has to happen before the frame opens, since the options are chosen then.
    TScreenRegistry::Instance().Unregister(target);
    const bool opened = fworld->OpenMainFrame();
    QStringList expected{"Version",
                         "Theme",
                         "Roh.,DB anzeigen ",
                         "Tethering",
                         "- Synchronisieren mit Tethering",
                         "- Artikel speichern",
                         "Tastatur anzeigen ",
                         "QR-Code Login",
                         "VShelf Artikel anzeigen"};
    // With "QR-Code Login" as the option, eight of the nine texts stay, in the same order.
    expected.removeOne(option);
    const QStringList options = Options();
    // Must be asked while the screen is still unregistered. Afterwards an entry leading to it
    // would have a target again and go unnoticed.
    const QStringList nowhere = ScreenEntries::ShownEntriesLeadingNowhere(fworld->form);
    // Comes before the first check because a failing QVERIFY or QCOMPARE returns from the function
    // at once. The registry would then lack the screen in the tests that follow, so the results
    // are first gathered in locals.
    registerAgain();
    QVERIFY(opened);
    QCOMPARE(options, expected);
    QVERIFY(nowhere.isEmpty());
}

void tst_MainFrameFr::globalPropertiesAtCreation_data()
{
    QTest::addColumn<QString>("webshop"); // "-" : the profile has no such key
    QTest::addColumn<int>("expected");
    // Only the first row holds a number. The others show that an empty, unreadable or absent value
    // becomes 0.
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("missing") << "-" << 0;
}

void tst_MainFrameFr::globalPropertiesAtCreation()
{
    QFETCH(QString, webshop);
    QFETCH(int, expected);
    // The profile is created and made the last connection before the frame opens, as the webshop
    // number is read from it during creation.
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      TConnectionData{.webservice = fserver->Address()});
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    // Keeps "missing" apart from "empty": with "-" the key is not written at all, with "" it is
    // written with an empty value.
    if (webshop != QLatin1String("-"))
        TConnectionManager::SetConnectionSetting(QStringLiteral("Laden"), QStringLiteral("webshop"),
                                                 webshop);
    // Set to true so that the property and the check mark below must come from the stored setting.
    // The other switches checked here are expected at fixed values.
    fworld->settings->SetShowKeyboard(true);
    QVERIFY(fworld->OpenMainFrame());

    TNewLoginF *form = fworld->form;
    QCOMPARE(form->GetGlobalProperty("webshop"), QVariant(expected));
    QCOMPARE(form->GetGlobalProperty("gridstandardview"), QVariant(true));
    QCOMPARE(form->GetGlobalProperty("chartsvisibility"), QVariant(false));
    QCOMPARE(form->GetGlobalProperty("chartsorderbybrutto"), QVariant(false));
    QCOMPARE(form->GetGlobalProperty("showauslist"), QVariant(false));
    QCOMPARE(form->GetGlobalProperty("showauslauf"), QVariant(false));
    QCOMPARE(form->GetGlobalProperty("tetheringsynchron"), QVariant(false));
    QCOMPARE(form->GetGlobalProperty("tetheringsaveartikel"), QVariant(false));
    QCOMPARE(form->GetGlobalProperty("showkeyboard"), QVariant(true));
    QCOMPARE(Option("Tastatur anzeigen ")->data(TMainOptionsFr::kItemAccessoryRole).toInt(),
             int(TListBoxItemAccessory::Checkmark));
}

// anna's common information does not wish purchase prices to be seen.
void tst_MainFrameFr::marginOptionNeedsThePurchasePriceWish()
{
    // The stored choice is on, so the disabled option and the false property below can only come
    // from the user's missing wish.
    fworld->settings->SetRohDBVisible(true);
    QVERIFY(fworld->OpenMainFrame());
    QListWidgetItem *secrets = Option("Roh.,DB anzeigen ");
    QVERIFY(!(secrets->flags() & Qt::ItemIsEnabled));
    QCOMPARE(fworld->form->GetGlobalProperty("rohdbvisibility"), QVariant(false));
    QCOMPARE(secrets->data(TMainOptionsFr::kItemAccessoryRole).toInt(),
             int(TListBoxItemAccessory::None));
    // Emitting the signal bypasses the item's disabled flag. The handler itself must therefore
    // refuse the change.
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(secrets);
    QCOMPARE(fworld->form->GetGlobalProperty("rohdbvisibility"), QVariant(false));
}

void tst_MainFrameFr::marginOptionReachesEverySecretsScreen()
{
    // Starts from off, so the first tap must send true and the second false.
    fworld->settings->SetRohDBVisible(false);
    // Set in the session's common information before the frame opens, because the option's enabled
    // state is fixed by then.
    fworld->dm.GetCommonInfo()->EKSehenWunsch = TEKSehenWunsch::ekswSehen;
    fworld->Grant(AllMenuRights());
    QVERIFY(fworld->OpenMainFrame());
    auto *first = qobject_cast<TSecretsFr *>(fworld->form->OpenFrame("TSecretsFr"));
    auto *host = fworld->form->OpenFrame("TKundenSucheFr");
    QVERIFY(first && host);
    // Created directly as a child of the host instead of through the form. The switch must search
    // inside open screens to reach it.
    auto *nested = new TSecretsFr(host);
    QListWidgetItem *secrets = Option("Roh.,DB anzeigen ");
    QVERIFY(secrets->flags() & Qt::ItemIsEnabled);

    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(secrets);
    QVERIFY(first->shown.isEmpty()); // not before the click has returned
    // The queue has no timer of its own in this world, so these ticks are what delivers the
    // deferred switch to the screens.
    fworld->Release();
    fworld->Release();
    QCOMPARE(first->shown, QList<bool>{true});
    QCOMPARE(nested->shown, QList<bool>{true});
    QVERIFY(fworld->settings->RohDBVisible());

    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(secrets);
    fworld->Release();
    fworld->Release();
    // Exactly one entry per tap, in order. A screen told twice or left out would give a different
    // list.
    QCOMPARE(first->shown, (QList<bool>{true, false}));
    QCOMPARE(nested->shown, (QList<bool>{true, false}));
    QVERIFY(!fworld->settings->RohDBVisible());
    QCOMPARE(secrets->data(TMainOptionsFr::kItemAccessoryRole).toInt(),
             int(TListBoxItemAccessory::None));
}

// The two switches are stored when tapped; the next start of the program shows them as left.
// A fresh device shows margins (to a user who may see them) and no keyboard.
void tst_MainFrameFr::marginAndKeyboardChoicesSurviveARestart()
{
    QVERIFY(fworld->settings->RohDBVisible());
    QVERIFY(!fworld->settings->ShowKeyboard());
    fworld->dm.GetCommonInfo()->EKSehenWunsch = TEKSehenWunsch::ekswSehen;
    QVERIFY(fworld->OpenMainFrame());
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("Roh.,DB anzeigen "));
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("Tastatur anzeigen "));
    fworld->Release();

    // The old world has to be gone before the new one is made. Its destructor sets the global
    // ThreadDM and FrReleaserDM to null, and with a plain assignment that would happen after the
    // new world had set them.
    fworld.reset();
    fworld = std::make_unique<ShellWorld>(*fserver);
    QVERIFY(!fworld->settings->RohDBVisible());
    QVERIFY(fworld->settings->ShowKeyboard());
    // The new world logged in afresh with its own common information, so the wish is given again.
    // Without it the margin property would be false for that reason and prove nothing about the
    // stored choice.
    fworld->dm.GetCommonInfo()->EKSehenWunsch = TEKSehenWunsch::ekswSehen;
    QVERIFY(fworld->OpenMainFrame());
    QCOMPARE(fworld->form->GetGlobalProperty("rohdbvisibility"), QVariant(false));
    QCOMPARE(fworld->form->GetGlobalProperty("showkeyboard"), QVariant(true));
    QCOMPARE(Option("Tastatur anzeigen ")->data(TMainOptionsFr::kItemAccessoryRole).toInt(),
             int(TListBoxItemAccessory::Checkmark));
}

void tst_MainFrameFr::pickupPollPaintsTheTopBarAndStopsWhenTold()
{
    // The calls are counted below, so those of earlier tests must not be in the log.
    fserver->ClearLog();
    TMainFrameFr *frame = fworld->OpenMainFrame();
    QCOMPARE(frame->timerCheckabholungen->interval(), 10000);
    QVERIFY(frame->timerCheckabholungen->isActive());
    // Showing the frame checks once: a pick-up waits in anna's store 1/1.
    QVERIFY(QTest::qWaitFor([&] { return fworld->form->HeaderFill() == PickupIndicator::Ready(); },
                            10000));
    // One call only, made by showing the frame. The first tick of the timer is not due until ten
    // seconds later.
    QCOMPARE(fserver->LogOf("IsAbholungReady").size(), 1);
    fworld->Grab(QStringLiteral("mainframe-pickups"));

    // The timer drives the same check; a short interval stands in for the ten seconds.
    frame->timerCheckabholungen->setInterval(20);
    // Three means the check on showing plus at least two from the timer, so the timer repeats.
    QVERIFY(QTest::qWaitFor([&] { return fserver->LogOf("IsAbholungReady").size() >= 3; }, 10000));

    // The server answers: nothing ready, stop asking.
    frame->timerCheckabholungen->setInterval(10000);
    // Let the quick checks still on their way arrive first.
    QVERIFY(QTest::qWaitFor([&] { return !frame->ActionsRunning(); }, 10000));
    QCoreApplication::processEvents();
    // The fault answers a single call, so a quick check arriving late would use it up before the
    // call below. Both values of the answer are false: nothing is ready, and the device need not
    // ask again.
    fserver->AddFault(QJsonObject{{"class", "TLogistikMethodsDM"},
                                  {"method", "IsAbholungReady"},
                                  {"status", 200},
                                  {"body", "{\"result\":[false,false]}"},
                                  {"times", 1}});
    // Calls the timer's handler directly instead of waiting ten seconds.
    frame->timerCheckabholungenTimer();
    QVERIFY(QTest::qWaitFor([&] { return !frame->timerCheckabholungen->isActive(); }, 10000));
    QCOMPARE(fworld->form->HeaderFill(), PickupIndicator::NoneReady());
    fworld->Grab(QStringLiteral("mainframe-nopickups"));

    // Coming back to the main frame still checks once; the timer stays off.
    const int before = fserver->LogOf("IsAbholungReady").size();
    // Plays the return to the frame. The count taken before it tells this new check from the
    // earlier ones.
    frame->OnShownFrame();
    QVERIFY(QTest::qWaitFor([&] { return fserver->LogOf("IsAbholungReady").size() > before; },
                            10000));
    QVERIFY(!frame->timerCheckabholungen->isActive());
}

// Pick-ups wait in 1/1 only; branch 2 hands out none, so its devices may stop asking.
void tst_MainFrameFr::pickupAnswerFollowsTheBranch_data()
{
    QTest::addColumn<int>("filiale");
    QTest::addColumn<int>("lager");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("keepchecking");
    // The two answers are independent: 1/2 has nothing ready but goes on asking, while 2/1 has
    // nothing ready and stops.
    QTest::newRow("1/1 ready") << 1 << 1 << true << true;
    QTest::newRow("1/2 none ready") << 1 << 2 << false << true;
    QTest::newRow("2/1 no pick-ups") << 2 << 1 << false << false;
}

void tst_MainFrameFr::pickupAnswerFollowsTheBranch()
{
    QFETCH(int, filiale);
    QFETCH(int, lager);
    QFETCH(bool, ready);
    QFETCH(bool, keepchecking);
    fworld->dm.SetFiliale(TFilialeUndLagerRec::Of(filiale, lager));
    // Starts as the opposite of the expected value, so a call that leaves the argument alone
    // fails. For 1/1 it starts false and must come back true.
    bool keep = !keepchecking;
    QCOMPARE(ClientModule2->GetLogistikMethodsDMClient()->IsAbholungReady(keep), ready);
    QCOMPARE(keep, keepchecking);
}

// The pick-up colour belongs to the session: the login page after a logout has the header in
// the look's own colour again.
void tst_MainFrameFr::logoutGivesTheHeaderItsOwnColourBack()
{
    QVERIFY(fworld->OpenMainFrame());
    // Waits until the pick-up colour is really on the header, otherwise the logout would have
    // nothing to take back.
    QVERIFY(QTest::qWaitFor([&] { return fworld->form->HeaderFill() == PickupIndicator::Ready(); },
                            10000));
    // If both colours were equal, the last comparison would pass even without a reset.
    QVERIFY(PickupIndicator::Ready() != Style::Palette().topBar);
    fworld->form->DoLogout();
    fworld->Release();
    QCOMPARE(fworld->form->ActivePage(), int(TNewLoginF::kLoginPage));
    QCOMPARE(fworld->form->HeaderFill(), Style::Palette().topBar);
}

void tst_MainFrameFr::keyedOptionsOnceAfterANewLogin()
{
    QVERIFY(fworld->OpenMainFrame());
    fworld->form->DoLogout();
    fworld->Release();
    // Logging out must empty the panel, since the next login adds the options to the same form
    // again.
    QVERIFY(Options().isEmpty());
    QCOMPARE(fworld->form->ActivePage(), int(TNewLoginF::kLoginPage));
    QVERIFY(!fworld->form->MenuIsDrawer());

    // Same form and same data module, new session. Options or a menu left from the first one would
    // now show up twice.
    fworld->LogIn();
    QVERIFY(fworld->OpenMainFrame());
    fworld->Release();
    // Release() has also sent the pending deferred deletes, so a menu of the first session no
    // longer counts here.
    QCOMPARE(fworld->form->SideMenuContent()
                     ->findChildren<TMainMenuFr *>(Qt::FindDirectChildrenOnly)
                     .size(),
             1);
    QCOMPARE(Options().count("Roh.,DB anzeigen "), 1);
    QCOMPARE(Options().count("- Artikel speichern"), 1);
    QCOMPARE(Options().count("Version"), 1);
}

void tst_MainFrameFr::qrCodeShowsTheServersPicture()
{
    fserver->ClearLog();
    QVERIFY(fworld->OpenMainFrame());
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("QR-Code Login"));
    TImagePreviewFr *preview = nullptr;
    // The picture comes from the server, so the viewer opens later. Until then the cast gives null
    // for whichever other frame is current.
    QVERIFY(QTest::qWaitFor(
            [&] {
                preview = qobject_cast<TImagePreviewFr *>(fworld->form->CurrentFrame());
                return preview != nullptr;
            },
            10000));
    // The server's picture alone, at 200 x 200, without the strip of thumbnails.
    QCOMPARE(preview->ImgBig->pixmap().size(), QSize(200, 200));
    QVERIFY(preview->ImageListFr1->isHidden());
    // The password never shows in the server's log.
    const QString logged = QString::fromUtf8(
            QJsonDocument(fserver->LogOf("LoginQRCodePNG")).toJson(QJsonDocument::Compact));
    // This is the password ShellWorld logs in with by default, so it would be found if the call
    // had carried it in plain text.
    QVERIFY(!logged.contains("anna123"));

    // No picture: the server's explanation is shown instead.
    fserver->AddFault(QJsonObject{{"class", "TCommonMethodsDM"},
                                  {"method", "LoginQRCodePNG"},
                                  {"status", 200},
                                  {"body", "{\"result\":[\"QR-Login ist abgeschaltet\",\"\"]}"},
                                  {"times", 1}});
    // A QPointer turns null when the viewer is deleted. A plain pointer could by chance equal the
    // address of a later frame.
    const QPointer<TServicesFr> shown = preview;
    fworld->form->CloseFree();
    QVERIFY(QTest::qWaitFor([&] { return fworld->form->CurrentFrame() != shown; }, 10000));
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("QR-Code Login"));
    QVERIFY(QTest::qWaitFor(
            [&] {
                // The dialog is shown through the hand-driven queue, so the wait has to tick it.
                // Waiting alone would run into the time limit.
                fworld->threadDM.timerXCallTimer();
                return fworld->form->GetDialog()->Text() == "QR-Login ist abgeschaltet";
            },
            10000));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
    QVERIFY(!qobject_cast<TImagePreviewFr *>(fworld->form->CurrentFrame()));
}

// With the menu closed the frame is all that shows: it must say what to do and lead back.
void tst_MainFrameFr::closedMenuLeavesAWayBackIntoIt()
{
    QVERIFY(fworld->OpenMainFrame());
    fworld->form->show();
    fworld->form->HideMenu();
    QVERIFY(!fworld->form->MenuShown());
    auto *frame = qobject_cast<TMainFrameFr *>(fworld->form->CurrentFrame());
    QVERIFY(frame);
    auto *hint = frame->findChild<QLabel *>(QStringLiteral("LHomeHint"));
    // isVisible() is true only when the parents are shown as well, so this proves more than that
    // the label exists.
    QVERIFY(hint && hint->isVisible());
    auto *openMenu = frame->findChild<QPushButton *>(QStringLiteral("BMenuOeffnen"));
    QVERIFY(openMenu && openMenu->isVisible());
    openMenu->click();
    QVERIFY(fworld->form->MenuShown());
}

void tst_MainFrameFr::shelfArticleOpensTheArticleCard()
{
    fserver->ClearLog();
    QVERIFY(fworld->OpenMainFrame());
    // The side options are open when a user taps the entry; what it shows must not stay behind
    // them.
    fworld->form->ShowMainOptions();
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("VShelf Artikel anzeigen"));
    fworld->threadDM.timerXCallTimer();
    QVERIFY(!fworld->form->MainOptionsShown());
    QCOMPARE(fworld->form->GetDialog()->Text(), QStringLiteral("Keinen letztes VirtualShelf."));
    // Without a remembered shelf number the answer is given locally, and the server is not asked.
    QVERIFY(fserver->LogOf("TryGetLastVirtualShelfProduct").isEmpty());

    // A shelf that has shown nothing yet says so instead of leaving the tap without an answer.
    fworld->settings->SetLastVirtualShelfNr(2);
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("VShelf Artikel anzeigen"));
    QVERIFY(QTest::qWaitFor(
            [this] {
                return fworld->form->GetDialog()->Text().contains(
                        QStringLiteral("noch kein Artikel"));
            },
            10000));
    // The article card was not opened, as it would have logged its LoadArtikel call here.
    QVERIFY(AreaLog().isEmpty());

    fworld->settings->SetLastVirtualShelfNr(1);
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("VShelf Artikel anzeigen"));
    QVERIFY(QTest::qWaitFor([] { return !AreaLog().isEmpty(); }, 10000));
    // Which article the shelf showed last is the server's data, so the number is left open and
    // just 0 is ruled out below.
    QVERIFY(AreaLog().first().startsWith("TArtikelDetailNewFr.LoadArtikel("));
    QVERIFY(!AreaLog().first().contains("LoadArtikel(0)"));
}

// The theme screen is the options area's own, which takes nothing from its opener: opening it
// must neither fail nor leave it half placed.
void tst_MainFrameFr::themeOptionOpensTheRealThemeScreen()
{
    QVERIFY(fworld->OpenMainFrame());
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(Option("Theme"));
    fworld->threadDM.timerXCallTimer();
    TServicesFr *current = fworld->form->CurrentFrame();
    QVERIFY(current);
    QCOMPARE(current->metaObject()->className(), "TThemeFr");
    QVERIFY(current->isVisible());
    QVERIFY(!fworld->form->MainOptionsShown());
    QVERIFY(fworld->form->GetDialog()->isHidden());
}

void tst_MainFrameFr::classEntriesOpenTheirRoot_data()
{
    // The number picks the call in the switch below. "log" is the complete expected log, and
    // "detail" says whether the search was told to open its hit directly.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("detail");
    QTest::newRow("article") << 0 << QStringList{"TArtikelSucheFr.Init(\"4711\")"} << true;
    QTest::newRow("customer") << 1 << QStringList{"TKundenSucheFr.Init(\"42\")"} << true;
    QTest::newRow("workshop") << 2 << QStringList{"TWerkstattSucheFr.Init(\"7\")"} << true;
    QTest::newRow("document") << 3 << QStringList{"TInvoiceFr.InitFrom(900)"} << false;
    // Here the article number and the document kind arrive through the two-argument InitFrom,
    // unlike the row above with a document number alone.
    QTest::newRow("order with article")
            << 4 << QStringList{"TInvoiceFr.InitFrom(4711,Auftrag)"} << false;
}

void tst_MainFrameFr::classEntriesOpenTheirRoot()
{
    QFETCH(int, entry);
    QFETCH(QStringList, log);
    QFETCH(bool, detail);
    fworld->Grant(AllMenuRights());
    QVERIFY(fworld->OpenMainFrame());
    // Two screens are stacked on the main frame first, so the test can see that an entry replaces
    // them instead of opening on top.
    fworld->form->OpenFrame("TPreisCheckFr");
    fworld->form->OpenFrame("TInventurFr");
    // Drops whatever those two screens logged, so that the log holds just what the entry itself
    // caused.
    AreaLog().clear();
    switch (entry) {
    case 0:
        TMainFrameFr::OpenArtikelStamm("4711");
        break;
    case 1:
        TMainFrameFr::OpenKundenStamm(42);
        break;
    case 2:
        TMainFrameFr::OpenServiceAuftrag(7);
        break;
    case 3:
        TMainFrameFr::OpenBeleg(900);
        break;
    case 4:
        TMainFrameFr::CreateInvoiceWithArtikel(4711);
        break;
    }
    fworld->Release();
    QCOMPARE(AreaLog(), log);
    // Pages are counted from 0, so the pages up to the main frame make kMainFramePage + 1 and the
    // new root adds one. Had the two earlier screens stayed, it would be kMainFramePage + 4.
    QCOMPARE(fworld->form->PageCount(), TNewLoginF::kMainFramePage + 2);
    auto *screen = qobject_cast<TAreaFr *>(fworld->form->CurrentFrame());
    QCOMPARE(screen->FShouldOpenDetailAfterSearch, detail);
    QVERIFY(!fworld->form->MenuShown());
}

void tst_MainFrameFr::versionTextNamesTheAppVersionTwice()
{
    const QString app = QString::number(fworld->dm.GetCurrentVersion());
    const QString text = TMainFrameFr::VersionText();
    // With an app version of 123 the text must contain "App v123 (123)". The number is taken from
    // the data module, so a new app version does not break the test.
    QVERIFY2(text.startsWith("Sie arbeiten gerade mit Datenbank v679, App v" + app + " (" + app
                             + ") und Webservice v"),
             qPrintable(text));
    QVERIFY(text.contains(" (kompiliert am "));
}

void tst_MainFrameFr::debugOpensTheCallLogOnce()
{
    fworld->debug = true;
    TMainFrameFr *frame = fworld->OpenMainFrame();
    // Waits for at least one recorded call, so the comparison below is not made with an empty
    // list.
    QVERIFY(QTest::qWaitFor([&] { return !frame->CallDurations().empty(); }, 10000));
    // The option exists only in a developer build; what it does is the same in every build.
    frame->DiagClick();
    auto *log = qobject_cast<TRestLogFr *>(fworld->form->CurrentFrame());
    QVERIFY(log);
    QCOMPARE(log->calls, int(frame->CallDurations().size()));

    frame->DiagClick();
    fworld->threadDM.timerXCallTimer();
    // The second click must leave the same log object on top. The message is deferred, hence the
    // tick before it is read.
    QCOMPARE(fworld->form->CurrentFrame(), log);
    QCOMPARE(fworld->form->GetDialog()->Text(), QStringLiteral("Already here"));
}

void tst_MainFrameFr::tetheringSearchesThenOffersTheDevicesFound()
{
    TTwoPeers peers;
    // Put in place before the main frame is created, so that the frame works with these two
    // devices from the start.
    SetTetheringModule(&peers);
    TMainFrameFr *frame = fworld->OpenMainFrame();
    QCOMPARE(frame->FlbiTethering->text(), QStringLiteral("Tethering"));

    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(frame->FlbiTethering);
    // The first tap finds tethering off, so it both enables it and starts one search. The option's
    // text then shows that the search is running.
    QVERIFY(peers.enabled);
    QCOMPARE(peers.searches, 1);
    QCOMPARE(frame->FlbiTethering->text(),
             QStringLiteral("Tethering: Suche nach Tethering Apps..."));

    // Plays the module's report that the search has found something, which ends the search text
    // and opens the picker.
    peers.OnAppConnected();
    QCOMPARE(frame->FlbiTethering->text(), QStringLiteral("Tethering"));
    QVERIFY(frame->TetheringPopover()->isVisible());
    QCOMPARE(Texts(frame->TetheringPicker()), (QStringList{"Kasse 2", "Lager-Tablet"}));

    // The choice counts once confirmed.
    frame->TetheringPicker()->item(1)->setSelected(true);
    QVERIFY(peers.selected.isEmpty());
    frame->TetheringProfilesSelected();
    // Row 1 of the picker is index 1 of RemoteProfiles(), so the option takes the name
    // "Lager-Tablet".
    QCOMPARE(peers.selected, QList<int>{1});
    QCOMPARE(frame->FlbiTethering->text(), QStringLiteral("Tethering Lager-Tablet"));
    QVERIFY(!frame->TetheringPopover()->isVisible());

    // Enabled already: the option shows the picker with the choice marked.
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(frame->FlbiTethering);
    // Still one search: with tethering enabled, the tap goes straight to the picker.
    QCOMPARE(peers.searches, 1);
    QVERIFY(frame->TetheringPopover()->isVisible());
    SetTetheringModule(nullptr);
}

// The generated meta-object code is included after the classes because those with Q_OBJECT are
// declared in this source file and not in a header.
VELKORA_TEST_MAIN(tst_MainFrameFr)
#include "tst_MainFrameFr.moc"
