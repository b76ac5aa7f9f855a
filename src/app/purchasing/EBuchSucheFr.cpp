/*
 * Turns the inputs of a list page and a filter page into paged searches of the purchase book and
 * shows the results as rows. Every search goes through StartSearch, which empties the list and
 * starts a loader: ComposeRequest copies the inputs on the GUI thread, FetchPage works on that
 * copy, and PageLoaded appends the records. Return in the text field, the date, the Meine switch
 * and the buttons search at once; filter and sort changes set FIsRefreshNeeded, which Refresh acts
 * on when the list is shown. FInitiatedExplicitely mutes the date and Meine handlers while
 * SearchTodayMine sets them.
 */
#include "app/purchasing/EBuchSucheFr.h"

#include "api/ClientModule2.h"
#include "api/SearchEinkaufBuchMethodsDMClient.h"
#include "app/purchasing/PurchasingStyle.h"
#include "framework/DayNumber.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/PagedLoader.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "shared/KriteriumAndSort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace BestellungRules;

namespace {

constexpr int kItemHeight = 80;
// On a tablet the book is a narrow column beside the document: the kind, number and date wrap
// onto a line of their own, so the staff member's name needs a third line of room.
constexpr int kItemHeightNarrowColumn = 98;

// A column the page does not have and a null value both give an empty text, so a record with gaps
// still makes a row.
QString Text(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The login form's answer comes first. Without that form the width of the whole window decides,
// not the frame's own, because on a tablet the frame is just a narrow column of a wide window.
bool IsWide(const QWidget *frame)
{
    if (NewLoginF)
        return NewLoginF->IsTablet();
    return frame->window()->width() >= IMainFormServices::kTabletMinWidth;
}

// The names Text, Detail and TextRight are the keys under which PageLoaded stores a row's texts,
// so they must be changed in both places. Detail starts 24 below the top and is 26 lower than the
// row, which leaves 2 free at the bottom: 24 + 54 = 78 of 80, or 24 + 72 = 96 of 98.
void SetRowAppearance(TMListView *lv, bool narrowColumn)
{
    auto look = std::make_unique<TListItemAppearance>(float(lv->width()));
    look->SetItemHeight(narrowColumn ? kItemHeightNarrowColumn : kItemHeight);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.width = -120;
    text.height = 22;
    text.offset = QPointF(6, 3);
    look->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.width = -12;
    detail.height = (narrowColumn ? kItemHeightNarrowColumn : kItemHeight) - 26;
    detail.offset = QPointF(6, 24);
    detail.isDetailText = true;
    detail.wordWrap = true;
    detail.textVerticalAlign = TItemAlign::Leading;
    detail.fontSize = float(Style::TextFont().pointSizeF() * 0.85);
    look->Add(detail);
    TListItemObject right;
    right.name = QStringLiteral("TextRight");
    right.align = TItemAlign::Trailing;
    right.width = 110;
    right.height = 22;
    right.offset = QPointF(-6, 3);
    right.textAlign = TItemAlign::Trailing;
    look->Add(right);
    lv->SetItemAppearance(std::move(look));
}

} // namespace

TEBuchSucheFr::TEBuchSucheFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    BuildLayout();
    // The value behind each kind is its position in EinkaufArten, which is what StartSearch reads
    // back into FArt; the order of that list is therefore part of the request.
    for (int i = 0; i < EinkaufArten().size(); ++i)
        CustSelArt->AddItem(EinkaufArten()[i], i);
    // The first kind is chosen before the handlers are attached, so this preselection does not
    // mark the list as needing a refresh.
    CustSelArt->SetSelectedIndex(0);
    CustSelArt->OnSelChanged = [this] {
        FilterChanged();
    };
    CustSelArt->OnSingleItemSelected = [this](int, const QVariant &, bool) {
        FilterChanged();
    };
    CustSelFil->SetMultiSelectionAllowed(true);
    // The picker needs no confirmation of its own here: a changed branch is flagged at once and
    // searched when the list page is shown.
    CustSelFil->btnOK->hide();
    CustSelFil->SetOnFilSelected([this] { FilterChanged(); });
    CustSelFil->Init();
    // These texts are also the lookup keys: lvSortItemClick passes the tapped item's text to
    // SortFieldOf, so a renamed label needs a matching entry there.
    for (const char *text : {"RechNr", "Name", "Summe", "Datum", "Lieferant"}) {
        auto *item = new QListWidgetItem(QLatin1String(text), lvSort);
        // Starting at descending makes the first tap come out ascending, because lvSortItemClick
        // flips the stored value.
        item->setData(Qt::UserRole, true); // "desc"
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
    Init();
}

TEBuchSucheFr::~TEBuchSucheFr() = default;

// Creates the widgets in their wide arrangement, with chkMeine and CKriterium in a row of their
// own. That matches the initial fwide = true; InitLayout moves the two only when the arrangement
// differs from fwide, so the two starting points must stay in step. The signals are connected
// last, after the date has its first value, so building the frame starts no search.
void TEBuchSucheFr::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    root->addWidget(TabControl1, 1);

