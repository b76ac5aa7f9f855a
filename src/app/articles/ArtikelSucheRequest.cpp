/*
 * Turns a composed article search into one server call and holds the rules for its sort keys and
 * float filters. Run and MethodName both choose among three server methods from kind and
 * eanTransform, so a change to the choice in one has to be made in the other. The CopyOf overloads
 * build parameter objects of their own, list by list, so that a request can keep its filters while
 * the screen's go on changing. The rules work on their arguments alone; the one thing kept between
 * calls is a constant lookup table.
 */
#include "app/articles/ArtikelSucheRequest.h"

#include "api/ClientModule2.h"
#include "platform/MemTable.h"

#include <QHash>

QString TArtikelSucheRequest::MethodName() const
{
    // eanTransform counts for a text search only; with Artnrs or Baum it is ignored even when set.
    if (kind != TKind::Text)
        return QStringLiteral("SearchArtikel2");
    return eanTransform ? QStringLiteral("SearchArtikelWithEANTransform")
                        : QStringLiteral("SearchArtikel");
}

std::unique_ptr<MemTable> TArtikelSucheRequest::Run(bool &moreresults) const
{
    auto *proxy = ClientModule2->GetSearchArtikelMethodsDMClient();
    // Neither kriteriumid nor searchtext goes out here: what these two kinds look for has to be in
    // pars. The request keeps ownership and lends the proxy raw pointers.
    if (kind != TKind::Text)
        return proxy->SearchArtikel2(pars.get(), addfields.get(), orderby.get(), pagelength, page,
                                     moreresults);
    if (eanTransform)
        return proxy->SearchArtikelWithEANTransform(kriteriumid, searchtext, pars.get(),
                                                    addfields.get(), orderby.get(), pagelength,
                                                    page, moreresults);
    return proxy->SearchArtikel(kriteriumid, searchtext, pars.get(), addfields.get(), orderby.get(),
                                pagelength, page, moreresults);
}

// Copied list by list, so a list added to the type needs its line here too, or requests would go
// out without it.
std::unique_ptr<TSearchArtikelSpecialFields> CopyOf(const TSearchArtikelSpecialFields &source)
{
    auto copy = std::make_unique<TSearchArtikelSpecialFields>();
    copy->stringitems = source.stringitems;
    copy->floatitems = source.floatitems;
    copy->statisticsfilialeitems = source.statisticsfilialeitems;
    copy->promotionitems = source.promotionitems;
    copy->fabrikate = source.fabrikate;
    copy->artnrs = source.artnrs;
    return copy;
}

std::unique_ptr<TArtikelAdditFields> CopyOf(const TArtikelAdditFields &source)
{
    auto copy = std::make_unique<TArtikelAdditFields>();
    copy->statisticsfilialeadditems = source.statisticsfilialeadditems;
    copy->additfields = source.additfields;
    copy->langtextfields = source.langtextfields;
    copy->featurefields = source.featurefields;
    return copy;
}

std::unique_ptr<TArtikelOrderBy> CopyOf(const TArtikelOrderBy &source)
{
    auto copy = std::make_unique<TArtikelOrderBy>();
    copy->orderbyitems = source.orderbyitems;
    copy->statisticsfilialeitems = source.statisticsfilialeitems;
    return copy;
}

std::optional<TArtikelOrderByField> ArtikelSucheRules::SortFieldOf(const QString &columnId)
{
    // Built once, on the first call. Keys are compared exactly, case included, so "Artnr" finds
    // nothing.
    static const QHash<QString, TArtikelOrderByField> sortFields{
            {QStringLiteral("artnr"), TArtikelOrderByField::aobArtnr},
            {QStringLiteral("artbez"), TArtikelOrderByField::aobartbez},
            {QStringLiteral("fabrikat"), TArtikelOrderByField::aobfabrikat},
            {QStringLiteral("brutto"), TArtikelOrderByField::aobbrutto},
            {QStringLiteral("rohertraginklverbesserung"), TArtikelOrderByField::aobrohertrag},
            {QStringLiteral("dbinklverbesserung"), TArtikelOrderByField::aobdb},
            {QStringLiteral("verfbestand"), TArtikelOrderByField::aobverfbestand},
            {QStringLiteral("rang"), TArtikelOrderByField::aobrang},
            {QStringLiteral("farbe"), TArtikelOrderByField::aobfarbe},
            {QStringLiteral("bestand"), TArtikelOrderByField::aobbestand},
            {QStringLiteral("bestellt"), TArtikelOrderByField::aobbestellt},
            {QStringLiteral("reserviert"), TArtikelOrderByField::aobreserviert},
            {QStringLiteral("vm90"), TArtikelOrderByField::aobvm90},
            {QStringLiteral("lbalter"), TArtikelOrderByField::aoblbalter},
            {QStringLiteral("proges"), TArtikelOrderByField::aobproges},
            {QStringLiteral("sortiment"), TArtikelOrderByField::aobsortiment},
            {QStringLiteral("altersklasse"), TArtikelOrderByField::aobaltersklasse},
    };
    const auto it = sortFields.constFind(columnId);
    if (it == sortFields.constEnd())
        return std::nullopt;
    return *it;
}

bool ArtikelSucheRules::IsGroupFilter(TSearchArtikelFloatField type)
{
    return type == TSearchArtikelFloatField::saffGBereich
           || type == TSearchArtikelFloatField::saffOberGruppe
           || type == TSearchArtikelFloatField::saifUnterGruppe
           || type == TSearchArtikelFloatField::saifGruppe;
}

void ArtikelSucheRules::MergeFloatFilters(TSearchArtikelSpecialFields &pars,
                                          const TSearchArtikelSpecialFields &incoming)
{
    auto &current = pars.floatitems;
    // Only the first entry is tested, so a group filter has to stand in front to be kept. Without
    // one the incoming list replaces the current list whole, even when it is empty.
    if (current.empty() || !IsGroupFilter(current.front().gettype())) {
        current = incoming.floatitems;
        return;
    }
    // The group the user is in stays in front, unless the drawer brings a group of its own.
    if (!incoming.floatitems.empty() && IsGroupFilter(incoming.floatitems.front().gettype()))
        current.clear();
    else
        current.resize(1);
    // With G for a group filter: current [G1, a, b] and incoming [c] give [G1, c], while incoming
    // [G2, c] gives [G2, c].
    current.insert(current.end(), incoming.floatitems.begin(), incoming.floatitems.end());
}
