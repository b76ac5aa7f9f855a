/*
 * Screen for one task: it creates, shows, edits and deletes it. vtData holds the single record on
 * display, vtOriginalData the state last loaded or saved. Choices, assignees and dates are written
 * to vtData as soon as they change, while the subject and the two memos are collected by
 * CommitEditors on apply. Opening either prepares an empty task in Insert or loads an existing one
 * in Normal, and the mode then decides which items react. FIsIniting keeps the date handlers quiet
 * while code fills the editors, and fLoadSeq lets answers of overtaken loads be dropped.
 */
#include "app/customers/AufgabenDetailFr.h"

#include "api/AufgabenMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/customers/UploadEingebundeneDokuFr.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "framework/TableUtils.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/VirtualTableFunctions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QBuffer>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr int kTaskCaptionWidth = 180;

// Holds one replacement clock for all instances of the screen. It is returned by reference so that
// SetClock can assign to it; while it is empty, Now uses the system time.
std::function<QDateTime()> &Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

TAufgabenMethodsDMClient *Aufgaben()
{
    return ClientModule2->GetAufgabenMethodsDMClient();
}

// What the server sends with one task, carried to the GUI thread.
struct TAufgabeRecord
{
    std::unique_ptr<MemTable> data;
    std::unique_ptr<MemTable> mitarbeiter;
};

// Call hands its result over as a pointer to an object, so the plain task number is wrapped. An
// edit returns it with 0, which its handler ignores.
struct TAufgabeNr
{
    int value = 0;
};

// Both lists come from one request, so the screen gets them together. Either pointer may be null
// and is tested before use.
struct TChoiceLists
{
    std::unique_ptr<MemTable> kategorien;
    std::unique_ptr<MemTable> status;
};

// Keeps "no link" apart from a number: an empty optional becomes a null QVariant, not 0.
QVariant Nullable(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// The index in both arrays is the value stored in the record: "Hoch" is 2, and "75%" is stored as
// 3, not as 75. ApplyPreselection refers to entries 1 and 0, so a new entry belongs at the end,
// and the constructor's loop limits have to grow with it.
const char *const kPrioritaeten[] = {"Niedrig", "Normal", "Hoch"};
const char *const kErledigt[] = {"0%", "25%", "50%", "75%", "100%"};

} // namespace

void TAufgabenDetailFr::SetClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

QDateTime TAufgabenDetailFr::Now()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

TAufgabenDetailFr::TAufgabenDetailFr(QWidget *owner)
    : TCRUDFr(owner)
{
    setObjectName(QStringLiteral("AufgabenDetailFr"));
    vtData.AddField(QStringLiteral("anlagedatum"), FieldType::DateTime);
    vtData.AddField(QStringLiteral("anlegernr"), FieldType::Integer);
    vtData.AddField(QStringLiteral("anlegername"), FieldType::String, 100);
    vtData.AddField(QStringLiteral("bez"), FieldType::String, 200);
    for (const char *field : {"prioritaet", "status", "kategorie", "erledigt"})
        vtData.AddField(QLatin1String(field), FieldType::Integer);
    for (const char *field : {"beginn", "faelligkeit", "erinnerung"})
        vtData.AddField(QLatin1String(field), FieldType::DateTime);
    vtData.AddField(QStringLiteral("info"), FieldType::String, 4000);
    vtData.AddField(QStringLiteral("loesung"), FieldType::String, 4000);
    vtData.AddField(QStringLiteral("katnr"), FieldType::Integer);
    // The fields ending in _bez hold the text for the number of the same name, so ShowDetails can
    // print a choice without searching its list, even before the lists have arrived.
    for (const char *field : {"dateiname", "dateibez", "personals", "personalsname",
                              "kategorie_bez", "status_bez", "erledigt_bez", "prioritaet_bez"})
        vtData.AddField(QLatin1String(field), FieldType::String, 300);
    vtPersonal.AddField(QStringLiteral("vnr"), FieldType::Integer);
    vtPersonal.AddField(QStringLiteral("komplettname"), FieldType::String, 100);
    vtPersonal.Open();

    auto *column = new QVBoxLayout(Content());
    column->setContentsMargins(0, 0, 0, 0);
    tcAufgabe = new QStackedWidget(Content());
    tcAufgabe->setObjectName(QStringLiteral("tcAufgabe"));
    column->addWidget(tcAufgabe);
    tiMain = new QWidget(tcAufgabe);
    tiMain->setObjectName(QStringLiteral("tiMain"));
    auto *mainBox = new QVBoxLayout(tiMain);
    mainBox->setContentsMargins(0, 0, 0, 0);
    BuildMain(tiMain);
    tcAufgabe->addWidget(tiMain);
    // The order of these calls fixes the page numbers: tiMain is 0, priority 1, completion 2,
    // category 3 and status 4. BuildMain passes the same numbers to ShowChoice, so both places
    // have to change together.
    csPrioritaet = AddChoicePage("tiPrioritaet");
    csErledigt = AddChoicePage("tiErledigt");
    csKategorie = AddChoicePage("tiKategorie");
    csStatus = AddChoicePage("tiStatus");
    for (int i = 0; i < 3; ++i)
        csPrioritaet->AddItem(QLatin1String(kPrioritaeten[i]), i);
    for (int i = 0; i < 5; ++i)
        csErledigt->AddItem(QLatin1String(kErledigt[i]), i);

    FinishCreate();
    tcAufgabe->setCurrentWidget(tiMain);
    SetEditModeEnabled(true);
    // Comes last because the answer fills csKategorie and csStatus and refreshes the items built
    // above.
    LoadLists();
}

TAufgabenDetailFr::~TAufgabenDetailFr() = default;

