/*
 * Keeps connection profiles and a few settings in two INI files, loading the file afresh for each
 * operation and saving it whole after a change. StoreValue and LoadValue handle the two password
 * keys apart from plain values: sealed with the key from the credential store, or held in process
 * memory when there is no key. Key, memory and pending notices sit in one static state shared by
 * the class's methods. An operation that may need the key fetches it before loading its file.
 */
#include "services/ConnectionManager.h"

#include "services/AppFolder.h"
#include "services/IniFile.h"
#include "services/PasswordCipher.h"
#include "services/SecretKeyStore.h"

#include "framework/Exception.h"
#include "framework/HelperStrings.h"

#include <QSet>

#include <map>

namespace {

const QString kConnectionsIni = QStringLiteral("Connections.ini");
const QString kSettingsIni = QStringLiteral("Settings.ini");
// App tethering's section of "Settings.ini"; its secret is stored as "Password", sealed.
const QString kTetheringSection = QStringLiteral("Tethering");
const QString kTetheringPort = QStringLiteral("Port");
const QString kTetheringPeers = QStringLiteral("Peers");
// Its name among the values kept in memory, apart from any connection profile's.
const QString kTetheringMemory = QStringLiteral("Settings.ini/Tethering");
const QString kConnectionsSection = QStringLiteral("Connections");
const QString kLastConnection = QStringLiteral("LastConnection");
const QString kLenderSection = QStringLiteral("Kreditgeber");
const QString kLenderHost = QStringLiteral("Host");
const QString kMapSection = QStringLiteral("Karte");
const QString kMapHost = QStringLiteral("Host");

const QString kWebservice = QStringLiteral("webservice");
const QString kUser = QStringLiteral("user");
const QString kPassword = QStringLiteral("password");
const QString kVelkorauser = QStringLiteral("velkorauser");
const QString kVelkorapass = QStringLiteral("velkorapass");
const QString kKundenick = QStringLiteral("kundenick");

// The six profile keys in the order they are written.
const QStringList kProfileKeys{kWebservice,  kUser,        kPassword,
                               kVelkorauser, kVelkorapass, kKundenick};

// Ignores case because SetConnectionSetting takes the key as the caller spells it: "Password" has
// to be sealed just like "password".
bool IsPasswordKey(const QString &key)
{
    return key.compare(kPassword, Qt::CaseInsensitive) == 0
           || key.compare(kVelkorapass, Qt::CaseInsensitive) == 0;
}

QString ConnectionsPath()
{
    return AppFolder::FilePath(kConnectionsIni);
}

QString SettingsPath()
{
    return AppFolder::FilePath(kSettingsIni);
}

// Process state of the password encryption. Only the GUI thread uses it.
struct TSecretState
{
    // Unknown lasts until the first Key() call. Ready and Unavailable are both final, so the store
    // is not asked again in this run unless SetKeyStore replaces the whole state.
    enum class TKey { Unknown, Ready, Unavailable };

    std::shared_ptr<ISecretKeyStore> store;
    TKey keyState = TKey::Unknown;
    QByteArray key;
    // Passwords kept for this run when there is no credential store, by profile and key.
    std::map<std::pair<QString, QString>, QString> memory;
    QStringList notices;
    // Stays filled when TakeSecretNotices empties the list, which keeps a text from being given
    // twice. The decryption notice contains the profile name, so two affected profiles give two
    // notices.
    QSet<QString> noticesGiven;

    void Notice(const QString &text)
    {
        if (noticesGiven.contains(text))
            return;
        noticesGiven.insert(text);
        notices.append(text);
    }

    // The key, fetched from the credential store on first use (made and stored there when it has
    // none yet); empty when no store answers.
    QByteArray Key()
    {
        if (keyState == TKey::Unknown) {
            if (!store)
                store = std::make_shared<TKeychainKeyStore>();
            const ISecretKeyStore::TReadResult read = store->ReadKey();
            if (read.Status == ISecretKeyStore::TReadStatus::Found
                && read.Key.size() == PasswordCipher::kKeySize) {
                key = read.Key;
                keyState = TKey::Ready;
            } else if (read.Status == ISecretKeyStore::TReadStatus::Unavailable) {
                // No new key is made here: a store that does not answer now may still hold the key
                // that the saved passwords were sealed with.
                keyState = TKey::Unavailable;
            } else {
                // No key yet (or an unusable one): a new key; values sealed with an old one can
                // no longer be read and are reported when they are met.
                QByteArray fresh = PasswordCipher::NewKey();
                // The new key counts only once the store has taken it. Passwords sealed with a key
                // that was not saved could not be read in the next run.
                if (store->WriteKey(fresh)) {
                    key = fresh;
                    keyState = TKey::Ready;
                } else {
                    keyState = TKey::Unavailable;
                }
            }
            if (keyState == TKey::Unavailable)
                Notice(QStringLiteral(
                        "Auf diesem Gerät steht kein Schlüsselbund zur Verfügung. Passwörter "
                        "werden deshalb nicht gespeichert und gelten nur bis zum Programmende."));
        }
        return keyState == TKey::Ready ? key : QByteArray();
    }

