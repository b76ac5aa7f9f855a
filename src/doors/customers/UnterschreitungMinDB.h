#pragma once

#include "gui/framework/ScreenName.h"

// The record of a sale below an article's minimum contribution margin, which a message's
// margin-undercut link opens: the salesperson, the document, the article, the branch and the
// gross price and discount the sale had.
class IUnterschreitungMinDBScreen
{
public:
    virtual ~IUnterschreitungMinDBScreen() = default;
    virtual void Init(int AUserNr, int ARechNr, int AArtNr, int AFiliale, double ABrutto,
                      double ARabatt)
            = 0;
};

inline const TScreenName<IUnterschreitungMinDBScreen>
        kUnterschreitungMinDBScreen("TUnterschreitungMinDBFr");
