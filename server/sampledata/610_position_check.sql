-- A picked order for the scan check of its positions, written 25 hours before the database was
-- made: Geschirrspüler AE 1021 (100003) twice and Kopfhörer LG 1035 (100005) once have gone
-- out; a text line and Staubsauger PH 1042 (100006), which has not gone out yet, are not goods
-- to check. Rasierer PA 1063 (EAN 4006381000093) is an article the EAN lookup knows that is not
-- on it. Customer Emma Weber (20004), workplace 12, not paid.
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, arbplatz,
                    bearbeiter, vnr, kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt,
                    zahlsumme, erledigt, vatlist)
SELECT 990001, 2, 'PK990001', t.tag, t.tag, 1, 1, 1, 12, 1, 17, 20004, 1, 1197.96, 1006.69,
       302.01, 704.68, 0, 0, 1, json_array(json_array(19, 191.27))
FROM (SELECT julianday('now', 'localtime') - 2415018.5 - 25 / 24.0 AS tag) t;

INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, menge, preis, mwst, brutto, netto,
                             ek, lieferart, liefertyp, filiale, lager, abgegangen)
VALUES (990001, 1, 1, 100003, 'Geschirrspüler AE 1021', 2, 236.99, 19, 473.98, 398.30, 278.81,
        1, 0, 1, 1, 2),
       (990001, 2, 2, NULL, 'Abholung an Kasse 2', 0, 0, 19, 0, 0, 0, 1, 0, 1, 1, 0),
       (990001, 3, 3, 100005, 'Kopfhörer LG 1035', 1, 336.99, 19, 336.99, 283.18, 198.22,
        1, 0, 1, 1, 1),
       (990001, 4, 4, 100006, 'Staubsauger PH 1042', 1, 386.99, 19, 386.99, 325.20, 227.65,
        1, 0, 1, 1, 0);
