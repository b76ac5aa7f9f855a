#pragma once

#include "gui/framework/LoginPages.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "services/PersonalOptions.h"

#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class MemTable;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class TAccessRights;
class TDrawerPanel;
class TEdgeGrip;
class TMainOptionsFr;

// Stands on the two login pages until the connection and login screens arrive. It is a screen
// like them (never closed) and hides the menu and back buttons as they will.
class TLoginPlaceholderFr : public TServicesFr, public IHideMainMenuButton
{
    Q_OBJECT

public:
    TLoginPlaceholderFr(const QString &text, QWidget *owner = nullptr);
};

class TDevicePosition;

// The program's one window: a header (back, menu, caption, busy indicator, special, edit and
// add buttons) over a stack of pages, one screen a page. Pages 0 and 1 are the login pages;
// page 2 holds the main frame after login; every further screen gets the page after the current
// one. Screens are created through the screen registry and closed through the frame releaser,
// which calls ChangeToPrevTab. GUI thread only.
class TNewLoginF : public TScrollableF, public IMainFormServices, public IScreenHost
{
    Q_OBJECT

public:
    using TDoWithAllCallback = std::function<void(TServicesFr *)>;

    // The login pages.
    static constexpr int kNewConnectionPage = 0;
    static constexpr int kLoginPage = 1;
    static constexpr int kMainFramePage = 2;

    explicit TNewLoginF(QWidget *parent = nullptr);
    ~TNewLoginF() override;

    // The screen class opened after login; set once before the main form exists.
    static void Init(const QString &mainFrameClass);
    static QString MainFrameClass();

    // The rights of the session; not owned. Without rights only screens without the access
    // attribute open.
    void SetAccessRights(const TAccessRights *rights) { fRights = rights; }

    // The screen stack.
    TServicesFr *OpenFrame(const QString &className, TInitAction initAction = {},
                           bool checkAccessRight = true) override;
    TServicesFr *OpenRootFrame(const QString &className, TInitAction initAction = {}) override;
    void ShowFrame(TServicesFr *frm) override { ShowNewFrame(frm, true); }
    void ShowNewFrame(TServicesFr *frm, bool checkaccessright) override;
    TServicesFr *CurrentFrame() override;
    bool TryGetServiceFrame(TServicesFr *&frm, int index);
    TServicesFr *RootFrame() override;
    void DoWithAllServicesFr(const TDoWithAllCallback &callback);
    void CloseFree() override;
    void CloseAll();
    void CloseAllButMainFrame();
    void NoAccessAction(const QString &className);
    void ChangeToPrevTab() override;
    // The header's back button.
    void BBackClick();
    bool OpenRootInProgress() const override { return fOpenRootInProgress; }

    // Shows a page directly (login flow and tests).
    void SetActivePage(int index);
    int ActivePage() const;
    int PageCount() const;

    // The busy list: names of the works now running. Names beginning with "__" are hidden works,
    // which show neither the indicator nor the cover.
    void AddWork(const QString &name) override;
    void RemoveWork(const QString &name) override;
    static QStringList WorkNames();
    void SetCover(bool visible);
    void SetCoverEnabled(bool value) override;
    bool IndicatorVisible() const;
    bool CoverVisible() const;
    // The indicator's click: the names of the running works in the dialog.
    void ShowWorkNames();

    // The session (login pages, main frame after login, branch caption, logout).
    void OnConnect(const TConnectArgs &conn);
    void OnAnmelden(const TConnectArgs &conn);
    void OnFilialeSelected(QObject *Sender, const QString &ABez, qint32 ANR);
    void SetBranchCaption(const QString &text);
    QPushButton *BranchCaption() const { return Label2; }
    // Hides the error strip under the header (the login page does so when a login starts).
    void HideVersionError() override;

    // IMainFormServices
    TDialogF *GetDialog() override;
    IScreenHost *Host() override { return this; }
    void TerminateApplication() override;
    TScrollableF *Form() override { return this; }
    int TopBarHeight() override;
    void ShowPopup(TPopupFr *frame) override;
    void HidePopup(TPopupFr *frame) override;
    TPopupFr *GetOpenPopup();

