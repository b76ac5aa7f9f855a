#include "articles/CatalogueGeneratorFeatures.h"

#include "core/ServerCore.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace {

// The property numbers of the sample's property list.
enum Property {
    kFarbe = 10,
    kGarantie = 12,
    kEnergieklasse = 20,
    kVerbrauch = 21,
    kDisplay = 30,
    kWlan = 31,
    kBluetooth = 32,
    kBreite = 40,
    kHoehe = 41,
    kGewicht = 42,
};

// How the feature search shows a property (its option kinds as the client counts them).
enum Kind { kButtons = 0, kCheckBoxes = 1, kComboBox = 2, kSlider = 3 };

// One property of a goods group. Sliders take `steps` values from `low` on, `step` apart.
struct Feature
{
    int property;
    Kind kind;
    bool top;
    double low = 0;
    double step = 0;
    int steps = 0;
};

struct SubGroup
{
    qint64 code; // the goods groups' numbers without their last digit
    std::vector<Feature> features;
};

// What a customer of each kind of goods narrows by, with the ranges of their measures.
const std::vector<SubGroup> &SubGroups()
{
    static const std::vector<SubGroup> groups{
            {111, // Fernseher
             {{kEnergieklasse, kCheckBoxes, true},
              {kWlan, kButtons, true},
              {kFarbe, kComboBox, false},
              {kBreite, kSlider, false, 73, 12.2, 12},
              {kGewicht, kSlider, false, 8, 1.5, 20}}},
            {112, // Beamer
             {{kFarbe, kComboBox, true},
              {kWlan, kButtons, true},
              {kEnergieklasse, kCheckBoxes, false},
              {kGewicht, kSlider, false, 0.4, 0.3, 15}}},
            {121, // Lautsprecher
             {{kFarbe, kComboBox, true},
              {kBluetooth, kButtons, true},
              {kWlan, kButtons, false},
              {kGewicht, kSlider, false, 0.3, 0.4, 16}}},
            {122, // Kopfhörer
             {{kFarbe, kComboBox, true},
              {kBluetooth, kButtons, true},
              {kGewicht, kSlider, false, 0.1, 0.05, 8}}},
            {211, // Kabel
             {{kFarbe, kComboBox, true},
              {kGarantie, kButtons, true},
              {kGewicht, kSlider, false, 0.1, 0.1, 6}}},
            {212, // Eingabegeräte
             {{kFarbe, kComboBox, true},
              {kBluetooth, kButtons, true},
              {kGarantie, kButtons, false},
              {kGewicht, kSlider, false, 0.1, 0.1, 10}}},
            {221, // USB-Sticks
             {{kFarbe, kComboBox, true},
              {kGarantie, kButtons, true},
              {kGewicht, kSlider, false, 0.1, 0.1, 3}}},
            {222, // Festplatten
             {{kFarbe, kComboBox, true},
              {kGarantie, kButtons, true},
              {kGewicht, kSlider, false, 0.1, 0.1, 8}}},
            {311, // Kaffee
             {{kFarbe, kComboBox, true},
              {kEnergieklasse, kCheckBoxes, true},
              {kDisplay, kCheckBoxes, false},
              {kWlan, kButtons, false},
              {kVerbrauch, kSlider, false, 40, 10, 12},
              {kGewicht, kSlider, false, 2, 0.5, 20}}},
            {312, // Kochen
             {{kFarbe, kComboBox, true},
              {kGarantie, kButtons, true},
              {kVerbrauch, kSlider, false, 20, 5, 10},
              {kGewicht, kSlider, false, 0.6, 0.2, 10}}},
            {321, // Leuchtmittel
             {{kEnergieklasse, kCheckBoxes, true},
              {kGarantie, kButtons, true},
              {kVerbrauch, kSlider, false, 2, 1, 14}}},
            {322, // Leuchten
             {{kFarbe, kComboBox, true},
              {kEnergieklasse, kCheckBoxes, true},
              {kHoehe, kSlider, false, 30, 10, 15},
              {kGewicht, kSlider, false, 0.5, 0.5, 12}}},
    };
    return groups;
}

// A goods group of another kind narrows by colour, guarantee and weight.
const std::vector<Feature> kOtherGroups{{kFarbe, kComboBox, true},
                                        {kGarantie, kButtons, true},
                                        {kGewicht, kSlider, false, 1, 1, 10}};

const std::vector<Feature> &FeaturesOf(qint64 gruppe)
{
    for (const SubGroup &s : SubGroups())
        if (s.code == gruppe / 10)
            return s.features;
    return kOtherGroups;
}

class Statements
{
public:
    explicit Statements(sqlite3 *db)
        : fdb(db)
    {}
    ~Statements()
    {
        for (sqlite3_stmt *st : fall)
            sqlite3_finalize(st);
    }
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;

    sqlite3_stmt *Prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(fdb, sql, -1, &st, nullptr) != SQLITE_OK)
            Fail();
        fall.push_back(st);
        return st;
    }
    void Step(sqlite3_stmt *st)
    {
        if (sqlite3_step(st) != SQLITE_DONE)
            Fail();
        sqlite3_reset(st);
    }
    void Exec(const char *sql)
    {
        if (sqlite3_exec(fdb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail();
    }
    [[noreturn]] void Fail()
    {
        throw ServerError(500, QStringLiteral("Datenbankfehler (Katalog, Merkmale): %1")
                                       .arg(QString::fromUtf8(sqlite3_errmsg(fdb))));
    }

private:
    sqlite3 *fdb;
    std::vector<sqlite3_stmt *> fall;
};

} // namespace

