-- Stock-taking: the two places of the barcode LP-A0X get something to count. A-02-01 holds a
-- pallet of one article and a pallet of two; A-02-02 holds loose stock of a plain article and of
-- an article with serial numbers. Group 10 also holds B-01-01, which lies outside vehicle
-- FZ-01's zone. A-01-03 was counted before and its list is still open; A-01-02 was counted and
-- closed without a difference, so it needs no second count.
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (1040, 'BH-1040', 36, 1),
    (1041, 'BH-1041', 36, 1);
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (1040, NULL, 200001, '', 3, 36),
    (1041, NULL, 200002, '', 2, 36),
    (1041, NULL, 200003, '', 1, 36),
    (NULL, 37, 200004, '', 4, 37),
    (NULL, 37, 200050, 'SN-INV-1', 1, 37),
    (NULL, 37, 200050, 'SN-INV-2', 1, 37);
INSERT INTO inv_scanlisten (scanlistenr, scangroupnr, lagerplatznr, zaehlung, inprogress,
                            geschlossen, abweichend) VALUES
    (9001, 10, 32, 1, 1, NULL, 0),
    (9002, 10, 31, 1, 1, '46300.5', 0);
INSERT INTO inv_scanpos (scanlistenr, lagerbehaelternr, artnr, sernr, menge) VALUES
    (9001, 1012, 200003, '', 10),
    (9002, 1011, 200002, '', 24);
INSERT INTO inv_scanorte (scanlistenr, lagerbehaelternr) VALUES (9001, 1012), (9002, 1011);
