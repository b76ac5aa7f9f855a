/*
 * Lets the user spread the positions of a sales document over delivery packages and set delivery
 * and appointment data per package. Init takes a snapshot of the listed positions, sorts them into
 * packages by their stored group and shows the first one. Each package lives in a button of the
 * strip, and the checked button is the current package. Edits reach the sales editor's positions
 * directly, so saving only renumbers groups and hands over copies of the delivery articles, while
 * cancelling or going back writes the snapshot into the positions again.
 */
#include "app/appointments/PaketManagerFr.h"

#include "app/appointments/LieferAdresseFr.h"
#include "app/appointments/LieferungenFr.h"
#include "framework/DayNumber.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Decides which positions Init puts into packages and rows. Compared with IsDeliveredLieferArt it
// also admits vlaAbholung, goods that are picked up.
bool IsListedLieferArt(TVerkaufLieferArt art)
{
    return art == TVerkaufLieferArt::vlaAbholung || art == TVerkaufLieferArt::vlaAuslieferung
           || art == TVerkaufLieferArt::vlaRueckholung
           || art == TVerkaufLieferArt::vlaStreckenlieferung;
}

// Names the same three kinds as TPaket::HasAuslieferung, so a new delivered kind has to be added
// in both places. Here it selects the row icon.
bool IsDeliveredLieferArt(TVerkaufLieferArt art)
{
    return art == TVerkaufLieferArt::vlaAuslieferung || art == TVerkaufLieferArt::vlaRueckholung
           || art == TVerkaufLieferArt::vlaStreckenlieferung;
}

// The page gets a vertical layout at once, which the constructor then fills through layout().
QWidget *Page(QTabWidget *tabs, const QString &name, const QString &caption)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(name);
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(4, 4, 4, 4);
    tabs->addTab(page, caption);
    return page;
}

} // namespace

