#pragma once

#include <QList>
#include <QString>

#include <functional>

// What the main frame needs of the app-tethering module: enable it, search for other devices of
// the program, list the profiles found and keep the user's choice. The module itself is not
// part of this program yet; without one the main frame offers the option and finds nobody.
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
    virtual void Enable() = 0;
    // Starts the search; OnAppConnected follows when it has ended.
    virtual void AutoConnect() = 0;
    // The module's own handling of the end of the search.
    virtual void EndAutoConnect() = 0;
    virtual QList<TProfile> RemoteProfiles() const = 0;
    // A profile is selected: incoming resources are taken.
    virtual bool TetheringRequired() const = 0;
    virtual QList<int> SelectedProfiles() const = 0;
    virtual void SetSelectedProfiles(const QList<int> &indexes) = 0;

    std::function<void()> OnAppConnected;
    std::function<void()> OnRemoteManagerShutdown;
};

// The module the main frame uses; by default one that finds no other device. Tests set their
// own. Not owned.
ITetheringModule *TetheringModule();
void SetTetheringModule(ITetheringModule *module);
