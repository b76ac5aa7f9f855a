/*
 * Steps through screen tests each time the hook reports a loaded screen. Statistics are kept per
 * class name, so two screens of one class share an entry. ClearAll runs at the start and end of a
 * run; it drops statistics and pre-tests but keeps the finish handler.
 */
#include "app/tools/TestManager.h"

#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/VelkoraInterfaces.h"

TTestManager *TestManager = nullptr;

namespace {

QString ClassOf(const TServicesFr *sfr)
{
    return QString::fromLatin1(sfr->metaObject()->className());
}

} // namespace

TTestManager::TTestManager(THookInstaller installHook)
    : finstallHook(std::move(installHook))
{
    TestManager = this;
}

TTestManager::~TTestManager()
{
    // A manager created later may have taken the pointer over; it must then stay.
    if (TestManager == this)
        TestManager = nullptr;
}

void TTestManager::StartTests(const QString &fr)
{
    // This also drops the pre-tests, so they have to be added after StartTests.
    ClearAll();
    if (finstallHook)
        finstallHook([this](TServicesFr *sfr) { CurrentFrameLoaded(sfr); });
    TServicesFr::Host().OpenFrame(fr);
}

void TTestManager::AddOnPreTestEvent(TOnDoTest onDoTestsEvt)
{
    fOnPreTests.push_back(std::move(onDoTestsEvt));
}

void TTestManager::CurrentFrameLoaded(TServicesFr *sfr)
{
    TryTest(sfr);
}

void TTestManager::TryTest(TServicesFr *sfr)
{
    if (!sfr)
        return;
    const QString clazz = ClassOf(sfr);
    // A callback may add another; the ones there when the step began run.
    const std::vector<TOnDoTest> preTests = fOnPreTests;
    for (const TOnDoTest &preTest : preTests)
        if (preTest)
            preTest(clazz);
    if (auto *testable = dynamic_cast<ITestAble *>(sfr)) {
        // Comes before TestMe so that the screen finds its entry through GetStats.
        UpdateStats(clazz);
        testable->TestMe();
    }
}

void TTestManager::UpdateStats(const QString &clazz)
{
    // The first visit only creates the entry, so TestCount is 0 then and 1 on the second visit.
    if (const auto it = fTestData.find(clazz); it != fTestData.end())
        ++(*it)->TestCount;
    else
        fTestData.insert(clazz, std::make_shared<TTestInfo>());
}

TTestInfo &TTestManager::GetStats(const TServicesFr *sfr)
{
    return GetStats(ClassOf(sfr));
}

TTestInfo &TTestManager::GetStats(const QString &clazz)
{
    const auto it = fTestData.find(clazz);
    VASSERT(it != fTestData.end());
    return **it;
}

void TTestManager::RemoveFromTests(const TServicesFr *sfr)
{
    fTestData.remove(ClassOf(sfr));
}

void TTestManager::FinishTests(const QString &sourceClassType)
{
    if (fOnFinished)
        fOnFinished(sourceClassType);
    ClearAll();
}

void TTestManager::ClearAll()
{
    fTestData.clear();
    fOnPreTests.clear();
}
