/*
 * Lists the logistics tasks and shows those the device may use at the moment. Init starts a chain
 * of server questions: the palette setting, then whether a vehicle is logged in, then an automatic
 * log-in where the server names a vehicle for it. The answers go into LogistikSettingsDM, which
 * UpdateLayout reads together with the user's rights and Landed, so a change there shows only
 * after UpdateLayout has run. A tap opens a screen through Host(), and the log-in screen reports
 * back through Fahrzeuglogged.
 */
#include "app/logistics/LogistikMenuFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikFr.h"
#include "app/logistics/LogistikLoginFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// val carries an answer only for Init; the log-off and the replenishment refresh return this
// object just to signal completion.
struct TMenuDoneObj
{
    bool val = false;
};

// What the server says of the device's vehicle.
struct TMenuFahrzeugObj
{
    bool val = false;
    QString barcode;
    QString bez;
    int fahrzeugnr = 0;
    QVariant varval; // the vehicle for the automatic log-in, or null
};

const QString kLoginScreenName = QStringLiteral("TLogistikLoginFr");
const QString kUmlagerungScreenName = QStringLiteral("TLogistikFr");

} // namespace

// The button has no text of its own: two child labels in a layout show caption and detail. The
// button's size hint knows nothing of them, hence the explicit minimum height with padding above
// and below.
TLogistikMenuEntry::TLogistikMenuEntry(const QString &caption, const QString &rightsKey,
                                       QWidget *parent)
    : QPushButton(parent)
    , frightsKey(rightsKey)
{
    setMinimumHeight(Style::Metrics().touchTarget + Style::Metrics().padding * 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    const int pad = Style::Metrics().padding;
    layout->setContentsMargins(pad * 2, pad, pad * 2, pad);
    layout->setSpacing(0);
    fcaption = new QLabel(caption, this);
    QFont bold = fcaption->font();
    bold.setBold(true);
    fcaption->setFont(bold);
    fdetail = new QLabel(this);
    // The labels only show; the tap belongs to the entry.
    for (QLabel *label : {fcaption, fdetail}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    fdetail->hide();
}

QString TLogistikMenuEntry::Caption() const
{
    return fcaption->text();
}

void TLogistikMenuEntry::SetCaption(const QString &text)
{
    fcaption->setText(text);
    // The button's own text is empty, so assistive tools need the caption as accessible name. The
    // constructor fills just the label, which is why AddEntry calls SetCaption with the same text
    // again.
    setAccessibleName(text);
}

QString TLogistikMenuEntry::Detail() const
{
    return fdetail->text();
}

void TLogistikMenuEntry::SetDetail(const QString &text)
{
    fdetail->setText(text);
    // An empty detail hides its label, leaving the caption without a blank second line.
    fdetail->setVisible(!text.isEmpty());
}

TLogistikMenuFr::TLogistikMenuFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    flist = new QVBoxLayout(content);
    const int pad = Style::Metrics().padding;
    flist->setContentsMargins(pad, pad, pad, pad);
    flist->setSpacing(Style::Metrics().spacing);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // The order of the AddEntry calls is the order on the screen. The second argument is the key
    // UpdateLayout passes to HasAccess; this entry has none and is skipped there.
    lbiAnmeldung = AddEntry(QStringLiteral("Fahrzeug Anmeldung"), QString());
    lbiEinlagerung
            = AddEntry(QStringLiteral("Einlagerung von WE"), QStringLiteral("EinlagerungvonWE"));
    lbiUmlagerungBeauftrag = AddEntry(QStringLiteral("Umlagerung beauftragt"),
                                      QStringLiteral("Umlagerungbeauftragt"));
    lbiUmlagerungNaschuebe = AddEntry(QStringLiteral("Umlagerung Nachschübe"),
                                      QStringLiteral("UmlagerungNachschuebe"));
    lbiUmlagManuell
            = AddEntry(QStringLiteral("Umlagerung manuell"), QStringLiteral("Umlagerungmanuell"));
    lbiUmlagerungBlocklager = AddEntry(QStringLiteral("Umlagerung Blocklager"),
                                       QStringLiteral("UmlagerungBlocklager"));
    lbiKommission
            = AddEntry(QStringLiteral("Kommissionierung"), QStringLiteral("Kommissionierung"));
    lbiInformation = AddEntry(QStringLiteral("Information"), QStringLiteral("LogistikInformation"));
    lbiInventur = AddEntry(QStringLiteral("Inventur"), QStringLiteral("LogistikInventur"));
    lbiLadelisten = AddEntry(QStringLiteral("Ladeliste"), QStringLiteral("Ladeliste"));
    // Takes the spare height below the last entry; an entry added after it would be pushed to the
    // bottom.
    flist->addStretch(1);

    connect(lbiAnmeldung, &QPushButton::clicked, this, &TLogistikMenuFr::AnmeldungClick);
    connect(lbiEinlagerung, &QPushButton::clicked, this,
            [this] { OpenUmlagerung(TUmlType::einlagerung); });
    connect(lbiUmlagerungBeauftrag, &QPushButton::clicked, this,
            [this] { OpenUmlagerung(TUmlType::umlauftrag); });
    connect(lbiUmlagerungNaschuebe, &QPushButton::clicked, this,
            &TLogistikMenuFr::NachschuebeClick);
    connect(lbiUmlagManuell, &QPushButton::clicked, this,
            [this] { OpenUmlagerung(TUmlType::umlagerung); });
    connect(lbiUmlagerungBlocklager, &QPushButton::clicked, this,
            [this] { OpenTask(QStringLiteral("TUmlagerungBlocklagerFr")); });
    connect(lbiKommission, &QPushButton::clicked, this,
            [this] { OpenTask(QStringLiteral("TKommissionFr")); });
    connect(lbiInformation, &QPushButton::clicked, this,
            [this] { OpenTask(kLogistikInfoScreen.ClassName()); });
    connect(lbiInventur, &QPushButton::clicked, this,
            [this] { OpenTask(QStringLiteral("TLogistikInventurFr")); });
    connect(lbiLadelisten, &QPushButton::clicked, this,
            [this] { OpenTask(QStringLiteral("TLadeListenFr")); });

    // Must follow the last AddEntry, since UpdateLayout dereferences each pointer returned by
    // Entries().
    UpdateLayout();
}

TLogistikMenuEntry *TLogistikMenuFr::AddEntry(const QString &caption, const QString &rightsKey)
{
    auto *entry = new TLogistikMenuEntry(caption, rightsKey, flist->parentWidget());
    entry->SetCaption(caption);
    flist->addWidget(entry);
    return entry;
}

std::vector<TLogistikMenuEntry *> TLogistikMenuFr::Entries() const
{
    // UpdateLayout walks this list. An entry left out of it would keep its initial visibility,
    // whatever the log-in state or the user's rights.
    return {lbiAnmeldung,           lbiEinlagerung,  lbiUmlagerungBeauftrag,
            lbiUmlagerungNaschuebe, lbiUmlagManuell, lbiUmlagerungBlocklager,
            lbiKommission,          lbiInformation,  lbiInventur,
            lbiLadelisten};
}

// Tells whether the program has the screen behind an entry. Four entries share TLogistikFr and are
// told apart by kind; five others are looked up in the registry under the class name that their
// clicked handler opens, so a renamed class has to be changed in both places.
bool TLogistikMenuFr::Landed(const TLogistikMenuEntry *entry) const
{
    const TScreenRegistry &registry = TScreenRegistry::Instance();
    if (entry == lbiEinlagerung)
        return TLogistikFr::SupportsKind(TUmlType::einlagerung);
    if (entry == lbiUmlagManuell)
        return TLogistikFr::SupportsKind(TUmlType::umlagerung);
    if (entry == lbiUmlagerungBeauftrag)
        return TLogistikFr::SupportsKind(TUmlType::umlauftrag);
    if (entry == lbiUmlagerungNaschuebe)
        return TLogistikFr::SupportsKind(TUmlType::nachschube);
    if (entry == lbiUmlagerungBlocklager)
        return registry.IsRegistered(QStringLiteral("TUmlagerungBlocklagerFr"));
    if (entry == lbiKommission)
        return registry.IsRegistered(QStringLiteral("TKommissionFr"));
    if (entry == lbiInformation)
        return registry.IsRegistered(kLogistikInfoScreen.ClassName());
    if (entry == lbiInventur)
        return registry.IsRegistered(QStringLiteral("TLogistikInventurFr"));
    if (entry == lbiLadelisten)
        return registry.IsRegistered(QStringLiteral("TLadeListenFr"));
    // Of the present entries, lbiAnmeldung alone gets here. A new entry without its own branch
    // would count as landed even if its screen is not registered.
    return true;
}

// --- Start-up checks -----------------------------------------------------------------------------

void TLogistikMenuFr::Init()
{
    QPointer<TLogistikMenuFr> self(this);
    Call<TMenuDoneObj>(
            [](int) {
                auto res = std::make_unique<TMenuDoneObj>();
                res->val = ClientModule2->GetLogistikMethodsDMClient()->IsLogistikWithoutPalette();
                return res;
            },
            [self](TMenuDoneObj *res) {
                if (!self || !res)
                    return;
                // Stored before the vehicle question because UpdateLayout, at the end of that
                // chain, reads it for lbiUmlagerungBlocklager. If the call fails, this callback
                // does not run: the setting keeps its old value and the vehicle is not asked for.
                LogistikSettingsDM->IsLogistikWithoutPalette = res->val;
                // The vehicle question follows the first answer, never beside it.
                if (!LogistikSettingsDM->IsLogged())
                    self->AskFahrzeugLogged();
            },
            QStringLiteral("TLogistikMenuFr IsLogistikWithoutPalette"));
}

// Has three outcomes. If val is true, the vehicle goes into the settings and varval is ignored. If
// val is false and varval holds, say, 7, DoAutoLogin(7) follows. If val is false and varval is
// null, the settings stay as they are and the user has to log in by hand.
void TLogistikMenuFr::AskFahrzeugLogged()
{
    QPointer<TLogistikMenuFr> self(this);
    Call<TMenuFahrzeugObj>(
            [](int) {
                auto res = std::make_unique<TMenuFahrzeugObj>();
                std::unique_ptr<TNullableInteger> autologin;
                res->val = ClientModule2->GetLogistikMethodsDMClient()->IsFahrzeugLogged(
                        res->fahrzeugnr, res->barcode, res->bez, autologin);
                // Keeps the absence of a number as a null QVariant, so the callback can tell it
                // from a vehicle numbered 0.
                res->varval = TNullableInteger::AsVariantOf(autologin.get());
                return res;
            },
            [self](TMenuFahrzeugObj *res) {
                if (!self || !res)
                    return;
                if (res->val) {
                    LogistikSettingsDM->SetFahrzeugNr(res->fahrzeugnr);
                    LogistikSettingsDM->FahrzeugBarcode = res->barcode;
                    LogistikSettingsDM->FahrzeugBez = res->bez;
                } else if (!res->varval.isNull()) {
                    self->DoAutoLogin(res->varval.toInt());
                }
                // Does not wait for the automatic log-in: while that call is running the menu
                // still shows the state without a vehicle, and Fahrzeuglogged refreshes it later.
                self->UpdateLayout();
            },
            QStringLiteral("TLogistikMenuFr IsFahrzeugLogged"));
}

// The server call fills barcode and bez only; res->fahrzeugnr stays 0, so the captured fahrzeugnr
// is what gets passed on.
void TLogistikMenuFr::DoAutoLogin(int fahrzeugnr)
{
    QPointer<TLogistikMenuFr> self(this);
    Call<TMenuFahrzeugObj>(
            [fahrzeugnr](int) {
                auto res = std::make_unique<TMenuFahrzeugObj>();
                ClientModule2->GetLogistikMethodsDMClient()->AutoLagerfahrzeugeAnmelden(
                        fahrzeugnr, res->barcode, res->bez);
                return res;
            },
            [self, fahrzeugnr](TMenuFahrzeugObj *res) {
                if (self && res)
                    self->Fahrzeuglogged(fahrzeugnr, res->barcode, res->bez);
            },
            QStringLiteral("TLogistikMenuFr AutoLagerfahrzeugeAnmelden"));
}

// Common end of the automatic log-in and of the log-in screen. The settings are written before
// UpdateLayout because it reads them.
void TLogistikMenuFr::Fahrzeuglogged(int fahrzeugnr, const QString &aBarcode, const QString &aBez)
{
    LogistikSettingsDM->SetFahrzeugNr(fahrzeugnr);
    LogistikSettingsDM->FahrzeugBarcode = aBarcode;
    LogistikSettingsDM->FahrzeugBez = aBez;
    UpdateLayout();
}

// --- Layout --------------------------------------------------------------------------------------

void TLogistikMenuFr::UpdateLayout()
{
    VASSERT(lbiAnmeldung != nullptr);
    const bool logged = LogistikSettingsDM->IsLogged();
    lbiAnmeldung->SetCaption(logged ? QStringLiteral("Fahrzeug Abmeldung")
                                    : QStringLiteral("Fahrzeug Anmeldung"));
    lbiAnmeldung->SetDetail(LogistikSettingsDM->FahrzeugBarcode);
    for (TLogistikMenuEntry *entry : Entries()) {
        if (entry == lbiAnmeldung)
            continue;
        const bool granted = entry->RightsKey().isEmpty() || DAAL->HasAccess(entry->RightsKey());
        bool visible;
        // The load list needs just its right, while the other tasks also need a vehicle. Without a
        // vehicle, a user who holds all the rights therefore sees the log-in entry and, if its
        // screen is registered, Ladeliste.
        if (entry == lbiLadelisten)
            visible = DAAL->HasAccess(entry->RightsKey());
        else
            visible = logged && granted;
        // Comes on top of log-in and right: it can hide the entry but not bring it back.
        if (entry == lbiUmlagerungBlocklager && visible)
            visible = LogistikSettingsDM->IsLogistikWithoutPalette;
        // A task whose screen is not part of the program yet is not offered.
        entry->setVisible(visible && Landed(entry));
    }
}

// --- Entries -------------------------------------------------------------------------------------

void TLogistikMenuFr::AnmeldungClick()
{
    // One entry serves both directions; what the tap does depends on the settings at that moment,
    // not on the caption.
    if (LogistikSettingsDM->IsLogged()) {
        QPointer<TLogistikMenuFr> self(this);
        Questions().ShowConfirmation(QStringLiteral("Abmelden?"), [self](TDialogResult res) {
            if (self)
                self->AbmeldenCallback(res);
        });
        return;
    }
    QPointer<TLogistikMenuFr> self(this);
    // The handler is set before Init, so the screen can report back before it starts waiting for a
    // scan. It holds the menu through a QPointer, as the menu may be gone when the log-in
    // succeeds.
    Host().OpenFrame(kLoginScreenName, [self](TServicesFr *screen) {
        auto *login = qobject_cast<TLogistikLoginFr *>(screen);
        if (!login)
            return;
        login->SetOnLoggedIn([self](int fahrzeugnr, const QString &barcode, const QString &bez) {
            if (self)
                self->Fahrzeuglogged(fahrzeugnr, barcode, bez);
        });
        login->Init();
    });
}

void TLogistikMenuFr::AbmeldenCallback(TDialogResult res)
{
    if (res != TDialogResult::dOK)
        return;
    const int fahrzeugnr = LogistikSettingsDM->FahrzeugNr();
    QPointer<TLogistikMenuFr> self(this);
    Call<TMenuDoneObj>(
            [fahrzeugnr](int) {
                ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAbmelden(fahrzeugnr);
                return std::make_unique<TMenuDoneObj>();
            },
            [self](TMenuDoneObj *) {
                if (!self)
                    return;
                // Runs only once the server call has succeeded. After a failure the settings keep
                // the vehicle and the tasks stay on offer.
                LogistikSettingsDM->Logout();
                self->UpdateLayout();
            },
            QStringLiteral("TLogistikMenuFr LagerfahrzeugeAbmelden"));
}

void TLogistikMenuFr::OpenUmlagerung(TUmlType kind)
{
    // One screen serves four kinds of transfer, so the kind travels into the callback and is
    // handed to Init there.
    Host().OpenFrame(kUmlagerungScreenName, [kind](TServicesFr *screen) {
        if (auto *umlagerung = qobject_cast<TLogistikFr *>(screen))
            umlagerung->Init(kind, QString());
    });
}

void TLogistikMenuFr::NachschuebeClick()
{
    // The screen opens only once the server has refreshed the replenishment places; a failure
    // is shown and nothing opens.
    QPointer<TLogistikMenuFr> self(this);
    Call<TMenuDoneObj>(
            [](int) {
                ClientModule2->GetLogistikMethodsDMClient()->RefreshNachschubPlaetze();
                return std::make_unique<TMenuDoneObj>();
            },
            [self](TMenuDoneObj *) {
                if (self)
                    self->OpenUmlagerung(TUmlType::nachschube);
            },
            QStringLiteral("TLogistikMenuFr RefreshNachschubPlaetze"));
}

void TLogistikMenuFr::OpenTask(const QString &className)
{
    Host().OpenFrame(className, [](TServicesFr *screen) {
        // A screen that does not implement IInitScreen opens all the same, just without an Init
        // call.
        if (auto *task = dynamic_cast<IInitScreen *>(screen))
            task->Init();
    });
}
