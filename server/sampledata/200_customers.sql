-- The customer master behind the customer card: the search's customers get the rest of their
-- record, and around them contact persons, delivery addresses, consents, history lists,
-- projects, documents, price and discount lists and a small street directory. Dates are day
-- numbers (days since 1899-12-30), dated back from the day the database is made.

ALTER TABLE suchkunden ADD COLUMN anredenr INTEGER NOT NULL DEFAULT 1;
ALTER TABLE suchkunden ADD COLUMN titel TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN zusatz TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN zusatz2 TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN strassenname TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN hausnummer TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN ortsteil TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN postfach TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN telefon2 TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN fax TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN skype TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN zahlbed INTEGER NOT NULL DEFAULT 1;
ALTER TABLE suchkunden ADD COLUMN faktart INTEGER NOT NULL DEFAULT 0;
ALTER TABLE suchkunden ADD COLUMN kredit_limit REAL NOT NULL DEFAULT 0;
ALTER TABLE suchkunden ADD COLUMN rabattlistenr INTEGER;
ALTER TABLE suchkunden ADD COLUMN info TEXT NOT NULL DEFAULT '';
ALTER TABLE suchkunden ADD COLUMN rang INTEGER NOT NULL DEFAULT 0;
ALTER TABLE suchkunden ADD COLUMN anlagedatum REAL;

-- The sample street is "<street> <number>".
UPDATE suchkunden
SET strassenname = rtrim(rtrim(strasse, '0123456789')),
    hausnummer = substr(strasse, length(rtrim(strasse, '0123456789')) + 1),
    anredenr = CASE WHEN firma <> '' THEN 3 WHEN kundnr % 2 = 0 THEN 2 ELSE 1 END,
    rang = 1 + kundnr % 5,
    zahlbed = 1 + kundnr % 3,
    anlagedatum = julianday('now', 'localtime') - 2415018.5 - 400 - kundnr % 300;

CREATE TABLE anreden (nr INTEGER PRIMARY KEY, anrede TEXT NOT NULL, briefanrede TEXT NOT NULL);
INSERT INTO anreden VALUES
    (1, 'Herr', 'Sehr geehrter Herr'),
    (2, 'Frau', 'Sehr geehrte Frau'),
    (3, 'Firma', 'Sehr geehrte Damen und Herren'),
    (4, 'Familie', 'Liebe Familie');

-- The card's mandatory fields, by the names the card knows (ortsname is the town, column ort).
CREATE TABLE kunde_pflichtfelder (fieldname TEXT PRIMARY KEY);
INSERT INTO kunde_pflichtfelder VALUES ('name'), ('plz'), ('ortsname');

-- Whether the server runs the customer-programme variant.
CREATE TABLE kunde_einstellungen (kundenprogramm INTEGER NOT NULL);
INSERT INTO kunde_einstellungen VALUES (0);

CREATE TABLE rabattlisten (rabattlistenr INTEGER PRIMARY KEY, bez TEXT NOT NULL, rabatt REAL NOT NULL);
INSERT INTO rabattlisten VALUES
    (1, 'Stammkunden', 3), (2, 'Handwerker', 8), (3, 'Großkunden', 12);
UPDATE suchkunden SET rabattlistenr = 1 + kundnr % 3 WHERE kundnr % 4 = 0;

-- The price list of a customer per branch; without a row the branch's own list applies.
CREATE TABLE kunde_filialpreislisten (
    kundnr   INTEGER NOT NULL,
    filiale  INTEGER NOT NULL,
    listennr INTEGER NOT NULL,
    PRIMARY KEY (kundnr, filiale)
);
INSERT INTO kunde_filialpreislisten VALUES (20001, 1, 2), (20001, 3, 3);

