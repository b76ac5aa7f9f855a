/*
 * Lists a customer's delivery addresses and adds new ones, on three stacked pages: the grid, the
 * editors and the Anrede picker. Init loads the list into vtOriginalData, while CreateNewAdresse
 * goes straight to the editors; both set FKundNr, which a later save uses. The edits write through
 * their field links into vtData, which holds the address being entered. DoApplyClick copies that
 * record, sends it on a worker and, on success, either tells the opener through FOnAdresseAdded or
 * reloads the list. fSaveRunning blocks a second save and a cancel in the meantime.
 */
#include "app/customers/KundenLieferAdressenFr.h"

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "framework/Exception.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/Style.h"
#include "shared/KundeDSShared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shared by the Anrede row and the rows of AddEditor, so that their input fields line up.
constexpr int kAddressCaptionWidth = 120;

// A number carried from the worker to the GUI thread.
struct TAdrNr
{
    // Call hands its result over as a pointer to an object, so the bare int from AddLieferAdresse
    // needs this wrapper.
    int value = 0;
};

// Serves both as the grid's columns and as the source of the fields vtOriginalData starts with, so
// the two agree before any answer has come. The static list outlives every caller that holds the
// reference.
const std::vector<TZoqColumn> &GridColumns()
{
    static const std::vector<TZoqColumn> columns
            = {{QStringLiteral("kundnr"), QStringLiteral("Kund.Nr.")},
               {QStringLiteral("anredestr"), QStringLiteral("Anrede")},
               {QStringLiteral("name"), QStringLiteral("Name")},
               {QStringLiteral("vorname"), QStringLiteral("Vorname")},
               {QStringLiteral("strasse"), QStringLiteral("Strasse")},
               {QStringLiteral("plz"), QStringLiteral("PLZ")},
               {QStringLiteral("ort"), QStringLiteral("Ort")}};
    return columns;
}

} // namespace

