-- What the article's action panel, price calculation, stock correction and procurement panel
-- need beyond the catalogue: the discount flag and the phone flag of an article, the price lists that follow another list in real time, and the
-- panel's rights.

ALTER TABLE artikel ADD COLUMN rabattfaehig INTEGER NOT NULL DEFAULT 1;
ALTER TABLE artikel ADD COLUMN ishandy INTEGER NOT NULL DEFAULT 0;

-- Services and every fiftieth appliance are sold at their price only.
UPDATE artikel SET rabattfaehig = 0 WHERE gruppe = 11 OR artnr % 50 = 7;

-- The phone of the sample, sold with or without a contract: an article under serial-number
-- control with its three serial numbers (the catalogue keeps its size, which other tests count).
UPDATE artikel SET ishandy = 1 WHERE artnr = 100294;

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
