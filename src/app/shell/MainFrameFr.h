#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <memory>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class TMainMenuFr;

// The screen at the bottom of the stack for the whole session. It shows nothing of its own: it
// puts the main menu into the side menu drawer, sets the session's global properties, fills
// the options panel with the session's options, polls the server for customer pick-ups and
// offers the class-level entries that open a customer, a document, a workshop order or an
// article as the new root screen. GUI thread only.
class TMainFrameFr : public TVelkoraFr, public IMainFrame, public IPersistentMenu
{
    Q_OBJECT

public:
    // The pick-up check runs this often while the server wants it to.
    static constexpr int kCheckAbholungenIntervalMs = 10000;

    explicit TMainFrameFr(QWidget *owner = nullptr);
    ~TMainFrameFr() override;

    void OnShownFrame() override;
    void OnBeforeCloseFrame() override;

    // The pick-up check: one background call; keepchecking false stops the timer for good.
    void CheckAbholungen();
    void timerCheckabholungenTimer() { CheckAbholungen(); }

    // Open their target as the new root screen (every screen above the main frame closes).
    static void OpenArtikelStamm(const QString &AArtNr);
    static void OpenKundenStamm(int ANr);
    static void OpenServiceAuftrag(int ANr);
    static void OpenBeleg(int ANr);
    static void CreateInvoiceWithArtikel(int AArtNr);

    // The options.
    void ShowVersionInfo();
    void ChangeTheme();
    void DiagClick();
    void SecretsClick();
    void SynchronClick();
    void SaveArtikelClick();
    void ChangeKeyboardShown();
    void ShowLoginQRCode();
    void ShowShelfArtikel();
    void ConnectTethering();
    void AskTetheringSecret();
    void TetheringAppDiscovered();
    void ShowMVTethering();
    void LoadTetheringProfiles();
    void TetheringProfilesSelected();
    void RefreshTetheringTitle();

    // The text of the version option, from the session's numbers.
    static QString VersionText();

    TMainMenuFr *MainMenu() const { return fMainMenu; }
    QWidget *TetheringPopover() const { return FMVTethering; }
    QListWidget *TetheringPicker() const { return FTetheringFr; }

    QTimer *timerCheckabholungen;
    QListWidgetItem *FlbiVersionInfo;
    QListWidgetItem *FThemeLB;
    QListWidgetItem *FlbiTethering;
    QListWidgetItem *flbiKeyboardRequired;
    QListWidgetItem *FlbiLoginQRCode;
    QListWidgetItem *FShowShelf;

private:
    void SetupGlobalOptions();
    void BuildHomeHint();
    void SetupTetheringOptions();
    void OptionClicked(QListWidgetItem *item);
    // Closes the options panel, negates the Boolean global property and marks the item.
    bool ToggleOption(const QString &property, QListWidgetItem *item);
    QListWidgetItem *NewOption(const QString &text);
    bool MenuItemClicked();

    std::vector<std::unique_ptr<QListWidgetItem>> fOwnedItems;
    TMainMenuFr *fMainMenu = nullptr; // owned by the side menu drawer
    QWidget *FMVTethering;
    QListWidget *FTetheringFr;
    QPushButton *fTetheringConfirm;
    bool fSecretsEnabled = false;
};
