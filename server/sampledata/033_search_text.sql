-- Search indexes. A substring index over the article texts (three-letter pieces), so that a
-- search for a word inside names and makes need not read the whole catalogue. It keeps no copy
-- of the texts; the triggers keep it in step with the articles.

CREATE VIRTUAL TABLE suchartikel_text USING fts5(
    artbez, fabrikat, content = 'suchartikel', content_rowid = 'artnr', tokenize = 'trigram');

CREATE TRIGGER suchartikel_text_ai AFTER INSERT ON suchartikel BEGIN
    INSERT INTO suchartikel_text (rowid, artbez, fabrikat) VALUES (new.artnr, new.artbez, new.fabrikat);
END;
CREATE TRIGGER suchartikel_text_ad AFTER DELETE ON suchartikel BEGIN
    INSERT INTO suchartikel_text (suchartikel_text, rowid, artbez, fabrikat)
        VALUES ('delete', old.artnr, old.artbez, old.fabrikat);
END;
CREATE TRIGGER suchartikel_text_au AFTER UPDATE OF artnr, artbez, fabrikat ON suchartikel BEGIN
    INSERT INTO suchartikel_text (suchartikel_text, rowid, artbez, fabrikat)
        VALUES ('delete', old.artnr, old.artbez, old.fabrikat);
    INSERT INTO suchartikel_text (rowid, artbez, fabrikat) VALUES (new.artnr, new.artbez, new.fabrikat);
END;

INSERT INTO suchartikel_text (suchartikel_text) VALUES ('rebuild');

-- The columns the search screen sorts by: the first page of a frequent word is then read in
-- the order asked for and stops after one page, instead of sorting every match. Name, price and
-- make, the usual orders, also carry the two searched texts, so that this walk tests each
-- article in the index alone and reads the article itself only when it matches.
CREATE INDEX suchartikel_artbez ON suchartikel (artbez, artnr, fabrikat);
CREATE INDEX suchartikel_brutto ON suchartikel (brutto, artnr, artbez, fabrikat);
CREATE INDEX suchartikel_fabrikat ON suchartikel (fabrikat, artnr, artbez);
CREATE INDEX suchartikel_bestand ON suchartikel (bestand);
CREATE INDEX suchartikel_verfbestand ON suchartikel (verfbestand);
CREATE INDEX suchartikel_rang ON suchartikel (rang);
ANALYZE;
