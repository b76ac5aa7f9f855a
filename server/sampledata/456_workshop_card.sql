-- The order card's appointments and actions (after the appointment tables of 405).
-- Order 440: one appointment with three staff members and a rich-text note; order 439: one
-- appointment with a note of two plain lines and no technician on the order; order 429: no
-- appointment and technician 12; order 443 has no document, so it may be deleted. Neither 439
-- nor 429 is anna's, so her own orders stay as they were.
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, priority,
                     anlegernr, anlagedatum)
SELECT 904401, d + 9 / 24.0, d + 11 / 24.0, 'Reparatur vor Ort',
       '{\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}\f0 Ger\''e4t pr\''fcfen\par Ersatzteil mitbringen}',
       4, 1, 2, 1, d
FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) + 200 AS d);
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, priority,
                     anlegernr, anlagedatum)
SELECT 904411, d + 14 / 24.0, d + 15 / 24.0, 'Abholung', 'Klingel defekt' || char(13, 10)
       || 'Bitte anrufen', 2, 2, 1, 1, d
FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) + 202 AS d);
INSERT INTO termin_personal (terminnr, personalnr) VALUES
    (904401, 31), (904401, 32), (904401, 33), (904411, 33);
INSERT INTO termin_werkstatt (terminnr, repnr) VALUES (904401, 440), (904411, 439);
UPDATE werkstatt SET technikernr = NULL WHERE repnr = 439;
UPDATE werkstatt SET technikernr = 12 WHERE repnr = 429;

-- The service platform's entries with the kind as text and the columns the grid shows.
-- "Einzeln" has one entry, "Vielfalt" thirty; "Sonderfall" has a PDF path, a PDF address that
-- would name another host, two addresses of other schemes and a kind the screen does not know.
DROP TABLE service_platform;
CREATE TABLE service_platform (
    nr          INTEGER PRIMARY KEY,
    fabrikat    TEXT NOT NULL COLLATE NOCASE,
    DataTyp     TEXT NOT NULL,
    Host        TEXT NOT NULL,
    Url         TEXT NOT NULL,
    Token       TEXT NOT NULL,
    Baumnr      INTEGER NOT NULL,
    Hauptknoten TEXT NOT NULL DEFAULT '',
    Bezeichnung TEXT NOT NULL DEFAULT '',
    Ranking     INTEGER NOT NULL DEFAULT 0,
    Notenr      INTEGER NOT NULL DEFAULT 0,
    Note        TEXT NOT NULL DEFAULT ''
);
INSERT INTO service_platform (nr, fabrikat, DataTyp, Host, Url, Token, Baumnr, Hauptknoten,
                              Bezeichnung, Ranking, Notenr, Note) VALUES
    (1, 'Bosch', 'DATA', 'service.korvanis.example', '', 'T', 10, 'Fehlercodes', 'E18 Pumpe', 1, 3, 'gut'),
    (2, 'Bosch', 'INFOTIP', 'service.korvanis.example', '', 'T', 11, 'Tipps', 'Flusensieb', 2, 4, 'sehr gut'),
    (3, 'Samsung', 'DATA', 'service.korvanis.example', '', 'kv-samsung-01', 20, 'Fehlercodes', 'UE Unwucht', 1, 2, 'gut'),
    (4, 'Miele', 'DATA', 'service.korvanis.example', '', 'kv-miele-01', 30, 'Fehlercodes', 'F11 Abpumpen', 1, 1, 'gut'),
    (5, 'Einzeln', 'DATA', 'service.korvanis.example', '', 'T', 10, 'Fehlercodes', 'Nur ein Eintrag', 1, 1, 'gut'),
    (6, 'Sonderfall', 'PDF', 'service.korvanis.example', '/docs/plan.pdf', 'T', 40, 'Pläne', 'Schaltplan', 1, 1, 'gut'),
    (7, 'Sonderfall', 'PDF', 'service.korvanis.example', '@other.example/x', 'T', 41, 'Pläne', 'Fremder Host', 2, 1, 'gut'),
    (8, 'Sonderfall', 'URL', 'service.korvanis.example', 'javascript:alert(1)', 'T', 42, 'Links', 'Skript', 3, 1, 'gut'),
    (9, 'Sonderfall', 'URL', 'service.korvanis.example', 'file:///etc/passwd', 'T', 43, 'Links', 'Datei', 4, 1, 'gut'),
    (10, 'Sonderfall', 'VIDEO', 'service.korvanis.example', '/v/1', 'T', 44, 'Medien', 'Video', 5, 1, 'gut'),
    (11, 'Sonderfall', 'URL', 'service.korvanis.example', 'https://hersteller.example/info', 'T', 45, 'Links', 'Hersteller', 6, 1, 'gut');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
INSERT INTO service_platform (nr, fabrikat, DataTyp, Host, Url, Token, Baumnr, Hauptknoten,
                              Bezeichnung, Ranking, Notenr, Note)
SELECT 100 + i, 'Vielfalt', 'DATA', 'service.korvanis.example', '', 'T', 500 + i, 'Merkmal ' || i,
       'Eintrag ' || i, i, i, 'gut'
FROM n;
