#pragma once

#include "app/purchasing/BestellungRules.h"
#include "gui/components/VelkoraFr.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TCustomSelFr;
class TFilFirmCheckFr;
class TMListView;

// The purchase book: purchase documents found by a criterion and a text on any day, or those of
// one day, optionally only the buyer's own, filtered by kind and branch and sorted by one field,
// loaded page by page. Filter and sort changes search only when the list is shown again. A tap
// on a document raises the item event with its number.
class TEBuchSucheFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TEBuchItemClickEvent = std::function<void(int rechnr)>;

    explicit TEBuchSucheFr(QWidget *owner = nullptr);
    ~TEBuchSucheFr() override;

    // Loads the criteria when there are none yet; a non-empty text is searched once they are.
    void Init(const QString &searchText = QString());
    // Today's own documents with the first criterion: one search.
    void SearchTodayMine();
    // Searches again when a filter or the sort order changed since the last search.
    void Refresh();
    void StartSearch();
    void SetOnEBuchItemClicked(TEBuchItemClickEvent event)
    {
        FOnEBuchItemClicked = std::move(event);
    }

    // What the next page would send; taken on the GUI thread.
    BestellungRules::TEBuchRequest ComposeRequest() const;
    void btnTodayClick();
    void ShowListPage();
    void ShowFilterPage();
    void lvSortItemClick(int index);
    void ListView1ItemClick(int index);
    bool IsRefreshNeeded() const { return FIsRefreshNeeded; }

    QStackedWidget *TabControl1 = nullptr;
    QWidget *tabListe = nullptr;
    QWidget *tabFilter = nullptr;
    QPushButton *btnListe = nullptr;
    QPushButton *btnFilter = nullptr;
    QLineEdit *editSearch = nullptr;
    QCheckBox *chkMeine = nullptr;
    QComboBox *CKriterium = nullptr;
    QPushButton *btnToday = nullptr;
    QPushButton *btnSuchen = nullptr;
    QDateEdit *DateEdit1 = nullptr;
    TMListView *ListView1 = nullptr;
    QTabWidget *tcFilter = nullptr;
    TCustomSelFr *CustSelArt = nullptr;
    TFilFirmCheckFr *CustSelFil = nullptr;
    QListWidget *lvSort = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildLayout();
    void InitLayout();
    void LoadCriteria(const QString &searchText);
    void FilterChanged() { FIsRefreshNeeded = true; }
    void DateEdit1Change();
    void PageLoaded(MemTable &page);

    QStringList FKritData;
    TEBuchItemClickEvent FOnEBuchItemClicked;
    std::vector<std::pair<TEinkaufbuchOrderByField, bool>> FSortKey;
    int FArt = 0;
    bool FIsRefreshNeeded = false;
    bool FInitiatedExplicitely = false;
    quint64 fkritLoad = 0;
    bool fwide = true;
    QHBoxLayout *frowSearch = nullptr;
    QWidget *frowMeine = nullptr;
    QHBoxLayout *frowMeineBox = nullptr;
    QHBoxLayout *frowButtons = nullptr;
};
