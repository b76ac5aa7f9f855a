#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class MemTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TMListView;
class TScanCodeQueue;

// Moves loose articles between block-storage places and the logged-in vehicle, without
// containers: AUS loads an article of a place onto the vehicle, EIN unloads ticked articles of
// the vehicle onto a place. The vehicle's load lives on the server; the screen shows it and
// sends one transfer per confirmation. Messages go to the red error line. GUI thread only.
class TUmlagerungBlocklagerFr : public TVelkoraFr, public IInitScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    enum TPage { tiMain, tiLP, tiAusAllIartikels };

    // An article found by a lookup; the last one found is the one the screen works with.
    struct TFoundArtikel
    {
        int artnr = 0;
        QString artbez;
        QString fabrikat;
        // Null: the whole stock.
        std::optional<double> menge;
        double bestand = 0;
        double Amount() const { return menge ? *menge : bestand; }
    };
    // An article on the vehicle.
    struct TLoadedArtikel
    {
        int artnr = 0;
        QString ean;
        QString artbez;
        QString fabrikat;
        QString wegoptlpbarcode;
        bool wegoptNull = true;
        double bestand = 0;
        // Null: unload everything.
        std::optional<double> menge;
        bool ticked = false;
        double Amount() const { return menge ? *menge : bestand; }
    };
    // The two places chosen, and whether each belongs to an automatic store.
    struct TLagerPlatz
    {
        QVariant ausNr;
        QVariant einNr;
        QString ausBez;
        QString einBez;
        QString ausGegenscan;
        bool ausAutomatik = false;
        bool einAutomatik = false;
    };

    explicit TUmlagerungBlocklagerFr(QWidget *owner = nullptr);

    void Init() override;
    // Loads one article of the given place onto the vehicle at once (the information screen).
    void InitWith(int artnr, int behaelter, int lagernr, double menge, const QString &lpbez);
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    bool AusActive() const { return fAusActive; }
    bool EinActive() const { return fEinActive; }
    void SetAusActive(bool value);
    void SetEinActive(bool value);
    TPage Page() const;
    const TLagerPlatz &LagerPlatz() const { return fPlatz; }
    const std::vector<TFoundArtikel> &FoundArtikel() const { return fFound; }
    const std::vector<TLoadedArtikel> &LoadedArtikel() const { return fLoaded; }
    // Ticks or unticks a vehicle item (as its check box does).
    void SetTicked(int index, bool ticked);

    // Buttons and steps a user reaches by tapping.
    void AusClick();
    void EinClick();
    void OKClick();
    void MengeClick();
    void ArtikelListeClick();
    void AuswaehlenClick();
    void AlleClick();
    void KeinerClick();
    void InfoClick();
    void ProcessMenge(double aMenge);
    bool IsConfirmable() const;
    // A transfer runs: "OK" and a confirmation-free scan wait for it.
    bool Transferring() const { return fTransferring; }

    QStackedWidget *pages;
    // tiMain
    QLineEdit *EEanOrMenge;
    QPushButton *btnEanCamera;
    QPushButton *btnArtikelListe;
    QWidget *RInput;
    QLabel *txtError;
    QLabel *txtArtikel;
    QPushButton *btnAus;
    QLabel *txtAus;
    QWidget *RMenge;
    QLabel *txtMenge;
    QPushButton *btnMenge;
    QPushButton *btnOK;
    QPushButton *btnEin;
    QLabel *txtEin;
    TMListView *lvLoadedArtikels;
    QWidget *RSide;
    QPushButton *RAlle;
    QPushButton *RKeiner;
    QPushButton *RInfo;
    // tiLP
    QLabel *lblLPTitle;
    QLineEdit *ELagerplatz;
    QPushButton *btnLPCamera;
    TMListView *lvTargetLPs;
    // tiAusAllIartikels
    TMListView *lvAllAusArtikels;
    QPushButton *btnAuswaehlen;

protected:
    void OnShownFrame() override;
    void OnHideFrame() override;

private:
    void BuildForm();
    QWidget *BuildMainPage();
    QWidget *BuildPlacePage();
    QWidget *BuildArticlePage();
    // Closes the screen when the user lacks its right; false then.
    bool CheckRight();
    void InitInternal();
    void Reset();
    void SetPage(TPage page);
    void PickLagerPlatz(bool forEin);
    void LoadPlaces();
    void PlaceTapped(int index);
    void PlaceScanned(const QString &text);
    void ProcessLPInserted(const QVariant &nr, const QString &bez, const QString &pure,
                           bool automatik);
    void InputScanned(const QString &text);
    void EANInserted();
    void ArtikelFound(MemTable *rows);
    void MengePicked(double value);
    void LoadArtikels();
    void FillLoadedList();
    void TransferToFahrzeug();
    void TransferFromFahrzeug();
    void TransferDone();
    void RefreshArtikelInfo();
    void UpdateLayout();
    void VehicleItemTapped(int index);
    void OpenCamera(bool forPlace);
    void SetError(const QString &text);
    bool OhneBestaetigung() const;
    int SelectedLoaded() const;

    std::optional<double> FListItemMenge;
    bool fAusActive = false;
    bool fEinActive = false;
    bool fIsAusLPEntering = false;
    QString fLastInputVal;
    bool fTransferring = false;
    // Counts the vehicle-list loads; only the newest answer fills the list.
    int fLoadSeq = 0;
    int fPlacesSeq = 0;
    std::vector<TFoundArtikel> fFound;
    std::vector<TLoadedArtikel> fLoaded;
    TLagerPlatz fPlatz;
    // The scan whose lookup started a confirmation-free transfer; it ends with the transfer.
    std::function<void()> fTransferFinish;
    TScanCodeQueue *fInputScans;
    TScanCodeQueue *fPlaceScans;
};
