#include "gui/blocks/kartei/KarteiFr.h"

#include "doors/articlecard/ArtikelCard.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/periods/CustomPeriodSelectorFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/KarteiFilterOptionFr.h"
#include "gui/blocks/pickers/KarteiGruppenFr.h"
#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/AuswertungDSShared.h"
#include "shared/CommonDSShared.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

QPixmap Picture(const QString &name)
{
    return SourcesDM ? SourcesDM->GetSourceBitmap(name) : QPixmap();
}

QString ErledigtImage(const QVariant &v)
{
    if (!v.isValid())
        return QString();
    switch (v.toInt()) {
    case 0:
        return QStringLiteral("signal_flag8 64x64");
    case 1:
        return QStringLiteral("signal_flag5 64x64");
    default:
        return QStringLiteral("signal_flag2 64x64");
    }
}

QString LieferartImage(const QVariant &v)
{
    if (!v.isValid())
        return QString();
    switch (v.toInt()) {
    case 0:
        return QStringLiteral("shopping_cart_out 64x64");
    case 1:
        return QStringLiteral("factory_right 64x64");
    case 2:
        return QStringLiteral("truck_arrowright 64x64");
    case 3:
        return QStringLiteral("truck_arrowleft 64x64");
    default:
        return QStringLiteral("kommisionierung_versandplatz 64x64");
    }
}

} // namespace

bool TKarteiFr::RohDBVisible()
{
    if (!NewLoginF || !NewLoginF->Host())
        return false;
    try {
        return NewLoginF->Host()->GetGlobalProperty(GlobalProperty::kRohDBVisibility).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

namespace {

bool IsTablet()
{
    return NewLoginF && NewLoginF->IsTablet();
}

// The side of the option icon in the list items; its tap zone is measured from it.
constexpr int kOptionIcon = 32;

// A tool bar button as wide as its caption, and never narrower than a finger: a short caption
// ("Alles", "Liste") would leave it too narrow, a long one ("Optionen", a group's name) cut
// where a phone is narrower than the bar (which scrolls sideways there instead).
void SetCaption(QPushButton *button, const QString &text)
{
    button->setText(text);
    button->setMinimumWidth(
            qMax(Style::Metrics().touchTarget, button->fontMetrics().horizontalAdvance(text) + 16));
}

} // namespace

namespace {

// Calls back whenever the watched widget has changed its size.
class TResizeWatch : public QObject
{
public:
    TResizeWatch(QWidget *watched, std::function<void()> resized)
        : QObject(watched)
        , fresized(std::move(resized))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fresized();
        return false;
    }

private:
    std::function<void()> fresized;
};

} // namespace

TKarteiFr::TKarteiFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // 1. Shared filter and picker; content shows the list.
    FIsSumme = false;
    fMVGruppenWidth = IsTablet() ? 300 : (NewLoginF ? NewLoginF->RealWidth() : 400);
    fMVFilFirmWidth = IsTablet() ? 250 : (NewLoginF ? NewLoginF->RealWidth() : 400);
    // 2. State.
    FFilterList = std::make_shared<TKarteiFilterList>();
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    if (common && common->personalnr && !common->personalnr->AsVariant().isNull())
        FVNR = common->personalnr->AsVariant().toInt();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    BuildToolBar();
    if (KundSettingsDM)
        SetDateVonBis(KundSettingsDM->Period().Von, KundSettingsDM->Period().Bis);
    else
        SetDateVonBis(QDateTime(QDate::currentDate(), QTime()),
                      QDateTime(QDate::currentDate(), QTime()));
    // The tool bar and the type buttons scroll sideways where the screen is narrower than they.
    const int scrollBar = QScrollBar(Qt::Horizontal).sizeHint().height();
    auto *toolScroll = new QScrollArea(this);
    toolScroll->setObjectName(QStringLiteral("ToolScroll"));
    toolScroll->setWidgetResizable(true);
    toolScroll->setFrameShape(QFrame::NoFrame);
    toolScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolScroll->setWidget(ToolBar);
    toolScroll->setFixedHeight(ToolBar->maximumHeight() + scrollBar);
    layout->addWidget(toolScroll);
    TypScroll = new QScrollArea(this);
    TypScroll->setObjectName(QStringLiteral("TypScroll"));
    TypScroll->setWidgetResizable(true);
    TypScroll->setFrameShape(QFrame::NoFrame);
    TypScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TypRow = new QWidget;
    TypRow->setObjectName(QStringLiteral("TypRow"));
    auto *typLayout = new QHBoxLayout(TypRow);
    typLayout->setContentsMargins(2, 0, 2, 0);
    typLayout->setSpacing(2);
    typLayout->addStretch();
    TypScroll->setWidget(TypRow);
    TypScroll->setFixedHeight(Style::Metrics().touchTarget + 4 + scrollBar);
    layout->addWidget(TypScroll);
    BuildContent();
    layout->addWidget(findChild<QWidget *>(QStringLiteral("KarteiBody")), 1);
    BuildPopovers();

    // 3. The side panels start closed.
    OpenSidePanel(MVGruppen, fMVGruppenWidth, false);
    OpenSidePanel(MVFilFirm, fMVFilFirmWidth, false);
    ShowContent(false);

    // 5. Type buttons and the confidential figures.
    AddTypButtons();
    ToggleSecrets(RohDBVisible());
    FIsExtraFilterNeeded = false;
}

TKarteiFr::~TKarteiFr()
{
    // The shared frames outlive this list: they go back before the panels are freed.
    if ((fborrowedFilter && isAncestorOf(fborrowedFilter))
        || (fborrowedGruppen && isAncestorOf(fborrowedGruppen)))
        KarteiOptions::HandBack(fborrowedFilter, fborrowedGruppen);
}

// --- Layout -------------------------------------------------------------------------------------

