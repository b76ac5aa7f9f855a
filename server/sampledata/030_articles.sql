-- Articles: product groups, makes, 300 articles with prices, stock per branch and store,
-- price lists and their history, shelves, serial numbers, texts, links, watch lists, labels.
-- Dates are day numbers (days since 1899-12-30).

CREATE TABLE warengruppen (
    gruppennr INTEGER PRIMARY KEY,
    bez       TEXT NOT NULL,
    einzahl   TEXT NOT NULL, -- the article kind in the singular, for names
    sortiment TEXT NOT NULL
);

CREATE TABLE artikel (
    artnr           INTEGER PRIMARY KEY,
    artbez          TEXT NOT NULL,
    fabrikat        TEXT NOT NULL,
    farbe           TEXT,
    ean             TEXT,
    gruppennr       INTEGER NOT NULL REFERENCES warengruppen (gruppennr),
    brutto          REAL NOT NULL,   -- default gross price
    uvp             REAL,
    mwst            REAL NOT NULL DEFAULT 19,
    listenek        REAL NOT NULL,
    durchek         REAL NOT NULL,
    langtext        TEXT,
    infozeile       TEXT,
    minbestellmenge REAL NOT NULL DEFAULT 1,
    vpe             REAL NOT NULL DEFAULT 1,
    vpepflicht      REAL NOT NULL DEFAULT 0,
    mbes            REAL NOT NULL DEFAULT 0,   -- reorder level
    sollbes         REAL NOT NULL DEFAULT 0,   -- maximum stock
    sernrrequired   INTEGER NOT NULL DEFAULT 0,
    drucknr         INTEGER,
    auslauf_dat     REAL,
    lieferant       TEXT,
    kontonr         INTEGER,
    bnummer1        TEXT,
    lbalter         INTEGER NOT NULL DEFAULT 0,
    vm30            REAL NOT NULL DEFAULT 0,
    epop            INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE artikel_nos (
    artnr   INTEGER NOT NULL,
    filiale INTEGER NOT NULL,
    nos     INTEGER NOT NULL,
    PRIMARY KEY (artnr, filiale)
);

CREATE TABLE bestand (
    artnr      INTEGER NOT NULL REFERENCES artikel (artnr),
    filiale    INTEGER NOT NULL,
    lager      INTEGER NOT NULL,
    menge      REAL NOT NULL DEFAULT 0,
    reserviert REAL NOT NULL DEFAULT 0,
    bestellt   REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (artnr, filiale, lager)
);

CREATE TABLE preislisten (
    listennr   INTEGER PRIMARY KEY,
    name       TEXT NOT NULL,
    aenderbar  INTEGER NOT NULL,
    zugrifftyp INTEGER NOT NULL,
    aufschlag  REAL NOT NULL  -- factor on the default price for the sample prices
);

CREATE TABLE artikelpreise (
    artnr        INTEGER NOT NULL,
    listennr     INTEGER NOT NULL,
    brutto       REAL NOT NULL,
    normalbrutto REAL NOT NULL,
    gekoppelt    INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (artnr, listennr)
);

CREATE TABLE preishistorie (
    artnr    INTEGER NOT NULL,
    listennr INTEGER NOT NULL,
    von      REAL NOT NULL,
    brutto   REAL NOT NULL
);

CREATE TABLE bestandkorrekturarten (bestandkorrekturartnr INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE bestandkorrekturen (
    nr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL, filiale INTEGER NOT NULL,
    lager INTEGER NOT NULL, korrekturart INTEGER NOT NULL, menge REAL NOT NULL, grund TEXT,
    usernr INTEGER NOT NULL
);
CREATE TABLE sernr (artnr INTEGER NOT NULL, sernr TEXT NOT NULL, PRIMARY KEY (artnr, sernr));

CREATE TABLE etiketten (drucknr INTEGER PRIMARY KEY, bez TEXT NOT NULL);
CREATE TABLE etikettlisten (
    etikettlistenr INTEGER PRIMARY KEY, name TEXT, filiale INTEGER, lager INTEGER
);
CREATE TABLE etikettliste_artikel (
    etikettlistenr INTEGER NOT NULL, artnr INTEGER NOT NULL, ean TEXT, menge REAL,
    anzahl REAL, brutto REAL
);
-- The print queue: what the server was asked to print.
CREATE TABLE etikettdruck (
    nr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL, menge INTEGER NOT NULL, drucknr INTEGER
);

CREATE TABLE regale (
    artnr INTEGER NOT NULL, filiale INTEGER NOT NULL, lager INTEGER NOT NULL,
    regalnr INTEGER NOT NULL, haupt INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (artnr, filiale, lager, regalnr)
);

CREATE TABLE merklisten (
    merklistenr INTEGER PRIMARY KEY, usernr INTEGER NOT NULL, name TEXT NOT NULL
);
CREATE TABLE merkliste_artikel (
    merklistenr INTEGER NOT NULL REFERENCES merklisten (merklistenr) ON DELETE CASCADE,
    artnr INTEGER NOT NULL, menge REAL NOT NULL, info TEXT,
    PRIMARY KEY (merklistenr, artnr)
);

CREATE TABLE kettartikel (artnr INTEGER NOT NULL, kettartnr INTEGER NOT NULL, faktor INTEGER NOT NULL);
CREATE TABLE verbundene (artnr INTEGER NOT NULL, typ INTEGER NOT NULL, zielartnr INTEGER NOT NULL);

CREATE TABLE artikelbilder (
    bildnr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL, dateiname TEXT NOT NULL,
    bezeichnung TEXT, info TEXT, data BLOB
);
CREATE TABLE internetlinks (artnr INTEGER NOT NULL, bez TEXT NOT NULL, url TEXT NOT NULL);
CREATE TABLE marketingtexte (artnr INTEGER NOT NULL, kurztext TEXT, langtext TEXT);
CREATE TABLE dateikategorien (katnr INTEGER PRIMARY KEY, bez TEXT NOT NULL, extensions TEXT);
CREATE TABLE statinstanzen (statinstanceid INTEGER PRIMARY KEY, name TEXT NOT NULL);

INSERT INTO warengruppen (gruppennr, bez, einzahl, sortiment) VALUES
    (1, 'Waschmaschinen', 'Waschmaschine', 'Weiße Ware'),
    (2, 'Wäschetrockner', 'Wäschetrockner', 'Weiße Ware'),
    (3, 'Kühlschränke', 'Kühlschrank', 'Weiße Ware'),
    (4, 'Geschirrspüler', 'Geschirrspüler', 'Weiße Ware'),
    (5, 'Fernseher', 'LED-Fernseher', 'Unterhaltung'),
    (6, 'Kopfhörer', 'Kopfhörer', 'Unterhaltung'),
    (7, 'Staubsauger', 'Staubsauger', 'Kleingeräte'),
    (8, 'Kaffeevollautomaten', 'Kaffeevollautomat', 'Kleingeräte'),
    (9, 'Mikrowellen', 'Mikrowelle', 'Kleingeräte'),
    (10, 'Rasierer', 'Rasierer', 'Kleingeräte');

INSERT INTO preislisten (listennr, name, aenderbar, zugrifftyp, aufschlag) VALUES
    (1, 'Standard', 1, 1, 1.0), (2, 'Online-Shop', 1, 3, 0.95),
    (3, 'Großkunden', 0, 2, 0.9), (4, 'Mitarbeiter', 1, 1, 0.85);

INSERT INTO bestandkorrekturarten VALUES
    (1, 'Inventurdifferenz'), (2, 'Bruch / Defekt'), (3, 'Diebstahl'), (4, 'Eigenverbrauch');
INSERT INTO etiketten VALUES (1, 'Preisschild klein'), (2, 'Preisschild groß'), (3, 'Regaletikett');
INSERT INTO dateikategorien VALUES
    (1, 'Dokumente', 'pdf;docx'), (2, 'Fotos', 'JPG;jpeg;png'), (3, 'Videos', 'mp4');
INSERT INTO statinstanzen VALUES
    (3, 'Umsatz 7 Tage'), (4, 'Umsatz 30 Tage'), (5, 'Umsatz 60 Tage'), (6, 'Umsatz 90 Tage'),
    (7, 'Umsatz 360 Tage');

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300),
m(i, fabrikat) AS (VALUES (0, 'Bosch'), (1, 'Siemens'), (2, 'Miele'), (3, 'AEG'),
    (4, 'Samsung'), (5, 'LG'), (6, 'Philips'), (7, 'Braun'), (8, 'Sony'), (9, 'Panasonic'),
    (10, 'Grundig'), (11, 'Gorenje')),
c(i, farbe) AS (VALUES (0, 'weiß'), (1, 'schwarz'), (2, 'edelstahl'), (3, 'silber')),
a AS (SELECT 100000 + i AS artnr, i, 1 + (i % 10) AS gruppennr,
             '4006381' || printf('%05d', i) AS ean12
      FROM n)
INSERT INTO artikel (artnr, artbez, fabrikat, farbe, ean, gruppennr, brutto, uvp, listenek,
                     durchek, langtext, infozeile, minbestellmenge, vpe, vpepflicht, mbes,
                     sollbes, sernrrequired, drucknr, auslauf_dat, lieferant, kontonr,
                     bnummer1, lbalter, vm30, epop)
SELECT a.artnr,
       g.einzahl || ' ' || upper(substr(m.fabrikat, 1, 2)) || ' ' || (1000 + a.i * 7),
       m.fabrikat, c.farbe,
       a.ean12 || ((10 - ((substr(a.ean12,1,1) + substr(a.ean12,3,1) + substr(a.ean12,5,1)
           + substr(a.ean12,7,1) + substr(a.ean12,9,1) + substr(a.ean12,11,1)
           + 3 * (substr(a.ean12,2,1) + substr(a.ean12,4,1) + substr(a.ean12,6,1)
           + substr(a.ean12,8,1) + substr(a.ean12,10,1) + substr(a.ean12,12,1))) % 10)) % 10),
       a.gruppennr,
       round(((a.gruppennr * 37 + a.i * 13) % 900) + 49.99, 2),
       round(((a.gruppennr * 37 + a.i * 13) % 900) + 79.99, 2),
       round((((a.gruppennr * 37 + a.i * 13) % 900) + 49.99) / 1.19 * 0.68, 2),
       round((((a.gruppennr * 37 + a.i * 13) % 900) + 49.99) / 1.19 * 0.65, 2),
       'Das Gerät ' || m.fabrikat || ' in ' || c.farbe || ' überzeugt durch solide Verarbeitung.',
       CASE WHEN a.i % 9 = 0 THEN 'Auslaufmodell' ELSE '' END,
       1, CASE WHEN a.gruppennr IN (6, 10) THEN 5 ELSE 1 END,
       CASE WHEN a.gruppennr IN (6, 10) THEN 1 ELSE 0 END,
       2, 10,
       CASE WHEN a.gruppennr IN (1, 3, 5) THEN 2 WHEN a.gruppennr = 8 THEN 1 ELSE 0 END,
       1 + (a.i % 3), CASE WHEN a.i % 9 = 0 THEN 45900 ELSE NULL END,
       CASE a.i % 3 WHEN 0 THEN 'Elektro-Großhandel Nord' WHEN 1 THEN 'Euronics Einkauf'
            ELSE 'Hausgeräte Direkt GmbH' END,
       70000 + (a.i % 3), 'B-' || (5000 + a.i), (a.i * 11) % 400, (a.i * 7) % 23,
       CASE WHEN a.gruppennr = 5 THEN 1 ELSE 0 END
FROM a JOIN m ON m.i = a.i % 12 JOIN c ON c.i = a.i % 4
     JOIN warengruppen g ON g.gruppennr = a.gruppennr;

INSERT INTO bestand (artnr, filiale, lager, menge, reserviert, bestellt)
SELECT a.artnr, l.filiale, l.lager, (a.artnr * (l.filiale + 2) + l.lager * 5) % 17,
       CASE WHEN a.artnr % 5 = 0 THEN 1 ELSE 0 END, (a.artnr + l.filiale) % 4
FROM artikel a CROSS JOIN lager l;

INSERT INTO artikelpreise (artnr, listennr, brutto, normalbrutto, gekoppelt)
SELECT a.artnr, p.listennr, round(a.brutto * p.aufschlag, 2), round(a.brutto * p.aufschlag, 2), 1
FROM artikel a CROSS JOIN preislisten p;

INSERT INTO preishistorie (artnr, listennr, von, brutto)
SELECT a.artnr, 1, 45200 + k.d, round(a.brutto * k.f, 2)
FROM artikel a CROSS JOIN (SELECT 0 AS d, 1.10 AS f UNION ALL SELECT 180, 1.05
                           UNION ALL SELECT 400, 1.0) k;

INSERT INTO sernr (artnr, sernr)
SELECT a.artnr, 'SN' || a.artnr || '-' || k.n FROM artikel a
CROSS JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3) k WHERE a.sernrrequired > 0;

