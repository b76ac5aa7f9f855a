/*
 * Runs a three-page screen for loading lists: the saved lists, the choice of a parcel service, and
 * the shipment numbers of one list. Init checks the user's right and loads the first page; from
 * there a new list is created through a service tile, or a selected one is opened after the server
 * confirms that it is editable. Both ways end on the shipment page, where typed and scanned codes
 * pass through one queue and each added or removed number is sent to the server on its own.
 * Replies can arrive after the screen is gone or has moved on, so the handlers test a QPointer
 * first, and those tied to a list compare its number as well. FCurrentListNr is that shared state,
 * with 0 meaning that no list is open.
 */
#include "app/logistics/LadeListenFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/CustomListItemAppearances.h"
#include "gui/components/ListView.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kLadelisteRight = QStringLiteral("Ladeliste");
// Serves as row height, as the size asked of the server and as the limit for decoding; the
// picture's box in the row is 16 smaller, 64 by 64.
constexpr int kLogoSide = 80;
constexpr int kTileHeight = 60;
const QColor kTileColor(0xAD, 0xD8, 0xE6);
// Indexed by page number, so the order must match the pages added to TabControl1, and a further
// page needs a title here.
const char *const kStepTitles[]
        = {"gespeicherte Ladelisten", "Ladeliste erfassen", "Sendungsnummer"};

// Result of the server calls that return no table: value carries the number of a new list, flag
// whether a list may be edited. Adding or removing a number returns it with its defaults, merely
// to report completion.
struct TLadeDone
{
    int value = 0;
    bool flag = false;
};

// The saved lists; each item asks for its logo the first time it is drawn.
class TLadelistenView : public TMListView
{
public:
    using TMListView::TMListView;
    // Called on every paint of an item, not just the first, so the handler has to return quickly
    // when there is nothing left to do.
    std::function<void(int index)> OnItemPainted;

    void PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index) override
    {
        if (OnItemPainted)
            OnItemPainted(index);
        TMListView::PaintItem(painter, option, index);
    }
};

QPushButton *LadeButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

} // namespace

// Turns downloaded bytes into a picture that fits a square of the given side. Unreadable data, a
// header without a size, or a side above kMaxLogoSide gives a null image, which callers have to
// test for.
QImage DecodeLogo(const QByteArray &bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only what the header states as a picture of a sane size is decoded at all.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.width() > TLadeListenFr::kMaxLogoSide
        || size.height() > TLadeListenFr::kMaxLogoSide)
        return QImage();
    QImage picture = reader.read();
    if (picture.isNull())
        return QImage();
    // Only shrinks, keeping the proportions: with a side of 80, a 160 x 40 picture becomes 80 x
    // 20, while a 40 x 30 one stays as it is.
    if (picture.width() > side || picture.height() > side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// Builds the header and the three pages but loads nothing; the data comes with Init. The scan
// queue is created in the initialiser list because BuildShipmentsPage already attaches the input
// field to it.
TLadeListenFr::TLadeListenFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fScans(new TScanCodeQueue(this, [this](const QString &code) { SendungScanned(code); }))
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    auto *header = new QHBoxLayout;
    lblBadge = new QLabel(this);
    lblBadge->setObjectName(QStringLiteral("lblBadge"));
    lblBadge->setAlignment(Qt::AlignCenter);
    lblBadge->setFixedSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    // A radius of half the side turns the square label into a circle. The selector goes by object
    // name, so the name set above has to stay the same as the one in this string.
    lblBadge->setStyleSheet(QStringLiteral("QLabel#lblBadge { background-color: #1E90FF; color: "
                                           "white; border-radius: %1px; font-weight: bold; }")
                                    .arg(Style::Metrics().touchTarget / 2));
    lblTitle = new QLabel(this);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblTitle->setFont(bold);
    lblCount = new QLabel(QStringLiteral("0"), this);
    lblCount->setFont(bold);
    btnFertig = LadeButton(QStringLiteral("Fertig"), this);
    btnRefresh = LadeButton(QStringLiteral("Aktualisieren"), this);
    header->addWidget(lblBadge);
    header->addWidget(lblTitle, 1);
    header->addWidget(lblCount);
    header->addWidget(btnFertig);
    header->addWidget(btnRefresh);
    layout->addLayout(header);

    TabControl1 = new QStackedWidget(this);
    // The order of these three calls fixes the page numbers 0, 1 and 2 that SetPage and its
    // callers use.
    TabControl1->addWidget(BuildListsPage());
    TabControl1->addWidget(BuildServicesPage());
    TabControl1->addWidget(BuildShipmentsPage());
    layout->addWidget(TabControl1, 1);

    // Leaving a list needs no save step, since each number was sent when it was entered; the
    // button simply goes back to the start and reloads, as refreshing does.
    connect(btnFertig, &QPushButton::clicked, this, &TLadeListenFr::Init);
    connect(btnRefresh, &QPushButton::clicked, this, &TLadeListenFr::Init);
    SetPage(0);
}

