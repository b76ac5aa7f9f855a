#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"
#include "shared/VelkoraTypen.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The door of the till, the phone-contract wizard and the add-on sales: the screens other areas
// open or embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kSuperkasseScreen | the main menu ("Superkasse", as the root screen, with Init) |
// | CardPayment | the developer tools' EAN test screen (made and freed without a payment) |
// | kVersicherungPickerScreen | the till and the sales editor, when an insurable article is added |
// | kPositionKontrolleScreen | the sales hub's button "Positionskontrolle" |
// | kVertragArtVerkaufScreen | the sales editor's add-on sales, for a phone or without article |

inline const TScreenName<IInitScreen> kSuperkasseScreen("TSuperkasseFr");
// The scan check of a document's positions (secured: "Positionskontrolle"); ready without Init.
inline const TScreenName<IInitScreen> kPositionKontrolleScreen("TPositionKontrolleFr");

// The insurance picker: lists the offers of one insurer kind for an article and reports the
// user's choice through its events; it never closes itself, its opener does. Events are set
// before Init.
class IVersicherungPicker
{
public:
    // artnr: the article sold; vartnr: the insurance article; zuordnr: the offer's assignment
    // number; vvt: the insurer kind (ordinal of TVersicherungsVermarktungsTyp); vabrutto and
    // vaek: the offer's gross amount and purchase price.
    using TOnPicked = std::function<void(int artnr, int vartnr, int zuordnr, int vvt,
                                         double vabrutto, double vaek)>;
    using TOnOhneVersicherung = std::function<void()>;

    virtual ~IVersicherungPicker() = default;
    // kundenr may be null (no customer); vk is the article's sale price.
    virtual void Init(int artnr, const QVariant &kundenr, double vk,
                      TVersicherungsVermarktungsTyp vt)
            = 0;
    // "Übernehmen" on a selected offer.
    virtual void SetOnPicked(TOnPicked handler) = 0;
    // "Monatliche Versicherung" (shown for the web insurer only); without a handler it does
    // nothing.
    virtual void SetOnMonatlich(TOnPicked handler) = 0;
    // "Ohne Versicherung".
    virtual void SetOnOhneVersicherung(TOnOhneVersicherung handler) = 0;
};

inline const TScreenName<IVersicherungPicker> kVersicherungPickerScreen("TVersicherungPickerFr");

// The card payment: made, initialised, and reporting once whether the payment went through and,
// if not, why. The developer tools make one and free it without starting a payment.
class TArtikelItem;

// The phone-contract wizard: sells a mobile contract, with or without a device, as one position.
// The opener initialises it with Init (a new sale) or InitFrom (an existing contract position),
// sets the save event, and when the event fires takes the finished position from
// CreateArtikelItem and closes the wizard; the wizard never closes itself.
class IVertragArtVerkauf
{
public:
    using TOnSave = std::function<void(QObject *sender)>;

    virtual ~IVertragArtVerkauf() = default;
    // artnr null: no device chosen yet; belegdatum null: now. initsernr: a serial number the user
    // typed or scanned, preselected when it is in stock.
    virtual void Init(const QVariant &artnr, const QVariant &belegdatum, bool IsAuftrag,
                      const QString &initsernr)
            = 0;
    // Re-opens the contract position of article artnr: datajson is its contract record, sernr
    // its serial number, preischanged whether its price was set by hand.
    virtual void InitFrom(int artnr, const QVariant &belegdatum, const QString &datajson,
                          bool IsAuftrag, const QVariant &sernr, bool preischanged)
            = 0;
    // Fired once per completion ("Übernehmen" or "Ohne Provision"), with the wizard as sender.
    virtual void SetOnSave(TOnSave handler) = 0;
    // The finished position (quantity 1, serial number, contract record); the caller owns it.
    virtual std::unique_ptr<TArtikelItem> CreateArtikelItem() = 0;
    // The wizard was opened for an existing position, which the caller replaces.
    virtual bool IsEdited() const = 0;
};

inline const TScreenName<IVertragArtVerkauf> kVertragArtVerkaufScreen("TVertragArtVerkaufFr");

class ICardPayment
{
public:
    using TPaymentDone = std::function<void(bool ok, const QString &error)>;

    virtual ~ICardPayment() = default;
    virtual void Init() = 0;
    virtual void SetOnPaymentDone(TPaymentDone handler) = 0;
};

namespace CardPayment {

// The till registers the maker once it is part of the program; until then there is no payment.
using TMaker = std::function<std::unique_ptr<ICardPayment>()>;

namespace Detail {
inline TMaker &Maker()
{
    static TMaker maker;
    return maker;
}
} // namespace Detail

inline void SetMaker(TMaker maker)
{
    Detail::Maker() = std::move(maker);
}

// A new payment object, or none while no maker is set.
inline std::unique_ptr<ICardPayment> Make()
{
    return Detail::Maker() ? Detail::Maker()() : nullptr;
}

} // namespace CardPayment
