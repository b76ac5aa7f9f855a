-- The product information view and the article sheet: links with an info text (one with a
-- name of 12 characters), a text kind the client ignores (lknr 5), and virtual shelves switched
-- on for the demo store.
ALTER TABLE internetlinks ADD COLUMN info TEXT;
UPDATE internetlinks SET info = 'Seite des Herstellers' || char(10) || 'mit Datenblättern';
DELETE FROM internetlinks WHERE artnr = 100002;
INSERT INTO internetlinks (artnr, bez, url, info)
VALUES (100002, 'Datenblatt 1', 'https://www.velkora.example/datenblatt/100002', 'PDF' || char(10) || '2 Seiten');
INSERT OR IGNORE INTO artikel_langtexte (artnr, lknr, text)
VALUES (100005, 5, 'Interner Vermerk, nicht für Kunden');
UPDATE commoninfo SET isvirtualshelf = 1;
