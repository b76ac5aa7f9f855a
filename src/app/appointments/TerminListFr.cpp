/*
 * Shows one staff member's appointments for a date as cards and opens the screen that fits the
 * tapped part of a card. LoadTerminList fetches only the appointment numbers; the details follow
 * when a card is first drawn, through lvTerminUpdateObjects and FillCard, which starts further
 * calls for working times and the repeat mark. Answers for a card carry the load generation and
 * index they were asked for, and CardAlive rejects them once the list has been refilled. The card
 * data also serves the taps: FillCard stores the numbers that lvTerminItemClickEx reads.
 */
#include "app/appointments/TerminListFr.h"

#include "app/appointments/AppointmentPopover.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "framework/DayNumber.h"
#include "framework/HelperColor.h"
#include "framework/HelperStrings.h"
#include "gui/components/ItemAppearance.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "platform/PhoneDialer.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

using namespace TerminListRules;

namespace {

// Holds seven text lines of 20 each; the last, "Info", starts at 120.
constexpr int kCardHeight = 140;
constexpr int kBelegartPopoverSize = 300;

// One drawable of a card before it becomes a TListItemObject. InitLVLayout reads signs and zeros
// in these numbers as placing rules and later overrides some of them for the actual width, so the
// table alone does not give the final places.
struct TCardObject
{
    const char *name;
    TItemObjectKind kind;
    float width; // 0: the default width (the rest of the card)
    float height;
    float left; // below 0: that far from the right edge
    float top;  // below 0: centred vertically
    TItemAlign textAlign = TItemAlign::Leading;
};

// The drawables of a card, their sizes and places.
const TCardObject kCardObjects[] = {
        {"ImageKat", TItemObjectKind::Image, 10, 110, -0.0f, -1},
        {"Kategorie", TItemObjectKind::Text, 200, 20, 0, 0},
        {"Name", TItemObjectKind::Text, 0, 20, 30, 20},
        {"Strasse", TItemObjectKind::Text, 0, 20, 30, 40},
        {"Zeit", TItemObjectKind::Text, 200, 20, -40, 0, TItemAlign::Trailing},
        {"Ort", TItemObjectKind::Text, 0, 20, 30, 60},
        {"Telefon", TItemObjectKind::Text, 0, 20, 30, 80},
        {"Artikel", TItemObjectKind::Text, 0, 20, 30, 100},
        {"ImageName", TItemObjectKind::Image, 30, 30, 0, 20},
        {"ImageTel", TItemObjectKind::Image, 30, 30, 0, 75},
        {"ImageRoute", TItemObjectKind::Image, 30, 30, -15, 55},
        {"ImageEmail", TItemObjectKind::Image, 30, 30, -15, 90},
        {"ImageAction", TItemObjectKind::Image, 30, 30, -15, 20},
        {"ImageIsFolge", TItemObjectKind::Image, 20, 20, -15, 0},
        {"RechRepNr", TItemObjectKind::Text, 100, 20, 200, 0},
        {"Info", TItemObjectKind::Text, 0, 20, 30, 120},
        {"ImageInfo", TItemObjectKind::Image, 20, 20, 5, 120},
        {"ImageType", TItemObjectKind::Image, 20, 20, 180, 0},
        {"RAuftragZeitSumme", TItemObjectKind::Text, 100, 20, -80, 20, TItemAlign::Trailing},
        {"ImageProjekt", TItemObjectKind::Image, 30, 30, -48, 20},
        {"ImageNewBeleg", TItemObjectKind::Image, 20, 20, 320, 0},
};

// A column that the answer lacks reads like a null one, so callers need no check of their own.
QString FieldText(const MemTable &rows, const char *name)
{
    const MemField *f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A null integer counts as 0.
int FieldInt(const MemTable &rows, const char *name)
{
    const MemField *f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Used beside FieldInt where null and 0 must be told apart, as with the document numbers in
// FillCard.
bool FieldNull(const MemTable &rows, const char *name)
{
    const MemField *f = rows.FindField(QLatin1String(name));
    return !f || f->IsNull();
}

// The form in which the date goes to the server calls and to other screens.
double DateOf(const QDateEdit *edit)
{
    return DayNumber::FromDate(edit->date());
}

} // namespace

// --- The card list ------------------------------------------------------------------------------

void TTerminCardListView::PaintItem(QPainter *painter, const QStyleOptionViewItem &option,
                                    int index)
{
    // Asking from within the paint makes the loading lazy: details are fetched only for cards that
    // get drawn. The callback runs first, so the card's range and mark are up to date before it is
    // painted.
    if (OnUpdateObjects)
        OnUpdateObjects(index);
    TMListView::PaintItem(painter, option, index);
}

void TTerminCardListView::mousePressEvent(QMouseEvent *event)
{
    // The clicked signal brings only the index, so the place of the press is kept here to find out
    // later which part of the card was meant.
    fPressPos = event->position().toPoint();
    TMListView::mousePressEvent(event);
}

// --- The screen ---------------------------------------------------------------------------------

TTerminListFr::TTerminListFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("TerminListFr"));
    const int touch = Style::Metrics().touchTarget;
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *bar = new QHBoxLayout(pnlTop);
    bar->setContentsMargins(4, 4, 4, 4);
    DateEdit1 = new QDateEdit(QDate::currentDate(), pnlTop);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    rctName = new QPushButton(pnlTop);
    rctName->setObjectName(QStringLiteral("rctName"));
    lblName = new QLabel(rctName);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setAlignment(Qt::AlignCenter);
    auto *nameBox = new QHBoxLayout(rctName);
    nameBox->setContentsMargins(6, 0, 6, 0);
    nameBox->addWidget(lblName);
    btnRefresh = new QPushButton(QStringLiteral("Aktualisieren"), pnlTop);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnKalender = new QPushButton(QStringLiteral("Kalender"), pnlTop);
    btnKalender->setObjectName(QStringLiteral("btnKalender"));
    if (SourcesDM)
        btnKalender->setIcon(SourcesDM->GetSourceBitmap(QStringLiteral("calendar 64x64")));
    for (QWidget *w : std::initializer_list<QWidget *>{DateEdit1, rctName, btnRefresh, btnKalender})
        w->setMinimumHeight(touch);
    bar->addWidget(DateEdit1);
    bar->addWidget(rctName, 1);
    bar->addWidget(btnRefresh);
    bar->addWidget(btnKalender);
    box->addWidget(pnlTop);

