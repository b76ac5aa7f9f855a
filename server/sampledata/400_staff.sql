-- Staff of the sample store (450 generated members in six departments and one by hand), the
-- right to edit them, and their pictures. The users of 020_users.sql are staff 17 (anna),
-- 23 (Jürgen) and 31 (ehemalig). Dates are day numbers (days since 1899-12-30).

CREATE TABLE personal_abteilung (nr INTEGER PRIMARY KEY, abteilung TEXT NOT NULL);
INSERT INTO personal_abteilung VALUES
    (1, 'Verkauf'), (2, 'Kundendienst'), (3, 'Lager'), (4, 'Verwaltung'), (5, 'Werkstatt'),
    (6, 'Einkauf');

CREATE TABLE personal (
    vnr            INTEGER PRIMARY KEY,
    anredenr       INTEGER NOT NULL DEFAULT 0, -- 1 Herr, 2 Frau
    branrede       TEXT NOT NULL DEFAULT '',
    titel          TEXT NOT NULL DEFAULT '',
    name           TEXT NOT NULL,
    vorname        TEXT NOT NULL DEFAULT '',
    nameskuerzel   TEXT NOT NULL DEFAULT '',
    strasse        TEXT NOT NULL DEFAULT '',
    plz            TEXT NOT NULL DEFAULT '',
    ort            TEXT NOT NULL DEFAULT '',
    land           TEXT NOT NULL DEFAULT 'DE',
    telefon1       TEXT NOT NULL DEFAULT '',
    telefon2       TEXT NOT NULL DEFAULT '',
    mobiltel       TEXT NOT NULL DEFAULT '',
    fax            TEXT NOT NULL DEFAULT '',
    email          TEXT NOT NULL DEFAULT '',
    skype          TEXT NOT NULL DEFAULT '',
    telefon1_firma TEXT NOT NULL DEFAULT '',
    telefon2_firma TEXT NOT NULL DEFAULT '',
    mobiltel_firma TEXT NOT NULL DEFAULT '',
    fax_firma      TEXT NOT NULL DEFAULT '',
    email_firma    TEXT NOT NULL DEFAULT '',
    skype_firma    TEXT NOT NULL DEFAULT '',
    funktion       TEXT NOT NULL DEFAULT '',
    abteilungnr    INTEGER REFERENCES personal_abteilung (nr),
    vertretung     TEXT NOT NULL DEFAULT '',
    umsatzbuchung  INTEGER NOT NULL DEFAULT 0,
    geburtstag     REAL,
    eintritt       REAL,
    austritt       REAL,
    filiale        INTEGER NOT NULL DEFAULT 1
);

CREATE TEMP TABLE sample_vornamen (i INTEGER PRIMARY KEY, v TEXT NOT NULL, anrede INTEGER NOT NULL);
INSERT INTO sample_vornamen VALUES
    (0, 'Anna', 2), (1, 'Jürgen', 1), (2, 'Petra', 2), (3, 'Thomas', 1), (4, 'Sabine', 2),
    (5, 'Michael', 1), (6, 'Claudia', 2), (7, 'Stefan', 1), (8, 'Monika', 2), (9, 'Andreas', 1),
    (10, 'Katrin', 2), (11, 'Frank', 1), (12, 'Ute', 2), (13, 'Markus', 1), (14, 'Heike', 2),
    (15, 'Jörg', 1), (16, 'Birgit', 2), (17, 'Ralf', 1), (18, 'Susanne', 2), (19, 'Uwe', 1);
