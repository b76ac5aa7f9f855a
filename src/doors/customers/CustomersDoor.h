#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"
#include "shared/BaseTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class IScreenHost;
class MemTable;
class QWidget;
class TServicesFr;

// The door of customers, tasks, staff, projects and communication: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | `kKundenSucheScreen` "TKundenSucheFr" (`IKundenSucheScreen`, `OpenKundenPicker`) | main menu
// row "Kunden" and the main frame's customer number (search, then record); picker of the sales
// editor and the till (returns a new customer at once), the workshop intake wizard (order customer,
// delivery-address customer), the workshop order, appointments, delivery planning, the project
// record and its links page | | `kKundenDetailScreen` "TKundenDetailFr" (`IKundenDetailScreen`) |
// customer search (a chosen result; plus: a new customer); sales editor (customer tile,
// invoice-dispatch tile on tab 9, consent check on tab 9 with `btnEditClick`); till (customer
// tile); consumer-credit form (`OnBack`); workshop intake wizard (new customer with
// `OnKundeCreated`, consent check); workshop order (customer button, contact person with
// `AnsprechNr` on tab 1); appointments, appointment lists, delivery planning; project record,
// project links, document positions, messages; sales-history lists and the customer map | |
// `kPersonalSucheScreen` "TPersonalSucheFr" (`IPersonalSucheScreen`) | main menu row "Personal";
// staff picker of the sales editor, the till, the workshop and the calendar | |
// `kPersonalDetailScreen` "TPersonalDetailFr" (`IPersonalDetailScreen`) | main menu (its right
// only); workshop, calendar and analytics rows | | `kUsersScreen` "TUsersFr" (`IUsersPicker`) |
// recipients of internal messages | | `kKommunikationScreen`
// "TKommunikationsZentrumMenuFr" | main menu row "Kommunikationszentrum"; the calendar | |
// `kProjektDetailScreen` "TProjektDetailFr" (`IProjektDetailScreen`) | sales editor, workshop
// order, calendar | | `kProjektSucheScreen` "TProjektSucheFr" (`IProjektSucheScreen`) | sales
// editor's project tile (picker; the caller closes it) | | `kBelegeDetailScreen` "TBelegeDetailFr"
// (`IBelegeDetailScreen`) | document hub and document search (sales), analytics rows | |
// `kBelegPosListFrame` "TBelegPosListFr" (`IBelegPosListFrame`) | sales document hub (embedded) |
// | `kBelegPosDetailScreen` "TBelegPosDetailFr" (`IBelegPosDetailScreen`) | analytics rows,
// purchasing | | `kAufgabenListFrame` "TAufgabenListFr" (`IAufgabenListFrame`) | sales editor
// (tasks of a document, `atBeleg`); workshop order (`atWerkstatt`) | | `kEmailSendungScreen`
// "TEmailSendungFr" (`IEmailSendungScreen`) | sales editor and workshop order (document or order by
// e-mail) | | `kFileViewScreen` "TFileViewFr" (`IFileViewScreen`) | sales editor's attachments
// (local file picker) | | `kTextBausteinScreen` "TTextBausteinFr" (`ITextBausteinScreen`) | sales
// editor and workshop intake (text snippets) | | `kUploadFotosFrame` "TUploadFotosFr"
// (`IUploadFotosFrame`, `IDocumentView`) | sales editor's attachments, workshop intake and order
// (photos) | | `kWerkstattImageListFrame` "TWerkstattImageListFr" (`IWerkstattImageListFrame`) |
// workshop order (attached documents) | | `kKundenGeoFrame` "TKundenGeoFr" (`IKundenGeoFrame`) |
// workshop order (route to the customer) | | `kKundenLieferAdressenScreen`
// "TKundenLieferAdressenFr" (`IKundenLieferAdressenScreen`) | workshop intake wizard and delivery
// planning (new delivery address) | | `kKundKarteiPositionFrame` "TKundKarteiPositionFr"
// (`IKundKarteiPositionFrame`) | workshop intake wizard (a position the repair is about) |

// Moved here from the shell's list of screens:
// | kKundenSucheScreen | the main menu; the main frame's search box |
// | kPersonalSucheScreen | the main menu |
// | kKommunikationScreen | the main menu |
inline const TScreenName<ISearchScreen> kKundenSucheScreen("TKundenSucheFr");
inline const TScreenName<ISearchScreen> kPersonalSucheScreen("TPersonalSucheFr");
inline const TScreenName<IInitScreen> kKommunikationScreen("TKommunikationsZentrumMenuFr");

// --- Kinds the customer-relations screens are told ----------------------------------------------

