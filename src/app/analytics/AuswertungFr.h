#pragma once

#include "app/analytics/AuswModelBuilder.h"
#include "app/analytics/TableModel.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QListView>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class TAuswOptionsBaseFr;
class TAuswResult;

// What a load of an analysis depends on besides its option panel.
struct TAuswLoadParams
{
    TDateInterval date;
    TDateInterval dateVJ;
    int month = 0;
    int year = 0;
    TVelkoraGroup group = TVelkoraGroup::AllesGroup();
};

// A list whose rows are strips of table models, painted when they are shown: a result of 2,000
// rows and 6,000 pixels would take more than a gigabyte as images held per row.
class TAuswRowList : public QListView
{
    Q_OBJECT

public:
    explicit TAuswRowList(QWidget *owner = nullptr);
    ~TAuswRowList() override;

    void SetModels(std::unique_ptr<TTableModels> models);
    void Clear();
    const TTableModels *Models() const { return fmodels.get(); }
    int RowCount() const;
    // The strip's width (0 while empty).
    int StripWidth() const;

private:
    class TModel;
    class TDelegate;
    TModel *fmodel;
    std::unique_ptr<TTableModels> fmodels;
};

// The result of one group analysis: its option panel, which it creates and waits for, the
// tables of the result in one or two lists (the first table as a fixed column beside the main
// list unless switched off), and the result's charts on a tab of their own. It reloads when its
// owner, its option panel or the visibility of confidential figures asks. Only the answer to the
// latest load is shown.
class TAuswertungFr : public TVelkoraFr, public ISecrets
{
    Q_OBJECT

public:
    // Composes a load on the GUI thread from the view, its panel and the parameters; the work it
    // returns runs on a worker with copies only. An empty work means no call (the owner may have
    // set MessageToShow).
    using TLoadWork = std::function<std::unique_ptr<TAuswResult>()>;
    using TOnLoadEvent = std::function<TLoadWork(TAuswertungFr *sender, TAuswOptionsBaseFr *options,
                                                 const TAuswLoadParams &params)>;
    using TOnItemClicked = std::function<void(TAuswertungFr *sender, const TModelItemData &data)>;
    using TOnOptionsChanged = std::function<void(TAuswertungFr *sender)>;
    using TOptionsClass = std::function<TAuswOptionsBaseFr *(QWidget *owner)>;

    explicit TAuswertungFr(QWidget *owner = nullptr);
    ~TAuswertungFr() override;

    void Init(const TAuswLoadParams &params);
    void DoInit();
    void RefreshWith(const TAuswLoadParams &params);
    void DoExplicitLoad();
    void ToggleSecrets(bool Value) override;

    TAuswOptionsBaseFr *Options() const { return fOptions; }
    const TAuswLoadParams &Params() const { return fparams; }
    const TAuswResult *ResultData() const { return fResultData.get(); }
    // The tap data of a row of data set 0, table 0 (empty when none were recorded).
    TModelItemData ItemData(int row) const;
    // What a tap on a row of the main list or the header column does.
    void LVMainItemClick(int row);
    // The number of loads started so far.
    quint64 LoadCount() const { return fload; }

    TOptionsClass fOptionsClazz;
    TOnLoadEvent fOnLoadEvent;
    TOnItemClicked fOnItemClicked;
    TOnOptionsChanged fOnOptionsChanged;
    bool fUseHeaderColumn = true;
    bool fRefreshRequired = false;
    bool LoadOnlySecondList = false;
    QString CustomStr1;
    QString CustomStr2;
    QString MessageToShow;

    QWidget *Panel1;
    QLabel *Label1;
    QTabWidget *TabControl1;
    QWidget *tabGrid;
    QWidget *tabChart;
    TAuswRowList *LVMainHeader;
    TAuswRowList *LVMain;
    TAuswRowList *LVSecond;
    QScrollArea *ChartContainer;

private:
    void LoadData();
    void Loaded(std::unique_ptr<TAuswResult> result, bool onlySecond);
    void FillWithData(bool onlySecond);
    void LoadCharts();
    void ShowMessage();
    void LayoutForDataSets(int count);
    std::unique_ptr<TTableModels> CreateModels(int dsetindex, TRenderType kind) const;

    QPointer<TAuswOptionsBaseFr> fOptions;
    TAuswLoadParams fparams;
    std::unique_ptr<TAuswResult> fResultData;
    std::map<int, TModelItemData> fItemData;
    QVBoxLayout *fgridLayout = nullptr;
    QWidget *RMainWrap = nullptr;
    QVBoxLayout *fcharts = nullptr;
    quint64 fload = 0;
    std::optional<bool> fsecrets;
};
