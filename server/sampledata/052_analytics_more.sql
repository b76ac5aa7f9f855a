-- Stock per branch, price bands, age classes, sales-channel tree, delivery kinds, shelves and
-- branch facts for the stock, price-band, age-structure, shelf and branch analyses. Built on
-- the articles and sales of 050_sales.sql.

-- Price bands by gross price.
CREATE TABLE sales_price_bands (
    nr INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    von REAL NOT NULL, -- inclusive
    bis REAL NOT NULL  -- exclusive
);

INSERT INTO sales_price_bands (nr, name, von, bis) VALUES
    (1, 'bis 500 €', 0, 500), (2, '500 bis 1000 €', 500, 1000),
    (3, '1000 bis 1500 €', 1000, 1500), (4, 'ab 1500 €', 1500, 100000);

-- Age classes of the stock by days in store, with their chart colours (0xRRGGBB).
CREATE TABLE sales_age_classes (
    nr INTEGER PRIMARY KEY,
    caption TEXT NOT NULL,
    von INTEGER NOT NULL, -- inclusive
    bis INTEGER NOT NULL, -- exclusive
    color INTEGER NOT NULL
);

INSERT INTO sales_age_classes (nr, caption, von, bis, color) VALUES
    (1, 'bis 30 Tage', 0, 31, 3978097), (2, '31 bis 90 Tage', 31, 91, 16761095),
    (3, '91 bis 180 Tage', 91, 181, 16750592), (4, '181 bis 365 Tage', 181, 366, 15022389),
    (5, 'über 365 Tage', 366, 100000, 9109643);

-- The three-level sales-channel tree; sales.vkanal is the finest level.
CREATE TABLE sales_channels (
    vkanal INTEGER PRIMARY KEY,
    kategnr1 INTEGER NOT NULL, kategname1 TEXT NOT NULL,
    kategnr2 INTEGER NOT NULL, kategname2 TEXT NOT NULL,
    kategnr3 INTEGER NOT NULL, kategname3 TEXT NOT NULL
);

INSERT INTO sales_channels VALUES
    (1, 1, 'Stationär', 10, 'Filiale', 100, 'Ladenverkauf'),
    (2, 2, 'Distanzhandel', 20, 'Online', 200, 'Webshop'),
    (3, 2, 'Distanzhandel', 21, 'Telefon', 210, 'Telefonverkauf');

CREATE TABLE sales_delivery_kinds (
    lieferart INTEGER PRIMARY KEY,
    bez TEXT NOT NULL
);

INSERT INTO sales_delivery_kinds VALUES (1, 'Abholung'), (2, 'Lieferung'), (3, 'Paketversand');

-- Shelves of the sales floor and the articles placed on them (the same in every branch).
CREATE TABLE sales_shelves (
    regalnr INTEGER PRIMARY KEY,
    bez TEXT NOT NULL
);

INSERT INTO sales_shelves VALUES
    (1, 'Regal A Polster'), (2, 'Regal B Tische'), (3, 'Regal C Fernseher');

CREATE TABLE sales_shelf_articles (
    regalnr INTEGER NOT NULL,
    artnr INTEGER NOT NULL PRIMARY KEY
);

INSERT INTO sales_shelf_articles (regalnr, artnr)
SELECT CASE a.untergruppe WHEN 100 THEN 1 WHEN 101 THEN 2 ELSE 3 END, a.artnr FROM artikel a
WHERE a.artnr <= 12;

-- Sales area (square metres) and staff of each branch, this year and the year before.
CREATE TABLE sales_branch_facts (
    filiale INTEGER PRIMARY KEY,
    flaeche REAL NOT NULL,
    flaechevj REAL NOT NULL,
    mitarbeiter REAL NOT NULL,
    mitarbeitervj REAL NOT NULL
);

INSERT INTO sales_branch_facts VALUES
    (1, 1800, 1800, 14, 13), (2, 950, 900, 7, 7), (3, 1000, 1000, 7.5, 8);

-- Sales card index: sales per group and month, for the card-index tables, over every article
-- of the catalogue.
CREATE TABLE vkkartei (
    gruppe INTEGER NOT NULL,
    monat  TEXT NOT NULL,
    menge  REAL NOT NULL,
    umsatz REAL NOT NULL,
    PRIMARY KEY (gruppe, monat)
);
INSERT INTO vkkartei (gruppe, monat, menge, umsatz)
    SELECT gruppe, m.monat, count(*) * m.f, round(sum(brutto) * m.f, 2)
    FROM artikel, (SELECT '2025-10' AS monat, 1 AS f UNION SELECT '2025-11', 2
                       UNION SELECT '2025-12', 3) m
    GROUP BY gruppe, m.monat;
