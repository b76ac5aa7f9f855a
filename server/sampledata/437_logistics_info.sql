-- Warehouse information: when a picking run was created (a day number, as every date here), a category symbol per place (1-11, NULL
-- for none), and a third shipping place with pallets of two receiving branches and one run
-- without a document (and so without a branch).
ALTER TABLE lagerkommissionierung ADD COLUMN erstell_dat REAL;
ALTER TABLE lagerplaetze ADD COLUMN symbol INTEGER;

UPDATE lagerkommissionierung SET erstell_dat = julianday('2026-03-02 09:15:00') - 2415018.5 WHERE lknr = 900;
UPDATE lagerplaetze SET symbol = 1 WHERE lkbez = 'Kommissionierplatz';
UPDATE lagerplaetze SET symbol = 2 WHERE lkbez = 'Blocklager';

INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, lagerbereichnr,
                          wegfolge, lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez)
VALUES (7, 'LP-VS03', 'GS-VS03', 'Versand 3', 5, 4, 970, NULL, NULL, 0, 0, 'Versand');
INSERT INTO kommbelege (belegnr, empfaenger, filiale, paketdienst) VALUES
    (8901, 'Filiale Lübeck', 2, 'DHL'),
    (8902, 'Filiale Kiel', 3, 'DHL');
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr, kommpalette)
VALUES (4002, 'KP-4002', 7, NULL, 1),
       (4003, 'KP-4003', 7, NULL, 1),
       (4004, 'KP-4004', 7, NULL, 1);
INSERT INTO lagerkommissionierung (lknr, arbplz, typ, status, palette, belegnr, uebergabeplatz,
                                   erstell_dat)
VALUES (901, 16, 5, 3, 4002, 8901, 7, julianday('2026-03-03 10:00:00') - 2415018.5),
       (902, 16, 5, 3, 4003, 8902, 7, julianday('2026-03-03 11:30:00') - 2415018.5),
       (903, 16, 1, 3, 4004, NULL, 7, julianday('2026-03-04 08:45:00') - 2415018.5);
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (4002, NULL, 200007, '', 1, 7),
    (4003, NULL, 200007, '', 1, 7),
    (4003, NULL, 200008, '', 2, 7),
    (4003, NULL, 200006, '', 1, 7),
    (4004, NULL, 200008, '', 1, 7);

-- A temporarily blocked place with loose stock.
INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, lagerbereichnr,
                          wegfolge, lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez)
VALUES (39, 'LP-A10', 'GS-A10', 'A-02-04', 0, 1, 390, 1, NULL, 0, 2, 'Reserve');
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (NULL, 39, 10, '', 2, 39);
