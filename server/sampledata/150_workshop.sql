-- The workshop: repair orders with their pick lists, status history, loan devices, working
-- times, staff groups and service-platform entries; and the output journal, in which the server
-- notes every print, label, mail and device command instead of sending it anywhere.

CREATE TABLE ausgabejournal (
    nr     INTEGER PRIMARY KEY,
    art    TEXT NOT NULL,        -- "druck", "etikett", "mail", "geraet"
    ziel   TEXT NOT NULL,        -- what it is about ("Beleg 17", "Reparaturauftrag 3")
    inhalt TEXT NOT NULL,        -- the text that went out
    usernr INTEGER,
    datum  REAL NOT NULL
);

CREATE TABLE werkstatt_auftragstypen (atyp INTEGER PRIMARY KEY, bez TEXT NOT NULL);
INSERT INTO werkstatt_auftragstypen VALUES
    (1, 'Reparatur'), (2, 'Garantie'), (3, 'Kulanz'), (4, 'Vor-Ort-Service');

CREATE TABLE werkstatt_geraetearten (
    gerartnr   INTEGER PRIMARY KEY,
    atyp       INTEGER NOT NULL,
    gruppennr  INTEGER NOT NULL,
    geraeteart TEXT NOT NULL,
    vorschlag  INTEGER NOT NULL DEFAULT 0
);
INSERT INTO werkstatt_geraetearten SELECT 10 * t.atyp + g.n, t.atyp, g.n, g.bez, g.n <= 3
FROM werkstatt_auftragstypen t,
     (SELECT 1 AS n, 'Waschmaschine' AS bez UNION ALL SELECT 2, 'Kühlschrank'
      UNION ALL SELECT 3, 'Fernseher' UNION ALL SELECT 4, 'Kaffeevollautomat'
      UNION ALL SELECT 5, 'Smartphone' UNION ALL SELECT 6, 'Staubsauger') g;

-- Statuses with the days an order may stay in them.
CREATE TABLE werkstatt_status (
    status          INTEGER PRIMARY KEY,
    bez             TEXT NOT NULL,
    maxverweildauer INTEGER NOT NULL
);
INSERT INTO werkstatt_status VALUES
    (1, 'Angenommen', 2), (2, 'In Reparatur', 7), (3, 'Warten auf Ersatzteil', 14),
    (4, 'Fertig', 5), (5, 'Abgeholt', 0), (6, 'Kostenvoranschlag', 3);

CREATE TABLE werkstatt_zubehoer (nr INTEGER PRIMARY KEY, bemerkung TEXT NOT NULL);
INSERT INTO werkstatt_zubehoer (bemerkung) VALUES
    ('Netzkabel'), ('Fernbedienung'), ('Ladegerät'), ('Schlauchset'), ('Originalverpackung'),
    ('Bedienungsanleitung');
CREATE TABLE werkstatt_fehlerinfo (nr INTEGER PRIMARY KEY, fehlerinfo TEXT NOT NULL);
INSERT INTO werkstatt_fehlerinfo (fehlerinfo) VALUES
    ('Gerät geht nicht an'), ('Kein Bild'), ('Pumpt nicht ab'), ('Kühlt nicht'),
    ('Lautes Geräusch'), ('Display gebrochen'), ('Akku hält nicht');
CREATE TABLE werkstatt_bemerkungen (nr INTEGER PRIMARY KEY, bemerkung TEXT NOT NULL);
INSERT INTO werkstatt_bemerkungen (bemerkung) VALUES
    ('Kunde wartet auf Rückruf'), ('Eilauftrag'), ('Kostenvoranschlag gewünscht'),
    ('Gerät wird abgeholt');
CREATE TABLE werkstatt_zustand (nr INTEGER PRIMARY KEY, status TEXT NOT NULL,
                                bemerkung TEXT NOT NULL);
INSERT INTO werkstatt_zustand VALUES
    (1, 'Neuwertig', 'Keine Gebrauchsspuren'), (2, 'Gebraucht', 'Leichte Kratzer'),
    (3, 'Beschädigt', 'Gehäuse beschädigt');

-- Loan devices; repnr names the order a device is lent to.
CREATE TABLE leihgeraete (nr INTEGER PRIMARY KEY, bez TEXT NOT NULL, repnr INTEGER);
INSERT INTO leihgeraete (nr, bez) VALUES
    (1, 'Leihfernseher 40 Zoll'), (2, 'Leih-Smartphone'), (3, 'Leih-Kaffeevollautomat'),
    (4, 'Leihwaschmaschine');

