// The project record's links page: the linked sales documents, filtered by kind, sort order,
// days and "Meine", and the linked customers; adding, saving and removing links.

#include "app/customers/ProjektDetailFr.h"

#include "api/ClientModule2.h"
#include "api/ProjekteMethodsDMClient.h"
#include "app/customers/ProjektLinkRules.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/BaseTypes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Holds the name line and the detail lines of a document: BelegAppearance places the detail at 28
// with a height of 42, so it ends at 70. Changing one of these numbers means checking the others.
constexpr int kBelegItemHeight = 72;
// One of the three lines of a customer item; KundeAppearance makes the item 3 * 22 + 8 = 74 high
// and starts its first line at 4.
constexpr int kKundeLineHeight = 22;
// The name of the arrow a sort caption shows, empty for none.
constexpr int kArrowRole = Qt::UserRole + 1;

// An empty result for calls whose server method gives nothing back that is used here. Call hands
// its answer over as an object, so the work returns one of these to report that it got through.
struct TLinkDone
{
};

// Called inside the work of each server call, so the client is asked for when the work runs and
// not when the call is set up.
TProjekteMethodsDMClient *LinkProjekte()
{
    return ClientModule2->GetProjekteMethodsDMClient();
}

// Without the picture module the result is an empty pixmap, so a list item or a sort caption just
// shows no picture.
QPixmap LinkPicture(const QString &name)
{
    return SourcesDM ? SourcesDM->GetSourceBitmap(name) : QPixmap();
}

// The returned pointer owns the array. SaveVerlinkung captures it in the work, which keeps the
// array alive until the server call has read it.
std::shared_ptr<TIntegerArray> LinkArray(const QList<int> &values)
{
    return std::shared_ptr<TIntegerArray>(
            TIntegerArray::CreateFrom(std::vector<qint32>(values.cbegin(), values.cend())));
}

// Keeps the loaded order and appends the added numbers that are not there yet: loaded 5, 7 and
// added 7, 9 give 5, 7, 9. A number is thus not sent twice because it is both loaded and pending.
QList<int> Joined(const QList<int> &loaded, const QList<int> &added)
{
    QList<int> all = loaded;
    for (int nr : added)
        if (!all.contains(nr))
            all.append(nr);
    return all;
}

// The numbers of the rows now shown, read from the "nr" that AddBelegItem and AddKundeItem store.
// Because of the filters this can be fewer documents than are linked, so it serves to spot
// duplicates and not to build what a save sends.
QList<int> ItemNrs(TMListView *list)
{
    QList<int> nrs;
    for (int i = 0; i < list->ItemCount(); ++i)
        nrs << list->ItemData(i, QStringLiteral("nr")).toInt();
    return nrs;
}

// A document: the state flag at the left, the name with the detail's two lines beside it, the
// total and the paid dot at the right.
std::unique_ptr<TListItemAppearance> BelegAppearance()
{
    // The object names given here are the keys AddBelegItem fills; renaming one on one side leaves
    // that part of the item blank.
    auto look = std::make_unique<TListItemAppearance>();
    look->SetItemHeight(kBelegItemHeight);
    TListItemObject image;
    image.name = QStringLiteral("Image");
    image.kind = TItemObjectKind::Image;
    image.width = 28;
    image.height = 28;
    image.verticalAlign = TItemAlign::Center;
    image.offset = QPointF(4, 0);
    look->Add(image);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    // The 130 leaves room for the total at the right, which takes 120 and an inset of 8.
    text.width = -130;
    text.height = 24;
    // The picture ends at 4 + 28 = 32, so the texts begin 6 further right at 38.
    text.offset = QPointF(38, 4);
    look->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.width = -40;
    detail.height = 42;
    // Starts where the name line ends, 4 + 24 = 28.
    detail.offset = QPointF(38, 28);
    detail.isDetailText = true;
    detail.wordWrap = true;
    detail.textVerticalAlign = TItemAlign::Leading;
    detail.fontSize = float(Style::TextFont().pointSizeF() * 0.85);
    look->Add(detail);
    TListItemObject right;
    right.name = QStringLiteral("TextRight");
    right.align = TItemAlign::Trailing;
    right.width = 120;
    right.height = 24;
    right.offset = QPointF(-8, 4);
    right.textAlign = TItemAlign::Trailing;
    look->Add(right);
    TListItemObject middle;
    middle.name = QStringLiteral("ImageMiddle");
    middle.kind = TItemObjectKind::Image;
    middle.align = TItemAlign::Trailing;
    middle.width = 18;
    middle.height = 18;
    // Puts the mark below the total, which ends at 28; the mark reaches from 40 to 58.
    middle.offset = QPointF(-12, 40);
    look->Add(middle);
    return look;
}

