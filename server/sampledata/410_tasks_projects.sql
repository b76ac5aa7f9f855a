-- Tasks and projects with their links, the files attached to them, and the text snippets.
-- Dates are day numbers; tasks are dated around the day the database is made.

CREATE TABLE aufgaben_kategorien (nr INTEGER PRIMARY KEY, name TEXT NOT NULL,
                                  standard INTEGER NOT NULL DEFAULT 0);
INSERT INTO aufgaben_kategorien VALUES
    (1, 'Allgemein', 1), (2, 'Rückruf', 0), (3, 'Reklamation', 0), (4, 'Bestellung', 0);
CREATE TABLE aufgaben_status (nr INTEGER PRIMARY KEY, bez TEXT NOT NULL);
INSERT INTO aufgaben_status VALUES (1, 'neu'), (2, 'in Arbeit'), (3, 'wartet'), (4, 'abgeschlossen');

CREATE TABLE aufgaben (
    nr          INTEGER PRIMARY KEY,
    bez         TEXT NOT NULL,
    prioritaet  INTEGER NOT NULL,             -- 1 niedrig to 4 dringend
    status      INTEGER NOT NULL REFERENCES aufgaben_status (nr),
    kategorie   INTEGER NOT NULL REFERENCES aufgaben_kategorien (nr),
    erledigt    INTEGER NOT NULL DEFAULT 0,   -- 0 open, 1 done
    beginn      REAL,
    faelligkeit REAL,
    erinnerung  REAL,
    info        TEXT NOT NULL DEFAULT '',
    loesung     TEXT NOT NULL DEFAULT '',
    anlegernr   INTEGER,                      -- the principal (staff number)
    anlagedatum REAL NOT NULL,
    kundnr      INTEGER,
    rechnr      INTEGER,
    repnr       INTEGER,
    projektnr   INTEGER
);
-- The assignees in the order they were given.
CREATE TABLE aufgaben_personal (aufgabenr INTEGER NOT NULL, vnr INTEGER NOT NULL,
                                pos INTEGER NOT NULL, PRIMARY KEY (aufgabenr, vnr));
CREATE INDEX aufgaben_personal_vnr ON aufgaben_personal (vnr);

WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 60),
t AS (SELECT n, CAST(julianday('now') - 2415018.5 AS INTEGER) AS heute FROM k)
INSERT INTO aufgaben (nr, bez, prioritaet, status, kategorie, erledigt, beginn, faelligkeit,
                      info, anlegernr, anlagedatum, kundnr)
SELECT n,
       CASE n % 4 WHEN 0 THEN 'Kunden zurückrufen' WHEN 1 THEN 'Angebot nachfassen'
                  WHEN 2 THEN 'Reklamation prüfen' ELSE 'Ware nachbestellen' END || ' ' || n,
       n % 3, CASE WHEN n % 5 = 0 THEN 4 ELSE 1 + n % 3 END, 1 + n % 4,
       CASE WHEN n % 5 = 0 THEN 4 ELSE 0 END, heute - 20 + n % 10, heute - 15 + n % 40,
       'Aufgabe ' || n, 1 + (n * 3) % 40, heute - 30, CASE WHEN n % 3 = 0 THEN 20000 + n END
FROM t;
INSERT INTO aufgaben_personal SELECT nr, 1 + (nr * 7) % 40, 1 FROM aufgaben;

-- The two open tasks of customer 20001 that its record lists.
INSERT INTO aufgaben (nr, bez, prioritaet, status, kategorie, beginn, faelligkeit, anlegernr,
                      anlagedatum, kundnr)
SELECT 61, 'Angebot nachfassen', 1, 1, 1, heute, heute + 3, 17, heute - 5, 20001 FROM
    (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute)
UNION ALL
SELECT 62, 'Reklamation prüfen', 2, 2, 3, heute - 4, heute - 2, 17, heute - 5, 20001 FROM
    (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute);
INSERT INTO aufgaben_personal (aufgabenr, vnr, pos) VALUES (61, 17, 1), (62, 23, 1), (62, 17, 2);

CREATE TABLE projekte (
    nr           INTEGER PRIMARY KEY,
    bez          TEXT NOT NULL DEFAULT '',
    kundnr       INTEGER,
    startdatum   REAL,
    endedatum    REAL,
    auslistdatum REAL,
    info         TEXT NOT NULL DEFAULT '',
    extprojnr    TEXT NOT NULL DEFAULT '',
    anlegernr    INTEGER,
    anlagedatum  REAL NOT NULL
);
-- The six link lists of a project, each in the order it was given.
CREATE TABLE projekt_mitarbeiter (nr INTEGER NOT NULL, vnr INTEGER NOT NULL, PRIMARY KEY (nr, vnr));
CREATE TABLE projekt_verantwortliche (nr INTEGER NOT NULL, vnr INTEGER NOT NULL,
                                      PRIMARY KEY (nr, vnr));
