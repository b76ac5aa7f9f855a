/*
 * Edits one article from a price check: gross price, amount, label layout, shelves and two flags.
 * Init fills the fields from the article's record and starts loading price lists and shelves,
 * while label layouts load on first need. Shelf changes and direct printing go to the server from
 * here; the remaining values are collected by LabelValues and handed to the opener through
 * OnGetAllVal. On that path BApplyClick either hands them over or first opens the real-time
 * question, which Button1Click answers. FArtNr and fPrevPreislisteIndex are shared by these steps,
 * so Init has to come first.
 */
#include "app/purchasing/PreisCheckEditValueFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/purchasing/PreisCheckRules.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/CommonDSShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

const QString kEvKeineBerechtigung = QStringLiteral("Keine Berechtigung für Preisänderung");

// Without the data access module there is no current branch and 0 is sent instead; EvLager does
// the same for the store room.
int EvFiliale()
{
    return DAAL ? DAAL->GetCurrentFiliale() : 0;
}

int EvLager()
{
    return DAAL ? DAAL->GetCurrentLager() : 0;
}

QLineEdit *EvNumberEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // Only a hint to the on-screen keyboard; it keeps no letters out. The text is checked where it
    // is used, through PreisCheckRules.
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    e->setMinimumHeight(Style::Metrics().touchTarget);
    return e;
}

// A tick a finger can hit anywhere on its row, not only on its box and caption.
QCheckBox *EvCheck(const QString &text, const QString &name, QWidget *parent)
{
    auto *c = new TTouchSwitch(text, parent);
    c->setObjectName(name);
    c->setMinimumHeight(Style::Metrics().touchTarget);
    return c;
}

QComboBox *EvCombo(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumHeight(Style::Metrics().touchTarget);
    // Ties the width to six characters instead of the longest entry, so a long price list or
    // layout name cannot push the grid beyond the screen, whose horizontal scroll bar is off.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    return c;
}

} // namespace

// --- The shelf menu ---------------------------------------------------------------------------

TArtikelRegaleActionsFr::TArtikelRegaleActionsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , ListView1(new QListWidget(this))
{
    ListView1->setObjectName(QStringLiteral("ListView1"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(ListView1);
    const struct
    {
        const char *text;
        const char *image;
    } items[] = {{"als Hauptregal", "sort_up_plus 64x64"}, {"Löschen", "selection_delete 64x64"}};
    // The position becomes the item's tag and is later cast to TRegaleActions, so the entries must
    // stand in the order of that enum. A swap would delete a shelf where the user wanted to make
    // it the main one.
    for (int tag = 0; tag < 2; ++tag) {
        auto *item = new QListWidgetItem(QString::fromUtf8(items[tag].text), ListView1);
        item->setIcon(PurchasingStyle::Picture(QLatin1String(items[tag].image)));
        item->setData(Qt::UserRole, tag);
        item->setSizeHint(QSize(160, Style::Metrics().touchTarget));
    }
    connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Tested at the moment of the tap, since the owner sets the handler after construction.
        if (OnActionSelected)
            OnActionSelected(TRegaleActions(item->data(Qt::UserRole).toInt()));
    });
}

// --- The editor -------------------------------------------------------------------------------

