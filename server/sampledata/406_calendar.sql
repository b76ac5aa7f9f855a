-- The calendar's cases, beyond the generated year (from 200 days after the day the database is
-- made on, where no generated appointment lies). Week W starts on the first Monday from then:
-- Monday seven staff (101 to 107) booked, Tuesday four (111 to 114), Wednesday an appointment of
-- staff 101 and 102 from 09:00 to 10:30, one without a subject (103) and one with an RTF note
-- (104), Thursday 22:00 to 02:00 (101) and 08:00 to 08:00 (102). Staff 105 has five short
-- appointments on the 3rd of the month after W, two on the 3rd of the month after that and three
-- on the 10th. Category 7 has no rights row for Jürgen/Lager. Numbers from 900001.

INSERT INTO termin_kategorien VALUES (7, 'Werkstatt intern', 12632256);
INSERT INTO termin_rechte VALUES (1, 7, 1, 1, 7, 7), (2, 7, 1, 1, 7, 7);

CREATE TEMP TABLE cal_base AS
SELECT w, CAST(julianday(date(w + 2415018.5, '+10 days', 'start of month', '+1 month', '+2 days'))
               - 2415018.5 AS INTEGER) AS m3
FROM (SELECT d0 + (7 - (d0 + 5) % 7) % 7 AS w
      FROM (SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) + 200 AS d0));

CREATE TEMP TABLE cal_cases (nr INTEGER, tag INTEGER, von REAL, bis REAL, bez TEXT, info TEXT,
                             vnr INTEGER);
INSERT INTO cal_cases VALUES
    (900001, 0, 9, 10, 'Frühbesprechung', '', 101), (900002, 0, 9, 10, 'Frühbesprechung', '', 102),
    (900003, 0, 9, 10, 'Frühbesprechung', '', 103), (900004, 0, 9, 10, 'Frühbesprechung', '', 104),
    (900005, 0, 9, 10, 'Frühbesprechung', '', 105), (900006, 0, 9, 10, 'Frühbesprechung', '', 106),
    (900007, 0, 9, 10, 'Frühbesprechung', '', 107),
    (900011, 1, 10, 11, 'Kundenbesuch', '', 111), (900012, 1, 10, 11, 'Kundenbesuch', '', 112),
    (900013, 1, 10, 11, 'Kundenbesuch', '', 113), (900014, 1, 10, 11, 'Kundenbesuch', '', 114),
    (900020, 2, 9, 10.5, 'Aufmaß zu zweit', 'Küche & <Bad>', 101),
    (900020, 2, 9, 10.5, 'Aufmaß zu zweit', 'Küche & <Bad>', 102),
    (900023, 2, 14, 15, '  ', '', 103),
    (900024, 2, 11, 12, 'Anlieferung',
     '{\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}\f0 K\''e4ltetechnik\par Hintereingang}', 104),
    (900021, 3, 22, 26, 'Nachtinventur', '', 101),
    (900022, 3, 8, 32, 'Messeaufbau', '', 102);
-- The same in the months after W: day offsets from the 3rd.
INSERT INTO cal_cases
SELECT 900030 + n, -1, 8 + n, 8.5 + n, 'Kurztermin ' || n, '', 105
FROM (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5);

INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, anlegernr,
                     anlagedatum)
SELECT DISTINCT c.nr, b.w + c.tag + c.von / 24.0, b.w + c.tag + c.bis / 24.0, c.bez, c.info, 1, 1,
       1, b.w - 30
FROM cal_cases c, cal_base b WHERE c.tag >= 0;
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, anlegernr,
                     anlagedatum)
SELECT c.nr, b.m3 + c.von / 24.0, b.m3 + c.bis / 24.0, c.bez, c.info, 1, 1, 1, b.m3 - 30
FROM cal_cases c, cal_base b WHERE c.tag = -1;
-- The 3rd of the following month (two) and the 10th of the first (three).
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, anlegernr,
                     anlagedatum)
SELECT 900040 + n, d + (8 + n) / 24.0, d + (8.5 + n) / 24.0, 'Folgetermin ' || n, '', 1, 1, 1,
       d - 30
FROM (SELECT 1 AS n UNION ALL SELECT 2),
     (SELECT CAST(julianday(date(m3 + 2415018.5, '+1 month')) - 2415018.5 AS INTEGER) AS d
      FROM cal_base);
INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, anlegernr,
                     anlagedatum)
SELECT 900050 + n, m3 + 7 + (8 + n) / 24.0, m3 + 7 + (8.5 + n) / 24.0, 'Zehnter ' || n, '', 1, 1,
       1, m3 - 23
FROM (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3), cal_base;

INSERT INTO termin_personal SELECT nr, vnr FROM cal_cases;
INSERT INTO termin_personal SELECT nr, 105 FROM termine WHERE nr > 900040 AND nr < 900060;

DROP TABLE cal_cases;
DROP TABLE cal_base;
