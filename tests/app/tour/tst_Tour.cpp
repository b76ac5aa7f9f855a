// The tour of the real program: its own start-up with every area's registration, logged in
// against the reference server through the login page, as a user with every right and as one
// with few, on a phone and on a tablet, in the light and the dark look. From the main menu and
// the side options it explores every screen it reaches: it presses every control a finger can
// reach (buttons, tool buttons, check boxes, tabs, the first and the last row of a list, combo
// entries, the entries of a popup, the side options a screen adds), types into edits, and undoes
// each step with "back" or by closing the popup, so the next step starts from a known screen. It
// finds the screens by itself (the menu and the options list what the registry and the rights
// offer), so every later area is explored without a change here.
//
// It fails on any failure shown to the user (a work's error, an exception that reached the
// application's error display, an assertion), any Qt warning, a control that does nothing
// visible, a screen left behind after back, a screen left without a parent that the releaser
// does not hold, a control a finger uses that is smaller than the style table's touch target,
// content wider than the window with no way to scroll to it and text cut at its control's
// edge. Each failure names the path that led to it.
//
// One run tours one area (VELKORA_TOUR_AREA, a row of the main menu; empty: the pages before
// the log-in as a new device meets them, the log-in, the main frame, the side options and every
// menu row no other run takes), so CTest runs the areas side by side. Each run writes the
// screens it reached into VELKORA_TOUR_DIR; the run "Abdeckung" opens the screens no path
// reaches from the table of direct openings below and fails when a registered screen was
// reached neither way.

#include "DoorReport.h"
#include "app/StartUp.h"
#include "app/session/ConnectionScreens.h"
#include "app/session/LoginScreens.h"
#include "app/shell/MainMenuFr.h"
#include "app/shell/NewLoginF.h"
#include "app/tour/TourPlan.h"
#include "framework/GuiThread.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/components/ChartMenuFr.h"
#include "gui/framework/Components.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/StyleBookDM.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/AppFolder.h"
#include "services/ConnectionManager.h"
#include "services/DeviceIdentity.h"
#include "services/DocumentsFolder.h"
#include "services/IniFile.h"
#include "services/PersonalOptions.h"
#include "services/ThreadDM.h"
#include "support/RefServer.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKORA_TOUR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELKORA_TOUR_ASAN 1
#endif
#ifdef VELKORA_TOUR_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// What the program let out while the tour ran: failures shown to the user and warnings.
QStringList gFailures;
QStringList gWarnings;
QtMessageHandler gPreviousHandler = nullptr;

void Observe(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) == "velkora.consolelog") {
        const qsizetype at = message.indexOf(QLatin1String(") Fehleranzeige: "));
        if (at >= 0)
            gFailures << message.mid(at + 2);
        return;
    }
    // Not the program's own: the offscreen platform cannot size windows by hint, and Qt Test
    // says when a widget of the tour's taps does not take the release (a list's empty part).
    const bool notOurs
            = message == QLatin1String("This plugin does not support propagateSizeHints()")
              || (message.startsWith(QLatin1String("Mouse event "))
                  && message.endsWith(QLatin1String("not accepted by receiving widget")));
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !notOurs)
        gWarnings << message;
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}

// The step under way, for a crash: a use-after-free ends the process (the sanitizers stop it),
// and the report must still name the path that led there. Written before each step, read only
// by the crash handlers below.
char gStep[2048] = {};
struct sigaction gPreviousSignal[32];

void SayStep()
{
    static const char head[] = "\nDer Rundgang endet bei: ";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, head, sizeof head - 1);
    n = write(STDERR_FILENO, gStep, strnlen(gStep, sizeof gStep));
    n = write(STDERR_FILENO, "\n", 1);
}

void OnCrash(int signal)
{
    SayStep();
    sigaction(signal, &gPreviousSignal[signal], nullptr);
    raise(signal);
}

void WatchCrashes()
{
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction action = {};
        action.sa_handler = OnCrash;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &gPreviousSignal[signal]);
    }
#ifdef VELKORA_TOUR_ASAN
    // A sanitizer's report ends the process without a signal.
    __sanitizer_set_death_callback(SayStep);
#endif
}

void SetStep(const QString &path)
{
    const QByteArray text = path.toUtf8().left(int(sizeof gStep) - 1);
    std::memcpy(gStep, text.constData(), size_t(text.size()));
    gStep[text.size()] = '\0';
}

// One run of the program.
struct TPass
{
    QString user;
    QString password;
    QSize size;
    bool dark = false;
};

// Whether a tap at pos hits the button (QAbstractButton::hitButton is protected; a check box
// takes taps only on its box and caption, whatever its height).
struct THitProbe : QAbstractButton
{
    using QAbstractButton::hitButton;
};
bool Hits(const QAbstractButton *button, const QPoint &pos)
{
    return (button->*(&THitProbe::hitButton))(pos);
}

// One thing a finger can do on the screen.
struct TControl
{
    // In the order the tour takes them on a screen (see Controls).
    enum TKind { FirstRow, LastRow, EntryRow, Press, Combo, Edit, ChartTap, Tab };
    QPointer<QWidget> widget;
    TKind kind = Press;
    int index = 0; // the tab, or the entry row
    QString label; // for the path in messages
    QString key;   // what makes it the same control the next time round
};

// Bounds of the exploration: depth of a path, steps on one screen, steps of one pass.
constexpr int kMaxDepth = 6;
constexpr int kMaxStepsPerScreen = 120;
constexpr int kMaxStepsPerPass = 1500;
constexpr int kMaxRounds = 12;

QString LabelOf(QWidget *w)
{
    QString text;
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        text = button->text();
    text.remove(QLatin1Char('&'));
    text = text.simplified();
    if (text.isEmpty())
        text = w->accessibleName();
    if (text.isEmpty())
        text = w->toolTip().simplified();
    if (text.isEmpty())
        text = w->objectName();
    if (text.isEmpty())
        text = QLatin1String(w->metaObject()->className());
    return text.left(40);
}

// The chart menu that a tap on w shows: w is the chart, or a chart view's viewport.
TChartMenuFr *ChartMenuTappedOn(QWidget *w)
{
    for (QWidget *chart : {w, w->parentWidget()})
        if (TChartMenuFr *menu = chart ? TChartMenuFr::Of(chart) : nullptr;
            menu && menu->TapTarget() == w)
            return menu;
    return nullptr;
}

// Where the tour taps a chart: near its top left corner, beside its points and bars.
const QPoint kChartTap(10, 40);

} // namespace

class tst_Tour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tour_data();
    void tour();
    void loginPages();
    void coverage();
    void cleanupTestCase();

private:
    // Logs in with the pass's user on a fresh copy of the sample database.
    bool Start(const TPass &pass);
    void Finish();
    // Fails the test with every finding.
    void Report();

    // Waits until no work runs and no deferred callback of the main form waits.
    void Settle();
    // Answers what the dialog shows: a message with its OK, a question with its "no" (the tour
    // changes nothing it is asked about), recording the text. Returns the texts answered.
    QStringList AnswerDialogs(const QString &where);
    // Every check after a step.
    void Check(const QString &where);
    void CheckTouchTargets(const QString &where);
    void CheckParents(const QString &where);
    void CheckWidth(const QString &where);
    void CheckCutText(const QString &where);
    void Grab(const QString &where);
    void Problem(const QString &where, const QString &what);

    void OpenMenu();
    void OpenOptions();
    void ClickRow(QListWidget *list, const QString &text);
    void BackToMainFrame(const QString &where);

    // The exploration. A context is a screen, or a popup laid over it.
    struct TContext
    {
        QPointer<TServicesFr> screen;
        bool popup = false;             // a popup over the screen, not the screen itself
        QPointer<QWidget> overlay;      // that popup; null once it is gone
        QList<QPointer<QWidget>> below; // popups that were open when the context was entered
        QString name;
        QString path;
        int depth = 0;
    };
    void Explore(const TContext &context);
    QList<TControl> Controls(const TContext &context);
    // Does the control's action and explores what it opened; false when the context is gone.
    bool Step(const TContext &context, const TControl &control);
    bool InContext(const TContext &context);
    bool OnAPage(TServicesFr *screen);
    // Goes back to the context (back button, closing popups); false when it cannot.
    bool ReturnTo(const TContext &context, const QString &where);
    QList<QWidget *> Overlays();
    QWidget *NewOverlay(const TContext &context);
    void CloseOverlay(QWidget *overlay, const QString &where);
    QString ContextName(TServicesFr *screen, QWidget *overlay) const;
    // What the window shows, as a hash of its drawing (a 64-bit one: MD5 of the 3 MB took a
    // twelfth of a tour's time, and the hash only tells a step's before and after apart).
    size_t Picture();
    // Waits until the log-out has ended: the login page shown, its notice gone and every closed
    // screen freed, which waits for the screen's running calls. On two cores busy with other
    // tests a call of the last screen took longer than 20 s, so the wait allows a minute.
    bool WaitLoggedOut();
    QString LogoutState() const;
    bool Tappable(QWidget *w, const QPoint &local) const;
    void ExploreScreen(const QString &path);
    void ExploreOwnOptions(const TContext &context);
    void ExploreInRounds(const QString &path, const std::function<void()> &reopen,
                         bool reopenClosedTop = false);
    void Record();
    // The plan's sample entry of the context's screen, once a pass (see TourPlan::SampleEntries);
    // false when there is none to make.
    bool MakeSampleEntry(const TContext &context);
    void Walk(const TourPlan::TWalk &walk, QListWidget *menu);
    QWidget *WalkControl(const QString &control) const;
    template<class T>
    T *Current() const
    {
        return dynamic_cast<T *>(fform->CurrentFrame());
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TAppModules> fmodules;
    TNewLoginF *fform = nullptr;
    // The window drawn for Picture(), kept between steps: a fresh 1024 x 768 image per step
    // would be mapped and touched anew each time, which under the sanitizers costs more than
    // drawing it.
    QImage fpicture;
    QString fpass;
    QString farea;
    QStringList fproblems;
    QStringList fskipped;
    // The question a walk's step answers "Ja".
    QString fyes;
    QStringList fknown;
    QSet<QString> fwhats;
    QSet<QString> fpressed;
    // Where a pressed control led (every target: a list's row opens the card, and after the
    // list changed mode it opens nothing), and the screens and popups a step closed before all
    // their controls were pressed (they are walked to again in the next round).
    QHash<QString, QSet<QString>> fleadsTo;
    QSet<QString> funfinished;
    QSet<QString> freached;
    // The side options of the main frame; a screen's own options are the others it shows.
    QSet<QString> fmainOptions;
    QStringList fopenedUrls;
    int fsteps = 0;
    int fmodals = 0;
    // The tour goes back (to the main menu, or to the screen a step started on): a question
    // before leaving a screen gets its yes.
    bool fgoingBack = false;
    bool fabsent = false;
    // The screens whose sample entry this pass has made.
    QSet<QString> fentered;
};

