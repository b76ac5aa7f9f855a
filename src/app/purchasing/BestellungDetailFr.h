#pragma once

#include "app/purchasing/BestellungEditFrames.h"
#include "gui/blocks/base/GridFr.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class TArtikelSearchBoxFr;
class TArtikelLieferantenFr;
class TEinkaufAbschlussFr;
class TMListView;
class TTouchSwitch;
class TZOQFGrid;

// The right side of the purchasing screen: one purchase document shown read-only, or the new
// order being written. A new order holds one row per article in vtArtikel, shown as a grid, a
// detail list and a compact list that always hold the same rows in table order. Every action on
// an article finds its row again by article number; completions of the server carry what they
// were asked for, so a late answer never writes to a row chosen since. GUI thread only.
class TBestellungDetailFr : public TGridFr
{
    Q_OBJECT

public:
    using TNewBestellungSaveEvent = std::function<void(int rechnr)>;
    enum TView { vwTabelle = 0, vwDetail = 1, vwKompakt = 2 };

    explicit TBestellungDetailFr(QWidget *owner = nullptr);
    ~TBestellungDetailFr() override;

    // TGridFr: the grid of the new order while one is written, else the document's.
    ILoadable *Grid() override;

    // Shows purchase document rechnr; an answer for a document chosen before is dropped.
    void Init(int rechnr);
    void SetCreatingNew(bool value);
    bool GetCreatingNew() const;
    // Whether the new order holds an article, i.e. whether dropping it loses anything.
    bool HasArtikel() const { return !vtArtikel.IsEmpty(); }
    // Adds the articles to the new order as a multi-selection does.
    void AddArtikel(const QList<int> &artnrs);

    int FRechNr = 0;
    int FEinkaufsArtNr = 0;
    int FCurrentArtNr = 0;
    TNewBestellungSaveEvent FOnNewBestellungSaved;

    // The search box's search: none opens the article search, one hit is picked, several open
    // the search with the text.
    void ArtikelSearched(const QString &searchtext, const QString &kriterium);
    void ArtikelSelected(int artnr);
    void MultiArtikelSelected(const QList<int> &artnrs);
    // Fetches the articles with their purchasing data and enters them.
    void LoadArtikelData(const QList<int> &artnrs);
    // Sets the quantity of the row of FCurrentArtNr and prices it.
    void ApplyNewMenge(double menge);
    // Sets the quantity of the current row; the first quantity of an article just entered keeps
    // the delivered prices, any other asks for the graduated prices of that quantity.
    void UpdateMenge(double menge);
    // The invoice and net price of the row of FCurrentArtNr from its list price, then its
    // graduated prices.
    void UpdateEK();
    // The actions on the current article: its quantity, its list price typed by hand.
    void MengeClick();
    void ListenEKClick();
    // The list-price popup's answer: empty changes nothing, a number is the new list price.
    void ListenEKChanged(const QString &text);
    // The supplier picker of the current article; the row chosen there gives the article's
    // supplier, condition and prices, then its forecast, purchase and graduated prices.
    void LieferantWechselClick();
    TArtikelLieferantenFr *LieferantenPicker() const;
    void LieferantChanged(const MemTable &lieferant);
    // The order rhythm, sales and forecast of the row of FCurrentArtNr for its supplier, then
    // its purchase prices.
    void UpdateBestellungPrognose();
    // A typed quantity for the row of FCurrentArtNr, through the packing-unit check.
    void MengeChanged(const QString &text);
    void UpdateSumme();
    // Asks for the quantity of the row of FCurrentArtNr; cancelling a first quantity removes
    // the article, cancelling a change keeps the row.
    void ShowMengeEditPopup();
    TBestellungEditValueFr *ValuePopup() const { return fvaluePopup; }
    // The quantity popup's answer for the row of FCurrentArtNr: a text is the new quantity; an
    // empty one (cancelled) ends a change, or removes an article still waiting for its first
    // quantity.
    void GetModifiedMenge(const QString &text);
    // A quantity typed into the grid's cell of displayed row `row` (from 1): that row becomes
    // current; an empty text keeps the quantity the row has.
    void MengeCellEdited(int row, const QString &text);
    // Shows the close-out per supplier of the order (made on the first press and kept).
    void SpeichernClick();
    TEinkaufAbschlussFr *Abschluss() const { return FEinkaufAbschlussFr; }
    // The close-out's answer: null goes back to the order, a table of suppliers (kontonr, lsnr)
    // places the order with each supplier's delivery-note number.
    void AbschlussFinished(MemTable *ads);