void TKarteiFr::BuildToolBar()
{
    ToolBar = new QWidget;
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto *bar = new QHBoxLayout(ToolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(4);
    const auto button = [&](const QString &text, const QString &name) {
        QPushButton *b = BlocksStyle::Cell(text, ToolBar);
        b->setObjectName(name);
        SetCaption(b, text);
        bar->addWidget(b);
        return b;
    };
    btnGruppe = button(QStringLiteral("Alles"), QStringLiteral("btnGruppe"));
    btnGruppe->setToolTip(QStringLiteral("Gruppe"));
    btnOptionen = button(QStringLiteral("Optionen"), QStringLiteral("btnOptionen"));
    btnOptionen->hide();
    BGrid = button(QStringLiteral("Liste"), QStringLiteral("BGrid"));
    BMap = button(QStringLiteral("Karte"), QStringLiteral("BMap"));
    btnDatum = button(QStringLiteral("Datum"), QStringLiteral("btnDatum"));
    lblPeriode = new QLabel(ToolBar);
    lblPeriode->setObjectName(QStringLiteral("lblPeriode"));
    lblPeriode->setWordWrap(true);
    // At least one day of the period per line.
    lblPeriode->setMinimumWidth(
            lblPeriode->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 -")) + 4);
    bar->addWidget(lblPeriode, 1);
    btnSortierung = button(QStringLiteral("Sortierung"), QStringLiteral("btnSortierung"));
    btnSortierung->hide();
    ToolBar->setFixedHeight(IsTablet() ? 80 : qMax(40, Style::Metrics().touchTarget + 4));
    connect(btnGruppe, &QPushButton::clicked, this, &TKarteiFr::btnGruppeClick);
    connect(btnOptionen, &QPushButton::clicked, this, &TKarteiFr::btnOptionenClick);
    connect(BGrid, &QPushButton::clicked, this, &TKarteiFr::BGridClick);
    connect(BMap, &QPushButton::clicked, this, &TKarteiFr::BMapClick);
    connect(btnDatum, &QPushButton::clicked, this, &TKarteiFr::btnDatumClick);
    connect(btnSortierung, &QPushButton::clicked, this, &TKarteiFr::btnSortierungClick);
}

void TKarteiFr::BuildContent()
{
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("KarteiBody"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    MVGruppen = new QWidget(body);
    MVGruppen->setObjectName(QStringLiteral("MVGruppen"));
    new QVBoxLayout(MVGruppen);
    MVGruppen->layout()->setContentsMargins(0, 0, 0, 0);
    MVFilFirm = new QWidget(body);
    MVFilFirm->setObjectName(QStringLiteral("MVFilFirm"));
    new QVBoxLayout(MVFilFirm);
    MVFilFirm->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(MVGruppen);
    row->addWidget(MVFilFirm);

    auto *content = new QWidget(body);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(content);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    tabTabelle = new QWidget;
    tabListe = new QWidget;
    tabSummenListe = new QWidget;
    TabControl1->addTab(tabTabelle, QStringLiteral("Tabelle"));
    TabControl1->addTab(tabListe, QStringLiteral("Liste"));
    TabControl1->addTab(tabSummenListe, QStringLiteral("Liste"));
    TabControl1->setTabVisible(1, false);
    TabControl1->setTabVisible(2, false);

    gridData = new TZOQFGrid(tabTabelle);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetShowColumnHeader(true);
    gridData->SetAutoSizeRaws(false);
    gridData->SetAutoSizeCols(false);
    gridData->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is bound once a page has given it its fields (AppendPage).
    gridData->horizontalHeader()->setSectionsClickable(true);
    auto *tl = new QVBoxLayout(tabTabelle);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(gridData);
    connect(gridData, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        GridTap(index.row(), gridData->RealColumn(index.column()));
    });
    // The grid numbers its rows below the header row: its row 1 is the first record.
    gridData->OnGetCellLayout = [this](int col, int row, TCellLayout &layout) {
        GridCellLayout(col, row - (gridData->ShowColumnHeader() ? 1 : 0), layout);
    };
    gridData->OnCellAfterDraw
            = [this](QPainter *painter, const QRectF &rect, int col, int displayedRow) {
                  const int row = displayedRow - (gridData->ShowColumnHeader() ? 1 : 0);
                  if (col < 0 || col >= gridData->ColumnCount() || row < 0
                      || row >= VirtualTable1.RecordCount())
                      return;
                  const QString id = gridData->Column(col).ID;
                  const MemField *f = VirtualTable1.FindField(id);
                  if (!f)
                      return;
                  const QVariant v = f->VariantAt(VirtualTable1.RowAt(row));
                  QString image;
                  if (id == QLatin1String("erledigt"))
                      image = ErledigtImage(v);
                  else if (id == QLatin1String("lieferart"))
                      image = LieferartImage(v);
                  const QPixmap pic = image.isEmpty() ? QPixmap() : Picture(image);
                  if (pic.isNull())
                      return;
                  const int side = int(qMin(rect.height(), rect.width())) - 4;
                  painter->drawPixmap(QRectF(rect.center().x() - side / 2.0,
                                             rect.center().y() - side / 2.0, side, side)
                                              .toRect(),
                                      pic);
              };

    const auto makeList = [&](QWidget *tab, const QString &name) {
        auto *lv = new TMListView(tab);
        lv->setObjectName(name);
        // Three lines of text in the list's own font, with room for the bold first line.
        lv->ensurePolished();
        lv->SetItemHeight(
                qMax(Style::Metrics().touchTarget, 4 * QFontMetrics(lv->font()).lineSpacing() + 8));
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(lv);
        return lv;
    };
    lvPositionen = makeList(tabListe, QStringLiteral("lvPositionen"));
    lvSummen = makeList(tabSummenListe, QStringLiteral("lvSummen"));
    lvPositionen->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool) {
        PaintPositionItem(p, r, i);
    };
    lvSummen->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool) {
        PaintSummenItem(p, r, i);
    };
    for (TMListView *lv : {lvPositionen, lvSummen})
        connect(lv, &QAbstractItemView::pressed, this, [this, lv](const QModelIndex &index) {
            const QRect item = lv->visualRect(index);
            ListItemTap(lv, index.row(),
                        lv->viewport()->mapFromGlobal(QCursor::pos()) - item.topLeft());
        });
    contentLayout->addWidget(TabControl1, 1);

    MapContainer = new QWidget(content);
    MapContainer->setObjectName(QStringLiteral("MapContainer"));
    auto *ml = new QVBoxLayout(MapContainer);
    ml->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(MapContainer, 1);
    // The map through its door name; without it the list has no map button.
    if (auto *map = CreateRegisteredFrame(kKundenMapScreen, MapContainer, fMapFrame)) {
        FMap = map;
        ml->addWidget(fMapFrame);
    }
    MapContainer->hide();
    row->addWidget(content, 1);
}

