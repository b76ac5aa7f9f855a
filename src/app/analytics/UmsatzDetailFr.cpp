/*
 * Shows the sales figures of one group for a period beside those of a comparison period, and lets
 * the user step to its neighbours, down into its members or up again. A table from the server
 * holds the groups of one list; its current record is the group shown. Stepping sideways moves
 * that record, while a change of level edits FLevel and the path FGruppenList and loads a new
 * list, which ends in RenderItemData. The other tabs load their breakdown of the shown group when
 * opened. InitUmsatz has to run first, since the loads use the period and path it stores.
 */
#include "app/analytics/UmsatzDetailFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/kartei/KarteiPositionFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/blocks/pickers/VertriebskanaeleFr.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "platform/VirtualTableFunctions.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Names are a prefix from Figures() plus "jahr" or "vj". ShowResult gives these columns the
// currency format. "menge" and "anzahl" are in neither list for those two suffixes, so their
// values keep the format they arrive with.
const QStringList kDetailMoneyFields{"umsatzjahr",         "umsatzvj",       "umsatznettojahr",
                                     "umsatznettovj",      "rohertragjahr",  "rohertragvj",
                                     "durchumsatzjahr",    "durchumsatzvj",  "durchumsatznettojahr",
                                     "durchumsatznettovj", "durchjahr",      "durchvj",
                                     "nabwjahr",           "nabwvj",         "durchbruttojahr",
                                     "durchbruttovj",      "durchnettojahr", "durchnettovj"};
// Mostly prefix plus "proz", the change between the periods. "db" and "nabwproz" are percentages
// themselves, so their "jahr" and "vj" columns belong here too. Mind the overlap: "nabwproz" is
// the change of "nabw" and at the same time the prefix of another figure, whose own change is
// "nabwprozproz".
const QStringList kDetailPercentFields{"umsatzproz",
                                       "umsatznettoproz",
                                       "rohertragproz",
                                       "dbjahr",
                                       "dbvj",
                                       "dbproz",
                                       "mengeproz",
                                       "anzahlproz",
                                       "durchumsatzproz",
                                       "durchumsatznettoproz",
                                       "durchproz",
                                       "nabwproz",
                                       "nabwprozjahr",
                                       "nabwprozvj",
                                       "nabwprozproz",
                                       "durchbruttoproz",
                                       "durchnettoproz"};
// TVerkaufLieferArt without its "vla".
const QStringList kLieferArten{"Mitnahme", "Abholung", "Auslieferung", "Rueckholung",
                               "Streckenlieferung"};

QString ArrowFor(double p)
{
    if (p >= 5)
        return QStringLiteral("arrow_up 64x64");
    if (p >= 1)
        return QStringLiteral("arrow_up_right 64x64");
    if (p >= -1)
        return QStringLiteral("arrow_right 64x64");
    if (p >= -5)
        return QStringLiteral("arrow_down_right 64x64");
    return QStringLiteral("arrow_down 64x64");
}

// Decides whether InitUebersicht lists the "rohertrag" and "db" rows; asked anew at each rebuild
// of the list.
bool RohDB()
{
    return TKarteiFr::RohDBVisible();
}

} // namespace

// The order here is the order of the rows on screen. Each prefix is completed with "jahr", "vj"
// and "proz" to find the columns of a figure, so it must match the server's column names exactly.
// The captions are UTF-8 bytes and are decoded as such where they are used.
const std::vector<TUmsatzDetailFr::TFigure> &TUmsatzDetailFr::Figures()
{
    static const std::vector<TFigure> figures{{"Bruttoumsatz", "umsatz"},
                                              {"Nettoumsatz", "umsatznetto"},
                                              {"Rohertrag", "rohertrag"},
                                              {"DB", "db"},
                                              {"Netto-Nachlass", "nabw"},
                                              {"Nachlass in %", "nabwproz"},
                                              {"Menge", "menge"},
                                              {"Beleganzahl", "anzahl"},
                                              {"D-Preis(br.)", "durchbrutto"},
                                              {"D-Preis(n.)", "durchnetto"},
                                              {"D-Beleg(br.)", "durch"}};
    return figures;
}