    // A tap on item index of a list; rightHalf confirms the row.
    void ListItemTapped(TMListView *list, int index, bool rightHalf);
    // A click on data row `row` (from 1) of the order grid in column `col`.
    void GridArtikelClicked(int row, int col);
    void GridDataClicked(int row, int col);
    void PrevClick();
    void NextClick();
    void FilterClick();
    bool FilterOn() const { return ffilterOn; }
    // Deletes the row of FCurrentArtNr.
    void DeleteArtikel();
    // A swipe removed the item of article artnr from one list.
    void SwipeDeleted(int artnr);
    void ViewClick();
    void InfoClick();
    void InfoTileTapped(int index);
    void AllTextInputed(const QString &kommission, const QString &bestellinfo,
                        const QString &interninfo);
    // The supplier restriction: any, the current row's, or one chosen in the supplier search.
    void LieferantAll();
    void LieferantThis();
    void LieferantSearch();
    void SetLieferant(const QVariant &kontonr);
    const QVariant &Lieferant() const { return FLieferant; }
    void PdfClick();
    // The actions of the action bar on the current article.
    void InfoTextClick();
    void ArtikelCardClick();

    int ViewIndex() const;
    bool IsConfirmed(int artnr) const;
    int ItemOf(TMListView *list, int artnr) const;
    QString SearchStyle() const { return fsearchStyle; }

    MemTable vtEinkauf{QStringLiteral("vtEinkauf")};
    MemTable vtArtikel{QStringLiteral("vtArtikel")};

    QStackedWidget *TabControl1 = nullptr;
    QWidget *tabDetail = nullptr;
    QWidget *tabNew = nullptr;
    QWidget *TabSaveNew = nullptr;
    TZOQFGrid *gridData = nullptr;
    QPushButton *btnPdf = nullptr;
    TArtikelSearchBoxFr *ArtikelSearchBoxFr1 = nullptr;
    QStackedWidget *TabControl2 = nullptr;
    TZOQFGrid *gridArtikel = nullptr;
    TMListView *lvArtikel = nullptr;
    TMListView *lvArtikelKompakt = nullptr;
    QWidget *pnlArtInfo = nullptr;
    QLabel *finfoValues[12] = {};
    QPushButton *btnSpeichern = nullptr;
    QPushButton *btnInfo = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnView = nullptr;
    TTouchSwitch *swLoeschen = nullptr;
    QLabel *LSumme = nullptr;
    QPushButton *rctLieferant = nullptr;
    QFrame *FLieferantPopover = nullptr;
    QPushButton *btnFilter = nullptr;
    QPushButton *btnInfoText = nullptr;
    QPushButton *btnCard = nullptr;
    QPushButton *btnMenge = nullptr;
    QPushButton *btnListenEK = nullptr;
    QPushButton *btnLieferantWechsel = nullptr;

private:
    void BuildLayout();
    QWidget *BuildDetailTab();
    QWidget *BuildNewTab();
    void DefineArtikelTable();
    void SetSearchStyle(const QString &style);
    bool LocateArtikel(int artnr);
    bool IsArtikelAvailable();
    void ArtikelDataLoaded();
    void EnterArtikelRow(MemTable &src);
    void FinishRow();
    void FillItem(int artnr);
    void InsertItems(int artnr);
    void RebuildLists();
    void RemoveItems(int artnr);
    void Confirm(int artnr);
    void AskDelete();
    void LoadInfoPanel();
    void ShowView(int index);
    void SelectRowInLists(int artnr);
    void OpenArtikelSuche(const QString &text);
    void Bestellen(const MemTable &abschluss);
    void SavingEnded();

    QVariant FLieferant;
    bool FIsEditing = false;
    bool FIsArtExist = false;
    bool FIsAddingSingleArtikel = false;
    bool FIsLoadingArtikelData = false;
    bool ffilterOn = false;
    bool fsaving = false;
    int fdocumentLoad = 0;
    // Counts the new orders started and dropped, so that articles asked for by an order dropped
    // since are not entered into the next one.
    int fnewOrder = 0;
    // The newest graduated-price and purchase-price request per article: older answers are
    // dropped, so that a row is priced for what it holds now.
    QHash<int, int> fstaffelTicket;
    QHash<int, int> fcomputeTicket;
    QString fsearchStyle;
    QPushButton *fsearchEntry = nullptr;
    QPointer<TBestellungEditValueFr> fvaluePopup;
    TEinkaufAbschlussFr *FEinkaufAbschlussFr = nullptr;
    QPointer<TArtikelLieferantenFr> fpicker;
};