CREATE TABLE projekt_aufgaben (nr INTEGER NOT NULL, aufgabenr INTEGER NOT NULL,
                               PRIMARY KEY (nr, aufgabenr));
CREATE TABLE projekt_termine (nr INTEGER NOT NULL, terminnr INTEGER NOT NULL,
                              PRIMARY KEY (nr, terminnr));
CREATE TABLE projekt_kunden (nr INTEGER NOT NULL, kundnr INTEGER NOT NULL, PRIMARY KEY (nr, kundnr));
CREATE TABLE projekt_belege (nr INTEGER NOT NULL, rechnr INTEGER NOT NULL, PRIMARY KEY (nr, rechnr));

WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 450),
t AS (SELECT n, CAST(julianday('now') - 2415018.5 AS INTEGER) AS heute FROM k)
INSERT INTO projekte (nr, bez, kundnr, startdatum, endedatum, info, anlegernr, anlagedatum)
SELECT n,
       'Projekt ' || CASE n % 4 WHEN 0 THEN 'Küchenumbau' WHEN 1 THEN 'Hotelausstattung'
                                WHEN 2 THEN 'Schulung' ELSE 'Filialumbau' END || ' ' || n,
       CASE WHEN n % 3 <> 0 THEN 20001 + (n * 7) % 450 END, heute - 200 + n % 150,
       CASE WHEN n % 2 = 0 THEN heute + n % 90 END, 'Beschreibung des Projekts ' || n,
       1 + n % 40, heute - 220 + n % 150
FROM t;
INSERT INTO projekte (nr, bez, kundnr, startdatum, info, anlegernr, anlagedatum)
VALUES (451, 'Umbau 100% barrierefrei', 20005, 45600, '', 17, 45600);
-- The two projects of customer 20001, a current and a finished one.
INSERT INTO projekte (nr, bez, kundnr, startdatum, endedatum, anlegernr, anlagedatum)
SELECT 452, 'Neue Küche', 20001, heute - 40, heute + 20, 17, heute - 40 FROM
    (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute)
UNION ALL
SELECT 453, 'Wohnzimmer', 20001, heute - 400, heute - 300, 17, heute - 400 FROM
    (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) AS heute);
INSERT INTO projekt_mitarbeiter SELECT nr, 1 + (nr * 5) % 40 FROM projekte;
INSERT INTO projekt_verantwortliche SELECT nr, 17 FROM projekte WHERE nr % 10 = 0;
INSERT INTO projekt_kunden SELECT nr, kundnr FROM projekte WHERE kundnr IS NOT NULL;
INSERT INTO projekt_termine SELECT 1 + nr % 450, nr FROM termine WHERE nr % 25 = 0;
UPDATE aufgaben SET projektnr = nr WHERE nr % 7 = 0;
INSERT INTO projekt_aufgaben SELECT projektnr, nr FROM aufgaben WHERE projektnr IS NOT NULL;

-- Pictures attached to tasks ("aufgabe") and projects ("projekt"): the picture is in the file
-- store (bilder) under the same number, which the file service serves.
-- A picture's bytes are in bilder under the same number; another file's are in data.
CREATE TABLE eingebundene_dokumente (
    nr          INTEGER PRIMARY KEY,
    art         TEXT NOT NULL,
    recordnr    INTEGER NOT NULL,
    katnr       INTEGER,
    dateiname   TEXT NOT NULL,
    bezeichnung TEXT NOT NULL DEFAULT '',
    info        TEXT NOT NULL DEFAULT '',
    extension   TEXT NOT NULL,
    data        TEXT,
    anlagedatum REAL NOT NULL
);
CREATE INDEX eingebundene_dokumente_record ON eingebundene_dokumente (art, recordnr);

-- Text snippets for e-mails and documents (the table of 210_common.sql): 450 standard ones and
-- a few special ones; the name is the short text, the category the department.
WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 450)
INSERT INTO textbausteine (nr, kurztext, abteilung, langtext)
SELECT n, 'Baustein ' || n,
       CASE n % 3 WHEN 0 THEN 'Anschreiben' WHEN 1 THEN 'Gruß' ELSE 'Hinweis' END,
       'Vielen Dank für Ihren Auftrag (' || n || ').'
FROM k;
INSERT INTO textbausteine (nr, kurztext, abteilung, langtext) VALUES
    (451, 'Skonto 2%', 'Zahlung', 'Bei Zahlung innerhalb von 10 Tagen gewähren wir 2% Skonto.'),
    (452, 'Lieferzeit', 'Hinweis', 'Die Lieferzeit beträgt etwa zwei Wochen.');
