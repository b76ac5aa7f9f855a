/*
 * Shows one customer record for reading, editing or creating, with further customer lists on tabs
 * around it. Init starts a server call on a worker; its answer fills vtOriginalData and from that
 * the working copy vtData, to which the editors are tied by field links. DoApplyClick collects the
 * last input, checks consent and signature, and sends copies of the tables through ProcessInsert
 * or ProcessEdit. Tab contents come from a map filled through SetTabContent and are made when a
 * tab is first visited. fkundnr, fLoadedKundnr and fLoadSeq together decide whether an answer
 * still belongs to the record shown and whether it may be edited.
 */
#include "app/customers/KundenDetailFr.h"

#include "api/ClientModule2.h"
#include "api/FileMethodsDMClient.h"
#include "api/KundeMethodsDMClient.h"
#include "app/customers/KundDirektmarketingTab.h"
#include "app/customers/KundSettingsSeam.h"
#include "app/customers/UploadEingebundeneDokuFr.h"
#include "datasnap/DataPacket.h"
#include "framework/Exception.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/blocks/lists/RichGalleryFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "gui/framework/ZOQPopupF.h"
#include "platform/PhoneDialer.h"
#include "platform/VirtualTableFunctions.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>

using namespace KundenDetailRules;

namespace {

// Name of the dynamic property that MarkPflichtfelder sets on the editors of required fields.
constexpr auto kStyleLookup = "styleLookup";
constexpr int kRecordCaptionWidth = 120;
// Width of the unfolded side menu, and also the threshold by which the handler of btnZoom tells
// unfolded from folded. It has to stay larger than the touch target, which is the folded width.
constexpr int kSideMenuWide = 120;

// A result of one value, carried from the worker to the GUI thread.
template<class V>
struct TValue
{
    // Value-initialised, so a result the worker does not fill reads as false or 0. ProcessEdit
    // hands back such an untouched result, because its server call yields nothing to carry.
    V value{};
};

// Both outputs of one Kundstamm call. info may come back null, which Load treats like an outdated
// answer and ignores; images is a table in text form that LoadVTFrom unpacks into vtImages, and
// may be empty.
struct TKundstammResult
{
    std::unique_ptr<MemTable> info;
    QString images;
};

// The text is more than a caption: OptionClicked receives it from the tapped item and compares it
// to choose the action. Changing a text in kOptionPages therefore needs the same change there, and
// in the filter of FillOptionLists.
struct TOptionEntry
{
    const char *text;
    const char *image;
};
// Pages of the option panel: Historie, Ereignisse, Bearbeiten, Zusatzinfo.
const std::vector<TOptionEntry> kOptionPages[4] = {{{"Belege", "invoice_euro 64x64"},
                                                    {"Statistik", "chart_column 64x64"},
                                                    {"Werkstatt Historie", "tools 64x64"}},
                                                   {{"Kontakt", "user_message 64x64"},
                                                    {"Rufjournal", "user_telephone 64x64"},
                                                    {"Aufgaben", "note_pinned 64x64"},
                                                    {"Termine", "calendar_clock 64x64"},
                                                    {"Werbung", "newspaper 64x64"},
                                                    {"Projekte", "objects 64x64"}},
                                                   {{"Bearbeiten", "pencil 64x64"},
                                                    {"Kundenneuanlage", "add 64x64"},
                                                    {"Rabatte", "money_interest 64x64"},
                                                    {"Direktmarketing", "mail2"},
                                                    {"Info", "information 64x64"},
                                                    {"Foto hochladen", "compact_camera 64x64"}},
                                                   {{"Ansprechpartner", "businesspeople 64x64"},
                                                    {"Dokumente", "documents 48x48"},
                                                    {"Karte", "map_location 64x64"},
                                                    {"Aufgabe anlegen", "folder 64x64"}}};

// The position is the sub-tab's index and, added to kEreignisTabKey, the key of its content.
// OptionClicked also relies on "Werbungen" standing at index 4, so entries cannot be reordered on
// their own.
const char *const kEreignisse[]
        = {"Kontakt", "Rufjournal", "Aufgaben", "Termine", "Werbungen", "Projekte"};
// Index 0 has no key of its own: its list is the content registered for tiBelege itself. The later
// entries use kBelegeTabKey plus their index, which is why several loops below treat 0 apart.
const char *const kBelege[] = {"Belege", "Kartei", "OPs"};

// The map is a local static, built on the first call, so SetTabContent can be used even while
// other static objects are still being initialised. It is shared by all frames of this class; the
// widgets made from it belong to one frame and sit in fTabFrames.
std::map<int, TKundenDetailFr::TTabContent> &TabContents()
{
    static std::map<int, TKundenDetailFr::TTabContent> contents;
    return contents;
}

// The width is asked for after the style sheet is set, since padding and font from the sheet
// change the size hint. As a minimum it keeps captions whole; the row that holds the buttons
// scrolls instead of squeezing them.
QPushButton *BarButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(Style::Metrics().touchTarget);
    b->setStyleSheet(Style::ButtonStyleSheet());
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

// A copy of a table that the worker owns.
std::shared_ptr<MemTable> CopyOf(MemTable &source)
{
    // A source that is closed or has no fields gives an empty table under the same name, so the
    // server call still gets a table and not a null pointer. Shared ownership lets the worker's
    // lambda keep the copy for as long as the call needs it.
    auto copy = std::make_shared<MemTable>(source.Name());
    if (source.FieldCount() > 0 && source.Active()) {
        const int keep = source.RecNo();
        source.First();
        CopyStructureAndRecordsToVirtualTable(source, *copy);
        // The copy leaves the source behind its last record; the record stays the current one,
        // and the editors, which saw the cursor leave, show it again.
        if (keep > 0 && keep <= source.RecordCount())
            source.SetRecNo(keep);
        else
            source.First();
    }
    return copy;
}

} // namespace

// A second registration for the same key replaces the first. Keys are a tab index, kEreignisTabKey
// plus a sub-tab index, or kBelegeTabKey plus a sub-tab index. The map is read anew on each visit,
// but a widget that already exists is kept.
void TKundenDetailFr::SetTabContent(int tab, TTabContent content)
{
    TabContents()[tab] = std::move(content);
}