// Builds the pages and wires the buttons but loads no figures; that waits for InitUmsatz. The
// selection frames on the breakdown pages are created here, whereas the one on the "Kartei" page
// is created when that tab is first opened.
TUmsatzDetailFr::TUmsatzDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // Created without a parent because addTab hands the pages to the tab widget, which then owns
    // them.
    tabUebersicht = new QWidget;
    tabFilialen = new QWidget;
    tabVKanaele = new QWidget;
    tabWAusgabe = new QWidget;
    tabKartei = new QWidget;
    TabControl1->addTab(tabUebersicht, QStringLiteral("Übersicht"));
    TabControl1->addTab(tabFilialen, QStringLiteral("Filialen"));
    TabControl1->addTab(tabVKanaele, QStringLiteral("V-Kanäle"));
    TabControl1->addTab(tabWAusgabe, QStringLiteral("W-Ausgabe"));
    TabControl1->addTab(tabKartei, QStringLiteral("Kartei"));
    layout->addWidget(TabControl1);

    // "Übersicht": group caption, the figure list, the four buttons.
    auto *ov = new QVBoxLayout(tabUebersicht);
    ov->setContentsMargins(4, 4, 4, 4);
    lblGroupBez = new QLabel(QStringLiteral("Alles"), tabUebersicht);
    lblGroupBez->setObjectName(QStringLiteral("lblGroupBez"));
    lblGroupBez->setWordWrap(true);
    QFont bold = lblGroupBez->font();
    bold.setBold(true);
    lblGroupBez->setFont(bold);
    ov->addWidget(lblGroupBez);
    ListView1 = new QTreeWidget(tabUebersicht);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(4);
    ListView1->setHeaderLabels(
            {QString(), QStringLiteral("Jahr"), QStringLiteral("VJ"), QStringLiteral("Veränd. %")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::NoSelection);
    ListView1->setUniformRowHeights(true);
    // Without this the last column would take the spare width, which is meant for the captions in
    // column 0.
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        ListView1->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    ov->addWidget(ListView1, 1);
    auto *buttons = new QGridLayout;
    const auto button = [&](const QString &text, const QString &name, int row, int col) {
        QPushButton *b = BlocksStyle::Cell(text, tabUebersicht);
        b->setObjectName(name);
        buttons->addWidget(b, row, col);
        return b;
    };
    rct2UpperLevel = button(QStringLiteral("Ebene hoch"), QStringLiteral("rct2UpperLevel"), 0, 0);
    rct2UnderLevel = button(QStringLiteral("Ebene runter"), QStringLiteral("rct2UnderLevel"), 0, 1);
    rct2PriorGroup = button(QStringLiteral("Vorherige"), QStringLiteral("rct2PriorGroup"), 1, 0);
    rct2NextGroup = button(QStringLiteral("Nächste"), QStringLiteral("rct2NextGroup"), 1, 1);
    ov->addLayout(buttons);
    connect(rct2UpperLevel, &QPushButton::clicked, this, &TUmsatzDetailFr::rct2UpperLevelClick);
    connect(rct2UnderLevel, &QPushButton::clicked, this, &TUmsatzDetailFr::rct2UnderLevelClick);
    connect(rct2PriorGroup, &QPushButton::clicked, this, &TUmsatzDetailFr::rct2PriorGroupClick);
    connect(rct2NextGroup, &QPushButton::clicked, this, &TUmsatzDetailFr::rct2NextGroupClick);

    // The breakdowns.
    FilFirmCheckFr1 = new TFilFirmCheckFr(tabFilialen);
    FilFirmCheckFr1->setObjectName(QStringLiteral("FilFirmCheckFr1"));
    FilFirmCheckFr1->SetMultiSelectionAllowed(true);
    (new QVBoxLayout(tabFilialen))->addWidget(FilFirmCheckFr1);
    FilFirmCheckFr1->Init();
    VertriebskanaeleFr1 = new TVertriebskanaeleFr(tabVKanaele);
    VertriebskanaeleFr1->setObjectName(QStringLiteral("VertriebskanaeleFr1"));
    (new QVBoxLayout(tabVKanaele))->addWidget(VertriebskanaeleFr1);
    VertriebskanaeleFr1->Init();
    CustSelLieferArt = new TCustomSelFr(tabWAusgabe);
    CustSelLieferArt->setObjectName(QStringLiteral("CustSelLieferArt"));
    CustSelLieferArt->SetIsMultiSelectDisabled(false);
    CustSelLieferArt->SetIsSelectConfirmNeeded(false);
    CustSelLieferArt->SetIsSearchVisible(false);
    // The position in kLieferArten doubles as the item's value, and LoadLieferArt turns the
    // server's number back into a name by the same position (2 is "Auslieferung"). Reordering the
    // list would mislabel the rows.
    for (int i = 0; i < kLieferArten.size(); ++i)
        CustSelLieferArt->AddItem(kLieferArten[i], i);
    CustSelLieferArt->SetAllItemsSelected(true);
    (new QVBoxLayout(tabWAusgabe))->addWidget(CustSelLieferArt);
    // The layout stays empty for now but has to exist: TabControl1Change adds the frame through
    // tabKartei->layout().
    new QVBoxLayout(tabKartei);
    tabKartei->layout()->setContentsMargins(0, 0, 0, 0);
    // Connected after the pages are in place, so the index change caused by adding the first tab
    // does not reach the handler.
    connect(TabControl1, &QTabWidget::currentChanged, this, &TUmsatzDetailFr::TabControl1Change);
}

