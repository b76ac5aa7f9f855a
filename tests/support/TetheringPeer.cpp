// A companion app for the tethering tests: a tethering manager of its own in a second process,
// driven line by line on stdin and reporting on stdout. The secret is the first line of stdin,
// so it never shows in the process list.
//
//   velkora-tethering-peer --text Kasse2 --group zoq [--peer 127.0.0.1:PORT]...
//   stdout: "ready <discovery port> <tcp port>", then one line per event:
//           "connected <text>", "received <hint> <value>", "shutdown", "refused <reason>",
//           "listed <text>..." after each search
//   stdin:  "search <ms>", "send <hint> <value>" (to every listed profile), "drop" (break the
//           connections without a goodbye), "quit"

#include "platform/tethering/TetheringManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Tethering;

namespace {

void Say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"text", "profile text", "text"});
    parser.addOption({"group", "profile group", "group", "zoq"});
    parser.addOption({"peer", "host:port to probe", "peer"});
    parser.process(app);

    std::string secret;
    std::getline(std::cin, secret);

    TTetheringManager manager(parser.value("text"), parser.value("group"));
    TOptions options;
    options.discoveryPort = 0;
    options.broadcast = false;
    options.listenAddress = QHostAddress::LocalHost;
    for (const QString &peer : parser.values("peer")) {
        const int colon = peer.lastIndexOf(QLatin1Char(':'));
        options.peers.append(
                {QHostAddress(peer.left(colon)), quint16(peer.mid(colon + 1).toUInt())});
    }
    manager.SetOptions(options);
    manager.SetSecret(QByteArray::fromStdString(secret));
    if (!manager.Enable()) {
        Say(QStringLiteral("error ") + manager.ErrorText());
        return 1;
    }
    QObject::connect(&manager, &TTetheringManager::ProfileConnected,
                     [](const TRemoteProfile &p) { Say(QStringLiteral("connected ") + p.text); });
    QObject::connect(&manager, &TTetheringManager::ResourceReceived,
                     [](const TRemoteProfile &, const QString &hint, const QString &value) {
                         Say(QStringLiteral("received %1 %2").arg(hint, value));
                     });
    QObject::connect(&manager, &TTetheringManager::RemoteManagerShutdown,
                     [] { Say(QStringLiteral("shutdown")); });
    QObject::connect(&manager, &TTetheringManager::LinkRefused,
                     [](const QString &reason) { Say(QStringLiteral("refused ") + reason); });
    QObject::connect(&manager, &TTetheringManager::EndAutoConnect, [&manager] {
        QStringList texts;
        for (const TRemoteProfile &p : manager.RemoteProfiles())
            texts.append(p.text);
        Say(QStringLiteral("listed ") + texts.join(QLatin1Char(',')));
    });

    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string raw;
        if (!std::getline(std::cin, raw)) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        const QString line = QString::fromStdString(raw);
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        if (command == QLatin1String("search")) {
            manager.AutoConnect(line.section(QLatin1Char(' '), 1, 1).toInt());
        } else if (command == QLatin1String("send")) {
            int sent = 0;
            for (const TRemoteProfile &p : manager.RemoteProfiles())
                sent += manager.SendString(p.profileId, line.section(QLatin1Char(' '), 1, 1),
                                           line.section(QLatin1Char(' '), 2));
            Say(QStringLiteral("sent %1").arg(sent));
        } else if (command == QLatin1String("drop")) {
            // The connections break without a goodbye, as when a device leaves the network.
            for (QTcpSocket *socket : manager.findChildren<QTcpSocket *>())
                socket->abort();
            Say(QStringLiteral("dropped"));
        } else if (command == QLatin1String("quit")) {
            manager.Shutdown();
            app.quit();
        }
    });

    Say(QStringLiteral("ready %1 %2").arg(manager.DiscoveryPort()).arg(manager.TcpPort()));
    return app.exec();
}
