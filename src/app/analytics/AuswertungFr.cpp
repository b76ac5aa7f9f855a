#include "app/analytics/AuswertungFr.h"

#include "app/analytics/AuswOptionsFr.h"
#include "gui/blocks/base/ChartHelper.h"
#include "shared/AuswertungDSShared.h"

#include <QAbstractListModel>
#include <QChartView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// --- TAuswRowList -----------------------------------------------------------------------------

class TAuswRowList::TModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !models ? 0 : models->RowCount();
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void Reset(const TTableModels *m)
    {
        beginResetModel();
        models = m;
        endResetModel();
    }

    const TTableModels *models = nullptr;
};

class TAuswRowList::TDelegate : public QStyledItemDelegate
{
public:
    explicit TDelegate(TAuswRowList *list)
        : QStyledItemDelegate(list)
        , flist(list)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const TTableModels *models = flist->Models();
        if (!models)
            return;
        // Only the part of the strip the list shows is painted.
        const QRect visible = option.rect.intersected(flist->viewport()->rect());
        if (visible.isEmpty())
            return;
        painter->save();
        painter->setClipRect(visible, Qt::IntersectClip);
        painter->translate(option.rect.topLeft());
        models->PaintRow(*painter, index.row());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {flist->StripWidth(), 25};
    }

private:
    TAuswRowList *flist;
};

