/*
 * Books working time on a repair order and shows or creates the order's sales documents beside it.
 * Init stores the keys and starts the loads; each request runs through Call, and its answer fills
 * the lists, buttons or grid. FItemData holds the running bookings by list row and is shared by
 * the refresh, the one-second timer and the stop buttons. FNewItemData collects the entry form's
 * choices until btnOkClick sends them, after which RefreshTasks reads the running bookings again.
 * The embedded document frame and the article list are built only on first use, and editing a
 * document enables the article list.
 */
#include "app/appointments/ArbeitszeitFr.h"

#include "app/appointments/AppointmentPopover.h"
#include "app/appointments/TerminListRules.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/article/ArtikelListFr.h"
#include "gui/blocks/article/ArtikelListenFr.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

using namespace TerminListRules;

namespace {

// Row height of a running booking. It goes into the item's size hint, because the list takes the
// height from the item and not from the card laid over it.
constexpr int kItemHeight = 90;
// A lower bound only: the mode buttons take this or the style's touch target, whichever is larger.
constexpr int kGridItemHeight = 40;
constexpr int kBelegePopoverSize = 350;

// One booking mode: the tag is the number sent to the server, the caption is what the button and
// the form's label show.
struct TModus
{
    int tag;
    const char *caption;
};
// The order decides the place in the grid, and the first entry is the mode a fresh form starts
// with. The captions hold umlauts, so they have to be read as UTF-8.
const TModus kModi[] = {{0, "Normal"},
                        {1, "Garantieleistung"},
                        {2, "Interne Leistung"},
                        {3, "Kulanzleistung"},
                        {4, "Leistung für Wartungsvertrag"}};

// A column missing from the answer and a null value both read as empty text, so callers can build
// captions without checking each field.
QString FieldText(const MemTable &rows, const char *name)
{
    const MemField *f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null both give 0, so a caller can't tell them from a real 0.
int FieldInt(const MemTable &rows, const char *name)
{
    const MemField *f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QLabel *Caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The pressed look of the mode and activity buttons: one pressed per grid.
void Press(const QList<QPushButton *> &buttons, QPushButton *pressed)
{
    // Sets every button, the tapped one included: a checkable button toggles itself on a click, so
    // tapping the pressed one again would otherwise leave none pressed.
    for (QPushButton *b : buttons)
        b->setChecked(b == pressed);
}

} // namespace

// Builds the three pages and the button rows but asks the server for nothing; the order number is
// only known once Init has run. The clock is held as a function so that the running times can be
// computed against another source of time.
TArbeitszeitFr::TArbeitszeitFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtHistory(QStringLiteral("vtHistory"))
    , fNow([] { return DayNumber::Now(); })
{
    setObjectName(QStringLiteral("ArbeitszeitFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);

    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    tiMain = BuildMain();
    tiHistory = new QWidget(TabControl1);
    tiHistory->setObjectName(QStringLiteral("tiHistory"));
    auto *historyBox = new QVBoxLayout(tiHistory);
    historyBox->setContentsMargins(0, 0, 0, 0);
    ZOQFGrid1 = new TZOQFGrid(tiHistory);
    ZOQFGrid1->setObjectName(QStringLiteral("ZOQFGrid1"));
    ZOQFGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is bound to vtHistory once, here. RefreshHistory refills that same table and sets
    // the columns when the first rows arrive.
    ZOQFGrid1->SetDataSource(&vtHistory);
    historyBox->addWidget(ZOQFGrid1);
    tiNew = BuildNew();
    TabControl1->addWidget(tiMain);
    TabControl1->addWidget(tiHistory);
    TabControl1->addWidget(tiNew);
    box->addWidget(TabControl1, 1);

    rectZeitButtons = new QWidget(this);
    rectZeitButtons->setObjectName(QStringLiteral("rectZeitButtons"));
    auto *row = new QHBoxLayout(rectZeitButtons);
    row->setContentsMargins(4, 4, 4, 4);
    btnAktuell = Button(rectZeitButtons, QStringLiteral("Aktuell"), "btnAktuell");
    btnHistorie = Button(rectZeitButtons, QStringLiteral("Historie"), "btnHistorie");
    btnStart = Button(rectZeitButtons, QStringLiteral("Start"), "btnStart");
    btnNachtrag = Button(rectZeitButtons, QStringLiteral("Nachtrag"), "btnNachtrag");
    btnCollapse = Button(rectZeitButtons, QStringLiteral("▼"), "btnCollapse");
    // Four captions and the arrow share a phone's width: the captions give way rather than
    // push the screen wider than the display.
    for (QPushButton *b : {btnAktuell, btnHistorie, btnStart, btnNachtrag}) {
        b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
        row->addWidget(b, 1);
    }
    // The arrow keeps a fixed width, while the four captions share what is left of the row.
    btnCollapse->setFixedWidth(Style::Metrics().touchTarget);
    row->addWidget(btnCollapse);
    box->addWidget(rectZeitButtons);
    // Stands in for the button row while that is collapsed: exactly one of the two is shown, and
    // this one starts hidden.
    rectOnlyTop = new QWidget(this);
    rectOnlyTop->setObjectName(QStringLiteral("rectOnlyTop"));
    auto *top = new QHBoxLayout(rectOnlyTop);
    top->setContentsMargins(4, 4, 4, 4);
    top->addStretch(1);
    btnExpand = Button(rectOnlyTop, QStringLiteral("▲"), "btnExpand");
    top->addWidget(btnExpand);
    rectOnlyTop->hide();
    box->addWidget(rectOnlyTop);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One second, as the running times are shown to the second. The timer is only started by
    // RefreshTasks, once there are rows to update.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    connect(btnAktuell, &QPushButton::clicked, this,
            [this] { TabControl1->setCurrentWidget(tiMain); });
    // The history is requested anew on every tap. The page is switched without looking at the
    // answer, so it can show the earlier rows until the new ones arrive.
    connect(btnHistorie, &QPushButton::clicked, this, [this] {
        RefreshHistory();
        TabControl1->setCurrentWidget(tiHistory);
    });
    // Start and Nachtrag open the same form. The flag only decides whether the minutes row is
    // shown, and that in turn picks the server call in btnOkClick.
    connect(btnStart, &QPushButton::clicked, this, [this] { ShowNew(false); });
    connect(btnNachtrag, &QPushButton::clicked, this, [this] { ShowNew(true); });
    // Collapsing hides the running bookings together with the buttons, which leaves the page's
    // height to an open document. The timer goes on, so the times are current when the list is
    // expanded again.
    connect(btnCollapse, &QPushButton::clicked, this, [this] {
        rectZeitButtons->hide();
        lbMain->hide();
        rectOnlyTop->show();
    });
    connect(btnExpand, &QPushButton::clicked, this, [this] {
        rectOnlyTop->hide();
        rectZeitButtons->show();
        lbMain->show();
    });
    TabControl1->setCurrentWidget(tiMain);
}

// The parent owns the returned button. The minimum height keeps it large enough to tap.
QPushButton *TArbeitszeitFr::Button(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    return b;
}

// The page is created as a child of the frame; adding it to the stack in the constructor moves it
// under TabControl1.
QWidget *TArbeitszeitFr::BuildMain()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tiMain"));
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    lbMain = new QListWidget(page);
    lbMain->setObjectName(QStringLiteral("lbMain"));
    box->addWidget(lbMain, 1);
    rectBeleg = new QWidget(page);
    rectBeleg->setObjectName(QStringLiteral("rectBeleg"));
    auto *belegBox = new QVBoxLayout(rectBeleg);
    belegBox->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until InitBelegFr has put a document frame into it, so the running bookings
    // have the page to themselves before that.
    rectBeleg->hide();
    // Stretch 2 against the list's 1: of 600 pixels to share, an open document gets about 400 and
    // the list about 200.
    box->addWidget(rectBeleg, 2);
    auto *buttons = new QHBoxLayout;
    rectBelegList
            = Button(page, QStringLiteral("Vorhandene Belege zum Serviceauftrag"), "rectBelegList");
    rectNewAuftrag = Button(page, QStringLiteral("Neuer Auftrag"), "rectNewAuftrag");
    rectNewLieferschein = Button(page, QStringLiteral("Neuer Lieferschein"), "rectNewLieferschein");
    // The tag carries the document kind as a number. rectNewAuftragClick compares it with the
    // kinds the server permits and turns it back into a TVerkaufTyp.
    rectNewAuftrag->setProperty("tag", int(TVerkaufTyp::vtAuftrag));
    rectNewLieferschein->setProperty("tag", int(TVerkaufTyp::vtLieferschein));
    for (QPushButton *b : {rectBelegList, rectNewAuftrag, rectNewLieferschein}) {
        // With an ignored width the three long captions can't force the screen wider. They may be
        // cut off, so the tooltip repeats the whole text.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setToolTip(b->text());
        buttons->addWidget(b, 1);
    }
    box->addLayout(buttons);

    mvBelege = AppointmentPopover::Create(this, "mvBelege", kBelegePopoverSize, kBelegePopoverSize);
    CSBelege = new QListWidget(mvBelege);
    CSBelege->setObjectName(QStringLiteral("CSBelege"));
    mvBelege->layout()->addWidget(CSBelege);
    // The item's user data is the document number that LoadBelege stored there.
    connect(CSBelege, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { BelegSelected(item->data(Qt::UserRole).toInt()); });
    connect(rectBelegList, &QPushButton::clicked, this,
            [this] { AppointmentPopover::ShowBelow(mvBelege, rectBelegList); });
    connect(rectNewAuftrag, &QPushButton::clicked, this,
            [this] { rectNewAuftragClick(rectNewAuftrag->property("tag").toInt()); });
    connect(rectNewLieferschein, &QPushButton::clicked, this,
            [this] { rectNewAuftragClick(rectNewLieferschein->property("tag").toInt()); });
    return page;
}

// Builds the form for both kinds of entry. The mode buttons are fixed and made here, while the
// activity buttons come from the server and are added by LoadTaetigkeiten.
QWidget *TArbeitszeitFr::BuildNew()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tiNew"));
    auto *box = new QVBoxLayout(page);
    auto *tools = new QHBoxLayout;
    btnCancel = Button(page, QStringLiteral("Abbrechen"), "btnCancel");
    btnOk = Button(page, QStringLiteral("OK"), "btnOk");
    tools->addWidget(btnCancel);
    tools->addStretch(1);
    tools->addWidget(btnOk);
    box->addLayout(tools);

    auto *form = new QFormLayout;
    auto *staff = new QHBoxLayout;
    lblMitarb = new QLabel(page);
    lblMitarb->setObjectName(QStringLiteral("lblMitarb"));
    lblMitarb->setWordWrap(true);
    btnAddMitarb = Button(page, QStringLiteral("+"), "btnAddMitarb");
    btnDelMitarb = Button(page, QStringLiteral("−"), "btnDelMitarb");
    btnAddMitarb->setFixedWidth(Style::Metrics().touchTarget);
    btnDelMitarb->setFixedWidth(Style::Metrics().touchTarget);
    staff->addWidget(lblMitarb, 1);
    staff->addWidget(btnAddMitarb);
    staff->addWidget(btnDelMitarb);
    form->addRow(QStringLiteral("Mitarb."), staff);
    lblModus = new QLabel(page);
    lblModus->setObjectName(QStringLiteral("lblModus"));
    form->addRow(QStringLiteral("Modus"), lblModus);
    lblTaetigkeit = new QLabel(page);
    lblTaetigkeit->setObjectName(QStringLiteral("lblTaetigkeit"));
    form->addRow(QStringLiteral("Tätigkeit"), lblTaetigkeit);
    // Label and number sit in one widget so that they are shown and hidden together. Whether this
    // widget is hidden also tells btnOkClick which kind of entry is being made.
    rowZeitInMin = new QWidget(page);
    rowZeitInMin->setObjectName(QStringLiteral("rowZeitInMin"));
    auto *zeitRow = new QHBoxLayout(rowZeitInMin);
    zeitRow->setContentsMargins(0, 0, 0, 0);
    zeitRow->addWidget(new QLabel(QStringLiteral("Zeit in Min"), rowZeitInMin));
    NumZeitInMin = new QDoubleSpinBox(rowZeitInMin);
    NumZeitInMin->setObjectName(QStringLiteral("NumZeitInMin"));
    // At most one day, 1440 minutes. One decimal can be typed, but RoundMinutes turns the value
    // into an int before it is sent.
    NumZeitInMin->setRange(0, 24 * 60);
    NumZeitInMin->setDecimals(1);
    NumZeitInMin->setMinimumHeight(Style::Metrics().touchTarget);
    zeitRow->addWidget(NumZeitInMin, 1);
    form->addRow(rowZeitInMin);
    EInfo = new QLineEdit(page);
    EInfo->setObjectName(QStringLiteral("EInfo"));
    EInfo->setMinimumHeight(Style::Metrics().touchTarget);
    form->addRow(QStringLiteral("Info"), EInfo);
    box->addLayout(form);

    box->addWidget(Caption(page, QStringLiteral("Modus")));
    glModus = new QWidget(page);
    glModus->setObjectName(QStringLiteral("glModus"));
    auto *modi = new QGridLayout(glModus);
    modi->setContentsMargins(0, 0, 0, 0);
    modi->setSpacing(1);
    int i = 0;
    for (const TModus &m : kModi) {
        auto *b = Button(glModus, QString::fromUtf8(m.caption), "btnModus");
        // Replaces the common name given by Button with one that is unique per mode: the tag 3
        // gives btnModus3.
        b->setObjectName(QStringLiteral("btnModus%1").arg(m.tag));
        b->setCheckable(true);
        b->setProperty("tag", m.tag);
        b->setMinimumHeight(kGridItemHeight < Style::Metrics().touchTarget
                                    ? Style::Metrics().touchTarget
                                    : kGridItemHeight);
        connect(b, &QPushButton::clicked, this, [this, b] { ModusSelected(b); });
        // Two columns, filled row by row: the fourth button (i = 3) lands in row 1, column 1, and
        // the fifth (i = 4) in row 2, column 0.
        modi->addWidget(b, i / 2, i % 2);
        // Kept in table order, because SetupNewItemFormular selects the first of them.
        fModusButtons << b;
        ++i;
    }
    box->addWidget(glModus);
    box->addWidget(Caption(page, QStringLiteral("Tätigkeit")));
    glTaetigkeit = new QWidget(page);
    glTaetigkeit->setObjectName(QStringLiteral("glTaetigkeit"));
    auto *taetigkeiten = new QGridLayout(glTaetigkeit);
    taetigkeiten->setContentsMargins(0, 0, 0, 0);
    taetigkeiten->setSpacing(1);
    box->addWidget(glTaetigkeit);
    box->addStretch(1);

    // Cancelling only changes the page. The staff chosen so far stay in FNewItemData and appear
    // again when the form is next opened; the other entries are reset then.
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { TabControl1->setCurrentWidget(tiMain); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnAddMitarb, &QPushButton::clicked, this, [this] { btnAddMitarbClick(); });
    // Removes the whole staff list, not just the last name. If it is still empty when the form is
    // next opened, SetupNewItemFormular puts the current user's number back in.
    connect(btnDelMitarb, &QPushButton::clicked, this, [this] {
        FNewItemData.ClearPersons();
        ShowMitarb();
    });
    return page;
}

QString TArbeitszeitFr::FrameCaption()
{
    return QStringLiteral("Arbeitszeit");
}

// The keys have to be stored before the loads start, since each load copies the number it needs
// into its request.
void TArbeitszeitFr::Init(int arepnr, int akundnr, int aterminnr)
{
    frepnr = arepnr;
    FKundNr = akundnr;
    FTerminNr = aterminnr;
    // Without an appointment (0 or less) no staff are loaded, and the form falls back to the staff
    // member from the common info.
    if (FTerminNr > 0)
        LoadTerminPersonal();
    LoadBelege();
    LoadTaetigkeiten();
    RefreshTasks();
    RefreshHistory();
}

// --- Loads --------------------------------------------------------------------------------------

void TArbeitszeitFr::LoadTerminPersonal()
{
    // The request gets a copy of the number and touches no member, so it doesn't depend on the
    // frame still being there.
    const int terminnr = FTerminNr;
    // Turns null when the frame is destroyed, so an answer that arrives after that is dropped
    // instead of reaching a dead object. The other loads guard themselves the same way.
    QPointer<TArbeitszeitFr> self(this);
    Call<MemTable>(
            [terminnr](int) {
                return ClientModule2->GetTerminenMethodsDMClient()->TerminPersonal(terminnr);
            },
            [self](MemTable *rows) {
                if (!self || !rows)
                    return;
                // The appointment's staff go straight into the entry form's data, so a new entry
                // starts with them instead of the current user.
                for (rows->First(); !rows->Eof(); rows->Next())
                    self->FNewItemData.AddPerson(FieldInt(*rows, "personalnr"),
                                                 FieldText(*rows, "komplettname"));
            },
            QStringLiteral("TArbeitszeitFr TerminPersonal"));
}

void TArbeitszeitFr::LoadTaetigkeiten()
{
    QPointer<TArbeitszeitFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Taetigkeiten(); },
                   [self](MemTable *rows) {
                       // Without an answer the buttons already there are kept; they are only
                       // replaced when a new list has come.
                       if (!self || !rows)
                           return;
                       auto *grid = static_cast<QGridLayout *>(self->glTaetigkeit->layout());
                       // Deleting a button also takes it out of the grid layout. The list is
                       // cleared right after, as its pointers are dead from here on.
                       qDeleteAll(self->fTaetigkeitButtons);
                       self->fTaetigkeitButtons.clear();
                       int position = 0;
                       for (rows->First(); !rows->Eof(); rows->Next(), ++position) {
                           auto *b = self->Button(self->glTaetigkeit,
                                                  FieldText(*rows, "gruppe") + QStringLiteral(" - ")
                                                          + FieldText(*rows, "bez"),
                                                  "btnTaetigkeit");
                           b->setObjectName(QStringLiteral("btnTaetigkeit%1").arg(position));
                           b->setCheckable(true);
                           // The tag is the activity's number, which is sent with the booking.
                           // floatTag is only the position, by which SetupNewItemFormular finds
                           // the first button.
                           b->setProperty("tag", FieldInt(*rows, "taetigkeitnr"));
                           b->setProperty("floatTag", position);
                           QPushButton *button = b;
                           connect(b, &QPushButton::clicked, self,
                                   [self, button] { self->TaetigkeitSelected(button); });
                           // Two columns as for the modes: position 5 goes to row 2, column 1.
                           grid->addWidget(b, position / 2, position % 2);
                           self->fTaetigkeitButtons << b;
                       }
                   },
                   QString());
}

