#pragma once

#include "framework/Caller.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// Short error reports to the issue tracker: one HTML form post per report to the tracker's
// insertion page, over HTTPS with a verified certificate. A report names the session through
// FullID, the identity text rebuilt at every login.
//
// The user's passwords never go into a report: FullID is built from names and addresses only
// (an address loses any user and password written into it), and the tracker's own account is
// the only secret a report carries, to the tracker and nowhere else.

// Where reports go and the tracker account they are filed under: the deployment's settings,
// "Settings.ini" in the program's folder, section "BugTracker", keys "Host" (host name, with
// ":port" where it is not 443), "User" and "Password". The tracker's password is never logged
// or shown; the settings are read when a report is sent, so an edited file counts at once.
struct TTrackerSettings
{
    QString host;
    QString user = QStringLiteral("reporter");
    QString password;
    // Milliseconds until the tracker must have answered (connecting included).
    int timeoutMs = 30000;

    static TTrackerSettings Load();
};

namespace ErrorReport {

// What the identity text is made of; filled from the session and the last connection profile.
struct TReportIdentity
{
    QString userName;
    QString connection;
    QString workplace;
    int version = 0;
    QString firmAndStore;
    QString webservice;
    QString customerNick;
    QString apiVersion;
};

// The identity text: eight "Name=value" lines joined by CR LF (none after the last).
QString BuildReportID(const TReportIdentity &id);

// The current identity text; empty before the first login. Any thread.
QString FullID();
// Rebuilds FullID for the user who just logged in, from the session (DAAL) and the last
// connection profile. GUI thread, after a successful login.
void CreateCustomerReportID(const QString &username);
// Sets FullID directly (log-out and tests).
void SetFullID(const QString &id);

// The form body of one report: username, password, short_desc, comment in this order,
// percent-encoded.
QByteArray ReportForm(const TTrackerSettings &settings, const QString &caption,
                      const QString &text);
// "https://<host>/insert_bug.aspx". Raises Exception (German) when no tracker is set or the
// host setting is not a plain host with an optional port.
QUrl TrackerUrl(const QString &host);

} // namespace ErrorReport

// Sends reports in the background on a worker thread of its own, so the GUI never waits for
// the tracker. Each report is posted once: a post that failed may still have reached the
// tracker, and a duplicated report helps nobody. The callbacks run on the GUI thread.
class TErrorReporter
{
public:
    using TSettingsSource = std::function<TTrackerSettings()>;
    using TOnSent = std::function<void()>;

    // settings is asked once per report on the GUI thread; by default TTrackerSettings::Load.
    explicit TErrorReporter(TSettingsSource settings = {});
    ~TErrorReporter();
    TErrorReporter(const TErrorReporter &) = delete;
    TErrorReporter &operator=(const TErrorReporter &) = delete;

    // Queues one report (caption = the entry's short description, text = its comment) and
    // returns at once. onFailed gets a German message when the report did not reach the
    // tracker; without it the failure only goes to the debug log. When no usable tracker is
    // set, onFailed runs before ReportBug returns.
    void ReportBug(const QString &text, const QString &caption, TOnSent onSent = {},
                   TFailed onFailed = {});

    // The process-wide reporter, made on first use on the GUI thread; it is shut down when
    // the application object goes.
    static TErrorReporter &Instance();

private:
    class TReportCaller;

    TSettingsSource fsettings;
    std::unique_ptr<TReportCaller> fcaller;
    QObject fowner; // tags this reporter's works in the farm
};

// Posts one report through the process-wide reporter; see TErrorReporter::ReportBug.
void ReportBug(const QString &text, const QString &caption, TErrorReporter::TOnSent onSent = {},
               TFailed onFailed = {});
