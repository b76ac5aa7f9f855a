/*
 * Shows one staff record in a stack of pages, lets permitted users edit or create it, and leads on
 * to mail, phone, map, photos and card index. A record travels from the server into
 * vtOriginalData, from there field by field into vtData, and through field links into the editors;
 * saving goes the other way, with a copy of vtData handed to the server call. fVnr holds the
 * number of the shown member and is 0 while a new one is entered. Server answers arrive later than
 * the calls, so fLoadSeq marks the outdated ones and fSaveRunning blocks a second save or a cancel
 * in between. The editing permission is asked once, and it gates the edit and New buttons as well
 * as saving.
 */
#include "app/customers/PersonalDetailFr.h"

#include "api/ClientModule2.h"
#include "api/FileMethodsDMClient.h"
#include "api/KundeMethodsDMClient.h"
#include "api/PersonalMethodsDMClient.h"
#include "app/customers/PersonalKarteiFr.h"
#include "datasnap/DataPacket.h"
#include "framework/Exception.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/blocks/lists/RichGalleryFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/PhoneDialer.h"
#include "platform/VirtualTableFunctions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Shared by AddEditor and the plain rows of BuildMain, so that the values of both kinds of row
// line up.
constexpr int kStaffCaptionWidth = 130;

// What the server sends with a staff record, carried to the GUI thread.
struct TPersonalRecord
{
    // When this comes back null, Load leaves the screen as it was.
    std::unique_ptr<MemTable> data;
    std::unique_ptr<MemTable> filialen;
    // A whole table packed into one string, which Load unpacks into vtImages; empty when the
    // member has no pictures.
    QString images;
};

// Call hands its result over as a heap object, so a single flag needs a struct around it. The edit
// call, which has no result of its own, returns one merely to report that it came through.
struct TStaffFlag
{
    bool value = false;
};

// The number the server gives a newly created member; it becomes fVnr, and the record is then
// loaded under it.
struct TStaffNr
{
    int value = 0;
};

// The phone edits that dial; the faxes do not.
const char *const kPhoneFields[] = {"telefon1_firma", "telefon2_firma", "mobiltel_firma",
                                    "telefon1",       "telefon2",       "mobiltel"};
// ContactTapped looks here before it looks at the phones. A contact field in neither list, such as
// "fax", does nothing when tapped.
const char *const kMailFields[] = {"email_firma", "email"};

} // namespace

