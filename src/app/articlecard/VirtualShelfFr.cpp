/*
 * Shows two list pages in a stack: the virtual shelves and the top articles of a chosen shelf.
 * Init and InitWithArtikel differ in the query they pass to LoadShelves and in whether a selection
 * handler is stored, and that handler decides what a click on a shelf does. Without it, the click
 * switches pages and starts a numbered load of the top articles. Going back or choosing again
 * raises the number, so answers to older loads are ignored. The visible page is the only record of
 * where the user is.
 */
#include "app/articlecard/VirtualShelfFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kShelfItemHeight = 66;

// The result object of both loads. The table inside may be null, which the receiving functions
// check before they read it.
struct TShelfTable
{
    std::unique_ptr<MemTable> table;
};

QListWidget *NewList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setWordWrap(true);
    // Shelf items with a date are taller than those without, so the view must not apply the first
    // item's size to the rest.
    list->setUniformItemSizes(false);
    return list;
}

QString ShelfText(const MemTable &t, const char *field)
{
    return t.FieldByName(QLatin1String(field)).AsString();
}

} // namespace

TVirtualShelfFr::TVirtualShelfFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two pages without a tab strip: the screen switches them itself.
    TabControl1 = new QStackedWidget(this);
    layout->addWidget(TabControl1);
    lvVirtShelves = NewList(TabControl1, QStringLiteral("lvVirtShelves"));
    lvTopArtikels = NewList(TabControl1, QStringLiteral("lvTopArtikels"));
    TabControl1->addWidget(lvVirtShelves);
    TabControl1->addWidget(lvTopArtikels);
    TabControl1->setCurrentWidget(lvVirtShelves);
    connect(lvVirtShelves, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lvVirtShelvesItemClick(item); });
    connect(lvTopArtikels, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lvTopArtikelsItemClick(item); });
}

void TVirtualShelfFr::Init()
{
    LoadShelves([] { return ClientModule2->GetCommonMethodsDMClient()->VirtualShelves(); });
}

void TVirtualShelfFr::InitWithArtikel(int artnr, TONVSSelected onSelected)
{
    // Stored before the load starts, so that the first click on a loaded shelf already finds the
    // handler.
    FOnVSSelected = std::move(onSelected);
    LoadShelves([artnr] {
        return ClientModule2->GetCommonMethodsDMClient()->VirtualShelvesWithArtikel(artnr);
    });
}

void TVirtualShelfFr::LoadShelves(std::function<std::unique_ptr<MemTable>()> query)
{
    // The first function fetches the table and captures no widget; the list is touched in the
    // second one, which receives the result.
    Call<TShelfTable>(
            [query = std::move(query)](int) {
                auto result = std::make_unique<TShelfTable>();
                result->table = query();
                return result;
            },
            [this](TShelfTable *result) {
                if (result->table)
                    FillItems(*result->table);
            },
            QStringLiteral("VirtualShelves ") + QLatin1String(metaObject()->className()));
}

void TVirtualShelfFr::FillItems(const MemTable &shelves)
{
    lvVirtShelves->clear();
    // Stepping through the rows moves the table's cursor, which a const table does not permit. The
    // values themselves are not changed here.
    MemTable &rows = const_cast<MemTable &>(shelves);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const MemField &datum = rows.FieldByName(QStringLiteral("datum"));
        // The order is fixed: line i is stored under kText1Role + i, so the date must stay fourth.
        const QStringList lines{ShelfText(rows, "bez"),
                                QStringLiteral("Art.-Nr.  ") + ShelfText(rows, "artnr"),
                                QStringLiteral("Art.-Bez. ") + ShelfText(rows, "fabrikat")
                                        + QLatin1Char(' ') + ShelfText(rows, "artbez"),
                                datum.IsNull() ? QString()
                                               : DayNumber::ToDate(datum.AsDateTime())
                                                         .toString(QStringLiteral("dd.MM.yyyy"))};
        auto *item = new QListWidgetItem(lvVirtShelves);
        item->setData(kTagRole, rows.FieldByName(QStringLiteral("virtualshelfnr")).AsInteger());
        // The roles receive all four lines, even an empty date, while the visible text below drops
        // it.
        for (int i = 0; i < lines.size(); ++i)
            item->setData(kText1Role + i, lines.at(i));
        // An empty date shows no fourth line.
        QStringList shown = lines;
        if (shown.last().isEmpty())
            shown.removeLast();
        item->setText(shown.join(QLatin1Char('\n')));
        // Three lines take 66 pixels; a date as the fourth line raises this to 80.
        item->setSizeHint(QSize(0, kShelfItemHeight + (shown.size() > 3 ? 14 : 0)));
    }
}

