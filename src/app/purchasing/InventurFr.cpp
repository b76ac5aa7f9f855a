/*
 * Runs a store's stock-taking: scan lists are loaded, created and closed here, and shelves are
 * picked by group and number for up to three counts. A tap on an open list opens the scan-list
 * screen at once; the shelf route goes through group, shelf number and count first and keeps the
 * shelf's record in vtTemp. The scan-list screen reports back through InventurIsClosing, which
 * picks the next tab. fzaehlung steers this: null means that the count is still to be chosen, a
 * set value lets the next shelf skip that choice. Server answers arrive in Call's callbacks.
 */
#include "app/purchasing/InventurFr.h"

#include "api/ClientModule2.h"
#include "api/InventurMethodsDMClient.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/BestellungSettings.h"
#include "app/purchasing/PurchasingStyle.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/GlobalProperties.h"
#include "services/ThreadDM.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// InventurIsClosing compares these with the object name of the button that closed the scan-list
// screen. The buttons there must carry exactly these names; another name ends in the "Unknown
// type!" exception.
constexpr auto kInvFertig = "RCloseAndScanlist";
constexpr auto kInvNaechstesRegal = "RCloseAndRegal";

// A list of rows that a finger scrolls.
QListWidget *InvList(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    EnableKineticScrolling(list);
    return list;
}

QLabel *InvLabel(const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// A row of a list: a title with up to two detail lines under it, and an optional button at the
// right. Returns the row; the labels get the object names "text", "detail" and "detail2".
QWidget *AddInvRow(QListWidget *list, const QString &text, const QString &detail,
                   const QString &detail2 = QString(), QPushButton *button = nullptr)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    const int pad = Style::Metrics().spacing;
    layout->setContentsMargins(pad, pad / 2, pad, pad / 2);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *title = InvLabel(text, row, true);
    title->setObjectName(QStringLiteral("text"));
    texts->addWidget(title);
    // A null value leaves its label out, while an empty but non-null one still creates it. Callers
    // that want to fill the label later therefore have to pass a non-null text.
    for (const auto &[name, value] : {std::pair{QStringLiteral("detail"), detail},
                                      std::pair{QStringLiteral("detail2"), detail2}})
        if (!value.isNull()) {
            QLabel *label = InvLabel(value, row);
            label->setObjectName(name);
            texts->addWidget(label);
        }
    layout->addLayout(texts, 1);
    if (button) {
        // Callers may create the button without a parent; from here on the row owns it, and
        // clearing the list deletes both.
        button->setParent(row);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    // The constructor appends the item to the list, which is why callers find it at count() - 1
    // right after this call and can attach their number there.
    auto *item = new QListWidgetItem(list);
    // An item does not take its size from the widget laid over it, so the height is set by hand.
    // With a touch target of 48, a row that needs 30 gets 48 and one that needs 70 keeps 70.
    item->setSizeHint(QSize(0, qMax(Style::Metrics().touchTarget, row->sizeHint().height())));
    list->setItemWidget(item, row);
    return row;
}

} // namespace

// --- New scan list ---------------------------------------------------------------------------

TNewScanlistFr::TNewScanlistFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    const int pad = Style::Metrics().padding;
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->addWidget(InvLabel(QStringLiteral("Bezeichnung"), this, true));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(Edit1);
    btnNew = PurchasingStyle::NewButton(QStringLiteral("Hinzufügen"), QStringLiteral("btnNew"),
                                        this);
    btnNewScan = PurchasingStyle::NewButton(QStringLiteral("Hinzufügen + Zählung starten"),
                                            QStringLiteral("btnNewScan"), this);
    layout->addWidget(btnNew);
    layout->addWidget(btnNewScan);
    layout->addStretch(1);
    connect(btnNew, &QPushButton::clicked, this, &TNewScanlistFr::btnNewClick);
    connect(btnNewScan, &QPushButton::clicked, this, &TNewScanlistFr::btnNewScanClick);
}

void TNewScanlistFr::Init()
{
    Edit1->setFocus();
}

void TNewScanlistFr::btnNewClick()
{
    CreateScanlistAndDoScan(Edit1->text(), false);
}

