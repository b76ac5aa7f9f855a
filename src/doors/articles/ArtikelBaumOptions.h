#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TArtikelAdditFields;
class TArtikelOrderBy;
class TSearchArtikelSpecialFields;

// The three request records a finished choice of options hands to the article search. They
// belong to the panel or drawer that fires the event: the receiver copies what it keeps.
using TSucheOptionsEvent
        = std::function<void(const TSearchArtikelSpecialFields &pars,
                             const TArtikelAdditFields &addfields, const TArtikelOrderBy &sortkey)>;

// The search options panel as the article group browser embeds it on its "Weiter" page: the
// browser hands it the chosen group, the price-band jump and the brand whenever the page shows.
// The panel itself belongs to the article search options; until it registers a maker, the page
// stays empty.
class IArtikelBaumOptions
{
public:
    virtual ~IArtikelBaumOptions() = default;
    // level 0 to 4 and id (-1: all groups) of the chosen group, the brand ("" for none).
    virtual void InitBaum(int level, int id, bool toPreisGruppen, const QString &fabrikat) = 0;
    // The panel's widget, which the browser places on its page (owned by the panel object).
    virtual QWidget *Widget() = 0;

    // "Zeigen": the records of the chosen options; the panel then closes the current screen.
    virtual void SetOnSelected(TSucheOptionsEvent handler) = 0;
    // "Sortierung": the same records, for a sort of the shown result.
    virtual void SetOnSort(TSucheOptionsEvent handler) = 0;
    // "Feature" (tree mode): the user wants the feature search of the chosen group.
    virtual void SetOnFeatureSucheSelected(std::function<void()> handler) = 0;
};

namespace ArtikelBaumOptions {

// Makes a panel whose widget gets the given parent; the browser owns it.
using TMaker = std::function<std::unique_ptr<IArtikelBaumOptions>(QWidget *parent)>;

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
inline std::unique_ptr<IArtikelBaumOptions> Make(QWidget *parent)
{
    return Detail::Maker() ? Detail::Maker()(parent) : nullptr;
}

} // namespace ArtikelBaumOptions
