/*
 * Takes the program from its command line to its running modules and back down again, and displays
 * errors that reach the top. Preparation needs an existing application object, and configured
 * certificates must be in place before the first TLS connection. Errors travel from notify, which
 * catches what an event handler throws, through GuiThread to the handler set by InitOnException,
 * which makes a text of them, logs it and shows a box. TAppModules owns the long-lived modules and
 * publishes some through globals; the error handler uses one of these, NewLoginF, as the box's
 * parent.
 */
#include "app/StartUp.h"

#include "api/ClientModule2.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/AuswSettingsDM.h"
#include "app/appointments/AppointmentsRegistration.h"
#include "app/articlecard/ArticleCardRegistration.h"
#include "app/articles/ArticlesRegistration.h"
#include "app/customers/CustomersRegistration.h"
#include "app/frames/FramesRegistration.h"
#include "app/logistics/LogisticsRegistration.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "app/logistics/WarenAusgabeSettingsDM.h"
#include "app/options/OptionsRegistration.h"
#include "app/purchasing/PurchasingRegistration.h"
#include "app/sales/SalesRegistration.h"
#include "app/session/SessionRegistration.h"
#include "app/shell/NewLoginF.h"
#include "app/shell/ShellRegistration.h"
#include "app/shell/TetheringDM.h"
#include "app/till/TillRegistration.h"
#include "app/tools/ToolsRegistration.h"
#include "app/workshop/WorkshopRegistration.h"
#ifdef VELKORA_DEVELOPER_BUILD
#include "app/tools/TestManager.h"
#endif
#include "datasnap/RestErrors.h"
#include "framework/GuiThread.h"
#include "framework/HelperDebug.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "gui/blocks/base/TerminSettingsDM.h"
#include "gui/components/CustomListItemAppearances.h"
#include "gui/framework/DefaultFont.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/StyleBookDM.h"
#include "services/AppFolder.h"
#include "services/DataSnapAccessDM.h"
#include "services/IniFile.h"
#include "services/SettingsDM.h"
#include "services/ThreadDM.h"
#include "services/WebServiceDM.h"

#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStyleFactory>
#include <QTranslator>

// The list ("-compname", "Kasse1") fills compName with "Kasse1" and leaves rootPath empty. The
// comparison is case-sensitive, and an unknown switch leaves both fields empty, so callers test
// the fields for emptiness.
TStartArgs ParseStartArgs(const QStringList &args)
{
    TStartArgs result;
    // A switch without a value, or with an empty one, counts as no switch at all. The size test
    // also keeps the at() calls within the list.
    if (args.size() < 2 || args.at(1).isEmpty())
        return result;
    if (args.at(0) == QLatin1String("-rootpath"))
        result.rootPath = args.at(1);
    else if (args.at(0) == QLatin1String("-compname"))
        result.compName = args.at(1);
    return result;
}

void RegisterScreens()
{
    // A new area needs its call here, or its screens are missing from both the program and the
    // tour.
    RegisterAnalyticsScreens();
    RegisterAppointmentsScreens();
    RegisterArticleCardScreens();
    RegisterArticlesScreens();
    RegisterCustomersScreens();
    RegisterFramesScreens();
    RegisterLogisticsScreens();
    RegisterOptionsScreens();
    RegisterPurchasingScreens();
    RegisterSalesScreens();
    RegisterSessionScreens();
    RegisterShellScreens();
    RegisterTillScreens();
    RegisterToolsScreens();
    RegisterWorkshopScreens();
}

void PrepareApplication()
{
    // ShowErrorBox takes its title from this name.
    QApplication::setApplicationName(QStringLiteral("VelkoraMobile"));
    QApplication::setDesktopFileName(QStringLiteral("velkoramobile"));
    TNewLoginF::Init(QStringLiteral("TMainFrameFr"));
    // One widget style on every desktop, so the style table's colours look the same everywhere.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    DefaultFont::Install();
    // The program's own list item appearances, selectable by name in every list view.
    RegisterCustomListItemAppearances();
    // Dates and numbers the program formats itself (the version text's build date, amounts)
    // read as a German user expects, whatever the machine's own language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's own buttons and menus speak German too.
    auto *qtTranslator = new QTranslator(qApp); // owned by the application
    // Looks for qtbase_de in Qt's own translations folder. If it is not found, nothing is
    // installed and Qt's texts stay in English; the start goes on.
    if (qtTranslator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator);
}

