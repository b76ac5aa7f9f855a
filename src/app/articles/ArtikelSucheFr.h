#pragma once

#include "app/articles/ArtikelSucheRequest.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/articles/ArtikelPicker.h"
#include "doors/articles/ArtikelSucheEntry.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/search/FeatSuchInterfaces.h"
#include "gui/blocks/search/SucheFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/AuswertungDSShared.h"

#include <QHash>
#include <QList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class IArtikelCard;
class TImageGalleryArtikelFr;
class TMListView;
class IArtikelSucheOptions;
class QListWidgetItem;
class QToolButton;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TArtikelSelectionFr;
class TCustomSelFr;
class TFeatSuchListFr;
class TFeatSuchTopFr;
class TFeatWrapList;
class TFeatureSearchCommandWrapper;
class TGruppenCheckFr;
struct TVelkoraGroup;
struct TFeatureResult;
class TMainOptionsFr;

// The article search: the "Artikel" screen of the main menu and the article picker of the other
// areas (IArtikelPicker). It keeps the search state (filters, extra columns, sort), composes each
// page's request on the GUI thread from a copy of that state, shows the rows in the result grid
// and hands a tapped article to the opener or opens the article card.
//
// One class, several files, each with one concern, so that the result views, the group searches,
// the feature mode and the toolbar attach without editing the others:
//   ArtikelSucheFr.cpp        construction, Init/InitWith, the page hand-off (DoAfterResultSet)
//   ArtikelSucheRequests.cpp  request composition, sort keys, the options intake
//   ArtikelSucheGrid.cpp      the grid's columns, view modes, extra column and cell colours
//   ArtikelSuchePicker.cpp    the picker contract: taps, multi-selection, card, back button
//   ArtikelSucheViews.cpp     hooks of the other result views (overview, list, gallery)
//   ArtikelSucheGroups.cpp    the searches by product group and ranking, and the group browser
//   ArtikelSucheFeature.cpp   hooks of the feature-search mode and the additional fields
//   ArtikelSucheChrome.cpp    hooks of the toolbar and the search-button panel
//   ArtikelSucheOptions.cpp   the options drawer
class TArtikelSucheFr : public TSucheFr,
                        public ISearchScreen,
                        public IArtikelPicker,
                        public IArtikelSucheEntry,
                        public IHandleBackButton,
                        public ISecrets,
                        public IDisableCover,
                        public IFeatureSucheList
{
    Q_OBJECT

public:
    // Rows per page of every article search request.
    static constexpr int kPageLength = 200;

    explicit TArtikelSucheFr(QWidget *owner = nullptr);
    ~TArtikelSucheFr() override;

    // --- ISearchScreen (main menu, main frame) ------------------------------------------------
    void InitSearch(const QString &text, bool openDetailAfterSearch) override;

    // --- IArtikelPicker -----------------------------------------------------------------------
    void SetOnArtikelSelected(TArtikelSelectedEvent handler) override
    {
        fOnArtikelSelected = std::move(handler);
    }
    void SetOnMultiArtikelSelected(TMultiArtikelSelectedEvent handler) override
    {
        fOnMultiArtikelSelected = std::move(handler);
    }
    void SetOnBackButtonClicked(TBackButtonClickedEvent handler) override
    {
        FOnBackButtonClicked = std::move(handler);
    }
    void SetDetailOnSelect(bool value) override { fDetailOnSelect = value; }
    bool DetailOnSelect() const override { return fDetailOnSelect; }
    void SetDoEANTransformations(bool value) override { fDoEANTransformations = value; }
    bool DoEANTransformations() const override { return fDoEANTransformations; }
    void Init(const QString &ASearchText) override;
    void InitWith(const std::vector<TArtikelRating> &AArtNrs, bool ShowKaufberaterRating) override;
    bool TryGetItemData(TArtikelItemData &data) override;
    bool IsVerkaufsperre(const QList<int> &AArtNrs) override;
    QString LastInput() const override { return FSearchText; }
    void ClearText() override;
    TServicesFr *Screen() override { return this; }

    // --- Searching ----------------------------------------------------------------------------
    void StartSearch() override;
    // A scanner types into the edit and ends each code with Enter: the edit keeps the focus with
    // its text selected, so the next code replaces the last one instead of joining it.
    void editSearchKeyUp(int key) override;
    // Resets the filters, puts the text into the edit and searches.
    void SearchArtikel(const QString &searchtext, const QString &kriterium);
    // The card's search box: closes the card (the current screen) and searches.
    void ArtikelSearched(const QString &searchtext, const QString &kriterium);
    // Empties the filters and extra columns that a new text search must not inherit.
    void ResetSearchPars();
    // The options drawer's "apply": takes sort, filters and rank columns over and searches.
    void SucheOptionsSet(const TArtikelOrderBy &ASort, const TSearchArtikelSpecialFields &APars,
                         const TArtikelAdditFields &AAddFields);
    void ProcessSucheOptions(const TArtikelOrderBy &ASort, const TSearchArtikelSpecialFields &APars,
                             const TArtikelAdditFields &AAddFields);
    // The option tiles of the group browser: replaces the filters and searches.
    void OnSucheOptionsSelected(const TSearchArtikelSpecialFields &pars,
                                const TArtikelAdditFields &addfields,
                                const TArtikelOrderBy &sortkey);
    // The group browser's sort tile: takes the options over without searching.
    void FilterSorted(const TSearchArtikelSpecialFields &pars, const TArtikelAdditFields &addfields,
                      const TArtikelOrderBy &sortkey);

    // The request state (read by tests and by the other files of this class).
    const TSearchArtikelSpecialFields &Pars() const { return *fPars; }
    const TArtikelAdditFields &AddFields() const { return *fAddFields; }
    const TArtikelOrderBy &SortKey() const { return *fsortkey; }

    // --- Groups and rankings (ArtikelSucheGroups.cpp) ------------------------------------------
    // Opens the group browser on this path, whatever path is saved (analyses, beacon browser).
    void InitBaumSuche(const TGroupID &groups) override;
    // Opens the group browser on the caller's path, else on the saved one.
    void OpenBaumSuche();
    void btnArtBaumClick();
    // The card's events: the browser, all of a group, a group sorted by a field, a group's top
    // sellers by a ranking, a group's price bands.
    void BaumSucheClicked();
    void ShowArtikelWG(int groupnr, const QString &groupname, const QString &sort);
    void ShowSortedWGArtikel(int groupnr, const QString &groupname, TArtikelOrderByField sort);
    void ShowGruppenArtikel(int groupnr, const QString &groupname, int statgroup,
                            TRangUmsatzTyp sort);
    void ShowPreisgruppen(int groupnr, const QString &groupname);
    void SearchTopArtikel(int groupnr, int statgroup, TRangUmsatzTyp sort);
    // Filter, rank column and rank sort of a statistics group (-1: the store's current one).
    void SetSearchParsFromStatGroup(int statgroup, TRangUmsatzTyp sort);
    const TGroupID &GroupID() const { return fGroupID; }
    const std::vector<qint32> &RangIDs() const { return fRangID; }
    bool FromAnalysen() const { return fFromAnalysen; }

    // --- Result views (ArtikelSucheViews.cpp) ---------------------------------------------------
    // The badge sizes and places of both list views, from their width and the device.
    void InitListViewLayout();
    // Fills an item of a list view from the result table's current row.
    void RenderListViewItem(TMListView *list, int AItem, int AImg_Width);
    // Rebuild (or extend by the rows they lack) the overview and the list, as deferred GUI work.
    void LoadUebersicht();
    void LoadImageList();
    // Pictures and marketing texts of the list's items up to the last visible one, once each.
    void lvImageListPainting();
    void LoadImageInItem(int AItem);
    void LoadTexteInItem(int AItem);
    // Hands the search to the gallery and lets it show the loaded rows.
    void LoadImageGallery();
    // A page the gallery loaded itself; ignored unless it is the next page of the result.
    void NewPageLoaded(int APage, MemTable &ads);
    void TabControl1Change();
    int ImgHeight() const { return FImgHeight; }
    int ImgWidthUebersicht() const { return FImgWidth_Uebersicht; }
    int ImgWidthListe() const { return FImgWidth_Liste; }

    QWidget *tabUebersicht = nullptr;
    QWidget *tabGalerieView = nullptr;
    QWidget *tabImageList = nullptr;
    TMListView *lvUebersicht = nullptr;
    TMListView *lvImageList = nullptr;
    TImageGalleryArtikelFr *ImageGalleryArtikelFr1 = nullptr;

    // --- Grid ---------------------------------------------------------------------------------
    // The 21 columns of the grid's design, in order; the grid shows a prefix of them.
    static std::vector<TZoqColumn> DesignColumns();
    void ChangeGridView(QListWidgetItem *AItem, bool AValue);
    void ChangeGridViewClick();
    void UpdateShownGridCols();
    void ToggleSecrets(bool aIsVisible) override;
    QListWidgetItem *GridShownModeItem() const { return FlbiGridShownMode.get(); }
    // Columns the grid shows in the current view mode.
    int ShownColumnCount() const;
    // The extra column as the last extra filter named it.
    const TZoqColumn &ExtraColumn() const { return fExtraColumn; }

    // --- Picker -------------------------------------------------------------------------------
    // The tap path of every view: grid row ARow (1 = first result row), column ACol.
    void gridDataCellClick(int ACol, int ARow);
    void SelectArtikel(int index);
    // The selected result row (1-based) of the active view, -1 for none.
    int ActuallSelectedIndex();
    // The article numbers of the loaded rows in row order.
    QList<int> GetArtikelArray();
    void ClearArtikelArray() { FArtikelList.clear(); }
    // The card swiped to article index (0-based): selects its row.
    void ArtikelChanged(int artikelindex);
    void btnMultiSelClick();
    bool IsMultiSelEnabled() const { return fMultiSelOn; }
    void AddAllArtikelToArtikelSelection();
    void MultiArtikelSelected(const QList<int> &AArtNrs);
    void BackButtonClicked(bool &cancel, bool &requestClose) override;
    TArtikelSelectionFr *ArtSelection() const { return FArtSelection; }
    QWidget *ArtSelectionPanel() const { return FMVArtSelection; }

protected:
    void OnShownFrame() override;
    void OnHideFrame() override;
    void DoAfterResultSet() override;
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    TPageDemand ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                  int APage) override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;
    void SetSortKey(const QString &AFieldName, bool AIsDesc) override;
    void FieldsCreated(QObject *Sender) override;
    QStringList IgnoreFields() override;
    void KriteriaLoaded() override;
    void resizeEvent(QResizeEvent *event) override;
    // The list view's paints, which ask for the pictures and texts of the rows reached.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The base's layout, then the toolbar's and the search-button panel's widths.
    void InitLayout() override;

    // --- Requests (ArtikelSucheRequests.cpp) ----------------------------------------------------
    // The default extra columns: the 90-day group rank as "rang" and the colour.
    void AppendAdditionalFields();
    // The request of the next page, composed from the state as it is now.
    TArtikelSucheRequest ComposeRequest(const QString &AKritID, const QString &ASearchText,
                                        int APage);
    // Copies the drawer's five filter arrays into fPars (artnrs stay).
    void TakeDrawerPars();

    // --- The options drawer (ArtikelSucheOptions.cpp) ------------------------------------------
    void CreateSucheOptions();
    // Opens or closes the drawer.
    void rectOptionsClick();
    void PlaceSucheOptions();
    void HideSucheOptions();
    // The options drawer's current filter set (an empty one while no drawer is made).
    const TSearchArtikelSpecialFields &DrawerPars() const;
    // The options button shows whether options are in force.
    void SetOptionsActive(bool active);

    // --- Grid (ArtikelSucheGrid.cpp) ------------------------------------------------------------
    void CreateGridView();
    void ApplyShownColumns();
    void gridDataGetCellLayout(int ACol, int ARow, TCellLayout &layout);
    // Display formats of the money, percent and age fields.
    // True when a format changed, so that the widths must be measured again.
    bool SetFieldFormats();

    // --- Picker (ArtikelSuchePicker.cpp) --------------------------------------------------------
    void CreateArtSelection();
    void OpenArtikelCard(const QList<int> &artnrs, int index);
    void BindCardEvents(IArtikelCard &card);
    void ShowBestaende(int artnr);
    void EnsureSelectionEventBound();

    // --- Rating decoration (ArtikelSucheFr.cpp) -------------------------------------------------
    void DecorateRatings();

    // --- Groups and rankings (ArtikelSucheGroups.cpp) ------------------------------------------
    // Stores the group's path above it ("gruppeninfo") as the saved path.
    void LoadGruppenInfo(int level, int id, const QString &groupname);
    // Appends the ranking statistics beyond the five defaults ("rangstat"), once.
    void LoadRangInfo();

    // --- Result views (ArtikelSucheViews.cpp) ---------------------------------------------------
    // The three tabs beside the table; called once by the constructor.
    void CreateResultViews();
    // Rebuilds a list view, or appends the rows it lacks when its rows are the table's first
    // rows in the same order (so that its loaded pictures stay).
    void FillListView(TMListView *list, bool isImageList);
    // Starts a picture or text load of the list once a place is free; LazyLoadEnded frees it.
    void QueueLazyLoad(std::function<void()> start);
    void StartLazyLoads();
    void LazyLoadEnded();

    // --- Hooks of the other result views (ArtikelSucheViews.cpp) --------------------------------
    // Rebuilds the active view after a page (the others are marked for later).
    void RebuildActiveView();
    // The selected row (1-based) of a view other than the table; -1 for none or the table.
    int ViewSelectedIndex();
    // Moves the other views' selection to result index (0-based).
    void SelectViewsItem(int index);
    // Binds the card's group and ranking events (OnShowWG, OnShowGB, ...) to the group searches.
    void BindGroupCardEvents(IArtikelCard &card);

    // --- Hooks of the feature mode and the additional fields (ArtikelSucheFeature.cpp) ----------
    bool IsFeatureSuche() const { return fIsFeatureSuche; }
    void ReloadFeatureSuche();
    void LeaveFeatureSuche();