TUmsatzDetailFr::~TUmsatzDetailFr() = default;

// Opens the screen on group AID, shown among its siblings. What is loaded is the list of the last
// group in the path; ALevel and AID are kept to pick the record afterwards. With a path ending in
// level 2, id 12, and ALevel 3, AID 40, the members of 12 are loaded and ShowResult selects key
// 40, because 2 equals 3 - 1.
void TUmsatzDetailFr::InitUmsatz(int ALevel, int AID, const QDateTime &AVon, const QDateTime &ABis,
                                 const QDateTime &AVJVon, const QDateTime &AVJBis, const QString &,
                                 const QString &AFieldName, const QList<int> &AGroupList,
                                 const TUmsatzGruppen &AGruppenList)
{
    FGroupList = AGroupList;
    // The id list now ends with the group to select, which ShowResult takes off again once the
    // list is longer than the path.
    FGroupList << AID;
    FGruppenList = AGruppenList;
    FInitLevel = ALevel;
    FInitID = AID;
    FLevel = FGruppenList.isEmpty() ? 0 : FGruppenList.last().level;
    FID = FGruppenList.isEmpty() ? 0 : FGruppenList.last().id;
    FVon = AVon;
    FBis = ABis;
    FVJVon = AVJVon;
    FVJBis = AVJBis;
    FFieldName = AFieldName;
    InitUebersicht();
}

// Rebuilds the figure list and then reloads. Row i of ListView1 stands for fitems[i], and
// RenderItemData relies on that, so both are filled from the same filtered list. Period, level and
// path must be set before the call, as LoadData reads them.
void TUmsatzDetailFr::InitUebersicht()
{
    fitems.clear();
    const bool roh = RohDB();
    for (const TFigure &f : Figures()) {
        const QString prefix = QLatin1String(f.prefix);
        if (!roh && (prefix == QLatin1String("rohertrag") || prefix == QLatin1String("db")))
            continue;
        fitems << f;
    }
    ListView1->clear();
    for (const TFigure &f : fitems) {
        // Passing the tree as parent appends the row and gives it to the tree, whose clear() above
        // deletes the former rows.
        auto *item = new QTreeWidgetItem(ListView1, {QString::fromUtf8(f.caption)});
        for (int c = 1; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setSizeHint(0, QSize(0, Style::Metrics().touchTarget));
    }
    LoadData();
}

// Keeps the user's place across the rebuild: the key of the shown record is saved in fKeepKey
// before the reload and looked up again in ShowResult.
void TUmsatzDetailFr::ToggleSecrets(bool)
{
    // The list is rebuilt without or with the confidential rows; the reload is of the group
    // whose members are listed, and shows the record that was shown.
    fKeepKey = KeyOfRecord();
    // RenderItemData has set FID to the shown record, but a load needs the group enclosing it.
    // With 40 shown among the members of 12, FID goes from 40 back to 12.
    FID = FGruppenList.isEmpty() || FLevel == 0 ? 0 : FGruppenList.last().id;
    InitUebersicht();
}

// Claims the back action and refuses the close, so that leaving is up to the callback, which
// receives the current path.
void TUmsatzDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    handled = true;
    closeMe = false;
    // The overview takes the path and closes this screen; without it, back does nothing.
    if (FOnBackClicked)
        FOnBackClicked(FGruppenList);
}

