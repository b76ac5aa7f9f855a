-- More article data: service articles and related articles, supplier conditions, purchasing and
-- sales history, long texts, web shops, attached documents, properties, data pool partners,
-- market-price shops and the purchase advisors. Dates of the histories are counted back from the
-- day the database is created, so that "the last 90 days" always finds rows.

-- One transaction: the file's many statements are written to disk once.
BEGIN;

-- Services, insurances and deliveries are articles of their own group, without stock.
WITH s(artnr, artbez, brutto, ek, langtext) AS (VALUES
    (100901, 'Lieferung frei Verwendungsstelle', 39.00, 18.00,
     'Lieferung bis an den Aufstellort, auch über Treppen.'),
    (100902, 'Speditionslieferung Großgerät', 59.00, 35.00,
     'Lieferung per Spedition bis Bordsteinkante.'),
    (100903, 'Paketversand', 6.90, 4.50, 'Versand als Paket, versichert.'),
    (100904, 'Anschluss und Inbetriebnahme', 69.00, 30.00,
     'Anschluss an Wasser und Strom, Probelauf, Einweisung.'),
    (100905, 'Altgerätemitnahme', 25.00, 12.00,
     'Mitnahme und fachgerechte Entsorgung des Altgeräts.'),
    (100906, 'Wandmontage Fernseher', 89.00, 40.00,
     'Montage an der Wand mit mitgebrachter Halterung.'),
    (100907, 'Geräteschutz 3 Jahre', 79.00, 30.00, 'Schutz vor Reparaturkosten für drei Jahre.'),
    (100908, 'Geräteschutz 5 Jahre', 119.00, 45.00, 'Schutz vor Reparaturkosten für fünf Jahre.'))
INSERT INTO artikel (artnr, artbez, fabrikat, farbe, sortiment, ean, gbereich, obergruppe,
                     untergruppe, gruppe, brutto, uvp, listenek, epreis, langtext, infozeile,
                     lieferant, kontonr, bnummer1, drucknr)
SELECT s.artnr, s.artbez, 'Velkora', NULL, 'Service', NULL, p.gbereich, p.obergruppe,
       p.untergruppe, p.gruppe, s.brutto, NULL, s.ek, s.ek, s.langtext, '', NULL, NULL, NULL, 1
FROM s JOIN gruppenpfad p ON p.gruppe = 11;

-- Related articles: the earlier sample pointed services and deliveries at ordinary appliances;
-- they now point at the service articles above. Kinds: 9 services, 10 insurance, 11 delivery.
DELETE FROM verbundene WHERE typ IN (9, 10, 11);
WITH dienst(gruppennr, artnr) AS (VALUES (1, 100904), (1, 100905), (2, 100904), (2, 100905),
                                         (3, 100905), (4, 100904), (4, 100905), (5, 100906)),
schutz(artnr) AS (VALUES (100907), (100908)),
gross(artnr) AS (VALUES (100901), (100902))
INSERT INTO verbundene (artnr, typ, zielartnr)
SELECT a.artnr, 9, s.artnr FROM artikel a JOIN dienst s ON s.gruppennr = a.gruppe
UNION ALL
SELECT a.artnr, 10, s.artnr FROM artikel a CROSS JOIN schutz s
WHERE a.gruppe <= 10 AND a.brutto >= 200
UNION ALL
SELECT a.artnr, 11, s.artnr FROM artikel a CROSS JOIN gross s WHERE a.gruppe <= 5
UNION ALL
SELECT a.artnr, 11, 100903 FROM artikel a WHERE a.gruppe BETWEEN 6 AND 10;

-- Suppliers and the article's conditions with each of them; the article's own supplier first.
CREATE TABLE lieferanten (
    kontonr INTEGER PRIMARY KEY, name TEXT NOT NULL, freihausgrenze REAL NOT NULL,
    mbeswert REAL NOT NULL, mbeswertpflicht INTEGER NOT NULL, mbeswertzuschlag REAL NOT NULL
);
INSERT INTO lieferanten VALUES
    (70000, 'Elektro-Großhandel Nord', 500, 250, 1, 15),
    (70001, 'Euronics Einkauf', 750, 0, 0, 0),
    (70002, 'Hausgeräte Direkt GmbH', 1000, 400, 1, 25);