void TArbeitszeitFr::LoadBelege()
{
    const int repnr = frepnr;
    QPointer<TArbeitszeitFr> self(this);
    Call<MemTable>(
            [repnr](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Verkauf(repnr); },
            [self](MemTable *rows) {
                if (!self)
                    return;
                // The list is emptied before the rows are looked at, so no answer and an empty
                // answer both end with no documents listed.
                self->CSBelege->clear();
                const bool any = rows && rows->RecordCount() > 0;
                // The button that opens the popover is shown only while there is something to
                // pick.
                self->rectBelegList->setVisible(any);
                if (!any)
                    return;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const MemField *datum = rows->FindField(QStringLiteral("redatzeit"));
                    // A document without a date gets an empty day, so its second line ends after
                    // the number and the dash.
                    const QString day = datum && !datum->IsNull()
                                                ? DayNumber::ToDate(datum->AsDateTime())
                                                          .toString(QStringLiteral("dd.MM.yyyy"))
                                                : QString();
                    auto *item = new QListWidgetItem(
                            FieldText(*rows, "name") + QLatin1Char('\n') + FieldText(*rows, "art")
                                    + QStringLiteral(" - ") + FieldText(*rows, "rechnr")
                                    + QStringLiteral(" - ") + day,
                            self->CSBelege);
                    // Kept as a number for BelegSelected; the next role holds the same field as
                    // text.
                    item->setData(Qt::UserRole, FieldInt(*rows, "rechnr"));
                    item->setData(Qt::UserRole + 1, FieldText(*rows, "rechnr"));
                    // The text has two lines, hence twice the touch height.
                    item->setSizeHint(QSize(0, 2 * Style::Metrics().touchTarget));
                }
            },
            QStringLiteral("TArbeitszeitFr belege"));
}

