/*
 * Shows one project and lets the user create, edit and delete it, with further pages for staff,
 * tasks, appointments and links. Init picks the path: a number above 0 loads that project,
 * anything else starts an empty one in insert mode. Server calls run in the background through
 * Call on copied values and bring their result back to the GUI thread, where Load drops an answer
 * that a newer load has overtaken. vtData holds the project row, vtMitarbeiter and
 * vtVerantwortlicher its staff. A save first commits the editors to vtData, then sends the fields
 * together with six lists of linked numbers.
 */
#include "app/customers/ProjektDetailFr.h"

#include "api/ClientModule2.h"
#include "api/ProjekteMethodsDMClient.h"
#include "app/customers/AufgabenListFr.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "framework/TableUtils.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/VirtualTableFunctions.h"
#include "shared/BaseDSShared.h"
#include "shared/ProjektDSShared.h"
#include "shared/SearchGBuecherSpecialFields.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kProjektCaptionWidth = 130;
// Height of the options panel when open. A height of 0 means closed, and that height is the
// panel's only open or closed state.
constexpr int kOptionsHeight = 270;

TProjekteMethodsDMClient *Projekte()
{
    return ClientModule2->GetProjekteMethodsDMClient();
}

// What the server sends with a project, carried to the GUI thread: the row, its staff and
// responsible persons, and the numbers of every other link.
struct TProjektRecord
{
    // The record owns its tables. ProjektInfo returns the project row and hands back the two staff
    // tables through its reference parameters; Load copes with any of the three being null.
    std::unique_ptr<MemTable> data;
    std::unique_ptr<MemTable> verantwortlicher;
    std::unique_ptr<MemTable> mitarbeiter;
    QList<int> termine;
    QList<int> kunden;
    QList<int> belege;
};

// Brings the new number back from CreateProjekt. Calls without a result return it too, with value
// left at 0, because Call needs an object to deliver.
struct TProjektNr
{
    int value = 0;
};

// Reads one number column from first to last row. A null table gives an empty list, and repeated
// numbers stay in the list as they come.
QList<int> Numbers(MemTable *rows, const char *field)
{
    QList<int> out;
    if (!rows)
        return out;
    rows->First();
    while (!rows->Eof()) {
        out.append(rows->FieldByName(QLatin1String(field)).AsInteger());
        rows->Next();
    }
    return out;
}

// The shared pointer takes over the created array, so copies of it in a background call keep it
// alive until the last one is gone. An empty list becomes an empty array, not a null pointer.
std::shared_ptr<TIntegerArray> Array(const QList<int> &values)
{
    return std::shared_ptr<TIntegerArray>(
            TIntegerArray::CreateFrom(std::vector<qint32>(values.cbegin(), values.cend())));
}

// Walks the table with its own cursor and leaves it behind the last row, so whoever reads a record
// afterwards has to position the table first.
QList<int> TableNrs(MemTable &table)
{
    QList<int> out;
    table.First();
    while (!table.Eof()) {
        out.append(table.FieldByName(QStringLiteral("vnr")).AsInteger());
        table.Next();
    }
    return out;
}

// The six lists of a save, in the order the server takes them.
struct TLinkArrays
{
    // Shared, so the whole struct can be captured by value in the background part of a save and
    // outlive DoApplyClick, which returns before the server has answered.
    std::shared_ptr<TIntegerArray> mitarbeiter, verantw, aufgaben, termine, kunden, belege;
};

} // namespace

TProjektDetailFr::TProjektDetailFr(QWidget *owner)
    : TCRUDFr(owner)
{
    setObjectName(QStringLiteral("ProjektDetailFr"));
    // Load fills this row by field name from the server's row, so these names must match the ones
    // the server sends. A field the server does not send stays unset.
    vtData.AddField(QStringLiteral("kundnr"), FieldType::Integer);
    vtData.AddField(QStringLiteral("nr"), FieldType::Integer);
    vtData.AddField(QStringLiteral("bez"), FieldType::String, 200);
    vtData.AddField(QStringLiteral("kunde"), FieldType::String, 200);
    for (const char *field : {"endedatum", "startdatum", "auslistdatum"})
        vtData.AddField(QLatin1String(field), FieldType::DateTime);
    vtData.AddField(QStringLiteral("info"), FieldType::String, 4000);
    // Both staff tables are opened once here and stay open: loading and inserting only empty them
    // and append rows.
    for (MemTable *t : {&vtMitarbeiter, &vtVerantwortlicher}) {
        t->AddField(QStringLiteral("vnr"), FieldType::Integer);
        t->AddField(QStringLiteral("komplettname"), FieldType::String, 100);
        t->Open();
    }

    auto *column = new QVBoxLayout(Content());
    column->setContentsMargins(0, 0, 0, 0);
    tcMain = new QStackedWidget(Content());
    tcMain->setObjectName(QStringLiteral("tcMain"));
    column->addWidget(tcMain);
    tiMain = new QWidget(tcMain);
    tiMain->setObjectName(QStringLiteral("tiMain"));
    auto *mainBox = new QVBoxLayout(tiMain);
    mainBox->setContentsMargins(0, 0, 0, 0);
    tcMain->addWidget(tiMain);
    BuildMain(tiMain);
    fVerantwortlicher
            = BuildStaffPage("tiVerantwortlicher", QStringLiteral("Neuer Verantwortlicher"),
                             vtVerantwortlicher, true);
    fMitarbeiter = BuildStaffPage("tiMitarbeiter", QStringLiteral("Neuer Mitarbeiter"),
                                  vtMitarbeiter, false);
    // BuildMain made these two buttons before the staff pages existed and kept no pointer to them,
    // so they are found by object name. If a name changes in one place only, the item stays null
    // and RenderStaff silently skips the button's text.
    fVerantwortlicher.item = findChild<QPushButton *>(QStringLiteral("itemVerantwortlicher"));
    fMitarbeiter.item = findChild<QPushButton *>(QStringLiteral("itemMitarbeiter"));

    tiAufgaben = new QWidget(tcMain);
    tiAufgaben->setObjectName(QStringLiteral("tiAufgaben"));
    auto *tasksBox = new QVBoxLayout(tiAufgaben);
    tasksBox->setContentsMargins(0, 0, 0, 0);
    lvAufgaben = new TAufgabenListFr(tiAufgaben);
    lvAufgaben->setObjectName(QStringLiteral("lvAufgaben"));
    // A task created from the embedded list is reported here, so that TaskCreated can attach it to
    // the project shown.
    lvAufgaben->OnCreated = [this](int aufgabenr) {
        TaskCreated(aufgabenr);
    };
    tasksBox->addWidget(lvAufgaben);
    tcMain->addWidget(tiAufgaben);
    BuildTermine();
    BuildVerlinkungen();

    SetEnableDeleteButton(true);
    // Comes after the pages are built, because DoModeChanged reaches into widgets on several of
    // them, such as the appointment, document and customer lists.
    FinishCreate();
    tcMain->setCurrentWidget(tiMain);
    SetEditModeEnabled(true);
}

