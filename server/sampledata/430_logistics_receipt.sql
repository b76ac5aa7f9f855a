-- The rest of the warehouse (after the purchase documents of 420_purchasing.sql, whose open
-- orders goods receipts book against): suppliers' EANs, electronic delivery notes, goods
-- receipts, stock-taking counts, block storage on the vehicles, loading lists and parcel
-- services.

-- wepalette: goods receipt puts positions on pallets; standardweplatz: the place where they wait
-- for put-away.
ALTER TABLE lagereinstellungen ADD COLUMN wepalette INTEGER NOT NULL DEFAULT 1;
ALTER TABLE lagereinstellungen ADD COLUMN standardweplatz INTEGER REFERENCES lagerplaetze (lagerplatznr);
UPDATE lagereinstellungen SET standardweplatz = 1;

-- Articles whose serial number is an IMEI (15 digits with a Luhn check digit).
ALTER TABLE artikel ADD COLUMN imeipflicht INTEGER NOT NULL DEFAULT 0;
UPDATE artikel SET imeipflicht = 1 WHERE artnr IN (200050, 200100);

INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, r.recht
FROM (SELECT 1 AS usernr UNION ALL SELECT 2 UNION ALL SELECT 3) u,
     (SELECT 'LogistikInventur' AS recht UNION ALL SELECT 'UmlagerungBlocklager'
      UNION ALL SELECT 'Ladeliste' UNION ALL SELECT 'Sofortumlagerung'
      UNION ALL SELECT 'SortierungUmlBlock') r
WHERE NOT (u.usernr = 3 AND r.recht IN ('Sofortumlagerung', 'Ladeliste'));

-- A supplier's own codes for articles; they win over the article's EANs for that supplier.
CREATE TABLE lieferant_ean (
    kontonr INTEGER NOT NULL REFERENCES lieferanten (kontonr),
    ean     TEXT NOT NULL,
    artnr   INTEGER NOT NULL REFERENCES artikel (artnr),
    PRIMARY KEY (kontonr, ean)
);
INSERT INTO lieferant_ean (kontonr, ean, artnr) VALUES
    (70001, 'EU-100', 200100),
    (70001, 'EU-201', 200001),
    -- The main EAN of 200002 names 200003 at this supplier.
    (70001, '4000000115838', 200003);

-- Open purchase orders of branch 1 at supplier 70001 (art 1).
INSERT INTO einkaufbelege (nr, art, filiale, lager, kontonr, vnr, anl_dat, lsnr, bemerkung) VALUES
    (9101, 1, 1, 1, 70001, 17, 46300, 'B-9101', ''),
    (9102, 1, 1, 1, 70001, 17, 46305, 'B-9102', ''),
    (9103, 1, 2, 1, 70001, 17, 46306, 'B-9103', '');
INSERT INTO einkaufpositionen (nr, belegnr, pos, artnr, menge, eckpreis, rpreis, npreis) VALUES
    (91011, 9101, 1, 200001, 4, 300, 300, 300),
    (91012, 9101, 2, 200100, 2, 80, 80, 80),
    (91021, 9102, 1, 200001, 3, 300, 300, 300),
    (91022, 9102, 2, 200003, 6, 150, 150, 150),
    (91031, 9103, 1, 200001, 5, 300, 300, 300);

-- Electronic delivery notes with their lines and announced IMEIs.
CREATE TABLE edi_lieferscheine (
    ilrechnr INTEGER PRIMARY KEY,
    lfsnr    TEXT NOT NULL,
    lsdatum  REAL NOT NULL,
    kontonr  INTEGER NOT NULL REFERENCES lieferanten (kontonr),
    filiale  INTEGER NOT NULL
);
CREATE INDEX edi_lieferscheine_lfsnr ON edi_lieferscheine (lfsnr);
CREATE TABLE edi_lieferscheinpos (
    ilrechnr INTEGER NOT NULL REFERENCES edi_lieferscheine (ilrechnr),
    pos      INTEGER NOT NULL,
    artnr    INTEGER NOT NULL REFERENCES artikel (artnr),
    menge    REAL NOT NULL,
    rechnr   INTEGER,
    PRIMARY KEY (ilrechnr, pos)
);
CREATE TABLE edi_imei (
    ilrechnr INTEGER NOT NULL REFERENCES edi_lieferscheine (ilrechnr),
    artnr    INTEGER NOT NULL,
    sernr    TEXT NOT NULL,
    PRIMARY KEY (ilrechnr, sernr)
);
INSERT INTO edi_lieferscheine (ilrechnr, lfsnr, lsdatum, kontonr, filiale) VALUES
    (7001, 'LS-4711', 46310, 70001, 1),
    (7002, 'LS-4712', 46311, 70002, 1);
INSERT INTO edi_lieferscheinpos (ilrechnr, pos, artnr, menge, rechnr) VALUES
    (7001, 1, 200001, 7, 9101),
    (7001, 2, 200100, 2, 9101),
    (7001, 3, 200003, 6, 9102),
    (7002, 1, 200006, 1, NULL);
