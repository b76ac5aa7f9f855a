-- The developer load test's default customers ("Settings.ini" [Lasttest] "Kunde" and
-- "InfoKunde"): every document it writes goes to 650985, and it reads 16840's information
-- first. Customers without sales, so the analyses do not change.
INSERT INTO sales_customers (kundnr, vorname, name, plz, latitude, longitude) VALUES
    (650985, 'Lasttest', 'Belegkunde', '20095', 53.5511, 9.9937),
    (16840, 'Lasttest', 'Infokunde', '20095', 53.5511, 9.9937);
