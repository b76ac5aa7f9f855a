-- The one catalogue: the product-group tree, the articles that every server class reads (search,
-- card, stock, prices, pictures, ranks, analyses), their codes, serial numbers and stock per
-- store, price lists, shelves, texts, links, watch lists and labels. This file makes the
-- appliances 100001-100300; 032 adds the electronics 200001-200450, 034 the services, 050 the
-- furniture and televisions 1-12 that the sales year is about.
-- Dates are day numbers (days since 1899-12-30).

-- Product groups in four levels: business area (0), upper group (1), sub-group (2), goods group
-- (3). An id is unique within its level; an article carries the goods group and its parents.
CREATE TABLE gruppenstamm (
    level  INTEGER NOT NULL CHECK (level BETWEEN 0 AND 3),
    id     INTEGER NOT NULL,
    parent INTEGER NOT NULL,
    name   TEXT NOT NULL,
    PRIMARY KEY (level, id)
);
CREATE INDEX gruppenstamm_parent ON gruppenstamm (level, parent);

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
    (3, 3222, 322, 'Stehleuchte'),
    -- The furniture and televisions of the sales year.
    (0, 4, 0, 'Wohnen'),
    (1, 10, 4, 'Möbel'),
    (2, 100, 10, 'Polstermöbel'),
    (3, 1000, 100, 'Sofas'),
    (3, 1001, 100, 'Sessel'),
    (2, 101, 10, 'Tische'),
    (3, 1010, 101, 'Esstische'),
    (0, 5, 0, 'Elektro'),
    (1, 20, 5, 'Unterhaltung'),
    (2, 200, 20, 'Fernseher'),
    (3, 2000, 200, 'OLED'),
    (3, 2001, 200, 'LCD'),
    -- The appliances and services: goods groups 1 to 11.
    (0, 6, 0, 'Hausgeräte'),
    (1, 61, 6, 'Weiße Ware'),
    (2, 611, 61, 'Großgeräte'),
    (3, 1, 611, 'Waschmaschinen'),
    (3, 2, 611, 'Wäschetrockner'),
    (3, 3, 611, 'Kühlschränke'),
    (3, 4, 611, 'Geschirrspüler'),
    (1, 62, 6, 'Bild und Ton'),
    (2, 621, 62, 'Geräte'),
    (3, 5, 621, 'Fernseher'),
    (3, 6, 621, 'Kopfhörer'),
    (1, 63, 6, 'Kleingeräte'),
    (2, 631, 63, 'Elektrokleingeräte'),
    (3, 7, 631, 'Staubsauger'),
    (3, 8, 631, 'Kaffeevollautomaten'),
    (3, 9, 631, 'Mikrowellen'),
    (3, 10, 631, 'Rasierer'),
    (0, 7, 0, 'Service'),
    (1, 71, 7, 'Dienstleistungen'),
    (2, 711, 71, 'Dienstleistungen'),
    (3, 11, 711, 'Dienstleistungen');

-- A goods group with its parents, as the articles carry them.
CREATE VIEW gruppenpfad AS
SELECT w.id AS gruppe, u.id AS untergruppe, o.id AS obergruppe, o.parent AS gbereich,
       w.name AS name
FROM gruppenstamm w JOIN gruppenstamm u ON u.level = 2 AND u.id = w.parent
     JOIN gruppenstamm o ON o.level = 1 AND o.id = u.parent
WHERE w.level = 3;