// --- Loading ------------------------------------------------------------------------------------

void TUmsatzDetailFr::LoadData()
{
    // Composed here, on the GUI thread; the worker gets copies.
    const TKarteiSelection sel = KarteiOptions::CurrentSelection();
    // Shared ownership lets the worker's lambda keep the filter alive after this method has
    // returned.
    auto filter = std::make_shared<TKarteiFilterList>();
    filter->typenfilterlist = std::make_unique<TRObjArray<TKarteiTypenFilter>>();
    filter->typenfilterlist->Add(TKarteiTypenFilter::CreateFrom(sel.art, sel.erledigt));
    filter->verkaufkanal->AddRange(sel.vk);
    filter->lieferart->AddRange(sel.la);
    filter->isErledigtNeeded = true;
    const int level = FLevel, id = FID;
    const double von = DayNumber::FromDateTime(FVon), bis = DayNumber::FromDateTime(FBis),
                 vjvon = DayNumber::FromDateTime(FVJVon), vjbis = DayNumber::FromDateTime(FVJBis);
    // Numbers the loads so that late answers can be told apart: if load 3 arrives after load 4 was
    // started, it no longer equals fload and is dropped.
    const quint64 load = ++fload;
    Call<MemTable>(
            [sel, filter, level, id, von, bis, vjvon, vjbis](int) {
                // These locals own the arrays while the server call uses their raw pointers, so
                // they must live until it returns.
                const auto firma = TIntegerArray::CreateFrom(sel.firmen);
                const auto filiale = TIntegerArray::CreateFrom(sel.filialen);
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->Umsatzvergleich(
                        sel.art, level, id, firma.get(), filiale.get(), filter.get(), von, bis,
                        vjvon, vjbis);
            },
            [this, load](MemTable *res) {
                if (!res || load != fload)
                    return;
                ShowResult(*res);
            },
            QStringLiteral("Umsatzvergleich"));
}

// Takes over a loaded list, chooses the record to show and displays it. The choice goes by
// priority: the key saved by ToggleSecrets, then the group the screen was opened on when its list
// is loaded, then the last entry of the id list. If the key is not found, the first record is
// shown.
void TUmsatzDetailFr::ShowResult(MemTable &res)
{
    if (res.IsEmpty())
        return;
    res.First();
    CopyStructureAndRecordsToVirtualTable(res, VirtualTable1);
    // Columns that are absent or not of type Float are passed over, so the result need not contain
    // all the listed names.
    for (const QString &name : kDetailMoneyFields)
        if (MemField *f = VirtualTable1.FindField(name); f && f->DataType() == FieldType::Float)
            f->SetCurrency(true);
    for (const QString &name : kDetailPercentFields)
        if (MemField *f = VirtualTable1.FindField(name); f && f->DataType() == FieldType::Float)
            f->SetDisplayFormat(QStringLiteral("0.00 %"));
    // Delete removes the current record, so the cursor must be on the first one before the
    // enclosing group is taken out.
    VirtualTable1.First();
    // Below the top level the first record is the enclosing group itself.
    if (FLevel > 0)
        VirtualTable1.Delete();
    VirtualTable1.First();
    if (fKeepKey) {
        if (!LocateKey(*fKeepKey))
            VirtualTable1.First();
        // The saved key counts for one load; left in place, it would override the choice of record
        // after the next change of level.
        fKeepKey.reset();
    } else if (FLevel == FInitLevel - 1) {
        if (!LocateKey(QString::number(FInitID)))
            VirtualTable1.First();
    } else if (!FGroupList.isEmpty()) {
        // Must look before the id list is trimmed below. Going up from the members of 12 to those
        // of 5, the list is still 5, 12: key 12, the group just left, gets selected, and then 12
        // is removed to match the path.
        if (!LocateKey(QString::number(FGroupList.last())))
            VirtualTable1.First();
    }
    // The id list follows the group path.
    if (FGroupList.size() > FGruppenList.size())
        FGroupList.removeLast();
    else if (FGroupList.size() < FGruppenList.size())
        FGroupList << FGruppenList.last().id;
    RenderItemData();
}

