-- The electronics of the catalogue with their codes, serial numbers and stock, customers and
-- stock-taking scan lists. Generated rows come from recursive queries so that the file stays
-- readable.

-- The groups of level 3 in the order that articles are spread over them.
CREATE TEMP TABLE sample_wg (pos INTEGER PRIMARY KEY, gruppe INTEGER);
INSERT INTO sample_wg VALUES
    (0, 1111), (1, 1112), (2, 1121), (3, 1122), (4, 1211), (5, 1212), (6, 1221), (7, 1222),
    (8, 2111), (9, 2112), (10, 2121), (11, 2122), (12, 2211), (13, 2212), (14, 2221),
    (15, 2222), (16, 3111), (17, 3112), (18, 3121), (19, 3122), (20, 3211), (21, 3212),
    (22, 3221), (23, 3222);

-- The electronics: 450 articles 200001-200450 over the 24 groups above.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450),
a AS (
    SELECT i, p.gruppe, p.untergruppe, p.obergruppe, p.gbereich, p.name AS wgname,
           json_extract('["Hama","Sony","Philips","Belkin","Samsung","Osram","Bosch","LG","Logitech"]',
                        '$[' || (i % 9) || ']') AS fabrikat,
           json_extract('["schwarz","weiß","silber","grau","blau"]', '$[' || (i % 5) || ']') AS farbe,
           round(4.99 + ((i * 37) % 200) + ((i * 13) % 100) / 100.0, 2) AS brutto
    FROM n JOIN sample_wg w ON w.pos = (i - 1) % 24 JOIN gruppenpfad p ON p.gruppe = w.gruppe
)
INSERT INTO artikel (artnr, artbez, fabrikat, farbe, sortiment, ean, brutto, epreis, rang,
                     gbereich, obergruppe, untergruppe, gruppe, wertgarantie, sernrrequired,
                     listenek, lieferant, kontonr, lbalter, vm30)
SELECT 200000 + i, wgname || ' ' || fabrikat || ' ' || printf('%s-%03d', upper(substr(fabrikat, 1, 2)), i),
       fabrikat, farbe, CASE WHEN i % 7 = 0 THEN 'Premium' ELSE 'Standard' END,
       printf('40%011d', 100000 + i * 7919 % 1000000), brutto, round(brutto * 0.58, 2),
       1 + (i * 31) % 450, gbereich, obergruppe, untergruppe, gruppe, i % 20 = 0, i % 50 = 0,
       round(brutto * 0.6, 2), 'Elektro-Großhandel Nord', 70000, (i * 17) % 300, (i * 5) % 19
FROM a;

INSERT INTO artikel_ean (ean, artnr, haupt) SELECT ean, artnr, 1 FROM artikel WHERE artnr > 200000;
INSERT INTO artikel_ean (ean, artnr, haupt)
    SELECT printf('50%011d', artnr), artnr, 0 FROM artikel WHERE artnr > 200000 AND artnr % 10 = 3;
INSERT INTO sernr (artnr, sernr)
    SELECT artnr, 'SN' || artnr || '-' || k FROM artikel, (SELECT 1 AS k UNION SELECT 2)
    WHERE artnr > 200000 AND sernrrequired = 1;

-- Their stock: a quarter each in the three smaller stores, the rest in the main store, where
-- some pieces are reserved.
WITH s AS (SELECT artnr, (artnr * 13) % 25 AS menge, artnr % 3 AS res FROM artikel
           WHERE artnr > 200000)
INSERT INTO bestand (artnr, filiale, lager, menge, reserviert, bestellt)
SELECT s.artnr, l.filiale, l.lager,
       CASE WHEN l.filiale = 1 AND l.lager = 1 THEN s.menge - 3 * (s.menge / 4) ELSE s.menge / 4 END,
       CASE WHEN l.filiale = 1 AND l.lager = 1 THEN min(s.res, s.menge - 3 * (s.menge / 4)) ELSE 0 END,
       (s.artnr + l.filiale) % 3
FROM s CROSS JOIN lager l;
INSERT INTO regale (artnr, filiale, lager, regalnr, haupt)
SELECT artnr, 1, 1, 200 + (artnr % 40), 1 FROM artikel WHERE artnr > 200000;
DROP TABLE sample_wg;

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

-- Stock-taking: scan lists with their detail lines; a scan group's shelves each have one list.
CREATE TABLE scanlisten (
    scanlistenr INTEGER PRIMARY KEY,
    name        TEXT NOT NULL,
    datum       TEXT NOT NULL,
    geschlossen INTEGER NOT NULL DEFAULT 0,
    scangroupnr INTEGER,
    regalnr     INTEGER,
    zaehlung    INTEGER,
    inprogress  INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE scanlistedetail (
    nr          INTEGER PRIMARY KEY,
    scanlistenr INTEGER NOT NULL REFERENCES scanlisten (scanlistenr),
    artnr       INTEGER NOT NULL REFERENCES artikel (artnr),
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
    SELECT 1, artnr, ean, '', 1 + artnr % 4 FROM artikel WHERE artnr BETWEEN 200001 AND 200006;
INSERT INTO scanlistedetail (scanlistenr, artnr, ean, sernr, menge)
    SELECT 3, artnr, ean, '', 2 FROM artikel WHERE artnr BETWEEN 200010 AND 200012;
