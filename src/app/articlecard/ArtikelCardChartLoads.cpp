// The card's comparison charts: the seven statistics works as one multi-call, the switches of
// the main options that reach every open card, and the maximised chart whose bars open cards.

#include "api/ClientModule2.h"
#include "app/articlecard/ArtikelCardChartView.h"
#include "app/articlecard/ArtikelCardCharts.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "doors/articlecard/ArtikelCard.h"
#include "framework/DayNumber.h"
#include "gui/components/ChartMenuFr.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "services/ThreadDM.h"
#include "shared/AuswertungDSShared.h"
#include "shared/ChartDSShared.h"
#include "shared/QueryFilterTypen.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QListWidgetItem>

#include <limits>

namespace {

// Carries one table through Call, whose works return an owned result object. Either level can be
// missing: the result pointer or the table inside it, and LoadCharts checks both.
struct TChartAnswer
{
    std::unique_ptr<MemTable> table;
};

// The same carrier for a single history chart; the chart lives as long as the answer does, and
// BindHistory is handed only a plain pointer to it.
struct THistoryAnswer
{
    std::unique_ptr<TChartData> chart;
};

// The cards that are open, for the switches that reach all of them. GUI thread only.
std::vector<QPointer<TArtikelDetailNewFr>> &OpenCards()
{
    // A destroyed card leaves a null QPointer behind instead of a dangling pointer. The entries
    // stay in the list until the next InitCharts sweeps them, so whoever walks it must skip nulls.
    static std::vector<QPointer<TArtikelDetailNewFr>> cards;
    return cards;
}

bool Global(const char *key)
{
    // A property that was never set counts as switched off. Only this exception is caught; others
    // pass through to the caller.
    try {
        return TServicesFr::Host().GetGlobalProperty(QString::fromLatin1(key)).toBool();
    } catch (const EGlobalPropertyNotFound &) {
        return false;
    }
}

} // namespace

void TArtikelDetailNewFr::InitCharts()
{
    // Must come first: the option handler and SetChartsVisibility below both go through
    // fCardCharts without a null check.
    fCardCharts = std::make_unique<TArtikelCardCharts>(*this);
    auto &cards = OpenCards();
    cards.erase(std::remove(cards.begin(), cards.end(), nullptr), cards.end());
    cards.push_back(this);
    const bool visible = Global(GlobalProperty::kChartsVisibility);
    if (TMainOptionsFr *options = Host().GetMainOptions()) {
        fCardCharts->AddOptions(options, visible, Global(GlobalProperty::kChartsOrderByBrutto));
        // The card is the context object, so the connection ends with it and the lambda never runs
        // on a destroyed card.
        connect(options, &TMainOptionsFr::ItemClicked, this,
                [this](QListWidgetItem *item) { ChartOptionClicked(item); });
    }
    // Outside the condition on purpose of effect: the charts take the stored state even when there
    // are no main options to add the switches to.
    SetChartsVisibility(visible);
}

void TArtikelDetailNewFr::ChartOptionClicked(QListWidgetItem *item)
{
    // The signal reports clicks on any item of the options, so whatever is neither of this card's
    // two items is ignored.
    const bool visibility = item == fCardCharts->VisibilityItem();
    if (!visibility && item != fCardCharts->OrderItem())
        return;
    // The card redraws its charts under a cover; the menu the option was chosen in closes with
    // the options instead of staying open under it.
    Host().HideMainOptions();
    Host().HideMenu();
    const char *key
            = visibility ? GlobalProperty::kChartsVisibility : GlobalProperty::kChartsOrderByBrutto;
    // The new value is the opposite of the stored property, not of the item's mark. It is stored
    // before the cards are told, because LoadCharts reads the visibility property again and would
    // return early on a stale "off".
    const bool value = !Global(key);
    Host().SetGlobalProperty(QString::fromLatin1(key), value);
    TMainOptionsFr::SetAccessory(item, value ? TListBoxItemAccessory::Checkmark
                                             : TListBoxItemAccessory::None);
    // Every open card follows, each once the tap is over.
    ThreadDM->XCall(this, [visibility, value] {
        // The list includes the card that was clicked, so it needs no separate call. The lambda
        // captures only the two flags.
        for (const QPointer<TArtikelDetailNewFr> &card : OpenCards())
            if (card) {
                if (visibility)
                    card->ToggleChartsVisibility(value);
                else
                    card->ToggleChartsOrderBy(value);
            }
    });
}

void TArtikelDetailNewFr::SetChartsVisibility(bool AVisible)
{
    fCardCharts->SetVisible(AVisible, Global(GlobalProperty::kRohDBVisibility));
}

void TArtikelDetailNewFr::ToggleChartsVisibility(bool aIsVisible)
{
    // fChartsLoaded is left alone: charts already requested for this article are just shown again,
    // without asking the server twice. When hiding, LoadCharts returns at once because the
    // property is already off.
    SetChartsVisibility(aIsVisible);
    LoadCharts(Global(GlobalProperty::kChartsOrderByBrutto));
}

