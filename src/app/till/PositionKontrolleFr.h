#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "platform/MemTable.h"

#include <QDateTime>

#include <deque>

class QLabel;
class QLineEdit;
class QPushButton;
class TMListView;
class TScanCodeQueue;

// The scan check of a document: the document number is typed or scanned, then every article of
// the goods; each scan counts for its position (by EAN or article number), an article that is
// not on the document is appended, and the screen shows per position and overall whether all is
// there, something is missing or something was scanned too often. Each change of the overall
// state is signalled to the workplace through the server; "Check beendet" records the result.
//
// Codes are handled one at a time in the order they came (a scanner types faster than the server
// answers): a code that needs the server holds the next one until its answer is in, so two quick
// scans of a new article append it once and count it twice.
class TPositionKontrolleFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    // The overall states, as the workplace's options know them.
    static constexpr int kAlleDa = 16;
    static constexpr int kZuViel = 17;
    static constexpr int kFehlt = 18;

    explicit TPositionKontrolleFr(QWidget *owner = nullptr);
    ~TPositionKontrolleFr() override;

    // IInitScreen: no document, the input focused.
    void Init() override;
    QString FrameCaption() override { return QStringLiteral("Positionskontrolle"); }

    // The document number in a scanned code: after "MMMM", or after "rechnr=" up to the next "&"
    // (or the end), else the code itself.
    static QString GetRealBelegNr(const QString &code);
    // Whole minutes from then to now.
    static qint64 MinutesAgo(const QDateTime &then, const QDateTime &now);

    void ParseInput();
    void BBarcodeClick();
    void BarcodeFound(const QString &barcode);
    void CheckBelegState();
    void ResetScan();
    void btnFinishClick();
    void Reset();

    int RechNr() const { return FRechNr; }
    int CurrentState() const { return FCurrentState; }
    int StateGlyph() const { return fStateGlyph; }
    int CodesWaiting() const;
    MemTable &Artikel() { return vtArtikel; }

    QLineEdit *Edit1;
    QPushButton *btnScanInput;
    QPushButton *BBarcode;
    QLabel *lblName;
    QLabel *lblRechNr;
    QLabel *lblZahlBed;
    QLabel *lblArbPlatz;
    QLabel *lblBezahlt;
    QWidget *rctIcon;
    QLabel *glyphBezahlt;
    QLabel *glyphBelegState;
    TMListView *lvArtikels;
    QPushButton *btnFinish;
    QPushButton *btnResetScan;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One code from the queue: a document number while none is loaded, else an article.
    void HandleCode(const QString &code);
    void CodeDone();
    void SearchBeleg();
    void SearchArtikel();
    void RenderArtikelList();
    void ScanArtikel(const QString &code);
    void SearchEAN(const QString &code);
    void AppendArtikelIfExists(const QString &code);
    void AppendArtikelByArtNr(int artnr);
    // Counts one scan for the first row of the article; false when no row has it.
    bool CountArtikel(int artnr);
    void AddItem();
    void CheckScanMenge(int index);
    void SetStateGlyph(int index);
    void QueueStateSignal(int state);
    void SendNextStateSignal();

    MemTable vtArtikel{QStringLiteral("vtArtikel")};
    int FRechNr = 0;
    int FCurrentState = 0;
    int fStateGlyph = -1;
    TScanCodeQueue *fcodes = nullptr; // owned through the QObject tree
    // The state signals in the order the state changed; one is away at a time.
    std::deque<int> fsignals;
    bool fsignalAway = false;
    bool fFinishing = false;
    // Bumped by Reset: answers for a document that is no longer shown are dropped.
    quint64 fgeneration = 0;
};