-- The repair orders. The LA_ columns are the delivery address; kaufdatum and garantie come
-- from the purchase data (TStatusAuftrag), anzahlung is the down payment taken at intake.
CREATE TABLE werkstatt (
    repnr           INTEGER PRIMARY KEY,
    repnr2          TEXT NOT NULL DEFAULT '',
    kundnr          INTEGER,
    atyp            INTEGER NOT NULL DEFAULT 1,
    vdatum          REAL NOT NULL,
    artikel         TEXT NOT NULL DEFAULT '',
    fabrikat        TEXT NOT NULL DEFAULT '',
    fehlerinfo      TEXT NOT NULL DEFAULT '',
    auftragg        TEXT NOT NULL DEFAULT '',
    protokol        TEXT NOT NULL DEFAULT '',
    gernr           TEXT NOT NULL DEFAULT '',
    zubehoer        TEXT NOT NULL DEFAULT '',
    technikernr     INTEGER,
    annehmernr      INTEGER,
    repart          TEXT NOT NULL DEFAULT '', -- the repair type's code letter
    sonst           TEXT NOT NULL DEFAULT '',
    status          INTEGER NOT NULL DEFAULT 1,
    filiale         INTEGER NOT NULL DEFAULT 1,
    annahmeort      TEXT NOT NULL DEFAULT '',
    geraeteart      TEXT NOT NULL DEFAULT '',
    gerartnr        INTEGER,
    artnr           INTEGER,
    bemerkung       TEXT NOT NULL DEFAULT '',
    lagerortfiliale INTEGER,
    lagerortlager   INTEGER,
    lager           INTEGER NOT NULL DEFAULT 1,
    besitzer        TEXT NOT NULL DEFAULT '',
    versandfiliale  INTEGER,
    kundansprechnr  INTEGER,
    rechnr          INTEGER,
    rechpos         INTEGER,
    prior           INTEGER NOT NULL DEFAULT 0,
    leihgeraet      INTEGER,
    extbelegnr      TEXT NOT NULL DEFAULT '',
    contactnr       INTEGER,
    kostengrenze    REAL,
    zustand         TEXT NOT NULL DEFAULT '',
    ad_id           INTEGER,
    kaufdatum       REAL,
    garantie        INTEGER NOT NULL DEFAULT 0, -- months
    anzahlung       REAL NOT NULL DEFAULT 0,
    la_kundnr       INTEGER,
    la_vorname      TEXT NOT NULL DEFAULT '',
    la_name         TEXT NOT NULL DEFAULT '',
    la_strasse      TEXT NOT NULL DEFAULT '',
    la_plz          TEXT NOT NULL DEFAULT '',
    la_ort          TEXT NOT NULL DEFAULT '',
    la_telefon1     TEXT NOT NULL DEFAULT '',
    la_telefon2     TEXT NOT NULL DEFAULT '',
    anlegernr       INTEGER,
    signatur        TEXT -- the signed printout (PDF, Base64)
);
CREATE INDEX werkstatt_kundnr ON werkstatt (kundnr);
-- The search lists the newest orders first, a page at a time: with this order at hand a page
-- reads its rows in order instead of sorting every matching order first.
CREATE INDEX werkstatt_vdatum ON werkstatt (vdatum DESC, repnr);