void TArtikelDetailNewFr::ToggleChartsOrderBy(bool aOrderByBrutto)
{
    // The order is part of the server query, so loaded charts are of no use after a change. If the
    // charts are hidden, the flag stays cleared and the next showing loads them in the order
    // stored by then.
    fChartsLoaded = false;
    LoadCharts(aOrderByBrutto);
}

void TArtikelDetailNewFr::LoadCharts(bool AOrderByBrutto)
{
    // Needs an article and a group; group 0 is accepted, a negative one is not. These exits leave
    // fChartsLoaded unset, so a later call can still load.
    if (fChartsLoaded || !Global(GlobalProperty::kChartsVisibility) || fartnr == 0 || fgroupnr < 0)
        return;
    // Set when the request is sent, not when it is answered, so a second call in the meantime
    // sends nothing.
    fChartsLoaded = true;
    using TOrder = TArtikelstatistikenOrderBy;
    // With AOrderByBrutto each of the three orders becomes aobBrutto; otherwise each chart keeps
    // its own.
    const auto order = [AOrderByBrutto](TOrder own) {
        return int(AOrderByBrutto ? TOrder::aobBrutto : own);
    };
    const int menge = order(TOrder::aobMenge), alter = order(TOrder::aobLBAlter),
              umsatz = order(TOrder::aobNUmsatz);
    const int level = int(TGruppenLevelAllesGruppe::glagGruppe), group = fgroupnr;
    const int top = std::numeric_limits<qint32>::max();
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    const int art30 = int(TArtikelrankingTage::art30), art60 = int(TArtikelrankingTage::art60),
              art90 = int(TArtikelrankingTage::art90);
    const auto answer = [](std::unique_ptr<MemTable> table) {
        auto result = std::make_unique<TChartAnswer>();
        result->table = std::move(table);
        return result;
    };
    // Builds one work from the arguments that differ between the filtered statistics. Both lambdas
    // capture by value, so a work holds no reference to the locals of LoadCharts.
    const auto filtered = [=](int tage, int orderby, bool numsatz, bool menge_, bool lbalter) {
        return [=](int) {
            return answer(ClientModule2->GetAuswertungMethodsDMClient()->ArtikelstatistikenFilter(
                    level, group, top, filiale, tage, orderby, numsatz, false, false, menge_,
                    lbalter));
        };
    };
    // The position of a work is its identity: the callback assigns tables by index. Adding,
    // removing or moving one means changing the order array and the expected count of 7 as well.
    std::vector<TSimpleCode<TChartAnswer>> works{
            [=](int) {
                TSearchArtikelSpecialFields pars;
                pars.Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, group);
                pars.Add(TSearchArtikelFloatField::saffVerfBestand, TCompareType::ctGreater, 0);
                const TArtikelAdditFields addfields;
                const TArtikelOrderBy orderby;
                bool more = false;
                return answer(ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel2(
                        &pars, &addfields, &orderby, 200, 1, more));
            },
            filtered(art90, menge, false, true, false),
            filtered(art90, alter, false, false, true),
            filtered(art90, umsatz, true, false, false),
            [=](int) {
                return answer(ClientModule2->GetAuswertungMethodsDMClient()->Artikelstatistiken(
                        level, group, top, filiale, art90, umsatz));
            },
            filtered(art30, menge, false, true, false),
            filtered(art60, menge, false, true, false)};
    // The load number and the figures are copied now, so the answers are matched with the article
    // they were requested for. If another load has begun by then, Current refuses them.
    const quint64 load = fLoad;
    TArtikelCardCharts::TShownArticle shown{
            fartnr,           fFigures.verfValue, fFigures.bruttoValue, fFigures.rohertragValue,
            fFigures.dbValue, fFigures.artbez};
    Call<TChartAnswer>(std::move(works), [this, load, shown, AOrderByBrutto](
                                                 const std::vector<TChartAnswer *> &results) {
        if (!Current(load) || results.size() != 7)
            return;
        using T = TArtikelCardCharts;
        // Starts with all entries null. A missing answer, a missing table and a table without rows
        // all end as null, so Show has one case for "nothing to draw". For example, results[5]
        // goes to the vt30 entry.
        std::array<MemTable *, T::kTableCount> tables{};
        // The answers in the order of the works: group, 90 days, stock age, turnover, ranks,
        // 30 days, 60 days.
        const T::TTable order[]
                = {T::vtGroup, T::vt90, T::vtAge, T::vtTurnover, T::vtRanks, T::vt30, T::vt60};
        for (size_t i = 0; i < results.size(); ++i) {
            MemTable *t = results[i] ? results[i]->table.get() : nullptr;
            tables[size_t(order[i])] = t && t->RecordCount() > 0 ? t : nullptr;
        }
        fCardCharts->Show(tables, shown, AOrderByBrutto);
    });
}

