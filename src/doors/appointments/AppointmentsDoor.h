#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"
#include "shared/BaseDSShared.h"
#include "shared/BaseTypes.h"
#include "shared/VelkoraTypen.h"
#include "shared/VerkaufDSShared.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

// The door of appointments, the calendar and delivery planning: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kCalendarScreen | the communication centre's menu (the calendar of the session's staff |
// | | member); the workshop screens (the calendar for a staff member and a date) |
// | kTerminDetailScreen | the customer relations' screens (a new appointment, or one by its |
// | | number); the calendar (a tapped appointment, a new one for the selected cells) |
// | kTerminListScreen | the calendar ("Übersicht": the appointments of one staff member) |
// | kArbeitszeitFrame | embedded by the sales editor (the working times of a task) |
// | kInvoiceArbeitszeitFrame | embedded by the sales editor (the working times of a document) |
// | kPaketManagerFrame | the sales editor (the delivery packages of a document) |
// | kServiceTerminScreen | the sales editor (the service appointment of a service platform) |
// | kLieferSucheScreen | the purchase-order detail (the supplier of an order) |
// | BelegListEntry | set by the sales area: the document rows of the appointment detail look |
// | | like those of its document search |

// The appointment calendar: for the session's own staff member and today, or for given staff and
// a date. OnNewTerminCreated receives the number of an appointment created in the calendar (the
// calendar then does not reload); OnBackClicked runs instead of the back navigation once an
// appointment was created, changed or deleted there, and the opener closes the calendar itself.
class ICalendarScreen : public IInitScreen
{
public:
    using TBackClicked = std::function<void(QObject *sender)>;
    using TNewTerminCreated = std::function<void(int terminnr)>;

    void Init() override = 0;
    virtual void Init(double date, const std::vector<int> &personal) = 0;
    virtual void SetOnBackClicked(TBackClicked handler) = 0;
    virtual void SetOnNewTerminCreated(TNewTerminCreated handler) = 0;
};
inline const TScreenName<ICalendarScreen> kCalendarScreen("TCalendarFr");

// One appointment: a new one, or an existing one by its number. Only a new appointment that was
// created is reported, with its number. The calendar also starts a new one for its checked staff
// and selected cells (start and end null when none), hides the detail's own "new" button, and
// learns of a save (OnEditTermin) and a deletion (OnDeleteTermin, with the number).
class ITerminDetailScreen
{
public:
    virtual ~ITerminDetailScreen() = default;
    virtual void Init() = 0;
    virtual void Init(int nr) = 0;
    virtual void Init(const std::vector<TPersonalData> &personal, const QVariant &beginn,
                      const QVariant &ende)
            = 0;
    virtual void DisableNewButton() = 0;
    virtual void SetOnTerminCreated(std::function<void(int terminnr)> handler) = 0;
    virtual void SetOnEditTermin(std::function<void()> handler) = 0;
    virtual void SetOnDeleteTermin(std::function<void(int terminnr)> handler) = 0;
};
inline const TScreenName<ITerminDetailScreen> kTerminDetailScreen("TTerminDetailFr");

// The appointment list of one staff member from a date; without arguments that of the session's
// own staff member. OnBack reports the staff member and date the list showed last.
class ITerminListScreen : public IInitScreen
{
public:
    void Init() override = 0;
    virtual void Init(int vnr, const QString &komplettname, double date) = 0;
    virtual void SetOnBack(std::function<void(int vnr, double date)> handler) = 0;
};
inline const TScreenName<ITerminListScreen> kTerminListScreen("TTerminListFr");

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

// A working-time screen opened from a card of the appointment list: the list reloads when the
// screen reports its back step (the screen then closes itself).
class IArbeitszeitBack
{
public:
    virtual ~IArbeitszeitBack() = default;
    virtual void SetOnBack(std::function<void()> handler) = 0;
};

// The working time on one repair order: Init(repnr, kundnr, terminnr) with the appointment the
// staff come from (0: none). The workshop opens it through its own door's interface with the same
// Init.
class IRepairArbeitszeitScreen : public IArbeitszeitBack
{
public:
    virtual void Init(int repnr, int kundnr, int terminnr) = 0;
};

// The working time on one sales document: its history alone (Init(rechnr)); the document with its
// customer in the embedded editor; or a new document of a kind, for a customer or without one.
// OnNewBelegCreated receives the number of a new document once it was saved.
class IInvoiceArbeitszeitFrame : public IArbeitszeitFrame
{
public:
    virtual void Init(int rechnr) = 0;
    virtual void Init(int rechnr, int kundnr) = 0;
    virtual void Init(int kundnr, TVerkaufTyp belegtyp) = 0;
    virtual void CreateNewBeleg(TVerkaufTyp belegtyp) = 0;
    virtual void SetOnNewBelegCreated(std::function<void(int rechnr)> handler) = 0;
    virtual void SetOnBack(std::function<void()> handler) = 0;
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

class TMListView;

// The appointment detail lists its linked sales documents the way the document search lists
// them. The sales area owns that row layout and hands its builder over once it is part of the
// program; until then the detail draws a plain row with the customer's name.
namespace BelegListEntry {

// Appends one document row to lv and returns its index.
using TCreateItem = std::function<int(TMListView *lv, const QString &komName, const QString &art,
                                      const QString &verkaeufer, int rechnr, const QDateTime &datum,
                                      double summe, int erledigt, bool bezahlt)>;

namespace Detail {
inline TCreateItem &Builder()
{
    static TCreateItem builder;
    return builder;
}
} // namespace Detail

inline void SetCreateItem(TCreateItem builder)
{
    Detail::Builder() = std::move(builder);
}

// The builder, or an empty function while the sales area has set none.
inline const TCreateItem &CreateItem()
{
    return Detail::Builder();
}

} // namespace BelegListEntry