-- Every status an order passed through; the newest row is the current status.
CREATE TABLE werkstatt_statushistorie (
    nr      INTEGER PRIMARY KEY,
    repnr   INTEGER NOT NULL,
    status  INTEGER NOT NULL,
    datum   REAL NOT NULL,
    info    TEXT NOT NULL DEFAULT '',
    text    TEXT NOT NULL DEFAULT '',
    vnr     INTEGER,
    usernr  INTEGER,
    arbplz  INTEGER,
    sms     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX werkstatt_statushistorie_repnr ON werkstatt_statushistorie (repnr, nr);

-- Activities and modes of working-time bookings; an activity is billed as its labour article
-- in units of arbeinheit minutes.
CREATE TABLE werkstatt_taetigkeiten (
    taetigkeitnr INTEGER PRIMARY KEY,
    bez          TEXT NOT NULL,
    gruppe       TEXT NOT NULL,
    arbartnr     INTEGER,
    arbeinheit   INTEGER NOT NULL DEFAULT 15
);
INSERT INTO werkstatt_taetigkeiten VALUES
    (1, 'Fehlersuche', 'Werkstatt', 100904, 15), (2, 'Reparatur', 'Werkstatt', 100904, 15),
    (3, 'Anfahrt', 'Außendienst', 100904, 30), (4, 'Montage', 'Außendienst', 100904, 15),
    (5, 'Beratung', 'Verkauf', NULL, 15);
CREATE TABLE werkstatt_modi (modus INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO werkstatt_modi VALUES (0, 'Normal'), (1, 'Garantie'), (2, 'Kulanz'), (3, '');

-- Bookings of working time on orders: a running one has no ende.
CREATE TABLE werkstatt_zeiten (
    nr           INTEGER PRIMARY KEY,
    repnr        INTEGER NOT NULL,
    vnr          INTEGER NOT NULL,
    taetigkeitnr INTEGER NOT NULL,
    modus        INTEGER NOT NULL DEFAULT 0,
    beginn       REAL NOT NULL,
    ende         REAL,
    info         TEXT NOT NULL DEFAULT ''
);
CREATE INDEX werkstatt_zeiten_repnr ON werkstatt_zeiten (repnr);
CREATE INDEX werkstatt_zeiten_laufend ON werkstatt_zeiten (vnr) WHERE ende IS NULL;

CREATE TABLE mitarbeitergruppen (mitarbeitergruppenr INTEGER PRIMARY KEY, bez TEXT NOT NULL,
                                 filiale INTEGER NOT NULL);
INSERT INTO mitarbeitergruppen VALUES
    (1, 'Techniker Hamburg', 1), (2, 'Lieferteam Hamburg', 1), (3, 'Techniker Lübeck', 2),
    (4, 'Kundendienst', 1);
CREATE TABLE mitarbeitergruppe_personal (gruppenr INTEGER NOT NULL, vnr INTEGER NOT NULL,
                                         PRIMARY KEY (gruppenr, vnr));
WITH RECURSIVE n(vnr) AS (SELECT 1 UNION ALL SELECT vnr + 1 FROM n WHERE vnr < 40)
INSERT INTO mitarbeitergruppe_personal SELECT 1 + (vnr % 4), vnr FROM n;

CREATE TABLE service_platform (
    nr       INTEGER PRIMARY KEY,
    fabrikat TEXT NOT NULL COLLATE NOCASE,
    DataTyp  INTEGER NOT NULL,
    Host     TEXT NOT NULL,
    Url      TEXT NOT NULL,
    Token    TEXT NOT NULL,
    Baumnr   INTEGER NOT NULL
);
INSERT INTO service_platform (fabrikat, DataTyp, Host, Url, Token, Baumnr) VALUES
    ('Bosch', 1, 'service.korvanis.example', 'https://service.korvanis.example/bosch', 'kv-bosch-01', 10),
    ('Bosch', 2, 'service.korvanis.example', 'https://service.korvanis.example/bosch/teile', 'kv-bosch-02', 11),
    ('Samsung', 1, 'service.korvanis.example', 'https://service.korvanis.example/samsung', 'kv-samsung-01', 20),
    ('Miele', 1, 'service.korvanis.example', 'https://service.korvanis.example/miele', 'kv-miele-01', 30);

-- Who may delete repair orders.
CREATE TABLE werkstatt_rechte (usernr INTEGER NOT NULL, recht TEXT NOT NULL,
                               PRIMARY KEY (usernr, recht));
INSERT INTO werkstatt_rechte VALUES (1, 'Loeschen'), (2, 'Loeschen');

-- 450 orders over the last two years, one per customer 20001-20450; technicians and receivers
-- are staff 1-40 (anna is 17): anna works on all but every tenth order and received every fifth,
-- so her own orders (405) fill three pages of the search.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450)
INSERT INTO werkstatt (repnr, repnr2, kundnr, atyp, vdatum, artikel, fabrikat, fehlerinfo,
                       auftragg, gernr, zubehoer, technikernr, annehmernr, repart, status,
                       filiale, annahmeort, geraeteart, gerartnr, artnr, lager, kaufdatum,
                       garantie, anlegernr)
SELECT i, 'R' || printf('%05d', i), 20000 + i, 1 + i % 4,
       julianday('now', 'localtime') - 2415018.5 - (450 - i) * 1.5,
       a.artbez, a.fabrikat,
       (SELECT fehlerinfo FROM werkstatt_fehlerinfo WHERE nr = 1 + i % 7), 'Bitte prüfen',
       'SN' || printf('%08d', i * 7919), CASE WHEN i % 3 = 0 THEN 'Netzkabel' ELSE '' END,
       CASE WHEN i % 10 = 9 THEN 1 + (i * 7) % 40 ELSE 17 END,
       CASE WHEN i % 5 = 0 THEN 17 ELSE 1 + (i * 3) % 40 END,
       substr('GKLRWNVOEDT', 1 + i % 11, 1), 1 + i % 5, 1 + i % 2, 'Filiale', g.geraeteart, g.gerartnr, a.artnr, 1,
       julianday('now', 'localtime') - 2415018.5 - 400 - i, 24, 1
FROM n
JOIN artikel a ON a.artnr = 100001 + i % 300
JOIN werkstatt_geraetearten g ON g.gerartnr = 10 * (1 + i % 4) + 1 + i % 6;
INSERT INTO werkstatt_statushistorie (repnr, status, datum, info, vnr, usernr, arbplz, sms)
SELECT repnr, 1, vdatum, 'Auftrag angenommen', annehmernr, 1, 12, 0 FROM werkstatt;
INSERT INTO werkstatt_statushistorie (repnr, status, datum, info, vnr, usernr, arbplz, sms)
SELECT repnr, status, vdatum + 1, 'Status geändert', technikernr, 1, 12, repnr % 2
FROM werkstatt WHERE status > 1;
-- Ended bookings on the first ten orders.
INSERT INTO werkstatt_zeiten (repnr, vnr, taetigkeitnr, modus, beginn, ende, info)
SELECT repnr, technikernr, 1 + repnr % 4, 0, vdatum + 0.5, vdatum + 0.5 + 45.0 / 1440, ''
FROM werkstatt WHERE repnr <= 10;

-- Cases the order card shows: order 12 has a repair type no code stands for; order 2 has no
-- second number; order 3 a delivery address of a customer whose name is longer than 20
-- characters and two documents; order 4 a delivery address without a customer; the on-site
-- orders are field service.
UPDATE werkstatt SET repart = 'X' WHERE repnr = 12;
UPDATE werkstatt SET repnr2 = '' WHERE repnr = 2;
UPDATE werkstatt SET la_kundnr = 20003, la_vorname = 'Frieda', la_name = 'Hanseatische Kühltechnik GmbH',
                     la_strasse = 'Kühlhausweg 7', la_plz = '20457', la_ort = 'Hamburg',
                     la_telefon1 = '040 1234567'
WHERE repnr = 3;
UPDATE werkstatt SET la_name = 'Baustelle Hafencity', la_strasse = 'Am Sandtorkai 1',
                     la_plz = '20457', la_ort = 'Hamburg'
WHERE repnr = 4;
UPDATE werkstatt SET ad_id = 1 WHERE atyp = 4;
UPDATE belege SET repnr = 3 WHERE rechnr IN (SELECT rechnr FROM belege ORDER BY rechnr LIMIT 2);

-- The status history: order 450 has none, order 6's latest entry carries formatting and the
-- customer was told by SMS.
DELETE FROM werkstatt_statushistorie WHERE repnr = 450;
UPDATE werkstatt_statushistorie SET sms = 1,
       text = '<b>Ersatzteil</b> bestellt<br><i>Lieferung</i> <font color="#c00000">Freitag</font> <img src="https://tracker.example/p.gif">'
WHERE repnr = 6 AND status > 1;

-- Running bookings: two technicians on order 7, one in a mode without a name.
INSERT INTO werkstatt_zeiten (repnr, vnr, taetigkeitnr, modus, beginn, ende, info)
SELECT 7, 3, 2, 0, julianday('now', 'localtime') - 2415018.5 - 0.05, NULL, '' UNION ALL
SELECT 7, 4, 1, 3, julianday('now', 'localtime') - 2415018.5 - 0.02, NULL, '';

-- Positions for the map: the former staff member 31 (user "ehemalig") under a name the page
-- must take as text, and "praktikant"; each has a position within the last eight hours, and
-- there are two older ones.
INSERT INTO sales_persons (vnr, komplettname) VALUES (31, 'Jan O''Brien </script><b>Kai</b>');
INSERT INTO geopositionen (usernr, arbplz, longitude, latitude, zeit) VALUES
    (5, 12, 9.9937, 53.5511, strftime('%Y-%m-%d %H:%M:%f', 'now', '-30 minutes')),
    (4, 12, 10.1228, 54.3233, strftime('%Y-%m-%d %H:%M:%f', 'now', '-90 minutes')),
    (5, 12, 8.8017, 53.0793, strftime('%Y-%m-%d %H:%M:%f', 'now', '-1 day')),
    (4, 12, 13.4050, 52.5200, strftime('%Y-%m-%d %H:%M:%f', 'now', '-600 minutes'));