public:
    // --- Feature-search mode (ArtikelSucheFeature.cpp) ------------------------------------------
    // One feature filter the user chose: an option, or a slider range. (Not the server's feature
    // contract, ::TFeature, which the controls show.)
    struct TFeature
    {
        int featid = 0;
        int optionid = 0;
        int minposition = 0;
        int maxposition = 0;
        bool IsSlider = false;
        bool IsActive = false;
    };
    // Switches the mode on or off (toolbar, search-button panel, group browser, back button).
    void btnFeatSucheClick();
    // IFeatureSucheList: an option tapped or a range confirmed; loads the result anew with it.
    void FeatNotify(int aFeatID, int aOptionID, int minposition, int maxposition,
                    bool IsSlider) override;
    // "Filter löschen": the next request drops every chosen feature.
    void btnResetClick();
    // A tap on an active filter removes that feature's first choice.
    void lbActiveFiltersItemClick(QListWidgetItem *Item);
    void btnFeatMenuClick();
    void BGotoTreeClick();
    // The group tree's choice: loads its articles and shows the features.
    void GroupSelect(const TVelkoraGroup &agrp);
    const std::vector<TFeature> &GetSelectedFeatures() const { return SelectedFeatures; }
    TGruppenCheckFr *Gruppen() const { return FGruppen; }

    // The mode's layout parts and controls (tests read them).
    QWidget *RFeatSuTop = nullptr;
    QWidget *RFeatures = nullptr;
    QStackedWidget *tcFeatures = nullptr;
    QWidget *tabTree = nullptr;
    QWidget *tabFeatures = nullptr;
    QPushButton *BGotoTree = nullptr;
    QWidget *RDownMenu = nullptr;
    QPushButton *btnFeatMenu = nullptr;
    QPushButton *btnReset = nullptr;
    QListWidget *lbActiveFilters = nullptr;
    QToolButton *btnFeatSuche = nullptr;
    TFeatSuchListFr *FFeatList = nullptr;
    TFeatSuchTopFr *FFeatSuchTop = nullptr;

