#pragma once

#include "gui/framework/DataSnapAccessDM.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class TAccessRights;

// Stands on the two login pages until the connection and login screens arrive. It is a screen
// like them (never closed) and hides the menu and back buttons as they will.
class TLoginPlaceholderFr : public TServicesFr, public IHideMainMenuButton
{
    Q_OBJECT

public:
    TLoginPlaceholderFr(const QString &text, QWidget *owner = nullptr);
};

// A connection profile as the login pages hand it to the main form: after a new connection was
// stored, and after a successful login (then user and password are the ones logged in with).
struct TConnectArgs
{
    QString webservice;
    QString webserviceuser;
    QString webservicepass;
    QString user;
    QString password;
    QString kundenick;
    QString connname;
};
using TOnConnect = std::function<void(const TConnectArgs &)>;
using TFilLagerSelectEvent = std::function<void(QObject *Sender, const QString &ABez, qint32 ANR)>;

// The main form knows its login pages and the branch list only through these interfaces: the
// screens themselves live in the session area and are created through the screen registry
// ("TConnectionNewFr", "TUserLoginWithSelectFr", "TFilialeLagerListFr").
class INewConnectionPage
{
public:
    virtual ~INewConnectionPage() = default;
    // Called once a new profile has been stored.
    virtual void SetOnConnect(TOnConnect handler) = 0;
};

class ILoginPage
{
public:
    virtual ~ILoginPage() = default;
    // Shows the profile and puts its user and password into the login fields.
    virtual void SetConnection(const TConnectArgs &conn) = 0;
    // Called after a successful login.
    virtual void SetOnAnmelden(TOnConnect handler) = 0;
};

class IFilialeLagerList
{
public:
    virtual ~IFilialeLagerList() = default;
    virtual void Init(const std::vector<TFilialeUndLager> &AFilLager) = 0;
    virtual void SetOnFilLagerSelected(TFilLagerSelectEvent handler) = 0;
};

// The program's one window: a header (back, menu, caption, busy indicator, special, edit and
// add buttons) over a stack of pages, one screen a page. Pages 0 and 1 are the login pages;
// page 2 holds the main frame after login; every further screen gets the page after the current
// one. Screens are created through the screen registry and closed through the frame releaser,
// which calls ChangeToPrevTab. GUI thread only.
class TNewLoginF : public TScrollableF, public IMainFormServices
{
    Q_OBJECT

public:
    using TInitAction = std::function<void(TServicesFr *)>;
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
                           bool checkAccessRight = true);
    TServicesFr *OpenRootFrame(const QString &className, TInitAction initAction = {});
    void ShowFrame(TServicesFr *frm) { ShowNewFrame(frm, true); }
    void ShowNewFrame(TServicesFr *frm, bool checkaccessright) override;
    TServicesFr *CurrentFrame();
    bool TryGetServiceFrame(TServicesFr *&frm, int index);
    TServicesFr *RootFrame();
    void DoWithAllServicesFr(const TDoWithAllCallback &callback);
    void CloseFree();
    void CloseAll();
    void CloseAllButMainFrame();
    void NoAccessAction(const QString &className);
    void ChangeToPrevTab() override;
    // The header's back button.
    void BBackClick();
    bool OpenRootInProgress() const { return fOpenRootInProgress; }

    // Shows a page directly (login flow and tests).
    void SetActivePage(int index);
    int ActivePage() const;
    int PageCount() const;

    // The busy list: names of the works now running. Names beginning with "__" are hidden works,
    // which show neither the indicator nor the cover.
    void AddWork(const QString &name);
    void RemoveWork(const QString &name);
    static QStringList WorkNames();
    void SetCover(bool visible);
    void SetCoverEnabled(bool value);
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
    void DoLogout();
    bool LoggingOut() const;
    // The device's push token; this platform has none.
    QString GetDevicePushToken() const { return QString(); }

    // IMainFormServices
    TDialogF *GetDialog() override;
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

protected:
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

    void WireSession();
    void LogoutDone();

    QWidget *RTop;
    QPushButton *Label2; // the branch caption; a tap shows the workplace instead
    QLabel *Label3;      // "Es wird abgemeldet..."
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
};