void TKarteiFr::BuildPopovers()
{
    // 4. The done-state popover over the content.
    ErledigtPopover = new QFrame(this);
    ErledigtPopover->setObjectName(QStringLiteral("ErledigtPopover"));
    static_cast<QFrame *>(ErledigtPopover)->setFrameShape(QFrame::StyledPanel);
    ErledigtPopover->setAutoFillBackground(true);
    auto *el = new QVBoxLayout(ErledigtPopover);
    el->setContentsMargins(4, 4, 4, 4);
    FErledigtSel = new TCustomSelFr(ErledigtPopover);
    FErledigtSel->setObjectName(QStringLiteral("FErledigtSel"));
    FErledigtSel->SetIsSearchVisible(false);
    FErledigtSel->SetIsMultiSelectDisabled(false);
    FErledigtSel->SetIsSelectConfirmNeeded(true);
    for (int i = 0; i < KarteiRules::ErledigtNames().size(); ++i)
        FErledigtSel->AddItem(KarteiRules::ErledigtNames()[i], i);
    FErledigtSel->SetAllItemsSelected(true);
    FErledigtSel->OnMultiItemsSelected = [self = QPointer<TKarteiFr>(this)] {
        if (self)
            self->ErledigtOK();
    };
    el->addWidget(FErledigtSel);
    ErledigtPopover->hide();
    // Open while the screen changes size (a tablet turned), it stays centred and whole.
    new TResizeWatch(this, [this] {
        if (ErledigtPopover->isVisible())
            ShowErledigtPopover();
    });

    // The row actions, each leading to its screen through the door's name.
    RowPopover = new QFrame(this);
    RowPopover->setObjectName(QStringLiteral("RowPopover"));
    static_cast<QFrame *>(RowPopover)->setFrameShape(QFrame::StyledPanel);
    RowPopover->setAutoFillBackground(true);
    auto *rl = new QVBoxLayout(RowPopover);
    rl->setContentsMargins(4, 4, 4, 4);
    const std::pair<const char *, QString> actions[]
            = {{"Detail", kBelegPosDetailScreen.ClassName()},
               {"Kunde", kKundenDetailScreen.ClassName()},
               {"Artikel", kArtikelDetailScreen.ClassName()},
               {"Beleg", kBelegeDetailScreen.ClassName()},
               {"Verkäufer", kPersonalDetailScreen.ClassName()}};
    for (const auto &[text, target] : actions) {
        QPushButton *b = BlocksStyle::Cell(QString::fromUtf8(text), RowPopover);
        b->setObjectName(QStringLiteral("act") + QString::fromUtf8(text));
        ScreenEntries::Bind(b, target);
        connect(b, &QPushButton::clicked, this,
                [this, t = QString::fromUtf8(text)] { RowAction(t); });
        rl->addWidget(b);
    }
    RowPopover->hide();
}

void TKarteiFr::OpenSidePanel(QWidget *panel, int width, bool open)
{
    // A closed panel is one of width 0; an open one is docked beside the list.
    panel->setFixedWidth(open ? qMin(width, qMax(this->width(), 250)) : 0);
    panel->setVisible(open);
}

bool TKarteiFr::SidePanelOpen(const QWidget *panel) const
{
    return panel->maximumWidth() != 0 && !panel->isHidden();
}

// --- Type buttons and done states ---------------------------------------------------------------

void TKarteiFr::AddTypButtons()
{
    for (const KarteiRules::TTyp &t : KarteiRules::VerkaufTypen())
        AddTyp(t.value, QString::fromUtf8(t.caption));
}

void TKarteiFr::AddTyp(int value, const QString &caption, int minWidth)
{
    auto *b = new TMRecPress(TypRow);
    b->setObjectName(QStringLiteral("typ%1").arg(value));
    b->SetLabelText(caption);
    b->SetTextLabelStyle(QStringLiteral("custommrecpresslabel"));
    b->setFixedWidth(qMax(minWidth, b->TextLabel()->sizeHint().width() + 8));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    b->setProperty("typ", value);
    // The shared filter's type is a sales document type; other lists start as they choose.
    const int art = KarteiOptions::CurrentSelection().art;
    const bool pressed = FType == TKarteiType::ktVerkauf && value == art;
    b->SetIsPressed(pressed);
    if (pressed)
        FFilter[value] = FErledigtSel->SelectedIntegerValues();
    b->OnClickOrTap = [this, b](QObject *) {
        TypButtonClicked(b);
    };
    auto *l = static_cast<QHBoxLayout *>(TypRow->layout());
    l->insertWidget(l->count() - 1, b);
    TypButtons << b;
}

void TKarteiFr::ClearTypButtons()
{
    for (TMRecPress *b : std::as_const(TypButtons))
        delete b;
    TypButtons.clear();
    FFilter.clear();
}

void TKarteiFr::SetTypRowVisible(bool visible)
{
    TypScroll->setVisible(visible);
}

QList<int> TKarteiFr::GetSelectedTypes() const
{
    QList<int> out;
    for (TMRecPress *b : TypButtons)
        if (b->IsPressed())
            out << b->property("typ").toInt();
    return out;
}

void TKarteiFr::TypButtonClicked(TMRecPress *button)
{
    // The button has toggled itself already.
    if (button->IsPressed() && FIsErledigtAvailable) {
        FCurrentTyp = button->property("typ").toInt();
        if (FFilter.contains(FCurrentTyp))
            FErledigtSel->SetSelectedIntegerValues(FFilter.value(FCurrentTyp));
        ShowErledigtPopover();
        return;
    }
    LoadData();
}

