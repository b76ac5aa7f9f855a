-- Customer 20003's order 900601 from June 2023 holds 500 positions: every third has left in full,
-- every third in part, the rest not at all, so its done icons take three indices (3, 1 and 0).
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    vkanal, summe, netto, rohertrag, ek, erledigt)
VALUES (900601, 2, 'U2023-90601', julianday('2023-06-15 09:30') - 2415018.5,
        julianday('2023-06-15 09:30') - 2415018.5, 1, 1, 1, 1, 20003, 1, 11900, 10000, 3000, 7000,
        2);

WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 500)
INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, menge, preis, brutto, netto, ek,
                             abgegangen)
SELECT 900601, i, i, 1, 'Kühlmodul Typ ' || i, 2, 11.9, 23.8, 20, 14,
       CASE i % 3 WHEN 0 THEN 2 WHEN 1 THEN 1 ELSE 0 END
FROM k;