protected:
    // Builds the mode's hidden layout parts (construction).
    void CreateFeatureParts();
    void InitFeatureSuche();
    // A new feature search from page 1; the answer of any earlier request is dropped.
    void LoadGrid();
    // The next page of the running feature search.
    void LoadGridInner();
    // The command list of the next request from the choices as they are now (GUI thread); null
    // for a request without commands.
    std::unique_ptr<TFeatureSearchCommandWrapper> CreateFeatSuchCommands();
    // The work of one feature-search page, composed from the state as it is now; the paging of
    // the text search carries it, so an answer to an older request is dropped.
    TPageDemand ComposeFeaturePage(int APage);
    // After each page (also an empty one): the feature controls show the page's features.
    void ProcessFeatureResult();
    void LoadFeatureLists(const TFeatureResult &ares);
    void AppendActiveFSFilters(const TFeatWrapList &aFeat);
    void ClearActiveFilters();
    void RefreshLayout();
    // The text search's controls are off while the mode is on.
    void RefreshTopPanelState();

    bool fFeatureSucheInitialized = false;
    bool fRequestFeaturesReset = false;
    std::vector<TFeature> SelectedFeatures;
    TFeature FActiveFeature;
    TGruppenCheckFr *FGruppen = nullptr; // child of tabTree, made on first use
    // The features of the page last shown (the controls show them) and of the page asked for
    // last (its work fills them in). Shared, since the type is private to the feature file.
    std::shared_ptr<TFeatureResult> FFeatRes;
    std::shared_ptr<TFeatureResult> fFeatSlot;

    // --- Additional fields (ArtikelSucheZusatzFelder.cpp) ---------------------------------------
