-- The services around a sales document: the till's key schemes and payment accounts, parcel
-- services, shipping types and appointment containers of delivered positions, the working time
-- booked on documents, phone contracts sold with a device, insurance offers and the
-- consumer-credit lender.

-- Card accounts hand the amount to card payment; the others are booked directly.
CREATE TABLE zahlkonto_karten (kontonr INTEGER PRIMARY KEY);
INSERT INTO zahlkonto_karten VALUES (1360), (1361);

-- Key schemes by the ordinal of their kind; only the phone scheme (2) has keys.
CREATE TABLE kasse_schemata (art INTEGER PRIMARY KEY, cols INTEGER NOT NULL,
                             rows INTEGER NOT NULL, hauptbarkonto INTEGER);
INSERT INTO kasse_schemata VALUES (2, 4, 6, 1000);
CREATE TABLE kasse_tasten (
    nr                 INTEGER PRIMARY KEY,
    art                INTEGER NOT NULL,
    aktion             TEXT,
    artnr              INTEGER,
    barkonto           INTEGER,
    barzurueckmoeglich INTEGER,
    bez                TEXT NOT NULL,
    breite             REAL NOT NULL DEFAULT 1,
    hoehe              REAL NOT NULL DEFAULT 1,
    startx             REAL NOT NULL,
    starty             REAL NOT NULL,
    seite              INTEGER NOT NULL,
    topage             INTEGER,
    farbe              INTEGER NOT NULL DEFAULT -1,
    hinterfarbe        INTEGER NOT NULL DEFAULT -1
);
-- Page 1: navigation, customer, the position keys and the main cash key, two articles and
-- two payment keys (cash with its account and change, card without account); page 2: the
-- discount, cancel and save keys.
INSERT INTO kasse_tasten (art, aktion, artnr, barkonto, barzurueckmoeglich, bez, breite, startx,
                          starty, seite, topage, farbe, hinterfarbe) VALUES
    (2, 'AWeiter', NULL, NULL, NULL, 'Weiter', 1, 3, 5, 1, 2, -1, 13421772),
    (2, 'AKunde', NULL, NULL, NULL, 'Kunde', 1, 0, 0, 1, NULL, -1, -1),
    (2, 'AMengeAendern', NULL, NULL, NULL, 'Menge', 1, 1, 0, 1, NULL, -1, -1),
    (2, 'APreisAendern', NULL, NULL, NULL, 'Preis', 1, 2, 0, 1, NULL, -1, -1),
    (2, 'AHauptBar', NULL, NULL, 1, 'BAR', 1, 3, 0, 1, NULL, 16777215, 32768),
    (2, 'APositionLoeschen', NULL, NULL, NULL, 'Löschen', 1, 0, 1, 1, NULL, -1, 16711680),
    (2, 'APosVerkaufer', NULL, NULL, NULL, 'Verkäufer', 1, 1, 1, 1, NULL, -1, -1),
    (2, 'ACashLane', NULL, NULL, NULL, 'Cash Lane', 1, 2, 1, 1, NULL, -1, -1),
    (2, 'ABelegAendern', NULL, NULL, NULL, 'Beleg ändern', 1, 3, 1, 1, NULL, -1, -1),
    (2, NULL, 100905, NULL, NULL, 'Altgerät', 1, 0, 2, 1, NULL, -1, 16776960),
    (2, NULL, 100903, NULL, NULL, 'Paket', 1, 1, 2, 1, NULL, -1, 16776960),
    (2, NULL, NULL, 1000, 1, 'Bar', 2, 0, 4, 1, NULL, 16777215, 32768),
    (2, NULL, NULL, 1360, 0, 'EC-Karte', 2, 2, 4, 1, NULL, 16777215, 255),
    (2, NULL, NULL, NULL, NULL, 'Karte', 1, 0, 5, 1, NULL, -1, -1),
    (2, 'AZurueck', NULL, NULL, NULL, 'Zurück', 1, 0, 5, 2, 1, -1, 13421772),
    (2, 'APositionRabattProc', NULL, NULL, NULL, 'Pos. Rabatt %', 1, 0, 0, 2, NULL, -1, -1),
    (2, 'APositionRabattW', NULL, NULL, NULL, 'Pos. Rabatt €', 1, 1, 0, 2, NULL, -1, -1),
    (2, 'AGesamtRabattProc', NULL, NULL, NULL, 'Gesamt %', 1, 2, 0, 2, NULL, -1, -1),
    (2, 'AGesamtRabattW', NULL, NULL, NULL, 'Gesamt €', 1, 3, 0, 2, NULL, -1, -1),
    (2, 'ABelegRabattW', NULL, NULL, NULL, 'Beleg €', 1, 0, 1, 2, NULL, -1, -1),
    (2, 'ABelegRabattProc', NULL, NULL, NULL, 'Beleg %', 1, 1, 1, 2, NULL, -1, -1),
    (2, 'ABelegabbruch', NULL, NULL, NULL, 'Abbruch', 1, 2, 1, 2, NULL, -1, 16711680),
    (2, 'AAuftrag', NULL, NULL, NULL, 'Auftrag', 1, 0, 2, 2, NULL, -1, -1),
    (2, 'AAngebot', NULL, NULL, NULL, 'Angebot', 1, 1, 2, 2, NULL, -1, -1),
    (2, 'Arechnung', NULL, NULL, NULL, 'Rechnung', 1, 2, 2, 2, NULL, -1, -1),
    -- Keys the till must cope with: an insurable article and one with linked articles, page
    -- keys without action, an action this program does not know, a main cash key with a
    -- suffix, and the cash account 1000 a second time on page 2.
    (2, NULL, 100008, NULL, NULL, 'Mikrowelle', 1, 2, 2, 1, NULL, -1, 16776960),
    (2, NULL, 100001, NULL, NULL, 'Trockner', 1, 3, 2, 1, NULL, -1, 16776960),
    (2, NULL, NULL, NULL, NULL, 'Seite 2', 1, 1, 5, 1, 2, -1, 13421772),
    (2, 'AGutschein', NULL, NULL, NULL, 'Gutschein', 1, 2, 5, 1, NULL, -1, -1),
    (2, 'AHauptBar_2', NULL, NULL, 1, 'BAR', 1, 3, 1, 2, NULL, 16777215, 32768),
    (2, NULL, NULL, 1000, 1, 'Bar', 2, 0, 4, 2, NULL, 16777215, 32768),
    (2, NULL, NULL, NULL, NULL, 'Seite 1', 1, 1, 5, 2, 1, -1, 13421772);

