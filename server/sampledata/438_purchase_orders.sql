-- Purchase orders: today's documents of the buyer anna (personnel number 17) in branch 1, more
-- than one page of the purchase book, and articles whose purchasing data decide their first
-- quantity in a new order (950001 proposal 5; 950002 packing unit 6 bound; 950003 nothing set;
-- 950004 discontinued; 950005 of the second supplier 70001; 950006 the article whose first order
-- the server answers with 0 once). Each has a price agreement under its own number, as the
-- article rows name it.

WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 130)
INSERT INTO einkaufbelege (nr, art, filiale, lager, kontonr, vnr, anl_dat, lsnr, bemerkung)
SELECT 910000 + n, 1, 1, 1, 70000 + n % 3, 17,
       CAST(julianday('now') - 2415018.5 AS INTEGER) + (n % 10) / 24.0, '', 'Tagesbestellung ' || n
FROM k;
INSERT INTO einkaufpositionen (belegnr, pos, artnr, preisangnr, kondnr, menge, eckpreis, rpreis,
                               npreis)
SELECT b.nr, 1, al.artnr, al.preisangnr, al.kondnr, 1 + b.nr % 4, al.listenek,
       round(al.listenek * (100 - al.rabatt) / 100, 2),
       round(al.listenek * (100 - al.rabatt) / 100 * (100 - al.skonto) / 100, 2)
FROM einkaufbelege b
JOIN artikel_lieferanten al ON al.preisangnr = (SELECT min(preisangnr) FROM artikel_lieferanten x
                                                WHERE x.kontonr = b.kontonr)
WHERE b.nr > 910000 AND b.nr <= 910130;

INSERT INTO artikel (artnr, artbez, fabrikat, brutto, epreis, gbereich, obergruppe, untergruppe,
                     gruppe, listenek, minbestellmenge, vpe, vpepflicht, sollbes, auslauf_dat,
                     lieferant, kontonr, infozeile)
SELECT v.artnr, v.artbez, 'Einkauf', 49.90, 20, a.gbereich, a.obergruppe, a.untergruppe, a.gruppe,
       v.listenek, v.minbest, v.vpe, v.pflicht, v.sollbes, v.auslauf, l.name, v.kontonr, ''
FROM (SELECT 950001 AS artnr, 'Bestellartikel Vorschlag' AS artbez, 10.0 AS listenek,
             0 AS minbest, 1 AS vpe, 0 AS pflicht, 5 AS sollbes, NULL AS auslauf, 70000 AS kontonr
      UNION ALL SELECT 950002, 'Bestellartikel Verpackung', 12.5, 0, 6, 1, 0, NULL, 70000
      UNION ALL SELECT 950003, 'Bestellartikel ohne Vorgabe', 8.0, 0, 1, 0, 0, NULL, 70000
      UNION ALL SELECT 950004, 'Bestellartikel Auslauf', 15.0, 0, 1, 0, 0,
                       CAST(julianday('now') - 2415018.5 AS INTEGER) - 30, 70000
      UNION ALL SELECT 950005, 'Bestellartikel Zweitlieferant', 30.0, 0, 1, 0, 0, NULL, 70001
      UNION ALL SELECT 950006, 'Bestellartikel Nullantwort', 5.0, 0, 1, 0, 0, NULL, 70000) v
JOIN artikel a ON a.artnr = (SELECT min(artnr) FROM artikel WHERE artnr >= 100001)
JOIN lieferanten l ON l.kontonr = v.kontonr;
INSERT INTO artikel_lieferanten (artnr, preisangnr, kontonr, kondnr, kondbez, listenek, rabatt,
                                 skonto)
SELECT artnr, artnr, kontonr, 1, 'Standardkondition', listenek, 0, 0
FROM artikel WHERE artnr BETWEEN 950001 AND 950006;

CREATE TABLE bestellen_nullantwort (artnr INTEGER PRIMARY KEY);
INSERT INTO bestellen_nullantwort VALUES (950006);
