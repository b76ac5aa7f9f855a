#pragma once

#include "doors/workshop/WorkshopDoor.h"
#include "gui/blocks/search/SucheFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class QListWidget;
class QListWidgetItem;
class QPropertyAnimation;
class QPushButton;
class TCustomSelFr;
class TMListView;

// The workshop's entry screen: repair orders found by a criterion and a text, page by page, as a
// table or as cards; a filter by order type, action tiles, the running working times in the side
// options and, on the special button, the map of the technicians' positions. A tapped order
// opens its card, or, as a picker (OnItemSelected set), is handed to the opener.
class TWerkstattSucheFr : public TSucheFr,
                          public ISearchScreen,
                          public IWerkstattPicker,
                          public IHasPlusButton,
                          public ISpecialButton
{
    Q_OBJECT

public:
    explicit TWerkstattSucheFr(QWidget *owner = nullptr);
    ~TWerkstattSucheFr() override;

    // ISearchScreen
    void InitSearch(const QString &text, bool openDetailAfterSearch) override;
    // IWerkstattPicker
    void SetOnItemSelected(TOnItemSelected handler) override
    {
        fOnItemSelected = std::move(handler);
    }

    void Init(const QString &ASearchText) override;
    void StartSearch() override;
    QString FrameCaption() override;
    void OnShownFrame() override;
    void OnHideFrame() override;
    void PlusClicked() override;
    void SpecButtClicked(QAbstractButton *Button) override;
    void InitSpecButt(QAbstractButton *Button) override;

    // The current row's order number as text; false without a current row.
    bool TryGetSelectedItemData(QString &AText) const;
    // Opens row (from 1) as a tap on it does; 0 and rows beyond the table do nothing.
    void RepItemClicked(int row);
    // "Meine": the user's own orders.
    void btnMeineClick();
    // The order-type popover: loads the types once, then shows them.
    void btnRepArtenClick();
    // OK in the popover.
    void RepArtSelected();
    void btnSwitchDetailOptionsClick();
    void btnTabelleClick();
    void lvSearchButtonsItemClick(const QString &text);
    // The side option "Akt. Zeiten".
    void AktuelleZeitenClick();
    // A code the camera found: searched as typed.
    void BarcodeFound(const QString &code);
    // Sorts the loaded rows by the column's field, without asking the server.
    void SortByColumn(int column);

    const QList<int> &RepArtFilter() const { return FRepArtFilter; }
    bool IsSearchingMine() const { return fIsSearchingMine; }
    QListWidgetItem *AktuelleItem() const { return fLbiAktuelle.get(); }

    QPushButton *btnMeine;
    QWidget *Liste;
    TMListView *lvData;
    QWidget *pnlBottom;
    QPushButton *btnSwitchDetailOptions;
    QPushButton *btnRepArten;
    QPushButton *btnTabelle;
    QWidget *rctSearchButtons;
    QListWidget *lvSearchButtons;
    QWidget *mvRepArt;
    TCustomSelFr *FRepArtSel;

protected:
    void InitLayout() override;
    void KriteriaLoaded() override;
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    TPageDemand ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                  int APage) override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;
    void DoAfterResultSet() override;
    void ProcessVoiceInput(const QString &voicestr) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTiles();
    void FillList();
    void LayoutList();
    void ShowRepArtPopover();
    void PlaceRepArtPopover();
    void SetTilePanelHeight(int from, int to);
    void OpenMap();

    TOnItemSelected fOnItemSelected;
    bool fIsSearchingMine = false;
    QList<int> FRepArtFilter;
    // What the running search asks for on every one of its pages.
    bool fSearchMine = false;
    QList<int> fSearchRepArt;
    bool fRepArtLoading = false;
    int fListWidth = -1;
    std::unique_ptr<QListWidgetItem> fLbiAktuelle;
    QMetaObject::Connection foptionsConnection;
    QPropertyAnimation *fPanelAnimation = nullptr;
};