-- Direct-marketing consents per customer and firm; no row: never asked.
CREATE TABLE kunde_direktmarketing (
    kundnr                   INTEGER NOT NULL,
    firmennr                 INTEGER NOT NULL,
    rechnungsversand         INTEGER NOT NULL DEFAULT 0,
    kundendatumchangetyp     INTEGER NOT NULL DEFAULT 0,
    newsletter               INTEGER NOT NULL DEFAULT 0,
    post                     INTEGER NOT NULL DEFAULT 0,
    telefon                  INTEGER NOT NULL DEFAULT 0,
    fax                      INTEGER NOT NULL DEFAULT 0,
    email                    INTEGER NOT NULL DEFAULT 0,
    sms                      INTEGER NOT NULL DEFAULT 0,
    speichern                INTEGER NOT NULL DEFAULT 0,
    geburtstag               INTEGER NOT NULL DEFAULT 0,
    kooperation              INTEGER NOT NULL DEFAULT 0,
    kundenprogramactive      INTEGER NOT NULL DEFAULT 0,
    campaignplusaktiv        INTEGER NOT NULL DEFAULT 0,
    digitalerkunde           INTEGER NOT NULL DEFAULT 0,
    signature                TEXT NOT NULL DEFAULT '',
    geburtstagstr            TEXT NOT NULL DEFAULT '',
    kundenprogramchangedatum REAL,
    agreedisagreedatum       REAL,
    waitdatum                REAL,
    PRIMARY KEY (kundnr, firmennr)
);
INSERT INTO kunde_direktmarketing (kundnr, firmennr, post, email, speichern, newsletter,
                                   agreedisagreedatum)
VALUES (20002, 1, 1, 1, 1, 2, julianday('now', 'localtime') - 2415018.5 - 30);

CREATE TABLE ansprechpartner (
    kundnr     INTEGER NOT NULL,
    ansprechnr INTEGER NOT NULL,
    anrede     INTEGER NOT NULL DEFAULT 1,
    vorname    TEXT NOT NULL,
    name       TEXT NOT NULL,
    funktion   TEXT NOT NULL DEFAULT '',
    info       TEXT NOT NULL DEFAULT '',
    telefon    TEXT NOT NULL DEFAULT '',
    mobiltel   TEXT NOT NULL DEFAULT '',
    fax        TEXT NOT NULL DEFAULT '',
    skype      TEXT NOT NULL DEFAULT '',
    email      TEXT NOT NULL DEFAULT '',
    strasse    TEXT NOT NULL DEFAULT '',
    plz        TEXT NOT NULL DEFAULT '',
    ort        TEXT NOT NULL DEFAULT '',
    zusatz     TEXT NOT NULL DEFAULT '',
    zusatz2    TEXT NOT NULL DEFAULT '',
    geburtstag REAL,
    iln        TEXT NOT NULL DEFAULT '',
    ausweisnr  TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (kundnr, ansprechnr)
);
CREATE TABLE ansprech_rollen (kundnr INTEGER NOT NULL, ansprechnr INTEGER NOT NULL,
                              rolle TEXT NOT NULL);
INSERT INTO ansprechpartner (kundnr, ansprechnr, anrede, vorname, name, funktion, telefon, email,
                             strasse, plz, ort, geburtstag)
SELECT kundnr, n, 1 + n % 2, json_extract('["Petra","Jan","Ute"]', '$[' || (n - 1) || ']'),
       name, json_extract('["Einkauf","Buchhaltung","Geschäftsführung"]', '$[' || (n - 1) || ']'),
       telefon1, 'kontakt' || n || '.' || kundnr || '@example.de', strasse, plz, ort,
       julianday('1970-01-01') - 2415018.5 + n * 3000
FROM suchkunden, (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3)
WHERE kundnr IN (20001, 20005, 20012) AND n <= 1 + kundnr % 3;
INSERT INTO ansprech_rollen SELECT kundnr, ansprechnr, funktion FROM ansprechpartner;
INSERT INTO ansprech_rollen SELECT kundnr, ansprechnr, 'Rechnungsempfänger' FROM ansprechpartner
WHERE ansprechnr = 1;