// A customer: three columns of three lines; the second and the third in the detail colour.
std::unique_ptr<TListItemAppearance> KundeAppearance(int listWidth)
{
    // The columns depend on the list's width, so eventFilter builds a new appearance whenever the
    // customer list's viewport is resized.
    const ProjektLinkRules::TKundeColumns columns = ProjektLinkRules::KundeColumns(listWidth);
    auto look = std::make_unique<TListItemAppearance>(float(listWidth));
    look->SetItemHeight(3 * kKundeLineHeight + 8);
    const int xs[] = {0, columns.secondX, columns.thirdX};
    const int widths[]
            = {columns.width, columns.width, ProjektLinkRules::TKundeColumns::kThirdWidth};
    // Runs down the columns: i / 3 is the column and i % 3 the line. For i = 4 that is the second
    // column's second line, named Text5, at x = secondX + 6 and y = 4 + 22 = 26.
    for (int i = 0; i < 9; ++i) {
        TListItemObject o;
        o.name = QStringLiteral("Text%1").arg(i + 1);
        o.offset = QPointF(xs[i / 3] + 6, 4 + (i % 3) * kKundeLineHeight);
        // A column narrower than 8, as can happen before the list has its real size, gets the
        // width 0 instead of a negative one.
        o.width = float(qMax(0, widths[i / 3] - 8));
        o.height = kKundeLineHeight;
        o.isDetailText = i >= 3;
        // The phone numbers share the narrow third column.
        const double scale = i >= 6 ? 0.7 : i % 3 != 0 || i >= 3 ? 0.85 : 1.0;
        // Text1 has the full font size, Text2 to Text6 have 0.85 of it and Text7 to Text9 have
        // 0.7.
        o.fontSize = float(Style::TextFont().pointSizeF() * scale);
        look->Add(o);
    }
    return look;
}

// Used both for the rows a load brings and for a document just picked in the search, so both look
// alike. The "nr" stored here is what a tap, a removal and the duplicate check read back.
void AddBelegItem(TMListView *list, const ProjektLinkRules::TBelegLook &look)
{
    const int item = list->AddItem(TItemPurpose::None, look.text);
    list->SetItemData(item, QStringLiteral("nr"), look.nr);
    list->SetItemData(item, QStringLiteral("Text"), look.text);
    list->SetItemData(item, QStringLiteral("TextRight"), TVelkoraFr::MoneyStr(look.summe));
    list->SetItemData(item, QStringLiteral("Detail"), look.detail);
    // The names stay beside the pictures, for whoever asks which mark an item shows.
    for (const auto &[object, name] :
         {std::pair{QStringLiteral("Image"), look.image},
          std::pair{QStringLiteral("ImageMiddle"), look.imageMiddle}}) {
        // An empty name means the document has no such mark: the object is hidden and the loop
        // goes on without setting a picture.
        list->SetItemObjectVisible(item, object, !name.isEmpty());
        if (name.isEmpty())
            continue;
        list->SetItemData(item, object, LinkPicture(name));
        list->SetItemData(item, object + QStringLiteral("#name"), name);
    }
}

// The first entry of texts goes to Text1, the second to Text2 and so on, matching the names in
// KundeAppearance. A shorter list is fine: KundeLinked passes just the name, and the other places
// stay unfilled until the customers are loaded again.
void AddKundeItem(TMListView *list, int nr, const QStringList &texts)
{
    const int item = list->AddItem(TItemPurpose::None, texts.value(0));
    list->SetItemData(item, QStringLiteral("nr"), nr);
    for (int i = 0; i < texts.size(); ++i)
        list->SetItemData(item, QStringLiteral("Text%1").arg(i + 1), texts[i]);
}

