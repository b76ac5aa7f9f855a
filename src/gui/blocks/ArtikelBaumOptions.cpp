/*
 * Holds one replaceable factory for the whole process; Make passes it the parent, or returns null
 * while none is set.
 */
#include "gui/blocks/ArtikelBaumOptions.h"

namespace ArtikelBaumOptions {

namespace {
TMaker &Maker()
{
    static TMaker maker;
    return maker;
}
} // namespace

void SetMaker(TMaker maker)
{
    Maker() = std::move(maker);
}

std::unique_ptr<IArtikelBaumOptions> Make(QWidget *parent)
{
    return Maker() ? Maker()(parent) : nullptr;
}

} // namespace ArtikelBaumOptions
