#pragma once

#include <QColor>

// Colours of the customer screens, next to the program's style table (gui/framework/Style.h),
// which they follow for everything else.
namespace CustomersStyle {

// The loyalty layout's panels: coral for an offer, grey for an existing membership,
// subscription or digital-receipt choice.
QColor OfferPanel();
QColor ExistingPanel();
// The red "Nicht abgefragt" of a state line.
QColor NotAskedText();

} // namespace CustomersStyle