-- One row per article. bestand and verfbestand are the sums over the stores (kept in step with
-- the table bestand by its triggers), so the search can filter and sort by them; epreis is the
-- average purchase price (net), brutto the default gross price.
CREATE TABLE artikel (
    artnr           INTEGER PRIMARY KEY,
    artbez          TEXT NOT NULL,
    fabrikat        TEXT NOT NULL,
    farbe           TEXT,
    sortiment       TEXT NOT NULL DEFAULT '',
    ean             TEXT,
    brutto          REAL NOT NULL,
    epreis          REAL NOT NULL,
    bestand         REAL NOT NULL DEFAULT 0,
    verfbestand     REAL NOT NULL DEFAULT 0,
    rang            INTEGER NOT NULL DEFAULT 0,
    gbereich        INTEGER NOT NULL,
    obergruppe      INTEGER NOT NULL,
    untergruppe     INTEGER NOT NULL,
    gruppe          INTEGER NOT NULL,
    wertgarantie    INTEGER NOT NULL DEFAULT 0,
    sernrrequired   INTEGER NOT NULL DEFAULT 0,
    uvp             REAL,
    mwst            REAL NOT NULL DEFAULT 19,
    listenek        REAL NOT NULL,
    langtext        TEXT,
    infozeile       TEXT,
    minbestellmenge REAL NOT NULL DEFAULT 1,
    vpe             REAL NOT NULL DEFAULT 1,
    vpepflicht      REAL NOT NULL DEFAULT 0,
    mbes            REAL NOT NULL DEFAULT 0,   -- reorder level
    sollbes         REAL NOT NULL DEFAULT 0,   -- maximum stock
    drucknr         INTEGER,
    auslauf_dat     REAL,
    lieferant       TEXT,
    kontonr         INTEGER,
    bnummer1        TEXT,
    lbalter         INTEGER NOT NULL DEFAULT 0,
    vm30            REAL NOT NULL DEFAULT 0,
    epop            INTEGER NOT NULL DEFAULT 0
);