CREATE TABLE artikel_lieferanten (
    artnr INTEGER NOT NULL, preisangnr INTEGER PRIMARY KEY, kontonr INTEGER NOT NULL,
    kondnr INTEGER NOT NULL, kondbez TEXT NOT NULL, listenek REAL NOT NULL, rabatt REAL NOT NULL,
    skonto REAL NOT NULL
);
INSERT INTO artikel_lieferanten (artnr, preisangnr, kontonr, kondnr, kondbez, listenek, rabatt,
                                 skonto)
SELECT a.artnr, a.artnr * 10 + l.kontonr % 10, l.kontonr,
       CASE WHEN l.kontonr = a.kontonr THEN 1 ELSE 2 END,
       CASE WHEN l.kontonr = a.kontonr THEN 'Jahreskondition' ELSE 'Listenkondition' END,
       round(a.listenek * (1 + (l.kontonr - a.kontonr) * 0.02), 2),
       CASE WHEN l.kontonr = a.kontonr THEN 5 ELSE 3 END, 2
FROM artikel a JOIN lieferanten l ON l.kontonr = a.kontonr
  OR (a.artnr % 4 = 0 AND l.kontonr = 70000 + (a.kontonr + 1) % 3);

-- Customers of the card-index rows, with their positions for the map.
CREATE TABLE artkartei_kunden (
    kundnr INTEGER PRIMARY KEY, vorname TEXT NOT NULL, name TEXT NOT NULL, strasse TEXT NOT NULL,
    plz TEXT NOT NULL, ort TEXT NOT NULL, land TEXT NOT NULL, latitude REAL NOT NULL,
    longitude REAL NOT NULL
);
INSERT INTO artkartei_kunden VALUES
    (5001, 'Maria', 'Schmidt', 'Mönckebergstraße 7', '20095', 'Hamburg', 'D', 53.5511, 9.9937),
    (5002, 'Peter', 'Wagner', 'Große Bergstraße 12', '22767', 'Hamburg', 'D', 53.5461, 9.9366),
    (5003, 'Sabine', 'Becker', 'Breite Straße 40', '23552', 'Lübeck', 'D', 53.8686, 10.6847),
    (5004, 'Jürgen', 'Hoffmann', 'Holstenstraße 3', '24103', 'Kiel', 'D', 54.3233, 10.1228),
    (5005, 'Anke', 'Krüger', 'Bahnhofstraße 21', '22880', 'Wedel', 'D', 53.5812, 9.7033),
    (5006, 'Thomas', 'Schulz', 'Rathausmarkt 1', '21465', 'Reinbek', 'D', 53.5096, 10.2490),
    (5007, 'Claudia', 'Neumann', 'Am Markt 9', '23795', 'Bad Segeberg', 'D', 53.9356, 10.3097),
    (5008, 'Frank', 'O''Neill', 'Ostseeallee 2', '23570', 'Lübeck', 'D', 53.9608, 10.8672),
    (5009, 'Heike', 'Lange', 'Dänische Straße 15', '24103', 'Kiel', 'D', 54.3227, 10.1395),
    (5010, 'Lars', 'Jensen', 'Große Straße 60', '24937', 'Flensburg', 'D', 54.7836, 9.4321);

-- Sales positions of the articles (the sales card index). art: 0 invoice, 1 order, 2 offer;
-- erledigt: 0 open, 1 done; lieferart: a delivery kind (0 taken along ... 4 drop shipment);
-- vkanal: 1 shop, 2 online, 3 phone. About 25 positions per article over the last two years.
CREATE TABLE artikel_verkaeufe (
    nr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL, filiale INTEGER NOT NULL,
    rechnr INTEGER NOT NULL, art INTEGER NOT NULL, erledigt INTEGER NOT NULL, vdatum REAL NOT NULL,
    kundnr INTEGER NOT NULL, menge REAL NOT NULL, brutto REAL NOT NULL, netto REAL NOT NULL,
    ek REAL NOT NULL, vnr INTEGER NOT NULL, lieferart INTEGER NOT NULL, vkanal INTEGER NOT NULL
);
CREATE INDEX artikel_verkaeufe_artnr ON artikel_verkaeufe (artnr, vdatum);
WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 24),
v AS (SELECT a.artnr, a.brutto, a.mwst, a.epreis, a.gruppe, k.n,
             (a.artnr * 7 + k.n * 13) % 31 AS h
      FROM artikel a CROSS JOIN k WHERE a.gruppe <= 10)