// The fields of vtData are declared first, then the pages are built on them, and the permission is
// requested last, when the buttons its answer changes exist.
TPersonalDetailFr::TPersonalDetailFr(QWidget *owner)
    : TCRUDFr(owner)
{
    setObjectName(QStringLiteral("PersonalDetailFr"));
    // This list decides what the screen can carry: CopyOriginalToData fills the fields named here,
    // so a server field missing from it is neither shown nor sent back on saving.
    vtData.AddField(QStringLiteral("vnr"), FieldType::Integer);
    vtData.AddField(QStringLiteral("anredenr"), FieldType::Integer);
    vtData.AddField(QStringLiteral("abteilungnr"), FieldType::Integer);
    // Some of these, such as "skype", "branrede" and "vertretung", have no editor. They are
    // carried along so that the copy sent on saving still holds the values that were loaded.
    for (const char *field : {"name",
                              "vorname",
                              "titel",
                              "nameskuerzel",
                              "funktion",
                              "anrede",
                              "branrede",
                              "abteilung",
                              "strasse",
                              "plz",
                              "ort",
                              "land",
                              "telefon1",
                              "telefon2",
                              "mobiltel",
                              "fax",
                              "email",
                              "skype",
                              "telefon1_firma",
                              "telefon2_firma",
                              "mobiltel_firma",
                              "fax_firma",
                              "email_firma",
                              "skype_firma",
                              "vertretung"})
        vtData.AddField(QLatin1String(field), FieldType::String, 300);
    vtData.AddField(QStringLiteral("umsatzbuchung"), FieldType::Boolean);
    // FillStoredDefaults leaves dates alone, so an unset one goes to the server as null.
    for (const char *field : {"geburtstag", "eintritt", "austritt"})
        vtData.AddField(QLatin1String(field), FieldType::DateTime);

    auto *column = new QVBoxLayout(Content());
    column->setContentsMargins(0, 0, 0, 0);
    tcPersonalstamm = new QStackedWidget(Content());
    tcPersonalstamm->setObjectName(QStringLiteral("tcPersonalstamm"));
    column->addWidget(tcPersonalstamm);
    tiMain = new QWidget(tcPersonalstamm);
    tiMain->setObjectName(QStringLiteral("tiMain"));
    auto *mainBox = new QVBoxLayout(tiMain);
    mainBox->setContentsMargins(0, 0, 0, 0);
    BuildMain(tiMain);
    tcPersonalstamm->addWidget(tiMain);
    // Both calls also set the page pointer passed in, and they need tcPersonalstamm to exist as
    // parent of the new page.
    csAnrede = AddSelectorPage(tcAnrede, "tcAnrede");
    csAbteilung = AddSelectorPage(tiAbteilung, "tiAbteilung");

    const int touch = Style::Metrics().touchTarget;
    // The cast is unchecked and insertWidget exists on box layouts, so ToolBar1 has to keep a
    // QBoxLayout.
    auto *bar = static_cast<QBoxLayout *>(ToolBar1->layout());
    btnKartei = new QPushButton(QStringLiteral("Kartei"), ToolBar1);
    btnKartei->setObjectName(QStringLiteral("btnKartei"));
    btnSummen = new QPushButton(QStringLiteral("Summen"), ToolBar1);
    btnSummen->setObjectName(QStringLiteral("btnSummen"));
    // Each button goes in at position 0 and pushes the earlier one back, so btnSummen ends up
    // before btnKartei.
    for (QPushButton *b : {btnKartei, btnSummen}) {
        b->setMinimumHeight(touch);
        bar->insertWidget(0, b);
    }
    connect(btnKartei, &QPushButton::clicked, this, &TPersonalDetailFr::OpenKartei);
    connect(btnSummen, &QPushButton::clicked, this, &TPersonalDetailFr::OpenSummen);

    vtImages.AddField(QStringLiteral("nr"), FieldType::Integer);
    vtImages.AddField(QStringLiteral("image"), FieldType::Integer);
    // Opened here because Load empties this table without asking first whether it is active.
    vtImages.Open();
    FinishCreate();
    tcPersonalstamm->setCurrentWidget(tiMain);
    ShowEditButton();
    // The permission may arrive before or after the record. Both answers end in ShowEditButton,
    // which checks all its conditions anew, so either order gives the same buttons.
    Call<TStaffFlag>(
            [](int) {
                auto answer = std::make_unique<TStaffFlag>();
                ClientModule2->GetPersonalMethodsDMClient()->PersonalEditable(answer->value);
                return answer;
            },
            [this](TStaffFlag *answer) {
                fMayEdit = answer->value;
                ShowEditButton();
            },
            // Without an answer the buttons stay as they are: nobody edits or creates.
            [](const Exception &) {}, QStringLiteral("PersonalEditable"));
}

TPersonalDetailFr::~TPersonalDetailFr() = default;

// Builds a page with a single-choice list and adds it to the stack. The new page is returned
// through the reference, the list as the result.
TCustomSelFr *TPersonalDetailFr::AddSelectorPage(QWidget *&page, const char *name)
{
    page = new QWidget(tcPersonalstamm);
    page->setObjectName(QLatin1String(name));
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    auto *selector = new TCustomSelFr(page);
    selector->SetIsMultiSelectDisabled(true);
    box->addWidget(selector);
    // The callback passes its own selector along, which is how SelectorPicked tells a salutation
    // from a department. The value offered by the list is ignored there and looked up by index.
    selector->OnSingleItemSelected = [this, selector](int index, const QVariant &, bool) {
        SelectorPicked(selector, index);
    };
    tcPersonalstamm->addWidget(page);
    return selector;
}

// Adds a row of caption and edit bound to a field of vtData. Edit and row are stored under the
// same field name, and HideEmptyItems relies on that to get from an empty edit to its row. The
// edit is returned so that the caller can set hints or filters.
TLBEdit *TPersonalDetailFr::AddEditor(QWidget *box, const QString &caption, const QString &field)
{
    auto *line = new QWidget(box);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, line);
    label->setFixedWidth(kStaffCaptionWidth);
    h->addWidget(label);
    auto *edit = new TLBEdit(line);
    edit->setObjectName(QStringLiteral("edit_") + field);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(edit, 1);
    box->layout()->addWidget(line);
    // The link is not stored: the other methods reach it through findChildren or
    // TFieldLink::Of(edit).
    auto *link = new TFieldLink(edit, &vtData, field);
    // The field takes the editor's value when the input is left, not on every key.
    connect(edit, &QLineEdit::editingFinished, link, &TFieldLink::ControlChanged);
    editors.insert(field, edit);
    fItemRows.insert(field, line);
    return edit;
}

