// The tour of the real program: its own start-up with every area's registration, logged in
// against the reference server through the login page, as a user with every right and as one
// with few, on a phone and on a tablet, in the light and the dark look. It opens every row of the
// main menu and every side option, presses every button the header shows on each screen it
// reaches and goes back. It finds the screens by itself (the menu and the options list what the
// registry and the rights offer), so every later area is toured without a change here.
//
// It fails on any failure shown to the user (a work's error, an exception that reached the
// application's error display, an assertion), any Qt warning, any screen left without a parent
// that the releaser does not hold, and any control a finger uses that is smaller than the style
// table's touch target.

#include "app/StartUp.h"
#include "app/shell/NewLoginF.h"
#include "framework/GuiThread.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/Style.h"
#include "gui/framework/StyleBookDM.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "services/ConnectionManager.h"
#include "services/DeviceIdentity.h"
#include "services/DocumentsFolder.h"
#include "services/PersonalOptions.h"
#include "services/ThreadDM.h"
#include "support/RefServer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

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

} // namespace

class tst_Tour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tour_data();
    void tour();

private:
    // Waits until no work runs and no deferred callback of the main form waits.
    void Settle();
    // Answers what the dialog shows: a message with its OK, a question with its "no" (the tour
    // changes nothing), recording the text. Returns the texts answered.
    QStringList AnswerDialogs(const QString &where);
    // Every check after a step.
    void Check(const QString &where);
    void CheckTouchTargets(const QString &where);
    void CheckParents(const QString &where);
    void Grab(const QString &where);

    void OpenMenu();
    void OpenOptions();
    void ClickRow(QListWidget *list, const QString &text);
    // Presses every header button the current screen shows, and goes back to the main frame.
    void TourScreen(const QString &where);
    void BackToMainFrame(const QString &where);
    // The customer search: a search, a customer's record and every entry of its option panel.
    void TourKunden(const QString &where);

    std::unique_ptr<TRefServer> fserver;
    TNewLoginF *fform = nullptr;
    QString fpass;
    QStringList fproblems;
};

void tst_Tour::initTestCase()
{
    // Qt Test has put its own handler in place by now; the tour's comes first and hands on.
    gPreviousHandler = qInstallMessageHandler(Observe);
    fserver = std::make_unique<TRefServer>();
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

void tst_Tour::tour()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    fpass = QString::fromUtf8(QTest::currentDataTag());
    fproblems.clear();
    gFailures.clear();
    gWarnings.clear();

    // The device, its profile and the look chosen at an earlier run.
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      TConnectionData{.webservice = fserver->Address(),
                                                      .user = TRefServer::kWebUser,
                                                      .password = TRefServer::kWebPassword,
                                                      .velkorauser = user,
                                                      .velkorapass = password});
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    TPersonalOptions(DocumentsFolder::FilePath(QLatin1String(TPersonalOptions::kFileName)))
            .Set(TPersOptions::style, dark ? QVariant(int(TStyleType::dark)) : QVariant());

    auto modules = std::make_unique<TAppModules>();
    fform = &modules->MainForm();
    fform->resize(size);
    fform->show();
    QVERIFY(QTest::qWaitForWindowExposed(fform));
    Settle();
    AnswerDialogs(QStringLiteral("Start"));
    QCOMPARE(fform->ActivePage(), int(TNewLoginF::kLoginPage));
    QCOMPARE(Style::Variant(), dark ? Style::TVariant::Dark : Style::TVariant::Light);
    Check(QStringLiteral("Anmeldung"));

    auto *login = fform->CurrentFrame()->findChild<QPushButton *>(QStringLiteral("BLogin"));
    QVERIFY(login);
    QTest::mouseClick(login, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return fform->ActivePage() == TNewLoginF::kMainFramePage; },
                            20000));
    Settle();
    AnswerDialogs(QStringLiteral("Hauptmenü"));
    Check(QStringLiteral("Hauptmenü"));

    // Every row of the main menu but the last, the log-out.
    auto *menu = fform->SideMenuContent()->findChild<QListWidget *>(QStringLiteral("ListMainMenu"));
    QVERIFY(menu);
    QStringList rows;
    for (int i = 0; i + 1 < menu->count(); ++i)
        rows << menu->item(i)->text();
    const QString logout = menu->item(menu->count() - 1)->text();
    QVERIFY2(logout.endsWith(QLatin1String(" abmelden")), qPrintable(logout));
    for (const QString &row : rows) {
        const QString where = QStringLiteral("Menü \"%1\"").arg(row);
        OpenMenu();
        ClickRow(menu, row);
        Settle();
        AnswerDialogs(where);
        Check(where);
        TourScreen(where);
        if (fform->CurrentFrame()->metaObject()->className() == QByteArray("TKundenSucheFr"))
            TourKunden(where);
        BackToMainFrame(where);
    }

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
        Check(where);
        if (fform->CurrentFrame() != before) {
            TourScreen(where);
            BackToMainFrame(where);
        }
        // A switch is switched back, so the next pass finds the device as this one did.
        if (item->data(TMainOptionsFr::kItemAccessoryRole) != accessory) {
            OpenOptions();
            ClickRow(options, text);
            Settle();
            AnswerDialogs(where);
        }
    }

    // Log-out, and every closed screen is freed.
    OpenMenu();
    ClickRow(menu, logout);
    Settle();
    AnswerDialogs(QStringLiteral("Abmelden"));
    QVERIFY(QTest::qWaitFor(
            [&] {
                return fform->ActivePage() == TNewLoginF::kLoginPage && !fform->LoggingOutShown()
                       && FrReleaserDM->WaitingCount() == 0;
            },
            20000));
    Check(QStringLiteral("nach dem Abmelden"));
    fform = nullptr;
    modules.reset();

    QVERIFY2(fproblems.isEmpty(), qPrintable(QLatin1Char('\n') + fproblems.join('\n')));
}