void tst_Tour::initTestCase()
{
    // Qt Test has put its own handler in place by now; the tour's comes first and hands on.
    gPreviousHandler = qInstallMessageHandler(Observe);
    WatchCrashes();
    farea = qEnvironmentVariable("VELKORA_TOUR_AREA");
    // The dark look is a style file the user puts into the documents folder; the program ships
    // it. The tour does as a user would.
    QDir().mkpath(DocumentsFolder::Path());
    const QString dark = DocumentsFolder::FilePath(QStringLiteral("dark.style"));
    QFile::remove(dark);
    QVERIFY(QFile::copy(QStringLiteral(VELKORA_STYLES_DIR "/dark.style"), dark));
    GuiThread::SetApplicationExceptionHandler([](const std::exception &e) {
        // The program shows these in a modal box, which would stop the tour; it records them.
        gFailures << QStringLiteral("Ausnahme: ") + ApplicationErrorText(e);
    });
    // A link leaves the program for the system browser: that is the step's visible effect.
    DeviceLinks::SetUrlOpener([this](const QUrl &url) {
        fopenedUrls << url.toString();
        return true;
    });
    // A modal window of Qt's own (a file dialog, a message box) would stop the tour for good:
    // it is recorded and closed.
    auto *watchdog = new QTimer(this);
    connect(watchdog, &QTimer::timeout, this, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++fmodals;
            fproblems << QStringLiteral("%1: ein modales Fenster \"%2\" (%3) hält das Programm an")
                                 .arg(fpass, modal->windowTitle(),
                                      QLatin1String(modal->metaObject()->className()));
            modal->close();
        }
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    watchdog->start(200);
    QDir().mkpath(TourPlan::ReachedDir());
    QFile::remove(TourPlan::ReachedFile(farea));
}

void tst_Tour::cleanupTestCase()
{
    DeviceLinks::SetUrlOpener({});
}

void tst_Tour::tour_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");
    // Each pairing of user, size and look appears once.
    const QSize phone(390, 800);
    const QSize tablet(1024, 768);
    QTest::newRow("anna, tablet, light") << "anna"
                                         << "anna123" << tablet << false;
    QTest::newRow("anna, phone, dark") << "anna"
                                       << "anna123" << phone << true;
    QTest::newRow("Jürgen, phone, light") << "Jürgen/Lager"
                                          << "p/ss wört" << phone << false;
    QTest::newRow("Jürgen, tablet, dark") << "Jürgen/Lager"
                                          << "p/ss wört" << tablet << true;
}

bool tst_Tour::Start(const TPass &pass)
{
    fproblems.clear();
    fskipped.clear();
    fknown.clear();
    fwhats.clear();
    fpressed.clear();
    fleadsTo.clear();
    fentered.clear();
    fsteps = 0;
    gFailures.clear();
    gWarnings.clear();
    // Every pass changes what it likes on a fresh copy of the sample database.
    fserver = std::make_unique<TRefServer>();

    // The device, its profile and the look chosen at an earlier run.
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      TConnectionData{.webservice = fserver->Address(),
                                                      .user = TRefServer::kWebUser,
                                                      .password = TRefServer::kWebPassword,
                                                      .velkorauser = pass.user,
                                                      .velkorapass = pass.password});
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    TPersonalOptions(DocumentsFolder::FilePath(QLatin1String(TPersonalOptions::kFileName)))
            .Set(TPersOptions::style, pass.dark ? QVariant(int(TStyleType::dark)) : QVariant());

    fmodules = std::make_unique<TAppModules>();
    fform = &fmodules->MainForm();
    fform->resize(pass.size);
    fform->show();
    if (!QTest::qWaitForWindowExposed(fform))
        return false;
    Settle();
    AnswerDialogs(QStringLiteral("Start"));
    if (fform->ActivePage() != int(TNewLoginF::kLoginPage))
        return false;
    if (Style::Variant() != (pass.dark ? Style::TVariant::Dark : Style::TVariant::Light))
        return false;
    Check(QStringLiteral("Anmeldung"));

    auto *login = fform->CurrentFrame()->findChild<QPushButton *>(QStringLiteral("BLogin"));
    if (!login)
        return false;
    QTest::mouseClick(login, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return fform->ActivePage() == TNewLoginF::kMainFramePage; }, 20000))
        return false;
    Settle();
    AnswerDialogs(QStringLiteral("Hauptmenü"));
    Check(QStringLiteral("Hauptmenü"));
    fmainOptions.clear();
    fform->ShowMainOptions();
    const QListWidget *options = fform->GetMainOptions()->LBMainOptions;
    for (int i = 0; i < options->count(); ++i)
        fmainOptions.insert(options->item(i)->text());
    fform->HideMainOptions();
    return true;
}

void tst_Tour::tour()
{
    if (farea == QLatin1String(TourPlan::kCoverageArea))
        QSKIP("this run only sums up");
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    fpass = QString::fromUtf8(QTest::currentDataTag());
    if (fabsent)
        QSKIP("the menu has no such row");
    QVERIFY2(Start(TPass{user, password, size, dark}), qPrintable(fpass + ": keine Anmeldung"));

    auto *menu = fform->SideMenuContent()->findChild<QListWidget *>(QStringLiteral("ListMainMenu"));
    QVERIFY(menu);
    OpenMenu();
    Check(QStringLiteral("Menü"));
    QStringList rows;
    for (int i = 0; i + 1 < menu->count(); ++i)
        rows << menu->item(i)->text();
    const QString logout = menu->item(menu->count() - 1)->text();
    QVERIFY2(logout.endsWith(QLatin1String(" abmelden")), qPrintable(logout));
    fform->HideMenu();

    // The rows this run takes: its own area, or (the start run) every row no other run takes.
    const QStringList areas = TourPlan::Areas();
    QStringList mine;
    for (const QString &row : std::as_const(rows))
        if (farea.isEmpty() ? !areas.contains(row) : row == farea)
            mine << row;

    if (farea.isEmpty()) {
        // The main frame's own controls.
        ExploreScreen(QStringLiteral("Hauptseite"));
        BackToMainFrame(QStringLiteral("Hauptseite"));
        // Every side option the user can tap.
        OpenOptions();
        Check(QStringLiteral("Einstellungen"));
        QListWidget *options = fform->GetMainOptions()->LBMainOptions;
        QStringList optionTexts;
        for (int i = 0; i < options->count(); ++i)
            if (options->item(i)->flags() & Qt::ItemIsEnabled)
                optionTexts << options->item(i)->text();
        fform->HideMainOptions();
        for (const QString &text : optionTexts) {
            const QString where = QStringLiteral("Option \"%1\"").arg(text);
            TServicesFr *before = fform->CurrentFrame();
            OpenOptions();
            QListWidgetItem *item = options->findItems(text, Qt::MatchExactly).value(0);
            QVERIFY2(item, qPrintable(where));
            const QVariant accessory = item->data(TMainOptionsFr::kItemAccessoryRole);
            ClickRow(options, text);
            Settle();
            const QStringList said = AnswerDialogs(where);
            if (text == QLatin1String("Version")) {
                // The build date in the German short form.
                QVERIFY2(!said.isEmpty()
                                 && said.first().contains(QRegularExpression(
                                         QStringLiteral("kompiliert am \\d\\d\\.\\d\\d\\.\\d\\d"))),
                         qPrintable(said.join('|')));
            }
            // A popover the option opened (the tethering profiles) closes with its own button.
            for (QWidget *popover :
                 fform->CurrentFrame()->findChildren<QWidget *>(QStringLiteral("FMVTethering"))) {
                if (popover->isVisible()) {
                    Check(where);
                    QTest::mouseClick(popover->findChild<QPushButton *>(), Qt::LeftButton);
                    Settle();
                }
            }
            if (fform->MainOptionsShown())
                fform->HideMainOptions();
            Check(where);
            if (fform->CurrentFrame() != before) {
                ExploreScreen(where);
                BackToMainFrame(where);
            }
            // A switch is switched back, so the next pass finds the device as this one did.
            if (item->data(TMainOptionsFr::kItemAccessoryRole) != accessory) {
                OpenOptions();
                ClickRow(options, text);
                Settle();
                AnswerDialogs(where);
                if (fform->MainOptionsShown())
                    fform->HideMainOptions();
            }
        }
    } else if (mine.isEmpty()) {
        // The first pass's user holds every right: a row she lacks is not in this program.
        fabsent = user == QLatin1String("anna");
    }

    // The walks first, from the screens as a fresh log-in shows them.
    for (const TourPlan::TWalk &walk : TourPlan::Walks())
        if (mine.contains(walk.area) && (walk.user.isEmpty() || walk.user == user))
            Walk(walk, menu);

    for (const QString &row : std::as_const(mine)) {
        const QString where = QStringLiteral("Menü \"%1\"").arg(row);
        OpenMenu();
        ClickRow(menu, row);
        Settle();
        AnswerDialogs(where);
        Check(where);
        if (dynamic_cast<IMainFrame *>(fform->CurrentFrame())) {
            Problem(where, QStringLiteral("die Zeile öffnet nichts"));
            continue;
        }
        ExploreInRounds(where, [&] {
            OpenMenu();
            ClickRow(menu, row);
            Settle();
            AnswerDialogs(where);
            Check(where);
        });
    }

    // Log-out, and every closed screen is freed.
    OpenMenu();
    ClickRow(menu, logout);
    Settle();
    AnswerDialogs(QStringLiteral("Abmelden"));
    QVERIFY2(WaitLoggedOut(), qPrintable(LogoutState()));
    Check(QStringLiteral("nach dem Abmelden"));
    Finish();
    if (!farea.isEmpty() && mine.isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1: \"%2\" ist nicht im Menü").arg(fpass, farea)));

    for (const QString &skip : std::as_const(fskipped))
        qInfo("übersprungen: %s", qPrintable(skip));
    for (const QString &known : std::as_const(fknown))
        qInfo("bekannt: %s", qPrintable(known));
    qInfo("%s: %d Schritte", qPrintable(fpass), fsteps);
    Report();
}