TCustomSelFr *TAufgabenDetailFr::AddChoicePage(const char *name)
{
    auto *page = new QWidget(tcAufgabe);
    page->setObjectName(QLatin1String(name));
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    auto *list = new TCustomSelFr(page);
    list->SetIsMultiSelectDisabled(true);
    box->addWidget(list);
    // The four pages share one handler, so the list is passed along for ChoicePicked to tell which
    // field is meant.
    list->OnSingleItemSelected = [this, list](int index, const QVariant &, bool) {
        ChoicePicked(list, index);
    };
    tcAufgabe->addWidget(page);
    return list;
}

// Adds a line of caption and value. Given a widget, it moves that widget into the line and returns
// nullptr; without one it creates a flat button, which the caller has to name and connect. The box
// needs its layout beforehand, as the line is added through box->layout().
QPushButton *TAufgabenDetailFr::AddRow(QWidget *box, const QString &caption, QWidget *value)
{
    auto *line = new QWidget(box);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, line);
    label->setFixedWidth(kTaskCaptionWidth);
    h->addWidget(label);
    QPushButton *button = nullptr;
    if (!value) {
        button = new QPushButton(line);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left;"));
        value = button;
    }
    value->setParent(line);
    value->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(value, 1);
    box->layout()->addWidget(line);
    return button;
}

// Builds a line whose caption is a button and whose editors start disabled. The disabled state
// means that the date shown isn't taken over yet; DateItemTapped enables the editors. The signals
// are not connected here, because the struct is returned by value and BuildMain connects the
// members it ends up in.
TAufgabenDetailFr::TDateItem TAufgabenDetailFr::AddDateItem(QWidget *box, const QString &caption,
                                                            const QString &field)
{
    TDateItem item;
    item.field = field;
    auto *rect = new QWidget(box);
    rect->setObjectName(QStringLiteral("rct_") + field);
    auto *h = new QHBoxLayout(rect);
    h->setContentsMargins(0, 0, 0, 0);
    item.date = new QDateEdit(rect);
    item.date->setObjectName(QStringLiteral("date_") + field);
    item.date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    item.date->setCalendarPopup(true);
    item.time = new QTimeEdit(rect);
    item.time->setObjectName(QStringLiteral("time_") + field);
    item.time->setDisplayFormat(QStringLiteral("hh:mm"));
    item.date->setMinimumHeight(Style::Metrics().touchTarget);
    item.time->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(item.date, 3);
    h->addWidget(item.time, 2);
    rect->setEnabled(false);
    // A hidden rectangle keeps its room, so that the item's caption stays where it is.
    QSizePolicy keep = rect->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    rect->setSizePolicy(keep);
    item.rect = rect;

    auto *line = new QWidget(box);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(8, 0, 8, 0);
    item.item = new QPushButton(caption, line);
    item.item->setObjectName(QStringLiteral("item_") + field);
    item.item->setFlat(true);
    item.item->setStyleSheet(QStringLiteral("text-align: left;"));
    item.item->setFixedWidth(kTaskCaptionWidth);
    item.item->setMinimumHeight(Style::Metrics().touchTarget);
    row->addWidget(item.item);
    rect->setParent(line);
    row->addWidget(rect, 1);
    box->layout()->addWidget(line);
    return item;
}

void TAufgabenDetailFr::BuildMain(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    page->layout()->addWidget(scroll);
    auto *box = new QWidget(scroll);
    box->setObjectName(QStringLiteral("LBAufgabe"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 8);
    v->setSpacing(2);
    scroll->setWidget(box);

    // Makes a row that opens a choice page; page is the index in tcAufgabe as set up by the
    // constructor.
    auto choiceItem = [this, box](const QString &caption, const char *name, int page) {
        QPushButton *b = AddRow(box, caption);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, page] { ShowChoice(page); });
        return b;
    };
    auto group = [box, v](const QString &title) {
        auto *l = new QLabel(title, box);
        l->setMinimumHeight(Style::Metrics().touchTarget);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setContentsMargins(8, 0, 0, 0);
        v->addWidget(l);
    };
    auto memo = [box, v](const char *name) {
        auto *m = new QTextEdit(box);
        m->setObjectName(QLatin1String(name));
        // The text is read and saved as plain text, so formatting pasted from elsewhere would be
        // lost anyway.
        m->setAcceptRichText(false);
        m->setMinimumHeight(96);
        v->addWidget(m);
        return m;
    };

    lblAnlagedatum = new QLabel(box);
    lblAnlagedatum->setObjectName(QStringLiteral("lblAnlagedatum"));
    AddRow(box, QStringLiteral("Anlagedatum"), lblAnlagedatum);
    lblAnleger = new QLabel(box);
    lblAnleger->setObjectName(QStringLiteral("lblAnleger"));
    AddRow(box, QStringLiteral("Anleger"), lblAnleger);
    edBez = new TLBEdit(box);
    edBez->setObjectName(QStringLiteral("edBez"));
    AddRow(box, QStringLiteral("Betreff"), edBez);
    itemPrioritaet = choiceItem(QStringLiteral("Priorität"), "itemPrioritaet", 1);
    itemBearbeiter = AddRow(box, QStringLiteral("Bearbeiter"));
    itemBearbeiter->setObjectName(QStringLiteral("itemBearbeiter"));
    ScreenEntries::Bind(itemBearbeiter, kPersonalSucheScreen);
    connect(itemBearbeiter, &QPushButton::clicked, this, &TAufgabenDetailFr::BearbeiterClick);
    fBeginn = AddDateItem(box, QStringLiteral("Beginnt am"), QStringLiteral("beginn"));
    fFaellig = AddDateItem(box, QStringLiteral("Fällig am"), QStringLiteral("faelligkeit"));
    itemErledigt = choiceItem(QStringLiteral("Erledigt"), "itemErledigt", 2);
    itemKategorie = choiceItem(QStringLiteral("Kategorie"), "itemKategorie", 3);
    auto *prozess = new QLabel(QStringLiteral("Aufgaben"), box);
    AddRow(box, QStringLiteral("Prozess"), prozess);
    itemStatus = choiceItem(QStringLiteral("Status"), "itemStatus", 4);
    fErinnerung = AddDateItem(box, QStringLiteral("Erinnerung"), QStringLiteral("erinnerung"));
    group(QStringLiteral("Info"));
    memoInfo = memo("memoInfo");
    group(QStringLiteral("Lösung"));
    memoLoesung = memo("memoLoesung");
    itemDokumente = AddRow(box, QStringLiteral("Eingebundene Dokumente"));
    itemDokumente->setObjectName(QStringLiteral("itemDokumente"));
    connect(itemDokumente, &QPushButton::clicked, this, &TAufgabenDetailFr::DokumenteClick);
    v->addStretch(1);

    // The begin has handlers of its own because a new begin date also moves the due date; the
    // other two dates just write themselves.
    connect(fBeginn.date, &QDateEdit::dateChanged, this, [this] { BeginDateChanged(); });
    connect(fBeginn.time, &QTimeEdit::timeChanged, this, [this] { BeginTimeChanged(); });
    // The loops run over pointers to members, so the addresses captured by the handlers stay valid
    // as long as the screen. A copied TDateItem would leave them dangling.
    for (TDateItem *item : {&fFaellig, &fErinnerung}) {
        connect(item->date, &QDateEdit::dateChanged, this, [this, item] { WriteDate(*item); });
        connect(item->time, &QTimeEdit::timeChanged, this, [this, item] { WriteDate(*item); });
    }
    for (TDateItem *item : {&fBeginn, &fFaellig, &fErinnerung})
        connect(item->item, &QPushButton::clicked, this, [this, item] { DateItemTapped(*item); });
}