    lvTermin = new TTerminCardListView(this);
    lvTermin->setObjectName(QStringLiteral("lvTermin"));
    lvTermin->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->addWidget(lvTermin, 1);
    lvTermin->OnUpdateObjects = [this](int index) {
        lvTerminUpdateObjects(index);
    };
    connect(lvTermin, &QListView::clicked, this, [this](const QModelIndex &index) {
        // Both the press point and the card's rectangle are in viewport coordinates, so their
        // difference is the place inside the card, however far the list is scrolled. A press at
        // 300 on a card whose top is at 280 gives y = 20.
        const QRect card = lvTermin->visualRect(index);
        const QPoint at = lvTermin->PressPos();
        lvTerminItemClickEx(index.row(), at.x() - card.left(), at.y() - card.top());
    });

    // The phone dialer is looked up when a call is asked for: a device may gain one later.
    mvBelegart = AppointmentPopover::Create(this, "mvBelegart", kBelegartPopoverSize,
                                            kBelegartPopoverSize);
    TServicesFr *pickerFrame = nullptr;
    // If no such picker is registered, fBelegartReady is not set, and ShowBelegartPopover then
    // does nothing.
    if (IBelegartSel *picker = CreateRegisteredFrame(kBelegartSelScreen, mvBelegart, pickerFrame)) {
        mvBelegart->layout()->addWidget(pickerFrame);
        // A guarded pointer reads as null once the screen is destroyed, so a late callback ends
        // without touching it. The server calls and opened screens further down use the same
        // pattern.
        QPointer<TTerminListFr> self(this);
        picker->SetOnSelectedItem([self](TVerkaufTyp typ, const QString &caption) {
            if (self)
                self->BelegartSelected(typ, caption);
        });
        picker->Init();
        fBelegartReady = true;
    }

    // Nothing is loaded by the constructor itself; the first load comes from one of the Init
    // methods or from a change of the date.
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] { LoadTerminList(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadTerminList(); });
    connect(rctName, &QPushButton::clicked, this, [this] { rctNameClick(); });
    connect(btnKalender, &QPushButton::clicked, this, [this] { btnKalenderClick(); });
    // Gives the list an appearance before it is first drawn; resizeEvent replaces it once the real
    // width is known.
    InitLVLayout();
}

QString TTerminListFr::FrameCaption()
{
    return QStringLiteral("Terminliste");
}

void TTerminListFr::SetOnBack(std::function<void(int vnr, double date)> handler)
{
    FOnBack = std::move(handler);
}

// Shows the list of the person named in the common data, for the date already in the edit. Without
// that data the number is 0 and the name empty, and the load runs all the same.
void TTerminListFr::Init()
{
    InitLVLayout();
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    FVNR = common ? TNullableInteger::AsVariantOf(common->personalnr.get()).toInt() : 0;
    FNewBelegKundNr = 0;
    lblName->setText(common ? common->personalname : QString());
    LoadTerminList();
}

void TTerminListFr::Init(int vnr, const QString &komplettname, double date)
{
    InitLVLayout();
    // Must come before the date is set: setDate sends dateChanged at once, and the load it starts
    // reads FVNR.
    FVNR = vnr;
    lblName->setText(komplettname);
    const QDate day = DayNumber::ToDate(date);
    // An unchanged date sends no dateChanged, so the load has to be started by hand in that case.
    if (day != DateEdit1->date())
        DateEdit1->setDate(day); // its change loads the list
    else
        LoadTerminList();
}

void TTerminListFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    // Counts as handled only if a caller has set a handler. It receives the person and date shown
    // now, which may differ from those the screen was opened with.
    handled = bool(FOnBack);
    if (FOnBack)
        FOnBack(FVNR, DateOf(DateEdit1));
}

void TTerminListFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // Widths and places in the appearance are worked out from the viewport's width, so a new size
    // needs a new appearance.
    InitLVLayout();
}

// Builds a fresh appearance from kCardObjects for the present width. The loop applies the general
// placing rules; after it, the objects that depend on the width are corrected by name. The
// corrections must follow the loop, since they look up objects it has added.
void TTerminListFr::InitLVLayout()
{
    // A narrower view is laid out as if it were 400 wide, which also covers a list that has not
    // got its real size yet.
    const float w = float(qMax(lvTermin->viewport()->width(), 400));
    auto look = std::make_unique<TListItemAppearance>(w);
    look->SetItemHeight(kCardHeight);
    for (const TCardObject &c : kCardObjects) {
        TListItemObject o;
        o.name = QLatin1String(c.name);
        o.kind = c.kind;
        o.width = c.width;
        o.height = c.height;
        o.textAlign = c.textAlign;
        o.fontSize = 11;
        // The -0.0f of "ImageKat" compares equal to 0 and so is not below it; that is why the
        // strip is picked out by name to stand at the right edge. The other objects with left 0
        // stay at the left.
        if (c.left < 0 || (c.left == 0 && qstrcmp(c.name, "ImageKat") == 0)) {
            o.align = TItemAlign::Trailing;
            o.offset.setX(c.left);
        } else {
            o.offset.setX(c.left);
        }
        if (c.top < 0)
            o.verticalAlign = TItemAlign::Center;
        else
            o.offset.setY(c.top);
        if (o.name == QLatin1String("Name")) {
            o.color = Style::Palette().text;
            o.fontSize = 12;
        }
        // Texts of the default width keep clear of the icons at the right edge.
        if (c.kind == TItemObjectKind::Text && c.width == 0)
            o.width = -70;
        look->Add(o);
    }
    // "Artikel" and "Info" as wide as the card less 100; the number centred with the document
    // picture 25 to its left.
    look->Object(QStringLiteral("Artikel")).width = w - 100;
    look->Object(QStringLiteral("Info")).width = w - 100;
    TListItemObject &nr = look->Object(QStringLiteral("RechRepNr"));
    // At a width of 400 the number starts at (400 - 100) / 2 = 150 and the document picture at
    // 125; at 800 they start at 350 and 325.
    nr.offset.setX((w - nr.width) / 2);
    look->Object(QStringLiteral("ImageType")).offset.setX(nr.offset.x() - 25);
    // On a phone's narrow card the time at the right reaches back to where the new-document
    // picture stands; the picture then follows the number instead.
    TListItemObject &newBeleg = look->Object(QStringLiteral("ImageNewBeleg"));
    // The limit takes effect below a width of 600. At 400 the picture moves to min(320, 150 + 70)
    // = 220; at 800 min(320, 350 + 70) leaves it at 320.
    newBeleg.offset.setX(qMin(newBeleg.offset.x(), nr.offset.x() + 70));
    lvTermin->SetItemAppearance(std::move(look));
}

TCardGeometry TTerminListFr::CardGeometry() const
{
    // The places are read back from the appearance in use rather than repeated as numbers, so the
    // tap zones follow whatever InitLVLayout worked out. Without an appearance only the width is
    // filled in.
    TCardGeometry g;
    const TListItemAppearance *look = lvTermin->ItemAppearance();
    g.width = lvTermin->viewport()->width();
    if (!look)
        return g;
    g.imageTypeX = look->Find(QStringLiteral("ImageType"))->offset.x();
    g.rechRepNrWidth = look->Find(QStringLiteral("RechRepNr"))->width;
    g.newBelegX = look->Find(QStringLiteral("ImageNewBeleg"))->offset.x();
    g.newBelegWidth = look->Find(QStringLiteral("ImageNewBeleg"))->width;
    return g;
}

// --- Loading ------------------------------------------------------------------------------------