void TArbeitszeitFr::RefreshTasks()
{
    // The rows, their data and the timer go at once, before the request, so no stale booking can
    // be stopped while the answer is on its way.
    lbMain->clear();
    FItemData.clear();
    Timer1->stop();
    const int repnr = frepnr;
    QPointer<TArbeitszeitFr> self(this);
    Call<MemTable>(
            [repnr](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->AktuelleRauftragZeiten(repnr);
            },
            [self](MemTable *rows) {
                if (!self)
                    return;
                // Cleared a second time because two refreshes can overlap: without this the later
                // answer would append its rows to those of the earlier one.
                self->lbMain->clear();
                self->FItemData.clear();
                // Changes only with the answer, so ExistsArbZeitItem keeps the former state while
                // a refresh is under way.
                self->FExistRunningTask = false;
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        self->FExistRunningTask = true;
                        // The row's position before it is added, so the first row gets 0. It is
                        // the key in FItemData, and both the timer and the stop button find their
                        // booking through it.
                        const int index = self->lbMain->count();
                        const MemField *beginn = rows->FindField(QStringLiteral("beginn"));
                        const double start = beginn && !beginn->IsNull() ? beginn->AsDateTime() : 0;
                        self->FItemData[index] = {FieldInt(*rows, "nr"), start};
                        // The card below shows the name; as the row's own text it would be
                        // drawn a second time beneath the card's labels.
                        auto *item = new QListWidgetItem;
                        item->setData(Qt::AccessibleTextRole, FieldText(*rows, "techniker"));
                        item->setSizeHint(QSize(0, kItemHeight));
                        self->lbMain->addItem(item);
                        auto *card = new QWidget;
                        auto *grid = new QGridLayout(card);
                        grid->setContentsMargins(8, 2, 8, 2);
                        auto label = [card](const QString &text, const char *name) {
                            auto *l = new QLabel(text, card);
                            l->setObjectName(QLatin1String(name));
                            return l;
                        };
                        QLabel *who = label(FieldText(*rows, "techniker"), "text");
                        QFont bold = who->font();
                        bold.setBold(true);
                        who->setFont(bold);
                        grid->addWidget(who, 0, 0);
                        grid->addWidget(label(QStringLiteral("Start ")
                                                      + DayNumber::ToTime(start).toString(
                                                              QStringLiteral("hh:mm:ss")),
                                              "detail"),
                                        1, 0);
                        // A placeholder for the elapsed time. Timer1Timer looks this label up by
                        // the name detail2, so the two names must stay the same.
                        grid->addWidget(label(QStringLiteral("-"), "detail2"), 1, 1);
                        grid->addWidget(label(FieldText(*rows, "modusname"), "detail3"), 2, 0);
                        grid->addWidget(label(FieldText(*rows, "taetigkeit"), "detail4"), 2, 1);
                        auto *stop = new QPushButton(QStringLiteral("Stopp"), card);
                        stop->setObjectName(QStringLiteral("btn"));
                        stop->setProperty("tag", index);
                        stop->setMinimumHeight(Style::Metrics().touchTarget);
                        connect(stop, &QPushButton::clicked, self,
                                [self, index] { self->ItemClick(index); });
                        // Column 2, spanning all three text rows of the card.
                        grid->addWidget(stop, 0, 2, 3, 1);
                        grid->setColumnStretch(0, 1);
                        grid->setColumnStretch(1, 1);
                        // The item has to be in the list before a widget can be set on it. The
                        // list then owns the card and deletes it when it is cleared.
                        self->lbMain->setItemWidget(item, card);
                    }
                // The first update runs by hand, as the timer's own first tick comes a second
                // later and the placeholder would stand until then.
                if (self->lbMain->count() > 0) {
                    self->Timer1Timer();
                    self->Timer1->start();
                } else {
                    // With nothing running, whether the order has any booking depends on the
                    // history alone, so that is fetched now. This also brings in a booking that
                    // was just stopped.
                    self->RefreshHistory();
                }
            },
            QString());
}

