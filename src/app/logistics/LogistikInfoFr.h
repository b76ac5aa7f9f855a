#pragma once

#include "app/logistics/LogistikSettingsDM.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"

#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

class MemTable;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TMListView;
class TScanCodeQueue;

// What is here for one scanned or typed code: a place, a container, a picking pallet, a
// dispatch place, an article number or an EAN. The server decides what the code is; the screen
// shows its rows as items and offers, from them, immediate relocation, relocation into block
// storage, a container's relocation and a pallet's move to another dispatch place. GUI thread
// only.
class TLogistikInfoFr : public TVelkoraFr, public IInitScreen, public ILogistikInfoScreen
{
    Q_OBJECT

public:
    enum TPage {
        tiInfo,
        tiVersandPlatzList,
        tiVersandPlatzSelection,
        tiSuccess,
        tiSofortUmlagerung,
        tiFilialeFilter
    };
    enum TInfoPage { tabLB, tabNotFound, tiSofortOK };
    enum TSofortPage { tiSofortMenge, tiSofortFilLag };

    // One row of an answer, by column name.
    using TInfoRow = QVariantMap;

    // The immediate relocation being prepared.
    struct TSofortUmlData
    {
        int artnr = 0;
        int behaelter = 0;
        double maxmenge = 0;
        QVariant insertedmenge;
        double menge() const
        {
            return insertedmenge.isNull() ? maxmenge : insertedmenge.toDouble();
        }
    };

    explicit TLogistikInfoFr(QWidget *owner = nullptr);

    void Init() override;
    void InitWith(const QString &aInput) override;
    void SetOnNoInfoFound(std::function<void(QObject *Sender)> handler) override
    {
        FOnNoInfoFound = std::move(handler);
    }

    // The name of a movement kind as the pallet items show it.
    static QString Typ2Name(int typ);
    // Whether a dispatch-place row passes the branch and EAN filters.
    static bool FilterMatch(const TInfoRow &row, const QVariant &filteredFil,
                            const QString &eanfilter);

    TPage Page() const;
    TInfoPage InfoPage() const;
    TSofortPage SofortPage() const;
    const QVariant &KommPaletteNr() const { return FKommPaletteNr; }
    const QVariant &FilteredFil() const { return filteredFil; }
    const TSofortUmlData &SofortData() const { return sofumldata; }

    // Steps a user reaches by tapping.
    void Sofortumlagerung(int artnr, int behaelter, double amenge);
    void UmlagerungBlocklager(int artnr, int behaelter, const QString &lpbez, double menge,
                              int lagernr);
    void BehealterUmlager(TUmlType atyp, const QString &beh_barcode);
    void ChangeVersandPlatzClick(QObject *Sender);
    void VersandPlaceTapped(int index);
    void KommPalTapped(int index);
    void FilialeFilterClick();
    void FilialeFilterTapped(int index);
    void EANFilterEntered();
    void BehaelterSucheEntered();
    void MengeClick();
    // A quantity picked for the immediate relocation; false when refused.
    bool SofortMengePicked(double value);
    void SofortMengeUebernehmenClick();
    void SofortFilLagUebernehmenClick();
    void SchliessenClick();

    QStackedWidget *tcMain;
    // tiInfo
    QLineEdit *Edit1;
    QPushButton *Rectangle5;
    QStackedWidget *TabControl1;
    QListWidget *lbMain;
    QLabel *txtNotFound;
    QLabel *txtSofortOK;
    // tiVersandPlatzList
    QLabel *txtVersandplatz;
    QLineEdit *EBehaelterSuche;
    QLineEdit *EEANFilter;
    QPushButton *RFilialeFilter;
    QListWidget *lbKommPal;
    // tiVersandPlatzSelection
    QLabel *txtEmpfaenger;
    TMListView *lbVersandPlaces;
    QLineEdit *EInputVersandplatz;
    // tiSuccess
    QLabel *txtSuccess;
    // tiSofortUmlagerung
    QStackedWidget *tcSofortInner;
    QPushButton *RMenge;
    QLabel *txtMenge;
    QPushButton *btnSofortMengeUebernehmen;
    TMListView *lvFilLag;
    QPushButton *btnSofortFilLagUebernehmen;
    // tiFilialeFilter
    TMListView *lbFilialeFilter;
    QPushButton *RSchliessen;

protected:
    void OnShownFrame() override;
    void OnHideFrame() override;

private:
    QWidget *BuildInfoPage();
    QWidget *BuildVersandPlatzPage();
    QWidget *BuildSelectionPage();
    QWidget *BuildSofortPage();
    bool CheckRight();
    void SetPage(TPage page);
    void InputScanned(const QString &code);
    void Enter(const QString &code);
    void LoadData(const QString &aInput, const std::function<void()> &finish);
    void ProcessData(const std::vector<TInfoRow> &rows, bool behaelter, bool versandplatz,
                     bool kommPalette);
    void DSToItems(QListWidget *list, const std::vector<TInfoRow> &rows, bool behaelter,
                   bool versandplatz, bool kommPalette);
    void AddItem(QListWidget *list, QWidget *frame, int height, const QVariant &tag = QVariant());
    void LoadKommPaletteArtikels();
    void ClearList(QListWidget *list);
    // The item frame of a pallet standing on the dispatch place.
    QWidget *PalletFrame(const TInfoRow &row) const;
    // Gives the listed pallets on or near the screen their frames. Hundreds of pallets may stand
    // on one dispatch place, and a frame each costs far more than its row: the others get theirs
    // when scrolled to.
    void BuildVisiblePalletFrames();

    QString FLastVersandPlatz;
    QVariant FKommPaletteNr;
    QVariant filteredFil;
    QString eanfilter;
    bool BackToVPList = false;
    TSofortUmlData sofumldata;
    std::function<void(QObject *Sender)> FOnNoInfoFound;
    std::vector<TInfoRow> vtKommPaletten;
    // The rows of the listed pallets whose frames are not built yet; a list row names its entry.
    std::vector<TInfoRow> fPendingPallets;
    // Counts the lookups; only the newest answer fills the screen.
    int fLoadSeq = 0;
    bool fRelocating = false;
    bool fChanging = false;
    TScanCodeQueue *fScans;
};
