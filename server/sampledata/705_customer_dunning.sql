-- Dunning notices: one row per notice sent for an invoice, its level counting up from 1. An open
-- item shows the highest level reached and the date of that notice.
CREATE TABLE mahnungen (
    rechnr     INTEGER NOT NULL,
    mahnstufe  INTEGER NOT NULL,
    mahndatum  REAL NOT NULL,
    PRIMARY KEY (rechnr, mahnstufe)
);

-- Customer 20003's invoices of 2021 and 2022 were dunned: every fifth up to the third
-- level, every third of the rest up to the second, the others once; a notice follows the
-- invoice by 30 days and the next one by 14 more.
WITH RECURSIVE stufe(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM stufe WHERE n < 3)
INSERT INTO mahnungen (rechnr, mahnstufe, mahndatum)
SELECT b.rechnr, stufe.n, b.redatzeit + 30 + (stufe.n - 1) * 14
FROM belege b JOIN stufe
WHERE b.kundnr = 20003 AND b.art = 1 AND b.rechnr BETWEEN 900001 AND 900230
  AND b.redatzeit < julianday('2023-01-01') - 2415018.5
  AND stufe.n <= CASE WHEN (b.rechnr - 900001) % 5 = 0 THEN 3
                      WHEN (b.rechnr - 900001) % 3 = 0 THEN 2 ELSE 1 END;