bool TArbeitszeitFr::TimerActive() const
{
    return Timer1->isActive();
}

// Works out each elapsed time from the stored start and the clock instead of counting ticks, so a
// late or missed tick causes no drift. Both values are in days: a difference of 0.25 is 21600
// seconds, or six hours.
void TArbeitszeitFr::Timer1Timer()
{
    if (lbMain->count() == 0) {
        Timer1->stop();
        return;
    }
    try {
        // Read once per tick, so all rows are measured against the same moment.
        const double now = fNow();
        for (int i = 0; i < lbMain->count(); ++i) {
            const auto found = FItemData.find(i);
            QWidget *card = lbMain->itemWidget(lbMain->item(i));
            auto *detail2 = card ? card->findChild<QLabel *>(QStringLiteral("detail2")) : nullptr;
            // A row without stored data or without its label is passed over, and the others are
            // still updated.
            if (found == FItemData.end() || !detail2)
                continue;
            detail2->setText(HoursMinutesSeconds(DaysToSeconds(now - found->second.Start)));
        }
        lbMain->viewport()->update();
    } catch (const std::exception &e) {
        // Stopped before the message is shown; otherwise the next tick could bring up the same
        // message again every second.
        Timer1->stop();
        Questions().ShowMessage(QStringLiteral("ArbZeit") + QString::fromUtf8(e.what()),
                                QStringLiteral("Fehler"));
    }
}

