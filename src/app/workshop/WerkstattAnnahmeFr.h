#pragma once

#include "app/workshop/AnnahmeRules.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"
#include "shared/BaseTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class IUploadFotosFrame;
struct TArtikelItemData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;
class TServicePlatormFr;

// Takes a new repair order in, in eight steps: customer, where the device data come from, the
// device, the fault, the order information, an appointment with an optional delivery address,
// and the finish with what follows the save. The order lives in the one record of vtData until
// "Speichern" creates it on the server; the pick lists are pages of the wizard itself, the
// other screens it opens lie on top of it.
class TWerkstattAnnahmeFr : public TVelkoraFr, public IInitScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TWerkstattAnnahmeFr(QWidget *owner = nullptr);
    ~TWerkstattAnnahmeFr() override;

    // IInitScreen: a new, empty intake on the customer step.
    void Init() override;
    // IHandleBackButton: a pick list goes back to its step, a step closes the wizard.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // The bottom bar.
    void btnOKClick();
    void btnBackClick();
    void btnCancelClick();
    void btnSaveClick();
    void btnKarteiClick();
    void btnServiceplattformClick();

    // Step 1.
    void btnSearchClick();
    void rctNewKundeClick();
    void KundeSelected(const TKundeData &kunde);
    void KundeCreated(int kundnr);
    void lbiAnsprechClick();
    // Step 2.
    void rctInputClick();
    void rctKarteiClick();
    void rctHistorieClick();
    void KarteiSelected(MemTable &position);
    void WerkstattHistorieSelected(MemTable &order);
    // Step 3.
    void lbiRepArtClick();
    void lbiGerClick();
    void btnSearchFabrikatClick();
    void btnSearchArtikelClick();
    void btnScanClick();
    void BZubehorSearchClick();
    void lbiAuftragArtClick();
    void ArtikelChosen(const TArtikelItemData &artikel);
    // Step 4.
    void lbhFehlerClick();
    void lbiBemerkungClick();
    void lbiStatusClick();
    void btnFotoClick();
    // Step 5.
    void BAnnehmerSucheClick();
    void BTechnikerSucheClick();
    void lbiLeihGerClick();
    void BDeleteLeihGerClick();
    void SetAussendienst(bool on);
    // Steps 6 and 7, the delivery address.
    void rctNoTerminClick();
    void rctNewTerminClick();
    void TerminCreated(int nr);
    void rctDeleteTerminClick();
    void rctEditTerminClick();
    void TerminChanged(int nr);
    void SetAbweichendeLieferadresse(bool on);
    void rctKundeLAClick();
    void rctCreateNewLAClick();
    void AddedNewLieferAdresse(int kundnr, int adrnr);
    void rctLASearchKundeClick();
    void LAKundeSelected(const TKundeData &kunde);
    // Step 8: the four toggles by their field ("FNeedSendEmail", ...).
    void ToggleFinish(const QString &name);

    // A tap on an item of a picker page.
    void PickTapped(QListWidget *list, int row);

    // What the screen shows, for its users and tests.
    QVariant Value(const char *field) const;
    int Step() const;
    QWidget *Page() const;
    bool OnMain() const;
    QString Caption() const;
    QString Detail(const QString &item) const;
    QLineEdit *Edit(const char *field) const { return fedits.value(QLatin1String(field)); }
    QPushButton *Tile(const QString &name) const { return ftiles.value(name); }
    QString Termin(const QString &item) const;
    QString VersicherungLine() const;
    bool NeedTermin() const { return FNeedTermin; }
    bool NeedToggle(const QString &name) const;
    int RepNr() const { return FRepNr; }
    QVariant TerminNr() const { return FTerminNr; }
    bool IsSaving() const { return fSaving; }
    // The on-screen keyboard's height; the main form's by default.
    void SetKeyboardHeightSource(std::function<int()> source) { fkbHeight = std::move(source); }

    MemTable vtData{QStringLiteral("vtData")};
    MemTable vtLA{QStringLiteral("vtLA")};

    QStackedWidget *tcWerkstatt;
    QWidget *tabMain;
    QStackedWidget *tcMain;
    QLabel *lblCaption;
    QWidget *tabAnsprech, *tabFabrikat, *tabZubehor, *tabStatus, *tabFehler, *tabBemerkung,
            *tabRepart, *tabLeihGer, *tabFoto, *tabRauftragTyp, *tabGerArt, *tabLA,
            *tabServicePlatform;
    QListWidget *lvAnsprech, *lvFabrikat, *lvZubehor, *lvStatus, *lvFehler, *lvBemerkung, *liRepart,
            *lvLeihGer, *lvRauftragTyp, *lvGerArt, *lvLA;
    QPushButton *btnBack, *btnCancel, *btnOK, *btnAnlagen, *btnKartei, *btnSave,
            *btnServiceplattform;
    QCheckBox *chkAussendienst;
    QCheckBox *chkLA;
    QTextEdit *memoFehler;
    TServicePlatormFr *ServicePlatormFr1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildFields();
    void BuildSteps();
    void BuildPickers();
    void BuildBar();
    QVBoxLayout *StepPage(int step);
    QPushButton *AddTile(QVBoxLayout *page, const QString &name, const QString &text,
                         std::function<void()> click);
    QWidget *AddItem(QVBoxLayout *page, const QString &name, const QString &caption,
                     std::function<void()> click);
    static QListWidgetItem *AddPickRow(QListWidget *list, const QString &text,
                                       const QVariant &data = QVariant());
    QLineEdit *AddEdit(QVBoxLayout *page, const QString &caption, const char *field,
                       QPushButton **button = nullptr, const QString &buttonText = QString());
    QListWidget *AddPicker(QWidget *&tab, const char *tabName, const char *listName);

    void SetField(const char *field, const QVariant &value);
    void Calc();
    void ShowRecord();
    void PageChanged();
    void SetStep(int step);
    void SlideTo(QWidget *picker);
    void BackToMain();
    void FillPicker(QListWidget *list, MemTable *rows, const char *textField,
                    const std::vector<std::pair<const char *, const char *>> &data);
    void LoadPicker(QListWidget *list, QWidget *tab,
                    std::function<std::unique_ptr<MemTable>()> load, const char *textField,
                    const std::vector<std::pair<const char *, const char *>> &data,
                    const QString &workname, bool always);
    void CheckDirektmarketing(int kundnr, int firma);
    void CustomerChanged();
    void OpenKartei();
    void OpenWerkstattHistorie();
    void GetGerArtVorschlag();
    void LoadTermin();
    void DeleteTermin();
    void CancelAndClose();
    void DropUnlinkedTermin();

    // Saving (WerkstattAnnahmeSave.cpp).
    void SaveWerkstatt();
    void Created(int repnr);
    void ContinueAfterCreate();
    // A photo taken in the wizard, ready to go up with the new order.
    struct TPhotoUpload
    {
        QString fileName;
        QString caption;
        QByteArray stream;
    };
    class TPhotoUploads;
    // Gathers the photos taken for the new order; they go up once Release is called (null
    // when there are none).
    std::shared_ptr<TPhotoUploads> UploadFotos();
    static void UploadPhotosInTurn(int repnr,
                                   const std::shared_ptr<std::vector<TPhotoUpload>> &uploads);
    void DoSignature();
    void SaveSignature(const QByteArray &image);
    void SendEmail();
    // Opens the order's card; photos given go up once the card has the order.
    void LoadWerkstatt(const std::shared_ptr<TPhotoUploads> &photos = {});
    int SubType() const;

    QHash<QString, QLabel *> fdetails;
    QHash<QString, QLineEdit *> fedits;
    QHash<QString, QPushButton *> ftiles;
    QHash<QString, QLabel *> ftermin;
    QLabel *lblVersicherung = nullptr;
    QList<QWidget *> fliftEdits;
    QScrollArea *fliftedList = nullptr;
    std::function<int()> fkbHeight;

    IUploadFotosFrame *FUploadFotosFr = nullptr;
    QVariant FTerminNr; // null: no appointment booked here
    bool FNeedTermin = false;
    bool FNeedSignature = false;
    bool FNeedSendEmail = false;
    bool FNeedPrintPDF = false;
    bool FNeedPrintEtikett = false;
    int FRepNr = 0;
    int FATyp = 0;
    // A create runs; a second tap waits for it.
    bool fSaving = false;
    // The customer the contact list and the saved-address list were loaded for.
    int fAnsprechKundNr = -1;
    int fLAKundNr = -1;
    // Counts the appointment loads: only the latest answer is shown.
    int fTerminLoad = 0;
};