TProjektDetailFr::~TProjektDetailFr() = default;

// Builds one line of caption, switch and date, and returns pointers to the last two; the widgets
// themselves belong to their Qt parents. The field name serves twice, as the key into vtData and
// in the object names: "startdatum" gives "row_startdatum", "check_startdatum" and
// "date_startdatum".
TProjektDetailFr::TDateRow TProjektDetailFr::AddDateRow(QWidget *box, const QString &caption,
                                                        const QString &field)
{
    TDateRow row;
    row.field = field;
    auto *line = new QWidget(box);
    line->setObjectName(QStringLiteral("row_") + field);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, line);
    label->setFixedWidth(kProjektCaptionWidth);
    h->addWidget(label);
    row.check = new TTouchSwitch(QString(), line);
    row.check->setObjectName(QStringLiteral("check_") + field);
    h->addWidget(row.check);
    // The editor cannot be blank, so it starts on today. Whether the project has the date is told
    // by the switch alone, and BuildFields and CommitEditors ignore the shown day while that is
    // off.
    row.date = new QDateEdit(QDate::currentDate(), line);
    row.date->setObjectName(QStringLiteral("date_") + field);
    row.date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    row.date->setCalendarPopup(true);
    row.date->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(row.date, 1);
    box->layout()->addWidget(line);
    // The widget's pointer is captured, not the row: row is a local that is copied out to the
    // caller. Using the date editor as context ends the connection with it.
    QDateEdit *date = row.date;
    // Ticking a date makes it the project's; unticking leaves it without one.
    connect(row.check, &QCheckBox::toggled, date, [date](bool on) { date->setEnabled(on); });
    return row;
}

