#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;
class TMainOptionsFr;
class TNewLoginF;

// What the main frame and the main menu need of the main form besides its screen stack: the
// side menu drawer, the options panel "Einstellungen", the colour of the top bar, the
// session-wide global properties, the log-out, the location sensor and the few local settings
// they switch. The main form does not offer these yet, so this class lays the two panels over
// it itself; once the main form has its own, this class is where they are wired.
//
// One exists while the main form does; MainFormShell() reaches it. GUI thread only.
class TMainFormShell : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormShell(TNewLoginF *form);
    ~TMainFormShell() override;

    TNewLoginF *Form() const { return fform; }

    // The side menu drawer. Content() is the widget screens put the menu into; ClearSideMenu
    // frees what it holds. Enabled (drawer mode) the main form's menu button opens and closes
    // it; disabled it only opens on request and closes again on the next screen change.
    QWidget *SideMenuContent() const { return fcontent; }
    void ClearSideMenu();
    void MenuEnable();
    void MenuDisable();
    bool MenuEnabled() const { return fmenuEnabled; }
    void OpenSideMenu();
    void CloseSideMenu();
    bool SideMenuOpen() const;

    // The options panel; opened from the drawer's button.
    TMainOptionsFr *MainOptions() const { return foptions; }
    void OpenMainOptions();
    void CloseMainOptions();
    bool MainOptionsOpen() const;

    // Paints the main form's top bar.
    void SetTopBarFill(const QColor &color);
    QColor TopBarFill() const;

    // Adds a key or replaces its value. Reading a key that was never set is a programming fault
    // (an assertion), since every key has its setter before its readers run.
    void SetGlobalProperty(const QString &key, const QVariant &value);
    QVariant GetGlobalProperty(const QString &key) const;
    bool HasGlobalProperty(const QString &key) const { return fglobals.contains(key); }

    // Local settings the main frame switches, kept for the run until their stores exist.
    bool RohDBVisible() const { return frohDBVisible; }
    void SetRohDBVisible(bool value) { frohDBVisible = value; }
    bool ShowKeyboard() const { return fshowKeyboard; }
    void SetShowKeyboard(bool value) { fshowKeyboard = value; }
    std::optional<int> LastVirtualShelfNr() const { return flastVirtualShelfNr; }
    void SetLastVirtualShelfNr(std::optional<int> value) { flastVirtualShelfNr = value; }

    // Logs out: closes every screen, ends the session and shows the login page. Tests replace
    // it.
    std::function<void()> OnLogout;
    void DoLogout();

    // Whether the developer functions show (a debugger is attached); tests replace it.
    std::function<bool()> IsDebugHook;
    bool IsDebug() const;

    // The location sensor of the device. No sensor is wired in yet; position reports arrive
    // through TLocationMessages all the same.
    bool LocationSensorActive() const { return fsensorActive; }
    void SetLocationSensorActive(bool value) { fsensorActive = value; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Layout();
    void DefaultLogout();

    TNewLoginF *fform; // not owned
    QWidget *fdrawer;
    QWidget *fcontent;
    QPushButton *foptionsButton;
    TMainOptionsFr *foptions;
    QVariantMap fglobals;
    bool fmenuEnabled = false;
    bool frohDBVisible = false;
    bool fshowKeyboard = false;
    std::optional<int> flastVirtualShelfNr;
    bool fsensorActive = false;
};

// The shell of the main form; null while there is none.
TMainFormShell *MainFormShell();

// The platform's location messages: the main form posts the device's position, the main menu
// listens. GUI thread only.
class TLocationMessages : public QObject
{
    Q_OBJECT

public:
    static TLocationMessages &Instance();

Q_SIGNALS:
    void LocationChanged(double latitude, double longitude);
};
