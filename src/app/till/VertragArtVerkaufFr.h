#pragma once

#include "app/till/VertragRules.h"
#include "doors/till/TillDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TMListView;
struct THandyData;

// The phone-contract wizard: partner, contract kind, tariff kind, tariff, device, options,
// summary with the bundle price, contract data. One tab per step; the user may go back by tab
// (later choices are cleared) but never forward. Each list shows only the answer to its latest
// load, and the calculations run one at a time.
class TVertragArtVerkaufFr : public TVelkoraFr, public IVertragArtVerkauf, public IHandleBackButton
{
    Q_OBJECT

public:
    // The wizard's record: every choice and computed figure of the sale.
    struct TData
    {
        QVariant artnr; // null while no device is chosen
        QString artbez, artbez_simple, fabrikat, ean, farbe;
        int sernrrequired = 0; // TSerNrPflicht ordinal
        QVariant partner;
        QString partnerbez;
        QVariant vertragart;
        QString vertragartbez;
        QVariant tarifartnr, tarifartbez, tarifnr, tarifbez;
        QDateTime datum;
        QVariant SumBrutto;
        bool PreisEdited = false;
        QVariant BruttoSrv, ek, rohertrag, ekpraemie, rohverb, progrohertrag, progrohverb;
        QVariant db, dbverb, progdb, progdbverb, provision;
        QVariant imeicaption;
        QString serialnr;
        QVariant geschaeftsfallCaption, VONummerCaption;
        QString rufnummer, kartennummer, referenznummer, rahmenvertragsnr, kundennr, kundenkontonr,
                vertragskennwort, weiteres, tarifinfo;
    };

    // The pages of TabControl1 in their order.
    enum TPage {
        tiVertragspartner,
        tiVertragsart,
        tiTarifart,
        tiTarif,
        tiGeraet,
        tiOptionen,
        tiZusammen,
        tiVertragsdaten,
        tiGeschaeftsfallLIST,
        tiVONummernLIST,
        tiImeisLISTA,
        tiSerialnummernLISTA,
        kPageCount
    };

    // The device list's page length.
    static constexpr int kGeraetePage = 25;

    explicit TVertragArtVerkaufFr(QWidget *owner = nullptr);
    ~TVertragArtVerkaufFr() override;

    // IVertragArtVerkauf
    void Init(const QVariant &artnr, const QVariant &belegdatum, bool IsAuftrag,
              const QString &initsernr) override;
    void InitFrom(int artnr, const QVariant &belegdatum, const QString &datajson, bool IsAuftrag,
                  const QVariant &sernr, bool preischanged) override;
    void SetOnSave(TOnSave handler) override { fOnSave = std::move(handler); }
    std::unique_ptr<TArtikelItem> CreateArtikelItem() override;
    bool IsEdited() const override { return fIsEdited; }

    // IHandleBackButton: a list page goes back to its owning page.
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QString FrameCaption() override { return QStringLiteral("Vertragsverkauf"); }

    const TData &Data() const { return fdata; }
    int ActivePage() const;
    QString TabStyle(int page) const;

    // --- Steps 1 to 3 and the navigation --------------------------------------------------------
    void PartnerKlik(int row);
    void ArtKlik(int row);
    void TarifArtKlik(int row);
    void btnOhneClick();
    // A click on the tab of an earlier step.
    void TabItemKlik(int page);
    void GotoArtikels();
    void UpdateLayout();

    // --- Tariff step
    // -------------------------------------------------------------------------------
    void LoadTarifData(TCallback andthen);
    void RedrawTarifs();
    void RecalcFlow();
    void doTarifKlik(int tarifnr, const QString &tarifbez);
    // A tap at x inside row of the compact list: the info icon (x up to 45) opens or closes the
    // tariff box, right of it chooses the tariff.
    void TarifItemClickEx(int row, int x);
    void AktionstarifeClick();
    void SuchbegriffClick();
    void MonatlichClick();
    void EinmaligClick();
    void SortArrowClick(int tag);
    void SortKeyClick(const QString &key);
    const VertragRules::TTarifFilter &TarifFilter() const { return ffilter; }
    // The tariffs shown, in their order.
    QStringList ShownTarifs() const;
    int FlowHeight() const;