// The tab's own controls: the documents' option bar, and "Neue Verlinkung" through the search
// of the tab shown (without it there is nothing to add).
void ShowTabControls(TProjektDetailFr &record, bool belege)
{
    // Runs on each change of tab, and also from LoadBelege when it changes the tab with the
    // signals blocked.
    record.rectVerlinkBelegOptions->setVisible(belege);
    if (belege)
        ScreenEntries::Bind(record.btnNeueVerlinkung, kRechSucheScreen);
    else
        ScreenEntries::Bind(record.btnNeueVerlinkung, kKundenSucheScreen);
}

QDateEdit *NewDate(QWidget *owner, const char *name)
{
    // Starts at today. BuildVerlinkungen connects the change signal later, so setting this first
    // value starts no load.
    auto *date = new QDateEdit(QDate::currentDate(), owner);
    date->setObjectName(QLatin1String(name));
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setCalendarPopup(true);
    date->setMinimumHeight(Style::Metrics().touchTarget);
    return date;
}

} // namespace

// Needs tcMain to exist. It creates the controls and gives them their first values before it
// connects the signals, so that building the page does not set off loads or reach a list that is
// not made yet.
void TProjektDetailFr::BuildVerlinkungen()
{
    const int touch = Style::Metrics().touchTarget;
    tiVerlinkungen = new QWidget(tcMain);
    tiVerlinkungen->setObjectName(QStringLiteral("tiVerlinkungen"));
    auto *v = new QVBoxLayout(tiVerlinkungen);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *bar = new QWidget(tiVerlinkungen);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 2, 8, 2);
    btnSaveVerlinkung = new QPushButton(QStringLiteral("Speichern"), bar);
    btnSaveVerlinkung->setObjectName(QStringLiteral("btnSaveVerlinkung"));
    btnNeueVerlinkung = new QPushButton(QStringLiteral("Neue Verlinkung"), bar);
    btnNeueVerlinkung->setObjectName(QStringLiteral("btnNeueVerlinkung"));
    btnVerlinkungEntfernen = new QPushButton(QStringLiteral("Verlinkung entfernen"), bar);
    btnVerlinkungEntfernen->setObjectName(QStringLiteral("btnVerlinkungEntfernen"));
    h->addStretch(1);
    for (QPushButton *b : {btnSaveVerlinkung, btnNeueVerlinkung, btnVerlinkungEntfernen}) {
        b->setMinimumHeight(touch);
        h->addWidget(b);
    }
    // Stays hidden until ShowSaveVerlinkung finds links that wait to be saved.
    btnSaveVerlinkung->hide();
    v->addWidget(bar);

    tcVerlinkungen = new QTabWidget(tiVerlinkungen);
    tcVerlinkungen->setObjectName(QStringLiteral("tcVerlinkungen"));
    tcVerlinkungen->setTabPosition(QTabWidget::South);
    tcVerlinkungen->tabBar()->setExpanding(true);
    // Tabs a finger can hit, each half as wide as a phone.
    tcVerlinkungen->tabBar()->setStyleSheet(
            QStringLiteral("QTabBar::tab { min-height: %1px; min-width: %2px; }")
                    .arg(touch)
                    .arg(3 * touch));
    v->addWidget(tcVerlinkungen, 1);

    tiBeleg = new QWidget(tcVerlinkungen);
    tiBeleg->setObjectName(QStringLiteral("tiBeleg"));
    auto *bv = new QVBoxLayout(tiBeleg);
    bv->setContentsMargins(0, 0, 0, 0);
    tcBeleg = new QStackedWidget(tiBeleg);
    tcBeleg->setObjectName(QStringLiteral("tcBeleg"));
    bv->addWidget(tcBeleg);

    tiBelegList = new QWidget(tcBeleg);
    tiBelegList->setObjectName(QStringLiteral("tiBelegList"));
    auto *lv = new QVBoxLayout(tiBelegList);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    // Also sets btnBelegArt, btnSort, chkBelegMeine, dateVon and dateBis, which the connects
    // further down use.
    rectVerlinkBelegOptions = BuildBelegOptions(tiBelegList);
    lv->addWidget(rectVerlinkBelegOptions);
    lvBeleg = new TMListView(tiBelegList);
    lvBeleg->setObjectName(QStringLiteral("lvBeleg"));
    lvBeleg->SetItemAppearance(BelegAppearance());
    lv->addWidget(lvBeleg, 1);
    tcBeleg->addWidget(tiBelegList);

    tiBelegArt = new QWidget(tcBeleg);
    tiBelegArt->setObjectName(QStringLiteral("tiBelegArt"));
    auto *av = new QVBoxLayout(tiBelegArt);
    av->setContentsMargins(0, 0, 0, 0);
    CustSelArt = new TCustomSelFr(tiBelegArt);
    CustSelArt->setObjectName(QStringLiteral("CustSelArt"));
    CustSelArt->SetIsSearchVisible(false);
    CustSelArt->GridPanelLayout1->hide();
    const QStringList arten = ProjektLinkRules::BelegArtNames();
    // The value stored with each entry is its position in BelegArtNames. LoadBelege uses that same
    // number for the button's caption and as the kind sent to the server, so the order of the
    // names matters.
    for (int i = 0; i < arten.size(); ++i)
        CustSelArt->AddItem(arten[i], i);
    CustSelArt->SetSelectedIndex(0);
    av->addWidget(CustSelArt);
    tcBeleg->addWidget(tiBelegArt);

    tiBelegSort = new QWidget(tcBeleg);
    tiBelegSort->setObjectName(QStringLiteral("tiBelegSort"));
    auto *sv = new QVBoxLayout(tiBelegSort);
    sv->setContentsMargins(0, 0, 0, 0);
    lvSort = new QListWidget(tiBelegSort);
    lvSort->setObjectName(QStringLiteral("lvSort"));
    lvSort->setIconSize(QSize(24, 24));
    for (const QString &caption : ProjektLinkRules::SortCaptions()) {
        auto *entry = new QListWidgetItem(caption, lvSort);
        // Each caption starts as if sorted descending, so that its first tap sorts ascending.
        entry->setData(Qt::UserRole, true);
        // Sets just the height, to one a finger can hit; the 0 asks for no width of its own.
        entry->setSizeHint(QSize(0, touch));
    }
    sv->addWidget(lvSort, 1);
    btnSortOK = new QPushButton(QStringLiteral("OK"), tiBelegSort);
    btnSortOK->setObjectName(QStringLiteral("btnSortOK"));
    btnSortOK->setMinimumHeight(touch);
    sv->addWidget(btnSortOK);
    tcBeleg->addWidget(tiBelegSort);
    tcVerlinkungen->addTab(tiBeleg, QStringLiteral("Beleg"));

    tiKunde = new QWidget(tcVerlinkungen);
    tiKunde->setObjectName(QStringLiteral("tiKunde"));
    auto *kv = new QVBoxLayout(tiKunde);
    kv->setContentsMargins(0, 0, 0, 0);
    lvKunde = new TMListView(tiKunde);
    lvKunde->setObjectName(QStringLiteral("lvKunde"));
    // The width is not known yet. The first resize of the viewport, caught by eventFilter,
    // replaces this appearance with one of the right widths.
    lvKunde->SetItemAppearance(KundeAppearance(0));
    kv->addWidget(lvKunde, 1);
    tcVerlinkungen->addTab(tiKunde, QStringLiteral("Kunde"));
    tcMain->addWidget(tiVerlinkungen);

    // A tap opens a record only on the list's right quarter: the press tells where it landed,
    // and the viewport's size tells the customer columns their widths.
    for (TMListView *list : {lvBeleg, lvKunde}) {
        // Presses and resizes of an item view arrive at its viewport, so a filter on the list
        // itself would miss them.
        list->viewport()->installEventFilter(this);
        // The clicked signal carries the row but no position. It comes after the press, so fPressX
        // already holds where this tap landed.
        connect(list, &QAbstractItemView::clicked, this,
                [this, list](const QModelIndex &index) { LinkTapped(list, index.row(), fPressX); });
    }
    // Connected after both tabs were added, because adding the first tab to an empty QTabWidget
    // already changes the current one, at a time when lvKunde does not exist.
    connect(tcVerlinkungen, &QTabWidget::currentChanged, this,
            &TProjektDetailFr::VerlinkungTabChanged);
    connect(btnSaveVerlinkung, &QPushButton::clicked, this, &TProjektDetailFr::SaveVerlinkung);
    connect(btnNeueVerlinkung, &QPushButton::clicked, this, &TProjektDetailFr::NeueVerlinkung);
    connect(btnVerlinkungEntfernen, &QPushButton::clicked, this,
            &TProjektDetailFr::RemoveVerlinkung);
    connect(btnBelegArt, &QPushButton::clicked, this,
            [this] { tcBeleg->setCurrentWidget(tiBelegArt); });
    connect(btnSort, &QPushButton::clicked, this,
            [this] { tcBeleg->setCurrentWidget(tiBelegSort); });
    // Picking a kind loads at once, and LoadBelege also turns back from the kind page to the list.
    // The sort page differs: a tap there just sets the order, and its OK button loads.
    CustSelArt->OnSingleItemSelected = [this](int, const QVariant &, bool) {
        LoadBelege();
    };
    connect(lvSort, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *entry) { SortItemClick(lvSort->row(entry)); });
    connect(btnSortOK, &QPushButton::clicked, this, &TProjektDetailFr::LoadBelege);
    connect(dateVon, &QDateEdit::dateChanged, this, &TProjektDetailFr::LoadBelege);
    connect(dateBis, &QDateEdit::dateChanged, this, &TProjektDetailFr::LoadBelege);
    connect(chkBelegMeine, &QCheckBox::toggled, this, &TProjektDetailFr::LoadBelege);
    // Gives the option bar and "Neue Verlinkung" their state for the first tab, since no change of
    // tab has been signalled for it.
    VerlinkungTabChanged();
}