CREATE TEMP TABLE sample_namen (i INTEGER PRIMARY KEY, nachname TEXT NOT NULL);
INSERT INTO sample_namen VALUES
    (0, 'Berger'), (1, 'Lange'), (2, 'Schröder'), (3, 'Hoffmann'), (4, 'Krüger'), (5, 'Wolf'),
    (6, 'Neumann'), (7, 'Schwarz'), (8, 'Zimmermann'), (9, 'Braun'), (10, 'Hartmann'),
    (11, 'Schmitt'), (12, 'Werner'), (13, 'Schmitz'), (14, 'Krause'), (15, 'Meier'),
    (16, 'Lehmann'), (17, 'Köhler'), (18, 'Maier'), (19, 'Herrmann'), (20, 'König'),
    (21, 'Walter'), (22, 'Mayer'), (23, 'Huber'), (24, 'Kaiser');
CREATE TEMP TABLE sample_orte (i INTEGER PRIMARY KEY, plz TEXT NOT NULL, ort TEXT NOT NULL);
INSERT INTO sample_orte VALUES
    (0, '23552', 'Lübeck'), (1, '20095', 'Hamburg'), (2, '24103', 'Kiel'), (3, '19053', 'Schwerin'),
    (4, '23966', 'Wismar'), (5, '25524', 'Itzehoe');

WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 450)
INSERT INTO personal (vnr, anredenr, branrede, name, vorname, nameskuerzel, strasse, plz, ort,
                      telefon1, mobiltel_firma, email, email_firma, funktion, abteilungnr,
                      umsatzbuchung, geburtstag, eintritt, filiale)
SELECT n, v.anrede,
       CASE v.anrede WHEN 1 THEN 'Sehr geehrter Herr ' ELSE 'Sehr geehrte Frau ' END || nm.nachname,
       nm.nachname, v.v, upper(substr(v.v, 1, 1) || substr(nm.nachname, 1, 2)) || n,
       'Hauptstraße ' || (n % 90 + 1), o.plz, o.ort, '0451 ' || (400000 + n * 37),
       '0171 ' || (5000000 + n * 13), lower(v.v) || '.' || n || '@privat.example',
       lower(v.v) || '.' || n || '@velkora.example',
       CASE (n % 6) + 1 WHEN 1 THEN 'Verkäufer' WHEN 2 THEN 'Servicetechniker'
                        WHEN 3 THEN 'Lagerist' WHEN 4 THEN 'Sachbearbeiter'
                        WHEN 5 THEN 'Techniker' ELSE 'Einkäufer' END,
       (n % 6) + 1, CASE WHEN n % 6 = 0 THEN 1 ELSE 0 END, 20000 + (n * 97) % 12000,
       40000 + (n * 31) % 5000, 1 + n % 3
FROM k
JOIN sample_vornamen v ON v.i = (n * 7) % 20
JOIN sample_namen nm ON nm.i = (n * 11) % 25
JOIN sample_orte o ON o.i = n % 6;

UPDATE personal SET anredenr = 2, vorname = 'Anna', name = 'Berger', nameskuerzel = 'AB',
                    branrede = 'Sehr geehrte Frau Berger', abteilungnr = 1, funktion = 'Verkäuferin'
WHERE vnr = 17;
UPDATE personal SET anredenr = 1, vorname = 'Jürgen', name = 'Lager', nameskuerzel = 'JL',
                    branrede = 'Sehr geehrter Herr Lager', abteilungnr = 3, funktion = 'Lagerist'
WHERE vnr = 23;
UPDATE personal SET austritt = 44196 WHERE vnr = 31;

-- One member abroad, working part-time: the only one whose job title holds a "%".
INSERT INTO personal (vnr, anredenr, branrede, name, vorname, nameskuerzel, strasse, plz, ort,
                      land, funktion, abteilungnr, eintritt, filiale)
VALUES (451, 2, 'Sehr geehrte Frau Gruber', 'Gruber', 'Leni', 'LG', 'Ringstraße 4', '5020',
        'Salzburg', 'AT', 'Teilzeit 50%', 1, 45000, 2);

-- Who may create and edit staff records.
INSERT INTO benutzer_rechte (usernr, recht) VALUES (1, 'PersonalBearbeiten'), (2, 'PersonalBearbeiten');