// The order of construction matters: the fields come first, then BuildMain, whose links bind to
// them and which fills the editors map, then the consent tab, whose twins are looked up in that
// map. BuildSideMenu and BuildBottom create the widgets that are put into the layouts right after
// each call.
TKundenDetailFr::TKundenDetailFr(QWidget *owner)
    : TCRUDFr(owner)
{
    // The working copy's fields.
    const struct
    {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {
            {"kundnr", FieldType::Integer, 0},        {"anrede", FieldType::String, 100},
            {"anredenr", FieldType::Integer, 0},      {"titel", FieldType::String, 100},
            {"vorname", FieldType::String, 300},      {"name", FieldType::String, 300},
            {"zusatz", FieldType::String, 100},       {"zusatz2", FieldType::String, 100},
            {"postfach", FieldType::String, 300},     {"branrede", FieldType::String, 500},
            {"strassenname", FieldType::String, 300}, {"hausnummer", FieldType::String, 300},
            {"land", FieldType::String, 300},         {"plz", FieldType::String, 300},
            {"ort", FieldType::String, 300},          {"telefon1", FieldType::String, 300},
            {"telefon2", FieldType::String, 300},     {"mobiltel", FieldType::String, 300},
            {"fax", FieldType::String, 100},          {"email", FieldType::String, 300},
            {"kredit_limit", FieldType::Float, 0},    {"opsummenichtfinanz", FieldType::Float, 0},
            {"zahlbed", FieldType::String, 300},      {"faktart", FieldType::String, 300},
            {"rabattlistenr", FieldType::Float, 0},   {"info", FieldType::String, 500}};
    // Load copies the server's values into these fields by name. A server column without a field
    // here does not reach the working copy, and a field the server does not deliver stays unset.
    for (const auto &f : fields)
        vtData.AddField(QLatin1String(f.name), f.type, f.size);
    vtData.AddField(QStringLiteral("StreetFull"), FieldType::String, 150, FieldKind::Calculated);
    // Joins the address to one line, with the comma only when both halves have text. Street
    // "Ringweg" and number "5" with plz "12345" and ort "Neustadt" give "Ringweg 5, 12345
    // Neustadt"; without street and number the trimmed first half is empty and the line is "12345
    // Neustadt".
    vtData.SetOnCalcFields([](MemTable &t) {
        const QString street = QString(t.FieldByName(QStringLiteral("strassenname")).AsString()
                                       + QLatin1Char(' ')
                                       + t.FieldByName(QStringLiteral("hausnummer")).AsString())
                                       .trimmed();
        const QString town
                = QString(t.FieldByName(QStringLiteral("plz")).AsString() + QLatin1Char(' ')
                          + t.FieldByName(QStringLiteral("ort")).AsString())
                          .trimmed();
        const QString line = street.isEmpty() || town.isEmpty()
                                     ? street + town
                                     : QString(street + QStringLiteral(", ") + town);
        t.FieldByName(QStringLiteral("StreetFull")).SetAsString(line);
    });
    // Holds the price list rows handed over by RabattAccepted until the next save sends them along
    // with the record.
    vtPreisliste.AddField(QStringLiteral("filiale"), FieldType::Integer);
    vtPreisliste.AddField(QStringLiteral("listennr"), FieldType::Integer);
    vtImages.AddField(QStringLiteral("image"), FieldType::String, 40);
    vtImages.AddField(QStringLiteral("kategnr"), FieldType::Integer);

    auto *column = new QVBoxLayout(Content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *middle = new QWidget(Content());
    auto *row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    BuildSideMenu(middle);
    row->addWidget(Rectangle1);
    tcKundenstamm = new QStackedWidget(middle);
    tcKundenstamm->setObjectName(QStringLiteral("tcKundenstamm"));
    row->addWidget(tcKundenstamm, 1);
    // The names are matched to the tab constants by position alone, as the loop below uses one
    // index for both. A new tab constant needs its name at the same place here, or the loop reads
    // the wrong name or runs past the array.
    const char *tabNames[]
            = {"tiMain",          "tiAnsprech",  "tiEreignisse", "tiRabatte", "tiBelege",
               "tiStatistik",     "tiDokumente", "tiMap",        "tcAnrede",  "tiDirektmarketing",
               "tiVarifyAddress", "tiInfo",      "tiWerkstatt"};
    // Each page gets a QVBoxLayout, and RefreshTab and BelegeTabChanged depend on that: they cast
    // the page's layout to this type without a check when they insert a list.
    for (int i = 0; i < kTabCount; ++i) {
        tabs[size_t(i)] = new QWidget(tcKundenstamm);
        tabs[size_t(i)]->setObjectName(QLatin1String(tabNames[i]));
        auto *l = new QVBoxLayout(tabs[size_t(i)]);
        l->setContentsMargins(0, 0, 0, 0);
        tcKundenstamm->addWidget(tabs[size_t(i)]);
    }
    column->addWidget(middle, 1);
    // Must run before the twins are connected further down, because their counterparts are taken
    // from the editors map that this call fills.
    BuildMain(tabs[tiMain]);

    // Events and documents: a strip of sub-tabs below the lists.
    tcEreignisse = new QTabBar(tabs[tiEreignisse]);
    for (const char *t : kEreignisse)
        tcEreignisse->addTab(QLatin1String(t));

    stEreignisse = new QStackedWidget(tabs[tiEreignisse]);
    stEreignisse->setObjectName(QStringLiteral("stEreignisse"));
    // A sub-tab whose list is not there yet shows an empty page, not the list shown before.
    stEreignisse->addWidget(new QWidget(stEreignisse));
    tabs[tiEreignisse]->layout()->addWidget(stEreignisse);
    tabs[tiEreignisse]->layout()->addWidget(tcEreignisse);
    tcBelege = new QTabBar(tabs[tiBelege]);
    for (const char *t : kBelege)
        tcBelege->addTab(QLatin1String(t));
    // The blank widget takes up the space above the strip, so the strip lies at the bottom before
    // any list exists. Lists are later inserted at position 0 with a stretch of 1 and push the
    // blank one, which has no stretch, down to nothing.
    tabs[tiBelege]->layout()->addWidget(new QWidget(tabs[tiBelege]));
    tabs[tiBelege]->layout()->addWidget(tcBelege);
    // All sub-tabs share the width (their arrows would be too small for a finger).
    for (QTabBar *bar : {tcEreignisse, tcBelege}) {
        bar->setMinimumHeight(Style::Metrics().touchTarget);
        // The bar's height alone leaves the tabs themselves at the style's text height, and six
        // short captions on a phone would make them narrower than a finger.
        bar->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: %1px; min-width: %1px; }")
                                   .arg(Style::Metrics().touchTarget));
        bar->setExpanding(true);
        bar->setUsesScrollButtons(false);
        bar->setElideMode(Qt::ElideRight);
    }
    // Connected only after the tabs are added: QTabBar emits currentChanged when its first tab
    // becomes the current one, and the handlers are not meant to run during construction.
    connect(tcEreignisse, &QTabBar::currentChanged, this, &TKundenDetailFr::EreignisseTabChanged);
    connect(tcBelege, &QTabBar::currentChanged, this, &TKundenDetailFr::BelegeTabChanged);

    selAnrede = new TCustomSelFr(tabs[tcAnrede]);
    selAnrede->SetIsMultiSelectDisabled(true);
    tabs[tcAnrede]->layout()->addWidget(selAnrede);
    // Only the position of the tapped entry is passed on. AnredePicked turns it into the
    // salutation's number and text by asking the selector again.
    selAnrede->OnSingleItemSelected = [this](int index, const QVariant &, bool) {
        AnredePicked(index);
    };

    lvVarifyAddress = new QListWidget(tabs[tiVarifyAddress]);
    lvVarifyAddress->setObjectName(QStringLiteral("lvVarifyAddress"));
    lvVarifyAddress->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                           .arg(Style::Metrics().touchTarget));
    lvVarifyAddress->setWordWrap(true);
    EnableKineticScrolling(lvVarifyAddress);
    tabs[tiVarifyAddress]->layout()->addWidget(lvVarifyAddress);
    // The row number is all that AddressChosen needs: row 0 is the address as typed, and row n is
    // record n of vtVarifyAddress.
    connect(lvVarifyAddress, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { AddressChosen(lvVarifyAddress->row(item)); });

    memoInfo = new QTextEdit(tabs[tiInfo]);
    memoInfo->setObjectName(QStringLiteral("memoInfo"));
    tabs[tiInfo]->layout()->addWidget(memoInfo);

    // Has to exist before Load, DoModeChanged or LayoutConsentTab can run, as they use the pointer
    // without testing it.
    consentTab = new TKundDirektmarketingTab(*this, vtData, tabs[tiDirektmarketing]);
    tabs[tiDirektmarketing]->layout()->addWidget(consentTab);
    // Leads from the postal line to the street editor on the main tab. The focus is set only if
    // the editor can take input at the moment; otherwise the user just sees the address.
    consentTab->OnPostalLineTapped = [this] {
        SlideTo(tiMain);
        TLBEdit *street = editors.value(QStringLiteral("strassenname"));
        if (street && street->isEnabled() && street->focusPolicy() != Qt::NoFocus)
            street->setFocus();
    };
    // The consent tab shows four contact editors again; what is typed in one shows in its twin,
    // so that neither writes an old value back when the record is saved.
    const std::pair<const char *, TLBEdit *> twins[] = {{"telefon1", consentTab->edtTelefon},
                                                        {"fax", consentTab->edtFax},
                                                        {"email", consentTab->edtEmail},
                                                        {"mobiltel", consentTab->edtMobil}};
    // The two directions do not set each other off: editingFinished comes from the user leaving
    // the input or pressing Enter, not from setText. For the same reason the twin's text reaches
    // the own editor without reaching the field; CommitEditors writes such differences before a
    // save.
    for (const auto &entry : twins) {
        TLBEdit *own = editors.value(QLatin1String(entry.first));
        TLBEdit *twin = entry.second;
        connect(own, &QLineEdit::editingFinished, twin,
                [own, twin] { twin->setText(own->text()); });
        connect(twin, &QLineEdit::editingFinished, own,
                [own, twin] { own->setText(twin->text()); });
    }
    // Fills the caller's variables from the working copy, so changes already written to its fields
    // are included. Without a customer the number is 0, and without a record the texts are empty.
    consentTab->OnMailRecipient = [this](int &kundnr, QString &anrede, QString &name,
                                         QString &vorname, QString &email) {
        const auto text = [this](const char *field) {
            return vtData.RecordCount() > 0 ? vtData.FieldByName(QLatin1String(field)).AsString()
                                            : QString();
        };
        kundnr = fkundnr.value_or(0);
        anrede = text("anrede");
        name = text("name");
        vorname = text("vorname");
        email = text("email");
    };

    BuildBottom(Content());
    column->addWidget(rctOptionsDetail);
    column->addWidget(PnlSummary);

    // Opened without rows here, because DoModeChanged empties this table without asking whether it
    // is active. vtImages, in contrast, is opened by Load and is tested there first.
    vtPreisliste.Open();
    FinishCreate();
    // vtOriginalData has no record yet, so RecordLoaded is false and editing starts out disabled.
    ShowEditButton();
    SetExitOnBack(false);
    tcKundenstamm->setCurrentIndex(tiMain);
    consentTab->InitDirektMarketingByRights();
}

TKundenDetailFr::~TKundenDetailFr() = default;

// Adds a caption and an editor as one line to the box, whose layout must already be set. The field
// name is the key in the editors map, and the other methods find the editor by it, so each field
// may be added only once: a second call would take the entry over.
TLBEdit *TKundenDetailFr::AddEditor(QWidget *box, const QString &caption, const QString &field)
{
    auto *line = new QWidget(box);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, line);
    label->setFixedWidth(kRecordCaptionWidth);
    h->addWidget(label);
    auto *edit = new TLBEdit(line);
    edit->setObjectName(QStringLiteral("edit_") + field);
    h->addWidget(edit, 1);
    box->layout()->addWidget(line);
    // The link is not stored. It is found again through TFieldLink::Of for one editor, or through
    // findChildren when all editors are to show the current record.
    auto *link = new TFieldLink(edit, &vtData, field);
    // The field takes the editor's value when the input is left, not on every key.
    connect(edit, &QLineEdit::editingFinished, link, &TFieldLink::ControlChanged);
    editors.insert(field, edit);
    return edit;
}

