-- The appointment detail's cases, 400 days after the day the database is made on (beyond the
-- generated year and the calendar's cases). Numbers from 900101.
--
-- 900101 "Montage komplett": staff 101 and 448 (who has no street), customers 20447 (no first
-- name) and 20002, suppliers 70000 and 70001, the two oldest documents, workshop order 5, an RTF
-- note, 08:00 to 08:00 the next day, a reminder of 3 days, priority 2; category 8, on which
-- Jürgen/Lager may change and move other people's appointments (atribut 6) but not delete
-- them.
-- 900102 "Inventur vorbereiten": a note of two plain lines, 00:00 to 23:59, a reminder of 100
-- seconds (no choice of the list), floating for 01:30; category 9, on which Jürgen/Lager may
-- only delete (atribut 1).
-- 900103 "Kurz notiert": the minimal appointment, staff 101 only, no place, note, reminder,
-- status, documents or tasks.

INSERT INTO termin_kategorien VALUES (8, 'Montage extern', 3329330), (9, 'Inventur', 9109504);
INSERT INTO termin_rechte SELECT u.usernr, k.nr, 1, 1, 7, 7
FROM benutzer u, termin_kategorien k WHERE u.usernr IN (1, 2) AND k.nr IN (8, 9);
INSERT INTO termin_rechte VALUES (3, 8, 1, 0, 7, 6), (3, 9, 1, 0, 7, 1);

UPDATE suchkunden SET vorname = '' WHERE kundnr = 20447;
UPDATE personal SET strasse = '' WHERE vnr = 448;

CREATE TEMP TABLE detail_day AS
SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) + 400 AS d;

INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, priority, erinnerung,
                     gleittermin, gleittermindauer, ortnr, anlegernr, anlagedatum)
SELECT 900101, d + 8 / 24.0, d + 1 + 8 / 24.0, 'Montage komplett',
       '{\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}\f0 Ger\''e4t anschlie\''dfen\par Altger\''e4t mitnehmen}',
       8, 2, 2, 3.0, 0, NULL, 12, 1, d - 10
FROM detail_day;
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, priority, erinnerung,
                     gleittermin, gleittermindauer, ortnr, anlegernr, anlagedatum)
SELECT 900102, d + 2, d + 2 + 1439 / 1440.0, 'Inventur vorbereiten',
       'Listen drucken' || char(13, 10) || 'Zähler einteilen', 9, 1, 3, 100 / 86400.0, 1,
       90 / 1440.0, NULL, 1, d - 10
FROM detail_day;
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, priority, anlegernr,
                     anlagedatum)
SELECT 900103, d + 3 + 10 / 24.0, d + 3 + 11 / 24.0, 'Kurz notiert', '', 1, NULL, 0, 1, d - 10
FROM detail_day;

INSERT INTO termin_personal VALUES (900101, 101), (900101, 448), (900102, 101), (900103, 101);
INSERT INTO termin_kunden VALUES (900101, 20447), (900101, 20002);
INSERT INTO termin_lieferanten VALUES (900101, 70000), (900101, 70001);
INSERT INTO termin_belege SELECT 900101, rechnr FROM (SELECT rechnr FROM belege ORDER BY rechnr
                                                      LIMIT 2);
INSERT INTO termin_werkstatt VALUES (900101, 5);

DROP TABLE detail_day;