INSERT INTO artikel_verkaeufe (artnr, filiale, rechnr, art, erledigt, vdatum, kundnr, menge,
                               brutto, netto, ek, vnr, lieferart, vkanal)
SELECT artnr, 1 + h % 3, 300000 + artnr % 1000 * 100 + n,
       CASE WHEN h < 25 THEN 0 WHEN h < 29 THEN 1 ELSE 2 END, CASE WHEN h < 27 THEN 1 ELSE 0 END,
       CAST(julianday('now') - 2415018.5 AS INTEGER) - (n * 29 + h) % 720 + (9 + h % 9) / 24.0,
       5001 + (artnr + n) % 10, 1 + (h % 5 = 0),
       round(brutto * (1 + (h % 5 = 0)) * (1 - h % 4 * 0.02), 2),
       round(brutto * (1 + (h % 5 = 0)) * (1 - h % 4 * 0.02) / (1 + mwst / 100), 2),
       round(epreis * (1 + (h % 5 = 0)), 2), 1 + h % 4,
       CASE WHEN gruppe <= 5 THEN 2 ELSE h % 2 END, 1 + h % 3
FROM v;

-- Purchasing movements (the procurement card index). art: a purchase kind (0 receipt, 1 order,
-- 2 order wish, 3 dispatch, 9 virtual order, 10 price request, 11 supplier offer,
-- 20 order confirmation, 21 commission receipt).
CREATE TABLE einkaufsarten (art INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO einkaufsarten VALUES
    (0, 'Zugang'), (1, 'Bestellung'), (2, 'Bestellwunsch'), (3, 'Dispo'),
    (9, 'Virtuelle Bestellung'), (10, 'Preisanfrage'), (11, 'Lieferangebot'),
    (20, 'Bestellquittierung'), (21, 'Kommissionszugang');
CREATE TABLE beschaffungen (
    nr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL, filiale INTEGER NOT NULL,
    art INTEGER NOT NULL, art2 TEXT NOT NULL, lsnr TEXT, lidatum REAL, kontonr INTEGER NOT NULL,
    menge REAL NOT NULL, eckpreis REAL NOT NULL, rpreis REAL NOT NULL, npreis REAL NOT NULL,
    orechnr INTEGER, termin REAL, anl_dat REAL NOT NULL, vnr INTEGER NOT NULL, rechnr INTEGER
);
CREATE INDEX beschaffungen_artnr ON beschaffungen (artnr, anl_dat);
WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 11),
v AS (SELECT a.artnr, a.listenek, a.kontonr, k.n, (a.artnr * 5 + k.n * 11) % 23 AS h,
             CAST(julianday('now') - 2415018.5 AS INTEGER) - (k.n * 31 + a.artnr % 17) AS tag
      FROM artikel a CROSS JOIN k WHERE a.gruppe <= 10),
w AS (SELECT v.*, CASE WHEN h < 9 THEN 0 WHEN h < 13 THEN 1 WHEN h = 13 THEN 2 WHEN h = 14 THEN 3
                       WHEN h = 15 THEN 9 WHEN h = 16 THEN 10 WHEN h = 17 THEN 11
                       WHEN h < 21 THEN 20 ELSE 21 END AS art FROM v)
INSERT INTO beschaffungen (artnr, filiale, art, art2, lsnr, lidatum, kontonr, menge, eckpreis,
                           rpreis, npreis, orechnr, termin, anl_dat, vnr, rechnr)
SELECT artnr, 1 + h % 3, art,
       CASE WHEN art IN (0, 21) THEN 'Lieferschein' WHEN art IN (1, 9, 20) THEN 'Lagerbestellung'
            ELSE 'Anfrage' END,
       CASE WHEN art IN (0, 21) THEN 'LS-' || (80000 + artnr % 1000 * 20 + n) END,
       CASE WHEN art IN (0, 21) THEN tag END, kontonr, 1 + h % 6, listenek,
       round(listenek * 0.95, 2), round(listenek * 0.93, 2),
       CASE WHEN art IN (0, 1, 20, 21) THEN 600000 + artnr % 1000 * 20 + n END,
       CASE WHEN art IN (1, 9, 20) THEN tag + 14 END, tag, 1 + h % 4,
       CASE WHEN art = 0 THEN 700000 + artnr % 1000 * 20 + n END
FROM w;

