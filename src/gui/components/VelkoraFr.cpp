/*
 * Supplies what screens have in common: display formats, files kept in one owner-only folder, room
 * for the virtual keyboard and a log entry on destruction. The file methods build on each other: a
 * name is cut to its last part and joined to the shared folder, which is created on demand, before
 * data is written or a PDF is unpacked and its path given to the viewer screen. The keyboard
 * handlers share the lifted scroll area and its former bottom margin, which OnVKOn stores and
 * OnVKOff puts back. The documents folder override and the keyboard mode are process-wide.
 */
#include "gui/components/VelkoraFr.h"

#include "doors/shell/ShellDoor.h"
#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "framework/HelperStrings.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/UserQuestions.h"
#include "services/AppFolder.h"
#include "services/DataSnapAccessDM.h"

#include "gui/components/ChartMenuFr.h"
#include "gui/components/ListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethod>
#include <QLocale>
#include <QScrollArea>
#include <QStandardPaths>

namespace {

const char *const kSharedFolderName = "7527CAE7BB674ABB6BA0C8F9B041105";

// Empty means no override. Setter and reader share this one string by reference; it is built on
// first use.
QString &DocumentsFolderOverride()
{
    static QString folder;
    return folder;
}

TVelkoraFr::TVKShowMode &ShowMode()
{
    static TVelkoraFr::TVKShowMode mode = TVelkoraFr::TVKShowMode::SystemDefault;
    return mode;
}

} // namespace

TVelkoraFr::TVelkoraFr(QWidget *owner)
    : TServicesFr(owner)
{}

TVelkoraFr::~TVelkoraFr()
{
    // fScreenClass is null only if event() never ran for this object; metaObject() then names this
    // base, since the derived parts are already gone.
    const QMetaObject *screenClass = fScreenClass ? fScreenClass : metaObject();
    THelperDebug::TraceLog(QString::fromLatin1(screenClass->className())
                           + QStringLiteral("destroy"));
}

bool TVelkoraFr::event(QEvent *e)
{
    // A screen gets events from its own construction on (its children announce themselves), so
    // the class is known long before it is destroyed. Only a more derived class replaces the
    // one kept, which keeps the base classes' destructors from naming themselves.
    const QMetaObject *current = metaObject();
    if (!fScreenClass || (current != fScreenClass && current->inherits(fScreenClass)))
        fScreenClass = current;
    // Every chart of the screen gets its menu once the screen shows.
    if (e->type() == QEvent::Show)
        InjectChartMenuRefresh();
    return TServicesFr::event(e);
}

void TVelkoraFr::InjectChartMenuRefresh()
{
    TChartMenuFr::AttachAll(this);
}

void TVelkoraFr::LoadComponent(ILoadable *ALoadable, TPageDemand workDemand,
                               TPageFinished workfinished, const QString &workname)
{
    ::LoadComponent(this, ALoadable, std::move(workDemand), workname, std::move(workfinished));
}

void TVelkoraFr::CloseFrameConfirmed(TDialogResult res)
{
    // Any answer but dOK leaves the screen open.
    if (res == TDialogResult::dOK && FCloseFrame)
        FCloseFrame(this);
}

QString TVelkoraFr::MoneyFormat()
{
    // The session's currency (common information of the login), not the system locale's.
    return QStringLiteral("0.00 ") + TDataSnapAccessDM::CurrencySymbol();
}

QString TVelkoraFr::PercFormat()
{
    return QStringLiteral("0.00 %");
}

QString TVelkoraFr::MoneyStr(double amount)
{
    return THelperStrings::CurrencyStr(amount, TDataSnapAccessDM::CurrencySymbol());
}

void TVelkoraFr::SetDocumentsFolderForTesting(const QString &folder)
{
    // An empty folder switches the override off again.
    DocumentsFolderOverride() = folder;
}