TPreisCheckEditValueFr::TPreisCheckEditValueFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 4);
    root->setSpacing(4);
    // The fields and the keypad need a little more than a phone's height: they scroll above the
    // buttons, which stay in reach.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollEditor"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content take the viewport's width, so the fields stretch and only the height
    // scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragging with a finger or the left button scrolls the editor, even where the scroll bar is
    // hard to hit.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    auto *content = new QWidget(scroll);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(4);
    scroll->setWidget(content);
    root->addWidget(scroll, 1);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setWordWrap(true);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    fields->addWidget(lblTitle);

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    editBrutto = EvNumberEdit(QStringLiteral("editBrutto"), this);
    editBrutto->setPlaceholderText(QStringLiteral("Brutto:"));
    lblBrutto = new QLabel(this);
    lblBrutto->setObjectName(QStringLiteral("lblBrutto"));
    cmbPreisListen = EvCombo(QStringLiteral("cmbPreisListen"), this);
    grid->addWidget(new QLabel(QStringLiteral("Brutto:"), this), 0, 0);
    grid->addWidget(editBrutto, 0, 1);
    grid->addWidget(cmbPreisListen, 0, 2);
    grid->addWidget(lblBrutto, 1, 1, 1, 2);
    editMenge = EvNumberEdit(QStringLiteral("editMenge"), this);
    lblMenge = new QLabel(this);
    lblMenge->setObjectName(QStringLiteral("lblMenge"));
    grid->addWidget(new QLabel(QStringLiteral("Menge:"), this), 2, 0);
    grid->addWidget(editMenge, 2, 1);
    grid->addWidget(lblMenge, 2, 2);
    chkPrintEtikett
            = EvCheck(QStringLiteral("Etiketten drucken"), QStringLiteral("chkPrintEtikett"), this);
    btnPrintEtikett = PurchasingStyle::NewButton(QStringLiteral("Drucken"),
                                                 QStringLiteral("btnPrintEtikett"), this);
    cmbPrintEtikett = EvCombo(QStringLiteral("cmbPrintEtikett"), this);
    grid->addWidget(chkPrintEtikett, 3, 0, 1, 2);
    auto *print = new QHBoxLayout;
    print->addWidget(btnPrintEtikett);
    print->addWidget(cmbPrintEtikett, 1);
    grid->addLayout(print, 3, 2);
    chkEtikett = EvCheck(QStringLiteral("Etikettenzuordnung"), QStringLiteral("chkEtikett"), this);
    cmbEtikett = EvCombo(QStringLiteral("cmbEtikett"), this);
    // Matches the unticked box at the start; the toggled handler below switches it from then on.
    cmbEtikett->setEnabled(false);
    grid->addWidget(chkEtikett, 4, 0, 1, 2);
    grid->addWidget(cmbEtikett, 4, 2);
    editRegal = EvNumberEdit(QStringLiteral("editRegal"), this);
    lbRegale = new QListWidget(this);
    lbRegale->setObjectName(QStringLiteral("lbRegale"));
    // One row of shelves that runs sideways without wrapping, which keeps the fixed height
    // sufficient however many shelves there are.
    lbRegale->setFlow(QListView::LeftToRight);
    lbRegale->setWrapping(false);
    lbRegale->setFixedHeight(Style::Metrics().touchTarget + 8);
    lbRegale->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(new QLabel(QStringLiteral("Regal:"), this), 5, 0);
    grid->addWidget(editRegal, 5, 1);
    grid->addWidget(lbRegale, 5, 2);
    chkAuslauf = EvCheck(QStringLiteral("Ausgelaufen"), QStringLiteral("chkAuslauf"), this);
    chkNOS = EvCheck(QStringLiteral("NOS"), QStringLiteral("chkNOS"), this);
    grid->addWidget(chkAuslauf, 6, 0, 1, 2);
    grid->addWidget(chkNOS, 6, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    fields->addLayout(grid);

    CustomKBArtikelFr1 = new TCustomKBArtikelFr(this);
    CustomKBArtikelFr1->setObjectName(QStringLiteral("CustomKBArtikelFr1"));
    fields->addWidget(CustomKBArtikelFr1, 1);

    auto *buttons = new QHBoxLayout;
    BApply = PurchasingStyle::NewButton(QStringLiteral("Anwenden"), QStringLiteral("BApply"), this);
    BCancel = PurchasingStyle::NewButton(QStringLiteral("Beenden"), QStringLiteral("BCancel"),
                                         this);
    buttons->addWidget(BApply);
    buttons->addWidget(BCancel);
    root->addLayout(buttons);

    // The real-time question.
    MultiView1 = new TFrameDrawer(this, TFrameDrawer::Edge::Bottom, 160);
    MultiView1->setObjectName(QStringLiteral("MultiView1"));
    auto *question = new QWidget;
    auto *qbox = new QVBoxLayout(question);
    auto *qtext = new QLabel(QString::fromUtf8(kRealtimeQuestion), question);
    qtext->setWordWrap(true);
    qbox->addWidget(qtext);
    auto *qbuttons = new QHBoxLayout;
    const char *captions[] = {"JA", "NEIN", "Abbrechen"};
    // The tag is what Button1Click decides by: 0 is "JA", 1 is "NEIN", 2 is "Abbrechen". Captions
    // and tags have to move together, while the object names count from 1.
    for (int tag = 0; tag < 3; ++tag) {
        QPushButton *b = PurchasingStyle::NewButton(
                QLatin1String(captions[tag]), QStringLiteral("Button%1").arg(tag + 1), question);
        connect(b, &QPushButton::clicked, this, [this, tag] { Button1Click(tag); });
        qbuttons->addWidget(b);
    }
    qbox->addLayout(qbuttons);
    MultiView1->SetContent(question);

    // The shelf menu.
    FRegaleMenu = new TFrameDrawer(this, TFrameDrawer::Edge::Bottom,
                                   2 * Style::Metrics().touchTarget + 16);
    FRegaleMenu->setObjectName(QStringLiteral("FRegaleMenu"));
    FRegaleActionsFr = new TArtikelRegaleActionsFr;
    FRegaleActionsFr->OnActionSelected = [this](TArtikelRegaleActionsFr::TRegaleActions a) {
        RegalActionSelected(a);
    };
    FRegaleMenu->SetContent(FRegaleActionsFr);

    // Holds the shelf numbers in the order shown. ShowRegale refills it, and OnChangeRegale passes
    // it to the opener.
    VirtualTable1.AddField(QStringLiteral("regalnr"), FieldType::Integer);
    VirtualTable1.Open();

    // Routes the focus and Enter of the three number fields through eventFilter, which feeds the
    // keypad and chooses between adding a shelf and applying.
    for (QLineEdit *e : {editBrutto, editMenge, editRegal})
        e->installEventFilter(this);
    // activated fires for the user's choice and not for setCurrentIndex. PreislisteChanged can
    // therefore set the box back without calling itself, and Init has to call it by hand.
    connect(cmbPreisListen, qOverload<int>(&QComboBox::activated), this,
            [this] { PreislisteChanged(); });
    // toggled also fires when Init ticks the box from code, and that is how the layouts of an
    // article with an assigned label get loaded.
    connect(chkEtikett, &QCheckBox::toggled, this, [this](bool on) {
        cmbEtikett->setEnabled(on);
        if (on)
            LoadEtikett();
    });
    connect(btnPrintEtikett, &QPushButton::clicked, this,
            &TPreisCheckEditValueFr::btnPrintEtikettClick);
    connect(cmbPrintEtikett, qOverload<int>(&QComboBox::activated), this,
            [this] { cmbPrintEtikettClosePopup(); });
    connect(lbRegale, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { RegalTapped(lbRegale->row(item)); });
    connect(BApply, &QPushButton::clicked, this, &TPreisCheckEditValueFr::BApplyClick);
    connect(BCancel, &QPushButton::clicked, this, [this] {
        // CloseFree takes no screen as an argument, so a late tap must not close another one that
        // has come to the front.
        if (Host().CurrentFrame() == this)
            Host().CloseFree();
    });
}