QWidget *TLadeListenFr::BuildListsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new TLadelistenView(page);
    // Ties the logo requests to painting, so only rows that are actually drawn cause a download.
    view->OnItemPainted = [this](int index) {
        LogoWanted(index);
    };
    lvLadelisten = view;
    lvLadelisten->setObjectName(QStringLiteral("lvLadelisten"));
    auto appearance = std::make_unique<TDetailBelowTextItemAppearance>(0);
    appearance->SetItemHeight(kLogoSide);
    // The parcel service's logo at the right end, where the chevron would be.
    appearance->Object(QStringLiteral("Accessory")).visible = false;
    TListItemObject logo;
    // LogoWanted stores the decoded picture under this same name; the two must match for the logo
    // to appear.
    logo.name = QStringLiteral("ImageRight");
    logo.kind = TItemObjectKind::Image;
    logo.align = TItemAlign::Trailing;
    logo.verticalAlign = TItemAlign::Center;
    logo.width = kLogoSide - 16;
    logo.height = kLogoSide - 16;
    logo.offset = QPointF(-8, 0);
    appearance->Add(logo);
    lvLadelisten->SetItemAppearance(std::move(appearance));
    layout->addWidget(lvLadelisten, 1);
    auto *buttons = new QHBoxLayout;
    btnNeu = LadeButton(QStringLiteral("Neue Ladeliste "), page);
    btnAendern = LadeButton(QStringLiteral("Ändern"), page);
    buttons->addWidget(btnNeu);
    buttons->addWidget(btnAendern);
    layout->addLayout(buttons);
    connect(btnNeu, &QPushButton::clicked, this, &TLadeListenFr::NeueLadelisteClick);
    connect(btnAendern, &QPushButton::clicked, this, &TLadeListenFr::AendernClick);
    return page;
}

QWidget *TLadeListenFr::BuildServicesPage()
{
    sbPaketDienste = new QScrollArea(this);
    // Lets the tile container follow the width of the scroll area, which the grid columns then
    // divide among themselves.
    sbPaketDienste->setWidgetResizable(true);
    sbPaketDienste->setFrameShape(QFrame::NoFrame);
    RPaketDienste = new QWidget(sbPaketDienste);
    RPaketDienste->setObjectName(QStringLiteral("RPaketDienste"));
    fTiles = new QGridLayout(RPaketDienste);
    fTiles->setContentsMargins(0, 0, 0, 0);
    fTiles->setSpacing(0);
    // Keeps a few rows of tiles together at the top instead of spreading them over the whole
    // height.
    fTiles->setAlignment(Qt::AlignTop);
    sbPaketDienste->setWidget(RPaketDienste);
    return sbPaketDienste;
}

QWidget *TLadeListenFr::BuildShipmentsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    ESendungsNr = new QLineEdit(page);
    ESendungsNr->setObjectName(QStringLiteral("ESendungsNr"));
    ESendungsNr->setMinimumHeight(Style::Metrics().touchTarget);
    ESendungsNr->setInputMethodHints(Qt::ImhPreferNumbers);
    btnCamera = LadeButton(QStringLiteral("Kamera"), page);
    row->addWidget(ESendungsNr, 1);
    row->addWidget(btnCamera);
    layout->addLayout(row);
    lvSendungsNr = new TMListView(page);
    lvSendungsNr->setObjectName(QStringLiteral("lvSendungsNr"));
    lvSendungsNr->SetItemHeight(Style::Metrics().touchTarget);
    layout->addWidget(lvSendungsNr, 1);
    // Typed numbers enter the same queue as camera codes, so both end up in SendungScanned.
    fScans->Attach(ESendungsNr);
    fSwipe = new TSwipeToDelete(lvSendungsNr, [this](int row) { DeleteSendungsNr(row); });
    fSwipe->SetEnabled(true);
    connect(btnCamera, &QPushButton::clicked, this, &TLadeListenFr::CameraClick);
    return page;
}

