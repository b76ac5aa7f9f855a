#include "app/frames/WebView.h"

#include "app/frames/PluginLibrary.h"
#include "framework/Exception.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <cstdio>
#include <unistd.h>

// QtGui's context that every OpenGL context of the program shares with. Qt has no public header
// for it; the browser engine sets it through these two functions when it is linked at start.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

namespace {

QOpenGLContext *gshareContext = nullptr;

void DeleteShareContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete gshareContext;
    gshareContext = nullptr;
}

// The engine draws into OpenGL contexts shared with the window's, so the shared context must
// exist before its library loads. Qt::AA_ShareOpenGLContexts set before the application object
// would do it, but then every start creates that context and loads the whole OpenGL stack (with
// a software renderer, LLVM) for a screen most runs never open. This is what the engine does
// itself when it is there at start, less the attribute, which Qt takes only before the
// application object exists and which the engine and the widgets' painting do not read once
// the context is there. A context that cannot be created (no OpenGL, offscreen) leaves the
// engine drawing in software.
void PrepareSharedOpenGLContext()
{
    if (qt_gl_global_share_context())
        return;
    gshareContext = new QOpenGLContext;
    gshareContext->setFormat(QSurfaceFormat::defaultFormat());
    gshareContext->create();
    qAddPostRoutine(DeleteShareContext);
    qt_gl_set_global_share_context(gshareContext);
}

bool SandboxSwitchedOff()
{
    const QByteArray disable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (!disable.isEmpty() && disable != "0")
        return true;
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    return flags.contains("--no-sandbox");
}

// The engine refuses to run as root with its sandbox on, and it does so by ending the whole
// process (exit code 1, not a word why): every unsaved entry of every screen would be gone. As
// root it is started only when whoever started the program switched the sandbox off on purpose
// (the tests and the demo do, with a notice); otherwise the screen says why there is no page.
void CheckEngineCanStart()
{
    if (geteuid() != 0)
        return;
    if (!SandboxSwitchedOff())
        throw Exception(QStringLiteral(
                "Das Programm läuft als Administrator (root); die Web-Ansicht startet so nur "
                "ohne ihren Schutz (Sandbox), und der ist nicht abgeschaltet."));
    static bool told = false;
    if (!told) {
        told = true;
        std::fputs("Hinweis: Die Web-Ansicht läuft als root ohne Sandbox.\n", stderr);
    }
}

} // namespace

namespace WebView {

IView *Create(QWidget *parent, THandlers handlers)
{
    CheckEngineCanStart();
    PrepareSharedOpenGLContext();
    const auto create = reinterpret_cast<TCreateFunction>(
            PluginLibrary::Resolve(QString::fromLatin1(kLibraryName), kCreateSymbol));
    return create(parent, std::move(handlers));
}

} // namespace WebView