// The kind of record a task list or task belongs to.
enum class TAufgabeTyp { atKunde, atBeleg, atWerkstatt, atProjekt };
// The kind of record photos are uploaded to.
enum class TModullTyp { mtArtikel, mtAufgabe, mtBeleg, mtKunde, mtWerkstatt, mtProjekt };
// What the text-snippet screen shows.
enum class TTextbausteinMode { ttAbtKurz, ttList };

// --- The customer record ---------------------------------------------------------------------

// The customer record: shows, creates and edits one customer. Openers set the events and flags
// first, then call one of the Inits. A handler that wants the record closed closes it itself.
class IKundenDetailScreen
{
public:
    // The back button; the opener reads the record's results (GetRechnungsversand) inside it.
    using TOnBack = std::function<void(IKundenDetailScreen &record)>;
    // A new customer was saved; set by an opener that takes the customer over (the record is then
    // neither reloaded nor left, the opener closes it).
    using TOnKundeCreated = std::function<void(int kundnr)>;

    // The tabs an opener may ask for.
    static constexpr int kTabMain = 0;
    static constexpr int kTabAnsprechpartner = 1;
    static constexpr int kTabDirektmarketing = 9;

    virtual ~IKundenDetailScreen() = default;

    // An existing customer, shown on tab inittab once loaded (0 or less: the default tab).
    virtual void Init(int kundnr, int inittab) = 0;
    // A new customer in insert mode with these prefills (any may be empty).
    virtual void Init(const QString &vorname, const QString &name, const QString &strasse,
                      const QString &ort, const QString &plz)
            = 0;
    // Back leaves the record at once (no return to the main tab first); hides the New button.
    virtual void SetExitOnBack(bool value) = 0;
    virtual bool ExitOnBack() const = 0;
    virtual void SetOnBack(TOnBack handler) = 0;
    virtual void SetOnKundeCreated(TOnKundeCreated handler) = 0;
    // The contact person preselected when the contact-persons tab opens.
    virtual void SetAnsprechNr(int ansprechnr) = 0;
    // Shows a tab of the record at once (kTab...).
    virtual void SetActiveTab(int index) = 0;
    // Starts editing the loaded customer, as the Edit button does.
    virtual void btnEditClick() = 0;
    // The chosen invoice-dispatch way (ordinal of TRechnungsVersandTyp).
    virtual int GetRechnungsversand() const = 0;
};
inline const TScreenName<IKundenDetailScreen> kKundenDetailScreen("TKundenDetailFr");

// --- The customer search as a picker ----------------------------------------------------------

// The customer search opened under kKundenSucheScreen is this interface too: an opener that sets
// OnSelectedEvent uses it as a picker (a chosen customer is handed over and the search closes
// itself). Start it with InitSearch(text, false) after setting the events.
class IKundenSucheScreen : public ISearchScreen
{
public:
    using TOnSelectedEvent = std::function<void(const TKundeData &akundData)>;

    virtual void SetOnSelectedEvent(TOnSelectedEvent handler) = 0;
    // False: a chosen result is only made current (default true).
    virtual void SetDetailOnSelect(bool value) = 0;
    // True: a customer created through the plus button is handed to OnSelectedEvent with only
    // its number, and the record and the search close (default false).
    virtual void SetReturnNewKundeImmediately(bool value) = 0;
    // The "kundnr" of the current result row, 0 when there is none.
    virtual int SelectedNr() const = 0;
};

// Opens the customer search as a picker on the screen stack: init sets the events, then starts
// it. Null when the search is not registered or the user may not open it.
TServicesFr *OpenKundenPicker(IScreenHost &host, std::function<void(IKundenSucheScreen &)> init);

// --- Staff --------------------------------------------------------------------------------------

class IPersonalSucheScreen : public ISearchScreen
{
public:
    using TOnSelectedEvent = std::function<void(const TPersonalData &aData)>;
    // A pick fires it and the search closes itself.
    virtual void SetOnSelectedEvent(TOnSelectedEvent handler) = 0;
};

// The user picker: a chosen user is handed to OnSelected with the name and group name; the
// opener closes the picker.
class IUsersPicker
{
public:
    using TOnSelected
            = std::function<void(int usernr, const QString &username, const QString &groupname)>;
    virtual ~IUsersPicker() = default;
    virtual void SetOnSelected(TOnSelected handler) = 0;
    // Lists every user.
    virtual void Init() = 0;
};
inline const TScreenName<IUsersPicker> kUsersScreen("TUsersFr");

class IPersonalDetailScreen
{
public:
    virtual ~IPersonalDetailScreen() = default;
    virtual void Init(int nr) = 0;
};
inline const TScreenName<IPersonalDetailScreen> kPersonalDetailScreen("TPersonalDetailFr");

// --- Projects -----------------------------------------------------------------------------------