// ---- opening ---------------------------------------------------------------------------------

void TAufgabenDetailFr::SetRecord(std::optional<int> anr, std::optional<TAufgabeTyp> atyp)
{
    // All four links are cleared first, so at most one is set afterwards. Number 17 with atBeleg
    // leaves just FRechNr at 17.
    FKundNr.reset();
    FRechNr.reset();
    FRepNr.reset();
    FProjektNr.reset();
    // Number 0 is a record not saved yet: the task then belongs to none.
    if (!anr || *anr <= 0 || !atyp)
        return;
    switch (*atyp) {
    case TAufgabeTyp::atKunde:
        FKundNr = anr;
        break;
    case TAufgabeTyp::atBeleg:
        FRechNr = anr;
        break;
    case TAufgabeTyp::atWerkstatt:
        FRepNr = anr;
        break;
    case TAufgabeTyp::atProjekt:
        FProjektNr = anr;
        break;
    }
}

// Prepares a new task, linked to record anr if that is above 0. The overload with a single int is
// different: it opens the existing task of that number.
void TAufgabenDetailFr::Init(int anr, TAufgabeTyp atyp)
{
    // A load still under way carries the older number and its answer is dropped, so it can't
    // overwrite the new task.
    ++fLoadSeq;
    FIsIniting = true;
    FAufgabeNr.reset();
    SetRecord(anr, atyp);
    tcAufgabe->setCurrentWidget(tiMain);
    if (vtOriginalData.Active())
        vtOriginalData.EmptyTable();
    if (vtData.State() != TableState::Browse)
        vtData.Cancel();
    vtData.EmptyTable();
    SetCurrentMode(TCurrentMode::Insert);
    const QDateTime now = Now();
    // The editors get starting values, but nothing is written: FIsIniting stops the handlers and
    // the items stay disabled. The due date starts at midnight, begin and reminder at the current
    // time. A date reaches the record only after its item has been tapped.
    fFaellig.date->setDate(now.date());
    fFaellig.time->setTime(QTime(0, 0));
    fBeginn.date->setDate(now.date());
    fBeginn.time->setTime(now.time());
    fErinnerung.date->setDate(now.date());
    fErinnerung.time->setTime(now.time());
    for (TDateItem *item : {&fBeginn, &fFaellig, &fErinnerung})
        item->rect->setEnabled(false);
    lblAnleger->setText(DAAL ? DAAL->GetCurrentUser() : QString());
    lblAnlagedatum->setText(now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    edBez->clear();
    memoInfo->clear();
    memoLoesung->clear();
    FImgJSONObj = QJsonObject();
    // Needs the Insert mode and the empty FAufgabeNr set above, otherwise it returns without doing
    // anything.
    ApplyPreselection();
    ShowDetails();
    FIsIniting = false;
}

// Opens an existing task and remembers the record it was reached from.
void TAufgabenDetailFr::Init(int aufgabenr, int anr, TAufgabeTyp atyp)
{
    InitOpen(aufgabenr, anr, atyp);
}

void TAufgabenDetailFr::Init(int aufgabenr)
{
    InitOpen(aufgabenr, std::nullopt, std::nullopt);
}

void TAufgabenDetailFr::InitOpen(int aufgabenr, std::optional<int> anr,
                                 std::optional<TAufgabeTyp> atyp)
{
    tcAufgabe->setCurrentWidget(tiMain);
    SetCurrentMode(TCurrentMode::Normal);
    // Stays set beyond this method, so that date signals write nothing until Loaded has filled the
    // editors.
    FIsIniting = true;
    if (vtOriginalData.Active())
        vtOriginalData.EmptyTable();
    FAufgabeNr = aufgabenr;
    SetRecord(anr, atyp);
    FImgJSONObj = QJsonObject();
    Load();
}

void TAufgabenDetailFr::Load()
{
    // Each load takes a new number and compares it when the answer comes. If task 5 is opened with
    // number 1 and task 8 right after with number 2, the late answer for task 5 finds 1 against 2
    // and is ignored.
    const int seq = ++fLoadSeq;
    const int nr = FAufgabeNr.value_or(0);
    Call<TAufgabeRecord>(
            [nr](int) {
                auto r = std::make_unique<TAufgabeRecord>();
                // The task is the return value; the employee table comes back through the second
                // argument.
                r->data = Aufgaben()->AufgabenDetail(nr, r->mitarbeiter);
                return r;
            },
            [this, seq](TAufgabeRecord *r) {
                if (seq != fLoadSeq || !r->data)
                    return;
                Loaded(*r->data, r->mitarbeiter.get());
            },
            [this, seq](const Exception &e) {
                // A failed older load leaves the flag alone, since the newer one still relies on
                // it; its error is reported all the same.
                if (seq == fLoadSeq)
                    FIsIniting = false;
                ExceptionHandling(e);
            },
            QStringLiteral("AufgabenDetail"));
}

// Takes the server's record over into both tables and the editors. An empty result leaves vtData
// without a row and the fields blank.
void TAufgabenDetailFr::Loaded(MemTable &row, MemTable *mitarbeiter)
{
    FIsIniting = true;
    if (vtOriginalData.Active())
        vtOriginalData.EmptyTable();
    row.First();
    CopyStructureAndRecordsToVirtualTable(row, vtOriginalData);
    if (vtData.State() != TableState::Browse)
        vtData.Cancel();
    vtData.EmptyTable();
    vtOriginalData.First();
    if (!vtOriginalData.Eof()) {
        vtData.Append();
        // Copies by field name, because vtData keeps the fixed structure built in the constructor.
        // Fields the server doesn't send stay unset, and additional ones remain in vtOriginalData
        // only.
        for (int i = 0; i < vtData.FieldCount(); ++i) {
            MemField &f = vtData.Field(i);
            if (const MemField *src = vtOriginalData.FindField(f.FieldName()))
                f.SetAsVariant(src->AsVariant());
        }
        vtData.Post();
    }
    vtData.First();
    const bool has = vtData.RecordCount() > 0;
    auto text = [this, has](const char *field) {
        return has ? vtData.FieldByName(QLatin1String(field)).AsString() : QString();
    };
    edBez->setText(text("bez"));
    memoInfo->setPlainText(text("info"));
    memoLoesung->setPlainText(text("loesung"));
    for (TDateItem *item : {&fBeginn, &fFaellig, &fErinnerung}) {
        const MemField &f = vtData.FieldByName(item->field);
        // A null date disables and hides its editors, so that no date appears which the task
        // doesn't have. DoModeChanged shows them again for editing.
        const bool set = has && !f.IsNull();
        item->rect->setEnabled(set);
        item->rect->setVisible(set);
        if (set) {
            const QDateTime value = DayNumber::ToDateTime(f.AsDateTime());
            item->date->setDate(value.date());
            item->time->setTime(value.time());
        }
    }
    lblAnleger->setText(text("anlegername"));
    const MemField &anlage = vtData.FieldByName(QStringLiteral("anlagedatum"));
    lblAnlagedatum->setText(has && !anlage.IsNull()
                                    ? DayNumber::ToDateTime(anlage.AsDateTime())
                                              .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                    : QString());
    vtPersonal.EmptyTable();
    // The employee table is optional; without it vtPersonal simply stays empty.
    if (mitarbeiter) {
        mitarbeiter->First();
        while (!mitarbeiter->Eof()) {
            vtPersonal.Append();
            vtPersonal.FieldByName(QStringLiteral("vnr"))
                    .SetAsVariant(mitarbeiter->FieldByName(QStringLiteral("vnr")).AsVariant());
            vtPersonal.FieldByName(QStringLiteral("komplettname"))
                    .SetAsString(
                            mitarbeiter->FieldByName(QStringLiteral("komplettname")).AsString());
            vtPersonal.Post();
            mitarbeiter->Next();
        }
    }
    ShowDetails();
    // Cleared last, after the date editors have been set, as their change signals would otherwise
    // write to the record.
    FIsIniting = false;
}

// Fetches categories and statuses once per screen, started by the constructor. The answer may come
// before or after Init, which is why it runs ApplyPreselection again.
void TAufgabenDetailFr::LoadLists()
{
    Call<TChoiceLists>(
            [](int) {
                auto r = std::make_unique<TChoiceLists>();
                r->kategorien = Aufgaben()->Kategorie();
                r->status = Aufgaben()->Status();
                return r;
            },
            [this](TChoiceLists *r) {
                if (r->kategorien) {
                    r->kategorien->First();
                    while (!r->kategorien->Eof()) {
                        const int nr = r->kategorien->FieldByName(QStringLiteral("nr")).AsInteger();
                        const QString name
                                = r->kategorien->FieldByName(QStringLiteral("name")).AsString();
                        csKategorie->AddItem(name, nr);
                        // The first category marked as standard becomes the default; the null test
                        // keeps later ones from replacing it.
                        if (r->kategorien->FieldByName(QStringLiteral("standard")).AsBoolean()
                            && fStdKategorie.isNull()) {
                            fStdKategorie = nr;
                            fStdKategorieBez = name;
                        }
                        r->kategorien->Next();
                    }
                }
                if (r->status) {
                    r->status->First();
                    // The list's first status serves as the default. Reading it doesn't advance
                    // the table, so the loop below still adds it to the choices.
                    if (!r->status->Eof()) {
                        fStdStatus = r->status->FieldByName(QStringLiteral("nr")).AsInteger();
                        fStdStatusBez = r->status->FieldByName(QStringLiteral("bez")).AsString();
                    }
                    while (!r->status->Eof()) {
                        csStatus->AddItem(r->status->FieldByName(QStringLiteral("bez")).AsString(),
                                          r->status->FieldByName(QStringLiteral("nr")).AsInteger());
                        r->status->Next();
                    }
                }
                ApplyPreselection();
                ShowDetails();
            },
            QStringLiteral("AufgabenKategorieStatus"));
}

// Fills the defaults of a new task and may run repeatedly, from Init and again when the lists
// arrive. Fields that already have a value are skipped: if the user has set the priority to 2 in
// between, the second run leaves it alone. During a save it does nothing, so the record doesn't
// change under way.
void TAufgabenDetailFr::ApplyPreselection()
{
    // Only a new task takes the preselected entries; a task from the server keeps its own.
    if (GetCurrentMode() != TCurrentMode::Insert || FAufgabeNr || fSaveRunning)
        return;
    const auto preset = [this](const char *field, const char *bezField, const QVariant &value,
                               const QString &text) {
        const bool hasRow = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse;
        // A null default means that the lists haven't arrived or contain none, so the field is
        // left open for a later run. The field is read only if there is a record to read from.
        if (value.isNull() || (hasRow && !vtData.FieldByName(QLatin1String(field)).IsNull()))
            return;
        WriteField(QLatin1String(field), value);
        WriteField(QLatin1String(bezField), text);
    };
    preset("prioritaet", "prioritaet_bez", 1, QLatin1String(kPrioritaeten[1]));
    preset("erledigt", "erledigt_bez", 0, QLatin1String(kErledigt[0]));
    preset("kategorie", "kategorie_bez", fStdKategorie, fStdKategorieBez);
    preset("status", "status_bez", fStdStatus, fStdStatusBez);
}

// The common way for changes by the user and for defaults to get into vtData. Afterwards the table
// may still be in an edit state, so code that asks whether there is a record looks at State() as
// well as RecordCount().
void TAufgabenDetailFr::WriteField(const QString &field, const QVariant &value)
{
    // Edit, set and post one field, so that the record holds it whatever happens next.
    TVTHelper::EditVarVal(vtData, field, value);
    // In Insert and Editing the record stays open for the next change, as the mode expects.
    if (GetCurrentMode() != TCurrentMode::Normal)
        vtData.Edit();
}

// Rewrites the item texts from vtData and decides whether the documents item can be tapped.
// Callers run it after changing the record, as the buttons aren't bound to the table.
void TAufgabenDetailFr::ShowDetails()
{
    const bool has = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse;
    auto text = [this, has](const char *field) {
        return has ? vtData.FieldByName(QLatin1String(field)).AsString() : QString();
    };
    // The arrow marks items that open something, so it is left out in Normal, where they are
    // disabled.
    const QString more
            = GetCurrentMode() != TCurrentMode::Normal ? QStringLiteral("  ›") : QString();
    itemPrioritaet->setText(text("prioritaet_bez") + more);
    itemErledigt->setText(text("erledigt_bez") + more);
    itemKategorie->setText(text("kategorie_bez") + more);
    itemStatus->setText(text("status_bez") + more);
    itemBearbeiter->setText(text("personalsname") + more);
    // The attached documents take taps only where a screen for them exists.
    // In Normal the photo upload of a saved task, while editing the task's own attachment.
    itemDokumente->setEnabled(GetCurrentMode() == TCurrentMode::Normal
                                      ? FAufgabeNr && ScreenEntries::Offered(kUploadFotosFrame)
                                      : TScreenRegistry::Instance().IsRegistered(
                                              QStringLiteral("TAufgabenUploadFr")));
    const QString datei = text("dateiname");
    itemDokumente->setText(datei.isEmpty() && text("dateibez").isEmpty()
                                   ? QStringLiteral("›")
                                   : datei + QStringLiteral(", ") + text("dateibez"));
}

void TAufgabenDetailFr::DoModeChanged()
{
    const TCurrentMode mode = GetCurrentMode();
    btnNew->hide();
    // Cancel stays visible in Normal too, because DoCancelClick uses it there to delete the task.
    btnCancel->show();
    const bool has = vtData.RecordCount() > 0 || vtData.State() != TableState::Browse;
    // A shown task changes only through Edit: its items take taps only while editing.
    for (QPushButton *item :
         {itemPrioritaet, itemErledigt, itemKategorie, itemStatus, itemBearbeiter})
        item->setEnabled(mode != TCurrentMode::Normal);
    for (TDateItem *item : {&fBeginn, &fFaellig, &fErinnerung}) {
        item->item->setEnabled(mode != TCurrentMode::Normal);
        item->time->setReadOnly(mode == TCurrentMode::Normal);
        // While editing, all three dates are visible so that a missing one can be added; in Normal
        // only those with a value are.
        item->rect->setVisible(mode != TCurrentMode::Normal
                               || (has && !vtData.FieldByName(item->field).IsNull()));
    }
    ShowDetails();
}

// ---- choices and assignees ------------------------------------------------------------------

void TAufgabenDetailFr::ShowChoice(int page)
{
    // A shown task changes only through Edit: its choices then are the ones saved.
    if (GetCurrentMode() == TCurrentMode::Normal || page < 1 || page >= tcAufgabe->count())
        return;
    tcAufgabe->setCurrentIndex(page);
}

void TAufgabenDetailFr::ChoicePicked(TCustomSelFr *list, int index)
{
    if (index < 0 || index >= list->ItemsCount() || GetCurrentMode() == TCurrentMode::Normal)
        return;
    // The position in the list is not the stored value: a category at position 0 with number 7 has
    // to be saved as 7.
    const int tag = list->GetAllIntValues().value(index);
    const QString text = list->TextByVal(tag);
    const char *field = list == csPrioritaet  ? "prioritaet"
                        : list == csErledigt  ? "erledigt"
                        : list == csKategorie ? "kategorie"
                                              : "status";
    // Number and text are written together, since ShowDetails prints the text while CheckRequired
    // tests the number.
    WriteField(QLatin1String(field), tag);
    WriteField(QLatin1String(field) + QStringLiteral("_bez"), text);
    tcAufgabe->setCurrentWidget(tiMain);
    ShowDetails();
}

void TAufgabenDetailFr::BearbeiterClick()
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    QPointer<TAufgabenDetailFr> self(this);
    Host().Open<ISearchScreen>(kPersonalSucheScreen, [self](ISearchScreen &screen) {
        // The entry is opened through the general search interface, and the selection event exists
        // only on the personnel one. The guarded pointer covers a selection made after this screen
        // has gone.
        if (auto *search = dynamic_cast<IPersonalSucheScreen *>(&screen))
            search->SetOnSelectedEvent([self](const TPersonalData &data) {
                if (!self)
                    return;
                // Without a full name, one is put together from first and last name; trimming
                // removes the blank left over when either is empty.
                const QString name
                        = data.komplettname.isEmpty()
                                  ? QString(data.vorname + QLatin1Char(' ') + data.name).trimmed()
                                  : data.komplettname;
                self->AddAssignee(data.nr, name);
            });
        screen.InitSearch(QString(), false);
    });
}

