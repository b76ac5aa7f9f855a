#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QVariant>

#include <functional>
#include <memory>

class MemTable;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TMListView;
class TScanCodeQueue;

// Stock-taking by scan: the driver picks a counting group and a count, then place after place;
// on a place he scans the pallet and the articles on it (with serials where the article demands
// them) or types quantities. The server keeps the scan lists; the screen holds the place and
// pallet being counted and sends them when a pallet or a place is finished, after asking the
// server whether articles are missing, whether the article was counted before and whether the
// quantities match the stock. Without pallets articles are counted loose on the place. GUI
// thread only; every server call is a background work whose answer applies here.
class TLogistikInventurFr : public TVelkoraFr, public IInitScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    // What the next scan means.
    enum class TInputState { behaelter, ean, serial, eanmenge, nextpalette };
    enum TPage {
        tiGroups,
        tiScanliste,
        tiLagerplatz,
        tiProcess,
        tiUebernehmen,
        tiUnknown,
        tiMultipleArtikeln,
        tiIncorrectMenge,
        tiAlreadyCalced,
        tiInsertMenge,
        tiArtikelAlreadyInScanliste,
        tiMissingArtikel,
        tiShowMissingArtikel
    };
    enum TInnerPage { tiArtikel, tiEmptyArtikel };

    explicit TLogistikInventurFr(QWidget *owner = nullptr);
    ~TLogistikInventurFr() override;

    void Init() override;
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    TPage Page() const;
    TInnerPage InnerPage() const;
    TInputState State() const { return fState; }
    int ScanListeNr() const { return fScanListeNr; }
    const QVariant &ArtNrToSave() const { return FArtNrToSave; }
    // The counted table as it is sent.
    const MemTable &Artikels() const { return *vtArtikels; }
    // The sum the quantity label shows.
    int SumFoundArtikels() const;

    // Steps a user reaches by tapping.
    void GroupTapped(int index);
    void ZaehlungTapped(int zaehlung);
    void PlaceTapped(int index);
    void MengeClick();
    void MengeResetClick();
    void FertigClick();
    void NaechstePaletteClick();
    void MultipleArtikelTapped(int index);

    QStackedWidget *tcMain;
    TMListView *lbGroups;
    QListWidget *lbZaehlung;
    // tiLagerplatz
    QLineEdit *ELagerplatz;
    TMListView *lbLagerplatz;
    QPushButton *btnLagerplatzZurueck;
    // tiProcess
    QLabel *txtCaption;
    QLineEdit *EInput;
    QWidget *wInput;
    QLabel *txtScanIcon;
    QLabel *txtLagerplatz;
    QLabel *txtPalette;
    QStackedWidget *tcArtikel;
    QLabel *txtArtNr;
    QLabel *txtEAN;
    QLabel *txtArtikel;
    QLabel *txtGroup;
    QLabel *txtMenge;
    QLabel *txtMultiMarker;
    QPushButton *btnMengeReset;
    QPushButton *btnMenge;
    QPushButton *btnAbbruch;
    QPushButton *btnFertig;
    QWidget *wNaechstePalette;
    QPushButton *btnNaechstePalette;
    QPushButton *btnEmptyZurueck;
    // tiUebernehmen
    QLabel *txtWarn1;
    QLabel *txtWarn2;
    QLabel *txtWarn3;
    QPushButton *btnNeuScannen;
    QPushButton *btnUebernehmen;
    // tiUnknown
    QLabel *txtUnknown;
    // tiMultipleArtikeln
    QLabel *txtMultiple;
    QListWidget *LBMultipleArtikel;
    // tiIncorrectMenge
    QPushButton *btnVerbuchenNaechste;
    // tiAlreadyCalced
    QPushButton *btnZaehlungFortsetzen;
    // tiInsertMenge
    QLineEdit *EMenge;
    // tiArtikelAlreadyInScanliste
    QLabel *txtAlreadyInScanliste;
    QPushButton *btnMengeUebernehmen;
    QPushButton *btnMengeAddieren;
    // tiMissingArtikel, tiShowMissingArtikel
    QPushButton *btnJaVerbuchen;
    TMListView *lvMissingArtikel;

protected:
    void OnShownFrame() override;
    void OnHideFrame() override;

private:
    // The answer of the place lookup.
    struct TResTyp
    {
        std::unique_ptr<MemTable> ds;
        bool inzone = true;
    };

    QWidget *BuildPlacePage();
    QWidget *BuildProcessPage();
    QWidget *BuildWarningPages();
    void SetPage(TPage page);
    void LoadGroups();
    void RestartInputstate();
    void RestartState();
    void NextPaletteState();
    void NeuZahlenState();
    void BackToProcess();
    void UpdateLayout();
    void FocusInput();

    // Place and count.
    void LagerPlatzEnter(const QString &text);
    void PlaceLookedUp(const QString &text, const TResTyp &res);
    void ZaehlungLoaded(const MemTable &ds);
    void ZaehlungFortsetzenClick();

    // Scans.
    void InputInserted(const QString &code);
    void BehaelterInsert(const QString &code, const std::function<void()> &finish);
    void EANOrArtNrInsert(const QString &code, const std::function<void()> &finish);
    void SerInsert(const QString &code, const std::function<void()> &finish);
    void ArtikelSpecified(int artnr);
    void ProcessFoundArtikel(MemTable &res);
    void FurtherArtikel(MemTable &res);
    void ProcessSerialNummer(MemTable &res, const QString &serial);
    void AssignSerial(MemTable &res, const QString &serial);
    void UebernehmenOp();
    void NeuScannenClick();
    void FillArtikelInfo(MemTable &res);
    void IncreaseMenge();
    bool IsSerialRow() const;
    bool TakeMenge(const QString &text);
    void InsertMengeEntered();

    // The save chain.
    void Save();
    void AfterMissingCheck();
    bool IsMultipleArtikels();
    void GotoArtikelInScanListe(double aErsteMengeCalc);
    void CheckMenge();
    void InnerSave(std::function<void()> after = {});
    void MissingAnswered(std::unique_ptr<MemTable> answer);
    void ShowMissingArtikel();
    // The chain's works run one at a time; while one runs the buttons that start one are off.
    void SetWorking(bool working);
    void SaveFailed(const std::exception &e);
    std::shared_ptr<MemTable> CopyOfArtikels() const;

    bool fSkipArtikelChecking = false;
    bool fAddSernr = false;
    bool fclosescanliste = false;
    TInputState fState = TInputState::behaelter;
    int fGroupNr = 0;
    int fZaehlung = 0;
    int fLagerplatz = 0;
    QVariant FArtNrToSave;
    bool fignoremissingartikel = false;
    bool fMultiStelle = false;
    int fBehaelterNR = 0;
    int fScanListeNr = -1;

    std::unique_ptr<MemTable> vtArtikels;
    std::unique_ptr<MemTable> vt1;
    std::unique_ptr<MemTable> vtTempArtikel;
    std::unique_ptr<MemTable> vtMissingArtikel;

    // The serial of the last serial scan, for a take-over.
    QString fScannedSerial;
    // The input state before a finish set "next pallet", for a return without saving.
    TInputState fStateBeforeSave = TInputState::behaelter;
    bool fWorking = false;
    // Counts the place lookups; only the newest answer fills the list.
    int fLookupSeq = 0;
    TScanCodeQueue *fScans;
    TScanCodeQueue *fPlaceScans;
};
