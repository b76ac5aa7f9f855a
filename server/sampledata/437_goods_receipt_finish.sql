-- The finish of a goods receipt (after 436_goods_receipt.sql): receipt 603 of branch 1 on the
-- electronic note W-7106, which announces serials for two articles (the IMEI phones 200100 and
-- 200050) and a line of 200406 that has no position yet. Position 1 (200100) has none of its
-- three serials; position 2 (200050) has its one serial and lies on pallet BH-2102 with a
-- storage dimension, so that pallet is not empty for any other position.
INSERT INTO edi_lieferscheine (ilrechnr, lfsnr, lsdatum, kontonr, filiale) VALUES
    (7106, 'W-7106', 46335, 70001, 1);
INSERT INTO edi_lieferscheinpos (ilrechnr, pos, artnr, menge, rechnr) VALUES
    (7106, 1, 200100, 3, NULL),
    (7106, 2, 200050, 1, NULL),
    (7106, 3, 200406, 2, NULL);
INSERT INTO edi_imei (ilrechnr, artnr, sernr) VALUES
    (7106, 200100, '490154203237518'),
    (7106, 200100, '490154203237526'),
    (7106, 200100, '490154203237534'),
    (7106, 200100, 'X490154203237542'),
    (7106, 200050, '353918052251906');

INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (2102, 'BH-2102', NULL, 1);

INSERT INTO wareneingaenge (wenr, kontonr, lfsnr, lsdatum, filiale, lager, usernr, anlage,
                            aenderung, lastusednr) VALUES
    (603, 70001, 'W-7106', 46335, 1, 1, 1, 46335, 46335, 2);
INSERT INTO we_lieferscheine (wenr, ilrechnr) VALUES (603, 7106);
INSERT INTO we_positionen (wenr, nr, artnr, menge, einkaufrechnr, einkaufnr, lagerbehaelternr,
                           lagermassnr, massbarcode)
VALUES
    (603, 1, 200100, 0, NULL, NULL, NULL, NULL, NULL),
    (603, 2, 200050, 1, NULL, NULL, 2102, 1, 'LM-EURO');
INSERT INTO we_sernr (wenr, nr, sernr, lsnr) VALUES (603, 2, '353918052251906', 'W-7106');
