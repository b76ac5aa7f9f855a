-- Tasks the task record and the task overview show: an info in RTF with umlaut escapes, a plain
-- info over several lines, a task without any date, and two tasks of repair order 1. All belong
-- to anna (staff 17), who made them, so that her overview lists them with its start filters.

INSERT INTO aufgaben (nr, bez, prioritaet, status, kategorie, beginn, faelligkeit, info,
                      anlegernr, anlagedatum, kundnr)
SELECT 70, 'Angebot Küche erklären', 1, 1, 1, heute, heute + 2,
       '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Gr\''fc\''dfe an Frau M\''fcller\par Termin best\''e4tigen}',
       17, heute - 1, 20001
FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute)
UNION ALL
SELECT 71, 'Lieferung abstimmen', 1, 2, 2, heute - 1, heute + 1,
       'Erste Zeile' || char(10) || 'Zweite Zeile' || char(10) || 'Dritte Zeile',
       17, heute - 1, 20001
FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute)
UNION ALL
SELECT 72, 'Ohne Termin', 0, 1, 1, NULL, NULL, '', 17, heute - 1, 20001
FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute);

INSERT INTO aufgaben (nr, bez, prioritaet, status, kategorie, beginn, faelligkeit, info,
                      anlegernr, anlagedatum, repnr)
SELECT 73, 'Ersatzteil bestellen', 1, 1, 4, heute, heute + 5, '', 17, heute - 2, 1
FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute)
UNION ALL
SELECT 74, 'Kunde informieren', 0, 2, 2, NULL, NULL, '', 17, heute - 2, 1
FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute);

INSERT INTO aufgaben_personal (aufgabenr, vnr, pos)
VALUES (70, 17, 1), (71, 17, 1), (71, 23, 2), (72, 17, 1), (73, 17, 1), (74, 23, 1);
