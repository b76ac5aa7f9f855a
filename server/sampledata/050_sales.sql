-- A year of sales (2025) in the three branches, for the analyses, over articles 1 to 12 of the
-- catalogue; staff, customers and plans of their own.
-- Dates are day numbers (days since 1899-12-30): 45658 is 2025-01-01.

CREATE TABLE sales_persons (
    vnr INTEGER PRIMARY KEY,
    komplettname TEXT NOT NULL
);

CREATE TABLE sales_customers (
    kundnr INTEGER PRIMARY KEY,
    vorname TEXT NOT NULL,
    name TEXT NOT NULL,
    plz TEXT NOT NULL,
    latitude REAL NOT NULL,
    longitude REAL NOT NULL
);

CREATE TABLE sales_plans (
    plannr INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    faktor REAL NOT NULL -- the plan as a multiple of the previous year's month
);

-- The sample year's positions, one document each, before 100_sales_documents.sql moves them into
-- the document store (the analyses read them there through the view sales). belegart: 0
-- invoice, 1 order, 2 offer; vkanal: 1 shop, 2 online, 3 phone; lieferart: 1 pick-up,
-- 2 delivery, 3 parcel.
CREATE TABLE sales_sample (
    posnr INTEGER PRIMARY KEY,
    datum REAL NOT NULL,
    filiale INTEGER NOT NULL,
    firma INTEGER NOT NULL,
    vnr INTEGER NOT NULL,
    kundnr INTEGER NOT NULL,
    artnr INTEGER NOT NULL,
    belegart INTEGER NOT NULL,
    vkanal INTEGER NOT NULL,
    lieferart INTEGER NOT NULL,
    menge INTEGER NOT NULL,
    brutto REAL NOT NULL,
    netto REAL NOT NULL,
    ek REAL NOT NULL
);

-- The furniture and televisions the year is about: articles 1 to 12 of the catalogue, with
-- their stock in the branches (a quarter each in Lübeck and Kiel, the rest in Hamburg's main
-- store; the stock grows older from branch to branch, some pieces are reserved or on order).
CREATE TEMP TABLE s (artnr, artbez, gruppe, fabrikat, vk, ek, bestand, lbalter);
INSERT INTO s VALUES
    (1, 'Sofa Lund 3-Sitzer', 1000, 'Nordform', 1190.0, 520.0, 4, 40),
    (2, 'Sofa Berga 2-Sitzer', 1000, 'Nordform', 890.0, 380.0, 6, 75),
    (3, 'Ecksofa Malmo', 1000, 'Casa Viva', 1690.0, 760.0, 2, 130),
    (4, 'Sessel Oslo', 1001, 'Casa Viva', 490.0, 210.0, 9, 20),
    (5, 'Ohrensessel Bergen', 1001, 'Nordform', 690.0, 300.0, 3, 200),
    (6, 'Esstisch Eiche 180', 1010, 'Holzwerk', 990.0, 430.0, 5, 60),
    (7, 'Esstisch Buche 140', 1010, 'Holzwerk', 690.0, 290.0, 7, 95),
    (8, 'Auszugtisch Nussbaum', 1010, 'Casa Viva', 1290.0, 580.0, 1, 310),
    (9, 'OLED 55 Zoll', 2000, 'Lumina', 1499.0, 1010.0, 8, 15),
    (10, 'OLED 65 Zoll', 2000, 'Lumina', 2199.0, 1490.0, 3, 45),
    (11, 'LCD 43 Zoll', 2001, 'Vistar', 399.0, 250.0, 14, 30),
    (12, 'LCD 50 Zoll', 2001, 'Vistar', 549.0, 350.0, 10, 110);
WITH e AS (SELECT s.*, '4012345' || printf('%05d', s.artnr) AS ean12 FROM s)
INSERT INTO artikel (artnr, artbez, fabrikat, sortiment, ean, brutto, epreis, rang, gbereich,
                     obergruppe, untergruppe, gruppe, listenek, lbalter)
