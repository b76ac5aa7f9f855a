-- Around project 10's unpaid invoice 900802: three tasks and two attachments (a photo and a
-- PDF), so the editor's task and attachment lists have rows to show.
INSERT INTO aufgaben (nr, bez, prioritaet, status, kategorie, beginn, faelligkeit, info,
                      anlegernr, anlagedatum, rechnr)
VALUES (7401, 'Lieferung abstimmen', 2, 1, 1, 45600, 45610, '', 17, 45600, 900802),
       (7402, 'Montage planen', 1, 2, 2, 45600, 45620, '', 17, 45600, 900802),
       (7403, 'Rechnung nachfassen', 3, 1, 1, 45600, 45630, '', 17, 45600, 900802);
INSERT INTO aufgaben_personal (aufgabenr, vnr, pos) VALUES (7401, 17, 1), (7402, 17, 1),
                                                           (7403, 23, 1);
INSERT INTO bilder (bildnr, data, breite, hoehe) SELECT 7411, data, breite, hoehe FROM bilder
WHERE bildnr = 4;
INSERT INTO dateien (dateinr, dateiname, data) SELECT 7412, 'Lieferschein.pdf', data FROM dateien
WHERE dateinr = 7303;
INSERT INTO eingebundene_dokumente (nr, art, recordnr, dateiname, bezeichnung, extension,
                                    anlagedatum)
VALUES (7411, 'beleg', 900802, 'Aufstellort.jpg', 'Aufstellort', 'jpg', 45600),
       (7412, 'beleg', 900802, 'Lieferschein.pdf', 'Lieferschein', 'pdf', 45600);

-- The folder the file upload offers: the sales tablet names one, the till none.
INSERT INTO arbeitsplatz_einstellungen (arbplz, mobileapppath)
VALUES (13, '/storage/emulated/0/Velkora/Belege');