// Returns whether the user may work here. On refusal it shows the error, arranges for the screen
// to close and returns false, so the caller must stop without loading anything.
bool TLadeListenFr::CheckRight()
{
    // Whoever opens the screen, the user needs its right.
    if (DAAL->HasAccess(kLadelisteRight))
        return true;
    ShowError(QStringLiteral("Sie haben dazu kein Recht."));
    QPointer<TLadeListenFr> self(this);
    // The closing is handed to XCall instead of being done inside the running method. By the time
    // it runs the frame may be gone or another one may be in front, hence both tests: only this
    // screen may be closed.
    ThreadDM->XCall(this, [self] {
        if (self && self->Host().CurrentFrame() == self)
            self->Host().CloseFree();
    });
    return false;
}

// Returns to the first page and reloads it. FCurrentListNr is deliberately left alone, because
// LoadLadelisten uses it to select the list that was last worked on.
void TLadeListenFr::Init()
{
    if (!CheckRight())
        return;
    SetPage(0);
    FCount = 0;
    ShowCount();
    FPDID = 0;
    LoadLadelisten();
}

int TLadeListenFr::Page() const
{
    return TabControl1->currentIndex();
}

// Switches the page and everything in the header that depends on it: page 1, for example, shows
// badge 2 and neither the count nor the two header buttons. The page must be 0 to 2, as it indexes
// kStepTitles unchecked.
void TLadeListenFr::SetPage(int page)
{
    TabControl1->setCurrentIndex(page);
    lblTitle->setText(QString::fromUtf8(kStepTitles[page]));
    lblBadge->setText(QString::number(page + 1));
    btnFertig->setVisible(page == 2);
    lblCount->setVisible(page == 2);
    btnRefresh->setVisible(page == 0);
    // Puts the cursor in the field at once, so the first number can be entered without tapping it.
    if (page == 2)
        ESendungsNr->setFocus();
}

void TLadeListenFr::ShowCount()
{
    lblCount->setText(QString::number(FCount));
}

// --- Saved lists ---------------------------------------------------------------------------------

void TLadeListenFr::LoadLadelisten()
{
    // Empties the list before the request, so no outdated row can be chosen while the reply is
    // pending.
    lvLadelisten->ClearItems();
    // Numbers each request so that only the newest reply fills the list: after two quick refreshes
    // with numbers 4 and 5, reply 4 is dropped even if it arrives last.
    const int seq = ++fListsSeq;
    QPointer<TLadeListenFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetLogistikMethodsDMClient()->Ladelisten(); },
            [self, seq](MemTable *rows) {
                if (!self || seq != self->fListsSeq || !rows)
                    return;
                TMListView *list = self->lvLadelisten;
                list->BeginUpdate();
                list->ClearItems();
                int selected = -1;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const int listnr = rows->FieldByName(QStringLiteral("listnr")).AsInteger();
                    const QString logo = rows->FieldByName(QStringLiteral("pdlogo")).AsString();
                    const int i = list->AddItem();
                    list->SetItemData(i, QStringLiteral("listnr"), listnr);
                    list->SetItemData(
                            i, QStringLiteral("Text"),
                            QStringLiteral("%1  %2").arg(listnr).arg(
                                    rows->FieldByName(QStringLiteral("paketdienst")).AsString()));
                    // Both values go into a single arg call, so a percent sign followed by a digit
                    // in the first is not taken for a placeholder of the second.
                    list->SetItemData(
                            i, QStringLiteral("Detail"),
                            QStringLiteral("Arbeitsplatz %1  %2")
                                    .arg(rows->FieldByName(QStringLiteral("arbplz")).AsString(),
                                         rows->FieldByName(QStringLiteral("username")).AsString()));
                    list->SetItemData(i, QStringLiteral("logo"), logo);
                    // A list without a logo counts as loaded from the start, which keeps
                    // LogoWanted from asking for a picture with an empty name.
                    list->SetItemData(i, QStringLiteral("logo_loaded"), logo.isEmpty());
                    // Remembers the row of the list last opened or created, so that it can be
                    // edited again without searching for it. After a cancelled new list the number
                    // is 0 and nothing is selected.
                    if (self->FCurrentListNr > 0 && listnr == self->FCurrentListNr)
                        selected = i;
                }
                list->EndUpdate();
                if (selected >= 0)
                    list->setCurrentIndex(list->model()->index(selected, 0));
            },
            QStringLiteral("TLadeListenFr Ladelisten"));
}