void TVirtualShelfFr::lvVirtShelvesItemClick(QListWidgetItem *item)
{
    if (!item)
        return;
    // Read first, because the item belongs to this screen's list and may be gone once the screen
    // closes.
    const int vsnr = item->data(kTagRole).toInt();
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->LastVirtualShelfNr = vsnr;
    if (FOnVSSelected) {
        // The picker's opener shows the article there; this screen is done.
        const TONVSSelected selected = FOnVSSelected;
        // Closing may destroy this screen together with its FOnVSSelected, hence the local copy of
        // the handler. From here on only locals may be used.
        Host().CloseFree();
        selected(vsnr);
        return;
    }
    // Emptied before the page is shown, so the articles of the previous shelf are not visible
    // while the new ones load.
    lvTopArtikels->clear();
    TabControl1->setCurrentWidget(lvTopArtikels);
    LoadTopArtikels(vsnr);
}

void TVirtualShelfFr::LoadTopArtikels(int vsnr)
{
    // The answer carries the number its load began with. If shelf A starts load 1 and shelf B load
    // 2, the answer for A finds 1 against 2 and is dropped.
    const quint64 load = ++fTopLoad;
    Call<TShelfTable>(
            [vsnr](int) {
                auto result = std::make_unique<TShelfTable>();
                result->table
                        = ClientModule2->GetCommonMethodsDMClient()->VirtualShelfTopArtikels(vsnr);
                return result;
            },
            [this, load](TShelfTable *result) {
                // A late answer for a shelf chosen earlier must not fill the list of this one.
                if (load != fTopLoad || !result->table)
                    return;
                lvTopArtikels->clear();
                MemTable &rows = *result->table;
                for (rows.First(); !rows.Eof(); rows.Next()) {
                    const QString text = ShelfText(rows, "fabrikat") + QLatin1Char(' ')
                                         + ShelfText(rows, "artbez");
                    auto *item = new QListWidgetItem(text, lvTopArtikels);
                    // The article number travels with the item, so a click can open the card
                    // without the table, which is not kept.
                    item->setData(kTagRole, rows.FieldByName(QStringLiteral("artnr")).AsInteger());
                    item->setData(kText1Role, text);
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                }
            },
            QStringLiteral("VirtualShelfTopArtikels ") + QLatin1String(metaObject()->className()));
}

void TVirtualShelfFr::lvTopArtikelsItemClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const int artnr = item->data(kTagRole).toInt();
    // The number is captured by value, so the start function does not depend on the clicked item
    // or on this screen.
    Host().Open<IArtikelDetailScreen>(
            kArtikelDetailScreen, [artnr](IArtikelDetailScreen &card) { card.LoadArtikel(artnr); });
}

bool TVirtualShelfFr::ShowsTopArtikels() const
{
    // Compares the page itself and not an index, so the order in which the pages were added does
    // not matter.
    return TabControl1->currentWidget() == lvTopArtikels;
}

void TVirtualShelfFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    if (ShowsTopArtikels()) {
        // Leaving the top articles drops what is still on its way for them.
        ++fTopLoad;
        TabControl1->setCurrentWidget(lvVirtShelves);
        // Tells the caller that the step back is done and the screen stays open.
        handled = true;
        closeMe = false;
        return;
    }
    // On the shelves page the step is left to the caller, and closeMe keeps the value it came
    // with.
    handled = false;
}