// The pages before the log-in, the way a new device meets them: with no profile stored, a new
// connection found through the discovery service and its server choice; on the login page the
// profile list with its editing; and, since the device is no workplace yet, the branch choice of
// a new workplace. Each page is walked where its controls keep the user on it; the steps that
// move on are the user's own.
void tst_Tour::loginPages()
{
    if (!farea.isEmpty())
        QSKIP("the start run walks the pages before the log-in");
    fpass = QStringLiteral("neues Gerät, tablet, light");
    fproblems.clear();
    fwhats.clear();
    fpressed.clear();
    fleadsTo.clear();
    fsteps = 0;
    gFailures.clear();
    gWarnings.clear();
    fserver = std::make_unique<TRefServer>();
    SetDebugComputerName(QStringLiteral("NEUES-TABLET"));
    QStringList profiles;
    TConnectionManager::GetConnectionNames(profiles);
    for (const QString &name : std::as_const(profiles))
        TConnectionManager::RemoveConnection(name);
    // The discovery service of the developer setting: the reference server over plain HTTP.
    const QString settingsIni = AppFolder::FilePath(QStringLiteral("Settings.ini"));
    IniFile settings = IniFile::Load(settingsIni);
    settings.WriteString(QStringLiteral("WebServiceInfo"), QStringLiteral("sltZOQ"),
                         QStringLiteral("127.0.0.1:%1").arg(fserver->Port()));
    settings.WriteString(QStringLiteral("WebServiceInfo"), QStringLiteral("UseSSL"),
                         QStringLiteral("0"));
    settings.Save(settingsIni);
    TPersonalOptions(DocumentsFolder::FilePath(QLatin1String(TPersonalOptions::kFileName)))
            .Set(TPersOptions::style, QVariant());

    fmodules = std::make_unique<TAppModules>();
    fform = &fmodules->MainForm();
    fform->resize(QSize(1024, 768));
    fform->show();
    QVERIFY(QTest::qWaitForWindowExposed(fform));
    Settle();
    AnswerDialogs(QStringLiteral("Start"));
    QCOMPARE(fform->ActivePage(), int(TNewLoginF::kNewConnectionPage));

    // A new connection: the walk presses "connect" with empty fields, then the user connects.
    auto *connection = Current<TConnectionNewFr>();
    QVERIFY(connection);
    Check(QStringLiteral("Neue Verbindung"));
    ExploreScreen(QStringLiteral("Neue Verbindung"));
    QCOMPARE(Current<TConnectionNewFr>(), connection);
    connection->EUser->setText(QStringLiteral("velkora-demo"));
    connection->EPassword->setText(QStringLiteral("demo123"));
    QTest::mouseClick(connection->BConnect, Qt::LeftButton);
    Settle();
    AnswerDialogs(QStringLiteral("Neue Verbindung, verbinden"));
    auto *select = Current<TConnNewDBSelectFr>();
    QVERIFY2(select, "keine Serverwahl nach der Verbindungssuche");
    Check(QStringLiteral("Serverwahl"));
    select->ERenUser->setText(QStringLiteral("anna"));
    select->ERenPasswd->setText(QStringLiteral("anna123"));
    QTest::mouseClick(select->Button1, Qt::LeftButton);
    Settle();
    AnswerDialogs(QStringLiteral("Serverwahl, auswählen"));
    QCOMPARE(fform->ActivePage(), int(TNewLoginF::kLoginPage));
    auto *login = Current<TUserLoginWithSelectFr>();
    QVERIFY(login);
    Check(QStringLiteral("Anmeldung"));

    // The profile list, with a second profile to delete and the first to edit.
    TConnectionManager::SetConnection(QStringLiteral("Zweites Profil"),
                                      TConnectionData{.webservice = fserver->Address(),
                                                      .user = TRefServer::kWebUser,
                                                      .password = TRefServer::kWebPassword,
                                                      .velkorauser = QStringLiteral("anna"),
                                                      .velkorapass = QStringLiteral("anna123")});
    QTest::mouseClick(login->ListBoxItem1, Qt::LeftButton);
    Settle();
    auto *list = Current<TConnectionsListFr>();
    QVERIFY(list);
    Check(QStringLiteral("Verbindungen"));
    list->Switch1->setChecked(true);
    Settle();
    Check(QStringLiteral("Verbindungen, bearbeiten"));
    QListWidgetItem *own
            = list->LVConnections->findItems(login->ConnectionName(), Qt::MatchExactly).value(0);
    QVERIFY(own);
    list->ItemClicked(own);
    Settle();
    QVERIFY(Current<TConnectionEditFr>());
    Check(QStringLiteral("Verbindung bearbeiten"));
    ExploreScreen(QStringLiteral("Verbindung bearbeiten"));
    if (Current<TConnectionEditFr>()) {
        QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
        Settle();
        AnswerDialogs(QStringLiteral("Verbindung bearbeiten, zurück"));
    }
    QCOMPARE(Current<TConnectionsListFr>(), list);
    if (QListWidgetItem *second
        = list->LVConnections->findItems(QStringLiteral("Zweites Profil"), Qt::MatchExactly)
                  .value(0))
        if (QWidget *row = list->LVConnections->itemWidget(second);
            auto *remove = row ? row->findChild<QPushButton *>() : nullptr) {
            QTest::mouseClick(remove, Qt::LeftButton);
            Settle();
            AnswerDialogs(QStringLiteral("Verbindungen, löschen"));
            Check(QStringLiteral("Verbindungen, gelöscht"));
        }
    list->Switch1->setChecked(false);
    list->PlusClicked();
    Settle();
    QVERIFY(Current<TConnectionNewFr>());
    Check(QStringLiteral("Verbindungen, neue Verbindung"));
    QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
    Settle();
    QCOMPARE(Current<TConnectionsListFr>(), list);
    QListWidgetItem *chosen
            = list->LVConnections->findItems(login->ConnectionName(), Qt::MatchExactly).value(0);
    QVERIFY(chosen);
    list->LVConnections->setCurrentItem(chosen);
    QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
    Settle();
    AnswerDialogs(QStringLiteral("Verbindungen, zurück"));
    QCOMPARE(fform->ActivePage(), int(TNewLoginF::kLoginPage));

    // The log-in of a device that is no workplace yet: the branch choice, its list, and the
    // new workplace.
    QTest::mouseClick(login->UserLoginFr1->BLogin, Qt::LeftButton);
    Settle();
    AnswerDialogs(QStringLiteral("Anmeldung"));
    TFilialeLagerFr *choice = login->UserLoginFr1->FilialeLagerFr1;
    QVERIFY2(choice->isVisible(), "keine Wahl der Filiale für das neue Gerät");
    Check(QStringLiteral("neuer Arbeitsplatz"));
    QTest::mouseClick(choice->lbiSelected, Qt::LeftButton);
    Settle();
    auto *branches = Current<TFilialeLagerListFr>();
    QVERIFY(branches);
    Check(QStringLiteral("neuer Arbeitsplatz, Filialen"));
    QListWidget *rows = branches->lvFilialeLager;
    QVERIFY(rows->count() > 0);
    const QRect first = rows->visualItemRect(rows->item(0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, first.center());
    Settle();
    QTest::mouseClick(choice->BAuswaehlen, Qt::LeftButton);
    Settle();
    AnswerDialogs(QStringLiteral("neuer Arbeitsplatz, auswählen"));
    QCOMPARE(fform->ActivePage(), int(TNewLoginF::kMainFramePage));
    Check(QStringLiteral("Hauptmenü"));
    fform->DoLogout();
    Settle();
    AnswerDialogs(QStringLiteral("Abmelden"));
    QVERIFY2(WaitLoggedOut(), qPrintable(LogoutState()));
    Finish();
    qInfo("%s: %d Schritte", qPrintable(fpass), fsteps);
    Report();
}

void tst_Tour::Finish()
{
    Record();
    fform = nullptr;
    fmodules.reset();
    fserver.reset();
}

void tst_Tour::Record()
{
    QFile file(TourPlan::ReachedFile(farea));
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        QStringList names(freached.begin(), freached.end());
        names.sort();
        for (const QString &name : std::as_const(names))
            file.write(name.toUtf8() + '\n');
    }
}

