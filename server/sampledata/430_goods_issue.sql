-- Goods issue: the prefixes a scanned document number may carry, whether an issue must pass the
-- EAN check, the right to book an issue, the release of each position for issue, and one pickup
-- reservation of customer 20001 that a closed picking run picked in part.

CREATE TABLE verkaufaktion_praefixe (praefix TEXT PRIMARY KEY, reihenfolge INTEGER NOT NULL);
INSERT INTO verkaufaktion_praefixe (praefix, reihenfolge) VALUES ('AB', 1), ('VA-', 2);

CREATE TABLE warenausgabe_einstellungen (
    id         INTEGER PRIMARY KEY CHECK (id = 1),
    ampruefung INTEGER NOT NULL
);
INSERT INTO warenausgabe_einstellungen (id, ampruefung) VALUES (1, 1);

-- Booking an issue takes stock out of the store: anna and admin hold the right, Jürgen/Lager not.
INSERT INTO verkauf_rechte (usernr, recht) VALUES (1, 'Warenausgabe'), (2, 'Warenausgabe');

-- 0: the position may not be handed out yet (for example while a payment is outstanding).
ALTER TABLE belegpositionen ADD COLUMN ausgabefreigabe INTEGER NOT NULL DEFAULT 1;

-- The pickup: a reservation (so that the sales analyses keep their sample year) of a dishwasher
-- with serial numbers (two pieces), a shelf part (three) and a text line; found by its external
-- number "ABH-4711".
INSERT INTO belegnummern (kurz, jahr, letzte)
VALUES ('S', CAST(strftime('%Y', 'now', 'localtime') AS INTEGER), 1)
ON CONFLICT (kurz, jahr) DO UPDATE SET letzte = letzte + 1;

CREATE TEMP TABLE abholung AS
SELECT (SELECT max(rechnr) + 1 FROM belege) AS rechnr,
       'S' || strftime('%Y', 'now', 'localtime') || '-'
           || printf('%05d', (SELECT letzte FROM belegnummern WHERE kurz = 'S' AND
                              jahr = CAST(strftime('%Y', 'now', 'localtime') AS INTEGER)))
           AS rechnr2,
       CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) - 3 AS datum;

INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    extbelegnr, summe, netto, rohertrag, ek, vatlist)
SELECT rechnr, 5, rechnr2, datum, datum, 1, 1, 1, 1, 20001, 'ABH-4711', 0, 0, 0, 0, '[]'
FROM abholung;

INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, menge, preis, mwst, brutto, netto,
                             ek, lieferart, liefertyp, filiale, lager)
SELECT h.rechnr, p.posnr, p.posnr, p.artnr, coalesce(a.artbez, p.text), p.menge,
       coalesce(a.brutto, 0), 19, round(coalesce(a.brutto, 0) * p.menge, 2),
       round(coalesce(a.brutto, 0) * p.menge / 1.19, 2), round(coalesce(a.epreis, 0) * p.menge, 2),
       1, 1, 1, 1
FROM abholung h
CROSS JOIN (SELECT 1 AS posnr, 200100 AS artnr, '' AS text, 2 AS menge
            UNION ALL SELECT 2, 200002, '', 3
            UNION ALL SELECT 3, NULL, 'Bitte Aufbauanleitung beilegen', 0) p
LEFT JOIN artikel a ON a.artnr = p.artnr;

UPDATE belege SET summe = (SELECT sum(brutto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  netto = (SELECT sum(netto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  ek = (SELECT sum(ek) FROM belegpositionen p WHERE p.rechnr = belege.rechnr)
WHERE rechnr = (SELECT rechnr FROM abholung);
UPDATE belege SET rohertrag = round(netto - ek, 2),
                  vatlist = json_array(json_array(19, round(summe - netto, 2)))
WHERE rechnr = (SELECT rechnr FROM abholung);

-- The picking run (closed) put one dishwasher and two shelf parts on its pallet.
INSERT INTO kommbelege (belegnr, empfaenger, filiale)
SELECT rechnr, 'Abholung Kunde 20001', 1 FROM abholung;
INSERT INTO lagerkommissionierung (lknr, arbplz, typ, status)
VALUES (910, 1, 6, 3);
INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, filiale, versandtyp, lknr, komm_menge,
                     status)
SELECT 6, h.rechnr, p.posnr, p.artnr, p.menge, 1, 3, 910, p.komm, 2
FROM abholung h
CROSS JOIN (SELECT 1 AS posnr, 200100 AS artnr, 2 AS menge, 1 AS komm
            UNION ALL SELECT 2, 200002, 3, 2) p;

DROP TABLE abholung;
