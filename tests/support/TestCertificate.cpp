/*
 * Runs the openssl command line tool as a child process and blocks until it ends, turning a
 * timeout of 60 seconds or a non-zero exit code into an exception.
 */
#include "support/TestCertificate.h"

#include <QProcess>

#include <stdexcept>

void MakeTestCertificate(const QString &certificateFile, const QString &keyFile)
{
    QProcess openssl;
    // Merging stderr into stdout lets readAll() below put openssl's own error messages into the
    // exception text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certificateFile});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + openssl.readAll().toStdString());
}
