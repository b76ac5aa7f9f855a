-- Phone contracts: the cases the contract wizard meets beside the ordinary sale.

-- Every option names the premium article the client sends back for it; the options without a
-- premium article of their own get one per option.
UPDATE handy_optionen SET praemienartnr = 800000 + nr WHERE praemienartnr IS NULL;

-- An operator without contract kinds, a kind without tariff kinds, a tariff kind without
-- tariffs.
INSERT INTO handy_betreiber VALUES (3, 'Leerfunk', NULL);
INSERT INTO handy_provider VALUES (4, 1, 'Funkwelle Prepaid');
INSERT INTO handy_tarifarten VALUES (5, 1, 'Tablet-Tarife');

-- The tile height comes with the tariff kind; 0 asks the client for its standard height.
ALTER TABLE handy_tarifarten ADD COLUMN imgheight INTEGER NOT NULL DEFAULT 60;
UPDATE handy_tarifarten SET imgheight = 0 WHERE tarifartnr = 2;

-- A tariff with only fixed options and one with none (both of the data tariffs), and a
-- promotion that has a start but no end.
INSERT INTO handy_tarife VALUES
    (7, 2, 'Daten 5 Fest', 9.99, 4.99, 40, NULL, NULL, NULL, NULL),
    (8, 2, 'Daten Basis', 7.99, 1.99, 30, NULL, NULL, NULL, NULL);
INSERT INTO handy_optionen (tarifnr, bez, fest, optional, praemienartnr, lieferant, ek_wert,
                            vk_wert, provision, farbe)
VALUES (7, 'Datenautomatik', 1, 0, 800100, NULL, 0, 2.5, 5, -1);
UPDATE handy_tarife SET aktion = 'Sommeraktion', aktionvon = 46100 WHERE tarifnr = 3;

-- Device 900002's serial numbers are its IMEIs, so choosing one selects the other.
INSERT INTO handy_seriennummern SELECT artnr, imei FROM handy_imeis WHERE artnr = 900002;

-- The price symbols 0 (red), 1 (yellow) and 2 (green): the share of the gross profit each adds,
-- and the gross profit from which the calculation shows it.
ALTER TABLE handy_symbole ADD COLUMN ab REAL NOT NULL DEFAULT 0;
INSERT INTO handy_symbole (symbol, prozent, ab) VALUES (0, 5, -1000000);
UPDATE handy_symbole SET ab = 150 WHERE symbol = 1;
UPDATE handy_symbole SET ab = 300 WHERE symbol = 2;
UPDATE handy_symbole SET ab = 1000000 WHERE symbol = 3;

-- Device 900004 must be sold with its IMEI chosen (serial duty 2).
UPDATE handy_geraete SET sernrrequired = 2 WHERE artnr = 900004;

-- Device and tariff pictures are stored pictures, named by their number.
UPDATE handy_geraete SET bild = '2' WHERE bild IS NOT NULL;
UPDATE handy_tarife SET img = '1' WHERE tarifnr IN (1, 2);

-- The devices are catalogue articles as well: the editor prices and saves a contract position
-- by its article, and the article search finds the phones. Their stock lies in the main store,
-- the part not available reserved; their serial numbers are the ones the wizard offers.
INSERT INTO gruppenstamm (level, id, parent, name) VALUES (3, 12, 621, 'Smartphones');
INSERT INTO artikel (artnr, artbez, fabrikat, farbe, sortiment, ean, brutto, epreis, rang,
                     gbereich, obergruppe, untergruppe, gruppe, sernrrequired, listenek,
                     lieferant, kontonr, ishandy)
SELECT g.artnr, g.artbez, g.fabrikat, g.farbe, 'Standard', g.ean, g.vk, g.ek, 0, p.gbereich,
       p.obergruppe, p.untergruppe, p.gruppe, g.sernrrequired, g.ek, 'Elektro-Großhandel Nord',
       70000, 1
FROM handy_geraete g JOIN gruppenpfad p ON p.gruppe = 12;
INSERT INTO artikel_ean (ean, artnr, haupt) SELECT ean, artnr, 1 FROM handy_geraete;
INSERT INTO bestand (artnr, filiale, lager, menge, reserviert, bestellt)
SELECT artnr, 1, 1, bestand, max(bestand - verfuegbar, 0), 0 FROM handy_geraete;
INSERT INTO sernr (artnr, sernr) SELECT artnr, nr FROM handy_seriennummern;
