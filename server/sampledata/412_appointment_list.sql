-- The appointment list of anna (staff 17) on one day 400 days after the database was made, after
-- every generated appointment, so that the list from that day on holds only these six cards:
--   960001 08:00 without customer ("Teambesprechung Lager"), no state;
--   960002 09:00 customer 20005 and project 9601 of customer 20002, state 1, a note behind a
--          "vx://" link;
--   960003 10:00 customer 20006 with document 960101: three positions of which the second and
--          third are delivered (lieferart 2), 30, 45 and 15 minutes worked on it, state 2, RTF;
--   960004 11:00 customer 20007 with document 960102, whose positions are all picked up, state 3;
--   960005 13:00 customer 20443 with workshop order 443 (a running and an ended booking), staff
--          17 and 18;
--   960006 15:00 customer 20444 with workshop order 444, 25 hours 10 minutes booked.
CREATE TEMP TABLE listtag AS
SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) + 400 AS d;

INSERT INTO projekte (nr, bez, kundnr, startdatum, info, anlegernr, anlagedatum)
SELECT 9601, 'Umbau Außenlager', 20002, d - 10, '', 17, d - 10 FROM listtag;

INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, anlegernr,
                     anlagedatum)
SELECT 960001, d + 8 / 24.0, d + 9 / 24.0, 'Teambesprechung Lager', '', 5, NULL, 1, d - 30
FROM listtag UNION ALL
SELECT 960002, d + 9 / 24.0, d + 10 / 24.0, 'Aufmaß Außenlager',
       'vx://termin/960001' || char(13, 10) || 'Schlüssel beim Nachbarn' || char(13, 10)
           || 'abholen', 1, 1, 1, d - 30
FROM listtag UNION ALL
SELECT 960003, d + 10 / 24.0, d + 10.5 / 24.0, 'Lieferung Waschmaschine',
       '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Bitte vorher\par anrufen\par}', 2, 2, 1,
       d - 30
FROM listtag UNION ALL
SELECT 960004, d + 11 / 24.0, d + 12 / 24.0, 'Abholung Kühlschrank', '', 2, 3, 1, d - 30
FROM listtag UNION ALL
SELECT 960005, d + 13 / 24.0, d + 14 / 24.0, 'Reparatur vor Ort', '', 4, 1, 1, d - 30
FROM listtag UNION ALL
SELECT 960006, d + 15 / 24.0, d + 16 / 24.0, 'Reparatur Abnahme', '', 4, 2, 1, d - 30
FROM listtag;

INSERT INTO termin_personal VALUES (960001, 17), (960002, 17), (960003, 17), (960004, 17),
    (960005, 17), (960005, 18), (960006, 17);
INSERT INTO termin_kunden VALUES (960002, 20005), (960003, 20006), (960004, 20007),
    (960005, 20443), (960006, 20444);
INSERT INTO projekt_termine VALUES (9601, 960002);
INSERT INTO termin_werkstatt VALUES (960005, 443), (960006, 444);
INSERT INTO termin_belege VALUES (960003, 960101), (960004, 960102);

INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    summe, netto, rohertrag, ek)
SELECT 960101, 2, 'A-960101', d - 5, d - 5, 1, 1, 1, 17, 20006, 1190, 1000, 300, 700
FROM listtag UNION ALL
SELECT 960102, 2, 'A-960102', d - 5, d - 5, 1, 1, 1, 17, 20007, 595, 500, 150, 350
FROM listtag;

-- Three articles of a make (the first three of the catalogue with one).
CREATE TEMP TABLE listartikel AS
SELECT artnr, row_number() OVER (ORDER BY artnr) AS k FROM artikel WHERE fabrikat <> ''
ORDER BY artnr LIMIT 3;
INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, menge, preis, brutto, netto, lieferart)
SELECT 960101, k, k, artnr, 1, 100, 119, 100, CASE WHEN k = 1 THEN 1 ELSE 2 END
FROM listartikel UNION ALL
SELECT 960102, k, k, artnr, 1, 100, 119, 100, 1 FROM listartikel WHERE k <= 2;

INSERT INTO beleg_arbeitszeiten (rechnr, usernr, von, bis, art)
SELECT 960101, 1, d - 3 + 8 / 24.0, d - 3 + 8 / 24.0 + 30 / 1440.0, 'Pause' FROM listtag UNION ALL
SELECT 960101, 1, d - 3 + 9 / 24.0, d - 3 + 9 / 24.0 + 45 / 1440.0, 'Pause' FROM listtag UNION ALL
SELECT 960101, 3, d - 2 + 9 / 24.0, d - 2 + 9 / 24.0 + 15 / 1440.0, 'Fertig' FROM listtag;

-- Order 443: staff 33 works on it since half an hour before the database was made, staff 34
-- worked an hour on it; order 444: staff 35 worked 25 hours 10 minutes on it.
INSERT INTO werkstatt_zeiten (repnr, vnr, taetigkeitnr, modus, beginn, ende, info)
SELECT 443, 33, 1, 0, julianday('now', 'localtime') - 2415018.5 - 0.5 / 24, NULL, '' UNION ALL
SELECT 443, 34, 2, 0, julianday('now', 'localtime') - 2415018.5 - 3 / 24.0,
       julianday('now', 'localtime') - 2415018.5 - 2 / 24.0, '' UNION ALL
SELECT 444, 35, 1, 1, julianday('now', 'localtime') - 2415018.5 - 3,
       julianday('now', 'localtime') - 2415018.5 - 3 + (25 * 60 + 10) / 1440.0, '';
DROP TABLE listartikel;
DROP TABLE listtag;
