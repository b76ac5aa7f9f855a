-- The makes (brands) the make search finds: every make of the catalogue, then made-up makes of
-- the store's smaller suppliers, about 500 in all.
CREATE TABLE fabrikat (
    fabrikatnr INTEGER PRIMARY KEY,
    fabrikat   TEXT NOT NULL UNIQUE
);
CREATE INDEX fabrikat_name ON fabrikat (fabrikat COLLATE NOCASE, fabrikatnr);

INSERT INTO fabrikat (fabrikat)
SELECT DISTINCT fabrikat FROM artikel WHERE fabrikat <> '' ORDER BY fabrikat;

WITH p(i, vorne) AS (VALUES (0, 'Alpen'), (1, 'Nord'), (2, 'Süd'), (3, 'Rhein'), (4, 'Elb'),
    (5, 'Wald'), (6, 'Stern'), (7, 'Sonnen'), (8, 'Berg'), (9, 'Blau'), (10, 'Gold'),
    (11, 'Silber'), (12, 'Eichen'), (13, 'Linden'), (14, 'Falken'), (15, 'Adler'),
    (16, 'Mond'), (17, 'Kristall'), (18, 'Ost'), (19, 'West'), (20, 'Hanse'), (21, 'Isar'),
    (22, 'Main'), (23, 'Donau')),
s(j, hinten) AS (VALUES (0, 'tec'), (1, 'werk'), (2, 'haus'), (3, 'licht'), (4, 'klang'),
    (5, 'form'), (6, 'tronic'), (7, 'line'), (8, 'vision'), (9, 'kraft'), (10, 'strom'),
    (11, 'wohn'), (12, 'koch'), (13, 'kühl'), (14, 'wasch'), (15, 'ton'), (16, 'bild'),
    (17, 'funk'), (18, 'zeit'), (19, 'garten'))
INSERT OR IGNORE INTO fabrikat (fabrikat)
SELECT vorne || hinten FROM p, s ORDER BY i * 20 + j;