INSERT INTO edi_imei (ilrechnr, artnr, sernr) VALUES
    (7001, 200100, '490154203237518'),
    (7001, 200100, '356938035643809');

-- Goods receipts: one per supplier and delivery note, for the branch and store it was made in.
-- lastusednr is the highest position number handed out so far.
CREATE TABLE wareneingaenge (
    wenr       INTEGER PRIMARY KEY,
    kontonr    INTEGER NOT NULL REFERENCES lieferanten (kontonr),
    lfsnr      TEXT NOT NULL,
    lsdatum    REAL,
    filiale    INTEGER NOT NULL,
    lager      INTEGER NOT NULL,
    usernr     INTEGER NOT NULL,
    anlage     REAL NOT NULL,
    aenderung  REAL NOT NULL,
    lastusednr INTEGER NOT NULL DEFAULT 0,
    icrechnr   INTEGER,
    etiketten  INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE we_lieferscheine (
    wenr     INTEGER NOT NULL REFERENCES wareneingaenge (wenr),
    ilrechnr INTEGER NOT NULL REFERENCES edi_lieferscheine (ilrechnr),
    PRIMARY KEY (wenr, ilrechnr)
);
CREATE TABLE we_bestellungen (
    wenr   INTEGER NOT NULL REFERENCES wareneingaenge (wenr),
    rechnr INTEGER NOT NULL REFERENCES einkaufbelege (nr),
    PRIMARY KEY (wenr, rechnr)
);
-- Positions; gebucht is the quantity already put on the pallet at the goods-receipt place.
CREATE TABLE we_positionen (
    wenr             INTEGER NOT NULL REFERENCES wareneingaenge (wenr),
    nr               INTEGER NOT NULL,
    artnr            INTEGER NOT NULL REFERENCES artikel (artnr),
    menge            REAL NOT NULL DEFAULT 0,
    einkaufrechnr    INTEGER,
    einkaufnr        INTEGER,
    lagerbehaelternr INTEGER REFERENCES lagerbehaelter (lagerbehaelternr),
    lagermassnr      INTEGER REFERENCES lagermasse (lagermassnr),
    massbarcode      TEXT,
    gebucht          REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (wenr, nr)
);
CREATE INDEX we_positionen_bestellung ON we_positionen (einkaufnr);
CREATE TABLE we_sernr (
    wenr  INTEGER NOT NULL REFERENCES wareneingaenge (wenr),
    nr    INTEGER NOT NULL,
    sernr TEXT NOT NULL,
    lsnr  TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (wenr, sernr)
);
CREATE TABLE we_scanlog (
    id     INTEGER PRIMARY KEY,
    zeit   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now')),
    wenr   INTEGER NOT NULL,
    artnr  INTEGER NOT NULL,
    menge  REAL NOT NULL,
    arbplz INTEGER NOT NULL
);
-- A saved receipt of branch 2, which branch 1 must not reach.
INSERT INTO wareneingaenge (wenr, kontonr, lfsnr, lsdatum, filiale, lager, usernr, anlage,
                            aenderung, lastusednr) VALUES
    (500, 70000, 'LS-0500', 46300, 2, 1, 1, 46300, 46300, 0);

-- Empty pallets for goods receipt.
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (2001, 'BH-2001', NULL, NULL),
    (2002, 'BH-2002', NULL, NULL);

-- Stock-taking: groups of places (the store's scan groups serve both screens), a barcode that
-- names several places, and one scan list per group, place and count.
INSERT INTO scangruppen (scangroupnr, name) VALUES (10, 'Regallager A'), (11, 'Blocklager');
CREATE TABLE inv_gruppenplaetze (
    scangroupnr  INTEGER NOT NULL REFERENCES scangruppen (scangroupnr),
    lagerplatznr INTEGER NOT NULL REFERENCES lagerplaetze (lagerplatznr),
    PRIMARY KEY (scangroupnr, lagerplatznr)
);
INSERT INTO inv_gruppenplaetze (scangroupnr, lagerplatznr) VALUES
    (10, 30), (10, 31), (10, 32), (10, 33), (10, 36), (10, 37), (10, 50),
    (11, 20), (11, 21);
CREATE TABLE lagerplatz_sammelbarcode (
    barcode      TEXT NOT NULL,
    lagerplatznr INTEGER NOT NULL REFERENCES lagerplaetze (lagerplatznr),
    PRIMARY KEY (barcode, lagerplatznr)
);
INSERT INTO lagerplatz_sammelbarcode (barcode, lagerplatznr) VALUES
    ('LP-A0X', 36), ('LP-A0X', 37);
-- geschlossen: when the list was closed; abweichend: closed with a count that needs another.
CREATE TABLE inv_scanlisten (
    scanlistenr  INTEGER PRIMARY KEY,
    scangroupnr  INTEGER NOT NULL,
    lagerplatznr INTEGER NOT NULL,
    zaehlung     INTEGER NOT NULL CHECK (zaehlung BETWEEN 1 AND 3),
    inprogress   INTEGER NOT NULL DEFAULT 0,
    geschlossen  TEXT,
    abweichend   INTEGER NOT NULL DEFAULT 0,
    UNIQUE (scangroupnr, lagerplatznr, zaehlung)
);
-- lagerbehaelternr 0: counted loose on the place.
CREATE TABLE inv_scanpos (
    scanlistenr      INTEGER NOT NULL REFERENCES inv_scanlisten (scanlistenr),
    lagerbehaelternr INTEGER NOT NULL,
    artnr            INTEGER NOT NULL,
    sernr            TEXT NOT NULL DEFAULT '',
    menge            REAL NOT NULL,
    PRIMARY KEY (scanlistenr, lagerbehaelternr, artnr, sernr)
);

-- Block storage: what a vehicle carries is the stock of its own container, which stands on no
-- place; fahrzeug_ladung remembers which place each part came from.
ALTER TABLE lagerfahrzeuge ADD COLUMN behaelternr INTEGER REFERENCES lagerbehaelter (lagerbehaelternr);
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr) VALUES
    (3001, 'FZB-01', NULL, NULL), (3002, 'FZB-02', NULL, NULL), (3003, 'FZB-AUTO', NULL, NULL);
UPDATE lagerfahrzeuge SET behaelternr = 3000 + fahrzeugnr;
CREATE TABLE fahrzeug_ladung (
    fahrzeugnr INTEGER NOT NULL REFERENCES lagerfahrzeuge (fahrzeugnr),
    artnr      INTEGER NOT NULL,
    vonlp      INTEGER NOT NULL,
    menge      REAL NOT NULL CHECK (menge > 0),
    PRIMARY KEY (fahrzeugnr, artnr, vonlp)
);
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (NULL, 20, 200009, '', 8, 20),
    (NULL, 21, 200009, '', 1, 21);

-- Parcel services (the table of 155_sales_services.sql) get their logos (bild: Base64 PNG, or
-- empty) and one more service; loading lists of shipment numbers.
ALTER TABLE paketdienste ADD COLUMN bild TEXT NOT NULL DEFAULT '';
UPDATE paketdienste SET bild = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg=='
WHERE name = 'DHL';
UPDATE paketdienste SET bild = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=='
WHERE name = 'Hermes';
INSERT INTO paketdienste (pdid, name) VALUES (5, 'Spedition Nord');
CREATE TABLE ladelisten (
    listnr      INTEGER PRIMARY KEY,
    pdid        INTEGER NOT NULL REFERENCES paketdienste (pdid),
    arbplz      INTEGER NOT NULL,
    usernr      INTEGER NOT NULL,
    geschlossen INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ladelisten_pos (
    listnr    INTEGER NOT NULL REFERENCES ladelisten (listnr),
    sendungsnr TEXT NOT NULL,
    PRIMARY KEY (listnr, sendungsnr)
);
INSERT INTO ladelisten (listnr, pdid, arbplz, usernr, geschlossen) VALUES
    (1, 1, 15, 1, 1),
    (2, 2, 16, 1, 0);
INSERT INTO ladelisten_pos (listnr, sendungsnr) VALUES
    (1, '00340434161094042557'), (1, '00340434161094042564'), (2, 'H1000200030');

-- A second shipping place, and a picked pallet of a finished run handed over onto the first.
INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, lagerbereichnr,
                          wegfolge, lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez)
VALUES (6, 'LP-VS02', 'GS-VS02', 'Versand 2', 5, 4, 960, NULL, NULL, 0, 0, 'Versand');
INSERT INTO kommbelege (belegnr, empfaenger, filiale, paketdienst) VALUES
    (8900, 'Filiale Kiel', 3, 'DHL');
INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, lagermassnr, kommpalette)
VALUES (4001, 'KP-4001', 5, NULL, 1);
INSERT INTO lagerkommissionierung (lknr, arbplz, typ, status, palette, belegnr, uebergabeplatz)
VALUES (900, 16, 4, 3, 4001, 8900, 5);
INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, filiale, lknr, komm_menge, status) VALUES
    (4, 8900, 1, 200007, 2, 3, 900, 2, 2),
    (4, 8900, 2, 200008, 1, 3, 900, 1, 2);
INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, standort) VALUES
    (4001, NULL, 200007, '', 2, 5),
    (4001, NULL, 200008, '', 1, 5);

-- The containers (0: loose on the place) a scan list has counted, also those found empty.
CREATE TABLE inv_scanorte (
    scanlistenr      INTEGER NOT NULL REFERENCES inv_scanlisten (scanlistenr),
    lagerbehaelternr INTEGER NOT NULL,
    PRIMARY KEY (scanlistenr, lagerbehaelternr)
);
