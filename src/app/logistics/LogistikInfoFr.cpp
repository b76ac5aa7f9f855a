/*
 * Answers what lies behind a scanned or typed code and lets the worker act on the result. Each
 * code passes the scan queue to InputScanned and LoadData; ProcessData then picks the page and
 * DSToItems builds the rows, whose buttons lead to a new dispatch place, an immediate relocation,
 * block storage or the put-away screen. fLoadSeq numbers the loads, so that a late answer cannot
 * overwrite a newer list. FKommPaletteNr, the two filters and vtKommPaletten carry state between
 * the pages. After construction Init or InitWith has to run, as they check the right and reset the
 * filters.
 */
#include "app/logistics/LogistikInfoFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogisticsStyle.h"
#include "app/logistics/LogistikFr.h"
#include "app/logistics/LogistikInfoItems.h"
#include "app/logistics/UmlagerungBlocklagerFr.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/CustomListItemAppearances.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <set>
#include <utility>

namespace {

const QString kInfoRight = QStringLiteral("LogistikInformation");

// A pallet of the dispatch place: its height, the role that holds its waiting row's entry, and
// how many rows from the top get their frames at once (more than the tallest screen shows).
constexpr int kPalletHeight = 180;
// Sits beside Qt::UserRole, which already holds the pallet number, so the two values of a row do
// not overwrite each other.
constexpr int kPendingPalletRole = Qt::UserRole + 1;
constexpr int kPalletFramesAhead = 8;

// An answer of the server: its rows and what the code turned out to be.
struct TResObj
{
    std::vector<TLogistikInfoFr::TInfoRow> rows;
    // The three flags are set by LoadData alone. ProcessData reads them to choose the page and the
    // kind of item; the other calls leave them false.
    bool FoundBehaelter = false;
    bool FoundVersandplatz = false;
    bool FoundKommissPalette = false;
    QString empfaenger;
};

struct TInfoDone
{
};

// Copies a server table into plain rows, so the finish step does not depend on the table's cursor
// or lifetime. Column names become lower case, which is how Str, Int and Dbl are asked for them. A
// null table gives no rows, just like an empty one.
std::vector<TLogistikInfoFr::TInfoRow> RowsOf(MemTable *table)
{
    std::vector<TLogistikInfoFr::TInfoRow> rows;
    if (!table)
        return rows;
    const QStringList names = table->FieldNames();
    for (table->First(); !table->Eof(); table->Next()) {
        TLogistikInfoFr::TInfoRow row;
        for (const QString &name : names) {
            const MemField &f = table->FieldByName(name);
            // Times travel as day numbers; the items want a date and a time.
            if (name.compare(QLatin1String("erstell_dat"), Qt::CaseInsensitive) == 0)
                row.insert(name.toLower(),
                           f.IsNull() ? QVariant()
                                      : QVariant(DayNumber::ToDateTime(f.AsDateTime())));
            else
                row.insert(name.toLower(), f.AsVariant());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A missing column and a null value both come back as empty text, so an item can be built from a
// query that lacks the column.
QString Str(const TLogistikInfoFr::TInfoRow &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toString();
}

// Missing or null counts as 0. That is a real value for some columns: a row without typ gets the
// name for type 0.
int Int(const TLogistikInfoFr::TInfoRow &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toInt();
}

double Dbl(const TLogistikInfoFr::TInfoRow &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toDouble();
}

// Fifteen significant digits hide the noise of binary fractions: 0.1 plus 0.2 shows as 0.3 in the
// notation of the locale, and a whole quantity gets no decimals.
QString InfoMenge(double value)
{
    return QLocale().toString(value, 'g', 15);
}

QPushButton *InfoButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

QLineEdit *InfoEdit(const QString &name, const QString &prompt, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(prompt);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    return edit;
}

// For rows that carry whole frames. Scrolling goes by pixel because such a row can be 277 high,
// and a jump by rows would hide much of it. Selection is off; a tap is reported all the same.
QListWidget *ItemList(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

TMListView *TextList(const QString &name, QWidget *parent)
{
    auto *list = new TMListView(parent);
    list->setObjectName(name);
    list->SetItemAppearance(std::make_unique<TDetailBelowTextItemAppearance>(0));
    return list;
}

} // namespace

// The order of the addWidget calls is part of the logic: SetPage and Page convert between the
// index in tcMain and TPage, so a page added in the middle would shift the ones behind it.
TLogistikInfoFr::TLogistikInfoFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fScans(new TScanCodeQueue(this, [this](const QString &code) { InputScanned(code); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tcMain = new QStackedWidget(this);
    tcMain->addWidget(BuildInfoPage());
    tcMain->addWidget(BuildVersandPlatzPage());
    tcMain->addWidget(BuildSelectionPage());
    txtSuccess = new QLabel(this);
    txtSuccess->setWordWrap(true);
    txtSuccess->setAlignment(Qt::AlignCenter);
    tcMain->addWidget(txtSuccess);
    tcMain->addWidget(BuildSofortPage());
    auto *filterPage = new QWidget(this);
    auto *filterLayout = new QVBoxLayout(filterPage);
    lbFilialeFilter = TextList(QStringLiteral("lbFilialeFilter"), filterPage);
    filterLayout->addWidget(lbFilialeFilter);
    tcMain->addWidget(filterPage);
    layout->addWidget(tcMain, 1);
    RSchliessen = InfoButton(QStringLiteral("Schließen"), this);
    RSchliessen->setObjectName(QStringLiteral("RSchliessen"));
    layout->addWidget(RSchliessen);
    // Edit1 comes from BuildInfoPage, so attaching it has to wait until the pages are built.
    fScans->Attach(Edit1);
    connect(RSchliessen, &QPushButton::clicked, this, &TLogistikInfoFr::SchliessenClick);
    connect(lbFilialeFilter, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { FilialeFilterTapped(index.row()); });
}

// The search page has its own inner stack for the result list, the not-found text and the success
// text. Its order must agree with TInfoPage, since InfoPage casts the index to that type.
QWidget *TLogistikInfoFr::BuildInfoPage()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    auto *title = new QLabel(
            QStringLiteral("Lagerplatz/ Paletten/Behälter-Nr. / Artikel-Nr. / EAN"), page);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    Edit1 = InfoEdit(QStringLiteral("Edit1"), QString(), page);
    QAction *keyboard = Edit1->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    Rectangle5 = InfoButton(QStringLiteral("Kamera"), page);
    row->addWidget(Edit1, 1);
    row->addWidget(Rectangle5);
    layout->addLayout(row);
    TabControl1 = new QStackedWidget(page);
    lbMain = ItemList(QStringLiteral("lbMain"), page);
    txtNotFound = new QLabel(QStringLiteral("Es wurde kein Treffer für das Suchergebnis gefunden."),
                             page);
    // The two blanks and the trailing one are the text as the warehouse knows it.
    txtSofortOK = new QLabel(QStringLiteral("Ware erfolgreich umgelagert.  Bitte nächsten "
                                            "Artikel/Lagerplatz/Palette scannen. "),
                             page);
    for (QLabel *l : {txtNotFound, txtSofortOK}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }
    TabControl1->addWidget(lbMain);
    TabControl1->addWidget(txtNotFound);
    TabControl1->addWidget(txtSofortOK);
    layout->addWidget(TabControl1, 1);
    connect(keyboard, &QAction::triggered, this, [this] { DirectKeyboardToggleHandler(Edit1); });
    // Either screen may be gone when a code comes in, so both are held by guarded pointers and
    // checked at that moment.
    connect(Rectangle5, &QPushButton::clicked, this, [this] {
        QPointer<TLogistikInfoFr> self(this);
        Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
            auto *camera = qobject_cast<TBarcodeScanFr *>(screen);
            if (!camera)
                return;
            camera->OnBarcodeFound
                    = [self, shown = QPointer<TBarcodeScanFr>(camera)](const QString &code) {
                          if (shown && shown->Host().CurrentFrame() == shown)
                              shown->Host().CloseFree();
                          // The same way as a typed code, so a camera code waits for a running one.
                          if (self)
                              self->fScans->Enter(code);
                      };
            camera->Init();
        });
    });
    return page;
}

// lbKommPal on this page shows either the pallets of a place or one opened pallet with its
// articles. The two edits and the branch button narrow down the pallet view.
QWidget *TLogistikInfoFr::BuildVersandPlatzPage()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    txtVersandplatz = new QLabel(page);
    QFont bold = txtVersandplatz->font();
    bold.setBold(true);
    txtVersandplatz->setFont(bold);
    layout->addWidget(txtVersandplatz);
    auto *filters = new QHBoxLayout;
    EBehaelterSuche
            = InfoEdit(QStringLiteral("EBehaelterSuche"), QStringLiteral("Behälter..."), page);
    EEANFilter = InfoEdit(QStringLiteral("EEANFilter"), QStringLiteral("EAN"), page);
    RFilialeFilter = InfoButton(QStringLiteral("Filiale"), page);
    filters->addWidget(EBehaelterSuche, 1);
    filters->addWidget(EEANFilter, 1);
    filters->addWidget(RFilialeFilter);
    layout->addLayout(filters);
    lbKommPal = ItemList(QStringLiteral("lbKommPal"), page);
    layout->addWidget(lbKommPal, 1);
    connect(EBehaelterSuche, &QLineEdit::returnPressed, this,
            &TLogistikInfoFr::BehaelterSucheEntered);
    connect(EEANFilter, &QLineEdit::returnPressed, this, &TLogistikInfoFr::EANFilterEntered);
    connect(RFilialeFilter, &QPushButton::clicked, this, &TLogistikInfoFr::FilialeFilterClick);
    connect(lbKommPal, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { KommPalTapped(lbKommPal->row(item)); });
    // Scrolling, and a list that grows taller, bring pallets without frames into view.
    QScrollBar *scroll = lbKommPal->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this, [this] { BuildVisiblePalletFrames(); });
    connect(scroll, &QScrollBar::rangeChanged, this, [this] { BuildVisiblePalletFrames(); });
    return page;
}

QWidget *TLogistikInfoFr::BuildSelectionPage()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    txtEmpfaenger = new QLabel(page);
    txtEmpfaenger->setWordWrap(true);
    layout->addWidget(txtEmpfaenger);
    layout->addWidget(new QLabel(QStringLiteral("Versandplatz"), page));
    // Typing a place is not offered: the list holds every place the pallet may move to.
    EInputVersandplatz = InfoEdit(QStringLiteral("EInputVersandplatz"), QString(), page);
    EInputVersandplatz->hide();
    layout->addWidget(EInputVersandplatz);
    lbVersandPlaces = TextList(QStringLiteral("lbVersandPlaces"), page);
    layout->addWidget(lbVersandPlaces, 1);
    connect(lbVersandPlaces, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { VersandPlaceTapped(index.row()); });
    return page;
}

