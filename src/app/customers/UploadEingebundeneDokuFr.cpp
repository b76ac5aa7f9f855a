/*
 * Lets the user take or pick one photo, describe it and send it as JPEG inside JSON, or hands it
 * to a callback when no record number is known. Init sets the number and fills the locked category
 * chooser in the background. PhotoTaken keeps the photo in fPicture, from which both the preview
 * and the upload are made. ButtonSendImageClick checks picture and category, then either calls
 * FOnImgSelected or runs the virtual Upload on a worker, with fSending blocking a second send
 * until a callback clears it. The two derived screens differ in the server class their Upload
 * calls.
 */
#include "app/customers/UploadEingebundeneDokuFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/AufgabenMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "app/customers/DocumentRules.h"
#include "datasnap/JsonText.h"
#include "gui/blocks/lists/PhotoActions.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemField.h"
#include "platform/MemTable.h"
#include "services/ThreadDM.h"

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The worker lambda returns its result to Call as an owned object, so the plain number is wrapped
// in a struct.
struct TAttachmentUploaded
{
    // The number Upload returned. The success callback does not read it; a failure reaches the
    // screen as an exception.
    int nr = 0;
};

// A function-local static is created on first use and shared by the screens of both derived kinds,
// so a clock set once holds for them all until it is replaced.
std::function<QDateTime()> &AttachmentClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime AttachmentNow()
{
    // Calling an empty std::function throws, so the clock is tested first. Setting an empty
    // function therefore brings the system clock back.
    return AttachmentClock() ? AttachmentClock()() : QDateTime::currentDateTime();
}

QLabel *AttachmentHeader(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TUploadEingebundeneDokuFr::TUploadEingebundeneDokuFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    const int touch = Style::Metrics().touchTarget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(pad, pad, pad, pad);
    outer->addWidget(AttachmentHeader(QStringLiteral("Kategorie"), this));
    ComboBoxPhoto = new QComboBox(this);
    ComboBoxPhoto->setObjectName(QStringLiteral("ComboBoxPhoto"));
    ComboBoxPhoto->setMinimumHeight(touch);
    // The screen chooses the category.
    ComboBoxPhoto->setEnabled(false);
    outer->addWidget(ComboBoxPhoto);
    outer->addWidget(AttachmentHeader(QStringLiteral("Beschreibung"), this));
    EBezeichnung = new QLineEdit(this);
    EBezeichnung->setObjectName(QStringLiteral("EBezeichnung"));
    EBezeichnung->setMinimumHeight(touch);
    outer->addWidget(EBezeichnung);
    ImageControl1 = new QLabel(this);
    ImageControl1->setObjectName(QStringLiteral("ImageControl1"));
    ImageControl1->setAlignment(Qt::AlignCenter);
    // Together with the Ignored policy below this keeps the pixmap from driving the layout. With
    // the default policy a large photo would raise the label's size hint and push the other
    // widgets, and each rescale to the label's size could make it grow again.
    ImageControl1->setMinimumSize(1, 1);
    ImageControl1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    outer->addWidget(ImageControl1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(Style::Metrics().spacing);
    // Adds each button to the row as it is created, so the order of the calls is the order on
    // screen. The equal stretch of 1 shares out the width evenly.
    const auto button = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setMinimumHeight(touch);
        bottom->addWidget(b, 1);
        return b;
    };
    ButtonTakePhotoFromCamera
            = button(QStringLiteral("ButtonTakePhotoFromCamera"), QStringLiteral("Foto aufnehmen"));
    ButtonSendImage = button(QStringLiteral("ButtonSendImage"), QStringLiteral("Hochladen"));
    ButtonTakePhotoFromLibrary = button(QStringLiteral("ButtonTakePhotoFromLibrary"),
                                        QStringLiteral("Foto aus der Galerie"));
    outer->addLayout(bottom);

    connect(ButtonTakePhotoFromCamera, &QPushButton::clicked, this,
            &TUploadEingebundeneDokuFr::ButtonTakePhotoFromCameraClick);
    connect(ButtonTakePhotoFromLibrary, &QPushButton::clicked, this,
            &TUploadEingebundeneDokuFr::ButtonTakePhotoFromLibraryClick);
    connect(ButtonSendImage, &QPushButton::clicked, this,
            &TUploadEingebundeneDokuFr::ButtonSendImageClick);
}

