/*
 * Shows a customer's contact persons as a list with the chosen person beside it, and one person as
 * a screen of their own. Both screens fetch a person through LoadAnsprech on a worker and hand the
 * result on the GUI thread to a shared view, whose Show fills the rows and vtImages before
 * LoadFirstImage asks for the first picture. Answers can overtake each other, so the list, the
 * list screen's person and the picture each carry a sequence number, and only the latest request
 * may draw. Taps on the list, the picture and the phone rows lead on to the person, the detail
 * screen, the popup or the mail program.
 */
#include "app/customers/KundAnsprFr.h"

#include "api/ClientModule2.h"
#include "api/FileMethodsDMClient.h"
#include "api/KundeMethodsDMClient.h"
#include "app/customers/KundListLook.h"
#include "datasnap/DataPacket.h"
#include "gui/blocks/input/SmallFrames.h"
#include "gui/blocks/lists/RichGalleryFr.h"
#include "gui/components/ListView.h"
#include "gui/components/ListViewUtils.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/ZOQPopupF.h"
#include "shared/BaseDSShared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace ListViewUtils;

namespace {

// Used both as the size asked of the server and as the icon size. The button around it is 8 pixels
// larger each way, so 72 by 72.
constexpr int kPictureSize = 64;
constexpr int kPersonListWidth = 280;

// The three results of AnsprechDetail, carried together to the GUI thread.
struct TAnsprechResult
{
    // Null when no person came back; both screens then return from their callback and leave the
    // view as it was.
    std::unique_ptr<MemTable> person;
    // May be null as well. The callers then pass an empty table, so that a person without roles is
    // still shown.
    std::unique_ptr<MemTable> rollen;
    QString images;
};

// Runs in the worker part of Call, so it takes only the two numbers and touches no widget. The
// roles and the picture list come back through the reference arguments of the same server call, so
// one request fills all three fields.
std::unique_ptr<TAnsprechResult> LoadAnsprech(int kundnr, int ansprechnr)
{
    auto r = std::make_unique<TAnsprechResult>();
    r->person = ClientModule2->GetKundeMethodsDMClient()->AnsprechDetail(kundnr, ansprechnr,
                                                                         r->rollen, r->images);
    return r;
}

} // namespace

// ---- the person's rows ---------------------------------------------------------------------

TKundAnsprView::TKundAnsprView(bool rowsWhenEmpty, bool detailCaptions, QWidget *owner)
    : QWidget(owner)
    , frowsWhenEmpty(rowsWhenEmpty)
    , fdetailCaptions(detailCaptions)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("VertScrollBox1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *box = new QWidget(scroll);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(6);
    auto *head = new QWidget(box);
    auto *h = new QHBoxLayout(head);
    h->setContentsMargins(10, 0, 10, 0);
    Image1 = new QPushButton(head);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFlat(true);
    Image1->setFixedSize(kPictureSize + 8, kPictureSize + 8);
    Image1->setIconSize(QSize(kPictureSize, kPictureSize));
    Image1->setToolTip(QStringLiteral("Ansprechpartner"));
    Image1->hide();
    h->addWidget(Image1);
    lblName = new QLabel(head);
    lblName->setObjectName(QStringLiteral("lblName"));
    QFont bold = lblName->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblName->setFont(bold);
    lblName->setWordWrap(true);
    h->addWidget(lblName, 1);
    v->addWidget(head);
    LVansprech = KundListLook::NewRowList(box, QStringLiteral("LVansprech"));
    lvTel = KundListLook::NewRowList(box, QStringLiteral("lvTel"));
    lvInfo = KundListLook::NewRowList(box, QStringLiteral("lvInfo"));
    for (TMListView *list : {LVansprech, lvTel, lvInfo})
        v->addWidget(list);
    v->addStretch(1);
    scroll->setWidget(box);
    // The table gets its fields and is opened here, so that LoadFirstImage can count its records
    // and the detail screen can hand it to the gallery even before a person was loaded.
    vtImages.AddField(QStringLiteral("image"), FieldType::String, 40);
    vtImages.AddField(QStringLiteral("kategnr"), FieldType::Integer);
    vtImages.Open();
}

