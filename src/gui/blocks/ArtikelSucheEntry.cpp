/*
 * Forwards opening requests to one process-wide opener set at run time; without one, IsAvailable
 * and Open both return false.
 */
#include "gui/blocks/ArtikelSucheEntry.h"

namespace ArtikelSucheEntry {

namespace {
TOpener &Opener()
{
    static TOpener opener;
    return opener;
}
} // namespace

void SetOpener(TOpener opener)
{
    Opener() = std::move(opener);
}

bool IsAvailable()
{
    return bool(Opener());
}

bool Open(TPlace place, TInit init)
{
    return Opener() && Opener()(place, std::move(init));
}

} // namespace ArtikelSucheEntry