// Two steps in an inner stack: first the quantity, then the receiving branch and storage.
// SofortMengeUebernehmenClick moves to the second step once its list has been loaded.
QWidget *TLogistikInfoFr::BuildSofortPage()
{
    const int pad = Style::Metrics().padding;
    tcSofortInner = new QStackedWidget(this);
    auto *mengePage = new QWidget(tcSofortInner);
    auto *mengeLayout = new QVBoxLayout(mengePage);
    mengeLayout->setContentsMargins(pad, pad, pad, pad);
    RMenge = InfoButton(QString(), mengePage);
    RMenge->setObjectName(QStringLiteral("RMenge"));
    auto *row = new QHBoxLayout(RMenge);
    auto *caption = new QLabel(QStringLiteral("Menge"), RMenge);
    txtMenge = new QLabel(RMenge);
    for (QLabel *l : {caption, txtMenge})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(caption);
    row->addStretch(1);
    row->addWidget(txtMenge);
    btnSofortMengeUebernehmen = InfoButton(QStringLiteral("Übernehmen"), mengePage);
    mengeLayout->addWidget(RMenge);
    mengeLayout->addStretch(1);
    mengeLayout->addWidget(btnSofortMengeUebernehmen);
    auto *filLagPage = new QWidget(tcSofortInner);
    auto *filLagLayout = new QVBoxLayout(filLagPage);
    filLagLayout->setContentsMargins(pad, pad, pad, pad);
    lvFilLag = TextList(QStringLiteral("lvFilLag"), filLagPage);
    btnSofortFilLagUebernehmen = InfoButton(QStringLiteral("Übernehmen"), filLagPage);
    filLagLayout->addWidget(lvFilLag, 1);
    filLagLayout->addWidget(btnSofortFilLagUebernehmen);
    tcSofortInner->addWidget(mengePage);
    tcSofortInner->addWidget(filLagPage);
    connect(RMenge, &QPushButton::clicked, this, &TLogistikInfoFr::MengeClick);
    connect(btnSofortMengeUebernehmen, &QPushButton::clicked, this,
            &TLogistikInfoFr::SofortMengeUebernehmenClick);
    connect(btnSofortFilLagUebernehmen, &QPushButton::clicked, this,
            &TLogistikInfoFr::SofortFilLagUebernehmenClick);
    return tcSofortInner;
}

