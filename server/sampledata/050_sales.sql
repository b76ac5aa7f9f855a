-- A year of sales (2025) in the three branches, for the analyses. Articles, groups, staff,
-- customers and plans of their own, so the figures do not depend on other sample files.
-- Dates are day numbers (days since 1899-12-30): 45658 is 2025-01-01.

CREATE TABLE sales_groups (
    level INTEGER NOT NULL,  -- 1 business area, 2 main group, 3 sub-group, 4 goods group
    id INTEGER NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY (level, id)
);

CREATE TABLE sales_articles (
    artnr INTEGER PRIMARY KEY,
    artbez TEXT NOT NULL,
    grp1 INTEGER NOT NULL,
    grp2 INTEGER NOT NULL,
    grp3 INTEGER NOT NULL,
    grp4 INTEGER NOT NULL,
    fabrikat TEXT NOT NULL,
    vk REAL NOT NULL,       -- gross price
    ek REAL NOT NULL,       -- purchase price (net)
    bestand INTEGER NOT NULL,
    lbalter INTEGER NOT NULL -- days the stock has been in store
);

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

-- One row per sales position. belegart: 0 invoice, 1 order, 2 offer; vkanal: 1 shop, 2 online,
-- 3 phone; lieferart: 1 pick-up, 2 delivery, 3 parcel.
CREATE TABLE sales (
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
CREATE INDEX sales_datum ON sales (datum);

INSERT INTO sales_groups (level, id, name) VALUES
    (1, 1, 'Wohnen'), (1, 2, 'Elektro'),
    (2, 10, 'Möbel'), (2, 20, 'Unterhaltung'),
    (3, 100, 'Polstermöbel'), (3, 101, 'Tische'), (3, 200, 'Fernseher'),
    (4, 1000, 'Sofas'), (4, 1001, 'Sessel'), (4, 1010, 'Esstische'), (4, 2000, 'OLED'),
    (4, 2001, 'LCD');

INSERT INTO sales_articles (artnr, artbez, grp1, grp2, grp3, grp4, fabrikat, vk, ek, bestand,
                            lbalter) VALUES
    (1, 'Sofa Lund 3-Sitzer', 1, 10, 100, 1000, 'Nordform', 1190.0, 520.0, 4, 40),
    (2, 'Sofa Berga 2-Sitzer', 1, 10, 100, 1000, 'Nordform', 890.0, 380.0, 6, 75),
    (3, 'Ecksofa Malmo', 1, 10, 100, 1000, 'Casa Viva', 1690.0, 760.0, 2, 130),
    (4, 'Sessel Oslo', 1, 10, 100, 1001, 'Casa Viva', 490.0, 210.0, 9, 20),
    (5, 'Ohrensessel Bergen', 1, 10, 100, 1001, 'Nordform', 690.0, 300.0, 3, 200),
    (6, 'Esstisch Eiche 180', 1, 10, 101, 1010, 'Holzwerk', 990.0, 430.0, 5, 60),
    (7, 'Esstisch Buche 140', 1, 10, 101, 1010, 'Holzwerk', 690.0, 290.0, 7, 95),
    (8, 'Auszugtisch Nussbaum', 1, 10, 101, 1010, 'Casa Viva', 1290.0, 580.0, 1, 310),
    (9, 'OLED 55 Zoll', 2, 20, 200, 2000, 'Lumina', 1499.0, 1010.0, 8, 15),
    (10, 'OLED 65 Zoll', 2, 20, 200, 2000, 'Lumina', 2199.0, 1490.0, 3, 45),
    (11, 'LCD 43 Zoll', 2, 20, 200, 2001, 'Vistar', 399.0, 250.0, 14, 30),
    (12, 'LCD 50 Zoll', 2, 20, 200, 2001, 'Vistar', 549.0, 350.0, 10, 110);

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
INSERT INTO sales (posnr, datum, filiale, firma, vnr, kundnr, artnr, belegart, vkanal,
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
       p.lieferart, p.menge, p.menge * a.vk, round(p.menge * a.vk / 1.19, 2), p.menge * a.ek
FROM pos p JOIN sales_articles a ON a.artnr = p.artnr;