// Adds one caption/value row. A row without a tag carries no options. A tagged row shows the
// accessory only when it has a value: an empty "Email" on the list screen keeps its tag 2 but
// gives no sign that it can be tapped. Whether an empty value makes a row at all depends on
// frowsWhenEmpty.
void TKundAnsprView::AddRow(TMListView *list, const QString &caption, const QString &value, int tag)
{
    TAddItemOptions options;
    if (tag != 0)
        options = {TAddItemOption(tag),
                   TAddItemOption(value.isEmpty() ? TItemOptionType::iotTag
                                                  : TItemOptionType::iotShowAccessory)};
    if (frowsWhenEmpty)
        AddItem(list, caption, value, options);
    else
        AddItemIfNotEmpty(list, caption, value, options);
}

// Rebuilds the whole view from one result. Everything of the person before is cleared first,
// because the same view is reused for each tap. It only fills vtImages; the caller must call
// LoadFirstImage afterwards, or Image1 keeps the icon of the person before.
void TKundAnsprView::Show(MemTable &person, MemTable &rollen, const QString &imagesDs)
{
    for (TMListView *list : {LVansprech, lvTel, lvInfo}) {
        list->ClearItems();
        list->show();
    }
    // Emptied even when no picture list came, else a person without pictures would show, and open
    // in the gallery, those of the person before.
    vtImages.EmptyTable();
    if (!imagesDs.isEmpty())
        LoadVTFrom(vtImages, imagesDs);
    person.First();
    const auto f = [&person](const char *field) {
        return KundListLook::FieldText(person, QLatin1String(field), true);
    };
    // With an empty first name the text would start with a blank, and with an empty last name it
    // would end with one; trimmed removes either.
    lblName->setText(QString(f("vorname") + QLatin1Char(' ') + f("name")).trimmed());
    Image1->show();
    AddRow(LVansprech, fdetailCaptions ? QStringLiteral("Anrede-Titel") : QStringLiteral("Anrede"),
           f("anrede"));
    AddRow(LVansprech, QStringLiteral("Vorname"), f("vorname"));
    AddRow(LVansprech, QStringLiteral("Name"), f("name"));
    AddRow(LVansprech, QStringLiteral("Funktion"), f("funktion"));
    const QString rolleCaption
            = fdetailCaptions ? QStringLiteral("Partnerrollen") : QStringLiteral("Partnerrolle");
    // The callers pass a table that was never opened when there are no roles, and its records must
    // not be walked. Otherwise each role gets a row of its own, so three roles make three rows
    // with the same caption.
    if (rollen.Active()) {
        rollen.First();
        while (!rollen.Eof()) {
            AddRow(LVansprech, rolleCaption,
                   rollen.FieldByName(QStringLiteral("rolle")).AsString());
            rollen.Next();
        }
    }
    AddRow(lvTel, QStringLiteral("Info"), f("info"), kTagInfo);
    AddRow(lvTel, QStringLiteral("Telefon"), f("telefon"));
    AddRow(lvTel, QStringLiteral("Handy"), f("mobiltel"));
    AddRow(lvTel, QStringLiteral("Fax"), f("fax"));
    AddRow(lvTel, QStringLiteral("Skype"), f("skype"));
    AddRow(lvTel, QStringLiteral("Email"), f("email"), kTagEmail);
    AddRow(lvInfo, QStringLiteral("Strasse"), f("strasse"));
    // An empty postcode and town leave the row empty rather than a lone dash.
    const QString plzOrt = f("plz").isEmpty() && f("ort").isEmpty()
                                   ? QString()
                                   : f("plz") + QStringLiteral(" - ") + f("ort");
    AddRow(lvInfo, QStringLiteral("PLZ-Ort"), plzOrt);
    AddRow(lvInfo, QStringLiteral("Zusatz 1"), f("zusatz"));
    AddRow(lvInfo, QStringLiteral("Zusatz 2"), f("zusatz2"));
    AddRow(lvInfo, QStringLiteral("Geburtstag"), f("geburtstag"));
    AddRow(lvInfo, QStringLiteral("ILN"), f("iln"));
    AddRow(lvInfo, QStringLiteral("Ausweis-Nr."), f("ausweisnr"));
    // The three lists share one scroll area, so each is made as tall as its rows instead of
    // scrolling by itself. This has to follow the last AddRow, as the height depends on the number
    // of rows.
    for (TMListView *list : {LVansprech, lvTel, lvInfo})
        ListHeightByItems(list);
}

