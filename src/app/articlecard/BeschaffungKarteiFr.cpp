/*
 * Specialises the shared document list for the purchase movements of one article. The constructor
 * swaps the base's buttons and columns for its own, and Init sets the kind, article and period
 * before the base's Init starts the search. From then on the base drives the flow: ComposeRequest
 * narrows its request to the article and branch, SearchWork turns that into a function fetching
 * one page, and ProcessResult appends each page to the table. A header click changes the sort
 * fields and loads again, so sorting is done by the server and not on the rows already fetched.
 */
#include "app/articlecard/BeschaffungKarteiFr.h"

#include "api/ClientModule2.h"
#include "framework/Exception.h"
#include "framework/PeriodRules.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QHeaderView>
#include <QPushButton>

#include <iterator>
#include <utility>

TBeschaffungKarteiFr::TBeschaffungKarteiFr(QWidget *owner)
    : TKarteiFr(owner)
{
    FType = TKarteiType::ktEinkauf;
    btnGruppe->hide();
    FIsErledigtAvailable = false;
    SetIsMapRequired(false);
    // The base made the sales document types while it was being built.
    ClearTypButtons();
    // A virtual call made while the base is being constructed cannot reach this class's override.
    // From here on it does, so the purchase kinds are added now, after the base's buttons are
    // gone.
    AddTypButtons();
    // In the order of the server's sort keys.
    gridData->SetColumns({{QStringLiteral("filiale"), QStringLiteral("Filiale")},
                          {QStringLiteral("art"), QStringLiteral("Art")},
                          {QStringLiteral("art2"), QStringLiteral("Art 2")},
                          {QStringLiteral("lsnr"), QStringLiteral("LS-Nr.")},
                          {QStringLiteral("lidatum"), QStringLiteral("Lieferdatum")},
                          {QStringLiteral("lieferant"), QStringLiteral("Lieferant")},
                          {QStringLiteral("menge"), QStringLiteral("Menge")},
                          {QStringLiteral("eckpreis"), QStringLiteral("EK-Preis")},
                          {QStringLiteral("rpreis"), QStringLiteral("R-Preis")},
                          {QStringLiteral("npreis"), QStringLiteral("N-Preis")},
                          {QStringLiteral("orechnr"), QStringLiteral("Ursprungsbeleg")},
                          {QStringLiteral("termin"), QStringLiteral("Termin")},
                          {QStringLiteral("anl_dat"), QStringLiteral("Angelegt")},
                          {QStringLiteral("vnr"), QStringLiteral("V.-Nr.")},
                          {QStringLiteral("rechnr"), QStringLiteral("Beleg-Nr.")}});
    // The header reports a logical section, which is turned into a grid column before the sort key
    // is looked up. While no sort indicator is shown, a click sorts descending; a repeated click
    // on the same section reverses FSortDesc.
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        const bool same = gridData->horizontalHeader()->isSortIndicatorShown()
                          && gridData->horizontalHeader()->sortIndicatorSection() == logical;
        gridDataColumnSorted(col, same ? !FSortDesc : true);
    });
}

const std::vector<TEinkaufsArt> &TBeschaffungKarteiFr::Kinds()
{
    using E = TEinkaufsArt;
    static const std::vector<TEinkaufsArt> kinds{
            E::eaZugang,           E::eaBestellung, E::eaBestellwunsch, E::eaBestellQuittierung,
            E::eaPreisanfrage,     E::eaDispo,      E::eaLieferangebot, E::eaVirtuelleBestellung,
            E::eaKommissionszugang};
    return kinds;
}

// The position in this array has to match the column order set in the constructor: column 6 is
// "menge" there and abobMenge here. Moving or inserting a column in one place only would sort by
// the wrong field. Columns -1 and 15 both raise the exception.
TArtikelBeschaffungNeuOrderBy TBeschaffungKarteiFr::SortKeyOfColumn(int ACol)
{
    using O = TArtikelBeschaffungNeuOrderBy;
    static const O keys[]
            = {O::abobFiliale,   O::abobArt,    O::abobArt2,     O::abobLsnr,   O::abobLidatum,
               O::abobLieferant, O::abobMenge,  O::abobEckpreis, O::abobRpreis, O::abobNpreis,
               O::abobOrechnr,   O::abobTermin, O::abobAnl_dat,  O::abobVnr,    O::abobRechnr};
    if (ACol < 0 || ACol >= int(std::size(keys)))
        throw Exception(QStringLiteral("Column Index Falsch!"));
    return keys[ACol];
}

