#pragma once

#include <QList>
#include <QString>

#include <functional>

// What the main frame needs of the app-tethering module (TTetheringDM): enable it, search for
// other devices of the program, list the profiles found and keep the user's choice.
class ITetheringModule
{
public:
    struct TProfile
    {
        QString Text;
        QString Group;
    };

    virtual ~ITetheringModule() = default;

    virtual bool Enabled() const = 0;
    // Opens the device for tethering; false, with a German text for the user, when it cannot.
    virtual bool Enable(QString &error) = 0;
    // Whether the shared secret of the store's devices is set up; without it nothing pairs.
    virtual bool HasSecret() const = 0;
    // Stores the secret (sealed) and uses it from now on.
    virtual void SetSecret(const QString &secret) = 0;
    // Starts the search; OnProfilesDiscovered, then OnAppConnected follow when it has ended.
    virtual void AutoConnect() = 0;
    // The module's own handling of the end of the search.
    virtual void EndAutoConnect() = 0;
    virtual QList<TProfile> RemoteProfiles() const = 0;
    // Connects the app profile to the remote profile at index, unless it is connected.
    virtual void ConnectProfile(int index) = 0;
    // A profile is selected: incoming resources are taken.
    virtual bool TetheringRequired() const = 0;
    // For every selected profile its index in RemoteProfiles (-1 when it is gone).
    virtual QList<int> GetSelectedIndexes() const = 0;
    virtual void SetSelectedProfiles(const QList<int> &indexes) = 0;

    std::function<void()> OnAppConnected;
    std::function<void()> OnProfilesDiscovered;
    std::function<void()> OnRemoteManagerShutdown;
};

// The module the main frame uses: the program's TTetheringDM, or one that finds no other
// device where no module was made (tests of other parts of the shell). Tests set their own.
// Not owned.
ITetheringModule *TetheringModule();
void SetTetheringModule(ITetheringModule *module);
