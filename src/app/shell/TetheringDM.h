#pragma once

#include "app/shell/TetheringModule.h"
#include "gui/framework/TetheringSender.h"
#include "platform/tethering/TetheringManager.h"
#include "services/ReceivedArtikel.h"

#include <QObject>

#include <memory>
#include <optional>

// App tethering with the store's companion devices (a customer display, a second screen): the
// manager with this device's app profile (group "zoq", text = the device name), the profiles
// found, the ones the user selected, and what the selected ones send. Made once at start-up;
// the main frame drives the search and the choice (ITetheringModule), every area sends through
// ITetheringSender, and the article list reads the received articles (IReceivedArtikel).
//
// Only a paired device (one that proved the store's tethering secret) is listed, and only what
// a device the user selected sends is acted on. GUI thread only.
class TTetheringDM : public QObject,
                     public ITetheringModule,
                     public ITetheringSender,
                     public IReceivedArtikel
{
    Q_OBJECT

public:
    static constexpr auto kGroup = "zoq";

    // Registers itself as the program's tethering module, sender and received articles.
    explicit TTetheringDM(QObject *parent = nullptr);
    ~TTetheringDM() override;

    // ITetheringModule
    bool Enabled() const override;
    bool Enable(QString &error) override;
    bool HasSecret() const override;
    void SetSecret(const QString &secret) override;
    void AutoConnect() override;
    void EndAutoConnect() override;
    QList<TProfile> RemoteProfiles() const override;
    void ConnectProfile(int index) override;
    bool TetheringRequired() const override { return IsTetheringRequired(); }
    QList<int> GetSelectedIndexes() const override;
    void SetSelectedProfiles(const QList<int> &AIndexes) override;

    bool IsTetheringRequired() const { return !FSelectedProfileList.isEmpty(); }

    // ITetheringSender
    void SendString(const QString &ADescription, const QString &AString) override;

    // IReceivedArtikel
    QList<int> ArtNrList() const override { return FArtNrList; }
    void RemoveArtNr(int AArtNr) override { FArtNrList.removeOne(AArtNr); }
    void SetOnNewArtikelReceived(TReceiveNewArtikelEvent handler) override
    {
        FOnNewArtikelReceived = std::move(handler);
    }

    // How long a search listens for answers.
    int AutoConnectTimeoutMs = 2000;
    // Where the manager listens and probes; by default from "Settings.ini" [Tethering]. Tests
    // keep to loopback with their own.
    void SetManagerOptions(const Tethering::TOptions &options) { foptions = options; }
    // The manager, once enabled.
    Tethering::TTetheringManager *Manager() const { return TetheringManager1.get(); }

    // The tethering events, as the manager reports them.
    void OnEndAutoConnect();
    void RemoteManagerShutdown(const QString &AManagerIdentifier);
    void OnAfterConnectProfile(const Tethering::TRemoteProfile &AProfile);
    void OnResourceReceived(const Tethering::TRemoteProfile &ASender, const QString &AHint,
                            const QString &AValue);

private:
    void ReceivedURL(const QString &AValue);
    void ReceivedAPP(const QString &AValue);
    int SelectedIndexOf(const QString &profileId) const;

    std::unique_ptr<Tethering::TTetheringManager> TetheringManager1;
    std::optional<Tethering::TOptions> foptions;
    QList<Tethering::TRemoteProfile> FProfileList;
    QList<Tethering::TRemoteProfile> FSelectedProfileList;
    QList<int> FArtNrList;
    TReceiveNewArtikelEvent FOnNewArtikelReceived;
};