// Rows appear in the order of the calls below. Text fields come from AddEditor; values picked or
// opened elsewhere are buttons, which ShowDetails or ShowFirstPicture fill when they depend on the
// record.
void TPersonalDetailFr::BuildMain(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Needs the layout the constructor puts on the page before it calls this method.
    page->layout()->addWidget(scroll);
    auto *box = new QWidget(scroll);
    box->setObjectName(QStringLiteral("LBPersonal"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 8);
    v->setSpacing(2);
    // The box already has its layout here; Qt wants it set before the widget goes into the scroll
    // area, or the content may not show.
    scroll->setWidget(box);
    const int touch = Style::Metrics().touchTarget;

    // Headings are not registered in fItemRows, so a heading stays even when all rows below it are
    // hidden.
    auto group = [&](const QString &title) {
        auto *l = new QLabel(title, box);
        l->setMinimumHeight(touch);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setContentsMargins(8, 0, 0, 0);
        v->addWidget(l);
    };
    // Moves a ready widget into a new captioned row. The row is returned so that the caller can
    // register it in fItemRows or hide it; an unregistered row cannot be found by field name.
    auto detail = [&](const QString &caption, QWidget *value) {
        auto *line = new QWidget(box);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(8, 0, 8, 0);
        auto *label = new QLabel(caption, line);
        label->setFixedWidth(kStaffCaptionWidth);
        h->addWidget(label);
        value->setParent(line);
        value->setMinimumHeight(touch);
        h->addWidget(value, 1);
        v->addWidget(line);
        return line;
    };
    auto button = [&](const char *name) {
        auto *b = new QPushButton(box);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        return b;
    };

    group(QStringLiteral("Info"));
    itemBild = button("itemBild");
    itemBild->setFixedHeight(72);
    itemBild->setIconSize(QSize(64, 64));
    // DoModeChanged fetches this row by the key "bild" and uses it without a null check, so the
    // key must stay the same in both places.
    fItemRows.insert(QStringLiteral("bild"), detail(QStringLiteral("Bild"), itemBild));
    connect(itemBild, &QPushButton::clicked, this, &TPersonalDetailFr::BildClick);
    lblVnr = new QLabel(box);
    lblVnr->setObjectName(QStringLiteral("lblVnr"));
    // HideEmptyItems collects its keys from the editors, so this row is not hidden when the number
    // is empty.
    fItemRows.insert(QStringLiteral("vnr"), detail(QStringLiteral("Personal-Nr."), lblVnr));
    itemAnrede = button("itemAnrede");
    detail(QStringLiteral("Anrede"), itemAnrede);
    connect(itemAnrede, &QPushButton::clicked, this, &TPersonalDetailFr::AnredeClick);
    AddEditor(box, QStringLiteral("Titel"), QStringLiteral("titel"));
    AddEditor(box, QStringLiteral("Vorname"), QStringLiteral("vorname"));
    AddEditor(box, QStringLiteral("Name"), QStringLiteral("name"));
    AddEditor(box, QStringLiteral("Namenskürzel"), QStringLiteral("nameskuerzel"));
    AddEditor(box, QStringLiteral("Funktion"), QStringLiteral("funktion"));
    itemAbteilung = button("itemAbteilung");
    detail(QStringLiteral("Abteilung"), itemAbteilung);
    connect(itemAbteilung, &QPushButton::clicked, this, &TPersonalDetailFr::AbteilungClick);
    // The post-office box has no field in the staff record: the row shows nothing.
    detail(QStringLiteral("Postfach"), new QLabel(box));
    AddEditor(box, QStringLiteral("Strasse"), QStringLiteral("strasse"));
    AddEditor(box, QStringLiteral("Land"), QStringLiteral("land"));
    AddEditor(box, QStringLiteral("PLZ"), QStringLiteral("plz"))
            ->setInputMethodHints(Qt::ImhDigitsOnly);
    AddEditor(box, QStringLiteral("Ort"), QStringLiteral("ort"));
    itemKarte = button("itemKarte");
    itemKarte->setText(QStringLiteral("in der Karte anzeigen  ›"));
    QWidget *karte = detail(QString(), itemKarte);
    // The route map belongs to another screen; the row shows once that screen is there.
    karte->setVisible(ScreenEntries::Offered(kKundenGeoFrame));
    connect(itemKarte, &QPushButton::clicked, this, &TPersonalDetailFr::KarteClick);

    // Two groups of five make ten editors. The field name is put together from both loops:
    // "telefon1" with "_firma" gives "telefon1_firma", with the empty suffix it stays "telefon1".
    // The results must match the fields declared in the constructor and the names in kPhoneFields
    // and kMailFields.
    for (const auto &[title, suffix] :
         {std::pair{"Kontakt Geschäftlich", "_firma"}, std::pair{"Kontakt Privat", ""}}) {
        // The business title holds an umlaut as UTF-8, which QLatin1String would garble; the
        // captions below are plain ASCII.
        group(QString::fromUtf8(title));
        for (const auto &[caption, field] :
             {std::pair{"Telefon 1", "telefon1"}, std::pair{"Telefon 2", "telefon2"},
              std::pair{"Mobiltelefon", "mobiltel"}, std::pair{"Fax", "fax"},
              std::pair{"Email", "email"}}) {
            TLBEdit *e = AddEditor(box, QLatin1String(caption),
                                   QLatin1String(field) + QLatin1String(suffix));
            // Hints choose the on-screen keyboard but do not check the input, so a phone field can
            // still hold other characters; they are dropped before dialing.
            e->setInputMethodHints(QLatin1String(field) == QLatin1String("email")
                                           ? Qt::ImhEmailCharactersOnly
                                           : Qt::ImhDialableCharactersOnly);
            // Only the contact editors get the filter, so a tap on a name or address field never
            // reaches ContactTapped.
            e->installEventFilter(this);
        }
    }

    group(QStringLiteral("Sonstiges"));
    itemKartei = button("itemKartei");
    itemKartei->setText(QStringLiteral("Kartei Positionen  ›"));
    detail(QString(), itemKartei);
    connect(itemKartei, &QPushButton::clicked, this, &TPersonalDetailFr::OpenKartei);
    v->addStretch(1);
}

// False also for a field without a registered row. isHidden asks whether the row itself was
// hidden; isVisible would also report false while the whole page is not on screen.
bool TPersonalDetailFr::ItemHidden(const QString &field) const
{
    const QWidget *row = fItemRows.value(field);
    return row && row->isHidden();
}

void TPersonalDetailFr::Init(int vnr)
{
    fVnr = vnr;
    tcPersonalstamm->setCurrentWidget(tiMain);
    if (vnr == 0) {
        // A new staff member: Insert, as the New button starts it.
        ++fLoadSeq;
        // With fLoadSeq raised above, the answer of an earlier Load is dropped on arrival and
        // cannot fill the empty form.
        vtData.EmptyTable();
        SetCurrentMode(TCurrentMode::Insert);
        for (TFieldLink *link : findChildren<TFieldLink *>())
            link->Refresh();
        ShowDetails();
        return;
    }
    Load();
}

// Fetches the record fVnr names and rebuilds the screen from it. Each call takes a new sequence
// number: if Init(5) took 4 and Init(7) then took 5, the late answer for member 5 still carries 4
// and is ignored.
void TPersonalDetailFr::Load()
{
    const int seq = ++fLoadSeq;
    // Copied so that the server call works with the number of this request, even if fVnr changes
    // meanwhile.
    const int vnr = fVnr;
    Call<TPersonalRecord>(
            [vnr](int) {
                auto r = std::make_unique<TPersonalRecord>();
                r->data = ClientModule2->GetPersonalMethodsDMClient()->Personal(vnr, r->filialen,
                                                                                r->images);
                return r;
            },
            [this, seq](TPersonalRecord *r) {
                if (seq != fLoadSeq || !r->data)
                    return;
                // Before the first record arrives this table may not be open yet.
                if (vtOriginalData.Active())
                    vtOriginalData.EmptyTable();
                r->data->First();
                CopyStructureAndRecordsToVirtualTable(*r->data, vtOriginalData);
                // Emptied even when no pictures came, so that those of the member shown before do
                // not remain.
                vtImages.EmptyTable();
                if (!r->images.isEmpty())
                    LoadVTFrom(vtImages, r->images);
                ShowFirstPicture();
                // The order matters: this call refreshes the editors, and HideEmptyItems judges by
                // their text. ShowEditButton needs the record in vtOriginalData, which is in place
                // by now.
                CopyOriginalToData();
                HideEmptyItems();
                ShowDetails();
                ShowEditButton();
            },
            QStringLiteral("Personal"));
}

// Copies by field name, led by the fields of vtData: a source field unknown to vtData is skipped,
// and a field the source lacks gets no value from it. At the end the editors are refreshed from
// the first record.
void TPersonalDetailFr::CopyOriginalToData()
{
    // An edit may still be open, for example after SaveFailed; it is given up before the table is
    // emptied.
    if (vtData.State() != TableState::Browse)
        vtData.Cancel();
    vtData.EmptyTable();
    vtOriginalData.First();
    while (!vtOriginalData.Eof()) {
        vtData.Append();
        for (int i = 0; i < vtData.FieldCount(); ++i) {
            MemField &f = vtData.Field(i);
            if (const MemField *src = vtOriginalData.FindField(f.FieldName()))
                f.SetAsVariant(src->AsVariant());
        }
        vtData.Post();
        vtOriginalData.Next();
    }
    vtData.First();
    for (TFieldLink *link : findChildren<TFieldLink *>())
        link->Refresh();
}

// Goes by the refreshed editors, so it has to follow CopyOriginalToData. With an empty "fax" the
// key joins fHiddenForever, and the row stays hidden even if the next record loaded here has a
// fax. Saving an edit does not call this, so a field just cleared keeps its row until the next
// load.
void TPersonalDetailFr::HideEmptyItems()
{
    // Once hidden, an item stays hidden: editing offers only what the record held.
    for (auto it = editors.cbegin(); it != editors.cend(); ++it)
        if (it.value()->text().isEmpty())
            fHiddenForever.insert(it.key());
    for (const QString &field : std::as_const(fHiddenForever))
        if (QWidget *row = fItemRows.value(field))
            row->hide();
}

// Fills the values that have no field link, which is why it must be called after each change of
// record, mode or selection.
void TPersonalDetailFr::ShowDetails()
{
    // A new record may not be posted yet and so not be counted; the table state covers that case.
    const bool has = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse;
    auto text = [this, has](const char *name) {
        return has ? vtData.FieldByName(QLatin1String(name)).AsString() : QString();
    };
    // The arrow marks the two rows as tappable, matching the mode check in their click handlers:
    // "Frau" is shown in normal mode, "Frau  ›" while editing.
    const QString more
            = GetCurrentMode() != TCurrentMode::Normal ? QStringLiteral("  ›") : QString();
    lblVnr->setText(fVnr > 0 && has ? text("vnr") : QString());
    itemAnrede->setText(text("anrede") + more);
    itemAbteilung->setText(text("abteilung") + more);
}

void TPersonalDetailFr::ShowFirstPicture()
{
    if (vtImages.RecordCount() == 0) {
        itemBild->setIcon(QIcon());
        return;
    }
    vtImages.First();
    // Takes the number of the current load without raising it, so a picture that arrives after
    // another member was requested is dropped.
    const int seq = fLoadSeq;
    GetImageStream(
            vtImages.FieldByName(QStringLiteral("image")).AsString(), 64,
            [this, seq](const QByteArray &stream) {
                if (seq != fLoadSeq)
                    return;
                QPixmap picture;
                picture.loadFromData(stream);
                itemBild->setIcon(QIcon(picture));
            },
            64);
}

// Called whenever one of its conditions may have changed: at creation, with the permission and
// after a load. Outside normal mode it leaves btnNew alone; DoModeChanged sets it on the way back.
void TPersonalDetailFr::ShowEditButton()
{
    // Editing needs the server's permission and a loaded record to send back.
    SetEditModeEnabled(fMayEdit && fVnr > 0 && vtOriginalData.Active()
                       && vtOriginalData.RecordCount() == 1);
    // New creates staff: it follows the same permission.
    if (GetCurrentMode() == TCurrentMode::Normal)
        btnNew->setVisible(fMayEdit);
}

void TPersonalDetailFr::DoModeChanged()
{
    const TCurrentMode mode = GetCurrentMode();
    if (mode == TCurrentMode::Normal)
        btnNew->setVisible(fMayEdit);
    // A new member has no number yet to which photos could be uploaded.
    fItemRows.value(QStringLiteral("bild"))->setVisible(mode != TCurrentMode::Insert);
    // Cleared before ShowDetails, so that no old number is shown. It also keeps BildClick,
    // OpenKartei and OpenSummen from opening the member that was on screen before.
    if (mode == TCurrentMode::Insert)
        fVnr = 0;
    ShowDetails();
}

// ---- salutation and department -----------------------------------------------------------------

void TPersonalDetailFr::AnredeClick()
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    // The page is shown at once; its entries follow when the server has answered.
    tcPersonalstamm->setCurrentWidget(tcAnrede);
    LoadSelector(csAnrede, QStringLiteral("personal anreden"));
}

