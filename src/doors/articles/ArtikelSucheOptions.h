#pragma once

#include "doors/articles/ArtikelBaumOptions.h"

#include "shared/SearchArtikelTypes.h"

#include <functional>
#include <memory>

class QWidget;

// The options drawer of the article search: a sort page ("Sortieren") and the search options
// panel ("Filtern"). The search makes it once, keeps it in its drawer and calls Init each time
// the drawer opens; choices survive for the life of the search.
class IArtikelSucheOptions
{
public:
    // The records belong to the drawer; the receiver copies what it keeps.
    using TOptionsSetEvent = std::function<void(const TArtikelOrderBy &sort,
                                                const TSearchArtikelSpecialFields &pars,
                                                const TArtikelAdditFields &addfields)>;

    virtual ~IArtikelSucheOptions() = default;
    // Prepares the filter panel (search mode) with the choices of the article settings.
    virtual void Init() = 0;
    // The drawer's current filter record (the sort's rank filter included).
    virtual const TSearchArtikelSpecialFields &GetPars() = 0;
    // Shows a field sort chosen elsewhere (a grid header) on the sort page; a field without a
    // tile changes nothing.
    virtual void SetSort(TArtikelOrderByField field) = 0;
    // A sort button or "Zeigen" of the filter page.
    virtual void SetOnOptionsSet(TOptionsSetEvent handler) = 0;
    // The drawer's widget (owned by the drawer object).
    virtual QWidget *Widget() = 0;
};

namespace ArtikelSucheOptions {

// Makes a drawer whose widget gets the given parent; the search owns it.
using TMaker = std::function<std::unique_ptr<IArtikelSucheOptions>(QWidget *parent)>;

namespace Detail {
inline TMaker &Maker()
{
    static TMaker maker;
    return maker;
}
} // namespace Detail

inline void SetMaker(TMaker maker)
{
    Detail::Maker() = std::move(maker);
}

// A new one, or none while no maker is set.
inline std::unique_ptr<IArtikelSucheOptions> Make(QWidget *parent)
{
    return Detail::Maker() ? Detail::Maker()(parent) : nullptr;
}

} // namespace ArtikelSucheOptions