// Puts the scrolling form on top, the options panel below it and the button bar at the bottom. The
// three helper lambdas hold references to locals, so they may be used inside this method but must
// not be stored or connected to a signal.
void TProjektDetailFr::BuildMain(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    page->layout()->addWidget(scroll);
    auto *box = new QWidget(scroll);
    box->setObjectName(QStringLiteral("LBProjekt"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 8);
    v->setSpacing(2);
    scroll->setWidget(box);
    const int touch = Style::Metrics().touchTarget;

    auto group = [&](const QString &title) {
        auto *l = new QLabel(title, box);
        l->setMinimumHeight(touch);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setContentsMargins(8, 0, 0, 0);
        v->addWidget(l);
    };
    // Moves the value widget, and the extra one if given, from the form into a new line beside a
    // fixed-width caption. The value takes the remaining width, the extra widget keeps its own.
    auto row = [&](const QString &caption, QWidget *value, QWidget *extra = nullptr) {
        auto *line = new QWidget(box);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(8, 0, 8, 0);
        auto *label = new QLabel(caption, line);
        label->setFixedWidth(kProjektCaptionWidth);
        h->addWidget(label);
        value->setParent(line);
        value->setMinimumHeight(touch);
        h->addWidget(value, 1);
        if (extra) {
            extra->setParent(line);
            h->addWidget(extra);
        }
        v->addWidget(line);
    };
    // The button is created without a place in the layout; a call to row puts it there.
    auto item = [&](const char *name) {
        auto *b = new QPushButton(box);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        return b;
    };

    group(QStringLiteral("Projektangaben"));
    lblNr = new QLabel(box);
    lblNr->setObjectName(QStringLiteral("lblNr"));
    row(QStringLiteral("Projektnr."), lblNr);
    EBez = new TLBEdit(box);
    EBez->setObjectName(QStringLiteral("EBez"));
    row(QStringLiteral("Bezeichnung"), EBez);
    fBeginn = AddDateRow(box, QStringLiteral("Projektbeginn"), QStringLiteral("startdatum"));
    fEnde = AddDateRow(box, QStringLiteral("Projektende"), QStringLiteral("endedatum"));
    fAuslist = AddDateRow(box, QStringLiteral("Auslistdatum"), QStringLiteral("auslistdatum"));
    itemKunde = item("itemKunde");
    btnSuche = new TLBOnlyEditButton(box);
    btnSuche->setObjectName(QStringLiteral("btnSuche"));
    btnSuche->setText(QStringLiteral("Suche"));
    row(QStringLiteral("Kunde"), itemKunde, btnSuche);
    ScreenEntries::Bind(itemKunde, kKundenDetailScreen);
    ScreenEntries::Bind(btnSuche, kKundenSucheScreen);
    connect(itemKunde, &QPushButton::clicked, this, &TProjektDetailFr::KundeClick);
    connect(btnSuche, &QPushButton::clicked, this, &TProjektDetailFr::KundeSuche);

    group(QStringLiteral("Personal"));
    QPushButton *verantw = item("itemVerantwortlicher");
    row(QStringLiteral("Verantwortlicher"), verantw);
    // The page is looked up at the click, not captured here: the constructor fills
    // fVerantwortlicher only after BuildMain has returned. The same holds for fMitarbeiter below.
    connect(verantw, &QPushButton::clicked, this, [this] { ShowPage(fVerantwortlicher.page); });
    QPushButton *mitarb = item("itemMitarbeiter");
    row(QStringLiteral("Mitarbeiter"), mitarb);
    connect(mitarb, &QPushButton::clicked, this, [this] { ShowPage(fMitarbeiter.page); });

    group(QStringLiteral("Info"));
    memoInfo = new QTextEdit(box);
    memoInfo->setObjectName(QStringLiteral("memoInfo"));
    // Text is set with setPlainText and read with toPlainText, so formatting pasted into the
    // editor would be lost on saving.
    memoInfo->setAcceptRichText(false);
    memoInfo->setMinimumHeight(120);
    v->addWidget(memoInfo);
    v->addStretch(1);

    rctOptionsDetail = new QWidget(page);
    rctOptionsDetail->setObjectName(QStringLiteral("rctOptionsDetail"));
    auto *ov = new QVBoxLayout(rctOptionsDetail);
    ov->setContentsMargins(0, 0, 0, 0);
    lvOption = new QListWidget(rctOptionsDetail);
    lvOption->setObjectName(QStringLiteral("lvOption"));
    ov->addWidget(lvOption);
    rctOptionsDetail->setFixedHeight(0);
    page->layout()->addWidget(rctOptionsDetail);
    // An entry is recognised by its caption. The texts added in ToggleOptions, those compared in
    // OptionClicked and those passed by the bar's buttons must therefore stay the same, or a tap
    // does nothing.
    connect(lvOption, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *entry) { OptionClicked(entry->text()); });

    PnlSummary = new QWidget(page);
    PnlSummary->setObjectName(QStringLiteral("PnlSummary"));
    auto *bar = new QHBoxLayout(PnlSummary);
    bar->setContentsMargins(8, 2, 8, 2);
    btnOptionen = new QPushButton(QStringLiteral("☰"), PnlSummary);
    btnOptionen->setObjectName(QStringLiteral("btnOptionen"));
    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), PnlSummary);
    btnBearbeiten->setObjectName(QStringLiteral("btnBearbeiten"));
    btnFoto = new QPushButton(QStringLiteral("Foto"), PnlSummary);
    btnFoto->setObjectName(QStringLiteral("btnFoto"));
    // The photo upload belongs to another screen; the button shows once that screen is there.
    btnFoto->setVisible(ScreenEntries::Offered(kUploadFotosFrame));
    btnAnlagen = new QPushButton(QStringLiteral("Anlagen"), PnlSummary);
    btnAnlagen->setObjectName(QStringLiteral("btnAnlagen"));
    btnNeuerBeleg = new QPushButton(QStringLiteral("Neuer Beleg"), PnlSummary);
    btnNeuerBeleg->setObjectName(QStringLiteral("btnNeuerBeleg"));
    btnNeuerBeleg->setVisible(BelegOffered());
    for (QPushButton *b : {btnOptionen, btnBearbeiten, btnFoto, btnAnlagen, btnNeuerBeleg}) {
        b->setMinimumHeight(touch);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    page->layout()->addWidget(PnlSummary);
    connect(btnOptionen, &QPushButton::clicked, this, &TProjektDetailFr::ToggleOptions);
    connect(btnBearbeiten, &QPushButton::clicked, this,
            [this] { OptionClicked(QStringLiteral("Projekt bearbeiten")); });
    connect(btnFoto, &QPushButton::clicked, this,
            [this] { OptionClicked(QStringLiteral("Foto hochladen")); });
    connect(btnAnlagen, &QPushButton::clicked, this, &TProjektDetailFr::OpenAnlagen);
    connect(btnNeuerBeleg, &QPushButton::clicked, this, &TProjektDetailFr::ShowBelegart);
}

