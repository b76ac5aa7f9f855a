/*
 * Builds the search form and drives a search from the input to the filled grid. Init arranges the
 * panels and loads the criteria on a worker; their arrival fills the combo box and, by default,
 * starts a search if the edit already holds text. The search button, Enter, a sort tap, a tapped
 * list entry and recognised speech lead to StartSearch, which empties VirtualTable1 and has the
 * pages fetched. PageArrived adds each page that holds rows and binds the grid at the first of
 * them. Criterion and text are copied per search, because the fetching runs beside the GUI thread.
 */
#include "gui/blocks/search/SucheFr.h"

#include "framework/Exception.h"
#include "gui/components/GridUtils.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"
#include "gui/framework/StyleBookDM.h"
#include "shared/KriteriumAndSort.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The search button's picture: a magnifying glass in the text colour.
QIcon SearchIcon()
{
    // All measures are shares of the style's image size, so the picture scales with it. With a
    // size of 50 the pen is 5 wide, the circle has radius 14 around (21, 21), and the handle runs
    // from about (31, 31) to (42.5, 42.5). The handle's start, 0.72 r along both axes, lies 1.02 r
    // from the centre, so it meets the circle's edge without entering the glass.
    const int size = Style::Metrics().imageSize;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Style::Palette().text, size / 10.0, Qt::SolidLine, Qt::RoundCap));
    const qreal r = size * 0.28;
    const QPointF centre(size * 0.42, size * 0.42);
    p.drawEllipse(centre, r, r);
    p.drawLine(centre + QPointF(r * 0.72, r * 0.72), QPointF(size * 0.85, size * 0.85));
    return QIcon(picture);
}

// Enter in the search edit; the scanner ends every code with it.
class EnterWatch : public QObject
{
public:
    EnterWatch(QObject *parent, std::function<void(int)> onKeyUp)
        : QObject(parent)
        , fonKeyUp(std::move(onKeyUp))
    {}

protected:
    // Reports the release of a key, with the main and the keypad Enter both mapped to 13, the one
    // value editSearchKeyUp reacts to. The base result is returned, so the edit still handles the
    // event itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            fonKeyUp(key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> fonKeyUp;
};

} // namespace

