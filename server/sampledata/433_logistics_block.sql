-- Block storage and loading lists as the warehouse screens meet them, beside the places and
-- lists of 430_logistics_receipt.sql (Block 1 holds two articles, Block 2 three).

-- automatiklp: the place belongs to an automatic store, which hands out only whole stocks.
ALTER TABLE lagerplaetze ADD COLUMN automatiklp INTEGER;
INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, lagerbereichnr,
                          wegfolge, lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez,
                          automatiklp)
VALUES (22, 'LP-BL03', 'GS-BL03', 'Block 3', 1, 3, 220, NULL, NULL, 0, 0, 'Blocklager', NULL),
       (23, 'LP-BLA1', 'GS-BLA1', 'Block Automatik', 1, 3, 230, NULL, NULL, 0, 0, 'Blocklager', 1);
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (NULL, 22, 200012, '', 5, 22),
    (NULL, 23, 200011, '', 6, 23);

-- FZ-02 carries a load: the HDMI cable comes back to Block 1 on the route, no block place holds
-- the USB stick.
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (3002, NULL, 200009, '', 2, NULL),
    (3002, NULL, 200013, '', 4, NULL);
INSERT INTO fahrzeug_ladung (fahrzeugnr, artnr, vonlp, menge) VALUES
    (2, 200009, 20, 2),
    (2, 200013, 21, 4);

-- The parcel services' logos are stored pictures, named by their number like every other.
INSERT INTO bilder (bildnr, data, breite, hoehe)
SELECT 9000 + pdid, bild, 1, 1 FROM paketdienste WHERE bild <> '';
UPDATE paketdienste SET bild = CAST(9000 + pdid AS TEXT) WHERE bild <> '';

-- Transfers without confirmation and the route's place in the vehicle list: admin holds both,
-- Jürgen neither; anna and admin may pick from a place's article list.
DELETE FROM benutzer_rechte WHERE usernr = 3 AND recht = 'SortierungUmlBlock';
INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (2, 'UmlagerungOhneBestaetigung'),
    (1, 'UmlagerungBlocklagerArtSuche'),
    (2, 'UmlagerungBlocklagerArtSuche');
