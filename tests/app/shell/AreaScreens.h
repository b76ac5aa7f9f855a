#pragma once

// A stand-in for every screen of the areas this program does not have yet that the main menu
// and the main frame open, under the class names the registry and the access rights know. The
// theme screen is the options area's real one, and so is the picture viewer.

#include "ShellWorld.h"
#include "app/options/OptionsRegistration.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "doors/till/TillDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/blocks/lists/ImagePreviewFr.h"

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
class TPreisCheckFr : public TAreaFr, public IPreisCheckScreen
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
    void Init() override { TAreaFr::Init(); }
    void InitArtikel(const QList<int> &artnrs) override { TAreaFr::InitArtikel(artnrs); }
};
class TKundenSucheFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};
// Stands in for the staff search under the door's name; its log names the screen it plays.
class TStandInPersonalSucheFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
    void InitSearch(const QString &text, bool openDetailAfterSearch) override
    {
        FShouldOpenDetailAfterSearch = openDetailAfterSearch;
        AreaLog().append(kPersonalSucheScreen.ClassName()
                         + QStringLiteral(".Init(\"%1\")").arg(text));
    }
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
class TWarenAusgabeFr : public TAreaFr, public IWarenAusgabeScreen
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
    void Init() override { TAreaFr::Init(); }
    void Init(int rechnr, int kommissionierungnr) override
    {
        Log(QStringLiteral("Init(%1,%2)").arg(rechnr).arg(kommissionierungnr));
    }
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
class TArtikelDetailNewFr : public TAreaFr
{
    Q_OBJECT

public:
    using TAreaFr::TAreaFr;
};

// Every stand-in but the electronic shelf labels' screen, which plays an area this program
// does not have, and the real options area.
inline void RegisterAreaScreens()
{
    auto &r = TScreenRegistry::Instance();
    r.Register<TArtikelSucheFr>(kArtikelSucheScreen);
    r.Register<TKaufberaterFr>(kKaufberaterScreen);
    r.Register<TPreisCheckFr>(kPreisCheckScreen);
    r.Register<TKundenSucheFr>(kKundenSucheScreen);
    r.RegisterStandIn<TStandInPersonalSucheFr>(kPersonalSucheScreen);
    r.Register<TInvoiceFr>(kInvoiceScreen);
    r.Register<TBestellungFr>(kBestellungScreen);
    r.Register<TSuperkasseFr>(kSuperkasseScreen);
    r.Register<TAuswertungMainMenuFr>(kAuswertungScreen);
    r.Register<TInventurFr>(kInventurScreen);
    r.Register<TKommunikationsZentrumMenuFr>(kKommunikationScreen);
    r.Register<TLogistikMenuFr>(kLogistikScreen);
    r.Register<TWarenEingangFr>(kWarenEingangScreen);
    r.Register<TWarenAusgabeFr>(kWarenAusgabeScreen);
    r.Register<TWerkstattSucheFr>(kWerkstattSucheScreen);
    r.Register<TVirtualShelfFr>(kVirtualShelfScreen);
    r.Register<TTestFr>();
    r.Register<TTestThreadsFr>();
    RegisterOptionsScreens();
    r.Register<TImagePreviewFr>(kImagePreviewScreen);
    r.Register<TArtikelDetailNewFr>(kArtikelDetailScreen);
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