// Makes the first record with this key current and returns true; otherwise the cursor stays where
// it was and the callers move it to the first record. Stored keys are trimmed before comparing, so
// the argument has to come trimmed. Records with a null key are skipped.
bool TUmsatzDetailFr::LocateKey(const QString &key)
{
    const MemField *k = VirtualTable1.FindField(QStringLiteral("keyvalue"));
    if (!k)
        return false;
    for (int r = 0; r < VirtualTable1.RecordCount(); ++r)
        if (!k->VariantAt(VirtualTable1.RowAt(r)).isNull()
            && k->StringAt(VirtualTable1.RowAt(r)).trimmed() == key) {
            // Record numbers start at 1, row indexes at 0: a match in row 2 is record 3.
            VirtualTable1.SetRecNo(r + 1);
            return true;
        }
    return false;
}

// An empty result means the record has no key or the column is absent; RenderItemData then uses id
// 0, and rct2UnderLevelClick stays where it is.
QString TUmsatzDetailFr::KeyOfRecord() const
{
    const MemField *k = VirtualTable1.FindField(QStringLiteral("keyvalue"));
    return k && !k->IsNull() ? k->AsString().trimmed() : QString();
}

// Brings id, buttons, caption and figures in line with the current record. Code that moves the
// cursor has to call this afterwards, or the tabs and buttons would still refer to the former
// group.
void TUmsatzDetailFr::RenderItemData()
{
    if (VirtualTable1.IsEmpty())
        return;
    const QString key = KeyOfRecord();
    // From here FID means the shown group, no longer the enclosing one that was loaded. Id 0
    // stands for no particular group, and the tabs then load everything.
    FID = key.isEmpty() ? 0 : key.toInt();
    UpdateButtonEnabled();
    QString caption = VirtualTable1.FieldByName(QStringLiteral("name")).AsString().trimmed();
    // A member's name is followed by that of its enclosing group, so "A" within "B" reads "A B";
    // the total and the groups at the top level stand alone.
    if (caption != QLatin1String("Gesamt") && !FGruppenList.isEmpty())
        caption += QLatin1Char(' ') + FGruppenList.last().caption;
    lblGroupBez->setText(caption);
    for (int i = 0; i < ItemCount(); ++i) {
        const TItem item = ItemAt(i);
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        row->setText(1, item.jahr);
        row->setText(2, item.vj);
        row->setText(3, item.proz);
        const QPixmap arrow = SourcesDM ? SourcesDM->GetSourceBitmap(item.icon) : QPixmap();
        // Without a picture an empty icon is set, which clears the arrow of the group shown
        // before.
        row->setIcon(3, arrow.isNull() ? QIcon() : QIcon(arrow));
    }
}

int TUmsatzDetailFr::ItemCount() const
{
    return int(fitems.size());
}

// Reads one figure from the current record by building column names, such as "umsatz" plus "jahr".
// An index out of range gives a default item, and an absent column or empty table gives empty
// text.
TUmsatzDetailFr::TItem TUmsatzDetailFr::ItemAt(int index) const
{
    TItem item;
    if (index < 0 || index >= fitems.size())
        return item;
    const TFigure &f = fitems[index];
    item.bez = QString::fromUtf8(f.caption);
    const QString p = QLatin1String(f.prefix);
    const auto text = [&](const char *suffix) {
        const MemField *field = VirtualTable1.FindField(p + QLatin1String(suffix));
        return field && VirtualTable1.RecordCount() > 0 ? field->DisplayText() : QString();
    };
    item.jahr = text("jahr");
    item.vj = text("vj");
    item.proz = text("proz");
    const MemField *proz = VirtualTable1.FindField(p + QStringLiteral("proz"));
    // With no change value to read, 0 is used, which gives the level arrow.
    item.icon = ArrowFor(proz && VirtualTable1.RecordCount() > 0 ? proz->AsFloat() : 0);
    return item;
}

