-- The result views and the purchase advisor: article pictures, marketing texts with markup,
-- pictures and a finishing result for the advisors. The pictures themselves and the beacons
-- follow in 225_views_pictures_beacons.sql, once their tables exist.

-- Most articles show one of the two dozen small pictures of 225_views_pictures_beacons.sql; every
-- seventh shows none.
ALTER TABLE artikel ADD COLUMN imageid TEXT;
UPDATE artikel SET imageid = CAST(1001 + artnr % 24 AS TEXT) WHERE artnr % 7 <> 0;

-- Marketing texts with markup: a word between tags, a self-closing tag between two letters, and
-- the two forms that a naive tag stripper never finishes. Article 100003 has seven texts, more
-- than a list row shows.
INSERT INTO marketingtexte (artnr, kurztext, langtext) VALUES
    (100003, '<b>Testsieger</b> 2026', 'A<br/>B'),
    (100003, 'Energiesparend', '<p>Klasse A</p>'),
    (100003, 'Leise', 'a/>b<c'),
    (100003, 'x>y</z', ''),
    (100003, '', ''),
    (100003, 'Fünf Jahre Garantie', ''),
    (100003, 'Sechster Text', 'wird nicht mehr gezeigt');

-- The advisors: the television advisor rates its articles and finishes with the result 256, an
-- answer that no article fits, and pictures for the answers.
ALTER TABLE kaufberater ADD COLUMN ergebnis INTEGER NOT NULL DEFAULT 1;
UPDATE kaufberater SET ergebnis = 256 WHERE beraternr = 2;
ALTER TABLE kaufberater_antworten ADD COLUMN imageid TEXT NOT NULL DEFAULT '';
INSERT INTO kaufberater_antworten (antwortid, beraternr, schrittnr, antwort, info)
    VALUES (2103, 2, 1, 'über 5000 €', 'Zurzeit nicht im Sortiment');
UPDATE kaufberater_antworten SET imageid = CAST(1001 + antwortid % 24 AS TEXT)
    WHERE schrittnr = 1;
