#pragma once

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TServicesFr;

// Statistics of one screen class during a test run; the tags are the tested screen's own.
struct TTestInfo
{
    int Tag1 = 0;
    int Tag2 = 0;
    int Tag3 = 0;
    int TestCount = 0;
};

// Receives the class name of the screen about to be tested.
using TOnDoTest = std::function<void(const QString &sfr)>;
using TOnFinishTests = std::function<void(const QString &clazz)>;

// Runs the built-in test steps of screens (developer builds only): once a run has started,
// every time the current screen has finished loading, the pre-test callbacks run and a screen
// that implements ITestAble takes its next step. Screens are named by their class name.
// GUI thread only.
class TTestManager
{
public:
    // Installs a handler as the main form's current-screen-loaded hook.
    using THookInstaller = std::function<void(std::function<void(TServicesFr *)>)>;

    explicit TTestManager(THookInstaller installHook);
    ~TTestManager();

    // Clears the statistics and pre-tests, installs the hook (it stays for the rest of the
    // run) and opens a screen of the class on top of the current one, rights checked.
    void StartTests(const QString &fr);
    void AddOnPreTestEvent(TOnDoTest onDoTestsEvt);
    void CurrentFrameLoaded(TServicesFr *sfr);
    void TryTest(TServicesFr *sfr);
    void UpdateStats(const QString &clazz);
    // Asking for a class without statistics is a programming error.
    TTestInfo &GetStats(const TServicesFr *sfr);
    TTestInfo &GetStats(const QString &clazz);
    void RemoveFromTests(const TServicesFr *sfr);
    void FinishTests(const QString &sourceClassType);
    void ClearAll();

    void SetOnFinishTest(TOnFinishTests handler) { fOnFinished = std::move(handler); }

private:
    THookInstaller finstallHook;
    QMap<QString, std::shared_ptr<TTestInfo>> fTestData;
    std::vector<TOnDoTest> fOnPreTests;
    TOnFinishTests fOnFinished;
};

// The program's test manager in a developer build; null otherwise. Not owned.
extern TTestManager *TestManager;