void TTerminListFr::LoadTerminList()
{
    // Only one list request runs at a time. Changes made meanwhile just leave a mark: three new
    // dates during one load lead to a single further load, which reads the date and person valid
    // at that moment.
    if (FIsLoading) {
        fLoadPending = true;
        return;
    }
    FIsLoading = true;
    fLoadPending = false;
    const int vnr = FVNR;
    const double date = DateOf(DateEdit1);
    QPointer<TTerminListFr> self(this);
    // Both the answer and the error handler run this first. True means the result may be used.
    // False means that the screen is gone or that a newer load has just been started, and the
    // outdated rows or error are dropped.
    auto ended = [self] {
        if (!self)
            return false;
        // Released before the restart; otherwise LoadTerminList would only set the mark again and
        // return.
        self->FIsLoading = false;
        if (self->fLoadPending) {
            self->LoadTerminList();
            return false;
        }
        return true;
    };
    Call<MemTable>(
            [vnr, date](int) {
                return ClientModule2->GetTerminenMethodsDMClient()->TerminlistOfPersonal(vnr, date);
            },
            [self, ended](MemTable *rows) {
                if (!ended())
                    return;
                TMListView *list = self->lvTermin;
                // Cuts off the calls still under way for the old cards: details asked for the old
                // card 3 must not land on the new card 3.
                ++self->fLoadGeneration;
                // The old index would now point to another appointment, so the selection is
                // dropped with the cards.
                self->fSelected = -1;
                list->BeginUpdate();
                list->ClearItems();
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        // A card starts with just its appointment number and a cleared mark. A
                        // null answer adds no cards and leaves the list empty.
                        const int item = list->AddItem();
                        list->SetItemData(item, QStringLiteral("nr"), FieldInt(*rows, "nr"));
                        list->SetItemData(item, QStringLiteral("dataloaded"), false);
                    }
                list->EndUpdate();
            },
            [self, ended](const Exception &e) {
                if (ended())
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TerminlistOfPersonal"));
}

bool TTerminListFr::CardAlive(int generation, int index) const
{
    // The index alone is not enough, because after a refill it may be valid again but belong to
    // another appointment; the generation tells the two apart.
    return generation == fLoadGeneration && index >= 0 && index < lvTermin->ItemCount();
}

QVariant TTerminListFr::Card(int index, const char *key) const
{
    // A key that was never set is expected to come back as an invalid QVariant. CardInt turns that
    // into 0, which the taps read as "no such number".
    return lvTermin->ItemData(index, QLatin1String(key));
}

int TTerminListFr::CardInt(int index, const char *key) const
{
    return Card(index, key).toInt();
}

void TTerminListFr::SetCard(int index, const char *key, const QVariant &value)
{
    lvTermin->SetItemData(index, QLatin1String(key), value);
}

void TTerminListFr::SetImage(int index, const char *key, const QString &imageName)
{
    // Without SourcesDM an empty pixmap is stored, and the card simply lacks the picture.
    SetCard(index, key, SourcesDM ? SourcesDM->GetSourceBitmap(imageName) : QPixmap());
}

void TTerminListFr::NoteShownRows()
{
    // Probes the two left corners of the view. Where no card lies under a corner, the end of the
    // list is taken: three cards in a tall view give 0 and 2. The range goes into the object that
    // waiting works look at.
    const QRect view = lvTermin->viewport()->rect();
    const QModelIndex first = lvTermin->indexAt(view.topLeft());
    const QModelIndex last = lvTermin->indexAt(QPoint(view.left(), view.bottom()));
    fShownRows->first = first.isValid() ? first.row() : 0;
    fShownRows->last = last.isValid() ? last.row() : lvTermin->ItemCount() - 1;
}

// Start of the chain from paint to queued step, server call and FillCard. The dataloaded mark lets
// only the first paint of a card start it, while the visible range is noted on each paint.
void TTerminListFr::lvTerminUpdateObjects(int index)
{
    if (index < 0 || index >= lvTermin->ItemCount())
        return;
    // Every card drawn tells where the list shows it now.
    NoteShownRows();
    if (Card(index, "dataloaded").toBool())
        return;
    // Marked before the paint goes on; the fetch is queued, since the paint must not change the
    // list it draws.
    lvTermin->Item(index).data->insert(QStringLiteral("dataloaded"), true);
    // Noted now, because the list may be refilled before the queued step or the server's answer
    // gets its turn.
    const int generation = fLoadGeneration;
    const int nr = CardInt(index, "nr");
    QPointer<TTerminListFr> self(this);
    QMetaObject::invokeMethod(
            this,
            [self, generation, index, nr] {
                if (!self || !self->CardAlive(generation, index))
                    return;
                self->SetImage(index, "ImageNewBeleg", QStringLiteral("add 64x64"));
                // The range and the dropped flag are held by shared pointers, so the work can
                // still use them if the screen is destroyed while it waits.
                std::shared_ptr<TShownRows> shown = self->fShownRows;
                auto dropped = std::make_shared<std::atomic<bool>>(false);
                self->Call<MemTable>(
                        [nr, index, shown, dropped](int) -> std::unique_ptr<MemTable> {
                            // Tested when the work gets its turn, not when it was queued. After a
                            // quick scroll from card 0 to card 50, works still waiting for the
                            // cards in between end here without a server call.
                            if (index < shown->first || index > shown->last) {
                                *dropped = true;
                                return nullptr;
                            }
                            return ClientModule2->GetTerminenMethodsDMClient()
                                    ->TerminInfoOfPersonal(nr);
                        },
                        [self, generation, index, dropped](MemTable *rows) {
                            if (!self || !self->CardAlive(generation, index))
                                return;
                            if (*dropped) {
                                // Fetched when it is drawn again, which may be now.
                                self->lvTermin->Item(index).data->insert(
                                        QStringLiteral("dataloaded"), false);
                                self->lvTermin->update(self->lvTermin->model()->index(index, 0));
                            } else if (rows)
                                self->FillCard(index, *rows);
                        },
                        QStringLiteral("TerminlistOfPersonal"));
            },
            Qt::QueuedConnection);
}

// Spreads one row over the card's keys, some drawn and some kept for taps. The case of a key
// matters: "Name" is the full name shown and "name" the surname for the mail; "Ort" is postcode
// with town and "ort" the town alone for the route. ImageAction may be set several times, and the
// last setting wins.
void TTerminListFr::FillCard(int index, MemTable &rows)
{
    // An empty answer leaves the card with its new-document picture and its number; it can still
    // be tapped to open the appointment.
    if (rows.RecordCount() == 0)
        return;
    rows.First();
    const int nr = CardInt(index, "nr");
    // This image slot receives a plain colour, the one of the category, in place of a picture.
    SetCard(index, "ImageKat",
            QColor::fromRgba(THelperColor::Int2AlphaColor(FieldInt(rows, "farbe"))));
    SetCard(index, "Kategorie", FieldText(rows, "kategorie"));
    // A missing time gives an empty text, so an appointment without an end reads like "08:00 - ".
    auto hhmm = [&rows](const char *name) {
        const MemField *f = rows.FindField(QLatin1String(name));
        return f && !f->IsNull()
                       ? DayNumber::ToTime(f->AsDateTime()).toString(QStringLiteral("hh:mm"))
                       : QString();
    };
    SetCard(index, "Zeit", QString(hhmm("Beginn") + QStringLiteral(" - ") + hhmm("Ende")));
    // The key is set only when there is a project, and the tap on the project picture tests for
    // exactly that. The clock is a first choice for ImageAction; a status or a workshop order may
    // replace it below.
    if (!FieldNull(rows, "projektnr")) {
        SetCard(index, "projektnr", FieldInt(rows, "projektnr"));
        SetImage(index, "ImageProjekt", QStringLiteral("excavator 64x64"));
        SetImage(index, "ImageAction", QStringLiteral("clock_forward"));
    }
    if (!FieldNull(rows, "projektkundnr"))
        SetCard(index, "projektkundnr", FieldInt(rows, "projektkundnr"));
    // Without a customer the title takes the place of the name and the method ends. The keys
    // kundnr, rechnr and repnr stay unset, so the taps read them as 0.
    if (FieldNull(rows, "kundnr")) {
        SetCard(index, "Name", FieldText(rows, "Bezeichnung"));
        return;
    }
    const int rechnr = FieldInt(rows, "rechnr");
    const int repnr = FieldInt(rows, "repnr");
    // Null decides here, not the value: a repnr that is present makes this a workshop appointment.
    const bool workshop = !FieldNull(rows, "repnr");
    SetCard(index, "rechnr", rechnr);
    SetCard(index, "repnr", repnr);
    if (!FieldNull(rows, "rechnr") || workshop)
        LoadFolge(index, nr, rechnr, repnr);
    // Parts the customer has not (no salutation, say) leave no blank behind.
    QStringList name;
    for (const char *part : {"ANREDE", "VORNAME", "NAME"})
        if (const QString text = FieldText(rows, part).trimmed(); !text.isEmpty())
            name << text;
    SetCard(index, "Name", name.join(QLatin1Char(' ')));
    SetCard(index, "Strasse", FieldText(rows, "strasse"));
    SetCard(index, "Ort",
            QString(FieldText(rows, "PLZ") + QLatin1Char(' ') + FieldText(rows, "ort")));
    SetCard(index, "PLZ", FieldText(rows, "PLZ"));
    SetCard(index, "ort", FieldText(rows, "ort"));
    SetCard(index, "Land", FieldText(rows, "land"));
    const QString tel = FieldText(rows, "TEL");
    SetCard(index, "Telefon", tel);
    SetImage(index, "ImageName", QStringLiteral("businessperson2 64x64"));
    if (!tel.isEmpty())
        SetImage(index, "ImageTel", QStringLiteral("mobilephone3 64x64"));
    SetImage(index, "ImageRoute", QStringLiteral("earth_location 64x64"));
    const QString email = FieldText(rows, "email");
    if (!email.isEmpty())
        SetImage(index, "ImageEmail", QStringLiteral("mail 64x64"));
    // Null is turned into -1 so that it does not pass for status 0. An empty image name keeps
    // whatever ImageAction already shows.
    const QString status = StatusImage(FieldNull(rows, "status") ? -1 : FieldInt(rows, "status"));
    if (!status.isEmpty())
        SetImage(index, "ImageAction", status);
    // These keys have no drawable in kCardObjects; they are kept for the taps and for
    // PrintPDFAndSendEmail.
    SetCard(index, "ATYP", FieldInt(rows, "ATYP"));
    SetCard(index, "kundnr", FieldInt(rows, "kundnr"));
    SetCard(index, "name", FieldText(rows, "NAME"));
    SetCard(index, "vorname", FieldText(rows, "VORNAME"));
    SetCard(index, "email", email);
    const QString info = InfoText(FieldText(rows, "Info").trimmed());
    if (!workshop) {
        // A customer appointment without a document has no working time to ask for: the server
        // would answer that document 0 does not exist.
        if (rechnr > 0)
            LoadBelegZeit(index, rechnr);
        SetImage(index, "ImageType", QStringLiteral("document_text 64x64"));
        if (!FieldNull(rows, "rechnr"))
            SetCard(index, "RechRepNr", QString::number(rechnr));
    } else {
        // Set over any status picture. The answer to LoadWerkstattZeit arrives later and may
        // replace it with the picture of the last booking.
        SetImage(index, "ImageAction", QStringLiteral("clock_forward"));
        LoadWerkstattZeit(index, repnr);
        SetCard(index, "RechRepNr", QString::number(repnr));
        SetImage(index, "ImageType", QStringLiteral("screwdriver 64x64"));
    }
    SetCard(index, "Artikel", ArticleText(rows, workshop));
    SetCard(index, "Info", info);
    if (!info.isEmpty())
        SetImage(index, "ImageInfo", QStringLiteral("message 64x64"));
}

void TTerminListFr::LoadFolge(int index, int nr, int rechnr, int repnr)
{
    // The picture is added when the answer comes, after the card is already filled; a "no" changes
    // nothing.
    const int generation = fLoadGeneration;
    const double date = DateOf(DateEdit1);
    QPointer<TTerminListFr> self(this);
    Call<bool>(
            [nr, date, rechnr, repnr](int) {
                return std::make_unique<bool>(
                        ClientModule2->GetTerminenMethodsDMClient()->IsFolgeTermin(nr, date, rechnr,
                                                                                   repnr));
            },
            [self, generation, index](bool *folge) {
                if (self && folge && *folge && self->CardAlive(generation, index))
                    self->SetImage(index, "ImageIsFolge", QStringLiteral("repeat 64x64"));
            },
            QString());
}

void TTerminListFr::LoadBelegZeit(int index, int rechnr)
{
    // Here dauer is a whole number of minutes, so bookings of 90 and 45 add up to 135. Without
    // bookings the sum stays blank instead of showing zero.
    const int generation = fLoadGeneration;
    QPointer<TTerminListFr> self(this);
    Call<MemTable>(
            [rechnr](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->ArbZeitHistorie(rechnr);
            },
            [self, generation, index](MemTable *rows) {
                if (!self || !rows || rows->RecordCount() == 0
                    || !self->CardAlive(generation, index))
                    return;
                qint64 minutes = 0;
                for (rows->First(); !rows->Eof(); rows->Next())
                    minutes += FieldInt(*rows, "dauer");
                self->SetCard(index, "RAuftragZeitSumme", HoursMinutes(minutes));
            },
            QString());
}

void TTerminListFr::LoadWerkstattZeit(int index, int repnr)
{
    // Unlike in LoadBelegZeit, dauer is a fraction of a day: 0.0625 stands for 5400 seconds, or 90
    // minutes.
    const int generation = fLoadGeneration;
    QPointer<TTerminListFr> self(this);
    Call<MemTable>(
            [repnr](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->RauftragZeiten(repnr);
            },
            [self, generation, index](MemTable *rows) {
                if (!self || !rows || rows->RecordCount() == 0
                    || !self->CardAlive(generation, index))
                    return;
                qint64 seconds = 0;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const MemField *dauer = rows->FindField(QStringLiteral("dauer"));
                    if (dauer && !dauer->IsNull())
                        seconds += DaysToSeconds(dauer->AsDateTime());
                }
                // Divided once, after adding up, so that seconds are not lost with each row: two
                // bookings of 90 seconds make 3 minutes, where dividing each would give 2.
                self->SetCard(index, "RAuftragZeitSumme", HoursMinutes(seconds / 60));
                // The last row in the order the server sent them decides the action picture, so
                // the result depends on that order.
                rows->Last();
                self->SetImage(index, "ImageAction", BookingImage(FieldText(*rows, "art")));
            },
            QString());
}