CREATE TABLE lieferadressen (
    adressenr    INTEGER PRIMARY KEY,
    kundnr       INTEGER NOT NULL,
    anrede       INTEGER NOT NULL DEFAULT 0,
    titel        TEXT NOT NULL DEFAULT '',
    vorname      TEXT NOT NULL DEFAULT '',
    name         TEXT NOT NULL DEFAULT '',
    strassenname TEXT NOT NULL DEFAULT '',
    hausnummer   TEXT NOT NULL DEFAULT '',
    plz          TEXT NOT NULL DEFAULT '',
    ort          TEXT NOT NULL DEFAULT '',
    ortsteil     TEXT NOT NULL DEFAULT '',
    telefon      TEXT NOT NULL DEFAULT '',
    telefon2     TEXT NOT NULL DEFAULT '',
    email        TEXT NOT NULL DEFAULT '',
    mobiltel     TEXT NOT NULL DEFAULT '',
    zusatz       TEXT NOT NULL DEFAULT '',
    zusatz2      TEXT NOT NULL DEFAULT ''
);
CREATE INDEX lieferadressen_kunde ON lieferadressen (kundnr);
INSERT INTO lieferadressen (kundnr, anrede, vorname, name, strassenname, hausnummer, plz, ort,
                            telefon)
VALUES (20001, 2, 'Clara', 'Müller', 'Ferienweg', '3', '23570', 'Lübeck', '04502 12345'),
       (20001, 1, 'Ben', 'Müller', 'Werkstraße', '17a', '22041', 'Hamburg', '040 7654321');

-- History lists. Customer 20001 has 150 contacts, more than one page of 100.
CREATE TABLE kontakte (
    anrufnr           INTEGER PRIMARY KEY,
    kundnr            INTEGER NOT NULL,
    bezeichnung       TEXT NOT NULL,
    kontaktgrund      TEXT NOT NULL DEFAULT '',
    datzeit           REAL NOT NULL,
    anrufer           TEXT NOT NULL DEFAULT '',
    angerufener       TEXT NOT NULL DEFAULT '',
    naechster_kontakt REAL,
    prioritat_text    TEXT NOT NULL DEFAULT 'normal',
    typ_text          TEXT NOT NULL DEFAULT 'Telefon',
    zusatzinfo        TEXT NOT NULL DEFAULT ''
);
CREATE INDEX kontakte_kunde ON kontakte (kundnr, datzeit);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
INSERT INTO kontakte (kundnr, bezeichnung, kontaktgrund, datzeit, anrufer, angerufener,
                      typ_text)
SELECT 20001, 'Kontakt ' || i,
       json_extract('["Beratung","Reklamation","Lieferung","Angebot"]', '$[' || (i % 4) || ']'),
       julianday('now', 'localtime') - 2415018.5 - i * 2.5, 'Anna Berger', 'Clara Müller',
       json_extract('["Telefon","E-Mail","Besuch"]', '$[' || (i % 3) || ']')
FROM n;
INSERT INTO kontakte (kundnr, bezeichnung, kontaktgrund, datzeit, anrufer, angerufener)
VALUES (20002, 'Rückruf wegen Angebot', 'Angebot', julianday('now', 'localtime') - 2415018.5 - 3,
        'Anna Berger', 'Emma Schmidt');

-- The customers' appointments are the appointment store's (405_appointments.sql).

CREATE TABLE rufjournal (
    originalanrufid   INTEGER PRIMARY KEY,
    kundnr            INTEGER NOT NULL,
    name              TEXT NOT NULL,
    startzeit         REAL NOT NULL,
    endezeit          REAL NOT NULL,
    anrufernummer     TEXT NOT NULL,
    anrufername       TEXT NOT NULL,
    angerufenernummer TEXT NOT NULL,
    angerufenername   TEXT NOT NULL,
    annehmernummer    TEXT NOT NULL,
    annehmername      TEXT NOT NULL,
    info              TEXT NOT NULL DEFAULT ''
);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
INSERT INTO rufjournal (kundnr, name, startzeit, endezeit, anrufernummer, anrufername,
                        angerufenernummer, angerufenername, annehmernummer, annehmername)
SELECT 20001, 'Anruf ' || i, julianday('now', 'localtime') - 2415018.5 - i * 6.3,
       julianday('now', 'localtime') - 2415018.5 - i * 6.3 + 0.004, '040 1234567', 'Clara Müller',
       '040 999000', 'Velkora Zentrale', '040 999012', 'Anna Berger'
FROM n;