void TKundenDetailFr::BuildMain(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    page->layout()->addWidget(scroll);
    auto *box = new QWidget(scroll);
    box->setObjectName(QStringLiteral("lbMain"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 8);
    v->setSpacing(2);
    scroll->setWidget(box);
    const int touch = Style::Metrics().touchTarget;

    // Headings and lines are added in calling order to the same layout, so the order of the calls
    // below is the order on the screen.
    auto group = [&](const QString &title) {
        auto *l = new QLabel(title, box);
        l->setMinimumHeight(touch);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setContentsMargins(8, 0, 0, 0);
        v->addWidget(l);
    };
    // Moves the value widget from the box into a line of its own, next to the caption.
    // DoModeChanged relies on this parent: it hides the picture's parent and so removes the
    // caption together with the button.
    auto detail = [&](const QString &caption, QWidget *value) {
        auto *line = new QWidget(box);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(8, 0, 8, 0);
        auto *label = new QLabel(caption, line);
        label->setFixedWidth(kRecordCaptionWidth);
        h->addWidget(label);
        value->setParent(line);
        value->setMinimumHeight(touch);
        h->addWidget(value, 1);
        v->addWidget(line);
        return line;
    };

    group(QStringLiteral("Info"));
    itemBild = new QPushButton(box);
    itemBild->setObjectName(QStringLiteral("itemBild"));
    itemBild->setFlat(true);
    itemBild->setFixedHeight(72);
    itemBild->setIconSize(QSize(64, 64));
    detail(QStringLiteral("Bild"), itemBild);
    connect(itemBild, &QPushButton::clicked, this, &TKundenDetailFr::BildClick);
    lblKundNr = new QLabel(box);
    detail(QStringLiteral("Kunde-Nr."), lblKundNr);
    itemAnrede = new QPushButton(box);
    itemAnrede->setObjectName(QStringLiteral("itemAnrede"));
    itemAnrede->setFlat(true);
    // Looks like text but is a button, as a tap opens the choice of salutations while editing.
    // AnredeClick ignores taps in normal mode.
    itemAnrede->setStyleSheet(QStringLiteral("text-align: left;"));
    detail(QStringLiteral("Anrede"), itemAnrede);
    connect(itemAnrede, &QPushButton::clicked, this, &TKundenDetailFr::AnredeClick);
    AddEditor(box, QStringLiteral("Titel"), QStringLiteral("titel"));
    AddEditor(box, QStringLiteral("Vorname"), QStringLiteral("vorname"));
    AddEditor(box, QStringLiteral("Name"), QStringLiteral("name"));
    AddEditor(box, QStringLiteral("Zusatz1"), QStringLiteral("zusatz"));
    AddEditor(box, QStringLiteral("Zusatz2"), QStringLiteral("zusatz2"));
    AddEditor(box, QStringLiteral("Postfach"), QStringLiteral("postfach"));
    auto *branrede = new QWidget(box);
    auto *bh = new QHBoxLayout(branrede);
    bh->setContentsMargins(0, 0, 0, 0);
    lblBranrede = new QLabel(branrede);
    lblBranrede->setWordWrap(true);
    bh->addWidget(lblBranrede, 1);
    btnVarifyAddress = new QPushButton(QStringLiteral("Adresse prüfen"), branrede);
    btnVarifyAddress->setObjectName(QStringLiteral("btnVarifyAddress"));
    btnVarifyAddress->setMinimumHeight(touch);
    btnVarifyAddress->setMinimumWidth(btnVarifyAddress->sizeHint().width());
    bh->addWidget(btnVarifyAddress);
    detail(QStringLiteral("Briefanrede"), branrede);
    connect(btnVarifyAddress, &QPushButton::clicked, this, &TKundenDetailFr::AddressCheckClick);
    AddEditor(box, QStringLiteral("Strasse"), QStringLiteral("strassenname"));
    AddEditor(box, QStringLiteral("Hausnummer"), QStringLiteral("hausnummer"));
    AddEditor(box, QStringLiteral("Land"), QStringLiteral("land"));
    // Input hints only choose a fitting on-screen keyboard. They do not check the text, so letters
    // from another keyboard still arrive in the field.
    AddEditor(box, QStringLiteral("PLZ"), QStringLiteral("plz"))
            ->setInputMethodHints(Qt::ImhDigitsOnly);
    AddEditor(box, QStringLiteral("Ort"), QStringLiteral("ort"));

    group(QStringLiteral("Kontakt"));
    for (const auto &[caption, field] :
         {std::pair{"Telefon", "telefon1"}, std::pair{"Telefon 2", "telefon2"},
          std::pair{"Mobiltelefon", "mobiltel"}, std::pair{"Fax", "fax"}}) {
        TLBEdit *e = AddEditor(box, QLatin1String(caption), QLatin1String(field));
        e->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        // The filter lets eventFilter turn a tap into a call while the record is only being read.
        // Fax gets it as well, but eventFilter does not look for that field, so its taps go on to
        // the base class.
        e->installEventFilter(this);
    }
    TLBEdit *mail = AddEditor(box, QStringLiteral("Email"), QStringLiteral("email"));
    mail->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    mail->installEventFilter(this);

    group(QStringLiteral("Zahlung"));
    // The payment values are plain labels without field links, so they cannot be edited here.
    // ShowDetails has to be called whenever the working copy changes, or they keep the old text.
    lblKreditlimit = new QLabel(box);
    detail(QStringLiteral("Kreditlimit"), lblKreditlimit);
    lblKundensaldo = new QLabel(box);
    detail(QStringLiteral("Kundensaldo"), lblKundensaldo);
    lblZahlbed = new QLabel(box);
    detail(QStringLiteral("Zahl.-Bedingung"), lblZahlbed);
    lblFaktart = new QLabel(box);
    detail(QStringLiteral("Fakt.-Art."), lblFaktart);
    v->addStretch(1);
}

// Builds the folding menu on the left, one button per tab. Folding changes the width of Rectangle1
// and the button texts only; showing and hiding the whole menu is done by btnShowHideMenu in the
// bottom bar.
void TKundenDetailFr::BuildSideMenu(QWidget *parent)
{
    Rectangle1 = new QWidget(parent);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setFixedWidth(kSideMenuWide);
    auto *v = new QVBoxLayout(Rectangle1);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    btnZoom = new QPushButton(QStringLiteral("«"), Rectangle1);
    btnZoom->setObjectName(QStringLiteral("btnZoom"));
    btnZoom->setMinimumHeight(Style::Metrics().touchTarget);
    v->addWidget(btnZoom);
    connect(btnZoom, &QPushButton::clicked, this, [this] {
        // Read before the width changes: the state being left decides the new width, the arrow and
        // the captions. After the switch the comparison would give the opposite answer.
        const bool wide = Rectangle1->width() >= kSideMenuWide;
        // Folded, the menu is one finger wide: its tiles and buttons stay easy to hit.
        Rectangle1->setFixedWidth(wide ? Style::Metrics().touchTarget : kSideMenuWide);
        btnZoom->setText(wide ? QStringLiteral("»") : QStringLiteral("«"));
        for (auto *b : Rectangle1->findChildren<QPushButton *>())
            if (b != btnZoom)
                b->setText(wide ? b->property("short").toString() : b->property("long").toString());
    });
    const std::pair<const char *, int> tiles[] = {{"Standard", tiMain},
                                                  {"Karte", tiMap},
                                                  {"Dokumente", tiDokumente},
                                                  {"Statistik", tiStatistik},
                                                  {"Belege", tiBelege},
                                                  {"Rabatte", tiRabatte},
                                                  {"Ereignisse", tiEreignisse},
                                                  {"Ansprech", tiAnsprech},
                                                  {"Marketing", tiDirektmarketing},
                                                  {"Info", tiInfo}};
    auto *scroll = new QScrollArea(Rectangle1);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(1);
    for (const auto &[text, tab] : tiles) {
        auto *b = new QPushButton(QLatin1String(text), list);
        // Both captions are kept as properties, because the handler of btnZoom reads them from
        // each other button below Rectangle1. "Standard" folds to "St". A button added to this
        // menu without the two properties would lose its text at the first tap on btnZoom.
        b->setProperty("long", QLatin1String(text));
        b->setProperty("short", QString(QLatin1String(text).left(2)));
        b->setMinimumHeight(Style::Metrics().touchTarget);
        b->setStyleSheet(Style::ButtonStyleSheet());
        lv->addWidget(b);
        // The tab is captured by an initialiser because before C++20 a lambda cannot capture a
        // structured binding directly.
        connect(b, &QPushButton::clicked, this, [this, tab = tab] { SlideTo(tab); });
    }
    // "Hochladen" adds a photo to the customer's documents; a customer not saved yet has none.
    if (TScreenRegistry::Instance().IsRegistered(QStringLiteral("TKundenUploadFr"))) {
        btnHochladen = new QPushButton(QStringLiteral("Hochladen"), list);
        btnHochladen->setObjectName(QStringLiteral("btnHochladen"));
        btnHochladen->setProperty("long", QStringLiteral("Hochladen"));
        btnHochladen->setProperty("short", QStringLiteral("Ho"));
        btnHochladen->setMinimumHeight(Style::Metrics().touchTarget);
        btnHochladen->setStyleSheet(Style::ButtonStyleSheet());
        lv->addWidget(btnHochladen);
        // The number is looked at when the button is tapped, not when the menu is built, since the
        // frame exists before a customer is set. The copy taken then goes into the opener's
        // callback, and the cast leaves a frame of another class untouched.
        connect(btnHochladen, &QPushButton::clicked, this, [this] {
            if (!fkundnr)
                return;
            const int kundnr = *fkundnr;
            Host().OpenFrame(QStringLiteral("TKundenUploadFr"), [kundnr](TServicesFr *frame) {
                if (auto *upload = qobject_cast<TUploadEingebundeneDokuFr *>(frame))
                    upload->Init(kundnr);
            });
        });
    }
    lv->addStretch(1);
    scroll->setWidget(list);
    v->addWidget(scroll, 1);
    // Collapsed at first; the toggle in the bottom bar shows it.
    Rectangle1->hide();
}

// Builds the sliding option panel and, below it, the bar with two button rows that take turns. The
// bar's height comes from the touch target; the panel starts with no height and is opened by
// btnSwitchDetailOptionsClick.
void TKundenDetailFr::BuildBottom(QWidget *parent)
{
    const int touch = Style::Metrics().touchTarget;
    rctOptionsDetail = new QWidget(parent);
    rctOptionsDetail->setObjectName(QStringLiteral("rctOptionsDetail"));
    // A fixed height of 0 is the closed state, and also the value from which the first animation
    // starts.
    rctOptionsDetail->setFixedHeight(0);
    auto *ov = new QVBoxLayout(rctOptionsDetail);
    ov->setContentsMargins(0, 0, 0, 0);
    tcOptions = new QStackedWidget(rctOptionsDetail);
    ov->addWidget(tcOptions);
    // Page i of the stack shows kOptionPages[i]. The lists stay empty here and are filled when the
    // panel is first opened.
    for (size_t i = 0; i < optionLists.size(); ++i) {
        optionLists[i] = new QListWidget(tcOptions);
        // One name for the four pages: only the page shown is ever tapped.
        optionLists[i]->setObjectName(QStringLiteral("lvOptionen"));
        optionLists[i]->setIconSize(QSize(32, 32));
        optionLists[i]->setStyleSheet(
                QStringLiteral("QListWidget::item { min-height: %1px; }").arg(touch));
        EnableKineticScrolling(optionLists[i]);
        tcOptions->addWidget(optionLists[i]);
        connect(optionLists[i], &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { OptionClicked(item->text()); });
    }

    PnlSummary = new QWidget(parent);
    PnlSummary->setObjectName(QStringLiteral("PnlSummary"));
    auto *bar = new QHBoxLayout(PnlSummary);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    btnShowHideMenu = new QPushButton(QStringLiteral("☰"), PnlSummary);
    btnShowHideMenu->setObjectName(QStringLiteral("btnShowHideMenu"));
    btnShowHideMenu->setFixedSize(touch, touch);
    btnShowHideMenu->setToolTip(QStringLiteral("Menü"));
    bar->addWidget(btnShowHideMenu);
    connect(btnShowHideMenu, &QPushButton::clicked, this, [this] {
        // Set at each tap, because the customer's number may have arrived since the menu was last
        // shown. The pointer is null when the upload screen is not registered.
        if (btnHochladen)
            btnHochladen->setVisible(fkundnr.has_value());
        // isHidden tells the menu's own state, whereas isVisible would also be false while a
        // parent is not on the screen.
        Rectangle1->setVisible(Rectangle1->isHidden());
    });

    // Makes a button row that can be dragged sideways, with its scroll bars turned off to save
    // height. Both rows have the same stretch, and as one of them is hidden at a time, the other
    // gets the whole space between the two square buttons.
    auto makeRow = [&](const char *name) {
        auto *scroll = new QScrollArea(PnlSummary);
        scroll->setObjectName(QLatin1String(name));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFixedHeight(touch);
        auto *inner = new QWidget(scroll);
        auto *h = new QHBoxLayout(inner);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        scroll->setWidget(inner);
        bar->addWidget(scroll, 1);
        return std::pair<QWidget *, QHBoxLayout *>(scroll, h);
    };
    auto [buttons, bh] = makeRow("rctButtons");
    rctButtons = buttons;
    // The -1 marks an entry that is no tab. The handler picks it out by its caption and closes the
    // screen instead.
    const std::pair<const char *, int> buttonTabs[] = {{"Standard", tiMain},
                                                       {"Kundensuche", -1},
                                                       {"Direktmarketing", tiDirektmarketing},
                                                       {"Belege", tiBelege},
                                                       {"Termine", tiEreignisse},
                                                       {"Ansprechpartner", tiAnsprech},
                                                       {"Dokumente", tiDokumente}};
    for (const auto &[text, tab] : buttonTabs) {
        QPushButton *b = BarButton(QLatin1String(text), rctButtons);
        b->setProperty("tag", tab);
        bh->addWidget(b);
        const QString caption = QLatin1String(text);
        // "Termine" takes the way through OptionClicked because going to the tab alone would end
        // on its first sub-tab. OptionClicked chooses the sub-tab after the slide.
        connect(b, &QPushButton::clicked, this, [this, tab = tab, caption] {
            if (caption == QLatin1String("Kundensuche"))
                Host().CloseFree();
            else if (caption == QLatin1String("Termine"))
                OptionClicked(QStringLiteral("Termine"));
            else
                SlideTo(tab);
        });
    }
    auto [options, oh] = makeRow("rctOptions");
    rctOptions = options;
    // The numbers are indexes into kOptionPages, whose order differs from the order of these
    // buttons: "Zusatzinfo" stands second but opens page 3.
    const std::pair<const char *, int> optionPages[]
            = {{"Ereignisse", 1}, {"Zusatzinfo", 3}, {"Bearbeiten", 2}, {"Historie", 0}};
    for (const auto &[text, page] : optionPages) {
        QPushButton *b = BarButton(QLatin1String(text), rctOptions);
        b->setObjectName(QStringLiteral("btnOptionen") + QLatin1String(text));
        oh->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, page = page] { tcOptions->setCurrentIndex(page); });
    }
    rctOptions->hide();
    btnSwitchDetailOptions = new QPushButton(QStringLiteral("▲"), PnlSummary);
    btnSwitchDetailOptions->setObjectName(QStringLiteral("btnSwitchDetailOptions"));
    btnSwitchDetailOptions->setToolTip(QStringLiteral("Optionen"));
    btnSwitchDetailOptions->setFixedSize(touch, touch);
    bar->addWidget(btnSwitchDetailOptions);
    connect(btnSwitchDetailOptions, &QPushButton::clicked, this,
            &TKundenDetailFr::btnSwitchDetailOptionsClick);
}

