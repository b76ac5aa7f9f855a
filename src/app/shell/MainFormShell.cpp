/*
 * Lays a menu drawer and an options panel over the main form and keeps them in step with it. The
 * form's menu button, its page changes and its resize events drive the panels, and showing either
 * one first recomputes its place. The shell also recolours the top bar, holds the global
 * properties and runs the log-out. It registers itself in gShell when it is made, and
 * MainFormShell() returns it from there.
 */
#include "app/shell/MainFormShell.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "gui/framework/CapabilityRules.h"
#include "gui/framework/DataSnapAccessDM.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/NewLoginF.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/Style.h"

#include <QEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor; not owned here, as the shell is a child of
// the form.
TMainFormShell *gShell = nullptr;

} // namespace

TMainFormShell *MainFormShell()
{
    return gShell;
}

TMainFormShell::TMainFormShell(TNewLoginF *form)
    : QObject(form)
    , fform(form)
{
    VASSERT(form != nullptr);
    VASSERT_MSG(gShell == nullptr, QStringLiteral("Die Hauptform hat schon eine Shell"));
    gShell = this;

    const Style::TPalette &p = Style::Palette();
    fdrawer = new QWidget(form);
    fdrawer->setObjectName(QStringLiteral("MultiViewMenu"));
    fdrawer->setAutoFillBackground(true);
    QPalette pal = fdrawer->palette();
    pal.setColor(QPalette::Window, p.list);
    fdrawer->setPalette(pal);
    fdrawer->setAttribute(Qt::WA_StyledBackground);
    // The selector names the drawer's object name, so the border does not spread to the widgets
    // inside. Renaming the object would lose the style.
    fdrawer->setStyleSheet(
            QStringLiteral("#MultiViewMenu { background: %1; border-right: %2px solid %3; }")
                    .arg(p.list.name())
                    .arg(Style::Metrics().separator)
                    .arg(p.listSeparator.name()));
    auto *box = new QVBoxLayout(fdrawer);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    fcontent = new QWidget(fdrawer);
    fcontent->setObjectName(QStringLiteral("SideMenuContent"));
    auto *contentBox = new QVBoxLayout(fcontent);
    contentBox->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the content all spare height and so keeps the options button at the bottom
    // edge.
    box->addWidget(fcontent, 1);
    foptionsButton = new QPushButton(QStringLiteral("Einstellungen"), fdrawer);
    foptionsButton->setObjectName(QStringLiteral("BOptions"));
    foptionsButton->setMinimumHeight(Style::Metrics().touchTarget);
    foptionsButton->setStyleSheet(Style::ButtonStyleSheet());
    box->addWidget(foptionsButton);
    connect(foptionsButton, &QPushButton::clicked, this,
            [this] { MainOptionsOpen() ? CloseMainOptions() : OpenMainOptions(); });
    fdrawer->hide();

    foptions = new TMainOptionsFr(form);
    foptions->setObjectName(QStringLiteral("MainOptions"));
    foptions->hide();

    // The form's size changes reach the shell only through this filter; without it the panels
    // would keep their old geometry.
    form->installEventFilter(this);
    connect(form->MenuButton(), &QPushButton::clicked, this, [this] {
        // Tested at each click, so MenuEnable and MenuDisable take effect without touching the
        // connection.
        if (!fmenuEnabled)
            return;
        SideMenuOpen() ? CloseSideMenu() : OpenSideMenu();
    });
    // A screen change closes the drawer unless the new screen keeps it (the main frame does).
    if (auto *pages = form->findChild<QStackedWidget *>())
        connect(pages, &QStackedWidget::currentChanged, this, [this] {
            CloseMainOptions();
            if (!CapabilityRules::KeepsSideMenu(fform->CurrentFrame()))
                CloseSideMenu();
        });
    Layout();
}

TMainFormShell::~TMainFormShell()
{
    if (gShell == this)
        gShell = nullptr;
}

void TMainFormShell::ClearSideMenu()
{
    // A screen in the drawer (the menu) may have works under way: they are dropped, and the
    // screen goes once the event loop is back, not inside the call that replaces it.
    const auto children = fcontent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Only direct children are visited, since deleting one takes its own children along. The
    // layout is no widget, so it stays for the next menu.
    for (QWidget *child : children) {
        if (auto *screen = qobject_cast<TServicesFr *>(child)) {
            screen->StopExecution();
            screen->CancelCalls();
        }
        child->hide();
        fcontent->layout()->removeWidget(child);
        child->deleteLater();
    }
}

