#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ScreenRegistry.h"
#include "shared/VelkoraTypen.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class MemTable;
class QWidget;
class TServicesFr;
struct TBelegeItem;
struct TVelkoraGroup;
#include "gui/framework/ShellScreens.h"

// The door of the sales document editor and the sales hub: the screens other areas open or embed,
// each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | `kInvoiceDetailScreen` / `IInvoiceDetail` | embedded by the sales hub (its detail container),
// the working-time, appointment, repair-order and project screens and the document loaders, through
// `InvoiceDetail::Create`; opened by class from the card index of analytics | |
// `InvoiceDetail::Create` | every embedder above: the editor as a child frame without linking the
// sales library | | `TInitMode`, `TInitFromTyp` | callers of `IInvoiceDetail::Init`/`InitFrom`
// (hub, workshop, appointments, customers, analytics) | | `TOnRequestChangeView` | the hub and the
// customers' document view (the document header view raises it too) | | `IInvoiceDetailOwner` |
// implemented by the hub (is the hub) and the working-time screens (entries exist, watch-list
// hook); the editor looks it up among its parents | | `kBelegartSelScreen` / `IBelegartSel` | the
// document-kind picker: the hub, the editor, the article card's actions, the workshop and calendar
// screens | | `kInvoiceAufgabenScreen` / `IInvoiceAufgaben` | the task list of a document: the
// customers' document view | | `kInvoiceImageListScreen` / `IInvoiceImageList` | the attachment
// list of a document (the customers area registers it): the editor's "Anlagen" and file upload,
// the customers' document header | | `kRechSucheScreen` / `IRechSuche` |
// the document search list: embedded by the hub; opened or embedded by the goods issue, the
// appointment and project screens, the document loader and the till, through
// `RechSuche::Create` | | `kCommerzFinanzScreen` / `ICommerzFinanz` | the consumer-credit
// application: no visible control opens it (tests and the tour do) | (the linked articles of an
// article, `kVerbundeneArtikelScreen`, are in the article card's door)

// How an existing document is opened. The ordinals are kept in this order: openers store and
// pass them as numbers.
enum class TInitMode {
    imNormal,
    imEdit,
    imCopy,
    imCancel,
    imPositionDetail,
    imExtBelegNr,
    imPaket,
    imNormalKompakt,
    imFakturierung
};

// What a new document is created from.
enum class TInitFromTyp { iftInvoice, iftReparatur, iftProjekt, iftArbZeit };

// The editor (or a document view) asks its opener to reopen document arechnr in mode amode;
// sender is the frame that asks, so the opener can tell the editor from the document view. The
// opener must replace the sender only through the deferred GUI queue, never inside the event.
using TOnRequestChangeView = std::function<void(QObject *sender, int arechnr, TInitMode amode)>;
// A new document was saved under number anr.
using TOnInvoiceCreated = std::function<void(int anr)>;
// An existing document went into change mode, or its change was saved.
using TEditingBeginEvent = std::function<void()>;
using TEditingFinishEvent = std::function<void()>;
// The position detail panel was opened.
using TOnPnlOptionShown = std::function<void()>;
// The user asked to make a document of kind atyp from document anr.
using TFakturierenEvent = std::function<void(int anr, TVerkaufTyp atyp)>;

// The sales document editor as embedders and openers see it. Events are raised on the GUI
// thread, only when set; set them before or right after an Init. Every Init starts its server
// loads in the background and returns at once.
class IInvoiceDetail
{
public:
    virtual ~IInvoiceDetail() = default;

    // A new, empty document of kind typ with the header caption acaption.
    virtual void Init(TVerkaufTyp typ, const QString &acaption, TInitFromTyp ainitfromtyp) = 0;
    // The saved document nr in mode; typ vtNone takes the kind the server reports.
    virtual void Init(int nr, TInitMode mode, TVerkaufTyp typ, TInitFromTyp ainitfromtyp) = 0;
    // A new document for customer akundnr (none or 0: the user is asked to choose one), made from
    // repair order or project anr; akompaktview shows the compact button bar, aautosave saves it
    // at once with the default payment terms.
    virtual void InitFrom(std::optional<int> akundnr, int anr, TInitFromTyp atyp, bool akompaktview,
                          bool aautosave)
            = 0;
    // A new document with the given articles.
    virtual void InitFrom(const QList<int> &aartnr) = 0;

    // Asks whether the loaded document is to be changed and, on yes, puts it into change mode.
    virtual void EnableEditMode() = 0;
    // Shows or hides the article search box of the scan mode.
    virtual void ScanModeActive(bool aIsActive) = 0;
    // Shows or hides confidential figures (purchase prices, margins).
    virtual void ToggleSecrets(bool aIsVisible) = 0;
    // True while a document is being created or changed (it is not read-only).
    virtual bool IsCreatingOrEditing() const = 0;
    // The number of the document on the server; none for a document not yet saved.
    virtual std::optional<int> BelegNR() const = 0;

