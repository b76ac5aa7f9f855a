#include "app/FirstWindowProbe.h"
#include "app/StartUp.h"
#include "app/shell/NewLoginF.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/AccessRights.h"
#include "services/DeviceIdentity.h"

#include <QMessageBox>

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
    // No Qt::AA_ShareOpenGLContexts here: it would load the OpenGL stack at every start. The
    // web page screen prepares the shared context when it first opens (app/frames/WebView.cpp).
    TVelkoraApplication app(argc, argv);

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
    PrepareApplication();
    InitOnException();
    // Without the certificates only the connections that need them fail, each with its TLS
    // error; the program itself still starts.
    try {
        TrustConfiguredCertificates();
    } catch (const Exception &e) {
        QMessageBox::warning(nullptr, QApplication::applicationName(), e.Message());
    }
    if (!args.compName.isEmpty())
        SetDebugComputerName(args.compName);
    // A desktop window has no screen orientation to allow; it follows the window's size.

    RegisterScreens();

    // A module that cannot be created (its folder not writable, say) ends the start with its
    // message instead of an abort.
    std::unique_ptr<TAppModules> modules;
    try {
        modules = std::make_unique<TAppModules>();
    } catch (const std::exception &e) {
        ShowErrorBox(nullptr, ApplicationErrorText(e));
        return 1;
    }
    FirstWindowProbe::Arm(&modules->MainForm());
    modules->MainForm().show();
    return QApplication::exec();
}
