#pragma once

#include "app/appointments/TerminDetailRules.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"
#include "shared/TerminDSShared.h"

#include <QVariant>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QVBoxLayout;
class QWidget;
class TCalKatSelFr;
class TCustomDateTimePickerFr;
class TCustomSelBelegFr;
class TCustomSelFr;
class TDetailRow;
class TFrameDrawer;
class TTerminserieFr;

enum class TCurrentMode { Normal, Editing, Insert };

// The answer of one TerminInfo call: the appointment row and its five link lists.
struct TSvcTerminInfoData
{
    std::unique_ptr<MemTable> ResData, Pers, Kund, Lief, Werkstatt, Belege;
};

// One appointment: shown as a card (Normal), or as a form while it is changed (Editing) or made
// (Insert). Its one row lives in vtData, the row as the server sent it in vtOriginalData; the
// linked staff, customers, suppliers, documents and workshop orders are five lists in the side
// drawer, each summed up in its row. Every load carries a number and only the newest answer is
// shown, so a late answer of an earlier load never brings back what a later one replaced.
// GUI thread only.
class TTerminDetailFr : public TVelkoraFr,
                        public ITerminDetailScreen,
                        public IPopupInfoProvider,
                        public IHandleBackButton
{
    Q_OBJECT

public:
    // The width of the row captions in the form layout.
    static constexpr int kTabletLeftMargin = 195;
    static constexpr int kPhoneLeftMargin = 145;
    // The height of the drawer that holds the date-time picker.
    static constexpr int kPickerDrawerHeight = 600;

    explicit TTerminDetailFr(QWidget *owner = nullptr);
    ~TTerminDetailFr() override;

    // ITerminDetailScreen
    void Init() override;
    void Init(int nr) override;
    void Init(const std::vector<TPersonalData> &personal, const QVariant &beginn,
              const QVariant &ende) override;
    // Kept for the calendar, which calls it; the screen has no button of its own for a new one.
    void DisableNewButton() override {}
    void SetOnTerminCreated(std::function<void(int terminnr)> handler) override
    {
        fOnTerminCreated = std::move(handler);
    }
    void SetOnEditTermin(std::function<void()> handler) override
    {
        fEditTermin = std::move(handler);
    }
    void SetOnDeleteTermin(std::function<void(int terminnr)> handler) override
    {
        fDeleteTermin = std::move(handler);
    }
    int TerminNr() const { return fNr; }

    // IPopupInfoProvider
    QString GetCaption() override { return QStringLiteral("Bearbeiten"); }
    QString GetBackBtnCaption() override { return QStringLiteral("Abbrechen"); }
    bool ForwardBtnVisible() override { return fMode != TCurrentMode::Normal; }
    void SetUpdateHeaderCallback(TUpdateHeader callback) override
    {
        fPopupNotify = std::move(callback);
    }
    // Back closes an open drawer first; otherwise the popup may close and "Löschen" shows again.
    void PopupBack(bool &handled) override;
    // Forward saves unless a drawer is open; "Löschen" hides.
    void PopupForward(bool &handled) override;
    // The popup's save button.
    void PopupSave();
    QString BackBtnStyle() override { return QString(); }
    // IHandleBackButton: an open drawer closes first, and the screen stays.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // --- Modes and layout ---------------------------------------------------------------------
    TCurrentMode GetCurrentMode() const { return fMode; }
    void SetCurrentMode(TCurrentMode value);
    virtual void ComponentsEditing(bool aenable);
    void RefreshListItems();
    // Shows one list or picker in the side drawer (the place panel when sel is null), with its
    // search button outside Normal.
    void ShowMV(QWidget *sel, QPushButton *sucheBtn = nullptr);
    bool IsDrawerOpen() const;
    bool IsPickerOpen() const;
    // A tap on a row.
    void lbTerminDetailItemClick(TDetailRow *item);

    // --- The fields the detail changes itself --------------------------------------------------
    void AssignCurrentCategory();
    void ortfound(const TFoundData &aData);
    void btnRemoveOrtClick();
    void lblStartClick();
    void lblEndClick();
    void DateTimeChanged();
    void DateTimeChangeCanceled();

    // --- The linked records ---------------------------------------------------------------------
    void AddPersonalToCSPersonal(const TPersonalData &adata);
    void AddKundeToCSKunden(const TKundeData &adata);
    void AddLieferantToCSLieferant(const TLieferantData &adata);
    void AddBelegToCSBelege(const MemTable &aDS, int aNr);
    void AddWerkstattToCSWerkstatt(const QString &aText, int aNr);
    void AppendPersonals(const std::vector<TPersonalData> &apersonals);
    void PersonalFound(const TPersonalData &adata);
    void KundeFound(const TKundeData &adata);
    void LiefFound(const TLieferantData &adata);
    void BelegFound(QObject *sender, int rechnr);
    void WerkstattFound(int aRepNr);
    static bool IsSameIDItem(const TCustomSelFr *acs, int aid);

    void GanzerTagChange();
    void ckbGleitTerminChange();
    void timeGleitTerminDauerChange();
    void cmbErinnerungChange();

    // --- The bottom bar ---------------------------------------------------------------------
    void btnEditClick();
    void btnSaveClick();
    void btnCancelClick();
    void btnDeleteClick();

    // --- Saving ---------------------------------------------------------------------------------
    // Posts the edits, checks them and saves: a new appointment with one call, a changed one
    // with its five link lists and its fields in one batch. Nothing while a save runs.
    void DoApplyClick();
    // The first failing check says what is missing; false then.
    bool Validated();
    bool VonBisValidated();
    // The fields sent: 10 entries, 11 for a floating appointment (the duration after the status).
    std::vector<TTerminFieldValue> GetTerminData() const;
    // The series of the series panel while the series switch is on; none otherwise.
    std::unique_ptr<TerminSerieType> GetTerminSerie() const;
    // Discards the edits and shows the appointment as the server has it; a new appointment that
    // was never saved closes the screen instead.
    void DoCancelClick();
    void DoDelete();
    // Whether a save or a deletion waits for the server; taps on "Speichern" do nothing then.
    bool IsSaving() const;

    // The searches the drawer's buttons open.
    void BPersSucheClick();
    void BKundenSucheClick();
    void btnSearchLiefClick();
    void BBelegeSucheClick();
    void BSearchWerkstattClick();
    void btnSearchOrtClick();

    bool CanLoeschen() const { return fRights.loeschen; }
    bool CanAendern() const { return fRights.aendern; }
    bool CanVerschieben() const { return fRights.verschieben; }
    bool IsAllDay() const;

    MemTable vtData{QStringLiteral("vtData")};
    MemTable vtOriginalData{QStringLiteral("vtOriginalData")};

    // The rows, top to bottom.
    TDetailRow *ListBoxItem1, *ListBoxItem2, *lbTitle, *lbiCat, *lbiOrt, *lbiStart, *lbiende,
            *lbiGanzerTag, *lbiGleittermin, *lbiErinnerung, *lbiTerminserie, *lbiRichInfo,
            *lbiMitarbeiter, *lbiKunden, *lbiLieferanten, *lbiBelege, *lbiServiceAuftraege,
            *lbiStatus, *lbiPriority, *lbiDokumente, *lbNR;
    QWidget *lbTerminDetail;
    QLabel *imgCalendarClock;
    QLineEdit *EBez;
    QCheckBox *swGanzerTag;
    QCheckBox *ckbGleitTermin;
    QTimeEdit *timeGleitTerminDauer;
    QComboBox *cmbErinnerung;
    QPushButton *lblStart;
    QPushButton *lblEnd;
    QPlainTextEdit *Memo1;
    QWidget *pnlBottom;
    QPushButton *btnDelete, *btnEdit, *btnSave, *btnCancel;

    // The side drawer and what it shows.
    TFrameDrawer *MultiView1;
    QWidget *MultiViewContent;
    TCustomSelFr *CSKunden, *CSPersonal, *CSLieferant, *CSWerkstatt, *CSStatus, *CSPriority;
    TCustomSelBelegFr *CSBelege;
    TCalKatSelFr *CalKatSelFr1;
    QPushButton *BKundenSuche, *BBelegeSuche, *btnSearchLief, *BPersSuche, *BSearchWerkstatt;
    QWidget *rctOrtSuche;
    QLineEdit *Edit1;
    QPushButton *btnSearchOrt, *btnRemoveOrt;
    // The series: the switch stays hidden and off, so nothing on the screen asks for a series.
    QCheckBox *swTerminserie;
    TTerminserieFr *fTermserfr;
    // The bottom drawer with the date-time picker.
    TFrameDrawer *FMV;
    TCustomDateTimePickerFr *FCustomDateTimePicker;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildRows();
    void BuildDrawer();
    void FillPriorities();
    void FillErinnerung();
    void DoPreload(std::function<void()> doAfterPreload);
    void CommonInit();
    void LoadData();
    void DataLoaded(TSvcTerminInfoData &data);
    void FillData();
    void FillPersonals(MemTable &ads);
    void FillKunden(MemTable &ads);
    void FillLieferanten(MemTable &ads);
    void FillBelege(MemTable &ads);
    void FillWerkstatt(MemTable &ads);
    void RefreshSummaries();
    void CheckUserRights(int atribut);
    void LoadUserRights();
    void DoModeChanged();
    void SetDefaultStartEnd();
    void RefreshGanzerTagSwitch();
    void RefreshListItemsText();
    void RefreshListItemsStyle();
    void RefreshImages();
    void RefreshDateTimeEditVisible();
    void RefreshTaps();
    void RefreshPopup();
    void ShowDateTimePicker();
    void MoveRowBefore(TDetailRow *row, TDetailRow *before);
    void MoveRowAfter(TDetailRow *row, TDetailRow *after);
    // Puts vtData into edit state (when it is not already) and runs change.
    void VTDataEdit(const std::function<void()> &change);
    void CalKatChange();
    void ProcessInsert();
    void ProcessEdit();
    void SaveFailed(const std::exception &e);
    void StatusSelect();
    void PrioritySelect();
    // Drill-down from a list entry or a row with one entry.
    void PersonalClicked(int nr);
    void KundenClicked(int nr);
    void BelegClicked(int nr);
    void WerkstattClicked(int nr);
    void OpenListOrRecord(TDetailRow *row, TCustomSelFr *list, QPushButton *sucheBtn,
                          const std::function<void(int nr)> &open);
    bool RecordOpens(TDetailRow *row) const;
    QString SearchTarget(const QPushButton *button) const;
    static bool StaffRecordGranted();
    double BeginCalc() const;
    double EndeCalc() const;
    QVariant Value(const char *field) const;

    TCurrentMode fMode = TCurrentMode::Normal;
    bool FModeInitialized = false;
    bool FIsInitiating = false;
    bool FIsEditingStart = false;
    int fNr = 0;
    QVariant FStart, FEnd;
    int FLeftMargin = kPhoneLeftMargin;
    TerminDetailRules::TRights fRights;
    // The number of the newest TerminInfo load; older answers are dropped.
    int fLoadGeneration = 0;
    QVBoxLayout *frows = nullptr;
    bool frefreshingImages = false;
    IPopupInfoProvider::TUpdateHeader fPopupNotify;
    std::function<void(int)> fOnTerminCreated;
    std::function<void()> fEditTermin;
    std::function<void(int)> fDeleteTermin;
    // A new appointment waits for its number; a second tap must not make a second one.
    bool fInserting = false;
    // The edit batch in flight; its works note on their worker threads when they end or fail.
    struct TEditBatch;
    std::shared_ptr<TEditBatch> fEditBatch;
    // "Löschen" was confirmed: the caller deletes once.
    bool fDeleting = false;
};