// Keeps the on-screen keyboard from opening by itself while this screen is in front; the icon in
// Edit1 is there to call it. OnHideFrame sets Always again, otherwise this mode would carry over
// to the next screen.
void TLogistikInfoFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    SetVKShowMode(TVKShowMode::Never);
}

void TLogistikInfoFr::OnHideFrame()
{
    SetVKShowMode(TVKShowMode::Always);
    TVelkoraFr::OnHideFrame();
}

// --- Start ---------------------------------------------------------------------------------------

bool TLogistikInfoFr::CheckRight()
{
    // The menu checks the entry too, but the article card and block storage open it as well.
    if (DAAL->HasAccess(kInfoRight))
        return true;
    ShowError(QStringLiteral("Sie haben dazu kein Recht."));
    QPointer<TLogistikInfoFr> self(this);
    // Init can run from inside the host's OpenFrame callback, so closing is put off until that
    // call has returned. By then another frame may be in front, hence the check.
    ThreadDM->XCall(this, [self] {
        if (self && self->Host().CurrentFrame() == self)
            self->Host().CloseFree();
    });
    return false;
}

// Starts with an empty search: filters of an earlier use are dropped, because DSToItems applies
// them silently to the next place that is loaded.
void TLogistikInfoFr::Init()
{
    if (!CheckRight())
        return;
    eanfilter.clear();
    EEANFilter->clear();
    filteredFil = QVariant();
    FKommPaletteNr = QVariant();
    SetPage(tiInfo);
    TabControl1->setCurrentIndex(tabLB);
    Edit1->setFocus();
}

// Init returns nothing about a refused right, so it is asked here as well; otherwise the code
// would still be queued on a screen about to close.
void TLogistikInfoFr::InitWith(const QString &aInput)
{
    if (!CheckRight())
        return;
    Init();
    fScans->Add(aInput);
}

TLogistikInfoFr::TPage TLogistikInfoFr::Page() const
{
    return TPage(tcMain->currentIndex());
}

TLogistikInfoFr::TInfoPage TLogistikInfoFr::InfoPage() const
{
    return TInfoPage(TabControl1->currentIndex());
}

TLogistikInfoFr::TSofortPage TLogistikInfoFr::SofortPage() const
{
    return TSofortPage(tcSofortInner->currentIndex());
}

void TLogistikInfoFr::SetPage(TPage page)
{
    tcMain->setCurrentIndex(int(page));
}

// Gives the name for a type by its position: 0 is lpUmlagerung, 3 is EPO, 8 is Ruecksendung.
// Numbers outside 0 to 8, such as 9 or -1, give an empty text.
QString TLogistikInfoFr::Typ2Name(int typ)
{
    static const std::array<const char *, 9> kNames
            = {"lpUmlagerung", "Nachschub", "Fehlbestand", "EPO",         "MEPO",
               "Intercompany", "Abholung",  "Auftrag",     "Ruecksendung"};
    return typ >= 0 && typ < int(kNames.size()) ? QString::fromLatin1(kNames[size_t(typ)])
                                                : QString();
}

