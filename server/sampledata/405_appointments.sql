-- Appointments: categories, states, each user's rights per category, public holidays, places,
-- and a year of appointments around the day the database is made (half a year back, half a
-- year ahead). Dates are day numbers.

CREATE TABLE termin_kategorien (nr INTEGER PRIMARY KEY, bez TEXT NOT NULL, farbe INTEGER NOT NULL);
INSERT INTO termin_kategorien VALUES
    (1, 'Kundentermin', 16744448), (2, 'Lieferung', 3381759), (3, 'Montage', 10079232),
    (4, 'Service', 16711935), (5, 'Intern', 8421504), (6, 'Urlaub', 65535);

CREATE TABLE termin_status (nr INTEGER PRIMARY KEY, bez TEXT NOT NULL);
INSERT INTO termin_status VALUES (1, 'geplant'), (2, 'bestätigt'), (3, 'erledigt');

-- Rights of a user per category. meine_*: appointments the user made or takes part in;
-- andere_*: all others. The attribute bits: 4 move to a later time, 2 change, 1 delete. A
-- category without a row allows nothing.
CREATE TABLE termin_rechte (
    usernr INTEGER NOT NULL, kategnr INTEGER NOT NULL,
    meine_hinzufuegen INTEGER NOT NULL, andere_hinzufuegen INTEGER NOT NULL,
    meine_atribut INTEGER NOT NULL, andere_atribut INTEGER NOT NULL,
    PRIMARY KEY (usernr, kategnr)
);
INSERT INTO termin_rechte SELECT u.usernr, k.nr, 1, 1, 7, 7
FROM benutzer u, termin_kategorien k WHERE u.usernr IN (1, 2);
-- Jürgen plans his own appointments and may change and delete others, but moves no one
-- else's appointment to a later time, and keeps out of other people's holidays.
INSERT INTO termin_rechte SELECT 3, nr, 1, CASE WHEN nr IN (2, 3) THEN 1 ELSE 0 END, 7,
                                 CASE WHEN nr = 6 THEN 0 ELSE 3 END
FROM termin_kategorien;

CREATE TABLE feiertage (datum REAL PRIMARY KEY, tag TEXT NOT NULL);
-- 2024 to 2027 (fixed days and those around Easter).
INSERT INTO feiertage VALUES
    (45292, 'Neujahr'), (45383, 'Karfreitag'), (45386, 'Ostermontag'), (45413, 'Tag der Arbeit'),
    (45424, 'Christi Himmelfahrt'), (45435, 'Pfingstmontag'), (45568, 'Tag der Deutschen Einheit'),
    (45650, '1. Weihnachtstag'), (45651, '2. Weihnachtstag'),
    (45658, 'Neujahr'), (45763, 'Karfreitag'), (45766, 'Ostermontag'), (45778, 'Tag der Arbeit'),
    (45804, 'Christi Himmelfahrt'), (45815, 'Pfingstmontag'), (45933, 'Tag der Deutschen Einheit'),
    (46015, '1. Weihnachtstag'), (46016, '2. Weihnachtstag'),
    (46023, 'Neujahr'), (46120, 'Karfreitag'), (46123, 'Ostermontag'), (46143, 'Tag der Arbeit'),
    (46161, 'Christi Himmelfahrt'), (46172, 'Pfingstmontag'), (46298, 'Tag der Deutschen Einheit'),
    (46380, '1. Weihnachtstag'), (46381, '2. Weihnachtstag'),
    (46388, 'Neujahr'), (46477, 'Karfreitag'), (46480, 'Ostermontag'), (46508, 'Tag der Arbeit'),
    (46518, 'Christi Himmelfahrt'), (46529, 'Pfingstmontag'), (46663, 'Tag der Deutschen Einheit'),
    (46745, '1. Weihnachtstag'), (46746, '2. Weihnachtstag');

-- Places of appointments: 450 in Germany and a few abroad.
CREATE TABLE orte (
    nr INTEGER PRIMARY KEY, bez TEXT NOT NULL, strasse TEXT NOT NULL DEFAULT '',
    plz TEXT NOT NULL DEFAULT '', ort TEXT NOT NULL DEFAULT '', land TEXT NOT NULL DEFAULT 'DE'
);
WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 450)
INSERT INTO orte (nr, bez, strasse, plz, ort)
SELECT n,
       CASE n % 5 WHEN 0 THEN 'Baustelle' WHEN 1 THEN 'Kunde vor Ort' WHEN 2 THEN 'Filiale'
                  WHEN 3 THEN 'Messehalle' ELSE 'Lager' END || ' ' || o.ort || ' ' || n,
       'Am Markt ' || (n % 40 + 1), o.plz, o.ort
FROM k JOIN sample_orte o ON o.i = n % 6;
INSERT INTO orte (nr, bez, strasse, plz, ort, land) VALUES
    (451, 'Messe Wien Halle 100%', 'Messeplatz 1', '1020', 'Wien', 'AT'),
    (452, 'Filiale Salzburg', 'Ringstraße 4', '5020', 'Salzburg', 'AT');