void TPersonalDetailFr::AbteilungClick()
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    tcPersonalstamm->setCurrentWidget(tiAbteilung);
    LoadSelector(csAbteilung, QStringLiteral("PersonalAbteilung"));
}

// Serves both lists. The field name is used twice, as the text column of the server's rows and as
// the field of vtData that holds the current choice.
void TPersonalDetailFr::LoadSelector(TCustomSelFr *selector, const QString &workname)
{
    const bool anrede = selector == csAnrede;
    Call<MemTable>(
            [anrede](int) {
                return anrede ? ClientModule2->GetKundeMethodsDMClient()->Anreden()
                              : ClientModule2->GetPersonalMethodsDMClient()->PersonalAbteilung();
            },
            [this, selector, anrede](MemTable *rows) {
                const QString field
                        = anrede ? QStringLiteral("anrede") : QStringLiteral("abteilung");
                const QString current
                        = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse
                                  ? vtData.FieldByName(field).AsString()
                                  : QString();
                // The list is filled anew on each visit; without this the entries would pile up.
                selector->Clear();
                // The current entry is found by its text, not its number, and the first match
                // wins. With "Herr" at 0 and "Frau" at 1, a current "Frau" gives 1; without a
                // match it stays -1 and nothing is checked.
                int chosen = -1;
                rows->First();
                while (!rows->Eof()) {
                    const QString text = rows->FieldByName(field).AsString();
                    const int index = selector->AddItem(
                            text, rows->FieldByName(QStringLiteral("nr")).AsInteger());
                    if (text == current && chosen < 0)
                        chosen = index;
                    rows->Next();
                }
                // The list checks its first entry on its own; only the current one stays.
                selector->MakeNoneChecked();
                if (chosen >= 0)
                    selector->MakeItemChecked(chosen);
            },
            workname);
}

