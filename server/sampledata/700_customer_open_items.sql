-- Customer 20003 (Hanseatische Kühltechnik) owes on 230 invoices spread over 2021 to 2023: every
-- fourth is paid in part, the others not at all. Their numbers start at 900001 and their yearly
-- numbers at 90001, clear of the sample year's and the hub's documents.
WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 229)
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    vkanal, zbnr, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt,
                    vatlist)
SELECT 900001 + i, 1,
       'R' || strftime('%Y', julianday('2021-01-04') + i * 4.75) || '-' || printf('%05d', 90001 + i),
       julianday('2021-01-04') + i * 4.75 - 2415018.5 + 10 / 24.0,
       julianday('2021-01-04') + i * 4.75 - 2415018.5 + 10 / 24.0,
       1, 1, 1, 1, 20003, 1, NULL, round(40 + i * 3.25, 2), round((40 + i * 3.25) / 1.19, 2),
       round((40 + i * 3.25) / 1.19 * 0.3, 2), round((40 + i * 3.25) / 1.19 * 0.7, 2), 0,
       CASE WHEN i % 4 = 3 THEN round((40 + i * 3.25) / 2, 2) ELSE 0 END,
       CASE WHEN i % 4 = 3 THEN 2 ELSE 0 END,
       json_array(json_array(19, round((40 + i * 3.25) - (40 + i * 3.25) / 1.19, 2)))
FROM k;

-- Two and a half units on the first of them: the monthly turnover counts the part as a piece.
INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, menge, preis, brutto, netto, ek)
VALUES (900001, 1, 1, 1, 'Kältemittel R134a (kg)', 2.5, 16, 40, 33.61, 23.53);
