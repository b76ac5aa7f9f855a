#pragma once

#include "doors/workshop/WorkshopDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class TCustomSelFr;
class TMListView;

// The card of one repair order: customer, delivery address, device, intake, fault, status,
// protocol, purchase data and the order's documents, in collapsible groups on the main tab; the
// other tabs hold the pick lists and lists the card opens from its rows. An order is loaded by
// its number; the documents follow it.
class TWerkstattDetailFr : public TCRUDFr, public IWerkstattDetailScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TWerkstattDetailFr(QWidget *owner = nullptr);
    ~TWerkstattDetailFr() override;

    // IWerkstattDetailScreen
    void Init(int ARepNr) override;
    void Init() override;
    void PrintPDF(int subtype, std::function<void()> afterAction) override;
    void PrintEtikett() override;
    // IHandleBackButton: the tabs step back to the main tab before the card closes.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // Loads the order shown again, then its documents.
    void LoadData();
    void RefreshBelege();

    // The row of the main list by its name ("lbiName", ...), null for none.
    QListWidgetItem *Row(const QString &name) const;
    // The shown detail of a row.
    QString RowDetail(const QString &name) const;
    bool RowVisible(const QString &name) const;
    // A tap on a row or header of the main list.
    void RowTapped(QListWidgetItem *item);
    QString HeaderText() const;

    MemTable vtData{QStringLiteral("vtData")};
    QLabel *lblRepNr;
    QPushButton *btnKundenDetail;
    QPushButton *btnLAKundenDetail;
    QPushButton *btnKundenAnsprech;
    QTabWidget *tcMain;
    QWidget *tiMain;
    QListWidget *ListBox1;
    QWidget *tiGeraete;
    QTabWidget *tcGeraeteInner;
    QWidget *tiGeraeteSub1;
    QWidget *tiGeraeteSub2;
    TMListView *lvAuftragTypen;
    TMListView *lvGeraete;
    QWidget *tiZubehor;
    TMListView *lvZubehor;
    QWidget *tiRepart;
    QListWidget *liRepart;
    QWidget *tiFabrikat;
    TMListView *lvFabrikat;
    QWidget *tiBeleg;
    TCustomSelFr *CSBelege;
    QPushButton *btnBelegHinzu;
    QWidget *tiAnsprech;
    TMListView *lvAnsprech;
    QWidget *tiTermin;
    TMListView *lvTermin;
    QPushButton *btnNeuerTermin;
    QWidget *tiStatus;
    TMListView *lvStatus;
    QWidget *tiServicePlatform;

protected:
    MemTable *GetDataDataset() override { return &vtData; }
    void DoModeChanged() override;

private:
    void BuildFields();
    void BuildList();
    void BuildTabs();
    void ShowRecord();
    void ToggleGroup(QListWidgetItem *header);
    QVariant Value(const char *field) const;

    int FRepNr = 0;
    QHash<QString, QListWidgetItem *> frows;
    // The rows of each group header, in order.
    QHash<QListWidgetItem *, QList<QListWidgetItem *>> fgroups;
};