// Starts with all buttons enabled and then takes away what is impossible. At level 0 record 1 is
// the total, so the groups begin at record 2. With 4 records there, record 1 leaves just "down",
// record 2 disables "prior", and record 4 disables "next".
void TUmsatzDetailFr::UpdateButtonEnabled()
{
    for (QPushButton *b : {rct2UpperLevel, rct2UnderLevel, rct2PriorGroup, rct2NextGroup})
        b->setEnabled(true);
    if (FLevel >= 4)
        rct2UnderLevel->setEnabled(false);
    const int recno = VirtualTable1.RecNo();
    if (recno == 1) {
        rct2PriorGroup->setEnabled(false);
        if (FLevel == 0) {
            rct2UpperLevel->setEnabled(false);
            rct2NextGroup->setEnabled(false);
        }
    } else if (FLevel == 0 && recno == 2) {
        // The step from the first group to the total counts as going up, so it belongs to
        // rct2UpperLevel.
        rct2PriorGroup->setEnabled(false);
    }
    if (recno == VirtualTable1.RecordCount() && !(recno == 1 && FLevel == 0))
        rct2NextGroup->setEnabled(false);
}

// --- Navigation ---------------------------------------------------------------------------------

void TUmsatzDetailFr::rct2NextGroupClick()
{
    // Moves within the loaded list without asking the server; the last record is the end, with no
    // wrap to the first.
    if (VirtualTable1.RecNo() >= VirtualTable1.RecordCount())
        return;
    VirtualTable1.Next();
    RenderItemData();
}

void TUmsatzDetailFr::rct2PriorGroupClick()
{
    if (VirtualTable1.RecNo() <= 1)
        return;
    VirtualTable1.Prior();
    RenderItemData();
}

void TUmsatzDetailFr::rct2UnderLevelClick()
{
    if (VirtualTable1.IsEmpty())
        return;
    // Total and top groups share one table, so going down from the total just moves to the first
    // group; FLevel stays 0 and nothing is loaded.
    if (FLevel == 0 && VirtualTable1.RecNo() == 1) {
        if (VirtualTable1.RecordCount() > 1) {
            VirtualTable1.SetRecNo(2);
            RenderItemData();
        }
        return;
    }
    if (FLevel >= 4 || FGruppenList.size() >= 4)
        return;
    const QString key = KeyOfRecord();
    if (key.isEmpty())
        return;
    // Raised before the path entry is made, because the entry carries the new level. From level 0
    // with key 7 shown, the path gains level 1, id 7, and the members of 7 are loaded.
    ++FLevel;
    FID = key.toInt();
    FGruppenList << TUmsatzGruppe{
            FLevel, FID, VirtualTable1.FieldByName(QStringLiteral("name")).AsString().trimmed()};
    LoadData();
}

void TUmsatzDetailFr::rct2UpperLevelClick()
{
    // The reverse of the step in rct2UnderLevelClick: from a top group back to the total in the
    // same table, without a load.
    if (FLevel == 0 && VirtualTable1.RecNo() > 1) {
        VirtualTable1.SetRecNo(1);
        RenderItemData();
        return;
    }
    --FLevel;
    if (FLevel <= 0) {
        FLevel = 0;
        FID = 0;
        FGruppenList.clear();
    } else {
        // The path keeps one entry per level. From level 3 to 2 the third entry goes, and FID
        // becomes the id of the second, whose members are loaded next.
        while (FGruppenList.size() > FLevel)
            FGruppenList.removeLast();
        FID = FGruppenList.isEmpty() ? 0 : FGruppenList.last().id;
    }
    LoadData();
}

// --- Tabs ---------------------------------------------------------------------------------------

