// The main form's side panels (side menu, options panel, right-hand drawer), its notification
// bar, application events, location messages and the logout. The screen stack is in
// NewLoginF.cpp.

#include "app/shell/NewLoginF.h"

#include "app/shell/DevicePosition.h"
#include "doors/shell/ShellDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "gui/framework/CapabilityRules.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "services/ErrorReport.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// How far from the form's edge a swipe may start to pull a drawer out.
constexpr int kEdgeTouchArea = 5;
// Sideways travel that counts as a swipe rather than a tap.
constexpr int kSwipeDistance = 20;
// A new position is published at most this often (seconds).
constexpr double kLocationIntervalSeconds = 3600.0;

// The screen that owns each frame shown in the right-hand panel: the frame goes back to it
// when the panel lets it go.
QHash<QWidget *, QPointer<QWidget>> &RightFrameOwners()
{
    static QHash<QWidget *, QPointer<QWidget>> owners;
    return owners;
}

} // namespace

// A panel over the pages, on the left or right of the form, with a content area that other code
// fills. Hidden until it is shown.
class TDrawerPanel : public QWidget
{
public:
    enum Side { Left, Right };

    TDrawerPanel(Side side, const QString &name, QWidget *parent)
        : QWidget(parent)
        , fside(side)
    {
        setObjectName(name);
        setAutoFillBackground(true);
        ApplyLook();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        fcontent = new QWidget(this);
        fcontent->setObjectName(name + QStringLiteral("Content"));
        auto *inner = new QVBoxLayout(fcontent);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        layout->addWidget(fcontent);
        hide();
    }

    void ApplyLook()
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Style::Palette().list);
        pal.setColor(QPalette::WindowText, Style::Palette().text);
        setPalette(pal);
    }

    Side PanelSide() const { return fside; }
    QWidget *Content() const { return fcontent; }
    // Width within a form of formWidth; 0 means as wide as the form.
    int fwidth = 0;

protected:
    // A line on the edge that faces the screen keeps the panel apart from the veil.
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QPen(Style::Palette().listSeparator, Style::Metrics().separator));
        const int x = fside == Left ? width() - 1 : 0;
        painter.drawLine(x, 0, x, height());
    }

private:
    Side fside;
    QWidget *fcontent;
};

// The strip at the form's edge from which a swipe pulls a drawer out. A tap opens it too, so
// that the drawer can be reached with a mouse.
class TEdgeGrip : public QWidget
{
public:
    TEdgeGrip(std::function<void()> open, QWidget *parent)
        : QWidget(parent)
        , fopen(std::move(open))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        fstart = event->position().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!fopened && std::abs(event->position().toPoint().x() - fstart.x()) >= kSwipeDistance)
            Open();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!fopened)
            Open();
        fopened = false;
        event->accept();
    }

private:
    void Open()
    {
        fopened = true;
        fopen();
    }

    std::function<void()> fopen;
    QPoint fstart;
    bool fopened = false;
};

void TNewLoginF::CreatePanels()
{
    // A tap on the veil beside an open panel closes it.
    class TVeil : public QWidget
    {
    public:
        TVeil(std::function<void()> tapped, QWidget *parent)
            : QWidget(parent)
            , ftapped(std::move(tapped))
        {
            setObjectName(QStringLiteral("PanelDrawerVeil"));
            setAutoFillBackground(true);
            hide();
        }

    protected:
        void mouseReleaseEvent(QMouseEvent *event) override
        {
            event->accept();
            ftapped();
        }

    private:
        std::function<void()> ftapped;
    };

    fDrawerVeil = new TVeil(
            [this] {
                HideMenu();
                HideMainOptions();
                HideMVRight();
            },
            this);
    MultiView1 = new TDrawerPanel(TDrawerPanel::Left, QStringLiteral("MultiView1"), this);
    mvRight = new TDrawerPanel(TDrawerPanel::Right, QStringLiteral("mvRight"), this);
    mvRight->fwidth = Style::Metrics().popupSideWidth;
    mvOptions = new TDrawerPanel(TDrawerPanel::Right, QStringLiteral("mvOptions"), this);
    mvOptions->fwidth = Style::Metrics().popupSideWidth;
    FMainOptions = new TMainOptionsFr(mvOptions->Content());
    mvOptions->Content()->layout()->addWidget(FMainOptions);

    fLeftGrip = new TEdgeGrip([this] { ShowMenu(); }, this);
    fLeftGrip->setObjectName(QStringLiteral("MenuEdge"));
    fRightGrip = new TEdgeGrip([this] { ShowMVRight(); }, this);
    fRightGrip->setObjectName(QStringLiteral("RightEdge"));

    RNotification = new QPushButton(this);
    RNotification->setObjectName(QStringLiteral("RNotification"));
    RNotification->setFocusPolicy(Qt::NoFocus);
    RNotification->setMinimumHeight(Style::Metrics().touchTarget);
    RNotification->hide();
    connect(RNotification, &QPushButton::clicked, this, [this] { NotificationClicked(); });

    Label3 = new QLabel(QStringLiteral("Es wird abgemeldet..."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setAutoFillBackground(true);
    QFont font = Label3->font();
    font.setPixelSize(Style::Metrics().captionPixelSize);
    Label3->setFont(font);
    Label3->hide();

    StylePanels();

    fPushMessages = std::make_unique<MemTable>(QStringLiteral("PushMessages"));
    for (const char *field : {"datakey", "json", "dataobject"})
        fPushMessages->AddField(QLatin1String(field), FieldType::String, 0);
    fPushMessages->Open();

    LastLocNotification = DayNumber::Now();
    connect(BMenu, &QPushButton::clicked, this, [this] {
        if (fMenuIsDrawer)
            MenuShown() ? HideMenu() : ShowMenu();
    });
    // The desktop reports the program's activation changes; they go to the main frame's handler.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                HandleAppEvent(state == Qt::ApplicationActive
                                       ? TApplicationEvent::BecameActive
                                       : TApplicationEvent::WillBecomeInactive);
            });
    LayoutPanels();
}

