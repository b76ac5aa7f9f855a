#include "articles/CatalogueGenerator.h"
#include "articles/CatalogueGeneratorFeatures.h"
#include "articles/CatalogueGeneratorSalesFlags.h"
#include "articles/CatalogueSalesGroup.h"
#include "core/Database.h"
#include "core/ServerCore.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

namespace {

// One connection of the generator's own: a million rows go through a few statements prepared
// once, inside one transaction.
class Connection
{
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &fdb, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            Fail("open");
    }
    ~Connection() { sqlite3_close(fdb); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void Exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(fdb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            throw ServerError(500, QStringLiteral("Datenbankfehler (Katalog): %1").arg(message));
        }
    }
    sqlite3_stmt *Prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v3(fdb, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            Fail("prepare");
        return st;
    }
    void Step(sqlite3_stmt *st)
    {
        if (sqlite3_step(st) != SQLITE_DONE)
            Fail("step");
        sqlite3_reset(st);
    }
    [[noreturn]] void Fail(const char *what)
    {
        throw ServerError(
                500, QStringLiteral("Datenbankfehler (Katalog, %1): %2")
                             .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(fdb))));
    }
    sqlite3 *Handle() { return fdb; }

private:
    sqlite3 *fdb = nullptr;
};

struct Statement
{
    sqlite3_stmt *st;
    ~Statement() { sqlite3_finalize(st); }
};

void BindText(sqlite3_stmt *st, int i, const QByteArray &text)
{
    sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A level-3 product group with its parents, as the articles carry them.
struct Group
{
    qint64 gruppe, untergruppe, obergruppe, gbereich;
    QByteArray name;
    double basePrice;
};

// What an article of the sample's groups typically costs; other groups get a level of their own.
double BasePrice(qint64 gruppe)
{
    static const std::pair<qint64, double> kPrices[]
            = {{1111, 1299}, {1112, 499}, {1121, 899}, {1122, 249}, {1211, 79},  {1212, 299},
               {1221, 59},   {1222, 149}, {2111, 12},  {2112, 14},  {2121, 49},  {2122, 29},
               {2211, 12},   {2212, 19},  {2221, 99},  {2222, 79},  {3111, 599}, {3112, 49},
               {3121, 39},   {3122, 35},  {3211, 6},   {3212, 5},   {3221, 45},  {3222, 89}};
    for (const auto &[id, price] : kPrices)
        if (id == gruppe)
            return price;
    return 10.0 + double((gruppe * 7919) % 60) * 10.0;
}

std::vector<Group> Groups(Connection &db)
{
    // The electronics' groups (areas 1 to 3), whose makes and prices the generator knows.
    Statement s{db.Prepare("SELECT gruppe, untergruppe, obergruppe, gbereich, name FROM "
                           "gruppenpfad WHERE gbereich BETWEEN 1 AND 3 ORDER BY gruppe")};
    std::vector<Group> groups;
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        Group g{sqlite3_column_int64(s.st, 0),
                sqlite3_column_int64(s.st, 1),
                sqlite3_column_int64(s.st, 2),
                sqlite3_column_int64(s.st, 3),
                QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s.st, 4))),
                0};
        g.basePrice = BasePrice(g.gruppe);
        groups.push_back(std::move(g));
    }
    if (groups.empty())
        throw ServerError(500, QStringLiteral("Die Datenbank hat keine Warengruppen"));
    return groups;
}

// Makes per area (1 entertainment, 2 computers, 3 household); a further area uses the last list.
const std::array<std::array<const char *, 8>, 3> kMakes{{
        {"Sony", "Samsung", "LG", "Philips", "Panasonic", "JBL", "Bose", "Sennheiser"},
        {"Logitech", "Hama", "Belkin", "SanDisk", "Samsung", "Cherry", "Anker", "Intenso"},
        {"Bosch", "Siemens", "De'Longhi", "Philips", "Osram", "Melitta", "WMF", "Paulmann"},
}};
const std::array<const char *, 8> kVariants{"",     " Pro", " Plus", " Mini",
                                            " Max", " Eco", " II",   " Compact"};
const std::array<const char *, 7> kColours{"schwarz", "weiß",      "silber", "grau",
                                           "blau",    "anthrazit", "rot"};

