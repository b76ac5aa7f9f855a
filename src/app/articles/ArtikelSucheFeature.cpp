// The article search's feature-search mode: a product group chosen in a tree, its articles page
// by page with the features that can narrow them, each tapped option or confirmed range one more
// filter of the next request, and the list of the filters in force.
#include "app/articles/ArtikelSucheFr.h"

#include "api/ClientModule2.h"
#include "api/SearchArtikelMethodsDMClient.h"
#include "app/articles/ArtikelSucheRequest.h"
#include "framework/TableUtils.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/pickers/GruppenCheckFr.h"
#include "gui/blocks/search/FeatSuchCore.h"
#include "gui/blocks/search/FeatSuchItemFr.h"
#include "gui/blocks/search/FeatSuchListFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"
#include "shared/FeatureSearchShared.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

// The features of one feature-search page, carried from the worker to the GUI thread beside the
// page's rows (which the paging carries).
struct TFeatureResult
{
    // Filled in by the page's work from ComposeFeaturePage and read on the GUI thread by
    // LoadFeatureLists, which copes with a null pointer here and with null lists inside it.
    std::unique_ptr<TFeatureSearchResult> FeatRes;
    bool MoreRes = false;
};

namespace {

// Half of kPageLength, the page size of the text search.
constexpr int kFeaturePageLength = 100;
constexpr int kFeaturePanelWidth = 200;
constexpr int kTopFeaturesHeight = 80;
constexpr int kActiveFilterWidth = 120;
constexpr int kResetFontPointSize = 11;
// Toolbar glyphs of the mode button (the shared image list's numbers).
constexpr int kGlyphFeatureOff = 45;
constexpr int kGlyphFeatureOn = 53;

// A plain widget fills its background from its own palette once autoFillBackground is on. The
// panel starts hidden, and RefreshLayout shows it when the mode is switched on.
QWidget *WhitePanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Style::Palette().base);
    panel->setPalette(palette);
    panel->hide();
    return panel;
}

} // namespace