// --- Taps ---------------------------------------------------------------------------------------

void TTerminListFr::lvTerminItemClickEx(int index, double x, double y)
{
    if (index < 0 || index >= lvTermin->ItemCount())
        return;
    // Kept for steps that finish after this method has returned: the phone call, the mail and the
    // linking of a new document.
    fSelected = index;
    const int kundnr = CardInt(index, "kundnr");
    const int rechnr = CardInt(index, "rechnr");
    const int repnr = CardInt(index, "repnr");
    const int nr = CardInt(index, "nr");
    // The zones follow the layout in use, and CardTapAt is also told whether there is a customer.
    // A card whose details have not arrived reads as having none, but its nr is already known from
    // the list load.
    switch (CardTapAt(x, y, CardGeometry(), kundnr > 0)) {
    case TCardTap::Kunde:
        Host().Open<IKundenDetailScreen>(kKundenDetailScreen,
                                         [kundnr](IKundenDetailScreen &s) { s.Init(kundnr, 0); });
        break;
    case TCardTap::Telefon: {
        QPointer<TTerminListFr> self(this);
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie den Kunden anrufen?"),
                                     TOnActionCallback([self](TDialogResult res) {
                                         if (self)
                                             self->DoPhoneCall(res);
                                     }));
        break;
    }
    case TCardTap::Aktion:
        // With a document or workshop order the tap leads to its working times. Without either it
        // offers to write a document, for the project's customer if the card has one.
        if (repnr > 0 || rechnr > 0) {
            OpenArbeitszeit(index);
        } else {
            FNewBelegKundNr = CardInt(index, "projektkundnr");
            ShowBelegartPopover();
        }
        break;
    case TCardTap::Route: {
        const QString strasse = Card(index, "Strasse").toString();
        const QString plz = Card(index, "PLZ").toString();
        const QString ort = Card(index, "ort").toString();
        const QString land = Card(index, "Land").toString();
        Host().Open<IKundenGeoFrame>(kKundenGeoFrame,
                                     [=](IKundenGeoFrame &s) { s.Init(strasse, plz, ort, land); });
        break;
    }
    case TCardTap::Email:
        PrintPDFAndSendEmail();
        break;
    case TCardTap::BelegNummer:
        // A card with both numbers opens the sales document here, whereas OpenArbeitszeit gives
        // the workshop order precedence.
        if (rechnr > 0)
            Host().Open<IInvoiceDetail>(kInvoiceDetailScreen, [rechnr](IInvoiceDetail &s) {
                s.Init(rechnr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
            });
        else if (repnr > 0)
            Host().Open<IWerkstattDetailScreen>(
                    kWerkstattDetailScreen, [repnr](IWerkstattDetailScreen &s) { s.Init(repnr); });
        break;
    case TCardTap::NeuerBeleg:
        // Reset, since an earlier tap on the action picture may have left a project's customer
        // behind.
        FNewBelegKundNr = 0;
        ShowBelegartPopover();
        break;
    case TCardTap::Projekt:
        // FillCard sets this key only for a row with a project, so its mere presence is the test
        // and not the number.
        if (Card(index, "projektnr").isValid()) {
            const int projektnr = CardInt(index, "projektnr");
            Host().Open<IProjektDetailScreen>(
                    kProjektDetailScreen,
                    [projektnr](IProjektDetailScreen &s) { s.Init(projektnr); });
        }
        break;
    case TCardTap::Termin:
        Host().Open<ITerminDetailScreen>(kTerminDetailScreen, [nr](ITerminDetailScreen &s) {
            s.DisableNewButton();
            s.Init(nr);
        });
        break;
    }
}