// Stops the booking behind a list row. A row that is no longer known and a booking whose stop is
// already under way are both ignored, so a double tap sends one request.
void TArbeitszeitFr::ItemClick(int index)
{
    const auto found = FItemData.find(index);
    if (found == FItemData.end() || fStopping.contains(found->second.nr))
        return;
    // From here on the booking's number is used and not the row, since a refresh can give the row
    // to another booking before the answer arrives.
    const int nr = found->second.nr;
    fStopping.insert(nr);
    QPointer<TArbeitszeitFr> self(this);
    Call<bool>(
            [nr](int) {
                ClientModule2->GetWerkstattMethodsDMClient()->StopRauftragZeit(nr, QString());
                // The stop call's result is not used, so true merely tells the answer handler that
                // the request went through.
                return std::make_unique<bool>(true);
            },
            [self, nr](bool *) {
                if (!self)
                    return;
                // Taken out on success and on failure alike. If it stayed in, later taps on this
                // booking's stop button would be ignored.
                self->fStopping.remove(nr);
                self->RefreshTasks();
            },
            [self, nr](const Exception &e) {
                if (!self)
                    return;
                self->fStopping.remove(nr);
                self->ExceptionHandling(e);
            },
            QString());
}

void TArbeitszeitFr::RefreshHistory()
{
    const int repnr = frepnr;
    QPointer<TArbeitszeitFr> self(this);
    Call<MemTable>(
            [repnr](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->RauftragZeiten(repnr);
            },
            [self](MemTable *rows) {
                // No answer leaves the grid as it is, unlike an empty one.
                if (!self || !rows)
                    return;
                // An empty answer clears the grid too: an order whose bookings were all removed
                // must not go on showing them.
                const bool first = self->vtHistory.FieldCount() == 0;
                if (first && rows->RecordCount() == 0)
                    return;
                // Fills vtHistory itself, the table the grid is bound to, so the grid needs no new
                // source afterwards.
                FillHistory(*rows, self->vtHistory, TDauer::Days, QStringLiteral("taetigkeit"));
                if (first) {
                    std::vector<TZoqColumn> columns;
                    // Field name and heading, in the order of the columns.
                    const char *const ids[][2] = {{"nr", "Nr."},
                                                  {"technikernr", "Tech.-Nr."},
                                                  {"techniker", "Techniker"},
                                                  {"beginn", "Beginn"},
                                                  {"ende", "Ende"},
                                                  {"modusname", "Modus"},
                                                  {"taetigkeit", "Tätigkeit"},
                                                  {"dauer", "Dauer"}};
                    // Only fields that the table really has become columns: if modusname were
                    // missing, the grid would show the other seven.
                    for (const auto &id : ids)
                        if (self->vtHistory.FindField(QLatin1String(id[0])))
                            columns.push_back({QLatin1String(id[0]), QString::fromUtf8(id[1])});
                    self->ZOQFGrid1->SetColumns(std::move(columns));
                }
                // Needed on every refresh, also when the columns were set by an earlier one, so
                // that the grid shows the new rows.
                RefreshGrid(self->ZOQFGrid1);
            },
            QString());
}