    // --- Device and options steps ---------------------------------------------------------------
    void LoadArtikelData(int artnr);
    void LoadGeraeteData();
    void GeraetKlik(int index);
    void LoadOptionenData(TCallback andthen);
    void BestandClick();
    void VerfuegbarClick();
    void FabrikatChosen(int fabrikatnr, const QString &name);
    void FabrikatTextClick();
    void GeraetPreisClick();
    void GeraetSortClick();
    void GeraetDirectionClick(bool descending);
    // The ticked items' tags of an option list, in list order.
    static std::vector<int> FillOptionsToList(QListWidget *lv);
    QStringList SelectedOptions() const;
    // The device pictures of the items 0 to the last visible one not yet asked for.
    void RequestDevicePictures();

    // --- Summary ---------------------------------------------------------------------------------
    void LoadAndGotoVertragData(int page);
    void LoadVertragData(TCallback andthen);
    void LoadImeis(TCallback andthen);
    void LoadSerialNummern(TCallback andthen);
    QVariant GetImei() const;
    QVariant GetImeiArtnr() const;
    void SymbolClick(int tag);
    void PreisClick();
    void AlleImeiClick();
    void ImeiChosen(int row);
    void SerialChosen(int row);
    bool IsSerienOrImeisetCorrectly();
    void WeiterZusammenClick();
    void VirtualShelfClick();

    // --- Contract data
    // ----------------------------------------------------------------------------
    void VONummerChosen(int row);
    void UebernehmenClick();
    THandyData GetHandyData() const;
    void LoadFromHandyData(const THandyData &hd, const QVariant &sernr, bool preischanged);

    // --- Controls
    // -----------------------------------------------------------------------------------
    QTabWidget *TabControl1;
    QListWidget *lvPartners, *lvArt, *lvTarifArt;
    QPushButton *btnOhne;
    QToolButton *expTop[6];
    QLabel *memTop[6];
    QToolButton *expHW[7]; // 0: the summary's, 1 to 6 the steps'
    QLabel *memHW[7];

    QTabWidget *tcTarifInner;
    QScrollArea *sbTarife = nullptr;
    QWidget *flTarife = nullptr;
    QListWidget *lvTarif;
    QToolButton *expTarifFilter;
    QWidget *pnlTarifFilter;
    QPushButton *btnAktionstarife, *btnSuchbegriff, *btnMonatlich, *btnEinmalig, *btnSortUp,
            *btnSortDown;
    QLineEdit *edSuchbegriff;
    QLabel *lblSuchbegriff, *lblMonatlich, *lblEinmalig;
    QPushButton *btnSortKey[4];

    TMListView *lvGeraete = nullptr;
    QToolButton *expGeraetFilter;
    QWidget *pnlGeraetFilter;
    QPushButton *btnBestand, *btnVerfuegbar, *btnFabrikat, *btnFabrikatText, *btnGeraetPreis,
            *btnGeraetUp, *btnGeraetDown, *btnSortArtbez, *btnSortPreis;

    QTabWidget *tcOptionen;
    QListWidget *lvZusatz, *lvFest;
    QPushButton *btnWeiterOptionen;

    QPushButton *btnSeriennummer, *btnImei, *btnAlleImei, *btnPreis, *btnWeiterZusammen,
            *btnVirtualShelf;
    QLineEdit *edSerialnr;
    QWidget *RSymbols;
    QPushButton *btnSymbol[3];
    QLabel *lblRohertrag, *lblDB, *lblHWR, *imgGeraet, *imgTarif;
    QWidget *pnlVirtualShelf;
    QToolButton *expTarif;
    QPlainTextEdit *memTarif;

    QLineEdit *edRufnummer, *edKartennummer, *edReferenznummer, *edRahmenvertragsnr, *edKundennr,
            *edKundenkontonr, *edVertragskennwort;
    QPlainTextEdit *memWeiteres, *memTarifinfo;
    QLabel *lblBelegdatum, *lblGeschaeftsfall, *lblTarifHeader, *lblHardwareHeader;
    QDateEdit *deVertragsbeginn;
    QPushButton *btnVONummer, *btnUebernehmen;

