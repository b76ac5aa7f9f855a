#pragma once

#include "app/appointments/Paket.h"
#include "app/appointments/PaketOptionPages.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QHash>
#include <QList>
#include <QToolButton>
#include <QVariant>

#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class TCustomListItemFr;
class TLieferAdresseFr;
class TLieferungenFr;

// A package's button in the strip; it owns its package.
class TPacketButton : public QToolButton
{
    Q_OBJECT
public:
    TPacketButton(std::unique_ptr<TPaket> paket, QWidget *parent);
    TPaket &Data() const { return *fpaket; }

private:
    std::unique_ptr<TPaket> fpaket;
};

// The delivery planning of one sales document: the positions that are delivered, picked up,
// collected back or drop-shipped grouped into packages, each with its shipping, appointment,
// address, staff and delivery articles. It works on the editor's own positions; "Speichern"
// writes each package's group into its positions and hands over copies of the chosen delivery
// articles. "Abbrechen" and back put the positions' delivery settings back as they were.
class TPaketManagerFr : public TVelkoraFr, public IPaketManagerFrame, public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TPaketManagerFr(QWidget *owner = nullptr);
    ~TPaketManagerFr() override;

    // IPaketManagerFrame
    void SetIsReadOnly(bool value) override;
    void Init(const QVariant &kundnr, TArtikelList &artlist) override;
    void SetOnAccept(TAcceptEvent handler) override { fOnAcceptEvent = std::move(handler); }

    // IHandleBackButton: back closes the screen; the positions get their settings back first.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // --- The packages.
    int PaketCount() const;
    TPacketButton *PaketBtnByIndex(int index) const;
    TPacketButton *CurrentPaketBtn() const;
    TPaket *CurrentPaket() const;
    std::vector<TPaket *> Pakets() const;
    std::vector<TPaket *> OtherPakets() const;
    // The container minutes the other container packages of that day book, by slot (-1: none).
    void FillOtherPaketsDauerSum(double aDatum, QHash<int, float> &aDict) const;
    TPacketButton *AddPaket();

    // The list item of a position, null when it is not listed.
    TCustomListItemFr *ListItem(int positionId) const;
    void CheckChanged(TCustomListItemFr *item);
    void LieferungenChange(TCustomListItemFr *item);

    // --- A package's state between the controls and its positions.
    void SaveCurrentState2Paket(TPaket *paket);
    void LoadStateFromPaket(TPaket *paket);
    QVariant GetVersandTyp() const;
    void SetComboVersandTyp(const QVariant &nr);
    TVerkaufVersandTyp ActiveTerminType = TVerkaufVersandTyp::vvtKeinTermin;

    bool FirstUse() const { return ffirstuse; }
    ILieferOptionsPage &LieferOptions() const { return *FLieferOptions; }
    ITerminContainerPage &ContainerOptions() const { return *FTTermContOpt; }

    QTabWidget *tcMain = nullptr;
    QWidget *tiPaket = nullptr, *tiLieferMain = nullptr, *tiTermin = nullptr,
            *tiContainerTyp = nullptr, *tiSofort = nullptr, *tiKeinTermin = nullptr;
    QScrollArea *HorzScrollBox1 = nullptr;
    QPushButton *btnAddPaket = nullptr;
    QListWidget *lbItems = nullptr;
    QTabWidget *tcLiefer = nullptr;
    QPlainTextEdit *MemoComment = nullptr;
    QWidget *pnlTermin = nullptr, *rctPaketVersand = nullptr;
    QComboBox *cmbPaketDienst = nullptr, *cmbVersandTyp = nullptr;
    QStackedWidget *tcTerminLayout = nullptr;
    QWidget *tiKalender = nullptr, *tiContainer = nullptr, *tiEmpty = nullptr;
    QWidget *RFoot = nullptr;
    QPushButton *btnLiefer = nullptr, *btnDeletePaket = nullptr, *btnTermin = nullptr;
    QPushButton *btnSpeichern = nullptr, *btnAbbrechen = nullptr;
    TLieferAdresseFr *FLieferAdresse = nullptr;
    TLieferungenFr *FLieferungenFr = nullptr;

private:
    // What a position's delivery settings were when the screen opened.
    struct TPositionState
    {
        TArtikelItem *item = nullptr;
        QVariant versandtyp, von, bis, dauer, kundnr, adresse, container, kategorie, zeitraum;
        qint32 termintyp = 0;
        QString kommentar, containerinfo;
        std::vector<std::pair<QString, QString>> personal;
    };
    struct TVersandTypRow
    {
        int nr = 0;
        QString bez;
        QVariant paketdienst;
    };

    void AddIntoPacket(TArtikelItem *item);
    void AddCustomListItem(TArtikelItem *item);
    void Initialize();
    void RefreshPaketList();
    void PaketBtnClick(TPacketButton *btn);
    void ShowPaket(TPacketButton *btn, bool savePrevious);
    void btnDeletePaketClick();
    void btnSpeichernClick();
    void Cancel();
    void RestorePositions();
    bool Validated();
    std::unique_ptr<TArtObjListWrapper> InnerSave();

    void tcMainChange();
    void InitVersandAndPaketDienst();
    void cmbPaketDienstChange();
    void InitComboVersandTyp(const QVariant &apdid);
    void ShowSelectedVersandTypInCombo();
    void SetComboPaketDienst(const QVariant &apdid);
    void SetPaketVersand(bool show);
    void UpdatePaketTermin();
    void RefreshVersandTypByLieferartikel();
    void RefreshLieferungen();
    void LoadTerminContainerPart(TPaket *paket);
    void MovePnlTermin(QWidget *page, QWidget *layoutPage);

    QVariant fKundeNr;
    TArtikelList *fOriginalArtList = nullptr; // the editor's, not owned
    QHash<int, TArtikelItem *> FArtDict;      // not owned
    QList<TCustomListItemFr *> fDataItems;
    TPacketButton *fPrevPacketBtn = nullptr;
    bool ffirstuse = false;
    QVariant fVersandTypNr;
    std::vector<TVersandTypRow> vtVersandTyp;
    std::unique_ptr<ILieferOptionsPage> FLieferOptions;
    std::unique_ptr<ITerminContainerPage> FTTermContOpt;
    TAcceptEvent fOnAcceptEvent;
    bool fIsReadOnly = false;
    QButtonGroup *fPaketGroup = nullptr;
    QHBoxLayout *fStripLayout = nullptr;
    std::vector<TPositionState> fOpened;
    // Counts the packages shown; an answer about a package shown before is dropped.
    int fShownGeneration = 0;
    bool fClosing = false;
};