TKundenLieferAdressenFr::TKundenLieferAdressenFr(QWidget *owner)
    : TCRUDFr(owner)
{
    setObjectName(QStringLiteral("KundenLieferAdressenFr"));
    // AddEditor, AnredePicked and AdresseOf find these fields by name, so a renamed field has to
    // change there too. The Anrede takes two fields: the number is sent to the server, the text is
    // for display.
    vtData.AddField(QStringLiteral("kundnr"), FieldType::Integer);
    vtData.AddField(QStringLiteral("anredenr"), FieldType::Integer);
    for (const char *field :
         {"anrede", "titel", "vorname", "name", "strasse", "hausnr", "plz", "ort", "ortsteil",
          "telefon", "email", "mobiltel", "zusatz", "zusatz2"})
        vtData.AddField(QLatin1String(field), FieldType::String, 300);

    auto *column = new QVBoxLayout(Content());
    column->setContentsMargins(0, 0, 0, 0);
    tcLieferAdressen = new QStackedWidget(Content());
    tcLieferAdressen->setObjectName(QStringLiteral("tcLieferAdressen"));
    column->addWidget(tcLieferAdressen);

    tiMain = new QWidget(tcLieferAdressen);
    tiMain->setObjectName(QStringLiteral("tiMain"));
    auto *mainBox = new QVBoxLayout(tiMain);
    mainBox->setContentsMargins(0, 0, 0, 0);
    // The rows sit in a list box: the base lifts it above the on-screen keyboard when the
    // keyboard would cover the edit that takes the focus.
    lbMain = new QListWidget(tiMain);
    lbMain->setObjectName(QStringLiteral("lbMain"));
    lbMain->setSelectionMode(QAbstractItemView::NoSelection);
    lbMain->setFrameShape(QFrame::NoFrame);
    lbMain->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    mainBox->addWidget(lbMain);

    // A button instead of an edit: the Anrede is picked on its own page and cannot be typed. It
    // has no field link, so ShowAnrede sets its text.
    itemAnrede = new QPushButton(lbMain);
    itemAnrede->setObjectName(QStringLiteral("itemAnrede"));
    itemAnrede->setFlat(true);
    itemAnrede->setStyleSheet(QStringLiteral("text-align: left;"));
    {
        auto *row = new QWidget(lbMain);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(8, 0, 8, 0);
        auto *label = new QLabel(QStringLiteral("Anrede"), row);
        label->setFixedWidth(kAddressCaptionWidth);
        h->addWidget(label);
        itemAnrede->setParent(row);
        itemAnrede->setMinimumHeight(Style::Metrics().touchTarget);
        h->addWidget(itemAnrede, 1);
        // An item built with the list as its parent is appended at once, so the order of creation
        // is the order on screen and the Anrede comes first.
        auto *item = new QListWidgetItem(lbMain);
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget + 6));
        lbMain->setItemWidget(item, row);
    }
    connect(itemAnrede, &QPushButton::clicked, this, &TKundenLieferAdressenFr::AnredeClick);
    // Pairs of caption and vtData field, in the order shown. The field is also the key in editors.
    const std::pair<const char *, const char *> rows[] = {{"Titel", "titel"},
                                                          {"Vorname", "vorname"},
                                                          {"Name", "name"},
                                                          {"Email", "email"},
                                                          {"Zusatz", "zusatz"},
                                                          {"Zusatz2", "zusatz2"},
                                                          {"Strasse", "strasse"},
                                                          {"Hausnummer", "hausnr"},
                                                          {"PLZ", "plz"},
                                                          {"Ort", "ort"},
                                                          {"Ortsteil", "ortsteil"},
                                                          {"Telefon", "telefon"},
                                                          {"Mobiltelefon", "mobiltel"}};
    for (const auto &[caption, field] : rows)
        AddEditor(QLatin1String(caption), QLatin1String(field));
    // value() gives null for an unknown key and the result is used unchecked, so "email", "plz",
    // "telefon" and "mobiltel" must stay in the table above.
    editors.value(QStringLiteral("email"))->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    editors.value(QStringLiteral("plz"))->setInputMethodHints(Qt::ImhDigitsOnly);
    for (const char *phone : {"telefon", "mobiltel"})
        editors.value(QLatin1String(phone))->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    tcLieferAdressen->addWidget(tiMain);

    tcAnrede = new QWidget(tcLieferAdressen);
    tcAnrede->setObjectName(QStringLiteral("tcAnrede"));
    auto *anredeBox = new QVBoxLayout(tcAnrede);
    anredeBox->setContentsMargins(0, 0, 0, 0);
    selAnrede = new TCustomSelFr(tcAnrede);
    // An address holds a single Anrede, so one tap is a complete choice and leads to AnredePicked.
    selAnrede->SetIsMultiSelectDisabled(true);
    anredeBox->addWidget(selAnrede);
    selAnrede->OnSingleItemSelected = [this](int index, const QVariant &, bool) {
        AnredePicked(index);
    };
    tcLieferAdressen->addWidget(tcAnrede);

    tiGrid = new QWidget(tcLieferAdressen);
    tiGrid->setObjectName(QStringLiteral("tiGrid"));
    auto *gridBox = new QVBoxLayout(tiGrid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    grid = new TZOQFGrid(tiGrid);
    grid->setObjectName(QStringLiteral("grid"));
    grid->SetShowColumnHeader(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Until the first answer, the table has the columns' fields, so the headers show.
    for (const TZoqColumn &c : GridColumns())
        vtOriginalData.AddField(c.ID, FieldType::String, 300);
    vtOriginalData.Open();
    grid->SetDataSource(&vtOriginalData);
    grid->SetColumns(GridColumns());
    gridBox->addWidget(grid);
    tcLieferAdressen->addWidget(tiGrid);

    FinishCreate();
    // Addresses are only ever added: the server has no call that changes one.
    SetEditModeEnabled(false);
    // A stacked widget starts on the first page added, here tiMain, so the list has to be chosen
    // explicitly.
    tcLieferAdressen->setCurrentWidget(tiGrid);
}

TKundenLieferAdressenFr::~TKundenLieferAdressenFr() = default;

// Adds one row with caption and edit, ties the edit to the given field of vtData and enters it in
// editors under the field's name. The field must already have been added to vtData.
void TKundenLieferAdressenFr::AddEditor(const QString &caption, const QString &field)
{
    auto *row = new QWidget(lbMain);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, row);
    label->setFixedWidth(kAddressCaptionWidth);
    h->addWidget(label);
    auto *edit = new TLBEdit(row);
    edit->setObjectName(QStringLiteral("edit_") + field);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(edit, 1);
    auto *item = new QListWidgetItem(lbMain);
    item->setSizeHint(QSize(0, Style::Metrics().touchTarget + 6));
    lbMain->setItemWidget(item, row);
    auto *link = new TFieldLink(edit, &vtData, field);
    // editingFinished comes on Return or loss of focus, not with each key, so vtData can lag
    // behind the edit that still has the focus. CommitEditors closes that gap before a save.
    connect(edit, &QLineEdit::editingFinished, link, &TFieldLink::ControlChanged);
    editors.insert(field, edit);
}

