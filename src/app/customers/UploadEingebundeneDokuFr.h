#pragma once

#include "gui/components/VelkoraFr.h"

#include <QDateTime>
#include <QImage>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TJsonText;

// One photo, described and uploaded as an attached document of a record under the file category
// for pictures. While the record does not exist yet the photo is handed to OnImgSelected instead
// (the task record sends it with the new task). The upload itself is the derived screen's: the
// customer's and the task's server class take it. GUI thread only.
class TUploadEingebundeneDokuFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSelectImageEvent = std::function<void(int katnr, const QString &dateiname,
                                                 const QString &bezeichnung, const QImage &img)>;

    explicit TUploadEingebundeneDokuFr(QWidget *owner = nullptr);
    ~TUploadEingebundeneDokuFr() override;

    // The record the photo belongs to, none while it is not saved yet; loads the categories.
    void Init(std::optional<int> nr);
    void SetOnImgSelected(TSelectImageEvent handler) { FOnImgSelected = std::move(handler); }

    void ButtonTakePhotoFromCameraClick();
    void ButtonTakePhotoFromLibraryClick();
    void ButtonSendImageClick();
    // A photo from either source replaces the one shown.
    void PhotoTaken(const QImage &photo);
    bool Sending() const { return fSending; }
    std::optional<int> Nr() const { return FNr; }

    // Where "now" comes from for the file name; the system clock unless a test sets another.
    static void SetClock(std::function<QDateTime()> clock);

    QComboBox *ComboBoxPhoto;
    QLineEdit *EBezeichnung;
    QLabel *ImageControl1;
    QPushButton *ButtonTakePhotoFromCamera;
    QPushButton *ButtonSendImage;
    QPushButton *ButtonTakePhotoFromLibrary;

protected:
    // Worker thread: stores the photo ({"data": <Base64 JPEG>}) with the record; the server's
    // number. The base stores nothing.
    virtual int Upload(int nr, int katnr, const QString &dateiname, const QString &bezeichnung,
                       const TJsonText &jsondata);

    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowPicture();

    std::optional<int> FNr;
    TSelectImageEvent FOnImgSelected;
    QImage fPicture;
    bool fSending = false;
    quint64 fCategoryLoad = 0;
};

// The attached-document upload of a customer.
class TKundenUploadFr : public TUploadEingebundeneDokuFr
{
    Q_OBJECT

public:
    explicit TKundenUploadFr(QWidget *owner = nullptr)
        : TUploadEingebundeneDokuFr(owner)
    {}

protected:
    int Upload(int nr, int katnr, const QString &dateiname, const QString &bezeichnung,
               const TJsonText &jsondata) override;
};

// The attached-document upload of a task.
class TAufgabenUploadFr : public TUploadEingebundeneDokuFr
{
    Q_OBJECT

public:
    explicit TAufgabenUploadFr(QWidget *owner = nullptr)
        : TUploadEingebundeneDokuFr(owner)
    {}

protected:
    int Upload(int nr, int katnr, const QString &dateiname, const QString &bezeichnung,
               const TJsonText &jsondata) override;
};
