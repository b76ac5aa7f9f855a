#pragma once

#include "shared/SearchArtikelSpecialFields.h"

#include <QString>

#include <memory>
#include <optional>

class MemTable;

// One page request of the article search, complete in itself: the screen composes it on the GUI
// thread from its state at the moment the page is asked for, and the worker sends exactly this,
// so that a filter the user changes meanwhile cannot reach a page of the running search.
struct TArtikelSucheRequest
{
    enum class TKind {
        Text,   // SearchArtikel, or SearchArtikelWithEANTransform
        Artnrs, // SearchArtikel2 with the rated article numbers
        Baum,   // SearchArtikel2 with groups and filters, without text
    };

    TKind kind = TKind::Baum;
    bool eanTransform = false;
    QString kriteriumid;
    QString searchtext;
    int page = 1;
    int pagelength = 200;
    std::shared_ptr<const TSearchArtikelSpecialFields> pars;
    std::shared_ptr<const TArtikelAdditFields> addfields;
    std::shared_ptr<const TArtikelOrderBy> orderby;

    // The name of the server method this request calls.
    QString MethodName() const;
    // Sends the request through the calling thread's client module (a worker's).
    std::unique_ptr<MemTable> Run(bool &moreresults) const;
};

// Copies that share nothing with their source (the contract objects themselves are not
// copyable, their arrays are).
std::unique_ptr<TSearchArtikelSpecialFields> CopyOf(const TSearchArtikelSpecialFields &source);
std::unique_ptr<TArtikelAdditFields> CopyOf(const TArtikelAdditFields &source);
std::unique_ptr<TArtikelOrderBy> CopyOf(const TArtikelOrderBy &source);

namespace ArtikelSucheRules {

// The sort field of a grid column id; none for a column the server cannot sort by.
std::optional<TArtikelOrderByField> SortFieldOf(const QString &columnId);
// A product-group filter: one of the first four float filter types (area, main group, sub
// group, group).
bool IsGroupFilter(TSearchArtikelFloatField type);
// The float filters after the options drawer handed over `incoming`: a group filter in front of
// the current ones stays unless the incoming filters bring their own.
void MergeFloatFilters(TSearchArtikelSpecialFields &pars,
                       const TSearchArtikelSpecialFields &incoming);

} // namespace ArtikelSucheRules
