-- The warehouse of the main store (branch 1, store 1): areas, places, measures, containers and
-- their stock, the vehicles, ordered relocations and the picking positions of the store's
-- orders. Every movement of stock goes through the server's one booking routine, which writes
-- lagerjournal; the stock here is the opening stock.

-- Two scanner workplaces of the warehouse; SCAN-01 has the automatic vehicle.
INSERT INTO arbeitsplaetze (arbplz, bez, computername, filiale, lager, filauswahl, ausl_dat,
                            devicemodel, deviceos, deviceosversion) VALUES
    (15, 'Scanner Lager 1', 'SCAN-01', 1, 1, 0, NULL, 'TC52', 'Android', '13'),
    (16, 'Scanner Lager 2', 'SCAN-02', 1, 1, 0, NULL, 'TC52', 'Android', '13');

-- The rights the warehouse screens name; Jürgen may not confirm all branch transfers at once.
INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, r.recht
FROM (SELECT 1 AS usernr UNION ALL SELECT 2 UNION ALL SELECT 3) u,
     (SELECT 'EinlagerungvonWE' AS recht UNION ALL SELECT 'Umlagerungmanuell'
      UNION ALL SELECT 'UmlagerungNachschuebe' UNION ALL SELECT 'Umlagerungbeauftragt'
      UNION ALL SELECT 'Kommissionierung' UNION ALL SELECT 'Logi_Komm_MultiICBestAlle') r
WHERE NOT (u.usernr = 3 AND r.recht = 'Logi_Komm_MultiICBestAlle');

-- Settings of the warehouse: whether it runs without pallets, and whether picking from a block
-- place confirms the place by scan.
CREATE TABLE lagereinstellungen (
    id                 INTEGER PRIMARY KEY CHECK (id = 1),
    ohnepalette        INTEGER NOT NULL DEFAULT 0,
    blockbestaetigung  INTEGER NOT NULL DEFAULT 1
);
INSERT INTO lagereinstellungen (id, ohnepalette, blockbestaetigung) VALUES (1, 0, 1);

CREATE TABLE lagerbereiche (
    lagerbereichnr INTEGER PRIMARY KEY,
    barcode        TEXT NOT NULL UNIQUE,
    bezeichnung    TEXT NOT NULL
);

CREATE TABLE lagermasse (
    lagermassnr INTEGER PRIMARY KEY,
    barcode     TEXT NOT NULL UNIQUE,
    bezeichnung TEXT NOT NULL
);