void TKarteiFr::ShowErledigtPopover()
{
    const int w = qMin(300, width());
    const int h = qMin(FErledigtSel->RealHeight() + 8, height());
    ErledigtPopover->setGeometry(qMax(0, (width() - w) / 2),
                                 qMin(TypScroll->geometry().bottom(), height() - h), w, h);
    ErledigtPopover->show();
    ErledigtPopover->raise();
}

void TKarteiFr::ErledigtOK()
{
    ErledigtPopover->hide();
    FFilter[FCurrentTyp] = FErledigtSel->SelectedIntegerValues();
    LoadData();
}

// --- Init and the state openers set -------------------------------------------------------------

void TKarteiFr::Init()
{
    if (FType == TKarteiType::ktVerkauf) {
        const int art = KarteiOptions::CurrentSelection().art;
        for (TMRecPress *b : TypButtons)
            b->SetIsPressed(b->property("typ").toInt() == art);
    }
    // A group set by the opener just before wins over the shared picker's.
    if (!fGroupFromOpener) {
        TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(Host());
        if (picker) {
            const TVelkoraGroup g = picker->CurrentGroup();
            if (g.IsRootGroup() || g.GetIDNumber() < 0)
                fCurrentGrp = TGroup();
            else
                fCurrentGrp = TGroup{g.flevel, g.GetIDNumber(), g.fcaption};
        }
    }
    fGroupFromOpener = false;
    TabControl1->tabBar()->setVisible(TabControl1->isTabVisible(1) || TabControl1->isTabVisible(2));
    // A period set by the opener just before wins over the customer settings'.
    if (KundSettingsDM && !fPeriodFromOpener)
        SetDateVonBis(KundSettingsDM->Period().Von, KundSettingsDM->Period().Bis);
    fPeriodFromOpener = false;
    StartSearch();
}

void TKarteiFr::InitWithoutOptions()
{
    for (QPushButton *b : ToolBar->findChildren<QPushButton *>())
        b->setEnabled(false);
    btnSortierung->show();
    btnSortierung->setEnabled(true);
    Init();
}

void TKarteiFr::SetCurrentGroup(int level, int id, const QString &caption)
{
    fCurrentGrp = TGroup{level, id, caption.isEmpty() ? QStringLiteral("Alles") : caption};
    SetCaption(btnGruppe, fCurrentGrp.caption);
    fGroupFromOpener = true;
}

void TKarteiFr::SetDateVonBis(const QDateTime &von, const QDateTime &bis)
{
    FVon = QDateTime(von.date(), QTime());
    FBis = QDateTime(bis.date(), QTime());
    lblPeriode->setText(FVon.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                        + FBis.toString(QStringLiteral("dd.MM.yyyy")));
}

void TKarteiFr::SetOpenerPeriod(const QDateTime &von, const QDateTime &bis)
{
    SetDateVonBis(von, bis);
    fPeriodFromOpener = true;
}

void TKarteiFr::SetFilListSpec(const QList<int> &branches)
{
    for (int b : branches)
        FFilListSpec.push_back(b);
}

bool TKarteiFr::IsMapRequired() const
{
    return !BMap->isHidden();
}

void TKarteiFr::SetIsMapRequired(bool value)
{
    fMapRequired = value;
    if (value) {
        ShowContent(false);
        return;
    }
    BGrid->hide();
    BMap->hide();
    MapContainer->hide();
    TabControl1->show();
}

void TKarteiFr::ShowContent(bool AShouldMapShown)
{
    const bool map = AShouldMapShown && FMap && fMapRequired;
    TabControl1->setVisible(!map);
    MapContainer->setVisible(map);
    BGrid->setVisible(map);
    BMap->setVisible(!map && FMap && fMapRequired);
}

bool TKarteiFr::MapShown() const
{
    return !MapContainer->isHidden();
}

void TKarteiFr::BMapClick()
{
    ShowContent(true);
    RefreshMap();
}

void TKarteiFr::BGridClick()
{
    ShowContent(false);
}

void TKarteiFr::ToggleSecrets(bool aIsVisible)
{
    fSecretsVisible = aIsVisible;
    SetColumnVisible(QStringLiteral("db"), aIsVisible);
    SetColumnVisible(QStringLiteral("erohertrag"), aIsVisible);
    SizeColumns();
}

void TKarteiFr::SetColumnVisible(const QString &id, bool visible)
{
    for (int c = 0; c < gridData->ColumnCount(); ++c)
        if (gridData->Column(c).ID == id)
            gridData->setColumnHidden(c, !visible);
}

void TKarteiFr::ShowListTab(QWidget *tab)
{
    TabControl1->setTabVisible(TabControl1->indexOf(tab), true);
}

// --- One search ---------------------------------------------------------------------------------

void TKarteiFr::PrepareTypenFilterData()
{
    KarteiRules::TFilterInput in;
    in.erledigtAvailable = FIsErledigtAvailable;
    in.pressedTypes = GetSelectedTypes();
    in.erledigt = FFilter;
    in.filListSpec = FFilListSpec;
    const TKarteiSelection sel = KarteiOptions::CurrentSelection();
    in.checkedFilialen = sel.filialen;
    in.vk = sel.vk;
    in.la = sel.la;
    in.extraFilterNeeded = FIsExtraFilterNeeded;
    if (FIsExtraFilterNeeded)
        if (TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(Host()))
            in.valueClauses = picker->OptionsFr()->GetSelectedFilter();
    FFilterList = KarteiRules::BuildFilter(in, FFilList);
}

KarteiRules::TKarteiRequest TKarteiFr::ComposeRequest()
{
    KarteiRules::TKarteiRequest r;
    r.level = fCurrentGrp.level;
    r.id = fCurrentGrp.id;
    r.kundnr = FKundNr;
    r.vnr = VnrRestriction();
    r.von = DayNumber::FromDateTime(FVon);
    // The period is whole days: the server gets the day after the last one.
    r.bis = DayNumber::FromDateTime(FBis.addDays(1));
    r.filter = FFilterList;
    r.filialen = FFilList;
    r.orderby = FOrderBy;
    r.orderbydesc = FSortDesc;
    r.typen.clear();
    for (int t : GetSelectedTypes())
        r.typen.push_back(t);
    return r;
}

std::function<std::unique_ptr<MemTable>()> TKarteiFr::GeoWork(const KarteiRules::TKarteiRequest &)
{
    return {};
}

