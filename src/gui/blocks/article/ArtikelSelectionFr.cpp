/*
 * Keeps the picked articles twice, as bare numbers in FITems for those who take them over and as
 * display rows in frows, and rebuilds the list view from frows after a change. AddItem, ClearAll
 * and DeleteRow change both together and end in Render, which calls ItemsChanged so that the
 * buttons follow the selection. On the way out the numbers go to the caller's handler or to a
 * screen opened through Host(). Adding to a watch list instead goes through Call: one lambda sends
 * the articles, the other updates the shared cache and shows the confirmation.
 */
#include "gui/blocks/article/ArtikelSelectionFr.h"

#include "api/ClientModule2.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "gui/blocks/article/ArticleRows.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/ArtikelDSShared.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *Button(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    return b;
}

// The popover is in no layout and starts hidden, so resizeEvent has to place it and ShowPopover
// has to open it. The filled background keeps the list beneath from showing through.
QFrame *Popover(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

} // namespace

TArtikelSelectionFr::TArtikelSelectionFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The panel is narrow (200 px on every device): the taking over fills a row of its own,
    // the other four buttons share two rows, so that every label stays whole.
    auto *top = new QWidget(this);
    auto *buttons = new QGridLayout(top);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(4);
    btnUebernehmen = Button(QStringLiteral("Übernehmen"), top, "btnUebernehmen");
    btnVergleich = Button(QStringLiteral("Vergleichen"), top, "btnVergleich");
    btnAdd2Merklist = Button(QStringLiteral("Merkliste"), top, "btnAdd2Merklist");
    btnAlle = Button(QStringLiteral("Alle"), top, "btnAlle");
    btnKeine = Button(QStringLiteral("Keine"), top, "btnKeine");
    buttons->addWidget(btnUebernehmen, 0, 0, 1, 2);
    buttons->addWidget(btnVergleich, 1, 0);
    buttons->addWidget(btnAdd2Merklist, 1, 1);
    buttons->addWidget(btnAlle, 2, 0);
    buttons->addWidget(btnKeine, 2, 1);
    layout->addWidget(top);

    RConfirm = new QWidget(this);
    RConfirm->setObjectName(QStringLiteral("RConfirm"));
    auto *confirmRow = new QHBoxLayout(RConfirm);
    auto *confirmText = new QLabel(
            QStringLiteral("Artikel in die ausgewählte Merkliste hinzugefügt"), RConfirm);
    confirmText->setWordWrap(true);
    confirmRow->addWidget(confirmText);
    // A hidden widget takes no room in the layout, so the list moves down while the confirmation
    // shows and back up afterwards.
    RConfirm->hide();
    layout->addWidget(RConfirm);
    Timer1 = new QTimer(this);
    // A QTimer repeats by default, so the handler stops it. Starting it while it runs begins the
    // interval anew: a second addition 1,500 ms after the first keeps the text up until 3,500 ms.
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        RConfirm->hide();
    });

    ListView1 = new TMListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetItemAppearance(ArticleRows::Appearance());
    layout->addWidget(ListView1, 1);
    // The row index from the gesture can be used on frows directly, because Render adds the items
    // in the order of frows.
    ArticleRows::WatchRowGestures(ListView1, {}, [this](int row) { DeleteRow(row); });

    // The hand-on menu offers only the screens this program has.
    mvMenu = Popover(this, "mvMenu");
    auto *menu = new QVBoxLayout(mvMenu);
    btnAdd2Beleg = Button(QStringLiteral("Neuer Beleg"), mvMenu, "btnAdd2Beleg");
    btnAdd2Bestellung = Button(QStringLiteral("Neue Bestellung"), mvMenu, "btnAdd2Bestellung");
    btnAdd2PreisCheck = Button(QStringLiteral("Preischeck"), mvMenu, "btnAdd2PreisCheck");
    for (auto [button, name] : {std::pair{btnAdd2Beleg, kInvoiceScreen.ClassName()},
                                {btnAdd2Bestellung, kBestellungScreen.ClassName()},
                                {btnAdd2PreisCheck, kPreisCheckScreen.ClassName()}}) {
        menu->addWidget(button);
        ScreenEntries::Bind(button, name);
    }

    FMV = Popover(this, "FMV");
    auto *mv = new QVBoxLayout(FMV);
    mv->setContentsMargins(0, 0, 0, 0);
    FArtMerkListenFr = new TArtikelMerkListenFr(FMV);
    // The embedded frame reports just the number of the chosen list; AddToMerkliste then closes
    // the popover around it.
    FArtMerkListenFr->SetOnMerkListeSelected([this](int nr) { AddToMerkliste(nr); });
    mv->addWidget(FArtMerkListenFr);

    connect(btnVergleich, &QPushButton::clicked, this, [this] { CompareClicked(); });
    connect(btnUebernehmen, &QPushButton::clicked, this, [this] { TakeOverClicked(); });
    connect(btnAlle, &QPushButton::clicked, this, [this] {
        // This class doesn't know the search results, so it asks its owner for them; with no
        // handler set the tap does nothing.
        if (FOnAddAllArtikel)
            FOnAddAllArtikel(this);
    });
    connect(btnKeine, &QPushButton::clicked, this, [this] { ClearAll(); });
    // A second tap closes the popover without choosing a list.
    connect(btnAdd2Merklist, &QPushButton::clicked, this, [this] {
        const bool show = !FMV->isVisible();
        ShowPopover(FMV, show);
        // Init runs at each opening, not once in the constructor, so the lists on offer come from
        // a new load every time.
        if (show)
            FArtMerkListenFr->Init(TArtikelMerkListenFr::TMode::OnlyListen);
    });
    connect(btnAdd2Beleg, &QPushButton::clicked, this, [this] {
        ShowPopover(mvMenu, false);
        // FITems is copied into the lambda, so the new screen gets the selection as it was at the
        // tap, even if it changes before the lambda runs.
        Host().Open<IBelegScreen>(
                kInvoiceScreen, [sel = FITems](IBelegScreen &screen) { screen.InitArtikel(sel); });
    });
    connect(btnAdd2Bestellung, &QPushButton::clicked, this, [this] {
        ShowPopover(mvMenu, false);
        Host().Open<IArtikelListScreen>(
                kBestellungScreen,
                [sel = FITems](IArtikelListScreen &screen) { screen.InitArtikel(sel); });
    });
    connect(btnAdd2PreisCheck, &QPushButton::clicked, this, [this] {
        ShowPopover(mvMenu, false);
        Host().Open<IPreisCheckScreen>(
                kPreisCheckScreen,
                [sel = FITems](IPreisCheckScreen &screen) { screen.InitArtikel(sel); });
    });
    // Nothing is selected yet, so this disables the buttons that need an article without building
    // the list.
    ItemsChanged();
}

void TArtikelSelectionFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // The popovers hang below the top bar, over the list.
    const int top = btnVergleich->parentWidget()->geometry().bottom();
    // QRect::bottom() is y + height - 1: a bar 150 high at the top gives 149, so in a frame 600
    // high the area starts at 149 and is 451 high. FMV then leaves 8 px free at the sides and
    // below.
    const QRect area(0, top, width(), height() - top);
    FMV->setGeometry(area.adjusted(8, 0, -8, -8));
    mvMenu->setGeometry(QRect(area.right() - 260, top, 260, mvMenu->sizeHint().height()));
}

// Opening one popover doesn't close the other, so raise() also decides which of the two lies on
// top.
void TArtikelSelectionFr::ShowPopover(QFrame *popover, bool show)
{
    popover->setVisible(show);
    if (show)
        popover->raise();
}

void TArtikelSelectionFr::AddItem(int AArtNr, const QString &AArtBez, const QString &AFabrikat,
                                  const QString &ABrutto)
{
    // The number alone decides what is a duplicate: adding article 17 again with another price
    // keeps the first row unchanged.
    if (FITems.contains(AArtNr))
        return;
    FITems.append(AArtNr);
    frows.push_back({AArtNr, AArtBez, AFabrikat, ABrutto});
    Render();
}

void TArtikelSelectionFr::ClearAll()
{
    FITems.clear();
    frows.clear();
    Render();
}

void TArtikelSelectionFr::DeleteRow(int row)
{
    if (row < 0 || row >= int(frows.size()))
        return;
    // The number must be read before the row is erased; afterwards the index would point to the
    // next article or past the end. Removing one match is enough, since AddItem lets no number in
    // twice.
    FITems.removeOne(frows[size_t(row)].artnr);
    frows.erase(frows.begin() + row);
    Render();
}

