#pragma once

#include "app/articlecard/ArtikelCardFigures.h"
#include "app/articlecard/ArtikelCardRanks.h"
#include "doors/articlecard/ArtikelCard.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QList>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class TArtikelSearchBoxFr;
class IArtikelOptionsPanel;
class TArtikelCardChartView;
class QComboBox;
class QListWidgetItem;
class TArtikelCardCharts;
class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class TArtstBrutSignPostFr;
class TCustomSelFr;
class TCustomSelOnlyImageFr;

// The article card: one article with its stock, prices, margins and ranks in a header and six
// tabs; with a list from its opener the user swipes through the list without leaving the card.
//
// Every background work of the card carries the number of the load it belongs to: a swipe
// starts a new load, and what arrives late for an earlier one is dropped, so the header never
// shows one article's figures under another's name.
class TArtikelDetailNewFr : public TVelkoraFr,
                            public IArtikelCard,
                            public ISpecialButton,
                            public ISecrets,
                            public IDisableCover,
                            public IHandleBackButton
{
    Q_OBJECT

public:
    enum TTab {
        tabKompakt,
        tabErweitert,
        tabDetailliert,
        tabProduktinfo,
        tabArtikelblatt,
        tabOptionen,
        kTabCount
    };
    enum class TSwipe { Left, Right, Up, Down };

    // One figure cell of the "Kompakt" and "Erweitert" tabs.
    struct TCell
    {
        QFrame *frame = nullptr;
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
        QLabel *badge = nullptr;     // quintile or age-class badge; null for none
        QToolButton *icon = nullptr; // the cell's tap target on "Kompakt"; null for none
    };

    explicit TArtikelDetailNewFr(QWidget *owner = nullptr);
    ~TArtikelDetailNewFr() override;

    // IArtikelCard
    void Init(const QList<int> &artnrarray, int artnrindex) override;
    void LoadArtikel(int artnr) override;
    void SetHideSearchPanel(bool value) override { fHideSearchPanel = value; }
    bool HideSearchPanel() const override { return fHideSearchPanel; }
    void Layout30Click() override;
    void SetOnChanged(TOnChanged handler) override { fOnChanged = std::move(handler); }
    void SetOnShowWG(TOnShowWG handler) override { fOnShowWG = std::move(handler); }
    void SetOnShowGB(TOnShowGB handler) override { fOnShowGB = std::move(handler); }
    void SetOnShowPreisGruppen(TOnShowPreisGruppen handler) override
    {
        fOnShowPreisGruppen = std::move(handler);
    }
    void SetOnSearchArtikel(TOnSearchArtikel handler) override
    {
        fOnSearchArtikel = std::move(handler);
    }
    void SetOnArtikelBaumClicked(TOnArtikelBaumClicked handler) override
    {
        fOnArtikelBaumClicked = std::move(handler);
    }
    void SetOnShowSortedWGArtikel(TOnShowSortedWGArtikel handler) override
    {
        FOnShowSortedWGArtikel = std::move(handler);
    }
    void SetOnArtikelDataChanged(TOnArtikelDataChanged handler) override
    {
        FOnArtikelDataChanged = std::move(handler);
    }

    // ISpecialButton: the watch-list screen.
    void InitSpecButt(QAbstractButton *Button) override;
    void SpecButtClicked(QAbstractButton *Button) override;
    // ISecrets: gross profit and margin figures.
    void ToggleSecrets(bool aIsVisible) override;
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QWidget *GetRightViewFrame() override;

    // Tabs.
    void TabControl1Change();
    bool IsLoaded(int tab) const { return ftabloadedArray.at(tab); }
    void ResetIsLoadedTabChecks();
    bool TabPermitted(int tab) const { return fTabPermitted.at(tab); }
    void LoadStatGrpCombo();
    void comboStatsChange();

    // A swipe over the card: through the opener's list, or else from tab to tab. Returns
    // whether the swipe was handled.
    bool Swipe(TSwipe direction);
    // The zig-zag over the "Bestand" cell: the program-wide switch of confidential figures.
    void BestandZigZag();
    // A watch list was chosen in the side panel: adds the shown article to it.
    void MerkListeSelected(int nr);
    // The steps that other frames of the card hand back.
    void PriceChanged(const QVariant &brutto, const QVariant &rabatt);
    void ShowPreisGruppen();

    // The small comparison charts of the figure cells (ArtikelCardChartLoads.cpp): loaded once
    // per article while "chartsvisibility" holds; the margin charts only with "rohdbvisibility".
    void LoadCharts(bool AOrderByBrutto);
    void SetChartsVisibility(bool AVisible);
    void ToggleChartsVisibility(bool aIsVisible);
    void ToggleChartsOrderBy(bool aOrderByBrutto);
    // The chart menu's hooks: a maximised chart lies over the card and takes taps; a tap on
    // one of its bars opens a new card over the chart's articles in the chart's order.
    void ChartMaximized(TArtikelCardChartView *achart);
    void ChartMinimized(TArtikelCardChartView *achart);
    void ResetChartView();
    void ChartClicked(TArtikelCardChartView *chart, int index);
    bool IsSeriesClickable() const { return FIsSeriesClickable; }
    TArtikelCardCharts &CardCharts() const { return *fCardCharts; }
    // The web shop, its commands and the app links of its pages (ArtikelWebshop.cpp).
    void imgWebshopClick();
    void LoadWebshopURL(bool openwebshopnow);
    void OpenWebshop();
    void SayNoWebshop();
    void WebshopURLClicked(const QVariant &value);
    void ShowWebshopAndTethering();
    void CommandSelected(const QVariant &value);
    void WebshopCommandSelected(const QString &ACommand);
    // A page of the web page screen finished loading / tried to open an app link.
    void URLChanged(const QString &address);
    void AppLinkClicked(const QString &link, const QString &pageAddress);
    // The product information's events (ArtikelDetailAnsicht.cpp).
    void BindAnsicht(TServicesFr *frame);
    void OpenImagePreview(const QStringList &images, int index);
    TCustomSelFr *WebshopChooser() const { return FWebshopURLFr; }
    QWidget *WebshopPopover() const { return FMVWebshopURL; }
    QString URL() const { return FURL; }

    // Shown state, for the screen's own checks and its tests.
    int ArtNr() const { return fartnr; }
    int ArtNrIndex() const { return fArtNrIndex; }
    int GroupNr() const { return fgroupnr; }
    bool SearchBarAvailable() const;
    const TArtikelCardFigures &Figures() const { return fFigures; }
    // The sell-through quota's slices.
    const ArtikelCardRanks::TQuotaSlices &Quota() const { return fQuota; }
    const MemTable &ArtikelTable() const { return vtArtikel; }
    QTabWidget *Tabs() const { return TabControl1; }
    TArtstBrutSignPostFr *SignPost() const { return FArtstBrutSignPostFr; }
    TCustomSelOnlyImageFr *URLCommands() const { return FURLCommandFr; }
    QWidget *SignPostPopover() const { return FMV; }
    QWidget *URLCommandPopover() const { return FMVURLCommand; }
    QLabel *lblBigPrice = nullptr;
    QLabel *Image2 = nullptr;
    QWidget *REPOP = nullptr;
    QWidget *RMainInfo = nullptr;
    QWidget *RCaptions = nullptr;
    QWidget *fSearchBar = nullptr;
    TArtikelSearchBoxFr *fSearchBox = nullptr; // child of fSearchBar
    bool fSearchBoxInitialized = false;
    QLabel *lblInfo = nullptr, *lblName = nullptr, *lblFarbe = nullptr, *lblGroup = nullptr,
           *lblSortiment = nullptr, *lblV = nullptr, *lblR = nullptr, *lblB = nullptr;
    QLabel *lblStockPicture = nullptr, *lblKorvanis = nullptr;
    QLabel *lblStatt = nullptr, *lblPreis = nullptr, *lblErsparnis = nullptr,
           *lblPreisBadge = nullptr, *lblRohDB = nullptr;
    QWidget *RRohDB = nullptr;
    QWidget *gplRangPanel = nullptr;
    // The compact strip's codes: "R", "D", margin, run-out, commission, "AK".
    std::array<QLabel *, 6> fRangCodes{};
    QComboBox *comboStats = nullptr;
    // Cells by caption: "Kompakt" and "Erweitert".
    std::map<QString, TCell> fKompakt, fErweitert;

Q_SIGNALS:
    // The content of a tab started loading for the shown article.
    void TabContentLoading(int tab);
    // The rank figures of "Erweitert" were asked for (with the current statistics group).
    void RangValuesRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void BuildHeader(QWidget *parent);
    void BuildKompakt(QWidget *page);
    void BuildErweitert(QWidget *page);
    void BuildPopovers();
    void UpdateLayoutBySecurity();
    void ApplyDeviceLayout();
    void ShowArtikel(const MemTable &data);
    void ShowQuintile(QLabel *badge, int quintile, const QString &text);
    void ShowSignPost();
    void ShowURLCommands();
    void SendURL();
    void OnTap(QWidget *target, std::function<void()> action);
    void ShowGB(TRangUmsatzTyp typ);
    void ShowSortedWG(TArtikelOrderByField orderby);
    void OpenByClass(const QString &className, int value);
    void OpenKalkulation();
    void MoveRangPanel(int tab);
    // The tab frames, made by class on their first load; null while the class is not there.
    TServicesFr *TabFrame(int tab);
    void InitOptionsPanel();
    void RefreshRangValues();
    void LoadStatData(quint64 load);
    void LoadRangData(quint64 load);
    void LoadRW(quint64 load);
    void LoadChartAbverkaufsquote(quint64 load);
    void LoadUmsatzHistChart(quint64 load);
    void InitCharts();
    void ChartOptionClicked(QListWidgetItem *item);
    void ShowRank(QLabel *badge, qint64 rank, qint64 total);
    QLabel *RankValue(TTab tab, const char *caption) const;
    QLabel *RankBadge(TTab tab, const char *caption) const;
    void TrackZigZag(QEvent *event);
    // Whether a completion still belongs to the load that is shown.
    bool Current(quint64 load) const { return load == fLoad; }

    std::array<bool, kTabCount> ftabloadedArray{};
    std::array<bool, kTabCount> fTabPermitted{};
    std::array<QPointer<TServicesFr>, kTabCount> fTabFrames{};
    std::array<QWidget *, kTabCount> fTabPages{};
    QList<QString> fimages;
    bool fStatsComboLoaded = false;
    bool fChartsLoaded = false;
    bool fHideSearchPanel = false;
    int fartnr = 0;
    int fgroupnr = -1;
    QString fGroupName;
    QString fSortiment;
    QList<int> fArtNrArray;
    int fArtNrIndex = 0;
    quint64 fLoad = 0;
    TArtikelCardFigures fFigures;
    ArtikelCardRanks::TQuotaSlices fQuota;
    MemTable vtArtikel;
    QString FURL;
    TCustomSelFr *FWebshopURLFr = nullptr; // made on first use, in FMVWebshopURL
    QWidget *FMVWebshopURL = nullptr;
    QPointer<TServicesFr> FWebPageFr;
    bool fSecretsVisible = true;

    QTabWidget *TabControl1 = nullptr;
    QWidget *FMV = nullptr;
    TArtstBrutSignPostFr *FArtstBrutSignPostFr = nullptr;
    QWidget *FMVURLCommand = nullptr;
    TCustomSelOnlyImageFr *FURLCommandFr = nullptr;
    QToolButton *imgWebshop = nullptr;
    QToolButton *imgEPOP = nullptr;
    std::map<QObject *, std::function<void()>> fTaps;
    // The stroke over the "Bestand" cell while a finger is down.
    struct
    {
        QObject *target = nullptr;
        bool pressed = false;
        double turnX = 0;
        int direction = 0;
        int turns = 0;
    } fZigZag;

    TOnChanged fOnChanged;
    TOnShowWG fOnShowWG;
    TOnShowGB fOnShowGB;
    TOnShowPreisGruppen fOnShowPreisGruppen;
    TOnSearchArtikel fOnSearchArtikel;
    TOnArtikelBaumClicked fOnArtikelBaumClicked;
    TOnShowSortedWGArtikel FOnShowSortedWGArtikel;
    std::unique_ptr<TArtikelCardCharts> fCardCharts;
    bool FIsSeriesClickable = false;
    QPointer<TArtikelCardChartView> fMaximizedChart;
    TOnArtikelDataChanged FOnArtikelDataChanged;
};