void TKarteiFr::ClearList()
{
    // A run of its own that fetches nothing: the pages of the last search still under way are
    // dropped when they arrive, as with any newer search.
    ++fsearch;
    UnbindTable();
    lvPositionen->ClearItems();
    lvSummen->ClearItems();
    LoadComposedComponent(
            this, gridData,
            [](int) -> TPageDemand {
                return [](int, bool &more) {
                    more = false;
                    return std::make_unique<MemTable>();
                };
            },
            QStringLiteral("Kartei leeren"), [](MemTable &) {});
}

void TKarteiFr::LoadData()
{
    PrepareTypenFilterData();
    PrepareSortierung();
    fRequest = ComposeRequest();
    if (MapShown())
        RefreshMap();
    LoadExtraData();
    // The next page defines the table anew.
    const quint64 search = ++fsearch;
    UnbindTable();
    lvPositionen->ClearItems();
    lvSummen->ClearItems();
    const KarteiRules::TKarteiRequest request = fRequest;
    LoadComposedComponent(
            this, gridData,
            [self = QPointer<TKarteiFr>(this), request](int) -> TPageDemand {
                // Every page of this search sends the request as it was when the search began.
                return self ? self->SearchWork(request) : TPageDemand();
            },
            QStringLiteral("Kartei ") + QLatin1String(metaObject()->className()),
            [self = QPointer<TKarteiFr>(this), search](MemTable &ds) {
                if (!self || search != self->fsearch)
                    return;
                const int first = self->VirtualTable1.RecordCount();
                self->ProcessResult(ds);
                self->AppendListItems(first);
                // The loader sets the grid's all-loaded flag after this; the list views follow
                // it once it has.
                QMetaObject::invokeMethod(
                        self,
                        [self, search] {
                            if (!self || search != self->fsearch)
                                return;
                            const bool all = self->gridData->GetAllLoaded();
                            for (TMListView *lv : {self->lvPositionen, self->lvSummen}) {
                                lv->SetOnLastRawDraw(self->gridData->GetOnLastRawDraw());
                                // A list not shown while the last page came (only the shown
                                // one gets the rows) still ends in its "more" row: it goes.
                                if (all && lv->ItemCount() > 0
                                    && lv->IsSpecialLastItem(lv->ItemCount() - 1))
                                    lv->RemoveSpecialLastItem();
                                if (lv->ItemCount() > 0
                                    && !lv->IsSpecialLastItem(lv->ItemCount() - 1))
                                    lv->SetAllLoaded(all);
                            }
                        },
                        Qt::QueuedConnection);
            });
}

void TKarteiFr::RefreshMap()
{
    if (!FMap)
        return;
    const auto work = GeoWork(fRequest);
    if (!work)
        return;
    const quint64 geo = ++fgeo;
    Call<MemTable>([work](int) { return work(); },
                   [this, geo](MemTable *rows) {
                       // Only the answer to the latest map request fills the map.
                       if (!rows || geo != fgeo || !FMap)
                           return;
                       FMap->Init(KarteiRules::MarkerEntries(*rows));
                   },
                   QStringLiteral("KundenGeoPosition"));
}

void TKarteiFr::AppendPage(MemTable &ds)
{
    if (ds.IsEmpty())
        return;
    if (VirtualTable1.FieldCount() == 0) {
        VirtualTable1.CopyStructure(ds);
        VirtualTable1.Open();
        VirtualTable1.AppendRecords(ds);
        // The grid's columns name fields of the page: bound now, they all exist.
        gridData->SetDataSource(&VirtualTable1);
        ToggleSecrets(fSecretsVisible);
        return;
    }
    // Row by row, so the grid is told of each new row instead of resetting itself over the whole
    // table: a later page costs what the page costs, not what the list holds.
    const int fields = qMin(ds.FieldCount(), VirtualTable1.FieldCount());
    QVariantList values;
    values.reserve(fields);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        values.clear();
        for (int f = 0; f < fields; ++f)
            values << ds.Field(f).AsVariant();
        VirtualTable1.AppendRecord(values);
    }
}

void TKarteiFr::UnbindTable()
{
    // The next search's first page defines the table anew; the grid lets go of its fields
    // first.
    gridData->SetDataSource(nullptr);
    VirtualTable1.Close();
    VirtualTable1.ClearFields();
}

void TKarteiFr::FormatFields(const QStringList &money, const QStringList &percent,
                             const QString &dateField)
{
    for (const QString &name : money)
        if (MemField *f = VirtualTable1.FindField(name); f && f->DataType() == FieldType::Float)
            f->SetCurrency(true);
    for (const QString &name : percent)
        if (MemField *f = VirtualTable1.FindField(name); f && f->DataType() == FieldType::Float)
            f->SetDisplayFormat(QStringLiteral("0.00 %"));
    if (!dateField.isEmpty())
        if (MemField *f = VirtualTable1.FindField(dateField);
            f && f->DataType() == FieldType::DateTime)
            f->SetDisplayFormat(QStringLiteral("dd.MM.yyyy hh:nn"));
}

void TKarteiFr::SizeColumns()
{
    const QFontMetrics fm(gridData->font());
    for (int c = 0; c < gridData->ColumnCount(); ++c) {
        if (gridData->isColumnHidden(c))
            continue;
        const QString id = gridData->Column(c).ID;
        int w = fm.horizontalAdvance(gridData->Column(c).Name) + 20;
        if (id == QLatin1String("erledigt") || id == QLatin1String("lieferart")) {
            gridData->setColumnWidth(c, qMax(w, 44));
            continue;
        }
        const MemField *f = VirtualTable1.FindField(id);
        // The widest of the first rows is enough: a long list is not measured row by row.
        for (int r = 0; f && r < qMin(VirtualTable1.RecordCount(), 200); ++r)
            w = qMax(w, fm.horizontalAdvance(f->DisplayTextAt(VirtualTable1.RowAt(r))) + 16);
        gridData->setColumnWidth(c, qMin(w, 400));
    }
}

