-- The sales document store: headers, positions and text lines, serial numbers and payments,
-- the numbering per kind and year, and what pricing and saving need (kinds and the users'
-- rights to them, customer conditions, terms of payment, minimum prices, subjects). The sample
-- year of 050_sales.sql becomes documents here; the analyses read every saved document's
-- positions through the view sales, so a document saved by a client counts there too.
-- Dates are day numbers (days since 1899-12-30).

-- Kinds of document (the TVerkaufTyp ordinals) with their one-letter code, which starts the
-- kind text "art" of the views and the yearly number rechnr2.
CREATE TABLE verkaufarten (
    belegart INTEGER PRIMARY KEY,
    kurz     TEXT NOT NULL,
    bez      TEXT NOT NULL
);
INSERT INTO verkaufarten (belegart, kurz, bez) VALUES
    (1, 'R', 'Rechnung'), (2, 'U', 'Auftrag'), (3, 'A', 'Angebot'), (4, 'L', 'Lieferschein'),
    (5, 'S', 'Reservierung'), (6, 'G', 'Garantie'), (7, 'K', 'Kulanz'), (8, 'E', 'Sets'),
    (9, 'V', 'Vertrag'), (10, 'I', 'Intern'), (11, 'M', 'Mietkauf'), (13, 'N', 'BN-Auftrag'),
    (14, 'T', 'Retourenanlieferung'), (15, 'F', 'Filialumlagerung'),
    (16, 'P', 'Produktionsauftrag'), (17, 'B', 'Produktionsverbrauch');

-- The kinds a user may create or change to, and the user's rights on documents: "Aendern"
-- (change a saved document), "Stornieren" (cancel), "Preissenkung" (sell below the list
-- price), "Mindestpreis" (sell below the minimum price). Jürgen/Lager may write orders and
-- quotes only and holds none of the rights.
CREATE TABLE verkauf_belegartrechte (
    usernr   INTEGER NOT NULL,
    belegart INTEGER NOT NULL,
    PRIMARY KEY (usernr, belegart)
);
INSERT INTO verkauf_belegartrechte (usernr, belegart)
SELECT u.usernr, v.belegart FROM (SELECT 1 AS usernr UNION ALL SELECT 2) u
CROSS JOIN verkaufarten v WHERE v.belegart IN (1, 2, 3, 4, 5, 6, 7, 10);
INSERT INTO verkauf_belegartrechte (usernr, belegart) VALUES (3, 2), (3, 3);

CREATE TABLE verkauf_rechte (
    usernr INTEGER NOT NULL,
    recht  TEXT NOT NULL,
    PRIMARY KEY (usernr, recht)
);
INSERT INTO verkauf_rechte (usernr, recht)
SELECT u.usernr, r.recht FROM (SELECT 1 AS usernr UNION ALL SELECT 2) u
CROSS JOIN (SELECT 'Aendern' AS recht UNION ALL SELECT 'Stornieren'
            UNION ALL SELECT 'Preissenkung' UNION ALL SELECT 'Mindestpreis') r;

-- Terms of payment; barzahlung marks those of a settled sale.
CREATE TABLE zahlungsbedingungen (
    zbnr       INTEGER PRIMARY KEY,
    kurztext   TEXT NOT NULL,
    tage       INTEGER NOT NULL,
    barzahlung INTEGER NOT NULL DEFAULT 0
);
INSERT INTO zahlungsbedingungen (zbnr, kurztext, tage, barzahlung) VALUES
    (1, 'Sofort bar', 0, 1),
    (2, 'Zahlbar innerhalb 14 Tagen netto', 14, 0),
    (3, 'Zahlbar innerhalb 30 Tagen netto', 30, 0),
    (4, 'Vorkasse', 0, 0),
    (5, 'Finanzierung', 0, 0);

-- Payment accounts a payment is booked on.
CREATE TABLE zahlkonten (
    kontonr INTEGER PRIMARY KEY,
    bez     TEXT NOT NULL
);
INSERT INTO zahlkonten (kontonr, bez) VALUES
    (1000, 'Kasse'), (1200, 'Bank'), (1360, 'EC-Karte'), (1361, 'Kreditkarte');

-- A customer's price list, discount in percent on discountable positions and default terms.
CREATE TABLE kunden_konditionen (
    kundnr   INTEGER PRIMARY KEY,
    listennr INTEGER,
    rabatt   REAL,
    zbnr     INTEGER
);
INSERT INTO kunden_konditionen (kundnr, listennr, rabatt, zbnr) VALUES
    (20012, 2, 5, 3),   -- a firm: net prices, dealer list, 5 % and 30 days
    (20001, NULL, NULL, 2),
    (20002, NULL, 10, NULL);

-- Every customer a document may name: the searchable customers and those of the sample year.
CREATE VIEW verkauf_kunden AS
SELECT kundnr, firma, name, vorname, plz, ort, email, telefon1 AS telefon, mobiltel,
       liefersperre2 AS gesperrt
FROM suchkunden
UNION ALL
SELECT kundnr, '', name, vorname, plz, '', '', '', '', 0 FROM sales_customers;