// Returns the bar for the caller to place and leaves its buttons, dates and check box in the
// members. It connects nothing; BuildVerlinkungen does that once the list they load exists.
QWidget *TProjektDetailFr::BuildBelegOptions(QWidget *owner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *options = new QWidget(owner);
    options->setObjectName(QStringLiteral("rectVerlinkBelegOptions"));
    auto *rows = new QVBoxLayout(options);
    rows->setContentsMargins(8, 2, 8, 2);
    rows->setSpacing(2);
    auto *first = new QHBoxLayout;
    btnBelegArt = new QPushButton(ProjektLinkRules::BelegArtNames().value(0), options);
    btnBelegArt->setObjectName(QStringLiteral("btnBelegArt"));
    btnSort = new QPushButton(QStringLiteral("Sortierung"), options);
    btnSort->setObjectName(QStringLiteral("btnSort"));
    chkBelegMeine = new QCheckBox(QStringLiteral("Meine"), options);
    chkBelegMeine->setObjectName(QStringLiteral("chkBelegMeine"));
    // The list's type is spelled out because buttons and a check box are different pointer types,
    // from which the loop could not deduce one.
    for (QWidget *w : std::initializer_list<QWidget *>{btnBelegArt, btnSort, chkBelegMeine}) {
        w->setMinimumHeight(touch);
        // The two buttons share the free width; the check box takes no more than it needs.
        first->addWidget(w, w == chkBelegMeine ? 0 : 1);
    }
    rows->addLayout(first);
    auto *second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("Von"), options));
    dateVon = NewDate(options, "dateVon");
    second->addWidget(dateVon, 1);
    second->addWidget(new QLabel(QStringLiteral("Bis"), options));
    dateBis = NewDate(options, "dateBis");
    second->addWidget(dateBis, 1);
    rows->addLayout(second);
    return options;
}

