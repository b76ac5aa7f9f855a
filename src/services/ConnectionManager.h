#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ISecretKeyStore;

// One connection profile: the application server and the credentials to reach it and log in.
struct TConnectionData
{
    QString webservice;  // URL of the application server's web service
    QString user;        // HTTP user of the web service
    QString password;    // HTTP password of the web service
    QString velkorauser; // login name in the application
    QString velkorapass; // password in the application
    QString kundenick;   // customer nickname under which the profile was found
};

// App tethering's settings ("Settings.ini" [Tethering]): the shared secret ("Password", sealed
// like the profile passwords), the UDP discovery port ("Port") and the addresses probed besides
// the broadcast ("Peers", "host:port" separated by commas, for devices in other subnets or a
// second program on the same machine).
struct TTetheringSettings
{
    QString secret;
    quint16 port = 2020;
    QStringList peers;
};

// The connection profiles ("Connections.ini", one section per profile) and the profile used last
// ("Settings.ini", [Connections] LastConnection), both in the program's folder. The only code that
// touches these files; every operation reads the file, does its work and writes it back whole.
// Call from the GUI thread: the credential store is asked there.
//
// Passwords ("password", "velkorapass") are never written in the clear. They are stored encrypted
// with a key held in the platform's credential store; an old plain value still reads and is
// stored encrypted the next time the profile is read. Where no credential store answers,
// passwords written in this run are kept in memory for this run only (the file gets an empty
// value) and one notice tells the user that they will not be remembered.
class TConnectionManager
{
public:
    static void GetConnectionNames(QStringList &connections);
    static bool IsEmpty();
    static bool IsConnection(const QString &name);
    // Asserts that the profile exists.
    static TConnectionData GetConnectionData(const QString &name);
    static void SetConnection(const QString &name, const TConnectionData &data);
    static void SetConnectionSetting(const QString &section, const QString &key,
                                     const QString &value);
    // Asserts that the profile exists; a missing key reads as empty.
    static QString GetConnectionSetting(const QString &section, const QString &key);
    static void RemoveConnection(const QString &name);
    // Moves the six profile keys to the new name; other keys of the profile are not taken along.
    static void RenameConnection(const QString &name, const QString &newname);
    static void SetLastConnection(const QString &name);
    static QString GetLastConnection();
    // The host of the consumer-credit lender's web form, a setting of the deployment
    // ("Settings.ini", [Kreditgeber] Host: a host name, with ":port" where it is not 443; the
    // form is always reached over https). Empty when none is set.
    static QString GetLenderHost();
    // The host of the map service (route pages, the technicians' map), a setting of the
    // deployment ("Settings.ini", [Karte] Host, in the same form). Empty when none is set.
    static QString GetMapHost();
    // A random unused 8-letter profile name.
    static QString GetNewConnName();

    // The credential store; by default the platform's. Setting it forgets the key, the
    // passwords kept in memory and pending notices (tests start from a clean state).
    static TTetheringSettings GetTetheringSettings();
    static void SetTetheringSecret(const QString &secret);

    static void SetKeyStore(std::shared_ptr<ISecretKeyStore> store);
    // False once it is known that no credential store answers.
    static bool PasswordsAreRemembered();
    // German texts for the user that arose since the last call (each text once per run): no
    // credential store, or a stored password that can no longer be decrypted.
    static QStringList TakeSecretNotices();
};