void TPersonalDetailFr::SelectorPicked(TCustomSelFr *selector, int index)
{
    if (index < 0 || index >= selector->ItemsCount() || GetCurrentMode() == TCurrentMode::Normal)
        return;
    const bool anrede = selector == csAnrede;
    const int nr = selector->GetAllIntValues().value(index);
    const QString text = selector->TextByVal(nr);
    // Number and text are written together, since the screen shows the text from vtData while the
    // number is stored beside it.
    VTDataEdit([this, anrede, nr, text] {
        vtData.FieldByName(anrede ? QStringLiteral("anredenr") : QStringLiteral("abteilungnr"))
                .SetAsInteger(nr);
        vtData.FieldByName(anrede ? QStringLiteral("anrede") : QStringLiteral("abteilung"))
                .SetAsString(text);
    });
    // Posted before ShowDetails, which reads the new text back from vtData.
    vtData.Post();
    ShowDetails();
    tcPersonalstamm->setCurrentWidget(tiMain);
}

// On a selection page, back returns to the main page without changing the record, because only a
// pick writes to it. On the main page the step is left to the caller.
void TPersonalDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    if (tcPersonalstamm->currentWidget() != tiMain) {
        tcPersonalstamm->setCurrentWidget(tiMain);
        handled = true;
        return;
    }
    handled = false;
}