// Builds the widgets and connects them, but asks for no criteria: GetKriteriumList is pure virtual
// here and a base constructor cannot reach the descendant's version. Loading therefore waits for
// Init.
TSucheFr::TSucheFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RMainContainer = new QWidget(this);
    RMainContainer->setObjectName(QStringLiteral("RMainContainer"));
    outer->addWidget(RMainContainer);
    auto *main = new QVBoxLayout(RMainContainer);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    pnlTop = new QWidget(RMainContainer);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(touch);
    main->addWidget(pnlTop);
    auto *top = new QGridLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    pnlLeft = new QWidget(pnlTop);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    GridPanelLayout1 = new QGridLayout(pnlLeft);
    GridPanelLayout1->setContentsMargins(4, 0, 0, 0);
    GridPanelLayout1->setSpacing(4);
    editSearch = new QLineEdit(pnlLeft);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setClearButtonEnabled(true);
    editSearch->setPlaceholderText(QStringLiteral("Suchen"));
    editSearch->setMinimumHeight(touch);
    cmbKriterium = new QComboBox(pnlLeft);
    cmbKriterium->setObjectName(QStringLiteral("cmbKriterium"));
    cmbKriterium->setMinimumHeight(touch);
    btnSuche = new QToolButton(pnlLeft);
    btnSuche->setObjectName(QStringLiteral("btnSuche"));
    btnSuche->setIcon(SearchIcon());
    btnSuche->setIconSize(QSize(Style::Metrics().imageSize, Style::Metrics().imageSize));
    btnSuche->setToolTip(QStringLiteral("Suchen"));
    btnSuche->setAutoRaise(true);
    btnSuche->setFixedSize(touch, touch);
    GridPanelLayout1->addWidget(editSearch, 0, 0);
    GridPanelLayout1->addWidget(cmbKriterium, 0, 1);
    GridPanelLayout1->addWidget(btnSuche, 0, 2);
    GridPanelLayout1->setColumnStretch(0, 1);
    GridPanelLayout1->setColumnStretch(1, 1);

    pnlRight = new QWidget(pnlTop);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlRight->setFixedWidth(touch);
    auto *right = new QHBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    btnSpeech = new QToolButton(pnlRight);
    btnSpeech->setObjectName(QStringLiteral("btnSpeech"));
    btnSpeech->setText(QStringLiteral("Sprache"));
    btnSpeech->setMinimumSize(touch, touch);
    btnSpeech->hide();
    right->addWidget(btnSpeech);
    top->addWidget(pnlLeft, 0, 0);
    top->addWidget(pnlRight, 0, 1);

    const int listItem = Style::Metrics().listItemHeight;
    ListView1 = new QListWidget(RMainContainer);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFixedHeight(175);
    ListView1->setUniformItemSizes(true);
    ListView1->setStyleSheet(
            QStringLiteral("QListWidget::item { min-height: %1px; }").arg(listItem));
    ListView1->hide();
    main->addWidget(ListView1);

    pnlContent = new QWidget(RMainContainer);
    pnlContent->setObjectName(QStringLiteral("pnlContent"));
    main->addWidget(pnlContent, 1);
    auto *content = new QVBoxLayout(pnlContent);
    content->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(pnlContent);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    TabControl1->setDocumentMode(true);
    content->addWidget(TabControl1);
    Tabelle = new QWidget(TabControl1);
    Tabelle->setObjectName(QStringLiteral("Tabelle"));
    TabControl1->addTab(Tabelle, QStringLiteral("Tabelle"));
    auto *tab = new QVBoxLayout(Tabelle);
    tab->setContentsMargins(0, 0, 0, 0);
    gridData = new TZOQFGrid(Tabelle);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->horizontalHeader()->setSectionsClickable(true);
    tab->addWidget(gridData);

    sr = new TSpeechRecognition(this);
    sr->OnRecognition = [this](QObject *, const QString &guess) {
        srRecognition(guess);
    };
    sr->OnRecognitionEx = [this](QObject *, const QStringList &guesses) {
        srRecognitionEx(guesses);
    };

    connect(btnSuche, &QToolButton::clicked, this, &TSucheFr::btnSucheClick);
    connect(btnSpeech, &QToolButton::clicked, this, &TSucheFr::btnSpeechClick);
    // The watcher is a child of the edit and goes with it. The lambda makes a virtual call, so a
    // descendant's editSearchKeyUp is the one that runs.
    editSearch->installEventFilter(
            new EnterWatch(editSearch, [this](int key) { editSearchKeyUp(key); }));
    connect(ListView1, &QListWidget::itemClicked, this, &TSucheFr::ListView1ItemClick);
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // The header reports the logical section, while the two sort methods below expect the
        // position on screen; the two numbers differ as soon as a column has been moved.
        const int visual = gridData->horizontalHeader()->visualIndex(logical);
        if (!gridDataCanSortColumn(visual))
            return;
        // A second tap on the same column reverses the order, a tap on another sorts it
        // ascending.
        fsortDesc = logical == fsortColumn ? !fsortDesc : false;
        // Remembered by logical index, so moving the column between two taps does not make it
        // count as another one. Tapping section 2 twice and then section 0 gives ascending,
        // descending, ascending.
        fsortColumn = logical;
        gridData->horizontalHeader()->setSortIndicatorShown(true);
        // The indicator must be set before gridDataColumnSorted runs, which reads the sort
        // direction back from the header.
        gridData->horizontalHeader()->setSortIndicator(logical, fsortDesc ? Qt::DescendingOrder
                                                                          : Qt::AscendingOrder);
        gridDataColumnSorted(visual);
    });

    // The search edit keeps its own look only in the built-in style; a file style draws it.
    editSearch->setProperty("styleLookup", CurrentStyle() == TStyleType::transparent
                                                   ? QStringLiteral("searchedit")
                                                   : QString());
    // The default handler, replaced as a whole by SetOnKriteriaLoaded: with another handler the
    // search for a preset text starts only if that handler starts it. The virtual call happens
    // after construction, so an override of KriteriaLoaded is reached.
    FOnKriteriaLoaded = [this] {
        KriteriaLoaded();
    };
    VirtualTable1.Open();
}

TSucheFr::~TSucheFr() = default;

// Takes effect only when BindGrid binds the grid, so the columns must be set before that.
// FieldsCreated is the last chance, as it runs just ahead of the binding.
void TSucheFr::SetDesignedColumns(std::vector<TZoqColumn> columns)
{
    fdesignedColumns = std::move(columns);
}

void TSucheFr::Init(const QString &ASearchText)
{
    InitLayout();
    TabControl1->tabBar()->hide();
    // The text has to be in the edit before the criteria are requested, since KriteriaLoaded looks
    // there to decide whether to search.
    editSearch->setText(ASearchText);
    cmbKriterium->clear();
    // With a text given, the one-time focus counts as used up, so the edit does not take the focus
    // while the search for that text runs.
    FRunFocusOnceChecker = !ASearchText.isEmpty();
    LoadKriterium();
}