// Rearranges layouts that exist already, so pnlContent, TabControl1 and pnlRight must be made
// before this runs. The casts are unchecked: the layouts of RMainContainer and pnlContent must be
// box layouts.
void TArtikelSucheFr::CreateFeatureParts()
{
    const int touch = Style::Metrics().touchTarget;
    auto *main = static_cast<QBoxLayout *>(RMainContainer->layout());

    RFeatSuTop = WhitePanel(RMainContainer, "RFeatSuTop");
    auto *top = new QVBoxLayout(RFeatSuTop);
    top->setContentsMargins(0, 0, 0, 0);
    FFeatSuchTop = new TFeatSuchTopFr(RFeatSuTop);
    top->addWidget(FFeatSuchTop);
    // Inserting at pnlContent's own index puts the strip directly above it and moves pnlContent
    // down by one. If pnlContent was at 1, the strip is now at 1 and pnlContent at 2, which is why
    // the insertion of RDownMenu below asks for the index again and lands at 3.
    main->insertWidget(main->indexOf(pnlContent), RFeatSuTop);

    // The feature list stands left of the result tabs.
    auto *content = static_cast<QBoxLayout *>(pnlContent->layout());
    // This takes the tabs out of the layout without deleting them or changing their parent. They
    // go back into the new row with stretch 1, so they get the width that the fixed feature panel
    // leaves.
    content->removeWidget(TabControl1);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    content->addLayout(row);
    RFeatures = WhitePanel(pnlContent, "RFeatures");
    RFeatures->setFixedWidth(kFeaturePanelWidth);
    auto *left = new QVBoxLayout(RFeatures);
    left->setContentsMargins(0, 0, 0, 0);
    tcFeatures = new QStackedWidget(RFeatures);
    tcFeatures->setObjectName(QStringLiteral("tcFeatures"));
    left->addWidget(tcFeatures);
    tabTree = new QWidget(tcFeatures);
    tabTree->setObjectName(QStringLiteral("tabTree"));
    // The layout installs itself on tabTree and stays empty until InitFeatureSuche adds the group
    // tree on the first use of the mode.
    new QVBoxLayout(tabTree);
    tabTree->layout()->setContentsMargins(0, 0, 0, 0);
    tcFeatures->addWidget(tabTree);
    tabFeatures = new QWidget(tcFeatures);
    tabFeatures->setObjectName(QStringLiteral("tabFeatures"));
    auto *features = new QVBoxLayout(tabFeatures);
    features->setContentsMargins(0, 0, 0, 0);
    BGotoTree = new QPushButton(QStringLiteral("Gruppen"), tabFeatures);
    BGotoTree->setObjectName(QStringLiteral("BGotoTree"));
    BGotoTree->setMinimumHeight(touch);
    features->addWidget(BGotoTree);
    FFeatList = new TFeatSuchListFr(tabFeatures);
    features->addWidget(FFeatList, 1);
    tcFeatures->addWidget(tabFeatures);
    row->addWidget(RFeatures);
    row->addWidget(TabControl1, 1);

    RDownMenu = WhitePanel(RMainContainer, "RDownMenu");
    RDownMenu->setFixedHeight(touch);
    auto *down = new QHBoxLayout(RDownMenu);
    down->setContentsMargins(0, 0, 0, 0);
    btnFeatMenu = new QPushButton(QStringLiteral("Merkmale"), RDownMenu);
    btnFeatMenu->setObjectName(QStringLiteral("btnFeatMenu"));
    btnFeatMenu->setMinimumHeight(touch);
    btnReset = new QPushButton(QStringLiteral("Filter löschen"), RDownMenu);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setMinimumHeight(touch);
    QFont small = btnReset->font();
    small.setPointSize(kResetFontPointSize);
    btnReset->setFont(small);
    lbActiveFilters = new QListWidget(RDownMenu);
    lbActiveFilters->setObjectName(QStringLiteral("lbActiveFilters"));
    lbActiveFilters->setFlow(QListView::LeftToRight);
    lbActiveFilters->setWrapping(false);
    lbActiveFilters->setGridSize(QSize(kActiveFilterWidth, touch));
    lbActiveFilters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbActiveFilters->setFrameShape(QFrame::NoFrame);
    down->addWidget(btnFeatMenu);
    down->addWidget(btnReset);
    down->addWidget(lbActiveFilters, 1);
    main->insertWidget(main->indexOf(pnlContent) + 1, RDownMenu);

    btnFeatSuche = new QToolButton(pnlRight);
    btnFeatSuche->setObjectName(QStringLiteral("btnFeatSuche"));
    btnFeatSuche->setText(QStringLiteral("Merkmale"));
    btnFeatSuche->setToolTip(QStringLiteral("Eigenschaftssuche"));
    btnFeatSuche->setCheckable(true);
    btnFeatSuche->setMinimumSize(touch, touch);
    btnFeatSuche->setAutoRaise(true);
    // Without the image source the button has no icon and shows its text instead.
    if (SourcesDM) {
        btnFeatSuche->setIcon(SourcesDM->GetSourceBitmap(QStringLiteral("objects_find")));
        const int image = Style::Metrics().imageSize;
        btnFeatSuche->setIconSize(QSize(image, image));
    }
    btnFeatSuche->setProperty("imageIndex", kGlyphFeatureOff);
    pnlRight->layout()->addWidget(btnFeatSuche);

    // The clicked signal comes from a tap and not from setChecked, so btnFeatSucheClick can set
    // the checked state itself without being called again.
    connect(btnFeatSuche, &QToolButton::clicked, this, [this] { btnFeatSucheClick(); });
    connect(BGotoTree, &QPushButton::clicked, this, [this] { BGotoTreeClick(); });
    connect(btnFeatMenu, &QPushButton::clicked, this, [this] { btnFeatMenuClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(lbActiveFilters, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lbActiveFiltersItemClick(item); });
}

void TArtikelSucheFr::ReloadFeatureSuche()
{
    LoadGrid();
}

// btnFeatSucheClick is a toggle, so the test keeps a call made outside the mode from switching it
// on.
void TArtikelSucheFr::LeaveFeatureSuche()
{
    if (fIsFeatureSuche)
        btnFeatSucheClick();
}

void TArtikelSucheFr::btnFeatSucheClick()
{
    // The flag flips before anything else because InitFeatureSuche may start a search, and
    // StartSearch and DoAfterResultSet choose their path by this flag.
    fIsFeatureSuche = !fIsFeatureSuche;
    btnFeatSuche->setChecked(fIsFeatureSuche);
    btnFeatSuche->setProperty("imageIndex", fIsFeatureSuche ? kGlyphFeatureOn : kGlyphFeatureOff);
    if (fIsFeatureSuche) {
        HideSearchButtonPanel();
        InitFeatureSuche();
    } else {
        // Leaving the mode drops the rows of the feature search, so they do not stand under the
        // text search's controls. The chosen features and the group tree are kept for the next
        // entry.
        EmptyVT(VirtualTable1);
        gridData->ClearComponent();
        ToggleSearchButtonPanel();
    }
    RefreshLayout();
    if (NewLoginF)
        Host().HideMainOptions();
    RefreshTopPanelState();
}

// The first entry builds the tree, on the saved path if there is one and otherwise on the group of
// all articles. Later entries reuse the tree and set it anew only when a saved path names a
// different group from the current one.
void TArtikelSucheFr::InitFeatureSuche()
{
    const bool saved = ArtikelSettingsDM && ArtikelSettingsDM->BaumSaved;
    if (!fFeatureSucheInitialized) {
        FGruppen = new TGruppenCheckFr(tabTree);
        FGruppen->setObjectName(QStringLiteral("FGruppen"));
        tabTree->layout()->addWidget(FGruppen);
        // The handler is set before Init, so a selection reported during Init would already reach
        // GroupSelect.
        FGruppen->SetOnGruppenSelected([this](const TVelkoraGroup &group) { GroupSelect(group); });
        tcFeatures->setCurrentWidget(tabTree);
        if (saved) {
            FGruppen->Init(ArtikelSettingsDM->BaumGroup, true);
        } else {
            FGruppen->Init(TGruppenCheckFr::AllesGroup(), false);
            LoadGrid();
        }
        // Set last: as long as it is false, CreateFeatSuchCommands clears the chosen features and
        // returns null, so a request composed during the first setup carries no feature filter.
        fFeatureSucheInitialized = true;
    } else if (saved && FGruppen->CurrentID() != ArtikelSettingsDM->BaumGroup.GetIDNumber()) {
        FGruppen->Init(ArtikelSettingsDM->BaumGroup, true);
    }
}

// The argument is not needed, since ComposeFeaturePage reads level and id from the tree itself.
// Features chosen before stay in SelectedFeatures and go along with the new group's request.
void TArtikelSucheFr::GroupSelect(const TVelkoraGroup &)
{
    LoadGrid();
    tcFeatures->setCurrentWidget(tabFeatures);
}

void TArtikelSucheFr::LoadGrid()
{
    // The text search's paging carries the pages: clearing the grid makes the answer of a
    // request still under way arrive for nothing, so the newest request always wins.
    FArtikelList.clear();
    // The call must name the base class. This class's StartSearch leads through ReloadFeatureSuche
    // back to LoadGrid, so an unqualified call would recurse without end.
    TSucheFr::StartSearch();
}

TPageDemand TArtikelSucheFr::ComposeFeaturePage(int APage)
{
    // The drawer's filters and the extra columns are taken over for page 1 alone. A change made in
    // the drawer while the user scrolls therefore does not give later pages other filters than the
    // first.
    if (APage == 1) {
        TakeDrawerPars();
        AppendAdditionalFields();
        UpdateShownGridCols();
    }
    // Everything the worker sends is taken now, on the GUI thread.
    std::shared_ptr<const TFeatureSearchCommandWrapper> commands = CreateFeatSuchCommands();
    const int level = FGruppen ? FGruppen->CurrentLevel() : 0;
    // At level 0, or before the tree exists, no single group is meant and the id is sent as -1.
    const int id = FGruppen && FGruppen->CurrentLevel() > 0 ? FGruppen->CurrentID() : -1;
    std::shared_ptr<const TSearchArtikelSpecialFields> pars = CopyOf(*fPars);
    std::shared_ptr<const TArtikelAdditFields> addfields = CopyOf(*fAddFields);
    std::shared_ptr<const TArtikelOrderBy> orderby = CopyOf(*fsortkey);
    // Each page gets its own slot, so work still running for an older request writes into that
    // request's slot and cannot overwrite the features of a newer one. The captured pointer keeps
    // the slot alive until the work is done.
    auto slot = std::make_shared<TFeatureResult>();
    fFeatSlot = slot;
    // The work captures copies and shared pointers but not this, so it does not read the screen's
    // state from the worker thread.
    return [commands, level, id, pars, addfields, orderby, slot](int page, bool &more) {
        // No property hierarchy: null.
        const TNullableInteger &hiernr = TNullableInteger::NullNullableInt();
        auto rows = ClientModule2->GetSearchArtikelMethodsDMClient()->FeatureSearch(
                commands.get(), level, id, &hiernr, pars.get(), addfields.get(), orderby.get(),
                kFeaturePageLength, page, more, slot->FeatRes);
        slot->MoreRes = more;
        return rows;
    };
}

// Changes state as well as reading it: a pending FActiveFeature moves into SelectedFeatures here.
// After FeatNotify(7, 3, 0, 0, false), page 1 adds feature 7 and sends one command with option 3.
// Page 2 finds nothing pending and sends the same single command again.
std::unique_ptr<TFeatureSearchCommandWrapper> TArtikelSucheFr::CreateFeatSuchCommands()
{
    std::unique_ptr<TFeatureSearchCommandWrapper> wrapper;
    // The reset request is used up by this one call. A choice still pending is dropped too,
    // because this branch does not add it and the end of the method clears it.
    if (!fFeatureSucheInitialized || fRequestFeaturesReset) {
        SelectedFeatures.clear();
        fRequestFeaturesReset = false;
    } else {
        if (FActiveFeature.IsActive)
            SelectedFeatures.push_back(FActiveFeature);
        // With no features chosen the wrapper stays null. The loop below then has nothing to
        // visit, so it never touches the null pointer.
        if (!SelectedFeatures.empty())
            wrapper = std::make_unique<TFeatureSearchCommandWrapper>();
        for (const TFeature &f : SelectedFeatures) {
            // A range sends its two positions and ignores optionid; an option sends optionid and
            // ignores the positions.
            if (f.IsSlider) {
                auto cmd = std::make_unique<TFeatureSearchSliderCommand>();
                cmd->featureid = f.featid;
                cmd->minposition = f.minposition;
                cmd->maxposition = f.maxposition;
                wrapper->fCommands.push_back(std::move(cmd));
            } else {
                auto cmd = std::make_unique<TFeatureSearchCommand>();
                cmd->featureid = f.featid;
                cmd->optionid = f.optionid;
                wrapper->fCommands.push_back(std::move(cmd));
            }
        }
    }
    // Cleared on both paths, since this method runs again for every page and would otherwise
    // append the same choice each time.
    FActiveFeature.IsActive = false;
    return wrapper;
}

void TArtikelSucheFr::FeatNotify(int aFeatID, int aOptionID, int minposition, int maxposition,
                                 bool IsSlider)
{
    // The values follow the order of TFeature's fields, with the last one marking the choice as
    // pending. It joins SelectedFeatures when the next request is composed, so it must be stored
    // before LoadGrid.
    FActiveFeature = {aFeatID, aOptionID, minposition, maxposition, IsSlider, true};
    LoadGrid();
}

// Called by DoAfterResultSet while the mode is on. No slot means that no feature page has been
// asked for yet, and the controls stay as they are.
void TArtikelSucheFr::ProcessFeatureResult()
{
    if (!fFeatSlot)
        return;
    FFeatRes = fFeatSlot;
    LoadFeatureLists(*FFeatRes);
}

void TArtikelSucheFr::LoadFeatureLists(const TFeatureResult &ares)
{
    // Stands in for a missing list, so the controls are emptied rather than left with the features
    // of an earlier answer. Being static, it outlives this call.
    static const TFeatWrapList none;
    const TFeatWrapList &top
            = ares.FeatRes && ares.FeatRes->TopFeatures ? *ares.FeatRes->TopFeatures : none;
    const TFeatWrapList &left
            = ares.FeatRes && ares.FeatRes->LeftFeatures ? *ares.FeatRes->LeftFeatures : none;
    // Without top features the strip shrinks to height 0 instead of being hidden, so its
    // visibility depends on the mode alone.
    RFeatSuTop->setFixedHeight(top.Count() > 0 ? kTopFeaturesHeight : 0);
    FFeatList->Init(this, left);
    FFeatSuchTop->Init(this, top);
    AppendActiveFSFilters(left);
}

void TArtikelSucheFr::AppendActiveFSFilters(const TFeatWrapList &aFeat)
{
    // This runs after every page, so the old entries go first or they would remain beside the new
    // ones.
    ClearActiveFilters();
    FeatSuchCore::ActiveFeaturesToContainer(this, lbActiveFilters, aFeat);
}

void TArtikelSucheFr::ClearActiveFilters()
{
    lbActiveFilters->clear();
}

void TArtikelSucheFr::lbActiveFiltersItemClick(QListWidgetItem *Item)
{
    if (!Item)
        return;
    // The id is stored as a floating-point number, and rounding turns 41.9999 into 42 where a
    // plain cast would give 41. It is read before LoadGrid, whose answer rebuilds the list and
    // deletes this item.
    const int featid = int(std::nearbyint(Item->data(TFeatSuchItemFr::kTagFloatRole).toDouble()));
    const auto it = std::find_if(SelectedFeatures.begin(), SelectedFeatures.end(),
                                 [featid](const TFeature &f) { return f.featid == featid; });
    // One entry goes per tap. If the same feature was chosen twice, the second choice stays in
    // force until it is tapped as well.
    if (it != SelectedFeatures.end())
        SelectedFeatures.erase(it);
    LoadGrid();
}

void TArtikelSucheFr::btnResetClick()
{
    ClearActiveFilters();
    // The visible list is emptied at once, but SelectedFeatures keeps its entries until
    // CreateFeatSuchCommands sees this flag. The flag must therefore be set before LoadGrid.
    fRequestFeaturesReset = true;
    LoadGrid();
}

void TArtikelSucheFr::btnFeatMenuClick()
{
    RFeatures->setVisible(!RFeatures->isVisible());
}

void TArtikelSucheFr::BGotoTreeClick()
{
    // Changes the visible page and nothing else: the articles and filters stay until a group is
    // chosen in the tree.
    tcFeatures->setCurrentWidget(tabTree);
}

void TArtikelSucheFr::RefreshLayout()
{
    RFeatSuTop->setVisible(fIsFeatureSuche);
    // Entering the mode shows the feature panel again even if btnFeatMenuClick had hidden it
    // before.
    RFeatures->setVisible(fIsFeatureSuche);
    RDownMenu->setVisible(fIsFeatureSuche);
}

void TArtikelSucheFr::RefreshTopPanelState()
{
    // The element type is spelled out because the three controls have different pointer types,
    // from which no common list type could be deduced.
    for (QWidget *control : std::initializer_list<QWidget *>{editSearch, cmbKriterium, btnSuche})
        control->setEnabled(!fIsFeatureSuche);
    SetToolbarSearchEnabled(!fIsFeatureSuche);
}
