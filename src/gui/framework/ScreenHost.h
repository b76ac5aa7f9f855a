#pragma once

#include "gui/framework/ScreenName.h"
#include "services/PersonalOptions.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class MemTable;
class QObject;
class TMainOptionsFr;
class TServicesFr;

// One handler waiting for a return from another app, with the number of its registration.
struct TReturnEntry
{
    quint64 id = 0;
    std::function<void(bool ok)> handler;
};

// What a screen may ask of the shell that hosts it: the screen stack, the side menu, the
// options panel, the header colour, the global properties and personal options, the busy
// list and the session's end. Screens reach it through TServicesFr::Host(), never by naming
// the main form; the main form implements it. GUI thread only.
class IScreenHost
{
public:
    using TInitAction = std::function<void(TServicesFr *)>;

    // Application events. Every event goes first to the handler the main frame sets; only low
    // memory has behaviour of its own.
    enum class TApplicationEvent {
        FinishedLaunching,
        BecameActive,
        WillBecomeInactive,
        EnteredBackground,
        WillBecomeForeground,
        WillTerminate,
        LowMemory,
        TimeChange,
        OpenURL
    };
    using TAppEventHandler = std::function<void(TApplicationEvent event, QObject *context)>;
    using TLocationHandler = std::function<void(double latitude, double longitude)>;

    // Frees the shared frames that no screen took with it.
    virtual ~IScreenHost()
    {
        for (const QPointer<QWidget> &frame : std::as_const(fsharedFrames))
            delete frame.data();
    }

    // --- The screen stack --------------------------------------------------------------------

    // Creates the registered screen on the page after the current one and shows it; null when
    // the class is not registered or (with checkAccessRight) the session does not grant it.
    virtual TServicesFr *OpenFrame(const QString &className, TInitAction initAction = {},
                                   bool checkAccessRight = true)
            = 0;
    // Closes every screen above the main frame, then opens the screen above it.
    virtual TServicesFr *OpenRootFrame(const QString &className, TInitAction initAction = {}) = 0;
    // The typed forms: the name carries the interface through which init talks to the screen,
    // and the registry has made sure at registration that the screen implements it.
    template<class I>
    TServicesFr *Open(const TScreenName<I> &name, std::function<void(I &)> init = {});
    template<class I>
    TServicesFr *OpenRoot(const TScreenName<I> &name, std::function<void(I &)> init = {});
    // Places a screen made by its opener (with its access check).
    virtual void ShowFrame(TServicesFr *frm) = 0;
    // Closes the current screen through the frame releaser.
    virtual void CloseFree() = 0;
    virtual TServicesFr *CurrentFrame() = 0;
    virtual TServicesFr *RootFrame() = 0;
    virtual bool OpenRootInProgress() const = 0;

    // --- Side menu (left drawer) and options panel (right) -----------------------------------

    virtual void MenuEnable() = 0;
    virtual void MenuDisable() = 0;
    virtual void ShowMenu() = 0;
    virtual void HideMenu() = 0;
    // The widget whose layout holds what the main frame puts into the side menu.
    virtual QWidget *SideMenuContent() const = 0;
    virtual void ShowMainOptions() = 0;
    virtual void HideMainOptions() = 0;
    virtual bool MainOptionsShown() const = 0;
    virtual TMainOptionsFr *GetMainOptions() = 0;
    // Closes the right-hand drawer that shows the current screen's side frame.
    virtual void HideMVRight() = 0;

    // --- Header --------------------------------------------------------------------------------

    // Paints the header in a status colour (pick-ups waiting, say).
    virtual void SetHeaderFill(const QColor &color) = 0;
    virtual QColor HeaderFill() const = 0;
    // Hides the error strip under the header.
    virtual void HideVersionError() = 0;

    // --- Global properties and personal options ------------------------------------------------

    // Reading an unset global property raises EGlobalPropertyNotFound.
    virtual void SetGlobalProperty(const QString &key, const QVariant &value) = 0;
    virtual QVariant GetGlobalProperty(const QString &key) const = 0;
    virtual QVariant GetPersOpt(TPersOptions option) const = 0;
    virtual void SetPersOpt(TPersOptions option, const QVariant &value) = 0;

    // --- Busy works ----------------------------------------------------------------------------

    // Names beginning with "__" show neither the indicator nor the cover.
    virtual void AddWork(const QString &name) = 0;
    virtual void RemoveWork(const QString &name) = 0;
    // Whether running works lay the cover over the form (on after creation). A screen that stays
    // usable while its pictures load turns it off while it shows them.
    virtual void SetCoverEnabled(bool value) = 0;