    QListWidget *lvGeschaeftsfall, *lvVONummern, *lvImeis, *lvSerialnummern;
    QLineEdit *edImeiSuche;

protected:
    // Lays the tiles out again when their scroll box changes size, and asks for the device
    // pictures after each paint of the device list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TRows
    {
        std::unique_ptr<MemTable> rows;
    };
    struct TTariffs;
    struct TCalc;
    // The device pictures asked for together, held until the last of them has come.
    struct TDevicePictureBatch
    {
        quint64 load = 0; // the device list's load they were asked for
        int waiting = 0;
        std::vector<std::pair<int, QPixmap>> arrived; // item index, picture
    };

    void BuildPartnerPages();
    void BuildTarifPage();
    void BuildGeraetPages();
    void BuildZusammenPage();
    void BuildVertragsdatenPage();
    void BuildListPages();
    QWidget *StepPage(int page, const QString &text);

    void SetPage(int page);
    void HideListTabs();
    void ShowListPage(int page);
    void UpdateTabNames();
    void UpdateExpanders();
    void UpdateZusammenLayout();
    void UpdateTarifInfoReview();
    void UpdateGeraetFilterFonts();
    void VirtualShelfPrepare();
    void SetFiltersAndSortingAndRefresh();
    void ResetSorting();
    void FillOptionLists(MemTable &t);
    void LoadVONummern();
    void LoadGeschaeftsfall();
    void SelectImeiOf(const QString &imeinr);
    void ApplyCalc(MemTable &t);
    void StartCalc();
    void ClearList(QListWidget *lv);
    // One picture of a batch has come or failed; the last one hands the batch to the list.
    void DevicePictureDone(TDevicePictureBatch &batch);
    // Turns the main form's cover off while the device page is shown, and on again after.
    void DevicePageShown(bool shown);
    void OpenNumberPicker(const QString &title, std::function<void(double)> done);
    const VertragRules::TTarifRow *CurrentTarif() const;
    bool Setting(const char *column) const;
    void FireOnSave();
    // The last virtual shelf used on this device; invalid when none is known.
    static QVariant LastShelf();

    TData fdata;
    TOnSave fOnSave;
    bool fIsEdited = false;
    bool fIsAuftrag = false;
    bool fIsOhneProvision = false;
    bool fAuswahlpflichtIMEI = false;
    bool fsaved = false;
    QString finitsernr;
    double fservernetto = 0;
    int fimgwidth = 0;
    int fimgheight = 0;
    std::unique_ptr<MemTable> vtHandySettings;

    // Tariffs as the server listed them, the shown order, and the chosen one.
    std::vector<VertragRules::TTarifRow> fTarifs;
    std::vector<int> fshown;
    int fcurrentTarif = -1;
    VertragRules::TTarifFilter ffilter;
    std::vector<QPointer<QWidget>> ftiles;
    quint64 fredraw = 0;

    // Device filter and order.
    int fbestandFilter = 0;
    int fverfuegbarFilter = 0;
    double fpreisFilter = 0;
    int fsortKey = 0;
    bool isdescendingsort = false;
    std::vector<int> fabrikatsnrs;
    quint64 fgeraeteLoad = 0;
    int fpicturesAsked = -1; // the last device item whose picture was asked for
    bool fpicturesPosted = false;
    bool fcoverOff = false; // the device page turned the main form's cover off

    // The number of the latest load of each list; an answer of an earlier one is dropped.
    quint64 fgenPartner = 0, fgenArt = 0, fgenTarifArt = 0, fgenTarif = 0, fgenOptionen = 0,
            fgenImeis = 0, fgenSerial = 0, fgenVO = 0, fgenGF = 0;

    // The calculation: one at a time; a request made meanwhile waits, a newer one replaces it.
    bool fcalcRunning = false;
    std::optional<TCallback> fcalcWaiting;
};
