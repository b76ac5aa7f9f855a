-- Article search sample: the product-group tree (areas, upper groups, sub-groups, groups),
-- 450 articles with EANs, prices, stock and ranks, customers, serial numbers and stock-taking
-- scan lists. Generated rows come from recursive queries so that the file stays readable.

CREATE TABLE gruppenstamm (
    level  INTEGER NOT NULL CHECK (level BETWEEN 0 AND 3),
    id     INTEGER NOT NULL PRIMARY KEY,
    parent INTEGER NOT NULL,
    name   TEXT NOT NULL
);
CREATE INDEX gruppenstamm_parent ON gruppenstamm (level, parent);

-- The groups of level 3 in the order that articles are spread over them.
CREATE TABLE sample_wg (pos INTEGER PRIMARY KEY, gruppe INTEGER, untergruppe INTEGER,
                        obergruppe INTEGER, gbereich INTEGER);


INSERT INTO gruppenstamm (level, id, parent, name) VALUES
    (0, 1, 0, 'Unterhaltungselektronik'),
    (1, 11, 1, 'TV & Video'),
    (2, 111, 11, 'Fernseher'),
    (3, 1111, 111, 'OLED-TV'),
    (3, 1112, 111, 'LED-TV'),
    (2, 112, 11, 'Beamer'),
    (3, 1121, 112, 'Heimkino-Beamer'),
    (3, 1122, 112, 'Mini-Beamer'),
    (1, 12, 1, 'Audio'),
    (2, 121, 12, 'Lautsprecher'),
    (3, 1211, 121, 'Bluetooth-Lautsprecher'),
    (3, 1212, 121, 'Soundbar'),
    (2, 122, 12, 'Kopfhörer'),
    (3, 1221, 122, 'In-Ear-Kopfhörer'),
    (3, 1222, 122, 'Over-Ear-Kopfhörer'),
    (0, 2, 0, 'Computer & Zubehör'),
    (1, 21, 2, 'Zubehör'),
    (2, 211, 21, 'Kabel'),
    (3, 2111, 211, 'HDMI-Kabel'),
    (3, 2112, 211, 'USB-C-Kabel'),
    (2, 212, 21, 'Eingabegeräte'),
    (3, 2121, 212, 'Tastatur'),
    (3, 2122, 212, 'Maus'),
    (1, 22, 2, 'Speicher'),
    (2, 221, 22, 'USB-Sticks'),
    (3, 2211, 221, 'USB-Stick 64 GB'),
    (3, 2212, 221, 'USB-Stick 128 GB'),
    (2, 222, 22, 'Festplatten'),
    (3, 2221, 222, 'SSD extern'),
    (3, 2222, 222, 'HDD extern'),
    (0, 3, 0, 'Haushalt'),
    (1, 31, 3, 'Küche'),
    (2, 311, 31, 'Kaffee'),
    (3, 3111, 311, 'Kaffeevollautomat'),
    (3, 3112, 311, 'Filterkaffeemaschine'),
    (2, 312, 31, 'Kochen'),
    (3, 3121, 312, 'Wasserkocher'),
    (3, 3122, 312, 'Toaster'),
    (1, 32, 3, 'Licht'),
    (2, 321, 32, 'Leuchtmittel'),
    (3, 3211, 321, 'LED-Lampe E27'),
    (3, 3212, 321, 'LED-Lampe GU10'),
    (2, 322, 32, 'Leuchten'),
    (3, 3221, 322, 'Schreibtischleuchte'),
    (3, 3222, 322, 'Stehleuchte');

INSERT INTO sample_wg VALUES
    (0, 1111, 111, 11, 1),
    (1, 1112, 111, 11, 1),
    (2, 1121, 112, 11, 1),
    (3, 1122, 112, 11, 1),
    (4, 1211, 121, 12, 1),
    (5, 1212, 121, 12, 1),
    (6, 1221, 122, 12, 1),
    (7, 1222, 122, 12, 1),
    (8, 2111, 211, 21, 2),
    (9, 2112, 211, 21, 2),
    (10, 2121, 212, 21, 2),
    (11, 2122, 212, 21, 2),
    (12, 2211, 221, 22, 2),
    (13, 2212, 221, 22, 2),
    (14, 2221, 222, 22, 2),
    (15, 2222, 222, 22, 2),
    (16, 3111, 311, 31, 3),
    (17, 3112, 311, 31, 3),
    (18, 3121, 312, 31, 3),
    (19, 3122, 312, 31, 3),
    (20, 3211, 321, 32, 3),
    (21, 3212, 321, 32, 3),
    (22, 3221, 322, 32, 3),
    (23, 3222, 322, 32, 3);