    tabListe = new QWidget(TabControl1);
    tabListe->setObjectName(QStringLiteral("tabListe"));
    auto *liste = new QVBoxLayout(tabListe);
    liste->setContentsMargins(4, 4, 4, 0);
    frowSearch = new QHBoxLayout;
    editSearch = new QLineEdit(tabListe);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setPlaceholderText(QStringLiteral("Suchen"));
    editSearch->setClearButtonEnabled(true);
    editSearch->setMinimumHeight(Style::Metrics().touchTarget);
    frowSearch->addWidget(editSearch, 1);
    liste->addLayout(frowSearch);
    frowMeine = new QWidget(tabListe);
    frowMeineBox = new QHBoxLayout(frowMeine);
    frowMeineBox->setContentsMargins(0, 0, 0, 0);
    chkMeine = new TTouchSwitch(QStringLiteral("Meine"), frowMeine);
    chkMeine->setObjectName(QStringLiteral("chkMeine"));
    chkMeine->setMinimumHeight(Style::Metrics().touchTarget);
    CKriterium = new QComboBox(frowMeine);
    CKriterium->setObjectName(QStringLiteral("CKriterium"));
    CKriterium->setMinimumHeight(Style::Metrics().touchTarget);
    frowMeineBox->addWidget(chkMeine);
    frowMeineBox->addWidget(CKriterium, 1);
    liste->addWidget(frowMeine);
    frowButtons = new QHBoxLayout;
    btnToday = PurchasingStyle::NewButton(QStringLiteral("Heute"), QStringLiteral("btnToday"),
                                          tabListe);
    btnToday->setIcon(PurchasingStyle::Picture(QStringLiteral("calendar_1 48x48")));
    btnSuchen = PurchasingStyle::NewButton(QStringLiteral("Suchen"), QStringLiteral("btnSuchen"),
                                           tabListe);
    btnSuchen->setIcon(PurchasingStyle::Picture(QStringLiteral("binocular 48x48")));
    DateEdit1 = new QDateEdit(QDate::currentDate(), tabListe);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateEdit1->setMinimumHeight(Style::Metrics().touchTarget);
    frowButtons->addWidget(btnToday);
    frowButtons->addWidget(btnSuchen);
    frowButtons->addWidget(DateEdit1);
    liste->addLayout(frowButtons);
    ListView1 = new TMListView(tabListe);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetRowAppearance(ListView1, IsWide(this));
    liste->addWidget(ListView1, 1);
    TabControl1->addWidget(tabListe);

    tabFilter = new QWidget(TabControl1);
    tabFilter->setObjectName(QStringLiteral("tabFilter"));
    auto *filter = new QVBoxLayout(tabFilter);
    filter->setContentsMargins(0, 0, 0, 0);
    tcFilter = new QTabWidget(tabFilter);
    tcFilter->setObjectName(QStringLiteral("tcFilter"));
    CustSelArt = new TCustomSelFr(tcFilter);
    CustSelArt->setObjectName(QStringLiteral("CustSelArt"));
    tcFilter->addTab(CustSelArt, PurchasingStyle::Picture(QStringLiteral("folders2 48x48")),
                     QStringLiteral("Art"));
    CustSelFil = new TFilFirmCheckFr(tcFilter);
    CustSelFil->setObjectName(QStringLiteral("CustSelFil"));
    tcFilter->addTab(CustSelFil, PurchasingStyle::Picture(QStringLiteral("office_building2 48x48")),
                     QStringLiteral("Filiale"));
    lvSort = new QListWidget(tcFilter);
    lvSort->setObjectName(QStringLiteral("lvSort"));
    tcFilter->addTab(lvSort,
                     PurchasingStyle::Picture(QStringLiteral("spreadsheed_sort_ascending 48x48")),
                     QStringLiteral("Sortierung"));
    filter->addWidget(tcFilter);
    TabControl1->addWidget(tabFilter);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PnlTabs"));
    auto *barBox = new QHBoxLayout(bar);
    barBox->setContentsMargins(4, 2, 4, 2);
    btnListe = PurchasingStyle::NewButton(QStringLiteral("Liste"), QStringLiteral("btnListe"), bar);
    btnListe->setIcon(PurchasingStyle::Picture(QStringLiteral("list_style_numbered 48x48")));
    btnFilter = PurchasingStyle::NewButton(QStringLiteral("Filter"), QStringLiteral("btnFilter"),
                                           bar);
    btnFilter->setIcon(PurchasingStyle::Picture(QStringLiteral("filter_and_sort 48x48")));
    barBox->addWidget(btnListe, 1);
    barBox->addWidget(btnFilter, 1);
    root->addWidget(bar);

