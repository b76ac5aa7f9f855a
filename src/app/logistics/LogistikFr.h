#pragma once

#include "app/logistics/LogistikSettingsDM.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/VelkoraFr.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class MemTable;
class QFrame;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The keyboard symbol at the end of a scan edit, which shows the device keyboard on demand.
QIcon LogistikKeyboardIcon();

// One scan-driven screen for the warehouse movements of a kind: put-away from goods receipt (0),
// manual relocation (1), replenishment (2) and commissioned relocation orders (3). Every input
// arrives in one edit from the wedge scanner; what a scan means depends on the state, which lives
// on the server (the relocation record) and in the logistics session. The screen shows that
// state and moves it on, one scan at a time. GUI thread only.
class TLogistikFr : public TVelkoraFr, public IUmlagerungScreen
{
    Q_OBJECT

public:
    // The status pages under the input.
    enum TStatusPage { tiArtikel, tiNotFound, tiOKMessage, tiError, tiEmpty };

    explicit TLogistikFr(QWidget *owner = nullptr);
    ~TLogistikFr() override;

    // Whether the program handles the kind yet; the menu offers only those.
    static bool SupportsKind(TUmlType kind);
    // The menu entry's right that opens the kind; the screen checks it itself as well.
    static QString EntryRight(TUmlType kind);

    // Start: beh_barcode is a container to process at once (empty from the menu).
    void Init(TUmlType atyp, const QString &beh_barcode) override;

    TUmlType Kind() const { return ftyp; }
    TStatusPage StatusPage() const;
    void SetStatusPage(TStatusPage page);
    bool BehaelterBestaetigt() const { return fBehaelterBestatigt; }

    // Shared steps.
    void LoadAktPlatzData(MemTable &record);
    void FillZielPlatz(const QVariant &zielnr, const QString &zielbez);
    void ClearForm();
    void UpdateLayout();
    void ClearActiveUmlagerung(std::function<void()> acall);

    // Buttons.
    void AbbruchClick();
    void SchliessenClick();
    void ManuellerLPClick();
    void CrossDockingClick();
    void EtikettClick();
    void UeberspringenClick();
    // The storage-measure tile: opens the picker, whose choice proposes a fitting place.
    void LagerbestandsmassClick();
    void MassItemSelect(const QString &aName, int aNr);

    // Orders of kinds 2 and 3: the next replenishment or relocation order, by kind.
    void NachschubInit(std::function<void()> done = {});
    void UmlAuftragInit(std::function<void()> done = {});
    void NextOrderInit(std::function<void()> done = {});
    void NachschubProcess(MemTable *ads);
    // The quantity of the article step; false: refused with the message, the edit asks again.
    bool TryGetMenge(double &menge);
    // The relocation numbers of skipped replenishment orders, for the screen's life.
    const std::vector<qint32> &ExcludedNachschub() const { return FExcludedNachschub; }

    QLabel *LTopCaption;
    QLineEdit *EInput;
    QStackedWidget *pages;
    // tiArtikel
    QLabel *txtArtNr;
    QLabel *txtEAN;
    QLabel *txtFabrikat;
    QLabel *txtArtBez;
    QLabel *txtGruppe;
    QWidget *rowBehaelter;
    QLabel *txtBehaelter;
    QPushButton *btnCrossDocking;
    // tiNotFound, tiOKMessage, tiError
    QLabel *txtNotFound;
    QLabel *txtOK;
    QLabel *txtError;

    QFrame *rctAktPlatz;
    QLabel *txtAktPlatz;
    QLabel *txtAnzahl;
    QFrame *rctZiel;
    QLabel *lblZielCaption;
    QLabel *txtZiel;
    QFrame *rctQuelle;
    QLabel *lblQuelleCaption;
    QLabel *txtQuelle;
    QFrame *rctLagerbestandsmass;
    QLabel *txtLagerbestandsmass;
    QPushButton *btnManuellLP;
    QPushButton *btnEtikett;
    QPushButton *btnUeberspringen;
    QPushButton *btnAbbruch;
    QPushButton *btnSchliessen;
    QLabel *txtWEAnzahl;
    QLabel *txtNachschubAnzahl;
    QWidget *RLeerPalette;
    QLineEdit *EMenge;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void OnShownFrame() override;
    void OnHideFrame() override;

private:
    void BuildForm();
    void Refuse();
    void LoadCurrentStateIfPossible(std::function<void()> found, std::function<void()> missing);
    // The kind against an unfinished relocation of the device; false: the screen closes.
    bool ReconcileKind(int umlagerungtyp, bool isinWE);
    void UpdateWithAccessRights();
    void StartCounters();
    void SetFill(QWidget *widget, const QColor &color);

    // Input (one scan at a time, through fScans).
    void InputInserted(const QString &text, TScanCodeQueue::TFinish finish);
    void BehaelterInsert(const QString &aInputText, TScanCodeQueue::TFinish finish);
    void ZielplatzBestaetigen(const QString &aInputText, TScanCodeQueue::TFinish finish);
    void HandleManualZielPlatz(const QString &aInputText, TScanCodeQueue::TFinish finish);
    void BehaelterBestaetigen(const QString &aInputText, TScanCodeQueue::TFinish finish);
    void HandleBeauftragPaletteLeer(const QString &aEanOrArtNr, TScanCodeQueue::TFinish finish);
    void LeerPaletteMengeInserted();
    void HandlePaletteLeer(const QString &aEanOrArtNr);
    // Fetches an order (or skips one) with the call given; one at a time.
    void FetchOrder(std::function<std::unique_ptr<MemTable>()> fetch, const QString &name,
                    std::function<void()> done, bool releasesHeld = false);
    void KeinNachschubCallback(const QString &text);
    void UpdateZiel(const QVariant &aziel, std::function<void()> callback,
                    std::function<void()> failed);
    // The default failure display, then the scan step ends.
    std::function<void(const Exception &)> FailedStep(TScanCodeQueue::TFinish finish);

    bool fIsOhnePaletteUml = false;
    bool fPaletteLeer = false;
    std::vector<qint32> FExcludedNachschub;
    QVariant FAutomatikBehaelter;
    QVariant FCrossDockingBehaelter;
    TUmlType ftyp = TUmlType::einlagerung;
    bool fBehaelterBestatigt = false;
    // An order fetch or an article booking runs: a second tap or Enter sends nothing.
    bool fFetching = false;
    bool fBooking = false;
    bool fMengePending = false;
    QString fPreviousBehaelter;
    // Counts the counter requests; only the newest answer of each is shown.
    int fWECounterSeq = 0;
    int fNachschubCounterSeq = 0;
    TScanCodeQueue *fScans;
};
