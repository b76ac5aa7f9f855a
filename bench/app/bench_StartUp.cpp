// Start-up: from starting the program to its first window painted, beside a bare Qt widget
// program started the same way in the same run (both with the probe of app/FirstWindowProbe.h).
// The program starts in an empty home folder of its own, so it opens on its first login page.
//
// Runs on the platform the environment gives (scripts/bench: offscreen; for an X display run
// the binary itself with DISPLAY set and QT_QPA_PLATFORM unset). With VELKORA_BENCH_COLD=1 the
// page cache is emptied before every start for the files a start reads (the program, the
// libraries it links, Qt's plugins and fonts), as far as no other process holds them mapped:
// a cold start without root rights and without touching other files.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The files a start reads from disk: the binary, the shared libraries the loader finds for it,
// and Qt's plugins and the fonts.
QStringList FilesOfAStart(const QString &program)
{
    QStringList files{program};
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    ldd.waitForFinished();
    static const QRegularExpression path(QStringLiteral("=> (/\\S+)|^\\s*(/\\S+)"));
    for (const QString &line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n')) {
        const auto m = path.match(line);
        if (m.hasMatch())
            files << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    for (const QString &folder :
         {QLibraryInfo::path(QLibraryInfo::PluginsPath), QStringLiteral("/usr/share/fonts")}) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

void DropFromPageCache(const QStringList &files)
{
    for (const QString &file : files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Starts the program and returns the seconds until it reports its first window.
double TimeToFirstWindow(const QString &program, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELKORA_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    // No session bus: no keyring is asked, as on a desktop without one.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray seen;
    while (!seen.contains("first window")) {
        if (!process.waitForReadyRead(30000))
            return -1;
        seen += process.readAll();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    process.waitForFinished();
    return seconds;
}

void FirstWindow(benchmark::State &state, const char *program)
{
    const QString path = QString::fromLocal8Bit(program);
    const bool cold = qEnvironmentVariable("VELKORA_BENCH_COLD") == QLatin1String("1");
    const QStringList files = cold ? FilesOfAStart(path) : QStringList();
    for (auto _ : state) {
        QTemporaryDir home;
        if (cold)
            DropFromPageCache(files);
        const double seconds = TimeToFirstWindow(path, home.path());
        if (seconds < 0) {
            state.SkipWithError("no first window within 30 s");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK_CAPTURE(FirstWindow, bare_qt_widget, VELKORA_BARE_WIDGET_PATH)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
BENCHMARK_CAPTURE(FirstWindow, velkoramobile, VELKORA_PROGRAM_PATH)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