// Builds the page for one of the two staff roles. The table must outlive the screen's use of the
// page, since only its address is kept. The item button is left for the constructor to fill in,
// and the list gets its rows later from RenderStaff.
TProjektDetailFr::TStaffPage TProjektDetailFr::BuildStaffPage(const char *name,
                                                              const QString &button,
                                                              MemTable &table, bool verantwortlich)
{
    TStaffPage page;
    page.table = &table;
    page.verantwortlich = verantwortlich;
    page.page = new QWidget(tcMain);
    page.page->setObjectName(QLatin1String(name));
    auto *v = new QVBoxLayout(page.page);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(page.page);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 2, 8, 2);
    h->addStretch(1);
    auto *add = new QPushButton(button, bar);
    add->setObjectName(QStringLiteral("btnNeu_") + QLatin1String(name));
    add->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(add);
    ScreenEntries::Bind(add, kPersonalSucheScreen);
    v->addWidget(bar);
    page.list = new QListWidget(page.page);
    // The first two letters of the page name are swapped for "lv": "tiMitarbeiter" gives
    // "lvMitarbeiter".
    page.list->setObjectName(QStringLiteral("lv") + QLatin1String(name).mid(2));
    v->addWidget(page.list, 1);
    tcMain->addWidget(page.page);
    // The click handler captures the role, not the local page, which is returned by value and gone
    // by the time of a click. The role then leads to the member that holds the copy.
    const bool resp = verantwortlich;
    connect(add, &QPushButton::clicked, this,
            [this, resp] { NewPerson(resp ? fVerantwortlicher : fMitarbeiter); });
    connect(page.list, &QListWidget::itemClicked, this, [](QListWidgetItem *entry) {
        if (!ScreenEntries::Offered(kPersonalDetailScreen))
            return;
        // RenderStaff stored the staff number under this role when it made the entry.
        const int vnr = entry->data(Qt::UserRole).toInt();
        Host().Open<IPersonalDetailScreen>(
                kPersonalDetailScreen, [vnr](IPersonalDetailScreen &record) { record.Init(vnr); });
    });
    return page;
}

// ---- opening and loading ---------------------------------------------------------------------

void TProjektDetailFr::Init(int projektnr)
{
    tcMain->setCurrentWidget(tiMain);
    if (projektnr <= 0) {
        // Moving the counter on makes the answer of a load still under way outdated, so it cannot
        // fill the new project with an older one's data.
        ++fLoadSeq;
        // A row being edited or inserted is given up before the table is emptied.
        if (vtData.State() != TableState::Browse)
            vtData.Cancel();
        vtData.EmptyTable();
        SetCurrentMode(TCurrentMode::Insert);
        ShowFields();
        return;
    }
    // Set before Load, which reads the number from here and not from a parameter.
    FNr = projektnr;
    SetCurrentMode(TCurrentMode::Normal);
    Load();
}

// Fetches the project with its staff and links in one background call, then replaces what the
// screen holds in one go. The project's tables, link numbers and editors thus change together, and
// a failed call leaves the former ones standing.
void TProjektDetailFr::Load()
{
    // Each load takes the next number. If loads 4 and 5 are both under way, fLoadSeq is 5, so the
    // answer of load 4 is dropped whichever arrives first.
    const int seq = ++fLoadSeq;
    const int nr = FNr;
    Call<TProjektRecord>(
            [nr](int) {
                auto r = std::make_unique<TProjektRecord>();
                // The queries run one after another in the background. They use the copied nr,
                // because FNr belongs to the GUI thread and may change meanwhile.
                r->data = Projekte()->ProjektInfo(nr, r->verantwortlicher, r->mitarbeiter);
                r->termine = Numbers(Projekte()->TerminList(nr, false).get(), "nr");
                r->kunden = Numbers(Projekte()->VerlinkungKunden(nr).get(), "kundnr");
                // Equal bounds ask for every linked document, whatever its date.
                const TRechbuchOrderBy none;
                r->belege = Numbers(Projekte()->VerlinkungBelege(nr, 0, false, &none, 0, 0).get(),
                                    "rechnr");
                return r;
            },
            [this, seq](TProjektRecord *r) {
                // Without a project row nothing is touched, so the screen keeps what it showed
                // before.
                if (seq != fLoadSeq || !r->data)
                    return;
                // Each load replaces what the one before filled.
                if (vtOriginalData.Active())
                    vtOriginalData.EmptyTable();
                r->data->First();
                CopyStructureAndRecordsToVirtualTable(*r->data, vtOriginalData);
                // The same copying serves both staff tables. Each is emptied before the null
                // check, so a list the server did not send ends up empty instead of keeping the
                // people of the project before.
                for (auto [rows, table] :
                     {std::pair{r->verantwortlicher.get(), &vtVerantwortlicher},
                      std::pair{r->mitarbeiter.get(), &vtMitarbeiter}}) {
                    table->EmptyTable();
                    if (!rows)
                        continue;
                    rows->First();
                    while (!rows->Eof()) {
                        table->Append();
                        table->FieldByName(QStringLiteral("vnr"))
                                .SetAsInteger(rows->FieldByName(QStringLiteral("vnr")).AsInteger());
                        table->FieldByName(QStringLiteral("komplettname"))
                                .SetAsString(rows->FieldByName(QStringLiteral("komplettname"))
                                                     .AsString());
                        table->Post();
                        rows->Next();
                    }
                }
                fTermine = r->termine;
                fKunden = r->kunden;
                fBelege = r->belege;
                // What the server holds now is no longer waiting to be saved.
                for (int nr : fKunden)
                    fNeueKunden.removeAll(nr);
                for (int nr : fBelege)
                    fNeueBelege.removeAll(nr);
                // Called after the waiting numbers were thinned out, so that it works from what is
                // really left to save.
                ShowSaveVerlinkung();
                if (vtData.State() != TableState::Browse)
                    vtData.Cancel();
                vtData.EmptyTable();
                vtOriginalData.First();
                // The server's row goes into vtData field by field, matched by name, so the two
                // tables may differ in columns and column order. With no row from the server
                // vtData stays empty, and ShowFields then shows blank fields.
                if (!vtOriginalData.Eof()) {
                    vtData.Append();
                    for (int i = 0; i < vtData.FieldCount(); ++i) {
                        MemField &f = vtData.Field(i);
                        if (const MemField *src = vtOriginalData.FindField(f.FieldName()))
                            f.SetAsVariant(src->AsVariant());
                    }
                    vtData.Post();
                }
                // Puts the cursor on the project row, which ShowFields reads as the current
                // record.
                vtData.First();
                ShowFields();
                RenderStaff(fMitarbeiter);
                RenderStaff(fVerantwortlicher);
                // The tasks are sent back with a save: they load with the project.
                lvAufgaben->Init(FNr, TAufgabeTyp::atProjekt);
            },
            QStringLiteral("ProjektInfo"));
}

