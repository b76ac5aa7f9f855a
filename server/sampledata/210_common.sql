-- What the common server class reads besides the session: options and rights per user, form
-- rights, settings, lists of the filters, shelf labels, virtual shelves, beacon areas, e-mail
-- accounts and internal messages, and the journals of the sales controls. Kiel keeps three
-- stores, so the branch lists see branches with one, two and three stores.

INSERT INTO lager (filiale, lager, bez) VALUES
    (3, 2, 'Ausstellung'),
    (3, 3, 'Retourenlager');

-- User options by number (93: may change a document's date); no row: not allowed.
CREATE TABLE benutzer_optionen (
    usernr INTEGER NOT NULL,
    key    INTEGER NOT NULL,
    wert   INTEGER NOT NULL,
    PRIMARY KEY (usernr, key)
);
INSERT INTO benutzer_optionen VALUES (1, 93, 1), (2, 93, 0), (3, 93, 1);

-- Global options: 71 the default appointment type, 82-89 the consent channels (fax off).
CREATE TABLE globale_optionen (key INTEGER PRIMARY KEY, wert INTEGER NOT NULL, text TEXT NOT NULL);
INSERT INTO globale_optionen VALUES
    (71, 2, ''), (82, 1, ''), (83, 1, ''), (84, 0, ''), (85, 1, ''), (86, 1, ''), (87, 1, ''),
    (88, 1, ''), (89, 1, ''), (100, 0, 'Velkora Handels GmbH'), (101, 0, 'info@velkora.example');

-- The row of RightsOfUser. (Lowering prices in sales is the sales store's right
-- "Preissenkung".)
CREATE TABLE benutzer_rechtezeile (
    usernr             INTEGER PRIMARY KEY,
    AuswahlpflichtIMEI INTEGER NOT NULL,
    Rabattgeben        INTEGER NOT NULL,
    Umlagern           INTEGER NOT NULL
);
INSERT INTO benutzer_rechtezeile VALUES (1, 1, 1, 1), (2, 0, 1, 1), (3, 0, 0, 1);

-- Functions of server-side forms a user may use.
CREATE TABLE formrechte (
    usernr INTEGER NOT NULL,
    module TEXT NOT NULL,
    key    TEXT NOT NULL,
    PRIMARY KEY (usernr, module, key)
);
INSERT INTO formrechte VALUES (1, 'TEinkaufZugF', 'ASerNrGen'), (2, 'TEinkaufZugF', 'ASerNrGen');

-- Price lists a user may change beyond those open to all (zugrifftyp 1).
CREATE TABLE preisliste_rechte (usernr INTEGER NOT NULL, listennr INTEGER NOT NULL,
                                PRIMARY KEY (usernr, listennr));
INSERT INTO preisliste_rechte VALUES (1, 2), (2, 2), (2, 3);
-- Users barred from a list that is otherwise open to them (the price check's sample bars one).
CREATE TABLE preisliste_sperren (usernr INTEGER NOT NULL, listennr INTEGER NOT NULL,
                                 PRIMARY KEY (usernr, listennr));

-- Transfers between branches: per user and branch whether stock may be booked from it and to
-- it; the "all" flags per user below stand above these rows. anna may transfer from and to
-- branch 1, only from branch 2 and not at branch 3.
CREATE TABLE umlagerung_rechte (usernr INTEGER NOT NULL, filnr INTEGER NOT NULL,
                                vonbuchen INTEGER NOT NULL, anbuchen INTEGER NOT NULL,
                                PRIMARY KEY (usernr, filnr));
INSERT INTO umlagerung_rechte VALUES (1, 1, 1, 1), (1, 2, 1, 0), (1, 3, 0, 0);
CREATE TABLE benutzer_einstellungen (
    usernr          INTEGER PRIMARY KEY,
    show_auslist    INTEGER NOT NULL DEFAULT 0,
    show_auslauf    INTEGER NOT NULL DEFAULT 0,
    alle_firmen     INTEGER NOT NULL DEFAULT 0,
    umlagern_von_alle INTEGER NOT NULL DEFAULT 0,
    umlagern_an_alle  INTEGER NOT NULL DEFAULT 0,
    -- The login works with the manufacturers' service platform (offered on the repair card,
    -- the workshop search and the intake); admin does, the others do not.
    serviceplattform  INTEGER NOT NULL DEFAULT 0
);
INSERT INTO benutzer_einstellungen (usernr, alle_firmen, umlagern_von_alle, umlagern_an_alle,
                                    serviceplattform)
VALUES (1, 1, 0, 0, 0), (2, 1, 1, 1, 1);

CREATE TABLE actionlog (
    nr     INTEGER PRIMARY KEY,
    usernr INTEGER NOT NULL,
    frame  TEXT NOT NULL,
    action TEXT NOT NULL,
    info   TEXT NOT NULL,
    zeit   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);

-- Delivery defaults: times as day fractions.
CREATE TABLE auslieferung_einstellungen (von REAL NOT NULL, bis REAL NOT NULL, dauer REAL NOT NULL,
                                         gleittermin INTEGER NOT NULL);
INSERT INTO auslieferung_einstellungen VALUES (0.3333333333, 0.75, 0.0833333333, 1);

-- Shipping defaults of product groups.
CREATE TABLE warengruppe_versand (gruppe INTEGER PRIMARY KEY, versandtyp INTEGER,
                                  paketdienstid INTEGER);
INSERT INTO warengruppe_versand VALUES (1000, 2, NULL), (1010, 2, NULL);
INSERT INTO warengruppe_versand SELECT DISTINCT gruppe, 1, 3 FROM artikel WHERE artnr BETWEEN 200001 AND 200450
ON CONFLICT DO NOTHING;

CREATE TABLE textbausteine (nr INTEGER PRIMARY KEY, abteilung TEXT NOT NULL, kurztext TEXT NOT NULL,
                            langtext TEXT NOT NULL);
-- The text snippets' one table; 410_tasks_projects.sql adds the many the snippet search pages
-- through, numbered below these.
INSERT INTO textbausteine (nr, abteilung, kurztext, langtext) VALUES
    (901, 'Verkauf', 'Lieferung frei Haus', 'Die Lieferung erfolgt frei Haus bis zur Bordsteinkante.'),
    (902, 'Verkauf', 'Altgerätemitnahme', 'Wir nehmen Ihr Altgerät bei Lieferung kostenlos mit.'),
    (903, 'Werkstatt', 'Kostenvoranschlag', 'Ein Kostenvoranschlag ist kostenpflichtig und wird bei Auftrag verrechnet.');

CREATE TABLE produktinfo_vorlagen (nr INTEGER PRIMARY KEY, name TEXT NOT NULL, kopf TEXT NOT NULL);
INSERT INTO produktinfo_vorlagen VALUES (1, 'Standard', 'Produktinformation'), (2, 'Kompakt', 'Kurzinfo');

-- Electronic shelf labels; artnr is the article a label shows (null: free). The article card's
-- label list (esl_etiketten) reads the same pairs.
CREATE TABLE epop_etiketten (
    epopid       INTEGER PRIMARY KEY,
    seriennummer TEXT NOT NULL UNIQUE,
    typ          TEXT NOT NULL,
    ausrichtung  INTEGER NOT NULL DEFAULT 0,
    artnr        INTEGER
);
INSERT INTO epop_etiketten (seriennummer, typ, artnr)
SELECT seriennummer, 'EPOP 2.9', artnr FROM esl_etiketten;
INSERT INTO epop_etiketten (seriennummer, typ, ausrichtung) VALUES
    ('ESL-FREI-01', 'EPOP 2.9', 0), ('ESL-FREI-02', 'EPOP 4.2', 1), ('ESL-FREI-03', 'EPOP 4.2', 0);
-- Article 100002 carries two labels; "ESL-X", "A1B2" and ESL-FREI-04 to -06 are free.
INSERT INTO epop_etiketten (seriennummer, typ, ausrichtung, artnr) VALUES
    ('ESL-X1', 'EPOP 2.9', 0, 100002), ('ESL-X2', 'EPOP 4.2', 1, 100002),
    ('ESL-X', 'EPOP 2.9', 0, NULL), ('A1B2', 'EPOP 4.2', 1, NULL),
    ('ESL-FREI-04', 'EPOP 2.9', 0, NULL), ('ESL-FREI-05', 'EPOP 2.9', 1, NULL),
    ('ESL-FREI-06', 'EPOP 4.2', 0, NULL);
DROP TABLE esl_etiketten;
CREATE VIEW esl_etiketten AS
SELECT artnr, seriennummer FROM epop_etiketten WHERE artnr IS NOT NULL;
CREATE TABLE epop_journal (
    nr     INTEGER PRIMARY KEY,
    usernr INTEGER NOT NULL,
    epopid INTEGER NOT NULL,
    art    TEXT NOT NULL, -- blink, send
    amount INTEGER,
    color  TEXT,
    zeit   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);

-- Virtual shelves (in-store screens), the business areas they show and their top articles.
CREATE TABLE virtualshelves (virtualshelfnr INTEGER PRIMARY KEY, bez TEXT NOT NULL);
INSERT INTO virtualshelves VALUES (1, 'Eingang Hamburg'), (2, 'TV-Wand'), (3, 'Küchenstudio');
CREATE TABLE virtualshelf_bereiche (virtualshelfnr INTEGER NOT NULL, gbereich INTEGER NOT NULL);
INSERT INTO virtualshelf_bereiche
SELECT 1, id FROM gruppenstamm WHERE level = 0;
INSERT INTO virtualshelf_bereiche
SELECT DISTINCT 2, gbereich FROM artikel WHERE artnr BETWEEN 200001 AND 200450;
INSERT INTO virtualshelf_bereiche
SELECT DISTINCT 3, gbereich FROM artikel WHERE artnr BETWEEN 100001 AND 100300;
CREATE TABLE virtualshelf_top (virtualshelfnr INTEGER NOT NULL, artnr INTEGER NOT NULL,
                               rang INTEGER NOT NULL);
INSERT INTO virtualshelf_top SELECT 2, artnr, rowid FROM artikel WHERE artnr BETWEEN 200001 AND 200005;
INSERT INTO virtualshelf_top SELECT 3, artnr, rowid FROM artikel WHERE artnr BETWEEN 100001 AND 100004;
ALTER TABLE virtualshelf_anzeigen ADD COLUMN tarifnr INTEGER;
ALTER TABLE virtualshelf_anzeigen ADD COLUMN paketpreis REAL;
ALTER TABLE virtualshelf_anzeigen ADD COLUMN praemienrs TEXT;
ALTER TABLE virtualshelf_anzeigen ADD COLUMN usernr INTEGER;

-- Beacon areas: a beacon (uuid, major, minor) marks floor areas with product groups on them.
CREATE TABLE flaechen (flaechenr INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO flaechen VALUES (1, 'Fernsehwelt'), (2, 'Küche und Haushalt');
CREATE TABLE beacons (uuid TEXT NOT NULL COLLATE NOCASE, major INTEGER NOT NULL, minor INTEGER NOT NULL,
                      flaechenr INTEGER NOT NULL);
INSERT INTO beacons VALUES
    ('f7826da6-4fa2-4e98-8024-bc5b71e0893e', 100, 1, 1),
    ('f7826da6-4fa2-4e98-8024-bc5b71e0893e', 100, 2, 2);
CREATE TABLE flaechen_gruppen (flaechenr INTEGER NOT NULL, level INTEGER NOT NULL, id INTEGER NOT NULL);
INSERT INTO flaechen_gruppen SELECT DISTINCT 1, 3, gruppe FROM artikel WHERE artnr BETWEEN 200001 AND 200020;
INSERT INTO flaechen_gruppen SELECT DISTINCT 2, 3, gruppe FROM artikel WHERE artnr BETWEEN 100001 AND 100020;

-- E-mail accounts per user; mails are journalled, never sent.
CREATE TABLE email_konten (accountnr INTEGER PRIMARY KEY, usernr INTEGER NOT NULL,
                           name TEXT NOT NULL, email TEXT NOT NULL);
INSERT INTO email_konten VALUES
    (1, 1, 'Anna Berger', 'anna.berger@velkora.example'),
    (2, 1, 'Verkauf Hamburg', 'verkauf.hamburg@velkora.example'),
    (3, 2, 'Administration', 'admin@velkora.example');
CREATE TABLE mail_journal (
    nr        INTEGER PRIMARY KEY,
    usernr    INTEGER NOT NULL,
    accountnr INTEGER NOT NULL,
    mailto    TEXT NOT NULL,
    mailcc    TEXT NOT NULL,
    mailbcc   TEXT NOT NULL,
    subject   TEXT NOT NULL,
    text      TEXT NOT NULL,
    prio      INTEGER NOT NULL,
    zeit      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);
CREATE TABLE mail_anlagen (mailnr INTEGER NOT NULL, name TEXT NOT NULL, groesse INTEGER NOT NULL,
                           data TEXT NOT NULL);

-- Groups of users, for the user picker.
CREATE TABLE benutzergruppen (gnr INTEGER PRIMARY KEY, gname TEXT NOT NULL);
INSERT INTO benutzergruppen VALUES (1, 'Verkauf'), (2, 'Verwaltung'), (3, 'Lager');
CREATE TABLE benutzer_gruppe (usernr INTEGER PRIMARY KEY, gnr INTEGER NOT NULL);
INSERT INTO benutzer_gruppe VALUES (1, 1), (2, 2), (3, 3), (4, 1), (5, 1);

-- Internal messages: one row per recipient.
CREATE TABLE nachrichten (
    nr         INTEGER PRIMARY KEY,
    absender   INTEGER NOT NULL,
    empfaenger INTEGER NOT NULL,
    betreff    TEXT NOT NULL,
    text       TEXT NOT NULL,
    gesendet   REAL NOT NULL,
    gelesen    REAL,
    -- Sender and recipient each take the message out of their own list; the row goes when both have.
    absender_geloescht   INTEGER NOT NULL DEFAULT 0,
    empfaenger_geloescht INTEGER NOT NULL DEFAULT 0
);
INSERT INTO nachrichten (absender, empfaenger, betreff, text, gesendet, gelesen) VALUES
    (2, 1, 'Inventur am Samstag', 'Bitte um 8 Uhr im Lager sein.',
     julianday('now', 'localtime') - 2415018.5 - 2, NULL),
    (2, 1, 'Neue Preise', 'Die Preise der TV-Wand gelten ab Montag.',
     julianday('now', 'localtime') - 2415018.5 - 5, julianday('now', 'localtime') - 2415018.5 - 4),
    (1, 2, 'Urlaub', 'Ich bin nächste Woche nicht da.',
     julianday('now', 'localtime') - 2415018.5 - 1, NULL);

-- Journals of the sales controls.
CREATE TABLE steuer_journal (nr INTEGER PRIMARY KEY, usernr INTEGER NOT NULL, arbplz INTEGER NOT NULL,
                             arbplatzoptionnr INTEGER NOT NULL,
                             zeit TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')));
CREATE TABLE mindb_unterschreitungen (
    nr       INTEGER PRIMARY KEY,
    usernr   INTEGER NOT NULL,
    erfasst  INTEGER NOT NULL, -- the logged-on user who recorded it
    artnr    INTEGER NOT NULL,
    rechnr   INTEGER NOT NULL,
    vkpreis  REAL NOT NULL,
    db       REAL NOT NULL,
    rabatt   REAL NOT NULL,
    grund    TEXT NOT NULL,
    zeit     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);

CREATE TABLE datenblaetter (artnr INTEGER PRIMARY KEY, url TEXT NOT NULL);
INSERT INTO datenblaetter SELECT artnr, 'https://datenblatt.velkora.example/' || artnr || '.pdf'
FROM artikel WHERE artnr % 5 = 0;

-- An article whose texts carry markup characters, as imported texts sometimes do: the pages the
-- server builds must show them as text.
UPDATE artikel SET langtext = 'Maße: 120 < 130 cm & "flach" <script>alert(1)</script>',
                   infozeile = '<b>Neu</b> & günstig'
WHERE artnr = 200017;