TPreisCheckEditValueFr::~TPreisCheckEditValueFr() = default;

// The keypad writes into the field it was last given, so it follows the focus. Enter adds a shelf
// in editRegal and applies everything in the other two fields; it is consumed here, while other
// events go on to the field.
bool TPreisCheckEditValueFr::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        CustomKBArtikelFr1->AssignEdit(edit);
    if (edit && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        // Some input methods send a line break as text without a Return key code; the last test
        // catches those.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || ke->text() == QLatin1String("\n")) {
            if (edit == editRegal)
                AddRegal();
            else
                BApplyClick();
            return true;
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

void TPreisCheckEditValueFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    bool show = false;
    // A property that was never set counts as "do not show", the same as false.
    try {
        show = Host().GetGlobalProperty(QLatin1String(GlobalProperty::kShowKeyboard)).toBool();
    } catch (const EGlobalPropertyNotFound &) {
    }
    if (!show) {
        // Remembered so that OnHideFrame puts back the system's mode only if this screen changed
        // it.
        fkeyboardKeptDown = true;
        SetVKShowMode(TVKShowMode::Never);
    }
}

void TPreisCheckEditValueFr::OnHideFrame()
{
    TVelkoraFr::OnHideFrame();
    if (fkeyboardKeptDown) {
        fkeyboardKeptDown = false;
        SetVKShowMode(TVKShowMode::SystemDefault);
    }
}