-- Minimum sale prices (gross, per price unit) and articles whose sale must be registered with
-- the customer's contact data.
CREATE TABLE artikel_mindestpreise (artnr INTEGER PRIMARY KEY, minpreis REAL NOT NULL);
INSERT INTO artikel_mindestpreise (artnr, minpreis) VALUES
    (1, 990.0), (9, 1299.0), (10, 1899.0), (100001, 100.0);
CREATE TABLE artikel_registrierung (artnr INTEGER PRIMARY KEY);
INSERT INTO artikel_registrierung (artnr) VALUES (9), (10);

-- One service at the reduced VAT rate, so that documents can show two VAT lines.
UPDATE artikel SET mwst = 7 WHERE artnr = 100905;

CREATE TABLE betreffe (nr INTEGER PRIMARY KEY, betrefftext TEXT NOT NULL);
INSERT INTO betreffe (nr, betrefftext) VALUES
    (1, 'Ihr Einkauf bei uns'), (2, 'Ihre Bestellung'), (3, 'Unser Angebot'),
    (4, 'Lieferung und Montage'), (5, 'Reklamation');

-- When to ask for an external document number: the master switch and the rows that match a
-- kind and a position's delivery kind (TVerkaufLieferArt ordinal).
CREATE TABLE verkauf_einstellungen (
    id                  INTEGER PRIMARY KEY CHECK (id = 1),
    extbelegnr_abfragen INTEGER NOT NULL
);
INSERT INTO verkauf_einstellungen (id, extbelegnr_abfragen) VALUES (1, 1);
CREATE TABLE extbelegnr_regeln (
    belegartnr         INTEGER NOT NULL,
    lieferart          INTEGER NOT NULL,
    extbelegnrabfragen INTEGER NOT NULL
);
INSERT INTO extbelegnr_regeln (belegartnr, lieferart, extbelegnrabfragen) VALUES
    (2, 2, 1), (2, 4, 1), (1, 4, 1), (3, 2, 0);

-- The document headers. art is the kind (TVerkaufTyp ordinal), rechnr2 the yearly number of
-- the kind ("R2025-00042"), summe the gross total, netto and rohertrag its net and gross
-- profit, ek the cost; nettoauftrag 1 gross, 2 net prices; erledigt 0 open, 1 done, 2 partly
-- done; vatlist the VAT lines as JSON [[percent, value], ...]; signatur the signed PDF.
CREATE TABLE belege (
    rechnr         INTEGER PRIMARY KEY,
    art            INTEGER NOT NULL,
    rechnr2        TEXT NOT NULL UNIQUE,
    redatzeit      REAL NOT NULL,
    anl_dat        REAL NOT NULL,
    filiale        INTEGER NOT NULL,
    lager          INTEGER NOT NULL,
    firma          INTEGER NOT NULL,
    arbplatz       INTEGER,
    bearbeiter     INTEGER,
    vnr            INTEGER,
    kundnr         INTEGER,
    vkanal         INTEGER NOT NULL DEFAULT 1,
    nettoauftrag   INTEGER NOT NULL DEFAULT 1,
    info           TEXT NOT NULL DEFAULT '',
    betreff        TEXT NOT NULL DEFAULT '',
    extbelegnr     TEXT NOT NULL DEFAULT '',
    zbnr           INTEGER,
    belegrabatt    REAL,
    belegrabatttyp INTEGER NOT NULL DEFAULT 0,
    belegrabattbez TEXT NOT NULL DEFAULT '',
    repnr          INTEGER,
    projektnr      INTEGER,
    summe          REAL NOT NULL,
    netto          REAL NOT NULL,
    rohertrag      REAL NOT NULL,
    ek             REAL NOT NULL,
    bezahlt        INTEGER NOT NULL DEFAULT 0,
    zahlsumme      REAL NOT NULL DEFAULT 0,
    erledigt       INTEGER NOT NULL DEFAULT 0,
    faktrechnr     INTEGER,
    storniertvon   INTEGER,
    stornozu       INTEGER,
    maxsavedid     INTEGER NOT NULL DEFAULT 0,
    vatlist        TEXT NOT NULL DEFAULT '[]',
    signatur       TEXT
);
CREATE INDEX belege_redatzeit ON belege (redatzeit);
CREATE INDEX belege_kundnr ON belege (kundnr);
CREATE INDEX belege_extbelegnr ON belege (extbelegnr) WHERE extbelegnr <> '';