void TNewScanlistFr::btnNewScanClick()
{
    CreateScanlistAndDoScan(Edit1->text(), true);
}

// The enabled state of btnNew doubles as the busy flag that CreateScanlistAndDoScan tests, so both
// buttons have to be switched together and on every outcome.
void TNewScanlistFr::SetWorking(bool working)
{
    btnNew->setEnabled(!working);
    btnNewScan->setEnabled(!working);
}

void TNewScanlistFr::CreateScanlistAndDoScan(const QString &name, bool shouldDoScan)
{
    // Covers calls that do not come from a tap on an enabled button: while a list is being
    // created, a further request is dropped.
    if (!btnNew->isEnabled())
        return;
    if (name.isEmpty()) {
        Questions().ShowErrorMessage(QStringLiteral("Keine Bezeichnung eingegeben!"));
        return;
    }
    SetWorking(true);
    QPointer<TNewScanlistFr> self(this);
    Call<int>(
            [name](int) {
                return std::make_unique<int>(
                        ClientModule2->GetInventurMethodsDMClient()->createscanliste(name));
            },
            [self, name, shouldDoScan](int *nr) {
                // The buttons come back before the event is raised, because its handler may free
                // this screen: TInventurFr closes it in OnNewScanlisteCreated.
                self->SetWorking(false);
                if (nr && self->fOnNewScanlisteCreated)
                    self->fOnNewScanlisteCreated(*nr, name, shouldDoScan);
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->SetWorking(false);
                self->ExceptionHandling(e);
            },
            QStringLiteral("CreateScanliste"));
}

// --- Stock-taking ----------------------------------------------------------------------------

TInventurFr::TInventurFr(QWidget *owner)
    : TVelkoraFr(owner)
    , flbiMengeRequired(std::make_unique<QListWidgetItem>(QStringLiteral("Menge abfragen ")))
    , vtTemp(std::make_unique<MemTable>(QStringLiteral("vtTemp")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tcMain = new QStackedWidget(this);
    tcMain->setObjectName(QStringLiteral("tcMain"));
    layout->addWidget(tcMain);
    const int pad = Style::Metrics().padding;
    // Adds an empty page to tcMain and returns its layout. ShowTab casts a TTab straight to the
    // page index, so the calls below must keep the order of the enum: tiMain is page 0,
    // tiErsteZweite page 3.
    const auto page = [this, pad](const char *name) {
        auto *w = new QWidget(tcMain);
        w->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(pad, pad, pad, pad);
        tcMain->addWidget(w);
        return l;
    };

    QVBoxLayout *main = page("tiMain");
    main->addWidget(InvLabel(QStringLiteral("Offene Scanlisten"), this, true));
    LBScans = InvList(QStringLiteral("LBScans"), this);
    main->addWidget(LBScans, 1);
    RGoToRegal = PurchasingStyle::NewButton(QStringLiteral("Regal-Nr."),
                                            QStringLiteral("RGoToRegal"), this);
    main->addWidget(RGoToRegal);

    QVBoxLayout *groups = page("tiGruppen");
    groups->addWidget(InvLabel(QStringLiteral("Inventurgruppe"), this, true));
    lbGroups = InvList(QStringLiteral("lbGroups"), this);
    groups->addWidget(lbGroups, 1);

    QVBoxLayout *regal = page("tiScanRegal");
    regal->addWidget(InvLabel(QStringLiteral("Regal-Nr."), this, true));
    ERegal = new QLineEdit(this);
    ERegal->setObjectName(QStringLiteral("ERegal"));
    ERegal->setMinimumHeight(Style::Metrics().touchTarget);
    ERegal->setInputMethodHints(Qt::ImhDigitsOnly);
    regal->addWidget(ERegal);
    regal->addStretch(1);

    QVBoxLayout *counts = page("tiErsteZweite");
    lbScanliste = InvList(QStringLiteral("lbScanliste"), this);
    const char *names[3] = {"Erstzählung", "Zweitzählung", "Drittzählung"};
    for (int n = 0; n < 3; ++n) {
        // The detail text must not be null here, or AddInvRow would create no such label and
        // findChild would put a null pointer into fcountDetails, which RefreshScanListeState uses
        // unchecked.
        QWidget *row = AddInvRow(lbScanliste, QString::fromUtf8(names[n]), QString(""));
        fcountDetails[size_t(n)] = row->findChild<QLabel *>(QStringLiteral("detail"));
        // Counts are numbered from 1 and the array from 0: the row "Zweitzählung" is item 1, fills
        // fcountDetails[1] and carries the number 2.
        lbScanliste->item(n)->setData(Qt::UserRole, n + 1);
    }
    counts->addWidget(lbScanliste, 1);

    connect(LBScans, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { LBScansItemClick(LBScans->row(item)); });
    connect(RGoToRegal, &QPushButton::clicked, this, &TInventurFr::RGoToRegalClick);
    connect(lbGroups, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ItemClick(lbGroups->row(item)); });
    connect(ERegal, &QLineEdit::returnPressed, this, &TInventurFr::ERegalEntered);
    connect(lbScanliste, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lbscanlisteclick(item->data(Qt::UserRole).toInt()); });

    ResetSettings();
    ShowTab(tiMain);
    // The stored option is the live global value from now on.
    const bool on = BestellungSettings::Value(BestellungSettings::kEditMenge).toBool();
    Host().SetGlobalProperty(QLatin1String(GlobalProperty::kMengeRequired), on);
    TMainOptionsFr::SetAccessory(flbiMengeRequired.get(), on ? TListBoxItemAccessory::Checkmark
                                                             : TListBoxItemAccessory::None);
    Init();
}