void TKundAnsprView::LoadFirstImage(TVelkoraFr &frame)
{
    // Raised before the check for an empty table. A person without pictures thereby also cancels
    // the request of the person before, whose late answer would otherwise replace the white
    // picture.
    const int seq = ++fimageSeq;
    if (vtImages.RecordCount() == 0) {
        QPixmap white(kPictureSize, kPictureSize);
        white.fill(Qt::white);
        Image1->setIcon(QIcon(white));
        return;
    }
    vtImages.First();
    const QString id = vtImages.FieldByName(QStringLiteral("image")).AsString();
    QPointer<TKundAnsprView> self(this);
    frame.GetImageStream(
            id, kPictureSize,
            [self, seq](const QByteArray &stream) {
                // A picture of a person shown before arrives too late to be shown.
                if (!self || seq != self->fimageSeq)
                    return;
                QPixmap picture;
                picture.loadFromData(stream);
                self->Image1->setIcon(QIcon(picture));
            },
            kPictureSize);
}

// ---- the list with the chosen person ----------------------------------------------------------

TKundAnsprFr::TKundAnsprFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("KundAnsprFr"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    ListView1 = KundListLook::NewEntryList(this, QStringLiteral("ListView1"));
    row->addWidget(ListView1);
    View = new TKundAnsprView(true, false, this);
    row->addWidget(View, 1);
    if (PhonePortrait())
        ListView1->setMinimumWidth(NewLoginF->RealWidth());
    else
        ListView1->setFixedWidth(kPersonListWidth);
    View->setVisible(!PhonePortrait());
    connect(ListView1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ListView1ItemClick(index.row()); });
    connect(View->Image1, &QPushButton::clicked, this, &TKundAnsprFr::OpenDetail);
}

// Does nothing until a person has been shown, as fshownNr is 0 until then. The numbers are copied
// into the callback, so it needs nothing from this frame when the new screen is ready.
void TKundAnsprFr::OpenDetail()
{
    if (fshownNr <= 0)
        return;
    const int kundnr = fkundnr;
    const int nr = fshownNr;
    Host().OpenFrame(QStringLiteral("TKundAnsprDetFr"), [kundnr, nr](TServicesFr *frame) {
        if (auto *detail = qobject_cast<TKundAnsprDetFr *>(frame))
            detail->Init(kundnr, nr);
    });
}

// Without NewLoginF the answer is false, and the frame uses the layout with list and person side
// by side. It is asked anew at each use, because the device can be turned while the frame is open.
bool TKundAnsprFr::PhonePortrait() const
{
    return NewLoginF && !NewLoginF->IsTablet() && NewLoginF->IsPortrait();
}

// isHidden looks only at whether the list itself was hidden. isVisible would also be false while a
// parent, such as a tab in the background, is not shown, and back would then be handled wrongly.
bool TKundAnsprFr::ListShown() const
{
    return !ListView1->isHidden();
}