TUploadEingebundeneDokuFr::~TUploadEingebundeneDokuFr() = default;

void TUploadEingebundeneDokuFr::SetClock(std::function<QDateTime()> clock)
{
    AttachmentClock() = std::move(clock);
}

// May be called again for another record. The chooser is emptied at once, so until the answer
// arrives its index is -1 and ButtonSendImageClick refuses to send.
void TUploadEingebundeneDokuFr::Init(std::optional<int> nr)
{
    FNr = nr;
    ComboBoxPhoto->clear();
    // Only the latest load fills the chooser.
    const quint64 load = ++fCategoryLoad;
    Call<MemTable>(
            [](int) {
                return CurrentClientModule2().GetArtikelMethodsDMClient()->DateiKategorien();
            },
            [this, load](MemTable *ds) {
                // With two quick calls of Init the loads are numbered 1 and 2. If answer 1 comes
                // late, fCategoryLoad is already 2 and the answer is dropped, so it cannot
                // overwrite the newer one.
                if (!ds || load != fCategoryLoad)
                    return;
                ComboBoxPhoto->clear();
                QStringList extensions;
                for (ds->First(); !ds->Eof(); ds->Next()) {
                    ComboBoxPhoto->addItem(ds->FieldByName(QStringLiteral("bez")).AsString(),
                                           ds->FieldByName(QStringLiteral("katnr")).AsInteger());
                    // One entry per category, even an empty one, keeps this list in step with the
                    // chooser's rows. Skipping one would shift the index found below to a
                    // different category.
                    extensions << ds->FieldByName(QStringLiteral("Extensions")).AsString();
                }
                // Without a category for pictures the first one is taken: the chooser cannot
                // be changed, and an upload without category would be refused.
                ComboBoxPhoto->setCurrentIndex(DocumentRules::PhotoCategoryIndex(extensions));
            },
            QStringLiteral("DateiKategorien"));
}

void TUploadEingebundeneDokuFr::ButtonTakePhotoFromCameraClick()
{
    PhotoActions::Take(*this, PhotoActions::TSource::Camera, PhotoActions::kAttachmentMaxSide,
                       [this](const QImage &photo) { PhotoTaken(photo); });
}

void TUploadEingebundeneDokuFr::ButtonTakePhotoFromLibraryClick()
{
    PhotoActions::Take(*this, PhotoActions::TSource::Library, PhotoActions::kAttachmentMaxSide,
                       [this](const QImage &photo) { PhotoTaken(photo); });
}

void TUploadEingebundeneDokuFr::PhotoTaken(const QImage &photo)
{
    // A null image leaves the photo already chosen in place.
    if (photo.isNull())
        return;
    // The photo is kept at the size it was delivered in; only the preview is scaled, so the upload
    // does not depend on the size of the label.
    fPicture = photo;
    ShowPicture();
}