void TBeschaffungKarteiFr::AddTypButtons()
{
    // Receipts are what the list is mostly opened for.
    for (const TEinkaufsArt kind : Kinds()) {
        // Cutting the first two characters drops the enum prefix, so eaZugang becomes the caption
        // "Zugang". The number passed along is what Init later compares with the button's "typ"
        // property.
        AddTyp(int(kind), EnumName(kind).mid(2), kKindButtonWidth);
        if (kind == TEinkaufsArt::eaZugang)
            TypButtons.last()->SetIsPressed(true);
    }
}

// The base's Init comes last because it starts the first search, which needs the filter, article
// and period in place. A kind that is not in Kinds() would still be filtered for, but no button
// would show as pressed.
void TBeschaffungKarteiFr::Init(int aartnr, TEinkaufsArt atyp)
{
    FFilter.clear();
    for (TMRecPress *b : std::as_const(TypButtons))
        b->SetIsPressed(b->property("typ").toInt() == int(atyp));
    FFilter.insert(int(atyp), {});
    fartnr = aartnr;
    const QDate today = PeriodRules::Today();
    // An invalid QTime beside a valid date gives midnight, so both ends are the start of a day. If
    // today is 31 March in a non-leap year, the period begins on 31 December.
    SetOpenerPeriod(QDateTime(today.addDays(-kDays), QTime()), QDateTime(today, QTime()));
    TKarteiFr::Init();
}

void TBeschaffungKarteiFr::gridDataColumnSorted(int ACol, bool descending)
{
    // The lookup comes first because it can throw; a wrong column then leaves the sort order, the
    // header and the rows as they were.
    FOrderBy = int(SortKeyOfColumn(ACol));
    FSortDesc = descending;
    gridData->horizontalHeader()->setSortIndicatorShown(true);
    gridData->horizontalHeader()->setSortIndicator(ACol, descending ? Qt::DescendingOrder
                                                                    : Qt::AscendingOrder);
    LoadData();
}

// Takes the base's request with its period, kinds and sorting, then overwrites what must not come
// from the shared filter. Without a DAAL object the branch is sent as 0, and the company list goes
// out empty.
KarteiRules::TKarteiRequest TBeschaffungKarteiFr::ComposeRequest()
{
    KarteiRules::TKarteiRequest r = TKarteiFr::ComposeRequest();
    r.artnr = fartnr;
    // The session's branch alone, whatever the shared filter holds.
    r.filialen = {qint32(DAAL ? DAAL->GetCurrentFiliale() : 0)};
    r.firmen.clear();
    return r;
}

// The returned function keeps its own copy of the request, so each page it fetches has the same
// filter and sort even if the user changes them meanwhile. The server call reports through "more"
// whether further pages follow.
TPageDemand TBeschaffungKarteiFr::SearchWork(const KarteiRules::TKarteiRequest &request)
{
    return [request](int page, bool &more) {
        // These three arrays are handed over as raw pointers, so their owners must live until the
        // call returns.
        const auto firmen = TIntegerArray::CreateFrom(request.firmen);
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        const auto typen = TIntegerArray::CreateFrom(request.typen);
        return CurrentClientModule2().GetArtikelMethodsDMClient()->BeschaffungNeu(
                request.artnr, page, kPageLength, firmen.get(), filialen.get(), request.von,
                request.bis, typen.get(), request.orderby, request.orderbydesc, more);
    };
}

void TBeschaffungKarteiFr::ProcessResult(MemTable &ds)
{
    if (ds.IsEmpty())
        return;
    // Must be read before AppendPage: a table without fields marks the first page with rows, and
    // the price formats are set only then.
    const bool first = VirtualTable1.FieldCount() == 0;
    AppendPage(ds);
    if (first)
        FormatFields(
                {QStringLiteral("eckpreis"), QStringLiteral("rpreis"), QStringLiteral("npreis")},
                {});
    SizeColumns();
}