// ---- saving ------------------------------------------------------------------------------------

void TPersonalDetailFr::CommitEditors()
{
    // Without a record, and with none being entered, there is nothing the editors could be written
    // to.
    if (vtData.RecordCount() == 0 && vtData.State() == TableState::Browse)
        return;
    // The editor that still has the focus may not have passed its value on yet, as that happens
    // when it is left. Writing only texts that differ leaves untouched fields as they are.
    for (TLBEdit *edit : std::as_const(editors))
        if (TFieldLink *link = TFieldLink::Of(edit))
            if (edit->text() != vtData.FieldByName(link->FieldName()).AsString())
                link->ControlChanged();
}

void TPersonalDetailFr::DoApplyClick()
{
    // Read once at the start; whether the record is created or edited below depends on this value.
    const TCurrentMode mode = GetCurrentMode();
    // One save at a time: a second tap while the server stores the first would create the staff
    // member twice. Creating needs the editing permission, as the server also insists.
    if (fSaveRunning || mode == TCurrentMode::Normal || !fMayEdit)
        return;
    CommitEditors();
    TCRUDFr::DoApplyClick();
    // Both server calls store exactly one member. The check comes before fSaveRunning is set, so a
    // failure here does not leave saving locked.
    VASSERT_MSG(vtData.RecordCount() == 1,
                QStringLiteral("Personal: 1 <> %1").arg(vtData.RecordCount()));
    vtData.First();
    tcPersonalstamm->setCurrentWidget(tiMain);
    // Must be reset on each way out: the two success handlers and SaveFailed do it. Until then
    // DoCancelClick does nothing either.
    fSaveRunning = true;
    btnApply->setEnabled(false);
    FillStoredDefaults();
    if (mode == TCurrentMode::Insert) {
        // There is no editor for this field on the screen, so a new member gets the default here.
        if (vtData.FieldByName(QStringLiteral("branrede")).AsString().isEmpty()) {
            vtData.Edit();
            vtData.FieldByName(QStringLiteral("branrede"))
                    .SetAsString(QString::fromUtf8(kDefaultBrAnrede));
            vtData.Post();
        }
        // The call works on its own copy, not on vtData, which the screen goes on using. The
        // shared pointer keeps the copy alive as long as the call holds it.
        auto sent = std::make_shared<MemTable>(QStringLiteral("vtData"));
        CopyStructureAndRecordsToVirtualTable(vtData, *sent);
        Call<TStaffNr>(
                [sent](int) {
                    auto r = std::make_unique<TStaffNr>();
                    r->value = ClientModule2->GetPersonalMethodsDMClient()->PersonalAnlagenDS(
                            sent.get());
                    return r;
                },
                [this](TStaffNr *r) {
                    fSaveRunning = false;
                    btnApply->setEnabled(true);
                    // Insert mode is left first, because DoModeChanged sets fVnr to 0 in that
                    // mode. Load then fetches the member under the new number, as the server
                    // stored it.
                    SetCurrentMode(TCurrentMode::Normal);
                    fVnr = r->value;
                    Load();
                },
                [this](const Exception &e) { SaveFailed(e); }, QStringLiteral("PersonalAnlagenDS"));
        return;
    }
    auto sent = std::make_shared<MemTable>(QStringLiteral("vtData"));
    CopyStructureAndRecordsToVirtualTable(vtData, *sent);
    const int vnr = fVnr;
    Call<TStaffFlag>(
            [vnr, sent](int) {
                ClientModule2->GetPersonalMethodsDMClient()->PersonalEditierenDS(vnr, sent.get());
                return std::make_unique<TStaffFlag>();
            },
            [this](TStaffFlag *) {
                fSaveRunning = false;
                btnApply->setEnabled(true);
                SetCurrentMode(TCurrentMode::Normal);
                // Nothing is loaded again after an edit; the original is renewed from vtData
                // instead.
                if (vtOriginalData.Active())
                    vtOriginalData.EmptyTable();
                vtData.First();
                CopyStructureAndRecordsToVirtualTable(vtData, vtOriginalData);
                ShowDetails();
            },
            [this](const Exception &e) { SaveFailed(e); }, QStringLiteral("PersonalEditierenDS"));
}

