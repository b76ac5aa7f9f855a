/*
 * Returns fixed RGB colours for the customer screens, built on each call without state.
 */
#include "app/customers/CustomersStyle.h"

namespace CustomersStyle {

QColor OfferPanel()
{
    return QColor(0xFF, 0x7F, 0x50);
}

QColor ExistingPanel()
{
    return QColor(0x80, 0x80, 0x80);
}

QColor NotAskedText()
{
    return QColor(0xE0, 0x00, 0x00);
}

} // namespace CustomersStyle