// foptionsConnection is set between OnShownFrame and OnHideFrame, so the option is taken out here
// when the screen is freed while still shown. The item belongs to this screen and dies with it.
TInventurFr::~TInventurFr()
{
    // The main form may already be gone when it frees its screens.
    if (foptionsConnection && NewLoginF)
        Host().GetMainOptions()->RemoveItemExplicitely(flbiMengeRequired.get());
}

void TInventurFr::ShowTab(TTab tab)
{
    tcMain->setCurrentIndex(int(tab));
}

TInventurFr::TTab TInventurFr::Tab() const
{
    return TTab(tcMain->currentIndex());
}

// The caller must pass 1 to 3, there is no range check: 2 reads fcountDetails[1].
QString TInventurFr::CountDetail(int zaehlung) const
{
    return fcountDetails[size_t(zaehlung - 1)]->text();
}

// Null stands for "not chosen". With fzaehlung null, RegalInserted offers the three counts again
// for the next shelf.
void TInventurFr::ResetSettings()
{
    fscanlistnr = QVariant();
    fzaehlung = QVariant();
}

void TInventurFr::Init()
{
    // Each load takes a new number and its answer counts only while that number is the latest. If
    // loads 5 and 6 are both under way, the answer to 5 is dropped even when it comes last, so old
    // rows cannot overwrite newer ones.
    const int seq = ++fListSeq;
    QPointer<TInventurFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetInventurMethodsDMClient()->GetScanlisten(); },
                   [self, seq](MemTable *t) {
                       if (!t || seq != self->fListSeq)
                           return;
                       QListWidget *list = self->LBScans;
                       // Repainting pauses while the rows are replaced. There must be no return
                       // between this and setUpdatesEnabled(true), or the list would stay frozen.
                       list->setUpdatesEnabled(false);
                       list->clear();
                       for (t->First(); !t->Eof(); t->Next()) {
                           const int nr = t->FieldByName(QStringLiteral("scanlistenr")).AsInteger();
                           auto *close = PurchasingStyle::NewButton(QStringLiteral("Schliessen"),
                                                                    QStringLiteral("btnClose"),
                                                                    nullptr);
                           // OnButtonCloseClick finds the buttons of a scan list again by this
                           // property; the row itself carries the same number under Qt::UserRole
                           // for opening the list.
                           close->setProperty("Tag", nr);
                           const QDateTime datum = DayNumber::ToDateTime(
                                   t->FieldByName(QStringLiteral("datum")).AsFloat());
                           AddInvRow(list, t->FieldByName(QStringLiteral("name")).AsString(),
                                     QStringLiteral("Scan. Nr. %1").arg(nr),
                                     datum.toString(QStringLiteral("dd.MM.yyyy hh:mm")), close);
                           list->item(list->count() - 1)->setData(Qt::UserRole, nr);
                           QPointer<TInventurFr> screen = self;
                           connect(close, &QPushButton::clicked, self, [screen, nr] {
                               if (screen)
                                   screen->OnButtonCloseClick(nr);
                           });
                       }
                       list->setUpdatesEnabled(true);
                   },
                   QStringLiteral("GetScanlisten"));
}