    static std::pair<QString, QString> MemoryKey(const QString &profile, const QString &key)
    {
        // Both parts are lowered so that different spellings meet in one entry: "Shop" with
        // "PASSWORD" and "shop" with "password" both give ("shop", "password").
        return {profile.toLower(), key.toLower()};
    }

    void ForgetProfile(const QString &profile)
    {
        const QString p = profile.toLower();
        // The entries' names were lowered by MemoryKey, so only the argument needs it. erase
        // returns the following element, which lets the loop go on without touching the erased
        // one.
        for (auto it = memory.begin(); it != memory.end();)
            it = it->first.first == p ? memory.erase(it) : std::next(it);
    }
};

TSecretState &Secrets()
{
    static TSecretState state;
    return state;
}

// The stored form of a value: passwords encrypted, an empty password stays empty.
// memoryName keeps a value of "Settings.ini" apart from a profile of the same name.
void StoreValue(IniFile &ini, const QString &profile, const QString &key, const QString &value,
                const QString &memoryName = QString())
{
    const QString &memory = memoryName.isEmpty() ? profile : memoryName;
    // The file and the sealed form hold UTF-8: a text with a lone surrogate half (a malformed
    // discovery answer, say) would come back changed, so it is refused instead of stored.
    if (!value.isValidUtf16())
        throw Exception(QStringLiteral("Der Wert von \"%1\" ist kein gültiger Text.").arg(key));
    // An empty password needs no key and so never asks the store. Its entry in memory has to go as
    // well, since LoadValue looks there first and would keep returning the password just cleared.
    if (!IsPasswordKey(key) || value.isEmpty()) {
        if (IsPasswordKey(key))
            Secrets().memory.erase(TSecretState::MemoryKey(memory, key));
        ini.WriteString(profile, key, value);
        return;
    }
    const QByteArray secret = Secrets().Key();
    if (secret.isEmpty()) {
        Secrets().memory[TSecretState::MemoryKey(memory, key)] = value;
        // The empty text also overwrites a password sealed earlier. The next run then finds no
        // password instead of an outdated one.
        ini.WriteString(profile, key, QString());
        return;
    }
    // An entry left in memory would hide the newly sealed value, because LoadValue prefers memory
    // to the file.
    Secrets().memory.erase(TSecretState::MemoryKey(memory, key));
    ini.WriteString(profile, key, PasswordCipher::Encrypt(value, secret));
}

// The plain value; `upgraded` is set when an old plain password was re-stored encrypted in `ini`.
QString LoadValue(IniFile &ini, const QString &profile, const QString &key, bool &upgraded,
                  const QString &memoryName = QString())
{
    const QString &memory = memoryName.isEmpty() ? profile : memoryName;
    const QString stored = ini.ReadString(profile, key);
    if (!IsPasswordKey(key))
        return stored;
    TSecretState &secrets = Secrets();
    // Has to come before the test for an empty stored value: a password kept only in memory has
    // exactly such an empty value in the file.
    if (const auto it = secrets.memory.find(TSecretState::MemoryKey(memory, key));
        it != secrets.memory.end())
        return it->second;
    if (stored.isEmpty())
        return stored;
    // An old plain password is returned whether or not a key is available. The flag is only ever
    // set here, never reset, so one variable can collect the result of several calls; the caller
    // then has to save the INI.
    if (!PasswordCipher::IsEncrypted(stored)) {
        const QByteArray secret = secrets.Key();
        if (!secret.isEmpty()) {
            ini.WriteString(profile, key, PasswordCipher::Encrypt(stored, secret));
            upgraded = true;
        }
        return stored;
    }
    const QByteArray secret = secrets.Key();
    // Without a key the sealed text stays in the file untouched, so it can be read again in a
    // later run in which the store answers.
    if (secret.isEmpty())
        return QString();
    if (std::optional<QString> plain = PasswordCipher::Decrypt(stored, secret))
        return *plain;
    secrets.Notice(QStringLiteral("Ein gespeichertes Passwort des Verbindungsprofils \"%1\" kann "
                                  "nicht mehr entschlüsselt werden. Bitte das Passwort neu "
                                  "eingeben.")
                           .arg(profile));
    return QString();
}

// Asks the credential store before a file is loaded: the question may run the event loop, and
// nothing should change the file between our reading and writing it.
void FetchKeyFirst(bool needed)
{
    // After this call the state is Ready or Unavailable, so the Key() calls inside StoreValue and
    // LoadValue answer without asking the store.
    if (needed)
        Secrets().Key();
}

} // namespace