// Tells whether a pallet row passes both filters; an unset filter lets every row through. It works
// on its arguments alone, so the caller passes the filters in.
bool TLogistikInfoFr::FilterMatch(const TInfoRow &row, const QVariant &filteredFil,
                                  const QString &eanfilter)
{
    if (!filteredFil.isNull()) {
        // A pallet without a branch counts as branch 0, so it drops out as soon as another branch
        // is chosen.
        const QVariant fil = row.value(QStringLiteral("fil"));
        if ((fil.isNull() ? 0 : fil.toInt()) != filteredFil.toInt())
            return false;
    }
    if (!eanfilter.isEmpty()) {
        // eany can hold several codes in one text. The split makes the comparison whole: for 111,
        // 222 the filter 222 matches and 22 does not.
        const QStringList eans
                = row.value(QStringLiteral("eany")).toString().split(QStringLiteral(", "));
        return eans.contains(eanfilter);
    }
    return true;
}

// --- Looking up ----------------------------------------------------------------------------------

void TLogistikInfoFr::InputScanned(const QString &code)
{
    // Fetched first, because this step has to report its end on every path, the empty code
    // included.
    const TScanCodeQueue::TFinish finish = fScans->CurrentFinish();
    if (code.isEmpty()) {
        finish();
        return;
    }
    TabControl1->setCurrentIndex(tabLB);
    // Kept although it may be any kind of code: the filters, the container search and the way back
    // after a move use it as the place to load or search again.
    FLastVersandPlatz = code;
    ClearList(lbMain);
    BackToVPList = false;
    LoadData(code, finish);
}

void TLogistikInfoFr::Enter(const QString &code)
{
    fScans->Add(code);
}

