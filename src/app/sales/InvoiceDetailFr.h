#pragma once

#include "app/sales/ArtInvoiceOptionsFr.h"
#include "app/sales/InvoicePositions.h"
#include "doors/sales/SalesDoor.h"
#include "doors/till/TillDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

struct TVerkaufRecalcResult;

class MemTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TColumnsPanel;
class TLabelValFr;
class TRichListView;
class TSwipeToDelete;
class TScanCodeQueue;
class TArtikelSearchBoxFr;
class TInvoiceOptionPanel;
class TArtInvoiceOptPnlFr;
class TInvoiceOptionsDrawer;
class TPaymentSelFr;
class TBelegartSelFr;
class IArtikelPicker;
struct TPersonalData;
struct TKundeData;
class IDocumentView;
class IUploadFotosFrame;

// The sales document editor: one quote, order, invoice, delivery note or other sales document,
// new or saved. The document lives on the server; the editor holds a working copy of its header
// in fields and its positions in a table (TInvoicePositions). The server prices every change:
// after each one the whole document goes to it and its answer replaces positions and totals. The
// editor computes no price, VAT or total of its own.
//
// Split by concern: InvoiceDetailFr.cpp (construction, opening, states), InvoiceDetailTotals.cpp
// (the recalculation and the totals), InvoiceDetailList.cpp (the position list, deleting,
// reordering). Embedders see only IInvoiceDetail (doors/sales/SalesDoor.h).
class TInvoiceDetailFr : public TVelkoraFr,
                         public IInvoiceDetail,
                         public ISecrets,
                         public IHasEditButton
{
    Q_OBJECT

public:
    explicit TInvoiceDetailFr(QWidget *owner = nullptr);
    ~TInvoiceDetailFr() override;

    // IInvoiceDetail
    void Init(TVerkaufTyp typ, const QString &acaption, TInitFromTyp ainitfromtyp) override;
    void Init(int nr, TInitMode mode, TVerkaufTyp typ, TInitFromTyp ainitfromtyp) override;
    void InitFrom(std::optional<int> akundnr, int anr, TInitFromTyp atyp, bool akompaktview,
                  bool aautosave) override;
    void InitFrom(const QList<int> &aartnr) override;
    void EnableEditMode() override;
    void ScanModeActive(bool aIsActive) override;
    void ToggleSecrets(bool aIsVisible) override;
    bool IsCreatingOrEditing() const override { return !GetIsReadOnly(); }
    std::optional<int> BelegNR() const override { return fAUftragNR; }
    bool IsDetailPanelVisible() const override;
    void HideDetailPanel() override;
    bool IsOnFirstPage() const override;
    void ShowFirstPage() override;
    void SetOnInvoiceCreated(TOnInvoiceCreated event) override
    {
        fOnInvoiceCreated = std::move(event);
    }
    void SetOnRequestChangeView(TOnRequestChangeView event) override
    {
        fOnRequestChangeView = std::move(event);
    }
    void SetOnEditingBegun(TEditingBeginEvent event) override
    {
        FOnEditingBegun = std::move(event);
    }
    void SetOnEditingFinished(TEditingFinishEvent event) override
    {
        FOnEditingFinished = std::move(event);
    }
    void SetOnPnlOptionShown(TOnPnlOptionShown event) override
    {
        FOnPnlOptionShown = std::move(event);
    }
    void SetOnFakturieren(TFakturierenEvent event) override { FOnFakturieren = std::move(event); }

    // IHasEditButton: the header's edit button saves, like "Speichern" (without the delivery
    // appointments step).
    void EditButtonClicked() override;

    // The document number: shown as "Nr. N" with the print button; none, or invoicing mode,
    // clears it (in invoicing mode the number is the source's, the document a new one).
    void SetAuftragNr(std::optional<int> anr);
    void SetIsReadOnly(bool value);
    bool GetIsReadOnly() const;
    void RefreshCaption();
    void UpdateView();

    // The recalculation: the positions, customer, date, price basis and document discount go to
    // the server with the articles to add; its answer replaces positions and totals. One call
    // runs at a time; what changes meanwhile goes with the next call, and only the last answer
    // is shown. afterAction runs once that answer is shown.
    void UpdatePricesAndSums(std::unique_ptr<TArtObjListWrapper> aartItems = nullptr,
                             std::function<void()> afterAction = {});
    // Every article's price becomes its gross or net original price after the price basis.
    void AssignNettoOrBruttoPreis();
    // The delivery packages changed the positions: the table takes them and the document is
    // recalculated with the delivery articles the package screen made.
    void RefreshBeleg(std::unique_ptr<TArtikelList> changed,
                      std::unique_ptr<TArtObjListWrapper> aCreatedAuslieferList);

    // Adding positions (InvoiceDetailAdd.cpp). The server writes new articles into the table: the
    // editor sends them with the recalculation and takes back its complete list.
    // A text typed or scanned into the search box; each search carries its own text, so two fast
    // scans never swap their codes.
    // fromScanQueue: the search is the scan queue's current code, which it ends when answered.
    void ArtikelSearched(const QString &searchtext, const QString &kriterium = QString(),
                         bool fromScanQueue = false);
    // Opens the article search for the user to pick (none on a read-only document).
    void ShowArtikelSuche(const QString &text = QString(), bool evenReadOnly = false);
    void AddArtikel(int artnr, int wertgarantie, bool isverkaufsperre, double brutto);
    void AddMultipleArtikel(const QList<int> &artnrs, const QList<int> &menge,
                            std::function<void()> doafter = {});
    void MerklistArtikelSelected(int AArtNr);
    // The technicians' work units of the repair order, when res is yes.
    void LoadRepArtikel(bool res);
    // A text line at the current row (insert mode) or at the end; related -1: none.
    void AddItem(const QString &text, int aoldindex, int relatedid = -1);
    void LeerChosen();
    void Uebernehmen(const QString &text);
    void TextAutoSave(const QString &atext);
    void RndAddTextLineSave();
    void RndAddTextLineClick();
    bool ArtikelSucheShown() const;

    // Editing positions (InvoiceDetailEdit.cpp).
    void ShowPopup(const QString &ATarget);
    void MengeChanged(const QString &AText);
    void RabattChanged(const QString &AText);
    void PreisChanged(const QString &AText);
    void BruttoChanged(const QVariant &ABrutto, const QVariant &ARabatt);
    // The price popup, after the server allowed the user to change prices.
    void AskPreisPopup();
    bool MengeCanBeChanged() const;
    void VerkauferFound(const TPersonalData &adata);
    void DateClicked();
    void SetDatum(double datum);
    // The article options screen accepted its articles (the article and its delivery services).
    void ArtikelEditAction(std::unique_ptr<TArtObjListWrapper> list);
    bool IsAbholungArtikel() const;
    bool IsLieferArtikel() const;
    bool IsLieferArtikelOhneTerminSet() const;
    // The selected list row's table row; -1 without selection.
    int SelectedRow() const;
    // The date picker of the header, shown after the server allowed a change.
    QWidget *DatePicker() const { return fdatePicker; }

    // The options drawer and the option panel (InvoiceDetailOptions.cpp).
    TInvoiceOptionsDrawer *OptionsDrawer() const { return fdrawer; }
    TInvoiceOptionPanel *OptionPanel() const { return foptPanel; }
    // Runs the action of an entry of the drawer's lists, found by caption in list order.
    void OptionChosen(const QString &caption);
    void RefreshOptionsPanel(int AOptType);
    void InvSettingsSave();
    void ShowSettings();
    // The document loader: the picked document and kind start a new document here.
    void OpenBelegLaden();
    // The document calculation (InvoiceDetailKalkul.cpp): a wanted total or a discount on all
    // positions, recalculated by the server, and the document discount.
    enum class TGesamtAenderung { Preis, ProzRabatt, SumRabatt };
    void ShowKalkul();
    void GesamtAendern(TGesamtAenderung what, double value);
    void BelegRabattChange(double arabatt, int abelegrabatttyp, const QString &arabattbez);

    // The position options panel and the article options screen (InvoiceDetailPosition.cpp).
    // The panel edits a copy of the selected row's position; a change it saved by itself
    // replaces the row and the document is recalculated.
    TArtInvoiceOptPnlFr *PositionPanel() const { return fartinvopt; }
    void PnlAutoSaveSuccess(bool aflaeche, const QString &atext);
    void PnlAutoSaveFail(const QString &amsg);
    // The panel's "Erweitert": the related articles of its position, placed into aowner.
    void OptionsOpened(QWidget *aowner);
    void OptionsClosed();
    // The panel's "Kalkulation": the calculation view of the selected row, placed into aowner.
    void KalkulOpened(QWidget *aowner);
    void SaveOptPnl();
    // The article options screen for article artnr being added (setting "EditPosition").
    void OpenArtInvOptions(int artnr);
    // The article options screen (opened for a new article, or embedded for the related
    // articles of a position) accepted: its position and chosen articles go to the document.
    void ArtikelEditAccepted(TArtInvoiceOptionsFr *sender);
    TArtInvoiceOptionsFr *ArtInvOptions() const { return FArtInvOptions; }

    // The position list.
    void DeleteRecord(int index);
    void DeleteSelected();
    void SetReorderMode(bool on);
    bool ReorderMode() const { return freorder; }
    void GoUp();
    void GoDown();

    // Saving (InvoiceDetailSave.cpp): the checks, the terms of payment, the external number,
    // the server's save and what follows it. One save, cash sale or cancellation runs at a time;
    // presses meanwhile are ignored.
    void BSpeichernClick();
    void SaveForm();
    void PaymentSelected(const QVariant &payment, const QString &name);
    // Whether the server's rules ask for an external number for this document's positions.
    bool IsExtBelegNrRequired() const;
    // The first position whose selected serial numbers do not cover its quantity; null when all
    // do, or when the kind needs none.
    const TArtikelItem *FirstIncorrectSerialItem(const TArtikelList &list) const;
    bool SubmitRunning() const { return fsubmitting; }
    // Whether a save or cash sale waits for a recalculation's answer before it goes on.
    bool WaitsForRecalc() const { return bool(fafterRecalc); }
    QWidget *PaymentPopover() const { return mvPayment; }
    // The invoice-dispatch line of the customer area for the customer's dispatch kind.
    void UpdateRechnungVersand(int versand);
    void ShowExtBelegNr();

    // Output of a saved document (InvoiceDetailOutput.cpp); each needs the document's number
    // and says so before the first save. The PDF goes to "ID_<number>.pdf" in the shared folder.
    using TPrintPDFEvent = std::function<void(const QString &path)>;
    static constexpr int kEBonSize = 200;
    static QString PdfFileName(int nr);
    void PrintPDF(TPrintPDFEvent AAfterAction);
    void btnPrintClick();
    void btnSignatureClick();
    // The drawn signature's picture; an empty one is ignored.
    void SaveSignature(const QByteArray &Signature);
    void rctSendEmailClick();
    void rctQRCodeClick();

    // Attachments and the project link (InvoiceDetailAttachments.cpp). Photos wait in the photo
    // panel until the document has a number; a saved document sends them with "Übernehmen".
    // One upload batch runs at a time.
    void btnUploadImageClick();
    void SaveImage();
    void SaveAttachments(int rechnr);
    bool AttachmentsUploading() const { return fattachBatch.running; }
    // The photo panel's document view; null until the panel was first shown (or when the
    // customers area that holds it is not part of the program).
    IDocumentView *AttachmentView() const;
    QWidget *AttachmentFrame() const { return fattachFrame; }
    // The thumbnail of the image area: the photo panel's last added photo (its first one once
    // the panel has loaded), empty before.
    QPixmap AttachmentThumbnail() const;
    void btnAnlagenClick();
    // "Dateiupload": the file browser on the folder the server names for this workplace.
    void UploadFile();
    void UploadFileToServer(const QString &AFileName);
    void ProjektSelected(int AProjektNr);
    void SaveProjektVerlinkung();
    std::optional<int> ProjektNr() const { return fProjektNr; }

    // Add-on sales (InvoiceDetailAddOns.cpp): the phone contract, insurance and the warranty
    // provider's web form. The wizard and the picker belong to the till and are opened through
    // its door; without them the entries do nothing.
    // andthen is the rest of the article's addition: it runs only when the article earns no
    // phone commission; otherwise the wizard builds the position. sernr: the scanned text.
    void CheckIfHandyArtikel(int artnr, std::function<void()> andthen, const QString &sernr);
    void btnVertragsArtVerkaufClick();
    void RVertragClick();
    void SaveVertragArtikel(QObject *sender);
    void CheckForVersicherung(int artnr, double vkpreis);
    void CheckWertGarantie(int artnr, TVersicherungsVermarktungsTyp vvt, double vkpreis);
    void ShowWertgarantieWeb();
    void VersicherungPicked(int artnr, int vartnr, int zuordnr, int vvt, double vaek,
                            double vabrutto);
    void MonatlicheVersicherungPicked(int artnr, int vartnr, int zuordnr, int vvt, double vaek,
                                      double vabrutto);
    void OhneVersicherung();
    void AddVersicherung(int artnr, int versartnr, int zuordnr, int vvt, double vaek,
                         double vabrutto);
    void MakeWertgarantieWebRequest();
    bool HasWertgarantieWeb() const { return FHasWertgarantieWeb; }

    // The customer (InvoiceDetailCustomer.cpp).
    void KundenSuche();
    void KundeSelected(const TKundeData &akund);
    void LoadCustomerData(int nr);
    std::optional<int> KundeNr() const { return fKundeNr; }

    // Saved documents (InvoiceDetailChange.cpp): changing, copying, cancelling, invoicing.
    void btnAendernClick();
    void BelegEditCallback(bool yes);
    void BelegCopyCallback(bool yes);
    void BelegStorno(bool yes);
    void btnFakturierenClick();
    void BelegartSelected(TVerkaufTyp typ, const QString &acaption);
    QWidget *BelegArtPopover() const { return mvBelegArt; }
    // A document picked to be loaded as the start of a new one: with a customer in the editor
    // the user chooses whose customer the new document gets.
    void BelegLadenSelected(int rechnr, TVerkaufTyp typ);

    // The cash lane (InvoiceDetailChange.cpp).
    void BCashLineClick();
    void CashLaneBetreff(const QString &aText);

    // For tests and embedders that look.
    const TInvoicePositions &Positions() const { return VTItems; }
    TVerkaufTyp Typ() const { return ftyp; }
    int BruttoNetto() const { return fBruttoNetto; }
    bool IsEditMode() const { return fIsEditMode; }
    // The shown order of the list, as table rows.
    QList<int> ListOrder() const { return flistTags; }
    TRichListView *List() const { return RichListView1; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TLoadResult;
    using TRecalcResult = TVerkaufRecalcResult;
    // A position edit's values before the edit, put back when its recalculation fails.
    struct TRowBackup
    {
        int id = 0;
        QVariant menge, rabatt, preis;
    };

    void BuildLayout();
    void BuildButtons();
    QPushButton *AddBarButton(const QString &caption, const QString &name);
    void StartLoad(int nr, TInitMode mode, TVerkaufTyp typ);
    void InitWithMode(TInitMode mode);
    void MakeCopy();
    void ResetDocument();
    // A new document's header: no customer, terms, subject, external number, discount or
    // source document.
    void ClearHeader();
    void ResizeByDeviceSize();
    void PlaceRoundButtons();
    TInvoicePositions::TSessionStaff SessionStaff() const;
    IInvoiceDetailOwner *Owner() const;

    // Totals.
    void StartRecalc();
    void RecalcDone(TRecalcResult *result);
    void RecalcFailed(const QString &message);
    void DoWithVerkaufObj(TVerkaufObj &res, const std::function<void()> &afterAction);
    void ClearVATsAndSums();
    void AddLine(const QString &label, double value);

    // List.
    void FillList();
    void CalculateRichListHeight();
    void DoRichListViewItemClick(int index, int xpos);
    int FindClickedColumn(int xpos) const;
    void SwitchItems(int source, int target);
    void ChangeItemsPositions();
    void UpdateMoveButtons();
    bool DeleteAllowed();

    // Adding and editing.
    void BuildSearchBox();
    bool SearchBoxFocusEvent(QObject *watched, QEvent *event);
    void HookOwner();
    void SearchNext(const QString &code);
    void AddArtikelNow(int artnr, int wertgarantie, bool isverkaufsperre, double brutto,
                       const QString &searchtext);
    void AfterArtikelAdded(int artnr, int wertgarantie, double brutto);
    void FocusSearch();
    void SelectLastArticle();
    void OpenPicker(const QString &text);
    void ArtikelSucheSelected(IArtikelPicker &frm, int artnr);
    void ArtikelSucheMultiSelected(IArtikelPicker &frm, const QList<int> &artnrs);
    void BackupOldValues(int row);
    void RestoreOldValues();
    void CheckMinPreisUnterschreitung(int row);
    void OpenSerials(int row, int menge);
    void ApplyRowEdit(int row, const char *field, double value);
    void BuildOptions();
    void BuildPositionPanel();
    void RefreshDetailPanelSize();

    // Document header.
    std::optional<int> fAUftragNR;
    std::optional<int> fAuftragNrFakturierung;
    TVerkaufTyp ftyp = TVerkaufTyp::vtNone;
    QString FCaption;
    TInitFromTyp FInitFromTyp = TInitFromTyp::iftInvoice;
    std::optional<int> fKundeNr;
    std::optional<int> frepnr;
    std::optional<int> fProjektNr;
    // The service appointment chosen for the document; linked to it by every save.
    std::optional<int> fServiceTerminNr;
    double fDatum = 0;
    std::optional<double> fbelegrabatt;
    int fbelegrabatttyp = 0;
    QString fbelegrabattstr;
    int fBruttoNetto = 0;
    struct
    {
        double netto = 0, brutto = 0, rohertrag = 0, db = 0, aufschlag = 0;
    } fkalk;
    double fCurrentBrutto = 0;
    double fzuzahlen = 0;
    QString FExtBelegNr;
    bool fExistRueckRech = false;
    bool fIsEditMode = false;
    bool fIsFakturierung = false;
    bool fIsTextItem = false;
    bool fsecrets = true;
    QString FSearchText;
    // A text line goes at the current row instead of the end (one line only).
    bool fVTIsInsertMode = false;
    // The row's values before the last price, discount or quantity edit.
    int fOldRow = -1;
    QVariant fOldMenge, fOldRabatt, fOldBrutto;
    bool fOldModified = false;
    TScanCodeQueue *fscanQueue = nullptr;
    QPointer<TServicesFr> fpicker; // the article search opened from here, while it lives
    bool fownerHooked = false;
    TArtikelSearchBoxFr *fsearchBox = nullptr;
    QString fsearchKriterium;
    QWidget *fdatePicker = nullptr;
    TInvoiceOptionsDrawer *fdrawer = nullptr;
    TInvoiceOptionPanel *foptPanel = nullptr;
    QWidget *fdocumentSide = nullptr; // the document beside the left panel
    int fOptType = 0;                 // the mode the position was last shown in (TOptionType)
    TArtInvoiceOptPnlFr *fartinvopt = nullptr;
    // The position the panel edits (a copy of the selected row's) and its row's id, and the
    // document's positions beside it, as last shown.
    std::unique_ptr<TArtikelItem> fOptItem;
    int fOptItemId = 0;
    TArtikelList fartlist;
    // The related articles of a position ("Erweitert"), made on first use and kept.
    QPointer<TArtInvoiceOptionsFr> FArtInvOptions;
    QPointer<TServicesFr> FArtKalkul;
    bool FIsFlaeche = false;
    QString FFlaechenText;
    QList<int> FInitArtNr;

    TInvoicePositions VTItems;
    // The shown order: list row i shows table row flistTags[i] (they differ while reordering).
    QList<int> flistTags;
    bool freorder = false;

    // Every Init starts a new generation; answers of an older one are dropped.
    quint64 fgeneration = 0;
    // The recalculation in flight, and what waits for the next one.
    bool frecalcInFlight = false;
    bool frecalcPending = false;
    std::vector<std::unique_ptr<TArtikelItem>> fsentNew;    // sent with the call in flight
    std::vector<std::unique_ptr<TArtikelItem>> fpendingNew; // for the next call
    std::vector<std::function<void()>> fsentAfter, fpendingAfter;
    std::vector<TRowBackup> fsentBackups, fpendingBackups;
    // A save or cash sale pressed while a recalculation runs goes on once its answer is shown:
    // the answer can carry positions the table does not hold yet (articles being added), and a
    // save sent before it would lose them. A failed recalculation drops the waiting step.
    std::function<void()> fafterRecalc;
    void RunAfterRecalc(std::function<void()> step);
    void RecalcSettled(bool ok);
    // Defers step until the running recalculation is shown; false when none runs.
    bool WaitForRecalc(void (TInvoiceDetailFr::*step)());

    // Saving, the customer and the document operations (InvoiceDetailSave.cpp,
    // InvoiceDetailCustomer.cpp, InvoiceDetailChange.cpp).
    struct TExtBelegNrRule
    {
        int belegartnr = 0, lieferart = 0, extbelegnrabfragen = 0;
    };
    void BuildSaving();
    void BuildCustomerArea();
    void UpdateCustomerArea();
    void SaveFormInner();
    void SaveBeleg();
    void SaveDone(int nr);
    void BuildServiceTermin();
    void btnServiceTerminClick();
    void OpenServiceTermin(double zeitBedarf);
    void KeepServiceTermin(int terminnr, const QString &extBelegNr);
    void RenameServiceTermin();
    void SaveServiceTermin(int rechnr);
    void TestP4PVoraussetzung(int nr);
    void SaveBelegFinished(int nr);
    void OpenSerialCheck(int row, int menge);
    void ResetFakturierungParams();
    bool HasNumberForOutput();
    void DoFakturierung();
    // The customer record of the document's customer on tab (0: its default), closed by its back
    // button; withBack takes the dispatch way chosen there, edit starts its edit mode.
    void OpenKundenRecord(int tab, bool withBack, bool edit);
    // Ends a submit (save, cash sale, cancellation) that started with fsubmitting set.
    void EndSubmit() { fsubmitting = false; }

    // Add-ons: the picker's offers and the contract wizard.
    void OpenVertragWizard(std::function<void(IVertragArtVerkauf &)> init);
    void OpenVersicherungPicker(int artnr, TVersicherungsVermarktungsTyp vt, double vk);
    // Closes the screen when it is the one on top (the wizard and the picker never close
    // themselves).
    void CloseScreen(const QPointer<TServicesFr> &screen);
    void AfterVersicherungChoice(int vvt);
    // A web-insurance offer was taken: every later save of an invoice or order asks the
    // provider's form address.
    bool FHasWertgarantieWeb = false;
    // The contract position the wizard re-opened (its id), replaced when the wizard saves.
    std::optional<int> fVertragEditId;
    QPointer<TServicesFr> fvertragWizard, fversPicker;

    // The photo panel (the customers area's photo frame, kept for the editor's life) and the
    // upload batch that runs from it: the document number, the view's entries it sends and how
    // many of them answered.
    void EnsureAttachFrame();
    void BuildImageArea(QWidget *content, QVBoxLayout *column);
    void ShowAttachmentIcon(int index);
    void AttachmentUploaded(int index, bool ok);
    QPointer<TServicesFr> fattachFrame;
    IUploadFotosFrame *fattach = nullptr; // not owned: the interface of fattachFrame
    struct
    {
        bool running = false;
        int rechnr = 0;
        int count = 0;
        int answered = 0;
        QList<int> uploaded; // view indices the server took
    } fattachBatch;
    bool fuploadFolderLoading = false;
    bool ffileUploading = false;

    int FBelegLadenRechNr = 0;
    TVerkaufTyp FBelegLadenTyp = TVerkaufTyp::vtNone;
    bool fsubmitting = false;
    // The working time for the service appointment is on its way.
    bool fServiceTerminLoading = false;
    bool fsaveaftertermin = false;
    std::optional<int> fzbnr;
    bool FIsExtBelegNrRequired = false;
    std::vector<TExtBelegNrRule> fextRules;
    QString FKundName, FKundVorname;
    // Only the answer for the customer chosen last fills the customer area.
    quint64 fkundeLoad = 0;
    std::optional<int> floadedKunde; // the customer whose data the customer area shows
    QWidget *mvPayment = nullptr;
    TPaymentSelFr *fpaymentSel = nullptr;
    QWidget *mvBelegArt = nullptr;
    TBelegartSelFr *fbelegartSel = nullptr;

    TOnInvoiceCreated fOnInvoiceCreated;
    TOnRequestChangeView fOnRequestChangeView;
    TEditingBeginEvent FOnEditingBegun;
    TEditingFinishEvent FOnEditingFinished;
    TOnPnlOptionShown FOnPnlOptionShown;
    TFakturierenEvent FOnFakturieren;

public:
    // Controls (named as the layout describes them; tests find them by name).
    QStackedWidget *tcBase = nullptr;
    QWidget *tiBase = nullptr;
    QWidget *PnlLeftOptions = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QWidget *PnlInfo = nullptr;
    QLabel *LCaption = nullptr;
    QLabel *LFArt = nullptr;
    QLabel *lblInvoiceNr = nullptr;
    QLabel *LSumme = nullptr;
    QLabel *lblDate = nullptr;
    QLabel *RCustContainer = nullptr;
    QWidget *RNewItemContainer = nullptr;
    QWidget *pnlContent = nullptr;
    TColumnsPanel *ColumnsPanel1 = nullptr;
    TRichListView *RichListView1 = nullptr;
    TSwipeToDelete *fswipe = nullptr;
    QWidget *RSummaryContainer = nullptr;
    QLabel *RVertrag = nullptr;
    QLabel *LComment = nullptr;
    QWidget *RTotalInfo = nullptr;
    QVBoxLayout *fTotalLines = nullptr;
    QWidget *pnlEditMode = nullptr;
    QCheckBox *Switch1 = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;
    QPushButton *RndAddItem = nullptr;
    QPushButton *RndAddTextLine = nullptr;
    QWidget *pnlBetreff = nullptr;
    QComboBox *cmbBetreffe = nullptr;
    QLineEdit *editBetreff = nullptr;
    // The customer block (shown while the document has a customer; RCustContainer otherwise).
    QWidget *Rectangle1 = nullptr;
    QLabel *LCustName = nullptr, *LCustStreet = nullptr, *LCustCity = nullptr, *lblEmail = nullptr,
           *lblRechnungsversand = nullptr;
    QWidget *rctRechnungsversand = nullptr;
    QPushButton *rctSendEmail = nullptr, *rctQRCode = nullptr;
    // The image area: a tap shows the photo panel; Image4 shows the last photo taken.
    QPushButton *RImgContainer = nullptr;
    QLabel *Image4 = nullptr;
    QWidget *pnlArtikelSuche = nullptr;
    QLineEdit *ArtikelSearchEdit = nullptr;
    QPushButton *RKeyboard = nullptr;
    QPushButton *btnSwitchDetailOptions = nullptr;
    QWidget *PnlSummary = nullptr;
    QWidget *PnlKompakt = nullptr;
    QPushButton *btnLeftPanel = nullptr, *btnChangeBelegView = nullptr, *btnPrint = nullptr,
                *BSpeichern = nullptr, *BSpeichern2 = nullptr, *BPaket = nullptr,
                *BCashLine = nullptr, *btnVertragsArtVerkauf = nullptr, *btnUploadImage = nullptr,
                *btnDeletePos = nullptr, *btnWAArt = nullptr, *btnKundSuche = nullptr,
                *btnArtSuche = nullptr, *btnSignature = nullptr, *btnStandard = nullptr,
                *btnServiceTermin = nullptr, *btnAnlagen = nullptr, *btnFakturieren = nullptr,
                *btnAendern = nullptr, *btnFakturierenKompakt = nullptr, *btnDebugDelete = nullptr;
};