-- Parcel services, shipping types and the delivery articles that stand for them; a container
-- type ships into an appointment container (tcnr).
CREATE TABLE paketdienste (PDID INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO paketdienste VALUES (1, 'DHL'), (2, 'DPD'), (3, 'Hermes'), (4, 'Eigene Spedition');
CREATE TABLE termincontainer (tcnr INTEGER PRIMARY KEY, bez TEXT NOT NULL,
                              terminkategorie INTEGER);
INSERT INTO termincontainer VALUES (1, 'Auslieferung Hamburg', 2), (2, 'Montage Hamburg', 3);
-- Day slots of a container as fractions of a day; totaltime is the capacity in days.
CREATE TABLE termincontainer_zeitraeume (
    tczeitraumnr INTEGER PRIMARY KEY,
    tcnr         INTEGER NOT NULL,
    name         TEXT NOT NULL,
    von          REAL NOT NULL,
    bis          REAL NOT NULL,
    totaltime    REAL NOT NULL
);
INSERT INTO termincontainer_zeitraeume VALUES
    (1, 1, 'Vormittag', 0.3333333333, 0.5, 0.5), (2, 1, 'Nachmittag', 0.5, 0.75, 0.5),
    (3, 2, 'Ganztags', 0.3333333333, 0.7083333333, 0.75);
-- Weekdays (0 = Sunday) on which a container takes no deliveries: its slots have no capacity.
CREATE TABLE termincontainer_ruhetage (tcnr INTEGER NOT NULL, wochentag INTEGER NOT NULL,
                                       PRIMARY KEY (tcnr, wochentag));
INSERT INTO termincontainer_ruhetage VALUES (1, 0);
CREATE TABLE versandtypen_verkauf (
    nr               INTEGER PRIMARY KEY,
    bez              TEXT NOT NULL,
    paketdienstID    INTEGER,
    termin_kategorie INTEGER
);
INSERT INTO versandtypen_verkauf VALUES
    (1, 'Paket DHL', 1, NULL), (2, 'Paket DPD', 2, NULL), (3, 'Spedition', 4, 2),
    (4, 'Lieferung mit Montage', 4, 3);
CREATE TABLE lieferartikel (artnr INTEGER PRIMARY KEY, versandtyp INTEGER NOT NULL,
                            tcnr INTEGER);
INSERT INTO lieferartikel VALUES (100901, 3, 1), (100902, 4, 2), (100903, 1, NULL);
-- Minutes of work a unit of an article needs when it is delivered, connected or mounted.
CREATE TABLE artikel_arbeitswerte (artnr INTEGER PRIMARY KEY, minuten REAL NOT NULL);
INSERT INTO artikel_arbeitswerte VALUES
    (100901, 30), (100902, 45), (100904, 60), (100905, 10), (100906, 90);
-- Who delivers: staff of the delivery group per container.
CREATE TABLE lieferpersonal (tcnr INTEGER NOT NULL, vnr INTEGER NOT NULL,
                             PRIMARY KEY (tcnr, vnr));
INSERT INTO lieferpersonal VALUES (1, 2), (1, 6), (1, 10), (2, 14), (2, 18);
-- Who delivers for a parcel service, per branch: the own fleet (4) and DHL (1) differ.
CREATE TABLE paketdienst_personal (paketdienst INTEGER NOT NULL, filiale INTEGER NOT NULL,
                                   vnr INTEGER NOT NULL, PRIMARY KEY (paketdienst, filiale, vnr));
INSERT INTO paketdienst_personal VALUES (4, 1, 2), (4, 1, 6), (4, 1, 17), (4, 2, 14), (1, 1, 10);
-- The central store from which delivered goods leave.
CREATE TABLE zentrallager (filiale INTEGER NOT NULL, lager INTEGER NOT NULL);
INSERT INTO zentrallager VALUES (1, 2);

-- Working time booked on documents: a running one has no bis; a pause ends a row with its
-- reason.
CREATE TABLE beleg_arbeitszeiten (
    nr     INTEGER PRIMARY KEY,
    rechnr INTEGER NOT NULL,
    usernr INTEGER NOT NULL,
    von    REAL NOT NULL,
    bis    REAL,
    grund  TEXT NOT NULL DEFAULT '',
    art    TEXT NOT NULL DEFAULT 'Arbeit',
    arbplatz INTEGER -- the workplace where the work was started
);
CREATE INDEX beleg_arbeitszeiten_rechnr ON beleg_arbeitszeiten (rechnr);

-- Links of documents to service appointments and projects, the scan checks, e-receipt tokens.
CREATE TABLE beleg_positionskontrollen (nr INTEGER PRIMARY KEY, rechnr INTEGER NOT NULL,
                                        erfolgreich INTEGER NOT NULL, usernr INTEGER,
                                        datum REAL NOT NULL);
CREATE TABLE ebon_tokens (rechnr INTEGER PRIMARY KEY, token TEXT NOT NULL UNIQUE);
CREATE TABLE lieferschein_praefixe (praefix TEXT PRIMARY KEY);
INSERT INTO lieferschein_praefixe VALUES ('LS-'), ('LS'), ('DN-'), ('LF');
CREATE TABLE arbeitsplatz_einstellungen (arbplz INTEGER PRIMARY KEY, mobileapppath TEXT);

-- Phone contracts: fictitious operators, their providers (contract kinds), tariff kinds,
-- tariffs with contents and options, and the phones that can be sold with them. The phones
-- are kept apart from the appliance catalogue; their serials and IMEIs are in stock here.
CREATE TABLE handy_betreiber (betreibernr INTEGER PRIMARY KEY, bez TEXT NOT NULL, bild TEXT);
INSERT INTO handy_betreiber VALUES (1, 'Funkwelle', NULL), (2, 'Nordnetz Mobil', NULL);
CREATE TABLE handy_provider (providernr INTEGER PRIMARY KEY, betreibernr INTEGER NOT NULL,
                             name TEXT NOT NULL);
INSERT INTO handy_provider VALUES
    (1, 1, 'Funkwelle Laufzeitvertrag'), (2, 1, 'Funkwelle Vertragsverlängerung'),
    (3, 2, 'Nordnetz Neuvertrag');
CREATE TABLE handy_tarifarten (tarifartnr INTEGER PRIMARY KEY, providernr INTEGER NOT NULL,
                               bez TEXT NOT NULL);
INSERT INTO handy_tarifarten VALUES
    (1, 1, 'Smartphone-Tarife'), (2, 1, 'Datentarife'), (3, 2, 'Verlängerung'),
    (4, 3, 'Nordnetz Allnet');
CREATE TABLE handy_tarife (
    tarifnr      INTEGER PRIMARY KEY,
    tarifartnr   INTEGER NOT NULL,
    name         TEXT NOT NULL,
    grundgebuehr REAL NOT NULL,
    einmalig     REAL NOT NULL, -- the one-off price of the contract itself
    provision    REAL NOT NULL,
    img          TEXT,
    aktion       TEXT,
    aktionvon    REAL,
    aktionbis    REAL
);
INSERT INTO handy_tarife VALUES
    (1, 1, 'Funk S', 19.99, 39.99, 120, 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', NULL, NULL, NULL),
    (2, 1, 'Funk M', 29.99, 19.99, 220, NULL, 'Doppeltes Datenvolumen', 46000, 47000),
    (3, 1, 'Funk L', 44.99, 0.99, 340, NULL, NULL, NULL, NULL),
    (4, 2, 'Daten 20', 14.99, 9.99, 60, NULL, NULL, NULL, NULL),
    (5, 3, 'Verlängerung M', 27.99, 29.99, 150, NULL, NULL, NULL, NULL),
    (6, 4, 'Allnet Flat', 34.99, 4.99, 260, NULL, NULL, NULL, NULL);
CREATE TABLE handy_tarifinhalte (tarifnr INTEGER NOT NULL, sort INTEGER NOT NULL,
                                 bez TEXT NOT NULL);
INSERT INTO handy_tarifinhalte SELECT tarifnr, 1, 'Allnet-Flat in alle deutschen Netze'
FROM handy_tarife;
INSERT INTO handy_tarifinhalte SELECT tarifnr, 2, CAST(tarifnr * 5 AS TEXT) || ' GB Datenvolumen'
FROM handy_tarife;
INSERT INTO handy_tarifinhalte SELECT tarifnr, 3, '24 Monate Laufzeit' FROM handy_tarife;
CREATE TABLE handy_optionen (
    nr            INTEGER PRIMARY KEY,
    tarifnr       INTEGER NOT NULL,
    bez           TEXT NOT NULL,
    fest          INTEGER NOT NULL,
    optional      INTEGER NOT NULL,
    praemienartnr INTEGER,
    lieferant     INTEGER,
    ek_wert       REAL NOT NULL DEFAULT 0,
    vk_wert       REAL NOT NULL DEFAULT 0,
    provision     REAL NOT NULL DEFAULT 0,
    farbe         INTEGER NOT NULL DEFAULT -1
);
INSERT INTO handy_optionen (tarifnr, bez, fest, optional, praemienartnr, lieferant, ek_wert,
                            vk_wert, provision, farbe)
SELECT tarifnr, 'Rufnummernmitnahme', 1, 0, NULL, NULL, 0, 0, 25, -1 FROM handy_tarife;
INSERT INTO handy_optionen (tarifnr, bez, fest, optional, praemienartnr, lieferant, ek_wert,
                            vk_wert, provision, farbe)
SELECT tarifnr, 'Multi-SIM', 0, 1, NULL, NULL, 0, 4.99, 10, 255 FROM handy_tarife;
INSERT INTO handy_optionen (tarifnr, bez, fest, optional, praemienartnr, lieferant, ek_wert,
                            vk_wert, provision, farbe)
SELECT tarifnr, 'Prämie Kopfhörer', 0, 1, 100006, 1, 35, 0, 0, 32768 FROM handy_tarife;
-- Devices per tariff kind; bild NULL means the device has no picture.
CREATE TABLE handy_geraete (
    artnr         INTEGER PRIMARY KEY,
    artbez        TEXT NOT NULL,
    fabrikat      TEXT NOT NULL,
    farbe         TEXT NOT NULL,
    ean           TEXT NOT NULL,
    ek            REAL NOT NULL,
    vk            REAL NOT NULL,
    bestand       REAL NOT NULL,
    verfuegbar    REAL NOT NULL,
    sernrrequired INTEGER NOT NULL DEFAULT 1,
    bild          TEXT
);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40),
m(i, fabrikat) AS (VALUES (0, 'Samsung'), (1, 'Sony'), (2, 'Philips'), (3, 'LG'),
                          (4, 'Panasonic'))
INSERT INTO handy_geraete
SELECT 900000 + n.i, 'Smartphone ' || m.fabrikat || ' ' || (10 + n.i), m.fabrikat,
       CASE n.i % 3 WHEN 0 THEN 'schwarz' WHEN 1 THEN 'blau' ELSE 'silber' END,
       '4260000' || printf('%06d', n.i), 120 + n.i * 9, 199 + n.i * 12,
       CASE WHEN n.i % 6 = 0 THEN 0 ELSE n.i % 5 + 1 END,
       CASE WHEN n.i % 4 = 0 THEN 0 ELSE n.i % 3 + 1 END,
       1, CASE WHEN n.i % 2 = 0 THEN 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==' END
FROM n JOIN m ON m.i = n.i % 5;
-- Every device can be sold with every tariff kind of the first operator, every third one with
-- the second operator's too.
CREATE TABLE handy_geraet_tarifarten (artnr INTEGER NOT NULL, tarifartnr INTEGER NOT NULL,
                                      PRIMARY KEY (tarifartnr, artnr));
INSERT INTO handy_geraet_tarifarten SELECT artnr, t.tarifartnr FROM handy_geraete,
    (SELECT tarifartnr FROM handy_tarifarten WHERE tarifartnr IN (1, 2, 3)) t;
INSERT INTO handy_geraet_tarifarten SELECT artnr, 4 FROM handy_geraete WHERE artnr % 3 = 0;
-- Serial numbers and IMEIs in stock; an IMEI's last digit is its Luhn check digit.
CREATE TABLE handy_seriennummern (artnr INTEGER NOT NULL, nr TEXT NOT NULL,
                                  PRIMARY KEY (artnr, nr));
CREATE TABLE handy_imeis (imeinr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL,
                          imei TEXT NOT NULL UNIQUE, verkauft INTEGER NOT NULL DEFAULT 0);
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 3)
INSERT INTO handy_seriennummern SELECT artnr, 'SN' || artnr || '-' || j FROM handy_geraete, k
WHERE j <= bestand;
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 3),
body AS (SELECT artnr, '35' || printf('%06d', artnr % 1000000) || printf('%06d', j * 7) AS b
         FROM handy_geraete, k WHERE j <= bestand)