bool TArbeitszeitFr::GetExistsArbZeitItem()
{
    return ExistsArbZeitItem();
}

// True if the history has rows or a booking is running. Both come from the loads, so it stays
// false until the first answers have arrived.
bool TArbeitszeitFr::ExistsArbZeitItem() const
{
    return vtHistory.RecordCount() > 0 || FExistRunningTask;
}

// Writes the same member as SetOnMerklistArtikelSelected, so whichever of the two is called last
// replaces the other's handler.
void TArbeitszeitFr::SetOnMerkListArtikelSelected(TArtikelSelected handler)
{
    FOnMerlistArtikelSelected = std::move(handler);
}

void TArbeitszeitFr::SetOnMerklistArtikelSelected(std::function<void(int artnr)> hook)
{
    FOnMerlistArtikelSelected = std::move(hook);
}

// --- The entry form -----------------------------------------------------------------------------

void TArbeitszeitFr::ShowNew(bool nachtrag)
{
    // The reset comes before the page is shown, so the user doesn't see the values of the previous
    // entry.
    SetupNewItemFormular();
    rowZeitInMin->setVisible(nachtrag);
    TabControl1->setCurrentWidget(tiNew);
}

void TArbeitszeitFr::SetupNewItemFormular()
{
    // Staff already listed, from the appointment or from an earlier entry, are kept; the current
    // user is only a fallback for an empty list.
    if (FNewItemData.vnrs.empty()) {
        const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
        const QVariant vnr
                = common ? TNullableInteger::AsVariantOf(common->personalnr.get()) : QVariant();
        // If there is no common info, vnr is null and the condition ends there, so common is not
        // used inside the block.
        if (!vnr.isNull() && vnr.toInt() > 0)
            FNewItemData.AddPerson(vnr.toInt(), common->personalname);
    }
    ShowMitarb();
    lblModus->clear();
    lblTaetigkeit->clear();
    // Mode and activity are first marked as unset and then preselected below. If the activities
    // have not arrived, the number stays at -1 and IsVerified has to judge it.
    FNewItemData.modusIndex = QVariant();
    FNewItemData.taegigkeitNR = -1;
    NumZeitInMin->setValue(5);
    EInfo->clear();
    // The first mode is the one with tag 0, "Normal".
    if (!fModusButtons.isEmpty())
        ModusSelected(fModusButtons.first());
    for (QPushButton *b : std::as_const(fTaetigkeitButtons))
        if (b->property("floatTag").toInt() == 0)
            TaetigkeitSelected(b);
}

