-- What the article card shows beyond the catalogue: the run-out forecast, the central
-- warehouse's availability and the sales commission per article, the card's tab rights, and a
-- few articles whose header shows the edge cases: a negative stock (8), a reduced price (2),
-- an info line (3), an unknown warehouse answer (4) and a commission (5).

CREATE TABLE artikel_karte (
    artnr          INTEGER PRIMARY KEY REFERENCES artikel (artnr),
    anzahl         INTEGER NOT NULL DEFAULT 0,  -- 0 none, 1 one, 2 or more run-out orders
    tagebisauslauf INTEGER,                     -- days until the article runs out
    stockindicator TEXT,                        -- central warehouse; null: from the local stock
    praemie        REAL NOT NULL DEFAULT 0      -- sales commission
);

INSERT INTO artikel_karte (artnr, anzahl, tagebisauslauf, stockindicator, praemie) VALUES
    (1, 0, 12, NULL, 0),
    (2, 1, 12, NULL, 0),
    (3, 3, 12, NULL, 0),
    (4, 0, NULL, 'Unbekannt', 0),
    (5, 0, NULL, NULL, 12.5);

-- The store 1/1 has sold more table 8 than it holds.
UPDATE bestand SET menge = -2 WHERE artnr = 8 AND filiale = 1 AND lager = 1;

-- Sofa 2 is reduced: it sells at its price of 890 instead of a normal price of 990.
INSERT INTO artikelpreise (artnr, listennr, brutto, normalbrutto) VALUES (2, 1, 890.0, 990.0);

UPDATE artikel SET infozeile = 'Ausstellungsstück' WHERE artnr = 3;

-- The card's tabs: anna and admin see all six, Jürgen only "Kompakt" (060_session.sql).
INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, r.recht
FROM (SELECT 1 AS usernr UNION ALL SELECT 2) u,
     (SELECT 'ArtikelstammErweitert' AS recht UNION ALL SELECT 'ArtikelstammProduktinformation'
      UNION ALL SELECT 'ArtikelstammWebArtikelBlatt' UNION ALL SELECT 'ArtikelstammOptionen') r;

-- The card ranks an article among its goods group's articles; this index holds what it compares.
CREATE INDEX artikel_gruppe_rang ON artikel (gruppe, brutto, mwst, epreis);
