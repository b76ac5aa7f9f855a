#pragma once

#include "shared/ArtikelDSShared.h"

#include <functional>
#include <vector>

struct TGroupID;

// The two entries through which the purchase advisor and the beacon browser open the article
// search on something ready: a rated list of articles, or a product-group path. The search
// belongs to the articles area, which registers the opener; until it does, nothing opens.
class IArtikelSucheEntry
{
public:
    virtual ~IArtikelSucheEntry() = default;
    // Searches exactly these articles; with showRatings their ratings are shown with them.
    virtual void InitWith(const std::vector<TArtikelRating> &artikel, bool showRatings) = 0;
    // Opens the group browser on this path, whatever path the user saved last.
    virtual void InitBaumSuche(const TGroupID &groups) = 0;
};

namespace ArtikelSucheEntry {

// OnStack: a new screen after the current one; AsRoot: every screen above the main frame is
// closed first.
enum class TPlace { OnStack, AsRoot };
using TInit = std::function<void(IArtikelSucheEntry &)>;
// Opens the search at the place and runs init on it; false when it could not be opened.
using TOpener = std::function<bool(TPlace place, TInit init)>;

namespace Detail {
inline TOpener &Opener()
{
    static TOpener opener;
    return opener;
}
} // namespace Detail

inline void SetOpener(TOpener opener)
{
    Detail::Opener() = std::move(opener);
}

inline bool IsAvailable()
{
    return bool(Detail::Opener());
}

// False when no opener is registered or the search could not be opened.
inline bool Open(TPlace place, TInit init)
{
    return Detail::Opener() && Detail::Opener()(place, std::move(init));
}

} // namespace ArtikelSucheEntry
