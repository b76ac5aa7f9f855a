#pragma once

#include <QApplication>
#include <QStringList>

#include <exception>
#include <memory>

class TArtikelSettingsDM;
class TAuswSettingsDM;
class TClientModule2Scope;
class TDataSnapAccessDM;
class TFrReleaserDM;
class TGridSettingsDM;
class TTerminSettingsDM;
class TKundSettingsDM;
class TLogistikSettingsDM;
class TNewLoginF;
class TSettingsDM;
class TPreisCheckSettingsDM;
class TSourcesDM;
class TStyleBookDM;
class TTestManager;
class TTetheringDM;
class TThreadDM;
class TWarenAusgabeSettingsDM;
class TWebServiceDM;

// What the command line asks for. Only the first argument is looked at: "-rootpath <folder>"
// writes the access-rights unit and ends, "-compname <name>" sets the device name.
struct TStartArgs
{
    QString rootPath;
    QString compName;
};
// args without the program name.
TStartArgs ParseStartArgs(const QStringList &args);

// Each feature area registers its screens with the screen registry: one line per area. The
// program and its tour (tests/app/tour) register through this one function.
void RegisterScreens();

// What the program sets up once its application object exists, before any window: names, the
// widget style, the default font, German for Qt's own texts and for dates and numbers the
// program formats itself, and the screen opened after login.
void PrepareApplication();

// The text the application's error display shows for an error that reached the GUI thread's
// top: for a server answer with status 500 the server's own error text.
QString ApplicationErrorText(const std::exception &e);

// Trusts, for every TLS connection of the program and besides the system's certificate
// authorities, the certificates in the PEM file that "Settings.ini" [Security]
// "TrustedCertificates" names (a path relative to the program's folder, or absolute): a
// store's own authority or the demo's certificate, without touching the system's store.
// Verification stays on. Nothing happens without the key; a file that holds no certificate
// raises Exception.
void TrustConfiguredCertificates();

// The platform's plain modal error box, titled with the program's name.
void ShowErrorBox(QWidget *parent, const QString &text);

// Errors that reach the top of the GUI thread (an event handler, a deferred callback) are logged
// and shown in the plain error box; the program goes on with the next event.
void InitOnException();

// The program's application object. An exception that escapes an event handler goes to the
// application's error display instead of ending the program.
class TVelkoraApplication : public QApplication
{
public:
    TVelkoraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The long-lived modules and the main form, each created once, in the order in which each may
// rely on those before it, and freed in the opposite order. Sets the globals the modules stand
// for (StyleBookDM, SourcesDM, ThreadDM, DAAL, NewLoginF, the GUI thread's ClientModule2,
// FrReleaserDM) while they live.
class TAppModules
{
public:
    TAppModules();
    ~TAppModules();
    TAppModules(const TAppModules &) = delete;
    TAppModules &operator=(const TAppModules &) = delete;

    TNewLoginF &MainForm() { return *fMainForm; }

private:
    std::unique_ptr<TStyleBookDM> fStyleBookDM;
    std::unique_ptr<TSettingsDM> fSettingsDM;
    std::unique_ptr<TWarenAusgabeSettingsDM> fWarenAusgabeSettingsDM;
    std::unique_ptr<TKundSettingsDM> fKundSettingsDM;
    std::unique_ptr<TTetheringDM> fTetheringDM;
    std::unique_ptr<TLogistikSettingsDM> fLogistikSettingsDM;
    std::unique_ptr<TGridSettingsDM> fGridSettingsDM;
    std::unique_ptr<TTerminSettingsDM> fTerminSettingsDM;
    std::unique_ptr<TSourcesDM> fSourcesDM;
    std::unique_ptr<TWebServiceDM> fWebServiceDM;
    std::unique_ptr<TThreadDM> fThreadDM;
    std::unique_ptr<TDataSnapAccessDM> fDataSnapAccessDM;
    std::unique_ptr<TArtikelSettingsDM> fArtikelSettingsDM;
    std::unique_ptr<TAuswSettingsDM> fAuswSettingsDM;
    std::unique_ptr<TPreisCheckSettingsDM> fPreisCheckSettingsDM;
    std::unique_ptr<TNewLoginF> fMainForm;
    std::unique_ptr<TClientModule2Scope> fClientModule2;
#ifdef VELKORA_DEVELOPER_BUILD
    std::unique_ptr<TTestManager> fTestManager;
#endif
    std::unique_ptr<TFrReleaserDM> fFrReleaserDM;
};