INSERT INTO handy_imeis (artnr, imei)
SELECT artnr, b || ((10 - (substr(b, 1, 1) + substr(b, 3, 1) + substr(b, 5, 1) + substr(b, 7, 1) + substr(b, 9, 1) + substr(b, 11, 1) + substr(b, 13, 1) + (2 * substr(b, 2, 1) - 9 * (2 * substr(b, 2, 1) > 9)) + (2 * substr(b, 4, 1) - 9 * (2 * substr(b, 4, 1) > 9)) + (2 * substr(b, 6, 1) - 9 * (2 * substr(b, 6, 1) > 9)) + (2 * substr(b, 8, 1) - 9 * (2 * substr(b, 8, 1) > 9)) + (2 * substr(b, 10, 1) - 9 * (2 * substr(b, 10, 1) > 9)) + (2 * substr(b, 12, 1) - 9 * (2 * substr(b, 12, 1) > 9)) + (2 * substr(b, 14, 1) - 9 * (2 * substr(b, 14, 1) > 9))) % 10) % 10) FROM body;
CREATE TABLE handy_settings (ReferenznummerPflicht INTEGER NOT NULL,
                             KartennummerUndRufnummerPflicht INTEGER NOT NULL,
                             VertragskennwortPflicht INTEGER NOT NULL, VONrPflicht INTEGER NOT NULL);