void TAufgabenDetailFr::AddAssignee(int vnr, const QString &name)
{
    // Tested again here because the selection comes back later than the click, when the mode may
    // have changed.
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    // Numbers and names are two comma-separated lists that belong together by position. With "4"
    // and "A" stored, adding 9 and "B" gives "4,9" and "A,B", so both have to be extended in the
    // same order.
    const QString personals = vtData.FieldByName(QStringLiteral("personals")).AsString();
    const QString names = vtData.FieldByName(QStringLiteral("personalsname")).AsString();
    // The same person may be added twice; the list is the user's to keep tidy.
    WriteField(QStringLiteral("personals"),
               personals.isEmpty() ? QString::number(vnr)
                                   : personals + QLatin1Char(',') + QString::number(vnr));
    WriteField(QStringLiteral("personalsname"),
               names.isEmpty() ? name : names + QLatin1Char(',') + name);
    ShowDetails();
}

void TAufgabenDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    // From a choice page, back leads to the task without choosing anything. On the main page the
    // click is reported as not handled and left to the caller.
    if (tcAufgabe->currentWidget() != tiMain) {
        tcAufgabe->setCurrentWidget(tiMain);
        handled = true;
        return;
    }
    handled = false;
}

// ---- dates -----------------------------------------------------------------------------------