void TNewLoginF::LayoutPanels()
{
    if (!MultiView1)
        return;
    const int top = RTop->geometry().bottom() + 1;
    const QRect below(0, top, width(), std::max(0, height() - top));
    fDrawerVeil->setGeometry(below);
    for (TDrawerPanel *panel : {MultiView1, mvRight, mvOptions}) {
        int w = panel->fwidth <= 0 ? below.width() : std::min(panel->fwidth, below.width());
        if (panel == MultiView1 && IsTablet())
            w = std::min(Style::Metrics().popupSideWidth, below.width());
        const int x = panel->PanelSide() == TDrawerPanel::Left ? 0 : below.width() - w;
        panel->setGeometry(x, top, w, below.height());
    }
    fLeftGrip->setGeometry(0, top, kEdgeTouchArea, below.height());
    fRightGrip->setGeometry(width() - kEdgeTouchArea, top, kEdgeTouchArea, below.height());
    RNotification->setGeometry(0, top, width(), RNotification->minimumHeight());
    Label3->setGeometry(below);
}

void TNewLoginF::StylePanels()
{
    const Style::TPalette &p = Style::Palette();
    for (TDrawerPanel *panel : {MultiView1, mvRight, mvOptions})
        panel->ApplyLook();
    FMainOptions->ApplyLook();
    QPalette veil = fDrawerVeil->palette();
    veil.setColor(QPalette::Window, p.overlay);
    fDrawerVeil->setPalette(veil);
    // Set apart from the header above it: the screen's colours with the accent as text.
    RNotification->setStyleSheet(
            QStringLiteral("QPushButton#RNotification { background: %1; color: %2; border: none; "
                           "border-bottom: %3px solid %4; font-size: %5px; font-weight: bold; }")
                    .arg(p.content.name(QColor::HexArgb), p.headerButtonText.name(QColor::HexArgb))
                    .arg(Style::Metrics().separator)
                    .arg(p.listSeparator.name(QColor::HexArgb))
                    .arg(Style::Metrics().textPixelSize));
}

void TNewLoginF::SlideIn(TDrawerPanel *panel)
{
    LayoutPanels();
    fDrawerVeil->show();
    fDrawerVeil->raise();
    panel->show();
    panel->raise();
}

// Side menu --------------------------------------------------------------------------------

void TNewLoginF::MenuEnable()
{
    fMenuIsDrawer = true;
}

void TNewLoginF::MenuDisable()
{
    fMenuIsDrawer = false;
}

void TNewLoginF::EnableMenuDrawer()
{
    fLeftGrip->show();
    fLeftGrip->raise();
}

void TNewLoginF::DisableMenuDrawer()
{
    fLeftGrip->hide();
}

bool TNewLoginF::MenuDrawerEnabled() const
{
    return !fLeftGrip->isHidden();
}

void TNewLoginF::ShowMenu()
{
    SlideIn(MultiView1);
}

void TNewLoginF::HideMenu()
{
    if (!MultiView1)
        return;
    MultiView1->hide();
    VeilForOpenPanels();
}