// Starts two independent requests, for price lists and shelves, and fills the rest at once from
// ads. The answers may arrive in either order. The requests capture the article number and not
// ads.
void TPreisCheckEditValueFr::Init(MemTable &ads, int standardPreisliste)
{
    fStandardPreisliste = standardPreisliste;
    editRegal->setFixedWidth(editMenge->sizeHint().width());
    FArtNr = ads.FieldByName(QStringLiteral("artnr")).AsInteger();
    const int artnr = FArtNr;
    QPointer<TPreisCheckEditValueFr> self(this);
    Call<MemTable>(
            [artnr](int) {
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelPreislisten(artnr);
            },
            [self](MemTable *rows) {
                if (!self || !rows)
                    return;
                TPreisCheckEditValueFr &s = *self;
                s.fpreises.clear();
                s.cmbPreisListen->clear();
                // Becomes the position of the standard price list. It stays -1 if none is given (0
                // or less) or the article lacks it, and then the first list is shown.
                int chosen = -1;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    TPreisType p;
                    p.listennr = rows->FieldByName(QStringLiteral("listennr")).AsInteger();
                    p.name = rows->FieldByName(QStringLiteral("name")).AsString();
                    p.bruttoval = rows->FieldByName(QStringLiteral("brutto")).AsFloat();
                    p.brutto = MoneyStr(p.bruttoval);
                    p.realtimelisten = rows->FieldByName(QStringLiteral("realtimepl")).AsInteger();
                    const MemField &aenderbar = rows->FieldByName(QStringLiteral("aenderbar"));
                    // Two conversions, as one may miss a set flag: the text "true" converts to the
                    // number 0 but to the boolean true, while a numeric 1 passes the first test.
                    p.aenderbar = aenderbar.AsVariant().toDouble() != 0
                                  || aenderbar.AsVariant().toBool();
                    const int zugriff = rows->FieldByName(QStringLiteral("zugrifftyp")).AsInteger();
                    p.editable = PreisCheckRules::IsEditable(p.aenderbar, zugriff);
                    if (s.fStandardPreisliste > 0 && s.fStandardPreisliste == p.listennr)
                        chosen = int(s.fpreises.size());
                    // Combo and fpreises are filled in the same order, so the combo's index is
                    // also the index into fpreises. PreislisteChanged depends on this; sorting
                    // either one would show the wrong price.
                    s.cmbPreisListen->addItem(p.name, int(s.fpreises.size()));
                    s.fpreises.push_back(p);
                }
                // Without price lists fPrevPreislisteIndex gets no value, and BApplyClick hands
                // the values over without a list number.
                if (s.fpreises.empty())
                    return;
                s.cmbPreisListen->setCurrentIndex(chosen >= 0 ? chosen : 0);
                // Called directly because setCurrentIndex raises no activated. It shows the
                // current price or reports that the list may not be edited.
                s.PreislisteChanged();
            },
            QStringLiteral("PreisCheck ArtikelPreislisten"));
    const QVariant drucknr = ads.FieldByName(QStringLiteral("drucknr")).AsVariant();
    // Must be stored before the box is ticked: ticking starts LoadEtikett, whose answer selects
    // the layout with this number.
    FCurrentEtikettNr = drucknr;
    chkEtikett->setChecked(drucknr.isValid() && !drucknr.isNull());
    RegaleCall(
            QStringLiteral("PreisCheck ArtikelRegale"),
            [artnr, filiale = EvFiliale(), lager = EvLager()] {
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelRegale(artnr, filiale,
                                                                                 lager);
            },
            false);
    editBrutto->setFocus();
    const QString make = ads.FieldByName(QStringLiteral("fabrikat")).AsString();
    const QString bez = ads.FieldByName(QStringLiteral("artbez")).DisplayText();
    // The make goes in front only if there is one, which avoids a title with a leading space.
    lblTitle->setText(make.isEmpty() ? bez : make + QLatin1Char(' ') + bez);
    lblMenge->setText(QLatin1Char('(') + ads.FieldByName(QStringLiteral("bestand")).DisplayText()
                      + QLatin1Char(')'));
    chkAuslauf->setChecked(PreisCheckRules::IsDiscontinued(
            ads.FieldByName(QStringLiteral("auslauf_dat")).AsVariant(), QDate::currentDate()));
    chkNOS->setChecked(ads.FieldByName(QStringLiteral("nos")).AsBoolean());
    CustomKBArtikelFr1->InitButtonValue(&ads);
    // The event filter does this on FocusIn, but Qt delivers that event only once the window is
    // active; until then the keypad would have no field.
    CustomKBArtikelFr1->AssignEdit(editBrutto);
}