// The screens of the registry that no run reached are opened here by their names, with the
// sample data the table gives; each says why no path reaches it.
void tst_Tour::coverage()
{
    if (farea != QLatin1String(TourPlan::kCoverageArea))
        QSKIP("only the run that sums up");
    fpass = QStringLiteral("anna, tablet, light");
    QVERIFY2(Start(TPass{QStringLiteral("anna"), QStringLiteral("anna123"), QSize(1024, 768),
                         false}),
             "keine Anmeldung");
    QSet<QString> reached = freached;
    // The runs of this build: the start run and one per area (a file of a run since removed
    // does not count).
    for (const QString &area : QStringList{QString()} + TourPlan::Areas()) {
        QFile file(TourPlan::ReachedFile(area));
        if (!file.exists())
            fproblems << QStringLiteral("der Rundgang \"%1\" hat nichts aufgeschrieben")
                                 .arg(area.isEmpty() ? QStringLiteral("Start") : area);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    reached.insert(QString::fromUtf8(line));
    }
    QStringList direct;
    for (const TourPlan::TDirectOpening &opening : TourPlan::DirectOpenings()) {
        if ((reached.contains(opening.className) && !opening.evenIfReached)
            || !TScreenRegistry::Instance().IsRegistered(opening.className))
            continue;
        const QString where
                = QStringLiteral("direkt \"%1\" (%2)").arg(opening.className, opening.reason);
        const auto open = [&] {
            opening.open(static_cast<IScreenHost &>(*fform),
                         fform->SideMenuContent()->findChild<TMainMenuFr *>());
            Settle();
            AnswerDialogs(where);
            Check(where);
        };
        open();
        if (fform->CurrentFrame()->metaObject()->className() != opening.className.toLatin1()) {
            Problem(where, QStringLiteral("öffnet sich nicht"));
            BackToMainFrame(where);
            continue;
        }
        direct << opening.className + QStringLiteral(" (") + opening.reason + ')';
        reached.insert(opening.className);
        if (opening.evenIfReached) {
            ExploreInRounds(where, open, true);
        } else {
            ExploreScreen(where);
            BackToMainFrame(where);
        }
    }
    Finish();
    reached.unite(freached);

    QStringList reachedList;
    QStringList unreached;
    for (const QString &name : TScreenRegistry::Instance().ClassNames())
        (reached.contains(name) ? reachedList : unreached) << name;
    qInfo("Erreicht: %d von %d registrierten Masken", int(reachedList.size()),
          int(reachedList.size() + unreached.size()));
    qInfo("erreicht: %s", qPrintable(reachedList.join(QStringLiteral(", "))));
    qInfo("direkt geöffnet: %s", qPrintable(direct.join(QStringLiteral(", "))));
    qInfo("nicht erreicht: %s", qPrintable(unreached.join(QStringLiteral(", "))));
    for (const QString &name : std::as_const(unreached)) {
        if (const QString reason = TourPlan::NotReachedReason(name); !reason.isEmpty())
            qInfo("noch nicht erreicht: %s (%s)", qPrintable(name), qPrintable(reason));
        else
            fproblems << QStringLiteral("nicht erreicht: %1").arg(name);
    }
    // A screen listed as not reached that the tour now reaches leaves the list.
    for (const TourPlan::TNotYet &entry : TourPlan::NotReachedYet())
        if (reached.contains(entry.className))
            fproblems << QStringLiteral("%1 wird jetzt erreicht: aus der Liste in TourPlan.h "
                                        "nehmen")
                                 .arg(entry.className);
    Report();
}

void tst_Tour::Report()
{
    // Qt Test cuts a long message; each finding gets a line of its own.
    for (const QString &problem : std::as_const(fproblems))
        qInfo("Befund: %s", qPrintable(problem));
    QVERIFY2(fproblems.isEmpty(), qPrintable(QStringLiteral("%1 Befunde, der erste: %2")
                                                     .arg(fproblems.size())
                                                     .arg(fproblems.value(0))));
}

void tst_Tour::Settle()
{
    const auto idle = [&] {
        return TNewLoginF::WorkNames().isEmpty()
               && !(ThreadDM && fform && ThreadDM->HasPendingXCalls(fform));
    };
    // Generous: under the sanitizers, beside seven other tests, a card's picture loads took
    // longer than 20 s, and the pictures and texts of a search list scrolled to its end more
    // than 60 s.
    QDeadlineTimer deadline(150000);
    for (;;) {
        const bool quiet
                = QTest::qWaitFor(idle, int(std::max<qint64>(deadline.remainingTime(), 1)));
        if (!quiet) {
            fproblems << QStringLiteral("%1: noch beschäftigt nach \"%2\": %3")
                                 .arg(fpass, QString::fromUtf8(gStep),
                                      TNewLoginF::WorkNames().join(QStringLiteral(", ")));
            break;
        }
        QCoreApplication::processEvents();
        // A panel the plan names that slides in takes a finger only once it stands; its entries
        // are looked for after the slide.
        (void)QTest::qWaitFor(
                [&] {
                    if (!fform)
                        return true;
                    for (const QAbstractAnimation *a : fform->findChildren<QAbstractAnimation *>())
                        if (a->state() == QAbstractAnimation::Running && a->parent()
                            && TourPlan::WaitsForSlide(a->parent()->objectName()))
                            return false;
                    return true;
                },
                2000);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Work a screen starts only after its slide or a timer (a loaded machine stretches both)
        // puts up the busy cover again: the checks look at the screen once nothing runs.
        if (idle())
            break;
    }
}

QStringList tst_Tour::AnswerDialogs(const QString &where)
{
    QStringList texts;
    TDialogF *dialog = fform->GetDialog();
    for (int i = 0; i < 5 && dialog->isVisible(); ++i) {
        texts << dialog->Text();
        Check(where + QStringLiteral(", Dialog \"%1\"").arg(dialog->Text().left(40)));
        QPushButton *answer = nullptr;
        for (QPushButton *b :
             {dialog->btnSMOK, dialog->btnNoConfirm, dialog->btnNein, dialog->btnAbbrechen})
            if (!answer && b->isVisible())
                answer = b;
        // A log-out is a question the tour says yes to, and so, on its way back, is the question
        // before a screen drops unsaved work.
        if (where == QLatin1String("Abmelden") && dialog->btnConfirm->isVisible())
            answer = dialog->btnConfirm;
        if (!fyes.isEmpty() && dialog->Text() == fyes && dialog->btnConfirm->isVisible())
            answer = dialog->btnConfirm;
        if (fgoingBack && dialog->btnConfirm->isVisible()
            && TourPlan::LeavesOnYes(
                    QLatin1String(fform->CurrentFrame()->metaObject()->className()),
                    dialog->Text()))
            answer = dialog->btnConfirm;
        if (!answer) {
            Problem(where, QStringLiteral("ein Dialog ohne Antwort"));
            break;
        }
        QTest::mouseClick(answer, Qt::LeftButton);
        Settle();
    }
    return texts;
}

void tst_Tour::Problem(const QString &where, const QString &what)
{
    const QString line = fpass + QStringLiteral(", ") + where + QStringLiteral(": ") + what;
    if (const QString reason = TourPlan::KnownReason(line); !reason.isEmpty()) {
        const QString known = line + QStringLiteral(" (") + reason + QLatin1Char(')');
        if (!fknown.contains(known))
            fknown << known;
    } else if (!fwhats.contains(what)) {
        // Each finding once, with the first path that led to it.
        fwhats.insert(what);
        fproblems << line;
    }
}

void tst_Tour::Check(const QString &where)
{
    for (const QString &failure : std::as_const(gFailures))
        Problem(where, failure);
    for (const QString &warning : std::as_const(gWarnings))
        Problem(where, QStringLiteral("Qt-Warnung: ") + warning);
    gFailures.clear();
    gWarnings.clear();
    if (!fform)
        return;
    // An open side menu takes the next tap itself, not a veil over it.
    if (fform->MenuShown() && !fform->MainOptionsShown() && !fform->MVRightShown()
        && !fform->GetDialog()->isVisible()) {
        QWidget *menu = fform->SideMenuContent();
        QWidget *hit = fform->childAt(menu->mapTo(fform, menu->rect().center()));
        if (hit != menu && !menu->isAncestorOf(hit))
            Problem(where, QStringLiteral("das offene Menü ist verdeckt von %1")
                                   .arg(hit ? hit->objectName() : QString()));
    }
    for (TServicesFr *screen : fform->findChildren<TServicesFr *>())
        if (screen->isVisible())
            freached.insert(QLatin1String(screen->metaObject()->className()));
    for (const QString &entry : DoorReport::EntriesLeadingNowhere(fform, QString()))
        Problem(where, entry);
    CheckTouchTargets(where);
    CheckParents(where);
    CheckWidth(where);
    CheckCutText(where);
    Grab(where);
}

void tst_Tour::CheckTouchTargets(const QString &where)
{
    const int least = Style::Metrics().touchTarget;
    const auto report = [&](QWidget *w, const QString &what) {
        Problem(where,
                QStringLiteral("%1 \"%2\" %3 (Ziel %4 px)")
                        .arg(QLatin1String(w->metaObject()->className()),
                             w->objectName().isEmpty() ? w->accessibleName() : w->objectName(),
                             what)
                        .arg(least));
    };
    const auto sizeText = [](const QSize &size) {
        return QStringLiteral("ist %1x%2 px").arg(size.width()).arg(size.height());
    };
    for (QWidget *w : fform->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        // The parts of a composite control count with the control.
        QWidget *parent = w->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(parent) || qobject_cast<QComboBox *>(parent)
            || qobject_cast<QLineEdit *>(parent) || qobject_cast<QScrollBar *>(parent)
            || qobject_cast<QTabBar *>(parent))
            continue;
        const bool finger = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                            || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
        if (finger && (w->height() < least || w->width() < least)) {
            report(w, sizeText(w->size()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // A finger-sized square around the middle must hit it.
            const QPoint c = w->rect().center();
            const int r = (least - 1) / 2;
            for (const QPoint &at :
                 {c + QPoint(0, -r), c + QPoint(0, r), c + QPoint(-r, 0), c + QPoint(r, 0)})
                if (!Hits(button, at)) {
                    report(w, QStringLiteral("nimmt nicht überall Taps"));
                    break;
                }
        }
        // A scroll bar a finger drags is as thick as a finger.
        if (auto *bar = qobject_cast<QScrollBar *>(w)) {
            const int thickness = bar->orientation() == Qt::Vertical ? bar->width() : bar->height();
            if (thickness < least)
                report(w, QStringLiteral("ist %1 px dick").arg(thickness));
        }
        // The tabs a finger taps.
        if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect r = tabs->tabRect(i);
                if (tabs->isTabVisible(i) && (r.height() < least || r.width() < least)) {
                    report(w, QStringLiteral("hat einen Reiter von %1x%2 px")
                                      .arg(r.width())
                                      .arg(r.height()));
                    break;
                }
            }
        }
        // The rows of a list a finger taps.
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                const QRect r = list->visualItemRect(list->item(i));
                if (!list->item(i)->isHidden() && r.isValid() && r.height() < least) {
                    report(list, QStringLiteral("hat Zeilen von %1 px").arg(r.height()));
                    break;
                }
            }
        }
    }
}

