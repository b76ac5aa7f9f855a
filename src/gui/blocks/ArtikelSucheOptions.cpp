/*
 * Holds the search options' factory in one process-wide slot; Make calls it, or returns null while
 * the slot is empty.
 */
#include "gui/blocks/ArtikelSucheOptions.h"

namespace ArtikelSucheOptions {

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

std::unique_ptr<IArtikelSucheOptions> Make(QWidget *parent)
{
    return Maker() ? Maker()(parent) : nullptr;
}

} // namespace ArtikelSucheOptions