void TSucheFr::LoadKriterium()
{
    // The first function runs on the worker, the second receives its result and may touch widgets.
    // Without a list the combo box stays empty, and StartSearch then returns at once because
    // nothing is selected.
    Call<TKriteriumList>([this](int) { return GetKriteriumList(); },
                         [this](TKriteriumList *list) {
                             FKritData.clear();
                             cmbKriterium->clear();
                             SpeechKritIndex = -1;
                             if (list) {
                                 for (int i = 0; i < int(list->items.size()); ++i) {
                                     const TKriteriumNameUndId &item = list->items[size_t(i)];
                                     if (item.id == QLatin1String(kSpeechKriteriumID))
                                         SpeechKritIndex = i;
                                     // Ids and combo entries grow in step: each entry carries its
                                     // position in FKritData as data, which StartSearch uses to
                                     // get back from the selected name to the id.
                                     FKritData.append(item.id);
                                     cmbKriterium->addItem(item.name, i);
                                     if (i == 0)
                                         cmbKriterium->setCurrentIndex(0);
                                 }
                             }
                             // Called only after the combo box is filled and its first entry
                             // selected; a search started from the handler needs that selection.
                             if (FOnKriteriaLoaded)
                                 FOnKriteriaLoaded();
                             EditSearchFocusOnce();
                         },
                         QStringLiteral("GetKriteriumList ")
                                 + QLatin1String(metaObject()->className()));
}

void TSucheFr::KriteriaLoaded()
{
    if (!editSearch->text().isEmpty())
        StartSearch();
}

void TSucheFr::EditSearchFocusOnce()
{
    if (FRunFocusOnceChecker)
        return;
    FRunFocusOnceChecker = true;
    editSearch->setFocus();
}

void TSucheFr::StartSearch()
{
    if (cmbKriterium->currentIndex() < 0)
        return;
    FSearchText = editSearch->text();
    FSelKritID = FKritData.value(cmbKriterium->currentData().toInt());
    // The old rows go before the first new page is requested, because PageArrived adds rows to the
    // table and would otherwise mix two searches.
    EmptyVT(VirtualTable1);
    // The work reads its own copies: the next search may change the fields while it runs.
    const QString kritID = FSelKritID;
    const QString text = FSearchText;
    LoadComposedComponent(
            this, gridData,
            [this, kritID, text](int page) { return ComposeSearchPage(kritID, text, page); },
            QStringLiteral("Search ") + QLatin1String(metaObject()->className()),
            [this](MemTable &data) { PageArrived(data); });
}

// The returned work holds the criterion and text by value and takes the page number at the time it
// is called, so the unnamed page argument is not needed. It runs on a worker and must not read
// FSelKritID or FSearchText, which the next StartSearch overwrites.
TPageDemand TSucheFr::ComposeSearchPage(const QString &AKritID, const QString &ASearchText, int)
{
    return [this, AKritID, ASearchText](int page, bool &more) {
        return GetSearchResult(AKritID, ASearchText, page, more);
    };
}

// Puts one fetched page into the table behind the grid. A page without rows skips the fill and the
// binding, yet still reaches DoAfterResultSet, so a descendant can react to a search that found
// nothing.
void TSucheFr::PageArrived(MemTable &data)
{
    if (data.RecordCount() > 0) {
        data.First();
        // Painting is held back while fields, columns and rows change. It has to be switched on
        // again on the error path too, or the grid would stay frozen after a failed fill.
        gridData->setUpdatesEnabled(false);
        try {
            FillEx(gridData, VirtualTable1, data, nullptr, IgnoreFields(), [this](QObject *sender) {
                // The descendant sees the fields first, so that it can fit its columns to them.
                FieldsCreated(sender);
                BindGrid();
            });
        } catch (...) {
            gridData->setUpdatesEnabled(true);
            throw;
        }
        // Does nothing when the callback above has already bound the grid; it covers a fill that
        // did not run the callback.
        BindGrid();
        gridData->setUpdatesEnabled(true);
    }
    DoAfterResultSet();
}

// Binds the grid and gives it its columns once. For later pages the data source already matches,
// so columns the user has moved are not built anew.
void TSucheFr::BindGrid()
{
    if (gridData->DataSource() == &VirtualTable1)
        return;
    // The grid is bound once the table has the fields its columns show.
    gridData->SetDataSource(&VirtualTable1);
    if (fdesignedColumns.empty())
        CreateCols(gridData, VirtualTable1);
    else
        gridData->SetColumns(fdesignedColumns);
}