// ---- opening ----------------------------------------------------------------------------------

void TKundenDetailFr::SetExitOnBack(bool value)
{
    // A record from which back leaves the screen offers no new customer. The button is shown only
    // in normal mode as well; DoModeChanged applies the same rule when editing ends, so the two
    // places must agree.
    fexitonback = value;
    btnNew->setVisible(!value && GetCurrentMode() == TCurrentMode::Normal);
}

// Shows an existing customer. The number is set before the edit button is updated and the load
// begins, so with customer 17 loaded and 42 asked for, RecordLoaded is false at once and editing
// is locked until the answer arrives. A wish to edit left over from the customer before is
// dropped.
void TKundenDetailFr::Init(int kundnr, int inittab)
{
    // The first function runs on the worker and may use only what it captures; the second runs on
    // the GUI thread. The question does not depend on the customer, so its answer needs no check
    // against fLoadSeq and may come before or after the record.
    Call<TValue<bool>>(
            [](int) {
                auto r = std::make_unique<TValue<bool>>();
                r->value = ClientModule2->GetKundeMethodsDMClient()->IsDravinekKundenProgram();
                return r;
            },
            [this](TValue<bool> *r) {
                gorvadine = r->value;
                LayoutConsentTab();
            },
            QStringLiteral("IsDravinekKundenProgram"));
    fkundnr = kundnr;
    fEditWhenLoaded = false;
    ShowEditButton();
    consentTab->SetKundNr(kundnr);
    Load(inittab);
}

// True only when the loaded number equals the requested one and exactly one row arrived. Editing,
// tab contents and sub-tabs all depend on this, so between Init for another customer and its
// answer none of them works with the former record.
bool TKundenDetailFr::RecordLoaded() const
{
    return fkundnr && fLoadedKundnr == fkundnr && vtOriginalData.RecordCount() == 1;
}

void TKundenDetailFr::ShowEditButton()
{
    // Editing a number the server has no customer for (or the customer shown before, while
    // another one loads) would send rows that do not belong to that number.
    SetEditModeEnabled(RecordLoaded());
}

// Reads the customer fkundnr, which must have a value, and replaces everything shown. The answer
// fills vtOriginalData, then vtData, then the editors, labels and the tab; each step reads what
// the one before has written.
void TKundenDetailFr::Load(int inittab)
{
    // Each load takes the next number, and an answer is used only if its number is still the
    // latest. With loads 4 and 5 under way, the answer to 4 is dropped even if it arrives last.
    // Entering insert mode raises the counter too and so cancels a running load.
    const int seq = ++fLoadSeq;
    const int kundnr = *fkundnr;
    Call<TKundstammResult>(
            [kundnr](int) {
                auto r = std::make_unique<TKundstammResult>();
                ClientModule2->GetKundeMethodsDMClient()->Kundstamm(kundnr, r->info, r->images);
                return r;
            },
            [this, seq, inittab](TKundstammResult *r) {
                // An answer of an earlier Init that arrives late shows nothing.
                if (seq != fLoadSeq || !r->info)
                    return;
                vtOriginalData.DisableControls();
                if (vtOriginalData.Active() && vtOriginalData.RecordCount() > 0)
                    vtOriginalData.EmptyTable();
                r->info->First();
                CopyStructureAndRecordsToVirtualTable(*r->info, vtOriginalData);
                vtOriginalData.EnableControls();
                // No row, or more than one, counts as not loaded. The number is then cleared, so
                // RecordLoaded stays false and editing stays disabled for that customer.
                fLoadedKundnr = vtOriginalData.RecordCount() == 1 ? fkundnr : std::nullopt;
                ShowEditButton();
                vtImages.Open();
                vtImages.EmptyTable();
                if (!r->images.isEmpty())
                    LoadVTFrom(vtImages, r->images);
                ShowFirstPicture(seq);
                // An edit still open on the old row would stand in the way of emptying the table;
                // its input is given up, as the record is replaced.
                if (vtData.State() != TableState::Browse)
                    vtData.Cancel();
                vtData.EmptyTable();
                vtOriginalData.First();
                while (!vtOriginalData.Eof()) {
                    vtData.Append();
                    // Copied by name and not by position, as the two tables may differ in columns
                    // and order. Calculated fields are left out because the handler set in the
                    // constructor derives them.
                    for (int i = 0; i < vtData.FieldCount(); ++i) {
                        MemField &f = vtData.Field(i);
                        if (f.Kind() != FieldKind::Data)
                            continue;
                        if (const MemField *src = vtOriginalData.FindField(f.FieldName()))
                            f.SetAsVariant(src->AsVariant());
                    }
                    vtData.Post();
                    vtOriginalData.Next();
                }
                vtData.First();
                for (TFieldLink *link : findChildren<TFieldLink *>())
                    link->Refresh();
                ShowDetails();
                // A tab named by the caller goes first; otherwise a stored start tab is used once
                // and reset to 0; otherwise the tab in view is refreshed. A value of 0 or less
                // means no wish, so a reload after cancelling does not change the tab by itself.
                if (inittab > 0) {
                    SlideTo(inittab);
                } else if (KundSettingsSeam::InitTabIndex() > 0) {
                    SlideTo(KundSettingsSeam::InitTabIndex());
                    KundSettingsSeam::SetInitTabIndex(0);
                } else {
                    RefreshTab();
                }
                LayoutConsentTab();
                // The wish is cleared before btnEditClick runs, because that method may store it
                // again when the answer held no usable record.
                if (std::exchange(fEditWhenLoaded, false))
                    btnEditClick();
            },
            QStringLiteral("kundstamm"));
}