    connect(editSearch, &QLineEdit::returnPressed, this, &TEBuchSucheFr::StartSearch);
    connect(btnSuchen, &QPushButton::clicked, this, &TEBuchSucheFr::StartSearch);
    connect(btnToday, &QPushButton::clicked, this, &TEBuchSucheFr::btnTodayClick);
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] { DateEdit1Change(); });
    // SearchTodayMine switches this on itself and searches once at the end, so its own toggle must
    // not start a search here.
    connect(chkMeine, &QCheckBox::toggled, this, [this] {
        if (!FInitiatedExplicitely)
            StartSearch();
    });
    connect(ListView1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ListView1ItemClick(index.row()); });
    connect(btnListe, &QPushButton::clicked, this, &TEBuchSucheFr::ShowListPage);
    connect(btnFilter, &QPushButton::clicked, this, &TEBuchSucheFr::ShowFilterPage);
    connect(lvSort, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lvSortItemClick(lvSort->row(item)); });
}

// Can be called repeatedly: the layout is fitted each time, but the criteria are fetched only
// while the combo box is empty. The constructor already makes the first call, so the widgets must
// exist by then.
void TEBuchSucheFr::Init(const QString &searchText)
{
    InitLayout();
    if (CKriterium->count() == 0)
        LoadCriteria(searchText);
    else if (!searchText.isEmpty())
        StartSearch();
}

// Fetches the criteria in the background and fills the combo box when they arrive. Each call takes
// a new number from fkritLoad, and a reply whose number is no longer the latest is dropped. If
// Init runs again before load 1 has answered, load 2 starts, the reply to 1 is ignored and the box
// is filled once.
void TEBuchSucheFr::LoadCriteria(const QString &searchText)
{
    const quint64 load = ++fkritLoad;
    Call<TKriteriumList>(
            [](int) {
                return ClientModule2->GetSearchEinkaufBuchMethodsDMClient()->GetKriteriumList();
            },
            [this, load, searchText](TKriteriumList *list) {
                if (load != fkritLoad)
                    return;
                const QSignalBlocker block(CKriterium);
                CKriterium->clear();
                FKritData.clear();
                // Without a list the box stays empty, so the next Init tries the fetch again.
                if (list)
                    for (const TKriteriumNameUndId &k : list->items) {
                        // The entry carries its position in FKritData rather than the id itself;
                        // ComposeRequest uses it to look the id up. Box and list must therefore be
                        // cleared and filled together.
                        CKriterium->addItem(k.name, int(FKritData.size()));
                        FKritData << k.id;
                    }
                CKriterium->setCurrentIndex(FKritData.isEmpty() ? -1 : 0);
                if (!searchText.isEmpty())
                    StartSearch();
            },
            QStringLiteral("EBuch GetKriteriumList"));
}