bool TProjektDetailFr::eventFilter(QObject *watched, QEvent *event)
{
    for (TMListView *list : {lvBeleg, lvKunde}) {
        // Events reach the filter of the base before the lists are made.
        if (!list || watched != list->viewport())
            continue;
        // The position is relative to the viewport, the same measure LinkTapped compares with the
        // viewport's width.
        if (event->type() == QEvent::MouseButtonPress)
            fPressX = qRound(static_cast<QMouseEvent *>(event)->position().x());
        else if (event->type() == QEvent::Resize && list == lvKunde)
            lvKunde->SetItemAppearance(KundeAppearance(lvKunde->viewport()->width()));
    }
    // The event is noted but not swallowed, so the list still gets the press and selects the row.
    return TCRUDFr::eventFilter(watched, event);
}

// ---- loading -----------------------------------------------------------------------------------

void TProjektDetailFr::VerlinkungTabChanged()
{
    // The controls follow the tab even while another page of the record is in front; the rows are
    // fetched just when the links page is the one shown.
    const bool belege = tcVerlinkungen->currentWidget() == tiBeleg;
    ShowTabControls(*this, belege);
    if (tcMain->currentWidget() != tiVerlinkungen)
        return;
    if (belege)
        LoadBelege();
    else
        LoadKunden();
}

