/*
 * Links this device with the store's companion devices through a tethering manager, sends strings
 * to the profiles the user selected and turns what those send into navigation. Enable has to
 * succeed first; without a manager, searching, connecting and sending return quietly. The list of
 * found profiles is refilled by EndAutoConnect, not by the manager's own signals, so the caller
 * runs it once a search has ended. The user's choice arrives as indexes into that list but is kept
 * as copies, and incoming resources are checked against these copies before their hint decides how
 * they are handled.
 */
#include "app/shell/TetheringDM.h"

#include "app/shell/MainFrameFr.h"
#include "app/shell/NewLoginF.h"
#include "doors/shell/ShellDoor.h"
#include "framework/HelperDebug.h"
#include "framework/HelperStrings.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/UserQuestions.h"
#include "services/ConnectionManager.h"
#include "services/DeviceIdentity.h"
#include "services/GlobalProperties.h"

#include <QRegularExpression>
#include <QUrl>

using Tethering::TRemoteProfile;

namespace {

// A number the companion sends: digits only, no sign, no blanks, and it fits an integer.
std::optional<int> StrictInteger(const QString &text)
{
    // Nine digits at most keep the value inside an int: 999999999 fits, while ten digits could
    // exceed 2147483647.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

// An EAN or search text the companion sends: one short line.
bool IsSearchText(const QString &text)
{
    if (text.isEmpty() || text.size() > 64)
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool GlobalFlag(const char *key)
{
    if (!NewLoginF)
        return false;
    try {
        return TServicesFr::Host().GetGlobalProperty(QLatin1String(key)).toBool();
    } catch (const std::exception &) {
        // Not set yet: the main frame sets both when it is made.
        return false;
    }
}

// The main form's busy indicator: a work that shows it is running.
bool WorkRunning()
{
    // Names that begin with two underscores do not count, so such work does not keep a received
    // article from opening.
    const QStringList works = TNewLoginF::WorkNames();
    for (const QString &name : works)
        if (!name.startsWith(QLatin1String("__")))
            return true;
    return false;
}

void Info(const QString &text)
{
    if (NewLoginF)
        TServicesFr::Questions().ShowMessage(text, QStringLiteral("Info"));
}

// Splits at the last colon, so the colons of an IPv6 address stay in the address part: "::1:5000"
// gives "::1" and port 5000. An entry that does not parse is logged and left out; the others still
// count.
QList<QPair<QHostAddress, quint16>> Peers(const QStringList &texts)
{
    QList<QPair<QHostAddress, quint16>> peers;
    for (const QString &text : texts) {
        const int colon = text.lastIndexOf(QLatin1Char(':'));
        const QHostAddress address(text.left(colon));
        bool ok = false;
        const uint port = text.mid(colon + 1).toUInt(&ok);
        // The range is tested before the narrowing to quint16, where 65536 would turn into 0.
        if (colon > 0 && !address.isNull() && ok && port > 0 && port <= 65535)
            peers.append({address, quint16(port)});
        else
            ConsoleLog(QStringLiteral("Tethering: Gegenstelle \"%1\" ist keine Adresse mit Port")
                               .arg(text));
    }
    return peers;
}

} // namespace

TTetheringDM::TTetheringDM(QObject *parent)
    : QObject(parent)
{
    SetTetheringModule(this);
    SetTetheringSender(this);
    SetReceivedArtikel(this);
}

TTetheringDM::~TTetheringDM()
{
    // Each registration is taken back only while it still points here, so a module, sender or list
    // registered later by someone else stays in place.
    if (TetheringModule() == this)
        SetTetheringModule(nullptr);
    if (TetheringSender() == this)
        SetTetheringSender(nullptr);
    if (ReceivedArtikel() == this)
        SetReceivedArtikel(nullptr);
    // The manager says goodbye to the paired devices, so they drop this one from their lists.
    TetheringManager1.reset();
}

bool TTetheringDM::Enabled() const
{
    return TetheringManager1 && TetheringManager1->Enabled();
}

// Works on a local manager and moves it into the member only after it was enabled, so a failure
// leaves the module as it was and a later call starts again from the stored settings.
bool TTetheringDM::Enable(QString &error)
{
    if (Enabled())
        return true;
    const TTetheringSettings settings = TConnectionManager::GetTetheringSettings();
    if (settings.secret.isEmpty()) {
        error = QStringLiteral("Für Tethering ist kein Kennwort eingerichtet.");
        return false;
    }
    auto manager = std::make_unique<Tethering::TTetheringManager>(GetDeviceName(),
                                                                  QLatin1String(kGroup));
    Tethering::TOptions options;
    // Options given through SetManagerOptions replace the stored port and peers altogether; the
    // secret still comes from the settings.
    if (foptions) {
        options = *foptions;
    } else {
        options.discoveryPort = settings.port;
        options.peers = Peers(settings.peers);
    }
    manager->SetOptions(options);
    manager->SetSecret(settings.secret.toUtf8());
    if (!manager->Enable()) {
        error = manager->ErrorText();
        return false;
    }
    using Tethering::TTetheringManager;
    // The callbacks are looked up when a signal arrives, so they may be set or replaced after
    // Enable. With this as the context, the connections end with the module.
    connect(manager.get(), &TTetheringManager::EndAutoConnect, this, [this] {
        if (OnAppConnected)
            OnAppConnected();
    });
    connect(manager.get(), &TTetheringManager::EndProfilesDiscovery, this, [this] {
        if (OnProfilesDiscovered)
            OnProfilesDiscovered();
    });
    connect(manager.get(), &TTetheringManager::RemoteManagerShutdown, this,
            &TTetheringDM::RemoteManagerShutdown);
    connect(manager.get(), &TTetheringManager::ProfileConnected, this,
            &TTetheringDM::OnAfterConnectProfile);
    connect(manager.get(), &TTetheringManager::ResourceReceived, this,
            &TTetheringDM::OnResourceReceived);
    connect(manager.get(), &TTetheringManager::LinkRefused, this,
            [](const QString &reason) { ConsoleLog(QStringLiteral("Tethering: ") + reason); });
    TetheringManager1 = std::move(manager);
    return true;
}

bool TTetheringDM::HasSecret() const
{
    return !TConnectionManager::GetTetheringSettings().secret.isEmpty();
}

void TTetheringDM::SetSecret(const QString &secret)
{
    // Stored for the next Enable, and also given to a manager that already exists, in the same
    // UTF-8 form.
    TConnectionManager::SetTetheringSecret(secret);
    if (TetheringManager1)
        TetheringManager1->SetSecret(secret.toUtf8());
}

void TTetheringDM::AutoConnect()
{
    if (TetheringManager1)
        TetheringManager1->AutoConnect(AutoConnectTimeoutMs);
}

void TTetheringDM::EndAutoConnect()
{
    OnEndAutoConnect();
}

void TTetheringDM::OnEndAutoConnect()
{
    // Cleared before the manager is tested, so without one the list is empty. The group filter
    // means that an index refers to this list, not to the manager's own.
    FProfileList.clear();
    if (!TetheringManager1)
        return;
    const QList<TRemoteProfile> remote = TetheringManager1->RemoteProfiles();
    for (const TRemoteProfile &profile : remote)
        if (profile.group == QLatin1String(kGroup))
            FProfileList.append(profile);
}

QList<ITetheringModule::TProfile> TTetheringDM::RemoteProfiles() const
{
    QList<TProfile> profiles;
    for (const TRemoteProfile &profile : FProfileList)
        profiles.append({profile.text, profile.group});
    return profiles;
}

void TTetheringDM::ConnectProfile(int index)
{
    if (TetheringManager1 && index >= 0 && index < FProfileList.size()
        && !TetheringManager1->IsConnected(FProfileList[index].profileId))
        TetheringManager1->Connect(FProfileList[index].profileId);
}

// Matches by profile id, because a new search can move or drop a profile: with B and D selected
// and a list of A, B, C the result is 1, -1.
QList<int> TTetheringDM::GetSelectedIndexes() const
{
    QList<int> indexes;
    for (const TRemoteProfile &selected : FSelectedProfileList) {
        int found = -1;
        for (int i = 0; i < FProfileList.size(); ++i)
            if (FProfileList[i].profileId == selected.profileId) {
                found = i;
                break;
            }
        indexes.append(found);
    }
    return indexes;
}

// Stores copies, so the choice outlives a refill of FProfileList. Indexes outside the list are
// skipped; passing back the result of GetSelectedIndexes therefore drops the profiles shown there
// as -1.
void TTetheringDM::SetSelectedProfiles(const QList<int> &AIndexes)
{
    FSelectedProfileList.clear();
    for (int index : AIndexes)
        if (index >= 0 && index < FProfileList.size())
            FSelectedProfileList.append(FProfileList[index]);
}

int TTetheringDM::SelectedIndexOf(const QString &profileId) const
{
    for (int i = 0; i < FSelectedProfileList.size(); ++i)
        if (FSelectedProfileList[i].profileId == profileId)
            return i;
    return -1;
}

void TTetheringDM::RemoteManagerShutdown(const QString &AManagerIdentifier)
{
    for (int i = 0; i < FSelectedProfileList.size(); ++i)
        if (FSelectedProfileList[i].managerId == AManagerIdentifier) {
            FSelectedProfileList.removeAt(i);
            // The loop ends with the removal, so one call takes out at most one profile. The
            // callback below runs even when none matched.
            break;
        }
    if (OnRemoteManagerShutdown)
        OnRemoteManagerShutdown();
}

void TTetheringDM::OnAfterConnectProfile(const TRemoteProfile &AProfile)
{
    if (SelectedIndexOf(AProfile.profileId) >= 0)
        Info(AProfile.text + QStringLiteral(" ist jetzt wieder verbunden."));
}

void TTetheringDM::SendString(const QString &ADescription, const QString &AString)
{
    if (!IsTetheringRequired() || !TetheringManager1)
        return;
    for (const TRemoteProfile &profile : FSelectedProfileList) {
        // The string is not kept for a profile that is not connected: the user is told, a
        // connection is started, and the profile gets only what is sent after that.
        if (TetheringManager1->IsConnected(profile.profileId)) {
            TetheringManager1->SendString(profile.profileId, ADescription, AString);
        } else {
            Info(profile.text + QStringLiteral(" ist nicht verbunden."));
            TetheringManager1->Connect(profile.profileId);
        }
    }
}

void TTetheringDM::OnResourceReceived(const TRemoteProfile &ASender, const QString &AHint,
                                      const QString &AValue)
{
    // A paired device the user did not choose may be anybody's in the store.
    if (SelectedIndexOf(ASender.profileId) < 0)
        return;
    // The hints are compared with their exact case, and a resource with another hint is ignored.
    if (AHint == QLatin1String("URL"))
        ReceivedURL(AValue);
    else if (AHint == QLatin1String("APP"))
        ReceivedAPP(AValue);
}

void TTetheringDM::ReceivedURL(const QString &AValue)
{
    if (!NewLoginF)
        return;
    const QUrl url(AValue.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    auto *page = dynamic_cast<IWebpageScreen *>(TServicesFr::Host().CurrentFrame());
    // An address is shown only when a web page screen is already the current frame; no screen is
    // opened for it, and the address already on display is not loaded again.
    if (!page || page->ShownAddress() == url.toString())
        return;
    page->Init(url.toString());
}

void TTetheringDM::ReceivedAPP(const QString &AValue)
{
    // The value is the query part of an address: "artikel=123&artikelean=...".
    const QStringList params = THelperStrings::ParseURL(
            AValue.startsWith(QLatin1Char('?')) ? AValue : QLatin1Char('?') + AValue);
    // The names are tried in a fixed order and the first usable value wins:
    // "artikel=12a&artikelean=4711" fails the digit test and then opens 4711.
    QString value;
    if (THelperStrings::TryFindValueByName(params, QStringLiteral("artikel"), value)) {
        if (const auto artnr = StrictInteger(value)) {
            // Going through the number drops leading zeros: "0042" opens 42.
            TMainFrameFr::OpenArtikelStamm(QString::number(*artnr));
            return;
        }
    }
    if (THelperStrings::TryFindValueByName(params, QStringLiteral("artikelean"), value)
        && IsSearchText(value)) {
        TMainFrameFr::OpenArtikelStamm(value);
        return;
    }
    if (THelperStrings::TryFindValueByName(params, QStringLiteral("belegartikel"), value)) {
        if (const auto artnr = StrictInteger(value)) {
            TMainFrameFr::CreateInvoiceWithArtikel(*artnr);
            return;
        }
    }
    if (THelperStrings::TryFindValueByName(params, QStringLiteral("synchronartikel"), value)) {
        if (const auto artnr = StrictInteger(value)) {
            // Two independent switches: the first collects the number and reports it to the
            // handler, the second opens the article unless a shown work is running. With both on,
            // one message does both.
            if (GlobalFlag(GlobalProperty::kTetheringSaveArtikel)) {
                FArtNrList.append(*artnr);
                if (FOnNewArtikelReceived)
                    FOnNewArtikelReceived(*artnr);
            }
            if (!WorkRunning() && GlobalFlag(GlobalProperty::kTetheringSynchron))
                TMainFrameFr::OpenArtikelStamm(QString::number(*artnr));
        }
    }
}
