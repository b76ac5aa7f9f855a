#include "app/articles/ArtikelSucheFr.h"

#include "api/ClientModule2.h"
#include "doors/articles/ArtikelSucheOptions.h"
#include "framework/Exception.h"
#include "framework/TableUtils.h"
#include "gui/blocks/article/ArtikelSelectionFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/ThreadDM.h"
#include "shared/KriteriumAndSort.h"

#include <QLineEdit>
#include <QListWidgetItem>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

// The client-side field that holds a row's purchase-advisor rating; never a grid column.
constexpr auto kRatingField = "kaufberaterratingxxx";

// The rating as the name prefix shows it: rounded to a whole number, halves to even.
QString RatingPrefix(double rating)
{
    return QString::number(std::nearbyint(rating), 'f', 0) + QStringLiteral("% | ");
}

} // namespace

TArtikelSucheFr::TArtikelSucheFr(QWidget *owner)
    : TSucheFr(owner)
    , fPars(std::make_unique<TSearchArtikelSpecialFields>())
    , fAddFields(std::make_unique<TArtikelAdditFields>())
    , fsortkey(std::make_unique<TArtikelOrderBy>())
{
    CreateArtSelection();
    CreateSucheOptions();
    CreateGridView();
    CreateResultViews();
    // After the views: the chrome hides the view tabs the user has no right to.
    CreateChrome();
}

void TArtikelSucheFr::InitLayout()
{
    TSucheFr::InitLayout();
    FitToolbar();
    FitSearchButtonPanel();
    ApplyViewRights();
}

TArtikelSucheFr::~TArtikelSucheFr()
{
    // The drawer's widget is a child of this screen; its holder frees it first.
    FSucheOptions.reset();
    if (foptionsConnection)
        disconnect(foptionsConnection);
    // The gallery tab turned the cover off; the screens after this one want it again.
    if (NewLoginF)
        Host().SetCoverEnabled(true);
}

void TArtikelSucheFr::InitSearch(const QString &text, bool openDetailAfterSearch)
{
    Init(text);
    FShouldOpenDetailAfterSearch = openDetailAfterSearch;
}

void TArtikelSucheFr::Init(const QString &ASearchText)
{
    TSucheFr::Init(ASearchText);
    // The result views sit on tabs at the bottom; the base hides the bar for its single tab,
    // so it is shown again here, or no view but the table could be chosen.
    TabControl1->setTabPosition(QTabWidget::South);
    TabControl1->tabBar()->show();
    SetOptionsActive(false);
    // The web shops only for the main menu's search, not for a picker.
    if (NewLoginF && Host().OpenRootInProgress())
        LoadWebshops();
}

void TArtikelSucheFr::InitWith(const std::vector<TArtikelRating> &AArtNrs,
                               bool ShowKaufberaterRating)
{
    fShowKBRating = ShowKaufberaterRating;
    fartnrs = AArtNrs;
    for (const TArtikelRating &entry : AArtNrs) {
        fPars->AddArtnr(entry.artnr);
        fArtikelRating.insert(entry.artnr, entry.rating);
    }
    Init(QString());
}

void TArtikelSucheFr::KriteriaLoaded()
{
    TSucheFr::KriteriaLoaded();
    if (!fartnrs.empty())
        StartSearch();
}

std::unique_ptr<TKriteriumList> TArtikelSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchArtikelMethodsDMClient()->GetKriteriumList();
}

void TArtikelSucheFr::StartSearch()
{
    HideSearchButtonPanel();
    if (IsFeatureSuche()) {
        ReloadFeatureSuche();
        return;
    }
    TSucheFr::StartSearch();
}

void TArtikelSucheFr::editSearchKeyUp(int key)
{
    if (key != 13)
        return;
    StartSearch();
    editSearch->setFocus();
    editSearch->selectAll();
}

void TArtikelSucheFr::ClearText()
{
    editSearch->clear();
    editSearch->setFocus();
}

void TArtikelSucheFr::FieldsCreated(QObject *)
{
    // Before the fill measures the first rows, so that it measures them as they show.
    SetFieldFormats();
    ApplyShownColumns();
    if (fShowKBRating && !VirtualTable1.FindField(QLatin1String(kRatingField)))
        VirtualTable1.AddField(QLatin1String(kRatingField), FieldType::Float);
}