void TArbeitszeitFr::ShowMitarb()
{
    lblMitarb->setText(FNewItemData.names.join(QStringLiteral(", ")));
}

// Keeps the pressed button, the label and the value to be sent in step. Press changes only the
// checked state, which emits no clicked signal, so this handler is not entered again.
void TArbeitszeitFr::ModusSelected(QPushButton *button)
{
    Press(fModusButtons, button);
    lblModus->setText(button->text());
    FNewItemData.modusIndex = button->property("tag").toInt();
}

// The counterpart for the activities: the tag taken over here is the number sent with the booking,
// not the button's position.
void TArbeitszeitFr::TaetigkeitSelected(QPushButton *button)
{
    Press(fTaetigkeitButtons, button);
    lblTaetigkeit->setText(button->text());
    FNewItemData.taegigkeitNR = button->property("tag").toInt();
}

void TArbeitszeitFr::btnAddMitarbClick()
{
    QPointer<TArbeitszeitFr> self(this);
    Host().Open<ISearchScreen>(kPersonalSucheScreen, [self](ISearchScreen &s) {
        // The screen is opened through the general search interface, while the selection event
        // belongs to the staff search, hence the cast. The handler is attached before InitSearch
        // so that it is in place when the search begins.
        if (auto *picker = dynamic_cast<IPersonalSucheScreen *>(&s))
            picker->SetOnSelectedEvent([self](const TPersonalData &data) {
                if (self)
                    self->PersonalSelected(data.nr, data.komplettname);
            });
        s.InitSearch(QString(), false);
    });
}

void TArbeitszeitFr::PersonalSelected(int vnr, const QString &name)
{
    // A staff member listed already is not added again: he would be booked twice.
    if (FNewItemData.AddPerson(vnr, name))
        ShowMitarb();
}

void TArbeitszeitFr::btnOkClick()
{
    // An incomplete entry is reported and the form stays open with its values.
    if (!FNewItemData.IsVerified()) {
        Questions().ShowMessage(QStringLiteral("Alle Felder müssen ausgefüllt werden."),
                                QStringLiteral("Info"));
        return;
    }
    // While one booking is being sent, further taps on OK do nothing, so the same entry is not
    // booked twice.
    if (fSending)
        return;
    fSending = true;
    // Everything the request needs is copied out of the form and the widgets first, so the request
    // itself reads neither.
    const int repnr = frepnr;
    const int taetigkeit = FNewItemData.taegigkeitNR;
    const int modus = FNewItemData.modusIndex.toInt();
    const std::vector<int> vnrs = FNewItemData.vnrs;
    const QString info = EInfo->text();
    // isHidden asks only for the row's own state as set by ShowNew. isVisible would also be false
    // whenever a parent is not on screen.
    const bool minuten = !rowZeitInMin->isHidden();
    const int minutes = RoundMinutes(NumZeitInMin->value());
    QPointer<TArbeitszeitFr> self(this);
    Call<bool>(
            [=](int) {
                // The array belongs to this request and lives until the server call has returned;
                // the call gets only a plain pointer to it.
                auto staff
                        = TIntegerArray::CreateFrom(std::vector<qint32>(vnrs.begin(), vnrs.end()));
                TWerkstattMethodsDMClient *api = ClientModule2->GetWerkstattMethodsDMClient();
                // A later entry sends its duration in minutes, while a start sends none, as its
                // time runs until it is stopped.
                if (minuten)
                    api->StopRauftragZeitMinuten(repnr, taetigkeit, modus, minutes, staff.get(),
                                                 info);
                else
                    api->StartRauftragZeit(repnr, taetigkeit, modus, staff.get(), info);
                return std::make_unique<bool>(true);
            },
            [self](bool *) {
                if (!self)
                    return;
                // Released on both outcomes, or OK would stay without effect. The refresh then
                // shows a started booking in the list.
                self->fSending = false;
                self->RefreshTasks();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fSending = false;
                self->ExceptionHandling(e);
            },
            QString());
    // Goes back to the main page without looking at the result; an error is reported there through
    // ExceptionHandling.
    TabControl1->setCurrentWidget(tiMain);
}

// --- Documents ----------------------------------------------------------------------------------

bool TArbeitszeitFr::InitBelegFr()
{
    // The frame is built once and then reused, so callers can run this before each use and need
    // only check the result.
    if (FBelegFr)
        return true;
    TServicesFr *frame = nullptr;
    // Create returns the document interface and hands out the widget through frame. If it returns
    // null nothing is shown, and the next call tries again.
    FBelegFr = InvoiceDetail::Create(rectBeleg, frame);
    if (!FBelegFr)
        return false;
    rectBeleg->layout()->addWidget(frame);
    rectBeleg->show();
    QPointer<TArbeitszeitFr> self(this);
    FBelegFr->SetOnInvoiceCreated([self](int anr) {
        if (self)
            self->BelegCreated(anr);
    });
    // The article list is usable only while a document is being edited: these two handlers switch
    // it on and off.
    FBelegFr->SetOnEditingBegun([self] {
        if (self)
            self->EnableMerkliste(true);
    });
    FBelegFr->SetOnEditingFinished([self] {
        if (self)
            self->EnableMerkliste(false);
    });
    FBelegFr->SetOnFakturieren([self](int anr, TVerkaufTyp atyp) {
        if (self)
            self->DoFakturieren(anr, atyp);
    });
    return true;
}