void TKarteiFr::GridCellLayout(int col, int row, TCellLayout &layout)
{
    if (col < 0 || col >= gridData->ColumnCount() || row < 0 || row >= VirtualTable1.RecordCount())
        return;
    const QString id = gridData->Column(col).ID;
    const MemField *f = VirtualTable1.FindField(id);
    if (!f)
        return;
    const int r = VirtualTable1.RowAt(row);
    const QVariant v = f->VariantAt(r);
    if (id == QLatin1String("erledigt") || id == QLatin1String("lieferart")) {
        // Picture cells: the value is drawn as its picture only.
        layout.textColor = Qt::transparent;
        return;
    }
    if (f->DataType() == FieldType::Float || f->DataType() == FieldType::Integer)
        layout.alignment = Qt::AlignRight | Qt::AlignVCenter;
    if (id == QLatin1String("db") && v.isValid() && v.toDouble() < 0)
        layout.textColor = QColor(0xFF, 0, 0);
    if (id == QLatin1String("verfbestand") && v.isValid())
        layout.textColor = v.toDouble() <= 0 ? QColor(0xFF, 0, 0) : Style::Palette().text;
}

// --- List views ---------------------------------------------------------------------------------

void TKarteiFr::AppendListItems(int first)
{
    TMListView *lv = !TabControl1->isTabVisible(1)
                             ? (TabControl1->isTabVisible(2) ? lvSummen : nullptr)
                             : lvPositionen;
    if (!lv)
        return;
    // Only the page's rows are added: the items already there stay as they are.
    lv->BeginUpdate();
    if (lv->ItemCount() > 0 && lv->IsSpecialLastItem(lv->ItemCount() - 1))
        lv->RemoveSpecialLastItem();
    for (int r = first; r < VirtualTable1.RecordCount(); ++r) {
        const int index = lv->AddItem();
        lv->Item(index).record = VirtualTable1.RowAt(r);
    }
    lv->EndUpdate();
}

QVariant TKarteiFr::RowValue(const char *field) const
{
    const MemField *f = VirtualTable1.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

void TKarteiFr::PaintPositionItem(QPainter *painter, const QRect &itemRect, int index)
{
    // Clear of the scroll bar that lies over the list's right edge.
    const QRect rect = itemRect.adjusted(0, 0, -16, 0);
    if (index < 0 || index >= lvPositionen->ItemCount() || lvPositionen->IsSpecialLastItem(index))
        return;
    const int row = lvPositionen->Item(index).record;
    const auto text = [&](const char *name) {
        const MemField *f = VirtualTable1.FindField(QLatin1String(name));
        return f ? f->DisplayTextAt(row) : QString();
    };
    const auto value = [&](const char *name) {
        const MemField *f = VirtualTable1.FindField(QLatin1String(name));
        return f ? f->VariantAt(row) : QVariant();
    };
    painter->save();
    painter->setPen(Style::Palette().text);
    const QFontMetrics fm(painter->font());
    const int line = fm.lineSpacing();
    const QPixmap option = Picture(QStringLiteral("gearwheel 64x64"));
    if (!option.isNull())
        painter->drawPixmap(
                QRect(rect.left() + 2, rect.bottom() - kOptionIcon - 2, kOptionIcon, kOptionIcon),
                option);
    int x = rect.left() + 2;
    for (const QString &img :
         {ErledigtImage(value("erledigt")), LieferartImage(value("lieferart"))}) {
        const QPixmap p = img.isEmpty() ? QPixmap() : Picture(img);
        if (!p.isNull())
            painter->drawPixmap(QRect(x, rect.top() + 2, 20, 20), p);
        x += 22;
    }
    if (text("art") == QLatin1String("R")) {
        const QPixmap p = Picture(value("bezahlt").toBool() ? QStringLiteral("dot_green 64x64")
                                                            : QStringLiteral("dot_red 64x64"));
        if (!p.isNull())
            painter->drawPixmap(QRect(x, rect.top() + 2, 20, 20), p);
    }
    const int textLeft = rect.left() + 2 * kOptionIcon + 4;
    // A third of the row for the figures: on a tablet they fit whole (the margin line with the
    // turnover is the longest); a gap keeps both sides apart where a phone cuts them.
    const int rightWidth = rect.width() / 3;
    const QRect left(textLeft, rect.top() + 2, rect.width() - rightWidth - 2 * kOptionIcon - 16,
                     line);
    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->drawText(
            left, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(bold).elidedText(text("fabrikat") + QLatin1Char(' ') + text("artbez"),
                                          Qt::ElideRight, left.width()));
    bold.setBold(false);
    painter->setFont(bold);
    // The article's card index dates its documents by "vdatum", the others by "redatzeit".
    QStringList infoParts{text("art"), text("filiale"), text("rechnr"), text("redatzeit")};
    if (infoParts.last().isEmpty())
        infoParts.last() = text("vdatum");
    infoParts.removeAll(QString());
    const QString info = infoParts.join(QStringLiteral(" - "));
    const QString name = text("nachname") + QLatin1Char(' ') + text("vorname")
                         + QStringLiteral(" - ") + text("vnr");
    painter->drawText(left.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(info, Qt::ElideRight, left.width()));
    painter->drawText(left.translated(0, 2 * line), Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(name, Qt::ElideRight, left.width()));
    const QRect right(rect.right() - rightWidth, rect.top() + 2, rightWidth - 4, line);
    // Lists without the booked turnover (the article's card index) show no empty part.
    QString umsatz;
    if (const QVariant b = value("bumsatz"); b.isValid() && !b.isNull() && b != value("brutto"))
        umsatz = QStringLiteral(", ") + text("bumsatz");
    painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter,
                      fm.elidedText(text("menge") + QStringLiteral(" x ") + text("brutto"),
                                    Qt::ElideLeft, right.width()));
    painter->drawText(right.translated(0, line), Qt::AlignRight | Qt::AlignVCenter,
                      fm.elidedText(text("erohertrag") + QStringLiteral(", ") + text("db") + umsatz,
                                    Qt::ElideLeft, right.width()));
    const QVariant vb = value("verfbestand");
    QStringList third;
    if (vb.isValid() && !vb.isNull())
        third << QStringLiteral("V %1").arg(qRound(vb.toDouble()));
    third << text("nabw");
    painter->drawText(
            right.translated(0, 2 * line), Qt::AlignRight | Qt::AlignVCenter,
            fm.elidedText(third.join(QStringLiteral(", ")), Qt::ElideLeft, right.width()));
    painter->restore();
}