void tst_Tour::CheckParents(const QString &where)
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *screen = qobject_cast<TServicesFr *>(w);
        if (screen && !screen->parentWidget() && !(FrReleaserDM && FrReleaserDM->Holds(screen)))
            Problem(where, QStringLiteral("%1 hat keinen Elter")
                                   .arg(QLatin1String(screen->metaObject()->className())));
    }
}

// Content the window cuts off must be reachable by scrolling: a control that reaches past the
// window's right edge sits in a scroll area that can scroll sideways.
void tst_Tour::CheckWidth(const QString &where)
{
    const int right = fform->width();
    for (QWidget *w : fform->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0
            || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w)
                 || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
            continue;
        const QRect r(w->mapTo(fform, QPoint(0, 0)), w->size());
        if (r.right() < right)
            continue;
        // Inside a scroll area whose viewport clips it: the area scrolls to it (or is a list).
        bool scrolls = false;
        for (QWidget *p = w->parentWidget(); p && p != fform; p = p->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
                const QRect view(area->viewport()->mapTo(fform, QPoint(0, 0)),
                                 area->viewport()->size());
                scrolls = !view.contains(r) || area->horizontalScrollBar()->maximum() > 0;
                if (scrolls || view.right() < right)
                    break;
            }
        if (!scrolls)
            Problem(where, QStringLiteral("%1 \"%2\" reicht über das Fenster hinaus (%3 bis %4 "
                                          "px, Fenster %5 px)")
                                   .arg(QLatin1String(w->metaObject()->className()), LabelOf(w))
                                   .arg(r.left())
                                   .arg(r.right() + 1)
                                   .arg(right));
    }
}

// Text is drawn inside its control: a one-line label or a button whose text needs more room than
// the control has cuts it off at the edge.
void tst_Tour::CheckCutText(const QString &where)
{
    for (QWidget *w : fform->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        QString text;
        int room = 0;
        // The header's title and branch button shorten their text with an ellipsis themselves.
        if (dynamic_cast<TElidedLabel *>(w) || w->objectName() == QLatin1String("Label2"))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->wordWrap() || label->textFormat() == Qt::RichText
                || Qt::mightBeRichText(label->text()) || !label->pixmap().isNull())
                continue;
            text = label->text();
            room = label->contentsRect().width() - 2 * label->margin() - 2 * label->indent();
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            text = button->text();
            if (!button->icon().isNull())
                continue;
            room = button->width() - 8;
        } else {
            continue;
        }
        text.remove(QLatin1Char('&'));
        if (text.isEmpty() || text.contains(QLatin1Char('\n')))
            continue;
        const int needed = w->fontMetrics().horizontalAdvance(text);
        if (needed > room + 1)
            Problem(where, QStringLiteral("%1 \"%2\": der Text braucht %3 px, hat %4 px")
                                   .arg(QLatin1String(w->metaObject()->className()), text.left(40))
                                   .arg(needed)
                                   .arg(room));
    }
}

void tst_Tour::Grab(const QString &where)
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QString name = fpass + QLatin1Char('-') + where;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9äöüÄÖÜß]+")), QStringLiteral("-"));
    fform->grab().save(dir + QLatin1Char('/') + name.right(150) + QStringLiteral(".png"));
}

void tst_Tour::OpenMenu()
{
    if (!fform->MenuShown()) {
        QVERIFY(fform->MenuButton()->isVisible());
        QTest::mouseClick(fform->MenuButton(), Qt::LeftButton);
    }
    QVERIFY(fform->MenuShown());
}

void tst_Tour::OpenOptions()
{
    if (fform->MainOptionsShown())
        return;
    OpenMenu();
    auto *button = fform->SideMenuContent()->findChild<QPushButton *>(QStringLiteral("BOptions"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(fform->MainOptionsShown());
}

void tst_Tour::ClickRow(QListWidget *list, const QString &text)
{
    QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY2(item, qPrintable(text));
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void tst_Tour::BackToMainFrame(const QString &where)
{
    const bool wasGoingBack = fgoingBack;
    fgoingBack = true;
    const auto done = qScopeGuard([this, wasGoingBack] { fgoingBack = wasGoingBack; });
    for (int i = 0; i < 10; ++i) {
        if (QWidget *overlay = Overlays().value(0)) {
            CloseOverlay(overlay, where + QStringLiteral(", zurück"));
            continue;
        }
        if (dynamic_cast<IMainFrame *>(fform->CurrentFrame()))
            break;
        if (!fform->BackButton()->isVisible()) {
            Problem(where,
                    QStringLiteral("kein Weg zurück von %1")
                            .arg(QLatin1String(fform->CurrentFrame()->metaObject()->className())));
            return;
        }
        SetStep(fpass + QStringLiteral(", ") + where + QStringLiteral(", zurück"));
        QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
        Settle();
        AnswerDialogs(where + QStringLiteral(", zurück"));
        Check(where + QStringLiteral(", zurück"));
    }
    if (!dynamic_cast<IMainFrame *>(fform->CurrentFrame()))
        Problem(where, QStringLiteral("nicht zurück beim Hauptmenü"));
    if (fform->PageCount() != TNewLoginF::kMainFramePage + 1)
        Problem(where, QStringLiteral("%1 Seiten bleiben stehen")
                               .arg(fform->PageCount() - TNewLoginF::kMainFramePage - 1));
}

// Walks ------------------------------------------------------------------------------------

// The visible control a walk's step names (see TourPlan::TWalkStep); for a list's row, the list.
QWidget *tst_Tour::WalkControl(const QString &control) const
{
    QString pattern = control.section(QLatin1Char(':'), 0, 0);
    // "TClass/name": only a control inside a widget of that class.
    // A caption may hold a slash of its own ("TClass/=EPO/MEPO ..."): only the first one parts.
    const qsizetype slash
            = pattern.startsWith(QLatin1Char('=')) ? -1 : pattern.indexOf(QLatin1Char('/'));
    const QString within = slash >= 0 ? pattern.left(slash) : QString();
    pattern = pattern.mid(slash + 1);
    // "=Caption": a button by what it says, for screens whose buttons have no names of their own.
    const bool byCaption = pattern.startsWith(QLatin1Char('='));
    const QRegularExpression name(
            QStringLiteral("^(%1)$").arg(byCaption ? pattern.mid(1) : pattern));
    const QList<QWidget *> candidates
            = byCaption ? fform->findChildren<QWidget *>() : fform->findChildren<QWidget *>(name);
    for (QWidget *w : candidates) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (byCaption) {
            auto *button = qobject_cast<QAbstractButton *>(w);
            if (!button
                || !(name.match(button->text()).hasMatch()
                     || name.match(button->accessibleName()).hasMatch()))
                continue;
        }
        bool inside = within.isEmpty();
        for (QWidget *p = w->parentWidget(); p && !inside; p = p->parentWidget())
            inside = QLatin1String(p->metaObject()->className()) == within;
        if (inside)
            return w;
    }
    return nullptr;
}

void tst_Tour::Walk(const TourPlan::TWalk &walk, QListWidget *menu)
{
    QString where = QStringLiteral("Ablauf \"%1\": Menü \"%2\"").arg(walk.name, walk.area);
    SetStep(fpass + QStringLiteral(", ") + where);
    OpenMenu();
    ClickRow(menu, walk.area);
    Settle();
    AnswerDialogs(where);
    Check(where);
    QStringList said;
    for (const TourPlan::TWalkStep &step : walk.steps) {
        where += QStringLiteral(" > ") + step.control;
        SetStep(fpass + QStringLiteral(", ") + where);
        // A drawer open on another page closes on the first tap of its handle.
        for (int i = 0; i < 2 && !step.via.isEmpty() && !WalkControl(step.control); ++i) {
            if (QWidget *via = WalkControl(step.via)) {
                QTest::mouseClick(via, Qt::LeftButton, {}, via->rect().center());
                Settle();
            }
        }
        QPointer<QWidget> w = step.control == QStringLiteral("<zurück>")
                                      ? fform->BackButton()
                                      : WalkControl(step.control);
        if (!w || !w->isVisible()) {
            Problem(where,
                    QStringLiteral("der Ablauf findet \"%1\" nicht auf %3 (zuletzt gefragt: %2)")
                            .arg(step.control, said.join(QStringLiteral(" | ")),
                                 QLatin1String(
                                         fform->CurrentFrame()
                                                 ? fform->CurrentFrame()->metaObject()->className()
                                                 : "-")));
            break;
        }
        if (step.before) {
            if (const QString wrong = step.before(w); !wrong.isEmpty()) {
                Problem(where, wrong);
                break;
            }
            Settle();
            AnswerDialogs(where);
        }
        // "row@column": the row's cell in the column of that header (a grid's figure cell).
        const QString cell = step.control.section(QLatin1Char(':'), 1);
        const QString row = cell.section(QLatin1Char('@'), 0, 0);
        const QString column = cell.section(QLatin1Char('@'), 1);
        fyes = step.yes;
        if (step.tap) {
            // The step taps a place of its own (a picture on a list's card).
            if (const QString wrong = step.tap(w); !wrong.isEmpty()) {
                Problem(where, wrong);
                fyes.clear();
                break;
            }
        } else if (auto *bar = qobject_cast<QTabWidget *>(w)
                                       ? qobject_cast<QTabWidget *>(w)->tabBar()
                                       : qobject_cast<QTabBar *>(w);
                   bar && !row.isEmpty()) {
            int tab = -1;
            for (int i = 0; i < bar->count() && tab < 0; ++i)
                if (bar->isTabVisible(i) && bar->tabText(i) == row)
                    tab = i;
            if (tab < 0) {
                Problem(where, QStringLiteral("der Ablauf findet den Reiter nicht"));
                fyes.clear();
                break;
            }
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && !row.isEmpty()) {
            QModelIndex index;
            const QAbstractItemModel *model = view->model();
            int col = 0;
            for (int c = 0; model && !column.isEmpty() && c < model->columnCount(); ++c)
                if (model->headerData(c, Qt::Horizontal).toString() == column)
                    col = c;
            for (int i = 0; model && i < model->rowCount(view->rootIndex()) && !index.isValid();
                 ++i) {
                const QModelIndex at = model->index(i, col, view->rootIndex());
                if (row == QLatin1String("#0")
                    || model->index(i, 0, view->rootIndex()).data().toString().trimmed() == row)
                    index = at;
            }
            if (!index.isValid() || (!column.isEmpty() && col == 0)) {
                Problem(where, QStringLiteral("der Ablauf findet die Zeile nicht"));
                fyes.clear();
                break;
            }
            view->scrollTo(index);
            // A list that scrolls by a finger's drag holds a tap back and hands it on at its
            // screen position; the offscreen screen is smaller than a tablet's window, so a row
            // beyond it would never get the tap. The row takes it directly, as under a finger.
            const bool kinetic = QScroller::hasScroller(view->viewport());
            if (kinetic)
                QScroller::ungrabGesture(view->viewport());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(index).center());
            if (kinetic)
                QScroller::grabGesture(view->viewport(), QScroller::LeftMouseButtonGesture);
        } else if (auto *date = qobject_cast<QDateEdit *>(w); date && !step.text.isEmpty()) {
            // The day as its calendar hands it over when it closes.
            date->setDate(QDate::fromString(step.text, QStringLiteral("dd.MM.yyyy")));
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, step.text);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            // A button in an area that scrolls by a finger's drag gets its tap the same way as
            // a list's row: directly, not at a screen position the offscreen screen may lack.
            QList<QWidget *> kinetic;
            for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
                if (QScroller::hasScroller(p))
                    kinetic << p;
            for (QWidget *p : std::as_const(kinetic))
                QScroller::ungrabGesture(p);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            for (QWidget *p : std::as_const(kinetic))
                QScroller::grabGesture(p, QScroller::LeftMouseButtonGesture);
        }
        Settle();
        said = AnswerDialogs(where);
        fyes.clear();
        Check(where);
        if (step.check) {
            if (const QString wrong = step.check(w ? w.data() : fform->CurrentFrame());
                !wrong.isEmpty()) {
                Problem(where, wrong
                                       + QStringLiteral(" (gefragt: %1)")
                                                 .arg(said.join(QStringLiteral(" | "))));
                break;
            }
        }
    }
    BackToMainFrame(where);
}

