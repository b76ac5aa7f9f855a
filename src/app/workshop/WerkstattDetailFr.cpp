/*
 * Shows one repair order as a card of grouped rows and leads from there to its pages for repair
 * types, documents and devices, and to the status history. The constructor sets up a memory table,
 * pages whose tab bars are hidden, and a list whose rows are tied to table fields by name.
 * Init(int) starts a load; the answer goes into vtData, ShowRecord copies the field values into
 * the rows, and TRowDelegate paints them. Init() empties the card for a new order instead.
 * Documents come through a second call, made once the order number is in the table. The card may
 * be closed before an answer arrives, so the answer handlers hold it through a QPointer.
 */
#include "app/workshop/WerkstattDetailFr.h"

#include "api/ClientModule2.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/WerkstattRules.h"
#include "app/workshop/WerkstattStatusListFr.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace WerkstattRules;

namespace {

// Item data roles of ListBox1. Qt::UserRole itself is taken there by the field name of a row, and
// kEditRowRole is read from the same items, so a new role has to differ from all of these.
constexpr int kHeaderRole = Qt::UserRole + 10;
constexpr int kDetailRole = Qt::UserRole + 11;
constexpr int kNameRole = Qt::UserRole + 12;
constexpr int kMemoRole = Qt::UserRole + 13;
// Fixed height in pixels of a memo row. The delegate keeps 4 pixels free above and below, so 112
// remain for the wrapped text; the row does not grow with a longer one.
constexpr int kMemoHeight = 120;

// The server's texts are not cut: a value longer than the width once planned for it (20
// characters) would otherwise go back shortened when the order is saved.
constexpr int kText = 80;
constexpr int kWideText = 300;

// The caption on the left and the value on the right; a memo row shows its text over the whole
// width, a group header is set off by its colour.
class TRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row itself instead of calling the base class, so anything a row should show
    // has to be drawn here. The header test comes before the selection test: a selected group
    // header keeps its header colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool header = index.data(kHeaderRole).toBool();
        // The view uses one painter for all its rows; without the save and restore, the bold font
        // and the pen of one row would carry over to the next.
        painter->save();
        if (header)
            painter->fillRect(opt.rect, opt.palette.alternateBase());
        else if (opt.state & QStyle::State_Selected)
            painter->fillRect(opt.rect, opt.palette.highlight());
        const QRect r = opt.rect.adjusted(8, 0, -8, 0);
        QFont font = opt.font;
        font.setBold(header);
        painter->setFont(font);
        painter->setPen(opt.palette.text().color());
        const QString caption = index.data(Qt::DisplayRole).toString();
        const QString detail = index.data(kDetailRole).toString();
        // A memo row draws only its detail text, never its caption, so the group header above is
        // what names it.
        if (index.data(kMemoRole).toBool()) {
            painter->drawText(r.adjusted(0, 4, 0, -4), Qt::TextWordWrap | Qt::AlignTop, detail);
        } else {
            const QFontMetrics fm(font);
            // The caption gets its own width plus a gap of 16, but at most half the row, so that a
            // long caption cannot push the value out. In a row 400 wide, r is 384: a caption of
            // 100 takes 116 and leaves 268 for the value, while one of 250 is cut to 192.
            const int captionWidth = qMin(fm.horizontalAdvance(caption) + 16, r.width() / 2);
            painter->drawText(r, Qt::AlignLeading | Qt::AlignVCenter,
                              fm.elidedText(caption, Qt::ElideRight, captionWidth));
            painter->setPen(opt.palette.placeholderText().color());
            // The value starts where the caption's share ends and is shortened to the rest, so the
            // two texts cannot overlap.
            const QRect value = r.adjusted(captionWidth, 0, 0, 0);
            painter->drawText(value, Qt::AlignTrailing | Qt::AlignVCenter,
                              fm.elidedText(detail, Qt::ElideRight, value.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        Q_UNUSED(option);
        // No width of its own: a row takes the list's width, also after the list became narrower
        // (a width taken from the option kept a wider layout's and cut the values off).
        const int touch = Style::Metrics().touchTarget;
        if (index.data(kMemoRole).toBool())
            return QSize(0, kMemoHeight);
        // A row that carries an edit gets 8 pixels more than the plain touch height. The flag is
        // read whenever the view asks for the size, so it belongs in the item's data and not in
        // the delegate.
        return QSize(0, index.data(TWerkstattDetailFr::kEditRowRole).toBool() ? touch + 8 : touch);
    }
};

// One line of the list. The name is the key in frows and has to be unique over all groups, because
// a second insert under the same key replaces the first. The field names the vtData column to
// show; an empty one means that ShowRecord leaves the row alone. Name and field are read as
// Latin-1, the caption as UTF-8.
struct TRowDef
{
    const char *name;
    const char *caption;
    const char *field;
    bool memo = false;
};

struct TGroupDef
{
    const char *caption;
    std::vector<TRowDef> rows;
};

// The order here is the order on the screen. A group's caption is also the name Row finds its
// header by: if "Lieferadresse" is reworded here, ShowRecord no longer finds that header to hide
// it.
const std::vector<TGroupDef> &Groups()
{
    static const std::vector<TGroupDef> groups = {
            {"Kunde",
             {{"lbiKundNr", "Kund.-Nr.", "kundnr"},
              {"lbiName", "Name", "completeName"},
              {"lbiStrasse", "Strasse", "strasse"},
              {"lbiOrt", "Ort", "completeAddress"},
              {"lbiAuftraggeber", "Auftraggeber", "auftragg"},
              {"lbiAnsprech", "Ansprechpartner", "completeansprechname"}}},
            {"Lieferadresse",
             {{"lbiLAName", "Name", "LA_completename"},
              {"lbiLAStrasse", "Strasse", "LA_strasse"},
              {"lbiLAOrt", "Ort", "LA_completeort"},
              {"lbiLATelefon1", "Telefon1", "LA_telefon1"},
              {"lbiLATelefon2", "Telefon2", "LA_telefon2"}}},
            {"Angaben zum Gerät",
             {{"lbiGeraetart", "Gerätart", "GerUndAuftrTyp_calc"},
              {"lbiFabrikat", "Fabrikat", "fabrikat"},
              {"lbiArtnr", "Artnr", "artnr"},
              {"lbiArtBez", "Art.-Bez.", "artikel"},
              {"lbiGerNr", "Gerät-Nr.", "gernr"},
              {"lbiZubehoer", "Zubehör", "zubehoer"}}},
            {"Annahme",
             {{"lbiAnnehmer", "Annehmer", "annehmer"},
              {"lbiTechniker", "Techniker", "techniker"},
              {"lbiRepArt", "Rep.Art", "repart_calc"},
              {"lbiFiliale", "Filiale", "filialebez"},
              {"lbiDatum", "Datum", "vdatum"}}},
            {"Fehlerangabe",
             {{"lbiFehler", "Fehlerangabe", "fehlerinfo", true},
              {"lbiBemerkung", "Bemerkung", "bemerkung"}}},
            {"Status", {{"lbiStatus", "Status", "statusbez"}}},
            {"Protokoll", {{"lbiProtokoll", "Protokoll", "protokol", true}}},
            {"Termine",
             {{"lbiKaufdatum", "Kaufdatum", "kaufdatum"},
              {"lbiGarantie", "Garantie", "g_ablauf"},
              {"lbiGarantieM", "Garantie/M", "garantie"}}},
            {"Andere", {{"lbiFakturierung", "Fakturierung", ""}}},
    };
    return groups;
}

// Makes a page with an empty layout without margins. List and BuildTabs add their widgets through
// tab->layout(), so a page made without this function would need a layout of its own first.
QWidget *Tab(QTabWidget *tabs, const char *name)
{
    auto *tab = new QWidget(tabs);
    tab->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs->addTab(tab, QLatin1String(name));
    return tab;
}

TMListView *List(QWidget *tab, const char *name)
{
    auto *list = new TMListView(tab);
    list->setObjectName(QLatin1String(name));
    tab->layout()->addWidget(list);
    return list;
}

// Both values go in with one arg call, so a "%2" inside the first value stays plain text; two
// chained calls would replace it with the second value.
QString Fmt(const QString &format, const QString &a, const QString &b)
{
    return format.arg(a, b);
}

} // namespace

// The order of the steps matters: BuildTabs creates tiMain, which BuildList needs as the parent of
// the list, and the start pages can be chosen only after the tabs exist.
TWerkstattDetailFr::TWerkstattDetailFr(QWidget *owner)
    : TCRUDFr(owner)
{
    setObjectName(QStringLiteral("WerkstattDetailFr"));
    BuildFields();

    // The numbers shorten with "…" on a phone beside the tool bar's buttons.
    lblRepNr = new TElidedLabel(QStringLiteral("REP.-NR.: "), ToolBar1);
    lblRepNr->setObjectName(QStringLiteral("lblRepNr"));
    QFont bold = lblRepNr->font();
    bold.setBold(true);
    lblRepNr->setFont(bold);
    // Position 0 puts the number before the buttons, and the stretch of 1 gives it the spare
    // width, so the label shrinks first when the bar becomes narrow.
    if (auto *bar = qobject_cast<QHBoxLayout *>(ToolBar1->layout()))
        bar->insertWidget(0, lblRepNr, 1);

    auto *column = new QVBoxLayout(Content());
    column->setContentsMargins(0, 0, 0, 0);
    tcMain = new QTabWidget(Content());
    tcMain->setObjectName(QStringLiteral("tcMain"));
    // With the bar hidden the page names are not shown, and the card changes pages in code:
    // RowTapped goes forward, BackButtonClicked goes back.
    tcMain->tabBar()->hide();
    tcMain->setDocumentMode(true);
    column->addWidget(tcMain);
    BuildTabs();
    BuildList();
    tcMain->setCurrentWidget(tiMain);
    tcGeraeteInner->setCurrentWidget(tiGeraeteSub1);

    BuildEditors();
    BuildActions();

    FinishCreate();
}

TWerkstattDetailFr::~TWerkstattDetailFr()
{
    // Closed before the order arrived: what waited for the card need not wait longer.
    NotifyLoaded();
}

void TWerkstattDetailFr::NotifyLoaded()
{
    // The handler is taken out before it runs, so it is called once for each time it is set,
    // however often this method is reached. It also lives in a local variable during the call: a
    // handler that closes the card leads to the destructor, which then finds nothing left to call.
    if (auto handler = std::exchange(fonLoaded, {}))
        handler();
}

// Defines the columns by the names the server's answer uses, since LoadData matches the two by
// name. A new row in Groups() needs its field here, or it stays blank.
void TWerkstattDetailFr::BuildFields()
{
    const struct
    {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"kundnr", FieldType::Integer, 0},
                  {"repnr", FieldType::Integer, 0},
                  {"repnr2", FieldType::String, kText},
                  {"vorname", FieldType::String, kText},
                  {"name", FieldType::String, kText},
                  {"strasse", FieldType::String, kText},
                  {"land", FieldType::String, kText},
                  {"plz", FieldType::String, kText},
                  {"ort", FieldType::String, kText},
                  {"auftragg", FieldType::String, kText},
                  {"geraeteart", FieldType::String, kText},
                  {"fabrikat", FieldType::String, kText},
                  {"artikel", FieldType::String, kText},
                  {"gernr", FieldType::String, kText},
                  {"zubehoer", FieldType::String, kText},
                  {"annehmernr", FieldType::Integer, 0},
                  {"technikernr", FieldType::Integer, 0},
                  {"annehmer", FieldType::String, kText},
                  {"techniker", FieldType::String, kText},
                  {"repart", FieldType::String, kText},
                  {"annahmeort", FieldType::String, kText},
                  {"filialebez", FieldType::String, kText},
                  {"sonst", FieldType::String, kText},
                  {"statusbez", FieldType::String, kText},
                  {"protokol", FieldType::String, 0},
                  {"kaufdatum", FieldType::DateTime, 0},
                  {"g_ablauf", FieldType::DateTime, 0},
                  {"gerartnr", FieldType::Integer, 0},
                  {"fehlerinfo", FieldType::String, 0},
                  {"artnr", FieldType::Integer, 0},
                  {"filiale", FieldType::Integer, 0},
                  {"atyp", FieldType::Integer, 0},
                  {"bemerkung", FieldType::String, kText},
                  {"garantie", FieldType::String, kText},
                  {"vdatum", FieldType::DateTime, 0},
                  {"lager", FieldType::Integer, 0},
                  {"ansprechvorname", FieldType::String, kText},
                  {"ansprechname", FieldType::String, kText},
                  {"kundansprechnr", FieldType::Integer, 0},
                  {"telefon1", FieldType::String, kText},
                  {"LA_name", FieldType::String, kText},
                  {"LA_vorname", FieldType::String, kText},
                  {"LA_strasse", FieldType::String, kText},
                  {"LA_ort", FieldType::String, kText},
                  {"LA_plz", FieldType::String, kText},
                  {"LA_telefon1", FieldType::String, kText},
                  {"LA_telefon2", FieldType::String, kText},
                  {"LA_kundnr", FieldType::Integer, 0},
                  {"status", FieldType::Integer, 0},
                  {"email", FieldType::String, kWideText},
                  {"ad_id", FieldType::Boolean, 0}};
    for (const auto &f : fields)
        vtData.AddField(QLatin1String(f.name), f.type, f.size);
    // These columns are derived on the client. LoadData checks only fields of kind Data against
    // the answer, so the server need not deliver them.
    for (const char *calc :
         {"art_calc", "GerUndAuftrTyp_calc", "repart_calc", "completeName", "completeAddress",
          "completeansprechname", "LA_completename", "LA_completeort"})
        vtData.AddField(QLatin1String(calc), FieldType::String, kText, FieldKind::Calculated);
    // Works only on the table passed in and captures nothing of the card. Separators stay even
    // when parts are empty: "D", "12345" and "Berlin" give "D-12345-Berlin", three empty parts
    // give "--", and an empty first name gives a leading space. To test for emptiness, use the
    // source fields and not the joined ones.
    vtData.SetOnCalcFields([](MemTable &t) {
        auto s = [&t](const char *name) {
            return t.FieldByName(QLatin1String(name)).AsString();
        };
        auto set = [&t](const char *name, const QString &value) {
            t.FieldByName(QLatin1String(name)).SetAsString(value);
        };
        set("GerUndAuftrTyp_calc", s("geraeteart"));
        set("completeName", Fmt(QStringLiteral("%1 %2"), s("vorname"), s("name")));
        set("completeAddress", QStringLiteral("%1-%2-%3").arg(s("land"), s("plz"), s("ort")));
        set("completeansprechname",
            Fmt(QStringLiteral("%1 %2"), s("ansprechvorname"), s("ansprechname")));
        set("LA_completename", Fmt(QStringLiteral("%1 %2"), s("LA_vorname"), s("LA_name")));
        set("LA_completeort", Fmt(QStringLiteral("%1 %2"), s("LA_plz"), s("LA_ort")));
        // An unknown code leaves the field as it is.
        if (const std::optional<QString> text = RepairTypeText(s("repart")))
            set("repart_calc", *text);
    });
    vtData.Open();
}

