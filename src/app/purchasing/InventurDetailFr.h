#pragma once

#include "doors/purchasing/PurchasingDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>
#include <deque>
#include <utility>

class QLineEdit;
class QPushButton;
class TMListView;
class TScanCodeQueue;
class TSwipeToDelete;

// One scan list of the store stock-taking: every scan of an EAN or a serial number adds a line
// on the server, quantities can be changed and lines swiped away; an unknown code goes to the
// article search. The list mirrors the server's lines, newest on top, and changes only after
// the server accepted a change. The screen never closes itself: "Fertig", "Nächstes Regal" and
// the back button go to the close action of the screen that opened it. GUI thread only.
class TInventurDetailFr : public TVelkoraFr,
                          public IInventurDetailScreen,
                          public IHandleBackButton,
                          public IDisableCover
{
    Q_OBJECT

public:
    // The item data of a line, by key.
    enum TItemDataTyp { SERNR, SCANNR, MENGE, CODEZEILE, FABRIKAT, TEXT, ARTNR };
    static constexpr std::array<const char *, 7> ItemDataKey
            = {"sernrrequired", "scannr", "TextRight", "Detail1", "Detail2", "Detail3", "artnr"};

    explicit TInventurDetailFr(QWidget *owner = nullptr);
    ~TInventurDetailFr() override;

    // IInventurDetailScreen
    void Init(int scanlistnr) override;
    void SetInvCloseAction(TCloseAction action) override { finvcloseaction = std::move(action); }
    // IHandleBackButton: the back button only reports to the opener.
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QString FrameCaption() override { return QStringLiteral("Inventur"); }

    int ScanlistNr() const { return fscanlistenr; }
    // A line's value under its key.
    QVariant LineData(int index, TItemDataTyp typ) const;
    // The line of a line number on the server, -1 when it is not in the list.
    int IndexOfScanNr(int scannr) const;

    void LoadScanDetail();
    // A typed or scanned code.
    void ParseInput(const QString &input);
    void btnMengeClick();
    void MengeChanged(const QString &aText);
    // The swipe's "Löschen" on a line.
    void listInventurDeletingItem(int AIndex);
    // The article search's answers.
    void ArtikelSelectedCallback(int artnr);
    void MultiArtikelSelected(const QList<int> &artnrs);
    void BackFromArtSuche();
    void BarcodeFound(const QString &barcode);

    TMListView *listInventur;
    QLineEdit *Edit1;
    QPushButton *btnScanInput;
    QPushButton *btnMenge;
    QPushButton *BBarcode;
    QPushButton *RCloseAndScanlist;
    QPushButton *RCloseAndRegal;
    TSwipeToDelete *fswipe;

private:
    void DoAddingScanDet(int artnr, const QString &ean, bool reqSER);
    void Add2ScanList(int artnr, const QString &ean, const QString &sernr);
    // multi: one of several articles picked at once, which never ask for their quantity.
    void AddScannedItem(int scanid, int artnr, const QString &sernr, bool multi);
    // Serial numbers are asked one article at a time; each popup keeps its own article and EAN,
    // so several articles picked at once each get their own serial number.
    void ShowSerNrPopup(int artnr, const QString &ean);
    void ShowNextSerNrPopup();
    void SerNrInputed(int artnr, const QString &ean, const QString &AText);
    void ShowMengePopup();
    void SearchForArtikel(const QString &atext);
    void GetArtikelDataAndAdd(const QList<int> &artnrs);
    void BBarcodeClick();
    void CloseArtSuche();
    void FocusEdit();
    void Fire(QObject *sender);

    int fscanlistenr = 0;
    // The article of the last scan that asked for a serial number (the popups keep their own).
    int fartnr = 0;
    QString fean;
    QString fsernr;
    TCloseAction finvcloseaction;
    bool fIsMultiArtikelAdded = false;
    QPointer<TServicesFr> fsearch;
    std::deque<std::pair<int, QString>> fserialQueue;
    // Held as a plain widget: it is still asked while it is being destroyed.
    QPointer<QWidget> fserialPopup;
    TScanCodeQueue *fscans;
    // Only the newest load fills the list.
    int fLoadSeq = 0;
};