public:
    // Builds the additional-field columns and their requests from the stored choice.
    void InitZusatzFelder();
    // The main-options item "Zusatzfelder": opens the chooser.
    void SetZusatzFelderClick();
    // Takes a new choice over: closes the chooser, rebuilds the columns and, when results are
    // shown, clears them and searches again so that the rows carry the new fields.
    void ZusatzFelderSelected(const std::vector<int> &ANrs, const QStringList &ANames);
    QListWidgetItem *ZusatzFelderItem() const { return FlbiZusatzFelder.get(); }

protected:
    // --- The screen's main-options items (ArtikelSucheChrome.cpp) -------------------------------
    // Adds the items beside "Nur Standard-Felder " while the screen is shown, takes them away
    // when it hides, and runs a tapped one; false for an item that is not one of them.
    // Builds the toolbar additions, the search-button panel, the main-options items and the
    // web-shop popover, and the additional-field columns (construction).
    void CreateChrome();
    void AddOwnOptions(TMainOptionsFr &options);
    void RemoveOwnOptions(TMainOptionsFr &options);
    bool OwnOptionClicked(QListWidgetItem *item);

    // --- Hooks of the toolbar (ArtikelSucheChrome.cpp) ------------------------------------------
    void HideSearchButtonPanel();
    // The menu button: shows or hides the search-button panel.
    void ToggleSearchButtonPanel();
    void FitSearchButtonPanel();
    // The toolbar's widths: on a wide tablet the right panel takes half the form's width, and
    // the options and speech buttons each a seventh of the toolbar's width.
    void FitToolbar();
    // The toolbar's search buttons (group browser, barcode) follow the text search's controls.
    void SetToolbarSearchEnabled(bool enabled);
    void HandleSpeechText() override;