QStringList TArtikelSucheFr::IgnoreFields()
{
    return {QLatin1String(kRatingField)};
}

void TArtikelSucheFr::DoAfterResultSet()
{
    const int rows = VirtualTable1.RecordCount();
    // The fill has measured the rows it added, with the formats the fields got when they were
    // made; only a format changed since needs every row measured again. Measuring all rows on
    // each page would make every page dearer than the last.
    if (rows > 0 && SetFieldFormats())
        gridData->AutoSizeRows(0);
    if (rows == 1) {
        gridDataCellClick(0, 1);
    } else if (FShouldOpenDetailAfterSearch && rows > 0) {
        bool isNumber = false;
        const int wanted = editSearch->text().toInt(&isNumber);
        if (isNumber)
            for (int recno = 1; recno <= rows; ++recno) {
                VirtualTable1.SetRecNo(recno);
                if (VirtualTable1.FieldByName(QStringLiteral("artnr")).AsInteger() == wanted)
                    gridDataCellClick(0, recno);
            }
    }
    FShouldOpenDetailAfterSearch = false;
    fImageListNeedLoad = fImageGalleryNeedLoad = fUebersichtNeedLoad = true;
    RebuildActiveView();
    if (fShowKBRating)
        ThreadDM->XCall(this, [this] { DecorateRatings(); });
    if (IsFeatureSuche())
        ProcessFeatureResult();
}

void TArtikelSucheFr::DecorateRatings()
{
    MemField *rating = VirtualTable1.FindField(QLatin1String(kRatingField));
    if (!rating)
        return;
    VirtualTable1.DisableControls();
    {
        auto enable = qScopeGuard([this] { VirtualTable1.EnableControls(); });
        // In insertion order while editing: a posted rating would move the row in a sorted view.
        VirtualTable1.SetIndexFieldNames(QString());
        MemField &artnr = VirtualTable1.FieldByName(QStringLiteral("artnr"));
        MemField &artbez = VirtualTable1.FieldByName(QStringLiteral("artbez"));
        // Rows of earlier pages carry their rating already: each row is decorated once.
        for (int recno = 1; recno <= VirtualTable1.RecordCount(); ++recno) {
            VirtualTable1.SetRecNo(recno);
            if (!rating->IsNull())
                continue;
            const auto it = fArtikelRating.constFind(artnr.AsInteger());
            if (it == fArtikelRating.constEnd())
                continue;
            VirtualTable1.Edit();
            artbez.SetAsString(RatingPrefix(*it) + artbez.AsString());
            rating->SetAsFloat(*it);
            VirtualTable1.Post();
        }
        VirtualTable1.SetIndexFieldNames(QLatin1String(kRatingField) + QStringLiteral(" desc"));
    }
    gridData->AutoSize();
}

void TArtikelSucheFr::OnShownFrame()
{
    TSucheFr::OnShownFrame();
    if (!NewLoginF || !Host().GetMainOptions())
        return;
    TMainOptionsFr *options = Host().GetMainOptions();
    options->AddItemExplicitely(FlbiGridShownMode.get());
    AddOwnOptions(*options);
    if (!foptionsConnection)
        foptionsConnection = connect(options, &TMainOptionsFr::ItemClicked, this,
                                     [this](QListWidgetItem *item) {
                                         if (item == FlbiGridShownMode.get())
                                             ChangeGridViewClick();
                                         else
                                             OwnOptionClicked(item);
                                     });
}

void TArtikelSucheFr::OnHideFrame()
{
    TSucheFr::OnHideFrame();
    if (!foptionsConnection || !NewLoginF || !Host().GetMainOptions())
        return;
    Host().GetMainOptions()->RemoveItemExplicitely(FlbiGridShownMode.get());
    RemoveOwnOptions(*Host().GetMainOptions());
    disconnect(foptionsConnection);
    foptionsConnection = {};
}

void TArtikelSucheFr::resizeEvent(QResizeEvent *event)
{
    TSucheFr::resizeEvent(event);
    if (FMVArtSelection && FMVArtSelection->isVisible())
        FMVArtSelection->setGeometry(width() - FMVArtSelection->width(), 0,
                                     FMVArtSelection->width(), height());
    PlaceSucheOptions();
}