void tst_Tour::Settle()
{
    const bool idle = QTest::qWaitFor(
            [&] {
                return TNewLoginF::WorkNames().isEmpty()
                       && !(ThreadDM && fform && ThreadDM->HasPendingXCalls(fform));
            },
            20000);
    if (!idle)
        fproblems << QStringLiteral("%1: noch beschäftigt: %2")
                             .arg(fpass, TNewLoginF::WorkNames().join(QStringLiteral(", ")));
    QCoreApplication::processEvents();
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
        // A log-out is the one question the tour says yes to.
        if (where == QLatin1String("Abmelden") && dialog->btnConfirm->isVisible())
            answer = dialog->btnConfirm;
        if (!answer) {
            fproblems << QStringLiteral("%1, %2: ein Dialog ohne Antwort").arg(fpass, where);
            break;
        }
        QTest::mouseClick(answer, Qt::LeftButton);
        Settle();
    }
    return texts;
}

void tst_Tour::Check(const QString &where)
{
    const QString at = fpass + QStringLiteral(", ") + where + QStringLiteral(": ");
    for (const QString &failure : std::as_const(gFailures))
        fproblems << at + failure;
    for (const QString &warning : std::as_const(gWarnings))
        fproblems << at + QStringLiteral("Qt-Warnung: ") + warning;
    gFailures.clear();
    gWarnings.clear();
    if (fform) {
        // An open side menu takes the next tap itself, not a veil over it.
        if (fform->MenuShown() && !fform->MainOptionsShown() && !fform->MVRightShown()
            && !fform->GetDialog()->isVisible()) {
            QWidget *menu = fform->SideMenuContent();
            QWidget *hit = fform->childAt(menu->mapTo(fform, menu->rect().center()));
            if (hit != menu && !menu->isAncestorOf(hit))
                fproblems << at
                                     + QStringLiteral("das offene Menü ist verdeckt von %1")
                                               .arg(hit ? hit->objectName() : QString());
        }
        CheckTouchTargets(where);
        CheckParents(where);
        Grab(where);
    }
}

void tst_Tour::CheckTouchTargets(const QString &where)
{
    const int least = Style::Metrics().touchTarget;
    const auto report = [&](QWidget *w, const QString &what) {
        fproblems << QStringLiteral("%1, %2: %3 \"%4\" %5 (Ziel %6 px)")
                             .arg(fpass, where, QLatin1String(w->metaObject()->className()),
                                  w->objectName().isEmpty() ? w->accessibleName() : w->objectName(),
                                  what)
                             .arg(least);
    };
    const auto sizeText = [](const QSize &size) {
        return QStringLiteral("ist %1x%2 px").arg(size.width()).arg(size.height());
    };
    for (QWidget *w : fform->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        // The parts of a composite control count with the control.
        QWidget *parent = w->parentWidget();
        if (qobject_cast<QScrollBar *>(w) || qobject_cast<QAbstractSpinBox *>(parent)
            || qobject_cast<QComboBox *>(parent) || qobject_cast<QLineEdit *>(parent)
            || qobject_cast<QScrollBar *>(parent))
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
            fproblems << QStringLiteral("%1, %2: %3 hat keinen Elter")
                                 .arg(fpass, where,
                                      QLatin1String(screen->metaObject()->className()));
    }
}

void tst_Tour::Grab(const QString &where)
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QString name = fpass + QLatin1Char('-') + where;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9äöüÄÖÜß]+")), QStringLiteral("-"));
    fform->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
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

void tst_Tour::TourScreen(const QString &where)
{
    TServicesFr *screen = fform->CurrentFrame();
    if (dynamic_cast<IMainFrame *>(screen))
        return;
    QWidget *header = fform->BackButton()->parentWidget();
    QList<QPushButton *> buttons;
    for (QPushButton *b : header->findChildren<QPushButton *>())
        if (b->isVisible() && b->isEnabled() && b != fform->BackButton()
            && b != fform->MenuButton())
            buttons << b;
    for (QPushButton *b : buttons) {
        if (fform->CurrentFrame() != screen || !b->isVisible())
            continue;
        const QString step = where + QStringLiteral(", Kopf \"%1\"").arg(b->objectName());
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
        AnswerDialogs(step);
        Check(step);
        // Whatever the button opened on top is left again.
        for (int i = 0; i < 5 && fform->CurrentFrame() != screen; ++i) {
            QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
            Settle();
            AnswerDialogs(step);
            Check(step + QStringLiteral(", zurück"));
        }
    }
}