// Fills the document list with the kind, order, days and "Meine" as now set. It brings the
// document tab and its list page to the front first, so the kind and sort pages need no step of
// their own to go back.
void TProjektDetailFr::LoadBelege()
{
    if (tcVerlinkungen->currentWidget() != tiBeleg) {
        // This load is the tab's; the change of tab must not start a second one.
        const QSignalBlocker quiet(tcVerlinkungen);
        tcVerlinkungen->setCurrentWidget(tiBeleg);
        ShowTabControls(*this, true);
    }
    tcBeleg->setCurrentWidget(tiBelegList);
    lvBeleg->ClearItems();
    // Counted up before the check for a project number, so that an answer still on its way for an
    // earlier load is dropped even when this one sends nothing.
    const int seq = ++fBelegSeq;
    // With nothing selected the first kind, 0, is used.
    const QList<int> arten = CustSelArt->SelectedIntegerValues();
    const int art = arten.isEmpty() ? 0 : arten.first();
    btnBelegArt->setText(ProjektLinkRules::BelegArtNames().value(art));
    if (FNr <= 0)
        return;
    // Everything the work needs is taken now, on the GUI thread.
    const int nr = FNr;
    const bool meine = chkBelegMeine->isChecked();
    // A copy of the sort items. The work builds its own order object from it, so a tap on the sort
    // page during the call does not touch what is being read.
    const auto order = FSortKey.orderbyitems;
    const double von = DayNumber::FromDate(dateVon->date());
    const double bis = DayNumber::FromDate(dateBis->date());
    Call<MemTable>(
            [nr, art, meine, order, von, bis](int) {
                TRechbuchOrderBy orderby;
                orderby.orderbyitems = order;
                return LinkProjekte()->VerlinkungBelege(nr, art, meine, &orderby, von, bis);
            },
            [this, seq](MemTable *rows) {
                // A later load (another kind, day or order) fills the list instead.
                if (seq != fBelegSeq || !rows)
                    return;
                // The answer replaces whatever rows came in since the call began. Links not saved
                // yet are held in fNeueBelege and not in the rows, so SaveVerlinkung still sends
                // them.
                lvBeleg->ClearItems();
                lvBeleg->BeginUpdate();
                for (rows->First(); !rows->Eof(); rows->Next())
                    AddBelegItem(lvBeleg, ProjektLinkRules::BelegLook(*rows));
                lvBeleg->EndUpdate();
            },
            QStringLiteral("VerlinkungBelege"));
}

// Unlike the documents the customers have no filters, so the project number is all that is sent.
void TProjektDetailFr::LoadKunden()
{
    lvKunde->ClearItems();
    const int seq = ++fKundeSeq;
    if (FNr <= 0)
        return;
    const int nr = FNr;
    Call<MemTable>([nr](int) { return LinkProjekte()->VerlinkungKunden(nr); },
                   [this, seq](MemTable *rows) {
                       // The answer to an earlier load is dropped, as fKundeSeq has moved on
                       // since; documents and customers count separately, so neither load cancels
                       // the other.
                       if (seq != fKundeSeq || !rows)
                           return;
                       lvKunde->ClearItems();
                       lvKunde->BeginUpdate();
                       for (rows->First(); !rows->Eof(); rows->Next()) {
                           const ProjektLinkRules::TKundeLook look
                                   = ProjektLinkRules::KundeLook(*rows);
                           AddKundeItem(lvKunde, look.nr, look.texts);
                       }
                       lvKunde->EndUpdate();
                   },
                   QStringLiteral("VerlinkungKunden"));
}

void TProjektDetailFr::SortItemClick(int index)
{
    QListWidgetItem *chosen = lvSort->item(index);
    if (!chosen)
        return;
    // Read before the loop below, which sets every caption back to descending, the tapped one
    // included.
    const bool wasDesc = chosen->data(Qt::UserRole).toBool();
    for (int i = 0; i < lvSort->count(); ++i) {
        lvSort->item(i)->setData(Qt::UserRole, true);
        lvSort->item(i)->setData(kArrowRole, QString());
        lvSort->item(i)->setIcon(QIcon());
    }
    // The first tap on a caption sorts ascending, the next descending.
    const bool desc = !wasDesc;
    const QString arrow
            = desc ? QStringLiteral("arrow_down 32x32") : QStringLiteral("arrow_up 32x32");
    chosen->setData(Qt::UserRole, desc);
    chosen->setData(kArrowRole, arrow);
    chosen->setIcon(LinkPicture(arrow));
    // One field sorts at a time. Nothing is loaded here; the order takes effect with the next
    // LoadBelege, which btnSortOK starts.
    FSortKey.orderbyitems.clear();
    FSortKey.orderbyitems.emplace_back(ProjektLinkRules::SortFieldOf(chosen->text()), desc);
}