QByteArray Ean(const char *prefix, qint64 serial)
{
    // Ten digits that differ for every serial below 10^10: 7919 is prime to 10^10.
    const qint64 body = (serial * 7919) % 10000000000LL;
    const QString twelve
            = QLatin1String(prefix) + QStringLiteral("%1").arg(body, 10, 10, QLatin1Char('0'));
    return (twelve + QString::number(CatalogueGenerator::EanCheckDigit(twelve))).toLatin1();
}

struct Store
{
    qint64 filiale, lager;
};

std::vector<Store> Stores(Connection &db)
{
    Statement s{db.Prepare("SELECT filiale, lager FROM lager ORDER BY filiale, lager")};
    std::vector<Store> stores;
    while (sqlite3_step(s.st) == SQLITE_ROW)
        stores.push_back({sqlite3_column_int64(s.st, 0), sqlite3_column_int64(s.st, 1)});
    if (stores.empty())
        throw ServerError(500, QStringLiteral("Die Datenbank hat keine Lager"));
    return stores;
}

// The tables whose rows belong to an article (they have a column artnr). The document
// positions are kept and moved onto the new articles, so the analyses keep their year; the
// till's keys are kept too (most are no article keys), their article keys moved likewise.
QByteArrayList ArticleTables(Connection &db)
{
    Statement s{db.Prepare("SELECT m.name FROM sqlite_master m "
                           "WHERE m.type = 'table' AND m.name NOT IN ('belegpositionen', "
                           "'kasse_tasten') AND EXISTS "
                           "(SELECT 1 FROM pragma_table_info(m.name) c WHERE c.name = 'artnr')")};
    QByteArrayList tables;
    while (sqlite3_step(s.st) == SQLITE_ROW)
        tables << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s.st, 0)));
    return tables;
}

// Most generated articles show one of the store's shared sample pictures, so that the result
// views and the gallery have pictures to load on a large catalogue too; every seventh has none,
// as in the sample, so the views also meet articles without one.
void GivePictures(Connection &db)
{
    db.Exec("UPDATE artikel SET imageid = CAST(1001 + artnr % 24 AS TEXT) WHERE artnr % 7 <> 0");
}

