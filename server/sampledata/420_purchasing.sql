-- Purchasing: the suppliers' addresses (450 German suppliers, one abroad), graduated prices of
-- the price agreements, and the purchase documents with their positions. Dates are day numbers.

ALTER TABLE lieferanten ADD COLUMN strasse TEXT NOT NULL DEFAULT '';
ALTER TABLE lieferanten ADD COLUMN plz TEXT NOT NULL DEFAULT '';
ALTER TABLE lieferanten ADD COLUMN ort TEXT NOT NULL DEFAULT '';
ALTER TABLE lieferanten ADD COLUMN land TEXT NOT NULL DEFAULT 'DE';
UPDATE lieferanten SET strasse = 'Industriestraße 5', plz = '20095', ort = 'Hamburg';
WITH RECURSIVE k(n) AS (SELECT 3 UNION ALL SELECT n + 1 FROM k WHERE n < 449)
INSERT INTO lieferanten (kontonr, name, freihausgrenze, mbeswert, mbeswertpflicht,
                         mbeswertzuschlag, strasse, plz, ort)
SELECT 70000 + n,
       CASE n % 4 WHEN 0 THEN 'Technik-Vertrieb' WHEN 1 THEN 'Haushaltswaren'
                  WHEN 2 THEN 'Möbelhandel' ELSE 'Zubehör-Großhandel' END || ' ' || o.ort || ' '
           || n,
       500 + (n % 5) * 250, (n % 4) * 100, n % 2, (n % 4) * 5, 'Gewerbepark ' || (n % 30 + 1),
       o.plz, o.ort
FROM k JOIN sample_orte o ON o.i = n % 6;
INSERT INTO lieferanten (kontonr, name, freihausgrenze, mbeswert, mbeswertpflicht,
                         mbeswertzuschlag, strasse, plz, ort, land)
VALUES (70450, 'Alpen-Import 100% Bio', 800, 0, 0, 0, 'Getreidegasse 9', '5020', 'Salzburg', 'AT');

-- Graduated prices of a price agreement: from menge_staffel units on, rabatt_staffel percent
-- off the list price instead of the agreement's rabatt.
CREATE TABLE preisstaffeln (
    preisangnr INTEGER NOT NULL, menge_staffel REAL NOT NULL, rabatt_staffel REAL NOT NULL,
    PRIMARY KEY (preisangnr, menge_staffel)
);
INSERT INTO preisstaffeln
SELECT preisangnr, 10, rabatt + 2 FROM artikel_lieferanten WHERE artnr % 2 = 0
UNION ALL
SELECT preisangnr, 50, rabatt + 5 FROM artikel_lieferanten WHERE artnr % 2 = 0
UNION ALL
SELECT preisangnr, 100, rabatt + 8 FROM artikel_lieferanten WHERE artnr % 4 = 0;

-- Purchase documents. art is the purchasing movement kind (einkaufsarten of
-- 034_article_more.sql; 28 shopping basket).
INSERT OR IGNORE INTO einkaufsarten VALUES (28, 'Warenkorb');
CREATE TABLE einkaufbelege (
    nr        INTEGER PRIMARY KEY,
    art       INTEGER NOT NULL,
    filiale   INTEGER NOT NULL,
    lager     INTEGER NOT NULL,
    kontonr   INTEGER NOT NULL REFERENCES lieferanten (kontonr),
    vnr       INTEGER,
    anl_dat   REAL NOT NULL,
    lsnr      TEXT NOT NULL DEFAULT '',
    bemerkung TEXT NOT NULL DEFAULT ''
);
CREATE INDEX einkaufbelege_anl_dat ON einkaufbelege (anl_dat);
CREATE TABLE einkaufpositionen (
    nr          INTEGER PRIMARY KEY,
    belegnr     INTEGER NOT NULL REFERENCES einkaufbelege (nr),
    pos         INTEGER NOT NULL,
    artnr       INTEGER NOT NULL,
    preisangnr  INTEGER,
    kondnr      INTEGER,
    menge       REAL NOT NULL,
    eckpreis    REAL NOT NULL,
    rpreis      REAL NOT NULL,
    npreis      REAL NOT NULL,
    kommission  TEXT NOT NULL DEFAULT '',
    bestellinfo TEXT NOT NULL DEFAULT '',
    interninfo  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX einkaufpositionen_beleg ON einkaufpositionen (belegnr, pos);

-- 450 documents over the last year, each with one or two positions of the supplier's articles.
WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 450)
INSERT INTO einkaufbelege (nr, art, filiale, lager, kontonr, vnr, anl_dat, lsnr, bemerkung)
SELECT 900000 + n,
       CASE n % 6 WHEN 0 THEN 0 WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 1 WHEN 4 THEN 10 ELSE 9 END,
       1 + n % 3, 1, 70000 + n % 3, 1 + (n * 7) % 40,
       CAST(julianday('now') - 2415018.5 AS INTEGER) - n % 365 + (n % 8) / 24.0,
       CASE WHEN n % 6 = 0 THEN 'LS-' || (50000 + n) ELSE '' END, 'Lagerauffüllung KW ' || (n % 52 + 1)