void TAufgabenDetailFr::BeginDateChanged()
{
    // Init and Loaded set the editors too, and those changes must not move the due date.
    if (FIsIniting)
        return;
    if (fBeginn.date->date() > Now().date())
        fBeginn.time->setTime(QTime(0, 0));
    // The due date follows the begin; its own handler writes it when it actually changes.
    fFaellig.date->setDate(fBeginn.date->date());
    // The due date is always reset to midnight here, even if a time had been entered for it
    // before.
    fFaellig.time->setTime(QTime(0, 0));
    // Written explicitly at the end, because the time editor sends no signal if it was already at
    // 00:00. The begin is then stored with its final date and time.
    WriteDate(fBeginn);
}

void TAufgabenDetailFr::BeginTimeChanged()
{
    if (FIsIniting)
        return;
    // A change of the time alone leaves the due date as it is.
    WriteDate(fBeginn);
}

void TAufgabenDetailFr::WriteDate(const TDateItem &item)
{
    if (FIsIniting || GetCurrentMode() == TCurrentMode::Normal)
        return;
    // Seconds are dropped, as the editors show hours and minutes only: a begin preset to 14:30:45
    // is stored as 14:30:00.
    WriteField(item.field,
               DayNumber::FromDate(item.date->date(),
                                   QTime(item.time->time().hour(), item.time->time().minute())));
}

