-- The search options: the statistics instances of the rank choices with their day ranges, what
-- the option filters read beyond the article row (entry date, former price, the BV-BR figure,
-- the central warehouse's light), promotions, and the bands of the price-band chooser.

-- "Umsatz 180 Tage" has no day tile; the ranking search appends it.
ALTER TABLE statinstanzen ADD COLUMN tage INTEGER;
DELETE FROM statinstanzen;
INSERT INTO statinstanzen (statinstanceid, name, tage) VALUES
    (12, 'Umsatz 7 Tage', 7), (13, 'Umsatz 30 Tage', 30), (14, 'Umsatz 60 Tage', 60),
    (5, 'Umsatz 90 Tage', 90), (15, 'Umsatz 360 Tage', 360), (16, 'Umsatz 180 Tage', 180);

-- erfdatum is a day number, dated back from the day the database is made; altpreis the price
-- before a reduction (null: never reduced); korvaniszl 0 none, 1 green, 2 yellow, 3 red.
CREATE TABLE artikel_optionen (
    artnr      INTEGER PRIMARY KEY,
    erfdatum   REAL NOT NULL,
    altpreis   REAL,
    bvbr       REAL NOT NULL DEFAULT 0,
    korvaniszl INTEGER NOT NULL DEFAULT 0
);
INSERT INTO artikel_optionen (artnr, erfdatum, altpreis, bvbr, korvaniszl)
SELECT artnr, CAST(julianday('now') - 2415018.5 AS INTEGER) - (artnr * 37) % 720,
       CASE WHEN artnr % 4 = 0 THEN round(brutto * 1.15, 2) END, (artnr * 13) % 41 - 20,
       artnr % 4
FROM artikel;

-- Promotion periods (day numbers, bis exclusive): current, coming and past ones.
CREATE TABLE artikel_promotionen (
    artnr INTEGER NOT NULL,
    von   REAL NOT NULL,
    bis   REAL NOT NULL
);
CREATE INDEX artikel_promotionen_artnr ON artikel_promotionen (artnr);
INSERT INTO artikel_promotionen (artnr, von, bis)
SELECT artnr, CAST(julianday('now') - 2415018.5 AS INTEGER) + CASE artnr % 10
           WHEN 1 THEN -10 WHEN 2 THEN 5 ELSE -40 END,
       CAST(julianday('now') - 2415018.5 AS INTEGER) + CASE artnr % 10
           WHEN 1 THEN 10 WHEN 2 THEN 20 ELSE -20 END
FROM artikel WHERE artnr % 10 IN (1, 2, 3);

-- The price bands of the article search's chooser: von 0 and bis 0 are open ends.
CREATE TABLE artikel_preisgruppen (
    nr  INTEGER PRIMARY KEY,
    von REAL NOT NULL,
    bis REAL NOT NULL
);
INSERT INTO artikel_preisgruppen (nr, von, bis) VALUES
    (1, 0, 100), (2, 100, 250), (3, 250, 400), (4, 400, 600), (5, 600, 800), (6, 800, 1000),
    (7, 1000, 1500), (8, 1500, 2500), (9, 2500, 0);
