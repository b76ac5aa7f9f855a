/*
 * Runs the customer search on top of the general search frame and shows one result table twice, as
 * a grid and as a list of three-line items. The base asks for the criteria, the sort key and the
 * pages through the overridden methods; DoAfterResultSet then brings the list up to date and may
 * choose a row by itself. Taps in both views and this automatic choice meet in ChooseRow, which
 * selects the row, hands the customer to the opener or opens the record. The table's current
 * record is shared by all of this, so code that walks the table has to put it back.
 */
#include "app/customers/KundenSucheFr.h"

#include "api/ClientModule2.h"
#include "api/SearchKundeMethodsDMClient.h"
#include "app/customers/KundenSucheRules.h"
#include "framework/Exception.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/ThreadDM.h"
#include "shared/KriteriumAndSort.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace KundenSucheRules;

namespace {

// An item holds three lines of text, each a third of this height: 20.
constexpr int kListItemHeight = 60;
constexpr int kPhoneColumn = 90;

#ifdef VELKORA_DEVELOPER_BUILD
// The built-in test's steps, counted per run of the program.
int &TestStep()
{
    static int step = 0;
    return step;
}
#endif

// A field the answer does not carry reads as empty text, so callers need not check which fields
// came.
QString Text(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// A missing field and a null both read as 0.
int Int(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

TKundenSucheFr::TKundenSucheFr(QWidget *owner)
    : TSucheFr(owner)
{
    // These seven ids are the ones SortFieldOf knows. SetSortKey throws for an id without an entry
    // there, so a new sortable column needs both.
    SetDesignedColumns({{QStringLiteral("kundnr"), QStringLiteral("Kunden-Nr.")},
                        {QStringLiteral("name"), QStringLiteral("Name")},
                        {QStringLiteral("vorname"), QStringLiteral("Vorname")},
                        {QStringLiteral("strasse"), QStringLiteral("Strasse")},
                        {QStringLiteral("plz"), QStringLiteral("PLZ")},
                        {QStringLiteral("ort"), QStringLiteral("Ort")},
                        {QStringLiteral("land"), QStringLiteral("Land")}});
    Liste = new QWidget(TabControl1);
    Liste->setObjectName(QStringLiteral("Liste"));
    auto *box = new QVBoxLayout(Liste);
    box->setContentsMargins(0, 0, 0, 0);
    lvKunden = new TMListView(Liste);
    lvKunden->setObjectName(QStringLiteral("lvKunden"));
    box->addWidget(lvKunden);
    TabControl1->addTab(Liste, QStringLiteral("Liste"));
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ChooseRow(index.row()); });
    lvKunden->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The resize events of the list are caught in eventFilter.
    lvKunden->installEventFilter(this);
    connect(lvKunden, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ChooseRow(index.row()); });
    LayoutList();
}

TKundenSucheFr::~TKundenSucheFr() = default;

void TKundenSucheFr::InitSearch(const QString &text, bool openDetailAfterSearch)
{
    // Set before Init, so the flag is in place whenever the results of this search reach
    // DoAfterResultSet.
    FShouldOpenDetailAfterSearch = openDetailAfterSearch;
    Init(text);
}

void TKundenSucheFr::Init(const QString &ASearchText)
{
    // The base goes first, so the tab settings below have the last word.
    TSucheFr::Init(ASearchText);
    // The strip of grid and list sits below the results.
    TabControl1->setTabPosition(QTabWidget::South);
    TabControl1->tabBar()->show();
}

void TKundenSucheFr::InitLayout()
{
    TSucheFr::InitLayout();
}

void TKundenSucheFr::KriteriaLoaded()
{
    // A number is looked up as a customer number, whatever criterion comes first.
    if (IsWholeNumber(editSearch->text())) {
        // The position in FKritData is stored as item data in the combo box, and findData turns it
        // back into a row there. If the server's list lacks the criterion, the present choice
        // stays. All this happens before the base's KriteriaLoaded, so the base goes on with the
        // new choice.
        const qsizetype at = FKritData.indexOf(QLatin1String(kKundNrKriteriumID));
        if (at >= 0)
            cmbKriterium->setCurrentIndex(cmbKriterium->findData(int(at)));
    }
    TSucheFr::KriteriaLoaded();
}

