-- Purchase prices of a new order: 950007 under an agreement with graduated prices (from 10 units
-- 8.00, from 5 units 9.00, else the normal 10.50); 950008 with three suppliers and their
-- conditions; 950009 bound to a packing unit of 0; 950010 without an agreement, so that its
-- graduated prices come back empty.
INSERT INTO artikel (artnr, artbez, fabrikat, brutto, epreis, gbereich, obergruppe, untergruppe,
                     gruppe, listenek, minbestellmenge, vpe, vpepflicht, sollbes, auslauf_dat,
                     lieferant, kontonr, infozeile)
SELECT v.artnr, v.artbez, 'Einkauf', 49.90, 20, a.gbereich, a.obergruppe, a.untergruppe, a.gruppe,
       v.listenek, 0, v.vpe, v.pflicht, 0, NULL, l.name, v.kontonr, ''
FROM (SELECT 950007 AS artnr, 'Bestellartikel Staffel' AS artbez, 10.5 AS listenek, 1 AS vpe,
             0 AS pflicht, 70000 AS kontonr
      UNION ALL SELECT 950008, 'Bestellartikel Dreifach', 20.0, 1, 0, 70000
      UNION ALL SELECT 950009, 'Bestellartikel VPE 0', 4.0, 0, 1, 70000
      UNION ALL SELECT 950010, 'Bestellartikel ohne Absprache', 6.0, 1, 0, 70000) v
JOIN artikel a ON a.artnr = (SELECT min(artnr) FROM artikel WHERE artnr >= 100001)
JOIN lieferanten l ON l.kontonr = v.kontonr;

INSERT INTO artikel_lieferanten (artnr, preisangnr, kontonr, kondnr, kondbez, listenek, rabatt,
                                 skonto)
VALUES (950007, 950007, 70000, 1, 'Standardkondition', 10.5, 0, 0),
       (950008, 950008, 70000, 1, 'Standardkondition', 20.0, 4, 2),
       (950008, 9500081, 70001, 2, 'Aktionskondition', 19.0, 5, 2),
       (950008, 9500082, 70002, 3, 'Listenkondition', 22.0, 3, 0),
       (950009, 950009, 70000, 1, 'Standardkondition', 4.0, 0, 0);

-- The discounts that give 8.00 and 9.00 from 10.50.
INSERT INTO preisstaffeln VALUES (950007, 10, 23.80952381), (950007, 5, 14.28571429);