// Fills what has no field link: the labels, the salutation button and the info text. Without a
// record they all become empty. It reads vtData, so it has to run after changes there and after a
// change of mode.
void TKundenDetailFr::ShowDetails()
{
    auto text = [this](const char *name) -> QString {
        return vtData.RecordCount() > 0 ? vtData.FieldByName(QLatin1String(name)).AsString()
                                        : QString();
    };
    // German format with two decimals: 1234.5 becomes "1.234,50 €". An unset amount gives an empty
    // text, which keeps it apart from a real 0,00 €.
    auto money = [this](const char *name) -> QString {
        if (vtData.RecordCount() == 0 || vtData.FieldByName(QLatin1String(name)).IsNull())
            return QString();
        return QLocale(QLocale::German)
                       .toString(vtData.FieldByName(QLatin1String(name)).AsFloat(), 'f', 2)
               + QStringLiteral(" €");
    };
    lblKundNr->setText(fkundnr && vtData.RecordCount() > 0 ? text("kundnr") : QString());
    // While editing, the salutation shows that a tap picks another.
    itemAnrede->setText(
            text("anrede")
            + (GetCurrentMode() != TCurrentMode::Normal ? QStringLiteral("  ›") : QString()));
    lblBranrede->setText(text("branrede"));
    lblKreditlimit->setText(money("kredit_limit"));
    lblKundensaldo->setText(money("opsummenichtfinanz"));
    lblZahlbed->setText(text("zahlbed"));
    lblFaktart->setText(text("faktart"));
    // The info text has no link that would write it back. CommitEditors compares it with the field
    // before a save.
    memoInfo->setPlainText(text("info"));
}

// Takes the first row of vtImages as the customer's picture and removes the old icon when there is
// none. The picture comes through a callback, so seq is compared once more: by then another
// customer may be shown. Data that cannot be read as a picture leaves a null pixmap and thus an
// empty icon.
void TKundenDetailFr::ShowFirstPicture(int seq)
{
    if (vtImages.RecordCount() == 0) {
        itemBild->setIcon(QIcon());
        return;
    }
    vtImages.First();
    const QString id = vtImages.FieldByName(QStringLiteral("image")).AsString();
    GetImageStream(
            id, 64,
            [this, seq](const QByteArray &stream) {
                if (seq != fLoadSeq)
                    return;
                QPixmap picture;
                picture.loadFromData(stream);
                itemBild->setIcon(QIcon(picture));
            },
            64);
}

// Starts a new customer with values the opener already knows. The prefills follow the switch to
// insert mode because they are set on the fields directly, without opening an edit here. The links
// and labels are refreshed last, as they do not yet show those values.
void TKundenDetailFr::Init(const QString &vorname, const QString &name, const QString &strasse,
                           const QString &ort, const QString &plz)
{
    Call<TValue<bool>>(
            [](int) {
                auto r = std::make_unique<TValue<bool>>();
                r->value = ClientModule2->GetKundeMethodsDMClient()->IsDravinekKundenProgram();
                return r;
            },
            [this](TValue<bool> *r) {
                gorvadine = r->value;
                LayoutConsentTab();
            },
            QStringLiteral("IsDravinekKundenProgram"));
    // A load still on its way belongs to the record as it was.
    ++fLoadSeq;
    consentTab->SetKundNr(std::nullopt);
    SetCurrentMode(TCurrentMode::Insert);
    const std::pair<const char *, QString> prefills[] = {{"vorname", vorname},
                                                         {"name", name},
                                                         {"strassenname", strasse},
                                                         {"ort", ort},
                                                         {"plz", plz}};
    // Empty values are skipped, so such a field keeps the state the insert gave it.
    for (const auto &[field, value] : prefills)
        if (!value.isEmpty())
            vtData.FieldByName(QLatin1String(field)).SetAsString(value);
    for (TFieldLink *link : findChildren<TFieldLink *>())
        link->Refresh();
    ShowDetails();
}

// ---- tabs -------------------------------------------------------------------------------------

int TKundenDetailFr::ActiveTab() const
{
    return tcKundenstamm->currentIndex();
}

void TKundenDetailFr::SetActiveTab(int index)
{
    SlideTo(index);
}

// The one way to change the tab. An index out of range, such as -1, is ignored. Choosing the tab
// already in view refreshes it, so tapping its button again asks for the data anew.
void TKundenDetailFr::SlideTo(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    if (ActiveTab() == tab) {
        RefreshTab();
        return;
    }
    tcKundenstamm->setCurrentIndex(tab);
    RefreshTab();
}

// Brings the tab in view up to date. The consent, events and workshop tabs have their own ways;
// any other goes through the map: make on the first visit, init on each one. A tab without an
// entry is left as it is.
void TKundenDetailFr::RefreshTab()
{
    // The load refreshes the tab shown once the customer is there.
    if (!RecordLoaded())
        return;
    const int tab = ActiveTab();
    if (tab == tiDirektmarketing) {
        LoadConsent();
        return;
    }
    if (tab == tiEreignisse) {
        if (tcEreignisse->currentIndex() != 0) {
            // Moving the strip would call EreignisseTabChanged by its signal, and the direct call
            // below would ask the server a second time. The direct call is needed because no
            // signal comes when the strip already stands at 0.
            const QSignalBlocker block(tcEreignisse);
            tcEreignisse->setCurrentIndex(0);
        }
        EreignisseTabChanged(0);
        return;
    }
    if (tab == tiBelege && tcBelege->currentIndex() != 0) {
        // BelegeTabChanged answers index 0 by calling RefreshTab, so with the signal let through
        // this method would run inside itself and start the list twice. What the handler would
        // have done, hiding the other lists, is done here instead.
        const QSignalBlocker block(tcBelege);
        tcBelege->setCurrentIndex(0);
        for (int i = 1; i < int(std::size(kBelege)); ++i)
            if (QWidget *frame = fTabFrames.value(kBelegeTabKey + i))
                frame->hide();
        // The first sub-tab's list was hidden when another sub-tab was chosen.
        if (QWidget *frame = fTabFrames.value(tiBelege))
            frame->show();
    }
    if (tab == tiWerkstatt) {
        // The workshop history belongs to the workshop area and is made by class once it is there.
        if (!fWerkstattFrame) {
            // When no frame can be made the tab stays empty, and the next visit tries again.
            TServicesFr *frame = TScreenRegistry::Instance().Create(
                    QStringLiteral("TKundWerkstattFr"), tabs[tiWerkstatt]);
            if (!frame)
                return;
            tabs[tiWerkstatt]->layout()->addWidget(frame);
            fWerkstattFrame = frame;
        }
        if (auto *detail = dynamic_cast<IFrameDetail *>(fWerkstattFrame.data()))
            detail->Init(*fkundnr);
        return;
    }
    const auto it = TabContents().find(tab);
    if (it == TabContents().end())
        return;
    // The QPointer becomes null by itself if the widget is destroyed, and the next visit then
    // makes a new one. Otherwise the widget is kept and init is called again, so init must cope
    // with a frame that already shows another customer.
    QPointer<QWidget> &frame = fTabFrames[tab];
    if (!frame && it->second.make) {
        frame = it->second.make(*this, tabs[size_t(tab)]);
        if (frame)
            static_cast<QVBoxLayout *>(tabs[size_t(tab)]->layout())->insertWidget(0, frame, 1);
    }
    if (frame && it->second.init)
        it->second.init(*this, frame);
}

// Reached from the strip's signal and directly from RefreshTab. A sub-tab without content switches
// to page 0 of the stack, the blank page added in the constructor.
void TKundenDetailFr::EreignisseTabChanged(int index)
{
    if (!RecordLoaded())
        return;
    // Each sub-list is made on its first visit and asks the server on every visit.
    if (QWidget *frame = EreignisFrame(index)) {
        stEreignisse->setCurrentWidget(frame);
        const auto it = TabContents().find(kEreignisTabKey + index);
        if (it != TabContents().end() && it->second.init)
            it->second.init(*this, frame);
    } else
        stEreignisse->setCurrentIndex(0);
}

// Returns the list of a sub-tab, making it and adding it to the stack if needed, or null when
// nothing is registered or nothing was made. It does not call init; the caller does so once the
// list is in view.
QWidget *TKundenDetailFr::EreignisFrame(int index)
{
    const auto it = TabContents().find(kEreignisTabKey + index);
    if (it == TabContents().end())
        return nullptr;
    QPointer<QWidget> &frame = fTabFrames[kEreignisTabKey + index];
    if (!frame && it->second.make) {
        frame = it->second.make(*this, stEreignisse);
        if (frame)
            stEreignisse->addWidget(frame);
    }
    return frame;
}

// Shows the list of the chosen sub-tab and hides the others already made. Index 0 goes on to
// RefreshTab, whose reset is skipped because the strip stands at 0 already, and which finds that
// list under tiBelege.
void TKundenDetailFr::BelegeTabChanged(int index)
{
    if (!RecordLoaded())
        return;
    // One sub-tab's list at a time.
    for (int i = 0; i < int(std::size(kBelege)); ++i)
        if (QWidget *frame = fTabFrames.value(i == 0 ? int(tiBelege) : kBelegeTabKey + i))
            frame->setVisible(i == index);
    if (index == 0) {
        RefreshTab();
        return;
    }
    const auto it = TabContents().find(kBelegeTabKey + index);
    if (it == TabContents().end())
        return;
    QPointer<QWidget> &frame = fTabFrames[kBelegeTabKey + index];
    if (!frame && it->second.make) {
        // Made only now, after the loop above has set the visibility of the lists that existed,
        // and inserted at the top so that the strip stays below it.
        frame = it->second.make(*this, tabs[tiBelege]);
        if (frame)
            static_cast<QVBoxLayout *>(tabs[tiBelege]->layout())->insertWidget(0, frame, 1);
    }
    if (frame && it->second.init)
        it->second.init(*this, frame);
}

