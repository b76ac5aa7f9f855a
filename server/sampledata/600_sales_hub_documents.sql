-- Documents dated from the day the database is made, so that the document hub's lists of today
-- and of the last days show something (the sample year lies in the past). Headers only, without
-- positions: the analyses, which read positions, count them nowhere. They run last, so the
-- numbers of every earlier file stay as they were; their yearly numbers go on from the kinds'
-- last ones.
--
-- Today: anna's (staff 17, user 1) paid and unpaid invoice, order and quote, one each in the
-- done states 0 to 3, in her branch 1 and in channels 1 and 2; two of Jürgen/Lager's (staff 23,
-- user 3) in branches 1 and 2. Two days ago: 130 invoices of anna, 117 of them in branch 1 and 13
-- in branch 2: more than a page of the list (100) on one day, also in her branch alone.
-- admin has no salesperson and so no documents of his own. The customers are 20401 to 20446,
-- whom no other sample or test looks at for turnover.

CREATE TEMP TABLE hub_docs (
    n         INTEGER PRIMARY KEY,
    art       INTEGER NOT NULL,
    tag       REAL NOT NULL,
    filiale   INTEGER NOT NULL,
    vnr       INTEGER NOT NULL,
    usernr    INTEGER NOT NULL,
    kundnr    INTEGER NOT NULL,
    vkanal    INTEGER NOT NULL,
    summe     REAL NOT NULL,
    bezahlt   INTEGER NOT NULL,
    erledigt  INTEGER NOT NULL
);

-- Today as a day number (days since 1899-12-30) at the given hour, or, while that hour is still
-- ahead, as many seconds before the moment the database is made as the hour is before 15: never
-- in the future, so that a document saved afterwards is always the newest of its list.
INSERT INTO hub_docs (n, art, tag, filiale, vnr, usernr, kundnr, vkanal, summe, bezahlt, erledigt)
SELECT v.n, v.art,
       min(CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) + v.stunde / 24.0,
           julianday('now', 'localtime') - 2415018.5 - (15 - v.stunde) / 86400.0),
       v.filiale, v.vnr, v.usernr, v.kundnr, v.vkanal, v.summe, v.bezahlt, v.erledigt
FROM (SELECT 1 AS n, 1 AS art, 9 AS stunde, 1 AS filiale, 17 AS vnr, 1 AS usernr,
             20401 AS kundnr, 1 AS vkanal, 119.0 AS summe, 1 AS bezahlt, 1 AS erledigt
      UNION ALL SELECT 2, 1, 10, 1, 17, 1, 20402, 2, 249.9, 0, 0
      UNION ALL SELECT 3, 2, 11, 1, 17, 1, 20403, 1, 899.0, 0, 2
      UNION ALL SELECT 4, 3, 12, 1, 17, 1, 20404, 2, 1499.0, 0, 3
      UNION ALL SELECT 5, 1, 13, 1, 23, 3, 20405, 1, 59.95, 0, 0
      UNION ALL SELECT 6, 2, 14, 2, 23, 3, 20406, 2, 329.0, 0, 0) v;

-- Two days ago, from 8 o'clock on, a minute apart.
WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 129)
INSERT INTO hub_docs (n, art, tag, filiale, vnr, usernr, kundnr, vkanal, summe, bezahlt, erledigt)
SELECT 100 + i, 1, CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) - 2
                       + (8 * 60 + i) / 1440.0,
       CASE WHEN i % 10 = 9 THEN 2 ELSE 1 END, 17, 1, 20407 + i % 40, 1 + i % 2,
       round(20 + i * 7.5, 2), i % 2, i % 3
FROM k;

INSERT INTO belege (art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, bearbeiter, vnr,
                    kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt,
                    vatlist)
SELECT h.art,
       v.kurz || strftime('%Y', h.tag + 2415018.5) || '-'
           || printf('%05d', coalesce((SELECT letzte FROM belegnummern b
                                       WHERE b.kurz = v.kurz
                                         AND b.jahr = CAST(strftime('%Y', h.tag + 2415018.5)
                                                           AS INTEGER)), 0)
                             + row_number() OVER (PARTITION BY h.art,
                                                  strftime('%Y', h.tag + 2415018.5)
                                                  ORDER BY h.n)),
       h.tag, h.tag, h.filiale, 1, 1, h.usernr, h.vnr, h.kundnr, h.vkanal, h.summe,
       round(h.summe / 1.19, 2), round(h.summe / 1.19 * 0.3, 2), round(h.summe / 1.19 * 0.7, 2),
       h.bezahlt, CASE WHEN h.bezahlt = 1 THEN h.summe ELSE 0 END, h.erledigt,
       json_array(json_array(19, round(h.summe - h.summe / 1.19, 2)))
FROM hub_docs h JOIN verkaufarten v ON v.belegart = h.art
ORDER BY h.n;

-- The kinds' last yearly numbers, so that the next saved document follows these.
INSERT OR REPLACE INTO belegnummern (kurz, jahr, letzte)
SELECT v.kurz, CAST(strftime('%Y', b.redatzeit + 2415018.5) AS INTEGER),
       max(CAST(substr(b.rechnr2, length(b.rechnr2) - 4) AS INTEGER))
FROM belege b JOIN verkaufarten v ON v.belegart = b.art
WHERE b.rechnr2 GLOB '[A-Z][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9]'
GROUP BY v.kurz, strftime('%Y', b.redatzeit + 2415018.5);

DROP TABLE hub_docs;
