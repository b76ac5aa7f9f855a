#pragma once

#include "app/logistics/LogistikSettingsDM.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "shared/BaseDSShared.h"
#include "shared/LogistikDSSHared.h"
#include "shared/VelkoraTypen.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class MemTable;
class QCheckBox;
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

    TOuterTab Tab() const;
    void SetTab(TOuterTab tab);
    TInfoTab Info() const;
    void SetInfo(TInfoTab tab);
    TUmlagerungTyp Typ() const { return FTyp; }
    const std::vector<qint32> &ExcludedUmlags() const { return FExcludedUmlags; }
    bool UeberGeben() const { return FUeberGeben; }
    bool PreUebergabe() const { return IsPreUebergabe; }
    bool HasRun() const;

    // Mode menu.
    void AbholungenClick();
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
    QFrame *RQuellPlatz;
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
    QWidget *RBottomInfo;
    QLabel *txtKommArt;
    QLabel *Glyph5;
    QLabel *Text8;
    QLabel *txtAnzahlPalette;
    QLabel *RGlyphSumme;
    QLabel *txtKommMengeBeleg;
    QLabel *RGlyphDoc;

protected:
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
    QWidget *BuildPlaceholder(const QString &caption);
    void AddModeItem(QVBoxLayout *layout, TModeItem &item, const QString &caption,
                     const QString &right, bool landed, std::function<void()> onTap);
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
    TScanCodeQueue *fScans;
};
