/*
 * Runs the peer program as a child process and talks to it in lines over its stdin and stdout.
 * Start must come first: it sends the secret, then waits for the "ready" line that carries the
 * ports. Output gathers in fpartial, Lines moves complete lines to flines, and WaitFor takes
 * matching ones out of there.
 */
#include "support/TetheringPeerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

bool TTetheringPeerProcess::Start(const Args &args)
{
    QStringList arguments{QStringLiteral("--text"), args.text, QStringLiteral("--group"),
                          args.group};
    for (quint16 port : args.probe)
        arguments << QStringLiteral("--peer") << QStringLiteral("127.0.0.1:%1").arg(port);
    fprocess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fprocess.start(QStringLiteral(VELKORA_TETHERING_PEER_PATH), arguments);
    if (!fprocess.waitForStarted(10000))
        return false;
    fprocess.write(args.secret.toUtf8() + '\n');
    const QString ready = WaitFor(QStringLiteral("ready "));
    if (ready.isEmpty())
        return false;
    // "ready 40001 40002" splits at the spaces: section 1 gives 40001, section 2 gives 40002.
    fdiscoveryPort = quint16(ready.section(QLatin1Char(' '), 1, 1).toUInt());
    ftcpPort = quint16(ready.section(QLatin1Char(' '), 2, 2).toUInt());
    return true;
}

TTetheringPeerProcess::~TTetheringPeerProcess()
{
    if (fprocess.state() != QProcess::NotRunning) {
        fprocess.kill();
        fprocess.waitForFinished(5000);
    }
}

void TTetheringPeerProcess::Command(const QString &line)
{
    fprocess.write(line.toUtf8() + '\n');
}

QStringList TTetheringPeerProcess::Lines()
{
    fpartial.append(fprocess.readAllStandardOutput());
    qsizetype end;
    // A read can end mid-line: "shutdown\nconn" yields "shutdown" and leaves "conn" in fpartial
    // for the next call.
    while ((end = fpartial.indexOf('\n')) >= 0) {
        flines.append(QString::fromUtf8(fpartial.left(end)));
        fpartial.remove(0, end + 1);
    }
    return flines;
}

QString TTetheringPeerProcess::WaitFor(const QString &prefix, int timeoutMs)
{
    QString found;
    qsizetype seen = 0;
    // Running out of time leaves `found` empty, which the caller checks.
    (void)QTest::qWaitFor(
            [&] {
                const QStringList lines = Lines();
                for (; seen < lines.size(); ++seen)
                    if (lines[seen].startsWith(prefix)) {
                        found = lines[seen];
                        // A found line is used up, so the next wait needs a new one; lines passed
                        // over stay for later calls with another prefix.
                        flines.removeAt(seen);
                        return true;
                    }
                // A peer that has ended stops the wait early, with the result still empty.
                return fprocess.state() == QProcess::NotRunning;
            },
            timeoutMs);
    return found;
}

bool TTetheringPeerProcess::Quit()
{
    Command(QStringLiteral("quit"));
    fprocess.closeWriteChannel();
    return fprocess.waitForFinished(10000);
}