// Exploration ------------------------------------------------------------------------------

void tst_Tour::ExploreInRounds(const QString &path, const std::function<void()> &reopen,
                               bool reopenClosedTop)
{
    // A step that closes its screen (a search that opens itself anew as the root screen) ends
    // that screen's walk before its other controls. The next round walks the same way again: the
    // controls that led to an unfinished screen or popup count as not pressed, the others stay
    // pressed, so each round goes further.
    // With reopenClosedTop, a screen the walk starts on that closes before all its controls
    // were pressed (the card's search strip replaces it by the search) is opened again as well.
    QString top;
    for (int round = 0; round < kMaxRounds; ++round) {
        if (round > 0) {
            QStringList again;
            for (auto it = fleadsTo.cbegin(); it != fleadsTo.cend(); ++it)
                if (it.value().intersects(funfinished))
                    again << it.key();
            if ((again.isEmpty() && !(reopenClosedTop && funfinished.contains(top)))
                || fsteps >= kMaxStepsPerPass)
                break;
            for (const QString &key : std::as_const(again)) {
                fpressed.remove(key);
                fleadsTo.remove(key);
            }
            reopen();
            if (dynamic_cast<IMainFrame *>(fform->CurrentFrame()))
                break;
        }
        funfinished.clear();
        const int before = fsteps;
        top = ContextName(fform->CurrentFrame(), nullptr);
        ExploreScreen(path);
        BackToMainFrame(path);
        if (fsteps == before)
            break;
    }
}

void tst_Tour::ExploreScreen(const QString &path)
{
    TContext context;
    context.screen = fform->CurrentFrame();
    context.path = path;
    for (QWidget *overlay : Overlays())
        context.below << overlay;
    context.name = ContextName(context.screen, nullptr);
    // The header names the screen the user is on: its own caption, once it is placed.
    if (context.screen && fform->Caption()->text() != context.screen->FrameCaption())
        Problem(path, QStringLiteral("die Kopfzeile zeigt \"%1\" statt \"%2\" auf %3")
                              .arg(fform->Caption()->text(), context.screen->FrameCaption(),
                                   QLatin1String(context.screen->metaObject()->className())));
    Explore(context);
    ExploreOwnOptions(context);
}

// The side options a screen adds while it is shown (the search's extra fields and switches):
// each tapped once per pass, on the first screen that shows it, and what it opens explored.
void tst_Tour::ExploreOwnOptions(const TContext &context)
{
    if (fform->ActivePage() < TNewLoginF::kMainFramePage || !InContext(context)
        || dynamic_cast<IMainFrame *>(fform->CurrentFrame()))
        return;
    QListWidget *options = fform->GetMainOptions()->LBMainOptions;
    const auto ownOptions = [&] {
        QStringList own;
        OpenOptions();
        for (int i = 0; i < options->count(); ++i) {
            const QListWidgetItem *item = options->item(i);
            if ((item->flags() & Qt::ItemIsEnabled) && !fmainOptions.contains(item->text())
                && !fpressed.contains(QStringLiteral("Option|") + item->text()))
                own << item->text();
        }
        fform->HideMainOptions();
        return own;
    };
    for (const QString &text : ownOptions()) {
        fpressed.insert(QStringLiteral("Option|") + text);
        const QString where = context.path + QStringLiteral(" > Option \"%1\"").arg(text);
        SetStep(fpass + QStringLiteral(", ") + where);
        ++fsteps;
        OpenOptions();
        QListWidgetItem *item = options->findItems(text, Qt::MatchExactly).value(0);
        if (!item)
            continue;
        const QVariant accessory = item->data(TMainOptionsFr::kItemAccessoryRole);
        ClickRow(options, text);
        Settle();
        AnswerDialogs(where);
        if (fform->MainOptionsShown())
            fform->HideMainOptions();
        Check(where);
        if (fform->CurrentFrame() != context.screen) {
            TContext opened;
            opened.screen = fform->CurrentFrame();
            opened.path = where;
            opened.name = ContextName(opened.screen, nullptr);
            opened.depth = context.depth + 1;
            Explore(opened);
            if (!ReturnTo(context, where))
                return;
        }
        // A switch is switched back, so the rest of the pass finds the screen as it was.
        if (item = options->findItems(text, Qt::MatchExactly).value(0);
            item && item->data(TMainOptionsFr::kItemAccessoryRole) != accessory) {
            OpenOptions();
            ClickRow(options, text);
            Settle();
            AnswerDialogs(where);
            if (fform->MainOptionsShown())
                fform->HideMainOptions();
        }
    }
}

QString tst_Tour::ContextName(TServicesFr *screen, QWidget *overlay) const
{
    QString name = QLatin1String(screen ? screen->metaObject()->className() : "?");
    if (overlay) {
        auto *inner = overlay->findChild<TServicesFr *>();
        name += QLatin1Char('|')
                + QLatin1String(inner ? inner->metaObject()->className()
                                      : overlay->metaObject()->className());
    }
    return name;
}

QList<QWidget *> tst_Tour::Overlays()
{
    // What is laid over the pages: every visible child of the main form but the header, the
    // error strip, the pages, the cover (which only dims) and the edge grips the form keeps at
    // its sides for the menu and a screen's right-hand pane (they open a drawer, nothing closes
    // them but the screen that owns the pane).
    QList<QWidget *> result;
    for (QObject *child : fform->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || !w->isVisible() || w == fform->GetDialog())
            continue;
        const QString name = w->objectName();
        if (name == QLatin1String("RTop") || name == QLatin1String("RErrorMessage")
            || name == QLatin1String("TabControl1") || name == QLatin1String("PanelCover")
            || name == QLatin1String("RNotification") || name == QLatin1String("MenuEdge")
            || name == QLatin1String("RightEdge"))
            continue;
        result << w;
    }
    // A drawer a screen slides over itself (a picker from the bottom edge, options from the
    // right) veils the rest of the screen like a popup: its controls are explored as its own,
    // and a tap on the veil closes it, so the screen's other controls are pressed afterwards.
    TServicesFr *screen = fform->CurrentFrame();
    if (screen && TourPlan::ExploresDrawersOf(QLatin1String(screen->metaObject()->className())))
        for (TFrameDrawer *drawer : screen->findChildren<TFrameDrawer *>())
            if (drawer->IsOpen())
                result << drawer;
    return result;
}

QWidget *tst_Tour::NewOverlay(const TContext &context)
{
    QWidget *found = nullptr;
    for (QWidget *w : Overlays()) {
        bool known = w == context.overlay;
        for (const QPointer<QWidget> &below : context.below)
            known = known || below == w;
        if (!known)
            found = w;
    }
    return found;
}

bool tst_Tour::OnAPage(TServicesFr *screen)
{
    // A closed screen may live on with the releaser for a while; it is gone for the tour.
    TServicesFr *frame = nullptr;
    for (int i = TNewLoginF::kMainFramePage; i < fform->PageCount(); ++i)
        if (fform->TryGetServiceFrame(frame, i) && frame == screen)
            return true;
    return false;
}

