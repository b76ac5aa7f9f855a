// The project record's appointments page, its new sales documents and its attachments.

#include "app/customers/ProjektDetailFr.h"

#include "api/ClientModule2.h"
#include "api/ProjekteMethodsDMClient.h"
#include "app/customers/ProjektImageListFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "framework/DayNumber.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Both sizes are used twice, for the popover's fixed size and for its place in ShowBelegart, so
// the clamping there holds only while the two uses share these values.
constexpr int kBelegartWidth = 300;
constexpr int kBelegartHeight = 300;
constexpr int kAnlagenImageSize = 200;

// AddTermin brings back no data, so this empty type stands in as the result that Call hands to its
// completion callback.
struct TProjektTerminDone
{
};

// One appointment of the page: its title, then the day it begins and who attends.
QString TerminText(MemTable &rows)
{
    // A null begin gives an empty day instead of a converted date. With title "Aufmass", 3 May
    // 2024 and "Meier" the entry reads "Aufmass", then "03.05.2024, Meier" on the second line;
    // without a begin the second line is ", Meier".
    const MemField &beginn = rows.FieldByName(QStringLiteral("beginn"));
    const QString day = beginn.IsNull() ? QString()
                                        : DayNumber::ToDate(beginn.AsDateTime())
                                                  .toString(QStringLiteral("dd.MM.yyyy"));
    return rows.FieldByName(QStringLiteral("bezeichnung")).AsString() + QLatin1Char('\n') + day
           + QStringLiteral(", ") + rows.FieldByName(QStringLiteral("personal")).AsString();
}

} // namespace

// Builds the appointments page and, beside it, the hidden popover for choosing a document type.
// Only the empty shell of the popover is made here; ShowBelegart puts the picker into it on first
// use.
void TProjektDetailFr::BuildTermine()
{
    tiTermine = new QWidget(tcMain);
    tiTermine->setObjectName(QStringLiteral("tiTermine"));
    auto *v = new QVBoxLayout(tiTermine);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(tiTermine);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 2, 8, 2);
    chkMeine = new QCheckBox(QStringLiteral("Meine"), bar);
    chkMeine->setObjectName(QStringLiteral("chkMeine"));
    chkMeine->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(chkMeine);
    h->addStretch(1);
    auto *add = new QPushButton(QStringLiteral("Neuer Termin"), bar);
    add->setObjectName(QStringLiteral("btnNeuerTermin"));
    add->setMinimumHeight(Style::Metrics().touchTarget);
    h->addWidget(add);
    ScreenEntries::Bind(add, kTerminDetailScreen);
    v->addWidget(bar);
    lvTermine = new QListWidget(tiTermine);
    lvTermine->setObjectName(QStringLiteral("lvTermine"));
    lvTermine->setWordWrap(true);
    lvTermine->setAlternatingRowColors(true);
    v->addWidget(lvTermine, 1);
    tcMain->addWidget(tiTermine);
    // LoadTermine reads the check state itself, so the toggled value need not be passed on.
    connect(chkMeine, &QCheckBox::toggled, this, [this] { LoadTermine(); });
    connect(add, &QPushButton::clicked, this, &TProjektDetailFr::NewTermin);
    // The user role of an entry holds the appointment number. LoadTermine and TerminCreated both
    // set it, and an entry without it would give 0, which OpenTermin ignores.
    connect(lvTermine, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *entry) { OpenTermin(entry->data(Qt::UserRole).toInt()); });

    // The parent is the record and not tcMain, so the popover can lie over the pages and is
    // positioned in the record's own coordinates.
    auto *popover = new QFrame(this);
    popover->setObjectName(QStringLiteral("mvBelegart"));
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setAutoFillBackground(true);
    popover->setFixedSize(kBelegartWidth, kBelegartHeight);
    auto *pv = new QVBoxLayout(popover);
    pv->setContentsMargins(1, 1, 1, 1);
    popover->hide();
    mvBelegart = popover;
}

// ---- appointments ------------------------------------------------------------------------------