-- Every code of an article: its main EAN and the second ones some have.
CREATE TABLE artikel_ean (
    ean   TEXT PRIMARY KEY,
    artnr INTEGER NOT NULL REFERENCES artikel (artnr),
    haupt INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX artikel_ean_artnr ON artikel_ean (artnr);

CREATE TABLE artikel_nos (
    artnr   INTEGER NOT NULL,
    filiale INTEGER NOT NULL,
    nos     INTEGER NOT NULL,
    PRIMARY KEY (artnr, filiale)
);

-- Delisted articles: the day they left the range (day number). Listed articles have no row.
CREATE TABLE artikel_auslistung (
    artnr       INTEGER PRIMARY KEY,
    auslist_dat REAL NOT NULL
);

-- Articles whose next label list the server refuses once (it answers 0): the failure case of
-- saving a price check.
CREATE TABLE etikettliste_nullantwort (artnr INTEGER PRIMARY KEY);

CREATE TABLE bestand (
    artnr      INTEGER NOT NULL REFERENCES artikel (artnr),
    filiale    INTEGER NOT NULL,
    lager      INTEGER NOT NULL,
    menge      REAL NOT NULL DEFAULT 0,
    reserviert REAL NOT NULL DEFAULT 0,
    bestellt   REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (artnr, filiale, lager)
) WITHOUT ROWID;

-- The article's sums follow every change of its stock.
CREATE TRIGGER bestand_ai AFTER INSERT ON bestand BEGIN
    UPDATE artikel SET bestand = bestand + new.menge,
                       verfbestand = verfbestand + new.menge - new.reserviert
    WHERE artnr = new.artnr;
END;
CREATE TRIGGER bestand_ad AFTER DELETE ON bestand BEGIN
    UPDATE artikel SET bestand = bestand - old.menge,
                       verfbestand = verfbestand - old.menge + old.reserviert
    WHERE artnr = old.artnr;
END;
CREATE TRIGGER bestand_au AFTER UPDATE ON bestand BEGIN
    UPDATE artikel SET bestand = bestand - old.menge,
                       verfbestand = verfbestand - old.menge + old.reserviert
    WHERE artnr = old.artnr;
    UPDATE artikel SET bestand = bestand + new.menge,
                       verfbestand = verfbestand + new.menge - new.reserviert
    WHERE artnr = new.artnr;
END;

-- The stock of an article in a branch, for the analyses: its stores added up; the stock counts
-- ten days older from branch to branch.
CREATE VIEW filialbestand AS
SELECT s.filiale, s.artnr, sum(s.menge) AS bestand, sum(s.menge - s.reserviert) AS verfbestand,
       sum(s.bestellt) AS bestellt, a.lbalter + 10 * (s.filiale - 1) AS lbalter
FROM bestand s JOIN artikel a ON a.artnr = s.artnr
GROUP BY s.filiale, s.artnr;

CREATE TABLE preislisten (
    listennr   INTEGER PRIMARY KEY,
    name       TEXT NOT NULL,
    aenderbar  INTEGER NOT NULL,
    zugrifftyp INTEGER NOT NULL,
    aufschlag  REAL NOT NULL  -- factor on the default price where no price is set
);

-- Prices set for one article and list; without a row the list's factor on the default price
-- holds (artikelpreis).
CREATE TABLE artikelpreise (
    artnr        INTEGER NOT NULL,
    listennr     INTEGER NOT NULL,
    brutto       REAL NOT NULL,
    normalbrutto REAL NOT NULL,
    gekoppelt    INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (artnr, listennr)
);

-- The price of every article in every list, as the card, the search and the sales read it.
CREATE VIEW artikelpreis AS
SELECT a.artnr, l.listennr,
       COALESCE(p.brutto, round(a.brutto * l.aufschlag, 2)) AS brutto,
       COALESCE(p.normalbrutto, round(a.brutto * l.aufschlag, 2)) AS normalbrutto,
       COALESCE(p.gekoppelt, 1) AS gekoppelt
FROM artikel a CROSS JOIN preislisten l
     LEFT JOIN artikelpreise p ON p.artnr = a.artnr AND p.listennr = l.listennr;

CREATE TABLE preishistorie (
    artnr    INTEGER NOT NULL,
    listennr INTEGER NOT NULL,
    von      REAL NOT NULL,
    brutto   REAL NOT NULL
);
-- Pricing a document looks up each position's price valid on the document's date.
CREATE INDEX preishistorie_artikel ON preishistorie (artnr, listennr, von);

CREATE TABLE bestandkorrekturarten (bestandkorrekturartnr INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE bestandkorrekturen (
    nr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL, filiale INTEGER NOT NULL,
    lager INTEGER NOT NULL, korrekturart INTEGER NOT NULL, menge REAL NOT NULL, grund TEXT,
    usernr INTEGER NOT NULL
);
-- Serial numbers of the pieces in stock, which the card lists and stock-taking scans.
CREATE TABLE sernr (artnr INTEGER NOT NULL, sernr TEXT NOT NULL, PRIMARY KEY (artnr, sernr))
    WITHOUT ROWID;
CREATE INDEX sernr_sernr ON sernr (sernr);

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

-- The appliances: 300 articles over the goods groups 1 to 10, named by the group's kind.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300),
m(i, fabrikat) AS (VALUES (0, 'Bosch'), (1, 'Siemens'), (2, 'Miele'), (3, 'AEG'),
    (4, 'Samsung'), (5, 'LG'), (6, 'Philips'), (7, 'Braun'), (8, 'Sony'), (9, 'Panasonic'),
    (10, 'Grundig'), (11, 'Gorenje')),
c(i, farbe) AS (VALUES (0, 'weiß'), (1, 'schwarz'), (2, 'edelstahl'), (3, 'silber')),
k(gruppe, einzahl, sortiment) AS (VALUES
    (1, 'Waschmaschine', 'Weiße Ware'), (2, 'Wäschetrockner', 'Weiße Ware'),
    (3, 'Kühlschrank', 'Weiße Ware'), (4, 'Geschirrspüler', 'Weiße Ware'),
    (5, 'LED-Fernseher', 'Unterhaltung'), (6, 'Kopfhörer', 'Unterhaltung'),
    (7, 'Staubsauger', 'Kleingeräte'), (8, 'Kaffeevollautomat', 'Kleingeräte'),
    (9, 'Mikrowelle', 'Kleingeräte'), (10, 'Rasierer', 'Kleingeräte')),
a AS (SELECT 100000 + i AS artnr, i, 1 + (i % 10) AS gruppe,
             '4006381' || printf('%05d', i) AS ean12,
             round(((1 + (i % 10)) * 37 + i * 13) % 900 + 49.99, 2) AS brutto
      FROM n)
INSERT INTO artikel (artnr, artbez, fabrikat, farbe, sortiment, ean, brutto, epreis, rang,
                     gbereich, obergruppe, untergruppe, gruppe, wertgarantie, uvp, listenek,
                     langtext, infozeile, minbestellmenge, vpe, vpepflicht, mbes, sollbes,
                     sernrrequired, drucknr, auslauf_dat, lieferant, kontonr, bnummer1, lbalter,
                     vm30, epop)
SELECT a.artnr,
       k.einzahl || ' ' || upper(substr(m.fabrikat, 1, 2)) || ' ' || (1000 + a.i * 7),
       m.fabrikat, c.farbe, k.sortiment,
       a.ean12 || ((10 - ((substr(a.ean12,1,1) + substr(a.ean12,3,1) + substr(a.ean12,5,1)
           + substr(a.ean12,7,1) + substr(a.ean12,9,1) + substr(a.ean12,11,1)
           + 3 * (substr(a.ean12,2,1) + substr(a.ean12,4,1) + substr(a.ean12,6,1)
           + substr(a.ean12,8,1) + substr(a.ean12,10,1) + substr(a.ean12,12,1))) % 10)) % 10),
       a.brutto, round(a.brutto / 1.19 * 0.65, 2), 1 + (a.i * 37) % 300,
       p.gbereich, p.obergruppe, p.untergruppe, a.gruppe, a.brutto >= 400 AND a.i % 4 = 0,
       round(a.brutto + 30, 2), round(a.brutto / 1.19 * 0.68, 2),
       'Das Gerät ' || m.fabrikat || ' in ' || c.farbe || ' überzeugt durch solide Verarbeitung.',
       CASE WHEN a.i % 9 = 0 THEN 'Auslaufmodell' ELSE '' END,
       1, CASE WHEN a.gruppe IN (6, 10) THEN 5 ELSE 1 END,
       CASE WHEN a.gruppe IN (6, 10) THEN 1 ELSE 0 END,
       2, 10,
       CASE WHEN a.gruppe IN (1, 3, 5) THEN 2 WHEN a.gruppe = 8 THEN 1 ELSE 0 END,
       1 + (a.i % 3), CASE WHEN a.i % 9 = 0 THEN 45900 ELSE NULL END,
       CASE a.i % 3 WHEN 0 THEN 'Elektro-Großhandel Nord' WHEN 1 THEN 'Euronics Einkauf'
            ELSE 'Hausgeräte Direkt GmbH' END,
       70000 + (a.i % 3), 'B-' || (5000 + a.i), (a.i * 11) % 400, (a.i * 7) % 23,
       CASE WHEN a.gruppe = 5 THEN 1 ELSE 0 END
FROM a JOIN m ON m.i = a.i % 12 JOIN c ON c.i = a.i % 4 JOIN k ON k.gruppe = a.gruppe
     JOIN gruppenpfad p ON p.gruppe = a.gruppe;

INSERT INTO artikel_ean (ean, artnr, haupt) SELECT ean, artnr, 1 FROM artikel;

-- Every store holds some of each appliance (the triggers add it up in the article).
INSERT INTO bestand (artnr, filiale, lager, menge, reserviert, bestellt)
SELECT a.artnr, l.filiale, l.lager, (a.artnr * (l.filiale + 2) + l.lager * 5) % 17,
       CASE WHEN a.artnr % 5 = 0 THEN 1 ELSE 0 END, (a.artnr + l.filiale) % 4
FROM artikel a CROSS JOIN lager l;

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

-- anna has three lists, the last one empty; admin's list is not hers to see or change.
INSERT INTO merklisten (merklistenr, usernr, name) VALUES
    (1, 1, 'Angebote Herbst'), (2, 1, 'Küche Familie Brandt'), (3, 1, 'Leer'),
    (4, 2, 'Admin intern');
INSERT INTO merkliste_artikel VALUES (1, 100001, 1, ''), (1, 100002, 2, 'für Kunde Meier'),
    (2, 100003, 1.5, ''), (2, 100004, 1, ''), (4, 100005, 3, '');