class IProjektDetailScreen
{
public:
    virtual ~IProjektDetailScreen() = default;
    // A project; 0 opens the record for a new one.
    virtual void Init(int projektnr) = 0;
};
inline const TScreenName<IProjektDetailScreen> kProjektDetailScreen("TProjektDetailFr");

// The project search; its opener closes it after a pick.
class IProjektSucheScreen
{
public:
    using TOnSelected = std::function<void(int projektnr)>;
    virtual ~IProjektSucheScreen() = default;
    virtual void SetOnSelected(TOnSelected handler) = 0;
    virtual void Init(const QString &searchtext) = 0;
};
inline const TScreenName<IProjektSucheScreen> kProjektSucheScreen("TProjektSucheFr");

// --- Documents ----------------------------------------------------------------------------------

// The read-only view of one sales document's header. Its options ask the opener to open the
// document in another mode (amode: ordinal of the sales editor's TInitMode).
class IBelegeDetailScreen
{
public:
    using TOnRequestChangeView = std::function<void(int arechnr, int amode)>;
    virtual ~IBelegeDetailScreen() = default;
    virtual void Init(int belegnr) = 0;
    virtual void SetOnRequestChangeView(TOnRequestChangeView handler) = 0;
    // Never raised by the view itself; kept for openers that set both.
    virtual void SetOnRequestEditMode(TOnRequestChangeView handler) = 0;
};
inline const TScreenName<IBelegeDetailScreen> kBelegeDetailScreen("TBelegeDetailFr");

// The read-only grid of a document's positions, loaded page by page.
class IBelegPosListFrame
{
public:
    virtual ~IBelegPosListFrame() = default;
    virtual void Init(int rechnr) = 0;
};
inline const TScreenName<IBelegPosListFrame> kBelegPosListFrame("TBelegPosListFr");

class IBelegPosDetailScreen
{
public:
    virtual ~IBelegPosDetailScreen() = default;
    virtual void Init(int rechnr, int nr) = 0;
};
inline const TScreenName<IBelegPosDetailScreen> kBelegPosDetailScreen("TBelegPosDetailFr");

// --- Tasks
// ----------------------------------------------------------------------------------------

// A task list of one record (a document, a repair order, ...); it loads on Init.
class IAufgabenListFrame
{
public:
    using TOnSelectedItem = std::function<void(int nr)>;
    virtual ~IAufgabenListFrame() = default;
    virtual void Init(int anr, TAufgabeTyp atype) = 0;
    virtual void SetOnSelectedItem(TOnSelectedItem handler) = 0;
};
inline const TScreenName<IAufgabenListFrame> kAufgabenListFrame("TAufgabenListFr");

// The task record: a new task of a record, or an existing task with or without its record.
// An opener that sets OnAufgabeSaved takes over after a create, save or delete (it gets the
// task's number and closes the record itself); without it the record goes back to Normal after
// saving and closes after deleting.
class IAufgabenDetailScreen
{
public:
    using TOnAufgabeSaved = std::function<void(int aufgabenr)>;
    virtual ~IAufgabenDetailScreen() = default;
    // A new task of record anr of kind atyp.
    virtual void Init(int anr, TAufgabeTyp atyp) = 0;
    // Task aufgabenr of record anr of kind atyp.
    virtual void Init(int aufgabenr, int anr, TAufgabeTyp atyp) = 0;
    // Task aufgabenr alone.
    virtual void Init(int aufgabenr) = 0;
    virtual void SetOnAufgabeSaved(TOnAufgabeSaved handler) = 0;
};
inline const TScreenName<IAufgabenDetailScreen> kAufgabenDetailScreen("TAufgabenDetailFr");

// --- E-mail, files, snippets, photos ------------------------------------------------------------

class IEmailSendungScreen
{
public:
    virtual ~IEmailSendungScreen() = default;
    // The recipient, shown as first name, name and address, and put into the recipient field.
    virtual void Init(int kundnr, const QString &name, const QString &vorname,
                      const QString &mailto)
            = 0;
    virtual void SetSubject(const QString &text) = 0;
    // The mail's text; empty unless set.
    virtual void SetBody(const QString &text) { Q_UNUSED(text); }
    // Uploads the local file as the mail's attachment.
    virtual void SetAttachment(const QString &path) = 0;
};
inline const TScreenName<IEmailSendungScreen> kEmailSendungScreen("TEmailSendungFr");

class IFileViewScreen
{
public:
    using TOnApply = std::function<void(IFileViewScreen &view)>;
    virtual ~IFileViewScreen() = default;
    // Lists the folder (files of the last hour first); apply shows "Übernehmen".
    virtual void InitFolder(const QString &path, bool apply) = 0;
    // The chosen file's full path, empty when none.
    virtual QString GetAktFilePath() const = 0;
    virtual void SetOnApply(TOnApply handler) = 0;
};
inline const TScreenName<IFileViewScreen> kFileViewScreen("TFileViewFr");

