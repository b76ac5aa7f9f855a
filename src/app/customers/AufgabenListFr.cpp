/*
 * Shows the tasks of one record and opens a task from the list or a new one. Init stores the
 * record's number and kind, and Reload asks LoadData for the rows and turns each into a list item.
 * A tap or the New button goes through OpenRecord, whose save event comes back to AufgabeSaved,
 * which closes the record and then tells the owner or reloads. The counter fseq ties every answer
 * to its request.
 */
#include "app/customers/AufgabenListFr.h"

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "api/ProjekteMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/customers/KundEreignisseFr.h"
#include "framework/DayNumber.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/ListViewUtils.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTaskItemHeight = 72;

// Each item stacks three lines: the text from 4 to 28, Detail from 28 to 48 and Detail2 from 48 to
// 68, which leaves 4 free below in the height of 72. A change to one line's height has to move the
// offsets after it.
TMListView *NewTaskList(QWidget *owner)
{
    auto *list = new TMListView(owner);
    list->setObjectName(QStringLiteral("ListView1"));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    auto look = std::make_unique<TListItemAppearance>();
    look->SetItemHeight(kTaskItemHeight);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.offset = QPointF(10, 4);
    text.height = 24;
    text.width = -10;
    look->Add(text);
    const auto detail = [](const char *name, float top) {
        TListItemObject o;
        o.name = QLatin1String(name);
        o.isDetailText = true;
        o.offset = QPointF(10, top);
        o.height = 20;
        o.width = -10;
        o.fontSize = 10;
        return o;
    };
    look->Add(detail("Detail", 28));
    look->Add(detail("Detail2", 48));
    // The list takes the appearance over here, so every line must have been added to it before.
    list->SetItemAppearance(std::move(look));
    return list;
}

// Builds the second line of an item. A task without a due date shows its status alone, with no
// comma or label left over.
QString DetailOf(MemTable &rows)
{
    const QString status = rows.FieldByName(QStringLiteral("status")).AsString();
    const MemField &due = rows.FieldByName(QStringLiteral("faelligkeit"));
    if (due.IsNull())
        return status;
    return status + QStringLiteral(", Fällig am ")
           + DayNumber::ToDateTime(due.AsDateTime())
                     .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

// Being static and given number and kind as values, it can run inside Reload's call without
// touching the frame.
std::unique_ptr<MemTable> TAufgabenListFr::LoadData(int anr, TAufgabeTyp atype)
{
    switch (atype) {
    // Customers' tasks come in pages, unlike the other kinds. Only page 1 is asked for and the
    // answer in "more" is dropped, so the list ends after kEreignisPage tasks.
    case TAufgabeTyp::atKunde: {
        bool more = false;
        return ClientModule2->GetKundeMethodsDMClient()->AufgabenList(anr, kEreignisPage, 1, more);
    }
    case TAufgabeTyp::atBeleg:
        return ClientModule2->GetVerkaufMethodsDMClient()->AufgabenList(anr);
    case TAufgabeTyp::atWerkstatt:
        return ClientModule2->GetWerkstattMethodsDMClient()->AufgabenList(anr);
    case TAufgabeTyp::atProjekt:
        return ClientModule2->GetProjekteMethodsDMClient()->AufgabenList(anr);
    }
    // A kind without a case above yields no table.
    return nullptr;
}

TAufgabenListFr::TAufgabenListFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("AufgabenListFr"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(8, 2, 8, 2);
    // The stretch comes before the button and so pushes it to the right edge.
    bar->addStretch(1);
    auto *btnNew = new QPushButton(QStringLiteral("Neu"), ToolBar1);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setMinimumHeight(Style::Metrics().touchTarget);
    bar->addWidget(btnNew);
    ScreenEntries::Bind(btnNew, kAufgabenDetailScreen);
    connect(btnNew, &QPushButton::clicked, this, &TAufgabenListFr::btnNewClick);
    v->addWidget(ToolBar1);
    ListView1 = NewTaskList(this);
    v->addWidget(ListView1, 1);
    connect(ListView1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ListView1ItemClick(index.row()); });
}

void TAufgabenListFr::Init(int anr, TAufgabeTyp atype)
{
    FNr = anr;
    FType = atype;
    Reload();
}

