#pragma once

#include "app/appointments/ZeitItem.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <map>

class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;
class TArtikelListenFr;
class TZOQFGrid;

// A running booking as the list shows it: its number and its start (day number).
struct TSummaryItemData
{
    int nr = 0;
    double Start = 0;
};

// The working time of one repair order: technicians start running bookings for themselves or
// several staff with a mode and an activity, stop them, or book minutes after the fact; the
// running bookings show their elapsed time, the history all bookings with a total. A sales
// document for the order (an order or a delivery note) is written in the embedded editor, with
// the watch lists at the right.
class TArbeitszeitFr : public TVelkoraFr,
                       public IArbeitszeitFrame,
                       public IRepairArbeitszeitScreen,
                       public IRepairOrderWorkingTime,
                       public IInvoiceDetailOwner,
                       public IHandleBackButton
{
    Q_OBJECT

public:
    using TClock = std::function<double()>;

    explicit TArbeitszeitFr(QWidget *owner = nullptr);

    // IRepairArbeitszeitScreen and the workshop's door
    void Init(int arepnr, int akundnr, int aterminnr) override;
    void SetOnBack(std::function<void()> handler) override { FOnBack = std::move(handler); }
    // IArbeitszeitFrame
    bool GetExistsArbZeitItem() override;
    void SetOnMerkListArtikelSelected(TArtikelSelected handler) override;
    // IInvoiceDetailOwner
    bool ExistsArbZeitItem() const override;
    void SetOnMerklistArtikelSelected(std::function<void(int artnr)> hook) override;
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QWidget *GetRightViewFrame() override;
    QString FrameCaption() override;

    // The clock of the elapsed times (day numbers); tests set their own.
    void SetClock(TClock clock) { fNow = std::move(clock); }
    // One tick of the elapsed times, as the timer gives every second.
    void Timer1Timer();
    bool TimerActive() const;
    const TZeitItem &NewItemData() const { return FNewItemData; }
    // The staff search's pick, as the add button hands it over.
    void PersonalSelected(int vnr, const QString &name);

    QStackedWidget *TabControl1;
    QWidget *tiMain;
    QWidget *tiHistory;
    QWidget *tiNew;
    QListWidget *lbMain;
    QWidget *rectBeleg;
    QPushButton *rectBelegList;
    QPushButton *rectNewAuftrag;
    QPushButton *rectNewLieferschein;
    QFrame *mvBelege;
    QListWidget *CSBelege;
    TZOQFGrid *ZOQFGrid1;
    QPushButton *btnCancel;
    QPushButton *btnOk;
    QLabel *lblMitarb;
    QPushButton *btnAddMitarb;
    QPushButton *btnDelMitarb;
    QLabel *lblModus;
    QLabel *lblTaetigkeit;
    QWidget *rowZeitInMin;
    QDoubleSpinBox *NumZeitInMin;
    QLineEdit *EInfo;
    QWidget *glModus;
    QWidget *glTaetigkeit;
    QWidget *rectZeitButtons;
    QPushButton *btnAktuell;
    QPushButton *btnHistorie;
    QPushButton *btnStart;
    QPushButton *btnNachtrag;
    QPushButton *btnCollapse;
    QWidget *rectOnlyTop;
    QPushButton *btnExpand;
    QTimer *Timer1;
    MemTable vtHistory;

private:
    QWidget *BuildMain();
    QWidget *BuildNew();
    QPushButton *Button(QWidget *parent, const QString &text, const char *name);
    void LoadTaetigkeiten();
    void LoadTerminPersonal();
    void LoadBelege();
    void RefreshTasks();
    void RefreshHistory();
    void ItemClick(int index);
    void ShowNew(bool nachtrag);
    void SetupNewItemFormular();
    void ModusSelected(QPushButton *button);
    void TaetigkeitSelected(QPushButton *button);
    void ShowMitarb();
    void btnAddMitarbClick();
    void btnOkClick();
    void BelegSelected(int rechnr);
    void rectNewAuftragClick(int typ);
    bool InitBelegFr();
    void BelegCreated(int anr);
    void DoFakturieren(int anr, TVerkaufTyp atyp);
    void EnableMerkliste(bool enabled);
    TArtikelListenFr *GetMerkliste();

    int frepnr = 0;
    int FKundNr = 0;
    int FTerminNr = 0;
    bool FExistRunningTask = false;
    // An OK whose call runs: a second tap must not book twice.
    bool fSending = false;
    // Bookings whose stop is under way.
    QSet<int> fStopping;
    std::map<int, TSummaryItemData> FItemData;
    TZeitItem FNewItemData;
    QList<QPushButton *> fModusButtons;
    QList<QPushButton *> fTaetigkeitButtons;
    IInvoiceDetail *FBelegFr = nullptr; // owned by rectBeleg's child frame
    TArtikelListenFr *FMerkListenFr = nullptr;
    std::function<void()> FOnBack;
    TArtikelSelected FOnMerlistArtikelSelected;
    TClock fNow;
};