bool tst_Tour::InContext(const TContext &context)
{
    return context.screen && OnAPage(context.screen) && fform->CurrentFrame() == context.screen
           && (!context.popup || (context.overlay && context.overlay->isVisible()))
           && !NewOverlay(context) && !fform->GetDialog()->isVisible();
}

void tst_Tour::CloseOverlay(QWidget *overlay, const QString &where)
{
    QPointer<QWidget> guard(overlay);
    if (fform->MenuShown()) {
        fform->HideMenu();
    } else if (fform->MainOptionsShown()) {
        fform->HideMainOptions();
    } else if (fform->MVRightShown()) {
        fform->HideMVRight();
    } else if (auto *drawer = qobject_cast<TFrameDrawer *>(overlay)) {
        // A tap on the veil at the top left, which a drawer's panel (right or bottom edge)
        // never covers.
        QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(2, 2));
    } else if (TChartMenuFr *menu = TChartMenuFr::Of(overlay); menu && menu->IsMaximized()) {
        // A chart its menu laid over the form: a tap shows the strip, "Min" puts it back.
        if (menu->isHidden())
            QTest::mouseClick(menu->TapTarget(), Qt::LeftButton, {}, kChartTap);
        QTest::mouseClick(menu->Text1, Qt::LeftButton);
    } else {
        // The popup's own close button, as a user would.
        QPushButton *close = nullptr;
        for (QPushButton *b : overlay->findChildren<QPushButton *>()) {
            const QString name = b->objectName();
            const QString text = b->text();
            if (b->isVisible() && b->isEnabled()
                && (name == QLatin1String("btnClose") || name == QLatin1String("btnAbbrechen")
                    || text == QLatin1String("Schließen") || text == QLatin1String("Abbrechen")))
                close = b;
            if (close)
                break;
        }
        auto *popup = qobject_cast<TZOQPopupF *>(overlay);
        auto *valueEditor = qobject_cast<TPopupEditF *>(overlay);
        if (close) {
            QTest::mouseClick(close, Qt::LeftButton);
        } else if (popup && popup->ROuter->isVisible()
                   && !popup->RInner->geometry().contains(QPoint(2, 2))) {
            // A tap on the veil beside the box.
            QTest::mouseClick(popup->ROuter, Qt::LeftButton, {}, QPoint(2, 2));
        } else if (valueEditor && !valueEditor->Rectangle1->geometry().contains(QPoint(2, 2))) {
            // The value editor's "Beenden" confirms the value shown; a tap on the background
            // beside its panel leaves without a value.
            QTest::mouseClick(valueEditor, Qt::LeftButton, {}, QPoint(2, 2));
        } else {
            QTest::keyClick(overlay, Qt::Key_Escape);
        }
    }
    Settle();
    AnswerDialogs(where);
    if (guard && guard->isVisible()) {
        Problem(where, QStringLiteral("%1 lässt sich nicht schließen")
                               .arg(QLatin1String(guard->metaObject()->className())));
        guard->hide();
    }
    Check(where);
}

bool tst_Tour::ReturnTo(const TContext &context, const QString &where)
{
    for (int i = 0; i < 8; ++i) {
        Settle();
        if (fform->GetDialog()->isVisible())
            AnswerDialogs(where);
        if (InContext(context))
            return true;
        // The step closed the screen (a root screen opened in its place).
        if (!context.screen || !OnAPage(context.screen))
            return false;
        if (fform->CurrentFrame() == context.screen) {
            if (QWidget *overlay = NewOverlay(context)) {
                CloseOverlay(overlay, where);
                continue;
            }
            // The popup explored is gone: its step closed it.
            return false;
        }
        if (!fform->BackButton()->isVisible() || !fform->BackButton()->isEnabled()) {
            if (QWidget *overlay = NewOverlay(context)) {
                CloseOverlay(overlay, where);
                continue;
            }
            Problem(where,
                    QStringLiteral("kein Weg zurück von %1")
                            .arg(QLatin1String(fform->CurrentFrame()->metaObject()->className())));
            return false;
        }
        QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
        Settle();
        {
            const bool wasGoingBack = fgoingBack;
            fgoingBack = true;
            const auto done = qScopeGuard([this, wasGoingBack] { fgoingBack = wasGoingBack; });
            AnswerDialogs(where);
        }
        Check(where);
    }
    Problem(where, QStringLiteral("nicht zurück bei %1").arg(context.name));
    return false;
}

bool tst_Tour::Tappable(QWidget *w, const QPoint &local) const
{
    if (!fform->isAncestorOf(w))
        return false;
    const QPoint at = w->mapTo(fform, local);
    if (!fform->rect().contains(at))
        return false;
    QWidget *hit = fform->childAt(at);
    return hit == w || (hit && w->isAncestorOf(hit));
}

bool tst_Tour::WaitLoggedOut()
{
    return QTest::qWaitFor(
            [&] {
                return fform->ActivePage() == TNewLoginF::kLoginPage && !fform->LoggingOutShown()
                       && FrReleaserDM->WaitingCount() == 0;
            },
            60000);
}

QString tst_Tour::LogoutState() const
{
    return QStringLiteral("nach dem Abmelden: Seite %1, Hinweis \"Abmelden\" zu sehen: %2, "
                          "%3 geschlossene Masken warten auf ihre Aufrufe")
            .arg(fform->ActivePage())
            .arg(fform->LoggingOutShown() ? QStringLiteral("ja") : QStringLiteral("nein"))
            .arg(FrReleaserDM->WaitingCount());
}

size_t tst_Tour::Picture()
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    if (fpicture.size() != fform->size())
        fpicture = QImage(fform->size(), QImage::Format_ARGB32_Premultiplied);
    fpicture.fill(Qt::transparent);
    fform->render(&fpicture);
    return qHashBits(fpicture.constBits(), size_t(fpicture.sizeInBytes()));
}

QList<TControl> tst_Tour::Controls(const TContext &context)
{
    QList<TControl> result;
    const QWidget *header = fform->BackButton()->parentWidget();
    QWidget *scope = context.overlay ? context.overlay.data() : fform;
    const auto keyOf = [&](QWidget *w, const QString &what) -> QString {
        QString chain;
        for (QWidget *p = w; p && p != fform; p = p->parentWidget())
            if (!p->objectName().isEmpty())
                chain.prepend(p->objectName() + QLatin1Char('/'));
        return context.name + QLatin1Char(':') + chain + QLatin1String(w->metaObject()->className())
               + QLatin1Char(':') + what;
    };
    for (QWidget *w : scope->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        // The header's back and menu buttons undo and leave; the busy sign is no control.
        if (w == fform->BackButton() || w == fform->MenuButton()
            || w->objectName() == QLatin1String("AniIndicator1"))
            continue;
        // The side menu and the options are toured from the main frame.
        if (fform->SideMenuContent()->isAncestorOf(w) || fform->GetMainOptions()->isAncestorOf(w))
            continue;
        if (!context.overlay && header != w->parentWidget() && !header->isAncestorOf(w)) {
            // Only the current page and what lies over it.
            bool onPage = false;
            for (QWidget *p = w; p && !onPage; p = p->parentWidget())
                onPage = p == context.screen;
            if (!onPage)
                continue;
        }
        QWidget *parent = w->parentWidget();
        // Parts of a composite control (an edit's clear button) go with the control.
        if (qobject_cast<QComboBox *>(parent) || qobject_cast<QAbstractSpinBox *>(parent)
            || qobject_cast<QLineEdit *>(parent) || qobject_cast<QScrollBar *>(w)
            || qobject_cast<QTabBar *>(parent) || qobject_cast<QHeaderView *>(w))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // A checked button of an exclusive group cannot be unchecked by a tap.
            if (button->isChecked() && button->autoExclusive())
                continue;
            if (!Tappable(w, w->rect().center()))
                continue;
            const QString label = LabelOf(w);
            result << TControl{w, TControl::Press, 0, label, keyOf(w, label)};
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && tabs->isTabEnabled(i) && i != tabs->currentIndex()
                    && Tappable(w, tabs->tabRect(i).center())) {
                    const QString label = QStringLiteral("Reiter \"%1\"").arg(tabs->tabText(i));
                    result << TControl{w, TControl::Tab, i, label, keyOf(w, label)};
                }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (!view->model() || view->model()->rowCount(view->rootIndex()) == 0
                || !Tappable(view->viewport(), view->viewport()->rect().center()))
                continue;
            result << TControl{w, TControl::FirstRow, 0, QStringLiteral("erste Zeile"),
                               keyOf(w, QStringLiteral("erste Zeile"))};
            if (view->model()->rowCount(view->rootIndex()) > 1
                || view->model()->canFetchMore(view->rootIndex()))
                result << TControl{w, TControl::LastRow, 0, QStringLiteral("letzte Zeile"),
                                   keyOf(w, QStringLiteral("letzte Zeile"))};
            // A row between them that opens a screen of its own (a sign post's entries) is
            // a control of its own.
            // So is every row of a list whose rows each show something of their own.
            const int rows = view->model()->rowCount(view->rootIndex());
            const bool everyRow = TourPlan::TakesEveryRow(view->objectName());
            for (int i = 1; i + 1 < rows; ++i) {
                const QModelIndex index = view->model()->index(i, 0, view->rootIndex());
                if (!everyRow && index.data(ScreenEntries::kTargetRole).toString().isEmpty())
                    continue;
                const QString label
                        = QStringLiteral("Zeile \"%1\"").arg(index.data().toString().left(30));
                result << TControl{w, TControl::EntryRow, i, label, keyOf(w, label)};
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->count() > 1 && Tappable(w, w->rect().center()))
                result << TControl{w, TControl::Combo, 0,
                                   QStringLiteral("Auswahl \"%1\"").arg(LabelOf(w)),
                                   keyOf(w, QStringLiteral("Auswahl"))};
        } else if (!ScreenEntries::TargetOf(w).isEmpty()) {
            // A tap zone that opens a screen (a picture that opens its big preview).
            if (Tappable(w, w->rect().center())) {
                const QString label = LabelOf(w);
                result << TControl{w, TControl::Press, 0, label, keyOf(w, label)};
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!edit->isReadOnly() && Tappable(w, w->rect().center()))
                result << TControl{w, TControl::Edit, 0,
                                   QStringLiteral("Eingabe \"%1\"").arg(LabelOf(w)),
                                   keyOf(w, QStringLiteral("Eingabe"))};
        } else if (TChartMenuFr *menu = ChartMenuTappedOn(w)) {
            // A chart: a tap shows its menu strip, whose tiles are then controls of their own.
            if (menu->isHidden() && Tappable(w, kChartTap))
                result << TControl{w, TControl::ChartTap, 0, QStringLiteral("Diagramm antippen"),
                                   keyOf(w, QStringLiteral("Diagramm"))};
        }
    }
    // Rows first, while the list shows what the screen opened with (a button may switch the
    // list to choosing rows); tabs last, so each tab's own controls are pressed before the next
    // tab hides them.
    std::stable_sort(result.begin(), result.end(),
                     [](const TControl &a, const TControl &b) { return a.kind < b.kind; });
    return result;
}

