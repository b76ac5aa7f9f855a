-- Project 10's attachments: a picture under "jpeg" (no photo to the list), a photo under an
-- upper-case "JPG", a PDF and a Word file. A photo's bytes are in bilder, another file's in dateien,
-- both under the attachment's number.
INSERT INTO bilder (bildnr, data, breite, hoehe) SELECT 7302, data, breite, hoehe FROM bilder
WHERE bildnr = 4;
INSERT INTO dateien (dateinr, dateiname, data) VALUES
    (7303, 'c.pdf', 'JVBERi0xLjQKMSAwIG9iajw8L1R5cGUvQ2F0YWxvZy9QYWdlcyAyIDAgUj4+ZW5kb2JqCjIgMCBvYmo8PC9UeXBlL1BhZ2VzL0tpZHNbMyAwIFJdL0NvdW50IDE+PmVuZG9iagozIDAgb2JqPDwvVHlwZS9QYWdlL1BhcmVudCAyIDAgUi9NZWRpYUJveFswIDAgMjAwIDIwMF0+PmVuZG9iagp0cmFpbGVyPDwvUm9vdCAxIDAgUj4+CiUlRU9GCg=='),
    (7304, 'd.docx', 'UEsDBAoAAAAAAA==');
INSERT INTO eingebundene_dokumente (nr, art, recordnr, dateiname, bezeichnung, extension,
                                    anlagedatum)
VALUES (7301, 'projekt', 10, 'b.jpeg', 'Skizze', 'jpeg', 45600),
       (7302, 'projekt', 10, 'a.JPG', 'Aufmaß Küche', 'JPG', 45600),
       (7303, 'projekt', 10, 'c.pdf', 'Angebot', 'pdf', 45600),
       (7304, 'projekt', 10, 'd.docx', 'Notizen', 'docx', 45600);

-- Projects as the search shows them: 448 without begin and end, 446 with an end only.
UPDATE projekte SET startdatum = NULL, endedatum = NULL WHERE nr = 448;
UPDATE projekte SET startdatum = NULL WHERE nr = 446;

-- Documents linked to project 10, made by anna (staff 17) in March 2019 for customer 20333: an
-- invoice paid and one unpaid, and an order, a quote, a delivery note and a reservation in the
-- states 0 to 3. Their numbers lie clear of the other samples'.
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt, vatlist)
SELECT 900800 + i, art, kurz || '2019-9080' || i, tag, tag, 1, 1, 1, 17, 20333, 1, summe,
       round(summe / 1.19, 2), round(summe / 1.19 * 0.3, 2), round(summe / 1.19 * 0.7, 2),
       bezahlt, CASE WHEN bezahlt = 1 THEN summe ELSE 0 END, erledigt, '[]'
FROM (SELECT 1 AS i, 1 AS art, 'R' AS kurz, 43525.4 AS tag, 119.0 AS summe, 1 AS bezahlt,
             1 AS erledigt
      UNION ALL SELECT 2, 1, 'R', 43526.4, 238.0, 0, 0
      UNION ALL SELECT 3, 2, 'U', 43527.4, 357.0, 0, 0
      UNION ALL SELECT 4, 3, 'A', 43528.4, 476.0, 0, 1
      UNION ALL SELECT 5, 4, 'L', 43529.4, 595.0, 0, 2
      UNION ALL SELECT 6, 5, 'S', 43530.4, 714.0, 0, 3);
INSERT INTO projekt_belege (nr, rechnr)
VALUES (10, 900801), (10, 900802), (10, 900803), (10, 900804), (10, 900805), (10, 900806);

-- A second customer linked to project 10, with a title and a second company line.
INSERT INTO projekt_kunden (nr, kundnr) VALUES (10, 20024);

-- Project 10's appointments: one with staff and a site visit in March 2019 without.
INSERT INTO termine (nr, beginn, ende, bezeichnung, kategorie, anlegernr, anlagedatum)
VALUES (97301, 43529.375, 43529.5, 'Aufmaß ohne Personal', 1, 1, 43520);
INSERT OR IGNORE INTO projekt_termine (nr, terminnr)
SELECT 10, min(t.nr) FROM termine t WHERE EXISTS (SELECT 1 FROM termin_personal tp
                                                  WHERE tp.terminnr = t.nr)
UNION ALL
SELECT 10, 97301;

-- A task of the open invoice 900001, for the document's task list.
INSERT INTO aufgaben (nr, bez, prioritaet, status, kategorie, beginn, faelligkeit, info,
                      anlegernr, anlagedatum, rechnr)
VALUES (75, 'Zahlung nachfassen', 1, 1, 1, NULL, NULL, '', 5, 45600, 900001);
INSERT INTO aufgaben_personal (aufgabenr, vnr, pos) VALUES (75, 5, 1);