void TPersonalDetailFr::FillStoredDefaults()
{
    // The server keeps a staff member's texts, salutation and booking flag never empty (an
    // untouched field of a new staff member is null here): they go out as the values it stores
    // for "none", so that a record saved without them is not refused.
    vtData.Edit();
    // Values already present are kept. Of the number fields only "anredenr" gets a 0; a null
    // "abteilungnr" stays null, as do the dates.
    for (int i = 0; i < vtData.FieldCount(); ++i) {
        MemField &f = vtData.Field(i);
        if (!f.IsNull())
            continue;
        if (f.DataType() == FieldType::String)
            f.SetAsString(QString());
        else if (f.DataType() == FieldType::Boolean)
            f.SetAsBoolean(false);
        else if (f.FieldName() == QLatin1String("anredenr"))
            f.SetAsInteger(0);
    }
    vtData.Post();
}

// Shared by creating and editing. The mode is not changed, so the next Apply takes the same way
// again.
void TPersonalDetailFr::SaveFailed(const Exception &e)
{
    fSaveRunning = false;
    btnApply->setEnabled(true);
    ExceptionHandling(e);
    // The input stays as entered, ready to be mended and applied again.
    vtData.First();
    // FillStoredDefaults had posted the record, so it is opened for editing again, and the editors
    // are refreshed from it.
    vtData.Edit();
    for (TFieldLink *link : findChildren<TFieldLink *>())
        link->Refresh();
}

void TPersonalDetailFr::DoCancelClick()
{
    // The save cannot be called back, and its answer still expects the mode and record it started
    // with.
    if (fSaveRunning)
        return;
    // Read before the base class handles the cancel. A cancelled insert has no stored record to go
    // back to, as fVnr is 0 by then.
    const bool inserting = GetCurrentMode() == TCurrentMode::Insert;
    TCRUDFr::DoCancelClick();
    if (inserting)
        return;
    tcPersonalstamm->setCurrentWidget(tiMain);
    // Fetches the record from the server again rather than restoring it from vtOriginalData.
    Load();
}

// ---- contact, map, photos and card indexes ---------------------------------------------------

bool TPersonalDetailFr::eventFilter(QObject *watched, QEvent *event)
{
    // In normal mode a tap on a contact field starts the contact and the event ends here. In the
    // other modes it passes on to the edit as usual.
    if (event->type() == QEvent::MouseButtonRelease && GetCurrentMode() == TCurrentMode::Normal)
        for (auto it = editors.cbegin(); it != editors.cend(); ++it)
            if (watched == it.value()) {
                ContactTapped(it.key());
                return true;
            }
    return TCRUDFr::eventFilter(watched, event);
}