void tst_Tour::Explore(const TContext &context)
{
    // A screen reached again (by another path, or showing other data) is explored again, but
    // only its controls not pressed yet: every step presses a new one, so the walk ends.
    if (context.depth > kMaxDepth)
        return;
    for (int i = 0; i < kMaxStepsPerScreen && fsteps < kMaxStepsPerPass; ++i) {
        if (!InContext(context)) {
            funfinished.insert(context.name);
            return;
        }
        const QList<TControl> controls = Controls(context);
        const TControl *next = nullptr;
        for (const TControl &control : controls)
            if (!fpressed.contains(control.key)) {
                next = &control;
                break;
            }
        // Once every control is pressed, the plan's sample entry may show more (the items
        // of a scanned place), which the walk then takes as well.
        if (!next && !MakeSampleEntry(context))
            return;
        if (!next)
            continue;
        fpressed.insert(next->key);
        const QString where = context.path + QStringLiteral(" > ") + next->label;
        if (const QString reason = TourPlan::SkipReason(context.name, next->label);
            !reason.isEmpty()) {
            const QString line = where + QStringLiteral(": ") + reason;
            if (!fskipped.contains(line))
                fskipped << line;
            continue;
        }
        ++fsteps;
        if (!Step(context, *next)) {
            funfinished.insert(context.name);
            return;
        }
    }
}

bool tst_Tour::MakeSampleEntry(const TContext &context)
{
    if (context.popup || !context.screen)
        return false;
    const QString screen = QLatin1String(context.screen->metaObject()->className());
    const TourPlan::TSampleEntry *entry = TourPlan::SampleEntryOf(screen);
    if (!entry || fentered.contains(screen))
        return false;
    fentered.insert(screen);
    QString where = context.path + QStringLiteral(" > Eingabe \"%1\"").arg(entry->code);
    SetStep(fpass + QStringLiteral(", ") + where);
    auto *field = context.screen->findChild<QLineEdit *>(entry->field);
    if (!field || !field->isVisible()) {
        Problem(where, QStringLiteral("das Feld %1 fehlt").arg(entry->field));
        return true;
    }
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, entry->code);
    QTest::keyClick(field, Qt::Key_Return);
    // A scanned code's work starts only after its key event was handled.
    QCoreApplication::processEvents();
    Settle();
    AnswerDialogs(where);
    Check(where);
    for (const QString &caption : entry->buttons) {
        where += QStringLiteral(" > ") + caption;
        SetStep(fpass + QStringLiteral(", ") + where);
        // The code's work starts after its key event; the button shows once that work has
        // answered, which Settle alone may look at too early.
        QAbstractButton *button = nullptr;
        (void)QTest::qWaitFor(
                [&] {
                    button = nullptr;
                    if (InContext(context))
                        for (QAbstractButton *b : context.screen->findChildren<QAbstractButton *>())
                            if (!button && b->isVisible() && b->isEnabled()
                                && b->text().remove(QLatin1Char('&')) == caption)
                                button = b;
                    return button != nullptr;
                },
                20000);
        if (!button) {
            Problem(where, QStringLiteral("die Schaltfläche fehlt nach der Eingabe"));
            return true;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
        AnswerDialogs(where);
        Check(where);
    }
    return true;
}

bool tst_Tour::Step(const TContext &context, const TControl &control)
{
    const QString where = context.path + QStringLiteral(" > ") + control.label;
    SetStep(fpass + QStringLiteral(", ") + where);
    QWidget *w = control.widget;
    if (!w)
        return true;
    const int pagesBefore = fform->PageCount();
    const int urlsBefore = int(fopenedUrls.size());
    const int modalsBefore = fmodals;
    const size_t before = Picture();
    bool ownState = false;
    switch (control.kind) {
    case TControl::Press: {
        const QPointer<QAbstractButton> button = qobject_cast<QAbstractButton *>(w);
        const bool checked = button && button->isChecked();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        ownState = button && button->isChecked() != checked;
        break;
    }
    case TControl::Tab: {
        auto *tabs = static_cast<QTabBar *>(w);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(control.index).center());
        break;
    }
    case TControl::EntryRow: {
        auto *view = static_cast<QAbstractItemView *>(w);
        const QModelIndex index = view->model()->index(control.index, 0, view->rootIndex());
        if (!index.isValid())
            return true;
        view->scrollTo(index);
        const QRect r = view->visualRect(index);
        if (!r.isValid())
            return true;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        ownState = true;
        break;
    }
    case TControl::FirstRow:
    case TControl::LastRow: {
        auto *view = static_cast<QAbstractItemView *>(w);
        if (control.kind == TControl::LastRow) {
            // A paged list fetches its next page when scrolled to its end.
            view->scrollToBottom();
            Settle();
            if (!view || !view->model())
                return true;
        }
        QAbstractItemModel *model = view->model();
        const int rows = model->rowCount(view->rootIndex());
        if (rows == 0)
            return true;
        const QModelIndex index = model->index(control.kind == TControl::LastRow ? rows - 1 : 0, 0,
                                               view->rootIndex());
        view->scrollTo(index);
        const QRect r = view->visualRect(index);
        if (!r.isValid())
            return true;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        ownState = true; // a row tapped is selected, which shows
        break;
    }
    case TControl::Combo: {
        auto *combo = static_cast<QComboBox *>(w);
        const int was = combo->currentIndex();
        combo->setFocus();
        QTest::keyClick(combo, was + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        ownState = combo->currentIndex() != was;
        break;
    }
    case TControl::ChartTap:
        QTest::mouseClick(w, Qt::LeftButton, {}, kChartTap);
        ownState = true; // the strip shows
        break;
    case TControl::Edit: {
        auto *edit = static_cast<QLineEdit *>(w);
        QTest::mouseClick(edit, Qt::LeftButton);
        const bool number = edit->validator() != nullptr
                            || edit->inputMethodHints().testAnyFlags(Qt::ImhDigitsOnly
                                                                     | Qt::ImhFormattedNumbersOnly
                                                                     | Qt::ImhPreferNumbers);
        QTest::keyClicks(edit, number ? QStringLiteral("12") : QStringLiteral("Ab"));
        ownState = true;
        break;
    }
    }
    Settle();
    const QStringList said = AnswerDialogs(where);
    Check(where);
    if (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->close();

    if (!context.screen)
        return false;
    TServicesFr *now = fform->CurrentFrame();
    QWidget *overlay = now == context.screen ? NewOverlay(context) : nullptr;
    const bool opened = now != context.screen || overlay;
    if (qEnvironmentVariableIsSet("VELKORA_TOUR_TRACE"))
        qInfo("Schritt %s [%s] -> %s %s", qPrintable(where), qPrintable(context.name),
              now->metaObject()->className(),
              overlay ? qPrintable(overlay->objectName() + QLatin1Char('/')
                                   + QLatin1String(overlay->metaObject()->className()))
                      : "");
    if (now != context.screen) {
        // A screen of its own: explored, then left with back.
        TContext inner;
        inner.screen = now;
        inner.path = where;
        inner.depth = context.depth + 1;
        for (QWidget *o : Overlays())
            inner.below << o;
        inner.name = ContextName(now, nullptr);
        fleadsTo[control.key].insert(inner.name);
        Explore(inner);
    } else if (overlay) {
        TContext inner = context;
        if (context.overlay)
            inner.below << context.overlay;
        inner.popup = true;
        inner.overlay = overlay;
        inner.path = where;
        inner.depth = context.depth + 1;
        inner.name = ContextName(context.screen, overlay);
        fleadsTo[control.key].insert(inner.name);
        Explore(inner);
    }
    const bool back = ReturnTo(context, where + QStringLiteral(", zurück"));
    if (back && fform->PageCount() != pagesBefore)
        Problem(where, QStringLiteral("nach dem Zurück bleiben %1 Seiten stehen")
                               .arg(fform->PageCount() - pagesBefore));
    // A tap that shows nothing: no screen, no popup, no question, no link, no change of the
    // control itself or of what the window shows.
    if (back && !opened && !ownState && said.isEmpty() && urlsBefore == fopenedUrls.size()
        && modalsBefore == fmodals && control.kind != TControl::Edit && Picture() == before)
        Problem(where, QStringLiteral("die Schaltfläche tut nichts Sichtbares"));
    if (control.kind == TControl::Edit && back) {
        // The typed text goes again, so the next steps see the screen as it was.
        if (auto *edit = qobject_cast<QLineEdit *>(control.widget.data());
            edit && edit->isVisible()) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            Settle();
            AnswerDialogs(where);
            Check(where);
        }
    }
    return back;
}

// The program's own start-up before the tests run: the application object, its preparation and
// every area's registration, as main() does.
int main(int argc, char *argv[])
{
    TVelkoraApplication app(argc, argv);
    PrepareApplication();
    RegisterScreens();
    DoorReport::ReportWaiting();
    tst_Tour tour;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tour, argc, argv);
}

#include "tst_Tour.moc"
