#pragma once

#include "app/sales/InvoiceOptionsFr.h"
#include "doors/sales/SalesDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QDate>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class TArtikelListenFr;
class TBelegartSelFr;
class IKarteiList;

// The sales hub behind the menu row "Vertrieb": the document search list in a side panel and,
// beside it, a detail container that holds one document at a time, either in the editor or in
// the read-only document view. It starts new documents (after checking that the user is a
// salesperson and letting the user choose the kind), follows the editor's events, moves the side
// panel between docked, drawer and hidden as the width and the editing ask, offers three
// personal switches in the side options while it shows, and answers the back button.
//
// Frames of other areas (the document view, the card-index lists, the analyses) are made by
// class through the screen registry; what the program does not register is not offered.
// A frame that asks to be replaced is replaced through the deferred GUI queue, and a replaced
// frame is freed only once control has left it.
class TInvoiceFr : public TVelkoraFr,
                   public IBelegScreen,
                   public IInvoiceDetailOwner,
                   public ISecrets,
                   public IHandleBackButton
{
    Q_OBJECT

public:
    using TViewType = TInvoiceOptionsFr::TViewType;
    enum class TSidePanelMode { Panel, Drawer, Popover };
    using TArtikelBelegCreateEvent = std::function<void(int ARechNr)>;

    explicit TInvoiceFr(QWidget *owner = nullptr);
    ~TInvoiceFr() override;

    // IBelegScreen: the entry points of the openers.
    void InitFrom(int belegnr) override;
    void InitFrom(int artnr, const QString &kind) override;
    void InitArtikel(const QList<int> &artnrs) override;
    void InitArtikelHub(const QList<int> &artnrs,
                        std::function<void(int belegnr)> onBelegCreated) override;
    void InitKunde(std::optional<int> akundnr, int anr, TVerkaufTyp atyp, const QString &acaption,
                   TInitFromTyp ainittyp, std::function<void(int belegnr)> onBelegCreated) override;
    void InitFakturierung(int arechnr, TVerkaufTyp atyp) override;
    void InitBelege(const QList<TBelegeItem> &belege) override;
    void InitFromGroup(const TVelkoraGroup &agroup) override;
    // The sales card index of the tab tiKartei, made on first use; null when the program has none.
    IKarteiList *KarteiPosition();

    // IInvoiceDetailOwner
    bool IsSalesHub() const override { return true; }
    void SetOnMerklistArtikelSelected(std::function<void(int artnr)> hook) override
    {
        FOnMerlistArtikelSelected = std::move(hook);
    }

    // ISecrets
    void ToggleSecrets(bool aIsVisible) override;
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    void OnShownFrame() override;
    void OnHideFrame() override;
    QWidget *GetRightViewFrame() override;
    TArtikelListenFr *GetMerkliste();

    // Shows document rechnr as a tap in the list does.
    void OnItemIsSelected(int rechnr);
    // Opens document rechnr in the editor (view type Rich) or the document view (Grid).
    void OpenDetailFrame(int rechnr, bool editMode, TInitMode mode);
    // Starts a new document of kind typ in the editor and returns the editor.
    IInvoiceDetail *OpenBelegDetailInner(TVerkaufTyp typ, const QString &acaption);
    // New document: the salesperson check, then the kind popover.
    void btnNewClick();
    // An entry of the search list's button list.
    void ButtonClicked(const QString &AText);
    void btnZoomClick();

    TViewType ViewType() const { return finvOptions->ViewType(); }
    TSidePanelMode SidePanelMode() const { return fmvMode; }
    // Whether the side panel with the search list shows.
    bool SidePanelShown() const;
    // The editor in the detail container, null for none (empty or the document view).
    IInvoiceDetail *Editor() const;
    // The frame in the detail container, null when it is empty.
    TServicesFr *DetailFrame() const { return fdetail; }
    bool IsNewBelegMode() const;
    bool BelegartPopoverShown() const;
    IRechSuche *RechSuche() const { return fRechSuche; }
    QListWidgetItem *OptionItem(int index) const;

    // Controls (named as the layout describes them; tests find them by name).
    QStackedWidget *TabControl1 = nullptr;
    QWidget *tiInvoice = nullptr, *tiKartei = nullptr, *tiSummen = nullptr, *tiVerkaufer = nullptr;
    QWidget *mv = nullptr;
    QWidget *Rectangle1 = nullptr;
    QWidget *PnlContent = nullptr;
    QWidget *ToolBar1 = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnZoom = nullptr;
    QWidget *RPnlContentInner = nullptr;
    QFrame *mvBelegart = nullptr;
    TServicesFr *RechSucheFr1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildLayout();
    void BuildOptionItems();
    void OptionItemClicked(QListWidgetItem *item);
    void ToggleOption(QListWidgetItem *item, const char *property, const char *setting);
    void HookEditor(IInvoiceDetail *editor, TServicesFr *frame);
    void EraseMainContainer();
    void PlaceDetail(TServicesFr *frame);
    void InvoiceCreated(int anr);
    void InvoiceEditingBegun();
    void InvoiceEditingFinished();
    void RequestChangeViewType(bool fromEditor, int arechnr, TInitMode amode);
    void RequestEditMode(int arechnr);
    void BelegartSelected(TVerkaufTyp typ, const QString &acaption);
    void BelegArtLoaded();
    void ShowBelegartPopover();
    void HideBelegartPopover();
    void CloseConfirm(bool ok);
    void ShowTab(QWidget *page);
    void btnAuswertungClick();
    void MerklistArtikelSelected(int AArtNr);

    // The side panel.
    void ApplySidePanel();
    bool IsDrawer() const { return fmvMode == TSidePanelMode::Drawer; }
    void MVAsDrawer();
    void MVAsPanel();
    void HiddenDrawer();
    void ShowFullScreen();
    void RefreshZoomBtn(bool full);
    void ZoomButtonByLeftPnlVisibility();
    void RefreshLeftPanelSize();
    void ChangeViewByTyp();
    void Queue(void (TInvoiceFr::*step)());
    bool IsTablet() const;

    IRechSuche *fRechSuche = nullptr;
    TBelegartSelFr *fBelegartSel = nullptr;
    TInvoiceOptionsFr *finvOptions = nullptr;
    std::unique_ptr<QListWidgetItem> flbiBeimAnzArtEdit, flbiEditMengeAfterAdd, flbiScanModeActive;
    QMetaObject::Connection foptionsConnection;
    QPointer<TArtikelListenFr> FMerkListenFr;
    std::function<void(int)> FOnMerlistArtikelSelected;
    QList<int> FArtNrArray;
    bool fkindsLoaded = false;
    TArtikelBelegCreateEvent fOnBelegCreated;
    TArtikelBelegCreateEvent FOnArtikelBelegCreated;
    int FRechNr = 0;
    TVerkaufTyp FRechTyp = TVerkaufTyp::vtNone;
    TInitFromTyp FInitFromTyp = TInitFromTyp::iftInvoice;
    // The frame in the detail container and, when it is the editor, its interface.
    QPointer<TServicesFr> fdetail;
    IInvoiceDetail *feditor = nullptr;
    IKarteiList *fkarteiPosition = nullptr;
    // The salesperson check runs once at a time: a double tap asks once.
    bool fvnrInFlight = false;
    bool fsecrets = true;

    TSidePanelMode fmvMode = TSidePanelMode::Panel;
    bool fmvMasterShown = true;
    int fmvWidth = 320;
};
