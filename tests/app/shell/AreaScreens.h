#pragma once

// A stand-in for every screen the main menu and the main frame open, under the class names
// the registry and the access rights know.

#include "ShellWorld.h"

class TArtikelSucheFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TKaufberaterFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TPreisCheckFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TKundenSucheFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TPersonalSucheFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TInvoiceFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TBestellungFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TSuperkasseFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TAuswertungMainMenuFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TInventurFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TKommunikationsZentrumMenuFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TLogistikMenuFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TWarenEingangFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TWarenAusgabeFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TWerkstattSucheFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TVirtualShelfFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TTestFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TTestThreadsFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TThemeFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TImagePreviewFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
class TArtikelDetailNewFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};

// Every stand-in but the electronic shelf labels' screen, which plays an area this program
// does not have.
inline void RegisterAreaScreens()
{
    auto &r = TScreenRegistry::Instance();
    r.Register<TArtikelSucheFr>();
    r.Register<TKaufberaterFr>();
    r.Register<TPreisCheckFr>();
    r.Register<TKundenSucheFr>();
    r.Register<TPersonalSucheFr>();
    r.Register<TInvoiceFr>();
    r.Register<TBestellungFr>();
    r.Register<TSuperkasseFr>();
    r.Register<TAuswertungMainMenuFr>();
    r.Register<TInventurFr>();
    r.Register<TKommunikationsZentrumMenuFr>();
    r.Register<TLogistikMenuFr>();
    r.Register<TWarenEingangFr>();
    r.Register<TWarenAusgabeFr>();
    r.Register<TWerkstattSucheFr>();
    r.Register<TVirtualShelfFr>();
    r.Register<TTestFr>();
    r.Register<TTestThreadsFr>();
    r.Register<TThemeFr>();
    r.Register<TImagePreviewFr>();
    r.Register<TArtikelDetailNewFr>();
}

// The screen rights of every menu row (the staff row needs the staff detail screen's) and the
// named right of the purchase advisor.
inline QStringList AllMenuRights()
{
    return {QStringLiteral("TArtikelSucheFr"),       QStringLiteral("Kaufberater"),
            QStringLiteral("TPreisCheckFr"),         QStringLiteral("TKundenSucheFr"),
            QStringLiteral("TPersonalDetailFr"),     QStringLiteral("TInvoiceFr"),
            QStringLiteral("TBestellungFr"),         QStringLiteral("TSuperkasseFr"),
            QStringLiteral("TEPOPArtikelMappingFr"), QStringLiteral("TAuswertungMainMenuFr"),
            QStringLiteral("TInventurFr"),           QStringLiteral("TKommunikationsZentrumMenuFr"),
            QStringLiteral("TLogistikMenuFr"),       QStringLiteral("TWarenEingangFr"),
            QStringLiteral("TWarenAusgabeFr"),       QStringLiteral("TWerkstattSucheFr")};
}
