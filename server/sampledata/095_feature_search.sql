-- The feature search: which article properties narrow which goods group, how each is shown
-- (typ: 0 buttons, 1 check boxes, 2 combo box, 3 slider, as the client's option kinds count),
-- whether it also stands in the bar above the result (oben), and the options of the properties
-- that are not sliders. A slider's range comes from the values of the group's articles.

-- One more property for the small appliances: the years of guarantee.
INSERT INTO eigenschaften VALUES (12, 1, 'Garantie (Jahre)', 'text');
INSERT INTO artikel_eigenschaften (artnr, eigenschaftnr, wert)
SELECT artnr, 12, CASE artnr % 3 WHEN 0 THEN '2' WHEN 1 THEN '3' ELSE '5' END
FROM artikel WHERE gruppe <= 10;

-- The catalogue's energy classes and displays follow the article number's last digit, which is
-- the same across a goods group; spread them over the group's articles so that they narrow.
UPDATE artikel_eigenschaften SET wert = substr('ABCDE', 1 + (artnr / 10) % 5, 1)
WHERE eigenschaftnr = 20;
UPDATE artikel_eigenschaften SET wert = (artnr / 10) % 2 WHERE eigenschaftnr = 30;

CREATE TABLE featuresuche_merkmale (
    gruppe        INTEGER NOT NULL,
    eigenschaftnr INTEGER NOT NULL REFERENCES eigenschaften (eigenschaftnr),
    typ           INTEGER NOT NULL CHECK (typ BETWEEN 0 AND 3),
    oben          INTEGER NOT NULL DEFAULT 0,
    pos           INTEGER NOT NULL,
    PRIMARY KEY (gruppe, eigenschaftnr)
);
INSERT INTO featuresuche_merkmale (gruppe, eigenschaftnr, typ, oben, pos) VALUES
    -- Waschmaschinen
    (1, 20, 1, 1, 1), (1, 31, 2, 1, 2), (1, 10, 0, 0, 3), (1, 30, 1, 0, 4), (1, 21, 3, 0, 5),
    (1, 42, 3, 0, 6),
    -- Wäschetrockner
    (2, 20, 1, 1, 1), (2, 31, 2, 1, 2), (2, 30, 1, 0, 3), (2, 21, 3, 0, 4),
    -- Kühlschränke
    (3, 20, 1, 1, 1), (3, 10, 0, 1, 2), (3, 31, 2, 0, 3), (3, 21, 3, 0, 4), (3, 41, 3, 0, 5),
    -- Geschirrspüler
    (4, 20, 1, 1, 1), (4, 31, 2, 1, 2), (4, 30, 1, 0, 3), (4, 21, 3, 0, 4), (4, 40, 3, 0, 5),
    -- Fernseher
    (5, 20, 1, 1, 1), (5, 31, 2, 1, 2), (5, 10, 0, 0, 3), (5, 40, 3, 0, 4), (5, 41, 3, 0, 5),
    (5, 42, 3, 0, 6),
    -- Kopfhörer, Staubsauger, Rasierer
    (6, 10, 0, 1, 1), (6, 12, 2, 1, 2), (6, 42, 3, 0, 3),
    (7, 10, 0, 1, 1), (7, 12, 2, 1, 2), (7, 42, 3, 0, 3),
    (10, 10, 0, 1, 1), (10, 12, 2, 1, 2), (10, 42, 3, 0, 3),
    -- Kaffeevollautomaten, Mikrowellen
    (8, 10, 0, 1, 1), (8, 31, 2, 1, 2), (8, 30, 1, 0, 3), (8, 42, 3, 0, 4),
    (9, 10, 0, 1, 1), (9, 30, 1, 1, 2), (9, 12, 2, 0, 3), (9, 42, 3, 0, 4);

-- The options of the properties shown as buttons, check boxes and combo boxes: one per value
-- the articles hold, numbered within the property in the order of the values.
CREATE TABLE featuresuche_optionen (
    eigenschaftnr INTEGER NOT NULL,
    optionid      INTEGER NOT NULL,
    wert          TEXT NOT NULL,
    caption       TEXT NOT NULL,
    PRIMARY KEY (eigenschaftnr, optionid),
    UNIQUE (eigenschaftnr, wert)
);
INSERT INTO featuresuche_optionen (eigenschaftnr, optionid, wert, caption)
SELECT v.eigenschaftnr, row_number() OVER (PARTITION BY v.eigenschaftnr ORDER BY v.wert), v.wert,
       CASE e.wertart WHEN 'bool' THEN CASE v.wert WHEN '1' THEN 'Ja' ELSE 'Nein' END
                      ELSE upper(substr(v.wert, 1, 1)) || substr(v.wert, 2) END
FROM (SELECT DISTINCT eigenschaftnr, wert FROM artikel_eigenschaften
      WHERE eigenschaftnr IN (SELECT eigenschaftnr FROM featuresuche_merkmale WHERE typ <> 3)
        AND wert <> '') v
JOIN eigenschaften e ON e.eigenschaftnr = v.eigenschaftnr;

-- The views of the article search by right: anna and admin hold all four, Jürgen every one but
-- the gallery.
INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, r.recht
FROM (SELECT 1 AS usernr UNION ALL SELECT 2 UNION ALL SELECT 3) u,
     (SELECT 'ArtikelstammSuchansichtenTabelle' AS recht
      UNION ALL SELECT 'ArtikelstammSuchansichtenUebersicht'
      UNION ALL SELECT 'ArtikelstammSuchansichtenGalerie'
      UNION ALL SELECT 'ArtikelstammSuchansichtenListe') r
WHERE NOT (u.usernr = 3 AND r.recht = 'ArtikelstammSuchansichtenGalerie');

-- Users who may not see delisted articles, whatever they ask for: their saved setting is
-- always off.
CREATE TABLE benutzer_ohne_auslist (usernr INTEGER PRIMARY KEY REFERENCES benutzer (usernr));
INSERT INTO benutzer_ohne_auslist (usernr) VALUES (3);