INSERT INTO handy_settings VALUES (1, 1, 0, 1);
CREATE TABLE handy_geschaeftsfaelle (nr INTEGER PRIMARY KEY, betreibernr INTEGER NOT NULL,
                                     bezeichnung TEXT NOT NULL, standard INTEGER NOT NULL);
INSERT INTO handy_geschaeftsfaelle VALUES
    (1, 1, 'Neuvertrag', 1), (2, 1, 'Vertragsverlängerung', 0), (3, 1, 'Tarifwechsel', 0),
    (4, 2, 'Neuvertrag', 1), (5, 2, 'Portierung', 0);
CREATE TABLE handy_vonummern (vonummernnr INTEGER PRIMARY KEY, betreibernr INTEGER NOT NULL,
                              vonummer TEXT NOT NULL, standard INTEGER NOT NULL);
INSERT INTO handy_vonummern VALUES
    (1, 1, 'VO-10071', 1), (2, 1, 'VO-10072', 0), (3, 2, 'NN-5501', 1);
-- Extra gross amounts of the symbol buttons (percent of the gross profit).
CREATE TABLE handy_symbole (symbol INTEGER PRIMARY KEY, prozent REAL NOT NULL);
INSERT INTO handy_symbole VALUES (1, 10), (2, 25), (3, 50);