CREATE TABLE suchartikel (
    artnr          INTEGER PRIMARY KEY,
    artbez         TEXT NOT NULL,
    fabrikat       TEXT NOT NULL,
    farbe          TEXT NOT NULL,
    sortiment      TEXT NOT NULL,
    ean            TEXT NOT NULL,
    brutto         REAL NOT NULL,
    epreis         REAL NOT NULL,
    bestand        REAL NOT NULL,
    verfbestand    REAL NOT NULL,
    rang           INTEGER NOT NULL,
    gbereich       INTEGER NOT NULL,
    obergruppe     INTEGER NOT NULL,
    untergruppe    INTEGER NOT NULL,
    gruppe         INTEGER NOT NULL REFERENCES gruppenstamm (id),
    wertgarantie   INTEGER NOT NULL DEFAULT 0,
    sernrrequired  INTEGER NOT NULL DEFAULT 0
);

-- Every article has its main EAN; some have a second one.
CREATE TABLE suchartikel_ean (
    ean   TEXT PRIMARY KEY,
    artnr INTEGER NOT NULL REFERENCES suchartikel (artnr),
    haupt INTEGER NOT NULL DEFAULT 0
);

-- Serial numbers of articles in stock, which stock-taking scans instead of an EAN.
CREATE TABLE suchartikel_sernr (
    sernr TEXT PRIMARY KEY,
    artnr INTEGER NOT NULL REFERENCES suchartikel (artnr)
);

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450),
a AS (
    SELECT i, w.gruppe, w.untergruppe, w.obergruppe, w.gbereich, g.name AS wgname,
           json_extract('["Hama","Sony","Philips","Belkin","Samsung","Osram","Bosch","LG","Logitech"]',
                        '$[' || (i % 9) || ']') AS fabrikat,
           json_extract('["schwarz","weiß","silber","grau","blau"]', '$[' || (i % 5) || ']') AS farbe,
           round(4.99 + ((i * 37) % 200) + ((i * 13) % 100) / 100.0, 2) AS brutto
    FROM n JOIN sample_wg w ON w.pos = (i - 1) % 24 JOIN gruppenstamm g ON g.id = w.gruppe
)
INSERT INTO suchartikel
SELECT 100000 + i, wgname || ' ' || fabrikat || ' ' || printf('%s-%03d', upper(substr(fabrikat, 1, 2)), i),
       fabrikat, farbe, CASE WHEN i % 7 = 0 THEN 'Premium' ELSE 'Standard' END,
       printf('40%011d', 100000 + i * 7919 % 1000000), brutto, round(brutto * 0.58, 2),
       (i * 13) % 25, max((i * 13) % 25 - i % 3, 0), 1 + (i * 31) % 450,
       gbereich, obergruppe, untergruppe, gruppe, i % 20 = 0, i % 50 = 0
FROM a;

INSERT INTO suchartikel_ean (ean, artnr, haupt) SELECT ean, artnr, 1 FROM suchartikel;
INSERT INTO suchartikel_ean (ean, artnr, haupt)
    SELECT printf('50%011d', artnr), artnr, 0 FROM suchartikel WHERE artnr % 10 = 3;
INSERT INTO suchartikel_sernr (sernr, artnr)
    SELECT 'SN' || artnr || '-' || k, artnr FROM suchartikel, (SELECT 1 AS k UNION SELECT 2)
    WHERE sernrrequired = 1;

CREATE TABLE suchkunden (
    kundnr           INTEGER PRIMARY KEY,
    firma            TEXT NOT NULL DEFAULT '',
    name             TEXT NOT NULL,
    vorname          TEXT NOT NULL,
    strasse          TEXT NOT NULL,
    plz              TEXT NOT NULL,
    ort              TEXT NOT NULL,
    ortnr            INTEGER NOT NULL,
    land             TEXT NOT NULL DEFAULT 'D',
    telefon1         TEXT NOT NULL DEFAULT '',
    mobiltel         TEXT NOT NULL DEFAULT '',
    email            TEXT NOT NULL DEFAULT '',
    rechnungsversand INTEGER NOT NULL DEFAULT 0,
    liefersperre2    INTEGER NOT NULL DEFAULT 0
);

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450),
k AS (
    SELECT i,
           json_extract('["Müller","Schmidt","Schneider","Fischer","Weber","Meyer","Wagner","Becker","Schulz","Hoffmann","Koch","Richter","Klein","Wolf","Schröder"]',
                        '$[' || (i % 15) || ']') AS name,
           json_extract('["Anna","Ben","Clara","David","Emma","Felix","Greta","Hannes","Ida","Jonas"]',
                        '$[' || (i % 10) || ']') AS vorname,
           json_extract('["Hauptstraße","Bahnhofstraße","Gartenweg","Lindenallee","Schulstraße","Am Markt"]',
                        '$[' || (i % 6) || ']') AS strasse,
           i % 8 AS o
    FROM n
)
INSERT INTO suchkunden (kundnr, firma, name, vorname, strasse, plz, ort, ortnr, land, telefon1,
                        mobiltel, email, rechnungsversand, liefersperre2)
