-- Related articles of one appliance in all four groups: the washing machine 100080 has services,
-- insurances and deliveries from 034_article_more.sql; here it gets two add-on options, the
-- dryer 100101 (with a picture, in stock) and the dryer 100111 (no picture), which branch 1 has
-- none of to sell: all its stock there is reserved. The delivery article 100901 has no related
-- articles of its own.
INSERT INTO verbundene (artnr, typ, zielartnr) VALUES (100080, 0, 100101), (100080, 0, 100111);
UPDATE bestand SET reserviert = menge WHERE artnr = 100111 AND filiale = 1;
-- The related articles name their picture by its number among the article pictures; the
-- picture service reads the stored pictures, so the dryer's picture is stored there as well.
INSERT INTO bilder (bildnr, data, breite, hoehe)
SELECT a.bildnr, p.data, p.breite, p.hoehe FROM artikelbilder a JOIN bilder p ON p.bildnr = 1
WHERE a.artnr = 100101 AND NOT EXISTS (SELECT 1 FROM bilder x WHERE x.bildnr = a.bildnr);