void TPersonalDetailFr::ContactTapped(const QString &field)
{
    if (GetCurrentMode() != TCurrentMode::Normal || !editors.contains(field))
        return;
    const QString text = editors.value(field)->text().trimmed();
    if (text.isEmpty())
        return;
    for (const char *mail : kMailFields)
        if (field == QLatin1String(mail)) {
            // Kept in a member because the question is answered later, when the handler reads it.
            FEmail = text;
            Questions().ShowConfirmation(QStringLiteral("Wollen Sie Email senden?"), [this] {
                DeviceLinks::SendMail(FEmail, QString(), QString());
            });
            return;
        }
    for (const char *phone : kPhoneFields)
        if (field == QLatin1String(phone)) {
            // Without a dialer on this device the question is not even asked.
            if (!TPhoneDialer::Instance())
                return;
            FPhoneNr = text;
            Questions().ShowConfirmation(
                    QStringLiteral("Wollen Sie die Personal anrufen?"), [this] {
                        // Only digits, "+", "*" and "#" reach the dialer.
                        const QString number = TPhoneDialer::DialableNumber(FPhoneNr);
                        // The dialer is fetched again, as time has passed since the question was
                        // put. A text without dialable characters leaves an empty number and no
                        // call is made; "030 / 12 34" becomes "0301234".
                        if (TPhoneDialer *dialer = TPhoneDialer::Instance();
                            dialer && !number.isEmpty())
                            dialer->Call(number);
                    });
            return;
        }
}

void TPersonalDetailFr::KarteClick()
{
    if (!ScreenEntries::Offered(kKundenGeoFrame))
        return;
    // Reads the editors rather than vtData, so an address just typed and not yet saved counts as
    // well. The four fields must have been added in BuildMain, since a missing editor is not
    // checked for.
    const auto text = [this](const char *field) {
        return editors.value(QLatin1String(field))->text();
    };
    const QString strasse = text("strasse"), plz = text("plz"), ort = text("ort"),
                  land = text("land");
    Host().Open<IKundenGeoFrame>(kKundenGeoFrame, [strasse, plz, ort, land](IKundenGeoFrame &map) {
        map.Init(strasse, plz, ort, land);
    });
}

void TPersonalDetailFr::BildClick()
{
    if (fVnr <= 0)
        return;
    const int vnr = fVnr;
    // Photos can be changed only while the record is being edited; in normal mode the gallery just
    // shows them.
    const bool readOnly = GetCurrentMode() == TCurrentMode::Normal;
    Host().OpenFrame(QStringLiteral("TRichGalleryFr"), [this, vnr, readOnly](TServicesFr *frame) {
        auto *gallery = qobject_cast<TRichGalleryFr *>(frame);
        if (!gallery)
            return;
        gallery->SetIsReadOnly(readOnly);
        // The number is bound to the function, so uploads go to the member the gallery was opened
        // for even if fVnr changes later.
        gallery->UploadFunction = [vnr](const TStreamWrap &image, const TIntegerArray &categories) {
            return ClientModule2->GetFileMethodsDMClient()->UploadPersonalImage(vnr, &image,
                                                                                &categories);
        };
        // The gallery gets a pointer to this screen's own table, not a copy, so the table must
        // live as long as the gallery uses it.
        gallery->Init(&vtImages, THierarchieTyp::htPersonalGrafiken, QStringLiteral("image"));
    });
}

void TPersonalDetailFr::OpenKartei()
{
    // A member not yet stored has no card index, so both the toolbar button and the row do
    // nothing.
    if (fVnr <= 0)
        return;
    const int vnr = fVnr;
    Host().OpenFrame(QLatin1String(TPersonalKarteiFr::staticMetaObject.className()),
                     [vnr](TServicesFr *frame) {
                         if (auto *kartei = qobject_cast<TPersonalKarteiFr *>(frame))
                             kartei->Init(vnr);
                     });
}

// Works like OpenKartei, but opens the sums of the same member.
void TPersonalDetailFr::OpenSummen()
{
    if (fVnr <= 0)
        return;
    const int vnr = fVnr;
    Host().OpenFrame(QLatin1String(TPersonalKarteiSumFr::staticMetaObject.className()),
                     [vnr](TServicesFr *frame) {
                         if (auto *sums = qobject_cast<TPersonalKarteiSumFr *>(frame))
                             sums->Init(vnr);
                     });
}
