// velkora-refserver: the reference application server. See docs/ARCHITECTURE.md.

#include "analytics/DaySales.h"
#include "analytics/SalesGenerator.h"
#include "articles/CatalogueGenerator.h"
#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/RefServer.h"
#include "customers/KundenGenerator.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <malloc.h>

// Runs either one short job or the server itself. Settings that hold for the whole process come
// first, then the options are declared and parsed. The job switches are tested in a fixed order
// and each branch returns, so the first one set wins and the server is not started. With no job
// switch, the parsed values fill a ServerOptions, a ServerState is built from it, its database is
// opened and RunServer takes over. Exit code 1 stands for work that failed, 2 for a bad --day or
// half a TLS pair.
int main(int argc, char *argv[])
{
    // Large blocks (a request body, its parsed parameters, a long answer) are mapped on their
    // own and go back to the system when freed. glibc raises this bound after such a block is
    // freed, which would keep the next ones in the heaps of the connection threads for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The document printouts are drawn with Qt's PDF writer, whose fonts need a GUI
    // application; the server opens no window, so it runs on the offscreen platform unless told
    // otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built only after the platform variable is set, because Qt picks its platform plugin while
    // this object is constructed.
    QGuiApplication app(argc, argv);
    // Clients go away mid-answer, and the fault injection cuts connections on purpose: a write
    // to a closed socket must fail, not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication::setApplicationName(QStringLiteral("velkora-refserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Referenz-Anwendungsserver (DataSnap REST) mit Beispieldaten"));
    parser.addHelpOption();
    // The default is the loopback address, so the server is reachable from other machines only
    // when a different address is given.
    const QCommandLineOption host({QStringLiteral("host")}, QStringLiteral("Adresse (127.0.0.1)"),
                                  QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port({QStringLiteral("port")},
                                  QStringLiteral("Port; 0 wählt einen freien (Vorgabe)"),
                                  QStringLiteral("port"), QStringLiteral("0"));
    // The default keeps the database in memory, where it ends with the process. The jobs that
    // create a database take their target from this same option and need a file name here for the
    // result to outlast them.
    const QCommandLineOption db(
            {QStringLiteral("db")},
            QStringLiteral("SQLite-Datei; neu aus den Beispieldaten, wenn leer"),
            QStringLiteral("file"), QStringLiteral(":memory:"));
    const QCommandLineOption cert({QStringLiteral("tls-cert")}, QStringLiteral("Zertifikat (PEM)"),
                                  QStringLiteral("file"));
    const QCommandLineOption key({QStringLiteral("tls-key")}, QStringLiteral("Schlüssel (PEM)"),
                                 QStringLiteral("file"));
    const QCommandLineOption life({QStringLiteral("session-life-ms")},
                                  QStringLiteral("Sitzungsdauer ohne Aufruf in ms"),
                                  QStringLiteral("ms"), QStringLiteral("1200000"));
    const QCommandLineOption control(
            {QStringLiteral("control")},
            QStringLiteral("Test-Steuerung unter /_control/ (nur Loopback)"));
    // The default is worked out when the program starts and passed as text, since option defaults
    // are strings; it is parsed back to a number further down.
    const QCommandLineOption readers(
            {QStringLiteral("readers")},
            QStringLiteral("Lesende Datenbankverbindungen (Vorgabe: eine je Kern; 0: alles über "
                           "die schreibende)"),
            QStringLiteral("anzahl"), QString::number(Database::DefaultReaders()));
    const QCommandLineOption hash({QStringLiteral("hash-password")},
                                  QStringLiteral("Liest ein Kennwort von stdin und gibt den "
                                                 "gespeicherten Hash aus"));
    const QCommandLineOption catalogue(
            {QStringLiteral("generate-catalogue")},
            QStringLiteral("Legt mit --db eine neue Datenbank mit so vielen erfundenen Artikeln an "
                           "(z. B. 500; 1000000 für Messungen) und endet"),
            QStringLiteral("anzahl"));
    const QCommandLineOption customers(
            {QStringLiteral("generate-customers")},
            QStringLiteral("Legt mit --db eine neue Datenbank mit so vielen weiteren erfundenen "
                           "Kunden an (z. B. 200000 für Messungen) und endet"),
            QStringLiteral("anzahl"));
    const QCommandLineOption sales(
            {QStringLiteral("generate-sales")},
            QStringLiteral("Legt mit --db eine neue Datenbank mit so vielen weiteren erfundenen "
                           "Verkaufspositionen über zwei Jahre an (z. B. 200000 für Messungen) "
                           "und endet"),
            QStringLiteral("anzahl"));
    const QCommandLineOption daySales(
            {QStringLiteral("generate-day-sales")},
            QStringLiteral("Legt mit --db eine neue Datenbank an, die auch heute und an den "
                           "Vergleichstagen ein Jahr zuvor verkauft hat (für die Vorführung), und "
                           "endet"));
    // Read only together with --generate-day-sales; on its own it changes nothing.
    const QCommandLineOption salesDay({QStringLiteral("day")},
                                      QStringLiteral("Der Tag der Tagesverkäufe (JJJJ-MM-TT; "
                                                     "heute, wenn nicht angegeben)"),
                                      QStringLiteral("tag"));
    const QCommandLineOption createOnly(
            {QStringLiteral("create-db")},
            QStringLiteral("Legt mit --db eine neue Datenbank aus den Beispieldaten an und endet"));
    parser.addOptions({host, port, db, cert, key, life, control, readers, hash, catalogue,
                       customers, sales, daySales, salesDay, createOnly});
    // Ends the process by itself for --help, an unknown option or a missing option value, so the
    // code below sees only a command line that parsed.
    parser.process(app);

    // The password is read from standard input and not taken as an argument, which keeps it out of
    // the process list and the shell history. Only the first line counts, and readLine drops its
    // line ending, so a piped "abc" with or without a newline gives the same input to the hash.
    if (parser.isSet(hash)) {
        QTextStream in(stdin);
        std::printf("%s\n", qPrintable(PasswordHash::Make(in.readLine())));
        return 0;
    }

    if (parser.isSet(createOnly)) {
        // The test harness makes the sample database once and gives every server a copy:
        // loading the sample costs seconds under the sanitizers, a copy milliseconds.
        try {
            Database sample;
            // No reading connections are asked for (0), as this run only creates the sample and
            // closes it again when the block ends.
            sample.Open(parser.value(db), 0);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }

    // The three count jobs here and below share one shape: parse the number, generate, report. A
    // text such as "12x" leaves ok false, and the throw inside the try sends that case through the
    // same message and exit code 1 as a failing generator.
    if (parser.isSet(catalogue)) {
        bool ok = false;
        const qint64 count = parser.value(catalogue).toLongLong(&ok);
        try {
            if (!ok)
                throw ServerError(500, QStringLiteral("Die Artikelzahl ist keine Zahl"));
            CatalogueGenerator::Generate(parser.value(db), count);
        } catch (const ServerError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
        // Printed after Generate has returned, so this line on standard output means the job
        // finished; errors go to standard error.
        std::printf("%lld Artikel in %s\n", count, qPrintable(parser.value(db)));
        return 0;
    }

    if (parser.isSet(customers)) {
        bool ok = false;
        const qint64 count = parser.value(customers).toLongLong(&ok);
        try {
            if (!ok)
                throw ServerError(500, QStringLiteral("Die Kundenzahl ist keine Zahl"));
            KundenGenerator::Generate(parser.value(db), count);
        } catch (const ServerError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
        std::printf("%lld Kunden mehr in %s\n", count, qPrintable(parser.value(db)));
        return 0;
    }

    if (parser.isSet(sales)) {
        bool ok = false;
        const qint64 count = parser.value(sales).toLongLong(&ok);
        try {
            if (!ok)
                throw ServerError(500, QStringLiteral("Die Zahl der Verkäufe ist keine Zahl"));
            SalesGenerator::Generate(parser.value(db), count);
        } catch (const ServerError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
        std::printf("%lld Verkaufspositionen mehr in %s\n", count, qPrintable(parser.value(db)));
        return 0;
    }

    // Without --day the current local date is used. A given day must be a real ISO date:
    // 2024-02-30 parses to an invalid QDate and is turned away before any database is touched.
    if (parser.isSet(daySales)) {
        const QDate day = parser.isSet(salesDay)
                                  ? QDate::fromString(parser.value(salesDay), Qt::ISODate)
                                  : QDate::currentDate();
        if (!day.isValid()) {
            std::fprintf(stderr, "Der Tag %s ist kein Datum (JJJJ-MM-TT)\n",
                         qPrintable(parser.value(salesDay)));
            // Code 2 marks an argument that cannot be used, as opposed to 1 for a generator that
            // failed.
            return 2;
        }
        try {
            DaySales::Generate(parser.value(db), day);
        } catch (const ServerError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
        std::printf("Tagesverkäufe in %s\n", qPrintable(parser.value(db)));
        return 0;
    }

    ServerOptions options;
    options.host = parser.value(host);
    options.port = parser.value(port).toInt();
    options.database = parser.value(db);
    options.tlsCert = parser.value(cert);
    options.tlsKey = parser.value(key);
    options.sessionLifeMs = parser.value(life).toInt();
    options.control = parser.isSet(control);
    options.readers = parser.value(readers).toInt();
    // The two isEmpty results differ exactly when one of the pair was given without the other.
    // Both given or both missing pass.
    if (options.tlsCert.isEmpty() != options.tlsKey.isEmpty()) {
        std::fprintf(stderr, "--tls-cert und --tls-key gehören zusammen\n");
        return 2;
    }
    try {
        // The state owns the database and is declared inside the try, so it is destroyed before
        // the handler prints its message, and it outlives RunServer, which works on a reference to
        // it.
        ServerState state(options);
        state.db.Open(options.database, options.readers);
        // What RunServer returns becomes the exit code of the process.
        return RunServer(state);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