// Takes over the chosen discount list. Its number goes into the working copy and the price rows
// replace those held so far; nothing is sent until the record is saved.
void TKundenDetailFr::RabattAccepted(const QVariant &rabattlistenr, const MemTable &filpreisliste)
{
    vtData.Edit();
    vtData.FieldByName(QStringLiteral("rabattlistenr")).SetAsVariant(rabattlistenr);
    vtData.Post();
    vtPreisliste.Close();
    vtPreisliste.CopyFrom(filpreisliste);
    // Embedded, the record is the screen on top: closing it would lose the edit it holds.
    SlideTo(tiMain);
}

// Opens the screen for an entry of a sub-list and first closes the popup the entry was tapped in,
// if there is one. The sender is held weakly, because it may be gone by the time the work handed
// to XCall runs. The lambda does not use this frame.
void TKundenDetailFr::OpenSubListEntry(QObject *sender, const QString &className,
                                       std::function<void(TServicesFr *)> init)
{
    QPointer<QObject> from(sender);
    ThreadDM->XCall(this, [from, className, init = std::move(init)] {
        TZOQPopupF *popup = nullptr;
        if (from && TZOQPopupF::TryGetClosest(from, popup))
            popup->Close();
        TServicesFr::Host().OpenFrame(className, init);
    });
}

// ---- option panel and navigation -----------------------------------------------------------

void TKundenDetailFr::FillOptionLists()
{
    // Runs once per frame, when the panel is first opened. Screens registered after that do not
    // add an entry, although OptionClicked checks the registration again at the tap.
    if (fOptionListsFilled)
        return;
    fOptionListsFilled = true;
    // An entry whose screen is not there is left out.
    const TScreenRegistry &registry = TScreenRegistry::Instance();
    const auto offered = [&registry](const QString &text) {
        if (text == QLatin1String("Foto hochladen"))
            return registry.IsRegistered(kUploadFotosFrame.ClassName());
        if (text == QLatin1String("Aufgabe anlegen"))
            return registry.IsRegistered(QStringLiteral("TAufgabenDetailFr"));
        return true;
    };
    for (size_t page = 0; page < optionLists.size(); ++page)
        for (const TOptionEntry &entry : kOptionPages[page]) {
            if (!offered(QLatin1String(entry.text)))
                continue;
            // Giving the list to the constructor adds the item and makes the list its owner, so it
            // is not freed here. Without a picture the entry shows its text alone.
            auto *item = new QListWidgetItem(QLatin1String(entry.text), optionLists[page]);
            if (SourcesDM) {
                const QPixmap picture = SourcesDM->GetSourceBitmap(QLatin1String(entry.image));
                if (!picture.isNull())
                    item->setIcon(QIcon(picture));
            }
        }
}

