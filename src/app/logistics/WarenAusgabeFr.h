#pragma once

#include "app/logistics/WarenAusgabeRules.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QPointer>
#include <QVariant>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class TMListView;
class TSerialNrFr;
class TWarenAusgabeAbschlussFr;

// Goods issue at the counter: the user scans or types a sales document's number (plain or after a
// promotion's prefix), sees its lines with the quantities still to hand out, sets the quantity of
// pick-up lines and issues them: serials line by line, the EAN check when the server asks for it,
// the completion dialog, the booking, then signature and print of the new delivery note.
// GUI thread only.
class TWarenAusgabeFr : public TVelkoraFr, public IWarenAusgabeScreen
{
    Q_OBJECT

public:
    explicit TWarenAusgabeFr(QWidget *owner = nullptr);
    ~TWarenAusgabeFr() override;

    // IWarenAusgabeScreen
    void Init() override;
    void Init(int rechnr, int kommissionierungnr) override;

    // Empties the input, the header, the lines and the chosen serials.
    void Reset();
    // Reads the input as a document number and loads the document.
    void ParseInput();
    // A typed quantity for the current line.
    void MengeChange(const QString &aText);

    void SearchClick();
    // Opens the sales document search preset for goods issue; a chosen document is loaded.
    void BelegSucheClick();
    void BelegSelected(int rechnr);
    void ScanClick();
    void MengeClick();
    void EPOPClick();
    void AbbrechenClick();
    // "Ausgabe": starts the issue of the loaded document.
    void AusgebenClick();

    // What the screen holds, for the screens of the issue and for tests.
    int RechNr() const { return FRechNr; }
    int NewRechNr() const { return FNewRechNr; }
    int EPOPID() const { return FEPOPID; }
    bool NeedAMPruefung() const { return FNeedAMPruefung; }
    TErledigt Erledigt() const { return FErledigt; }
    const QVariant &KommissionNr() const { return kommissionnr; }
    const std::vector<TSerNr> &SerNrs() const { return FSerNrs; }
    // The text shown in a line's "Menge".
    QString ItemMenge(int index) const;
    QColor ItemTextColor(int index) const;

    MemTable vtArtikel;
    MemTable vtPrefix;

    QLineEdit *edtInput;
    QPushButton *btnSearch;
    QPushButton *btnBelegSuche;
    QPushButton *btnScan;
    QLabel *imgState;
    QLabel *lblName;
    QLabel *lblBeleg;
    QLabel *lblPersonal;
    QPushButton *rctEPOP;
    TMListView *lvArtikels;
    QPushButton *btnMenge;
    QPushButton *btnAusgabe;
    QPushButton *btnAbbrechen;

private:
    void LoadScanPrefix();
    void CheckNeedAMPruefung();
    void SearchArtikel();
    void RenderArtikelList();
    void ClearLines();
    void UpdateButtons();
    void DrawItem(QPainter *painter, const QRect &rect, int index, bool selected);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FitRowsToWidth();

    // The issue, step by step.
    void CheckSerNr();
    void OpenSerNrFr();
    void SaveSerNr(TSerialNrFr *frame);
    void AMPruefungFinished();
    void OpenAbschlussFr();
    void AbschlussFinished(TWareAusgabeArt AAusgabeArt, bool ANeedPrint, bool ANeedSignature);
    void SaveSignature(const QByteArray &Signature);
    void Print();

    int FRechNr = 0;
    int FNewRechNr = 0;
    int FEPOPID = 0;
    std::vector<TSerNr> FSerNrs;
    QVariant kommissionnr;
    bool FNeedAMPruefung = false;
    TErledigt FErledigt = TErledigt::eUnerledigt;
    // Counts the document loads; only the answer of the newest fills the screen.
    int fLoadSeq = 0;
    // A booking is on its way to the server.
    bool fBooking = false;
    QPointer<TWarenAusgabeAbschlussFr> fAbschluss;
    QPointer<TServicesFr> fBelegSuche;
    // Each value of a line on a line of its own, where the list is too narrow for pairs.
    bool fStackedRows = false;
};