// Asks the server what the code is and shows the answer if it is still wanted. While load 4 runs,
// a tapped pallet raises fLoadSeq to 5; the answer of load 4 then finds 4 against 5 and is
// dropped.
void TLogistikInfoFr::LoadData(const QString &aInput, const std::function<void()> &finish)
{
    const int seq = ++fLoadSeq;
    QPointer<TLogistikInfoFr> self(this);
    Call<TResObj>(
            [aInput](int) {
                auto res = std::make_unique<TResObj>();
                auto table = ClientModule2->GetLogistikMethodsDMClient()->BehaelterOrLagerPlatzInfo(
                        aInput, res->FoundBehaelter, res->FoundVersandplatz,
                        res->FoundKommissPalette);
                res->rows = RowsOf(table.get());
                return res;
            },
            [self, seq, finish](TResObj *res) {
                // Comes before the checks, so that an outdated answer also ends its scan step.
                finish();
                if (!self || seq != self->fLoadSeq)
                    return;
                // An owner that set this handler deals with an empty result itself, in place of
                // the not-found page. It may close the screen, so nothing follows the call.
                if (res->rows.empty() && self->FOnNoInfoFound) {
                    self->FOnNoInfoFound(self);
                    return;
                }
                self->ProcessData(res->rows, res->FoundBehaelter, res->FoundVersandplatz,
                                  res->FoundKommissPalette);
            },
            [self, finish](const Exception &e) {
                finish();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikInfoFr BehaelterOrLagerPlatzInfo"));
}

// Chooses the page for a result. No rows lead to the not-found text, a dispatch place or a
// commissioned pallet to the pallet page, and the rest to the main list. The container search of
// the pallet view comes in here too, as a dispatch place.
void TLogistikInfoFr::ProcessData(const std::vector<TInfoRow> &rows, bool behaelter,
                                  bool versandplatz, bool kommPalette)
{
    SetPage(tiInfo);
    if (rows.empty()) {
        TabControl1->setCurrentIndex(tabNotFound);
        return;
    }
    if (versandplatz || kommPalette) {
        FKommPaletteNr = QVariant();
        SetPage(tiVersandPlatzList);
        // The full set is kept, not the filtered one: FilialeFilterClick offers its branches and
        // KommPalTapped takes the opened pallet from it.
        vtKommPaletten = rows;
        ClearList(lbKommPal);
        txtVersandplatz->setText(Str(rows.front(), "platzbarcodegegenscan"));
        DSToItems(lbKommPal, rows, false, versandplatz, kommPalette);
        if (kommPalette) {
            FKommPaletteNr = rows.front().value(QStringLiteral("lagerkommissionierungnr"));
            // The articles are a second call and are added below the pallet's row when they
            // arrive.
            LoadKommPaletteArtikels();
        }
        return;
    }
    DSToItems(lbMain, rows, behaelter, false, false);
}

// Puts a frame into a list row. The list takes over the frame, and the row height must be given,
// since a list widget does not measure the frame itself.
void TLogistikInfoFr::AddItem(QListWidget *list, QWidget *frame, int height, const QVariant &tag)
{
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(0, height));
    item->setData(Qt::UserRole, tag);
    list->setItemWidget(item, frame);
}

// Waiting rows of lbKommPal point into fPendingPallets by index, so the list and the vector are
// emptied together; an index left over would lead to a wrong pallet or past the end.
void TLogistikInfoFr::ClearList(QListWidget *list)
{
    list->clear();
    if (list == lbKommPal)
        fPendingPallets.clear();
}

// Builds the frame of one pallet from its kept row. An invalid date leaves date and time empty.
// The frame has no parent yet; setItemWidget takes it over.
QWidget *TLogistikInfoFr::PalletFrame(const TInfoRow &row) const
{
    auto *frame = new TLogistikInfoItemKommPalFr;
    const QDateTime when = row.value(QStringLiteral("erstell_dat")).toDateTime();
    frame->Init(false, true, Str(row, "palette"), Typ2Name(Int(row, "typ")),
                when.isValid() ? QLocale().toString(when.date(), QLocale::ShortFormat) : QString(),
                when.isValid() ? QLocale().toString(when.time(), QLocale::ShortFormat) : QString(),
                Str(row, "artnr"), Str(row, "minartbez"), Str(row, "ean"), Str(row, "gruppenbez"),
                Int(row, "lagerkommissionierungnr"), Dbl(row, "artscnt"));
    // The pallet item only shows; the tap belongs to the list row.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

// Creates the missing frames near the visible part, so a place with many pallets does not need a
// frame for each of them before it can be shown.
void TLogistikInfoFr::BuildVisiblePalletFrames()
{
    if (fPendingPallets.empty())
        return;
    // What shows and a screenful below it, so that a flick finds its frames ready. The first
    // rows get theirs even while the list has no height yet (the page is about to show).
    const QRect view = lbKommPal->viewport()->rect();
    // A view 600 high ends at 599; a screenful is less than 8 rows of 180, which is 1440, so
    // frames are built for rows that start down to 2039. At the top of the list these are the
    // first twelve.
    const int reach = view.bottom() + qMax(view.height(), kPalletFramesAhead * kPalletHeight);
    for (int i = 0; i < lbKommPal->count(); ++i) {
        QListWidgetItem *item = lbKommPal->item(i);
        const QVariant pending = item->data(kPendingPalletRole);
        if (!pending.isValid())
            continue;
        const QRect r = lbKommPal->visualItemRect(item);
        // Skips rows more than one screenful above or beyond the reach below; the first eight pass
        // regardless.
        if (i >= kPalletFramesAhead && (r.bottom() < view.top() - view.height() || r.top() > reach))
            continue;
        // The mark goes first: if setting the widget moves the scroll bar, its signal leads back
        // here, and a row still marked would get a second frame.
        item->setData(kPendingPalletRole, QVariant());
        lbKommPal->setItemWidget(item, PalletFrame(fPendingPallets[pending.toULongLong()]));
    }
}

// Turns rows into list entries, with the kind of item chosen by the flags in the order
// versandplatz, kommPalette, behaelter, then anything else. Entries are added to what the list
// holds, so callers empty it beforehand.
void TLogistikInfoFr::DSToItems(QListWidget *list, const std::vector<TInfoRow> &rows,
                                bool behaelter, bool versandplatz, bool kommPalette)
{
    EBehaelterSuche->setVisible(FKommPaletteNr.isNull());
    EEANFilter->setVisible(FKommPaletteNr.isNull());
    // Rows without the fil column cannot be filtered; FilterMatch would count each of them as
    // branch 0 and hide them all under another branch.
    const bool filtered = !rows.empty() && rows.front().contains(QStringLiteral("fil"));
    QPointer<TLogistikInfoFr> self(this);
    for (const TInfoRow &row : rows) {
        if (versandplatz) {
            if (filtered && !FilterMatch(row, filteredFil, eanfilter))
                continue;
            // The row is listed at once; its frame follows once it is near the screen.
            auto *item = new QListWidgetItem(list);
            item->setSizeHint(QSize(0, kPalletHeight));
            item->setData(Qt::UserRole, row.value(QStringLiteral("lagerkommissionierungnr")));
            item->setData(kPendingPalletRole, qulonglong(fPendingPallets.size()));
            fPendingPallets.push_back(row);
        } else if (kommPalette) {
            auto *frame = new TLogistikInfoItemKommPalFr;
            const QDateTime when = row.value(QStringLiteral("erstell_dat")).toDateTime();
            frame->Init(true, false, Str(row, "palette"), Typ2Name(Int(row, "typ")),
                        when.isValid() ? QLocale().toString(when.date(), QLocale::ShortFormat)
                                       : QString(),
                        when.isValid() ? QLocale().toString(when.time(), QLocale::ShortFormat)
                                       : QString(),
                        QString(), QString(), QString(), QString(),
                        Int(row, "lagerkommissionierungnr"), -1);
            frame->SetOnChangeVersandPlatz([self](QObject *sender) {
                if (self)
                    self->ChangeVersandPlatzClick(sender);
            });
            // VersandPlaceTapped reads the pallet to move from here.
            FKommPaletteNr = row.value(QStringLiteral("lagerkommissionierungnr"));
            AddItem(list, frame, 150);
        } else if (behaelter) {
            auto *frame = new TLogistikInfoItem1Fr;
            // Type 1 wins over isinwe: a container under replenishment is continued as such.
            // Otherwise isinwe makes it a put-away, and the rest is a relocation.
            const TUmlType typ = Int(row, "umlagerungtyp") == 1 ? TUmlType::nachschube
                                 : row.value(QStringLiteral("isinwe")).toBool()
                                         ? TUmlType::einlagerung
                                         : TUmlType::umlagerung;
            frame->Init(Int(row, "lagerbehaelternr"), Int(row, "artnr"), Int(row, "lagerplatznr"),
                        Dbl(row, "bestand"), Str(row, "behaelterbarcode"), Str(row, "aktplatzbez"),
                        Str(row, "massbarcode"), Str(row, "ean"), Str(row, "fabrikat"),
                        Str(row, "artbez"), Str(row, "gruppenbez"), Str(row, "farbe"), typ,
                        TLagerplatzSperrStatus(Int(row, "sperrstatus")));
            frame->SetOnUmlager([self](TUmlType atyp, const QString &barcode) {
                if (self)
                    self->BehealterUmlager(atyp, barcode);
            });
            frame->SetOnSofortUml([self](int artnr, int beh, double menge) {
                if (self)
                    self->Sofortumlagerung(artnr, beh, menge);
            });
            frame->SetOnUmlBlock(
                    [self](int artnr, int beh, const QString &lpbez, double menge, int lagernr) {
                        if (self)
                            self->UmlagerungBlocklager(artnr, beh, lpbez, menge, lagernr);
                    });
            AddItem(list, frame, 277);
        } else {
            auto *frame = new TLogistikInfoItem2Fr;
            frame->Init(Int(row, "lagerbehaelternr"), Int(row, "artnr"), Int(row, "lagerplatznr"),
                        Dbl(row, "bestand"), Str(row, "aktplatzbez"), Str(row, "lkbez"),
                        Str(row, "artbez"), Str(row, "fabrikat"), Str(row, "gruppenbez"),
                        Str(row, "ean"), Str(row, "behaelterbarcode"), Str(row, "farbe"),
                        row.value(QStringLiteral("symbol")),
                        TLagerplatzSperrStatus(Int(row, "sperrstatus")),
                        TSerNrPflicht(Int(row, "sernrrequired")));
            frame->SetOnSofortUml([self](int artnr, int beh, double menge) {
                if (self)
                    self->Sofortumlagerung(artnr, beh, menge);
            });
            frame->SetOnUmlBlock(
                    [self](int artnr, int beh, const QString &lpbez, double menge, int lagernr) {
                        if (self)
                            self->UmlagerungBlocklager(artnr, beh, lpbez, menge, lagernr);
                    });
            AddItem(list, frame, 265);
        }
    }
    // Runs once after the loop, when all rows are in the list and their positions can be asked
    // for.
    if (versandplatz)
        BuildVisiblePalletFrames();
}

void TLogistikInfoFr::LoadKommPaletteArtikels()
{
    const int kommnr = FKommPaletteNr.toInt();
    // The number is read, not raised: the articles belong to the load already on display, and a
    // newer one makes this answer outdated.
    const int seq = fLoadSeq;
    QPointer<TLogistikInfoFr> self(this);
    Call<TResObj>(
            [kommnr](int) {
                auto res = std::make_unique<TResObj>();
                res->rows = RowsOf(ClientModule2->GetLogistikMethodsDMClient()
                                           ->KommissionPaletteArtikels(kommnr)
                                           .get());
                return res;
            },
            [self, seq](TResObj *res) {
                if (!self || seq != self->fLoadSeq)
                    return;
                for (const TInfoRow &row : res->rows) {
                    auto *frame = new TLogistikInfoItemArtikelFr;
                    frame->Init(Str(row, "artnr"), Str(row, "ean"), Str(row, "artbez"),
                                Str(row, "gruppenbez"), Dbl(row, "menge"));
                    self->AddItem(self->lbKommPal, frame, 110);
                }
            },
            QStringLiteral("TLogistikInfoFr KommissionPaletteArtikels"));
}

// --- Dispatch-place view -------------------------------------------------------------------------

void TLogistikInfoFr::BehaelterSucheEntered()
{
    const QString behaelter = EBehaelterSuche->text();
    const QString platz = FLastVersandPlatz;
    EBehaelterSuche->clear();
    ClearList(lbKommPal);
    // This search bypasses the scan queue, so the raised number is what keeps an older load from
    // replacing its result.
    const int seq = ++fLoadSeq;
    QPointer<TLogistikInfoFr> self(this);
    Call<TResObj>(
            [behaelter, platz](int) {
                auto res = std::make_unique<TResObj>();
                res->rows = RowsOf(ClientModule2->GetLogistikMethodsDMClient()
                                           ->VersandplaetzeByBehaelter(behaelter, platz)
                                           .get());
                return res;
            },
            [self, seq](TResObj *res) {
                if (self && seq == self->fLoadSeq)
                    self->ProcessData(res->rows, false, true, false);
            },
            QStringLiteral("TLogistikInfoFr VersandplaetzeByBehaelter"));
}

void TLogistikInfoFr::EANFilterEntered()
{
    // An EAN is accepted after a branch has been chosen. An empty entry then takes the EAN filter
    // away again, since FilterMatch skips an empty one.
    if (filteredFil.isNull()) {
        Questions().ShowMessage(QStringLiteral("Bitte zuerst Empfängerfiliale wählen."),
                                QStringLiteral("Info"));
        return;
    }
    eanfilter = EEANFilter->text();
    EEANFilter->clear();
    // The filters work when the rows are listed, so the place is loaded again to apply them.
    Enter(FLastVersandPlatz);
}

// Offers each branch of the loaded pallets once. For branches 3, 5, 3 the second 3 is not inserted
// into the set and is passed over; pallets without a branch give no entry.
void TLogistikInfoFr::FilialeFilterClick()
{
    lbFilialeFilter->ClearItems();
    std::set<int> seen;
    for (const TInfoRow &row : vtKommPaletten) {
        const QVariant fil = row.value(QStringLiteral("fil"));
        if (fil.isNull() || !seen.insert(fil.toInt()).second)
            continue;
        const int i = lbFilialeFilter->AddItem(TItemPurpose::None, Str(row, "filbez"));
        lbFilialeFilter->SetItemData(i, QStringLiteral("fil"), fil.toInt());
    }
    SetPage(tiFilialeFilter);
}

void TLogistikInfoFr::FilialeFilterTapped(int index)
{
    if (index < 0 || index >= lbFilialeFilter->ItemCount())
        return;
    filteredFil = lbFilialeFilter->ItemData(index, QStringLiteral("fil"));
    Enter(FLastVersandPlatz);
}

// Opens one pallet out of the rows already loaded, without asking the server for the pallet again;
// just its articles are fetched.
void TLogistikInfoFr::KommPalTapped(int index)
{
    QListWidgetItem *item = lbKommPal->item(index);
    if (!item || item->data(Qt::UserRole).isNull())
        return;
    // Copied before ClearList deletes the item, and set before DSToItems, which hides the search
    // edits while a pallet is open.
    FKommPaletteNr = item->data(Qt::UserRole);
    // The pallet's rows are picked out in code: the number never becomes part of an expression.
    std::vector<TInfoRow> pallet;
    for (const TInfoRow &row : vtKommPaletten)
        if (row.value(QStringLiteral("lagerkommissionierungnr")) == FKommPaletteNr)
            pallet.push_back(row);
    // Makes answers still under way outdated. It has to come before LoadKommPaletteArtikels, which
    // remembers the new number.
    ++fLoadSeq;
    ClearList(lbKommPal);
    DSToItems(lbKommPal, pallet, false, false, true);
    LoadKommPaletteArtikels();
}

// Lists the places the pallet may move to. The page shows at once with an empty list, so places of
// an earlier pallet cannot be tapped while the call runs.
void TLogistikInfoFr::ChangeVersandPlatzClick(QObject *Sender)
{
    auto *item = qobject_cast<TLogistikInfoItemKommPalFr *>(Sender);
    if (!item)
        return;
    const int kommnr = item->KommPaletteNr();
    lbVersandPlaces->ClearItems();
    SetPage(tiVersandPlatzSelection);
    QPointer<TLogistikInfoFr> self(this);
    Call<TResObj>(
            [kommnr](int) {
                auto res = std::make_unique<TResObj>();
                res->rows = RowsOf(ClientModule2->GetLogistikMethodsDMClient()
                                           ->AvailableVersandplacesFor(kommnr, res->empfaenger)
                                           .get());
                return res;
            },
            [self](TResObj *res) {
                if (!self)
                    return;
                TMListView *list = self->lbVersandPlaces;
                list->BeginUpdate();
                for (const TInfoRow &row : res->rows) {
                    const int i = list->AddItem(TItemPurpose::None, Str(row, "barcodegegenscan"));
                    list->SetItemData(i, QStringLiteral("lagerplatznr"), Int(row, "lagerplatznr"));
                }
                list->EndUpdate();
                self->txtEmpfaenger->setText(res->empfaenger);
            },
            QStringLiteral("TLogistikInfoFr AvailableVersandplacesFor"));
}

// Moves the open pallet to the tapped place. fChanging turns further taps away until the answer or
// the error has arrived, so one move cannot be sent twice.
void TLogistikInfoFr::VersandPlaceTapped(int index)
{
    if (fChanging || index < 0 || index >= lbVersandPlaces->ItemCount() || FKommPaletteNr.isNull())
        return;
    const int kommnr = FKommPaletteNr.toInt();
    const int platz = lbVersandPlaces->ItemData(index, QStringLiteral("lagerplatznr")).toInt();
    const QString text = lbVersandPlaces->Item(index).text;
    fChanging = true;
    QPointer<TLogistikInfoFr> self(this);
    Call<TInfoDone>(
            [kommnr, platz](int) {
                ClientModule2->GetLogistikMethodsDMClient()->ChangeVersandPlatz(kommnr, platz);
                return std::make_unique<TInfoDone>();
            },
            [self, text](TInfoDone *) {
                if (!self)
                    return;
                self->fChanging = false;
                self->txtSuccess->setText(QStringLiteral("Erfolgreich auf Versandplatz ") + text
                                          + QStringLiteral(" abgestellt."));
                self->SetPage(tiSuccess);
                // The close button now loads the place again instead of going back to the search,
                // so the pallet list reflects the move.
                self->BackToVPList = true;
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fChanging = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikInfoFr ChangeVersandPlatz"));
}

// --- Immediate relocation ------------------------------------------------------------------------

void TLogistikInfoFr::Sofortumlagerung(int artnr, int behaelter, double amenge)
{
    // Starts with no entered quantity, so that an amount from an earlier relocation is not reused;
    // the quantity of the item becomes the limit.
    sofumldata = TSofortUmlData{artnr, behaelter, amenge, QVariant()};
    tcSofortInner->setCurrentIndex(tiSofortMenge);
    SetPage(tiSofortUmlagerung);
    txtMenge->setText(InfoMenge(sofumldata.menge()));
}

void TLogistikInfoFr::MengeClick()
{
    QPointer<TLogistikInfoFr> self(this);
    const QString prompt = InfoMenge(sofumldata.menge());
    Host().OpenFrame(QStringLiteral("TNumberPickerFr"), [self, prompt](TServicesFr *screen) {
        auto *picker = qobject_cast<TNumberPickerFr *>(screen);
        if (!picker)
            return;
        picker->Init(QStringLiteral("Menge"), prompt);
        picker->SetAcceptFloat(false);
        QPointer<TNumberPickerFr> shown(picker);
        // The picker closes when the value is accepted. With a limit of 12 an entry of 15 is
        // refused and the picker stays open for a correction.
        picker->SetOnGetVal([self, shown](double value) {
            if (self && self->SofortMengePicked(value) && shown
                && shown->Host().CurrentFrame() == shown)
                shown->Host().CloseFree();
        });
    });
}

// Answers whether the picker may close. The limit itself is allowed, so the complete quantity can
// be moved.
bool TLogistikInfoFr::SofortMengePicked(double value)
{
    if (value > sofumldata.maxmenge) {
        ShowError(QStringLiteral("Sie übersteigen die maximale Umlagerungsmenge."));
        return false;
    }
    sofumldata.insertedmenge = value;
    txtMenge->setText(InfoMenge(value));
    return true;
}

// Loads the possible receivers and goes on to the second step in the finish part, so a failed call
// leaves the worker at the quantity.
void TLogistikInfoFr::SofortMengeUebernehmenClick()
{
    QPointer<TLogistikInfoFr> self(this);
    Call<TResObj>(
            [](int) {
                auto res = std::make_unique<TResObj>();
                res->rows = RowsOf(ClientModule2->GetLogistikMethodsDMClient()
                                           ->UmlagerungFilialenAndLaeger()
                                           .get());
                return res;
            },
            [self](TResObj *res) {
                if (!self)
                    return;
                TMListView *list = self->lvFilLag;
                list->BeginUpdate();
                list->ClearItems();
                for (const TInfoRow &row : res->rows) {
                    const int i = list->AddItem(TItemPurpose::None, Str(row, "filialebez")
                                                                            + QStringLiteral(" / ")
                                                                            + Str(row, "lagerbez"));
                    list->SetItemData(i, QStringLiteral("filiale"), Int(row, "filiale"));
                    list->SetItemData(i, QStringLiteral("lager"), Int(row, "lager"));
                }
                list->EndUpdate();
                self->tcSofortInner->setCurrentIndex(tiSofortFilLag);
            },
            QStringLiteral("TLogistikInfoFr UmlagerungFilialenAndLaeger"));
}

void TLogistikInfoFr::SofortFilLagUebernehmenClick()
{
    if (fRelocating)
        return;
    const int i = lvFilLag->SelectedIndex();
    if (i < 0) {
        Questions().ShowMessage(QStringLiteral("Wählen Sie eine Filiale."), QStringLiteral("Info"));
        return;
    }
    const int fil = lvFilLag->ItemData(i, QStringLiteral("filiale")).toInt();
    const int lag = lvFilLag->ItemData(i, QStringLiteral("lager")).toInt();
    // Branch and storage must both match to be refused: from branch 3, storage 1, the target 3 and
    // 2 is accepted, 3 and 1 is not.
    if (fil == DAAL->GetCurrentFiliale() && lag == DAAL->GetCurrentLager()) {
        Questions().ShowMessage(QStringLiteral("Wählen Sie eine andere Filiale."),
                                QStringLiteral("Info"));
        return;
    }
    const TSofortUmlData data = sofumldata;
    // A second tap while the relocation runs must not move the goods twice.
    fRelocating = true;
    btnSofortFilLagUebernehmen->setEnabled(false);
    QPointer<TLogistikInfoFr> self(this);
    // Shared by success and failure, so that the button does not stay locked after an error.
    const auto done = [self] {
        if (!self)
            return;
        self->fRelocating = false;
        self->btnSofortFilLagUebernehmen->setEnabled(true);
    };
    Call<TInfoDone>(
            [data, fil, lag](int) {
                ClientModule2->GetLogistikMethodsDMClient()->SofortUmlag(data.behaelter, data.artnr,
                                                                         fil, lag, data.menge());
                return std::make_unique<TInfoDone>();
            },
            [self, done](TInfoDone *) {
                done();
                if (!self)
                    return;
                // The listed stock is outdated after the move, so the list is emptied before the
                // success text shows.
                self->ClearList(self->lbMain);
                self->SetPage(tiInfo);
                self->TabControl1->setCurrentIndex(tiSofortOK);
            },
            [self, done](const Exception &e) {
                done();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikInfoFr SofortUmlag"));
}

// --- Other screens -------------------------------------------------------------------------------

void TLogistikInfoFr::UmlagerungBlocklager(int artnr, int behaelter, const QString &lpbez,
                                           double menge, int lagernr)
{
    // If the number picker is in front, it goes first, so it does not stay open behind block
    // storage.
    if (qobject_cast<TNumberPickerFr *>(Host().CurrentFrame()))
        Host().CloseFree();
    ClearList(lbMain);
    SetPage(tiInfo);
    // Nothing of this screen is captured, just the values. InitWith takes them in a different
    // order: storage number and quantity come before the place name.
    Host().OpenFrame(QStringLiteral("TUmlagerungBlocklagerFr"),
                     [artnr, behaelter, lpbez, menge, lagernr](TServicesFr *screen) {
                         if (auto *block = qobject_cast<TUmlagerungBlocklagerFr *>(screen))
                             block->InitWith(artnr, behaelter, lagernr, menge, lpbez);
                     });
}

// Hands a container over to the put-away screen and closes this one; the barcode is passed on, so
// the worker need not scan it again.
void TLogistikInfoFr::BehealterUmlager(TUmlType atyp, const QString &beh_barcode)
{
    // The item's button is still inside its click: the screen closes one tick later.
    QPointer<TLogistikInfoFr> self(this);
    ThreadDM->XCall(this, [self, atyp, beh_barcode] {
        if (!self)
            return;
        // Taken before closing, because self must not be used once CloseFree may have deleted the
        // screen; the next screen is opened through this reference.
        IScreenHost &host = self->Host();
        if (host.CurrentFrame() == self)
            host.CloseFree();
        host.OpenFrame(QStringLiteral("TLogistikFr"), [atyp, beh_barcode](TServicesFr *screen) {
            if (auto *umlagerung = qobject_cast<TLogistikFr *>(screen))
                umlagerung->Init(atyp, beh_barcode);
        });
    });
}

// Goes back one stage: after a successful move to the reloaded place, from another page to the
// search, and from the search out of the screen.
void TLogistikInfoFr::SchliessenClick()
{
    if (BackToVPList) {
        BackToVPList = false;
        Enter(FLastVersandPlatz);
        return;
    }
    if (Page() == tiInfo) {
        Host().CloseFree();
        return;
    }
    SetPage(tiInfo);
    Edit1->setFocus();
    filteredFil = QVariant();
}
