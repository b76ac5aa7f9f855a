#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Starts the reference server (velkora-refserver) on a free loopback port with a fresh
// temporary database made from the sample data (server/sampledata/README.md: the small store,
// web-service user "webuser"/"secret", staff such as "anna"/"anna123", device "KASSE-01", the
// discovery customer "velkora-demo"/"demo123"), with the test control switched on; stops it when
// it goes out of scope.
class TRefServer
{
public:
    struct Options
    {
        bool tls = false;      // serve HTTPS with a self-signed certificate made now
        int sessionLifeMs = 0; // 0: the server's default
        // More than 0: the server starts on a generated catalogue of that many articles
        // instead of the sample's (benchmarks that need thousands of hits).
        qint64 catalogueArticles = 0;
        // An existing database to serve as it is (a generated catalogue for a benchmark); the
        // server writes into it what clients save. Empty: a fresh one from the sample data.
        QString database;
    };

    explicit TRefServer(Options options);
    TRefServer();
    ~TRefServer();

    int Port() const { return fport; }
    // The server process, for a test that watches its memory.
    qint64 ProcessId() const { return fprocess->processId(); }
    // "http://127.0.0.1:<port>/<path>" (https with tls).
    QString Address(const QString &path = QStringLiteral("/rrest/velkoradss.dll")) const;
    // The server's SQLite file, for a test that checks invariants behind the API (read only).
    QString DatabaseFile() const;
    // The certificate of a TLS server (PEM), for a test that trusts it.
    QString CertificateFile() const;

    // The request log (method, target, parameters, headers, session, status; secrets masked).
    QJsonArray Log() const;
    // Log entries of one method, oldest first.
    QJsonArray LogOf(const QString &method) const;
    // The parameters of one log entry, in the method's order (objects as their JSON text).
    static QJsonArray Params(const QJsonValue &entry);
    void ClearLog() const;
    // The output journal: every print, label, mail and device command the server took, oldest
    // first: [{"nr","art","ziel","inhalt","usernr"}].
    QJsonArray Outputs() const;
    // A fault for the next call(s) of a method: {"class","method","match","status","body",
    // "delayMs","drop","malformed":true|"after","expireSession","close":"before"|"after",
    // "halfBody","times"}
    // (docs/ARCHITECTURE.md, the reference server).
    void AddFault(const QJsonObject &fault) const;
    void ClearFaults() const;
    void SetSessionLife(int ms) const;
    // The server's method tables of one class: [{"name", "params": [{"name", "dir", "type"}]}]
    // with dir 1 in, 2 out, 3 in-out, 4 return and type the DBX code.
    QJsonArray Methods(const QString &serverClass) const;
    int SessionCount() const;

    static constexpr const char *kWebUser = "webuser";
    static constexpr const char *kWebPassword = "secret";

private:
    QByteArray Control(const QByteArray &verb, const QString &path, const QByteArray &body) const;

    QTemporaryDir fdir;
    std::unique_ptr<QProcess> fprocess;
    int fport = 0;
    bool ftls = false;
    QString fdatabase;
};