// Runs on each resize as well as from Init. Moving the two inputs between rows happens only when
// the arrangement changes; the widths are set again each time from the current width, taken as at
// least 280 so that a frame not yet laid out gets usable sizes.
void TEBuchSucheFr::InitLayout()
{
    const bool wide = IsWide(this);
    const int w = qMax(TabControl1->width(), 280);
    if (wide != fwide) {
        // Removing a widget from a layout that does not hold it does nothing, so the loop need not
        // know which row the two are in.
        for (QBoxLayout *row :
             {static_cast<QBoxLayout *>(frowSearch), static_cast<QBoxLayout *>(frowMeineBox),
              static_cast<QBoxLayout *>(frowButtons)}) {
            row->removeWidget(chkMeine);
            row->removeWidget(CKriterium);
        }
        if (wide) {
            frowMeineBox->addWidget(chkMeine);
            frowMeineBox->addWidget(CKriterium, 1);
        } else {
            // Adding them to these rows also makes tabListe their parent. This has to happen
            // before frowMeine is hidden below, since a hidden parent would hide them too.
            frowSearch->addWidget(CKriterium);
            frowButtons->addWidget(chkMeine);
        }
        fwide = wide;
    }
    if (wide) {
        frowMeine->show();
        chkMeine->setFixedWidth(w / 3);
        // Together with the minimum of 0 this lifts the fixed width of the narrow arrangement, so
        // the stretch factor can size the box again.
        CKriterium->setFixedWidth(QWIDGETSIZE_MAX);
        CKriterium->setMinimumWidth(0);
        btnSuchen->setFixedWidth(w / 3 - 8);
        DateEdit1->setFixedWidth(w / 3);
    } else {
        frowMeine->hide();
        CKriterium->setFixedWidth(w / 2);
        // Four widgets with three gaps share this row, and the 8 is the list page's left and right
        // margin of 4 each. With w = 400 and a spacing of 6 that is (400 - 8 - 18) / 4 = 93.
        // btnToday gets no fixed width and takes what the rounding leaves over.
        const int quarter = (w - 8 - 3 * frowButtons->spacing()) / 4;
        btnSuchen->setFixedWidth(quarter);
        DateEdit1->setFixedWidth(quarter);
        chkMeine->setFixedWidth(quarter);
    }
}

void TEBuchSucheFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    InitLayout();
}

TEBuchRequest TEBuchSucheFr::ComposeRequest() const
{
    TEBuchRequest r;
    const int chosen = CKriterium->currentData().toInt();
    // With nothing selected, currentData is invalid and toInt gives 0, which looks like the first
    // entry. The index is tested for that reason, and the criterion id then stays empty.
    if (CKriterium->currentIndex() >= 0 && chosen >= 0 && chosen < FKritData.size())
        r.kriteriumid = FKritData[chosen];
    r.searchtext = editSearch->text();
    r.filialen = CustSelFil->GetFilialen();
    r.art = FArt;
    r.searchMine = chkMeine->isChecked();
    r.day = DateEdit1->date();
    r.orderby = FSortKey;
    return r;
}

// The kind is read from the picker here and not in ComposeRequest, so all pages of one result use
// the same kind even if another is tapped meanwhile. The refresh flag is cleared before loading
// begins; a filter change made while pages are still coming sets it again and is picked up by the
// next Refresh.
void TEBuchSucheFr::StartSearch()
{
    FArt = CustSelArt->SelectedValue().toInt();
    FIsRefreshNeeded = false;
    ListView1->ClearItems();
    if (editSearch->hasFocus())
        editSearch->clearFocus();
    LoadComposedComponent(
            this, ListView1,
            [this](int) -> TPageDemand {
                // Taken now, on the GUI thread; the worker reads only its copy.
                const TEBuchRequest request = ComposeRequest();
                // This inner function captures the request by value and not the frame, so no
                // widget is touched off the GUI thread.
                return [request](int page, bool &more) {
                    return FetchPage(request, page, more);
                };
            },
            QStringLiteral("searcheinkaufbuch"), [this](MemTable &page) { PageLoaded(page); });
}

// Appends one page behind the rows already shown; StartSearch is what empties the list. Record
// numbers run from 1, and SetRecNo must come before the fields are read, as they give the values
// of the current record.
void TEBuchSucheFr::PageLoaded(MemTable &page)
{
    ListView1->BeginUpdate();
    ListView1->ReserveItems(ListView1->ItemCount() + page.RecordCount());
    for (int r = 1; r <= page.RecordCount(); ++r) {
        page.SetRecNo(r);
        const MemField *datum = page.FindField(QStringLiteral("anl_dat"));
        const QString day = datum && !datum->IsNull()
                                    ? DayNumber::ToDate(datum->AsDateTime())
                                              .toString(QStringLiteral("dd.MM.yyyy"))
                                    : QString();
        const MemField *nr = page.FindField(QStringLiteral("rechnr"));
        const int rechnr = nr && !nr->IsNull() ? nr->AsInteger() : 0;
        const MemField *summe = page.FindField(QStringLiteral("summe"));
        const int item = ListView1->AddItem();
        // Kept as a number next to the visible texts, so that ListView1ItemClick need not take it
        // out of the detail line. A missing number is stored as 0.
        ListView1->SetItemData(item, QStringLiteral("nr"), rechnr);
        ListView1->SetItemData(item, QStringLiteral("Text"), Text(page, "lieferant"));
        // The first line reads kind - number - day, the second holds the name. Day and name go in
        // with one arg call, so a percent sign followed by a digit in one of them is not taken for
        // a placeholder of the other.
        ListView1->SetItemData(item, QStringLiteral("Detail"),
                               QStringLiteral("%1 - %2 - %3\r\n%4")
                                       .arg(Text(page, "art"))
                                       .arg(rechnr)
                                       .arg(day, Text(page, "name")));
        ListView1->SetItemData(item, QStringLiteral("TextRight"),
                               MoneyStr(summe && !summe->IsNull() ? summe->AsFloat() : 0));
    }
    ListView1->EndUpdate();
}