void TInventurFr::LBScansItemClick(int row)
{
    // item() gives null for a row outside the list, so such a call changes nothing.
    QListWidgetItem *item = LBScans->item(row);
    if (!item)
        return;
    fscanlistnr = item->data(Qt::UserRole).toInt();
    OpenScanlist();
}

void TInventurFr::OpenScanlist()
{
    // A list opened from the overview belongs to no chosen count. Were an earlier count left in
    // place, going back would mark that count as running in the shelf record held in vtTemp.
    fzaehlung = QVariant();
    OpenDetail();
}

void TInventurFr::OpenDetail()
{
    // The number is copied, so a later change of fscanlistnr does not reach the screen being
    // opened. The close action is set before detail.Init starts loading.
    const int nr = fscanlistnr.toInt();
    QPointer<TInventurFr> self(this);
    TServicesFr *screen = Host().Open<IInventurDetailScreen>(
            kInventurDetailScreen, [self, nr](IInventurDetailScreen &detail) {
                detail.SetInvCloseAction([self](QObject *sender) {
                    if (self)
                        self->InventurIsClosing(sender);
                });
                detail.Init(nr);
            });
    // A QPointer, so it turns null by itself when the screen is deleted elsewhere; CloseDetail
    // relies on that.
    fdetail = screen;
}

void TInventurFr::OnButtonCloseClick(int scanlistenr)
{
    fClosingID = scanlistenr;
    QPointer<TInventurFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Scanliste schließen?"), [self, scanlistenr] {
        if (!self)
            return;
        // The list's button stays off until the server answered: a second tap closes nothing
        // twice.
        QList<QPushButton *> buttons;
        // The buttons are looked up when the user confirms, not when the question is asked, since
        // a reload in between replaces them all.
        for (QPushButton *b : self->LBScans->findChildren<QPushButton *>())
            if (b->property("Tag").toInt() == scanlistenr) {
                if (!b->isEnabled())
                    return;
                b->setEnabled(false);
                buttons << b;
            }
        // Reloading the list deletes its buttons, and that can happen before the server answers.
        // The function therefore holds guarded pointers and skips those that have gone.
        const auto enable
                = [buttons = QList<QPointer<QPushButton>>(buttons.begin(), buttons.end())] {
                      for (const QPointer<QPushButton> &b : buttons)
                          if (b)
                              b->setEnabled(true);
                  };
        self->Call<bool>(
                [scanlistenr](int) {
                    ClientModule2->GetInventurMethodsDMClient()->closescanliste(scanlistenr);
                    return std::make_unique<bool>(true);
                },
                [self, enable](bool *) {
                    // Enabled first and reloaded second. Init replaces the rows only when its own
                    // answer arrives, and if that load fails the button remains usable.
                    enable();
                    self->Init();
                },
                [self, enable](const Exception &e) {
                    // Needs no screen, as it works on its own guarded pointers; the message below
                    // does need one.
                    enable();
                    if (self)
                        self->ExceptionHandling(e);
                },
                QStringLiteral("closescanliste"));
    });
}

void TInventurFr::RGoToRegalClick()
{
    // The old groups go before the page is shown, so that none can be tapped while the new ones
    // load. fzaehlung is left as it is: a user who is working through shelves keeps the chosen
    // count.
    lbGroups->clear();
    ShowTab(tiGruppen);
    const int seq = ++fGroupSeq;
    QPointer<TInventurFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetLogistikMethodsDMClient()->InvGroups(); },
            [self, seq](MemTable *t) {
                if (!t || seq != self->fGroupSeq)
                    return;
                self->lbGroups->clear();
                for (t->First(); !t->Eof(); t->Next()) {
                    const int nr = t->FieldByName(QStringLiteral("nr")).AsInteger();
                    AddInvRow(self->lbGroups, t->FieldByName(QStringLiteral("bez")).AsString(),
                              QString::number(nr));
                    self->lbGroups->item(self->lbGroups->count() - 1)->setData(Qt::UserRole, nr);
                }
            },
            QStringLiteral("InvGroups"));
}