-- platzart: 0 fixed shelf, 1 block, 2 goods receipt, 3 cross docking, 4 handover, 5 shipping.
-- lagerart (the wire's TLagerart) is 1 for a block place, else 0. A fixed shelf with kommartnr
-- is the picking place of that article; replenishment keeps it at mindestbestand.
CREATE TABLE lagerplaetze (
    lagerplatznr     INTEGER PRIMARY KEY,
    barcode          TEXT NOT NULL UNIQUE,
    barcodegegenscan TEXT NOT NULL UNIQUE,
    bez              TEXT NOT NULL,
    platzart         INTEGER NOT NULL CHECK (platzart BETWEEN 0 AND 5),
    lagerbereichnr   INTEGER REFERENCES lagerbereiche (lagerbereichnr),
    wegfolge         INTEGER NOT NULL,
    lagermassnr      INTEGER REFERENCES lagermasse (lagermassnr),
    kommartnr        INTEGER REFERENCES artikel (artnr),
    mindestbestand   REAL NOT NULL DEFAULT 0,
    sperrstatus      INTEGER NOT NULL DEFAULT 0,
    lkbez            TEXT NOT NULL DEFAULT ''
);
CREATE INDEX lagerplaetze_weg ON lagerplaetze (wegfolge);

-- Containers (pallets, boxes); a picking pallet has kommpalette 1. lagerplatznr NULL: on no
-- place.
CREATE TABLE lagerbehaelter (
    lagerbehaelternr INTEGER PRIMARY KEY,
    barcode          TEXT NOT NULL UNIQUE,
    lagerplatznr     INTEGER REFERENCES lagerplaetze (lagerplatznr),
    lagermassnr      INTEGER REFERENCES lagermasse (lagermassnr),
    kommpalette      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX lagerbehaelter_platz ON lagerbehaelter (lagerplatznr);

-- Stock either in a container or loose on a place (exactly one of the two), per serial number
-- ('' for articles without one). Never negative. standort is the place the stock stands on (the
-- container's place for stock in a container), kept by the booking routine, so that picking
-- can walk the route place by place.
CREATE TABLE lagerbestand (
    lagerbestandnr   INTEGER PRIMARY KEY,
    lagerbehaelternr INTEGER REFERENCES lagerbehaelter (lagerbehaelternr),
    lagerplatznr     INTEGER REFERENCES lagerplaetze (lagerplatznr),
    artnr            INTEGER NOT NULL REFERENCES artikel (artnr),
    sernr            TEXT NOT NULL DEFAULT '',
    menge            REAL NOT NULL CHECK (menge > 0),
    standort         INTEGER REFERENCES lagerplaetze (lagerplatznr),
    CHECK ((lagerbehaelternr IS NULL) <> (lagerplatznr IS NULL))
);
CREATE UNIQUE INDEX lagerbestand_ort
    ON lagerbestand (ifnull(lagerbehaelternr, 0), ifnull(lagerplatznr, 0), artnr, sernr);
CREATE INDEX lagerbestand_artnr ON lagerbestand (artnr);
CREATE INDEX lagerbestand_standort ON lagerbestand (standort, artnr);
CREATE INDEX lagerbestand_behaelter ON lagerbestand (lagerbehaelternr);
CREATE INDEX lagerbestand_platz ON lagerbestand (lagerplatznr);

-- Every booking: from and to are a container or a place; both NULL on one side for stock that
-- enters (an empty pallet filled) or leaves (a shortage) the warehouse.
CREATE TABLE lagerjournal (
    nr                     INTEGER PRIMARY KEY,
    zeit                   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now')),
    arbplz                 INTEGER NOT NULL,
    art                    TEXT NOT NULL,
    artnr                  INTEGER NOT NULL,
    sernr                  TEXT NOT NULL DEFAULT '',
    menge                  REAL NOT NULL,
    von_behaelter          INTEGER,
    von_platz              INTEGER,
    nach_behaelter         INTEGER,
    nach_platz             INTEGER,
    lagerplatzumlagerungnr INTEGER
);

CREATE TABLE lagerfahrzeuge (
    fahrzeugnr INTEGER PRIMARY KEY,
    barcode    TEXT NOT NULL UNIQUE,
    bez        TEXT NOT NULL,
    automatik_arbplz INTEGER UNIQUE REFERENCES arbeitsplaetze (arbplz)
);

CREATE TABLE lagerfahrzeug_bereiche (
    fahrzeugnr     INTEGER NOT NULL REFERENCES lagerfahrzeuge (fahrzeugnr),
    lagerbereichnr INTEGER NOT NULL REFERENCES lagerbereiche (lagerbereichnr),
    PRIMARY KEY (fahrzeugnr, lagerbereichnr)
);

-- The vehicle a workplace is logged on to, and the areas it chose.
CREATE TABLE lagerfahrzeug_anmeldung (
    arbplz     INTEGER PRIMARY KEY REFERENCES arbeitsplaetze (arbplz),
    fahrzeugnr INTEGER NOT NULL UNIQUE REFERENCES lagerfahrzeuge (fahrzeugnr)
);
CREATE TABLE lagerfahrzeug_anmeldung_bereiche (
    arbplz         INTEGER NOT NULL,
    lagerbereichnr INTEGER NOT NULL,
    PRIMARY KEY (arbplz, lagerbereichnr)
);

-- Relocation records: put-away and manual relocation (0), replenishment (1), ordered
-- relocation (7) and the travel commands of picking (3, 4, 5, 6, 8). status: 0 open, 1 source
-- confirmed, 2 booked, 3 given up. arbplz: the workplace holding it; NULL for an order that
-- waits in the pool. One open record per workplace.
CREATE TABLE lagerplatzumlagerung (
    lagerplatzumlagerungnr INTEGER PRIMARY KEY,
    umlagerungtyp          INTEGER NOT NULL,
    status                 INTEGER NOT NULL DEFAULT 0,
    arbplz                 INTEGER,
    lagerbehaelternr       INTEGER REFERENCES lagerbehaelter (lagerbehaelternr),
    von_platz              INTEGER REFERENCES lagerplaetze (lagerplatznr),
    artnr                  INTEGER REFERENCES artikel (artnr),
    menge                  REAL NOT NULL DEFAULT 0,
    gebucht                REAL NOT NULL DEFAULT 0,
    ziel_platz             INTEGER REFERENCES lagerplaetze (lagerplatznr),
    isinwe                 INTEGER NOT NULL DEFAULT 0,
    kommposnr              INTEGER,
    lknr                   INTEGER
);
CREATE UNIQUE INDEX lagerplatzumlagerung_offen ON lagerplatzumlagerung (arbplz)
    WHERE status IN (0, 1) AND arbplz IS NOT NULL;
CREATE INDEX lagerplatzumlagerung_pool ON lagerplatzumlagerung (umlagerungtyp, status, arbplz);
CREATE INDEX lagerplatzumlagerung_kommpos ON lagerplatzumlagerung (kommposnr);
CREATE INDEX lagerplatzumlagerung_quelle ON lagerplatzumlagerung (von_platz, artnr)
    WHERE status IN (0, 1);

CREATE TABLE versandtypen (
    nr   INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    bez  TEXT NOT NULL
);

-- Staff that appointments of orders name (vnr); OHNEPERSONAL (-55555) stands for none.
CREATE TABLE lagerpersonal (
    vnr          INTEGER PRIMARY KEY,
    komplettname TEXT NOT NULL
);

CREATE TABLE picklisten (
    picklistenr INTEGER PRIMARY KEY,
    bez         TEXT NOT NULL
);

-- The store's orders whose positions are picked: recipient and receiving branch.
CREATE TABLE kommbelege (
    belegnr    INTEGER PRIMARY KEY,
    empfaenger TEXT NOT NULL,
    filiale    INTEGER NOT NULL REFERENCES filialen (filiale),
    paketdienst TEXT NOT NULL DEFAULT ''
);

-- Picking runs, one active (status below 3) per workplace. status: 0 created, 1 picking,
-- 2 handover, 3 closed, 4 deleted. palette: the picking pallet's container.
CREATE TABLE lagerkommissionierung (
    lknr          INTEGER PRIMARY KEY,
    arbplz        INTEGER NOT NULL,
    typ           INTEGER NOT NULL,
    status        INTEGER NOT NULL DEFAULT 0,
    palette       INTEGER REFERENCES lagerbehaelter (lagerbehaelternr),
    ispickliste   INTEGER NOT NULL DEFAULT 0,
    ismultimepo   INTEGER NOT NULL DEFAULT 0,
    erloesfiliale INTEGER,
    belegnr       INTEGER,
    uebergabeplatz INTEGER REFERENCES lagerplaetze (lagerplatznr)
);
CREATE UNIQUE INDEX lagerkommissionierung_aktiv ON lagerkommissionierung (arbplz)
    WHERE status < 3;

-- The run's choices: art 1 branch, 2 shipping kind, 3 staff, 4 pick list.
CREATE TABLE lagerkomm_auswahl (
    lknr INTEGER NOT NULL REFERENCES lagerkommissionierung (lknr),
    art  INTEGER NOT NULL,
    wert INTEGER NOT NULL,
    PRIMARY KEY (lknr, art, wert)
);

-- Boxes of a run that picks into boxes, in the order the worker entered them; one order each.
CREATE TABLE lagerboxen (
    lagerboxnr  INTEGER PRIMARY KEY,
    lknr        INTEGER NOT NULL REFERENCES lagerkommissionierung (lknr),
    barcode     TEXT NOT NULL,
    reihenfolge INTEGER NOT NULL,
    belegnr     INTEGER,
    filiale     INTEGER,
    voll        INTEGER NOT NULL DEFAULT 0
);

-- Picking positions of the orders. typ: 3 single-position, 4 multi-position, 5 branch
-- transfer, 6 pickup, 8 return. lknr: the run that claimed the position (NULL: in the pool);
-- komm_menge: what was put on its pallet; fehlmenge: what was missing at the source.
-- status: 0 open, 2 done. geparkt: parked by a worker (then not released).
CREATE TABLE kommpos (
    kommposnr      INTEGER PRIMARY KEY,
    typ            INTEGER NOT NULL,
    belegnr        INTEGER NOT NULL REFERENCES kommbelege (belegnr),
    posnr          INTEGER NOT NULL,
    artnr          INTEGER NOT NULL REFERENCES artikel (artnr),
    menge          REAL NOT NULL CHECK (menge > 0),
    filiale        INTEGER NOT NULL,
    erloesfiliale  INTEGER NOT NULL DEFAULT 1,
    versandtyp     INTEGER NOT NULL DEFAULT 1,
    terminpersonal INTEGER NOT NULL DEFAULT -55555,
    prioritaet     INTEGER NOT NULL DEFAULT 2 CHECK (prioritaet BETWEEN 1 AND 3),
    freigegeben    INTEGER NOT NULL DEFAULT 1,
    geparkt        INTEGER NOT NULL DEFAULT 0,
    picklistenr    INTEGER REFERENCES picklisten (picklistenr),
    sernr          TEXT,
    hinweis        TEXT,
    zustand        INTEGER NOT NULL DEFAULT 0,
    lknr           INTEGER,
    lagerboxnr     INTEGER,
    komm_menge     REAL NOT NULL DEFAULT 0,
    fehlmenge      REAL NOT NULL DEFAULT 0,
    status         INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX kommpos_offen ON kommpos (typ, status, freigegeben, prioritaet);
CREATE INDEX kommpos_artikel ON kommpos (artnr, typ, status, prioritaet);
CREATE INDEX kommpos_lknr ON kommpos (lknr);
CREATE INDEX kommpos_beleg ON kommpos (belegnr);

INSERT INTO lagerbereiche (lagerbereichnr, barcode, bezeichnung) VALUES
    (1, 'LB-A', 'Regallager A'),
    (2, 'LB-B', 'Regallager B'),
    (3, 'LB-K', 'Kommissionierzone'),
    (4, 'LB-W', 'Wareneingang und Versand');

INSERT INTO lagermasse (lagermassnr, barcode, bezeichnung) VALUES
    (1, 'LM-EURO', 'Europalette'),
    (2, 'LM-HALB', 'Halbpalette'),
    (3, 'LM-KLT', 'Kleinladungsträger');

INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, lagerbereichnr,
                          wegfolge, lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez)
VALUES
    (1, 'LP-WE01', 'GS-WE01', 'Wareneingang 1', 2, 4, 0, NULL, NULL, 0, 0, 'Wareneingang'),
    (2, 'LP-CD01', 'GS-CD01', 'Cross-Docking 1', 3, 4, 5, NULL, NULL, 0, 0, 'Cross-Docking'),
    (3, 'LP-UE01', 'GS-UE01', 'Übergabe 1', 4, 4, 900, NULL, NULL, 0, 0, 'Übergabe'),
    (4, 'LP-UE02', 'GS-UE02', 'Übergabe 2', 4, 4, 910, NULL, NULL, 0, 0, 'Übergabe'),
    (5, 'LP-VS01', 'GS-VS01', 'Versand 1', 5, 4, 950, NULL, NULL, 0, 0, 'Versand'),
    (10, 'LP-K01', 'GS-K01', 'K-01-01', 0, 3, 100, 3, 200001, 4, 0, 'Kommissionierplatz'),
    (11, 'LP-K02', 'GS-K02', 'K-01-02', 0, 3, 110, 3, 200002, 4, 0, 'Kommissionierplatz'),
    (12, 'LP-K03', 'GS-K03', 'K-01-03', 0, 3, 120, 3, 200003, 4, 0, 'Kommissionierplatz'),
    (13, 'LP-K04', 'GS-K04', 'K-01-04', 0, 3, 130, 3, 200004, 4, 0, 'Kommissionierplatz'),
    (14, 'LP-K05', 'GS-K05', 'K-01-05', 0, 3, 140, 3, 200005, 4, 0, 'Kommissionierplatz'),
    (15, 'LP-K06', 'GS-K06', 'K-01-06', 0, 3, 150, 3, 200006, 4, 0, 'Kommissionierplatz'),
    (16, 'LP-K07', 'GS-K07', 'K-01-07', 0, 3, 160, 3, 200007, 2, 0, 'Kommissionierplatz'),
    (17, 'LP-K08', 'GS-K08', 'K-01-08', 0, 3, 170, 3, 200008, 2, 0, 'Kommissionierplatz'),
    (20, 'LP-BL01', 'GS-BL01', 'Block 1', 1, 3, 200, NULL, NULL, 0, 0, 'Blocklager'),
    (21, 'LP-BL02', 'GS-BL02', 'Block 2', 1, 3, 210, NULL, NULL, 0, 0, 'Blocklager'),
    (30, 'LP-A01', 'GS-A01', 'A-01-01', 0, 1, 300, 1, NULL, 0, 0, 'Reserve'),
    (31, 'LP-A02', 'GS-A02', 'A-01-02', 0, 1, 310, 1, NULL, 0, 0, 'Reserve'),
    (32, 'LP-A03', 'GS-A03', 'A-01-03', 0, 1, 320, 1, NULL, 0, 0, 'Reserve'),
    (33, 'LP-A04', 'GS-A04', 'A-01-04', 0, 1, 330, 1, NULL, 0, 0, 'Reserve'),
    (34, 'LP-A05', 'GS-A05', 'A-01-05', 0, 1, 340, 1, NULL, 0, 0, 'Reserve'),
    (35, 'LP-A06', 'GS-A06', 'A-01-06', 0, 1, 350, 1, NULL, 0, 0, 'Reserve'),
    (36, 'LP-A07', 'GS-A07', 'A-02-01', 0, 1, 360, 1, NULL, 0, 0, 'Reserve'),
    (37, 'LP-A08', 'GS-A08', 'A-02-02', 0, 1, 370, 1, NULL, 0, 0, 'Reserve'),
    (38, 'LP-A09', 'GS-A09', 'A-02-03', 0, 1, 380, 1, NULL, 0, 1, 'Reserve'),
    (50, 'LP-B01', 'GS-B01', 'B-01-01', 0, 2, 500, 1, NULL, 0, 0, 'Reserve'),
    (51, 'LP-B02', 'GS-B02', 'B-01-02', 0, 2, 510, 2, NULL, 0, 0, 'Reserve'),
    (52, 'LP-B03', 'GS-B03', 'B-01-03', 0, 2, 520, 1, NULL, 0, 0, 'Reserve'),
    (53, 'LP-B04', 'GS-B04', 'B-01-04', 0, 2, 530, 2, NULL, 0, 0, 'Reserve');

INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (1001, 'BH-1001', 1, 1),
    (1002, 'BH-1002', 1, 1),
    (1003, 'BH-1003', 1, 2),
    (1004, 'BH-1004', NULL, 1),
    (1010, 'BH-1010', 30, 1),
    (1011, 'BH-1011', 31, 1),
    (1012, 'BH-1012', 32, 1),
    (1013, 'BH-1013', 33, 1),
    (1014, 'BH-1014', 34, 1),
    (1015, 'BH-1015', 35, 1),
    (1016, 'BH-1016', 50, 1);

INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge) VALUES
    (1001, NULL, 200001, '', 12),
    (1003, NULL, 200005, '', 20),
    (1004, NULL, 200002, '', 5),
    (1010, NULL, 200001, '', 24),
    (1011, NULL, 200002, '', 24),
    (1012, NULL, 200003, '', 16),
    (1013, NULL, 200004, '', 16),
    (1014, NULL, 200005, '', 30),
    (1015, NULL, 200006, '', 10),
    (1016, NULL, 200003, '', 10),
    (NULL, 10, 200001, '', 2),
    (NULL, 11, 200002, '', 10),
    (NULL, 12, 200003, '', 1),
    (NULL, 13, 200004, '', 8),
    (NULL, 14, 200005, '', 6),
    (NULL, 16, 200007, '', 5),
    (NULL, 17, 200008, '', 3),
    (NULL, 20, 9, '', 4),
    (NULL, 21, 10, '', 2),
    (NULL, 21, 200050, 'SN200050-1', 1),
    (NULL, 21, 200050, 'SN200050-2', 1);

UPDATE lagerbestand SET standort = coalesce(lagerplatznr, (SELECT b.lagerplatznr FROM
    lagerbehaelter b WHERE b.lagerbehaelternr = lagerbestand.lagerbehaelternr));

INSERT INTO lagerfahrzeuge (fahrzeugnr, barcode, bez, automatik_arbplz) VALUES
    (1, 'FZ-01', 'Schubmaststapler 1', NULL),
    (2, 'FZ-02', 'Kommissionierwagen 2', NULL),
    (3, 'FZ-AUTO', 'Automatikfahrzeug', 15);

INSERT INTO lagerfahrzeug_bereiche (fahrzeugnr, lagerbereichnr) VALUES
    (1, 1), (1, 3), (1, 4),
    (2, 2), (2, 3), (2, 4),
    (3, 1), (3, 2), (3, 3), (3, 4);

-- Ordered relocations waiting for a worker.
INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, lagerbehaelternr, von_platz,
                                  artnr, menge, ziel_platz) VALUES
    (7, 0, NULL, 1015, 35, 200006, 10, 52),
    (7, 0, NULL, 1016, 50, 200003, 10, 36);

INSERT INTO versandtypen (nr, name, bez) VALUES
    (1, 'Paket', 'Paketdienst'),
    (2, 'Spedition', 'Speditionsauslieferung'),
    (3, 'Eigene Tour', 'Auslieferung mit eigenem Fahrzeug');

INSERT INTO lagerpersonal (vnr, komplettname) VALUES
    (17, 'Anna Berger'),
    (23, 'Jürgen Lager'),
    (-55555, 'ohne Personal');

INSERT INTO picklisten (picklistenr, bez) VALUES
    (1, 'Tour Nord'),
    (2, 'Tour Süd');

INSERT INTO kommbelege (belegnr, empfaenger, filiale, paketdienst) VALUES
    (5001, 'Petersen, Hamburg', 1, 'DHL'),
    (5002, 'Okafor, Hamburg', 1, 'DHL'),
    (5003, 'Brandt, Lübeck', 1, 'DHL'),
    (5004, 'Yilmaz, Kiel', 1, ''),
    (5005, 'Schröder, Hamburg', 1, ''),
    (5006, 'Meyer, Hamburg', 1, ''),
    (5007, 'Koch, Hamburg', 1, 'DHL'),
    (5101, 'Nowak, Hamburg', 1, 'DHL'),
    (5102, 'Fischer, Hamburg', 1, 'DHL'),
    (6001, 'Hansen Möbel GmbH', 1, 'Spedition Nord'),
    (6002, 'Wagner, Hamburg', 1, ''),
    (7001, 'Filiale Lübeck', 2, ''),
    (7002, 'Filiale Kiel', 3, ''),
    (8001, 'Petersen, Hamburg', 1, ''),
    (8002, 'Okafor, Hamburg', 1, ''),
    (8003, 'Lange, Hamburg', 1, ''),
    (9001, 'Lieferant Rücksendung', 1, 'DHL');

INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, filiale, versandtyp, terminpersonal,
                     prioritaet, freigegeben, picklistenr, sernr, hinweis) VALUES
    (3, 5001, 1, 200002, 2, 1, 1, -55555, 1, 1, NULL, NULL, 'Vorsicht Glas'),
    (3, 5002, 1, 200004, 1, 1, 1, -55555, 2, 1, NULL, NULL, NULL),
    (3, 5003, 1, 200005, 1, 1, 2, 17, 2, 1, NULL, NULL, NULL),
    (3, 5004, 1, 200007, 1, 1, 1, -55555, 3, 0, NULL, NULL, NULL),
    (3, 5005, 1, 200001, 1, 1, 3, 23, 2, 1, NULL, NULL, NULL),
    (3, 5006, 1, 200007, 1, 1, 1, -55555, 3, 1, NULL, NULL, NULL),
    (3, 5007, 1, 200008, 1, 1, 1, -55555, 3, 1, NULL, NULL, NULL),
    (3, 5101, 1, 200002, 1, 1, 1, -55555, 2, 1, 1, NULL, NULL),
    (3, 5102, 1, 200004, 2, 1, 1, -55555, 2, 1, 1, NULL, NULL),
    (4, 6001, 1, 200002, 1, 1, 2, -55555, 1, 1, NULL, NULL, NULL),
    (4, 6001, 2, 200004, 2, 1, 2, -55555, 1, 1, NULL, NULL, NULL),
    (4, 6001, 3, 9, 1, 1, 2, -55555, 1, 1, NULL, NULL, 'Mit Wandhalterung'),
    (4, 6002, 1, 200003, 1, 1, 1, -55555, 2, 1, NULL, NULL, NULL),
    (4, 6002, 2, 200050, 1, 1, 1, -55555, 2, 1, NULL, 'SN200050-2', NULL),
    (5, 7001, 1, 200005, 2, 2, 1, -55555, 2, 1, NULL, NULL, NULL),
    (5, 7002, 1, 200005, 1, 3, 1, -55555, 2, 1, NULL, NULL, NULL),
    (5, 7002, 2, 200006, 1, 3, 1, -55555, 2, 1, NULL, NULL, NULL),
    (6, 8001, 1, 200002, 1, 1, 3, -55555, 1, 1, NULL, NULL, NULL),
    (6, 8001, 2, 200004, 1, 1, 3, -55555, 1, 1, NULL, NULL, NULL),
    (6, 8002, 1, 200007, 1, 1, 3, -55555, 1, 0, NULL, NULL, NULL),
    (6, 8003, 1, 200008, 5, 1, 3, -55555, 1, 1, NULL, NULL, NULL),
    (8, 9001, 1, 200003, 1, 1, 1, -55555, 2, 1, NULL, NULL, NULL);