void TProjektDetailFr::LoadTermine()
{
    // Emptied before the call goes out, so rows of an earlier project or filter do not stand there
    // while the answer is awaited.
    lvTermine->clear();
    // Counted up before the check on FNr, so that a load without a project number also invalidates
    // one still running. If load 4 is under way and the record becomes a new one, this makes it 5
    // and the answer to 4 is dropped.
    const int seq = ++fTerminSeq;
    if (FNr <= 0)
        return;
    // The number and the filter are copied here, so the work function reads neither members nor
    // widgets and keeps to the values the load started with.
    const int nr = FNr;
    const bool meine = chkMeine->isChecked();
    Call<MemTable>(
            [nr, meine](int) {
                return ClientModule2->GetProjekteMethodsDMClient()->TerminList(nr, meine);
            },
            [this, seq](MemTable *rows) {
                // A later load (or "Meine" changed meanwhile) fills the list instead.
                if (seq != fTerminSeq || !rows)
                    return;
                // Emptied a second time, so that an entry added since the load began does not
                // remain beside the fetched rows.
                lvTermine->clear();
                // Two lines a row, at least a finger high.
                const int rowHeight = qMax(Style::Metrics().touchTarget,
                                           2 * lvTermine->fontMetrics().lineSpacing() + 16);
                rows->First();
                while (!rows->Eof()) {
                    // Passing the list to the constructor appends the entry and gives the list
                    // ownership of it.
                    auto *entry = new QListWidgetItem(TerminText(*rows), lvTermine);
                    entry->setSizeHint(QSize(0, rowHeight));
                    entry->setData(Qt::UserRole,
                                   rows->FieldByName(QStringLiteral("nr")).AsInteger());
                    rows->Next();
                }
            },
            QStringLiteral("TerminList"));
}

// Opens the appointment screen for a new entry. The result comes back through TerminCreated, which
// also closes the screen.
void TProjektDetailFr::NewTermin()
{
    if (!ScreenEntries::Offered(kTerminDetailScreen))
        return;
    // The callback is kept by another screen and may run after this record is gone; the QPointer
    // is then null and the call does nothing.
    QPointer<TProjektDetailFr> self(this);
    // The screen is remembered in fTermin so that TerminCreated can tell whether it is still the
    // one on top.
    fTermin = Host().Open<ITerminDetailScreen>(kTerminDetailScreen, [self](ITerminDetailScreen &t) {
        t.SetOnTerminCreated([self](int terminnr) {
            if (self)
                self->TerminCreated(terminnr);
        });
        t.Init();
    });
}

// Same route as NewTermin, but Init gets the number of an existing appointment, so zero and
// negative numbers are turned away first.
void TProjektDetailFr::OpenTermin(int terminnr)
{
    if (terminnr <= 0 || !ScreenEntries::Offered(kTerminDetailScreen))
        return;
    QPointer<TProjektDetailFr> self(this);
    fTermin = Host().Open<ITerminDetailScreen>(kTerminDetailScreen,
                                               [self, terminnr](ITerminDetailScreen &t) {
                                                   t.SetOnTerminCreated([self](int created) {
                                                       if (self)
                                                           self->TerminCreated(created);
                                                   });
                                                   t.Init(terminnr);
                                               });
}

// Takes the number reported by the appointment screen and links it to the project: at once on the
// server if the project is saved, otherwise only in fTermine and the list.
void TProjektDetailFr::TerminCreated(int terminnr)
{
    // CloseFree is told no frame, so it is called only while the appointment screen is the current
    // one; otherwise another screen could be closed instead.
    if (fTermin && Host().CurrentFrame() == fTermin.data())
        Host().CloseFree();
    // A number already in fTermine is not linked again: reporting 17 twice on an unsaved project
    // leaves one entry.
    if (terminnr <= 0 || fTermine.contains(terminnr))
        return;
    if (FNr <= 0) {
        // Not saved yet: the appointment goes to the server with the project's create.
        fTermine.append(terminnr);
        // Title, day and attendees have not been fetched at this point, so the entry shows the
        // bare number. It carries the same user role as a loaded row, so a tap opens it too.
        auto *entry = new QListWidgetItem(QString::number(terminnr), lvTermine);
        entry->setData(Qt::UserRole, terminnr);
        return;
    }
    const int nr = FNr;
    Call<TProjektTerminDone>(
            [nr, terminnr](int) {
                ClientModule2->GetProjekteMethodsDMClient()->AddTermin(nr, terminnr);
                return std::make_unique<TProjektTerminDone>();
            },
            [this, terminnr](TProjektTerminDone *) {
                // Tested again because two reports of the same number can both pass the first test
                // while a call is still running.
                if (!fTermine.contains(terminnr))
                    fTermine.append(terminnr);
                // The reload brings in the new appointment with its full text and respects the
                // "Meine" filter.
                LoadTermine();
            },
            QStringLiteral("AddTermin"));
}