void TInventurFr::ItemClick(int row)
{
    QListWidgetItem *item = lbGroups->item(row);
    if (!item)
        return;
    // Stays valid for the following shelves too: after a count the user returns to the shelf
    // number, not to the group.
    fGroupNr = item->data(Qt::UserRole).toInt();
    ShowTab(tiScanRegal);
    ERegal->setFocus();
}

void TInventurFr::ERegalEntered()
{
    // The key event ends first; the check runs as a deferred step.
    QPointer<TInventurFr> self(this);
    ThreadDM->XCall(this, [self] {
        if (!self)
            return;
        bool ok = false;
        // toInt returns 0 for unreadable text, so ok is what tells a typed 0 from a mistake. " 12
        // " gives 12, "12a" gives the message. The field is emptied in both cases, ready for the
        // next number.
        const int regal = self->ERegal->text().trimmed().toInt(&ok);
        self->ERegal->clear();
        if (ok)
            self->RegalInserted(regal);
        else
            Questions().ShowMessage(QStringLiteral("Ungültiger Wert!"), QString());
    });
}

void TInventurFr::RegalInserted(int regalnr)
{
    // The group is copied for the server call, which must not depend on what the user picks
    // meanwhile.
    const int group = fGroupNr;
    QPointer<TInventurFr> self(this);
    Call<MemTable>(
            [group, regalnr](int) {
                return ClientModule2->GetInventurMethodsDMClient()->ScanlisteBy(group, regalnr);
            },
            [self, regalnr](MemTable *t) {
                if (!t)
                    return;
                // An empty answer means that the group has no such shelf. vtTemp is not touched,
                // and the user stays on the shelf page.
                if (t->IsEmpty()) {
                    Questions().ShowMessage(
                            QStringLiteral("Regal-Nr. %1 ist unbekannt.").arg(regalnr), QString());
                    return;
                }
                // RefreshScanListeState, Gotodetail and InventurIsClosing read this copy later,
                // long after the callback has ended.
                self->vtTemp->CopyFrom(*t);
                self->vtTemp->First();
                // The first shelf leads to the choice of a count. After "Nächstes Regal" the count
                // is still set, so the next shelf goes straight to its scan list.
                if (self->fzaehlung.isNull()) {
                    self->RefreshScanListeState();
                    self->ShowTab(tiErsteZweite);
                } else {
                    self->Gotodetail();
                }
            },
            QStringLiteral("ScanlisteBy"));
}

// Builds each count's text from three numbered fields. For count 2 these are scanliste2,
// scanliste2geschlossen and scaninprogress2. No list leaves the text empty, a closed list wins
// over a running one, and a list not yet started also shows nothing. Needs a record in vtTemp.
void TInventurFr::RefreshScanListeState()
{
    VASSERT(!vtTemp->IsEmpty());
    vtTemp->First();
    for (int n = 1; n <= 3; ++n) {
        QLabel *detail = fcountDetails[size_t(n - 1)];
        detail->clear();
        if (vtTemp->FieldByName(QStringLiteral("scanliste%1").arg(n)).IsNull())
            continue;
        if (!vtTemp->FieldByName(QStringLiteral("scanliste%1geschlossen").arg(n)).IsNull())
            detail->setText(QStringLiteral("Zählung abgeschlossen"));
        else if (vtTemp->FieldByName(QStringLiteral("scaninprogress%1").arg(n)).AsInteger() == 1)
            detail->setText(QStringLiteral("Zählung aktuell am Laufen"));
    }
}

void TInventurFr::lbscanlisteclick(int zaehlung)
{
    // A row without a number yields 0 and ends here, so fzaehlung holds null or 1 to 3, as the
    // field names built from it require.
    if (zaehlung < 1 || zaehlung > 3)
        return;
    fzaehlung = zaehlung;
    Gotodetail();
}