void TKundenLieferAdressenFr::CreateNewAdresse(int kundnr)
{
    FKundNr = kundnr;
    tcLieferAdressen->setCurrentWidget(tiMain);
    // Starts the entry the same way as a tap on the button. click() does nothing while the button
    // is disabled. FKundNr is set first because the save reads it.
    btnNew->click();
}

void TKundenLieferAdressenFr::Init(int kundnr)
{
    FKundNr = kundnr;
    tcLieferAdressen->setCurrentWidget(tiGrid);
    // Only the answer to the latest Init fills the list.
    const int seq = ++fListSeq;
    // Emptied before the call, so the rows of the customer shown before are gone while the answer
    // is under way, and stay gone if the call fails.
    vtOriginalData.EmptyTable();
    RefreshGrid(grid);
    Call<MemTable>(
            [kundnr](int) {
                // Uses the captured copy of the number: this part runs on the worker and must not
                // read members that the GUI thread may change.
                return ClientModule2->GetKundeMethodsDMClient()->LieferAdresseList(kundnr);
            },
            [this, seq](MemTable *rows) {
                // If two Init calls get the numbers 1 and 2, the answer to the first finds
                // fListSeq at 2 and is dropped, in whichever order the answers arrive. An empty
                // answer changes nothing either: the table is already empty and keeps its columns.
                if (seq != fListSeq || rows->IsEmpty())
                    return;
                rows->First();
                // The grid is detached while the table's fields are dropped and filled anew, so
                // that it does not read a table without its columns. It is attached again once the
                // rows are in.
                grid->SetDataSource(nullptr);
                vtOriginalData.ClearFields();
                ::Fill(grid, vtOriginalData, *rows);
                grid->SetDataSource(&vtOriginalData);
                RefreshGrid(grid);
            },
            QStringLiteral("KundenLieferAdressen LieferAdresseList"));
}

void TKundenLieferAdressenFr::ShowAnrede()
{
    // With no record and no edit or insert under way there is no value to read. The state is
    // tested as well because a new record counts before it has been posted.
    const QString text = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse
                                 ? vtData.FieldByName(QStringLiteral("anrede")).AsString()
                                 : QString();
    // The "›" marks the row as tappable and appears under the same condition under which
    // AnredeClick reacts.
    itemAnrede->setText(
            text + (GetCurrentMode() != TCurrentMode::Normal ? QStringLiteral("  ›") : QString()));
}

void TKundenLieferAdressenFr::AnredeClick()
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    tcLieferAdressen->setCurrentWidget(tcAnrede);
    // The choices are loaded on the first tap and kept for the life of the frame; later taps just
    // show the page.
    if (selAnrede->ItemsCount() > 0)
        return;
    Call<MemTable>([](int) { return ClientModule2->GetKundeMethodsDMClient()->Anreden(); },
                   [this](MemTable *rows) {
                       // Two taps before the first answer start two calls. The second answer finds
                       // the items already there and returns, so no entry appears twice.
                       if (selAnrede->ItemsCount() > 0)
                           return;
                       rows->First();
                       while (!rows->Eof()) {
                           selAnrede->AddItem(
                                   rows->FieldByName(QStringLiteral("anrede")).AsString(),
                                   rows->FieldByName(QStringLiteral("nr")).AsInteger());
                           rows->Next();
                       }
                       // No entry starts out checked, so nothing looks chosen before the user has
                       // picked.
                       selAnrede->MakeNoneChecked();
                   },
                   QStringLiteral("KundenLieferAdressen anreden"));
}

void TKundenLieferAdressenFr::AnredePicked(int index)
{
    // Also ignores a pick that comes when no entry is under way, as there is then no record to
    // write to.
    if (index < 0 || index >= selAnrede->ItemsCount() || GetCurrentMode() == TCurrentMode::Normal)
        return;
    // The row's position is not the server's number: the first row, index 0, may carry nr 3. The
    // number stored with the item by AnredeClick is looked up here and then leads to the text.
    const int nr = selAnrede->GetAllIntValues().value(index);
    const QString text = selAnrede->TextByVal(nr);
    // Number and text are written in one step, so the text on screen and the number AdresseOf
    // sends belong together.
    VTDataEdit([this, nr, text] {
        vtData.FieldByName(QStringLiteral("anredenr")).SetAsInteger(nr);
        vtData.FieldByName(QStringLiteral("anrede")).SetAsString(text);
    });
    vtData.Post();
    ShowAnrede();
    tcLieferAdressen->setCurrentWidget(tiMain);
}