void TLadeListenFr::LogoWanted(int index)
{
    if (index < 0 || index >= lvLadelisten->ItemCount()
        || lvLadelisten->ItemData(index, QStringLiteral("logo_loaded")).toBool())
        return;
    // Set before the request goes out, because the item may be painted many times until the reply
    // comes. It stays set if the picture fails, so another attempt is made only after the lists
    // are reloaded.
    lvLadelisten->SetItemData(index, QStringLiteral("logo_loaded"), true);
    const int listnr = lvLadelisten->ItemData(index, QStringLiteral("listnr")).toInt();
    QPointer<TLadeListenFr> self(this);
    GetImageStream(
            lvLadelisten->ItemData(index, QStringLiteral("logo")).toString(), kLogoSide,
            [self, listnr](const QByteArray &bytes) {
                if (!self)
                    return;
                const QImage logo = DecodeLogo(bytes, kLogoSide);
                // A picture that can't be decoded leaves the row without a logo and raises no
                // message.
                if (logo.isNull())
                    return;
                // The list may have been reloaded meanwhile: find the item by its list.
                TMListView *list = self->lvLadelisten;
                for (int i = 0; i < list->ItemCount(); ++i)
                    if (list->ItemData(i, QStringLiteral("listnr")).toInt() == listnr) {
                        list->SetItemData(i, QStringLiteral("ImageRight"), logo);
                    }
            },
            kLogoSide);
}

// --- New list ------------------------------------------------------------------------------------

void TLadeListenFr::NeueLadelisteClick()
{
    SetPage(1);
    // No list is open until a service is chosen. The 0 also makes a late reply for a list opened
    // earlier fail its number comparison, so it can't pull the user off this page.
    FCurrentListNr = 0;
    // The tiles are built once and then kept; fPaketDienste counts them. If loading failed or
    // returned no service, the count is still 0 and the next click tries again, while a running
    // request is not doubled.
    if (fPaketDienste == 0 && !fServicesLoading)
        LoadPaketDienste();
}

void TLadeListenFr::LoadPaketDienste()
{
    fServicesLoading = true;
    QPointer<TLadeListenFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetLogistikMethodsDMClient()->PaketDienste(); },
            [self](MemTable *rows) {
                if (!self)
                    return;
                // Reset before the test for an empty reply and also in the error handler, as
                // otherwise one failure would block loading for as long as the screen exists.
                self->fServicesLoading = false;
                if (!rows)
                    return;
                const bool tablet = NewLoginF && NewLoginF->IsTablet();
                const int columns = tablet ? 4 : 2;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const int pdid = rows->FieldByName(QStringLiteral("pdid")).AsInteger();
                    auto *tile
                            = new QPushButton(rows->FieldByName(QStringLiteral("name")).AsString(),
                                              self->RPaketDienste);
                    tile->setObjectName(QStringLiteral("tile%1").arg(pdid));
                    tile->setProperty("pdid", pdid);
                    tile->setProperty("bild", rows->FieldByName(QStringLiteral("bild")).AsString());
                    tile->setFixedHeight(kTileHeight);
                    // Half the width on phones, whatever the name's length.
                    tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                    tile->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; "
                                                       "color: black; margin: 5px; }")
                                                .arg(kTileColor.name()));
                    // The running count gives the cell: the fifth tile has n = 4, which is row 1,
                    // column 0 with four columns and row 2, column 0 with two.
                    const int n = self->fPaketDienste++;
                    self->fTiles->addWidget(tile, n / columns, n % columns);
                    connect(tile, &QPushButton::clicked, self,
                            [self, pdid] { self->PaketDienstClick(pdid); });
                }
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fServicesLoading = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TLadeListenFr PaketDienste"));
}