CREATE TABLE werbung (
    werbungnr     INTEGER PRIMARY KEY,
    kundnr        INTEGER NOT NULL,
    bez           TEXT NOT NULL,
    von           REAL NOT NULL,
    bismituhrzeit REAL NOT NULL,
    anl_dat       REAL NOT NULL,
    werbungart    TEXT NOT NULL,
    medium        TEXT NOT NULL,
    filiale       INTEGER NOT NULL
);
INSERT INTO werbung (kundnr, bez, von, bismituhrzeit, anl_dat, werbungart, medium, filiale)
SELECT 20001, b, julianday('now', 'localtime') - 2415018.5 - d,
       julianday('now', 'localtime') - 2415018.5 - d + 14.75,
       julianday('now', 'localtime') - 2415018.5 - d - 10, a, m, 1
FROM (SELECT 'Frühjahrsaktion' AS b, 200 AS d, 'Mailing' AS a, 'Brief' AS m
      UNION ALL SELECT 'Küchenwochen', 90, 'Newsletter', 'E-Mail'
      UNION ALL SELECT 'Jubiläum', 10, 'Mailing', 'Postkarte');

-- Documents and photos filed with a customer (file categories of the article class).
CREATE TABLE kunde_dokumente (
    nr          INTEGER PRIMARY KEY,
    kundnr      INTEGER NOT NULL,
    katnr       INTEGER,
    dateiname   TEXT NOT NULL,
    bezeichnung TEXT NOT NULL,
    info        TEXT NOT NULL DEFAULT '',
    data        TEXT NOT NULL, -- Base64
    erstellt    REAL NOT NULL
);
INSERT INTO kunde_dokumente (kundnr, katnr, dateiname, bezeichnung, data, erstellt)
VALUES (20001, NULL, 'Einwilligung.txt', 'Einwilligung Datenspeicherung', 'RWlud2lsbGlndW5nIHp1ciBEYXRlbnNwZWljaGVydW5nDQp1bnRlcnNjaHJpZWJlbiBhbSBUcmVzZW4uDQo=',
        julianday('now', 'localtime') - 2415018.5 - 60);

CREATE TABLE kunde_werkstatt (
    auftragnr   INTEGER PRIMARY KEY,
    kundnr      INTEGER NOT NULL,
    datum       REAL NOT NULL,
    geraet      TEXT NOT NULL,
    fehler      TEXT NOT NULL,
    status      TEXT NOT NULL
);
INSERT INTO kunde_werkstatt (kundnr, datum, geraet, fehler, status) VALUES
    (20001, julianday('now', 'localtime') - 2415018.5 - 120, 'Fernseher 55 Zoll', 'Kein Bild', 'abgeschlossen'),
    (20001, julianday('now', 'localtime') - 2415018.5 - 5, 'Waschmaschine', 'Pumpt nicht ab', 'in Reparatur');

-- A small street directory for the address check: house numbers from/to per street.
CREATE TABLE strassenverzeichnis (
    land     TEXT NOT NULL,
    plz      TEXT NOT NULL,
    ort      TEXT NOT NULL,
    ortsteil TEXT NOT NULL,
    strasse  TEXT NOT NULL,
    von      INTEGER NOT NULL,
    bis      INTEGER NOT NULL
);
INSERT INTO strassenverzeichnis VALUES
    ('D', '20095', 'Hamburg', 'Altstadt', 'Mönckebergstraße', 1, 31),
    ('D', '20095', 'Hamburg', 'Altstadt', 'Spitalerstraße', 1, 30),
    ('D', '22041', 'Hamburg', 'Wandsbek', 'Hauptstraße', 1, 120),
    ('D', '22041', 'Hamburg', 'Wandsbek', 'Schulstraße', 1, 60),
    ('D', '23552', 'Lübeck', 'Innenstadt', 'Breite Straße', 1, 100),
    ('D', '23552', 'Lübeck', 'Innenstadt', 'Bahnhofstraße', 1, 40),
    ('D', '24103', 'Kiel', 'Altstadt', 'Holstenstraße', 1, 108),
    ('D', '24103', 'Kiel', 'Altstadt', 'Gartenweg', 1, 25);