std::unique_ptr<TKriteriumList> TKundenSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchKundeMethodsDMClient()->GetKriteriumList();
}

// The page argument is left unused: the returned function gets the page with each call, so one
// demand serves all pages of a search.
TPageDemand TKundenSucheFr::ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                              int)
{
    // The work gets its own copy of the sort order: the next sort may change it while it runs.
    auto order = std::make_shared<TKundeOrderBy>();
    order->orderbyitems = FSortkey.orderbyitems;
    // Holding the order by shared pointer keeps it alive as long as a copy of this function
    // exists; the server call itself gets a bare pointer.
    return [AKritID, ASearchText, order](int page, bool &more) {
        return ClientModule2->GetSearchKundeMethodsDMClient()->SearchKunde(
                AKritID, ASearchText, order.get(), kPageLength, page, more);
    };
}

std::unique_ptr<MemTable> TKundenSucheFr::GetSearchResult(const QString &AKritID,
                                                          const QString &ASearchText, int APage,
                                                          bool &AMoreRes)
{
    // Builds the same demand and runs it at once, so both ways of fetching send the same query.
    return ComposeSearchPage(AKritID, ASearchText, APage)(APage, AMoreRes);
}

void TKundenSucheFr::SetSortKey(const QString &AFieldName, bool AIsDesc)
{
    // Looked up before the old key is cleared: an unknown field throws and leaves the previous
    // sort in force.
    const std::optional<TKundeOrderByField> field = SortFieldOf(AFieldName);
    if (!field)
        throw Exception(QStringLiteral("Sort type ") + AFieldName
                        + QStringLiteral(" is not implemented!"));
    // The list is emptied first, so the search sorts by one key at a time.
    FSortkey.orderbyitems.clear();
    FSortkey.orderbyitems.emplace_back(*field, AIsDesc);
}

void TKundenSucheFr::DoAfterResultSet()
{
    // The list is filled first, because ChooseRow may close this frame.
    FillList();
    const int rows = VirtualTable1.RecordCount();
    // A single hit is chosen whether or not the opener asked for it; with more hits the first one
    // is chosen if the flag is set. The flag is cleared before ChooseRow and also when nothing was
    // found, so it works for one result and a later page does not open a second record.
    if (rows == 1) {
        FShouldOpenDetailAfterSearch = false;
        ChooseRow(0);
    } else if (FShouldOpenDetailAfterSearch) {
        FShouldOpenDetailAfterSearch = false;
        if (rows > 0)
            ChooseRow(0);
    }
}

void TKundenSucheFr::LayoutList()
{
    // The room beside the vertical scroll bar, which a list of customers nearly always shows.
    const int room
            = lvKunden->width() - 2 * lvKunden->frameWidth()
              - lvKunden->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lvKunden);
    // The lower bound of 180 leaves the left and middle columns at least 45 each beside the phone
    // column.
    const int w = qMax(room, 2 * kPhoneColumn);
    // Called for each fill and each resize, so an unchanged width returns early and keeps the
    // present appearance. The start value -1 lets the first call through.
    if (w == fListWidth)
        return;
    fListWidth = w;
    // What the phone column leaves is halved: a width of 390 gives two columns of 150, with the
    // middle one starting at 150 and the phones at 300.
    const float column = float(w - kPhoneColumn) / 2;
    auto look = std::make_unique<TListItemAppearance>(float(w));
    look->SetItemHeight(kListItemHeight);
    const float third = float(kListItemHeight) / 3;
    // The middle and right columns are detail texts: grey and smaller.
    auto add = [&](const char *name, float x, float y, float width, bool right, bool detail) {
        TListItemObject o;
        o.name = QLatin1String(name);
        o.width = width;
        o.height = third;
        o.offset = QPointF(x, y);
        o.textAlign = right ? TItemAlign::Trailing : TItemAlign::Leading;
        o.isDetailText = detail;
        o.fontSize = detail ? float(Style::TextFont().pointSizeF() * 0.85) : 0;
        look->Add(o);
    };
    // The names must match those FillList builds from "Text%1". Text1 to Text3 form the left
    // column, Text4 to Text6 the middle, Text7 to Text9 the right, in the order of ListTextsOf.
    add("Text1", 4, 0, column - 4, false, false);
    add("Text2", 4, third, column - 4, false, false);
    add("Text3", 4, 2 * third, column - 4, false, false);
    add("Text4", column, 0, column, false, true);
    add("Text5", column, third, column, false, true);
    add("Text6", column, 2 * third, column, false, true);
    add("Text7", 2 * column, 0, kPhoneColumn - 4, true, true);
    add("Text8", 2 * column, third, kPhoneColumn - 4, true, true);
    add("Text9", 2 * column, 2 * third, kPhoneColumn - 4, true, true);
    lvKunden->SetItemAppearance(std::move(look));
}