void TUploadEingebundeneDokuFr::ShowPicture()
{
    if (fPicture.isNull()) {
        ImageControl1->clear();
        return;
    }
    // Scales to fit inside the label without distortion: a photo of 1600 x 1200 in a label of 400
    // x 400 is shown as 400 x 300. Before the layout has run the label may have no area, and
    // expandedTo keeps the target at 1 x 1 or more so that the scaling has a valid size.
    ImageControl1->setPixmap(
            QPixmap::fromImage(fPicture.scaled(ImageControl1->size().expandedTo(QSize(1, 1)),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Scales again from fPicture and not from the pixmap on show, so repeated resizing does not add up
// losses in quality.
void TUploadEingebundeneDokuFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    ShowPicture();
}

int TUploadEingebundeneDokuFr::Upload(int, int, const QString &, const QString &, const TJsonText &)
{
    return 0;
}

void TUploadEingebundeneDokuFr::ButtonSendImageClick()
{
    // A second tap while the picture goes up would store it twice.
    if (fSending)
        return;
    if (fPicture.isNull()) {
        Questions().ShowMessage(QStringLiteral("Kein Bild für den Upload!"),
                                QStringLiteral("Info"));
        return;
    }
    // The index is -1 while the chooser is empty, be it that no category exists or that the load
    // has not answered.
    if (ComboBoxPhoto->currentIndex() < 0) {
        Questions().ShowMessage(QStringLiteral("Es ist keine Dateikategorie vorhanden."),
                                QStringLiteral("Info"));
        return;
    }
    const int katnr = ComboBoxPhoto->currentData().toInt();
    QString bezeichnung = EBezeichnung->text();
    // The name comes from the time of sending, not from the time the photo was taken.
    const QString dateiname = DocumentRules::AttachmentFileName(AttachmentNow(), FNr);
    // The description falls back to the file name only when the field is really empty; a single
    // space counts as text and is sent as it is.
    if (bezeichnung.isEmpty())
        bezeichnung = dateiname;
    // Without a record nothing goes to the server here. The handler gets the unscaled picture, and
    // fSending stays false because no work is started.
    if (!FNr) {
        if (FOnImgSelected)
            FOnImgSelected(katnr, dateiname, bezeichnung, fPicture);
        return;
    }
    QByteArray jpeg;
    {
        // QBuffer writes straight into jpeg. The inner block ends the buffer before the bytes are
        // read for the Base64 text.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        fPicture.save(&buffer, "JPG");
    }
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. It turns 3 bytes into 4
    // characters: a JPEG of 300,000 bytes becomes 400,000 characters.
    const TJsonText json(QJsonDocument(QJsonObject{{QStringLiteral("data"),
                                                    QString::fromLatin1(jpeg.toBase64())}})
                                 .toJson(QJsonDocument::Compact));
    // The worker gets copies of the number and the texts, so a later Init or typing in the field
    // does not change a running upload.
    const int nr = *FNr;
    fSending = true;
    // The releaser frees a closed screen only after its running works, so the work may call
    // the screen's upload; Upload touches no widget.
    TUploadEingebundeneDokuFr *uploader = this;
    Call<TAttachmentUploaded>(
            [uploader, nr, katnr, dateiname, bezeichnung, json](int) {
                auto uploaded = std::make_unique<TAttachmentUploaded>();
                uploaded->nr = uploader->Upload(nr, katnr, dateiname, bezeichnung, json);
                return uploaded;
            },
            [this](TAttachmentUploaded *) {
                // Cleared before the question appears, so the screen can send again if the user
                // stays.
                fSending = false;
                // The answer comes through a callback, by which time the screen may be gone or
                // another may be in front. The guarded pointer and the comparison with the current
                // frame keep CloseFree from hitting a different screen.
                const QPointer<TUploadEingebundeneDokuFr> screen(this);
                Questions().ShowConfirmation(
                        QStringLiteral("Bild erfolgreich hochgeladen. Wollen Sie zurück?"),
                        [screen](TDialogResult res) {
                            if (res == TDialogResult::dOK && screen
                                && TServicesFr::Host().CurrentFrame() == screen.data())
                                TServicesFr::Host().CloseFree();
                        });
            },
            [this](const Exception &e) {
                // The picture and the description stay as they are, so another tap on the button
                // tries the same upload again.
                fSending = false;
                ExceptionHandling(e);
            },
            QStringLiteral("UploadEingebundeneDokument"));
}

// Runs on the worker thread started in ButtonSendImageClick, so it must not touch widgets; the
// same holds for the task's version below.
int TKundenUploadFr::Upload(int nr, int katnr, const QString &dateiname, const QString &bezeichnung,
                            const TJsonText &jsondata)
{
    return CurrentClientModule2().GetKundeMethodsDMClient()->UploadEingebundeneDokument(
            nr, katnr, dateiname, bezeichnung, jsondata);
}

int TAufgabenUploadFr::Upload(int nr, int katnr, const QString &dateiname,
                              const QString &bezeichnung, const TJsonText &jsondata)
{
    return CurrentClientModule2().GetAufgabenMethodsDMClient()->UploadEingebundeneDokument(
            nr, katnr, dateiname, bezeichnung, jsondata);
}
