#pragma once

#include "shared/VerkaufDSShared.h"

#include <QString>

#include <memory>

// One server recalculation of a sales document's positions, as the sales editor and the till
// both ask for it. The inputs are copied on the GUI thread when the call starts, so the worker
// never reads the screen and later changes cannot reach a request already under way; the worker
// writes only the result.
struct TVerkaufRecalcInput
{
    std::unique_ptr<TArtObjListWrapper> newItems = std::make_unique<TArtObjListWrapper>();
    std::unique_ptr<TArtikelList> positions;
    std::unique_ptr<TNullableInteger> kundnr;
    double datum = 0;
    int nettoauftrag = 0;
    std::unique_ptr<TNullableDouble> belegrabatt;
    int belegrabatttyp = 0;
    std::unique_ptr<TNullableInteger> editrechnr;
    QString belegrabattstr;
};

// The server's document and the price basis it settled on.
struct TVerkaufRecalcResult
{
    std::unique_ptr<TVerkaufObj> obj = std::make_unique<TVerkaufObj>();
    int nettoauftrag = 0;
};

// Sends the inputs to the server (on a worker thread, through the calling thread's proxy) and
// returns what it answered; coupons and vouchers are not part of these recalculations.
std::unique_ptr<TVerkaufRecalcResult> RunVerkaufRecalc(const TVerkaufRecalcInput &input);