void TAufgabenListFr::Reload()
{
    // Example: two quick reloads take the numbers 1 and 2. When answer 1 arrives, fseq is already
    // 2 and its rows are dropped, whichever answer comes first.
    const int seq = ++fseq;
    // Cleared at once, so that the tasks of the previous record can't be tapped while the new ones
    // load.
    ListView1->ClearItems();
    const int nr = FNr;
    const TAufgabeTyp type = FType;
    Call<MemTable>([nr, type](int) { return LoadData(nr, type); },
                   [this, seq](MemTable *rows) {
                       // A load asked for after this one fills the list: its rows only.
                       if (seq != fseq)
                           return;
                       // Cleared a second time because AppendTask may have added an item while the
                       // load was running; its task would otherwise appear twice.
                       ListView1->ClearItems();
                       ListView1->BeginUpdate();
                       rows->First();
                       while (!rows->Eof()) {
                           const int index = ListViewUtils::AddItem(
                                   ListView1, rows->FieldByName(QStringLiteral("bez")).AsString(),
                                   DetailOf(*rows));
                           ListView1->SetItemData(
                                   index, QStringLiteral("Detail2"),
                                   rows->FieldByName(QStringLiteral("bearbeiter")).AsString());
                           // The number is kept with the item under "nr", where ListView1ItemClick
                           // and TaskNrs look for it.
                           ListView1->SetItemData(
                                   index, QStringLiteral("nr"),
                                   rows->FieldByName(QStringLiteral("aufgabenr")).AsInteger());
                           rows->Next();
                       }
                       ListView1->EndUpdate();
                   },
                   QStringLiteral("AufgabenList"));
}

void TAufgabenListFr::ListView1ItemClick(int index)
{
    if (index < 0 || index >= ListView1->ItemCount())
        return;
    const int nr = ListView1->ItemData(index, QStringLiteral("nr")).toInt();
    // A set handler replaces the opening of the record: the task's number goes to the owner and
    // nothing else happens.
    if (fOnSelectedItem) {
        fOnSelectedItem(nr);
        return;
    }
    const int anr = FNr;
    const TAufgabeTyp type = FType;
    OpenRecord([nr, anr, type](IAufgabenDetailScreen &record) { record.Init(nr, anr, type); },
               false);
}

// Calls the record's Init with two arguments, without a task number; ListView1ItemClick uses the
// one with three for an existing task.
void TAufgabenListFr::btnNewClick()
{
    const int anr = FNr;
    const TAufgabeTyp type = FType;
    OpenRecord([anr, type](IAufgabenDetailScreen &record) { record.Init(anr, type); }, true);
}

void TAufgabenListFr::OpenRecord(const std::function<void(IAufgabenDetailScreen &)> &init,
                                 bool creating)
{
    if (!ScreenEntries::Offered(kAufgabenDetailScreen))
        return;
    // The save handler may outlive this list, so it holds a guarded pointer and does nothing once
    // the list is gone.
    QPointer<TAufgabenListFr> self(this);
    fRecord = Host().Open<IAufgabenDetailScreen>(
            kAufgabenDetailScreen, [self, init, creating](IAufgabenDetailScreen &record) {
                // The event reports only a task number, so whether the record was opened for a new
                // task is captured here. The handler is set before init runs, so it is in place
                // from the start.
                record.SetOnAufgabeSaved([self, creating](int aufgabenr) {
                    if (self)
                        self->AufgabeSaved(aufgabenr, creating);
                });
                init(record);
            });
}

void TAufgabenListFr::AufgabeSaved(int aufgabenr, bool created)
{
    // CloseFree is not told which frame to close, so it is called only while the task record is
    // the current one. Otherwise another screen could be closed in its place.
    if (fRecord && Host().CurrentFrame() == fRecord.data())
        Host().CloseFree();
    // Only a task made here is new to the owner; a task saved or deleted there is shown as the
    // server now has it.
    if (created && OnCreated) {
        OnCreated(aufgabenr);
        return;
    }
    Reload();
}

// The item shows just the number until the next Reload replaces it with the server's row, but it
// can be tapped and counted by TaskNrs like any other.
void TAufgabenListFr::AppendTask(int aufgabenr)
{
    const int index = ListViewUtils::AddItem(ListView1, QString::number(aufgabenr), QString());
    ListView1->SetItemData(index, QStringLiteral("nr"), aufgabenr);
}

QList<int> TAufgabenListFr::TaskNrs() const
{
    QList<int> nrs;
    for (int i = 0; i < ListView1->ItemCount(); ++i)
        if (!ListView1->IsSpecialLastItem(i))
            nrs.append(ListView1->ItemData(i, QStringLiteral("nr")).toInt());
    return nrs;
}

TKundAufgabenFr::TKundAufgabenFr(QWidget *owner)
    : TAufgabenListFr(owner)
{
    // Replaces the object name that the base constructor has already set.
    setObjectName(QStringLiteral("KundAufgabenFr"));
}

TInvoiceAufgabenFr::TInvoiceAufgabenFr(QWidget *owner)
    : TAufgabenListFr(owner)
{
    setObjectName(QStringLiteral("InvoiceAufgabenFr"));
}
