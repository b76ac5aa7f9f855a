-- What the article's action panel, price calculation, stock correction and procurement panel
-- need beyond the catalogue: the discount flag and the phone flag of an article, a phone under
-- serial-number control, the price lists that follow another list in real time, and the
-- panel's rights.

ALTER TABLE artikel ADD COLUMN rabattfaehig INTEGER NOT NULL DEFAULT 1;
ALTER TABLE artikel ADD COLUMN ishandy INTEGER NOT NULL DEFAULT 0;

-- Services and every fiftieth appliance are sold at their price only.
UPDATE artikel SET rabattfaehig = 0 WHERE gruppe = 11 OR artnr % 50 = 7;

-- A phone, sold with or without a contract; each piece has its serial number.
INSERT INTO artikel (artnr, artbez, fabrikat, farbe, sortiment, ean, brutto, epreis, gbereich,
                     obergruppe, untergruppe, gruppe, sernrrequired, listenek, langtext,
                     infozeile, lieferant, kontonr, bnummer1, drucknr, ishandy)
SELECT 100950, 'Smartphone GA 55 128 GB', 'Samsung', 'schwarz', 'Unterhaltung',
       '8806095426280', 449.00, 298.00, p.gbereich, p.obergruppe, p.untergruppe, p.gruppe, 2,
       310.00, 'Smartphone mit 6,6-Zoll-Display und 128 GB Speicher.', '',
       'Euronics Einkauf', 70001, 'B-9950', 1, 1
FROM gruppenpfad p WHERE p.gruppe = 5;
INSERT INTO artikel_ean (ean, artnr, haupt) VALUES ('8806095426280', 100950, 1);
INSERT INTO bestand (artnr, filiale, lager, menge) VALUES (100950, 1, 1, 3);
INSERT INTO sernr (artnr, sernr) VALUES
    (100950, '358240051111110'), (100950, '358240051111128'), (100950, '358240051111136');

-- Lists that follow another list's price in real time: a price typed for the source list
-- carries over to them while they are coupled.
CREATE TABLE preisliste_folge (
    listennr  INTEGER NOT NULL REFERENCES preislisten (listennr),
    abhaengig INTEGER NOT NULL REFERENCES preislisten (listennr),
    PRIMARY KEY (listennr, abhaengig)
);
INSERT INTO preisliste_folge (listennr, abhaengig) VALUES (1, 2), (1, 4);

-- anna and admin hold every button of the action panel and the warehouse information.
INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, 'ArtikelstammOptionen' || r.name
FROM (SELECT 1 AS usernr UNION ALL SELECT 2) u,
     (SELECT 'Vertrieb' AS name UNION ALL SELECT 'Beschaffung' UNION ALL SELECT 'BestandKorr'
      UNION ALL SELECT 'Merkliste' UNION ALL SELECT 'VerbArtikel' UNION ALL SELECT 'VirtShelf'
      UNION ALL SELECT 'Shoplink' UNION ALL SELECT 'ESLBlink' UNION ALL SELECT 'VStatistik'
      UNION ALL SELECT 'VKartei' UNION ALL SELECT 'BKartei' UNION ALL SELECT 'Filialinfo'
      UNION ALL SELECT 'Preise' UNION ALL SELECT 'Kalkulation' UNION ALL SELECT 'Check'
      UNION ALL SELECT 'ESL' UNION ALL SELECT 'Datenblatt' UNION ALL SELECT 'MediaAssets'
      UNION ALL SELECT 'Produktinfo' UNION ALL SELECT 'Etikett' UNION ALL SELECT 'LagerBe'
      UNION ALL SELECT 'Dokumente') r
UNION ALL SELECT 1, 'LogistikInformation' UNION ALL SELECT 2, 'LogistikInformation';