// Copies the current record of data into a new object the caller owns; the caller must have placed
// the cursor. Some names differ between the two sides: strasse becomes strassenname, hausnr
// becomes hausnummer and ort becomes ortsname. The anrede member takes the number from anredenr,
// not the text.
std::unique_ptr<TKundenLieferAdresse> TKundenLieferAdressenFr::AdresseOf(MemTable &data)
{
    const auto text = [&data](const char *field) {
        return data.FieldByName(QLatin1String(field)).AsString();
    };
    auto a = std::make_unique<TKundenLieferAdresse>();
    a->anrede = data.FieldByName(QStringLiteral("anredenr")).AsInteger();
    a->titel = text("titel");
    a->vorname = text("vorname");
    a->name = text("name");
    a->strassenname = text("strasse");
    a->hausnummer = text("hausnr");
    a->PLZ = text("plz");
    a->ortsname = text("ort");
    a->ortsteil = text("ortsteil");
    a->telefon = text("telefon");
    a->email = text("email");
    a->mobiltel = text("mobiltel");
    a->zusatz = text("zusatz");
    a->zusatz2 = text("zusatz2");
    return a;
}

// Writes edits whose text has not reached vtData yet, such as the one still holding the focus.
// Edits that already match are skipped, so their fields are not written again.
void TKundenLieferAdressenFr::CommitEditors()
{
    for (TLBEdit *edit : std::as_const(editors))
        if (TFieldLink *link = TFieldLink::Of(edit))
            if (edit->text() != vtData.FieldByName(link->FieldName()).AsString())
                link->ControlChanged();
}

void TKundenLieferAdressenFr::DoApplyClick()
{
    // Only a new address is saved, and only once: a second tap while the server stores the
    // first would add the address twice.
    if (fSaveRunning || GetCurrentMode() != TCurrentMode::Insert)
        return;
    // Has to come before the base's apply, or text still waiting in the focused edit would be
    // missing from the saved address.
    CommitEditors();
    TCRUDFr::DoApplyClick();
    // Exactly one address is sent per save; with none or several, First() below could not tell
    // which one was meant.
    VASSERT_MSG(vtData.RecordCount() == 1,
                QStringLiteral("LieferAdresse: 1 <> %1").arg(vtData.RecordCount()));
    vtData.First();
    // The copy is made here on the GUI thread, so the worker never touches vtData. The shared
    // pointer is captured by the worker function and keeps the address alive until the call is
    // over.
    std::shared_ptr<TKundenLieferAdresse> adresse = AdresseOf(vtData);
    const int kundnr = FKundNr;
    // Set before the call starts and cleared in both the success and the error callback; if either
    // left it set, neither saving nor cancelling would work again.
    fSaveRunning = true;
    btnApply->setEnabled(false);
    Call<TAdrNr>(
            [kundnr, adresse](int) {
                auto r = std::make_unique<TAdrNr>();
                r->value = ClientModule2->GetKundeMethodsDMClient()->AddLieferAdresse(
                        kundnr, adresse.get());
                return r;
            },
            [this](TAdrNr *r) {
                fSaveRunning = false;
                btnApply->setEnabled(true);
                FAdrNr = r->value;
                SetCurrentMode(TCurrentMode::Normal);
                // With a hook the opener decides what comes next and the list is not reloaded
                // here. Without one, Init fetches the list again so that the new address appears
                // in it. FAdrNr and the mode are already up to date by then.
                if (FOnAdresseAdded)
                    FOnAdresseAdded(FKundNr, FAdrNr);
                else
                    Init(FKundNr);
            },
            [this](const Exception &e) {
                fSaveRunning = false;
                btnApply->setEnabled(true);
                ExceptionHandling(e);
                // The address stays as entered, ready to be mended; the editors, which do not
                // follow cursor moves, show it again.
                vtData.First();
                vtData.Edit();
                for (TFieldLink *link : findChildren<TFieldLink *>())
                    link->Refresh();
            },
            QStringLiteral("KundenLieferAdressen AddLieferAdresse"));
}

void TKundenLieferAdressenFr::DoCancelClick()
{
    // The server may already be storing the address, so it can no longer be called back. The error
    // callback also needs the record in vtData to offer it for editing again.
    if (fSaveRunning)
        return;
    TCRUDFr::DoCancelClick();
    tcLieferAdressen->setCurrentWidget(tiGrid);
}

void TKundenLieferAdressenFr::DoModeChanged()
{
    // The "›" behind the Anrede depends on the mode, so the text is rebuilt with each change.
    ShowAnrede();
    // Normal mode belongs to the list and the other modes to the editors. This also leaves the
    // Anrede picker if it was open when the mode changed.
    tcLieferAdressen->setCurrentWidget(GetCurrentMode() == TCurrentMode::Normal ? tiGrid : tiMain);
}