void TNewLoginF::VeilForOpenPanels()
{
    // The veil was raised over whatever was open when the last panel slid in. A panel that
    // stays open (the menu, after the options it opened have closed) comes back on top, so it
    // takes taps at once instead of the veil.
    const bool anyOpen = !MultiView1->isHidden() || !mvRight->isHidden() || !mvOptions->isHidden();
    if (!anyOpen) {
        fDrawerVeil->hide();
        return;
    }
    for (TDrawerPanel *panel : {MultiView1, mvRight, mvOptions})
        if (!panel->isHidden())
            panel->raise();
}

bool TNewLoginF::MenuShown() const
{
    return MultiView1 && !MultiView1->isHidden();
}

QWidget *TNewLoginF::SideMenuContent() const
{
    return MultiView1->Content();
}

// Options panel ----------------------------------------------------------------------------

void TNewLoginF::ShowMainOptions()
{
    SlideIn(mvOptions);
}

void TNewLoginF::HideMainOptions()
{
    mvOptions->hide();
    VeilForOpenPanels();
}

bool TNewLoginF::MainOptionsShown() const
{
    return !mvOptions->isHidden();
}

TMainOptionsFr *TNewLoginF::GetMainOptions()
{
    VASSERT(FMainOptions != nullptr);
    return FMainOptions;
}

// Right-hand drawer ------------------------------------------------------------------------

void TNewLoginF::ShowMVRight()
{
    if (RightDrawerEnabled())
        SlideIn(mvRight);
}

void TNewLoginF::HideMVRight()
{
    mvRight->hide();
    VeilForOpenPanels();
}

bool TNewLoginF::MVRightShown() const
{
    return !mvRight->isHidden();
}

bool TNewLoginF::RightDrawerEnabled() const
{
    return !fRightGrip->isHidden();
}

QWidget *TNewLoginF::RightPanelContent() const
{
    return mvRight->Content();
}

void TNewLoginF::RightFrameToPanel(TServicesFr *screen)
{
    // The panel shows the current screen's frame only; an earlier one goes back to its screen.
    DetachRightFrames();
    QWidget *frame = screen ? screen->RightFrame() : nullptr;
    if (!frame) {
        fRightGrip->hide();
        return;
    }
    QWidget *owner = frame->parentWidget();
    VASSERT(owner != nullptr);
    RightFrameOwners().insert(frame, owner);
    // A screen freed while its frame is shown takes the frame with it.
    connect(owner, &QObject::destroyed, frame, &QObject::deleteLater, Qt::UniqueConnection);
    frame->setParent(mvRight->Content());
    mvRight->Content()->layout()->addWidget(frame);
    frame->show();
    fRightGrip->show();
    fRightGrip->raise();
}

void TNewLoginF::DetachRightFrames()
{
    QWidget *content = mvRight->Content();
    const QList<QWidget *> frames = content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        QWidget *frame = *it;
        content->layout()->removeWidget(frame);
        frame->hide();
        const QPointer<QWidget> owner = RightFrameOwners().take(frame);
        if (owner)
            frame->setParent(owner);
        else
            frame->deleteLater();
    }
    HideMVRight();
}

// Notification bar -------------------------------------------------------------------------

void TNewLoginF::ShowNotificationBar(const QString &text)
{
    RNotification->setText(text);
    LayoutPanels();
    RNotification->show();
    RNotification->raise();
}

bool TNewLoginF::NotificationBarVisible() const
{
    return !RNotification->isHidden();
}

void TNewLoginF::NotificationClicked()
{
    RNotification->hide();
    Open<INotificationsScreen>(kNotificationsScreen,
                               [](INotificationsScreen &screen) { screen.Init(); });
}

MemTable &TNewLoginF::PushMessages()
{
    return *fPushMessages;
}

// Application events -----------------------------------------------------------------------

bool TNewLoginF::HandleAppEvent(TApplicationEvent event, QObject *context)
{
    if (FOnHandleAppEventNeeded)
        FOnHandleAppEventNeeded(event, context);
    if (event != TApplicationEvent::LowMemory)
        return true;
    // Asking and reporting must never fail the program that is short of memory already.
    try {
        QString className;
        try {
            className = QString::fromLatin1(CurrentFrame()->metaObject()->className());
        } catch (const std::exception &) {
            className = QStringLiteral("Cannot get current frame type");
        }
        if (!FLowMemDialogOn) {
            FLowMemDialogOn = true;
            GetDialog()->ShowConfirmation(
                    QStringLiteral("Warnung: Niedriger Speicher. Bitte die App neustarten."),
                    [this](TDialogResult res) {
                        FLowMemDialogOn = false;
                        if (res == TDialogResult::dOK)
                            CloseAllButMainFrame();
                    });
        }
        const QString report = ErrorReport::FullID() + QStringLiteral("\r\nlow mem(") + className
                               + QLatin1Char(')');
        if (fErrorReport)
            fErrorReport(report, QStringLiteral("Low Memory"));
        else
            ReportBug(report, QStringLiteral("Low Memory"));
    } catch (const std::exception &) {
    }
    ConsoleLog(QStringLiteral("Low Memory!!!!!!!!!!!!!!!!!"));
    return true;
}