void TKundAnsprFr::Init(int kundnr, int ansprechnr)
{
    fkundnr = kundnr;
    // Only the answer to the latest Init fills the list: two quick visits list once.
    const int seq = ++flistSeq;
    ListView1->ClearItems();
    Call<MemTable>(
            [kundnr](int) {
                return ClientModule2->GetKundeMethodsDMClient()->AnsprechpartnerList(kundnr);
            },
            [this, seq, ansprechnr](MemTable *rows) {
                if (seq != flistSeq)
                    return;
                ListView1->ClearItems();
                int chosen = -1;
                rows->First();
                while (!rows->Eof()) {
                    const auto f = [rows](const char *field) {
                        return rows->FieldByName(QLatin1String(field)).AsString();
                    };
                    const int nr = rows->FieldByName(QStringLiteral("ansprechnr")).AsInteger();
                    const int index = AddItem(
                            ListView1,
                            QString(f("vorname") + QLatin1Char(' ') + f("name")).trimmed(),
                            f("funktion"));
                    ListView1->SetItemData(index, QStringLiteral("nr"), nr);
                    // Numbers of 0 or below mean that nobody is to be chosen. Example: with
                    // ansprechnr 7 and the person numbered 7 in the third record, chosen becomes
                    // 2.
                    if (ansprechnr > 0 && nr == ansprechnr)
                        chosen = index;
                    rows->Next();
                }
                if (chosen >= 0) {
                    // Setting the current index only marks the row and does not emit clicked, so
                    // the tap is carried out by the direct call that follows.
                    ListView1->setCurrentIndex(ListView1->model()->index(chosen, 0));
                    ListView1ItemClick(chosen);
                }
            },
            QStringLiteral("kundanspr"));
}

// The listener hears of the choice before the person is loaded, so ShownAnsprechNr still gives the
// former person at that moment. An index outside the list is ignored.
void TKundAnsprFr::ListView1ItemClick(int index)
{
    if (index < 0 || index >= ListView1->ItemCount())
        return;
    const int nr = ListView1->ItemData(index, QStringLiteral("nr")).toInt();
    if (OnSelectedItem)
        OnSelectedItem(this, nr);
    InitAnsprechDetail(nr);
}

// On an upright phone the person takes the place of the list at once, before the answer is there.
// Of several quick taps only the last one is shown: after taps on rows 1 and 2 fdetailSeq has
// moved on, and the answer for row 1 is dropped whichever comes first.
void TKundAnsprFr::InitAnsprechDetail(int ansprechnr)
{
    if (PhonePortrait()) {
        ListView1->hide();
        View->show();
    }
    const int seq = ++fdetailSeq;
    const int kundnr = fkundnr;
    Call<TAnsprechResult>([kundnr, ansprechnr](int) { return LoadAnsprech(kundnr, ansprechnr); },
                          [this, seq, ansprechnr](TAnsprechResult *r) {
                              if (seq != fdetailSeq || !r->person)
                                  return;
                              // Set only together with the rows on the screen, so that a tap on
                              // the picture opens the person who is seen and not one still being
                              // loaded.
                              fshownNr = ansprechnr;
                              MemTable none;
                              View->Show(*r->person, r->rollen ? *r->rollen : none, r->images);
                              View->LoadFirstImage(*this);
                          },
                          QStringLiteral("kundansprdet"));
}

// While the list is shown, back is left to the caller and closeMe stays untouched. Otherwise the
// list returns and the frame stays open. The view is hidden only if the phone is still upright;
// after a turn to landscape both stand side by side.
void TKundAnsprFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    if (ListShown()) {
        handled = false;
        return;
    }
    ListView1->show();
    View->setVisible(!PhonePortrait());
    handled = true;
    closeMe = false;
}

// ---- one person as a screen -------------------------------------------------------------------

