-- Saving documents in the editor: what a delivery note booked against the positions of its
-- source (an order, a reservation), beside what invoices booked (ofrechmenge).
ALTER TABLE belegpositionen ADD COLUMN geliefert REAL NOT NULL DEFAULT 0;

-- The named right that lets the editor offer cancelling a saved document; the server's own
-- check is the sales right "Stornieren" (100_sales_documents.sql), held by the same two users.
INSERT INTO benutzer_rechte (usernr, recht) VALUES (1, 'BelegStornieren'), (2, 'BelegStornieren');

-- The customers the editor's customer area shows in their cases: 20024 gets invoices by
-- e-mail as e-invoice (dispatch 2, 202_customer_search.sql), 20391 by Peppol (dispatch 3),
-- 20392 has neither e-mail nor telephone (the customer-data check of articles 9 and 10 asks for
-- them), 20045 is blocked (032_search_sample.sql) and 20002 has recorded consent
-- (200_customers.sql).
UPDATE suchkunden SET rechnungsversand = 3 WHERE kundnr = 20391;
UPDATE suchkunden SET email = '', telefon1 = '', mobiltel = '' WHERE kundnr = 20392;