// Creates a list for the tapped service on the server and opens its empty shipment page. The page
// changes only after the server has answered with the new list's number.
void TLadeListenFr::PaketDienstClick(int pdid)
{
    // A second tap while the list is being made makes no second list.
    if (fCreating)
        return;
    fCreating = true;
    FPDID = pdid;
    QPointer<TLadeListenFr> self(this);
    Call<TLadeDone>(
            [pdid](int) {
                auto res = std::make_unique<TLadeDone>();
                res->value = ClientModule2->GetLogistikMethodsDMClient()->CreateNewLadeliste(pdid);
                return res;
            },
            [self](TLadeDone *res) {
                if (!self)
                    return;
                self->fCreating = false;
                // From here on scanned numbers belong to the new list. Rows and count of a list
                // shown before are cleared before the page appears.
                self->FCurrentListNr = res->value;
                self->lvSendungsNr->ClearItems();
                self->FCount = 0;
                self->ShowCount();
                self->SetPage(2);
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // Frees the tiles again after a failure; the user is still on the service page and
                // can repeat the tap.
                self->fCreating = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TLadeListenFr CreateNewLadeliste"));
}

// --- Editing a list ------------------------------------------------------------------------------

void TLadeListenFr::AendernClick()
{
    const int i = lvLadelisten->SelectedIndex();
    // Covers both no selection and an index that no longer exists in the list.
    if (i < 0 || i >= lvLadelisten->ItemCount()) {
        Questions().ShowMessage(QStringLiteral("Bitte zuerst eine Ladeliste auswählen."),
                                QStringLiteral("Info"));
        return;
    }
    OpenList(lvLadelisten->ItemData(i, QStringLiteral("listnr")).toInt());
}

// Opens a saved list in two server calls: first whether it may be edited, then its numbers. Each
// reply is ignored if another list, or none, has become current in the meantime.
void TLadeListenFr::OpenList(int listnr)
{
    FCurrentListNr = listnr;
    QPointer<TLadeListenFr> self(this);
    Call<TLadeDone>(
            [listnr](int) {
                auto res = std::make_unique<TLadeDone>();
                res->flag
                        = ClientModule2->GetLogistikMethodsDMClient()->IsLadelisteEditable(listnr);
                return res;
            },
            [self, listnr](TLadeDone *res) {
                if (!self || self->FCurrentListNr != listnr)
                    return;
                // A list that can no longer be edited leads back to the start page, and the reload
                // there brings the rows up to date.
                if (!res->flag) {
                    self->Init();
                    return;
                }
                // Has to happen before the rows are inserted, because InsertSendungsNr adds to
                // whatever count and rows are there: three rows from the server must give a count
                // of 3.
                self->FCount = 0;
                self->ShowCount();
                self->lvSendungsNr->ClearItems();
                self->Call<MemTable>(
                        [listnr](int) {
                            return ClientModule2->GetLogistikMethodsDMClient()->LadelisteDetail(
                                    listnr);
                        },
                        [self, listnr](MemTable *rows) {
                            if (!self || self->FCurrentListNr != listnr)
                                return;
                            // The server's rows are inserted one by one on top, so A, B, C appear
                            // as C, B, A. Without a table the page still opens, with an empty
                            // list.
                            if (rows)
                                for (rows->First(); !rows->Eof(); rows->Next())
                                    self->InsertSendungsNr(
                                            rows->FieldByName(QStringLiteral("sendungsnr"))
                                                    .AsString());
                            self->SetPage(2);
                        },
                        QStringLiteral("TLadeListenFr LadelisteDetail"));
            },
            QStringLiteral("TLadeListenFr IsLadelisteEditable"));
}

// Reads the numbers back from the list view, which is the only place where this screen keeps them;
// the duplicate test in SendungScanned relies on that.
QStringList TLadeListenFr::SendungsNummern() const
{
    QStringList numbers;
    for (int i = 0; i < lvSendungsNr->ItemCount(); ++i)
        numbers << lvSendungsNr->Item(i).text;
    return numbers;
}

// Puts a number on top by rebuilding the list: 13 added to 12, 11 gives 13, 12, 11. It doesn't
// look for duplicates, and it raises FCount itself, so callers must not count again.
void TLadeListenFr::InsertSendungsNr(const QString &nr)
{
    // Newest first: every number goes on top, the list's order reversed.
    std::vector<QString> numbers{nr};
    // The old texts have to be copied out before ClearItems removes them.
    for (int i = 0; i < lvSendungsNr->ItemCount(); ++i)
        numbers.push_back(lvSendungsNr->Item(i).text);
    lvSendungsNr->BeginUpdate();
    lvSendungsNr->ClearItems();
    for (const QString &n : numbers)
        lvSendungsNr->AddItem(TItemPurpose::None, n);
    lvSendungsNr->EndUpdate();
    ++FCount;
    ShowCount();
}

void TLadeListenFr::CameraClick()
{
    QPointer<TLadeListenFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        // The screen arrives as its general type; if it is not the scanner, nothing is hooked up.
        auto *scan = qobject_cast<TBarcodeScanFr *>(screen);
        if (!scan)
            return;
        scan->OnBarcodeFound
                = [self, camera = QPointer<TBarcodeScanFr>(scan)](const QString &text) {
                      // One code per opening: the camera closes, and the code goes the way of a
                      // typed number, duplicate test included.
                      if (camera && camera->Host().CurrentFrame() == camera)
                          camera->Host().CloseFree();
                      if (self)
                          self->fScans->Enter(text);
                  };
        // Started only after the callback is in place, so no code can be found before there is
        // someone to receive it.
        scan->Init();
    });
}