-- Long texts by kind: 1 standard, 2 emotional, 3 technical, 4 teaser.
CREATE TABLE artikel_langtexte (artnr INTEGER NOT NULL, lknr INTEGER NOT NULL, text TEXT NOT NULL,
                                PRIMARY KEY (artnr, lknr));
INSERT INTO artikel_langtexte (artnr, lknr, text)
SELECT artnr, 1, langtext FROM artikel WHERE langtext IS NOT NULL
UNION ALL SELECT artnr, 2, 'Mit dem ' || artbez || ' holen Sie sich ein Stück Ruhe ins Haus.'
FROM artikel WHERE gruppe <= 10
UNION ALL SELECT artnr, 3, 'Farbe: ' || COALESCE(farbe, '-') || '; Hersteller: ' || fabrikat
       || '; EAN: ' || COALESCE(ean, '-') FROM artikel WHERE gruppe <= 10
UNION ALL SELECT artnr, 4, 'Neu im Sortiment: ' || artbez FROM artikel WHERE artnr % 5 = 0;

-- Web shops and the articles they offer. An address that is a path ("/webshop/1/artikel/") is a
-- shop the server plays itself: it hands it out under its own address and serves its pages.
CREATE TABLE webshops (shopnr INTEGER PRIMARY KEY, name TEXT NOT NULL, baseurl TEXT NOT NULL);
INSERT INTO webshops VALUES
    (1, 'Velkora Online-Shop', '/webshop/1/artikel/'),
    (2, 'Velkora auf Marktplatz', '/marktplatz/velkora/');
CREATE TABLE webshop_artikel (shopnr INTEGER NOT NULL, artnr INTEGER NOT NULL,
                              PRIMARY KEY (shopnr, artnr));
INSERT INTO webshop_artikel SELECT 1, artnr FROM artikel WHERE gruppe <= 10;
INSERT INTO webshop_artikel SELECT 2, artnr FROM artikel WHERE gruppe <= 10 AND artnr % 2 = 0;

-- Documents attached to articles (category numbers of dateikategorien).
CREATE TABLE artikel_dokumente (
    nr INTEGER PRIMARY KEY, artnr INTEGER NOT NULL, katnr INTEGER NOT NULL,
    dateiname TEXT NOT NULL, bezeichnung TEXT, info TEXT, data BLOB
);
INSERT INTO artikel_dokumente (artnr, katnr, dateiname, bezeichnung, info, data)
SELECT artnr, 1, 'Bedienungsanleitung_' || artnr || '.pdf', 'Bedienungsanleitung', fabrikat,
       '%PDF-1.4 Bedienungsanleitung ' || artbez
FROM artikel WHERE gruppe <= 5
UNION ALL
SELECT artnr, 1, 'Datenblatt_' || artnr || '.pdf', 'Produktdatenblatt', 'EU-Energielabel',
       '%PDF-1.4 Datenblatt ' || artbez
FROM artikel WHERE gruppe <= 5 AND artnr % 2 = 0;

-- Electronic shelf labels paired with articles, and the media assets (PDF leaflets) that the
-- branches keep for their articles.
CREATE TABLE esl_etiketten (artnr INTEGER PRIMARY KEY, seriennummer TEXT NOT NULL UNIQUE);
INSERT INTO esl_etiketten
SELECT artnr, 'ESL-' || printf('%06X', artnr * 37) FROM artikel WHERE artnr % 4 = 1 AND gruppe <= 10;
CREATE TABLE mediaassets (artnr INTEGER NOT NULL, filiale INTEGER NOT NULL, url TEXT NOT NULL,
                          PRIMARY KEY (artnr, filiale));
INSERT INTO mediaassets
SELECT a.artnr, f.filiale, 'https://medien.velkora.example/filiale' || f.filiale || '/' || a.artnr
       || '.pdf'
FROM artikel a CROSS JOIN filialen f WHERE a.gruppe <= 5 AND f.filiale IN (1, 2);

-- Pictures are kept as Base64 text: the server binds every value as text or number, so raw
-- bytes would not survive a write. The sample photos become small real pictures in that form,
-- so that thumbnails can be made from them.
UPDATE artikelbilder SET data = 'iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGCAIAAABxZ0isAAAAEUlEQVR42mPQiFqAFTEMpAQA2Rc2YUlzB6sAAAAASUVORK5CYII=';