public:
    // --- Chrome (ArtikelSucheChrome.cpp) ---------------------------------------------------------
    // The main-options items "Ausgelistete Artikel" and "Auslaufmodelle": flip the global
    // property and save the user settings on the server, which answers the values in force.
    void ChangeGlobalPropertyClick(QListWidgetItem *item);
    // Only as a root screen: the web shops into the popover, the stored one marked.
    void LoadWebshops();
    void ShowMVWebshop();
    // A shop chosen in the popover: global property, connection setting, address, item text.
    void WebshopClicked(const QVariant &AValue);
    void btnBarcodeClick();
    // A scanned code: into the search edit and searched as the search button does.
    void BarcodeFound(const QString &barcode);
    // The search-button panel's entries run their action by text.
    void lvSearchButtonsItemClick(const QString &text);
    // The view tabs the session's rights grant.
    void ApplyViewRights();

    QWidget *rctSearchButtons = nullptr;
    QListWidget *lvSearchButtons = nullptr;
    QToolButton *BMenu = nullptr;
    QToolButton *btnArtBaum = nullptr;
    QToolButton *btnBarcode = nullptr;
    // Whether the toolbar was last laid out beside the search row.
    bool fWideToolbar = false;
    QWidget *FMVWebshop = nullptr;
    TCustomSelFr *FWebshopFr = nullptr;
    QListWidgetItem *ShowAuslistItem() const { return FlbiShowAuslist.get(); }
    QListWidgetItem *ShowAuslaufItem() const { return FlbiShowAuslauf.get(); }
    QListWidgetItem *WebshopItem() const { return FlbiWebshop.get(); }

