#include "support/RefServer.h"

#include "support/TestCertificate.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

#include <stdexcept>

#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Loading the sample data costs the server seconds under the sanitizers, and the tests start a
// server for nearly every test function. So a sample database made by the server is kept beside
// it and every fresh server gets a copy (a few milliseconds). The sample dates much of its data
// from the moment it is loaded (documents "25 hours ago", appointments "today"), so a kept copy
// serves only for a few seconds; after that the next server makes a new one. The file's name
// carries the server's build time: a rebuilt server (new sample or schema) makes its own, and the
// older ones are removed. Processes running side by side make one at a time: the others wait
// for it under a lock instead of each making its own (a suite at parallel 8 made some 150 where
// about 50 were needed, 2 processor-seconds each). It is written to a file of its own and renamed
// into place, so a reader never sees half a file.
constexpr qint64 kSampleFreshMs = 20000;

bool IsFresh(const QString &file)
{
    const QFileInfo kept(file);
    return kept.exists()
           && kept.lastModified().msecsTo(QDateTime::currentDateTime()) < kSampleFreshMs;
}

QString SampleDatabase()
{
    const QFileInfo server(QStringLiteral(VELKORA_REFSERVER_PATH));
    const QString stamp = QString::number(server.lastModified().toMSecsSinceEpoch()) + u'-'
                          + QString::number(server.size());
    const QDir dir = server.absoluteDir();
    const QString name = QStringLiteral("sample-%1.db").arg(stamp);
    const QString target = dir.filePath(name);
    if (IsFresh(target))
        return target;
    QLockFile lock(dir.filePath(QStringLiteral("sample.lock")));
    if (!lock.lock())
        throw std::runtime_error("the sample database's lock could not be taken");
    // Another process may have made it while this one waited for the lock.
    if (IsFresh(target))
        return target;
    const QString scratch
            = dir.filePath(QStringLiteral("sample-%1.%2.tmp").arg(stamp).arg(getpid()));
    QFile::remove(scratch);
    if (QProcess::execute(server.absoluteFilePath(),
                          {QStringLiteral("--create-db"), QStringLiteral("--db"), scratch})
        != 0)
        throw std::runtime_error("velkora-refserver did not create the sample database");
    if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData())
        != 0)
        throw std::runtime_error("the sample database could not be put in place");
    for (const QString &old : dir.entryList({QStringLiteral("sample-*.db")}, QDir::Files))
        if (old != name)
            QFile::remove(dir.filePath(old));
    return target;
}

} // namespace

TRefServer::TRefServer()
    : TRefServer(Options{})
{}

TRefServer::TRefServer(Options options)
    : fprocess(std::make_unique<QProcess>())
    , ftls(options.tls)
    , fdatabase(options.database.isEmpty() ? fdir.filePath(QStringLiteral("server.db"))
                                           : options.database)
{
    if (!fdir.isValid())
        throw std::runtime_error("no temporary folder");
    if (options.catalogueArticles > 0
        && QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                             {QStringLiteral("--generate-catalogue"),
                              QString::number(options.catalogueArticles), QStringLiteral("--db"),
                              fdatabase})
                   != 0)
        throw std::runtime_error("velkora-refserver did not generate the catalogue");
    if (options.database.isEmpty() && options.catalogueArticles <= 0
        && !QFile::copy(SampleDatabase(), fdatabase))
        throw std::runtime_error("the sample database could not be copied");
    QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                     fdatabase, QStringLiteral("--control")};
    if (options.sessionLifeMs > 0)
        args << QStringLiteral("--session-life-ms") << QString::number(options.sessionLifeMs);
    if (options.tls) {
        // A self-signed certificate for 127.0.0.1, made fresh for this server.
        MakeTestCertificate(CertificateFile(), fdir.filePath(QStringLiteral("key.pem")));
        args << QStringLiteral("--tls-cert") << CertificateFile() << QStringLiteral("--tls-key")
             << fdir.filePath(QStringLiteral("key.pem"));
    }
    fprocess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with the test, also when the test crashes or is killed on a time-out.
    fprocess->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    fprocess->start(QStringLiteral(VELKORA_REFSERVER_PATH), args);
    // The server prints "LISTENING <port>" once it accepts connections.
    QDeadlineTimer deadline(60000);
    QByteArray output;
    while (!output.contains('\n')) {
        if (deadline.hasExpired() || fprocess->state() == QProcess::NotRunning)
            throw std::runtime_error("velkora-refserver did not start: " + output.toStdString());
        fprocess->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += fprocess->readAllStandardOutput();
    }
    const QList<QByteArray> words = output.trimmed().split(' ');
    if (words.size() != 2 || words[0] != "LISTENING")
        throw std::runtime_error("unexpected server output: " + output.toStdString());
    fport = words[1].toInt();
}

TRefServer::~TRefServer()
{
    fprocess->terminate();
    if (!fprocess->waitForFinished(10000))
        fprocess->kill();
    fprocess->waitForFinished(10000);
}

QString TRefServer::Address(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(ftls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(fport)
            .arg(path);
}

QString TRefServer::CertificateFile() const
{
    return fdir.filePath(QStringLiteral("cert.pem"));
}

QByteArray TRefServer::Control(const QByteArray &verb, const QString &path,
                               const QByteArray &body) const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(Address(path)));
    if (ftls) {
        // The control channel trusts the server's own certificate; the client under test
        // does not.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(QSslCertificate::fromPath(CertificateFile()));
        request.setSslConfiguration(ssl);
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = verb == "GET" ? manager.get(request) : manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray answer = reply->readAll();
    const bool ok = reply->error() == QNetworkReply::NoError;
    const QString error = reply->errorString();
    delete reply;
    if (!ok)
        throw std::runtime_error("control request failed: " + error.toStdString());
    return answer;
}

QJsonArray TRefServer::Log() const
{
    return QJsonDocument::fromJson(Control("GET", QStringLiteral("/_control/log"), {})).array();
}

QJsonArray TRefServer::LogOf(const QString &method) const
{
    QJsonArray out;
    for (const QJsonValue &v : Log())
        if (v.toObject().value(QStringLiteral("method")).toString() == method)
            out.append(v);
    return out;
}

QJsonArray TRefServer::Params(const QJsonValue &entry)
{
    return entry.toObject().value(QStringLiteral("params")).toArray();
}

QJsonArray TRefServer::Outputs() const
{
    return QJsonDocument::fromJson(Control("GET", QStringLiteral("/_control/outputs"), {})).array();
}

void TRefServer::ClearLog() const
{
    Control("POST", QStringLiteral("/_control/log/clear"), "{}");
}

void TRefServer::AddFault(const QJsonObject &fault) const
{
    Control("POST", QStringLiteral("/_control/fault"), QJsonDocument(fault).toJson());
}

void TRefServer::ClearFaults() const
{
    Control("POST", QStringLiteral("/_control/faults/clear"), "{}");
}

void TRefServer::SetSessionLife(int ms) const
{
    Control("POST", QStringLiteral("/_control/session-life"),
            QJsonDocument(QJsonObject{{QStringLiteral("ms"), ms}}).toJson());
}

int TRefServer::SessionCount() const
{
    return Control("GET", QStringLiteral("/_control/sessions"), {}).toInt();
}

QJsonArray TRefServer::Methods(const QString &serverClass) const
{
    return QJsonDocument::fromJson(
                   Control("GET",
                           QStringLiteral("/_control/methods?class=")
                                   + QString::fromLatin1(QUrl::toPercentEncoding(serverClass)),
                           {}))
            .array();
}

QString TRefServer::DatabaseFile() const
{
    return fdatabase;
}
