// The card's rank and statistics figures: turnover share and rank, the rank lists with their
// quintile badges, the stock reach and the sell-through quota. Each load is a work of its own
// that carries the number of the card's load, so an answer for an article the user has swiped
// past never lands on the shown one.

#include "api/ClientModule2.h"
#include "app/articlecard/ArtikelCardCharts.h"
#include "app/articlecard/ArtikelCardRanks.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QLabel>

namespace {

// Carries the answer of the two rank queries, LoadStatData and LoadRangData, from the work to the
// card. A null table is read like a table without rows.
struct TRankTable
{
    std::unique_ptr<MemTable> table;
};

struct TReachResult
{
    // Stays empty when the server has no reach for the article; ReachText then gives "0".
    std::optional<double> reach;
};

struct TQuotaResult
{
    double value = 0;
};

// The statistics group's period and ranking type, and the session's firm and branch.
struct TRankArgs
{
    int artnr = 0, firma = 0, filiale = 0, tage = 0, rankingtyp = 0;
};

// Takes the session's and the statistics group's numbers at the moment of the call. The loads call
// it before they start their work, so the query runs on copies and a later change of the group
// does not reach it. Without DAAL or ArtikelSettingsDM the numbers concerned stay 0.
TRankArgs RankArgs(int artnr)
{
    TRankArgs a;
    a.artnr = artnr;
    a.firma = DAAL ? DAAL->GetCurrentFirma() : 0;
    a.filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    if (ArtikelSettingsDM) {
        const TStatGroup group = ArtikelSettingsDM->GetCurrentStatGrp();
        a.tage = group.tageid;
        a.rankingtyp = group.grpid;
    }
    return a;
}

// A field that is absent or null gives 0. For a total this means that Quintile finds no fifth, so
// the badge stays empty.
qint64 IntOf(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsLargeInt() : 0;
}

double FloatOf(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// QString::number writes a decimal point whatever the locale and no thousands separators, so
// replacing the point is enough: 1234.567 becomes "1234,57".
QString TwoDecimals(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Works out the fifth and shows its number on the badge. Rank 40 of 200 is 20 percent and gives 1,
// rank 41 is 20.5 percent and gives 2; a total of 0 gives an empty badge.
void TArtikelDetailNewFr::ShowRank(QLabel *badge, qint64 rank, qint64 total)
{
    const int q = ArtikelCardRanks::Quintile(rank, total);
    ShowQuintile(badge, q, ArtikelCardRanks::QuintileText(q));
}

// The caption is the key of the cell, so it must match the one the cell was built with, umlauts
// included: at() throws for an unknown caption. A tab other than tabKompakt reads the cells of
// "Erweitert".
QLabel *TArtikelDetailNewFr::RankValue(TTab tab, const char *caption) const
{
    const auto &cells = tab == tabKompakt ? fKompakt : fErweitert;
    return cells.at(QString::fromUtf8(caption)).value;
}

QLabel *TArtikelDetailNewFr::RankBadge(TTab tab, const char *caption) const
{
    const auto &cells = tab == tabKompakt ? fKompakt : fErweitert;
    return cells.at(QString::fromUtf8(caption)).badge;
}

// Fills the turnover share, the relative strength and the turnover rank. The work gets only the
// copied numbers; the widgets are touched in the answer, after the check of the load number.
void TArtikelDetailNewFr::LoadStatData(quint64 load)
{
    const TRankArgs a = RankArgs(fartnr);
    Call<TRankTable>(
            [a](int) {
                auto result = std::make_unique<TRankTable>();
                result->table = ClientModule2->GetAuswertungMethodsDMClient()
                                        ->ArtikelRStaerkeUmsatzanteilGesamtanzahl(
                                                a.artnr, a.firma, a.filiale, a.tage, a.rankingtyp);
                return result;
            },
            [this, load](TRankTable *result) {
                if (!Current(load))
                    return;
                QLabel *share = RankValue(tabErweitert, "U-Ant%/rel. S");
                // The old figures are wiped before the rows are looked at, so an answer without
                // rows leaves empty cells and chart titles of "0" instead of the last article's
                // figures.
                share->clear();
                RankValue(tabErweitert, "Top U")->clear();
                RankValue(tabKompakt, "Top U")->clear();
                for (const char *chart : {"Chart8", "Chart9", "Chart14"})
                    fCardCharts->SetTitle(QString::fromLatin1(chart), QStringLiteral("0"));
                ShowQuintile(RankBadge(tabKompakt, "Top U"), 0, QString());
                const MemTable *t = result->table.get();
                if (!t || t->RecordCount() == 0)
                    return;
                const QString anteil = TwoDecimals(FloatOf(*t, "umsatzanteil"));
                const QString staerke = TwoDecimals(FloatOf(*t, "relative_staerke"));
                const qint64 rang = IntOf(*t, "rang"), gesamt = IntOf(*t, "gesamtanzahl");
                const QString rank = ArtikelCardRanks::RankText(rang, gesamt);
                RankValue(tabErweitert, "Top U")->setText(rank);
                RankValue(tabKompakt, "Top U")->setText(rank);
                share->setText(anteil + QStringLiteral(" / ") + staerke);
                fCardCharts->SetTitle(QStringLiteral("Chart8"), anteil);
                fCardCharts->SetTitle(QStringLiteral("Chart9"), rank);
                fCardCharts->SetTitle(QStringLiteral("Chart14"), rank);
                // Only the badge of "Kompakt" is set here; the one beside "Top U" on "Erweitert"
                // comes from LoadRangData, which ranks with rang_u and qrang_u.
                ShowRank(RankBadge(tabKompakt, "Top U"), rang, gesamt);
            },
            QStringLiteral("ArtDetail ArtikelRStaerkeUmsatzanteilGesamtanzahl"));
}

// Fills the rank texts and badges from the rank lists. The badges are emptied before the query
// starts, so they show nothing while it runs and also when it brings no rows.
void TArtikelDetailNewFr::LoadRangData(quint64 load)
{
    for (const char *caption : {"Top U", "VM 90", "Top R", "Top M"})
        ShowQuintile(RankBadge(tabKompakt, caption), 0, QString());
    for (const char *caption : {"Top Roh", "Top DB", "Top U", "Top M", "VM 90"})
        ShowQuintile(RankBadge(tabErweitert, caption), 0, QString());
    RankValue(tabKompakt, "Top M")->clear();
    RankValue(tabKompakt, "Top R")->clear();

    const TRankArgs a = RankArgs(fartnr);
    Call<TRankTable>(
            [a](int) {
                auto result = std::make_unique<TRankTable>();
                // All rows at once: the card reads the first, the article's own ranking group.
                result->table = ClientModule2->GetAuswertungMethodsDMClient()->RangListen(
                        a.artnr, a.filiale, a.tage, a.rankingtyp, 1000000, 1);
                return result;
            },
            [this, load](TRankTable *result) {
                // No First() is needed before the figures are read: IntOf reads the current row of
                // the table as it was delivered.
                const MemTable *t = result->table.get();
                if (!Current(load) || !t || t->RecordCount() == 0)
                    return;
                const qint64 u = IntOf(*t, "rang_u"), qu = IntOf(*t, "qrang_u");
                const qint64 m = IntOf(*t, "rang_m"), qm = IntOf(*t, "qrang_m");
                const qint64 r = IntOf(*t, "rang_r"), qr = IntOf(*t, "qrang_r");
                const qint64 db = IntOf(*t, "rang_db"), qdb = IntOf(*t, "qrang_db");
                // Sets the badge alone, since the text of "Top U" is written by LoadStatData. The
                // two answers may come in either order without overwriting each other here.
                ShowRank(RankBadge(tabErweitert, "Top U"), u, qu);

                const QString mText = ArtikelCardRanks::RankText(m, qm);
                RankValue(tabKompakt, "Top M")->setText(mText);
                RankValue(tabErweitert, "Top M")->setText(mText);
                // "VM 90" and "Top M" share one rank, so four badges on two tabs get the same
                // fifth. The text of "VM 90" is the sales figure itself and comes from
                // ShowArtikel.
                for (TTab tab : {tabKompakt, tabErweitert})
                    for (const char *caption : {"VM 90", "Top M"})
                        ShowRank(RankBadge(tab, caption), m, qm);

                const QString rText = ArtikelCardRanks::RankText(r, qr);
                RankValue(tabErweitert, "Top Roh")->setText(rText);
                RankValue(tabKompakt, "Top R")->setText(rText);
                ShowRank(RankBadge(tabErweitert, "Top Roh"), r, qr);
                ShowRank(RankBadge(tabKompakt, "Top R"), r, qr);

                RankValue(tabErweitert, "Top DB")->setText(ArtikelCardRanks::RankText(db, qdb));
                ShowRank(RankBadge(tabErweitert, "Top DB"), db, qdb);
            },
            QStringLiteral("ArtikelDetail RangListen"));
}

// Shows the stock reach in the "RW" cell and as the title of Chart7. The cell is emptied at once,
// the title changes with the answer.
void TArtikelDetailNewFr::LoadRW(quint64 load)
{
    RankValue(tabErweitert, "RW")->clear();
    const TRankArgs a = RankArgs(fartnr);
    Call<TReachResult>(
            [a](int) {
                auto result = std::make_unique<TReachResult>();
                double lagerumschlag = 0; // the turnover rate is not shown
                std::unique_ptr<TNullableDouble> reichweite;
                ClientModule2->GetAuswertungMethodsDMClient()->LagerumschlagReichweite(
                        a.artnr, a.firma, a.filiale, a.tage, lagerumschlag, reichweite);
                // The reach can be missing in two ways, as a null pointer or as a value marked
                // null; both leave result->reach empty.
                if (reichweite && !reichweite->fisnull)
                    result->reach = reichweite->fvalue;
                return result;
            },
            [this, load](TReachResult *result) {
                if (!Current(load))
                    return;
                const QString text = ArtikelCardRanks::ReachText(result->reach);
                RankValue(tabErweitert, "RW")->setText(text);
                fCardCharts->SetTitle(QStringLiteral("Chart7"), text);
            },
            QStringLiteral("LagerumschlagReichweite"));
}

// Keeps the sell-through quota as pie slices in fQuota and touches no widget. The server gives a
// fraction: 0.42 becomes 42 percent with a rest of 58.
void TArtikelDetailNewFr::LoadChartAbverkaufsquote(quint64 load)
{
    const TRankArgs a = RankArgs(fartnr);
    Call<TQuotaResult>(
            [a](int) {
                auto result = std::make_unique<TQuotaResult>();
                result->value = ClientModule2->GetAuswertungMethodsDMClient()->Abverkaufsquote(
                        a.artnr, a.firma, a.filiale, a.tage);
                return result;
            },
            [this, load](TQuotaResult *result) {
                // The quota pie is not shown on the card; its slices are kept for what shows it.
                if (Current(load))
                    fQuota = ArtikelCardRanks::QuotaSlices(result->value);
            },
            QStringLiteral("Abverkaufsquote"));
}
