/*
 * Runs a paged project search and shows its matches as a scrolling list on a tab page added to the
 * base search screen. Init starts the first search once the criteria are loaded. StartSearch fixes
 * criterion and text, empties VirtualTable1 and hands a fetch and an arrival callback to
 * LoadComponent. Each fetched page passes through PageArrived, which copies it into VirtualTable1
 * and then builds list items from the copied rows. A tap reads the project number back from the
 * item, so the table is not needed for it.
 */
#include "app/customers/ProjektSucheFr.h"

#include "api/ClientModule2.h"
#include "api/SearchProjektMethodsDMClient.h"
#include "framework/DayNumber.h"
#include "framework/TableUtils.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/PagedLoader.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "platform/VirtualTableFunctions.h"
#include "shared/KriteriumAndSort.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Holds the three text lines of NewProjektList: the last starts at 42 and is 20 high, so it ends
// at 62.
constexpr int kProjektItemHeight = 64;

// The object names given here are the keys under which PageArrived stores an item's texts; a name
// changed on one side only leaves that line without its text.
TMListView *NewProjektList(QWidget *owner)
{
    auto *list = new TMListView(owner);
    list->setObjectName(QStringLiteral("lvProjekte"));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    auto look = std::make_unique<TListItemAppearance>();
    look->SetItemHeight(kProjektItemHeight);
    const auto object = [](const char *name, QPointF at, float width, bool detail) {
        TListItemObject o;
        o.name = QLatin1String(name);
        o.offset = at;
        o.width = width;
        o.height = 20;
        o.isDetailText = detail;
        if (detail)
            o.fontSize = 10;
        return o;
    };
    look->Add(object("Bez", QPointF(10, 4), -10, false));
    look->Add(object("Kunde", QPointF(10, 24), -10, true));
    look->Add(object("VonBis", QPointF(10, 42), -10, true));
    list->SetItemAppearance(std::move(look));
    return list;
}

// An unset value would convert to 0 here, so VonBis checks for null before it calls this.
QString Stamp(const QVariant &day)
{
    return DayNumber::ToDateTime(day.toDouble()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

// With both days unset the result is empty; with only the end set it still begins with " - ",
// which tells an open start from an open end.
QString TProjektSucheFr::VonBis(const QVariant &startdatum, const QVariant &endedatum)
{
    QString text = startdatum.isValid() && !startdatum.isNull() ? Stamp(startdatum) : QString();
    if (endedatum.isValid() && !endedatum.isNull())
        text += QStringLiteral(" - ") + Stamp(endedatum);
    return text;
}

TProjektSucheFr::TProjektSucheFr(QWidget *owner)
    : TSucheFr(owner)
{
    setObjectName(QStringLiteral("ProjektSucheFr"));
    // The list page is the one shown; the grid page stays as the base keeps it.
    auto *page = new QWidget(TabControl1);
    page->setObjectName(QStringLiteral("List"));
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    lvProjekte = NewProjektList(page);
    box->addWidget(lvProjekte);
    TabControl1->addTab(page, QStringLiteral("List"));
    TabControl1->setCurrentWidget(page);
    // Without tabs the user cannot switch to the grid page, so the list stays in front.
    TabControl1->tabBar()->hide();
    connect(lvProjekte, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ItemClick(index.row()); });
}

void TProjektSucheFr::Init(const QString &searchtext)
{
    // The search runs as soon as the criteria are there, with the first one.
    SetOnKriteriaLoaded([this] { StartSearch(); });
    // The base runs last, so that the handler is in place by the time the criteria arrive.
    TSucheFr::Init(searchtext);
}

std::unique_ptr<TKriteriumList> TProjektSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchProjektMethodsDMClient()->GetKriteriumList();
}

std::unique_ptr<MemTable> TProjektSucheFr::GetSearchResult(const QString &AKritID,
                                                           const QString &ASearchText, int APage,
                                                           bool &AMoreRes)
{
    return ClientModule2->GetSearchProjektMethodsDMClient()->Search(AKritID, ASearchText,
                                                                    kPageLength, APage, AMoreRes);
}