void TKarteiFr::PaintSummenItem(QPainter *painter, const QRect &itemRect, int index)
{
    // Clear of the scroll bar that lies over the list's right edge.
    const QRect rect = itemRect.adjusted(0, 0, -16, 0);
    if (index < 0 || index >= lvSummen->ItemCount() || lvSummen->IsSpecialLastItem(index))
        return;
    const int row = lvSummen->Item(index).record;
    const auto text = [&](const char *name) {
        const MemField *f = VirtualTable1.FindField(QLatin1String(name));
        return f ? f->DisplayTextAt(row) : QString();
    };
    painter->save();
    painter->setPen(Style::Palette().text);
    const QFontMetrics fm(painter->font());
    const int line = fm.lineSpacing();
    const QRect left(rect.left() + 4, rect.top() + 2, rect.width() / 2 - 8, line);
    painter->drawText(left, Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(text("fabrikat") + QLatin1Char(' ') + text("artbez"),
                                    Qt::ElideRight, left.width()));
    painter->drawText(left.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter,
                      text("art") + QStringLiteral(" - ") + text("filiale"));
    const MemField *vb = VirtualTable1.FindField(QStringLiteral("verfbestand"));
    painter->drawText(left.translated(0, 2 * line), Qt::AlignLeft | Qt::AlignVCenter,
                      vb && !vb->VariantAt(row).isNull()
                              ? QStringLiteral("V %1").arg(qRound(vb->VariantAt(row).toDouble()))
                              : QString());
    const QRect right(rect.left() + rect.width() / 2, rect.top() + 2, rect.width() / 2 - 4, line);
    const QString lines[]
            = {text("menge") + QStringLiteral(", ") + text("netto") + QStringLiteral(", ")
                       + text("brutto"),
               text("erohertrag") + QStringLiteral(" / ") + text("db"),
               text("nabw") + QStringLiteral(", ") + text("babw") + QStringLiteral(" | ")
                       + text("durchnetto") + QStringLiteral(", ") + text("durchbrutto")};
    for (int i = 0; i < 3; ++i)
        painter->drawText(right.translated(0, i * line), Qt::AlignRight | Qt::AlignVCenter,
                          fm.elidedText(lines[i], Qt::ElideLeft, right.width()));
    painter->restore();
}

void TKarteiFr::ListItemTap(TMListView *list, int index, const QPoint &pos)
{
    if (list != lvPositionen || index < 0 || index >= list->ItemCount()
        || list->IsSpecialLastItem(index))
        return;
    // Only the option icon at the item's lower left opens the row actions.
    const int itemHeight = list->ItemHeight();
    if (!(pos.x() < 2 * kOptionIcon && pos.y() > itemHeight - kOptionIcon - 4))
        return;
    const int row = list->Item(index).record;
    for (int r = 0; r < VirtualTable1.RecordCount(); ++r)
        if (VirtualTable1.RowAt(r) == row) {
            VirtualTable1.SetRecNo(r + 1);
            break;
        }
    RowPopover->adjustSize();
    const int w = qMin(RowPopover->sizeHint().width() + 20, width());
    const int h = qMin(RowPopover->sizeHint().height(), height());
    RowPopover->setGeometry(qMax(0, (width() - w) / 2), qMax(0, (height() - h) / 2), w, h);
    RowPopover->show();
    RowPopover->raise();
}

// --- Taps and row actions -----------------------------------------------------------------------

void TKarteiFr::GridTap(int row, int column)
{
    if (row < 0 || row >= VirtualTable1.RecordCount() || column < 0
        || column >= gridData->ColumnCount())
        return;
    VirtualTable1.SetRecNo(row + 1);
    if (FOnSelected) {
        FOnSelected(VirtualTable1);
        return;
    }
    const QString id = gridData->Column(column).ID;
    if (id == QLatin1String("artbez") || id == QLatin1String("artnr"))
        OpenForRow(QStringLiteral("Artikel"));
    else if (id == QLatin1String("rechnr"))
        OpenForRow(QStringLiteral("Beleg"));
    else if (id == QLatin1String("nachname") || id == QLatin1String("vorname"))
        OpenForRow(QStringLiteral("Kunde"));
    else if (id == QLatin1String("vnr"))
        OpenForRow(QStringLiteral("Verkäufer"));
}

void TKarteiFr::RowAction(const QString &action)
{
    RowPopover->hide();
    OpenForRow(action);
}