// Places both panels afresh for the width at the time of the call; a later resize has no effect
// until it is called again. One row needs a main form that reports a tablet and at least 700
// pixels: a tablet frame 699 wide gets two rows.
void TSucheFr::InitLayout()
{
    const int touch = Style::Metrics().touchTarget;
    auto *top = static_cast<QGridLayout *>(pnlTop->layout());
    top->removeWidget(pnlLeft);
    top->removeWidget(pnlRight);
    const bool tablet = NewLoginF && NewLoginF->IsTablet() && width() >= 700;
    if (tablet) {
        pnlTop->setFixedHeight(touch);
        pnlRight->setFixedWidth(touch);
        top->addWidget(pnlLeft, 0, 0);
        top->addWidget(pnlRight, 0, 1);
    } else {
        pnlTop->setFixedHeight(2 * touch);
        // Undoes the fixed width set in the constructor, which pinned minimum and maximum alike;
        // otherwise the right panel could not span its own row.
        pnlRight->setMinimumWidth(0);
        pnlRight->setMaximumWidth(QWIDGETSIZE_MAX);
        top->addWidget(pnlLeft, 0, 0);
        top->addWidget(pnlRight, 1, 0);
    }
}

void TSucheFr::btnSucheClick()
{
    editSearch->clearFocus();
    StartSearch();
}

void TSucheFr::editSearchKeyUp(int key)
{
    if (key != 13)
        return;
    editSearch->clearFocus();
    StartSearch();
}

// One switch for the whole grid: the column is not looked at, so a descendant allows or forbids
// sorting through FIsSortAllowed for all columns together.
bool TSucheFr::gridDataCanSortColumn(int) const
{
    return FIsSortAllowed;
}

void TSucheFr::gridDataColumnSorted(int ACol)
{
    // The column shown at position ACol: columns may have been moved, so the first column from
    // ACol on whose real place is ACol.
    int column = -1;
    for (int i = qMax(ACol, 0); i < gridData->ColumnCount() && column < 0; ++i)
        if (gridData->horizontalHeader()->visualIndex(
                    gridData->RealColumnByID(gridData->Column(i).ID))
            == ACol)
            column = i;
    // The loop only looks from ACol onwards, so a column moved to the right is found here. With A,
    // B, C shown as B, C, A, a tap on A has ACol 2: the loop checks only C, which stands at 1, and
    // the header then names section 0, which is A. A tap on B has ACol 0 and is found by the loop.
    if (column < 0)
        column = gridData->horizontalHeader()->logicalIndex(ACol);
    if (column < 0)
        return;
    try {
        SetSortKey(gridData->Column(column).ID,
                   gridData->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder);
    } catch (const std::exception &e) {
        // A column the service cannot sort by: the user is told, and no search starts.
        ExceptionHandling(e);
        return;
    }
    StartSearch();
}

void TSucheFr::ListView1ItemClick(QListWidgetItem *item)
{
    if (!item || item->text().isEmpty())
        return;
    // GetNextStr takes its terms from FSearchText, so the entry's text must be there before
    // HandleSpeechText splits it. StartSearch then sets FSearchText from the edit again; what the
    // entry contributes has to be in the descendant's fields by then.
    FSearchText = item->text();
    HandleSpeechText();
    ListView1->hide();
    StartSearch();
}

// Selects the speech criterion if the service offers one, otherwise keeps the current one. The
// base does not store the guess: ProcessVoiceInput must put it where the search reads it, such as
// the edit, before StartSearch runs.
void TSucheFr::srRecognition(const QString &Guess)
{
    if (SpeechKritIndex != -1)
        cmbKriterium->setCurrentIndex(SpeechKritIndex);
    ProcessVoiceInput(Guess);
    ListView1->hide();
    StartSearch();
}

void TSucheFr::srRecognitionEx(const QStringList &) {}

void TSucheFr::btnSpeechClick() {}

QString TSucheFr::GetNextStr()
{
    // The separators are tried in this order over the whole text, so a comma wins over an earlier
    // space: "red car, 2015" gives "red car" and leaves "2015", while "red car" gives "red" and
    // leaves "car". A text that begins with a separator yields an empty term although more
    // follows, so an empty result alone does not mark the end.
    for (const QString &separator :
         {QStringLiteral(", "), QStringLiteral(","), QStringLiteral(" ")}) {
        const qsizetype at = FSearchText.indexOf(separator);
        if (at >= 0) {
            const QString term = FSearchText.left(at);
            FSearchText = FSearchText.mid(at + separator.size());
            return term;
        }
    }
    // No separator left: the rest is the last term, and further calls return an empty string.
    const QString term = FSearchText;
    FSearchText.clear();
    return term;
}