void TProjektDetailFr::ShowFields()
{
    // True when there is a row to read, including one still being inserted or edited. Without it
    // the fields must not be asked for, so texts become empty and dates unset.
    const bool has = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse;
    const auto text = [this, has](const char *field) {
        return has ? vtData.FieldByName(QLatin1String(field)).AsString() : QString();
    };
    lblNr->setText(FNr > 0 ? QString::number(FNr) : QStringLiteral("NR.: "));
    EBez->setText(text("bez"));
    itemKunde->setText(text("kunde"));
    // Without a customer there is no record to open.
    itemKunde->setEnabled(has && !vtData.FieldByName(QStringLiteral("kundnr")).IsNull());
    memoInfo->setPlainText(text("info"));
    for (TDateRow *row : {&fBeginn, &fEnde, &fAuslist}) {
        const bool set = has && !vtData.FieldByName(row->field).IsNull();
        // A change of the switch also enables or disables the date editor, through the connection
        // made in AddDateRow.
        row->check->setChecked(set);
        row->date->setDate(set ? DayNumber::ToDate(vtData.FieldByName(row->field).AsDateTime())
                               : QDate::currentDate());
    }
    ShowButtons();
}

// Rebuilds the list of one staff page from its table and puts the same names on the button of the
// main page. Two people A and B appear there as "A, B  ›"; with nobody assigned just the arrow is
// left.
void TProjektDetailFr::RenderStaff(TStaffPage &page)
{
    page.list->clear();
    QStringList names;
    page.table->First();
    while (!page.table->Eof()) {
        const QString name = page.table->FieldByName(QStringLiteral("komplettname")).AsString();
        auto *entry = new QListWidgetItem(name, page.list);
        entry->setData(Qt::UserRole, page.table->FieldByName(QStringLiteral("vnr")).AsInteger());
        entry->setSizeHint(QSize(0, Style::Metrics().touchTarget));
        names << name;
        page.table->Next();
    }
    if (page.item)
        page.item->setText(names.join(QStringLiteral(", ")) + QStringLiteral("  ›"));
}

// ---- modes, pages and options ----------------------------------------------------------------

void TProjektDetailFr::DoModeChanged()
{
    const TCurrentMode mode = GetCurrentMode();
    PnlSummary->setVisible(mode != TCurrentMode::Insert);
    // The bar with the options button has just been hidden, so an open panel could no longer be
    // closed by hand.
    if (mode == TCurrentMode::Insert && rctOptionsDetail->height() > 0)
        ToggleOptions();
    memoInfo->setReadOnly(mode == TCurrentMode::Normal);
    EBez->setReadOnly(mode == TCurrentMode::Normal);
    const bool has = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse;
    for (TDateRow *row : {&fBeginn, &fEnde, &fAuslist}) {
        const bool set = has && !vtData.FieldByName(row->field).IsNull();
        // While editing, the switch decides, as it may already differ from the stored row. In
        // normal mode the stored value decides, and the switch itself is hidden.
        row->date->setEnabled(mode != TCurrentMode::Normal ? row->check->isChecked() : set);
        row->date->setReadOnly(mode == TCurrentMode::Normal);
        row->check->setVisible(mode != TCurrentMode::Normal);
    }
    if (mode == TCurrentMode::Insert) {
        FNr = 0;
        lblNr->setText(QStringLiteral("NR.: "));
        memoInfo->clear();
        vtMitarbeiter.EmptyTable();
        vtVerantwortlicher.EmptyTable();
        RenderStaff(fMitarbeiter);
        RenderStaff(fVerantwortlicher);
        fTermine.clear();
        // Like fLoadSeq in Init, this counter moves on when its data is cleared, as do the two for
        // documents and customers below.
        ++fTerminSeq;
        lvTermine->clear();
        fKunden.clear();
        fBelege.clear();
        fNeueKunden.clear();
        fNeueBelege.clear();
        ++fBelegSeq;
        ++fKundeSeq;
        lvBeleg->ClearItems();
        lvKunde->ClearItems();
        lvAufgaben->Init(0, TAufgabeTyp::atProjekt);
    }
    ShowSaveVerlinkung();
    ShowButtons();
}

// Works from the page shown and the mode, so it has to run after either changes. On the main page,
// normal mode shows new and delete, and edit if editing is enabled; editing shows apply, cancel
// and delete; inserting shows apply and cancel. On the other pages all five are hidden.
void TProjektDetailFr::ShowButtons()
{
    const bool main = tcMain->currentWidget() == tiMain;
    const bool normal = GetCurrentMode() == TCurrentMode::Normal;
    btnNew->setVisible(normal && main);
    btnEdit->setVisible(normal && main && IsEditModeEnabled());
    btnApply->setVisible(!normal && main);
    btnCancel->setVisible(!normal && main);
    btnLoschen->setVisible(main && GetCurrentMode() != TCurrentMode::Insert);
}

