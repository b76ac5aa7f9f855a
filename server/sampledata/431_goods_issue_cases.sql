-- Goods issue at the counter: documents for each case the goods-issue screen meets (after
-- 430_logistics_receipt.sql, which marks IMEI articles), further scan prefixes, and the lines
-- that leave the EAN check out.
--
--   970001  marked done by hand, although a piece is still open: the issue is refused
--   970002  one line not released for issue yet (a payment is outstanding)
--   970003  a pick-up of fourteen phones whose serials are IMEIs (duty 2); twenty in stock
--   970004  a line whose serial is only asked at sale (duty 1), a line for delivery, a pick-up
--           line the EAN check leaves out, a plain pick-up line
--   970005  a pick-up of an article with an electronic shelf label

-- "B" also occurs inside "AB"; "12" is a prefix a whole document number may begin with.
INSERT INTO verkaufaktion_praefixe (praefix, reihenfolge) VALUES ('B', 3), ('12', 4);

-- Whether a position takes part in the EAN check before its issue (articles without an EAN
-- never do).
ALTER TABLE belegpositionen ADD COLUMN menspeichern INTEGER NOT NULL DEFAULT 1;

-- The phone of 970003: its serials are IMEIs (15 digits, Luhn check digit), kept from purchase to
-- sale.
INSERT INTO artikel (artnr, artbez, fabrikat, farbe, sortiment, ean, brutto, epreis, gbereich,
                     obergruppe, untergruppe, gruppe, sernrrequired, listenek, imeipflicht)
SELECT 109001, 'Smartphone VX 14 IMEI', 'Samsung', 'schwarz', sortiment, '4006381990011', 349.00,
       190.00, gbereich, obergruppe, untergruppe, gruppe, 2, 195.00, 1
FROM artikel WHERE artnr = 100002;
INSERT INTO artikel_ean (ean, artnr, haupt) VALUES ('4006381990011', 109001, 1);
INSERT INTO bestand (artnr, filiale, lager, menge) VALUES (109001, 1, 1, 20);
INSERT INTO sernr (artnr, sernr) VALUES
    (109001, '357144000000013'), (109001, '357144000000047'), (109001, '357144000000070'),
    (109001, '357144000000104'), (109001, '357144000000138'), (109001, '357144000000161'),
    (109001, '357144000000195'), (109001, '357144000000229'), (109001, '357144000000252'),
    (109001, '357144000000286'), (109001, '357144000000310'), (109001, '357144000000344'),
    (109001, '357144000000377'), (109001, '357144000000401'), (109001, '357144000000435'),
    (109001, '357144000000468'), (109001, '357144000000492'), (109001, '357144000000526'),
    (109001, '357144000000559'), (109001, '357144000000583');

-- Reservations of customer 20449, three days old, so that the sales analyses keep their year.
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    summe, netto, rohertrag, ek, erledigt)
SELECT d.rechnr, 5, 'WA-' || d.rechnr, t.datum, t.datum, 1, 1, 1, 1, 20449, 0, 0, 0, 0, d.erledigt
FROM (SELECT 970001 AS rechnr, 1 AS erledigt UNION ALL SELECT 970002, 0 UNION ALL SELECT 970003, 0
      UNION ALL SELECT 970004, 0 UNION ALL SELECT 970005, 0) d
CROSS JOIN (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) - 3 AS datum) t;

INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, menge, preis, mwst, brutto, netto,
                             ek, lieferart, liefertyp, filiale, lager, ausgabefreigabe,
                             menspeichern)
SELECT p.rechnr, p.posnr, p.posnr, p.artnr, a.artbez, p.menge, a.brutto, 19,
       round(a.brutto * p.menge, 2), round(a.brutto * p.menge / 1.19, 2),
       round(a.epreis * p.menge, 2), p.lieferart, p.lieferart, 1, 1, p.freigabe, p.pruefen
FROM (SELECT 970001 AS rechnr, 1 AS posnr, 100001 AS artnr, 1 AS menge, 1 AS lieferart,
             1 AS freigabe, 1 AS pruefen
      UNION ALL SELECT 970002, 1, 100003, 1, 1, 1, 1
      UNION ALL SELECT 970002, 2, 100005, 1, 1, 0, 1
      UNION ALL SELECT 970003, 1, 109001, 14, 1, 1, 1
      UNION ALL SELECT 970004, 1, 100007, 1, 1, 1, 1
      UNION ALL SELECT 970004, 2, 100001, 2, 2, 1, 1
      UNION ALL SELECT 970004, 3, 100003, 2, 1, 1, 0
      UNION ALL SELECT 970004, 4, 100006, 3, 1, 1, 1
      UNION ALL SELECT 970005, 1, 100009, 1, 1, 1, 1) p
JOIN artikel a ON a.artnr = p.artnr;

UPDATE belege SET summe = (SELECT sum(brutto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  netto = (SELECT sum(netto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  ek = (SELECT sum(ek) FROM belegpositionen p WHERE p.rechnr = belege.rechnr)
WHERE rechnr BETWEEN 970001 AND 970005;
UPDATE belege SET rohertrag = round(netto - ek, 2),
                  vatlist = json_array(json_array(19, round(summe - netto, 2)))
WHERE rechnr BETWEEN 970001 AND 970005;
