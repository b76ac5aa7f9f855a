#pragma once

// The generated 1,000,000-article catalogue the search and card benchmarks run on: the file
// VELKORA_BENCH_CATALOGUE names (made there when missing, so it is kept between runs), else one
// made in `scratch`. Making it takes about a minute. The target defines VELKORA_REFSERVER_PATH.

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// The catalogue's path, empty when the generator failed.
inline QString BenchCatalogue(const QTemporaryDir &scratch)
{
    QString catalogue = qEnvironmentVariable("VELKORA_BENCH_CATALOGUE");
    if (catalogue.isEmpty())
        catalogue = scratch.filePath(QStringLiteral("katalog.db"));
    if (QFileInfo::exists(catalogue))
        return catalogue;
    std::fprintf(stderr, "Katalog mit 1.000.000 Artikeln wird angelegt ...\n");
    const int exitCode
            = QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                                {QStringLiteral("--generate-catalogue"), QStringLiteral("1000000"),
                                 QStringLiteral("--db"), catalogue});
    return exitCode == 0 ? catalogue : QString();
}