-- Properties: categories, properties with their value kind (text, bool, float, date) and the
-- articles' values as text (bool "1"/"0", dates as day numbers).
CREATE TABLE eigenschaft_kategorien (katnr INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO eigenschaft_kategorien VALUES
    (1, 'Allgemein'), (2, 'Energie'), (3, 'Ausstattung'), (4, 'Maße und Gewicht');
CREATE TABLE eigenschaften (
    eigenschaftnr INTEGER PRIMARY KEY, katnr INTEGER NOT NULL, name TEXT NOT NULL,
    wertart TEXT NOT NULL CHECK (wertart IN ('text', 'bool', 'float', 'date'))
);
INSERT INTO eigenschaften VALUES
    (10, 1, 'Farbe', 'text'), (11, 1, 'Markteinführung', 'date'),
    (20, 2, 'Energieeffizienzklasse', 'text'), (21, 2, 'Verbrauch (kWh/Jahr)', 'float'),
    (30, 3, 'Display', 'bool'), (31, 3, 'WLAN', 'bool'),
    (40, 4, 'Breite (cm)', 'float'), (41, 4, 'Höhe (cm)', 'float'), (42, 4, 'Gewicht (kg)', 'float');
CREATE TABLE artikel_eigenschaften (artnr INTEGER NOT NULL, eigenschaftnr INTEGER NOT NULL,
                                    wert TEXT NOT NULL, PRIMARY KEY (artnr, eigenschaftnr));
INSERT INTO artikel_eigenschaften (artnr, eigenschaftnr, wert)
SELECT artnr, 10, farbe FROM artikel WHERE farbe IS NOT NULL AND gruppe <= 10
UNION ALL SELECT artnr, 11, 44927 + artnr % 700 FROM artikel WHERE gruppe <= 10
UNION ALL SELECT artnr, 20, substr('ABCDE', 1 + artnr % 5, 1) FROM artikel
WHERE gruppe IN (1, 2, 3, 4, 5)
UNION ALL SELECT artnr, 21, 90 + artnr % 7 * 23.5 FROM artikel WHERE gruppe IN (1, 2, 3, 4, 5)
UNION ALL SELECT artnr, 30, artnr % 2 FROM artikel WHERE gruppe IN (1, 2, 4, 8, 9)
UNION ALL SELECT artnr, 31, CASE WHEN artnr % 3 = 0 THEN 1 ELSE 0 END FROM artikel
WHERE gruppe IN (1, 2, 3, 4, 5, 8)
UNION ALL SELECT artnr, 40, CASE gruppe WHEN 5 THEN 100 + artnr % 60 ELSE 59.8 END FROM artikel
WHERE gruppe IN (1, 2, 3, 4, 5)
UNION ALL SELECT artnr, 41, CASE gruppe WHEN 3 THEN 186 WHEN 5 THEN 60 + artnr % 35 ELSE 84.5 END
FROM artikel WHERE gruppe IN (1, 2, 3, 4, 5)
UNION ALL SELECT artnr, 42, round(2.5 + artnr % 70 * 1.1, 1) FROM artikel WHERE gruppe <= 10;

-- The data pool: partner businesses that report their figures. Their numbers follow the
-- article's own with a factor each.
CREATE TABLE datenpool_partner (
    partnernr INTEGER PRIMARY KEY, unternehmen TEXT NOT NULL, ort TEXT NOT NULL,
    preisfaktor REAL NOT NULL, mengenfaktor REAL NOT NULL, chart INTEGER NOT NULL
);
INSERT INTO datenpool_partner VALUES
    (1, 'Elektro Hansen', 'Hamburg', 0.98, 1.4, 1),
    (2, 'Technikwelt Krüger', 'Lübeck', 1.03, 0.8, 1),
    (3, 'Küchen & Co. KG', 'Kiel', 0.95, 0.5, 1),
    (4, 'Hausgeräte Petersen', 'Husum', 1.05, 0.3, 0);

-- Web shops whose prices the market-price service reports.
CREATE TABLE marktpreis_shops (shopnr INTEGER PRIMARY KEY, name TEXT NOT NULL,
                               url TEXT NOT NULL, faktor REAL NOT NULL);
INSERT INTO marktpreis_shops VALUES
    (1, 'Elektroversand24', 'https://elektroversand24.example/p/', 0.94),
    (2, 'Haushalt-Discount', 'https://haushalt-discount.example/artikel/', 0.91),
    (3, 'Technikmarkt Online', 'https://technikmarkt.example/produkt/', 0.99),
    (4, 'Preisfuchs', 'https://preisfuchs.example/angebot/', 0.89);

-- Purchase advisors: each covers one product group; each answer stands for the articles it
-- fits (filled below from the articles themselves). typ: 0 absolute, 1 percent;
-- schritt typ: 0 one answer, 1 several answers.
CREATE TABLE kaufberater (beraternr INTEGER PRIMARY KEY, name TEXT NOT NULL, info TEXT NOT NULL,
                          typ INTEGER NOT NULL, gruppennr INTEGER NOT NULL);
INSERT INTO kaufberater VALUES
    (1, 'Waschmaschinen', 'Die passende Waschmaschine' || char(13, 10) || 'in drei Schritten', 0, 1),
    (2, 'Fernseher', 'Finden Sie den richtigen Fernseher', 1, 5);
CREATE TABLE kaufberater_schritte (
    beraternr INTEGER NOT NULL, schrittnr INTEGER NOT NULL, name TEXT NOT NULL,
    frage TEXT NOT NULL, info TEXT NOT NULL, typ INTEGER NOT NULL, prio INTEGER NOT NULL,
    PRIMARY KEY (beraternr, schrittnr)
);
INSERT INTO kaufberater_schritte VALUES
    (1, 1, 'Budget', 'Wie viel möchten Sie ausgeben?', '', 0, 10),
    (1, 2, 'Marke', 'Welche Marken kommen in Frage?', 'Mehrere Antworten möglich', 1, 20),
    (1, 3, 'Farbe', 'Welche Farbe soll es sein?', '', 0, 30),
    (2, 1, 'Budget', 'Wie viel möchten Sie ausgeben?', '', 0, 10),
    (2, 2, 'Marke', 'Welche Marken kommen in Frage?', 'Mehrere Antworten möglich', 1, 20);
CREATE TABLE kaufberater_antworten (
    antwortid INTEGER PRIMARY KEY, beraternr INTEGER NOT NULL, schrittnr INTEGER NOT NULL,
    antwort TEXT NOT NULL, info TEXT NOT NULL
);
CREATE TABLE kaufberater_antwort_artikel (antwortid INTEGER NOT NULL, artnr INTEGER NOT NULL,
                                          PRIMARY KEY (antwortid, artnr));
INSERT INTO kaufberater_antworten VALUES
    (1101, 1, 1, 'bis 400 €', ''), (1102, 1, 1, '400 bis 800 €', ''), (1103, 1, 1, 'über 800 €', ''),
    (2101, 2, 1, 'bis 500 €', ''), (2102, 2, 1, 'über 500 €', '');
INSERT INTO kaufberater_antwort_artikel
SELECT CASE WHEN a.brutto < 400 THEN 1101 WHEN a.brutto < 800 THEN 1102 ELSE 1103 END, a.artnr
FROM artikel a WHERE a.gruppe = 1
UNION ALL
SELECT CASE WHEN a.brutto < 500 THEN 2101 ELSE 2102 END, a.artnr FROM artikel a WHERE a.gruppe = 5;
-- One answer per make and per colour of the group's articles.
INSERT INTO kaufberater_antworten (antwortid, beraternr, schrittnr, antwort, info)
SELECT b.beraternr * 1000 + 200 + row_number() OVER (PARTITION BY b.beraternr ORDER BY a.fabrikat),
       b.beraternr, 2, a.fabrikat, ''
FROM kaufberater b JOIN (SELECT DISTINCT gruppe, fabrikat FROM artikel) a
  ON a.gruppe = b.gruppennr;
INSERT INTO kaufberater_antworten (antwortid, beraternr, schrittnr, antwort, info)
SELECT 1300 + row_number() OVER (ORDER BY farbe), 1, 3, farbe, ''
FROM (SELECT DISTINCT farbe FROM artikel WHERE gruppe = 1 AND farbe IS NOT NULL);
INSERT INTO kaufberater_antwort_artikel
SELECT k.antwortid, a.artnr FROM kaufberater_antworten k
JOIN kaufberater b ON b.beraternr = k.beraternr
JOIN artikel a ON a.gruppe = b.gruppennr
  AND ((k.schrittnr = 2 AND a.fabrikat = k.antwort) OR (k.schrittnr = 3 AND a.farbe = k.antwort));

COMMIT;