void TTerminListFr::OpenArbeitszeit(int index)
{
    const int kundnr = CardInt(index, "kundnr");
    const int rechnr = CardInt(index, "rechnr");
    const int repnr = CardInt(index, "repnr");
    const int nr = CardInt(index, "nr");
    QPointer<TTerminListFr> self(this);
    // Given to both kinds of working-time screen, so that coming back loads the list again and
    // fresh bookings appear on the cards.
    auto back = [self] {
        if (self)
            self->BackFromArbeitsZeit();
    };
    if (repnr > 0) {
        // Opened by class name and then cast, because the handler and the order are passed through
        // IRepairArbeitszeitScreen. A frame without that interface opens but is not set up.
        Host().OpenFrame(kArbeitszeitFrame.ClassName(), [=](TServicesFr *s) {
            if (auto *zeit = dynamic_cast<IRepairArbeitszeitScreen *>(s)) {
                zeit->SetOnBack(back);
                zeit->Init(repnr, kundnr, nr);
            }
        });
        return;
    }
    Host().Open<IInvoiceArbeitszeitFrame>(kInvoiceArbeitszeitFrame,
                                          [=](IInvoiceArbeitszeitFrame &zeit) {
                                              zeit.SetOnBack(back);
                                              zeit.Init(rechnr, kundnr);
                                          });
}

