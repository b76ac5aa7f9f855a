#pragma once

#include "doors/analytics/AnalyticsDoor.h"
#include "gui/blocks/kartei/KarteiRules.h"
#include "gui/components/PagedLoader.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TCustomSelFr;
class TKarteiFilterOptionFr;
class TKarteiGruppenFr;
class TMListView;
class TMRecPress;
class TZOQFGrid;
struct TCellLayout;

// The base of the sales-history card-index lists: positions or sums of sales-document positions,
// page by page, restricted by document types with their done states, branches, channels,
// delivery types, value clauses, a product group and a period. It turns its state into the
// request every card-index method takes, drives the paging of the grid and the two list views,
// draws the common columns and opens the screens of a row. Descendants say which method a page
// calls and how its rows are formatted.
//
// A search's request is copied on the GUI thread when the search starts; its page and map works
// get that copy and never read the frame, and a page of an earlier search is dropped.
class TKarteiFr : public TVelkoraFr, public ISecrets, public IKarteiList
{
    Q_OBJECT

public:
    enum class TKarteiType { ktVerkauf, ktEinkauf };
    struct TGroup
    {
        int level = 0;
        int id = 0;
        QString caption = QStringLiteral("Alles");
    };

    explicit TKarteiFr(QWidget *owner = nullptr);
    ~TKarteiFr() override;

    // --- IKarteiList ------------------------------------------------------------------------
    void Init() override;
    void InitWithoutOptions() override;
    void SetCurrentGroup(int level, int id, const QString &caption) override;
    void SetDateVonBis(const QDateTime &von, const QDateTime &bis) override;
    // The period an opener gives for the next Init, which then keeps it instead of taking the
    // customer settings' period.
    void SetOpenerPeriod(const QDateTime &von, const QDateTime &bis);
    void SetFilListSpec(const QList<int> &branches) override;
    void SetOnSelected(TSelectEvent handler) override { FOnSelected = std::move(handler); }
    bool IsMapRequired() const override;
    void SetIsMapRequired(bool value) override;

    void ToggleSecrets(bool aIsVisible) override;
    // Whether gross profit and margin may be shown ("rohdbvisibility"); hidden while unset.
    static bool RohDBVisible();

    const TGroup &GetCurrentGroup() const { return fCurrentGrp; }
    // One search with the current state.
    void LoadData();
    // Empties the table, the grid and the list views; pages of the last search are dropped.
    void ClearList();
    // The values of the pressed type buttons, in button order.
    QList<int> GetSelectedTypes() const;
    // True: the map instead of the list; false: the list.
    void ShowContent(bool AShouldMapShown);
    bool MapShown() const;

    // --- What the controls trigger; public so the screens' tests can drive them --------------
    void TypButtonClicked(TMRecPress *button);
    void ErledigtOK();
    // A tap on a grid cell (data row from 0, real column).
    void GridTap(int row, int column);
    // A tap on a list item at pos, measured from the item's top-left corner.
    void ListItemTap(TMListView *list, int index, const QPoint &pos);
    // A row action of the popover ("Detail", "Kunde", "Artikel", "Beleg", "Verkäufer").
    void RowAction(const QString &action);
    void btnGruppeClick();
    void btnSortierungClick();
    void btnOptionenClick();
    void btnDatumClick();
    void PeriodChosen(const QDate &von, const QDate &bis);
    void GroupChosen(int level, int id, const QString &caption);
    void FilterSet();
    void BMapClick();
    void BGridClick();
    // The document view asks to change its view or to edit: the document opens in the editor.
    void RequestChangeViewType(int arechnr, int amode);

    // --- State (as the lists' contract names it) ---------------------------------------------
    TGroup fCurrentGrp;
    int fMVGruppenWidth = 300;
    int fMVFilFirmWidth = 250;
    TSelectEvent FOnSelected;
    bool FSortDesc = true;
    bool FIsSumme = false;
    bool FIsErledigtAvailable = true;
    std::optional<int> FKundNr;
    std::optional<int> FVNR;
    int FCurrentTyp = 0;
    QMap<int, QList<int>> FFilter;
    std::shared_ptr<TKarteiFilterList> FFilterList;
    std::vector<qint32> FFilList;
    std::vector<qint32> FFilListSpec;
    bool FIsExtraFilterNeeded = false;
    QDateTime FVon, FBis;
    TKarteiType FType = TKarteiType::ktVerkauf;
    int FOrderBy = 5;