CREATE TABLE termine (
    nr               INTEGER PRIMARY KEY,
    beginn           REAL NOT NULL,
    ende             REAL NOT NULL,
    bezeichnung      TEXT NOT NULL DEFAULT '',
    info             TEXT NOT NULL DEFAULT '',
    kategorie        INTEGER NOT NULL REFERENCES termin_kategorien (nr),
    status           INTEGER REFERENCES termin_status (nr),
    priority         INTEGER NOT NULL DEFAULT 2,
    erinnerung       REAL,
    gleittermin      INTEGER NOT NULL DEFAULT 0,
    gleittermindauer REAL,
    ortnr            INTEGER REFERENCES orte (nr),
    ortteilnr        INTEGER,
    anlegernr        INTEGER, -- the user who made it
    zeitspannenr     INTEGER,
    uid              TEXT,
    anonymer         INTEGER NOT NULL DEFAULT 0,
    deadline         REAL,
    fixtermin        INTEGER NOT NULL DEFAULT 0,
    serie            INTEGER, -- the first appointment of its series
    anlagedatum      REAL NOT NULL,
    aenderungsdatum  REAL
);
CREATE INDEX termine_beginn ON termine (beginn);
CREATE TABLE termin_personal (terminnr INTEGER NOT NULL, personalnr INTEGER NOT NULL,
                              PRIMARY KEY (terminnr, personalnr));
CREATE INDEX termin_personal_vnr ON termin_personal (personalnr, terminnr);
CREATE TABLE termin_kunden (terminnr INTEGER NOT NULL, kundnr INTEGER NOT NULL,
                            PRIMARY KEY (terminnr, kundnr));
CREATE TABLE termin_lieferanten (terminnr INTEGER NOT NULL, kontonr INTEGER NOT NULL,
                                 PRIMARY KEY (terminnr, kontonr));
CREATE TABLE termin_werkstatt (terminnr INTEGER NOT NULL, repnr INTEGER NOT NULL,
                               PRIMARY KEY (terminnr, repnr));
CREATE TABLE termin_belege (terminnr INTEGER NOT NULL, rechnr INTEGER NOT NULL,
                            PRIMARY KEY (terminnr, rechnr));

-- Three appointments on every day of the year: at 9, 11 and 14 o'clock, for one or two of
-- staff 1 to 40 (anna, 17, among them), every other one with a customer.
WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 3 * 365 - 1),
t AS (SELECT n, CAST(julianday('now') - 2415018.5 AS INTEGER) - 182 + n / 3 AS tag,
             CASE n % 3 WHEN 0 THEN 9 WHEN 1 THEN 11 ELSE 14 END AS stunde FROM d)
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, priority, ortnr,
                     anlegernr, anlagedatum)
SELECT n + 1, tag + stunde / 24.0, tag + (stunde + 1 + n % 2) / 24.0,
       CASE n % 5 WHEN 0 THEN 'Beratung Küche' WHEN 1 THEN 'Lieferung Waschmaschine'
                  WHEN 2 THEN 'Montage Fernseher' WHEN 3 THEN 'Service Kühlschrank'
                  ELSE 'Teambesprechung' END,
       'Termin ' || (n + 1), n % 5 + 1, 1 + n % 3, 1 + n % 4,
       CASE WHEN n % 4 = 0 THEN 1 + n % 450 END, 1 + n % 3, tag - 30
FROM t;
INSERT INTO termin_personal SELECT nr, 1 + (nr * 7) % 40 FROM termine;
INSERT OR IGNORE INTO termin_personal SELECT nr, 1 + (nr * 13) % 40 FROM termine WHERE nr % 2 = 0;
INSERT INTO termin_kunden SELECT nr, 20001 + (nr * 3) % 450 FROM termine WHERE nr % 2 = 1;
INSERT INTO termin_lieferanten SELECT nr, 70000 + nr % 3 FROM termine WHERE kategorie = 2;

-- Three appointments of customer 20001, whom the customer record's lists show.
INSERT INTO termine (beginn, ende, bezeichnung, info, kategorie, status, anlegernr, anlagedatum)
SELECT julianday('now', 'localtime') - 2415018.5 + d,
       julianday('now', 'localtime') - 2415018.5 + d + 0.0833, b, i, 1, 1, 1,
       julianday('now', 'localtime') - 2415018.5 - 30
FROM (SELECT 'Aufmaß Küche' AS b, -20.4 AS d, 'Maße für die Arbeitsplatte nehmen' AS i
      UNION ALL SELECT 'Lieferung Sofa', 5.6, 'Zwei Träger'
      UNION ALL SELECT 'Beratung Fernseher', 12.4, '');
INSERT INTO termin_kunden SELECT nr, 20001 FROM termine WHERE nr > 3 * 365;
INSERT INTO termin_personal SELECT nr, 1 + nr % 4 FROM termine WHERE nr > 3 * 365;
