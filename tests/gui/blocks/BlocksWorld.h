#pragma once

// The world of the building blocks' tests: the screen world's main form (top bar, dialog,
// popups) that also plays the shell for the screens: it counts CloseFree, keeps global
// properties in a map and offers nothing else. The clock of the period pickers is fixed at
// 14 December 2026. Pictures of what the tests build are saved when VELKORA_GRAB_DIR is set.

#include "../components/ComponentsWorld.h"
#include "../framework/ScreenWorld.h"
#include "framework/PeriodRules.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>

class HostedMainForm : public TestMainForm, public IScreenHost
{
public:
    IScreenHost *Host() override { return this; }

    TServicesFr *OpenFrame(const QString &className, TInitAction, bool) override
    {
        opened << className;
        return nullptr;
    }
    TServicesFr *OpenRootFrame(const QString &, TInitAction) override { return nullptr; }
    void ShowFrame(TServicesFr *) override {}
    void CloseFree() override { ++closeFrees; }
    TServicesFr *CurrentFrame() override { return nullptr; }
    TServicesFr *RootFrame() override { return nullptr; }
    bool OpenRootInProgress() const override { return false; }
    void MenuEnable() override {}
    void MenuDisable() override {}
    void ShowMenu() override { menuShown = true; }
    void HideMenu() override { menuShown = false; }
    QWidget *SideMenuContent() const override { return nullptr; }
    void ShowMainOptions() override {}
    void HideMainOptions() override {}
    bool MainOptionsShown() const override { return false; }
    TMainOptionsFr *GetMainOptions() override { return nullptr; }
    void SetHeaderFill(const QColor &) override {}
    QColor HeaderFill() const override { return {}; }
    void HideVersionError() override {}
    void SetGlobalProperty(const QString &key, const QVariant &value) override
    {
        properties.insert(key, value);
    }
    QVariant GetGlobalProperty(const QString &key) const override { return properties.value(key); }
    QVariant GetPersOpt(TPersOptions) const override { return {}; }
    void SetPersOpt(TPersOptions, const QVariant &) override {}
    void AddWork(const QString &) override {}
    void HideMVRight() override {}
    void RemoveWork(const QString &) override {}
    void SetCoverEnabled(bool) override {}
    void DoLogout() override {}
    void PlayError() override {}
    MemTable &PushMessages() override { return pushMessages; }
    QString GetDevicePushToken() const override { return {}; }
    void SetOnHandleAppEventNeeded(TAppEventHandler) override {}
    void SetLocationSensorActive(bool) override {}
    void SubscribeLocation(QObject *, TLocationHandler) override {}
    QPointF LastLocation() override { return {}; }

    int closeFrees = 0;
    bool menuShown = false;
    QStringList opened; // the class names OpenFrame was asked for
    QHash<QString, QVariant> properties;
    MemTable pushMessages{QStringLiteral("push")};
};

class BlocksWorld
{
public:
    explicit BlocksWorld(int width = 800, int height = 1000)
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        PeriodRules::SetTodayForTesting(QDate(2026, 12, 14));
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        NewLoginF = &mainForm;
        mainForm.resize(width, height);
        mainForm.show();
    }
    ~BlocksWorld()
    {
        PeriodRules::SetTodayForTesting(QDate());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NewLoginF = nullptr;
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    TDialogF *Dialog() { return mainForm.GetDialog(); }
    // The text the dialog shows while it is up, else empty.
    QString Shown() { return Dialog()->isVisible() ? Dialog()->Text() : QString(); }
    // Lays a frame over the form below its top bar, as a screen shows.
    void Place(QWidget *frame)
    {
        frame->setParent(&mainForm);
        frame->setGeometry(0, TestMainForm::kTopBarHeight, mainForm.width(),
                           mainForm.height() - TestMainForm::kTopBarHeight);
        frame->show();
    }
    void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TSourcesDM sources;
    TThreadDM threadDM;
    TFrReleaserDM releaser;
    HostedMainForm mainForm;
};