void TConnectionManager::GetConnectionNames(QStringList &connections)
{
    connections = IniFile::Load(ConnectionsPath()).Sections();
}

bool TConnectionManager::IsEmpty()
{
    return IniFile::Load(ConnectionsPath()).Sections().isEmpty();
}

bool TConnectionManager::IsConnection(const QString &name)
{
    return IniFile::Load(ConnectionsPath()).SectionExists(name);
}

TConnectionData TConnectionManager::GetConnectionData(const QString &name)
{
    // Asked for on every read, since only the loaded file shows whether a password is sealed or
    // still plain.
    FetchKeyFirst(true);
    const QString path = ConnectionsPath();
    IniFile ini = IniFile::Load(path);
    VASSERT(ini.SectionExists(name));
    bool upgraded = false;
    TConnectionData data;
    data.webservice = LoadValue(ini, name, kWebservice, upgraded);
    data.user = LoadValue(ini, name, kUser, upgraded);
    data.password = LoadValue(ini, name, kPassword, upgraded);
    data.velkorauser = LoadValue(ini, name, kVelkorauser, upgraded);
    data.velkorapass = LoadValue(ini, name, kVelkorapass, upgraded);
    data.kundenick = LoadValue(ini, name, kKundenick, upgraded);
    // One save covers both passwords; a read that upgraded nothing leaves the file alone.
    if (upgraded)
        ini.Save(path);
    return data;
}

void TConnectionManager::SetConnection(const QString &name, const TConnectionData &data)
{
    // A profile with two empty passwords is stored without asking the credential store.
    FetchKeyFirst(!data.password.isEmpty() || !data.velkorapass.isEmpty());
    const QString path = ConnectionsPath();
    IniFile ini = IniFile::Load(path);
    StoreValue(ini, name, kWebservice, data.webservice);
    StoreValue(ini, name, kUser, data.user);
    StoreValue(ini, name, kPassword, data.password);
    StoreValue(ini, name, kVelkorauser, data.velkorauser);
    StoreValue(ini, name, kVelkorapass, data.velkorapass);
    StoreValue(ini, name, kKundenick, data.kundenick);
    // Reached only when all six values were accepted. If StoreValue refuses one, the exception
    // leaves the file as it was.
    ini.Save(path);
}

void TConnectionManager::SetConnectionSetting(const QString &section, const QString &key,
                                              const QString &value)
{
    FetchKeyFirst(IsPasswordKey(key) && !value.isEmpty());
    const QString path = ConnectionsPath();
    IniFile ini = IniFile::Load(path);
    StoreValue(ini, section, key, value);
    ini.Save(path);
}

QString TConnectionManager::GetConnectionSetting(const QString &section, const QString &key)
{
    FetchKeyFirst(IsPasswordKey(key));
    const QString path = ConnectionsPath();
    IniFile ini = IniFile::Load(path);
    VASSERT(ini.SectionExists(section));
    bool upgraded = false;
    const QString value = LoadValue(ini, section, key, upgraded);
    if (upgraded)
        ini.Save(path);
    return value;
}

void TConnectionManager::RemoveConnection(const QString &name)
{
    const QString path = ConnectionsPath();
    IniFile ini = IniFile::Load(path);
    ini.EraseSection(name);
    ini.Save(path);
    // Otherwise a later profile of the same name would get the removed one's passwords from
    // memory.
    Secrets().ForgetProfile(name);
    if (GetLastConnection().compare(name, Qt::CaseInsensitive) == 0)
        SetLastConnection(QString());
}