// Tasks, appointments and links are requested afresh on each visit. The staff pages need no
// request, since their lists are kept current by RenderStaff.
void TProjektDetailFr::ShowPage(QWidget *page)
{
    tcMain->setCurrentWidget(page);
    if (page == tiAufgaben)
        lvAufgaben->Init(FNr, TAufgabeTyp::atProjekt);
    else if (page == tiTermine)
        LoadTermine();
    else if (page == tiVerlinkungen)
        LoadBelege();
    ShowButtons();
}

void TProjektDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    // On a subpage, back leads to the main page and the event counts as handled. On the main page
    // it is left to the caller.
    if (tcMain->currentWidget() != tiMain) {
        ShowPage(tiMain);
        handled = true;
        return;
    }
    handled = false;
}

void TProjektDetailFr::ToggleOptions()
{
    const bool open = rctOptionsDetail->height() > 0;
    // The list is filled at the first opening and kept from then on, so which entries are offered
    // is settled at that moment.
    if (!open && lvOption->count() == 0) {
        // An entry whose screen is not part of the program yet is left out.
        lvOption->addItem(QStringLiteral("Projekt bearbeiten"));
        if (ScreenEntries::Offered(kUploadFotosFrame))
            lvOption->addItem(QStringLiteral("Foto hochladen"));
        lvOption->addItem(QStringLiteral("Anlagen"));
        lvOption->addItem(QStringLiteral("Verlinkungen"));
        lvOption->addItem(QStringLiteral("Zugeordnete Aufgaben"));
        lvOption->addItem(QStringLiteral("Zugeordnete Termine"));
        if (BelegOffered())
            lvOption->addItem(QStringLiteral("Neuer Beleg"));
        for (int i = 0; i < lvOption->count(); ++i)
            lvOption->item(i)->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
    rctOptionsDetail->setFixedHeight(open ? 0 : kOptionsHeight);
    // The bar's buttons appear and vanish with the panel. The photo and document buttons are
    // skipped when their screens are not offered, otherwise opening the panel would bring them
    // back.
    for (QPushButton *b : {btnBearbeiten, btnFoto, btnAnlagen, btnNeuerBeleg})
        if ((b != btnFoto || ScreenEntries::Offered(kUploadFotosFrame))
            && (b != btnNeuerBeleg || BelegOffered()))
            b->setVisible(open);
}

void TProjektDetailFr::OptionClicked(const QString &text)
{
    // The panel closes before the choice is carried out. The bar's buttons come through here as
    // well, possibly with the panel already closed, hence the check.
    if (rctOptionsDetail->height() > 0)
        ToggleOptions();
    if (text == QLatin1String("Projekt bearbeiten")) {
        // Editing starts from normal mode and needs a saved project; in any other state the entry
        // has no effect.
        if (GetCurrentMode() == TCurrentMode::Normal && FNr > 0)
            SetCurrentMode(TCurrentMode::Editing);
    } else if (text == QLatin1String("Foto hochladen")) {
        if (FNr <= 0 || !ScreenEntries::Offered(kUploadFotosFrame))
            return;
        const int nr = FNr;
        Host().Open<IUploadFotosFrame>(kUploadFotosFrame, [nr](IUploadFotosFrame &upload) {
            upload.Init(nr, TModullTyp::mtProjekt);
        });
    } else if (text == QLatin1String("Anlagen")) {
        OpenAnlagen();
    } else if (text == QLatin1String("Verlinkungen")) {
        ShowPage(tiVerlinkungen);
    } else if (text == QLatin1String("Zugeordnete Aufgaben")) {
        ShowPage(tiAufgaben);
    } else if (text == QLatin1String("Zugeordnete Termine")) {
        ShowPage(tiTermine);
    } else if (text == QLatin1String("Neuer Beleg")) {
        ShowBelegart();
    }
}

// ---- customer and staff ----------------------------------------------------------------------

void TProjektDetailFr::KundeSuche()
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    // The picker is a screen of its own and this one may be gone when a customer is chosen. The
    // pointer is then null and the choice is dropped.
    QPointer<TProjektDetailFr> self(this);
    OpenKundenPicker(Host(), [self](IKundenSucheScreen &search) {
        search.SetOnSelectedEvent([self](const TKundeData &kunde) {
            if (self)
                self->KundeChosen(kunde.nr, kunde.komplettname);
        });
        search.InitSearch(QString(), false);
    });
}

void TProjektDetailFr::KundeChosen(int kundnr, const QString &name)
{
    // Checked again, because the mode may have changed while the picker was open.
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    VTDataEdit([this, kundnr, name] {
        vtData.FieldByName(QStringLiteral("kundnr")).SetAsInteger(kundnr);
        vtData.FieldByName(QStringLiteral("kunde")).SetAsString(name);
    });
    // Only the customer's button is updated. ShowFields would reset the other editors from vtData,
    // which does not hold their unsaved input until CommitEditors runs.
    itemKunde->setText(name);
    itemKunde->setEnabled(true);
}

void TProjektDetailFr::KundeClick()
{
    const MemField &kundnr = vtData.FieldByName(QStringLiteral("kundnr"));
    if (kundnr.IsNull() || !ScreenEntries::Offered(kKundenDetailScreen))
        return;
    const int nr = kundnr.AsInteger();
    Host().Open<IKundenDetailScreen>(kKundenDetailScreen,
                                     [nr](IKundenDetailScreen &record) { record.Init(nr, 0); });
}

