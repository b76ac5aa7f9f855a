#pragma once

#include <QStringList>

#include <vector>

class IScreenHost;
class TKarteiFilterOptionFr;
class TKarteiGruppenFr;

// What the shared sales filter selects, copied out for a server call.
struct TKarteiSelection
{
    int art = 1; // "Rechnung"
    std::vector<qint32> firmen;
    std::vector<qint32> filialen;
    std::vector<qint32> vk{-1};
    std::vector<qint32> la;
    std::vector<qint32> erledigt;
    QStringList filter;
};

// The sales filter and the product-group picker that the card-index lists, the analytics menu,
// the analyses and the turnover screens share for the session. The screen host keeps them (see
// IScreenHost::SharedFrame); a screen that shows one takes it into its own layout and hands it
// back before it goes. GUI thread only.
namespace KarteiOptions {

// Makes both frames on first use; later calls re-initialise them (the filter shows only the
// session's branch checked again, the picker starts from the business areas).
void InitKarteiOptions(IScreenHost &host);
// The shared frames; null before InitKarteiOptions and after a screen took one to its end.
TKarteiFilterOptionFr *SharedFilter(IScreenHost &host);
TKarteiGruppenFr *SharedGruppen(IScreenHost &host);
// Puts the shared filter back where it waits between screens: on the group options' filter
// page with its tabs hidden, or hidden in the host when there is no picker.
void HandBackFilter(IScreenHost &host);
// The same for a screen that holds both frames itself (its destructor may run after the host has
// gone); either may be null.
void HandBack(TKarteiFilterOptionFr *filter, TKarteiGruppenFr *gruppen);
// The selections of the shared filter of the screens' host; the defaults (invoices, no
// restriction) while there is none.
TKarteiSelection CurrentSelection();

} // namespace KarteiOptions