// Slides the panel to the given height. setFixedHeight sets minimum and maximum alike, so
// maximumHeight is the height given last: 0 when closed, kOptionPanelHeight when fully open. The
// animation deletes itself when it stops.
void TKundenDetailFr::ApplyOptionPanelHeight(int height)
{
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(rctOptionsDetail->maximumHeight());
    animation->setEndValue(height);
    animation->setDuration(200);
    connect(animation, &QVariantAnimation::valueChanged, rctOptionsDetail,
            [this](const QVariant &v) { rctOptionsDetail->setFixedHeight(v.toInt()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Opens or closes the option panel and swaps the two button rows in the bar along with it. The
// lists are filled before the panel slides open, so it does not appear empty on the first use.
void TKundenDetailFr::btnSwitchDetailOptionsClick()
{
    fOptionsOpen = !fOptionsOpen;
    if (fOptionsOpen) {
        FillOptionLists();
        ApplyOptionPanelHeight(kOptionPanelHeight);
        btnSwitchDetailOptions->setText(QStringLiteral("▼"));
        rctButtons->hide();
        rctOptions->show();
    } else {
        ApplyOptionPanelHeight(0);
        btnSwitchDetailOptions->setText(QStringLiteral("▲"));
        rctButtons->show();
        rctOptions->hide();
    }
}

// Carries out an option by its text, both for the panel's lists and for the "Termine" button.
// Options that are plain tabs come first, then the event sub-tabs, then the actions. A text known
// to none of them does nothing.
void TKundenDetailFr::OptionClicked(const QString &text)
{
    const std::pair<const char *, int> tabOptions[] = {{"Rabatte", tiRabatte},
                                                       {"Direktmarketing", tiDirektmarketing},
                                                       {"Info", tiInfo},
                                                       {"Ansprechpartner", tiAnsprech},
                                                       {"Dokumente", tiDokumente},
                                                       {"Karte", tiMap},
                                                       {"Belege", tiBelege},
                                                       {"Statistik", tiStatistik},
                                                       {"Werkstatt Historie", tiWerkstatt}};
    for (const auto &[option, tab] : tabOptions)
        if (text == QLatin1String(option)) {
            SlideTo(tab);
            return;
        }
    for (int i = 0; i < int(std::size(kEreignisse)); ++i) {
        // The option says "Werbung" for the sub-tab "Werbungen".
        const QString sub = QLatin1String(kEreignisse[i]);
        if (text == sub || (i == 4 && text == QLatin1String("Werbung"))) {
            // The slide comes first because it resets the strip to sub-tab 0. For "Termine" the
            // strip then moves to index 3 and its signal loads that list; for "Kontakt", index 0,
            // nothing changes any more, and the slide has loaded the list already.
            SlideTo(tiEreignisse);
            tcEreignisse->setCurrentIndex(i);
            return;
        }
    }
    if (text == QLatin1String("Bearbeiten")) {
        btnEditClick();
    } else if (text == QLatin1String("Kundenneuanlage")) {
        btnNewClick();
    } else if (text == QLatin1String("Foto hochladen")) {
        // Needs a customer number, as the photos are filed under it. The number is copied, so the
        // screen that opens does not depend on what this frame shows later.
        if (fkundnr && TScreenRegistry::Instance().IsRegistered(kUploadFotosFrame.ClassName())) {
            const int kundnr = *fkundnr;
            Host().Open<IUploadFotosFrame>(kUploadFotosFrame, [kundnr](IUploadFotosFrame &f) {
                f.Init(kundnr, TModullTyp::mtKunde);
            });
        }
    } else if (text == QLatin1String("Aufgabe anlegen")) {
        if (fkundnr
            && TScreenRegistry::Instance().IsRegistered(kAufgabenDetailScreen.ClassName())) {
            const int kundnr = *fkundnr;
            Host().Open<IAufgabenDetailScreen>(kAufgabenDetailScreen,
                                               [kundnr](IAufgabenDetailScreen &record) {
                                                   record.Init(kundnr, TAufgabeTyp::atKunde);
                                               });
        }
    }
}

// Goes through the button instead of setting the mode, so the option does the same as a tap on
// btnNew. click does nothing while that button is disabled.
void TKundenDetailFr::btnNewClick()
{
    if (GetCurrentMode() != TCurrentMode::Normal)
        return;
    btnNew->click();
}

void TKundenDetailFr::btnEditClick()
{
    if (GetCurrentMode() != TCurrentMode::Normal)
        return;
    // Openers ask for editing right after Init: it starts once their customer is there.
    if (!RecordLoaded()) {
        // The wish is kept only while the requested customer is not the loaded one, and Load
        // fulfils it. Without a customer number there is nothing to wait for and the request is
        // dropped.
        fEditWhenLoaded = fkundnr.has_value() && fLoadedKundnr != fkundnr;
        return;
    }
    SetCurrentMode(TCurrentMode::Editing);
}

// ---- back --------------------------------------------------------------------------------------

void TKundenDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // The decision depends on whether the opener set a callback, on fexitonback and on the tab in
    // view. It is taken before an inner frame is asked, since that frame may change what is shown.
    const TBackAction action = BackActionOf(bool(FOnBack), fexitonback, ActiveTab());
    if (action == TBackAction::CallOnBackAndClose) {
        FOnBack(*this);
        handled = false;
        closeMe = false;
        return;
    }
    // The contacts tab may use the back step for itself, for instance to leave its own inner view.
    // Only if it reports the step as handled does this method stop; otherwise the action chosen
    // above follows.
    if (ActiveTab() == tiAnsprech) {
        if (auto *inner = dynamic_cast<IHandleBackButton *>(fTabFrames.value(tiAnsprech).data())) {
            bool innerHandled = false;
            bool innerClose = false;
            inner->BackButtonClicked(innerHandled, innerClose);
            if (innerHandled) {
                handled = true;
                closeMe = false;
                return;
            }
        }
    }
    handled = true;
    closeMe = false;
    switch (action) {
    case TBackAction::ToMainTab:
        SlideTo(tiMain);
        break;
    case TBackAction::CallOnBackAndStay:
        FOnBack(*this);
        break;
    default:
        // No action of its own is left, so the step is reported as not handled and goes back to
        // the caller.
        handled = false;
        break;
    }
}

// ---- editing -----------------------------------------------------------------------------------

void TKundenDetailFr::ComponentsEditing(bool aenable)
{
    TCRUDFr::ComponentsEditing(aenable);
    memoInfo->setReadOnly(!aenable);
}

// Brings everything that depends on the mode into line after it has changed: labels, tab lists,
// the tab in view, buttons and the consent tab. Lists not made yet are passed over.
void TKundenDetailFr::DoModeChanged()
{
    const TCurrentMode mode = GetCurrentMode();
    const bool editing = mode != TCurrentMode::Normal;
    ShowDetails();
    for (const auto &[key, content] : TabContents())
        if (content.modeChanged)
            if (QWidget *frame = fTabFrames.value(key))
                content.modeChanged(*this, frame);
    // Editing takes place on the main tab and the consent tab, which has editors of its own. From
    // any other tab the user is taken to the main one.
    if (editing && ActiveTab() != tiMain && ActiveTab() != tiDirektmarketing)
        SlideTo(tiMain);
    if (!editing)
        btnNew->setVisible(!fexitonback);
    if (mode == TCurrentMode::Insert) {
        // A load still on its way belongs to the customer shown before. The new customer's
        // consent is asked once the customer exists; switches moved before would be lost.
        ++fLoadSeq;
        consentTab->SetKundNr(std::nullopt);
        // Price rows accepted for the customer shown before must not be sent along with the new
        // one.
        vtPreisliste.EmptyTable();
        if (vtImages.Active())
            vtImages.EmptyTable();
        itemBild->setIcon(QIcon());
    }
    consentTab->SetEditing(editing);
    itemBild->parentWidget()->setVisible(mode != TCurrentMode::Insert);
    // Address checking is offered for new customers only; AddressCheckClick tests the same mode.
    btnVarifyAddress->setVisible(mode == TCurrentMode::Insert);
    if (editing)
        MarkPflichtfelder();
}

// Asks the server which fields are required each time editing begins and marks their editors.
// EditorFieldOfPflichtfeld translates the server's name to the key of the editors map; a name
// without an editor gives a null pointer and is passed over. The answer is ignored if editing has
// ended in the meantime.
void TKundenDetailFr::MarkPflichtfelder()
{
    Call<MemTable>(
            [](int) { return ClientModule2->GetKundeMethodsDMClient()->KundstammPflichtfelder(); },
            [this](MemTable *fields) {
                // The base gives every editor its plain look again when the mode changes.
                if (GetCurrentMode() == TCurrentMode::Normal)
                    return;
                fields->First();
                while (!fields->Eof()) {
                    const QString field = EditorFieldOfPflichtfeld(
                            fields->FieldByName(QStringLiteral("fieldname")).AsString());
                    if (TLBEdit *edit = editors.value(field)) {
                        edit->setProperty(kStyleLookup, QStringLiteral("editpflichtfeld"));
                        edit->SetIsRequiredEffect(true);
                    }
                    fields->Next();
                }
                LayoutConsentTab();
            },
            QStringLiteral("kundstammpflichtfelder"));
}

// Shows the salutation page at once and fills it when the answer arrives. Each entry carries the
// salutation's number as its value, the entry of the current number is checked, and with number 0
// none is.
void TKundenDetailFr::AnredeClick()
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    SlideTo(tcAnrede);
    Call<MemTable>([](int) { return ClientModule2->GetKundeMethodsDMClient()->Anreden(); },
                   [this](MemTable *rows) {
                       selAnrede->Clear();
                       const int current
                               = vtData.FieldByName(QStringLiteral("anredenr")).AsInteger();
                       rows->First();
                       while (!rows->Eof()) {
                           const int nr = rows->FieldByName(QStringLiteral("nr")).AsInteger();
                           const int index = selAnrede->AddItem(
                                   rows->FieldByName(QStringLiteral("anrede")).AsString(), nr);
                           if (nr == current)
                               selAnrede->MakeItemChecked(index);
                           rows->Next();
                       }
                       if (current == 0)
                           selAnrede->MakeNoneChecked();
                   },
                   QStringLiteral("kundstamm"));
}

// Stores number and text together, so that the record sent and the label shown agree. Positions
// out of range and picks after editing has ended are ignored. Post closes the edit before
// ShowDetails reads the new salutation and the main tab returns.
void TKundenDetailFr::AnredePicked(int index)
{
    if (index < 0 || index >= selAnrede->ItemsCount() || GetCurrentMode() == TCurrentMode::Normal)
        return;
    const int nr = selAnrede->GetAllIntValues().value(index);
    const QString text = selAnrede->TextByVal(nr);
    VTDataEdit([this, nr, text] {
        vtData.FieldByName(QStringLiteral("anredenr")).SetAsInteger(nr);
        vtData.FieldByName(QStringLiteral("anrede")).SetAsString(text);
    });
    vtData.Post();
    ShowDetails();
    SlideTo(tiMain);
}

// Reads the editors and not the fields, so the last input counts even if it has not reached the
// working copy. The typed address is captured by value for both functions, as the worker must not
// touch the widgets and the list shows the address as it was at the tap.
void TKundenDetailFr::AddressCheckClick()
{
    if (GetCurrentMode() != TCurrentMode::Insert)
        return;
    const auto text = [this](const char *field) {
        return editors.value(QLatin1String(field))->text();
    };
    KundenDetailRules::TAddress typed{text("strassenname"), text("hausnummer"),
                                      text("plz"),          QString(),
                                      text("ort"),          text("land")};
    SlideTo(tiVarifyAddress);
    lvVarifyAddress->clear();
    Call<MemTable>(
            [typed](int) {
                return ClientModule2->GetKundeMethodsDMClient()->VarifiedAdressen(
                        typed.land, typed.plz, typed.ort, QString(), typed.strasse,
                        typed.hausnummer);
            },
            [this, typed](MemTable *rows) {
                // The fields are cleared as well as the rows, so the table takes its structure
                // from the new answer.
                vtVarifyAddress.ClearFields();
                rows->First();
                CopyStructureAndRecordsToVirtualTable(*rows, vtVarifyAddress);
                // Cleared again although it was empty when the question was sent: with two checks
                // under way, the second answer would otherwise be added below the first. Rows and
                // records would then no longer match, and AddressChosen relies on that match.
                lvVarifyAddress->clear();
                lvVarifyAddress->addItem(EnteredAddressText(typed));
                vtVarifyAddress.First();
                while (!vtVarifyAddress.Eof()) {
                    auto f = [this](const char *name) {
                        return vtVarifyAddress.FieldByName(QLatin1String(name)).AsString();
                    };
                    lvVarifyAddress->addItem(
                            CandidateAddressText({f("strasse"), f("hausnummer"), f("plz"),
                                                  f("ortsteil"), f("ort"), f("land")}));
                    vtVarifyAddress.Next();
                }
            },
            QStringLiteral("VarifiedAdressen"));
}

// Row 0 is the typed address and changes nothing. Since record numbers start at 1, row 2 is record
// 2 of vtVarifyAddress, and no offset is needed. The main tab returns in both cases.
void TKundenDetailFr::AddressChosen(int entry)
{
    if (entry >= 1 && entry <= vtVarifyAddress.RecordCount()) {
        vtVarifyAddress.SetRecNo(entry);
        const std::pair<const char *, const char *> fields[] = {{"land", "land"},
                                                                {"ort", "ort"},
                                                                {"plz", "plz"},
                                                                {"strasse", "strassenname"},
                                                                {"hausnummer", "hausnummer"}};
        for (const auto &[from, to] : fields) {
            TLBEdit *edit = editors.value(QLatin1String(to));
            edit->setText(vtVarifyAddress.FieldByName(QLatin1String(from)).AsString());
            // setText does not emit editingFinished, so the field would not notice the new text.
            // The link is told by hand to write it to the working copy.
            if (TFieldLink *link = TFieldLink::Of(edit))
                link->ControlChanged();
        }
    }
    SlideTo(tiMain);
}

// In normal mode a tap on a phone or email editor starts a call or a mail. Returning true keeps
// the release event from the editor. While editing, the events go on to the base class, so the
// same tap just places the cursor.
bool TKundenDetailFr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && GetCurrentMode() == TCurrentMode::Normal) {
        for (const char *field : {"telefon1", "telefon2", "mobiltel"})
            if (watched == editors.value(QLatin1String(field))) {
                PhoneTapped(QLatin1String(field));
                return true;
            }
        if (watched == editors.value(QStringLiteral("email"))) {
            EmailTapped();
            return true;
        }
    }
    return TCRUDFr::eventFilter(watched, event);
}

void TKundenDetailFr::PhoneTapped(const QString &field)
{
    // Kept in a member because the question is answered later, after this method has returned.
    // Without a dialer on the device or without a number the question is not asked at all.
    FPhoneNr = editors.value(field) ? editors.value(field)->text() : QString();
    if (!TPhoneDialer::Instance() || FPhoneNr.trimmed().isEmpty())
        return;
    Questions().ShowConfirmation(QStringLiteral("Wollen Sie den Kunden anrufen?"), [this] {
        // Only digits, "+", "*" and "#" reach the dialer.
        const QString number = TPhoneDialer::DialableNumber(FPhoneNr);
        if (TPhoneDialer *dialer = TPhoneDialer::Instance(); dialer && !number.isEmpty())
            dialer->Call(number);
    });
}

void TKundenDetailFr::EmailTapped()
{
    FEmail = editors.value(QStringLiteral("email"))->text().trimmed();
    if (FEmail.isEmpty())
        return;
    Questions().ShowConfirmation(QStringLiteral("Wollen Sie Email senden?"),
                                 [this] { DeviceLinks::SendMail(FEmail, QString(), QString()); });
}

// Opens the pictures of a saved customer, for viewing only in normal mode. The upload is bound to
// the number copied here. The gallery gets a pointer to vtImages, so it works on this frame's own
// table and not on a copy.
void TKundenDetailFr::BildClick()
{
    if (!fkundnr)
        return;
    const int kundnr = *fkundnr;
    const bool readOnly = GetCurrentMode() == TCurrentMode::Normal;
    TServicesFr *screen = Host().OpenFrame(
            QStringLiteral("TRichGalleryFr"), [this, kundnr, readOnly](TServicesFr *frame) {
                auto *gallery = qobject_cast<TRichGalleryFr *>(frame);
                if (!gallery)
                    return;
                gallery->SetIsReadOnly(readOnly);
                gallery->UploadFunction
                        = [kundnr](const TStreamWrap &image, const TIntegerArray &categories) {
                              return ClientModule2->GetFileMethodsDMClient()->UploadKundeImage(
                                      kundnr, &image, &categories);
                          };
                gallery->Init(&vtImages, THierarchieTyp::htKunden, QStringLiteral("image"));
            });
    Q_UNUSED(screen);
}

