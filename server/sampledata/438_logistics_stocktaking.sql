-- Stock-taking: two reserve places of their own in group 10, named together by the barcode
-- LP-A0Y. A-03-01 holds a pallet of one article and a pallet of two; A-03-02 holds loose stock of
-- a plain article and of an article with serial numbers. Group 10 also holds B-01-01, which lies
-- outside vehicle FZ-01's zone. A-01-03 was counted before and its list is still open; A-01-02
-- was counted and closed without a difference, so it needs no second count.
INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, lagerbereichnr,
                          wegfolge, lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez)
VALUES
    (40, 'LP-A11', 'GS-A11', 'A-03-01', 0, 1, 400, 1, NULL, 0, 0, 'Reserve'),
    (41, 'LP-A12', 'GS-A12', 'A-03-02', 0, 1, 410, 1, NULL, 0, 0, 'Reserve');
INSERT INTO inv_gruppenplaetze (scangroupnr, lagerplatznr) VALUES (10, 40), (10, 41);
INSERT INTO lagerplatz_sammelbarcode (barcode, lagerplatznr) VALUES ('LP-A0Y', 40), ('LP-A0Y', 41);
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (1040, 'BH-1040', 40, 1),
    (1041, 'BH-1041', 40, 1);
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (1040, NULL, 200001, '', 3, 40),
    (1041, NULL, 200002, '', 2, 40),
    (1041, NULL, 200003, '', 1, 40),
    (NULL, 41, 200004, '', 4, 41),
    (NULL, 41, 200050, 'SN-INV-1', 1, 41),
    (NULL, 41, 200050, 'SN-INV-2', 1, 41);
INSERT INTO inv_scanlisten (scanlistenr, scangroupnr, lagerplatznr, zaehlung, inprogress,
                            geschlossen, abweichend) VALUES
    (9001, 10, 32, 1, 1, NULL, 0),
    (9002, 10, 31, 1, 1, '46300.5', 0);
INSERT INTO inv_scanpos (scanlistenr, lagerbehaelternr, artnr, sernr, menge) VALUES
    (9001, 1012, 200003, '', 10),
    (9002, 1011, 200002, '', 24);
INSERT INTO inv_scanorte (scanlistenr, lagerbehaelternr) VALUES (9001, 1012), (9002, 1011);