void TProjektDetailFr::NewPerson(TStaffPage &page)
{
    QPointer<TProjektDetailFr> self(this);
    // The role is copied because the handler runs later: a captured reference to the page would
    // point into a screen that may no longer exist. The page is found again through self.
    const bool resp = page.verantwortlich;
    Host().Open<ISearchScreen>(kPersonalSucheScreen, [self, resp](ISearchScreen &screen) {
        if (auto *search = dynamic_cast<IPersonalSucheScreen *>(&screen))
            search->SetOnSelectedEvent([self, resp](const TPersonalData &data) {
                if (!self)
                    return;
                // If the full name is empty, it is put together from first and last name. Trimming
                // removes the space left over when one of them is missing.
                const QString name
                        = data.komplettname.isEmpty()
                                  ? QString(data.vorname + QLatin1Char(' ') + data.name).trimmed()
                                  : data.komplettname;
                self->PersonChosen(resp ? self->fVerantwortlicher : self->fMitarbeiter, data.nr,
                                   name);
            });
        screen.InitSearch(QString(), false);
    });
}

// Adds a person to one staff role, at most once. For an unsaved project this stays local until the
// create; for a saved one the server is told at once, independently of the apply button, so
// cancelling an edit does not take the person back.
void TProjektDetailFr::PersonChosen(TStaffPage &page, int vnr, const QString &name)
{
    if (TableNrs(*page.table).contains(vnr))
        return;
    // Adds the row and redraws the list. It looks for the number a second time because it may run
    // after a server call, during which the same person may have been added by another call or a
    // reload.
    const auto join = [this, resp = page.verantwortlich, vnr, name] {
        TStaffPage &p = resp ? fVerantwortlicher : fMitarbeiter;
        if (TableNrs(*p.table).contains(vnr))
            return;
        p.table->Append();
        p.table->FieldByName(QStringLiteral("vnr")).SetAsInteger(vnr);
        p.table->FieldByName(QStringLiteral("komplettname")).SetAsString(name);
        p.table->Post();
        RenderStaff(p);
    };
    if (FNr <= 0) {
        // Not saved yet: the person goes to the server with the project's create.
        join();
        return;
    }
    // A saved project lists the person once the server has taken them.
    const int nr = FNr;
    const bool resp = page.verantwortlich;
    // The person joins the list in the success callback, so a refused or failed call leaves the
    // list as it was.
    Call<TProjektNr>(
            [nr, vnr, resp](int) {
                if (resp)
                    Projekte()->AddVerantwortlicher(nr, vnr);
                else
                    Projekte()->AddMitarbeiter(nr, vnr);
                return std::make_unique<TProjektNr>();
            },
            [join](TProjektNr *) { join(); },
            resp ? QStringLiteral("AddVerantwortlicher") : QStringLiteral("AddMitarbeiter"));
}

// ---- tasks -------------------------------------------------------------------------------------

void TProjektDetailFr::TaskCreated(int aufgabenr)
{
    if (lvAufgaben->TaskNrs().contains(aufgabenr))
        return;
    // The list takes the task at once. With no project number yet that is enough, because
    // DoApplyClick sends the list's task numbers with the create; a saved project also gets its
    // link through AddAufgabe.
    lvAufgaben->AppendTask(aufgabenr);
    if (FNr <= 0)
        return;
    const int nr = FNr;
    Call<TProjektNr>(
            [nr, aufgabenr](int) {
                Projekte()->AddAufgabe(nr, aufgabenr);
                return std::make_unique<TProjektNr>();
            },
            [](TProjektNr *) {}, QStringLiteral("AddAufgabe"));
}

// ---- saving and deleting -----------------------------------------------------------------------

std::unique_ptr<TProjektFieldsEditor> TProjektDetailFr::BuildFields()
{
    auto fields = std::make_unique<TProjektFieldsEditor>();
    // A date with its switch off goes out as an empty QVariant, meaning no date, whatever day the
    // editor shows.
    const auto date = [](const TDateRow &row) {
        return row.check->isChecked() ? QVariant(DayNumber::FromDate(row.date->date()))
                                      : QVariant();
    };
    const bool has = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse;
    fields->AddField(TProjektField::pfBez,
                     has ? vtData.FieldByName(QStringLiteral("bez")).AsString() : QString());
    fields->AddField(TProjektField::pfKundNr,
                     has ? vtData.FieldByName(QStringLiteral("kundnr")).AsVariant() : QVariant());
    fields->AddField(TProjektField::pfInfo, memoInfo->toPlainText());
    fields->AddField(TProjektField::pfBeginn, date(fBeginn));
    fields->AddField(TProjektField::pfEnde, date(fEnde));
    fields->AddField(TProjektField::pfAuslist, date(fAuslist));
    return fields;
}

// Writes the editors into the project row and leaves that row in edit state for the base's apply
// step. The customer is not among them, since KundeChosen has already stored it in vtData.
void TProjektDetailFr::CommitEditors()
{
    vtData.Edit();
    vtData.FieldByName(QStringLiteral("bez")).SetAsString(EBez->text());
    vtData.FieldByName(QStringLiteral("info")).SetAsString(memoInfo->toPlainText());
    for (const TDateRow *row : {&fBeginn, &fEnde, &fAuslist})
        vtData.FieldByName(row->field)
                .SetAsVariant(row->check->isChecked()
                                      ? QVariant(DayNumber::FromDate(row->date->date()))
                                      : QVariant());
}

