/*
 * Holds one process-wide pointer that the setter replaces and the getter returns.
 */
#include "services/ReceivedArtikel.h"

namespace {
IReceivedArtikel *gReceivedArtikel = nullptr;
}

IReceivedArtikel *ReceivedArtikel()
{
    return gReceivedArtikel;
}

void SetReceivedArtikel(IReceivedArtikel *source)
{
    gReceivedArtikel = source;
}