void tst_Tour::BackToMainFrame(const QString &where)
{
    for (int i = 0; i < 10 && !dynamic_cast<IMainFrame *>(fform->CurrentFrame()); ++i) {
        if (!fform->BackButton()->isVisible()) {
            fproblems << QStringLiteral("%1, %2: kein Weg zurück von %3")
                                 .arg(fpass, where,
                                      QLatin1String(
                                              fform->CurrentFrame()->metaObject()->className()));
            return;
        }
        QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
        Settle();
        AnswerDialogs(where + QStringLiteral(", zurück"));
        Check(where + QStringLiteral(", zurück"));
    }
    if (!dynamic_cast<IMainFrame *>(fform->CurrentFrame()))
        fproblems << QStringLiteral("%1, %2: nicht zurück beim Hauptmenü").arg(fpass, where);
}

void tst_Tour::TourKunden(const QString &where)
{
    TServicesFr *search = fform->CurrentFrame();
    const auto openRecord = [&]() -> TServicesFr * {
        // Back to the search, search and tap the first customer.
        for (int i = 0; i < 5 && fform->CurrentFrame() != search; ++i) {
            QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
            Settle();
            AnswerDialogs(where);
        }
        search->findChild<QLineEdit *>(QStringLiteral("editSearch"))->setText(QStringLiteral("M"));
        QTest::mouseClick(search->findChild<QAbstractButton *>(QStringLiteral("btnSuche")),
                          Qt::LeftButton);
        Settle();
        auto *grid = search->findChild<QAbstractItemView *>(QStringLiteral("gridData"));
        if (!grid || !grid->model() || grid->model()->rowCount() == 0)
            return nullptr;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        Settle();
        AnswerDialogs(where);
        TServicesFr *record = fform->CurrentFrame();
        return record->metaObject()->className() == QByteArray("TKundenDetailFr") ? record
                                                                                  : nullptr;
    };
    TServicesFr *record = openRecord();
    const QString step = where + QStringLiteral(", Kundenstamm");
    if (!record) {
        fproblems << QStringLiteral("%1, %2: kein Kundenstamm").arg(fpass, step);
        return;
    }
    Check(step);
    TourScreen(step);
    const QStringList pages{QStringLiteral("Historie"), QStringLiteral("Ereignisse"),
                            QStringLiteral("Bearbeiten"), QStringLiteral("Zusatzinfo")};
    for (const QString &page : pages) {
        for (int entry = 0;; ++entry) {
            if (fform->CurrentFrame() != record && !(record = openRecord()))
                return;
            auto *panel = record->findChild<QWidget *>(QStringLiteral("rctOptionsDetail"));
            if (panel->height() == 0) {
                QTest::mouseClick(
                        record->findChild<QPushButton *>(QStringLiteral("btnSwitchDetailOptions")),
                        Qt::LeftButton);
                QVERIFY(QTest::qWaitFor([&] { return panel->height() > 0; }, 5000));
                Settle();
            }
            for (QPushButton *b : record->findChild<QWidget *>(QStringLiteral("rctOptions"))
                                          ->findChildren<QPushButton *>())
                if (b->text() == page)
                    QTest::mouseClick(b, Qt::LeftButton);
            QListWidget *list = nullptr;
            for (QListWidget *l : panel->findChildren<QListWidget *>())
                if (l->isVisible())
                    list = l;
            if (!list || entry >= list->count())
                break;
            const QString option = list->item(entry)->text();
            const QString at = step + QStringLiteral(", Option \"%1\"").arg(option);
            QVERIFY(QTest::qWaitFor([&] { return panel->height() >= 250; }, 5000));
            ClickRow(list, option);
            Settle();
            AnswerDialogs(at);
            Check(at);
            // Editing and a new customer are left again without saving.
            auto *cancel = record->findChild<QPushButton *>(QStringLiteral("btnCancel"));
            if (fform->CurrentFrame() == record && cancel && cancel->isVisible()) {
                QTest::mouseClick(cancel, Qt::LeftButton);
                Settle();
                AnswerDialogs(at);
                Check(at + QStringLiteral(", abgebrochen"));
            }
            if (fform->CurrentFrame() != record && fform->CurrentFrame() != search) {
                TourScreen(at);
                QTest::mouseClick(fform->BackButton(), Qt::LeftButton);
                Settle();
                AnswerDialogs(at);
            }
        }
    }
}

// The program's own start-up before the tests run: the application object, its preparation and
// every area's registration, as main() does.
int main(int argc, char *argv[])
{
    TVelkoraApplication app(argc, argv);
    PrepareApplication();
    RegisterScreens();
    tst_Tour tour;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tour, argc, argv);
}

#include "tst_Tour.moc"
