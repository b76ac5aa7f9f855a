#pragma once

// The frame of the screen benchmarks that run against the loopback reference server: a database
// made for the benchmark in a temporary folder, the server started on it, the benchmarks run
// offscreen with the server's address, the server stopped. Include after benchmark.h; the
// target defines VELKORA_REFSERVER_PATH.

#include "services/DeviceIdentity.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace ServedBench {

// Starts the server on the database and returns its LISTENING port, 0 on failure.
inline int StartServer(QProcess &process, const QString &db)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(VELKORA_REFSERVER_PATH),
                  {QStringLiteral("--db"), db, QStringLiteral("--port"), QStringLiteral("0")});
    QByteArray line;
    while (!line.startsWith("LISTENING ") && process.waitForReadyRead(60000))
        line = process.readLine().trimmed();
    return line.startsWith("LISTENING ") ? line.mid(10).toInt() : 0;
}

// Makes a database of count generated sales positions (the server's generator); false, with a
// message, when that failed.
inline bool GenerateSales(const QString &db, int count)
{
    if (QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                          {QStringLiteral("--generate-sales"), QString::number(count),
                           QStringLiteral("--db"), db})
        == 0)
        return true;
    std::fprintf(stderr, "Datenbank des Benchmarks nicht angelegt\n");
    return false;
}

// The whole main(): makeDatabase fills the database file, address receives the server's
// address before the benchmarks run.
inline int Run(int argc, char **argv, const std::function<bool(const QString &db)> &makeDatabase,
               QString &address)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.db"));
    if (!makeDatabase(db)) {
        std::fprintf(stderr, "Datenbank des Benchmarks nicht angelegt\n");
        return 1;
    }
    QProcess server;
    const int port = StartServer(server, db);
    if (port == 0) {
        std::fprintf(stderr, "velkora-refserver startet nicht\n");
        return 1;
    }
    address = QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll").arg(port);
    SetDebugComputerName(QStringLiteral("KASSE-01"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.kill();
    server.waitForFinished();
    return 0;
}

} // namespace ServedBench