    // --- Session and device --------------------------------------------------------------------

    virtual void DoLogout() = 0;
    virtual void PlayError() = 0;
    // Received push messages, one row each: "datakey", "json", "dataobject".
    virtual MemTable &PushMessages() = 0;
    virtual QString GetDevicePushToken() const = 0;
    virtual void SetOnHandleAppEventNeeded(TAppEventHandler handler) = 0;
    virtual void SetLocationSensorActive(bool value) = 0;
    // Calls handler with each published position while context lives.
    virtual void SubscribeLocation(QObject *context, TLocationHandler handler) = 0;
    // The device's last known position: x the latitude, y the longitude; (0, 0) while none is
    // known. The first ask starts the device's position source.
    virtual QPointF LastLocation() = 0;

    // --- Frames the screens share for the session ------------------------------------------------

    // A frame that several screens show in turn (the shared sales filter, the shared group
    // picker), kept under a key for the host's life: the building block that defines it makes it
    // on first use and keeps it here; a screen that shows it takes it into its own layout and
    // hands it back before it goes. Null until kept, and once the frame is gone.
    QWidget *SharedFrame(const QString &key) const { return fsharedFrames.value(key); }
    void KeepSharedFrame(const QString &key, QWidget *frame) { fsharedFrames.insert(key, frame); }

    // --- Returns from another app
    // ------------------------------------------------------------------

    // What another app (the card terminal's, say) reports when the device comes back to this
    // program, under the key the caller chose when it left. One handler per key: a newer one
    // replaces the older. The registration takes its handler back when it is reset or freed, and
    // only its own: never the one that replaced it, and nothing once the host is gone (a screen
    // may outlive the host's part of the main form while the form is being freed).
    using TReturnHandler = std::function<void(bool ok)>;
    class TReturnRegistration
    {
    public:
        TReturnRegistration() = default;
        TReturnRegistration(const TReturnRegistration &) = delete;
        TReturnRegistration &operator=(const TReturnRegistration &) = delete;
        TReturnRegistration(TReturnRegistration &&other) noexcept { *this = std::move(other); }
        TReturnRegistration &operator=(TReturnRegistration &&other) noexcept
        {
            if (this != &other) {
                Reset();
                ftable = std::move(other.ftable);
                fkey = std::move(other.fkey);
                fid = std::exchange(other.fid, 0);
            }
            return *this;
        }
        ~TReturnRegistration() { Reset(); }
        void Reset()
        {
            if (const auto table = ftable.lock()) {
                const auto it = table->constFind(fkey);
                if (it != table->constEnd() && it->id == fid)
                    table->erase(it);
            }
            ftable.reset();
            fid = 0;
        }

    private:
        friend class IScreenHost;
        std::weak_ptr<QHash<QString, TReturnEntry>> ftable;
        QString fkey;
        quint64 fid = 0;
    };
    [[nodiscard]] TReturnRegistration AddReturnHandler(const QString &key, TReturnHandler handler)
    {
        TReturnRegistration registration;
        registration.ftable = freturnHandlers;
        registration.fkey = key;
        registration.fid = ++fnextReturnId;
        freturnHandlers->insert(key, {registration.fid, std::move(handler)});
        return registration;
    }
    // The return under key arrived; false when nobody waits for it.
    bool RaiseReturn(const QString &key, bool ok)
    {
        const auto it = freturnHandlers->constFind(key);
        if (it == freturnHandlers->constEnd() || !it->handler)
            return false;
        const TReturnHandler handler = it->handler; // may take itself back while it runs
        handler(ok);
        return true;
    }

private:
    QHash<QString, QPointer<QWidget>> fsharedFrames;
    std::shared_ptr<QHash<QString, TReturnEntry>> freturnHandlers
            = std::make_shared<QHash<QString, TReturnEntry>>();
    quint64 fnextReturnId = 0;
};

template<class I>
TServicesFr *IScreenHost::Open(const TScreenName<I> &name, std::function<void(I &)> init)
{
    return OpenFrame(name.ClassName(), name.InitAction(std::move(init)));
}

template<class I>
TServicesFr *IScreenHost::OpenRoot(const TScreenName<I> &name, std::function<void(I &)> init)
{
    return OpenRootFrame(name.ClassName(), name.InitAction(std::move(init)));
}