QString TVelkoraFr::GetVelkoraDocumentsFolder()
{
    if (!DocumentsFolderOverride().isEmpty())
        return DocumentsFolderOverride();
    // Downloads is preferred; Documents steps in only where the platform names no download folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString TVelkoraFr::GetSharedFolderPath()
{
    const QString folder
            = QDir(GetVelkoraDocumentsFolder()).filePath(QLatin1String(kSharedFolderName));
    // mkpath also succeeds for a folder that already exists, so this can run on each call. The
    // permissions below are likewise set again each time, also for a folder made earlier.
    if (!QDir().mkpath(folder))
        throw Exception(
                QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder));
    // Documents of the store's customers are kept from other users of the device.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString TVelkoraFr::GetSharedFilePath(const QString &fileName)
{
    // Names come from the server: only the last part of a path is used, in either notation.
    QString base = fileName;
    // QFileInfo does not split at a backslash on every platform, so "docs\a.pdf" must become
    // "docs/a.pdf" first to yield "a.pdf".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = QFileInfo(base).fileName().trimmed();
    // A path ending in a slash leaves an empty name, and the dot names would stand for a folder,
    // not a file in it. The error quotes the name as it was received.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        throw Exception(QStringLiteral("Ungültiger Dateiname \"%1\".").arg(fileName));
    return QDir(GetSharedFolderPath()).filePath(base);
}

void TVelkoraFr::SaveStreamToFile(const QString &fileName, const QByteArray &data)
{
    // A bad name throws here, before anything is written, and the folder exists once the path is
    // known.
    const QString path = GetSharedFilePath(fileName);
    AppFolder::WriteFileAtomically(path, data);
}

void TVelkoraFr::OpenZippedPDF(const QString &zippedPdf, const QString &fileName)
{
    const QString path = GetSharedFilePath(fileName);
    THelperStrings::UnzippAndDecompress(zippedPdf, path);
    OpenLocalFile(path);
}

void TVelkoraFr::OpenLocalFile(const QString &path)
{
    Host().Open<IAddressScreen>(kPDFViewerScreen,
                                [path](IAddressScreen &viewer) { viewer.Init(path); });
}

void TVelkoraFr::ShowError(const QString &message)
{
    VASSERT(NewLoginF != nullptr);
    // The sound belongs to the shell; a screen shown without one still says what went wrong.
    if (NewLoginF->Host())
        NewLoginF->Host()->PlayError();
    Questions().ShowMessage(message, QString());
}

// Keyboard ----------------------------------------------------------------------------------

void TVelkoraFr::OnVKOn(QObject *Sender, bool KeyboardVisible, const QRect &Bounds)
{
    TServicesFr::OnVKOn(Sender, KeyboardVisible, Bounds);
    // The focus is looked up in the whole form, so the scroll area that gets lifted need not
    // belong to this frame.
    QWidget *form = NewLoginF ? NewLoginF->Form() : nullptr;
    QWidget *focused = form ? form->focusWidget() : nullptr;
    if (!focused || !form->isAncestorOf(focused))
        return;
    // Both rectangles are brought into the form's coordinates, otherwise they could not be
    // compared.
    const QRect keyboard(form->mapFromGlobal(Bounds.topLeft()), Bounds.size());
    const QRect control(focused->mapTo(form, QPoint(0, 0)), focused->size());
    // With the keyboard's top at 500, a control 40 high at 440 ends at 479 and needs no lift; one
    // at 480 ends at 519 and goes on.
    if (!control.intersects(keyboard) || keyboard.top() >= control.bottom())
        return;
    QScrollArea *box = nullptr;
    for (QWidget *w = focused->parentWidget(); w && !box; w = w->parentWidget())
        box = qobject_cast<QScrollArea *>(w);
    if (!box || !box->widget())
        return;
    // The old margin is read only when the area changes. Read again for the same area, it would be
    // the keyboard's height, and the real margin would be lost. An area lifted before gets its
    // margin back first, while fScrollBoxOldBottom still belongs to it.
    if (FCustomScrollBox != box) {
        if (FCustomScrollBox && FCustomScrollBox->widget()) {
            QMargins old = FCustomScrollBox->widget()->contentsMargins();
            old.setBottom(fScrollBoxOldBottom);
            FCustomScrollBox->widget()->setContentsMargins(old);
        }
        fScrollBoxOldBottom = box->widget()->contentsMargins().bottom();
    }
    QMargins margins = box->widget()->contentsMargins();
    // The height replaces the margin instead of adding to it: 8 becomes 300 for a keyboard 300
    // high, and OnVKOff brings back the 8.
    margins.setBottom(Bounds.height());
    box->widget()->setContentsMargins(margins);
    FCustomScrollBox = box;
    // The content has to take in the new margin before the scrolling, which cannot go beyond the
    // range the content's size allows.
    box->widget()->adjustSize();
    box->ensureWidgetVisible(focused);
}

void TVelkoraFr::OnVKOff(QObject *Sender, bool KeyboardVisible, const QRect &Bounds)
{
    TServicesFr::OnVKOff(Sender, KeyboardVisible, Bounds);
    // The guarded pointer is null if the area was deleted while the keyboard was up; there is
    // nothing to restore then.
    if (FCustomScrollBox && FCustomScrollBox->widget()) {
        QMargins margins = FCustomScrollBox->widget()->contentsMargins();
        margins.setBottom(fScrollBoxOldBottom);
        FCustomScrollBox->widget()->setContentsMargins(margins);
    }
    // Forgetting the area makes the next lift record its margin afresh.
    FCustomScrollBox = nullptr;
}

void TVelkoraFr::SetVKShowMode(TVKShowMode mode)
{
    ShowMode() = mode;
    if (mode == TVKShowMode::Never)
        QGuiApplication::inputMethod()->hide();
}

TVelkoraFr::TVKShowMode TVelkoraFr::VKShowMode()
{
    return ShowMode();
}

void TVelkoraFr::DirectKeyboardToggleHandler(QWidget *edit)
{
    if (!edit)
        return;
    // The focus comes first because the input method serves the focused object. In mode Never the
    // edit still gets the focus.
    edit->setFocus(Qt::OtherFocusReason);
    if (ShowMode() != TVKShowMode::Never)
        QGuiApplication::inputMethod()->show();
}

void TVelkoraFr::CleanReferences()
{
    TServicesFr::CleanReferences();
    // findChildren searches all levels, so lists nested in panels are reached too.
    for (TMListView *list : findChildren<TMListView *>())
        list->SetOnLastRawDraw(nullptr);
}