void TArbeitszeitFr::BelegSelected(int rechnr)
{
    // The popover lies over the page, so it is closed before the document appears beneath it.
    mvBelege->hide();
    if (!InitBelegFr())
        return;
    FBelegFr->Init(rechnr, TInitMode::imNormalKompakt, TVerkaufTyp::vtNone,
                   TInitFromTyp::iftInvoice);
}

// Asks the server which document kinds are permitted on every tap, and creates the document only
// if typ is among them.
void TArbeitszeitFr::rectNewAuftragClick(int typ)
{
    QPointer<TArbeitszeitFr> self(this);
    Call<TIntegerKeyValueList>(
            [](int) { return ClientModule2->GetVerkaufMethodsDMClient()->GetVerkaufarten(); },
            [self, typ](TIntegerKeyValueList *kinds) {
                if (!self)
                    return;
                // Stays false if no answer came, and empty entries are skipped, so only a matching
                // key permits the document.
                bool allowed = false;
                if (kinds)
                    for (const auto &kind : kinds->Values)
                        allowed = allowed || (kind && kind->Key == typ);
                if (!allowed) {
                    Questions().ShowMessage(QStringLiteral("Belegart nicht erlaubt."),
                                            QStringLiteral("Info"));
                    return;
                }
                if (!self->InitBelegFr())
                    return;
                // Init sets up the empty document of this kind first; InitFrom then links it to
                // the customer and the repair order.
                self->FBelegFr->Init(TVerkaufTyp(typ), QString(), TInitFromTyp::iftInvoice);
                self->FBelegFr->InitFrom(self->FKundNr, self->frepnr, TInitFromTyp::iftReparatur,
                                         true, false);
                bool scan = false;
                try {
                    scan = Host().GetGlobalProperty(QLatin1String(GlobalProperty::kScanModeActive))
                                   .toBool();
                } catch (const std::exception &) {
                    scan = false; // the sales settings were not read yet: no scan mode
                }
                self->FBelegFr->ScanModeActive(scan);
                self->EnableMerkliste(true);
                // Both buttons go once a new document has been begun, so a second one can't be
                // started over it.
                self->rectNewAuftrag->hide();
                self->rectNewLieferschein->hide();
            },
            QString());
}

// Opens the document again by the number it has just received, in the same compact mode as one
// picked from the list.
void TArbeitszeitFr::BelegCreated(int anr)
{
    if (!InitBelegFr())
        return;
    FBelegFr->Init(anr, TInitMode::imNormalKompakt, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
}

// Invoicing is handed over to the separate invoice screen and does not happen in the embedded
// frame.
void TArbeitszeitFr::DoFakturieren(int anr, TVerkaufTyp atyp)
{
    Host().Open<IBelegScreen>(kInvoiceScreen,
                              [anr, atyp](IBelegScreen &hub) { hub.InitFakturierung(anr, atyp); });
}

// Creates the article list on the first call and returns the same one afterwards. It starts hidden
// and disabled, and this frame owns it.
TArtikelListenFr *TArbeitszeitFr::GetMerkliste()
{
    if (!FMerkListenFr) {
        FMerkListenFr = new TArtikelListenFr(this);
        FMerkListenFr->hide();
        QPointer<TArbeitszeitFr> self(this);
        // One handler serves both lists and looks up the hook at the moment of a selection, so the
        // hook can be set or replaced after the list was built.
        auto selected = [self](int artnr) {
            if (self && self->FOnMerlistArtikelSelected)
                self->FOnMerlistArtikelSelected(artnr);
        };
        FMerkListenFr->ArtikelListFr1->SetOnArtikelSelected(selected);
        FMerkListenFr->ArtikelMerkListenFr1->SetOnArtikelSelected(selected);
        FMerkListenFr->Init();
        FMerkListenFr->setEnabled(false);
    }
    return FMerkListenFr;
}

QWidget *TArbeitszeitFr::GetRightViewFrame()
{
    return GetMerkliste();
}

void TArbeitszeitFr::EnableMerkliste(bool enabled)
{
    // Creates the list if nobody has asked for it yet, so the state is not lost when it is shown
    // later.
    GetMerkliste()->setEnabled(enabled);
}

// --- Back ---------------------------------------------------------------------------------------

void TArbeitszeitFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // The frame does not ask to be closed in any branch; where closing is confirmed, the host is
    // told to do it.
    closeMe = false;
    if (TabControl1->currentWidget() == tiNew) {
        handled = true;
        TabControl1->setCurrentWidget(tiMain);
        return;
    }
    // The question is answered later, so Back counts as handled right away and the screen stays.
    // Only OK closes it; any other answer leaves the document as it is.
    if (FBelegFr && FBelegFr->IsCreatingOrEditing()) {
        handled = true;
        QPointer<TArbeitszeitFr> self(this);
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie wirklich abbrechen?"),
                                     TOnActionCallback([self](TDialogResult res) {
                                         if (self && res == TDialogResult::dOK)
                                             Host().CloseFree();
                                     }));
        return;
    }
    // Neither the form nor an edit is open: Back is left to the caller, and the hook, if one is
    // set, is told.
    handled = false;
    if (FOnBack)
        FOnBack();
}