void TKarteiFr::OpenForRow(const QString &action)
{
    const auto number = [this](const char *field) {
        return RowValue(field).toInt();
    };
    // Each target through its door name: an unregistered one does nothing, and the host checks
    // the user's right to open it.
    IScreenHost &host = Host();
    static const QHash<QString, QString> targets{
            {QStringLiteral("Detail"), kBelegPosDetailScreen.ClassName()},
            {QStringLiteral("Artikel"), kArtikelDetailScreen.ClassName()},
            {QStringLiteral("Kunde"), kKundenDetailScreen.ClassName()},
            {QStringLiteral("Beleg"), kBelegeDetailScreen.ClassName()},
            {QStringLiteral("Verkäufer"), kPersonalDetailScreen.ClassName()}};
    // A purchase list's documents are purchase orders, shown by the purchasing screen.
    const bool purchase = FType == TKarteiType::ktEinkauf && action == QLatin1String("Beleg");
    // A target no area has registered leaves the tap without effect.
    if (!ScreenEntries::Offered(purchase ? kBestellungScreen.ClassName() : targets.value(action)))
        return;
    if (purchase) {
        const int rechnr = number("rechnr");
        host.Open<IArtikelListScreen>(kBestellungScreen, [rechnr](IArtikelListScreen &s) {
            // The screen registered under this name takes a document besides its articles.
            if (auto *beleg = dynamic_cast<IBestellungBelegScreen *>(&s))
                beleg->InitBestellung(rechnr);
        });
        return;
    }
    if (action == QLatin1String("Detail")) {
        const int rechnr = number("rechnr"), nr = number("nr");
        host.Open<IBelegPosDetailScreen>(
                kBelegPosDetailScreen,
                [rechnr, nr](IBelegPosDetailScreen &s) { s.Init(rechnr, nr); });
    } else if (action == QLatin1String("Artikel")) {
        const int artnr = number("artnr");
        host.Open<IArtikelDetailScreen>(kArtikelDetailScreen,
                                        [artnr](IArtikelDetailScreen &s) { s.LoadArtikel(artnr); });
    } else if (action == QLatin1String("Kunde")) {
        const int kundnr = number("kundnr");
        host.Open<IKundenDetailScreen>(kKundenDetailScreen,
                                       [kundnr](IKundenDetailScreen &s) { s.Init(kundnr, 0); });
    } else if (action == QLatin1String("Beleg")) {
        const int rechnr = number("rechnr");
        host.Open<IBelegeDetailScreen>(kBelegeDetailScreen, [self = QPointer<TKarteiFr>(this),
                                                             rechnr](IBelegeDetailScreen &s) {
            const auto request = [self](int arechnr, int amode) {
                if (self)
                    self->RequestChangeViewType(arechnr, amode);
            };
            s.SetOnRequestChangeView(request);
            s.SetOnRequestEditMode(request);
            s.Init(rechnr);
        });
    } else if (action == QStringLiteral("Verkäufer")) {
        const int vnr = number("vnr");
        host.Open<IPersonalDetailScreen>(kPersonalDetailScreen,
                                         [vnr](IPersonalDetailScreen &s) { s.Init(vnr); });
    }
}

void TKarteiFr::RequestChangeViewType(int arechnr, int)
{
    const int rechnr = arechnr > 0 ? arechnr : RowValue("rechnr").toInt();
    Host().Open<IBelegScreen>(kInvoiceScreen, [rechnr](IBelegScreen &s) { s.InitFrom(rechnr); });
}

// --- Period, group and filter panels ------------------------------------------------------------

void TKarteiFr::btnDatumClick()
{
    auto *selector = new TCustomPeriodSelectorFr;
    selector->Init(FVon.date(), FBis.date());
    selector->SetOnPeriodSelected(
            [self = QPointer<TKarteiFr>(this)](const QDate &von, const QDate &bis) {
                if (self)
                    self->PeriodChosen(von, bis);
            });
    Host().ShowFrame(selector);
}

void TKarteiFr::PeriodChosen(const QDate &von, const QDate &bis)
{
    if (Host().CurrentFrame() && Host().CurrentFrame() != this
        && qobject_cast<TCustomPeriodSelectorFr *>(Host().CurrentFrame()))
        Host().CloseFree();
    SetDateVonBis(QDateTime(von, QTime()), QDateTime(bis, QTime()));
    if (KundSettingsDM)
        KundSettingsDM->FPeriod.SetPeriod(FVon, FBis);
    StartSearch();
}

void TKarteiFr::btnGruppeClick()
{
    if (SidePanelOpen(MVGruppen)) {
        OpenSidePanel(MVGruppen, fMVGruppenWidth, false);
        return;
    }
    IScreenHost &host = Host();
    if (!KarteiOptions::SharedGruppen(host))
        KarteiOptions::InitKarteiOptions(host);
    TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(host);
    if (!picker)
        return;
    fborrowedGruppen = picker;
    fborrowedFilter = KarteiOptions::SharedFilter(host);
    picker->setParent(MVGruppen);
    MVGruppen->layout()->addWidget(picker);
    picker->show();
    picker->SetOnGruppeSelected([self = QPointer<TKarteiFr>(this)](const TVelkoraGroup &g) {
        if (!self)
            return;
        if (g.IsRootGroup() || g.GetIDNumber() < 0)
            self->GroupChosen(0, 0, QStringLiteral("Alles"));
        else
            self->GroupChosen(g.flevel, g.GetIDNumber(), g.fcaption);
    });
    picker->OptionsFr()->UpdateDatePeriod();
    picker->OptionsFr()->SetSortType(FIsSumme);
    OpenSidePanel(MVGruppen, fMVGruppenWidth, true);
}

void TKarteiFr::btnSortierungClick()
{
    btnGruppeClick();
    if (TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(Host());
        picker && SidePanelOpen(MVGruppen))
        picker->InitGruppen(fCurrentGrp.level, fCurrentGrp.id, fCurrentGrp.caption);
}

void TKarteiFr::GroupChosen(int level, int id, const QString &caption)
{
    fCurrentGrp = TGroup{level, id, caption};
    SetCaption(btnGruppe, caption);
    // The group options may have changed the period.
    if (KundSettingsDM)
        SetDateVonBis(KundSettingsDM->Period().Von, KundSettingsDM->Period().Bis);
    StartSearch();
    OpenSidePanel(MVGruppen, fMVGruppenWidth, false);
}

void TKarteiFr::btnOptionenClick()
{
    if (SidePanelOpen(MVFilFirm)) {
        OpenSidePanel(MVFilFirm, fMVFilFirmWidth, false);
        return;
    }
    IScreenHost &host = Host();
    if (!KarteiOptions::SharedFilter(host))
        KarteiOptions::InitKarteiOptions(host);
    TKarteiFilterOptionFr *filter = KarteiOptions::SharedFilter(host);
    if (!filter)
        return;
    fborrowedFilter = filter;
    fborrowedGruppen = KarteiOptions::SharedGruppen(host);
    filter->setParent(MVFilFirm);
    MVFilFirm->layout()->addWidget(filter);
    filter->SetIsInGruppenOption(false);
    filter->SetIsExtraFilterNeeded(FIsExtraFilterNeeded);
    filter->SetOnFilterSet([self = QPointer<TKarteiFr>(this)](QObject *) {
        if (self)
            self->FilterSet();
    });
    filter->show();
    OpenSidePanel(MVFilFirm, fMVFilFirmWidth, true);
}

void TKarteiFr::FilterSet()
{
    OpenSidePanel(MVFilFirm, fMVFilFirmWidth, false);
    LoadData();
}
