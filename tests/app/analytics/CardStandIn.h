#pragma once

#include "ShellWorld.h"

// The article card as the analyses' charts open it: a recording area screen, so that a test
// reads from the area log which article a tapped point opened ("TCardStandIn.LoadArtikel(n)").
class TCardStandIn : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
