#pragma once

// The workshop's screens in the logged-in shell against the reference server: the real search,
// card, history, running times and map registered, the search's right granted, the main form at
// a given size, and helpers to read the request log.

#include "ShellWorld.h"

#include "app/workshop/WorkshopRegistration.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/framework/ScreenHost.h"

#include <QJsonArray>
#include <QJsonObject>

// The working time of the appointments area, which is not part of this test: it records how it
// was started.
class TWorkingTimeStandIn : public TServicesFr,
                            public IArbeitszeitFrame,
                            public IRepairOrderWorkingTime
{
    Q_OBJECT

public:
    using TServicesFr::TServicesFr;
    bool GetExistsArbZeitItem() override { return false; }
    void SetOnMerkListArtikelSelected(TArtikelSelected) override {}
    void Init(int repnr, int kundnr, int mode) override
    {
        started = QStringLiteral("Init(%1, %2, %3)").arg(repnr).arg(kundnr).arg(mode);
    }
    QString started;
};

class WorkshopWorld
{
public:
    explicit WorkshopWorld(TRefServer &server, int width = 1024, int height = 768,
                           const QString &user = QStringLiteral("anna"),
                           const QString &password = QStringLiteral("anna123"))
        : fserver(server)
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        if (!registry.IsRegistered(kWerkstattDetailScreen.ClassName()))
            RegisterWorkshopScreens();
        if (!registry.IsRegistered(kArbeitszeitFrame.ClassName()))
            registry.RegisterStandIn<TWorkingTimeStandIn>(kArbeitszeitFrame);
        if (!registry.IsRegistered(QStringLiteral("TMainFrameFr")))
            RegisterShellScreens();
        shell = std::make_unique<ShellWorld>(server, user, password);
        shell->Grant({QStringLiteral("TWerkstattSucheFr")});
        shell->form->resize(width, height);
        mainFrame = shell->OpenMainFrame();
        shell->Idle();
        shell->Release();
    }
    ~WorkshopWorld()
    {
        fserver.ClearFaults();
        shell->Release();
    }

    TServicesFr *Current() { return shell->form->CurrentFrame(); }
    template<class T>
    T *CurrentAs()
    {
        return qobject_cast<T *>(Current());
    }
    bool Idle() { return shell->Idle(); }
    void Release() { shell->Release(); }
    // Pictures at tablet and phone size when VELKORA_GRAB_DIR names a folder.
    void Grab(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            return;
        const QSize size = shell->form->size();
        // The lists lay their rows out on a timer after a resize, and the options panel slides
        // in for 300 ms.
        shell->form->resize(1024, 768);
        QTest::qWait(400);
        shell->Grab(name + QStringLiteral("-tablet"));
        shell->form->resize(400, 720);
        QTest::qWait(400);
        shell->Grab(name + QStringLiteral("-phone"));
        shell->form->resize(size);
        QApplication::processEvents();
    }

    // The inputs of each logged call of the method, in order.
    QList<QJsonArray> Calls(const QString &method) const
    {
        QList<QJsonArray> calls;
        for (const QJsonValue &entry : fserver.LogOf(method))
            calls.append(TRefServer::Params(entry));
        return calls;
    }

    TRefServer &fserver;
    std::unique_ptr<ShellWorld> shell;
    TMainFrameFr *mainFrame = nullptr;
};
