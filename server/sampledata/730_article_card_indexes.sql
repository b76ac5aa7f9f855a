-- The purchasing and sales history of the card's article 100001 (Wäschetrockner SI 1007) in the
-- stores the purchasing and sales methods write, for the article's two card indexes.
--
-- Purchases: documents 920001 on, one position of the article each, in all nine kinds the
-- procurement card index offers, dated over the last 88 days. Branch 1 holds exactly 230
-- positions of the article in those kinds and days, together with the positions the purchase
-- samples before this file gave it (so the list pages 100, 100, 30); branch 2 holds twelve more.
WITH RECURSIVE
kinds(i, art) AS (VALUES (0, 0), (1, 1), (2, 2), (3, 20), (4, 10), (5, 3), (6, 11), (7, 9),
                         (8, 21), (9, 0), (10, 0), (11, 1)),
given(n) AS (SELECT count(*) FROM einkaufpositionen p JOIN einkaufbelege b ON b.nr = p.belegnr
             WHERE p.artnr = 100001 AND b.filiale = 1
               AND b.art IN (0, 1, 2, 20, 10, 3, 11, 9, 21)
               AND b.anl_dat >= CAST(julianday('now') - 2415018.5 AS INTEGER) - 90),
k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 230 - (SELECT n FROM given) + 11)
INSERT INTO einkaufbelege (nr, art, filiale, lager, kontonr, vnr, anl_dat, lsnr, bemerkung)
SELECT 920001 + k.n, kinds.art, CASE WHEN k.n < 12 THEN 2 ELSE 1 END, 1, 70001,
       CASE WHEN k.n % 2 = 0 THEN 17 ELSE 2 END,
       CAST(julianday('now') - 2415018.5 AS INTEGER) - 1 - k.n % 88 + (8 + k.n % 9) / 24.0,
       CASE WHEN kinds.art IN (0, 21) THEN 'LS-' || (61000 + k.n) ELSE '' END,
       'Trockner-Sortiment'
FROM k JOIN kinds ON kinds.i = k.n % 12;

INSERT INTO einkaufpositionen (belegnr, pos, artnr, preisangnr, kondnr, menge, eckpreis, rpreis,
                               npreis)
SELECT b.nr, 1, 100001, al.preisangnr, al.kondnr, 1 + b.nr % 4, al.listenek,
       round(al.listenek * (100 - al.rabatt) / 100, 2),
       round(al.listenek * (100 - al.rabatt) / 100 * (100 - al.skonto) / 100, 2)
FROM einkaufbelege b
JOIN artikel_lieferanten al ON al.artnr = 100001 AND al.kontonr = 70001
WHERE b.nr >= 920001 AND b.nr < 921000;

-- Sales: 30 documents 986001 to 986030 with one position of the article each, over the last
-- 88 days (invoices, orders and quotes in their done states, every delivery type), 27 in
-- branch 1 and 3 in branch 2. The customers are those of the analyses' map (1 to 8, with
-- coordinates) and the searchable customer 20002, who has no coordinates and so no marker.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29)
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt, vatlist)
SELECT 986001 + i, 1 + i % 3,
       CASE i % 3 WHEN 0 THEN 'R' WHEN 1 THEN 'U' ELSE 'A' END || '2026-86' || printf('%03d', i),
       CAST(julianday('now') - 2415018.5 AS INTEGER) - 2 - i * 3 + (9 + i % 8) / 24.0,
       CAST(julianday('now') - 2415018.5 AS INTEGER) - 2 - i * 3,
       CASE WHEN i % 8 = 7 THEN 2 ELSE 1 END, 1, 1, CASE WHEN i % 2 = 0 THEN 17 ELSE 2 END,
       CASE WHEN i % 5 = 4 THEN 20002 ELSE 1 + i % 8 END, 1 + i % 3, 0, 0, 0, 0,
       i % 3 = 0, 0, i % 3, '[]'
FROM n;

INSERT INTO belegpositionen (bpnr, rechnr, posnr, sort, artnr, text, menge, preis, mwst, brutto,
                             netto, ek, lieferart, liefertyp, filiale, lager)
SELECT b.rechnr, b.rechnr, 1, 1, a.artnr, a.artbez, 1 + (b.rechnr % 4 = 0), a.brutto, a.mwst,
       round((1 + (b.rechnr % 4 = 0)) * a.brutto * (1 - (b.rechnr % 3) * 0.05), 2),
       round((1 + (b.rechnr % 4 = 0)) * a.brutto * (1 - (b.rechnr % 3) * 0.05)
             / (1 + a.mwst / 100), 2),
       (1 + (b.rechnr % 4 = 0)) * a.epreis, 1 + b.rechnr % 3, b.rechnr % 5, b.filiale, 1
FROM belege b JOIN artikel a ON a.artnr = 100001
WHERE b.rechnr BETWEEN 986001 AND 986030;

UPDATE belege SET summe = (SELECT sum(brutto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  netto = (SELECT sum(netto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  ek = (SELECT sum(ek) FROM belegpositionen p WHERE p.rechnr = belege.rechnr)
WHERE rechnr BETWEEN 986001 AND 986030;
UPDATE belege SET rohertrag = netto - ek, zahlsumme = CASE WHEN bezahlt THEN summe ELSE 0 END
WHERE rechnr BETWEEN 986001 AND 986030;