void TConnectionManager::RenameConnection(const QString &name, const QString &newname)
{
    const QString path = ConnectionsPath();
    IniFile ini = IniFile::Load(path);
    VASSERT(ini.SectionExists(name));
    // The stored forms move as they are: an encrypted password needs no key to be moved, and a
    // password that could not be read now is not lost by the move.
    QStringList stored;
    for (const QString &key : kProfileKeys)
        stored.append(ini.ReadString(name, key));
    TSecretState &secrets = Secrets();
    // Passwords kept in memory have only an empty value in the file, so moving the stored forms
    // alone would lose them.
    std::map<QString, QString> kept;
    for (const QString &key : kProfileKeys) {
        const auto it = secrets.memory.find(TSecretState::MemoryKey(name, key));
        if (it != secrets.memory.end())
            kept[key] = it->second;
    }
    const bool wasLast = GetLastConnection().compare(name, Qt::CaseInsensitive) == 0;

    // Everything needed has been read by now, and the old entries go before the new ones are
    // written. This order matters when the names differ only in case: "Shop" and "shop" share
    // their memory entries, and forgetting the old name last would delete the moved passwords.
    ini.EraseSection(name);
    secrets.ForgetProfile(name);
    for (int i = 0; i < kProfileKeys.size(); ++i)
        ini.WriteString(newname, kProfileKeys[i], stored[i]);
    ini.Save(path);
    for (const auto &[key, value] : kept)
        secrets.memory[TSecretState::MemoryKey(newname, key)] = value;
    if (wasLast)
        SetLastConnection(newname);
}

void TConnectionManager::SetLastConnection(const QString &name)
{
    const QString path = SettingsPath();
    IniFile ini = IniFile::Load(path);
    ini.WriteString(kConnectionsSection, kLastConnection, name);
    ini.Save(path);
}

QString TConnectionManager::GetLastConnection()
{
    return IniFile::Load(SettingsPath()).ReadString(kConnectionsSection, kLastConnection);
}

QString TConnectionManager::GetLenderHost()
{
    // Trimmed, so a setting made of blanks alone counts as none.
    return IniFile::Load(SettingsPath()).ReadString(kLenderSection, kLenderHost).trimmed();
}

QString TConnectionManager::GetMapHost()
{
    return IniFile::Load(SettingsPath()).ReadString(kMapSection, kMapHost).trimmed();
}

QString TConnectionManager::GetNewConnName()
{
    const IniFile ini = IniFile::Load(ConnectionsPath());
    QString name;
    // The name is checked against the file but not reserved. It stays free until a section is
    // written under it.
    do {
        name = THelperStrings::GetRandomString(8);
    } while (ini.SectionExists(name));
    return name;
}

TTetheringSettings TConnectionManager::GetTetheringSettings()
{
    FetchKeyFirst(true);
    const QString path = SettingsPath();
    IniFile ini = IniFile::Load(path);
    bool upgraded = false;
    TTetheringSettings settings;
    // The separate memory name matters for a profile that is itself called "Tethering": its
    // password is kept under "tethering", this secret under "settings.ini/tethering".
    settings.secret = LoadValue(ini, kTetheringSection, kPassword, upgraded, kTetheringMemory);
    bool ok = false;
    const uint port = ini.ReadString(kTetheringSection, kTetheringPort).toUInt(&ok);
    // A missing, unreadable or out-of-range port leaves the default of 2020. The range is tested
    // before the cast, which would turn 70000 into 4464.
    if (ok && port > 0 && port <= 65535)
        settings.port = quint16(port);
    // Empty parts are dropped and blanks round an entry are trimmed: "a:1,, b:2" gives "a:1" and
    // "b:2".
    const QStringList peers = ini.ReadString(kTetheringSection, kTetheringPeers)
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &peer : peers)
        settings.peers.append(peer.trimmed());
    if (upgraded)
        ini.Save(path);
    return settings;
}

void TConnectionManager::SetTetheringSecret(const QString &secret)
{
    FetchKeyFirst(!secret.isEmpty());
    const QString path = SettingsPath();
    IniFile ini = IniFile::Load(path);
    StoreValue(ini, kTetheringSection, kPassword, secret, kTetheringMemory);
    ini.Save(path);
}

void TConnectionManager::SetKeyStore(std::shared_ptr<ISecretKeyStore> store)
{
    // The fresh state is Unknown again, so the next Key() call asks the new store. With a null
    // store that call makes a TKeychainKeyStore.
    Secrets() = TSecretState{};
    Secrets().store = std::move(store);
}

bool TConnectionManager::PasswordsAreRemembered()
{
    // Does not ask the store itself: as long as no operation has needed the key, the state is
    // Unknown and the answer is true.
    return Secrets().keyState != TSecretState::TKey::Unavailable;
}

QStringList TConnectionManager::TakeSecretNotices()
{
    QStringList notices;
    notices.swap(Secrets().notices);
    return notices;
}