// Handles one code from the queue: it is checked, sent to the server and shown as a row only on
// success. The finish callback is fetched at the start and called on each way out, whether the
// code is skipped, stored or refused.
void TLadeListenFr::SendungScanned(const QString &text)
{
    const TScanCodeQueue::TFinish finish = fScans->CurrentFinish();
    const QString nr = text;
    // Skips an empty code, a number already shown in the list and any code that arrives while no
    // list is open. The duplicate test compares the exact text.
    if (nr.isEmpty() || SendungsNummern().contains(nr) || FCurrentListNr <= 0) {
        finish();
        return;
    }
    // Fixes the list at the moment of the scan, so the number goes to this list even if the user
    // opens another before the call is done.
    const int listnr = FCurrentListNr;
    QPointer<TLadeListenFr> self(this);
    Call<TLadeDone>(
            [listnr, nr](int) {
                // The last argument chooses the direction: true adds the number to the list, false
                // in DeleteSendungsNr takes it out.
                ClientModule2->GetLogistikMethodsDMClient()->EditLadeliste(listnr, nr, true);
                return std::make_unique<TLadeDone>();
            },
            [self, finish, listnr, nr](TLadeDone *) {
                // Called before the test of self, because the queue's callback must run even when
                // the screen has been closed.
                finish();
                // The row shows once the server holds the number.
                if (self && self->FCurrentListNr == listnr)
                    self->InsertSendungsNr(nr);
            },
            [self, finish](const Exception &e) {
                finish();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TLadeListenFr EditLadeliste"));
}

// Removes the swiped number on the server first and takes the row away only after success, so a
// failed call leaves the row and the count as they were.
void TLadeListenFr::DeleteSendungsNr(int row)
{
    if (row < 0 || row >= lvSendungsNr->ItemCount() || FCurrentListNr <= 0)
        return;
    const QString nr = lvSendungsNr->Item(row).text;
    // A second swipe of a row whose deletion runs sends nothing.
    if (fDeleting.contains(nr))
        return;
    // Marks the number, not the row, because row positions shift when new numbers arrive. Both
    // reply handlers clear the mark; after an error the same number can be swiped again.
    fDeleting.insert(nr);
    const int listnr = FCurrentListNr;
    QPointer<TLadeListenFr> self(this);
    Call<TLadeDone>(
            [listnr, nr](int) {
                ClientModule2->GetLogistikMethodsDMClient()->EditLadeliste(listnr, nr, false);
                return std::make_unique<TLadeDone>();
            },
            [self, listnr, nr](TLadeDone *) {
                if (!self)
                    return;
                // Cleared before the list comparison, so the mark doesn't linger when the user has
                // switched to another list.
                self->fDeleting.remove(nr);
                if (self->FCurrentListNr != listnr)
                    return;
                // By its number: rows may have been added on top meanwhile.
                for (int i = 0; i < self->lvSendungsNr->ItemCount(); ++i)
                    if (self->lvSendungsNr->Item(i).text == nr) {
                        self->lvSendungsNr->DeleteItem(i);
                        --self->FCount;
                        self->ShowCount();
                        // Stops at the first match, since deleting shifts the following rows and
                        // the count may drop by one only.
                        break;
                    }
            },
            [self, nr](const Exception &e) {
                if (!self)
                    return;
                self->fDeleting.remove(nr);
                self->ExceptionHandling(e);
            },
            QStringLiteral("TLadeListenFr EditLadeliste"));
}