void TProjektDetailFr::DoApplyClick()
{
    const TCurrentMode mode = GetCurrentMode();
    // One save at a time: a second tap while the first runs would create the project twice.
    if (Busy() || mode == TCurrentMode::Normal)
        return;
    CommitEditors();
    TCRUDFr::DoApplyClick();
    vtData.First();
    // A name of spaces alone counts as empty; otherwise it is sent untrimmed. After the message
    // the row goes back into edit state, so the user can carry on in the same mode with the input
    // intact.
    if (vtData.FieldByName(QStringLiteral("bez")).AsString().trimmed().isEmpty()) {
        Questions().ShowMessage(QStringLiteral("Bezeichnung ist leer."), QStringLiteral("Info"));
        vtData.Edit();
        return;
    }
    // Fields and lists are gathered here on the GUI thread. The background part gets copies of the
    // shared pointers and so never reads the tables or widgets.
    std::shared_ptr<TProjektFieldsEditor> fields = BuildFields();
    TLinkArrays links;
    links.mitarbeiter = Array(TableNrs(vtMitarbeiter));
    links.verantw = Array(TableNrs(vtVerantwortlicher));
    links.aufgaben = Array(lvAufgaben->TaskNrs());
    links.termine = Array(fTermine);
    links.kunden = Array(LinkedKunden());
    links.belege = Array(LinkedBelege());
    // Set before the call starts and cleared in both its success and its failure callback. A path
    // that left it set would leave the save marked as running and the apply button disabled.
    fSaveRunning = true;
    btnApply->setEnabled(false);
    if (mode == TCurrentMode::Insert) {
        Call<TProjektNr>(
                [fields, links](int) {
                    auto r = std::make_unique<TProjektNr>();
                    r->value = Projekte()->CreateProjekt(fields.get(), links.mitarbeiter.get(),
                                                         links.verantw.get(), links.aufgaben.get(),
                                                         links.termine.get(), links.kunden.get(),
                                                         links.belege.get());
                    return r;
                },
                [this](TProjektNr *r) {
                    fSaveRunning = false;
                    btnApply->setEnabled(true);
                    TVTHelper::EditIntVal(vtData, QStringLiteral("nr"), r->value);
                    SetCurrentMode(TCurrentMode::Normal);
                    // Init takes over the new number as FNr and loads the project back from the
                    // server, which replaces the locally gathered rows.
                    Init(r->value);
                },
                [this](const Exception &e) { SaveFailed(e, true); },
                QStringLiteral("CreateProjekt"));
        return;
    }
    const int nr = FNr;
    Call<TProjektNr>(
            [nr, fields, links](int) {
                Projekte()->EditProjekt(nr, fields.get(), links.mitarbeiter.get(),
                                        links.verantw.get(), links.aufgaben.get(),
                                        links.termine.get(), links.kunden.get(),
                                        links.belege.get());
                return std::make_unique<TProjektNr>();
            },
            [this](TProjektNr *) {
                fSaveRunning = false;
                btnApply->setEnabled(true);
                SetCurrentMode(TCurrentMode::Normal);
                // Reloading shows the project as the server now holds it, and takes customers and
                // documents that were waiting to be linked off the waiting lists once they are
                // stored.
                Load();
            },
            [this](const Exception &e) { SaveFailed(e, false); }, QStringLiteral("EditProjekt"));
}

void TProjektDetailFr::SaveFailed(const Exception &e, bool created)
{
    Q_UNUSED(created);
    fSaveRunning = false;
    btnApply->setEnabled(true);
    ExceptionHandling(e);
    // Not saved: the record stays in its mode with the input, ready to be mended and applied
    // again, whether it was being created or edited.
    vtData.First();
    vtData.Edit();
}

void TProjektDetailFr::DoCancelClick()
{
    if (Busy())
        return;
    // Read before the base handles the cancel, as the mode may be different afterwards.
    const bool inserting = GetCurrentMode() == TCurrentMode::Insert;
    TCRUDFr::DoCancelClick();
    if (inserting)
        return;
    ShowPage(tiMain);
    // Brings back the stored values after an edit. A cancelled insert has returned above, having
    // no stored project to reload.
    if (FNr > 0)
        Load();
}

void TProjektDetailFr::DoDelete()
{
    AskDelete();
}

void TProjektDetailFr::AskDelete()
{
    if (Busy() || FNr <= 0 || GetCurrentMode() == TCurrentMode::Insert)
        return;
    QPointer<TProjektDetailFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Wirklich löschen?"), [self] {
        // The answer to the question comes later, so both conditions are tested again: the screen
        // may have closed, or another call may have started in the meantime.
        if (!self || self->Busy())
            return;
        self->fDeleteRunning = true;
        const int nr = self->FNr;
        self->Call<TProjektNr>(
                [nr](int) {
                    Projekte()->DeleteProjekt(nr);
                    return std::make_unique<TProjektNr>();
                },
                [self](TProjektNr *) {
                    if (!self)
                        return;
                    // The flag is cleared before the screen closes, and likewise before a failure
                    // is reported; after a failure the project stays open and can be deleted
                    // again.
                    self->fDeleteRunning = false;
                    self->CloseScreen();
                },
                [self](const Exception &e) {
                    if (!self)
                        return;
                    self->fDeleteRunning = false;
                    self->ExceptionHandling(e);
                },
                QStringLiteral("DeleteProjekt"));
    });
}
