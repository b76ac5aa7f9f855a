#pragma once

#include "app/till/KasseBasket.h"
#include "app/till/ZahlungenDM.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/VerkaufDSShared.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct TVerkaufRecalcResult;

class IArtikelPicker;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class TCustomKBKasseFr;
class TMListView;
class TScanCodeQueue;
class TSchemeRendererFr;
class TSerialNrFr;
class TSumupPay;
struct TKundeData;
struct TPersonalData;
class TVATList;
class TSuperkassePopupFr;
class TSwipeToDelete;

// The till: one screen that builds a basket of positions from typed and scanned article numbers
// or EANs, the article search and the article keys of the server's key layout, lets the server
// price it after every change and offers insurance for insurable articles. Its function keys
// change positions, discounts, customer and salesperson and save the basket as a document; its
// cash keys take payments, and a paid sale becomes a paid invoice with a printed receipt.
//
// The server recalculates the whole basket after every change. One recalculation runs at a
// time, each with its own copy of the positions; what changes meanwhile goes out with the next
// one, so a burst of scans costs few recalculations and no answer overwrites a later state.
class TSuperkasseFr : public TVelkoraFr, public IInitScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    using TActionEvent = std::function<void()>;
    using TAmountCallback = std::function<void(double)>;
    // The kinds of lines of the payment list.
    enum class TZahlShowType { gesamt, nichtbezahlt, konto, cashback, vat };
    // The payment being entered.
    struct TZahlungData
    {
        int kontonr = 0;
        QString kontobez;
        bool barzurueckmoeglich = true;
        double value = 0;
    };

    explicit TSuperkasseFr(QWidget *owner = nullptr);
    ~TSuperkasseFr() override;

    // IInitScreen: loads the key layout and starts an empty sale.
    void Init() override;
    // IHandleBackButton: back to the main page first; on the main page the screen closes.
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QString FrameCaption() override { return QStringLiteral("Superkasse"); }

    // --- Basket (rows, recalculation, list) ---------------------------------------------------
    TKasseBasket &Basket() { return fbasket; }
    // Sends the basket with the new positions to the server; afterAction runs once the answer
    // that holds them is shown. Items without id get theirs here, in order.
    void UpdatePricesAndSums(std::unique_ptr<TArtObjListWrapper> aartItems = nullptr,
                             TActionEvent afterAction = {});
    void RefreshListView();
    void ResetForm();
    bool IsArtikelSelected();
    void SelectItemBy(int aindex);
    // Deletes the position of list item index (from 0) with the rows attached to it.
    void DeleteRecord(int index);
    void LoadCustomerData(int nr);
    void SchemeInitialized(bool schemeisempty);
    // The list item's click: its row becomes current; the serial tab shows for serial duty.
    void lvDataItemClick(int index);
    // "Anwenden" on the serial tab.
    void BBackFromSerialsClick();
    // Shows the value page with the caption; Apply runs callb with the entered number.
    void DoAmountAction(const QString &aCaption, TAmountCallback callb);
    void RMengeApplyClick();
    void RMengeCancelClick();
    void ShowMainPage();
    // The end of a sale (paid, saved, handed to the cash lane): the screen and everything the
    // sale set are cleared, and the next sale starts today.
    void EndSale();

    // --- Article entry --------------------------------------------------------------------------
    // Enter in the article input (or the search button): the text goes into the scan queue.
    void btnSearchClick();
    void btnScanClick();
    void BarcodeFound(const QString &code);
    void ArtikelSearch(const QString &searchtext);
    void ArtikelFound(IArtikelPicker &frm, int artnr);
    void ArtikelFoundInner(int artnr);
    void ArtnrEventClick(const QString &key);
    void ActionEventClick(const QString &key);
    void BarEventClick(const QString &key);

    // --- Function keys ---------------------------------------------------------------------------
    bool MengeCanBeChanged();
    void DoMengeAendern();
    void DoPreisAendernAction();
    void DoPositionRabattProc();
    void DoPositionRabattW();
    void DoPosLoeschen();
    void DoKundeSearch();
    // A tap on the customer label: the customer search, as the customer key opens it.
    void LKundeClick();
    void KundeSelected(const TKundeData &akund);
    void DoGesamtRabattProc();
    void DoGesamtRabattW();
    void DoBelegRabatt(int typ);
    void DoBelegabbruch();
    void SaveBeleg(int belegart);
    void DoPosVerkaufer();
    void PosVerkauferFound(const TPersonalData &adata);
    void DoBelegAppend();
    void BelegFound(int rechnr);
    void DoCashLane();
    void CashLaneBetreff(const QString &aText);

    // --- Payments --------------------------------------------------------------------------------
    void NavigateToZahlung();
    void RPaymentInsertClick();
    void RPaymentInsertCancelClick();
    void SumupPaymentDone(bool IsOK, const QString &Err);
    void BetragInserted(double aval);
    void RefreshZalungenList();
    void AddOrSetZahlung(TZahlShowType kind, const QString &amount, const QString &caption,
                         int kontonr = 0);
    void FillVats(const TVATList *vatlist);
    bool IsSerialNummernOK();
    void FinishZahlen();
    void DoBonDruck(int arechnr, double erhalten, double zurueck);
    TZahlungenDM &Zahlungen() { return fZahlungen; }
    TSumupPay &Sum() { return *sum; }
    static QString ZahlShowTypeCaption(TZahlShowType kind);
    void CheckForVersicherung(int artnr, double vkpreis);
    void VersicherungPicked(int artnr, int vartnr, int zuordnr, int vvt, double vabrutto,
                            double vaek);
    void OhneVersicherung();
    void AddVersicherung(int artnr, int vartnr, int zuordnr, int vvt, double vabrutto, double vaek);

    // State the tests and the tour read.
    bool RecalcRunning() const { return fInFlight; }
    int RecalcsStarted() const { return fRecalcsStarted; }
    int ScansWaiting() const;
    QVariant KundeNr() const { return fKundeNr; }
    QVariant BelegRabatt() const { return fbelegrabatt; }
    QVariant RepNr() const { return frepnr; }
    double Datum() const { return fDatum; }
    // A document is being saved: no payment and no function key is taken meanwhile.
    bool Saving() const { return fSaving; }

    // Controls.
    QStackedWidget *TabControl1;
    QWidget *tiMain;
    QWidget *tiValInsertNew;
    QWidget *RLeft;
    QWidget *RRight;
    QWidget *RFunctions;
    QTabWidget *tcMainInner;
    QWidget *tiActions;
    QWidget *RActionsInfo;
    QTabWidget *tcInner;
    QWidget *tiMainInner;
    QWidget *tiSerials;
    QWidget *RSerialsInner;
    QLabel *txtTotal;
    QLabel *txtKunde1;
    QLabel *txtKunde2;
    QWidget *Rectangle4;
    QLabel *LKunde;
    QLabel *LVerkaufer;
    QLineEdit *Einput;
    QPushButton *btnSearch;
    QPushButton *btnScan;
    TMListView *lvData;
    QListWidget *lvActiveArtikel;
    QPushButton *BBackFromSerials;
    QPushButton *btnDebugDelete = nullptr;
    QLabel *Text3;
    TSuperkassePopupFr *SuperkassePopupFr1;
    QPushButton *RMengeCancel;
    QPushButton *RMengeApply;
    QWidget *tiPaymentInsert;
    QLabel *lblPaymentCaption;
    TSuperkassePopupFr *SuperkassePopupFr2;
    QPushButton *RPaymentInsertCancel;
    QPushButton *RPaymentInsert;
    QListWidget *LBZahlung;
    QWidget *RZahlung;
    QWidget *RPaymentSum;
    TSchemeRendererFr *fSchemeRenderer;
    TSerialNrFr *FSerials;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A change waiting for the server: new positions (may be none) and what runs once the answer
    // holding them is shown, given the id the first new position got (0 without positions).
    struct TChange
    {
        std::vector<std::unique_ptr<TArtikelItem>> items;
        std::function<void(int firstId)> after;
        int firstId = 0;
        // A sale-wide discount (percent or sum) goes to the server alone, in its turn.
        std::optional<std::pair<bool, double>> gesamtRabatt;
    };
    using TRecalcResult = TVerkaufRecalcResult;
    class THold;

    void BuildLayout();
    void BuildPaymentPage();
    // Message boxes: the plain box has no caption, the dialog the caption "Info".
    void PlainMessage(const QString &text);
    void InfoMessage(const QString &text);
    // The value entry for the selected position: cb gets the position's row (found again by its
    // id, wherever recalculations have moved it) and the entered value.
    void DoPositionAmount(const QString &caption, std::function<void(MemTable &, double)> cb);
    // A sale-wide discount the server works out (prozent: in percent, else as a sum).
    void DoGesamtRabatt(bool prozent, const QString &caption);
    // Queues the sale-wide discount as the next server call in line.
    void QueueGesamtRabatt(bool prozent, double value);
    // False (and the cashier told so) for an empty basket.
    bool BasketHasPositions();
    // Forgets the changes waiting for the server and the answer of the one away: the basket is
    // about to be replaced as a whole.
    void DropServerChanges();
    void ApplyDeviceLayout();
    void DoWithVerkaufObj(TVerkaufObj &res);
    // Queues new positions; after runs once the answer holding them is shown, with the id the
    // first of them got.
    void QueueChange(std::unique_ptr<TArtObjListWrapper> items, std::function<void(int)> after);
    // Starts the recalculation of what waits, unless one is away or scans still come.
    void KickRecalc();
    void StartRecalc();
    // The current code is done: the next one may go, and what waits for the server.
    void CodeDone();
    void RecalcDone(TRecalcResult *r);
    void RecalcFailed(const QString &text);
    // The basket was changed on the screen while a recalculation runs: its answer no longer fits.
    void BasketChanged();
    void RefreshItem(int index);
    void ShowActiveArtikel();
    void SelectLastArtikel();
    // Closes the picker when it is the current screen.
    void ClosePicker();
    // One queued code: looked up, then added; the queue goes on when its lookup is done.
    void HandleCode(const QString &code);
    void AddArtikel(int artnr, TActionEvent done);
    // The insurance offers waiting, one picker at a time.
    void OfferNextVersicherung();
    std::shared_ptr<THold> HoldScans();

    TKasseBasket fbasket;
    TKasseBasket::TStaff fstaff;
    QVariant fKundeNr;
    QVariant frepnr;
    QVariant fbelegrabatt;
    int fbelegrabatttyp = 0;
    QString fbelegrabattstr;
    QVariant fAUftragNR;
    int fBruttoNetto = 0;
    double fDatum = 0;
    TAmountCallback famountcallback;
    // The action behind Apply has sent its own server call; no recalculation follows it.
    bool fApplySentItsOwn = false;
    TZahlungenDM fZahlungen;
    std::unique_ptr<TSumupPay> sum;
    TZahlungData currZahlung;
    double fsumupval = 0;
    bool fPaymentBusy = false;
    bool fSaving = false;

    QHBoxLayout *fheader = nullptr;
    QVBoxLayout *fleft = nullptr;
    QVBoxLayout *factionsInfo = nullptr;
    QVBoxLayout *fvalPage = nullptr;
    static constexpr int kScanBatch = 50;
    TScanCodeQueue *fscans = nullptr; // owned through the QObject tree
    TSwipeToDelete *fswipe = nullptr;

    std::vector<TChange> fpending;
    std::vector<TChange> fsent;
    bool fInFlight = false;
    bool fRecalcWanted = false;
    bool fBasketChangedMeanwhile = false;
    quint64 fgeneration = 0;
    int fRecalcsStarted = 0;

    struct TOffer
    {
        int artnr = 0;
        double vkpreis = 0;
    };
    std::deque<TOffer> foffers;
    bool fOfferOpen = false;
    bool fSchemeEmpty = false;
};
