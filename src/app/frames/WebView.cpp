#include "app/frames/WebView.h"

#include "app/frames/PluginLibrary.h"

#include <QCoreApplication>
#include <QOpenGLContext>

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

} // namespace

namespace WebView {

IView *Create(QWidget *parent, THandlers handlers)
{
    PrepareSharedOpenGLContext();
    const auto create = reinterpret_cast<TCreateFunction>(
            PluginLibrary::Resolve(QString::fromLatin1(kLibraryName), kCreateSymbol));
    return create(parent, std::move(handlers));
}

} // namespace WebView