void TProjektSucheFr::StartSearch()
{
    // No criterion is selected as long as the box is empty, and there is nothing to search by.
    if (cmbKriterium->currentIndex() < 0)
        return;
    FSearchText = editSearch->text();
    FSelKritID = FKritData.value(cmbKriterium->currentData().toInt());
    // The table has to be empty before the first page comes, because PageArrived takes its row
    // count as the place to append at.
    EmptyVT(VirtualTable1);
    // The fetch callback gets its own copies, so pages loaded later by scrolling still belong to
    // this search, even if the user has changed the text or criterion meanwhile.
    const QString kritID = FSelKritID;
    const QString text = FSearchText;
    LoadComponent(
            lvProjekte,
            [this, kritID, text](int page, bool &more) {
                return GetSearchResult(kritID, text, page, more);
            },
            [this](MemTable &page) { PageArrived(page); },
            QStringLiteral("Search TProjektSucheFr"));
}

void TProjektSucheFr::PageArrived(MemTable &page)
{
    if (page.RecordCount() == 0)
        return;
    // Each page adds its rows to those before: the list grows as it is scrolled, and only the
    // new rows are appended to it.
    const int first = VirtualTable1.Active() ? VirtualTable1.RecordCount() : 0;
    page.First();
    // The first page also brings the field structure; later pages only add rows to it.
    if (first == 0)
        CopyStructureAndRecordsToVirtualTable(page, VirtualTable1);
    else
        CopyRecords(page, VirtualTable1);
    lvProjekte->BeginUpdate();
    // Record numbers count from 1: with 200 rows already there, the new ones start at record 201.
    VirtualTable1.SetRecNo(first + 1);
    while (!VirtualTable1.Eof()) {
        const auto value = [this](const char *field) {
            // A field the result lacks gives an empty variant, which becomes an empty text, the
            // number 0 or an unset day.
            const MemField *f = VirtualTable1.FindField(QLatin1String(field));
            return f ? f->AsVariant() : QVariant();
        };
        const int index = lvProjekte->AddItem(TItemPurpose::None, value("Bez").toString());
        lvProjekte->SetItemData(index, QStringLiteral("Bez"), value("Bez").toString());
        // No line of the item shows "Nr"; it is kept for ItemClick.
        lvProjekte->SetItemData(index, QStringLiteral("Nr"), value("Nr").toInt());
        lvProjekte->SetItemData(index, QStringLiteral("Kunde"), value("kunde").toString());
        lvProjekte->SetItemData(index, QStringLiteral("VonBis"),
                                VonBis(value("Startdatum"), value("Endedatum")));
        VirtualTable1.Next();
    }
    lvProjekte->EndUpdate();
}

void TProjektSucheFr::ItemClick(int index)
{
    // The list may end in a special item that stands for no project, so a tap on it must not read
    // a number.
    if (index < 0 || index >= lvProjekte->ItemCount() || lvProjekte->IsSpecialLastItem(index))
        return;
    const int nr = lvProjekte->ItemData(index, QStringLiteral("Nr")).toInt();
    // As a picker the screen only reports the number and opens no record, whether or not the
    // detail screen is offered.
    if (FOnSelected) {
        FOnSelected(nr);
        return;
    }
    if (!ScreenEntries::Offered(kProjektDetailScreen))
        return;
    Host().Open<IProjektDetailScreen>(kProjektDetailScreen,
                                      [nr](IProjektDetailScreen &record) { record.Init(nr); });
}

void TProjektSucheFr::PlusClicked()
{
    if (!ScreenEntries::Offered(kProjektDetailScreen))
        return;
    // The number 0 asks the detail screen for a new project.
    Host().Open<IProjektDetailScreen>(kProjektDetailScreen,
                                      [](IProjektDetailScreen &record) { record.Init(0); });
}
