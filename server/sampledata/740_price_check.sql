-- The price check: articles 960001 to 960008 of the group of the first catalogue article.
-- 960001 listed, label 1, NOS in branch 1, shelves 201 (main) and 202; 960002 delisted; 960003
-- discontinued 20 days ago; 960004 discontinued in 30 days; 960005 delisted and discontinued;
-- 960006 without a label, whose first label list the server answers with 0 once; 960007 and
-- 960008 "Preischeck Doppel A/B", two hits of the text "Preischeck Doppel". Every one has the
-- EAN 40096000000 + its last two digits, stock 10 (2 reserved, 3 ordered) in store 1/1.
-- Price list 5 "Filialaktion" is marked changeable, but its access type 2 keeps it closed to the
-- price check all the same.
-- The user "kassierer" / "kasse123" may open the price check and change article data, but is
-- barred from the default price list 1: the server refuses him every default-price change.

INSERT INTO artikel (artnr, artbez, fabrikat, ean, brutto, epreis, gbereich, obergruppe,
                     untergruppe, gruppe, listenek, drucknr, auslauf_dat, lieferant, kontonr,
                     bnummer1, infozeile, vm30, uvp)
SELECT v.artnr, v.artbez, 'Prüfmarke', '40096000000' || substr(v.artnr, 5, 2), v.brutto, 20,
       a.gbereich, a.obergruppe, a.untergruppe, a.gruppe, 22, v.drucknr,
       CASE WHEN v.auslauf IS NULL THEN NULL
            ELSE CAST(julianday('now') - 2415018.5 AS INTEGER) + v.auslauf END,
       'Prüflieferant', 70000, 'PL-' || v.artnr, '', 8, 59.90
FROM (SELECT 960001 AS artnr, 'Preischeck Standard' AS artbez, 49.90 AS brutto, 1 AS drucknr,
             NULL AS auslauf
      UNION ALL SELECT 960002, 'Preischeck Ausgelistet', 39.90, 1, NULL
      UNION ALL SELECT 960003, 'Preischeck Auslauf', 29.90, 2, -20
      UNION ALL SELECT 960004, 'Preischeck Auslauf kommt', 19.90, 2, 30
      UNION ALL SELECT 960005, 'Preischeck Beides', 9.90, 1, -10
      UNION ALL SELECT 960006, 'Preischeck ohne Etikett', 59.90, NULL, NULL
      UNION ALL SELECT 960007, 'Preischeck Doppel A', 14.90, 1, NULL
      UNION ALL SELECT 960008, 'Preischeck Doppel B', 15.90, 1, NULL) v
JOIN artikel a ON a.artnr = (SELECT min(artnr) FROM artikel WHERE artnr >= 100001);

INSERT INTO artikel_ean (ean, artnr, haupt) SELECT ean, artnr, 1 FROM artikel
WHERE artnr BETWEEN 960001 AND 960008;
INSERT INTO bestand (artnr, filiale, lager, menge, reserviert, bestellt)
SELECT artnr, 1, 1, 10, 2, 3 FROM artikel WHERE artnr BETWEEN 960001 AND 960008;
INSERT INTO artikel_auslistung (artnr, auslist_dat)
SELECT artnr, CAST(julianday('now') - 2415018.5 AS INTEGER) - 30 FROM artikel
WHERE artnr IN (960002, 960005);
INSERT INTO artikel_nos (artnr, filiale, nos) VALUES (960001, 1, 1);
DELETE FROM regale WHERE artnr BETWEEN 960001 AND 960008;
INSERT INTO regale (artnr, filiale, lager, regalnr, haupt) VALUES
    (960001, 1, 1, 201, 1), (960001, 1, 1, 202, 0);
INSERT INTO etikettliste_nullantwort VALUES (960006);

INSERT INTO benutzer (usernr, username, pwhash, auslist_dat, vnr, anmelden, admin, tokenhash)
VALUES (7, 'kassierer', 'pbkdf2-sha256$1000$b1c433e6ed093a87aa23974ac9e5736d$ec89c81e148fdfae57dfc7e62bfcb68d65e1737af7e64db138e9d0d7e7b42ac4', NULL, NULL, 1, 0, NULL);
INSERT INTO benutzer_lager (usernr, filiale, lager) VALUES (7, 1, 1);
INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (7, 'TPreisCheckFr'), (7, 'ArtikelstammDetailliert'), (7, 'ArtikelstammKompakt');
INSERT INTO preisliste_sperren VALUES (7, 1);

INSERT INTO preislisten (listennr, name, aenderbar, zugrifftyp, aufschlag)
VALUES (5, 'Filialaktion', 1, 2, 0.9);