// Accepts an editable list and shows its current price. Otherwise it reports the missing right and
// returns to the last accepted list, or to the first if there was none. fPrevPreislisteIndex
// therefore holds no value or the index of an editable list, which the apply steps use unchecked.
void TPreisCheckEditValueFr::PreislisteChanged()
{
    const int index = cmbPreisListen->currentIndex();
    if (index >= 0 && index < int(fpreises.size()) && fpreises[size_t(index)].editable) {
        fPrevPreislisteIndex = index;
        const TPreisType &p = fpreises[size_t(index)];
        lblBrutto->setText(p.name + QStringLiteral("\r\n(aktuell ") + p.brutto + QLatin1Char(')'));
        return;
    }
    Questions().ShowErrorMessage(kEvKeineBerechtigung);
    cmbPreisListen->setCurrentIndex(fPrevPreislisteIndex.value_or(0));
}

// Loads the layouts once for both boxes and then runs the callback. If they are already there, the
// callback runs before this returns; if the answer brings no rows, it does not run at all.
void TPreisCheckEditValueFr::LoadEtikett(std::function<void()> AEtikettLoaded)
{
    if (FIsEtikettLoaded) {
        if (AEtikettLoaded)
            AEtikettLoaded();
        return;
    }
    QPointer<TPreisCheckEditValueFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetArtikelMethodsDMClient()->Etiketten(); },
                   [self, AEtikettLoaded](MemTable *rows) {
                       if (!self || !rows)
                           return;
                       TPreisCheckEditValueFr &s = *self;
                       // Two requests can be under way, one from ticking the box and one from the
                       // print button. The second answer finds the flag set, adds no duplicates
                       // and still runs its own callback.
                       if (!s.FIsEtikettLoaded) {
                           for (rows->First(); !rows->Eof(); rows->Next()) {
                               const QString bez
                                       = rows->FieldByName(QStringLiteral("bez")).AsString();
                               const int nr
                                       = rows->FieldByName(QStringLiteral("drucknr")).AsInteger();
                               s.cmbPrintEtikett->addItem(bez, nr);
                               s.cmbEtikett->addItem(bez, nr);
                           }
                           if (!s.FCurrentEtikettNr.isNull() && s.FCurrentEtikettNr.isValid()) {
                               // findData returns -1 for a number that is not among the layouts,
                               // which leaves the box without a choice. LabelValues then asks for
                               // one instead of handing over an empty assignment.
                               s.cmbPrintEtikett->setCurrentIndex(
                                       s.cmbPrintEtikett->findData(s.FCurrentEtikettNr.toInt()));
                               s.cmbEtikett->setCurrentIndex(
                                       s.cmbEtikett->findData(s.FCurrentEtikettNr.toInt()));
                           } else {
                               s.cmbPrintEtikett->setCurrentIndex(-1);
                               s.cmbEtikett->setCurrentIndex(-1);
                           }
                           s.FIsEtikettLoaded = true;
                       }
                       if (AEtikettLoaded)
                           AEtikettLoaded();
                   },
                   QStringLiteral("PreisCheck Etikett"));
}

// --- Shelves ----------------------------------------------------------------------------------