// ---- saving ------------------------------------------------------------------------------------

void TKundenDetailFr::CommitEditors()
{
    // The editor in use may not have sent editingFinished when Save is tapped, and twins filled by
    // setText have not sent it either. Only texts that differ from their field are written, so
    // untouched fields are left alone. Without a record that could be read or written, nothing is
    // done.
    for (TLBEdit *edit : std::as_const(editors))
        if (TFieldLink *link = TFieldLink::Of(edit))
            if (vtData.RecordCount() > 0 || vtData.State() != TableState::Browse)
                if (edit->text() != vtData.FieldByName(link->FieldName()).AsString())
                    link->ControlChanged();
    if (vtData.RecordCount() > 0 || vtData.State() != TableState::Browse) {
        const QString info = memoInfo->toPlainText();
        if (info != vtData.FieldByName(QStringLiteral("info")).AsString())
            VTDataEdit(
                    [this, info] { vtData.FieldByName(QStringLiteral("info")).SetAsString(info); });
    }
}

// Saves the record, possibly in several runs: a consent question or the signature pad ends this
// run, and their callbacks call the method again from the top. The server is only asked once
// consent has passed and the signature is given, skipped or not needed.
void TKundenDetailFr::DoApplyClick()
{
    // One save at a time: a second tap while the server works changes nothing.
    if (fSaveRunning || GetCurrentMode() == TCurrentMode::Normal)
        return;
    CommitEditors();
    TCRUDFr::DoApplyClick();
    if (!CheckConsent())
        return;
    // A signature is asked for only when the consent was changed, none is there yet and the user
    // has not already skipped it. The last condition lets the run after a skipped signature get
    // past this point instead of opening the pad again.
    if (!gorvadine && ConsentChanged() && consentTab->Signature().trimmed().isEmpty()
        && !consentTab->SignatureWasSetOrIgnored()) {
        AskSignature();
        return;
    }
    if (GetCurrentMode() == TCurrentMode::Insert)
        ProcessInsert();
    else if (GetCurrentMode() == TCurrentMode::Editing)
        ProcessEdit();
}

void TKundenDetailFr::AskSignature()
{
    // The pad may outlive this frame, so the callbacks hold it weakly and test it before use. The
    // shared flag makes sure that one pad continues the save only once, either from OnSave or from
    // its closing.
    QPointer<TKundenDetailFr> self(this);
    // Closing the pad without signing skips the signature: the save goes on without one.
    auto delivered = std::make_shared<bool>(false);
    Host().OpenFrame(QStringLiteral("TSignatureFr"), [self, delivered](TServicesFr *frame) {
        auto *pad = qobject_cast<TSignatureFr *>(frame);
        if (!pad)
            return;
        pad->OnSave = [self, delivered](const QString &signature) {
            *delivered = true;
            if (self)
                self->SignatureDelivered(signature);
        };
        // Closing is noticed through the pad's destruction. The save is handed to XCall because
        // this signal comes from inside the pad's destructor, and the save may open another
        // screen. Naming this frame as context ends the connection if the frame goes first.
        QObject::connect(pad, &QObject::destroyed, self.data(), [self, delivered] {
            if (!*delivered && self) {
                *delivered = true;
                ThreadDM->XCall(self, [self] {
                    if (self)
                        self->SignatureDelivered(QString());
                });
            }
        });
        pad->Init();
    });
}

// Hands the signature, or an empty text for a skipped one, to the consent tab before saving again.
// DoApplyClick reads the signature from there, so the order cannot be turned round.
void TKundenDetailFr::SignatureDelivered(const QString &signature)
{
    consentTab->SignatureDelivered(signature);
    DoApplyClick();
}

// Returns false when the save has to stop for now. The callback starts it again once the consent
// tab calls it, provided that this frame still exists.
bool TKundenDetailFr::CheckConsent()
{
    QPointer<TKundenDetailFr> self(this);
    return consentTab->Direktmarketing_ValidData([self] {
        if (self)
            self->DoApplyClick();
    });
}

bool TKundenDetailFr::ConsentChanged() const
{
    return !consentTab->Direktmarketing_SameData();
}

void TKundenDetailFr::SendConsent(int kundnr)
{
    consentTab->UpdateDirektmarketing(kundnr);
}

void TKundenDetailFr::LoadConsent()
{
    consentTab->LoadDirektMarketing();
}

void TKundenDetailFr::LayoutConsentTab()
{
    consentTab->SetLoyalty(gorvadine);
}

int TKundenDetailFr::GetRechnungsversand() const
{
    return consentTab->GetRechnungsversand();
}

void TKundenDetailFr::RefreshLinks()
{
    for (TFieldLink *link : findChildren<TFieldLink *>())
        link->Refresh();
}

// Belongs at the start of both outcomes of a save. If one of them left it out, fSaveRunning would
// stay set, and neither saving nor cancelling would work on this record again.
void TKundenDetailFr::SaveEnded()
{
    fSaveRunning = false;
    btnApply->setEnabled(true);
}

// Creates the customer from copies of the record and its price rows, so the worker does not share
// tables with the GUI thread. The links are refreshed afterwards because copying moves the cursor.
// The server answers with the new customer's number.
void TKundenDetailFr::ProcessInsert()
{
    fSaveRunning = true;
    btnApply->setEnabled(false);
    std::shared_ptr<MemTable> data = CopyOf(vtData);
    std::shared_ptr<MemTable> preise = CopyOf(vtPreisliste);
    RefreshLinks();
    Call<TValue<int>>(
            [data, preise](int) {
                auto r = std::make_unique<TValue<int>>();
                r->value = ClientModule2->GetKundeMethodsDMClient()->KundeAnlagenDS(data.get(),
                                                                                    preise.get());
                return r;
            },
            [this](TValue<int> *r) {
                SaveEnded();
                const int kundnr = r->value;
                // With an opener waiting, nothing of this frame is used after the callback, since
                // the callback may close it.
                if (fOnKundecreated) {
                    // The opener takes the new customer over and closes the record itself.
                    fOnKundecreated(kundnr);
                    return;
                }
                VTDataEdit([this, kundnr] {
                    vtData.FieldByName(QStringLiteral("kundnr")).SetAsInteger(kundnr);
                });
                vtData.Post();
                // Insert mode ends before Init, so that the load finds the frame in normal mode.
                // Init also gives the consent tab its number, which is why LoadConsent follows it.
                SetCurrentMode(TCurrentMode::Normal);
                // The new customer's consent is asked from now on, as for any customer.
                Init(kundnr, 0);
                LoadConsent();
            },
            [this](const Exception &e) {
                // The save is ended first, so the button works again whatever the message does.
                SaveEnded();
                ExceptionHandling(e);
                // The record stays as entered, ready to be mended.
                vtData.First();
                vtData.Edit();
                RefreshLinks();
            },
            QStringLiteral("KundeAnlagenDS"));
}

// Sends the record as loaded together with the record as edited, and the price rows. Exactly one
// row on each side is required, which RecordLoaded ensured when editing began. All three are
// copies, for the same reason as in ProcessInsert.
void TKundenDetailFr::ProcessEdit()
{
    VASSERT(fkundnr.has_value());
    VASSERT(vtOriginalData.RecordCount() == 1);
    VASSERT_MSG(vtData.RecordCount() == 1,
                QStringLiteral("ProcessEdit: 1 <> %1").arg(vtData.RecordCount()));
    fSaveRunning = true;
    btnApply->setEnabled(false);
    const int kundnr = *fkundnr;
    std::shared_ptr<MemTable> oldds = CopyOf(vtOriginalData);
    std::shared_ptr<MemTable> newds = CopyOf(vtData);
    std::shared_ptr<MemTable> preise = CopyOf(vtPreisliste);
    RefreshLinks();
    Call<TValue<bool>>(
            [kundnr, oldds, newds, preise](int) {
                ClientModule2->GetKundeMethodsDMClient()->KundeEditierenDS(
                        kundnr, oldds.get(), newds.get(), preise.get());
                // The result carries no information: arriving here means success, and an exception
                // goes to the last function instead.
                return std::make_unique<TValue<bool>>();
            },
            [this](TValue<bool> *) {
                SaveEnded();
                // A changed consent is sent and then loaded again; an unchanged one is loaded.
                const bool consentChanged = ConsentChanged();
                // The answer was read once into a variable, because sending the consent and
                // changing the mode both come before it is needed again at the end.
                if (consentChanged)
                    SendConsent(*fkundnr);
                SetCurrentMode(TCurrentMode::Normal);
                LayoutConsentTab();
                vtData.First();
                vtOriginalData.First();
                // The saved values become the new original, so the next edit is compared with what
                // the server now holds, without another load of the record.
                vtOriginalData.Edit();
                ReplaceRecords(vtData, vtOriginalData);
                vtOriginalData.Post();
                ShowDetails();
                if (!consentChanged)
                    consentTab->ForceLoad();
            },
            [this](const Exception &e) {
                SaveEnded();
                ExceptionHandling(e);
                // The record stays as entered, ready to be mended.
                vtData.First();
                vtData.Edit();
                RefreshLinks();
            },
            QStringLiteral("KundeEditierenDS"));
}

void TKundenDetailFr::DoCancelClick()
{
    // While the server works on the save, cancelling is ignored, since its outcome would otherwise
    // meet a record that has already been given up.
    if (fSaveRunning)
        return;
    // Remembered before the base class ends the mode, as afterwards an insert could no longer be
    // told from an edit. Only a cancelled edit reads its customer again here.
    const bool wasInsert = GetCurrentMode() == TCurrentMode::Insert;
    TCRUDFr::DoCancelClick();
    ShowDetails();
    if (ActiveTab() != tiMain && ActiveTab() != tiDirektmarketing)
        SlideTo(tiMain);
    // A new customer's record has closed; an edited one is read again from the server.
    if (fkundnr && !wasInsert)
        Init(*fkundnr, 0);
    // Moved consent switches are dropped with the rest.
    consentTab->ForceLoad();
}
