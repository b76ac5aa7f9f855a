/*
 * Collects photos in a document list and uploads its images to one record, each in its own
 * background call. PhotoTaken adds to the list; RUploadClick notes the keys of the images in
 * fPending and starts UploadOne for each, fetching the bytes first where the list holds no
 * picture. UploadEnded moves each key out of fPending, and the last one to end removes the sent
 * entries and closes the screen if nothing is left. Init must come before an upload, unless a
 * handler set by SetOnSave replaces it.
 */
#include "app/customers/UploadFotosFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/AufgabenMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "api/ProjekteMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/customers/DocumentRules.h"
#include "app/customers/DocumentViewFr.h"
#include "framework/Exception.h"
#include "gui/blocks/lists/PhotoActions.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <vector>

namespace {

// Carries the server's number out of the worker as an owned object, the form in which Call takes a
// result.
struct TPhotoUploaded
{
    int nr = 0;
};

// One clock for the screens of this class, created on first use; an empty function means the
// system clock.
std::function<QDateTime()> &PhotoClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime PhotoNow()
{
    return PhotoClock() ? PhotoClock()() : QDateTime::currentDateTime();
}

} // namespace

TUploadFotosFr::TUploadFotosFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    const int touch = Style::Metrics().touchTarget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(pad, pad / 2, pad, pad / 2);
    top->setSpacing(Style::Metrics().spacing);
    const auto cell = [&](const QString &name, const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setMinimumHeight(touch);
        top->addWidget(button, 1);
        return button;
    };
    RUpload = cell(QStringLiteral("RUpload"), QStringLiteral("Hochladen"));
    RTakePhoto = cell(QStringLiteral("RTakePhoto"), QStringLiteral("Foto aufnehmen"));
    RTakeLib = cell(QStringLiteral("RTakeLib"), QStringLiteral("Foto aus der Galerie"));
    outer->addLayout(top);
    // Kept because resizeEvent turns this row into a column when the width runs short.
    fButtonRow = top;
    DocumentViewFr1 = new TDocumentViewFr(this);
    DocumentViewFr1->setObjectName(QStringLiteral("DocumentViewFr1"));
    outer->addWidget(DocumentViewFr1, 1);

    // PhotoTaken does not update the upload button itself; it relies on this hook to do so after
    // an entry has joined the list.
    DocumentViewFr1->OnItemAdded
            = [this](const QString &, const QString &, const QString &, const QString &, int) {
                  UpdateUploadButton();
                  if (OnLastItemChanged)
                      OnLastItemChanged();
              };
    connect(RUpload, &QPushButton::clicked, this, &TUploadFotosFr::RUploadClick);
    connect(RTakePhoto, &QPushButton::clicked, this, &TUploadFotosFr::RTakePhotoClick);
    connect(RTakeLib, &QPushButton::clicked, this, &TUploadFotosFr::RTakeLibClick);
    // Gives the button its state for the start, when no handler is set yet.
    UpdateUploadButton();
}

void TUploadFotosFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // On a phone's option panel the three captions do not fit in one row.
    const QMargins margins = fButtonRow->contentsMargins();
    // Three buttons have two gaps, hence twice the spacing. With margins of 8 and 8, a spacing of
    // 6 and three hints of 120, needed is 16 + 12 + 360 = 388: a width of 388 keeps the row, 387
    // stacks the buttons.
    int needed = margins.left() + margins.right() + 2 * fButtonRow->spacing();
    for (const QPushButton *b : {RUpload, RTakePhoto, RTakeLib})
        needed += b->sizeHint().width();
    fButtonRow->setDirection(width() >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void TUploadFotosFr::UpdateUploadButton()
{
    // Without photos there is nothing to upload; an opener that takes them itself decides.
    RUpload->setEnabled(fOnSave || DocumentViewFr1->NewImagesCount() > 0);
}

void TUploadFotosFr::SetOnSave(std::function<void()> handler)
{
    // Stored before the update, which reads it. An empty handler gives the upload back to this
    // screen.
    fOnSave = std::move(handler);
    UpdateUploadButton();
}

TUploadFotosFr::~TUploadFotosFr() = default;

void TUploadFotosFr::SetClock(std::function<QDateTime()> clock)
{
    PhotoClock() = std::move(clock);
}

// fInited matters because the defaults, number 0 and mtArtikel, look like a real target;
// RUploadClick does nothing until this has run.
void TUploadFotosFr::Init(int nr, TModullTyp typ)
{
    fNr = nr;
    fTyp = typ;
    fInited = true;
}

IDocumentView &TUploadFotosFr::DocumentView()
{
    return *DocumentViewFr1;
}

void TUploadFotosFr::RTakePhotoClick()
{
    PhotoActions::Take(*this, PhotoActions::TSource::Camera, PhotoActions::kPhotoUploadMaxSide,
                       [this](const QImage &photo) { PhotoTaken(photo); });
}

void TUploadFotosFr::RTakeLibClick()
{
    PhotoActions::Take(*this, PhotoActions::TSource::Library, PhotoActions::kPhotoUploadMaxSide,
                       [this](const QImage &photo) { PhotoTaken(photo); });
}

void TUploadFotosFr::PhotoTaken(const QImage &photo)
{
    // A null image adds no entry.
    if (photo.isNull())
        return;
    const QString name = DocumentRules::PhotoFileName(PhotoNow());
    DocumentViewFr1->AddItem(QString(), name, QString(), name, photo);
}

void TUploadFotosFr::Reset()
{
    DocumentViewFr1->ClearAllItems();
    // The screen hooks additions to the list but not its clearing, so the button is updated by
    // hand.
    UpdateUploadButton();
}

void TUploadFotosFr::LoadAllImagesExplicitly()
{
    DocumentViewFr1->LoadImagesIcons();
}

int TUploadFotosFr::Upload(TModullTyp typ, int nr, const QString &dateiname,
                           const QString &bezeichnung, const QByteArray &jpeg)
{
    QBuffer buffer;
    // The data has to be set before the buffer is opened, since QBuffer ignores setData while it
    // is open.
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    // Declared after the buffer and so destroyed before it. Both live on this stack frame, which
    // lasts until the chosen UploadImage has returned.
    const TStreamWrap wrap(buffer);
    TClientModule2 &module = CurrentClientModule2();
    const QString info;
    // Without a default label, compilers that check switches over an enum can warn when a new kind
    // has no case here.
    switch (typ) {
    case TModullTyp::mtArtikel:
        return module.GetArtikelMethodsDMClient()->UploadImage(nr, dateiname, bezeichnung, info,
                                                               &wrap);
    case TModullTyp::mtAufgabe:
        return module.GetAufgabenMethodsDMClient()->UploadImage(nr, dateiname, bezeichnung, info,
                                                                &wrap);
    case TModullTyp::mtBeleg:
        return module.GetVerkaufMethodsDMClient()->UploadImage(nr, dateiname, bezeichnung, info,
                                                               &wrap);
    case TModullTyp::mtKunde:
        return module.GetKundeMethodsDMClient()->UploadImage(nr, dateiname, bezeichnung, info,
                                                             &wrap);
    case TModullTyp::mtWerkstatt:
        return module.GetWerkstattMethodsDMClient()->UploadImage(nr, dateiname, bezeichnung, info,
                                                                 &wrap);
    case TModullTyp::mtProjekt:
        return module.GetProjekteMethodsDMClient()->UploadImage(nr, dateiname, bezeichnung, info,
                                                                &wrap);
    }
    return 0;
}

void TUploadFotosFr::RUploadClick()
{
    // Comes before the check of fInited, so an opener with its own handler needs no Init.
    if (fOnSave) {
        fOnSave();
        return;
    }
    // A second tap while photos go up would send them twice.
    if (!fInited || Uploading())
        return;
    // Both describe one round only; a failure of the last try must not keep this one from closing
    // the screen.
    fTaken.clear();
    fAnyFailed = false;
    std::vector<quint64> keys;
    // Entries whose file name is not that of an image are left out. They stay in the list and are
    // not sent.
    for (int i = 0; i < DocumentViewFr1->ItemCount(); ++i)
        if (DocumentRules::IsImage(DocumentViewFr1->GetFileName(i)))
            keys.push_back(DocumentViewFr1->ItemKey(i));
    // The whole round is entered before the first upload starts. If keys were added one by one, an
    // upload that ended early could find fPending empty and settle the round while others had yet
    // to begin.
    fPending.insert(keys.begin(), keys.end());
    for (quint64 key : keys) {
        // Entries are tracked by key because a position changes when an earlier entry is removed;
        // the position is looked up just before use.
        const int index = DocumentViewFr1->IndexOfKey(key);
        const QString dateiname = DocumentViewFr1->GetFileName(index);
        const QString bezeichnung = DocumentViewFr1->GetCaption(index);
        // A photo taken here is encoded by its own upload's worker, so the photos are encoded
        // side by side and each goes up as soon as it is ready instead of the GUI thread encoding
        // them one after another first. A picture the list has not fetched yet comes as JPEG.
        const QImage photo = DocumentViewFr1->GetImage(index);
        if (!photo.isNull()) {
            UploadOne(key, dateiname, bezeichnung, photo, QByteArray());
            continue;
        }
        // The key stays in fPending while the bytes are fetched, so Uploading() is true during
        // that time too.
        DocumentViewFr1->GetItemIconStream(
                index, [this, key, dateiname, bezeichnung](const QByteArray &jpeg) {
                    UploadOne(key, dateiname, bezeichnung, QImage(), jpeg);
                });
    }
}

// Either photo or jpeg is filled. A null photo tells the worker to send the bytes as they are.
void TUploadFotosFr::UploadOne(quint64 key, const QString &dateiname, const QString &bezeichnung,
                               const QImage &photo, const QByteArray &jpeg)
{
    // Copied so that the worker reads no member of the screen, and a later Init does not redirect
    // an upload already started. The image and the bytes are implicitly shared in Qt, so capturing
    // them copies no pixels.
    const TModullTyp typ = fTyp;
    const int nr = fNr;
    Call<TPhotoUploaded>(
            [typ, nr, dateiname, bezeichnung, photo, jpeg](int) {
                auto uploaded = std::make_unique<TPhotoUploaded>();
                const QByteArray sent = photo.isNull() ? jpeg : TDocumentViewFr::JpegOf(photo);
                uploaded->nr = Upload(typ, nr, dateiname, bezeichnung, sent);
                return uploaded;
            },
            [this, key](TPhotoUploaded *) { UploadEnded(key, true); },
            [this, key](const Exception &e) {
                ExceptionHandling(e);
                UploadEnded(key, false);
            },
            QStringLiteral("UploadImage"));
}

// Called from both callbacks of UploadOne, so a key leaves fPending whether its upload worked or
// not.
void TUploadFotosFr::UploadEnded(quint64 key, bool taken)
{
    fPending.erase(key);
    if (taken)
        fTaken.insert(key);
    else
        fAnyFailed = true;
    // Only the last upload to end settles the round. With three photos the first two leave 2 and 1
    // keys pending and return here; the third leaves none and goes on.
    if (!fPending.empty())
        return;
    // The photos the server has leave the list, so another try sends only the others.
    for (quint64 done : fTaken)
        DocumentViewFr1->RemoveItem(DocumentViewFr1->IndexOfKey(done));
    fTaken.clear();
    UpdateUploadButton();
    // Both conditions count: a document that is not an image was never sent, and it keeps the
    // screen open even when no upload failed.
    if (!fAnyFailed && DocumentViewFr1->ItemCount() == 0)
        CloseSelf();
}

void TUploadFotosFr::CloseSelf()
{
    // By the time the queued call runs, the screen may be freed or another one may be in front;
    // then nothing is closed.
    const QPointer<TUploadFotosFr> self(this);
    // Not inside the screen's own callback: it would be freed under its caller.
    ThreadDM->XCall(this, [self] {
        if (self && TServicesFr::Host().CurrentFrame() == self.data())
            TServicesFr::Host().CloseFree();
    });
}