protected:
    // Glyph 49 while multi-selection is on, 48 while off.
    void UpdateMultiSelGlyph();

    // Search state.
    std::unique_ptr<TSearchArtikelSpecialFields> fPars;
    std::unique_ptr<TArtikelAdditFields> fAddFields;
    std::unique_ptr<TArtikelOrderBy> fsortkey;
    QString FKriterium;
    std::vector<TArtikelRating> fartnrs;
    QHash<int, double> fArtikelRating;
    bool fShowKBRating = false;
    bool fDoEANTransformations = false;
    QList<int> FArtikelList;
    bool fImageListNeedLoad = false;
    bool fImageGalleryNeedLoad = false;
    bool fUebersichtNeedLoad = false;
    bool fIsFeatureSuche = false;
    bool fOptionsActive = false;

    // Picker state.
    TArtikelSelectedEvent fOnArtikelSelected;
    TMultiArtikelSelectedEvent fOnMultiArtikelSelected;
    TBackButtonClickedEvent FOnBackButtonClicked;
    bool fDetailOnSelect = true;
    bool fMultiSelOn = false;
    TArtikelSelectionFr *FArtSelection = nullptr; // child of FMVArtSelection
    QWidget *FMVArtSelection = nullptr;           // the panel's side drawer, 200 wide
    QToolButton *btnMultiSel = nullptr;

    // Result view state.
    int FImgHeight = 20;
    int FImgWidth_Uebersicht = 60;
    int FImgWidth_Liste = 40;
    bool fGalleryBound = false;
    // Items below this index of the list have their pictures and texts asked for.
    int fLazyLoadedUpTo = 0;
    // Counts the list's rebuilds: answers for the items of an earlier one are dropped.
    int fImageListGeneration = 0;
    // The list's picture and text loads: only a few run at once, the others wait here in the
    // order the rows were reached, so that a search page asked for meanwhile never queues
    // behind a whole scrolled list of them.
    std::deque<std::function<void()>> fLazyLoadsWaiting;
    int fLazyLoadsRunning = 0;

    // Group and ranking state.
    TGroupID fGroupID;
    // The path came from the caller and must not give way to the saved one.
    bool fFromAnalysen = false;
    bool fToPreisGruppen = false;
    // Statistics instance ids by period index: 7, 30, 60, 90, 360 days, then what "rangstat"
    // adds.
    std::vector<qint32> fRangID{ArtikelrankingFiliale.begin(), ArtikelrankingFiliale.end()};
    bool fRangLoaded = false;
    bool fRangLoading = false;
    // The options drawer: the sort and filter panel over the right edge.
    std::unique_ptr<IArtikelSucheOptions> FSucheOptions;
    QWidget *FMVSucheOptions = nullptr; // the drawer's widget, owned by FSucheOptions
    QToolButton *btnOptions = nullptr;

    // Grid state.
    int FExtraColCount = 0;
    bool fFullView = false;
    bool fSecretsVisible = true;
    // The extra column (design position 10) as the last extra filter named it.
    TZoqColumn fExtraColumn;
    // The additional-field columns (design positions 10 onward, before the extra column).
    std::vector<TZoqColumn> fZusatzColumns;
    std::unique_ptr<QListWidgetItem> FlbiGridShownMode;
    // Additional fields: how many columns they inserted, and their main-options item.
    int FZusatzFelderCount = 0;
    std::unique_ptr<QListWidgetItem> FlbiZusatzFelder;
    std::unique_ptr<QListWidgetItem> FlbiShowAuslist;
    std::unique_ptr<QListWidgetItem> FlbiShowAuslauf;
    std::unique_ptr<QListWidgetItem> FlbiWebshop;
    QMetaObject::Connection foptionsConnection;
};