QString ApplicationErrorText(const std::exception &e)
{
    // The tests run from the special case to the general one. A protocol error with a status other
    // than 500 falls through to the tests below.
    if (const auto *rest = dynamic_cast<const EDSRestProtocolError *>(&e);
        rest && rest->Status() == 500) {
        if (!rest->ErrorText().isEmpty())
            return QStringLiteral("Exception in DataSnap server:\r\n") + rest->ErrorText();
        // Without a separate error text, the raw response is the best information left, and it is
        // shown without the prefix.
        return rest->ResponseText();
    }
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    // Other standard exceptions carry only bytes, which are read as UTF-8.
    return QString::fromUtf8(e.what());
}

void TrustConfiguredCertificates()
{
    const IniFile ini = IniFile::Load(AppFolder::FilePath(QStringLiteral("Settings.ini")));
    const QString named
            = ini.ReadString(QStringLiteral("Security"), QStringLiteral("TrustedCertificates"))
                      .trimmed();
    if (named.isEmpty())
        return;
    // An absolute path passes through unchanged; a relative one such as "certs/shop.pem" is
    // resolved against the program's folder.
    const QString path = QDir(AppFolder::Ensure()).absoluteFilePath(named);
    // FixedString takes the path literally, so characters such as * or [ in a folder name do not
    // act as wildcards.
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(
            path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    // The list is empty for a missing file as well as for one without a PEM certificate. Stopping
    // here names the setting at fault, where going on would show up only later as failed TLS
    // connections.
    if (certificates.isEmpty())
        throw Exception(
                QStringLiteral("Die vertrauenswürdigen Zertifikate in \"%1\" (Settings.ini, "
                               "[Security] TrustedCertificates) sind nicht lesbar.")
                        .arg(path));
    // The default configuration is changed through a copy that is then set back. Connections
    // already open keep their old configuration, so this has to run before the first request.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(config);
}

void ShowErrorBox(QWidget *parent, const QString &text)
{
    // The platform's plain box, with an OK button a finger can hit.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent);
    const int least = Style::Metrics().touchTarget;
    // One arg call fills both %1 markers: a touch target of 48 gives a minimum height and width of
    // 48px.
    box.setStyleSheet(
            QStringLiteral("QPushButton { min-height: %1px; min-width: %1px; }").arg(least));
    // exec runs its own event loop until the box is closed, so timers and queued calls are still
    // delivered meanwhile and other handlers may run before this returns.
    box.exec();
}

void InitOnException()
{
    // The lambda captures nothing and reads NewLoginF when an error occurs, so it can be installed
    // before the main form exists; the box then has no parent.
    GuiThread::SetApplicationExceptionHandler([](const std::exception &e) {
        const QString text = ApplicationErrorText(e);
        // Logged before the box opens, because the box blocks until the user closes it.
        ConsoleLog(QStringLiteral("Fehleranzeige: ") + text);
        ShowErrorBox(NewLoginF ? NewLoginF->Form() : nullptr, text);
    });
}

// The application object ----------------------------------------------------------------------

TVelkoraApplication::TVelkoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool TVelkoraApplication::notify(QObject *receiver, QEvent *event)
{
    // Qt cannot carry an exception through its event loop; it is handled here, where the
    // event was delivered, and the loop goes on.
    try {
        // Nested deliveries, such as those by sendEvent, come through here too, so an exception is
        // caught at the innermost delivery.
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        GuiThread::HandleApplicationException(e);
    } catch (...) {
        // Something thrown that is not a std::exception has no text to read, so it is wrapped in
        // an Exception with a fixed message that the handler can take.
        GuiThread::HandleApplicationException(Exception(QStringLiteral("Unbekannter Fehler")));
    }
    // After an exception the event is reported as not handled.
    return false;
}

// The modules ---------------------------------------------------------------------------------

TAppModules::TAppModules()
{
    // If a constructor below throws, the destructor does not run and the members made so far are
    // freed in reverse order of their declaration. That order matches the destructor's, so a new
    // module needs its place in the header, here and in the destructor.
    fStyleBookDM = std::make_unique<TStyleBookDM>();
    // A damaged settings database has been set aside by the first attempt; the second starts
    // an empty one. The user learns of it once the main form can show a message.
    QString settingsNotice;
    try {
        fSettingsDM = std::make_unique<TSettingsDM>();
    } catch (const ESettingsDatabaseCorrupt &e) {
        // Only a corrupt database is tried again, and only once; another error, or a second
        // failure, leaves the constructor and ends the construction.
        settingsNotice = e.Message();
        fSettingsDM = std::make_unique<TSettingsDM>();
    }
    fWarenAusgabeSettingsDM = std::make_unique<TWarenAusgabeSettingsDM>();
    fKundSettingsDM = std::make_unique<TKundSettingsDM>();
    // Then app tethering, logistics, grid column and appointment settings, in that
    // order.
    fTetheringDM = std::make_unique<TTetheringDM>();
    fLogistikSettingsDM = std::make_unique<TLogistikSettingsDM>();
    fGridSettingsDM = std::make_unique<TGridSettingsDM>();
    fTerminSettingsDM = std::make_unique<TTerminSettingsDM>();
    fSourcesDM = std::make_unique<TSourcesDM>();
    fWebServiceDM = std::make_unique<TWebServiceDM>();
    fThreadDM = std::make_unique<TThreadDM>();
    // Set at once, so that the modules created from here on can already reach it through the
    // global.
    ThreadDM = fThreadDM.get();
    fDataSnapAccessDM = std::make_unique<TDataSnapAccessDM>();
    fArtikelSettingsDM = std::make_unique<TArtikelSettingsDM>();
    fAuswSettingsDM = std::make_unique<TAuswSettingsDM>();
    fMainForm = std::make_unique<TNewLoginF>();
    fPreisCheckSettingsDM = std::make_unique<TPreisCheckSettingsDM>();
    // Sales-document, purchasing and price-check settings come here.
    fClientModule2 = std::make_unique<TClientModule2Scope>();
#ifdef VELKORA_DEVELOPER_BUILD
    // The hook setter keeps a plain pointer to the main form, so the test manager must not outlive
    // the form; the destructor frees it first.
    fTestManager = std::make_unique<TTestManager>(
            [form = fMainForm.get()](std::function<void(TServicesFr *)> hook) {
                form->SetServiceFrLoaded(std::move(hook));
            });
#endif
    fFrReleaserDM = std::make_unique<TFrReleaserDM>();
    FrReleaserDM = fFrReleaserDM.get();
    // One message for what went wrong with the local database at start.
    QStringList notices;
    // Empty texts are skipped, so a single notice appears without a separator, and two are joined
    // by a blank line into one message.
    for (const QString &notice : {settingsNotice, fArtikelSettingsDM->StartupError()})
        if (!notice.isEmpty())
            notices << notice;
    if (!notices.isEmpty())
        fMainForm->GetDialog()->ShowMessage(notices.join(QStringLiteral("\n\n")),
                                            QStringLiteral("Info"));
}

TAppModules::~TAppModules()
{
    // The global is cleared before its object is freed, so code that runs during the destruction
    // finds null and not a half-destroyed module. ThreadDM is treated the same way below.
    FrReleaserDM = nullptr;
    fFrReleaserDM.reset();
#ifdef VELKORA_DEVELOPER_BUILD
    fTestManager.reset();
#endif
    fClientModule2.reset();
    // The form goes before the settings modules, including the price-check settings created after
    // it, so they still exist while its destructor runs.
    fMainForm.reset();
    fPreisCheckSettingsDM.reset();
    fAuswSettingsDM.reset();
    fArtikelSettingsDM.reset();
    fDataSnapAccessDM.reset();
    ThreadDM = nullptr;
    fThreadDM.reset();
    fWebServiceDM.reset();
    fSourcesDM.reset();
    fTerminSettingsDM.reset();
    fGridSettingsDM.reset();
    fLogistikSettingsDM.reset();
    fTetheringDM.reset();
    fKundSettingsDM.reset();
    fWarenAusgabeSettingsDM.reset();
    // Freed after the modules built on top of it, which may still rely on it while they are being
    // destroyed.
    fSettingsDM.reset();
    fStyleBookDM.reset();
}