void TArtikelSelectionFr::Render()
{
    ListView1->BeginUpdate();
    ListView1->ClearItems();
    for (const TRow &r : frows) {
        const int i = ListView1->AddItem();
        ListView1->SetItemData(i, QStringLiteral("Text"), r.artbez);
        ListView1->SetItemData(i, QStringLiteral("Detail"), r.fabrikat);
        ListView1->SetItemData(i, QStringLiteral("TextRight"), r.brutto);
        // These keys hold the values under their field names; except for the number, each is also
        // stored above for display.
        ListView1->SetItemData(i, QStringLiteral("artnr"), r.artnr);
        ListView1->SetItemData(i, QStringLiteral("artbez"), r.artbez);
        ListView1->SetItemData(i, QStringLiteral("fabrikat"), r.fabrikat);
        ListView1->SetItemData(i, QStringLiteral("brutto"), r.brutto);
    }
    ListView1->EndUpdate();
    ItemsChanged();
}

// btnUebernehmen stays enabled with nothing selected: it then hands over an empty list, or opens
// the menu with its buttons disabled.
void TArtikelSelectionFr::ItemsChanged()
{
    const bool any = !frows.empty();
    for (QPushButton *b :
         {btnVergleich, btnAdd2Beleg, btnAdd2Bestellung, btnAdd2Merklist, btnAdd2PreisCheck})
        b->setEnabled(any);
}

void TArtikelSelectionFr::CompareClicked()
{
    // Six articles pass; the seventh stops the comparison and leaves the selection as it is. The 6
    // in the message is written out, so it has to change together with kMaxCompared.
    if (FITems.size() > kMaxCompared) {
        Questions().ShowErrorMessage(
                QStringLiteral("Vergleich ist nur bis max. 6 Artikel möglich!"));
        return;
    }
    Host().Open<IProductCompareScreen>(
            kProductCompareScreen,
            [sel = FITems](IProductCompareScreen &screen) { screen.AddItems(sel); });
}

// The handler decides what the button means: with one set, the numbers go straight to the caller;
// without one, the button opens and closes the menu. The selection is kept in both cases.
void TArtikelSelectionFr::TakeOverClicked()
{
    if (FOnMultiArtikelSelected)
        FOnMultiArtikelSelected(FITems);
    else
        ShowPopover(mvMenu, !mvMenu->isVisible());
}

void TArtikelSelectionFr::AddToMerkliste(int ANr)
{
    ShowPopover(FMV, false);
    // Copied before the call, so the request and the later cache update work with the same
    // articles even if the user changes the selection meanwhile.
    std::vector<TMerkListArtikel> added;
    for (const TRow &r : frows)
        added.push_back({r.artnr, 1.0, r.artbez, r.fabrikat, r.brutto});
    Call<TVarObj>(
            [ANr, added](int) {
                // The list owns its items and lives until this lambda ends; the client method gets
                // only its address. The lambda captures values and not the frame, so it touches no
                // member.
                TMerklistenArtikelList list;
                for (const TMerkListArtikel &a : added) {
                    auto item = std::make_unique<TMerklistenArtikelItem>();
                    item->ArtNr = a.ArtNr;
                    item->Menge = a.Menge;
                    list.Values.push_back(std::move(item));
                }
                CurrentClientModule2().GetArtikelMethodsDMClient()->AddMultiArtikelToMerkliste(
                        ANr, &list);
                return std::make_unique<TVarObj>();
            },
            [this, ANr, added](TVarObj *) {
                // The shared cache changes only once the server has taken the articles.
                int index = -1;
                // There may be no settings store, and its cache may lack this list. The cache is
                // then left alone, but the confirmation still shows, because the server already
                // has the articles.
                if (ArtikelSettingsDM && ArtikelSettingsDM->MerkListen.TryGetListeIndex(ANr, index))
                    for (const TMerkListArtikel &a : added)
                        ArtikelSettingsDM->MerkListen.Listen[size_t(index)].AddArtikel(a);
                RConfirm->show();
                Timer1->start();
            },
            QStringLiteral("AddMultiArtikelToMerkliste"));
}
