#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"
#include "shared/VelkoraTypen.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class MemTable;
class QObject;
class TArtikelItem;
class TSerNrList;

// The door of warehouse logistics, serial numbers and goods issue: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | `IWarenAusgabeScreen` | main menu "Warenausgabe" (`Init()`); picking's handover |
// | `kSerialNrScreen` | opened: sales editor, its option panel, till; embedded: goods receipt |

// The article the serials of a line belong to. A null artnr (the state of a new frame) means
// that no article is related: serials are then taken without asking the server.
struct TRelatedArtikel
{
    QVariant artnr;
    QString bez;
    // Read only by the goods-issue variant.
    TSerNrPflicht sernrPflicht = TSerNrPflicht::snpKeine;
};

// The serial-number frame of one document line: the user ticks, types, scans, generates or
// deletes serials; the opener reads the list back from its OnApply handler. The frame stores
// nothing on the server.
class ISerialNrScreen
{
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;
    // Called with the text and the tick of a row.
    using TSerialAction = std::function<void(const QString &serial, bool ticked)>;
    // A serial and whether it belongs to the line.
    using TSerialItem = std::pair<QString, bool>;

    virtual ~ISerialNrScreen() = default;

    // Appends one row per pair (the list is not emptied first) and sets the expected quantity.
    virtual void Init(const std::vector<TSerialItem> &aitems, int amenge) = 0;
    // Empties the list and appends one row per record from the table's current record to its
    // end: the text of aSerNrFieldName, ticked by the Boolean aValidField. Menge stays.
    virtual void Init(MemTable &ads, const QString &aSerNrFieldName, const QString &aValidField)
            = 0;
    virtual void AddSerial(const QString &aname, bool checked) = 0;
    // The expected number of serials (the line's quantity).
    virtual void SetMenge(int value) = 0;
    virtual int Menge() const = 0;
    virtual TRelatedArtikel &RelatedProduct() = 0;
    virtual int ValidSerialsCount() const = 0;
    // Every row top to bottom.
    virtual void ForeachSerialsDo(const TSerialAction &callback) const = 0;
    // Replaces the position's serials by the ticked rows (with ANeedAllItems also the unticked
    // ones, as not selected); amenge becomes the number of ticked rows.
    virtual void ReFillSers(TArtikelItem &ai, int &amenge, bool ANeedAllItems) const = 0;
    // Adds every row to aitems (ticked as used), without emptying it first; amenge becomes the
    // number of ticked rows.
    virtual void ReFill(TSerNrList &aitems, int &amenge) const = 0;
    // Takes the serial typed or scanned into the frame's own edit.
    virtual void DoInput() = 0;

    // "Übernehmen" and the back button.
    virtual void SetOnApply(TNotifyEvent handler) = 0;
    // "Abbrechen"; without a handler the frame closes itself.
    virtual void SetOnCancel(TNotifyEvent handler) = 0;
    // "Laden", shown only while a handler is set.
    virtual void SetOnLadenSerials(TNotifyEvent handler) = 0;
};

inline const TScreenName<ISerialNrScreen> kSerialNrScreen("TSerialNrFr");

// The goods-issue screen: from the main menu it starts empty; from picking it loads the document
// at once and keeps the picking number, whose picked quantities then bound the issue quantities.
class IWarenAusgabeScreen : public IInitScreen
{
public:
    using IInitScreen::Init;
    virtual void Init(int rechnr, int kommissionierungnr) = 0;
};

// Moved here from the shell's list of screens:
// | kLogistikScreen | the main menu |
// | kWarenAusgabeScreen | the main menu |
// | kLogistikInfoScreen | the card's action panel ("Lagerbestände", with a logged-in vehicle) |
// | WarehouseVehicle | the card's action panel |
// The warehouse information of an article (needs a logged-in vehicle); it reports when the
// article is on no storage place.
class ILogistikInfoScreen
{
public:
    virtual ~ILogistikInfoScreen() = default;
    virtual void InitWith(const QString &artnr) = 0;
    virtual void SetOnNoInfoFound(std::function<void(QObject *Sender)> handler) = 0;
};

// The kind of movement a warehouse screen performs; the ordinal travels to the server.
enum class TUmlType {
    einlagerung = 0,
    umlagerung = 1,
    nachschube = 2,
    umlauftrag = 3,
    kommission = 4
};

// Put-away, relocation and replenishment: the kind, and a container to process at once (empty
// from the menu).
class IUmlagerungScreen
{
public:
    virtual ~IUmlagerungScreen() = default;
    virtual void Init(TUmlType atyp, const QString &beh_barcode) = 0;
};

// The storage-measure picker of put-away and the information screen; with showInfo the
// put-away counters show as well.
class ILagerBestandMassScreen
{
public:
    virtual ~ILagerBestandMassScreen() = default;
    virtual void Init(bool AShowInfo) = 0;
};

// The menu's tasks (each checks its entry right when opened):
// | kUmlagerungScreen | put-away, relocation, replenishment; the information screen |
// | kLagerBestandMassScreen | put-away's and the information screen's measure tile |
// | kUmlagerungBlocklagerScreen | "Blocklager"; the information screen |
// | kLadeListenScreen | "Ladeliste" |
// | kLogistikInventurScreen | "Inventur" |
// | kKommissionScreen | "Kommissionierung" |
inline const TScreenName<IUmlagerungScreen> kUmlagerungScreen("TLogistikFr");
inline const TScreenName<ILagerBestandMassScreen> kLagerBestandMassScreen("TLagerBestandMassFr");
inline const TScreenName<IInitScreen> kUmlagerungBlocklagerScreen("TUmlagerungBlocklagerFr");
inline const TScreenName<IInitScreen> kLadeListenScreen("TLadeListenFr");
inline const TScreenName<IInitScreen> kLogistikInventurScreen("TLogistikInventurFr");
inline const TScreenName<IInitScreen> kKommissionScreen("TKommissionFr");

inline const TScreenName<IInitScreen> kLogistikScreen("TLogistikMenuFr");
inline const TScreenName<IWarenAusgabeScreen> kWarenAusgabeScreen("TWarenAusgabeFr");
inline const TScreenName<ILogistikInfoScreen> kLogistikInfoScreen("TLogistikInfoFr");

// Whether a warehouse vehicle is logged in on this device. The logistics session answers it while
// it lives (it is created once at start-up); without it no vehicle is ever logged in.
namespace WarehouseVehicle {
namespace Detail {
inline std::function<bool()> &Query()
{
    static std::function<bool()> query;
    return query;
}
} // namespace Detail

inline bool IsLoggedIn()
{
    return Detail::Query() && Detail::Query()();
}

// The logistics area (and tests) set the question; an empty function answers no.
inline void SetIsLoggedInQuery(std::function<bool()> query)
{
    Detail::Query() = std::move(query);
}
} // namespace WarehouseVehicle
