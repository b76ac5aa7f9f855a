-- What the customer search and the customer record show beyond the master: a second company
-- line, one customer with a title, a company line and a dispatch way other than 0 and 1, a
-- mandatory field the client does not know, and a second district with a "Hauptstraße", so that
-- the address check offers two candidates.

ALTER TABLE suchkunden ADD COLUMN firma2 TEXT NOT NULL DEFAULT '';

-- Invoices go by e-mail (dispatch way 2).
UPDATE suchkunden SET titel = 'Dr.', firma2 = 'Niederlassung Nord', rechnungsversand = 2
WHERE kundnr = 20024;

-- The server keeps the birthday itself; the client's table of mandatory fields has no editor
-- for it and marks nothing.
INSERT INTO kunde_pflichtfelder VALUES ('geburtstag');

INSERT INTO strassenverzeichnis VALUES ('D', '22043', 'Hamburg', 'Marienthal', 'Hauptstraße', 1, 80);