void TTerminListFr::ShowBelegartPopover()
{
    if (!fBelegartReady)
        return;
    AppointmentPopover::ShowCentred(mvBelegart, this);
}

void TTerminListFr::BelegartSelected(TVerkaufTyp typ, const QString &caption)
{
    Q_UNUSED(caption);
    // The choice is made, so the popover goes first; the new screen then opens without it on top.
    mvBelegart->hide();
    // Without a project customer the document is written without customer: the choice of a
    // kind must never end in nothing.
    const int kundnr = FNewBelegKundNr;
    QPointer<TTerminListFr> self(this);
    Host().Open<IInvoiceArbeitszeitFrame>(kInvoiceArbeitszeitFrame,
                                          [self, kundnr, typ](IInvoiceArbeitszeitFrame &zeit) {
                                              if (kundnr != 0)
                                                  zeit.Init(kundnr, typ);
                                              else
                                                  zeit.CreateNewBeleg(typ);
                                              // The two callbacks do different jobs: this one
                                              // links the new document to the tapped appointment,
                                              // the one below reloads the list on return.
                                              zeit.SetOnNewBelegCreated([self](int rechnr) {
                                                  if (self)
                                                      self->NewBelegCreated(rechnr);
                                              });
                                              zeit.SetOnBack([self] {
                                                  if (self)
                                                      self->BackFromArbeitsZeit();
                                              });
                                          });
}

