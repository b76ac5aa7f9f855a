#pragma once

#include "doors/purchasing/PurchasingDoor.h"
#include "gui/blocks/base/GridFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QList>

#include <memory>

class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class TBestellungDetailFr;
class TEBuchSucheFr;

// The purchasing screen: the purchase book on the left (a drawer on phones), the chosen document
// or the new order on the right. A new order starts with a purchase kind; the articles the
// screen was opened with go into every new order started on it. While an order is written the
// book is locked away and leaving asks first.
class TBestellungFr : public TGridFr,
                      public IArtikelListScreen,
                      public IBestellungBelegScreen,
                      public IHandleBackButton
{
    Q_OBJECT

public:
    static constexpr int kPanelWidth = 300;
    static constexpr auto kQuestion = "Wollen Sie wirklich abbrechen?";

    explicit TBestellungFr(QWidget *owner = nullptr);
    ~TBestellungFr() override;

    // IArtikelListScreen: opens the screen; with articles the kind popover opens at once.
    void InitArtikel(const QList<int> &artnrs) override;
    // IBestellungBelegScreen
    void InitBestellung(int rechnr) override;
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    ILoadable *Grid() override;
    QString GridSettingsName() override;
    bool CloseNeedConfirmation() override;
    void OnShownFrame() override;
    void OnHideFrame() override;

    void EBuchItemClicked(int rechnr);
    void NewBestellungSaved(int rechnr);
    void NewBestellungCanceled();
    // A tap on kind item `index` of the popover.
    void EinkaufArtClicked(int index);
    void OpenKindPopover();
    bool KindPopoverOpen() const;
    void ShowPanel(bool shown);
    bool PanelShown() const;
    void ToggleOption(QListWidgetItem *item);

    TEBuchSucheFr *EBuchSucheFr1 = nullptr;
    TBestellungDetailFr *BestellungDetailFr1 = nullptr;
    QWidget *ToolBar1 = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnZoom = nullptr;
    QWidget *mv = nullptr;
    QFrame *FMVEinkaufArt = nullptr;
    QListWidget *lvEinkaufArt = nullptr;
    std::unique_ptr<QListWidgetItem> flbiMengeRequired;
    std::unique_ptr<QListWidgetItem> flbiBVBRRequired;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A new order with articles is shown: leaving it asks first.
    bool NewOrderToLose() const;
    void LoadEinkaufarten();
    void RefreshNewButtonVisibility();
    void LayoutPanel();

    QList<int> FArtNrArray;
    bool fopenKindsWhenLoaded = false;
    bool fpanelShown = true;
    QMetaObject::Connection foptionsConnection;
};
