-- What the article search shows beyond the article row: a sales block, the delisting date, the
-- number of pictures shown as badges, and end-of-line dates. Dates are day numbers dated from the
-- day the database is made: some past, some coming, most none.
ALTER TABLE artikel ADD COLUMN verkaufsperre INTEGER NOT NULL DEFAULT 0;
ALTER TABLE artikel ADD COLUMN auslist_dat REAL;
ALTER TABLE artikel ADD COLUMN anzahl INTEGER NOT NULL DEFAULT 0;

UPDATE artikel SET verkaufsperre = 1 WHERE artnr IN (200013, 200026, 100007);
UPDATE artikel SET anzahl = CASE artnr % 3 WHEN 0 THEN 0 WHEN 1 THEN 1 ELSE 3 END;
UPDATE artikel SET auslauf_dat = CAST(julianday('now') - 2415018.5 AS INTEGER)
                                 + CASE artnr % 22 WHEN 0 THEN -30 ELSE 45 END
    WHERE artnr > 200000 AND artnr % 11 = 0 AND auslauf_dat IS NULL;
UPDATE artikel SET auslist_dat = CAST(julianday('now') - 2415018.5 AS INTEGER)
                                 + CASE artnr % 34 WHEN 0 THEN -10 ELSE 60 END
    WHERE artnr > 200000 AND artnr % 17 = 0;
-- Available stock of zero and below among the electronics.
UPDATE bestand SET reserviert = menge + 1
    WHERE artnr IN (200030, 200060) AND filiale = 1 AND lager = 1;