SELECT 20000 + i, CASE WHEN i % 12 = 0 THEN name || ' GmbH' ELSE '' END, name, vorname,
       strasse || ' ' || (1 + i % 97),
       json_extract('["20095","22041","23552","24103","28195","30159","19053","21335"]', '$[' || o || ']'),
       json_extract('["Hamburg","Hamburg","Lübeck","Kiel","Bremen","Hannover","Schwerin","Lüneburg"]', '$[' || o || ']'),
       1 + o, CASE WHEN i % 40 = 0 THEN 'DK' ELSE 'D' END,
       printf('040 %07d', i * 7321 % 10000000), printf('0170 %07d', i * 3557 % 10000000),
       lower(vorname) || '.' || lower(replace(replace(name, 'ü', 'ue'), 'ö', 'oe')) || i || '@example.de',
       i % 3 = 0, i % 45 = 0
FROM k;

DROP TABLE sample_wg;

-- Stock-taking: scan lists with their detail lines; a scan group's shelves each have one list.
CREATE TABLE scanlisten (
    scanlistenr INTEGER PRIMARY KEY,
    name        TEXT NOT NULL,
    datum       TEXT NOT NULL,
    geschlossen INTEGER NOT NULL DEFAULT 0,
    scangroupnr INTEGER,
    regalnr     INTEGER
);
CREATE TABLE scanlistedetail (
    nr          INTEGER PRIMARY KEY,
    scanlistenr INTEGER NOT NULL REFERENCES scanlisten (scanlistenr),
    artnr       INTEGER NOT NULL REFERENCES suchartikel (artnr),
    ean         TEXT NOT NULL DEFAULT '',
    sernr       TEXT NOT NULL DEFAULT '',
    menge       REAL NOT NULL DEFAULT 1
);
CREATE TABLE scangruppen (
    scangroupnr INTEGER PRIMARY KEY,
    name        TEXT NOT NULL
);
CREATE TABLE inventurregale (
    regalnr INTEGER PRIMARY KEY,
    name    TEXT NOT NULL
);

INSERT INTO scangruppen VALUES (1, 'Verkaufsfläche EG'), (2, 'Lager Keller');
INSERT INTO inventurregale VALUES (101, 'Regal A1'), (102, 'Regal A2'), (201, 'Palettenplatz K1');
INSERT INTO scanlisten (scanlistenr, name, datum, geschlossen, scangroupnr, regalnr) VALUES
    (1, 'Inventur 2025 Regal A1', '2025-12-30T08:00:00', 0, 1, 101),
    (2, 'Inventur 2025 Regal A2', '2025-12-30T08:30:00', 0, 1, 102),
    (3, 'Inventur 2024 Keller', '2024-12-30T09:00:00', 1, 2, 201);
INSERT INTO scanlistedetail (scanlistenr, artnr, ean, sernr, menge)
    SELECT 1, artnr, ean, '', 1 + artnr % 4 FROM suchartikel WHERE artnr BETWEEN 100001 AND 100006;
INSERT INTO scanlistedetail (scanlistenr, artnr, ean, sernr, menge)
    SELECT 3, artnr, ean, '', 2 FROM suchartikel WHERE artnr BETWEEN 100010 AND 100012;

-- Sales card index: sales per group and month, for the card-index tables.
CREATE TABLE vkkartei (
    gruppe INTEGER NOT NULL,
    monat  TEXT NOT NULL,
    menge  REAL NOT NULL,
    umsatz REAL NOT NULL,
    PRIMARY KEY (gruppe, monat)
);
INSERT INTO vkkartei (gruppe, monat, menge, umsatz)
    SELECT gruppe, m.monat, count(*) * m.f, round(sum(brutto) * m.f, 2)
    FROM suchartikel, (SELECT '2025-10' AS monat, 1 AS f UNION SELECT '2025-11', 2
                       UNION SELECT '2025-12', 3) m
    GROUP BY gruppe, m.monat;