void Fill(const QString &path, qint64 count)
{
    {
        Database sample; // the sample store, whose catalogue the new one replaces
        sample.Open(path);
    }

    Connection db(path);
    db.Exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; BEGIN");
    const std::vector<Group> groups = Groups(db);
    const std::vector<Store> stores = Stores(db);

    // The catalogue's indexes and the triggers that keep its text index and its stock sums in
    // step are made again once the rows are in, which is far quicker than keeping them up to
    // date row by row.
    QByteArrayList remake;
    {
        Statement s{db.Prepare("SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', "
                               "'trigger') AND sql IS NOT NULL AND tbl_name IN ('artikel', "
                               "'artikel_ean', 'sernr', 'bestand')")};
        QByteArrayList drops;
        while (sqlite3_step(s.st) == SQLITE_ROW) {
            const auto text = [&](int i) {
                return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s.st, i)));
            };
            drops << "DROP " + text(0).toUpper() + " \"" + text(1) + '"';
            remake << text(2);
        }
        for (const QByteArray &drop : drops)
            db.Exec(drop.constData());
    }
    // The names come from the database's own schema, never from outside.
    for (const QByteArray &table : ArticleTables(db))
        db.Exec(QByteArray("DELETE FROM \"" + table + '"').constData());
    db.Exec("DELETE FROM vkkartei");

    Statement article{db.Prepare(
            "INSERT INTO artikel (artnr, artbez, fabrikat, farbe, sortiment, ean, brutto, epreis, "
            "bestand, verfbestand, rang, gbereich, obergruppe, untergruppe, gruppe, wertgarantie, "
            "sernrrequired, uvp, listenek, lieferant, kontonr, lbalter, vm30) VALUES (?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")};
    Statement ean{db.Prepare("INSERT INTO artikel_ean (ean, artnr, haupt) VALUES (?, ?, ?)")};
    Statement sernr{db.Prepare("INSERT INTO sernr (artnr, sernr) VALUES (?, ?)")};
    Statement stock{db.Prepare("INSERT INTO bestand (artnr, filiale, lager, menge, reserviert, "
                               "bestellt) VALUES (?, ?, ?, ?, ?, ?)")};
    Statement picture{db.Prepare("INSERT INTO artikelbilder (artnr, dateiname, bezeichnung, info, "
                                 "data) VALUES (?, ?, 'Produktfoto', '', zeroblob(64))")};

    static const char *const kSuppliers[]
            = {"Elektro-Großhandel Nord", "Euronics Einkauf", "Hausgeräte Direkt GmbH"};
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> spread(0.6, 1.8);
    std::vector<qint64> menge(stores.size());
    for (qint64 i = 1; i <= count; ++i) {
        const qint64 artnr = 100000 + i;
        const Group &g = groups[size_t((i - 1) % qint64(groups.size()))];
        const auto &makes = kMakes[size_t(std::clamp<qint64>(g.gbereich, 1, 3) - 1)];
        const char *make = makes[random() % makes.size()];
        const QByteArray model = QByteArray(make).left(2).toUpper() + '-'
                                 + QByteArray::number(qint64(100 + random() % 9900));
        const QByteArray name
                = g.name + ' ' + make + ' ' + model + kVariants[random() % kVariants.size()];
        const double brutto = std::floor(g.basePrice * spread(random)) + 0.99;
        const double epreis
                = std::round(brutto / 1.19 * (0.55 + double(random() % 20) / 100.0) * 100.0)
                  / 100.0;
        const qint64 bestand = random() % 8 == 0 ? 0 : qint64(random() % 40);
        // The stock lies mostly in the first store, where the reserved pieces are; the article
        // carries the sums, as the triggers would make them.
        std::fill(menge.begin(), menge.end(), 0);
        for (size_t k = 1; k < stores.size(); ++k)
            menge[k] = bestand / qint64(stores.size() + 1);
        menge[0] = bestand - std::accumulate(menge.begin() + 1, menge.end(), qint64(0));
        const qint64 reserviert = menge[0] > 0 ? std::min<qint64>(menge[0], random() % 3) : 0;
        const bool needsSernr = brutto > 300 && i % 5 == 0;
        const QByteArray mainEan = Ean("40", i);

        sqlite3_stmt *st = article.st;
        sqlite3_bind_int64(st, 1, artnr);
        BindText(st, 2, name);
        sqlite3_bind_text(st, 3, make, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, kColours[random() % kColours.size()], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, i % 7 == 0 ? "Premium" : "Standard", -1, SQLITE_STATIC);
        BindText(st, 6, mainEan);
        sqlite3_bind_double(st, 7, brutto);
        sqlite3_bind_double(st, 8, epreis);
        sqlite3_bind_double(st, 9, double(bestand));
        sqlite3_bind_double(st, 10, double(bestand - reserviert));
        sqlite3_bind_int64(st, 11, 1 + qint64(random() % quint64(count)));
        sqlite3_bind_int64(st, 12, g.gbereich);
        sqlite3_bind_int64(st, 13, g.obergruppe);
        sqlite3_bind_int64(st, 14, g.untergruppe);
        sqlite3_bind_int64(st, 15, g.gruppe);
        sqlite3_bind_int(st, 16, brutto > 100 && i % 4 == 0);
        sqlite3_bind_int(st, 17, needsSernr);
        sqlite3_bind_double(st, 18, std::floor(brutto * 1.15) + 0.99);
        sqlite3_bind_double(st, 19, std::round(epreis * 104.0) / 100.0);
        sqlite3_bind_text(st, 20, kSuppliers[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 21, 70000 + i % 3);
        sqlite3_bind_int64(st, 22, bestand > 0 ? qint64(random() % 400) : 0);
        sqlite3_bind_double(st, 23, double(random() % 23));
        db.Step(st);

        for (size_t k = 0; k < stores.size(); ++k) {
            sqlite3_bind_int64(stock.st, 1, artnr);
            sqlite3_bind_int64(stock.st, 2, stores[k].filiale);
            sqlite3_bind_int64(stock.st, 3, stores[k].lager);
            sqlite3_bind_double(stock.st, 4, double(menge[k]));
            sqlite3_bind_double(stock.st, 5, k == 0 ? double(reserviert) : 0.0);
            sqlite3_bind_double(stock.st, 6, double((artnr + stores[k].filiale) % 3));
            db.Step(stock.st);
        }

        BindText(ean.st, 1, mainEan);
        sqlite3_bind_int64(ean.st, 2, artnr);
        sqlite3_bind_int(ean.st, 3, 1);
        db.Step(ean.st);
        if (i % 10 == 3) { // a second code, as from another supplier
            BindText(ean.st, 1, Ean("50", i));
            sqlite3_bind_int(ean.st, 3, 0);
            db.Step(ean.st);
        }
        for (int k = 1; needsSernr && k <= 2; ++k) {
            sqlite3_bind_int64(sernr.st, 1, artnr);
            BindText(sernr.st, 2, "SN" + QByteArray::number(artnr) + '-' + QByteArray::number(k));
            db.Step(sernr.st);
        }
        if (i % 4 == 0) {
            sqlite3_bind_int64(picture.st, 1, artnr);
            BindText(picture.st, 2, "foto_" + QByteArray::number(artnr) + ".png");
            db.Step(picture.st);
        }
    }

    CatalogueGenerator::FillSalesFlags(db.Handle());
    GivePictures(db);
    for (const QByteArray &sql : remake)
        db.Exec(sql.constData());
    db.Exec("INSERT INTO artikel_text (artikel_text) VALUES ('rebuild')");
    // The sales year moves onto the new articles, each position at the new article's prices;
    // the card index follows the new catalogue.
    Statement sales{db.Prepare(
            "UPDATE belegpositionen SET artnr = 100001 + (bpnr * 7919) % ?1, "
            "preis = (SELECT a.brutto FROM artikel a WHERE a.artnr = 100001 + (bpnr * 7919) % ?1), "
            "brutto = menge * (SELECT a.brutto FROM artikel a WHERE a.artnr = 100001 + (bpnr * "
            "7919) % ?1), netto = round(menge * (SELECT a.brutto FROM artikel a WHERE a.artnr = "
            "100001 + (bpnr * 7919) % ?1) / 1.19, 2), ek = menge * (SELECT a.epreis FROM artikel "
            "a WHERE a.artnr = 100001 + (bpnr * 7919) % ?1) WHERE artnr IS NOT NULL")};
    sqlite3_bind_int64(sales.st, 1, count);
    db.Step(sales.st);
    Statement keys{db.Prepare("UPDATE kasse_tasten SET artnr = 100001 + (nr * 7919) % ?1 "
                              "WHERE artnr IS NOT NULL")};
    sqlite3_bind_int64(keys.st, 1, count);
    db.Step(keys.st);
    // The headers' totals follow their positions.
    db.Exec("UPDATE belege SET summe = p.brutto, netto = p.netto, ek = p.ek, "
            "rohertrag = p.netto - p.ek, vatlist = json_array(json_array(19, round(p.brutto - "
            "p.netto, 2))) FROM (SELECT rechnr, sum(brutto) AS brutto, sum(netto) AS netto, "
            "sum(ek) AS ek FROM belegpositionen GROUP BY rechnr) p WHERE p.rechnr = belege.rechnr");
    CatalogueSalesGroup::Add(db.Handle(), count);
    // Properties come after the sales group, so that its articles carry its own features.
    CatalogueGenerator::AddFeatures(db.Handle());
    db.Exec("INSERT INTO vkkartei (gruppe, monat, menge, umsatz) "
            "SELECT gruppe, m.monat, count(*) * m.f, round(sum(brutto) * m.f, 2) "
            "FROM artikel, (SELECT '2025-10' AS monat, 1 AS f UNION SELECT '2025-11', 2 "
            "UNION SELECT '2025-12', 3) m GROUP BY gruppe, m.monat;"
            "COMMIT; ANALYZE");
}

} // namespace

namespace CatalogueGenerator {

int EanCheckDigit(const QString &twelveDigits)
{
    int sum = 0;
    for (qsizetype i = 0; i < twelveDigits.size(); ++i)
        sum += (twelveDigits.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

void Generate(const QString &path, qint64 count)
{
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        throw ServerError(500, QStringLiteral("Der Katalog braucht eine Datenbankdatei (--db)"));
    if (QFileInfo::exists(path))
        throw ServerError(500, QStringLiteral("Die Datei %1 gibt es schon").arg(path));
    if (count < 1 || count > 10000000)
        throw ServerError(500,
                          QStringLiteral("Die Artikelzahl muss zwischen 1 und 10.000.000 liegen"));
    try {
        Fill(path, count);
    } catch (...) {
        QFile::remove(path); // no half-made catalogue for the server to start on
        throw;
    }
}

} // namespace CatalogueGenerator
