#pragma once

#include "doors/purchasing/PurchasingDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QWidget;
class TArtikelSearchBoxFr;
class TCustomSelFr;
class TFrameDrawer;
class TMListView;
class TPreisCheckEditValueFr;
class TPreisCheckMassenValueFr;
class TPreisCheckSettingsDM;

// The price check: a member of staff scans article after article along the shelves; each comes
// to the top of an in-memory list (vtArtikel) with its current price, margin, stock, label, NOS
// flag and dates, shown in a detail and a compact list that always hold the table's rows in
// table order. From the list the user corrects prices, labels, NOS, discontinuation and shelves,
// prints labels and saves the list as a label list on the server.
//
// Every write-back and every completion finds its row again by article number: a completion
// that arrives after the user moved on never writes into the row that happens to be current.
// Each load carries the counts it was started with. Shelves and bulk values are applied once per
// inserted row, never from drawing or rebuilding the items. GUI thread only.
class TPreisCheckFr : public TVelkoraFr,
                      public IPreisCheckScreen,
                      public ISecrets,
                      public IHandleBackButton
{
    Q_OBJECT

public:
    static constexpr int kDetailItemHeight = 180;
    static constexpr int kDetailItemHeightNarrow = 220; // two lines more on a phone
    static constexpr int kKompaktItemHeight = 120;
    static constexpr auto kAbbrechen = "Wollen Sie wirklich abbrechen?";
    static constexpr auto kKeineBerechtigung = "Keine Berechtigung für Preisänderung";
    static constexpr auto kNichtAusgewaehlt = "Bitte wählen Sie zuerst einen Artikel aus!";
    static constexpr auto kWertFalsch = "Neuer Wert ist nicht korrekt.";
    static constexpr auto kPrintQuestion
            = "Wollen Sie die Etiketten aller Artikel drucken? Bitte klicken Sie 'Nein', um nur "
              "das Etikett des ausgewählten Artikels zu drucken.";

    explicit TPreisCheckFr(QWidget *owner = nullptr);
    ~TPreisCheckFr() override;

    // IPreisCheckScreen: the menu's start, and the start with the articles of a selection.
    void Init() override;
    void InitArtikel(const QList<int> &artnrs) override;
    // ISecrets: margins and purchase price shown or hidden.
    void ToggleSecrets(bool visible) override;
    // IHandleBackButton: a non-empty list asks first.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    void OnShownFrame() override;
    void OnHideFrame() override;

    // --- The list ---------------------------------------------------------------------------
    void ArtikelSearched(const QString &searchtext, const QString &kriterium);
    void ArtikelSelected(int artnr);
    void MultiArtikelSelected(const QList<int> &artnrs);
    // Loads the articles; the counts (one per article, in order) go with this load only.
    void LoadArtikelData(const QList<int> &artnrs);
    bool IsArtikelAdded(int artnr);
    void ItemTapped(TMListView *list, int index, bool rightHalf);
    void ChangeItemMenge(int delta);
    void DeleteItem(int index);
    bool IsArtikelSelected();
    void LoadInfoPanel();
    void ShowPage(int index);
    void SumClick();
    void InfoClick();
    void OpenPreislisten();
    void PreislisteSelected(int listennr);
    void ArtikelClick();
    void ArtikelOptionsClick();
    void BestandKorrekturClick();

    // --- Write-back, labels and saving --------------------------------------------------------
    void EditArtikelData();
    // The editor's result for article artnr (the row current when the editor opened).
    void MultipleValueChanged(int artnr, const QString &AText1, const QString &AText2,
                              bool AAuslaufChecked, bool ANOSChecked, bool APrintChecked,
                              const QVariant &AEtikett, const QVariant &AEtikettName,
                              const QVariant &APreislisteNr);
    void OnlyBruttoChanged(int artnr, double ABrutto);
    void RegaleChanged(int artnr, const MemTable &ads);
    void BruttoChanged(int artnr, const QVariant &ABrutto);
    void BestandKorrekturSaved(int artnr, double AKorrMenge);
    void UpdateArtikelData(int artnr);
    void MassenClick();
    void MassenValueChanged(TPreisCheckMassenValueFr *editor);
    void NormalClick();
    bool IsMassenValueSet() const;
    void PrintClick();
    void PrintOne();
    void PrintAll();
    void PrintEtikett(int artnr, int menge);
    void SaveClick();

    TPreisCheckSettingsDM &Settings();
    // The deviating price list this session loads from: the stored one, or 0 while the signed-in
    // user lacks its right.
    int StandardPreisliste();
    bool IsSumMode();
    int CurrentArtNr() const { return FCurrentArtNr; }
    // The row of artnr becomes current; false when it is no longer listed.
    bool LocateArtikel(int artnr);
    QString SearchStyle() const;
    QString RegalText(int artnr) const { return FRegalText.value(artnr); }

    MemTable vtArtikel{QStringLiteral("vtArtikel")};

    // The form.
    TArtikelSearchBoxFr *ArtikelSearchBoxFr1 = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnSettings = nullptr;
    QWidget *pnlArtInfo = nullptr;
    QLabel *finfoValues[12] = {};
    QStackedWidget *TabControl1 = nullptr;
    TMListView *lvArtikel = nullptr;
    TMListView *lvArtikelKompakt = nullptr;
    QWidget *rctChangeMenge = nullptr;
    QPushButton *rctIncMenge = nullptr;
    QPushButton *rctDecMenge = nullptr;
    QWidget *pnlMenu = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnArtikel = nullptr;
    QPushButton *btnArtikelOptions = nullptr;
    QPushButton *btnBestandKorrektur = nullptr;
    QPushButton *btnPrintEtikett = nullptr;
    TFrameDrawer *MultiView1 = nullptr;
    QPushButton *rctNormal = nullptr;
    QPushButton *rctMassen = nullptr;
    QPushButton *rctInfo = nullptr;
    QPushButton *rctKompakt = nullptr;
    QPushButton *rctDetail = nullptr;
    QPushButton *rctSum = nullptr;
    TFrameDrawer *FMVPreislisten = nullptr;
    TCustomSelFr *FPreislistenFr = nullptr;
    std::unique_ptr<QListWidgetItem> FlbiDefaultPreisliste;

    // State (see the class comment).
    int FCurrentArtNr = 0;
    int FLastSelectedIndex = -1;
    std::vector<int> FScanMenge;
    bool FIsSameArtikelAdded = false;
    bool FShowDBRoh = false;
    QVariant FNewEtikett;
    bool FShouldPrintEtikett = false;
    QVariant FMassenEtikett;
    QVariant FMassenEtikettName;
    QVariant FMassenRegalNr;
    QVariant FMassenNOS;
    int FScanlistNr = 0;
    bool fsaving = false;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildLayout();
    QWidget *BuildSideMenu();
    void DefineTable();
    void LayoutItems();
    void SetSearchStyle(const QString &style);
    void ResetSearch(const QString &style);
    void OpenArtikelSuche(const QString &text);
    void ParseArtikelData(MemTable &rows, const std::vector<int> &counts);
    void CopyArtikelData(MemTable &ads, double ANewScanMenge);
    void RebuildLists();
    void RebuildDetailList();
    void AddItemDetail(int index);
    void AddItemKompakt(int index);
    void FillDetailItem(int index);
    void FillKompaktItem(int index);
    int ItemOf(TMListView *list, int artnr) const;
    void RefreshItems(int artnr);
    void SetRegalText(int artnr, const QString &text);
    void NewRowLoaded(int artnr);
    void ResetMassenValues();
    void MarkMassen(bool on);
    void SaveEtikettInServer(int artnr, const QVariant &etikett, bool print);
    void SaveNOSInServer(int artnr, bool nos);
    void SaveAuslaufDatumInServer(int artnr, bool hasDate);
    void SavePreisInServer(int artnr, const QVariant &APreislisteNr, double ABrutto,
                           const QVariant &etikett, bool print);
    // Runs granted when the user may change prices of the default price list; otherwise says so
    // and runs refused (when given).
    void WithPreisRight(std::function<void()> granted, std::function<void()> refused = {});
    void ApplyBrutto(double ABrutto);
    void SaveEnded();
    void ClearList();
    void OptionClicked(QListWidgetItem *item);
    void ShowCountButtons(TMListView *list, int index);

    std::unique_ptr<TPreisCheckSettingsDM> fownSettings; // only while the start-up made none
    QHash<int, QString> FRegalText; // the shelf line of each listed article, once loaded
    QHash<int, QString> fPreislistenNamen;
    bool fPreislisteRefused = false;
    QMetaObject::Connection foptionsConnection;
    QPointer<TPreisCheckMassenValueFr> fmassenEditor;
};