    // The back step of an opener: the position detail panel first, then the editor's further
    // page, then the opener itself.
    virtual bool IsDetailPanelVisible() const = 0;
    virtual void HideDetailPanel() = 0;
    virtual bool IsOnFirstPage() const = 0;
    virtual void ShowFirstPage() = 0;

    virtual void SetOnInvoiceCreated(TOnInvoiceCreated event) = 0;
    virtual void SetOnRequestChangeView(TOnRequestChangeView event) = 0;
    virtual void SetOnEditingBegun(TEditingBeginEvent event) = 0;
    virtual void SetOnEditingFinished(TEditingFinishEvent event) = 0;
    virtual void SetOnPnlOptionShown(TOnPnlOptionShown event) = 0;
    virtual void SetOnFakturieren(TFakturierenEvent event) = 0;
};

// What an embedding screen tells the editor about itself. The editor looks for it among its
// parents when it is shown; a screen that is none of these does not implement it.
class IInvoiceDetailOwner
{
public:
    virtual ~IInvoiceDetailOwner() = default;
    // The sales hub (it hosts the editor in its detail container).
    virtual bool IsSalesHub() const { return false; }
    // A working-time screen that holds working-time entries: a document made from a repair order
    // or from working times then offers to take over the technicians' work units.
    virtual bool ExistsArbZeitItem() const { return false; }
    // The owner's watch list: the editor hooks here to add an article tapped in it. An owner
    // without a watch list ignores the hook.
    virtual void SetOnMerklistArtikelSelected(std::function<void(int artnr)> hook) { (void)hook; }
};

// The document-kind picker: Init loads the kinds in the background ("Belegart"; "Keine
// Belegart." when there are none); a tap raises the choice with the kind and its caption.
class IBelegartSel
{
public:
    virtual ~IBelegartSel() = default;
    virtual void Init() = 0;
    virtual void
    SetOnSelectedItem(std::function<void(TVerkaufTyp typ, const QString &caption)> event)
            = 0;
    // Raised once the kinds of an Init have arrived (also when there are none).
    virtual void SetOnItemInited(std::function<void()> event) = 0;
    // Shows, of the kinds the last Init brought, only those into which a document of kind atyp
    // may be turned (no server call): from an order, a reservation or a BN order an invoice, a
    // delivery note, a guarantee or goodwill; from a delivery note an invoice, a guarantee or
    // goodwill; from any other kind none.
    virtual void InitWithVerkauftyp(TVerkaufTyp atyp) = 0;
};

// The task list of a sales document.
class IInvoiceAufgaben
{
public:
    virtual ~IInvoiceAufgaben() = default;
    virtual void Init(int rechnr) = 0;
};

// The attachments of a sales document.
class IInvoiceImageList
{
public:
    virtual ~IInvoiceImageList() = default;
    virtual void Init(int rechnr) = 0;
};

// The consumer-credit application of a saved document: shows what goes to the lender, checks
// the lender's mandatory data and opens the lender's form. The editor's "Finanz" button would
// open it; that button is never shown, so only tests and the tour open it by this name.
class ICommerzFinanz
{
public:
    virtual ~ICommerzFinanz() = default;
    // Loads the application data of document rechnr in the background; a failure is shown and
    // closes the screen.
    virtual void Init(int rechnr) = 0;
};

inline const TScreenName<IInvoiceDetail> kInvoiceDetailScreen("TInvoiceDetailFr");
inline const TScreenName<ICommerzFinanz> kCommerzFinanzScreen("TCommerzFinanzFr");
inline const TScreenName<IBelegartSel> kBelegartSelScreen("TBelegartSelFr");
inline const TScreenName<IInvoiceAufgaben> kInvoiceAufgabenScreen("TInvoiceAufgabenFr");
inline const TScreenName<IInvoiceImageList> kInvoiceImageListScreen("TInvoiceImageListFr");

// The document search list ("Rechbuch"): criteria, filters, sort order and a one-day view of
// the sales documents. The sales hub embeds it; the goods issue, the appointment and project
// screens, the document loader and the till open or embed it to let the user pick a document.
// Init loads the criteria in the background and returns at once; it runs by itself once the
// sales-channel filter has loaded, and an opener may call it again (the criteria are then
// loaded afresh, the chosen one kept).
class IRechSuche
{
public:
    using TOnSelectedItem = std::function<void(QObject *sender, int rechnr)>;
    using TOnButtonClicked = std::function<void(const QString &text)>;
    using TOnCreateNewBeleg = std::function<void()>;

    virtual ~IRechSuche() = default;
    virtual void Init() = 0;
    // The user's own documents of today.
    virtual void SearchMine() = 0;
    // The filters for the goods issue: orders and invoices not or partly done, the session's
    // firm; the user starts the search.
    virtual void Search4Warenausgabe() = 0;
    // The day of the one-day search.
    virtual QDate GetDate() const = 0;
    // False when no document is chosen; otherwise its number and the loaded rows, positioned on
    // the chosen document's row (the table belongs to the list and lives as long as it).
    virtual bool TryGetData(MemTable *&aDS, int &aNr) = 0;
    // False when no document is chosen; otherwise its number and the name its row shows.
    virtual bool TryGetData(QString &aText, int &aNr) = 0;
    // Init, and then the given documents in the list instead of a search's (a search or page
    // still under way is dropped); TryGetData answers for them as for searched ones.
    virtual void Init(const QList<TBelegeItem> &belege) = 0;