void TArtikelDetailNewFr::ChartMaximized(TArtikelCardChartView *achart)
{
    // Bars open cards only while a chart is maximised; ChartMinimized switches this off again.
    FIsSeriesClickable = true;
    fMaximizedChart = achart;
    fCardCharts->SetMaximizedLook(achart, true, Global(GlobalProperty::kRohDBVisibility));
    // Its cell's fixed height no longer holds.
    achart->setMinimumHeight(0);
    achart->setMaximumHeight(QWIDGETSIZE_MAX);
    if (!fCardCharts->AtHome(achart)) {
        // Its menu has laid it over the main form already.
        if (QWidget *over = achart->parentWidget())
            achart->setGeometry(over->rect());
        return;
    }
    // Over the whole card until it is restored.
    achart->setParent(this);
    achart->setGeometry(rect());
    // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
    achart->show();
    achart->raise();
}

void TArtikelDetailNewFr::ChartMinimized(TArtikelCardChartView *achart)
{
    FIsSeriesClickable = false;
    // Minimising some other chart must not forget the one that is still maximised.
    if (fMaximizedChart == achart)
        fMaximizedChart = nullptr;
    fCardCharts->SetMaximizedLook(achart, false, Global(GlobalProperty::kRohDBVisibility));
    // Back into its place among the cell's texts, wherever it was laid.
    if (!fCardCharts->AtHome(achart)) {
        fCardCharts->ReturnHome(achart);
        achart->show();
    }
}

void TArtikelDetailNewFr::ResetChartView()
{
    // Kept in a local because ChartMinimized clears fMaximizedChart on the way.
    TArtikelCardChartView *view = fMaximizedChart;
    if (!view)
        return;
    // A chart its menu maximised goes back through the menu, whose "Min" tells ChartMinimized.
    if (!TChartMenuFr::Reset(view))
        ChartMinimized(view);
}

void TArtikelDetailNewFr::ChartClicked(TArtikelCardChartView *chart, int index)
{
    if (!FIsSeriesClickable || !chart)
        return;
    const TArtikelCardCharts::TChartDef &def = fCardCharts->DefOf(chart);
    const QString name = QString::fromLatin1(def.name);
    // A copy, taken before the chart is reset, so the article numbers below do not depend on what
    // the reset does to the view.
    const auto bars = fCardCharts->Bars(name);
    if (index < 0 || index >= bars.size())
        return;
    // Also clears FIsSeriesClickable through ChartMinimized, so further taps do nothing until a
    // chart is maximised again.
    ResetChartView();
    QList<int> artnrs;
    int position = index;
    if (def.kind == TArtikelCardCharts::TKind::RankList) {
        for (const auto &bar : bars)
            artnrs << bar.artnr;
    } else {
        // These charts find the article by row, so the table must be sorted by the chart's own
        // order field before its rows are counted off.
        MemTable &table = fCardCharts->Table(def.table);
        const QString orderField = fCardCharts->OrderField(name);
        if (!orderField.isEmpty() && table.FindField(orderField))
            table.SetIndexFieldNames(orderField);
        const MemField *artnr = table.FindField(QStringLiteral("artnr"));
        if (!artnr)
            return;
        // Collects the articles in sorted row order, so that a bar's index is its row. For a pie
        // of 10 rows, slice 0 is row 9 and slice 3 is row 6.
        for (int pos = 0; pos < table.RecordCount(); ++pos)
            artnrs << artnr->VariantAt(table.RowAt(pos)).toInt();
        // The pie's slices run from the last row.
        if (def.kind == TArtikelCardCharts::TKind::Pie)
            position = table.RecordCount() - 1 - index;
    }
    // Catches a table with fewer rows than the chart has bars: slice 7 of a pie over 5 rows would
    // give -3.
    if (position < 0 || position >= artnrs.size())
        return;
    // The new card receives the whole list with the tapped position, not just one article. List
    // and position are captured by value.
    OpenArtikelCard(Host(), [artnrs, position](IArtikelCard &card) {
        card.Init(artnrs, position);
        card.SetHideSearchPanel(true);
        card.LoadArtikel(artnrs[position]);
    });
}

void TArtikelDetailNewFr::LoadUmsatzHistChart(quint64 load)
{
    const int artnr = fartnr;
    const int firma = DAAL ? DAAL->GetCurrentFirma() : 0;
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    // Read once, so the month and the week chart are requested for the same moment.
    const double now = DayNumber::FromDateTime(QDateTime::currentDateTime());
    // Two separate calls, so each chart appears as soon as its own answer arrives. Type 0 is the
    // month chart, 1 the week chart.
    for (const int typ : {0, 1}) {
        Call<THistoryAnswer>(
                [=](int) {
                    auto result = std::make_unique<THistoryAnswer>();
                    result->chart
                            = ClientModule2->GetAuswertungMethodsDMClient()->UmsatzHistorieChart(
                                    artnr, firma, filiale, typ, now);
                    return result;
                },
                [this, load, typ](THistoryAnswer *result) {
                    if (Current(load))
                        fCardCharts->BindHistory(typ == 0, result->chart.get());
                },
                typ == 0 ? QStringLiteral("ArtDetail UmsatzHistorieChart for month")
                         : QStringLiteral("ArtDetail UmsatzHistorieChart for week"));
    }
}
