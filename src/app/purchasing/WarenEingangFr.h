#pragma once

#include "doors/logistics/LogisticsDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"
#include "shared/LogistikDSSHared.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TBestellListFr;
class TMListView;
class TScanCodeQueue;

// Which step the order choice returns to and how a scanned article is treated.
enum class TProcessState { lief = 0, arts = 1 };

// The article scanned on the delivery-note step.
struct TDirectArtikel
{
    bool isUsed = false;
    int artnr = 0;
};

// Goods receipt: a wizard over hidden tabs. Step 1 lists the branch's saved receipts; step 2
// takes the delivery note, the supplier and the orders of a new one; "Artikel Erfassen" creates
// it on the server and loads its positions; step 3 captures the delivered articles onto
// positions, whose ordered and announced totals are spread over the positions of each article.
// Serial numbers, pallets, the difference list and the finish plug in through the seams below.
// GUI thread only.
class TWarenEingangFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    explicit TWarenEingangFr(QWidget *owner = nullptr);
    ~TWarenEingangFr() override;

    // --- The wizard ---------------------------------------------------------------------------
    void Init() override;
    void ResetForms();
    void ResetDataSources();
    void SetupCheck(std::function<void()> isok);
    void InitInner();
    void LoadData();
    void LoadLieferanten();
    void RefreshLayout();
    void GotoArtikelErfassung();
    void PreparePageBelegErfassung(std::function<void()> preparedCallback);
    void LoadDetails();
    void LoadBestellungDetail();
    void CommitBestellungen();
    // Step 1.
    void VerwendenClick();
    void NeueScanlisteClick();
    // Pulling the saved lists down at their top starts the screen over.
    void PullToRefresh();
    // Step 2 to 3.
    void ArtikelErfassenClick();
    void HomeClick();
    // The branch of the lists shown (the branch button is never shown; its action offers the
    // branches on a page of their own).
    void FilialeClick();
    void FilialeSelected(int filiale, const QString &name);

    // --- Step 2: the delivery note, the supplier, the orders ----------------------------------
    void CheckLFSNRPrefix(std::function<void()> callback);
    void DoAddLieferScheine();
    void AddLieferscheine(const QString &LSNr);
    void ProcessLieferschein();
    void ProcessNoLieferscheinFound(const QString &lsnr);
    void AddLieferscheinInner(const QString &lsnr, bool IsEdi, const QVariant &kontoname,
                              const QVariant &kontonr, int IlRechnr, double Datum, double Menge);
    void AppendBestellungenForICLiefer(int kontonr, int filiale, const QString &lsnr);
    void LoadLieferscheineListView();
    void ClearLSNRClick();
    void UseEDIBelegClick();
    void BackFromEDIClick();
    void LieferantSearchClick();
    void LieferantClick(int index);
    void SearchArtikelInBestellungByEAN(const QString &ean);
    void BestellungenLoaded();
    void ApplyBestellungenClick();
    void CancelBestellungenClick();
    void AppendBestellungenToWarenEingang(const std::vector<TBestellungItem> &aItems);
    void DoSearchArtikelReferencesInBestellungen();
    bool IsLieferantSelected() const;
    QVariant GetLieferantNr() const;
    void SetLieferant(const QVariant &kontonr, const QString &kontoname);
    // The delivery-note date; 0 when the date edit is empty.
    double Datum() const;
    // Sets the date edit without starting the lookup; 0 empties it.
    void SetDatum(double day);

    // --- Step 3: the positions -----------------------------------------------------------------
    void LoadArtikels();
    void FillArtikelsFrom(const MemTable &ds);
    void UpdateMengeBySerialNummern();
    void LoadArtikelList();
    void UpdateArtikelView();
    void SetListViewItemByArtikelNr();
    bool SetRecNoByItem(int index);
    bool IsArtikelSelected() const;
    bool IsKompaktView() const;
    // Whether the detail view stacks the figures of a pair: on a phone, half of the list's width
    // cuts them.
    bool IsDetailStacked() const;
    int ArtikelItemHeight() const;
    void btnViewClick();
    void UpdateSumLabel();
    int GetSerNrCountForNr(int nr) const;
    bool IsAllSerNrValid(int nr) const;
    bool RequiresSerialNumber() const;

    // --- Step 3: the capture -------------------------------------------------------------------
    void DoProcessInput(const QString &text);
    void SearchArtikelByEAN(const QString &ean);
    void ArtikelFound(int aartnr);
    void ArtikelSucheClick();
    // doafterinsert runs with the number of the position a scan created (not on a count-up).
    void AppendArtikel(int ArtNr, bool HardAdd, bool forcezeromenge,
                       std::function<void(int nr)> doafterinsert);
    void MengeClick();
    void MengeChange(const QString &aText);
    void ArtikelLoeschenClick();
    void PosScannenClick();
    void AlleposScanClick();
    double GetLieferscheineMenge(int artnr) const;
    double GetBestellungenMenge(int artnr) const;
    double GetBestellungenMengeForRechnrNr(int artnr, int rechnr, int nr) const;

    // --- Serial numbers ----------------------------------------------------------------------
    // Records a scanned serial for position nr: refused when empty or already recorded for any
    // position; valid when the note announces it for the position's article.
    void AddSerNr(int nr, const QString &sernr);
    // False for an empty text or one recorded already (exact case); the duplicate is named.
    bool IsSerNrNotUsed(const QString &sernr, bool showMessages);
    // True when the note announces no serials, or one of the article's note lines announces
    // this one (exact case).
    bool IsSerNrValid(int artnr, const QString &sernr) const;
    // Opens the serial frame for the current position, expecting its quantity plus `more`.
    void ActivateSerNr(int more);
    void DeactivateSerNr();
    void SerialsApply();
    void SerialsCancel();
    void SerialsLaden();
    // The position the serial frame shows (0: none).
    int SerialsNr() const { return fSerialsNr; }
    ISerialNrScreen *SerialFrame() const { return fSerialFrame; }

    // --- Pallets and storage dimensions -------------------------------------------------------
    void btnPaletteClick();
    void UpdatePaletteAndMass();
    void BBackFromPaletteClick();
    // Whether the current position's pallet may still change; a position on no pallet may,
    // without asking the server.
    void IsPaletteInWarenEingang(std::function<void(bool)> callback);
    void PaletteEntered();
    void LagerbestandsmassEntered();

    // --- The finish ---------------------------------------------------------------------------
    // "Weiter": adds the note's articles that have no position (quantity 0), then DoFertig.
    void btnFertigClick();
    void DoFertig();
    // The positions that differ from the note, as a predicate on vtArtikels; none: empty.
    std::function<bool(MemTable &)> SomeDifferenz();
    bool IsLieferscheine() const;
    void LoadDiffListView();
    // Reason of the current position: -1 none, 0 not on the note, 1 quantity, 2 serials.
    int DiffGrund() const;
    void btnFilterClick();
    int DiffFilterTag() const { return fDiffFilterTag; }
    void btnAbschliessenClick();
    // "Speichern ohne Zugang": stores the current position's pallet, then starts over.
    void btnSaveClick();
    void EtikettenDruckenClick();
    // Stores the current position's pallet and quantity when it lies on one, then runs done; a
    // refused save is shown, ends a running scan and runs failed.
    void Save(std::function<void()> done, std::function<void()> failed = {});

    // --- State, readable for the seams and tests ---------------------------------------------
    TProcessState State() const { return fstate; }
    const TDirectArtikel &DirectArtikel() const { return fDirectArtikel; }
    int Filiale() const { return fFiliale; }
    int Lager() const { return flager; }
    bool BehaelterTabVisible() const { return fBehaelterVisible; }
    bool PaletteEnabled() const { return fPaletteEnabled; }
    // The serial units the serial-number capture was last opened with (0: not opened).
    int SerialsExpected() const { return fSerialsExpected; }
    const QVariant &LastAddedNr() const { return lastaddedartnr; }
    QWidget *ActiveTab() const;
    QWidget *ActiveArtikelTab() const;
    int StepNumber() const;
    QString StepTitle() const;
    // The position of list item `index` and the text under its key.
    QString ArtikelItemText(int index, const QString &key) const;

    MemTable vtWareneingang;
    MemTable vtLieferscheine;
    MemTable vtBestellungen;
    MemTable vtBestellungDetail;
    MemTable vtLieferscheineDetail;
    MemTable vtLieferscheineImei;
    MemTable vtArtikelSerNrs;
    MemTable vtArtikels;
    MemTable vtLieferanten;

    QStackedWidget *TabControl1;
    QWidget *tiScanList;
    QWidget *tiBelegErfassung;
    QWidget *tiEDIBelege;
    QWidget *tiLieferanten;
    QWidget *tiBestellungen;
    QWidget *tiArtikelErfassung;
    QStackedWidget *ArtikelTabs;
    QWidget *tiArtikel;
    QWidget *tiBehaelter;
    QWidget *tiSerialNums;
    QWidget *tiDiff;
    QWidget *tiFinish;

    // Header bar.
    QPushButton *btnHome;
    QLabel *lblStepNr;
    QLabel *lblStepTitle;
    QLabel *lblCount;
    QPushButton *btnSerialNr;
    QPushButton *btnWeiter;
    QPushButton *btnFiliale;
    // Step 1.
    TMListView *ListView1;
    QPushButton *btnVerwenden;
    QPushButton *btnNeueScanliste;
    QPushButton *btnNeuAusIC;
    // Step 2.
    QLineEdit *ELSNR;
    QPushButton *btnClearLSNR;
    QPushButton *btnLSNRBarcode;
    QLineEdit *DEDatum;
    QPushButton *btnHeute;
    QLineEdit *ELieferant;
    QPushButton *RLieferantSearch;
    QLineEdit *ELiefEAN;
    QPushButton *btnEANBarcode;
    QLabel *GEDIAvailable;
    QLabel *LLiefEDI;
    QLabel *txtEDIMenge;
    QPushButton *btnArtikelErfassen;
    TMListView *lvLieferscheine;
    QPushButton *btnUseEDIBeleg;
    QPushButton *btnBackFromEDI;
    QLineEdit *ELieferantenFilter;
    TMListView *lvLieferanten;
    TBestellListFr *fbestellfr;
    QPushButton *btnApplyBestellungen;
    QPushButton *btnCancelBestellungen;
    // Step 3.
    QLineEdit *EArtErfEAN;
    QPushButton *RArtSuche;
    QPushButton *RArtErfBar;
    TMListView *lvArtikels = nullptr;
    QPushButton *btnMenge;
    QPushButton *btnPalette;
    QPushButton *btnView;
    QPushButton *btnArtikelLoeschen;
    // The pallet sub-tab.
    QLineEdit *EPalette;
    QLineEdit *ELagerbestandsmass;
    QPushButton *BBackFromPalette;
    // Difference step.
    TMListView *lvDiffArtikels;
    QLabel *glyphDiffStatus;
    QLabel *txtDiffMenge;
    QPushButton *btnPosScannen;
    QPushButton *btnAlleposscan;
    QPushButton *btnFilter;
    QWidget *rectFilter;
    QLabel *txtDiffLieferant;
    QLabel *txtDiffLieferschein;
    QPushButton *btnAbschliessen;
    // Finish step.
    QPushButton *btnSave;
    QPushButton *btnZugangBuchen;
    QPushButton *btnEtiketten;