-- Positions and text lines (artnr NULL) of a document, in their order. posnr is the position's
-- id in the document; brutto and netto are the line's values after every discount, ek its
-- cost; lieferart the delivery kind as the analyses count it (1 pick-up, 2 delivery,
-- 3 parcel), liefertyp the position's TVerkaufLieferArt. item keeps the position as the client
-- sent it, so that a saved document reads back unchanged.
CREATE TABLE belegpositionen (
    bpnr         INTEGER PRIMARY KEY,
    rechnr       INTEGER NOT NULL,
    posnr        INTEGER NOT NULL,
    sort         INTEGER NOT NULL,
    artnr        INTEGER,
    text         TEXT NOT NULL DEFAULT '',
    menge        NUMERIC NOT NULL DEFAULT 0,
    preis        REAL NOT NULL DEFAULT 0,
    rabatt       REAL,
    preiseinheit REAL NOT NULL DEFAULT 1,
    mwst         REAL NOT NULL DEFAULT 19,
    brutto       REAL NOT NULL DEFAULT 0,
    netto        REAL NOT NULL DEFAULT 0,
    ek           REAL NOT NULL DEFAULT 0,
    lieferart    INTEGER NOT NULL DEFAULT 1,
    liefertyp    INTEGER NOT NULL DEFAULT 0,
    filiale      INTEGER,
    lager        INTEGER,
    ofrechmenge  REAL NOT NULL DEFAULT 0,
    abgegangen   REAL NOT NULL DEFAULT 0,
    item         TEXT,
    UNIQUE (rechnr, posnr)
);
CREATE INDEX belegpositionen_artnr ON belegpositionen (artnr);

CREATE TABLE belegsernr (
    rechnr INTEGER NOT NULL,
    posnr  INTEGER NOT NULL,
    sernr  TEXT NOT NULL
);
CREATE INDEX belegsernr_rechnr ON belegsernr (rechnr);

CREATE TABLE belegzahlungen (
    nr      INTEGER PRIMARY KEY,
    rechnr  INTEGER NOT NULL,
    kontonr INTEGER NOT NULL,
    betrag  REAL NOT NULL,
    datum   REAL NOT NULL
);
CREATE INDEX belegzahlungen_rechnr ON belegzahlungen (rechnr);

-- The last yearly number given per kind letter and year.
CREATE TABLE belegnummern (
    kurz   TEXT NOT NULL,
    jahr   INTEGER NOT NULL,
    letzte INTEGER NOT NULL,
    PRIMARY KEY (kurz, jahr)
);

-- The sample year: one document of one position per row, numbered as the rows are.
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr,
                    kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt,
                    vatlist)
SELECT s.posnr, k.art,
       v.kurz || strftime('%Y', s.datum + 2415018.5) || '-'
           || printf('%05d', row_number() OVER (PARTITION BY k.art, strftime('%Y', s.datum + 2415018.5)
                                                 ORDER BY s.posnr)),
       s.datum, s.datum, s.filiale, 1, s.firma, s.vnr, s.kundnr, s.vkanal, s.brutto, s.netto,
       s.netto - s.ek, s.ek, k.art = 1, CASE WHEN k.art = 1 THEN s.brutto ELSE 0 END,
       k.art = 1, json_array(json_array(19, round(s.brutto - s.netto, 2)))
FROM sales_sample s
JOIN (SELECT 0 AS belegart, 1 AS art UNION ALL SELECT 1, 2 UNION ALL SELECT 2, 3) k
    ON k.belegart = s.belegart
JOIN verkaufarten v ON v.belegart = k.art;

INSERT INTO belegpositionen (bpnr, rechnr, posnr, sort, artnr, text, menge, preis, mwst, brutto,
                             netto, ek, lieferart, liefertyp, filiale, lager)
SELECT s.posnr, s.posnr, 1, 1, s.artnr, a.artbez, s.menge, a.brutto, 19, s.brutto, s.netto, s.ek,
       s.lieferart, CASE s.lieferart WHEN 1 THEN 0 WHEN 2 THEN 2 ELSE 4 END, s.filiale, 1
FROM sales_sample s JOIN artikel a ON a.artnr = s.artnr;

INSERT INTO belegnummern (kurz, jahr, letzte)
SELECT v.kurz, CAST(strftime('%Y', b.redatzeit + 2415018.5) AS INTEGER), count(*)
FROM belege b JOIN verkaufarten v ON v.belegart = b.art
GROUP BY v.kurz, strftime('%Y', b.redatzeit + 2415018.5);

DROP TABLE sales_sample;

-- The analyses' view of the store's sales: every article position of invoices, orders and
-- quotes (belegart 0, 1, 2 there), cancellations included with their negated quantities.
CREATE VIEW sales AS
SELECT p.bpnr AS posnr, b.redatzeit AS datum, b.filiale, b.firma, coalesce(b.vnr, 0) AS vnr,
       coalesce(b.kundnr, 0) AS kundnr, p.artnr, b.art - 1 AS belegart, b.vkanal, p.lieferart,
       p.menge, p.brutto, p.netto, p.ek
FROM belegpositionen p JOIN belege b ON b.rechnr = p.rechnr
-- Order 990001 (the position scan check's) is dated by the clock, a day before the database was
-- made, not by the sample's calendar; counted here it would move every statistic's last day. So
-- are the article card indexes' documents 986001 to 986030 (730_article_card_indexes.sql) and
-- the appointment list's orders 960101 and 960102, dated beside their appointments a year ahead
-- (412_appointment_list.sql).
WHERE p.artnr IS NOT NULL AND b.art IN (1, 2, 3) AND b.rechnr <> 990001
  AND b.rechnr NOT BETWEEN 986001 AND 986030
  AND b.rechnr NOT BETWEEN 960101 AND 960102;
