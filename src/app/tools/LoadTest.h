#pragma once

#include "services/ConnectionManager.h"

// The load test of the developer tools: several independent sessions that each log in and write
// one sales document. What it writes comes from "Settings.ini" [Lasttest], so it can be pointed
// at a test store's own customers and articles; the defaults are the demo store's.
struct TLoadTestSettings
{
    int Kunde = 650985;    // "Kunde": the document's customer
    int InfoKunde = 16840; // "InfoKunde": the customer whose information is read first
    int Artikel = 224958;  // "Artikel"
    double Menge = 33;     // "Menge"
    int Zahlungsbed = 41;  // "Zahlungsbed": payment terms
    int Belegart = 2;      // "Belegart": the kind of document

    static TLoadTestSettings Read();
};

namespace LoadTest {

// The number of tasks for the number box's value: halves go to the even neighbour.
int TaskCount(double value);
// One task: a client module and server session of its own, log-in and workplace, the
// customer information, one new sales document. Raises the failure of any step.
void RunTask(const TConnectionData &profile, const TLoadTestSettings &settings);

} // namespace LoadTest