void TKundenSucheFr::StartSearch()
{
    // The old items have to go before new rows arrive. FillList adds just the rows beyond the item
    // count, so 200 old items would stay in place against 200 new rows.
    lvKunden->ClearItems();
    TSucheFr::StartSearch();
}

void TKundenSucheFr::FillList()
{
    LayoutList();
    const int count = VirtualTable1.RecordCount();
    // A new search empties the list first; each page only adds its own rows, so a late page
    // costs what the first did.
    if (lvKunden->ItemCount() > count)
        lvKunden->ClearItems();
    // Record numbers start at 1: with 200 items present, the next page is read from record 201 on.
    const int first = lvKunden->ItemCount() + 1;
    if (first > count)
        return;
    // The loop moves the current record, which SelectedNr and KundeDataOfCurrentRow read, so the
    // position is kept and set again afterwards.
    const int keep = VirtualTable1.RecNo();
    lvKunden->BeginUpdate();
    lvKunden->ReserveItems(count);
    for (int r = first; r <= count; ++r) {
        VirtualTable1.SetRecNo(r);
        TKundeRow row;
        row.name = Text(VirtualTable1, "name");
        row.vorname = Text(VirtualTable1, "vorname");
        row.titel = Text(VirtualTable1, "titel");
        row.strasse = Text(VirtualTable1, "strasse");
        row.plz = Text(VirtualTable1, "plz");
        row.ort = Text(VirtualTable1, "ort");
        row.firma = Text(VirtualTable1, "firma");
        row.firma2 = Text(VirtualTable1, "firma2");
        row.email = Text(VirtualTable1, "email");
        row.telefon1 = Text(VirtualTable1, "telefon1");
        row.telefon2 = Text(VirtualTable1, "telefon2");
        row.mobiltel = Text(VirtualTable1, "mobiltel");
        row.kundnr = Int(VirtualTable1, "kundnr");
        const TKundeListTexts texts = ListTextsOf(row);
        const int item = lvKunden->AddItem();
        // Text i of ListTextsOf, counted from 0, goes to the item object with number i + 1.
        for (int i = 0; i < 9; ++i)
            lvKunden->SetItemData(item, QStringLiteral("Text%1").arg(i + 1), texts.text[i]);
    }
    if (keep > 0)
        VirtualTable1.SetRecNo(keep);
    lvKunden->EndUpdate();
}

bool TKundenSucheFr::eventFilter(QObject *watched, QEvent *event)
{
    // The columns follow the list's own width, which it gets only once its tab is shown.
    if (watched == lvKunden && event->type() == QEvent::Resize)
        LayoutList();
    // The event is passed on in either case, so the list still handles its own resize.
    return TSucheFr::eventFilter(watched, event);
}

int TKundenSucheFr::SelectedNr() const
{
    // 0 means that no customer is there to select.
    if (VirtualTable1.RecordCount() == 0)
        return 0;
    return Int(VirtualTable1, "kundnr");
}