void TPreisCheckEditValueFr::ShowRegale(MemTable &ads)
{
    // Table and visible list are rebuilt together and keep the same order. An answer without the
    // field regalnr leaves both empty.
    VirtualTable1.EmptyTable();
    lbRegale->clear();
    const MemField *f = ads.FindField(QStringLiteral("regalnr"));
    for (int pos = 0; f && pos < ads.RecordCount(); ++pos) {
        const QString nr = f->StringAt(ads.RowAt(pos));
        VirtualTable1.AppendRecord({nr.toInt()});
        auto *item = new QListWidgetItem(nr, lbRegale);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(50, Style::Metrics().touchTarget));
    }
    lbRegale->setStyleSheet(QStringLiteral(
            "QListWidget::item { border: 1px solid #00008B; border-radius: 5px; margin: 2px; }"));
}

// Shared path of loading, adding, promoting and deleting: each of these calls returns the
// article's shelves as they are afterwards, and that answer replaces the display. raiseChange is
// false for the first load, when nothing has changed for the opener.
void TPreisCheckEditValueFr::RegaleCall(const QString &workname,
                                        std::function<std::unique_ptr<MemTable>()> work,
                                        bool raiseChange)
{
    QPointer<TPreisCheckEditValueFr> self(this);
    Call<MemTable>([work = std::move(work)](int) { return work(); },
                   [self, raiseChange](MemTable *rows) {
                       if (!self || !rows)
                           return;
                       // Comes before the event, since the event passes VirtualTable1 and that is
                       // filled here.
                       self->ShowRegale(*rows);
                       if (raiseChange && self->OnChangeRegale)
                           self->OnChangeRegale(self->VirtualTable1);
                   },
                   workname);
}

void TPreisCheckEditValueFr::AddRegal()
{
    // Text that is no whole number sends nothing and stays in the field for correction.
    const std::optional<int> nr = PreisCheckRules::ParseInteger(editRegal->text());
    if (!nr)
        return;
    const int artnr = FArtNr;
    QPointer<TPreisCheckEditValueFr> self(this);
    RegaleCall(
            QStringLiteral("PreisCheck AddArtikelRegal"),
            [artnr, regal = *nr, filiale = EvFiliale(), lager = EvLager()] {
                return ClientModule2->GetArtikelMethodsDMClient()->AddArtikelRegal(
                        artnr, regal, filiale, lager, true);
            },
            true);
    // Emptied without waiting for the answer. BApplyClick adds whatever is still in this field, so
    // a leftover number would be sent a second time.
    editRegal->clear();
    editRegal->clearFocus();
}

void TPreisCheckEditValueFr::RegalTapped(int index)
{
    if (index < 0 || index >= lbRegale->count())
        return;
    // The number is kept rather than looked up later, because an answer may rebuild the list while
    // the menu is open.
    FCurrentRegalNr = lbRegale->item(index)->text().toInt();
    FCurrentIndex = index;
    FRegaleMenu->Open();
}

// Works on the shelf that RegalTapped stored. Any action other than raSetHauptRegal is treated as
// deletion, so a new menu entry needs its own branch here.
void TPreisCheckEditValueFr::RegalActionSelected(TArtikelRegaleActionsFr::TRegaleActions AAction)
{
    FRegaleMenu->Close();
    const int artnr = FArtNr;
    const int regal = FCurrentRegalNr;
    const int filiale = EvFiliale();
    const int lager = EvLager();
    if (AAction == TArtikelRegaleActionsFr::raSetHauptRegal)
        RegaleCall(
                QStringLiteral("PreisCheck SetHauptArtikelRegal"),
                [artnr, regal, filiale, lager] {
                    return ClientModule2->GetArtikelMethodsDMClient()->SetHauptArtikelRegal(
                            artnr, regal, filiale, lager);
                },
                true);
    else
        RegaleCall(
                QStringLiteral("PreisCheck DeleteArtikelRegal"),
                [artnr, regal, filiale, lager] {
                    return ClientModule2->GetArtikelMethodsDMClient()->DeleteArtikelRegal(
                            artnr, regal, filiale, lager);
                },
                true);
}

// --- Direct print -------------------------------------------------------------------------------

void TPreisCheckEditValueFr::btnPrintEtikettClick()
{
    QPointer<TPreisCheckEditValueFr> self(this);
    LoadEtikett([self] {
        // The layouts may arrive after the user has left the screen; a popup is not opened then.
        if (self && self->isVisible())
            self->cmbPrintEtikett->showPopup();
    });
}

