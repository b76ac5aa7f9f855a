#pragma once

#include "gui/components/VelkoraFr.h"

#include <QPixmap>

#include <functional>
#include <vector>

class QListWidget;
class QListWidgetItem;

// Asked before a menu entry leaves the current screen: true when that screen wants the user's
// confirmation first.
using TOnMenuItemClicked = std::function<bool()>;

// One entry of the main menu. Caption is also the key by which a click is dispatched.
struct TMenu
{
    QString Caption;
    QPixmap Image;
    QString Target; // the class the row opens; empty for the log-out row
};

// The list of the program's areas in the side menu drawer: one entry per area the logged-in
// user may use (built once, when the menu is created), and the log-out entry last. An entry
// opens its area's first screen as the root screen. GUI thread only.
class TMainMenuFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TMainMenuFr(QWidget *owner = nullptr);
    ~TMainMenuFr() override;

    TOnMenuItemClicked OnMenuItemClicked() const { return fOnMenuItemClicked; }
    void SetOnMenuItemClicked(TOnMenuItemClicked callback)
    {
        fOnMenuItemClicked = std::move(callback);
    }

    void ListMainMenuItemClick(QListWidgetItem *AItem);
    // Installed as the current screen's close event: its user agreed to leave it.
    void CloseFrameConfirmed(QObject *Sender);
    void DoLogout();
    // Opens the beacon browser as the root screen; no entry leads to it.
    void ShowBeaconPanel();
    void OnBeforeCloseFrame() override;

    // '"' + user + '" abmelden'
    static QString AbmeldenStr();

    const std::vector<TMenu> &Entries() const { return fentries; }
    QListWidget *ListMainMenu;

private:
    void BuildEntries();
    void LayoutBySize();
    void OpenEntry(const QString &caption);
    void LocationChanged(double latitude, double longitude);

    std::vector<TMenu> fentries;
    TOnMenuItemClicked fOnMenuItemClicked;
    bool FCloseFrameConfirmed = false;
};