void TUmsatzDetailFr::TabControl1Change(int index)
{
    // The overview at index 0 is kept current by RenderItemData, and -1 means no tab at all.
    if (index <= 0)
        return;
    int level = 0, id = 0;
    if (FID != 0) {
        // The shown group is a member of the list at FLevel, so its own level is one deeper: shown
        // at FLevel 1, it is passed on as level 2. The result is capped at 4, the deepest level
        // used here.
        level = qMin(FLevel + 1, 4);
        id = FID;
    }
    const MemField *umsatz = VirtualTable1.FindField(QStringLiteral("umsatzjahr"));
    const QString umsatzStr
            = umsatz && !VirtualTable1.IsEmpty() ? umsatz->DisplayText() : QString();
    QWidget *tab = TabControl1->widget(index);
    if (tab == tabKartei) {
        if (!KarteiPositionFr1) {
            KarteiPositionFr1 = new TKarteiPositionFr(tabKartei);
            KarteiPositionFr1->setObjectName(QStringLiteral("KarteiPositionFr1"));
            tabKartei->layout()->addWidget(KarteiPositionFr1);
        }
        const QString name
                = VirtualTable1.IsEmpty()
                          ? QStringLiteral("Alles")
                          : VirtualTable1.FieldByName(QStringLiteral("name")).AsString().trimmed();
        KarteiPositionFr1->SetCurrentGroup(level, id, name);
        if (KundSettingsDM)
            KundSettingsDM->FPeriod.SetPeriod(FVon, FBis);
        KarteiPositionFr1->InitWithoutOptions();
    } else if (tab == tabFilialen) {
        FilFirmCheckFr1->InitUmsatz(level, id, FVon, FBis, FFieldName, umsatzStr);
    } else if (tab == tabVKanaele) {
        VertriebskanaeleFr1->InitUmsatz(level, id, FVon, FBis, FFieldName, umsatzStr);
    } else if (tab == tabWAusgabe) {
        LoadLieferArt(level, id);
    }
}

// Replaces the delivery types on the page with read-only rows of name and figure for the given
// group.
void TUmsatzDetailFr::LoadLieferArt(int level, int id)
{
    const TKarteiSelection sel = KarteiOptions::CurrentSelection();
    const double von = DayNumber::FromDateTime(FVon), bis = DayNumber::FromDateTime(FBis);
    // Has a counter of its own, so that opening this tab does not invalidate a running load of the
    // overview, nor the other way round.
    const quint64 load = ++flieferart;
    Call<MemTable>(
            [sel, level, id, von, bis](int) {
                const auto firma = TIntegerArray::CreateFrom(sel.firmen);
                const auto filiale = TIntegerArray::CreateFrom(sel.filialen);
                const auto vk = TIntegerArray::CreateFrom(sel.vk);
                const auto la = TIntegerArray::CreateFrom(sel.la);
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->UmsatzNachLieferArt(
                        sel.art, level, id, firma.get(), filiale.get(), vk.get(), la.get(), von,
                        bis);
            },
            [this, load](MemTable *res) {
                if (!res || load != flieferart)
                    return;
                CustSelLieferArt->SetIsMultiSelectDisabled(true);
                CustSelLieferArt->SetIsSelectConfirmNeeded(false);
                CustSelLieferArt->SetIsSearchVisible(false);
                // An earlier load left the list read-only; this is lifted while the rows are
                // exchanged and set again at the end.
                CustSelLieferArt->SetIsReadOnly(false);
                CustSelLieferArt->Clear();
                if (res->IsEmpty())
                    return;
                MemField *figure = res->FindField(FFieldName);
                if (figure && figure->DataType() == FieldType::Float) {
                    // The display text built below follows the format set here: "db" as a
                    // percentage, "menge" as it arrives, other figures as currency.
                    if (FFieldName == QLatin1String("db"))
                        figure->SetDisplayFormat(QStringLiteral(".## %"));
                    else if (FFieldName != QLatin1String("menge"))
                        figure->SetCurrency(true);
                }
                // The delivery type as a number: "lieferart", or "lieferartnr" where the
                // server sends the type's text under "lieferart".
                const MemField *typ = res->FindField(QStringLiteral("lieferart"));
                if (typ && typ->DataType() == FieldType::String)
                    typ = res->FindField(QStringLiteral("lieferartnr"));
                for (res->First(); !res->Eof(); res->Next()) {
                    const int value = typ ? typ->AsInteger() : 0;
                    // A number outside the list is shown as it is, so an unknown type 7 appears as
                    // "7 - " and its figure.
                    const QString name = value >= 0 && value < kLieferArten.size()
                                                 ? kLieferArten[value]
                                                 : QString::number(value);
                    CustSelLieferArt->AddItem(
                            name + QStringLiteral(" - ")
                                    + (figure ? figure->DisplayText() : QString()),
                            value);
                }
                CustSelLieferArt->MakeNoneChecked();
                CustSelLieferArt->SetIsReadOnly(true);
            },
            QStringLiteral("UmsatzNachFiliale in FilFirmCheck"));
}
