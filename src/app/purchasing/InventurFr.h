#pragma once

#include "doors/purchasing/PurchasingDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QPointer>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class MemTable;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

// Creates a scan list by name. It only sends the name; what follows (reloading, counting at
// once) is the opener's, told through fOnNewScanlisteCreated. Both buttons stay off while the
// list is being created, so a second tap cannot create a second list.
class TNewScanlistFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNewScanlisteCreatedEvent
            = std::function<void(int scanlistnr, const QString &name, bool shouldbeginscan)>;

    explicit TNewScanlistFr(QWidget *owner = nullptr);

    // The focus into the name.
    void Init();
    QString FrameCaption() override { return QStringLiteral("Neue Scanliste"); }

    void btnNewClick();
    void btnNewScanClick();
    void CreateScanlistAndDoScan(const QString &name, bool shouldDoScan);

    TNewScanlisteCreatedEvent fOnNewScanlisteCreated;

    QLineEdit *Edit1;
    QPushButton *btnNew;
    QPushButton *btnNewScan;

private:
    void SetWorking(bool working);
};

// The store's stock-taking: the open scan lists, or a shelf chosen by group and number with its
// three counts. The counting itself happens in the scan-list screen (kInventurDetailScreen),
// which reports back through InventurIsClosing; closing a list on the server is done here. The
// screen holds only the current shelf's record (vtTemp); everything else lives on the server.
// GUI thread only.
class TInventurFr : public TVelkoraFr, public IInitScreen, public IHasPlusButton
{
    Q_OBJECT

public:
    // The hidden tabs; only the screen's own controls change them.
    enum TTab { tiMain, tiGruppen, tiScanRegal, tiErsteZweite };

    explicit TInventurFr(QWidget *owner = nullptr);
    ~TInventurFr() override;

    // IInitScreen: loads the open scan lists (creation does so too).
    void Init() override;
    // IHasPlusButton: a new scan list.
    void PlusClicked() override { InsertScanlisteClick(); }
    QString FrameCaption() override { return QStringLiteral("Inventur"); }
    void OnShownFrame() override;
    void OnHideFrame() override;

    TTab Tab() const;
    const QVariant &ScanlistNr() const { return fscanlistnr; }
    const QVariant &Zaehlung() const { return fzaehlung; }
    int GroupNr() const { return fGroupNr; }
    const MemTable &Temp() const { return *vtTemp; }
    // The detail text of count 1 to 3 in the count list.
    QString CountDetail(int zaehlung) const;
    // The scan-list screen this one opened and has not closed yet; null otherwise.
    TServicesFr *DetailScreen() const { return fdetail; }
    TNewScanlistFr *NewScanlistScreen() const { return fnew; }

    // What the user taps.
    void LBScansItemClick(int row);
    void OnButtonCloseClick(int scanlistenr);
    void RGoToRegalClick();
    void ItemClick(int row);
    void lbscanlisteclick(int zaehlung);
    void InsertScanlisteClick();
    void MengeRequired();
    // The scan-list screen's close event: null for its back button, else "Fertig" or "Nächstes
    // Regal".
    void InventurIsClosing(QObject *Sender);

    // The first count's name as the stock-taking has always shown it in its messages.
    static QString ZaehlungFieldBez(int aZaehlung);

    QStackedWidget *tcMain;
    QListWidget *LBScans;
    QPushButton *RGoToRegal;
    QListWidget *lbGroups;
    QLineEdit *ERegal;
    QListWidget *lbScanliste;
    std::unique_ptr<QListWidgetItem> flbiMengeRequired;

private:
    void ShowTab(TTab tab);
    void ResetSettings();
    void OpenScanlist();
    void ERegalEntered();
    void RegalInserted(int regalnr);
    void RefreshScanListeState();
    void Gotodetail();
    // Opens the scan-list screen for fscanlistnr through the registry, with its class's access
    // check: both the list and the shelf path come here.
    void OpenDetail();
    void OnNewScanlisteCreated(int scanlistnr, const QString &name, bool shouldDoScan);
    void CloseDetail();
    void FocusRegalLater();
    void ToggleOption(QListWidgetItem *item);

    QVariant fscanlistnr;
    QVariant fzaehlung;
    int fGroupNr = 0;
    int fClosingID = 0;
    std::unique_ptr<MemTable> vtTemp;
    std::array<QLabel *, 3> fcountDetails{};
    QPointer<TServicesFr> fdetail;
    QPointer<TNewScanlistFr> fnew;
    QMetaObject::Connection foptionsConnection;
    // Only the newest load of the open lists and of the groups fills its list.
    int fListSeq = 0;
    int fGroupSeq = 0;
    // A scan list is being closed on the server; a second close waits for the answer.
    bool fclosingList = false;
};
