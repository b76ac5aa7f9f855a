-- The demo store has its service platform connected: sales documents offer "Servicetermin",
-- which books a service appointment for the document's customer.
ALTER TABLE commoninfo ADD COLUMN isveloconnect INTEGER NOT NULL DEFAULT 0;
UPDATE commoninfo SET isveloconnect = 1;
