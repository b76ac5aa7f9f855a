#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"
#include "shared/BaseDSShared.h"
#include "shared/BaseTypes.h"
#include "shared/VerkaufDSShared.h"

#include <QString>
#include <QVariant>

#include <functional>

// The door of appointments, the calendar and delivery planning: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kCalendarScreen | the customer relations' screens (the calendar on its default view) |
// | kTerminDetailScreen | the customer relations' screens (a new appointment, or one by its |
// | | number) |
// | kArbeitszeitFrame | embedded by the sales editor (the working times of a task) |
// | kInvoiceArbeitszeitFrame | embedded by the sales editor (the working times of a document) |
// | kPaketManagerFrame | the sales editor (the delivery packages of a document) |
// | kServiceTerminScreen | the sales editor (the service appointment of a service platform) |
// | kLieferSucheScreen | the purchase-order detail (the supplier of an order) |

// The calendar on its default view.
inline const TScreenName<IInitScreen> kCalendarScreen("TCalendarFr");

// One appointment: a new one, or an existing one by its number. Only a new appointment that was
// created is reported, with its number.
class ITerminDetailScreen
{
public:
    virtual ~ITerminDetailScreen() = default;
    virtual void Init() = 0;
    virtual void Init(int nr) = 0;
    virtual void SetOnTerminCreated(std::function<void(int terminnr)> handler) = 0;
};
inline const TScreenName<ITerminDetailScreen> kTerminDetailScreen("TTerminDetailFr");

// The working times the sales editor embeds: whether any are recorded (or a task runs), and an
// article chosen from their watch list.
class IArbeitszeitFrame
{
public:
    using TArtikelSelected = std::function<void(int artnr)>;

    virtual ~IArbeitszeitFrame() = default;
    virtual bool GetExistsArbZeitItem() = 0;
    virtual void SetOnMerkListArtikelSelected(TArtikelSelected handler) = 0;
};
// The working-time history of one sales document.
class IInvoiceArbeitszeitFrame : public IArbeitszeitFrame
{
public:
    virtual void Init(int rechnr) = 0;
};
inline const TScreenName<IArbeitszeitFrame> kArbeitszeitFrame("TArbeitszeitFr");
inline const TScreenName<IInvoiceArbeitszeitFrame>
        kInvoiceArbeitszeitFrame("TInvoiceArbeitszeitFr");

// The delivery packages of a document: it works on the editor's own list of positions and shows
// every position delivered, picked up or of the other delivery kinds in packets; accepting hands
// over the list of deliveries it made.
class IPaketManagerFrame
{
public:
    using TAcceptEvent = std::function<void(const TArtObjListWrapper &createdAuslieferList)>;

    virtual ~IPaketManagerFrame() = default;
    virtual void SetIsReadOnly(bool value) = 0;
    virtual void Init(const QVariant &kundnr, TArtikelList &artlist) = 0;
    virtual void SetOnAccept(TAcceptEvent handler) = 0;
};
inline const TScreenName<IPaketManagerFrame> kPaketManagerFrame("TPaketManagerFr");

// The service appointment of a connected service platform: for a customer (none for an unknown
// one) and the working time needed. A new appointment and an existing one that is used are
// reported with its number and the platform's document number.
class IServiceTerminScreen
{
public:
    using TTerminEvent = std::function<void(int terminnr, const QString &extBelegNr)>;

    virtual ~IServiceTerminScreen() = default;
    virtual void Init(const TNullableInteger &kundnr, double zeitBedarf) = 0;
    virtual void SetOnTerminCreated(TTerminEvent handler) = 0;
    virtual void SetOnTerminUsed(TTerminEvent handler) = 0;
};
inline const TScreenName<IServiceTerminScreen> kServiceTerminScreen("TServiceTerminFr");

// The supplier search: a tap on a result reports the supplier (shared/BaseTypes.h) and closes
// the search.
class ILieferSucheScreen
{
public:
    virtual ~ILieferSucheScreen() = default;
    virtual void Init(const QString &text) = 0;
    virtual void SetOnSelected(std::function<void(const TLieferantData &supplier)> handler) = 0;
};
inline const TScreenName<ILieferSucheScreen> kLieferSucheScreen("TLieferSucheFr");