    // The header, for screens that label the special button and for tests.
    QLabel *Caption() const { return Label1; }
    QPushButton *BackButton() const { return BBack; }
    QPushButton *AddButton() const { return BAdd; }
    QPushButton *EditButton() const { return BEdit; }
    QPushButton *SpecialButton() const { return BSpecial1; }
    QPushButton *MenuButton() const { return BMenu; }

    // Global properties (in memory, set again after each start) and the personal options
    // (mirrored in "persopt.fds" in the documents folder). Reading an unset global property
    // raises EGlobalPropertyNotFound.
    void SetGlobalProperty(const QString &key, const QVariant &value) override
    {
        fGlobVariables.Set(key, value);
    }
    QVariant GetGlobalProperty(const QString &key) const override
    {
        return fGlobVariables.Get(key);
    }
    QVariant GetPersOpt(TPersOptions option) const override { return fPersOptions.Get(option); }
    void SetPersOpt(TPersOptions option, const QVariant &value) override
    {
        fPersOptions.Set(option, value);
    }

    // --- Side panels, notification bar, application events, logout (NewLoginFPanels.cpp) ----

    // The side menu (MultiView1) slides in from the left. As a drawer the menu button opens it;
    // as a popover (login pages) only the code does. The main frame puts the main menu into
    // SideMenuContent(). A phone's menu is as wide as the form.
    void MenuEnable() override;
    void MenuDisable() override;
    bool MenuIsDrawer() const { return fMenuIsDrawer; }
    // Whether a swipe from the left edge may open the side menu.
    void EnableMenuDrawer();
    void DisableMenuDrawer();
    bool MenuDrawerEnabled() const;
    void ShowMenu() override;
    void HideMenu() override;
    bool MenuShown() const;
    QWidget *SideMenuContent() const override;

    // The side options panel (mvOptions) on the right with the options frame made with the form.
    void ShowMainOptions() override;
    void HideMainOptions() override;
    bool MainOptionsShown() const override;
    TMainOptionsFr *GetMainOptions() override;

    // The right-hand drawer (mvRight): it holds the right-hand frame of the current screen and
    // opens with a swipe from the right edge while the screen has one.
    void ShowMVRight();
    void HideMVRight() override;
    bool MVRightShown() const;
    bool RightDrawerEnabled() const;
    QWidget *RightPanelContent() const;

    // The notification bar over the pages; hidden after creation. A tap hides it and opens the
    // notifications screen filled from PushMessages().
    void ShowNotificationBar(const QString &text);
    bool NotificationBarVisible() const;
    void NotificationClicked();
    // Received push messages, one row each: "datakey", "json", "dataobject" (texts).
    MemTable &PushMessages() override;
    // Always empty: this program receives no push messages.
    QString GetDevicePushToken() const override { return QString(); }

    // Application events (IScreenHost::TApplicationEvent). The answer is always "handled".
    void SetOnHandleAppEventNeeded(TAppEventHandler handler) override
    {
        FOnHandleAppEventNeeded = std::move(handler);
    }
    bool HandleAppEvent(TApplicationEvent event, QObject *context = nullptr);
    // Named events that modules register for their return from another app; the form itself
    // never calls them.
    QMap<QString, std::function<void()>> &ReturnFromAppEvents() { return fReturnFromAppEvents; }
    // Where error reports go (text, caption): the issue tracker unless a test replaces it.
    using TErrorReportSender = std::function<void(const QString &text, const QString &caption)>;
    void SetErrorReportSender(TErrorReportSender sender) { fErrorReport = std::move(sender); }

    // A new position from the location sensor: remembered, and published to the subscribers
    // (LocationMessage) at most once an hour.
    void LocationChanged(double latitude, double longitude);
    // The last known position; the first ask starts the device's position source, whose
    // positions are remembered always and published only while the sensor is active.
    QPointF LastLocation() override;

    // Called with the current screen when the busy list becomes empty (developer test manager).
    void SetServiceFrLoaded(std::function<void(TServicesFr *)> handler)
    {
        fServiceFrLoaded = std::move(handler);
    }

    // Logs out: the session ends, every screen closes, and the login page stays disabled with
    // "Es wird abgemeldet..." until the releaser has freed every closed screen.
    void DoLogout() override;
    bool LoggingOutShown() const;
    // The error sound "error.mp3" of the program's folder. This build has no media player: a
    // missing file and a present one both stay silent.
    void PlayError() override;

