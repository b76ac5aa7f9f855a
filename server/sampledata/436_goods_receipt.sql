-- Goods receipt at the store (after the receipt tables of 430_logistics_receipt.sql): saved
-- receipts of branch 1, the delivery notes and open orders a new receipt is entered against, and
-- the rights of the screen's two buttons. Branch 3 has no saved receipt; the device "WE-03"
-- works there.

-- Articles: 200401 packed by 6, 200402 with a packing content of 0, 200403 without open orders,
-- 200404 with one open order of 70000, 200405 with two of 70000 and one of 70002.
UPDATE artikel SET sernrrequired = 0 WHERE artnr BETWEEN 200401 AND 200406;
UPDATE artikel SET vpe = 6 WHERE artnr = 200401;
UPDATE artikel SET vpe = 0 WHERE artnr = 200402;

INSERT INTO einkaufbelege (nr, art, filiale, lager, kontonr, vnr, anl_dat, lsnr, bemerkung) VALUES
    (9201, 1, 1, 1, 70001, 17, 46320, 'B-9201', ''),
    (9202, 1, 1, 1, 70001, 17, 46321, 'B-9202', ''),
    (9203, 1, 1, 1, 70000, 17, 46322, 'B-9203', ''),
    (9204, 1, 1, 1, 70001, 17, 46323, 'B-9204', ''),
    (9205, 1, 1, 1, 70000, 17, 46324, 'B-9205', ''),
    (9206, 1, 1, 1, 70000, 17, 46325, 'B-9206', ''),
    (9207, 1, 1, 1, 70002, 17, 46326, 'B-9207', '');
INSERT INTO einkaufpositionen (nr, belegnr, pos, artnr, menge, eckpreis, rpreis, npreis) VALUES
    (92011, 9201, 1, 200406, 6, 100, 100, 100),
    (92021, 9202, 1, 200406, 4, 100, 100, 100),
    (92031, 9203, 1, 200401, 12, 20, 20, 20),
    (92041, 9204, 1, 200406, 5, 100, 100, 100),
    (92051, 9205, 1, 200404, 3, 50, 50, 50),
    (92052, 9205, 2, 200405, 2, 50, 50, 50),
    (92061, 9206, 1, 200405, 4, 50, 50, 50),
    (92071, 9207, 1, 200405, 1, 50, 50, 50);

-- Electronic notes of branch 1: W-601 of receipt 601; W-7102 known once, with the order 9204
-- behind it and an announced IMEI; W-7103 known twice; W-7105 of another supplier (70002).
INSERT INTO edi_lieferscheine (ilrechnr, lfsnr, lsdatum, kontonr, filiale) VALUES
    (7101, 'W-601', 46330, 70001, 1),
    (7102, 'W-7102', 46331, 70001, 1),
    (7103, 'W-7103', 46332, 70001, 1),
    (7104, 'W-7103', 46333, 70001, 1),
    (7105, 'W-7105', 46334, 70002, 1);
INSERT INTO edi_lieferscheinpos (ilrechnr, pos, artnr, menge, rechnr) VALUES
    (7101, 1, 200406, 10, 9201),
    (7101, 2, 200100, 2, NULL),
    (7102, 1, 200406, 5, 9204),
    (7102, 2, 200100, 1, NULL),
    (7103, 1, 200404, 1, NULL),
    (7104, 1, 200404, 2, NULL),
    (7105, 1, 200405, 1, NULL);
INSERT INTO edi_imei (ilrechnr, artnr, sernr) VALUES
    (7101, 200100, '356938035643817'),
    (7101, 200100, '356938035643825'),
    (7102, 200100, '356938035643833');

-- A pallet that has left the goods receipt for a shelf: its position may not change any more.
INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, lagerbereichnr,
                          wegfolge, lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez)
VALUES (90, 'LP-R90', 'GS-R90', 'Regal 90', 0, 3, 990, NULL, NULL, 0, 0, 'Regal');
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (2101, 'BH-2101', 90, NULL);

-- Receipt 601 (EDI note W-601, orders 9201 and 9202): article 200406 on two positions against
-- the two order lines (6 and 4 ordered, 7 and 2 received), and the IMEI phone with its two
-- serial numbers. Receipt 602 (typed note HAND-602, order 9203): 200401 packed by 6 against its
-- line, 200402 with packing content 0, and 200404 on the pallet that has left.
INSERT INTO wareneingaenge (wenr, kontonr, lfsnr, lsdatum, filiale, lager, usernr, anlage,
                            aenderung, lastusednr) VALUES
    (601, 70001, 'W-601', 46330, 1, 1, 1, 46330, 46330, 3),
    (602, 70000, 'HAND-602', 46331, 1, 1, 1, 46331, 46331, 3);
INSERT INTO we_lieferscheine (wenr, ilrechnr) VALUES (601, 7101);
INSERT INTO we_bestellungen (wenr, rechnr) VALUES (601, 9201), (601, 9202), (602, 9203);
INSERT INTO we_positionen (wenr, nr, artnr, menge, einkaufrechnr, einkaufnr, lagerbehaelternr)
VALUES
    (601, 1, 200406, 7, 9201, 92011, NULL),
    (601, 2, 200406, 2, 9202, 92021, NULL),
    (601, 3, 200100, 2, NULL, NULL, NULL),
    (602, 1, 200401, 1, 9203, 92031, NULL),
    (602, 2, 200402, 2, NULL, NULL, NULL),
    (602, 3, 200404, 1, NULL, NULL, 2101);
INSERT INTO we_sernr (wenr, nr, sernr, lsnr) VALUES
    (601, 3, '356938035643817', 'W-601'),
    (601, 3, '356938035643825', 'W-601');

-- The device of branch 3, which has no saved receipt.
INSERT INTO arbeitsplaetze (arbplz, bez, computername, filiale, lager, filauswahl, ausl_dat,
                            devicemodel, deviceos, deviceosversion) VALUES
    (40, 'Wareneingang Kiel', 'WE-03', 3, 1, 0, NULL, 'TC52', 'Android', '13');

-- The two buttons that start a new receipt each need a named right.
INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (1, 'WarenEingangNeuScan'), (1, 'WarenEingangNeuAusIC'),
    (2, 'WarenEingangNeuScan'), (2, 'WarenEingangNeuAusIC'),
    (3, 'WarenEingangNeuScan'), (3, 'WarenEingangNeuAusIC');

-- "aushilfe" / "aushilfe1" may log on at a workplace but holds no goods-receipt right: the
-- server refuses it every goods-receipt method.
INSERT INTO benutzer (usernr, username, pwhash, auslist_dat, vnr, anmelden, admin, tokenhash)
VALUES (6, 'aushilfe', 'pbkdf2-sha256$1000$5e1c0a7d3b9f42e8a6d4c2b0f1e3d5a7$81a5f297ec15eeb1e633f066270a6a7d004dd3b0ba6174e65a32be7e283ab114', NULL, NULL, 1, 0, NULL);
INSERT INTO benutzer_rechte (usernr, recht) VALUES (6, 'TArtikelSucheFr');