void TAufgabenDetailFr::DateItemTapped(TDateItem &item)
{
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    // Only the first tap switches the date on and takes its value over; later taps just move the
    // focus. The begin goes through BeginDateChanged and not WriteDate, so that the due date
    // follows it here as well.
    if (!item.rect->isEnabled()) {
        item.rect->setEnabled(true);
        // The shown value becomes the record's; the reminder waits for a change of its own.
        if (&item == &fBeginn)
            BeginDateChanged();
        else if (&item == &fFaellig)
            WriteDate(fFaellig);
    }
    item.date->setFocus();
}

// ---- attached document ---------------------------------------------------------------------

void TAufgabenDetailFr::DokumenteClick()
{
    if (GetCurrentMode() != TCurrentMode::Normal) {
        // The picture of a new task is kept and travels with it; a saved task's goes up at once.
        const std::optional<int> nr = FAufgabeNr;
        const QPointer<TAufgabenDetailFr> self(this);
        // The opened frame is remembered, so that PictureChosen can close it and not some other
        // screen.
        fUploadScreen = Host().OpenFrame(
                QStringLiteral("TAufgabenUploadFr"), [nr, self](TServicesFr *frame) {
                    auto *upload = qobject_cast<TUploadEingebundeneDokuFr *>(frame);
                    if (!upload)
                        return;
                    upload->SetOnImgSelected([self](int katnr, const QString &dateiname,
                                                    const QString &bezeichnung,
                                                    const QImage &picture) {
                        if (self)
                            self->PictureChosen(katnr, dateiname, bezeichnung, picture);
                    });
                    // The selection handler is in place before Init starts the screen. For a new
                    // task nr is empty.
                    upload->Init(nr);
                });
        return;
    }
    // The same condition as in ShowDetails, tested again before the number is dereferenced.
    if (!FAufgabeNr || !ScreenEntries::Offered(kUploadFotosFrame))
        return;
    const int nr = *FAufgabeNr;
    Host().Open<IUploadFotosFrame>(kUploadFotosFrame, [nr](IUploadFotosFrame &upload) {
        upload.Init(nr, TModullTyp::mtAufgabe);
    });
}

