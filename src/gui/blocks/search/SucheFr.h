#pragma once

#include "gui/components/Grids.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"
#include "platform/SpeechRecognition.h"

#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QToolButton;
class TKriteriumList;

// The base of every search screen: a search edit, a criterion combo box and a search button above
// a result grid that is filled page by page from a server search service, sorted by a tap on a
// column caption. A descendant supplies the criterion list and one page of results (both run on
// a worker thread and must not touch widgets); the base owns input, criteria, paging and the
// reload after a sort.
//
// Calling order a descendant sees: Init -> InitLayout, then GetKriteriumList on a worker; the
// completion fills the combo and fires OnKriteriaLoaded (KriteriaLoaded by default, which starts
// the search when the edit holds text); StartSearch loads page 1 and each further page when the
// grid draws its last row (GetSearchResult on a worker); each page that holds rows is appended
// through the grid fill, which calls IgnoreFields and, on the first fill, FieldsCreated; every
// page ends with DoAfterResultSet. A caption tap calls SetSortKey, then StartSearch.
class TSucheFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnKriteriaLoaded = std::function<void()>;

    // The criterion the speech input selects, when the service offers it.
    static constexpr const char *kSpeechKriteriumID = "{67D4066D-6F4B-4ABA-8705-27B55CFB8546}";

    explicit TSucheFr(QWidget *owner = nullptr);
    ~TSucheFr() override;

    const TOnKriteriaLoaded &OnKriteriaLoaded() const { return FOnKriteriaLoaded; }
    void SetOnKriteriaLoaded(TOnKriteriaLoaded handler) { FOnKriteriaLoaded = std::move(handler); }
    bool ShouldOpenDetailAfterSearch() const { return FShouldOpenDetailAfterSearch; }
    void SetShouldOpenDetailAfterSearch(bool value) { FShouldOpenDetailAfterSearch = value; }

    // Starts a new search from page 1 with the edit's text and the selected criterion; nothing
    // without a selected criterion. Descendants that override it call this one.
    virtual void StartSearch();
    // Prepares the frame and loads the criteria; with a text the search starts once they are
    // there, without one the edit gets the focus once.
    virtual void Init(const QString &ASearchText);
    // Focuses the search edit, once.
    void EditSearchFocusOnce();
    // Returns the next term of the search text and removes it (with its separator) from there.
    QString GetNextStr();

    // Position of the speech criterion in the combo box, -1 when the list has none.
    int SpeechKritIndex = -1;

    // The form.
    QWidget *RMainContainer;
    QWidget *pnlTop;
    QWidget *pnlRight;
    QToolButton *btnSpeech;
    QWidget *pnlLeft;
    QGridLayout *GridPanelLayout1;
    QLineEdit *editSearch;
    QComboBox *cmbKriterium;
    QToolButton *btnSuche;
    QListWidget *ListView1;
    QWidget *pnlContent;
    QTabWidget *TabControl1;
    QWidget *Tabelle;
    TZOQFGrid *gridData;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};
    TSpeechRecognition *sr;

    // Form events.
    void btnSucheClick();
    // Enter (13) searches; the base then takes the focus from the edit to hide the keyboard.
    virtual void editSearchKeyUp(int key);
    bool gridDataCanSortColumn(int ACol) const;
    void gridDataColumnSorted(int ACol);
    void ListView1ItemClick(QListWidgetItem *item);
    void srRecognition(const QString &Guess);
    void srRecognitionEx(const QStringList &Guesses);
    void btnSpeechClick();

protected:
    // Called after every page has been put into the grid, also after an empty one.
    virtual void DoAfterResultSet() {}
    // The service's criteria; runs on a worker thread.
    virtual std::unique_ptr<TKriteriumList> GetKriteriumList() = 0;
    // Page APage (from 1) of the search; sets AMoreRes when further pages exist. Runs on a
    // worker thread.
    virtual std::unique_ptr<MemTable>
    GetSearchResult(const QString &AKritID, const QString &ASearchText, int APage, bool &AMoreRes)
            = 0;
    // Runs on the GUI thread when page APage is asked for and returns the work that fetches it;
    // by default a work that calls GetSearchResult with the search's criterion and text. A
    // descendant whose request depends on more of its state takes a copy of that state here.
    virtual TPageDemand ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                          int APage);
    // Translates a grid column id into the service's sort order.
    virtual void SetSortKey(const QString &AFieldName, bool AIsDesc) {}
    // Arranges the top panels for the device: one row on a wide tablet, two rows otherwise.
    virtual void InitLayout();
    // Splits the search text (FSearchText, through GetNextStr) into the descendant's fields.
    virtual void HandleSpeechText() {}
    // Runs once the result table has its fields, before the first page's rows are copied.
    virtual void FieldsCreated(QObject *Sender) {}
    // Names of result fields the first fill leaves empty.
    virtual QStringList IgnoreFields() { return {}; }
    // Starts the search when the edit holds text; the default of OnKriteriaLoaded.
    virtual void KriteriaLoaded();
    virtual void ProcessVoiceInput(const QString &voicestr) {}

    // The grid's columns as the descendant's form designs them; without any, the grid shows one
    // column per visible field of the result.
    void SetDesignedColumns(std::vector<TZoqColumn> columns);

    TOnKriteriaLoaded FOnKriteriaLoaded;
    QStringList FKritData;
    QString FSelKritID;
    QString FSearchText;
    bool FIsSortAllowed = true;
    bool FRunFocusOnceChecker = false;
    bool FShouldOpenDetailAfterSearch = false;

private:
    void LoadKriterium();
    void PageArrived(MemTable &data);
    void BindGrid();

    std::vector<TZoqColumn> fdesignedColumns;
    int fsortColumn = -1;
    bool fsortDesc = false;
};