// ---- a tap on a linked record ------------------------------------------------------------------

void TProjektDetailFr::LinkTapped(TMListView *list, int index, int x)
{
    if (index < 0 || index >= list->ItemCount())
        return;
    // Selects the row before looking at the position, so a tap on the left part still marks the
    // link that RemoveVerlinkung will take.
    list->setCurrentIndex(list->model()->index(index, 0));
    if (!ProjektLinkRules::TapOpensRecord(x, list->viewport()->width()))
        return;
    const int nr = list->ItemData(index, QStringLiteral("nr")).toInt();
    if (nr <= 0)
        return;
    // The same handler serves both lists, and the list tells which kind of record the number
    // belongs to. If its screen is not offered, the tap does no more than select.
    if (list == lvBeleg) {
        if (ScreenEntries::Offered(kInvoiceDetailScreen))
            Host().Open<IInvoiceDetail>(kInvoiceDetailScreen, [nr](IInvoiceDetail &editor) {
                editor.Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
            });
    } else if (ScreenEntries::Offered(kKundenDetailScreen)) {
        Host().Open<IKundenDetailScreen>(kKundenDetailScreen,
                                         [nr](IKundenDetailScreen &record) { record.Init(nr, 0); });
    }
}

// ---- adding, saving and removing links ---------------------------------------------------------

void TProjektDetailFr::NeueVerlinkung()
{
    // The search can still be open when this record is gone; the guarded pointer then turns null
    // and the choice is ignored.
    QPointer<TProjektDetailFr> self(this);
    if (tcVerlinkungen->currentWidget() == tiBeleg) {
        if (!ScreenEntries::Offered(kRechSucheScreen))
            return;
        // The handler is set before Init, so the search has someone to report to from the moment
        // it starts.
        Host().Open<IRechSuche>(kRechSucheScreen, [self](IRechSuche &search) {
            search.SetOnSelectedItem([self](QObject *sender, int rechnr) {
                if (self)
                    self->BelegFound(sender, rechnr);
            });
            search.Init();
        });
        return;
    }
    OpenKundenPicker(Host(), [self](IKundenSucheScreen &search) {
        search.SetOnSelectedEvent([self](const TKundeData &kunde) {
            if (self)
                self->KundeLinked(kunde.nr, kunde.komplettname);
        });
        search.InitSearch(QString(), false);
    });
}

void TProjektDetailFr::BelegFound(QObject *sender, int rechnr)
{
    // Linked already: the search stays open for another choice.
    if (rechnr <= 0 || LinkedBelege().contains(rechnr) || ItemNrs(lvBeleg).contains(rechnr))
        return;
    // The signal gives a plain QObject, so the cast finds out whether the sender can hand over its
    // data. Without that, or if its current row is not the document picked, nothing is added.
    auto *search = dynamic_cast<IRechSuche *>(sender);
    MemTable *rows = nullptr;
    int nr = 0;
    if (!search || !search->TryGetData(rows, nr) || !rows || nr != rechnr)
        return;
    // Uses the row the search already holds, so the new item is complete without a server call. It
    // has to happen before the search is closed below, since the rows come from it.
    AddBelegItem(lvBeleg, ProjektLinkRules::BelegLook(*rows));
    fNeueBelege.append(rechnr);
    ShowSaveVerlinkung();
    // Closes the search just when it is the frame in front, so that no other screen is closed in
    // its place.
    if (Host().CurrentFrame() == dynamic_cast<TServicesFr *>(sender))
        Host().CloseFree();
}

void TProjektDetailFr::KundeLinked(int kundnr, const QString &name)
{
    // Checks the links known to the record as well as the rows shown, because the server's rows
    // can hold a customer linked after the project was loaded.
    if (kundnr <= 0 || LinkedKunden().contains(kundnr) || ItemNrs(lvKunde).contains(kundnr))
        return;
    AddKundeItem(lvKunde, kundnr, {name});
    fNeueKunden.append(kundnr);
    ShowSaveVerlinkung();
}