void TAufgabenDetailFr::PictureChosen(int katnr, const QString &dateiname,
                                      const QString &bezeichnung, const QImage &picture)
{
    // The picture may be chosen long after the screen was opened; outside of editing it is not
    // accepted.
    if (GetCurrentMode() == TCurrentMode::Normal)
        return;
    WriteField(QStringLiteral("katnr"), katnr);
    WriteField(QStringLiteral("dateiname"), dateiname);
    WriteField(QStringLiteral("dateibez"), bezeichnung);
    // The picture is encoded as JPEG in memory and kept as Base64 text under "data". It isn't sent
    // here but with the next apply, and choosing again before that replaces it.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    FImgJSONObj = QJsonObject{{QStringLiteral("data"), QString::fromLatin1(jpeg.toBase64())}};
    // CloseFree acts on the host's current frame, so it is called only if that still is the upload
    // screen opened from here.
    if (fUploadScreen && Host().CurrentFrame() == fUploadScreen.data())
        Host().CloseFree();
    ShowDetails();
}

// ---- saving and deleting -------------------------------------------------------------------

void TAufgabenDetailFr::CommitEditors()
{
    // Unchanged texts are skipped. The null test makes an editor left empty write an empty string,
    // so the field doesn't remain null.
    const auto commit = [this](const char *field, const QString &text) {
        if (vtData.FieldByName(QLatin1String(field)).AsString() != text
            || vtData.FieldByName(QLatin1String(field)).IsNull())
            WriteField(QLatin1String(field), text);
    };
    commit("bez", edBez->text());
    commit("info", memoInfo->toPlainText());
    commit("loesung", memoLoesung->toPlainText());
}

bool TAufgabenDetailFr::CheckRequired()
{
    static const std::pair<const char *, const char *> kRequired[]
            = {{"prioritaet", "Priorität kann nicht leer sein!"},
               {"erledigt", "Erledigt kann nicht leer sein!"},
               {"kategorie", "Kategorie kann nicht leer sein!"},
               {"status", "Status kann nicht leer sein!"}};
    // Stops at the first missing value, so the user sees one message at a time, in the order of
    // the list.
    for (const auto &[field, message] : kRequired)
        if (vtData.FieldByName(QLatin1String(field)).IsNull()) {
            Questions().ShowMessage(QString::fromUtf8(message), QStringLiteral("Info"));
            // The record is opened again, as WriteField leaves it in Insert and Editing, so that
            // the user can go on.
            vtData.Edit();
            return false;
        }
    return true;
}

void TAufgabenDetailFr::DoApplyClick()
{
    // Read before the inherited apply runs, so that the choice between creating and editing below
    // doesn't depend on what that does to the mode.
    const TCurrentMode mode = GetCurrentMode();
    // One save at a time: a second tap while the server stores the first would create the
    // task twice.
    if (Busy() || mode == TCurrentMode::Normal)
        return;
    // Has to come before the inherited apply, otherwise subject and memos would be missing from
    // the record that is checked and sent.
    CommitEditors();
    TCRUDFr::DoApplyClick();
    vtData.First();
    if (!CheckRequired())
        return;
    // One task is sent per save, and the handlers below assume a single number in return.
    VASSERT_MSG(vtData.RecordCount() == 1,
                QStringLiteral("Aufgabe: 1 <> %1").arg(vtData.RecordCount()));
    tcAufgabe->setCurrentWidget(tiMain);
    fSaveRunning = true;
    btnApply->setEnabled(false);
    // The request works on a copy of its own, shared with the lambda, so it never touches vtData,
    // which belongs to the GUI.
    auto sent = std::make_shared<MemTable>(QStringLiteral("vtData"));
    CopyStructureAndRecordsToVirtualTable(vtData, *sent);
    // Without a new picture this is an empty JSON object, "{}".
    const TJsonText json(QJsonDocument(FImgJSONObj).toJson(QJsonDocument::Compact));
    if (mode == TCurrentMode::Insert) {
        // At most one of the four links has a value, as SetRecord clears the others; the rest go
        // to the server as null.
        const std::array<QVariant, 4> links{Nullable(FKundNr), Nullable(FRechNr), Nullable(FRepNr),
                                            Nullable(FProjektNr)};
        Call<TAufgabeNr>(
                [sent, links, json](int) {
                    // Created inside the request because their addresses are passed on; they live
                    // until the server call has returned.
                    const TNullableInteger kundnr(links[0]), rechnr(links[1]), repnr(links[2]),
                            projektnr(links[3]);
                    auto r = std::make_unique<TAufgabeNr>();
                    r->value = Aufgaben()->AufgabenAnlagenDS(sent.get(), &kundnr, &rechnr, &repnr,
                                                             &projektnr, json);
                    return r;
                },
                [this](TAufgabeNr *r) {
                    // From here on the task counts as existing: ApplyPreselection leaves it alone
                    // and Load and Delete have a number to work with. It is set on success only,
                    // so a failed creation can be repeated as one.
                    FAufgabeNr = r->value;
                    SaveDone();
                },
                [this](const Exception &e) { SaveFailed(e); }, QStringLiteral("AufgabenAnlagenDS"));
        return;
    }
    const int nr = FAufgabeNr.value_or(0);
    Call<TAufgabeNr>(
            [nr, sent, json](int) {
                Aufgaben()->AufgabenEditierenDS(nr, sent.get(), json);
                // The empty result merely signals success, since the number is already known.
                return std::make_unique<TAufgabeNr>();
            },
            [this](TAufgabeNr *) { SaveDone(); }, [this](const Exception &e) { SaveFailed(e); },
            QStringLiteral("AufgabenEditierenDS"));
}