QString TInventurFr::ZaehlungFieldBez(int aZaehlung)
{
    switch (aZaehlung) {
    case 1:
        return QStringLiteral("Erstzählungz");
    case 2:
        return QStringLiteral("Zweitzählung");
    case 3:
        return QStringLiteral("Drittzählung");
    }
    return QString();
}

// Decides whether the chosen count may be opened for the shelf in vtTemp. The order matters: no
// list, then closed, then already begun, and only what passes all three opens at once. Refusals
// leave fzaehlung and the current page as they are.
void TInventurFr::Gotodetail()
{
    VASSERT(!vtTemp->IsEmpty() && !fzaehlung.isNull());
    vtTemp->First();
    const int z = fzaehlung.toInt();
    const MemField &liste = vtTemp->FieldByName(QStringLiteral("scanliste%1").arg(z));
    if (liste.IsNull()) {
        Questions().ShowMessage(QStringLiteral("Für dieses Regal ist keine %1 erforderlich.")
                                        .arg(ZaehlungFieldBez(z)),
                                QString());
        return;
    }
    // Taken out as a plain number, because the confirmation below may be answered after vtTemp has
    // changed.
    const int nr = liste.AsInteger();
    if (!vtTemp->FieldByName(QStringLiteral("scanliste%1geschlossen").arg(z)).IsNull()) {
        Questions().ShowMessage(QStringLiteral("Scanliste ist schon geschlossen."), QString());
        return;
    }
    if (vtTemp->FieldByName(QStringLiteral("scaninprogress%1").arg(z)).AsInteger() != 0) {
        QPointer<TInventurFr> self(this);
        Questions().ShowConfirmation(
                QStringLiteral("Lagerplatz wurde bereits gezählt! Erfassung fortsetzen?"),
                [self, nr] {
                    if (!self)
                        return;
                    // fscanlistnr changes only when the user agrees; if the question is declined,
                    // the earlier number stays.
                    self->fscanlistnr = nr;
                    self->OpenDetail();
                });
        return;
    }
    fscanlistnr = nr;
    OpenDetail();
}

void TInventurFr::CloseDetail()
{
    // CloseFree takes no screen as an argument, so the check makes sure that the scan-list screen
    // is in front and no other one gets closed.
    if (fdetail && Host().CurrentFrame() == fdetail)
        Host().CloseFree();
    fdetail = nullptr;
}

void TInventurFr::FocusRegalLater()
{
    // InventurIsClosing asks for the focus before it closes the scan-list screen. The deferred
    // step lets that closing finish first, so that the focus lands in a field the user can see.
    QPointer<TInventurFr> self(this);
    ThreadDM->XCall(this, [self] {
        if (self)
            self->ERegal->setFocus();
    });
}

