-- Search indexes of the catalogue. A substring index over the article texts (three-letter pieces), so that a
-- search for a word inside names and makes need not read the whole catalogue. It keeps no copy
-- of the texts; the triggers keep it in step with the articles.

CREATE VIRTUAL TABLE artikel_text USING fts5(
    artbez, fabrikat, content = 'artikel', content_rowid = 'artnr', tokenize = 'trigram');

CREATE TRIGGER artikel_text_ai AFTER INSERT ON artikel BEGIN
    INSERT INTO artikel_text (rowid, artbez, fabrikat) VALUES (new.artnr, new.artbez, new.fabrikat);
END;
CREATE TRIGGER artikel_text_ad AFTER DELETE ON artikel BEGIN
    INSERT INTO artikel_text (artikel_text, rowid, artbez, fabrikat)
        VALUES ('delete', old.artnr, old.artbez, old.fabrikat);
END;
CREATE TRIGGER artikel_text_au AFTER UPDATE OF artnr, artbez, fabrikat ON artikel BEGIN
    INSERT INTO artikel_text (artikel_text, rowid, artbez, fabrikat)
        VALUES ('delete', old.artnr, old.artbez, old.fabrikat);
    INSERT INTO artikel_text (rowid, artbez, fabrikat) VALUES (new.artnr, new.artbez, new.fabrikat);
END;

INSERT INTO artikel_text (artikel_text) VALUES ('rebuild');

-- The columns the search screen sorts by: the first page of a frequent word is then read in
-- the order asked for and stops after one page, instead of sorting every match. Name, price and
-- make, the usual orders, also carry the two searched texts, so that this walk tests each
-- article in the index alone and reads the article itself only when it matches.
CREATE INDEX artikel_artbez ON artikel (artbez, artnr, fabrikat);
CREATE INDEX artikel_brutto ON artikel (brutto, artnr, artbez, fabrikat);
CREATE INDEX artikel_fabrikat ON artikel (fabrikat, artnr, artbez);
CREATE INDEX artikel_bestand ON artikel (bestand);
CREATE INDEX artikel_verfbestand ON artikel (verfbestand);
CREATE INDEX artikel_rang ON artikel (rang);

-- What a match of the text index needs for the search's text test and its usual orders (number,
-- name, make, price, margin), by article number. A frequent word sorted where its matches come
-- last has to test and sort every match; read from here, that touches a few dozen megabytes
-- instead of the article rows, which are ten times wider and lie all over the file.
CREATE INDEX artikel_treffer ON artikel (artnr, brutto, epreis, artbez, fabrikat);
ANALYZE;
