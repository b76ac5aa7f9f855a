-- The stock, price and property lists of an article: a second firm (no branches of its own yet,
-- so its stock list is empty), and property sections that nest inside a category. A property
-- value stored empty has no value: the tree shows the property without one.

INSERT INTO firmen (firma, bez) VALUES (2, 'Velkora Service GmbH');

-- A property in a section is listed under a heading of that name inside its category.
CREATE TABLE eigenschaft_abschnitte (
    eigenschaftnr INTEGER PRIMARY KEY,
    name          TEXT NOT NULL
);

-- Dishwasher 100003 shows the nesting: "Ausstattung" > "Vernetzung" > "Bluetooth" (yes) and
-- "App" (no value).
INSERT INTO eigenschaften VALUES (32, 3, 'Bluetooth', 'bool'), (33, 3, 'App', 'text');
INSERT INTO eigenschaft_abschnitte (eigenschaftnr, name) VALUES (32, 'Vernetzung'),
    (33, 'Vernetzung');
INSERT INTO artikel_eigenschaften (artnr, eigenschaftnr, wert) VALUES (100003, 32, '1'),
    (100003, 33, '');