// The button owns its package, so deleting the button also frees the package and the delivery
// articles chosen in it. The positions belong to the sales editor and survive.
TPacketButton::TPacketButton(std::unique_ptr<TPaket> paket, QWidget *parent)
    : QToolButton(parent)
    , fpaket(std::move(paket))
{
    setCheckable(true);
    setAutoExclusive(false);
    setProperty("velkoraStyle", QStringLiteral("BottomSpeedButton"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
}

TPaketManagerFr::TPaketManagerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("PaketManagerFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);

    tcMain = new QTabWidget(this);
    tcMain->setObjectName(QStringLiteral("tcMain"));
    tiPaket = Page(tcMain, QStringLiteral("tiPaket"), QStringLiteral("Paket"));
    tiLieferMain = Page(tcMain, QStringLiteral("tiLieferMain"), QStringLiteral("Lieferangaben"));
    tiTermin = Page(tcMain, QStringLiteral("tiTermin"), QStringLiteral("Terminkalender"));
    tiContainerTyp
            = Page(tcMain, QStringLiteral("tiContainerTyp"), QStringLiteral("TerminContainer"));
    tiSofort = Page(tcMain, QStringLiteral("tiSofort"), QStringLiteral("Sofort"));
    tiKeinTermin = Page(tcMain, QStringLiteral("tiKeinTermin"), QStringLiteral("Kein Termin"));
    box->addWidget(tcMain, 1);

    // Page "Paket": the package strip with its add button, the positions below.
    HorzScrollBox1 = new QScrollArea(tiPaket);
    HorzScrollBox1->setObjectName(QStringLiteral("HorzScrollBox1"));
    HorzScrollBox1->setWidgetResizable(true);
    HorzScrollBox1->setFixedHeight(76);
    HorzScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *strip = new QWidget(HorzScrollBox1);
    fStripLayout = new QHBoxLayout(strip);
    fStripLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last entry of the strip and pushes the buttons to the left; AddPaket
    // relies on it when it computes the insert position.
    fStripLayout->addStretch(1);
    HorzScrollBox1->setWidget(strip);
    btnAddPaket = new QPushButton(QStringLiteral("+"), tiPaket);
    btnAddPaket->setObjectName(QStringLiteral("btnAddPaket"));
    btnAddPaket->setFixedSize(56, 56);
    auto *stripRow = new QHBoxLayout;
    stripRow->addWidget(HorzScrollBox1, 1);
    stripRow->addWidget(btnAddPaket);
    tiPaket->layout()->addItem(stripRow);
    lbItems = new QListWidget(tiPaket);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->setSelectionMode(QAbstractItemView::NoSelection);
    tiPaket->layout()->addWidget(lbItems);
    fPaketGroup = new QButtonGroup(this);
    fPaketGroup->setObjectName(QStringLiteral("paket"));
    // At most one package is checked at a time, which lets CurrentPaketBtn take the group's
    // checked button as the current package.
    fPaketGroup->setExclusive(true);

    // Page "Lieferangaben": delivery articles, address, comment.
    tcLiefer = new QTabWidget(tiLieferMain);
    tcLiefer->setObjectName(QStringLiteral("tcLiefer"));
    QWidget *tiLiefer = Page(tcLiefer, QStringLiteral("tiLiefer"), QStringLiteral("Lieferungen"));
    QWidget *tiLieferadresse
            = Page(tcLiefer, QStringLiteral("tiLieferadresse"), QStringLiteral("Lieferadresse"));
    QWidget *tiKommentar
            = Page(tcLiefer, QStringLiteral("tiKommentar"), QStringLiteral("Kommentar"));
    MemoComment = new QPlainTextEdit(tiKommentar);
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    tiKommentar->layout()->addWidget(MemoComment);
    tiLieferMain->layout()->addWidget(tcLiefer);

    // The appointment panel: moved onto whichever appointment page is shown.
    pnlTermin = new QWidget(tiTermin);
    pnlTermin->setObjectName(QStringLiteral("pnlTermin"));
    auto *terminBox = new QVBoxLayout(pnlTermin);
    terminBox->setContentsMargins(0, 0, 0, 0);
    rctPaketVersand = new QWidget(pnlTermin);
    rctPaketVersand->setObjectName(QStringLiteral("rctPaketVersand"));
    auto *versandRow = new QHBoxLayout(rctPaketVersand);
    versandRow->setContentsMargins(0, 0, 0, 0);
    cmbPaketDienst = new QComboBox(rctPaketVersand);
    cmbPaketDienst->setObjectName(QStringLiteral("cmbPaketDienst"));
    cmbVersandTyp = new QComboBox(rctPaketVersand);
    cmbVersandTyp->setObjectName(QStringLiteral("cmbVersandTyp"));
    cmbVersandTyp->hide();
    versandRow->addWidget(cmbPaketDienst, 1);
    versandRow->addWidget(cmbVersandTyp, 1);
    terminBox->addWidget(rctPaketVersand);
    tcTerminLayout = new QStackedWidget(pnlTermin);
    tcTerminLayout->setObjectName(QStringLiteral("tcTerminLayout"));
    tiKalender = new QWidget(tcTerminLayout);
    tiContainer = new QWidget(tcTerminLayout);
    tiEmpty = new QWidget(tcTerminLayout);
    tiKalender->setObjectName(QStringLiteral("tiKalender"));
    tiContainer->setObjectName(QStringLiteral("tiContainer"));
    tiEmpty->setObjectName(QStringLiteral("tiEmpty"));
    for (QWidget *w : {tiKalender, tiContainer, tiEmpty}) {
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        tcTerminLayout->addWidget(w);
    }
    terminBox->addWidget(tcTerminLayout, 1);
    tiTermin->layout()->addWidget(pnlTermin);

    // The four sub-frames in the order the container options and the delivery options expect
    // (the address first, the delivery options last).
    FLieferAdresse = new TLieferAdresseFr(tiLieferadresse);
    tiLieferadresse->layout()->addWidget(FLieferAdresse);
    FTTermContOpt = PaketOptionPageFactories().containerOptions(tiContainer);
    tiContainer->layout()->addWidget(FTTermContOpt->Widget());
    // The container options don't know the packages, so they get a callback into this manager for
    // the durations planned in the other ones.
    FTTermContOpt->SetOtherPaketsSource([this](double datum, QHash<int, float> &dict) {
        FillOtherPaketsDauerSum(datum, dict);
    });
    FLieferungenFr = new TLieferungenFr(tiLiefer);
    tiLiefer->layout()->addWidget(FLieferungenFr);
    FLieferungenFr->SetOnCheckChanged([this](TCustomListItemFr *item) { LieferungenChange(item); });
    FLieferOptions = PaketOptionPageFactories().lieferOptions(tiKalender);
    tiKalender->layout()->addWidget(FLieferOptions->Widget());

    // Footer (only on page "Paket") and the two closing buttons.
    RFoot = new QWidget(this);
    RFoot->setObjectName(QStringLiteral("RFoot"));
    auto *foot = new QHBoxLayout(RFoot);
    foot->setContentsMargins(4, 0, 4, 0);
    btnLiefer = new QPushButton(QStringLiteral("Lieferangaben"), RFoot);
    btnDeletePaket = new QPushButton(QStringLiteral("Paket löschen"), RFoot);
    btnTermin = new QPushButton(QStringLiteral("Termin"), RFoot);
    btnLiefer->setObjectName(QStringLiteral("btnLiefer"));
    btnDeletePaket->setObjectName(QStringLiteral("btnDeletePaket"));
    btnTermin->setObjectName(QStringLiteral("btnTermin"));
    for (QPushButton *b : {btnLiefer, btnDeletePaket, btnTermin})
        foot->addWidget(b);
    box->addWidget(RFoot);
    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(4, 0, 4, 4);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnSpeichern->setObjectName(QStringLiteral("btnSpeichern"));
    // Stays hidden until Initialize knows whether the screen is read-only.
    btnSpeichern->hide();
    closeRow->addWidget(btnAbbrechen);
    closeRow->addWidget(btnSpeichern);
    box->addLayout(closeRow);

    for (QPushButton *b : {btnLiefer, btnDeletePaket, btnTermin, btnAbbrechen, btnSpeichern})
        b->setMinimumHeight(Style::Metrics().touchTarget);
    cmbPaketDienst->setMinimumHeight(Style::Metrics().touchTarget);
    cmbVersandTyp->setMinimumHeight(Style::Metrics().touchTarget);
    // The start pages are chosen before the signals are connected, so tcMainChange doesn't run on
    // a half-built screen.
    tcMain->setCurrentWidget(tiPaket);
    tcLiefer->setCurrentWidget(tiLiefer);
    connect(tcMain, &QTabWidget::currentChanged, this, [this] { tcMainChange(); });
    // The read-only test sits here and not in AddPaket, because Init also uses AddPaket to build
    // the packages of a document that is only being viewed.
    connect(btnAddPaket, &QPushButton::clicked, this, [this] {
        if (!fIsReadOnly)
            AddPaket();
    });
    connect(btnDeletePaket, &QPushButton::clicked, this, [this] { btnDeletePaketClick(); });
    connect(btnLiefer, &QPushButton::clicked, this, [this] {
        tcMain->setCurrentWidget(tiLieferMain);
        tcLiefer->setCurrentIndex(0);
    });
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { btnSpeichernClick(); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(cmbPaketDienst, &QComboBox::currentIndexChanged, this,
            [this] { cmbPaketDienstChange(); });
}

TPaketManagerFr::~TPaketManagerFr() = default;

void TPaketManagerFr::SetIsReadOnly(bool value)
{
    // The add and delete buttons stay enabled and test this flag when clicked. The save button
    // follows it in Initialize, so the flag has to be set before Init.
    fIsReadOnly = value;
    FLieferungenFr->setEnabled(!value);
    FLieferAdresse->setEnabled(!value);
    pnlTermin->setEnabled(!value);
}

// The list is kept by pointer and its positions are edited in place, so both must outlive this
// screen.
void TPaketManagerFr::Init(const QVariant &kundnr, TArtikelList &artlist)
{
    fKundeNr = kundnr;
    ffirstuse = true;
    lbItems->clear();
    fDataItems.clear();
    fOriginalArtList = &artlist;
    // A document has hundreds of positions: the list lays itself out once, not per row.
    lbItems->setUpdatesEnabled(false);
    for (int i = 0; i < artlist.Count(); ++i) {
        auto *item = dynamic_cast<TArtikelItem *>(artlist[i]);
        if (!item)
            continue;
        // Tested before the filter below, so a position that gets no row also counts: one position
        // whose appointment is set is enough to clear ffirstuse.
        if (!item->HasUnsetTermin())
            ffirstuse = false;
        if (!IsListedLieferArt(item->LieferArtTyp()))
            continue;
        // The snapshot is taken before any page can write to the position; RestorePositions needs
        // exactly these values. A setting that becomes editable here has to be added in both
        // places.
        TPositionState s;
        s.item = item;
        s.versandtyp = item->VersandTyp();
        s.von = item->LieferVon();
        s.bis = item->LieferBis();
        s.dauer = item->Dauer();
        s.kundnr = item->LieferKundNr();
        s.adresse = item->LieferAddresse();
        s.container = item->TermincontainerNr();
        s.kategorie = item->TermincontainerTerminkategorie();
        s.zeitraum = item->TermincontainerZeitraumNr();
        s.termintyp = item->TerminTyp;
        s.kommentar = item->LieferKommentar;
        s.containerinfo = item->fTerminContainerInfo;
        // The staff is copied as plain strings, since the entries themselves are replaced when a
        // package writes its staff. A position without a staff list leaves the copy empty.
        if (item->fVerkaufPersonal)
            for (int k = 0; k < item->fVerkaufPersonal->Count(); ++k)
                if (const TKeyValue *kv = (*item->fVerkaufPersonal)[k])
                    s.personal.emplace_back(kv->Key, kv->Value);
        fOpened.push_back(std::move(s));
        FArtDict.insert(PositionId(*item), item);
        AddIntoPacket(item);
        AddCustomListItem(item);
    }
    lbItems->setUpdatesEnabled(true);
    Initialize();
}

void TPaketManagerFr::Initialize()
{
    // No package has been shown yet, so there is no earlier page state to save. A document without
    // listed positions has no package at all.
    if (PaketCount() > 0)
        ShowPaket(PaketBtnByIndex(0), false);
    InitVersandAndPaketDienst();
    btnSpeichern->setVisible(!fIsReadOnly);
}

void TPaketManagerFr::AddIntoPacket(TArtikelItem *item)
{
    const QVariant group = item->LieferArtGroup();
    // A position without a group, or with a negative one, goes into package 0. For group 2 in an
    // empty strip the loop adds packages 0, 1 and 2; the lower ones stay empty unless other
    // positions belong there.
    const int index = VariantConvert::IsNull(group) ? 0 : std::max(0, group.toInt());
    while (PaketCount() <= index)
        AddPaket();
    PaketBtnByIndex(index)->Data().AddItem(item);
}

TPacketButton *TPaketManagerFr::AddPaket()
{
    // Captions count from 1 and indexes from 0: with two packages present, the new one is
    // captioned "Paket 3" and gets index 2. The new package is not selected.
    const int count = PaketCount() + 1;
    auto *btn = new TPacketButton(std::make_unique<TPaket>(count - 1), HorzScrollBox1->widget());
    btn->setText(QStringLiteral("%1 %2").arg(QStringLiteral("Paket")).arg(count));
    btn->setObjectName(QStringLiteral("Paket%1").arg(count));
    btn->setMinimumSize(64, 56);
    fPaketGroup->addButton(btn);
    // Before the stretch at the end of the strip.
    fStripLayout->insertWidget(fStripLayout->count() - 1, btn);
    connect(btn, &QToolButton::clicked, this, [this, btn] { PaketBtnClick(btn); });
    return btn;
}

int TPaketManagerFr::PaketCount() const
{
    // Counts the button group, while PaketBtnByIndex walks the strip layout. Both must hold the
    // same buttons, or the loops up to PaketCount() would run into the exception there.
    return int(fPaketGroup->buttons().size());
}

TPacketButton *TPaketManagerFr::PaketBtnByIndex(int index) const
{
    int n = 0;
    // The closing stretch has no widget, so the cast gives null and it isn't counted. The index is
    // thus the place in the strip, which differs from PacketIndex once a package before it was
    // deleted.
    for (int i = 0; i < fStripLayout->count(); ++i)
        if (auto *b = qobject_cast<TPacketButton *>(fStripLayout->itemAt(i)->widget()))
            if (n++ == index)
                return b;
    throw std::runtime_error("Packet by index critical error!");
}

TPacketButton *TPaketManagerFr::CurrentPaketBtn() const
{
    return qobject_cast<TPacketButton *>(fPaketGroup->checkedButton());
}

TPaket *TPaketManagerFr::CurrentPaket() const
{
    TPacketButton *b = CurrentPaketBtn();
    return b ? &b->Data() : nullptr;
}

std::vector<TPaket *> TPaketManagerFr::Pakets() const
{
    // The packages come in strip order. The pointers are valid until the button that owns the
    // package is deleted.
    std::vector<TPaket *> out;
    for (int i = 0; i < PaketCount(); ++i)
        out.push_back(&PaketBtnByIndex(i)->Data());
    return out;
}

std::vector<TPaket *> TPaketManagerFr::OtherPakets() const
{
    std::vector<TPaket *> out = Pakets();
    // With no button checked CurrentPaket is null, nothing is erased and every package counts as
    // another one.
    std::erase(out, CurrentPaket());
    return out;
}

void TPaketManagerFr::AddCustomListItem(TArtikelItem *item)
{
    auto *li = new QListWidgetItem(lbItems);
    li->setFlags(Qt::ItemIsEnabled);
    li->setSizeHint(QSize(0, TCustomListItemFr::kRowHeight));
    li->setData(Qt::UserRole, PositionId(*item));
    auto *row = new TCustomListItemFr(lbItems);
    row->SetEditVisible(false);
    row->ID = PositionId(*item);
    // Kept with the row so that RefreshPaketList can recognise picked-up goods without going back
    // to the position.
    row->SetFrameData(QStringLiteral("liefartt"), int(item->LieferArtTyp()));
    row->SetNameText(item->text);
    // A position without a price leaves the field blank, so it can't be mistaken for one that
    // costs nothing.
    if (!VariantConvert::IsNull(item->preis()))
        row->SetInfo1Text(MoneyStr(VariantConvert::ToDouble(item->preis())));
    row->Icon()->setPixmap(style()->standardIcon(IsDeliveredLieferArt(item->LieferArtTyp())
                                                         ? QStyle::SP_DriveNetIcon
                                                         : QStyle::SP_DirClosedIcon)
                                   .pixmap(32, 32));
    row->OnCheckChanged = [this](TCustomListItemFr *i) {
        CheckChanged(i);
    };
    lbItems->setItemWidget(li, row);
    fDataItems << row;
}

TCustomListItemFr *TPaketManagerFr::ListItem(int positionId) const
{
    // Returns null for a position that got no row, such as one whose delivery kind isn't listed.
    for (TCustomListItemFr *row : fDataItems)
        if (row->ID == positionId)
            return row;
    return nullptr;
}

void TPaketManagerFr::CheckChanged(TCustomListItemFr *item)
{
    // Taking the position out of every package first keeps it in one package at most, and it is
    // all that an untick needs. If position 12 lies in package 0 and is ticked while package 1 is
    // shown, it leaves 0 and joins 1.
    for (TPaket *p : Pakets())
        p->RemoveItem(item->ID);
    if (item->Checked()) {
        TPaket *current = CurrentPaket();
        // Init enters each listed position in FArtDict, so a miss means a row that doesn't come
        // from the current document.
        if (!FArtDict.contains(item->ID) || !current)
            throw std::runtime_error("!!!!!!");
        current->AddItem(FArtDict.value(item->ID));
    }
    // Both refreshes depend on the package's contents, so they follow the move.
    RefreshLieferungen();
    RefreshVersandTypByLieferartikel();
}

void TPaketManagerFr::RefreshPaketList()
{
    TPaket *current = CurrentPaket();
    const bool delivers = current && current->HasAuslieferung();
    for (TCustomListItemFr *row : fDataItems) {
        // The ticks only mirror the package here. Going through CheckChanged instead would move
        // positions between packages while the list is being refreshed.
        row->SetCheckedSilently(current && current->ContainsItem(row->ID));
        // Picked-up goods can't be ticked while the current package delivers something. Once it
        // holds nothing delivered, their check boxes appear again.
        if (row->GetFrameData(QStringLiteral("liefartt")).toInt()
            == int(TVerkaufLieferArt::vlaAbholung))
            row->SetCheckVisible(!delivers);
    }
}

void TPaketManagerFr::PaketBtnClick(TPacketButton *btn)
{
    btn->setChecked(true);
    // By the time of the click the group has already moved its check mark, so fPrevPacketBtn is
    // what still tells whose data the pages show. A click on that same package does nothing more.
    if (btn != fPrevPacketBtn)
        ShowPaket(btn, true);
}

void TPaketManagerFr::ShowPaket(TPacketButton *btn, bool savePrevious)
{
    btn->setChecked(true);
    // Saving has to come before loading, because loading overwrites the input fields that still
    // hold the previous package's values.
    if (savePrevious && fPrevPacketBtn)
        SaveCurrentState2Paket(&fPrevPacketBtn->Data());
    LoadStateFromPaket(&btn->Data());
    fPrevPacketBtn = btn;
}

void TPaketManagerFr::btnDeletePaketClick()
{
    TPacketButton *current = CurrentPaketBtn();
    if (PaketCount() == 0 || fIsReadOnly || !current)
        return;
    // Package 0 takes the positions without a group and is the one shown after a deletion, so it
    // has to exist.
    if (current == PaketBtnByIndex(0)) {
        Questions().ShowMessage(QStringLiteral("Paket 0 kann nicht gelöscht werden."),
                                QStringLiteral("Info"));
        return;
    }
    // The answer may come after the screen or the button is gone; the guarded pointers then read
    // null and nothing is done.
    QPointer<TPaketManagerFr> self(this);
    QPointer<TPacketButton> target(current);
    Questions().ShowConfirmation(QStringLiteral("Paket löschen?"), [self, target] {
        if (!self || !target)
            return;
        // The button leaves the group and fPrevPacketBtn is cleared before the delete, so neither
        // the package count nor the next ShowPaket meets a destroyed button. Deleting the widget
        // also takes it out of the strip layout.
        self->fPaketGroup->removeButton(target);
        if (self->fPrevPacketBtn == target)
            self->fPrevPacketBtn = nullptr;
        delete target.data();
        TPacketButton *first = self->PaketBtnByIndex(0);
        // The deleted package was the one on the pages, so there is nothing to save before the
        // first one is loaded.
        self->ShowPaket(first, false);
    });
}

// Reads the packages, so the visible page has to be written into its package first, as
// btnSpeichernClick does. The checks stop at the first failure and show just that message.
bool TPaketManagerFr::Validated()
{
    const std::vector<TPaket *> pakets = Pakets();
    auto fail = [](const QString &text) {
        Questions().ShowErrorMessage(text);
        return false;
    };
    // An empty package has no position to read from and returns a null value, so it is refused
    // here too.
    for (TPaket *p : pakets)
        if (VariantConvert::IsNull(p->VersandTyp()))
            return fail(QStringLiteral("Einen Paket ohne Versand Typ!"));
    for (TPaket *p : pakets)
        if (p->TerminTyp() == TVerkaufVersandTyp::vvtTermincontainer
            && VariantConvert::IsNull(p->TerminContKat()))
            return fail(QStringLiteral("Termincontainer hat keine Kategorie!"));
    // Asks the option page itself and therefore concerns the appointment page in use, while the
    // category check above goes through the packages.
    if (ActiveTerminType == TVerkaufVersandTyp::vvtTermincontainer
        && VariantConvert::IsNull(FTTermContOpt->GetContainerNr()))
        return fail(QStringLiteral("Termincontainer hat keinen Container!"));
    // Taken once, so every package is compared with the same moment. Times are fractions of a day:
    // a start of 100.25 against a current time of 100.5 lies six hours in the past and is refused.
    const double now = DayNumber::Now();
    for (TPaket *p : pakets)
        if (p->TerminTyp() == TVerkaufVersandTyp::vvtTermincontainer
            && !VariantConvert::IsNull(p->LieferVon()) && !FTTermContOpt->NachVereinbarung()
            && VariantConvert::ToDouble(p->LieferVon()) < now)
            return fail(QStringLiteral("Liefertermine können nur für die Zukunft gesetzt werden."));
    return true;
}

std::unique_ptr<TArtObjListWrapper> TPaketManagerFr::InnerSave()
{
    auto result = std::make_unique<TArtObjListWrapper>();
    TArtikelItem *main = nullptr;
    const std::vector<TPaket *> pakets = Pakets();
    // Positions and delivery articles both take the package's place in the strip, so fee
    // positions stay in their goods' group after a package in the middle was deleted, and the
    // groups stay without gaps for the next opening.
    for (size_t i = 0; i < pakets.size(); ++i) {
        // The group is the place in the strip: after the second of three packages was deleted, the
        // one with PacketIndex 2 writes group 1.
        TPaket *p = pakets[i];
        for (int k = 0; k < p->ItemCount(); ++k) {
            TArtikelItem *item = p->Item(k);
            // Keeps the first goods position found in strip order, also for the packages that
            // follow. Its branch and warehouse are given to the delivery article copies, which
            // keep their own values as long as no such position has been found.
            if (!main && !item->fIsLiefeArtikel)
                main = item;
            item->SetLieferArtGroup(int(i));
        }
        for (const auto &[artnr, lieferartikel] : p->LieferArtItems()) {
            lieferartikel->SetLieferArtGroup(int(i));
            // The result gets copies because the originals stay owned by the package and are freed
            // with its button.
            auto copy = std::make_unique<TArtikelItem>(artnr, lieferartikel->Menge());
            copy->CopyFrom(*lieferartikel);
            copy->text = lieferartikel->text;
            if (main) {
                copy->SetFiliale(main->Filiale());
                copy->SetLager(main->Lager());
            }
            result->Append(std::move(copy));
        }
    }
    return result;
}

void TPaketManagerFr::btnSpeichernClick()
{
    if (fClosing)
        return;
    // The visible pages may hold input that has not reached the package yet, and both the
    // validation and InnerSave read from the packages.
    if (PaketCount() > 0)
        SaveCurrentState2Paket(CurrentPaket());
    // The screen stays open with fClosing still false, so the user can correct the input and save
    // again.
    if (!Validated())
        return;
    if (fOnAcceptEvent) {
        // The wrapper and the articles still in it are freed at the end of this block, so the
        // handler has to take what it needs during the call.
        const std::unique_ptr<TArtObjListWrapper> list = InnerSave();
        fOnAcceptEvent(*list);
    }
    // Marks the edits as accepted: BackButtonClicked then no longer puts the old values back.
    fClosing = true;
    Host().CloseFree();
}

// Undoes the edits by writing the snapshot from Init into the sales editor's own positions. The
// group number isn't part of it, because InnerSave writes that on saving. Running it twice gives
// the same result.
void TPaketManagerFr::RestorePositions()
{
    for (const TPositionState &s : fOpened) {
        TArtikelItem *item = s.item;
        item->SetVersandTyp(s.versandtyp);
        item->SetLieferVon(s.von);
        item->SetLieferBis(s.bis);
        item->SetDauer(s.dauer);
        item->SetLieferKundNr(s.kundnr);
        item->SetLieferAddresse(s.adresse);
        item->SetTermincontainerNr(s.container);
        item->SetTermincontainerTerminkategorie(s.kategorie);
        item->SetTermincontainerZeitraumNr(s.zeitraum);
        item->TerminTyp = s.termintyp;
        item->LieferKommentar = s.kommentar;
        item->fTerminContainerInfo = s.containerinfo;
        // A position that had no staff list and still has none is left alone. One that gained a
        // list in the meantime has it emptied, and otherwise the saved entries are rebuilt as new
        // objects.
        if (item->fVerkaufPersonal || !s.personal.empty()) {
            TKeyValueList &list = item->VerkaufPersonal();
            list.Clear();
            for (const auto &[key, value] : s.personal)
                list.Append(std::make_unique<TKeyValue>(key, value));
        }
    }
}

void TPaketManagerFr::Cancel()
{
    if (fClosing)
        return;
    // Set before closing, so a second click or a back navigation during the close doesn't run the
    // restore again.
    fClosing = true;
    RestorePositions();
    Host().CloseFree();
}

void TPaketManagerFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // The main form's back navigation closes the screen; only the positions are put back.
    Q_UNUSED(handled);
    Q_UNUSED(closeMe);
    // After saving or cancelling the positions already hold their final values, and restoring here
    // would undo a completed save.
    if (!fClosing)
        RestorePositions();
}