TAuswRowList::TAuswRowList(QWidget *owner)
    : QListView(owner)
    , fmodel(new TModel(this))
{
    setModel(fmodel);
    setItemDelegate(new TDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
}

TAuswRowList::~TAuswRowList()
{
    // The view may ask the model while it goes; the models go after it has let go.
    fmodel->Reset(nullptr);
}

void TAuswRowList::SetModels(std::unique_ptr<TTableModels> models)
{
    fmodel->Reset(nullptr);
    fmodels = std::move(models);
    fmodel->Reset(fmodels.get());
}

void TAuswRowList::Clear()
{
    SetModels(nullptr);
}

int TAuswRowList::RowCount() const
{
    return fmodels ? fmodels->RowCount() : 0;
}

int TAuswRowList::StripWidth() const
{
    if (!fmodels)
        return 0;
    int width = 0;
    for (const auto &m : fmodels->Models())
        width += m->GetFullWidth();
    return width;
}

// --- TAuswertungFr ----------------------------------------------------------------------------

namespace {

// The result of a work, handed over whole to the completion (the call keeps what it returns).
struct TResultBox
{
    std::unique_ptr<TAuswResult> result;
};

} // namespace

TAuswertungFr::TAuswertungFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    auto *bar = new QVBoxLayout(Panel1);
    bar->setContentsMargins(4, 0, 4, 0);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #DC143C;"));
    bar->addWidget(Label1);
    layout->addWidget(Panel1);

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    layout->addWidget(TabControl1, 1);

    tabGrid = new QWidget;
    tabGrid->setObjectName(QStringLiteral("tabGrid"));
    fgridLayout = new QVBoxLayout(tabGrid);
    fgridLayout->setContentsMargins(0, 0, 0, 0);
    fgridLayout->setSpacing(2);
    RMainWrap = new QWidget(tabGrid);
    auto *mainRow = new QHBoxLayout(RMainWrap);
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(0);
    LVMainHeader = new TAuswRowList(RMainWrap);
    LVMainHeader->setObjectName(QStringLiteral("LVMainHeader"));
    // The header column scrolls only with the main list, never sideways.
    LVMainHeader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LVMainHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LVMainHeader->setFixedWidth(150);
    mainRow->addWidget(LVMainHeader);
    LVMain = new TAuswRowList(RMainWrap);
    LVMain->setObjectName(QStringLiteral("LVMain"));
    mainRow->addWidget(LVMain, 1);
    fgridLayout->addWidget(RMainWrap, 1);
    LVSecond = new TAuswRowList(tabGrid);
    LVSecond->setObjectName(QStringLiteral("LVSecond"));
    fgridLayout->addWidget(LVSecond, 0);
    TabControl1->addTab(tabGrid, QStringLiteral("Grid"));

    tabChart = new QWidget;
    tabChart->setObjectName(QStringLiteral("tabChart"));
    auto *chartLayout = new QVBoxLayout(tabChart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    ChartContainer = new QScrollArea(tabChart);
    ChartContainer->setObjectName(QStringLiteral("ChartContainer"));
    ChartContainer->setWidgetResizable(true);
    ChartContainer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *charts = new QWidget;
    fcharts = new QVBoxLayout(charts);
    fcharts->setContentsMargins(0, 0, 0, 0);
    fcharts->setSpacing(2);
    fcharts->addStretch(1);
    ChartContainer->setWidget(charts);
    chartLayout->addWidget(ChartContainer);
    TabControl1->addTab(tabChart, QStringLiteral("Chart"));

    // Header column and main list keep the same vertical position, whichever was moved.
    connect(LVMain->verticalScrollBar(), &QScrollBar::valueChanged,
            LVMainHeader->verticalScrollBar(), &QScrollBar::setValue);
    connect(LVMainHeader->verticalScrollBar(), &QScrollBar::valueChanged,
            LVMain->verticalScrollBar(), &QScrollBar::setValue);
    for (TAuswRowList *list : {LVMain, LVMainHeader})
        connect(list, &QListView::clicked, this,
                [this](const QModelIndex &index) { LVMainItemClick(index.row()); });

    LayoutForDataSets(1);
    Panel1->hide();
}

TAuswertungFr::~TAuswertungFr()
{
    // The panel may sit in the host as a closed screen of its own; it goes with its view.
    delete fOptions.data();
}

void TAuswertungFr::Init(const TAuswLoadParams &params)
{
    fparams = params;
    if (fOptionsClazz) {
        delete fOptions.data();
        fOptions = fOptionsClazz(this);
        fOptions->hide();
    }
    if (fOptions) {
        fOptions->fOnIsInitialized = [this] {
            DoInit();
        };
        fOptions->fOnChanged = [this] {
            if (fOnOptionsChanged)
                fOnOptionsChanged(this);
            LoadData();
            // The host detaches the panel when its screen closes, after this; the view takes it
            // back, hidden, until it is shown again.
            QTimer::singleShot(0, this, [this] {
                if (fOptions && !fOptions->parent()) {
                    fOptions->setParent(this);
                    fOptions->hide();
                }
            });
        };
        fOptions->Init();
    } else {
        DoInit();
    }
}

void TAuswertungFr::DoInit()
{
    TabControl1->setCurrentWidget(tabGrid);
    LoadData();
}

void TAuswertungFr::RefreshWith(const TAuswLoadParams &params)
{
    fRefreshRequired = false;
    fparams = params;
    LoadData();
}

void TAuswertungFr::DoExplicitLoad()
{
    LoadData();
}

void TAuswertungFr::ToggleSecrets(bool Value)
{
    // The host tells every screen below it, the container tells its view as well: one change
    // reloads once. The load reads the current visibility itself.
    if (fsecrets == Value)
        return;
    fsecrets = Value;
    LoadData();
}

TModelItemData TAuswertungFr::ItemData(int row) const
{
    const auto it = fItemData.find(row);
    return it == fItemData.end() ? TModelItemData{} : it->second;
}

void TAuswertungFr::LVMainItemClick(int row)
{
    if (fOnItemClicked)
        fOnItemClicked(this, ItemData(row));
}

void TAuswertungFr::LoadData()
{
    const bool onlySecond = LoadOnlySecondList;
    if (!onlySecond) {
        LVMain->Clear();
        LVMainHeader->Clear();
    }
    LVSecond->Clear();
    MessageToShow.clear();
    Panel1->hide();
    // Everything the load sends is read here, on the GUI thread.
    TLoadWork work;
    if (fOptions && fOnLoadEvent)
        work = fOnLoadEvent(this, fOptions, fparams);
    const quint64 load = ++fload;
    if (!work) {
        LoadOnlySecondList = false;
        ShowMessage();
        return;
    }
    Call<TResultBox>(
            [work](int) {
                auto box = std::make_unique<TResultBox>();
                box->result = work();
                return box;
            },
            [this, load, onlySecond](TResultBox *box) {
                // A later load was started meanwhile: its answer is the one to show.
                if (load != fload)
                    return;
                Loaded(box ? std::move(box->result) : nullptr, onlySecond);
            },
            QStringLiteral("ausw."));
}

void TAuswertungFr::Loaded(std::unique_ptr<TAuswResult> result, bool onlySecond)
{
    if (result) {
        fResultData = std::move(result);
        FillWithData(onlySecond);
        LoadCharts();
    }
    LoadOnlySecondList = false;
    ShowMessage();
}

void TAuswertungFr::ShowMessage()
{
    Label1->setText(MessageToShow);
    Panel1->setVisible(!MessageToShow.isEmpty());
}

void TAuswertungFr::LayoutForDataSets(int count)
{
    // Two data sets share the height; otherwise the second list takes none.
    const bool two = count >= 2;
    fgridLayout->setStretchFactor(RMainWrap, 1);
    fgridLayout->setStretchFactor(LVSecond, two ? 1 : 0);
    LVSecond->setVisible(two);
}

std::unique_ptr<TTableModels> TAuswertungFr::CreateModels(int dsetindex, TRenderType kind) const
{
    return AuswModelBuilder::CreateModels(*fResultData->DataSets[size_t(dsetindex)], kind,
                                          AuswModelBuilder::FontMeasure(font()));
}

void TAuswertungFr::FillWithData(bool onlySecond)
{
    const auto &sets = fResultData->DataSets;
    // A result with more sets than the view has lists shows the first two.
    const int count = std::min<int>(int(sets.size()), AuswModelBuilder::kMaxDataSets);
    for (int i = 0; i < count; ++i)
        if (!sets[size_t(i)])
            return;
    if (count == 0)
        return;
    LayoutForDataSets(count);
    if (!onlySecond) {
        fItemData.clear();
        if (!sets[0]->Tables.empty() && sets[0]->Tables[0])
            fItemData = AuswModelBuilder::ItemData(*sets[0]->Tables[0]);
        if (fUseHeaderColumn) {
            LVMainHeader->show();
            LVMainHeader->SetModels(CreateModels(0, TRenderType::onlyHeader));
            LVMainHeader->setFixedWidth(std::max(LVMainHeader->StripWidth(), 1));
            LVMain->SetModels(CreateModels(0, TRenderType::noHeader));
        } else {
            LVMainHeader->hide();
            LVMain->SetModels(CreateModels(0, TRenderType::Full));
        }
    }
    if (count == 2)
        LVSecond->SetModels(CreateModels(1, TRenderType::Full));
}

void TAuswertungFr::LoadCharts()
{
    while (fcharts->count() > 1) {
        QLayoutItem *item = fcharts->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const auto &set : fResultData->DataSets) {
        if (!set)
            continue;
        for (const auto &chart : set->Charts) {
            if (!chart)
                continue;
            auto *view = new QChartView(ChartContainer->widget());
            view->setObjectName(QStringLiteral("Chart%1").arg(at));
            view->setFixedHeight(350);
            view->setContentsMargins(0, 2, 0, 0);
            THelperChart::DataBind_Bar(view->chart(), chart.get());
            fcharts->insertWidget(at++, view);
        }
    }
    InjectChartMenuRefresh();
}
