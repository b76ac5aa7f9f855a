-- Put-away and manual relocation: the buttons' rights of the put-away screen, and the cases its
-- scans meet beside those of 300_logistics.sql (BH-1001 at goods receipt finds a place and is
-- wanted for picking, so it may go to cross docking; BH-1002 is an empty pallet; BH-1003 fits
-- only places outside the areas of vehicle FZ-01; BH-1004 stands on no place).

-- Per kind (put-away, manual relocation, replenishment, ordered relocation) the storage measure,
-- the manual place, the abort and the close button. Jürgen may neither abort a manual relocation
-- nor choose the place of a put-away himself; closing drops a relocation for him all the same.
INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, k.prefix || s.suffix
FROM (SELECT 1 AS usernr UNION ALL SELECT 2 UNION ALL SELECT 3) u,
     (SELECT 'Logi_Einlagerung_' AS prefix UNION ALL SELECT 'Logi_UmlMan_'
      UNION ALL SELECT 'Logi_Nachsch_' UNION ALL SELECT 'Logi_UmlBea_') k,
     (SELECT 'Lagerbestandsmass' AS suffix UNION ALL SELECT 'ManuellerLP'
      UNION ALL SELECT 'Abbruch' UNION ALL SELECT 'Schliessen') s
WHERE NOT (u.usernr = 3 AND k.prefix || s.suffix IN ('Logi_UmlMan_Abbruch',
                                                       'Logi_Einlagerung_ManuellerLP'));
INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (1, 'Logi_Nachsch_Ueberspringen'),
    (2, 'Logi_Nachsch_Ueberspringen'),
    (3, 'Logi_Nachsch_Ueberspringen');

-- A hand pallet truck that serves no area.
INSERT INTO lagerfahrzeuge (fahrzeugnr, barcode, bez, automatik_arbplz) VALUES
    (4, 'FZ-LEER', 'Handhubwagen ohne Bereiche', NULL);

-- On the blocked place A-02-03, so neither changes which places are free: BH-1020 is a small load
-- carrier for which no place is free (its relocation has no target), BH-1021 is held by a
-- relocation of the old device ALT-01 that was never finished.
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (1020, 'BH-1020', 38, 3),
    (1021, 'BH-1021', 38, 1);
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (1020, NULL, 200012, '', 4, 38),
    (1021, NULL, 200011, '', 2, 38);
INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, lagerbehaelternr, von_platz,
                                  artnr, menge, ziel_platz) VALUES
    (0, 0, 14, 1021, 38, 200011, 2, NULL);

-- A travel command of picking into boxes (type 4) that the tablet TABLET-07 left unfinished: the
-- put-away screen sends its user to the picking screen first.
INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, lagerbehaelternr, von_platz,
                                  artnr, menge, ziel_platz) VALUES
    (4, 0, 13, NULL, NULL, NULL, 0, NULL);
