#pragma once

#include "app/sales/RechSucheRules.h"
#include "doors/sales/SalesDoor.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TCustomPeriodSelectorFr;
class TCustomSelFr;
class TFilFirmCheckFr;
class TMListView;
class TVertriebskanaeleFr;

// The document search list: the sales documents found by a criterion and a text within a
// period, or those of one day, with the filters kind, branch, sales channel, done and paid
// state and a sort order, loaded page by page. A tap on a document raises OnSelectedItem.
//
// The rows of every loaded page stay in VirtualTable1 in list order, so that the table row of a
// list item is the item's index + 1 on any page. Each page's request is put together on the GUI
// thread when the page is asked for; the worker gets a copy and never touches the filters.
class TRechSucheFr : public TVelkoraFr, public IRechSuche
{
    Q_OBJECT

public:
    using TOnInitEvent = std::function<void()>;

    explicit TRechSucheFr(QWidget *owner = nullptr);
    ~TRechSucheFr() override;

    // IRechSuche
    void Init() override;
    void SearchMine() override;
    void Search4Warenausgabe() override;
    QDate GetDate() const override;
    bool TryGetData(MemTable *&aDS, int &aNr) override;
    bool TryGetData(QString &aText, int &aNr) override;
    void Init(const QList<TBelegeItem> &belege) override;
    void SetOnSelectedItem(TOnSelectedItem event) override { fOnSelectedItem = std::move(event); }
    void SetOnButtonClicked(TOnButtonClicked event) override
    {
        FOnButtonClicked = std::move(event);
    }
    void SetOnCreateNewBeleg(TOnCreateNewBeleg event) override
    {
        FOnCreateNewBeleg = std::move(event);
    }

    // Adds one item per row of res, from its first row, with the list's row layout; the list is
    // not cleared. Other lists of documents draw their rows with it too.
    static void FillListView(TMListView *lv, MemTable &res);
    // Appends one document item and returns its index.
    static int CreateItem(TMListView *lv, const QString &komName, const QString &art,
                          const QString &verkaufer, int rechnr, const QDateTime &datum,
                          double summe, int erledigt, bool bezahlt);
    // The list's row layout; the lists that take FillListView's rows set it too.
    static void SetRowAppearance(TMListView *lv);

    // The request the next page of the criteria search or the one-day search would send.
    RechSucheRules::TRequest ComposeRequest(bool oneDay) const;

    // The criteria search ("Suchen") and the one-day search of DateEdit1's day.
    void StartSearch();
    void StartSearchOfOneDay();
    // "Heute".
    void btnTodayClick();
    // Shows the list page (as btnData does) or the filter page.
    void ShowListPage();
    void ShowFilterPage();
    // Shows or hides the button list.
    void btnSwitchDetailOptionsClick();
    // A tap on a sort item.
    void lvSortItemClick(int index);
    // A tap on result row `index`.
    void ListView1ItemClick(int index);
    bool IsInited() const { return FInited; }
    bool IsRefreshNeeded() const { return FIsRefreshNeeded; }
    const QStringList &KritData() const { return FKritData; }

    // Controls (named as the layout describes them; tests find them by name).
    QStackedWidget *TabControl1 = nullptr;
    QWidget *tabData = nullptr;
    QWidget *tabFilter = nullptr;
    QWidget *PnlSummary = nullptr;
    QPushButton *btnSwitchDetailOptions = nullptr;
    QPushButton *btnData = nullptr;
    QPushButton *btnFilter = nullptr;
    QLineEdit *editSearchArtikel = nullptr;
    QPushButton *btnNew = nullptr;
    QCheckBox *chkMeine = nullptr;
    QComboBox *CKriterium = nullptr;
    QPushButton *btnToday = nullptr;
    QPushButton *Button1 = nullptr;
    QDateEdit *DateEdit1 = nullptr;
    TMListView *ListView1 = nullptr;
    QTabWidget *tcFilter = nullptr;
    TCustomSelFr *CustSelArt = nullptr;
    TFilFirmCheckFr *CustSelFil = nullptr;
    QListWidget *lvSort = nullptr;
    TVertriebskanaeleFr *VertriebskanaeleFr1 = nullptr;
    TCustomSelFr *CustSelErledigt = nullptr;
    TCustomSelFr *CustSelBezahlt = nullptr;
    QWidget *tabPeriode = nullptr;
    TCustomPeriodSelectorFr *CustomPeriodSelectorFr1 = nullptr;
    QWidget *rctSearchButtons = nullptr;
    QListWidget *lvSearchButtons = nullptr;
    // Every loaded page's rows, in list order.
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A page arrived: its rows go into the table and the list (GUI thread).
    virtual void PageLoaded(MemTable &page);

private:
    void BuildLayout();
    void InitButtons();
    void InitSortList();
    void LoadFilters();
    void InitLayout();
    void FilterChanged();
    void FilterInited();
    void PrepareSearch();
    void AddSearchResults();
    void AddSearchOneDayResults();
    void LoadPages(bool oneDay);
    void DateEdit1Change();
    void chkMeineChange();
    void TabControl1Change();
    void RepeatLastSearch();

    QStringList FKritData;
    TOnSelectedItem fOnSelectedItem;
    TOnButtonClicked FOnButtonClicked;
    TOnCreateNewBeleg FOnCreateNewBeleg;
    int fArt = 0;
    // The kind of search that ran last; run again on refresh.
    std::function<void()> FOnRefreshNeeded;
    bool FIsRefreshNeeded = false;
    bool FInitiatedExplicitely = false;
    std::vector<std::pair<TRechbuchOrderByField, bool>> FSortKey;
    TOnInitEvent FOnInited;
    bool FInited = false;
    // Only the answer to the latest criteria load fills the combo.
    quint64 fkritLoad = 0;
    bool fwide = true;
    bool fbuttonsOpen = false;

    // The rows of the form, between which the narrow layout moves its controls.
    QHBoxLayout *frowSearch = nullptr;
    QWidget *frowMeine = nullptr;
    QHBoxLayout *frowMeineBox = nullptr;
    QHBoxLayout *frowButtons = nullptr;
    QPropertyAnimation *FloatAnimation1 = nullptr;
};