INSERT INTO regale (artnr, filiale, lager, regalnr, haupt)
SELECT artnr, 1, 1, 100 + (artnr % 40), 1 FROM artikel;

INSERT INTO kettartikel VALUES (100001, 100006, 1), (100001, 100016, 2), (100003, 100013, 1);
INSERT INTO verbundene (artnr, typ, zielartnr)
SELECT artnr, 0, artnr + 5 FROM artikel WHERE artnr % 10 = 1 AND artnr + 5 <= 100300
UNION ALL SELECT artnr, 9, 100010 FROM artikel WHERE artnr % 10 = 1
UNION ALL SELECT artnr, 11, 100020 FROM artikel WHERE artnr % 10 = 1;

INSERT INTO internetlinks
SELECT artnr, 'Herstellerseite ' || fabrikat,
       'https://www.' || lower(fabrikat) || '.example/produkte/' || artnr FROM artikel;
INSERT INTO marketingtexte
SELECT artnr, 'Jetzt zugreifen: ' || artbez, 'Der ' || artbez || ' von ' || fabrikat
       || ' – sparsam, leise und zuverlässig.' FROM artikel WHERE artnr % 2 = 1;
INSERT INTO artikelbilder (artnr, dateiname, bezeichnung, info, data)
SELECT artnr, 'foto_' || artnr || '.png', 'Produktfoto', '', zeroblob(64)
FROM artikel WHERE artnr % 3 = 0;

INSERT INTO merklisten (merklistenr, usernr, name) VALUES (1, 1, 'Angebote Herbst');
INSERT INTO merkliste_artikel VALUES (1, 100001, 1, ''), (1, 100002, 2, 'für Kunde Meier');
