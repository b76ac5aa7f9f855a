#pragma once

// The customer area's screens in the logged-in shell: the real search and the real record
// registered, the right of the search granted, the main form at a given size, and helpers to
// open the screens through their door, answer the dialog and read the request log.

#include "ShellWorld.h"

#include "app/customers/CustomersRegistration.h"
#include "app/customers/KundenDetailFr.h"
#include "app/customers/KundenSucheFr.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenHost.h"

#include "gui/components/SmallControls.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

class CustomersWorld
{
public:
    explicit CustomersWorld(TRefServer &server, int width = 1024, int height = 768)
        : fserver(server)
    {
        if (!TScreenRegistry::Instance().IsRegistered(kKundenDetailScreen.ClassName()))
            RegisterCustomersScreens();
        if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TMainFrameFr")))
            RegisterShellScreens();
        shell = std::make_unique<ShellWorld>(server);
        shell->Grant({QStringLiteral("TKundenSucheFr")});
        shell->form->resize(width, height);
        // The screens stand on the main frame, as after a login.
        mainFrame = shell->OpenMainFrame();
        shell->Idle();
        shell->Release();
    }
    ~CustomersWorld()
    {
        fserver.ClearFaults();
        shell->Release();
    }

    TKundenSucheFr *OpenSearch(std::function<void(IKundenSucheScreen &)> init)
    {
        return qobject_cast<TKundenSucheFr *>(
                OpenKundenPicker(TServicesFr::Host(), std::move(init)));
    }
    TKundenDetailFr *OpenRecord(std::function<void(IKundenDetailScreen &)> init)
    {
        return qobject_cast<TKundenDetailFr *>(TServicesFr::Host().Open<IKundenDetailScreen>(
                kKundenDetailScreen, std::move(init)));
    }
    TServicesFr *Current() { return shell->form->CurrentFrame(); }
    bool Idle() { return shell->Idle(); }
    void Release() { shell->Release(); }

    TDialogF *Dialog() { return shell->form->GetDialog(); }
    QString Shown() { return Dialog()->isVisible() ? Dialog()->Text() : QString(); }
    // Answers the confirmation shown and runs the answer.
    void Answer(bool yes)
    {
        (yes ? Dialog()->btnConfirm : Dialog()->btnNoConfirm)->click();
        shell->Release();
    }

    // The inputs of each logged call of the method, in order.
    QList<QJsonArray> Calls(const QString &method) const
    {
        QList<QJsonArray> calls;
        for (const QJsonValue &entry : fserver.LogOf(method))
            calls.append(TRefServer::Params(entry));
        return calls;
    }

    void Grab(const QString &name) { shell->Grab(name); }
    // The screen at tablet size (1024 x 768) and at phone size (400 x 720), then the size before.
    void GrabBoth(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            return;
        const QSize before = shell->form->size();
        for (const auto &[size, suffix] :
             {std::pair{QSize(1024, 768), "-tablet"}, std::pair{QSize(400, 720), "-phone"}}) {
            shell->form->resize(size);
            QApplication::processEvents();
            shell->Grab(name + QLatin1String(suffix));
        }
        shell->form->resize(before);
        QApplication::processEvents();
    }

    TRefServer &fserver;
    std::unique_ptr<ShellWorld> shell;
    TMainFrameFr *mainFrame = nullptr;
};
