#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>

#include <functional>
#include <set>

class QBoxLayout;
class QPushButton;
class TDocumentViewFr;

// Photos from the camera or the photo library, collected in a document list and uploaded to one
// record of six kinds. Every photo goes up in a background call of its own, all in parallel. The
// screen closes once every photo has been taken by the server; a photo whose upload failed stays
// listed for another try, those that went up leave the list. An opener that sets OnSave (the
// workshop intake) takes the photos itself instead. GUI thread only.
class TUploadFotosFr : public TVelkoraFr, public IUploadFotosFrame
{
    Q_OBJECT

public:
    explicit TUploadFotosFr(QWidget *owner = nullptr);
    ~TUploadFotosFr() override;

    void Init(int nr, TModullTyp typ) override;
    void SetOnSave(std::function<void()> handler) override;
    IDocumentView &DocumentView() override;
    TDocumentViewFr *DocumentViewFr1;

    void RTakePhotoClick();
    void RTakeLibClick();
    void RUploadClick();
    // A finished photo joins the list under a name made from the time.
    void PhotoTaken(const QImage &photo);
    void Reset();
    void LoadAllImagesExplicitly();
    // Whether uploads of the last "Hochladen" still run.
    bool Uploading() const { return !fPending.empty(); }

    // Worker thread: sends one JPEG to the record of this kind (the server class the kind
    // names, with an empty info) and returns the server's number.
    static int Upload(TModullTyp typ, int nr, const QString &dateiname, const QString &bezeichnung,
                      const QByteArray &jpeg);

    // Where "now" comes from for the photos' names; the system clock unless a test sets another.
    static void SetClock(std::function<QDateTime()> clock);

    // Fired for each photo that joins the list.
    std::function<void()> OnLastItemChanged;

    QPushButton *RUpload;
    QPushButton *RTakePhoto;
    QPushButton *RTakeLib;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Sends the photo, encoded on the worker, or the JPEG where no photo is given.
    void UploadOne(quint64 key, const QString &dateiname, const QString &bezeichnung,
                   const QImage &photo, const QByteArray &jpeg);
    void UploadEnded(quint64 key, bool taken);
    void CloseSelf();
    void UpdateUploadButton();

    // The three buttons side by side, or one below the other where the row would cut them.
    QBoxLayout *fButtonRow = nullptr;
    int fNr = 0;
    TModullTyp fTyp = TModullTyp::mtArtikel;
    bool fInited = false;
    std::function<void()> fOnSave;
    // The entries whose upload runs, and those of this round the server has taken or refused.
    std::set<quint64> fPending;
    std::set<quint64> fTaken;
    bool fAnyFailed = false;
};