FROM k;
INSERT INTO einkaufbelege (nr, art, filiale, lager, kontonr, vnr, anl_dat, bemerkung)
VALUES (900451, 1, 1, 1, 70001, 17, CAST(julianday('now') - 2415018.5 AS INTEGER) - 3,
        'Aktion 20% Nachlass');
INSERT INTO einkaufpositionen (belegnr, pos, artnr, preisangnr, kondnr, menge, eckpreis, rpreis,
                               npreis)
SELECT b.nr, 1, al.artnr, al.preisangnr, al.kondnr, 1 + b.nr % 5, al.listenek,
       round(al.listenek * (100 - al.rabatt) / 100, 2),
       round(al.listenek * (100 - al.rabatt) / 100 * (100 - al.skonto) / 100, 2)
FROM einkaufbelege b
JOIN artikel_lieferanten al ON al.preisangnr = (SELECT min(preisangnr) FROM artikel_lieferanten x
                                                WHERE x.kontonr = b.kontonr
                                                  AND x.artnr > 100000 + b.nr % 200);
INSERT INTO einkaufpositionen (belegnr, pos, artnr, preisangnr, kondnr, menge, eckpreis, rpreis,
                               npreis)
SELECT b.nr, 2, al.artnr, al.preisangnr, al.kondnr, 2, al.listenek,
       round(al.listenek * (100 - al.rabatt) / 100, 2),
       round(al.listenek * (100 - al.rabatt) / 100 * (100 - al.skonto) / 100, 2)
FROM einkaufbelege b
JOIN artikel_lieferanten al ON al.preisangnr = (SELECT max(preisangnr) FROM artikel_lieferanten x
                                                WHERE x.kontonr = b.kontonr)
WHERE b.nr % 2 = 0;

DROP TABLE sample_vornamen;
DROP TABLE sample_namen;
DROP TABLE sample_orte;

-- Marketing campaigns with a short questionnaire each.
CREATE TABLE kampagnen (id INTEGER PRIMARY KEY, name TEXT NOT NULL, von REAL NOT NULL,
                        bis REAL NOT NULL, aktiv INTEGER NOT NULL);
INSERT INTO kampagnen VALUES (1, 'Frühjahrsaktion Küche', 45717, 45808, 1),
                             (2, 'Treuebonus', 45658, 46022, 1), (3, 'Altgeräte-Prämie', 45292, 45382, 0);
CREATE TABLE kampagnen_fragen (id INTEGER PRIMARY KEY, kampagne INTEGER NOT NULL,
                               frage TEXT NOT NULL, pos INTEGER NOT NULL);
INSERT INTO kampagnen_fragen VALUES
    (1, 1, 'Wie alt ist Ihre Küche?', 1), (2, 1, 'Planen Sie einen Umbau?', 2),
    (3, 2, 'Wie zufrieden sind Sie mit unserem Service?', 1);
CREATE TABLE kampagnen_antworten (id INTEGER PRIMARY KEY, frage INTEGER NOT NULL,
                                  antwort TEXT NOT NULL, pos INTEGER NOT NULL);
INSERT INTO kampagnen_antworten VALUES
    (1, 1, 'unter 5 Jahre', 1), (2, 1, '5 bis 15 Jahre', 2), (3, 1, 'über 15 Jahre', 3),
    (4, 2, 'ja', 1), (5, 2, 'nein', 2), (6, 3, 'sehr', 1), (7, 3, 'teils', 2), (8, 3, 'wenig', 3);