-- Insurance and warranty offers by sale-price band: ivt 0 are the list offers, 9 and 5 the two
-- web-based insurer kinds.
CREATE TABLE versicherung_tarife (
    zuordnr      INTEGER PRIMARY KEY,
    ivt          INTEGER NOT NULL,
    vartnr       INTEGER NOT NULL,
    bez          TEXT NOT NULL,
    von          REAL NOT NULL,
    bis          REAL NOT NULL,
    ek           REAL NOT NULL,
    bruttobetrag REAL NOT NULL
);
INSERT INTO versicherung_tarife (ivt, vartnr, bez, von, bis, ek, bruttobetrag) VALUES
    (0, 100907, 'Geräteschutz 3 Jahre', 0, 500, 30, 79),
    (0, 100908, 'Geräteschutz 5 Jahre', 0, 500, 45, 119),
    (0, 100907, 'Geräteschutz 3 Jahre', 500, 1500, 50, 129),
    (0, 100908, 'Geräteschutz 5 Jahre', 500, 1500, 75, 189),
    (0, 100907, 'Geräteschutz 3 Jahre', 1500, 99999, 80, 199),
    (9, 100907, 'Garantieverlängerung 3 Jahre', 0, 1000, 35, 89),
    (9, 100908, 'Garantieverlängerung 5 Jahre', 0, 1000, 55, 139),
    (5, 100907, 'Komplettschutz online 2 Jahre', 0, 99999, 25, 69);

-- Orders handed to the cash lane, waiting to be paid there.
CREATE TABLE kasse_cashlane (rechnr INTEGER PRIMARY KEY, datum REAL NOT NULL);

-- Where e-receipts are published; the server hands out https addresses only.
CREATE TABLE ebon_einstellungen (baseurl TEXT NOT NULL);
INSERT INTO ebon_einstellungen VALUES ('https://ebon.velkora.example/beleg/');

-- The consumer-credit lender knows this store by its vendor id (a number).
CREATE TABLE kredit_einstellungen (vermittlerid INTEGER NOT NULL);
INSERT INTO kredit_einstellungen VALUES (204711);
-- Credit applications begun, by document.
CREATE TABLE kredit_antraege (nr INTEGER PRIMARY KEY, rechnr INTEGER NOT NULL,
                              usernr INTEGER, datum REAL NOT NULL);
-- The web insurer's application form.
CREATE TABLE versicherung_einstellungen (weburl TEXT NOT NULL);
INSERT INTO versicherung_einstellungen VALUES ('https://antrag.wertschutz.example/neu');