QPointF TNewLoginF::LastLocation()
{
    if (!fDevicePosition) {
        fDevicePosition = new TDevicePosition(this);
        connect(fDevicePosition, &TDevicePosition::PositionUpdated, this,
                [this](double latitude, double longitude) {
                    if (fLocationSensorActive)
                        LocationChanged(latitude, longitude);
                    else
                        FLastLocation = QPointF(latitude, longitude);
                });
        fDevicePosition->Start();
    }
    return FLastLocation;
}

void TNewLoginF::LocationChanged(double latitude, double longitude)
{
    FLastLocation = QPointF(latitude, longitude);
    const double now = DayNumber::Now();
    if ((now - LastLocNotification) * 86400.0 >= kLocationIntervalSeconds) {
        LastLocNotification = now;
        Q_EMIT LocationMessage(latitude, longitude);
    }
}

// Header status colour ---------------------------------------------------------------------

void TNewLoginF::SetHeaderFill(const QColor &color)
{
    // A status colour is no colour of the table: its text is whichever reads better on it.
    const QColor text = Style::ReadableTextOn(color);
    QPalette pal = RTop->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::ButtonText, text);
    RTop->setPalette(pal);
}

QColor TNewLoginF::HeaderFill() const
{
    return RTop->palette().color(QPalette::Window);
}

// Keyboard ---------------------------------------------------------------------------------

void TNewLoginF::DoVKOnScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds)
{
    TScrollableF::DoVKOnScreen(Sender, KeyboardVisible, Bounds);
    if (TServicesFr *screen = ScreenOf(Page(ActivePage())))
        screen->OnVKOn(Sender, KeyboardVisible, Bounds);
}

void TNewLoginF::DoVKOffScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds)
{
    TScrollableF::DoVKOffScreen(Sender, KeyboardVisible, Bounds);
    if (TServicesFr *screen = ScreenOf(Page(ActivePage())))
        screen->OnVKOff(Sender, KeyboardVisible, Bounds);
}

// Logout -----------------------------------------------------------------------------------

void TNewLoginF::DoLogout()
{
    if (DAAL)
        DAAL->Logout();
    FLoggingOut = true;
    TServicesFr *login = ScreenOf(Page(kLoginPage));
    if (login)
        login->setEnabled(false);
    LayoutPanels();
    Label3->show();
    Label3->raise();
    VASSERT(FrReleaserDM != nullptr);
    // The form may be freed before the releaser is idle (program end, a test's teardown): the
    // callback must not reach a freed form then.
    FrReleaserDM->SetOnIdle([form = QPointer<TNewLoginF>(this)](QObject *) {
        if (form)
            form->LogoutCompleted();
    });
    HideMenu();
    HideMainOptions();
    DetachRightFrames();
    try {
        CloseAll();
    } catch (...) {
        FLoggingOut = false;
        throw;
    }
    BBack->hide();
    BAdd->hide();
    BEdit->hide();
    BMenu->hide();
    BSpecial1->hide();
    Label2->hide();
    // A status colour (waiting pick-ups) belongs to the session that ends here.
    RestoreHeaderFill();
    FLoggingOut = false;
    SetActivePage(kLoginPage);
    // Nothing was waiting to be freed: the releaser has no idle moment to report.
    if (FrReleaserDM->WaitingCount() == 0)
        LogoutCompleted();
}

void TNewLoginF::LogoutCompleted()
{
    if (TServicesFr *login = ScreenOf(Page(kLoginPage)))
        login->setEnabled(true);
    Label3->hide();
    if (FrReleaserDM)
        FrReleaserDM->SetOnIdle(nullptr);
    PageChanged();
}

bool TNewLoginF::LoggingOutShown() const
{
    return !Label3->isHidden();
}

void TNewLoginF::PlayError()
{
    // This build has no media player, so the sound stays silent; the message still shows.
}