void TMainFormShell::MenuEnable()
{
    fmenuEnabled = true;
}

void TMainFormShell::MenuDisable()
{
    // This blocks the menu button only; OpenSideMenu does not test the flag and still opens the
    // drawer.
    fmenuEnabled = false;
    CloseSideMenu();
}

void TMainFormShell::OpenSideMenu()
{
    Layout();
    fdrawer->show();
    fdrawer->raise();
}

void TMainFormShell::CloseSideMenu()
{
    fdrawer->hide();
    // The options are opened from a button inside the drawer, so they do not stay behind without
    // it.
    CloseMainOptions();
}

bool TMainFormShell::SideMenuOpen() const
{
    // Qt counts a widget as visible only if its ancestors are too, so this is false while the form
    // is hidden.
    return fdrawer->isVisible();
}

void TMainFormShell::OpenMainOptions()
{
    Layout();
    foptions->show();
    foptions->raise();
}

void TMainFormShell::CloseMainOptions()
{
    foptions->hide();
}

bool TMainFormShell::MainOptionsOpen() const
{
    return foptions->isVisible();
}

void TMainFormShell::SetTopBarFill(const QColor &color)
{
    if (auto *top = fform->findChild<QWidget *>(QStringLiteral("RTop"))) {
        // The caption and the buttons stay readable on a light fill (the grey of "no pick-ups").
        const Style::TPalette &p = Style::Palette();
        // White has lightness 1.0 and gets the dark-on-light p.text; black has 0.0 and gets
        // p.topBarText, as does a fill of exactly 0.6.
        const QColor text = color.lightnessF() > 0.6 ? p.text : p.topBarText;
        // Changing a copy of the present palette keeps the roles not set here.
        QPalette pal = top->palette();
        pal.setColor(QPalette::Window, color);
        pal.setColor(QPalette::WindowText, text);
        pal.setColor(QPalette::ButtonText, text);
        top->setPalette(pal);
    }
}

QColor TMainFormShell::TopBarFill() const
{
    if (auto *top = fform->findChild<QWidget *>(QStringLiteral("RTop")))
        return top->palette().color(QPalette::Window);
    // Without a top bar the result is an invalid colour, which callers can tell by isValid().
    return {};
}

void TMainFormShell::SetGlobalProperty(const QString &key, const QVariant &value)
{
    fglobals.insert(key, value);
}

QVariant TMainFormShell::GetGlobalProperty(const QString &key) const
{
    const auto it = fglobals.constFind(key);
    VASSERT_MSG(it != fglobals.constEnd(),
                QStringLiteral("Globale Eigenschaft \"%1\" nicht gesetzt").arg(key));
    return *it;
}

bool TMainFormShell::IsDebug() const
{
    return IsDebugHook ? IsDebugHook() : THelperDebug::IsDebug();
}

void TMainFormShell::DoLogout()
{
    // A set OnLogout replaces the whole default sequence, including the closing of the screens.
    if (OnLogout)
        OnLogout();
    else
        DefaultLogout();
}

void TMainFormShell::DefaultLogout()
{
    CloseSideMenu();
    MenuDisable();
    // The screens close while the session still exists; it ends only afterwards, and the login
    // page comes last.
    fform->CloseAll();
    if (DAAL)
        DAAL->Logout();
    fform->SetActivePage(TNewLoginF::kLoginPage);
}

bool TMainFormShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fform && event->type() == QEvent::Resize)
        Layout();
    // The event is only observed: the base class returns false, so the form still handles its own
    // resize.
    return QObject::eventFilter(watched, event);
}

// The drawer at the left and the options at the right, below the top bar, each as wide as a
// docked popup but never more than the window allows.
void TMainFormShell::Layout()
{
    const int top = fform->TopBarHeight();
    const int height = qMax(0, fform->height() - top);
    // With a popup width of 320, a form 400 wide puts the drawer at 0 and the options at 80, both
    // 320 wide, overlapping in the middle. A form 300 wide gives both the full 300, so the one
    // raised last covers the other.
    const int width = qMin(Style::Metrics().popupSideWidth, fform->width());
    fdrawer->setGeometry(0, top, width, height);
    foptions->setGeometry(fform->width() - width, top, width, height);
}

TLocationMessages &TLocationMessages::Instance()
{
    // Made on the first call and shared from then on, so sender and listener meet at the same
    // object whichever comes first.
    static TLocationMessages messages;
    return messages;
}