void TAufgabenDetailFr::SaveDone()
{
    fSaveRunning = false;
    btnApply->setEnabled(true);
    // The picture is stored with the task now; a later save must not store it again.
    FImgJSONObj = QJsonObject();
    if (vtOriginalData.Active())
        vtOriginalData.EmptyTable();
    vtData.First();
    // The saved record becomes the new reference state, copied after the old one has been emptied.
    CopyStructureAndRecordsToVirtualTable(vtData, vtOriginalData);
    if (FOnSaved) {
        // The opener takes over, and may close this screen in the handler.
        TOnAufgabeSaved handler = FOnSaved;
        // Called through a local copy, because FOnSaved disappears with the screen if the handler
        // closes it. For the same reason nothing of this object is used afterwards.
        handler(FAufgabeNr.value_or(0));
        return;
    }
    // Reached only without a handler; the screen then stays open and shows the saved task.
    SetCurrentMode(TCurrentMode::Normal);
}

// Neither mode nor task number is changed here, so the next apply takes the same path, creating or
// editing, as the failed one.
void TAufgabenDetailFr::SaveFailed(const Exception &e)
{
    fSaveRunning = false;
    btnApply->setEnabled(true);
    ExceptionHandling(e);
    // The input stays as entered, ready to be mended and applied again.
    vtData.First();
    vtData.Edit();
}

// The button has two meanings: during Insert or Editing it discards the input, in Normal it
// deletes the task after a confirmation.
void TAufgabenDetailFr::DoCancelClick()
{
    if (Busy())
        return;
    if (GetCurrentMode() != TCurrentMode::Normal) {
        // Noted before the inherited cancel, which may change the mode.
        const bool inserting = GetCurrentMode() == TCurrentMode::Insert;
        TCRUDFr::DoCancelClick();
        tcAufgabe->setCurrentWidget(tiMain);
        // An edited task is fetched from the server again, which also resets the editors that
        // CommitEditors hasn't read. A discarded new task has nothing to load.
        if (!inserting && FAufgabeNr)
            Load();
        return;
    }
    if (!FAufgabeNr)
        return;
    // The answer to the question comes later, when the screen may already be closed.
    QPointer<TAufgabenDetailFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Wirklich löschen?"), [self] {
        if (self)
            self->Delete();
    });
}

void TAufgabenDetailFr::Delete()
{
    // A second yes while the first delete runs sends nothing.
    if (Busy() || !FAufgabeNr)
        return;
    // Set before the request and cleared in both outcomes, so that a failed delete can be tried
    // again.
    fDeleteRunning = true;
    const int nr = *FAufgabeNr;
    Call<TAufgabeNr>(
            [nr](int) {
                Aufgaben()->DeleteAufgabe(nr);
                auto r = std::make_unique<TAufgabeNr>();
                r->value = nr;
                return r;
            },
            [this](TAufgabeNr *r) {
                fDeleteRunning = false;
                // The handler for saving is told about a delete as well, with the number of the
                // deleted task. It is copied first for the case that it closes this screen.
                if (FOnSaved) {
                    TOnAufgabeSaved handler = FOnSaved;
                    handler(r->value);
                    return;
                }
                CloseScreen();
            },
            [this](const Exception &e) {
                fDeleteRunning = false;
                ExceptionHandling(e);
            },
            QStringLiteral("DeleteAufgabe"));
}

// Adds to the inherited handling of the on-screen keyboard for the two memos, which are tall and
// sit far down in the list. For other fields no scroll area is looked up, and the inherited part
// does the work alone.
void TAufgabenDetailFr::OnVKOn(QObject *Sender, bool KeyboardVisible, const QRect &Bounds)
{
    QWidget *form = NewLoginF ? NewLoginF->Form() : nullptr;
    QWidget *focused = form ? form->focusWidget() : nullptr;
    QTextEdit *memo = nullptr;
    // The focus may lie on the memo itself or on a widget inside it, so both are accepted.
    for (QTextEdit *m : {memoInfo, memoLoesung})
        if (focused && (focused == m || m->isAncestorOf(focused)))
            memo = m;
    QScrollArea *scroll = nullptr;
    // Climbs from the memo's parent to the enclosing scroll area; without a focused memo the loop
    // doesn't start and scroll stays null.
    for (QWidget *w = memo ? memo->parentWidget() : nullptr; w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea *>(w);
    // A memo further down than the screen is first brought into view, so that the general lift
    // sees the keyboard cover it.
    if (scroll)
        scroll->ensureWidgetVisible(memo);
    TCRUDFr::OnVKOn(Sender, KeyboardVisible, Bounds);
    if (!scroll)
        return;
    // The general lift made room below the content; once the list has laid that room out, it
    // moves up until the memo's bottom meets the keyboard's top.
    const int keyboardTop = form->mapFromGlobal(Bounds.topLeft()).y();
    // The timer fires after this method has returned, so the widgets are held by guarded pointers
    // and tested before use.
    QPointer<QScrollArea> area(scroll);
    QPointer<QTextEdit> shown(memo);
    QPointer<QWidget> main(form);
    QTimer::singleShot(0, this, [area, shown, main, keyboardTop] {
        if (!area || !shown || !main)
            return;
        // Measured in the form's coordinates, like keyboardTop. With the memo's bottom at 620 and
        // the keyboard's top at 500 the list moves up by 120; a memo that already ends above the
        // keyboard stays put.
        const int memoBottom = shown->mapTo(main, QPoint(0, shown->height())).y();
        if (memoBottom > keyboardTop) {
            QScrollBar *bar = area->verticalScrollBar();
            // The scroll bar limits the value to its range, so the full distance is reached only
            // if the extra room has been laid out by now.
            bar->setValue(bar->value() + memoBottom - keyboardTop);
        }
    });
}