SELECT e.artnr, e.artbez, e.fabrikat, 'Standard',
       e.ean12 || ((10 - ((substr(e.ean12,1,1) + substr(e.ean12,3,1) + substr(e.ean12,5,1)
           + substr(e.ean12,7,1) + substr(e.ean12,9,1) + substr(e.ean12,11,1)
           + 3 * (substr(e.ean12,2,1) + substr(e.ean12,4,1) + substr(e.ean12,6,1)
           + substr(e.ean12,8,1) + substr(e.ean12,10,1) + substr(e.ean12,12,1))) % 10)) % 10),
       e.vk, e.ek, e.artnr, p.gbereich, p.obergruppe, p.untergruppe, p.gruppe, e.ek, e.lbalter
FROM e JOIN gruppenpfad p ON p.gruppe = e.gruppe;

INSERT INTO artikel_ean (ean, artnr, haupt) SELECT ean, artnr, 1 FROM artikel WHERE artnr <= 12;

WITH share AS (SELECT l.filiale, l.lager, s.artnr,
                 CASE WHEN l.filiale = 1 THEN s.bestand - 2 * (s.bestand / 4) ELSE s.bestand / 4 END
                     AS menge
          FROM s CROSS JOIN lager l WHERE l.lager = 1)
INSERT INTO bestand (artnr, filiale, lager, menge, reserviert, bestellt)
SELECT artnr, filiale, lager, menge, menge - max(menge - (artnr + filiale) % 2, 0),
       (artnr * filiale) % 3
FROM share;
DROP TABLE s;

INSERT INTO sales_persons (vnr, komplettname) VALUES
    (1, 'Anna Berger'), (2, 'Jonas Krüger'), (3, 'Lea Hoffmann'), (4, 'Tim Schulte');

INSERT INTO sales_customers (kundnr, vorname, name, plz, latitude, longitude) VALUES
    (1, 'Maria', 'Schmidt', '20095', 53.5511, 9.9937),
    (2, 'Peter', 'Wagner', '22767', 53.5461, 9.9366),
    (3, 'Sabine', 'Becker', '23552', 53.8655, 10.6866),
    (4, 'Klaus', 'Fischer', '23558', 53.8601, 10.6630),
    (5, 'Julia', 'Weber', '24103', 54.3233, 10.1228),
    (6, 'Thomas', 'Meyer', '24105', 54.3380, 10.1390),
    (7, 'Sandra', 'Koch', '22303', 53.5870, 10.0310),
    (8, 'Michael', 'Richter', '24114', 54.3110, 10.1200);

INSERT INTO sales_plans (plannr, name, faktor) VALUES
    (1, 'Plan 2025', 1.05), (2, 'Plan 2025 ambitioniert', 1.15);

-- Twelve positions a day for 365 days, rotating through branches, staff, customers, articles,
-- document kinds, channels and delivery kinds, at hours from 9 to 18. The previous year gets
-- the same pattern (at 90 % of the quantity where the counter is even) so comparisons show a
-- change.
INSERT INTO sales_sample (posnr, datum, filiale, firma, vnr, kundnr, artnr, belegart, vkanal,
                   lieferart, menge, brutto, netto, ek)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2 * 4380 - 1),
pos AS (
    SELECT i,
           CASE WHEN i < 4380 THEN 45658 ELSE 45293 END + (i % 4380) / 12
               + (9 + (i % 10)) / 24.0 AS datum,
           (i % 3) + 1 AS filiale,
           (i * 7 % 4) + 1 AS vnr,
           (i * 5 % 8) + 1 AS kundnr,
           ((i * 13 + i / 12) % 12) + 1 AS artnr,
           CASE WHEN i % 11 = 0 THEN 2 WHEN i % 7 = 0 THEN 1 ELSE 0 END AS belegart,
           (i % 5 % 3) + 1 AS vkanal,
           (i % 4 % 3) + 1 AS lieferart,
           1 + (i % 6 = 0) + (i % 15 = 0) AS menge
    FROM n
    WHERE i < 4380 OR i % 10 <> 0
)
SELECT p.i + 1, p.datum, p.filiale, 1, p.vnr, p.kundnr, p.artnr, p.belegart, p.vkanal,
       p.lieferart, p.menge, p.menge * a.brutto, round(p.menge * a.brutto / 1.19, 2), p.menge * a.epreis
FROM pos p JOIN artikel a ON a.artnr = p.artnr;
