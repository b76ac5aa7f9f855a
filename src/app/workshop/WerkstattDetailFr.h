#pragma once

#include "doors/workshop/WorkshopDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"
#include "shared/BaseTypes.h"

#include <QHash>
#include <QList>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TCustomSelFr;
class TMListView;
class TServicePlatormFr;

// The card of one repair order: customer, delivery address, device, intake, fault, status,
// protocol, purchase data and the order's documents, in collapsible groups on the main tab; the
// other tabs hold the pick lists and lists the card opens from its rows. An order is loaded by
// its number; the documents follow it.
class TWerkstattDetailFr : public TCRUDFr, public IWerkstattDetailScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    // Marks the rows that hold an edit or a button: they are a finger's height plus room.
    static constexpr int kEditRowRole = Qt::UserRole + 14;

    explicit TWerkstattDetailFr(QWidget *owner = nullptr);
    ~TWerkstattDetailFr() override;

    // IWerkstattDetailScreen
    void Init(int ARepNr) override;
    void Init() override;
    void PrintPDF(int subtype, std::function<void()> afterAction) override;
    void PrintEtikett() override;
    void SetOnLoaded(std::function<void()> handler) override { fonLoaded = std::move(handler); }
    // The PDF print; after receives the written file, else the file opens in the viewer.
    void PrintPDFFile(int subtype, std::function<void(const QString &file)> after);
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

    // Editing: the search button of a row ("lbiKundNr", ...) and its typed edit, null for none.
    QPushButton *SearchButton(const QString &name) const;
    QLineEdit *RowEdit(const QString &name) const;
    QTextEdit *RowMemo(const QString &name) const;
    // Whether a save or a deletion waits for the server's answer.
    bool IsSaving() const { return fSaving; }
    bool IsStatusChanged() const { return FIsStatusChanged; }
    // A tap on an item of a pick list (the lists of the tabs), by index.
    void PickListTapped(TMListView *list, int index);
    void RepartTapped(QListWidgetItem *item);
    void FilterFabrikat(const QString &text);

    // The options panel and its two lists, the print menu; a tap on an entry by its caption.
    void SwitchOptions();
    bool OptionsOpen() const;
    void OptionTapped(const QString &caption);
    void PrintTapped(int tag);
    void ShowOptionTab(bool beleg);
    // The appointments of the order; a tap at x on the item (right third: the calendar).
    void LoadTermin();
    void TerminTapped(int index, int x);
    void DeleteTermin(int index);
    void NewTermin();
    const QHash<int, QList<int>> &PersonalList() const { return FPersonalList; }
    // Documents: the type picker's popover and a chosen type.
    void ShowBelegartPopover();
    void BelegartChosen(int typ, const QString &caption);
    void BelegCreated(int rechnr);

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
    TServicePlatormFr *ServicePlatormFr1 = nullptr;
    QLineEdit *edFabrikatSuche = nullptr;
    // The bottom bar with its buttons, the options panel and the print menu.
    QWidget *PnlSummary = nullptr;
    QWidget *rctButtons = nullptr;
    QWidget *rctOptions = nullptr;
    QWidget *rctOptionsDetail = nullptr;
    QPushButton *btnSwitchDetailOptions = nullptr;
    QTabWidget *tcOptions = nullptr;
    QListWidget *lvOptionBeleg = nullptr;
    QListWidget *lvOptionOrganisation = nullptr;
    QWidget *mvPrint = nullptr;
    QListWidget *ListView1 = nullptr;
    QWidget *mvBelegart = nullptr;

protected:
    MemTable *GetDataDataset() override { return &vtData; }
    void DoModeChanged() override;
    void DoApplyClick() override;
    void DoCancelClick() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildFields();
    void BuildList();
    void BuildTabs();
    void ShowRecord();
    void ToggleGroup(QListWidgetItem *header);
    QVariant Value(const char *field) const;
    void SetField(const char *field, const QVariant &value);

    // Editing (WerkstattDetailEdit.cpp).
    void BuildEditors();
    void ShowEditors(bool editing);
    void RefreshEditors();
    void SearchClicked(const QString &name);
    void TabChanged();
    void SlideTo(QWidget *tab);
    void OpenGeraete();
    void FillList(TMListView *list, MemTable *rows, const char *textField,
                  const std::vector<std::pair<const char *, const char *>> &data);
    bool Validated();
    void ProcessInsert();
    void ProcessEdit();
    void CustomerChosen(const TKundeData &kunde);

    // Actions (WerkstattDetailActions.cpp).
    void BuildActions();
    void LayOutBarButtons();
    void PlacePrintMenu();
    void PlaceBelegartPopover();
    void FillOptions();
    void DeleteOrder();
    void SendEmail();
    void Signature();
    void Route();
    void OpenKundenDetail(int kundnr, int tab, int ansprechnr);
    void OpenCalendar(double date, const std::vector<int> &personal, bool withStaff);
    void OpenServicePlatform();
    template<class I>
    I *OpenScreen(const QString &className);

    int FRepNr = 0;
    std::function<void()> fonLoaded; // until the order first arrived (see SetOnLoaded)
    // Runs and forgets the handler given to SetOnLoaded.
    void NotifyLoaded();
    bool FIsStatusChanged = false;
    bool fSaving = false;
    bool fDeleting = false;
    int fTerminSeq = 0;
    QHash<int, QList<int>> FPersonalList;
    QHash<QString, QPushButton *> fsearch;
    QHash<QString, QLineEdit *> fedits;
    QHash<QString, QTextEdit *> fmemos;
    QHash<QString, QWidget *> feditRows;
    QList<QPushButton *> fbarButtons;
    int fbarColumns = 0;
    QHash<QString, QListWidgetItem *> frows;
    // The rows of each group header, in order.
    QHash<QListWidgetItem *, QList<QListWidgetItem *>> fgroups;
};