void TTerminListFr::NewBelegCreated(int rechnr)
{
    // The document belongs to the card tapped last. After a list load fSelected is -1, and there
    // is no card to link it to.
    if (fSelected < 0 || fSelected >= lvTermin->ItemCount())
        return;
    const int nr = CardInt(fSelected, "nr");
    Call<bool>(
            [nr, rechnr](int) {
                // The bool carries no information and only gives Call a result to hand over. No
                // handler follows, as the cards are renewed when the user comes back from the
                // document.
                ClientModule2->GetTerminenMethodsDMClient()->AddBeleg(nr, rechnr);
                return std::make_unique<bool>(true);
            },
            {}, QStringLiteral("AddBeleg"));
}

void TTerminListFr::BackFromArbeitsZeit()
{
    LoadTerminList();
}

void TTerminListFr::DoPhoneCall(TDialogResult res)
{
    // The index is checked again because the list may have been reloaded while the question was
    // open.
    if (res != TDialogResult::dOK || fSelected < 0 || fSelected >= lvTermin->ItemCount())
        return;
    TPhoneDialer *dialer = TPhoneDialer::Instance();
    const QString address = TPhoneDialer::TelAddress(Card(fSelected, "Telefon").toString());
    // On a device without a dialer, or with a text that yields no address, the method ends without
    // a message.
    if (dialer && !address.isEmpty())
        dialer->Call(address);
}

// Works in three steps: the server prints the workshop order, the answer is unpacked into a PDF in
// the shared folder, and the mail screen opens with that file attached.
void TTerminListFr::PrintPDFAndSendEmail()
{
    if (fSelected < 0 || fSelected >= lvTermin->ItemCount())
        return;
    // Copied before the call, as the selection and the cards may have changed by the time the PDF
    // arrives.
    const int repnr = CardInt(fSelected, "repnr");
    const int atyp = CardInt(fSelected, "ATYP");
    const int kundnr = CardInt(fSelected, "kundnr");
    const QString name = Card(fSelected, "name").toString();
    const QString vorname = Card(fSelected, "vorname").toString();
    const QString email = Card(fSelected, "email").toString();
    QPointer<TTerminListFr> self(this);
    Call<QString>(
            [repnr, atyp](int) {
                return std::make_unique<QString>(
                        ClientModule2->GetWerkstattMethodsDMClient()->PrintRepNr(repnr, atyp, 2));
            },
            [self, repnr, kundnr, name, vorname, email](QString *pdf) {
                if (!self || !pdf)
                    return;
                // The name comes from the order number alone; the file is written through a
                // temporary file and a capped inflate, so a bad answer leaves no half file.
                const QString file = QDir::toNativeSeparators(
                        QDir(GetSharedFolderPath())
                                .filePath(QStringLiteral("ID_%1.pdf").arg(repnr)));
                try {
                    THelperStrings::UnzippAndDecompress(*pdf, file);
                } catch (const std::exception &e) {
                    self->ExceptionHandling(e);
                    // Leaves before the mail screen is opened, so no mail is prepared for a file
                    // that could not be written.
                    return;
                }
                Host().Open<IEmailSendungScreen>(
                        kEmailSendungScreen, [=](IEmailSendungScreen &mail) {
                            mail.SetSubject(QStringLiteral("Ihr Serviceauftrag ")
                                            + QString::number(repnr));
                            mail.SetAttachment(file);
                            // The address goes to the recipient field, the first name beside the
                            // name.
                            mail.Init(kundnr, name, vorname, email);
                        });
            },
            QStringLiteral("Werkstatt PrintRepNr"));
}

// --- The top bar --------------------------------------------------------------------------------

void TTerminListFr::rctNameClick()
{
    QPointer<TTerminListFr> self(this);
    Host().Open<ISearchScreen>(kPersonalSucheScreen, [self](ISearchScreen &s) {
        // The screen is opened as a general ISearchScreen, and the cast reaches the event of the
        // staff search. If the cast fails, the search still opens, but a choice has no effect
        // here.
        if (auto *picker = dynamic_cast<IPersonalSucheScreen *>(&s))
            picker->SetOnSelectedEvent([self](const TPersonalData &data) {
                if (!self)
                    return;
                // Only the person changes; the date stays, and the load must come after the new
                // number is stored.
                self->FVNR = data.nr;
                self->lblName->setText(data.komplettname);
                self->LoadTerminList();
            });
        s.InitSearch(QString(), false);
    });
}

void TTerminListFr::btnKalenderClick()
{
    // The calendar takes a list of people; it gets just the one shown here and opens on the same
    // date.
    const int vnr = FVNR;
    const double date = DateOf(DateEdit1);
    Host().Open<ICalendarScreen>(kCalendarScreen, [vnr, date](ICalendarScreen &calendar) {
        calendar.Init(date, {vnr});
    });
}