namespace CatalogueGenerator {

void AddFeatures(sqlite3 *db)
{
    Statements s(db);
    // The goods groups the generated articles are in; the sample's own feature groups stay.
    std::vector<qint64> groups;
    {
        sqlite3_stmt *st = s.Prepare("SELECT DISTINCT gruppe FROM artikel ORDER BY gruppe");
        while (sqlite3_step(st) == SQLITE_ROW)
            groups.push_back(sqlite3_column_int64(st, 0));
    }
    s.Exec("CREATE TEMP TABLE generator_spannen (gruppe INTEGER, eigenschaftnr INTEGER, "
           "unten REAL, schritt REAL, stufen INTEGER, PRIMARY KEY (gruppe, eigenschaftnr))");
    sqlite3_stmt *feature = s.Prepare(
            "INSERT OR REPLACE INTO featuresuche_merkmale (gruppe, eigenschaftnr, typ, oben, pos) "
            "VALUES (?, ?, ?, ?, ?)");
    sqlite3_stmt *range = s.Prepare("INSERT INTO generator_spannen VALUES (?, ?, ?, ?, ?)");
    for (const qint64 gruppe : groups) {
        int pos = 0;
        for (const Feature &f : FeaturesOf(gruppe)) {
            sqlite3_bind_int64(feature, 1, gruppe);
            sqlite3_bind_int(feature, 2, f.property);
            sqlite3_bind_int(feature, 3, f.kind);
            sqlite3_bind_int(feature, 4, f.top);
            sqlite3_bind_int(feature, 5, ++pos);
            s.Step(feature);
            if (f.kind != kSlider)
                continue;
            sqlite3_bind_int64(range, 1, gruppe);
            sqlite3_bind_int(range, 2, f.property);
            sqlite3_bind_double(range, 3, f.low);
            sqlite3_bind_double(range, 4, f.step);
            sqlite3_bind_int(range, 5, f.steps);
            s.Step(range);
        }
    }
    // The triggers that count the property values row by row are made again afterwards; the
    // counts are made once over all rows, which is far quicker for millions of rows.
    QByteArrayList counters;
    {
        sqlite3_stmt *st = s.Prepare("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                     "tbl_name = 'artikel_eigenschaften' AND sql IS NOT NULL");
        while (sqlite3_step(st) == SQLITE_ROW)
            counters << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_stmt *names = s.Prepare("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                        "AND tbl_name = 'artikel_eigenschaften'");
        QByteArrayList drops;
        while (sqlite3_step(names) == SQLITE_ROW)
            drops << "DROP TRIGGER \""
                             + QByteArray(
                                     reinterpret_cast<const char *>(sqlite3_column_text(names, 0)))
                             + '"';
        // The names come from the database's own schema, never from outside.
        for (const QByteArray &drop : drops)
            s.Exec(drop.constData());
    }
    // One pass over the articles in their order, so the property rows arrive in the order of
    // their key. The values hash the article number with a different factor per property, so
    // that two features of a group do not move together.
    s.Exec("INSERT INTO artikel_eigenschaften (artnr, eigenschaftnr, wert) "
           "SELECT a.artnr, m.eigenschaftnr, CASE m.eigenschaftnr "
           "WHEN 10 THEN coalesce(a.farbe, 'schwarz') "
           "WHEN 12 THEN CASE (a.artnr * 31 / 7) % 3 WHEN 0 THEN '2' WHEN 1 THEN '3' ELSE '5' END "
           "WHEN 20 THEN substr('ABCDEFG', 1 + (a.artnr * 7919 / 13) % 7, 1) "
           "WHEN 30 THEN (a.artnr * 53 / 11) % 2 "
           "WHEN 31 THEN (a.artnr * 97 / 17) % 3 = 0 "
           "WHEN 32 THEN (a.artnr * 61 / 19) % 4 <> 0 "
           "ELSE round(r.unten + ((a.artnr * 7919 + m.eigenschaftnr * 104729) / 7 % r.stufen) "
           "* r.schritt, 1) END "
           "FROM artikel a CROSS JOIN featuresuche_merkmale m ON m.gruppe = a.gruppe "
           "LEFT JOIN generator_spannen r ON r.gruppe = m.gruppe "
           "AND r.eigenschaftnr = m.eigenschaftnr");
    s.Exec("DROP TABLE generator_spannen");
    s.Exec("DELETE FROM featuresuche_zaehlung");
    s.Exec("INSERT INTO featuresuche_zaehlung (gruppe, eigenschaftnr, wert, anzahl) "
           "SELECT a.gruppe, ae.eigenschaftnr, ae.wert, count(*) FROM artikel_eigenschaften ae "
           "JOIN artikel a ON a.artnr = ae.artnr GROUP BY a.gruppe, ae.eigenschaftnr, ae.wert");
    for (const QByteArray &sql : counters)
        s.Exec(sql.constData());
    // The options follow the values the articles now hold, numbered within their property.
    s.Exec("DELETE FROM featuresuche_optionen");
    s.Exec("INSERT INTO featuresuche_optionen (eigenschaftnr, optionid, wert, caption) "
           "SELECT v.eigenschaftnr, row_number() OVER (PARTITION BY v.eigenschaftnr ORDER BY "
           "v.wert), v.wert, CASE e.wertart WHEN 'bool' THEN CASE v.wert WHEN '1' THEN 'Ja' "
           "ELSE 'Nein' END ELSE upper(substr(v.wert, 1, 1)) || substr(v.wert, 2) END "
           "FROM (SELECT DISTINCT ae.eigenschaftnr, ae.wert FROM artikel_eigenschaften ae "
           "WHERE ae.eigenschaftnr IN (SELECT eigenschaftnr FROM featuresuche_merkmale WHERE "
           "typ <> 3) AND ae.wert <> '') v "
           "JOIN eigenschaften e ON e.eigenschaftnr = v.eigenschaftnr");
}

} // namespace CatalogueGenerator