TKundAnsprDetFr::TKundAnsprDetFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("KundAnsprDetFr"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The list holds the single row "Bild"; the extra 4 pixels leave it room beyond the row's
    // minimum height.
    ListBox1->setFixedHeight(Style::Metrics().touchTarget + 4);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                    .arg(Style::Metrics().touchTarget));
    auto *lbiImage = new QListWidgetItem(QStringLiteral("Bild"), ListBox1);
    lbiImage->setData(Qt::UserRole, QStringLiteral("lbiImage"));
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { lbiImageClick(); });
    v->addWidget(ListBox1);
    View = new TKundAnsprView(false, true, this);
    v->addWidget(View, 1);
    // Here the picture is only shown: the gallery opens from "Bild".
    View->Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the phone list reacts to taps, since the two rows with a tag, "Info" and "Email", are
    // both in it.
    connect(View->lvTel, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { lvTelItemClick(index.row()); });
}

void TKundAnsprDetFr::Init(int kundnr, int ansprechnr)
{
    fkundnr = kundnr;
    fansprechnr = ansprechnr;
    Call<TAnsprechResult>([kundnr, ansprechnr](int) { return LoadAnsprech(kundnr, ansprechnr); },
                          [this](TAnsprechResult *r) {
                              if (!r->person)
                                  return;
                              MemTable none;
                              View->Show(*r->person, r->rollen ? *r->rollen : none, r->images);
                              View->LoadFirstImage(*this);
                          },
                          QStringLiteral("kundansprdet"));
}

// The row is recognised by its tag and not by its position, because this screen leaves out empty
// rows. With only a telephone number and an address filled in, "Email" is row 1, while the list
// screen has it at row 5. Rows without a tag do nothing.
void TKundAnsprDetFr::lvTelItemClick(int index)
{
    TMListView *list = View->lvTel;
    if (index < 0 || index >= list->ItemCount())
        return;
    const QString value = list->ItemData(index, QStringLiteral("Detail")).toString();
    const int tag = list->Item(index).tag;
    if (tag == TKundAnsprView::kTagInfo) {
        TZOQPopupF *popup = TZOQPopupF::ShowPopup<TInfoViewFr>({TZOQPopupSize::Middle});
        popup->SetCaption(QStringLiteral("Info"));
        if (auto *info = popup->InnerFrame<TInfoViewFr>())
            info->Init(value);
    } else if (tag == TKundAnsprView::kTagEmail && !value.trimmed().isEmpty()) {
        // The address goes to the mail program only as a percent-encoded mailto link.
        DeviceLinks::SendMail(value.trimmed(), QString(), QString());
    }
}

// Static, so that it cannot reach the screen's widgets or fields from the worker. The pointers to
// image and categories are valid only during this call, as both belong to the caller.
QString TKundAnsprDetFr::UploadImage(int kundnr, int ansprechnr, const TStreamWrap &image,
                                     const TIntegerArray &categories)
{
    return ClientModule2->GetFileMethodsDMClient()->UploadKundansprechImage(kundnr, ansprechnr,
                                                                            &image, &categories);
}

void TKundAnsprDetFr::lbiImageClick()
{
    const int kundnr = fkundnr;
    const int ansprechnr = fansprechnr;
    // Only the address of the view's own table is handed on, not a copy, so the view must still
    // exist when the callback runs. The two numbers are copied for the upload function.
    MemTable *images = &View->vtImages;
    Host().OpenFrame(QStringLiteral("TRichGalleryFr"), [kundnr, ansprechnr,
                                                        images](TServicesFr *frame) {
        auto *gallery = qobject_cast<TRichGalleryFr *>(frame);
        if (!gallery)
            return;
        // The upload function and the writable state are set before Init, so that the gallery
        // finds both when it starts.
        gallery->UploadFunction
                = [kundnr, ansprechnr](const TStreamWrap &image, const TIntegerArray &categories) {
                      return UploadImage(kundnr, ansprechnr, image, categories);
                  };
        gallery->SetIsReadOnly(false);
        gallery->Init(images, THierarchieTyp::htKunden, QStringLiteral("image"));
    });
}
