-- Customer 20003's invoice 900701 of March 2023 was cancelled by 900702: each names the other,
-- the original under "stornozu", the cancellation under "storniertvon". Together they sum to
-- nothing and owe nothing.
INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, vnr, kundnr,
                    vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt,
                    storniertvon, stornozu)
VALUES (900701, 1, 'R2023-90701', julianday('2023-03-01 11:00') - 2415018.5,
        julianday('2023-03-01 11:00') - 2415018.5, 1, 1, 1, 1, 20003, 1, 119, 100, 30, 70, 0, 0,
        1, NULL, 900702),
       (900702, 1, 'R2023-90702', julianday('2023-03-02 09:15') - 2415018.5,
        julianday('2023-03-02 09:15') - 2415018.5, 1, 1, 1, 1, 20003, 1, -119, -100, -30, -70,
        0, 0, 1, 900701, NULL);
