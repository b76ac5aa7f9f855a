#pragma once

// What the files of TVerkaufMethodsDM share beside the document store: the registration of
// each file's methods, the clock as a day number and the price checks of a position.

#include "core/ServerCore.h"
#include "sales/DocumentStore.h"

#include <QString>

namespace Sales {

// Now as a day number (local time, as the documents' dates are).
double Now();

// The German message when the position's price after discount lies below its article's
// minimum price; empty when it does not (or the article has none).
QString MinPriceUndercut(Database &db, const Position &position);

// After a common discount has brought a gross document near the wanted total, moves the cents
// still missing onto the largest discountable line of quantity one, so the total is exact
// where the rounding of the lines allows it.
void ReachWantedTotal(Database &db, const Session &session, PositionList &list,
                      const PricingInput &in, PricedDocument &priced, double wanted);

} // namespace Sales

// The method tables of the class's files.
void RegisterVerkaufSave(MethodRegistry &registry);
void RegisterVerkaufViews(MethodRegistry &registry);
void RegisterVerkaufPdf(MethodRegistry &registry);
void RegisterVerkaufKasse(MethodRegistry &registry);
void RegisterVerkaufLieferung(MethodRegistry &registry);
void RegisterVerkaufDienste(MethodRegistry &registry);
void RegisterVerkaufVertraege(MethodRegistry &registry);