// An empty search text is what limits the request to the chosen day, so the text is cleared before
// searching. Clearing it from code does not start a search of its own.
void TEBuchSucheFr::DateEdit1Change()
{
    editSearch->clear();
    if (!FInitiatedExplicitely)
        StartSearch();
}

void TEBuchSucheFr::btnTodayClick()
{
    editSearch->clear();
    // Setting a date that is already shown emits no dateChanged, so in that case the search has to
    // be started directly.
    if (DateEdit1->date() != QDate::currentDate())
        DateEdit1->setDate(QDate::currentDate()); // its change starts the search
    else
        StartSearch();
}

// Switch and date report their changes at once, inside these calls. The flag keeps both handlers
// from searching, so the one StartSearch at the end sees all inputs in their final state instead
// of up to three searches following each other. It must be reset afterwards, or later changes by
// the user would no longer search.
void TEBuchSucheFr::SearchTodayMine()
{
    FInitiatedExplicitely = true;
    editSearch->clear();
    if (CKriterium->count() > 0)
        CKriterium->setCurrentIndex(0);
    chkMeine->setChecked(true);
    if (DateEdit1->date() != QDate::currentDate())
        DateEdit1->setDate(QDate::currentDate());
    StartSearch();
    FInitiatedExplicitely = false;
}

void TEBuchSucheFr::Refresh()
{
    if (FIsRefreshNeeded)
        StartSearch();
}

void TEBuchSucheFr::ShowListPage()
{
    TabControl1->setCurrentWidget(tabListe);
    editSearch->setFocus();
    Refresh();
}

void TEBuchSucheFr::ShowFilterPage()
{
    TabControl1->setCurrentWidget(tabFilter);
}

// One field at a time sorts the list. The tapped item's direction is read before all items are
// reset to descending without an icon, so its flip survives the reset while a field left and
// tapped again later begins ascending. For example, Name, Name, Datum, Name gives ascending,
// descending, ascending, ascending. The search itself waits for ShowListPage.
void TEBuchSucheFr::lvSortItemClick(int index)
{
    QListWidgetItem *chosen = lvSort->item(index);
    if (!chosen)
        return;
    FIsRefreshNeeded = true;
    const bool wasDesc = chosen->data(Qt::UserRole).toBool();
    for (int i = 0; i < lvSort->count(); ++i) {
        lvSort->item(i)->setData(Qt::UserRole, true);
        lvSort->item(i)->setIcon(QIcon());
    }
    // The first tap on a field sorts ascending, each further tap flips the direction.
    const bool desc = !wasDesc;
    chosen->setData(Qt::UserRole, desc);
    chosen->setIcon(PurchasingStyle::Picture(desc ? QStringLiteral("arrow_down 32x32")
                                                  : QStringLiteral("arrow_up 32x32")));
    // Cleared before the lookup, so an unknown text leaves no sort field rather than the previous
    // one.
    FSortKey.clear();
    const auto field = SortFieldOf(chosen->text());
    if (!field) {
        // Reported, not thrown: the tap arrives through the event loop.
        ShowError(QStringLiteral("Sort type %1 is not implemented!").arg(chosen->text()));
        return;
    }
    FSortKey.emplace_back(*field, desc);
}

// The list's special last item is no document row and carries no number from PageLoaded, so a tap
// on it raises no event.
void TEBuchSucheFr::ListView1ItemClick(int index)
{
    if (index < 0 || index >= ListView1->ItemCount() || ListView1->IsSpecialLastItem(index))
        return;
    if (FOnEBuchItemClicked)
        FOnEBuchItemClicked(ListView1->ItemData(index, QStringLiteral("nr")).toInt());
}