void TWerkstattDetailFr::BuildTabs()
{
    tiMain = Tab(tcMain, "tiMain");
    tiGeraete = Tab(tcMain, "tiGeraete");
    // Choosing a device has two steps, so this page holds a second set of tabs. The inner page is
    // kept when tcMain turns to another page, which is why BackButtonClicked asks for both.
    tcGeraeteInner = new QTabWidget(tiGeraete);
    tcGeraeteInner->setObjectName(QStringLiteral("tcGeraeteInner"));
    tcGeraeteInner->tabBar()->hide();
    tcGeraeteInner->setDocumentMode(true);
    tiGeraete->layout()->addWidget(tcGeraeteInner);
    tiGeraeteSub1 = Tab(tcGeraeteInner, "tiGeraeteSub1");
    lvAuftragTypen = List(tiGeraeteSub1, "lvAuftragTypen");
    tiGeraeteSub2 = Tab(tcGeraeteInner, "tiGeraeteSub2");
    lvGeraete = List(tiGeraeteSub2, "lvGeraete");
    tiZubehor = Tab(tcMain, "tiZubehor");
    lvZubehor = List(tiZubehor, "lvZubehor");
    tiRepart = Tab(tcMain, "tiRepart");
    liRepart = new QListWidget(tiRepart);
    liRepart->setObjectName(QStringLiteral("liRepart"));
    tiRepart->layout()->addWidget(liRepart);
    for (const TRepairType &type : RepairTypes()) {
        auto *it = new QListWidgetItem(type.text, liRepart);
        // The row shows the text, but the code travels with it in UserRole; the code is what the
        // field repart holds and what RepairTypeText turns back into text.
        it->setData(Qt::UserRole, QString(type.code));
        it->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
    tiFabrikat = Tab(tcMain, "tiFabrikat");
    lvFabrikat = List(tiFabrikat, "lvFabrikat");
    tiBeleg = Tab(tcMain, "tiBeleg");
    CSBelege = new TCustomSelFr(tiBeleg);
    CSBelege->setObjectName(QStringLiteral("CSBelege"));
    CSBelege->SetIsReadOnly(true);
    CSBelege->SetIsMultiSelectDisabled(true);
    tiBeleg->layout()->addWidget(CSBelege);
    btnBelegHinzu = new QPushButton(QStringLiteral("hinzufügen"), tiBeleg);
    btnBelegHinzu->setObjectName(QStringLiteral("btnBelegHinzu"));
    btnBelegHinzu->setMinimumHeight(Style::Metrics().touchTarget);
    // Adding a document comes with the card's actions.
    btnBelegHinzu->setEnabled(false);
    tiBeleg->layout()->addWidget(btnBelegHinzu);
    tiAnsprech = Tab(tcMain, "tiAnsprech");
    lvAnsprech = List(tiAnsprech, "lvAnsprech");
    tiTermin = Tab(tcMain, "tiTermin");
    lvTermin = List(tiTermin, "lvTermin");
    btnNeuerTermin = new QPushButton(QStringLiteral("Neuer Termin"), tiTermin);
    btnNeuerTermin->setObjectName(QStringLiteral("btnNeuerTermin"));
    btnNeuerTermin->setMinimumHeight(Style::Metrics().touchTarget);
    // Disabled at creation, like the document button above.
    btnNeuerTermin->setEnabled(false);
    tiTermin->layout()->addWidget(btnNeuerTermin);
    tiStatus = Tab(tcMain, "tiStatus");
    lvStatus = List(tiStatus, "lvStatus");
    tiServicePlatform = Tab(tcMain, "tiServicePlatform");
}

void TWerkstattDetailFr::BuildList()
{
    ListBox1 = new QListWidget(tiMain);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // setItemDelegate does not take ownership, so the list is also made the delegate's parent and
    // deletes it.
    ListBox1->setItemDelegate(new TRowDelegate(ListBox1));
    // Heights differ between plain, edit and memo rows; with uniform sizes the view would apply
    // the height of one row to all.
    ListBox1->setUniformItemSizes(false);
    ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows and their edits follow the list's width when the window turns or narrows.
    ListBox1->setResizeMode(QListView::Adjust);
    // The cast is valid because Tab gives each page a QVBoxLayout. It is needed for the stretch
    // factor, which QLayout::addWidget does not accept.
    static_cast<QVBoxLayout *>(tiMain->layout())->addWidget(ListBox1, 1);
    for (const TGroupDef &group : Groups()) {
        // Passing the list to the constructor appends the item at once, so each header lands
        // directly above its own rows.
        auto *header = new QListWidgetItem(QString::fromUtf8(group.caption), ListBox1);
        header->setData(kHeaderRole, true);
        header->setData(kNameRole, QString::fromUtf8(group.caption));
        QList<QListWidgetItem *> rows;
        for (const TRowDef &def : group.rows) {
            auto *row = new QListWidgetItem(QString::fromUtf8(def.caption), ListBox1);
            row->setData(kNameRole, QLatin1String(def.name));
            row->setData(kMemoRole, def.memo);
            row->setData(Qt::UserRole, QLatin1String(def.field));
            frows.insert(QLatin1String(def.name), row);
            rows << row;
        }
        // The list owns the items; frows and fgroups only point to them. Removing an item from
        // ListBox1 would leave dangling pointers in both, so rows are hidden instead.
        fgroups.insert(header, rows);
    }
    // The customer-record buttons sit in the rows; they show with the card's actions.
    btnKundenDetail = new QPushButton(QStringLiteral("Kunde"), this);
    btnKundenDetail->setObjectName(QStringLiteral("btnKundenDetail"));
    btnLAKundenDetail = new QPushButton(QStringLiteral("Kunde"), this);
    btnLAKundenDetail->setObjectName(QStringLiteral("btnLAKundenDetail"));
    btnKundenAnsprech = new QPushButton(QStringLiteral("Ansprechpartner"), this);
    btnKundenAnsprech->setObjectName(QStringLiteral("btnKundenAnsprech"));
    for (QPushButton *b : {btnKundenDetail, btnLAKundenDetail, btnKundenAnsprech})
        b->hide();
    // The delivery address starts folded. All five rows have to be hidden together, because
    // ToggleGroup reads the state of the group from its first row.
    for (const char *name :
         {"lbiLAName", "lbiLAStrasse", "lbiLAOrt", "lbiLATelefon1", "lbiLATelefon2"})
        frows.value(QLatin1String(name))->setHidden(true);
    connect(ListBox1, &QListWidget::itemClicked, this, &TWerkstattDetailFr::RowTapped);
}

// Accepts a row name such as "lbiOrt" or a group caption such as "Kunde". Rows are looked up
// first, so a caption equal to a row name would never be found. The result is null for an unknown
// name, and callers check for that.
QListWidgetItem *TWerkstattDetailFr::Row(const QString &name) const
{
    if (QListWidgetItem *row = frows.value(name))
        return row;
    for (auto it = fgroups.cbegin(); it != fgroups.cend(); ++it)
        if (it.key()->data(kNameRole).toString() == name)
            return it.key();
    return nullptr;
}

// An unknown name and a row without a value both give an empty string.
QString TWerkstattDetailFr::RowDetail(const QString &name) const
{
    const QListWidgetItem *row = Row(name);
    return row ? row->data(kDetailRole).toString() : QString();
}

// Tells only whether the row itself is folded away; a row counts as visible even while another
// page covers the list or it is scrolled out of view.
bool TWerkstattDetailFr::RowVisible(const QString &name) const
{
    const QListWidgetItem *row = Row(name);
    return row && !row->isHidden();
}

QString TWerkstattDetailFr::HeaderText() const
{
    return lblRepNr->text();
}

void TWerkstattDetailFr::Init(int ARepNr)
{
    // The number is entered into the table before the load, and the answer later replaces this
    // record. If the load fails, the table is not emptied here.
    VTDataEdit([this, ARepNr] {
        vtData.FieldByName(QStringLiteral("repnr")).SetAsInteger(ARepNr);
        vtData.Post();
    });
    FRepNr = ARepNr;
    lblRepNr->setText(QStringLiteral("REP.-NR.: ") + QString::number(ARepNr));
    // Needed when the card was last used for a new order, since Init() hides the label.
    lblRepNr->show();
    LoadData();
}

void TWerkstattDetailFr::Init()
{
    FRepNr = 0;
    // Has to come before ShowRecord, which then finds no record and blanks the field rows.
    // ShowRecord leaves the label alone for an empty table, so its text is reset by hand.
    vtData.EmptyTable();
    lblRepNr->setText(QStringLiteral("REP.-NR.: "));
    ShowRecord();
    SetCurrentMode(TCurrentMode::Insert);
    lblRepNr->hide();
}

void TWerkstattDetailFr::LoadData()
{
    // Copied so that the request does not reach into the card, which may be gone by the time it
    // runs.
    const int repnr = FRepNr;
    QPointer<TWerkstattDetailFr> self(this);
    Call<MemTable>(
            [repnr](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->WerkstattInfo(repnr);
            },
            [self](MemTable *answer) {
                if (!self || !answer)
                    return;
                // The answer is kept whole, including columns vtData does not know; vtData takes
                // over only what it has a field for.
                self->vtOriginalData.CopyFrom(*answer);
                // Drops the record Init(int) wrote, which would otherwise stand before the loaded
                // one.
                self->vtData.EmptyTable();
                QStringList missing;
                // Collects the data fields the answer does not contain. If it came without
                // "email", for example, the list would hold just that name, and AppendRecords is
                // told about it.
                for (int i = 0; i < self->vtData.FieldCount(); ++i) {
                    const MemField &f = self->vtData.Field(i);
                    if (f.Kind() == FieldKind::Data
                        && !self->vtOriginalData.FindField(f.FieldName()))
                        missing << f.FieldName();
                }
                self->vtData.AppendRecords(self->vtOriginalData, 1, 2147483647, missing);
                self->vtData.First();
                // The rows are filled first, then RefreshBelege reads the number from the loaded
                // record. NotifyLoaded comes last, because its handler may close the card and
                // nothing may touch it afterwards. The handler can rely on the fields, but the
                // document list may still be on its way.
                self->ShowRecord();
                self->RefreshBelege();
                self->NotifyLoaded();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->ExceptionHandling(e);
                // A failed load also ends the waiting; otherwise whoever set the handler would
                // hear nothing until the card is closed.
                self->NotifyLoaded();
            },
            QStringLiteral("WerkstattInfo"));
}

// An empty table, an unknown field and a null value all give an invalid QVariant. Callers build on
// that: toInt() yields 0, toString() an empty text and isNull() true, so no separate check is
// needed.
QVariant TWerkstattDetailFr::Value(const char *field) const
{
    if (vtData.IsEmpty())
        return QVariant();
    const MemField *f = vtData.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

void TWerkstattDetailFr::ShowRecord()
{
    for (QListWidgetItem *row : std::as_const(frows)) {
        const QString field = row->data(Qt::UserRole).toString();
        // This concerns lbiFakturierung, whose text RefreshBelege sets; writing here would wipe it
        // on each refresh.
        if (field.isEmpty())
            continue;
        // Without a record or a matching field the text stays empty and is still written, so no
        // value of an earlier order remains in the row.
        const MemField *f = vtData.IsEmpty() ? nullptr : vtData.FindField(field);
        QString text;
        if (f && !f->IsNull())
            text = f->DataType() == FieldType::DateTime
                           ? DayNumber::ToDate(f->AsDateTime())
                                     .toString(QStringLiteral("dd.MM.yyyy"))
                           : f->AsString();
        row->setData(kDetailRole, text);
    }
    // A missing customer number counts as 0 and hides the button, since it would have no record to
    // open.
    btnLAKundenDetail->setVisible(Value("LA_kundnr").toInt() > 0);
    // LA_name is tested because LA_completename holds at least the space between its two parts and
    // is never empty for a record.
    if (QListWidgetItem *header = Row(QStringLiteral("Lieferadresse")))
        header->setHidden(Value("LA_name").toString().isEmpty());
    if (!vtData.IsEmpty() && !Value("repnr").isNull())
        lblRepNr->setText(RepNrLabel(Value("repnr").toInt(), Value("repnr2").toString()));
    RefreshEditors();
}

// Reloads the documents of the current order. Without an order number, as on a new card, it
// returns and leaves the list as it is.
void TWerkstattDetailFr::RefreshBelege()
{
    const QVariant repnr = Value("repnr");
    if (repnr.isNull())
        return;
    QPointer<TWerkstattDetailFr> self(this);
    Call<MemTable>(
            [nr = repnr.toInt()](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->Verkauf(nr);
            },
            [self](MemTable *belege) {
                if (!self)
                    return;
                // Cleared even when the answer is null, so that documents of an earlier order do
                // not stay in the list.
                self->CSBelege->Clear();
                if (belege)
                    for (belege->First(); !belege->Eof(); belege->Next()) {
                        // The invoice number serves twice: as the key of the entry and, as text
                        // under "names", as its part of the summary shown in the Fakturierung row.
                        const int rechnr
                                = belege->FieldByName(QStringLiteral("rechnr")).AsInteger();
                        const MemField &datum = belege->FieldByName(QStringLiteral("redatzeit"));
                        self->CSBelege->AddItem(
                                belege->FieldByName(QStringLiteral("name")).AsString(), rechnr,
                                {QStringLiteral("names")}, {QString::number(rechnr)},
                                BelegInfo(belege->FieldByName(QStringLiteral("art")).AsInteger(),
                                          rechnr, datum.IsNull() ? 0 : datum.AsDateTime()));
                    }
                // Set after the loop, since the summary is gathered from the entries just added.
                if (QListWidgetItem *row = self->Row(QStringLiteral("lbiFakturierung")))
                    row->setData(kDetailRole,
                                 self->CSBelege->GetAllSpecValuesString(QStringLiteral("names")));
            },
            QStringLiteral("werkbelege"));
}

void TWerkstattDetailFr::ToggleGroup(QListWidgetItem *header)
{
    const QList<QListWidgetItem *> rows = fgroups.value(header);
    // Also covers an item that is no key of fgroups, for which value() returns an empty list;
    // first() must not be called on that.
    if (rows.isEmpty())
        return;
    // The first row decides for all: if it is hidden, the whole group is shown, otherwise the
    // whole group is hidden. Rows with mixed states are brought into line by one tap.
    const bool show = rows.first()->isHidden();
    for (QListWidgetItem *row : rows)
        row->setHidden(!show);
}

void TWerkstattDetailFr::RowTapped(QListWidgetItem *item)
{
    if (!item)
        return;
    if (item->data(kHeaderRole).toBool()) {
        ToggleGroup(item);
        return;
    }
    const QString name = item->data(kNameRole).toString();
    // Any mode but Normal counts as editing, so a new order in Insert mode does too. The repair
    // type and the device open only then, while the documents and the status history can be opened
    // just for reading.
    const bool editing = GetCurrentMode() != TCurrentMode::Normal;
    if (name == QLatin1String("lbiRepArt") && editing) {
        SlideTo(tiRepart);
    } else if (name == QLatin1String("lbiFakturierung")) {
        tcMain->setCurrentWidget(tiBeleg);
    } else if (name == QLatin1String("lbiStatus")) {
        const QVariant repnr = Value("repnr");
        if (repnr.isNull())
            return;
        // The frame is requested by its class name and handed back as the base type, hence the
        // cast before Init. The number is captured by value, so the callback does not depend on
        // this card.
        Host().OpenFrame(QString::fromLatin1(TWerkstattStatusListFr::staticMetaObject.className()),
                         [nr = repnr.toInt()](TServicesFr *s) {
                             if (auto *history = qobject_cast<TWerkstattStatusListFr *>(s))
                                 history->Init(nr);
                         });
    } else if (name == QLatin1String("lbiGeraetart") && editing) {
        OpenGeraete();
    }
}

// Undoes one step per press: first an open popover, then the inner device page, then the page
// itself. closeMe stays false throughout; on the main page handled is set to false, which leaves
// the press to the caller.
void TWerkstattDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    // An open popover goes first.
    for (QWidget *popover : {mvPrint, mvBelegart}) {
        if (popover && popover->isVisible()) {
            popover->hide();
            handled = true;
            return;
        }
    }
    // Both facts are passed because the inner tabs can still stand on tiGeraeteSub2 while tcMain
    // shows another page. Each case sets handled itself; a new step without a case would leave it
    // as the caller passed it.
    switch (BackStep(tcMain->currentWidget() == tiMain,
                     tcGeraeteInner->currentWidget() == tiGeraeteSub2)) {
    case TBackStep::Close:
        handled = false;
        return;
    case TBackStep::ToGeraeteSub1:
        handled = true;
        tcGeraeteInner->setCurrentWidget(tiGeraeteSub1);
        return;
    case TBackStep::ToMain:
        handled = true;
        tcMain->setCurrentWidget(tiMain);
        return;
    }
}