TKundeData TKundenSucheFr::KundeDataOfCurrentRow() const
{
    TKundeData d;
    d.nr = Int(VirtualTable1, "kundnr");
    d.rechnungsversand = Int(VirtualTable1, "rechnungsversand");
    d.ortnr = Int(VirtualTable1, "ortnr");
    d.name = Text(VirtualTable1, "name");
    d.vorname = Text(VirtualTable1, "vorname");
    d.strasse = Text(VirtualTable1, "strasse");
    d.plz = Text(VirtualTable1, "plz");
    d.ort = Text(VirtualTable1, "ort");
    d.land = Text(VirtualTable1, "land");
    d.tel = Text(VirtualTable1, "telefon1");
    // A missing or null field counts as not blocked.
    const MemField *sperre = VirtualTable1.FindField(QStringLiteral("liefersperre2"));
    d.sperre = sperre && !sperre->IsNull() && sperre->AsBoolean();
    d.email = Text(VirtualTable1, "email");
    d.firma = Text(VirtualTable1, "firma");
    d.mobil = Text(VirtualTable1, "mobiltel");
    d.komplettname = KomplettName(d.vorname, d.name);
    return d;
}

void TKundenSucheFr::ChooseRow(int row)
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return;
    // Sets the current record and the grid's selection together, so a tap in the list shows in the
    // grid as well.
    VirtualTable1.SetRecNo(row + 1);
    gridData->selectRow(row);
    // With the detail switched off a choice stops here, for pickers too: the row is current and
    // the opener can ask SelectedNr.
    if (!fDetailOnSelect)
        return;
    if (fOnSelectedEvent) {
        if (fPicked)
            return;
        // Set before the handler runs, so a second choice made while the handler works is ignored
        // as well.
        fPicked = true;
        // The customer is copied out before the handler is called and the frame closes; nothing of
        // the frame is touched after CloseFree.
        const TKundeData data = KundeDataOfCurrentRow();
        fOnSelectedEvent(data);
        Host().CloseFree();
        return;
    }
    // The number is copied, so opening the record does not depend on this frame or its current
    // row.
    const int kundnr = Int(VirtualTable1, "kundnr");
    Host().Open<IKundenDetailScreen>(
            kKundenDetailScreen, [kundnr](IKundenDetailScreen &record) { record.Init(kundnr, 0); });
}

void TKundenSucheFr::PlusClicked()
{
    // Taken from the edit now, as values the opening function carries along; it then needs this
    // frame just for the callback.
    const TNewKundePrefill prefill = PrefillOf(editSearch->text());
    const bool hasText = !editSearch->text().isEmpty();
    QPointer<TKundenSucheFr> self(this);
    Host().Open<IKundenDetailScreen>(kKundenDetailScreen, [self, prefill,
                                                           hasText](IKundenDetailScreen &record) {
        // Without this setting the record gets no handler, and a new customer is not reported back
        // here.
        if (self && self->fReturnNewKundeImmediately)
            record.SetOnKundeCreated([self](int kundnr) {
                if (self)
                    self->NewKundeCreated(kundnr);
            });
        if (hasText)
            record.Init(prefill.vorname, prefill.name, prefill.strasse, prefill.ort, prefill.plz);
        else
            record.Init(QString(), QString(), QString(), QString(), QString());
    });
}

void TKundenSucheFr::NewKundeCreated(int kundnr)
{
    // The number is the one field filled in; the others keep their defaults, so an opener that
    // needs the name has to fetch it.
    TKundeData data;
    data.nr = kundnr;
    if (fOnSelectedEvent)
        fOnSelectedEvent(data);
    if (fReturnNewKundeImmediately) {
        // The record first, then the search; each when the screen stack has settled.
        ThreadDM->XCall(this, [] { TServicesFr::Host().CloseFree(); });
        ThreadDM->XCall(this, [] { TServicesFr::Host().CloseFree(); });
    }
}

void TKundenSucheFr::HandleSpeechText()
{
    // The composed text has the comma layout that PrefillOf splits, so the plus button can fill a
    // new customer from spoken words too.
    editSearch->setText(SpeechSearchText([this] { return GetNextStr(); }));
}

void TKundenSucheFr::TestMe()
{
#ifdef VELKORA_DEVELOPER_BUILD
    // The first call starts a search, the second presses the search button, later ones just count
    // on. In other builds the method does nothing.
    int &step = TestStep();
    if (step == 0)
        Init(QStringLiteral("Meier"));
    else if (step == 1)
        btnSucheClick();
    ++step;
#endif
}