// ---- new sales document ------------------------------------------------------------------------

bool TProjektDetailFr::BelegOffered() const
{
    // Both screens are needed: the picker supplies the type and the invoice screen then makes the
    // document.
    return ScreenEntries::Offered(kInvoiceScreen) && ScreenEntries::Offered(kBelegartSelScreen);
}

void TProjektDetailFr::ShowBelegart()
{
    if (FNr <= 0 || !BelegOffered())
        return;
    // An empty layout means the picker has not been created yet; later calls show the same one
    // again.
    if (mvBelegart->layout()->count() == 0) {
        TServicesFr *frame = nullptr;
        IBelegartSel *picker = CreateRegisteredFrame(kBelegartSelScreen, mvBelegart, frame);
        // Nothing has been added to the layout at this point, so the next call tries again.
        if (!picker)
            return;
        mvBelegart->layout()->addWidget(frame);
        // The picker's frame sits inside the popover, a child of this record, so it goes away with
        // the record and a plain this is enough here.
        picker->SetOnSelectedItem(
                [this](TVerkaufTyp typ, const QString &caption) { BelegartChosen(typ, caption); });
        picker->Init();
    }
    // Above the button, inside the record.
    const QPoint at = btnNeuerBeleg->isVisible() ? btnNeuerBeleg->mapTo(this, QPoint(0, 0))
                                                 : QPoint(0, height());
    // Keeps the popover within the left, right and top edges. In a record 800 wide, a button at
    // (650, 500) puts it at (500, 200), and a button at y 120 puts it at y 0. The inner qMax keeps
    // the upper bound from falling below 0 in a record narrower than the popover.
    mvBelegart->move(qBound(0, at.x(), qMax(0, width() - kBelegartWidth)),
                     qMax(0, at.y() - kBelegartHeight));
    // Brings it in front of sibling widgets that would otherwise cover it.
    mvBelegart->raise();
    mvBelegart->show();
}

void TProjektDetailFr::BelegartChosen(TVerkaufTyp typ, const QString &caption)
{
    mvBelegart->hide();
    // One document per choice: while the hub of the last one is open, a second tap starts none.
    if (fHub || FNr <= 0)
        return;
    const MemField *kundnr
            = vtData.RecordCount() > 0 ? vtData.FindField(QStringLiteral("kundnr")) : nullptr;
    // No record, no such field and a null value all become nullopt, so a missing customer is
    // passed on as missing and not as number 0.
    const std::optional<int> kunde
            = kundnr && !kundnr->IsNull() ? std::optional<int>(kundnr->AsInteger()) : std::nullopt;
    const int nr = FNr;
    QPointer<TProjektDetailFr> self(this);
    // The lambda copies its values, caption included although it arrives as a reference, and
    // reaches the record only through self.
    fHub = Host().Open<IBelegScreen>(kInvoiceScreen, [=](IBelegScreen &hub) {
        hub.InitKunde(kunde, nr, typ, caption, TInitFromTyp::iftProjekt, [self](int rechnr) {
            if (self)
                self->BelegCreated(rechnr);
        });
    });
}

void TProjektDetailFr::BelegCreated(int rechnr)
{
    // Released first, because BelegartChosen refuses a new choice as long as fHub is set.
    fHub = nullptr;
    // Without the document editor in the program the record only lists the new document.
    if (ScreenEntries::Offered(kInvoiceDetailScreen))
        Host().Open<IInvoiceDetail>(kInvoiceDetailScreen, [rechnr](IInvoiceDetail &editor) {
            editor.Init(rechnr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        });
    // The record goes back to its main page in normal mode and loads again, which is what brings
    // the new document into it.
    ShowPage(tiMain);
    SetCurrentMode(TCurrentMode::Normal);
    Load();
}

// ---- attachments -------------------------------------------------------------------------------

void TProjektDetailFr::OpenAnlagen()
{
    // Attachments are fetched by project number, so an unsaved project has none to open.
    if (FNr <= 0 || !ScreenEntries::Offered(kProjektImageListScreen))
        return;
    const int nr = FNr;
    Host().OpenFrame(kProjektImageListScreen, [nr](TServicesFr *screen) {
        if (auto *list = qobject_cast<TProjektImageListFr *>(screen)) {
            list->ImageSize = kAnlagenImageSize;
            // Has to come before InitImages, because GetImageData asks for the files of the number
            // stored here.
            list->Init(nr);
            list->InitImages();
        }
    });
}
