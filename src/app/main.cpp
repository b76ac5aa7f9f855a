#include "app/StartUp.h"
#include "gui/framework/AccessRights.h"
#include "gui/framework/DeviceIdentity.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/NewLoginF.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ThreadDM.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace {

// The secured screens as the registry's table lists them, for the access-rights generator.
class TRegistrySecuredScreens : public ISecuredScreens
{
public:
    std::vector<TTyp> GetTypes() const override
    {
        std::vector<TTyp> types;
        for (const auto &[name, attribute] : SecuredScreenClasses())
            types.push_back(TTyp{name, attribute.Caption});
        return types;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelkoraMobile"));
    QApplication::setDesktopFileName(QStringLiteral("velkoramobile"));

    const TStartArgs args = ParseStartArgs(QApplication::arguments().mid(1));
    if (!args.rootPath.isEmpty()) {
        try {
            GenerateAccessRights(args.rootPath, TRegistrySecuredScreens());
        } catch (const Exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    InitOnException();
    if (!args.compName.isEmpty())
        SetDebugComputerName(args.compName);

    // Qt's own buttons and menus speak German too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    TNewLoginF::Init(QStringLiteral("TMainFrameFr"));
    TThreadDM threadDM;
    ThreadDM = &threadDM;
    {
        TNewLoginF mainForm;
        mainForm.setWindowTitle(QStringLiteral("VelkoraMobile"));
        TFrReleaserDM releaser;
        FrReleaserDM = &releaser;
        mainForm.show();
        const int rc = QApplication::exec();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
        return rc;
    }
}