    virtual void SetOnSelectedItem(TOnSelectedItem event) = 0;
    virtual void SetOnButtonClicked(TOnButtonClicked event) = 0;
    virtual void SetOnCreateNewBeleg(TOnCreateNewBeleg event) = 0;
};

inline const TScreenName<IRechSuche> kRechSucheScreen("TRechSucheFr");

namespace RechSuche {
// The document search list as a child frame of owner (which frees it); null when the sales area
// is not part of the program (frame null too).
inline IRechSuche *Create(QWidget *owner, TServicesFr *&frame)
{
    frame = TScreenRegistry::Instance().Create(kRechSucheScreen.ClassName(), owner);
    if (!frame)
        return nullptr;
    return static_cast<IRechSuche *>(ScreenNameDetail::InitInterface(
            frame, kRechSucheScreen.ClassName(), typeid(IRechSuche)));
}
} // namespace RechSuche

// The margin switch ("rohdbvisible") lives in the sales settings row of the device, which the
// sales area's store keeps. The shell switches it from its side options too; it goes through
// these accessors once the sales area has set them, so that one store serves both and neither
// writes back an old copy of the other's columns.
namespace SalesSettings {

struct TMarginSwitch
{
    std::function<bool()> get;
    std::function<void(bool value)> set;
};

namespace Detail {
inline TMarginSwitch &Switch()
{
    static TMarginSwitch margin;
    return margin;
}
} // namespace Detail

inline void SetMarginSwitch(TMarginSwitch margin)
{
    Detail::Switch() = std::move(margin);
}

// The accessors, both empty while the sales area has set none.
inline const TMarginSwitch &MarginSwitch()
{
    return Detail::Switch();
}

} // namespace SalesSettings

namespace InvoiceDetail {
// The sales document editor as a child frame of owner (which frees it), made through the screen
// registry so that an embedder links only this door. Null when the sales area is not part of the
// program (frame null too); frame is the widget to place and show.
inline IInvoiceDetail *Create(QWidget *owner, TServicesFr *&frame)
{
    frame = TScreenRegistry::Instance().Create(kInvoiceDetailScreen.ClassName(), owner);
    if (!frame)
        return nullptr;
    return static_cast<IInvoiceDetail *>(ScreenNameDetail::InitInterface(
            frame, kInvoiceDetailScreen.ClassName(), typeid(IInvoiceDetail)));
}
} // namespace InvoiceDetail

// Moved here from the shell's list of screens:
// | kInvoiceScreen | the main menu and the main frame; the article selection panel and the |
// | | card's action panel ("Vertrieb", "mit Vertrag"); the web-shop view |
// The sales document screen: an existing document, a new document of a kind with an article in
// it, or a new document with the articles of a selection.
class IBelegScreen
{
public:
    virtual ~IBelegScreen() = default;
    virtual void InitFrom(int belegnr) = 0;
    virtual void InitFrom(int artnr, const QString &kind) = 0;
    virtual void InitArtikel(const QList<int> &artnrs) = 0;
    // The document hub with articles to add: once the user has chosen a kind and saved the new
    // document, the hub hands its number to onBelegCreated instead of showing it.
    virtual void InitArtikelHub(const QList<int> &artnrs,
                                std::function<void(int belegnr)> onBelegCreated)
            = 0;
    // A new document of kind atyp under the caption acaption for customer akundnr, made from
    // repair order or project anr (ainittyp iftReparatur or iftProjekt). After its first save
    // the hub closes and hands the number to onBelegCreated. The hub implements it; a screen
    // that only plays the hub in a test need not.
    virtual void InitKunde(std::optional<int> akundnr, int anr, TVerkaufTyp atyp,
                           const QString &acaption, TInitFromTyp ainittyp,
                           std::function<void(int belegnr)> onBelegCreated)
    {
        (void)akundnr, (void)anr, (void)atyp, (void)acaption, (void)ainittyp, (void)onBelegCreated;
    }
    // Invoices document arechnr: a new document of kind atyp with its open quantities.
    virtual void InitFakturierung(int arechnr, TVerkaufTyp atyp) { (void)arechnr, (void)atyp; }
    // The hub's list shows the given documents instead of a search. Named apart from InitFrom,
    // so that a screen implementing only the entry points above does not hide it; the hub
    // implements it.
    virtual void InitBelege(const QList<TBelegeItem> &belege) { (void)belege; }
    // The hub shows its sales card index on product group agroup. The hub implements it.
    virtual void InitFromGroup(const TVelkoraGroup &agroup) { (void)agroup; }
};

inline const TScreenName<IBelegScreen> kInvoiceScreen("TInvoiceFr");