private:
    void BuildHeader(QVBoxLayout *layout);
    void BuildScanList();
    void BuildBelegErfassung();
    void BuildEDIBelege();
    void BuildLieferanten();
    void BuildBestellungen();
    void BuildArtikelErfassung();
    void BuildSerials();
    void BuildBehaelter();
    void BuildFinish();
    void BuildDiff();
    void DrawDiffItem(QPainter *painter, const QRect &rect, int index, bool selected);
    void FillDiffArtikelItem(int index);
    // Adds the first of the note's articles without a position; its completion adds the next.
    void AddMissingDiff(std::shared_ptr<std::vector<int>> missing);
    void ProcessPaletteAdding(int lagerbehaelternr, bool paletteIsEmpty, const QString &text);
    void SetTab(QWidget *tab);
    void AddScanListItem();
    void FilterLieferanten();
    void DrawScanListItem(QPainter *painter, const QRect &rect, int index, bool selected);
    void DrawEdiItem(QPainter *painter, const QRect &rect, int index, bool selected);
    void DrawArtikelItem(QPainter *painter, const QRect &rect, int index, bool selected);
    void DrawLieferantItem(QPainter *painter, const QRect &rect, int index, bool selected);
    void UpdateStepButtons();
    void EnableErfassen();

    void AddOrSetWarenEingang(std::function<void()> aaction);
    void CreateWareneingang(std::function<void()> aaction);
    void AfterWarenEingangSet();
    void LoadArtikelsThen(std::function<void()> done);
    void EDIStatus(bool available, const QString &menge);

    void vtArtikelsCalcFields(MemTable &t);
    void FillArtikelItem(int index);
    void UpdateLVItemByView(int index);
    bool LocateNr(int nr);
    int CurrentWenr() const;
    int CurrentKontoNr() const;

    // Capture.
    void GetArtNrBySerNr(const QString &imei, std::function<void(int)> found,
                         std::function<void()> notfound);
    void AppendArtikelInner(const QVariant &Nr, int artnr, bool HardAdd, bool forcezeromenge,
                            std::function<void(int nr)> doafterinsert);
    void AddArtikelWithEinkauf(const QVariant &einkaufrechnr, const QVariant &einkaufnr, int artnr,
                               bool HardAdd, std::function<void(int nr)> doafterinsert,
                               bool forcezeromenge);
    void CommitBestellungenThen(std::function<void()> then);
    void LoadBestellungDetailThen(std::function<void()> then);
    void AppendBestellungenThen(const std::vector<TBestellungItem> &aItems,
                                std::function<void()> then);
    // The failure display of a capture's call, which also ends the scan.
    TFailed ScanFailed();
    void FillArtikels(const MemTable &ds);
    void SetMengeBySerials();
    void DoAfterArtikelAdded(bool hardadd);
    void ArtikelAddedFinishAction();
    void ResetArtikelEdit();
    void UpdateArtikelMenge(int nr, double aVal, std::function<void()> acallback);
    void UpdateScanLog(int wnr, int artnr, double menge, std::function<void()> callback);
    void EndScan();
    void FilterArtikels(std::function<bool(MemTable &)> predicate);

    TProcessState fstate = TProcessState::lief;
    TDirectArtikel fDirectArtikel;
    int fFiliale = 0;
    int flager = 0;
    QVariant fLieferantNr;
    QVariant lastaddedartnr;
    TBestellungItem ProcessedBestellungItem;
    int FAddedDiffs = 0;
    bool fBehaelterVisible = true;
    bool fPaletteEnabled = false;
    int fSerialsExpected = 0;
    // The embedded serial frame (owned through the QObject tree) and the position it shows.
    ISerialNrScreen *fSerialFrame = nullptr;
    QWidget *fSerialFrameWidget = nullptr;
    int fSerialsNr = 0;
    // The reason the difference list shows (-1: all).
    int fDiffFilterTag = -1;
    // "Weiter" runs until DoFertig; "Speichern ohne Zugang" until its answer.
    bool fWeiterRunning = false;
    bool fSaveRunning = false;

    // Counts the note lookups; only the answer of the newest takes effect.
    int fLookupSeq = 0;
    // Counts the loads of the saved lists and of the positions; only the newest fills the table.
    int fScanListSeq = 0;
    int fArtikelsSeq = 0;
    // "Artikel Erfassen" runs: creating or updating the receipt and loading its positions.
    bool fErfassenRunning = false;
    // The scan codes of the capture, one chain at a time.
    TScanCodeQueue *fscans = nullptr; // owned through the QObject tree
    std::function<void()> fscanDone;
    // Pulling the saved lists down.
    int fPullStartY = -1;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