// Prints the chosen label, saving a typed price first. The steps are chained: the right is
// checked, the price is written, the opener is told, and then the label is printed. Each begins in
// the success callback of the one before, so a failed save prints nothing.
void TPreisCheckEditValueFr::cmbPrintEtikettClosePopup()
{
    // No new price means nothing to save, and the label is printed straight away.
    if (editBrutto->text().trimmed().isEmpty()) {
        PrintSelectedEtikett();
        return;
    }
    const std::optional<double> brutto = PreisCheckRules::ParseDecimal(editBrutto->text());
    if (!brutto) {
        Questions().ShowMessage(QStringLiteral("Neuer Bruttopreis ist nicht korrekt."),
                                QStringLiteral("Info"));
        return;
    }
    // The right is checked for the common default list, with 0 if that is not known; the selection
    // in cmbPreisListen plays no part here.
    const int liste = DAAL && DAAL->GetCommonInfo() ? DAAL->GetCommonInfo()->defpreisliste : 0;
    const int artnr = FArtNr;
    const double value = *brutto;
    QPointer<TPreisCheckEditValueFr> self(this);
    Call<bool>(
            [liste](int) {
                // Starts as false, so the price is written only if the server explicitly grants
                // the right.
                bool can = false;
                ClientModule2->GetCommonMethodsDMClient()->PreisListeAccessRight(liste, can);
                return std::make_unique<bool>(can);
            },
            [self, artnr, value](bool *can) {
                if (!self)
                    return;
                if (!(can && *can)) {
                    // With the field empty, choosing the layout again prints the label without
                    // trying to change the price.
                    self->editBrutto->clear();
                    Questions().ShowErrorMessage(kEvKeineBerechtigung);
                    return;
                }
                self->Call<int>(
                        [artnr, value](int) {
                            ClientModule2->GetArtikelMethodsDMClient()->UpdateArtikelValue(
                                    artnr, QStringLiteral("brutto"), value);
                            return std::make_unique<int>(0);
                        },
                        [self, value](int *) {
                            if (!self)
                                return;
                            // Told before printing, because a successful print closes this screen.
                            if (self->OnChangeBrutto)
                                self->OnChangeBrutto(value);
                            self->PrintSelectedEtikett();
                        },
                        QStringLiteral("PreisCheckEditValue UpdateArtikelValue"));
            },
            QStringLiteral("PreisCheck PreisListeAccessRight"));
}

void TPreisCheckEditValueFr::PrintSelectedEtikett()
{
    if (cmbPrintEtikett->currentIndex() < 0)
        return;
    const int drucknr = cmbPrintEtikett->currentData().toInt();
    // An amount that cannot be read as a whole number prints one label.
    const int menge = PreisCheckRules::ParseInteger(editMenge->text()).value_or(1);
    const int artnr = FArtNr;
    QPointer<TPreisCheckEditValueFr> self(this);
    Call<int>(
            [artnr, menge, drucknr](int) {
                ClientModule2->GetArtikelMethodsDMClient()->PrintArtikelEtikett(artnr, menge,
                                                                                drucknr);
                return std::make_unique<int>(0);
            },
            [self](int *) {
                // Closes the editor after printing, provided the user has not already moved on to
                // another screen.
                if (self && self->Host().CurrentFrame() == self)
                    self->Host().CloseFree();
            },
            QStringLiteral("PreisCheckEditValue PrintArtikelEtikett"));
}

// --- Apply
// ----------------------------------------------------------------------------------------