    // --- Header status colour and location sensor (main frame and main menu) ----------------

    // Paints the header (RTop) in a status colour, e.g. whether pick-ups wait. The caption and
    // the buttons take the text colour that reads best on it (dark on tomato and light grey).
    void SetHeaderFill(const QColor &color) override;
    QColor HeaderFill() const override;
    // The device's location sensor: off at start; while it is off the positions of the device's
    // source are only remembered (LastLocation), not published.
    void SetLocationSensorActive(bool value) override { fLocationSensorActive = value; }
    void SubscribeLocation(QObject *context, TLocationHandler handler) override
    {
        connect(this, &TNewLoginF::LocationMessage, context, std::move(handler));
    }
    bool LocationSensorActive() const { return fLocationSensorActive; }

Q_SIGNALS:
    // A new position, published at most once an hour (the main menu subscribes).
    void LocationMessage(double latitude, double longitude);

protected:
    // After the form's own handling the current screen hears of the keyboard too.
    void DoVKOnScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds) override;
    void DoVKOffScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QWidget *Page(int index) const;
    TServicesFr *ScreenOf(QWidget *page) const;
    QWidget *NewPage();
    void DestroyPage(QWidget *page);
    bool Granted(const QString &className) const;
    void PageChanged();
    void UpdateBusy();
    void SetRightFrameFor(TServicesFr *screen);
    void StyleHeader();
    // The header in the look's own colours, without a status colour.
    void RestoreHeaderFill();
    void LoadPersonalOptionsAndStyle();

    // The side panels' part of construction, resizing and page changes.
    void CreatePanels();
    // The panels' colours from the style table; again whenever the look changes.
    void StylePanels();
    void LayoutPanels();
    void SlideIn(TDrawerPanel *panel);
    // After a panel closed: the veil goes when none is open, else the open ones lie above it.
    void VeilForOpenPanels();
    void RightFrameToPanel(TServicesFr *screen);
    void DetachRightFrames();
    void LogoutCompleted();

    void WireSession();

    QWidget *RTop;
    QPushButton *Label2; // the branch caption; a tap shows the workplace instead
    QFrame *RErrorMessage;
    QLabel *txtErrorMessage;
    QString fFilLagBez;
    QString fArbPlzBez;
    QPushButton *BBack;
    QPushButton *BMenu;
    QLabel *Label1;
    QPushButton *AniIndicator1;
    QPushButton *BSpecial1;
    QPushButton *BEdit;
    QPushButton *BAdd;
    QStackedWidget *TabControl1;
    QWidget *PanelCover;
    TDialogF *fDialog = nullptr;
    const TAccessRights *fRights = nullptr; // not owned
    bool fOpenRootInProgress = false;
    bool fCoverEnabled = true;
    bool FLoggingOut = false;
    // Set while a reused page's old screen goes to the releaser: no page is left then.
    bool fReleasingReusedPage = false;

    // Global properties and personal options.
    TGlobalProperties fGlobVariables;
    TPersonalOptions fPersOptions;

    // Side panels and what goes with them (NewLoginFPanels.cpp).
    TDrawerPanel *MultiView1 = nullptr;
    TDrawerPanel *mvRight = nullptr;
    TDrawerPanel *mvOptions = nullptr;
    QWidget *fDrawerVeil = nullptr;
    TEdgeGrip *fLeftGrip = nullptr;
    TEdgeGrip *fRightGrip = nullptr;
    TMainOptionsFr *FMainOptions = nullptr;
    QPushButton *RNotification = nullptr;
    QLabel *Label3 = nullptr;
    bool fMenuIsDrawer = false;
    std::unique_ptr<MemTable> fPushMessages;
    TAppEventHandler FOnHandleAppEventNeeded;
    QMap<QString, std::function<void()>> fReturnFromAppEvents;
    TErrorReportSender fErrorReport;
    bool FLowMemDialogOn = false;
    QPointF FLastLocation;
    TDevicePosition *fDevicePosition = nullptr; // child of the form, made on the first ask
    double LastLocNotification = 0.0;
    std::function<void(TServicesFr *)> fServiceFrLoaded;

    // Location sensor state (see SetLocationSensorActive).
    bool fLocationSensorActive = false;
};