class ITextBausteinScreen
{
public:
    virtual ~ITextBausteinScreen() = default;
    virtual void Init(TTextbausteinMode mode) = 0;
    // The chosen snippet's text.
    virtual QString GetText() const = 0;
};
inline const TScreenName<ITextBausteinScreen> kTextBausteinScreen("TTextBausteinFr");

// The document list inside the photo frame: the photos taken so far.
class IDocumentView
{
public:
    using TNewImage = std::function<void(const QString &nr, const QString &caption, int index,
                                         const QString &fileName, const QString &info)>;
    using TIconStream = std::function<void(const QByteArray &stream)>;
    virtual ~IDocumentView() = default;
    virtual int NewImagesCount() const = 0;
    virtual void GetNewImages(TNewImage callback) = 0;
    // Nothing for index -1 or an empty list; a thumbnail not loaded yet is fetched first.
    virtual void GetItemIconStream(int index, TIconStream callback) = 0;
    // Number of items minus 1.
    virtual int GetLastIndex() const = 0;
    // Takes entry index out; the entries behind it move up by one.
    virtual void RemoveItem(int index) = 0;
    virtual void SetOnInitialized(std::function<void()> handler) = 0;
    virtual void SetOnItemAdded(std::function<void()> handler) = 0;
};

class IUploadFotosFrame
{
public:
    virtual ~IUploadFotosFrame() = default;
    virtual void Init(int nr, TModullTyp typ) = 0;
    virtual void SetOnSave(std::function<void()> handler) = 0;
    virtual IDocumentView &DocumentView() = 0;
};
inline const TScreenName<IUploadFotosFrame> kUploadFotosFrame("TUploadFotosFr");

// The attached documents of a repair order.
class IWerkstattImageListFrame
{
public:
    virtual ~IWerkstattImageListFrame() = default;
    virtual void SetImageSize(int size) = 0;
    virtual void Init(int repnr) = 0;
    virtual void InitImages() = 0;
};
inline const TScreenName<IWerkstattImageListFrame>
        kWerkstattImageListFrame("TWerkstattImageListFr");

// --- Customer frames other areas embed
// ------------------------------------------------------------

// The route from the device's position to an address.
class IKundenGeoFrame
{
public:
    virtual ~IKundenGeoFrame() = default;
    virtual void Init(const QString &astrasse, const QString &aplz, const QString &aort,
                      const QString &aland)
            = 0;
};
inline const TScreenName<IKundenGeoFrame> kKundenGeoFrame("TKundenGeoFr");

class IKundenLieferAdressenScreen
{
public:
    using TOnAdresseAdded = std::function<void(int kundnr, int adrnr)>;
    virtual ~IKundenLieferAdressenScreen() = default;
    // Starts a new delivery address of the customer in insert mode.
    virtual void CreateNewAdresse(int kundnr) = 0;
    virtual void SetOnAdresseAdded(TOnAdresseAdded handler) = 0;
};
inline const TScreenName<IKundenLieferAdressenScreen>
        kKundenLieferAdressenScreen("TKundenLieferAdressenFr");

// The sales-history positions of one customer; OnSelected gets the table positioned on the chosen
// position ("rechnr", "nr", "artnr", "fabrikat", "artbez", "sernr", "redatzeit", "gruppe",
// "untergruppe", "obergruppe", "gbereich"), valid only during the call.
class IKundKarteiPositionFrame
{
public:
    using TOnSelected = std::function<void(MemTable &position)>;
    virtual ~IKundKarteiPositionFrame() = default;
    virtual void Init(int kundnr) = 0;
    virtual void SetFilListSpec(const QList<int> &branches) = 0;
    virtual void SetOnSelected(TOnSelected handler) = 0;
};
inline const TScreenName<IKundKarteiPositionFrame>
        kKundKarteiPositionFrame("TKundKarteiPositionFr");

// --- Inline definitions
// ---------------------------------------------------------------------------

#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"

inline TServicesFr *OpenKundenPicker(IScreenHost &host,
                                     std::function<void(IKundenSucheScreen &)> init)
{
    return host.Open<ISearchScreen>(kKundenSucheScreen, [init = std::move(init)](ISearchScreen &s) {
        auto *picker = dynamic_cast<IKundenSucheScreen *>(&s);
        VASSERT_MSG(picker, QStringLiteral("TKundenSucheFr ist keine Kundenauswahl"));
        if (init)
            init(*picker);
    });
}