std::optional<TPreisCheckEditValueFr::TValues> TPreisCheckEditValueFr::LabelValues()
{
    // Collects the fields for the opener, or reports the first problem and returns nothing.
    // PreislisteNr is not filled here; the callers set it where a list applies.
    TValues v;
    if (chkEtikett->isChecked()) {
        // A ticked assignment without a layout (the layouts may not have arrived yet) would
        // take the article's label away.
        if (cmbEtikett->currentIndex() < 0) {
            Questions().ShowErrorMessage(QStringLiteral("Bitte Etikett auswählen."));
            return std::nullopt;
        }
        // With the box unticked both label values keep their defaults, so a layout still selected
        // in the disabled combo is not passed on.
        v.Etikett = cmbEtikett->currentData();
        v.EtikettName = cmbEtikett->currentText();
    }
    // Both numbers are checked here, so that the list never gets a half-read apply.
    for (const QLineEdit *e : {editBrutto, editMenge})
        if (!e->text().trimmed().isEmpty() && !PreisCheckRules::ParseDecimal(e->text())) {
            Questions().ShowMessage(QStringLiteral("Neuer Wert ist nicht korrekt."),
                                    QStringLiteral("Info"));
            return std::nullopt;
        }
    // Price and amount travel as trimmed text and may be empty; if not empty, they have passed
    // ParseDecimal above.
    v.Text1 = editBrutto->text().trimmed();
    v.Text2 = editMenge->text().trimmed();
    v.AuslaufChecked = chkAuslauf->isChecked();
    v.NOSChecked = chkNOS->isChecked();
    v.PrintChecked = chkPrintEtikett->isChecked();
    return v;
}

void TPreisCheckEditValueFr::Hand(TValues values)
{
    // One apply per editor: a second tap while the list is closing it hands nothing.
    BApply->setEnabled(false);
    if (OnGetAllVal)
        OnGetAllVal(values);
}

void TPreisCheckEditValueFr::BApplyClick()
{
    // Enter in a number field comes here as well, and a disabled button does not stop that, so its
    // state is tested.
    if (!BApply->isEnabled())
        return;
    // A shelf number typed but not confirmed is added first. This happens even if the values below
    // turn out to be incomplete and nothing is handed over.
    if (!editRegal->text().trimmed().isEmpty())
        AddRegal();
    if (!OnGetAllVal)
        return;
    std::optional<TValues> values = LabelValues();
    if (!values)
        return;
    // No list number goes along when no editable list was accepted, or when the opener named no
    // standard list and the first entry is still selected. With fStandardPreisliste 0, entry 0
    // takes this way while entry 2 goes on below.
    if (!fPrevPreislisteIndex
        || (fStandardPreisliste == 0 && cmbPreisListen->currentIndex() == 0)) {
        Hand(*values);
        return;
    }
    const TPreisType &p = fpreises[size_t(*fPrevPreislisteIndex)];
    // With no real-time lists attached the values go out at once with the list's number. From 1
    // upwards the user has to answer the question first.
    if (p.realtimelisten < 1) {
        values->PreislisteNr = p.listennr;
        Hand(*values);
        return;
    }
    // Nothing is handed over yet. Button1Click reads the fields again, so the values collected
    // here are dropped.
    MultiView1->Open();
}

void TPreisCheckEditValueFr::Button1Click(int tag)
{
    MultiView1->Close();
    // "Abbrechen" leaves the editor open and unchanged. The button's state is tested again because
    // an apply may have started since the question was opened.
    if (tag == 2 || !fPrevPreislisteIndex || !BApply->isEnabled())
        return;
    std::optional<TValues> values = LabelValues();
    if (!values)
        return;
    const int listennr = fpreises[size_t(*fPrevPreislisteIndex)].listennr;
    values->PreislisteNr = listennr;
    // "NEIN" keeps the coupling and hands the values over; "JA" goes on to ResetKopplung and hands
    // them over only after that has succeeded.
    if (tag == 1) {
        Hand(*values);
        return;
    }
    // Blocks a further apply while the server works. The success callback calls OnGetAllVal
    // directly, as Hand would merely switch the button off again.
    BApply->setEnabled(false);
    const int artnr = FArtNr;
    QPointer<TPreisCheckEditValueFr> self(this);
    Call<int>(
            [artnr, listennr](int) {
                ClientModule2->GetArtikelMethodsDMClient()->ResetKopplung(artnr, listennr);
                return std::make_unique<int>(0);
            },
            [self, v = *values](int *) {
                if (self && self->OnGetAllVal)
                    self->OnGetAllVal(v);
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The coupling was not reset and nothing was handed over, so the user can try
                // again.
                self->BApply->setEnabled(true);
                self->ExceptionHandling(e);
            },
            QStringLiteral("PreisCheck ResetKopplung"));
}