// To be called after each change to the pending lists; the button goes away again once both are
// empty. A project without a number has nothing on the server to link to yet.
void TProjektDetailFr::ShowSaveVerlinkung()
{
    // While editing, the links go with the project's save.
    btnSaveVerlinkung->setVisible(GetCurrentMode() == TCurrentMode::Normal && FNr > 0
                                  && (!fNeueBelege.isEmpty() || !fNeueKunden.isEmpty()));
}

QList<int> TProjektDetailFr::LinkedBelege() const
{
    return Joined(fBelege, fNeueBelege);
}

QList<int> TProjektDetailFr::LinkedKunden() const
{
    return Joined(fKunden, fNeueKunden);
}

// Sends both lists whole, whichever tab is shown, because the server replaces the project's links
// with what it gets. Sending just the new ones would drop the links already there.
void TProjektDetailFr::SaveVerlinkung()
{
    // One call at a time: a second tap while it runs sends nothing.
    if (fLinkSaveRunning || FNr <= 0)
        return;
    const int nr = FNr;
    // Taken once and used twice: the arrays made from them go to the server, and the same lists
    // become the loaded state when the answer comes.
    const QList<int> belege = LinkedBelege();
    const QList<int> kunden = LinkedKunden();
    const std::shared_ptr<TIntegerArray> belegList = LinkArray(belege);
    const std::shared_ptr<TIntegerArray> kundeList = LinkArray(kunden);
    // Set before the call starts and reset on success as well as on failure; a path that left it
    // set would block every later save of links.
    fLinkSaveRunning = true;
    btnSaveVerlinkung->setEnabled(false);
    Call<TLinkDone>(
            [nr, belegList, kundeList](int) {
                LinkProjekte()->UpdateVerlinkung(nr, belegList.get(), kundeList.get());
                return std::make_unique<TLinkDone>();
            },
            [this, belege, kunden](TLinkDone *) {
                fLinkSaveRunning = false;
                btnSaveVerlinkung->setEnabled(true);
                // What the server has taken now counts as loaded, so the next save includes it in
                // the whole lists it sends.
                fBelege = belege;
                fKunden = kunden;
                fNeueBelege.clear();
                fNeueKunden.clear();
                ShowSaveVerlinkung();
            },
            [this](const Exception &e) {
                // The pending lists stay as they are, so the button remains and another tap sends
                // the same links again.
                fLinkSaveRunning = false;
                btnSaveVerlinkung->setEnabled(true);
                ExceptionHandling(e);
            },
            QStringLiteral("UpdateVerlinkung"));
}

void TProjektDetailFr::RemoveVerlinkung()
{
    // Kept for the answer too: the user may change the tab while the call runs, and the link must
    // still leave the list it was taken from.
    const bool belege = tcVerlinkungen->currentWidget() == tiBeleg;
    TMListView *list = belege ? lvBeleg : lvKunde;
    const int index = list->SelectedIndex();
    // Without a selected link there is nothing to remove.
    if (FNr <= 0 || index < 0 || index >= list->ItemCount())
        return;
    const int linked = list->ItemData(index, QStringLiteral("nr")).toInt();
    if (linked <= 0)
        return;
    const int nr = FNr;
    // The removal goes to the server at once and does not wait for "Speichern". When it succeeds,
    // the number leaves both the loaded and the pending list; left in either, it would be sent
    // with the next save and link the record again.
    Call<TLinkDone>(
            [nr, linked, belege](int) {
                if (belege)
                    LinkProjekte()->DeleteVerlinkungBeleg(nr, linked);
                else
                    LinkProjekte()->DeleteVerlinkungKunde(nr, linked);
                return std::make_unique<TLinkDone>();
            },
            [this, linked, belege](TLinkDone *) {
                (belege ? fBelege : fKunden).removeAll(linked);
                (belege ? fNeueBelege : fNeueKunden).removeAll(linked);
                ShowSaveVerlinkung();
                // The rows are fetched anew from the server instead of taking out the one removed.
                if (belege)
                    LoadBelege();
                else
                    LoadKunden();
            },
            belege ? QStringLiteral("DeleteVerlinkungBeleg")
                   : QStringLiteral("DeleteVerlinkungKunde"));
}
