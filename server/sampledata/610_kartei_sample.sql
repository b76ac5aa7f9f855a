-- One busy day for the sales-history card index, Monday 6 February 2023 (day 44963, before the
-- sample years, so their sums and rolling periods stay as they are): 40 documents of three
-- positions each (108 of them in branch 1, so the position list of the session's branch has a
-- second page of 100), sold by anna (staff 17) and Jonas Krüger (2). Invoices, orders and quotes
-- in all three done states, every delivery type (TVerkaufLieferArt 0 to 4), discounts (so the list price
-- differs from the amount), a sale below cost and the articles whose available stock is 0.
-- The day's customers are its own: 9, whose name holds a quote and "</script>" (the map page
-- must keep it as text), 11 and 12; customer 10 has no coordinates (no row in sales_customers)
-- and so no marker.

INSERT INTO sales_customers (kundnr, vorname, name, plz, latitude, longitude) VALUES
    (9, 'Eva', 'O"Neil </script><b>fett</b>', '22041', 53.5720, 10.0790),
    (11, 'Lena', 'Vogt', '22085', 53.5820, 10.0240),
    (12, 'Ole', 'Brandt', '24118', 54.3310, 10.1170);

WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39)
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt, vatlist)
SELECT 980001 + i, 1 + i % 3,
       CASE i % 3 WHEN 0 THEN 'R' WHEN 1 THEN 'U' ELSE 'A' END || '2023-9' || printf('%04d', i),
       44963 + (9 + i % 9) / 24.0, 44963, CASE WHEN i >= 36 THEN 2 ELSE 1 END, 1, 1,
       CASE WHEN i % 2 = 0 THEN 17 ELSE 2 END,
       9 + i % 4, 1 + i % 3, 0, 0, 0, 0,
       i % 3 = 0 AND i % 2 = 0, 0, (i / 3) % 3, '[]'
FROM n;

-- Position k of document i: article 1 + (3i + k) % 12, quantity 1 or 2; every fourth position
-- 10 % off the list price, every seventh sold below cost.
WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < 119),
pos AS (SELECT j, j / 3 AS i, j % 3 AS k, 1 + j % 12 AS artnr, 1 + (j % 5 = 0) AS menge,
               CASE WHEN j % 4 = 0 THEN 0.9 ELSE 1.0 END AS faktor FROM n)
INSERT INTO belegpositionen (bpnr, rechnr, posnr, sort, artnr, text, menge, preis, mwst, brutto,
                             netto, ek, lieferart, liefertyp, filiale, lager)
SELECT 980001 + p.j, 980001 + p.i, p.k + 1, p.k + 1, p.artnr, a.artbez, p.menge, a.brutto, 19,
       round(p.menge * a.brutto * p.faktor, 2), round(p.menge * a.brutto * p.faktor / 1.19, 2),
       CASE WHEN p.j % 7 = 0 THEN round(p.menge * a.brutto / 1.19 * 1.1, 2)
            ELSE p.menge * a.epreis END,
       1 + p.j % 3, p.j % 5, CASE WHEN p.i >= 36 THEN 2 ELSE 1 END, 1
FROM pos p JOIN artikel a ON a.artnr = p.artnr;

UPDATE belege SET summe = (SELECT sum(brutto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  netto = (SELECT sum(netto) FROM belegpositionen p WHERE p.rechnr = belege.rechnr),
                  ek = (SELECT sum(ek) FROM belegpositionen p WHERE p.rechnr = belege.rechnr)
WHERE rechnr BETWEEN 980001 AND 980040;
UPDATE belege SET rohertrag = netto - ek, zahlsumme = CASE WHEN bezahlt THEN summe ELSE 0 END
WHERE rechnr BETWEEN 980001 AND 980040;