    MemTable VirtualTable1{QStringLiteral("vtKartei")};

    // --- Widgets -------------------------------------------------------------------------------
    QWidget *ToolBar;
    QPushButton *btnGruppe;
    QPushButton *btnOptionen;
    QPushButton *BGrid;
    QPushButton *BMap;
    QPushButton *btnDatum;
    QLabel *lblPeriode;
    QPushButton *btnSortierung;
    QScrollArea *TypScroll;
    QWidget *TypRow;
    QList<TMRecPress *> TypButtons;
    QTabWidget *TabControl1;
    QWidget *tabTabelle;
    QWidget *tabListe;
    QWidget *tabSummenListe;
    TZOQFGrid *gridData;
    TMListView *lvPositionen;
    TMListView *lvSummen;
    QWidget *MVGruppen;
    QWidget *MVFilFirm;
    QWidget *ErledigtPopover;
    TCustomSelFr *FErledigtSel;
    QWidget *RowPopover;
    QWidget *MapContainer;
    IKundenMap *FMap = nullptr; // the embedded map frame (child of MapContainer); null: none

protected:
    // --- What descendants override, in the order a search calls them ---------------------------
    virtual void PrepareSortierung() {}
    virtual void StartSearch() { LoadData(); }
    virtual void LoadExtraData() {}
    // The request of one search; descendants add what they send beyond the base's state.
    virtual KarteiRules::TKarteiRequest ComposeRequest();
    // The work that fetches one page of that request on a worker thread.
    virtual TPageDemand SearchWork(const KarteiRules::TKarteiRequest &request) = 0;
    // A page arrived (GUI thread): append and format.
    virtual void ProcessResult(MemTable &ds) = 0;
    // The work that fetches the map rows of a request; none: no map.
    virtual std::function<std::unique_ptr<MemTable>()>
    GeoWork(const KarteiRules::TKarteiRequest &request);
    virtual void AddTypButtons();
    // The salesperson a search sends.
    virtual std::optional<int> VnrRestriction() const { return FVNR; }
    // A type button; a sales list presses it when it is the shared filter's document type.
    void AddTyp(int value, const QString &caption, int minWidth = 80);
    // Removes every type button, for a list whose buttons are not the sales document types.
    void ClearTypButtons();
    // Fills the filter contract and the branches from the buttons and the shared filter.
    void PrepareTypenFilterData();
    // Appends the table's rows from `first` on to the list view that shows.
    void AppendListItems(int first);
    // Sizes the grid's columns to their content; a width of 0 stays hidden.
    void SizeColumns();
    void SetColumnVisible(const QString &id, bool visible);
    void ShowListTab(QWidget *tab);
    void SetTypRowVisible(bool visible);
    // Appends the page's records to the table, taking its structure from the first page.
    void AppendPage(MemTable &ds);
    void UnbindTable();
    void FormatFields(const QStringList &money, const QStringList &percent,
                      const QString &dateField = QString());

    // The last search's request (what page 2 and the map of that search send).
    KarteiRules::TKarteiRequest fRequest;

private:
    void BuildToolBar();
    void BuildPopovers();
    void BuildContent();
    void RefreshMap();
    void OpenSidePanel(QWidget *panel, int width, bool open);
    bool SidePanelOpen(const QWidget *panel) const;
    void ShowErledigtPopover();
    void PaintPositionItem(QPainter *painter, const QRect &rect, int index);
    void PaintSummenItem(QPainter *painter, const QRect &rect, int index);
    QVariant RowValue(const char *field) const;
    void OpenForRow(const QString &action);
    void GridCellLayout(int col, int row, TCellLayout &layout);

    bool fGroupFromOpener = false;
    bool fPeriodFromOpener = false;
    bool fMapRequired = true;

protected:
    bool fSecretsVisible = false;

private:
    quint64 fsearch = 0;
    quint64 fgeo = 0;
    QPointer<TKarteiFilterOptionFr> fborrowedFilter;
    QPointer<TKarteiGruppenFr> fborrowedGruppen;
    TServicesFr *fMapFrame = nullptr; // owned by MapContainer
};
