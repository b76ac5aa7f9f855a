#pragma once

#include "app/logistics/LogistikSettingsDM.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "shared/BaseDSShared.h"
#include "shared/LogistikDSSHared.h"
#include "shared/VelkoraTypen.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class MemTable;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class TKommTile;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Picking onto a pallet: the worker chooses a mode, the server hands out one travel command at a
// time, each confirmed by a scan, and the full pallet goes to a handover place. Every decision is
// the server's; the screen shows its answers and sends the worker's scans and buttons, one step
// at a time (a scan that arrives while a step runs waits for it). The run lives on the server and
// is resumed whenever the screen opens. GUI thread only.
class TKommissionFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    // The outer tabs, in the order of the tab control.
    enum TOuterTab {
        tiMenu,
        tiMain,
        tiSpediteur,
        tiFilialen,
        tabAbholEinzel,
        tiSuccessfullBestaetigen,
        tiTerminPersonals,
        tiBoxReg,
        tiPreUebergabe,
        tiMultiFilialEAN,
        tiMultiFilialMain,
        tiESLZuordnung,
        tiPickliste
    };
    // The scan tab's inner tabs.
    enum TInfoTab { tiArtikel, tiNotFound, tiOKMessage, tiError, tiEmpty, tiUbergabe };

    // One mode of the menu.
    struct TModeItem
    {
        QPushButton *button = nullptr;
        QLabel *count = nullptr;
        QString right;
        // The tab the mode starts on exists; the others stay hidden whatever the rights.
        bool landed = false;
    };

    explicit TKommissionFr(QWidget *owner = nullptr);
    ~TKommissionFr() override;

    void Init() override;

    // Paints the main form's top bar by whether pick-ups are ready; the main frame's poll and
    // every booked handover call it. Needs no screen.
    static void DoWithAbholungenStatus(bool isready);
    // The height a tile area needs for count tiles at the given form width: one row more than
    // the full rows, so a last, partly filled row always fits.
    static int FlowHeight(int count, int formWidth, int hgap, int vgap);

    TOuterTab Tab() const;
    void SetTab(TOuterTab tab);
    TInfoTab Info() const;
    void SetInfo(TInfoTab tab);
    TUmlagerungTyp Typ() const { return FTyp; }
    const std::vector<qint32> &ExcludedUmlags() const { return FExcludedUmlags; }
    // The staff whose appointments the run picks (empty: no restriction).
    const std::vector<qint32> &TerminPersonals() const { return terminpersonals; }
    bool UeberGeben() const { return FUeberGeben; }
    bool PreUebergabe() const { return IsPreUebergabe; }
    bool HasRun() const;

    // Mode menu.
    void EPOClick();
    void MEPOClick();
    void MultiMepoClick();
    void PicklisteClick();
    void FilumClick();
    void FilialMultiClick();
    void AbholungenClick();
    void AbholungenEinzelClick();
    void RucksendungClick();
    // Tile tabs: the tiles of a container in their order, and a tap on one.
    QList<TKommTile *> Tiles(QWidget *container) const;
    void TileTapped(TKommTile *tile);
    // The tags of the selected tiles, or of all tiles with allTiles, in tile order.
    std::vector<qint32> SelectedVals(QWidget *container, bool allTiles) const;
    void ChooseSelectedItemsClick(QPushButton *button);
    void StartKommClick();
    void StartKommFilClick();
    void AlleClick(QWidget *container);
    void PicklisteStartClick();
    // Boxes.
    void BoxInputEntered(const QString &text);
    void BoxWeiterClick();
    void BoxVollClick();
    void BoxStatusTapped(QListWidgetItem *item);
    // Refills the box states of the handover from the server's box-state rows.
    void FillBoxStatus(MemTable &boxes);
    // Multi-branch transfer.
    void FilialMultiEanEntered(const QString &text);
    void FahrbefehlTapped(QListWidgetItem *item);
    void AlleBestaetigenClick();
    void NaechsteEanClick();
    // Single pickup document.
    void BelegNrInserted();
    void AbholEinzelCameraClick();
    void AbholEinzelSchliessenClick();
    // The bottom info bar: the goods still to pick.
    void BottomInfoClick();
    int SelectedErloesFiliale = 0;
    // Scan screen.
    void AutoPaletteClick();
    void FehlbestandClick();
    void LPLeerClick();
    void UeberspringenClick();
    void FreigegebenClick();
    void UebergabeClick();
    void PreuebergabeClick();
    void NextArtikelClick();
    void SchliessenClick();
    void ZurueckClick();
    void ArtInfoClick();
    void EPOPClick();
    void QuellPlatzClick();
    void CameraClick();
    // The place chosen in the list of available places: its container becomes the source.
    void ManualLagerplatz(QObject *sender);

    void UpdateLayout();

    QStackedWidget *TabControl1;
    QStackedWidget *tabInfo;
    // tiMenu
    TModeItem lbiEPO, lbiMEPO, lbiMultiMepo, lbiPickliste, lbiFilum, lbiFilialMulti, lbiAbholungen,
            lbiAbholungenEinzel, lbiRucksendung;
    // tiMain: top bar, input, article
    QLabel *txtKomissionPalette;
    QLabel *txtEmpfaenger;
    QFrame *Rectangle6;
    QLabel *txtAnzahl;
    QLabel *glyPriority;
    QLabel *LTopCaption;
    QLineEdit *EInput;
    QWidget *RBoxName;
    QLabel *txtBox;
    QPushButton *RAutoPalette;
    QPushButton *Rectangle49; // camera
    QLabel *txtArtNr;
    QLabel *txtFabrikat;
    QWidget *Rectangle7;
    QLabel *txtBehaelter;
    QFrame *RQuellPlatz = nullptr;
    QLabel *txtLagerplatz;
    QLabel *txtEANAsi;
    QLabel *txtArtKat;
    QLabel *txtFarbe;
    QFrame *RFehlbestStatus;
    QLabel *txtFehlBestand;
    QWidget *RBestand;
    QLabel *txtBestande;
    QLabel *txtHinweis;
    // tiOKMessage
    QLabel *Text9;
    // tiUbergabe
    QLabel *RUeberLiefer;
    QLabel *RUeberAbhol;
    QLabel *RUeberKeineWiteren;
    QLabel *RParkedFahrbefehle;
    QLabel *RArtikelAlreadyInLP;
    QCheckBox *chbWaren;
    // The bottom button bar
    QWidget *RNav;
    QPushButton *RFehlbestand;
    QPushButton *RSchliessen;
    QPushButton *RUeberspringen;
    QStackedWidget *tcVollOrLeer;
    QPushButton *RUebergabe;
    QPushButton *RLPLeer;
    QPushButton *REPOP;
    QPushButton *RArtInfo;
    QPushButton *RFreigegeben;
    QPushButton *RBoxVoll;
    // tiSuccessfullBestaetigen
    QLabel *txtArtNr2, *txtFabrikat2, *txtBehaelter2, *txtAnzahl2, *txtEAN2, *txtArtKat2,
            *txtKommissionPalette2, *txtBox2;
    QWidget *Rectangle25;
    QPushButton *RPaletteVoll2;
    QPushButton *RNextArtikel2;
    // tiPreUebergabe
    QLabel *txtArtnrVP, *txtFabrikatVP, *txtBehaelterVP, *txtAnzahlVP, *txtArtKatVP, *Text59,
            *txtBoxVP;
    QPushButton *RPreuebergabe;
    // The bottom info bar
    QWidget *RBottomInfo = nullptr;
    QLabel *txtKommArt;
    QLabel *Glyph5;
    QLabel *Text8;
    QLabel *txtAnzahlPalette;
    QLabel *RGlyphSumme;
    QLabel *txtKommMengeBeleg;
    QLabel *RGlyphDoc;
    // tiOKMessage
    QPushButton *RESL;
    // tiSpediteur, tiFilialen, tiTerminPersonals, tiPickliste: the tile areas and their buttons
    QWidget *flowLaySpedition, *flowLayFil, *flowPersonals, *flowLayoutPickliste;
    QPushButton *RZuruck, *RAuswahlen, *RAlleSped, *RStartKomm;
    QPushButton *Rectangle9, *Rectangle10, *Rectangle11, *RStartKommFil;
    QPushButton *Rectangle30, *Rectangle31, *Rectangle32;
    QPushButton *Rectangle63, *RPicklisteAuswahl, *Rectangle65, *Rectangle66;
    // tiBoxReg and the box states of the handover
    QLineEdit *Eboxinput;
    QListWidget *lvBoxes;
    QPushButton *RBoxClose, *Rectangle36;
    QListWidget *lvBoxesStatus;
    // tiMultiFilialEAN
    QLineEdit *EFilialMultiEan;
    QPushButton *Rectangle58, *Rectangle57, *RUebergabe1;
    // tiMultiFilialMain
    QLabel *txtFMArtBez, *txtFMBestellNR, *txtFMFarbeDIM, *txtFMEAN, *txtMultiFilialEANDone;
    QListWidget *lvFahrbefehle;
    QPushButton *Rectangle54, *Rectangle56, *Rectangle61, *RAlleBestaetigen;
    // tabAbholEinzel
    QLineEdit *EBelegNr = nullptr;
    QPushButton *Rectangle16, *Rectangle17;
    QStackedWidget *tcAbhol; // tiAbholEmpty, tiAbholError
    QLabel *txtAbholError;
    // tiESLZuordnung
    QListWidget *lvZuordnung;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void OnShownFrame() override;
    void OnHideFrame() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One server answer that carries a picking step.
    using TStep = std::unique_ptr<MemTable>;
    using TFinish = TScanCodeQueue::TFinish;

    void BuildForm();
    QWidget *BuildMenu();
    QWidget *BuildMain();
    QWidget *BuildConfirmation();
    QWidget *BuildPreUebergabe();
    QWidget *BuildESL();
    // A tile tab: its title, the tile area, and the buttons in a wrapping bar.
    QWidget *BuildTileTab(const QString &title, QWidget *&container,
                          std::initializer_list<std::pair<QPushButton **, QString>> buttons);
    QWidget *BuildBoxReg();
    QWidget *BuildMultiFilialEAN();
    QWidget *BuildMultiFilialMain();
    QWidget *BuildAbholEinzel();
    void AddModeItem(QVBoxLayout *layout, TModeItem &item, const QString &caption,
                     const QString &right, bool landed, std::function<void()> onTap);
    void StartMode(TUmlagerungTyp typ, bool multimepo);
    void OpenGroupPicker();
    void Refuse();

    // Run and tabs.
    void LoadPreviousStateIfAny(TFinish finish = {});
    void ProcessData(MemTable *ds, KommisionDataTyp kind);
    void CheckOffeneAuftraege(TUmlagerungTyp mode, std::function<void()> callback, bool first);
    void GroupSelect(const TVelkoraGroup &group);
    void CreateProcess(TUmlagerungTyp atyp, std::function<void()> andThen);
    void UpdateAuftraegeAnzahl();
    void UpdateKommMengeBeleg();
    void AskDeleteRun(const QString &question);
    void DoKommDelete();
    void ClearKommissionierungState();
    void ShowMenu();

    // Tiles and their appending steps.
    enum class TTileKind { Spediteur, Filialen, Personal, Pickliste };
    QWidget *ContainerOf(TTileKind kind) const;
    void ClearTiles(QWidget *container);
    void AddTile(TTileKind kind, int tag, const QString &first, const QString &second,
                 const QString &count);
    void FillTiles(TTileKind kind, std::function<void()> andThen);
    void FillSpediteur(std::function<void()> andThen) { FillTiles(TTileKind::Spediteur, andThen); }
    void FillFilialen(std::function<void()> andThen) { FillTiles(TTileKind::Filialen, andThen); }
    void FillPersonal(std::function<void()> andThen) { FillTiles(TTileKind::Personal, andThen); }
    void AppendSelected(TTileKind kind, std::function<void()> andThen);
    void StartSchnellEinsteigKomm();
    void RecalcFlowHeight();
    // The buttons of the tile tabs and of the box registration are off while one of their
    // calls runs, so a second tap sends nothing.
    void BeginTileCall();
    void EndTileCall();
    // Pick lists.
    void CreateKommissionierungWithPickListe(const std::vector<qint32> &numbers);
    void StartQuickPicklisteKomm();
    void StartPicklisteKommissionierung();
    void HandlePicklisteInput(const QString &aLPOrEAN, TFinish finish);
    void ProcessFehlbestand_Pickliste(const QVariant &amenge, TFinish finish);
    void PicklisteSkip(TFinish finish);
    // Boxes.
    void GotoBoxes();
    std::vector<QString> BoxNames() const;
    bool HasBox(const QString &name) const;
    void DoMultiMepo(bool schnell);
    // Multi-branch transfer.
    void LoadErloesFilialen();
    void StartFilialMulti();
    void ICMultiFilialPrepare();
    void LoadFilialMultiFahrbefehle(const QString &ean);
    // Pickups.
    void CreatePickupRun();
    void ShowAbholError(const QString &text);
    void CheckAbholungenStatus();
    // The goods list's choice.
    void StartKommission(int nr);

    // Input and article.
    void ProcessInput(const QString &text, TFinish finish);
    void HandleKommContinue(const QString &aPalette, TFinish finish);
    void ContinueInKommissionierung(const QString &aPalette, TFinish finish);
    void HandleKommPaletteInput(const QString &aPalette, TFinish finish);
    void HandleBehaelterInput(const QString &aPaletteOrEAN, TFinish finish);
    void LoadKommisData(MemTable &res);
    void LoadData(MemTable &res);
    void LoadAktPlatzData(MemTable &res);
    void UpdateLastArtikel();
    void ToggleEPOPer();
    void ArchiveCurrentArtikel();
    // A step whose answer is the next travel command; done gets it on the GUI thread.
    void Step(const QString &name, std::function<TStep()> work,
              std::function<void(MemTable *)> done, std::function<void(const Exception &)> failed);

    // Shortage, skip, park, handover.
    void ProcessFehlbestand(const QVariant &amenge, TFinish finish);
    void PassStep(bool park, TFinish finish);
    void PassArrived(MemTable *res);
    void DoUebergaben(TFinish finish = {});
    void UbergabeHints();
    void HandleUebergabePlatz(const QString &aPlatz, TFinish finish);

    // The arguments most calls send.
    int GroupId() const;
    int GroupLev() const;
    std::unique_ptr<TIntegerArray> TerminPersonalsArg() const;
    std::unique_ptr<TIntegerArray> ExcludedArg() const;
    std::unique_ptr<TNullableInteger> LatestLagerPlatzArg() const;
    std::unique_ptr<TNullableInteger> BelegNrArg() const;
    QString TypColumn() const;
    bool IsFilialMulti() const;
    void UpdateByAccessRights();

    bool fIsErloesFilialePick = false;
    bool fQuickKomm = false;
    bool feinzelbeleg = false;
    bool IsPreUebergabe = false;
    bool SchnellEinsteigRequested = false;
    bool Blocklagerkommissionierung_bestaetigunglagerplatz = false;
    QVariant FLatestLagerPlatz;
    std::vector<qint32> terminpersonals;
    TVelkoraGroup activeGroup;
    bool fShowEpop = false;
    int fEpopId = 0;
    bool fAnotherArtikelInProgress = false;
    QVariant FFehlBestand;
    bool FUeberSpringen = false;
    bool FKeineWeiterenData = false;
    bool FUeberGeben = false;
    std::vector<qint32> FExcludedUmlags;
    TLagerart flagerart = TLagerart::laFestregal;
    TUmlagerungTyp FTyp = TUmlagerungTyp::lputUmlagerung;
    QString FArtikelStr;
    QString flastmultifilialean;

    // A mode start or a delete runs: a second tap sends nothing.
    bool fStarting = false;
    bool fDeleting = false;
    // Counts the counter requests; only the newest answer of each is shown.
    int fCounterSeq = 0;
    int fMengeBelegSeq = 0;
    int fHintsSeq = 0;
    int fTileCalls = 0;
    bool fBoxBusy = false;
    // The boxes whose names the server is checking: a second scan of one of them is refused at
    // once, so the first scan is the one listed whichever answer comes back first.
    std::vector<QString> fBoxesChecking;
    bool fBelegBusy = false;
    bool fBestaetigenBusy = false;
    TScanCodeQueue *fScans;
};