// Three outcomes: null is the back button and keeps the list open on the server; kInvFertig closes
// the list and forgets the count; kInvNaechstesRegal closes it and keeps the count for the next
// shelf.
void TInventurFr::InventurIsClosing(QObject *Sender)
{
    if (!Sender) {
        // Back: the count stays open on the server and shows as running here.
        if (!fzaehlung.isNull() && !vtTemp->IsEmpty()) {
            vtTemp->First();
            vtTemp->Edit();
            // Brings the local record in line without another request. After leaving count 2,
            // scaninprogress2 is 1, its row shows as running, and tapping it again makes
            // Gotodetail ask before going on.
            vtTemp->FieldByName(QStringLiteral("scaninprogress%1").arg(fzaehlung.toInt()))
                    .SetAsInteger(1);
            vtTemp->Post();
            RefreshScanListeState();
        }
        CloseDetail();
        return;
    }
    const QString name = Sender->objectName();
    if (name != QLatin1String(kInvFertig) && name != QLatin1String(kInvNaechstesRegal))
        throw Exception(QStringLiteral("Unknown type!"));
    if (fclosingList)
        return;
    // Set before the call and cleared on success and on failure; a path that missed this would
    // block every later close.
    fclosingList = true;
    const int nr = fscanlistnr.toInt();
    const bool fertig = name == QLatin1String(kInvFertig);
    QPointer<TInventurFr> self(this);
    Call<bool>(
            [nr](int) {
                ClientModule2->GetInventurMethodsDMClient()->closescanliste(nr);
                return std::make_unique<bool>(true);
            },
            [self, fertig](bool *) {
                self->fclosingList = false;
                if (fertig) {
                    self->ResetSettings();
                    self->ShowTab(tiScanRegal);
                    self->FocusRegalLater();
                } else if (!self->vtTemp->IsEmpty()) {
                    // A filled vtTemp means that the user came by the shelf route, so the group is
                    // known and the next number can be typed. Without it the list was opened from
                    // the overview, and a group has to be chosen first.
                    self->ShowTab(tiScanRegal);
                    self->FocusRegalLater();
                } else {
                    self->RGoToRegalClick();
                }
                // Emptied after the branches above, which still ask whether a shelf record exists.
                self->vtTemp->EmptyTable();
                self->CloseDetail();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The scan-list screen stays open; the user may try again.
                self->fclosingList = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("closescanliste"));
}

void TInventurFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    TMainOptionsFr *options = Host().GetMainOptions();
    // The option is in the main menu only while this screen is shown; OnHideFrame takes it out
    // again.
    options->AddItemExplicitely(flbiMengeRequired.get());
    // A second connection would run MengeRequired twice for one tap, turning the option on and
    // straight off again.
    if (!foptionsConnection)
        foptionsConnection
                = connect(options, &TMainOptionsFr::ItemClicked, this, &TInventurFr::ToggleOption);
}

void TInventurFr::OnHideFrame()
{
    if (foptionsConnection && NewLoginF) {
        TMainOptionsFr *options = Host().GetMainOptions();
        options->RemoveItemExplicitely(flbiMengeRequired.get());
        disconnect(foptionsConnection);
        // OnShownFrame and the destructor test this handle, so it is reset to let the next showing
        // connect anew.
        foptionsConnection = {};
    }
    TVelkoraFr::OnHideFrame();
}

void TInventurFr::ToggleOption(QListWidgetItem *item)
{
    // The signal reports taps on any entry of the options, so other entries are filtered out by
    // pointer.
    if (item == flbiMengeRequired.get())
        MengeRequired();
}

void TInventurFr::MengeRequired()
{
    Host().HideMainOptions();
    // The live global value is the one that gets flipped. The result goes to the global, to the
    // stored setting that the constructor reads next time, and to the tick, which must stay in
    // step.
    const bool on = !BestellungSettings::GlobalFlag(Host(), GlobalProperty::kMengeRequired);
    Host().SetGlobalProperty(QLatin1String(GlobalProperty::kMengeRequired), on);
    BestellungSettings::SetValue(BestellungSettings::kEditMenge, on);
    TMainOptionsFr::SetAccessory(flbiMengeRequired.get(), on ? TListBoxItemAccessory::Checkmark
                                                             : TListBoxItemAccessory::None);
}

void TInventurFr::InsertScanlisteClick()
{
    auto *popup = new TNewScanlistFr;
    fnew = popup;
    QPointer<TInventurFr> self(this);
    // The handler is in place before the screen is shown, and Init comes last because it puts the
    // focus into the shown field.
    popup->fOnNewScanlisteCreated = [self](int nr, const QString &name, bool shouldDoScan) {
        if (self)
            self->OnNewScanlisteCreated(nr, name, shouldDoScan);
    };
    Host().ShowFrame(popup);
    popup->Init();
}

void TInventurFr::OnNewScanlisteCreated(int scanlistnr, const QString &, bool shouldDoScan)
{
    // The name screen is closed first: once the scan-list screen opened on top, it would no longer
    // be the current frame and would stay behind.
    if (fnew && Host().CurrentFrame() == fnew)
        Host().CloseFree();
    fnew = nullptr;
    Init();
    if (shouldDoScan) {
        // OpenDetail reads fscanlistnr, so the new number must be stored before OpenScanlist.
        fscanlistnr = scanlistnr;
        OpenScanlist();
    }
}
