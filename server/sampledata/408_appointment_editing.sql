-- Changing appointments, 450 days after the day the database is made on (beyond the detail's
-- cases). Numbers from 900201; day D is that day, E the day after.
--
-- For Jürgen/Lager, who is neither creator nor attendee of any of them:
-- 900201 "Kundenberatung" (category 1, staff 101, D 10:00-11:00): he may change and delete it,
-- but not move it to a later start (atribut 3).
-- 900202 "Urlaub Berger" (category 6, staff 17, all of E): he may neither change nor delete it.
-- 900203 "Werkstattrunde" (category 7, without a rights row of his, staff 101, D 14:00-15:00):
-- nothing.
-- For anna, who may do everything:
-- 900204 "Aufmaß zu zweit" (category 1, staff 101 and 102, D 09:00-10:00): to be deleted.
-- 900205 "Montage ändern" (category 1, staff 101, customers 20002 and 20447, supplier 70000,
-- D 16:00-17:00, place 12): to be changed.
-- 900206 "Zum Verschieben" (category 1, staff 101, D 12:00-13:00): moved in the planner.
--
-- Staff 452 has no name: the pickers show his number.

INSERT INTO personal (vnr, name, vorname, land, eintritt, filiale)
VALUES (452, '', '', 'AT', 45000, 2);

CREATE TEMP TABLE editing_day AS
SELECT CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) + 450 AS d;

INSERT INTO termine (nr, beginn, ende, bezeichnung, info, kategorie, status, priority, ortnr,
                     anlegernr, anlagedatum)
SELECT c.nr, d + c.von / 24.0, d + c.bis / 24.0, c.bez, '', c.kat, 1, 1, c.ortnr, 1, d - 10
FROM editing_day,
     (SELECT 900201 AS nr, 10 AS von, 11 AS bis, 'Kundenberatung' AS bez, 1 AS kat,
             NULL AS ortnr
      UNION ALL SELECT 900202, 24, 48, 'Urlaub Berger', 6, NULL
      UNION ALL SELECT 900203, 14, 15, 'Werkstattrunde', 7, NULL
      UNION ALL SELECT 900204, 9, 10, 'Aufmaß zu zweit', 1, NULL
      UNION ALL SELECT 900205, 16, 17, 'Montage ändern', 1, 12
      UNION ALL SELECT 900206, 12, 13, 'Zum Verschieben', 1, NULL) c;

INSERT INTO termin_personal VALUES
    (900201, 101), (900202, 17), (900203, 101), (900204, 101), (900204, 102), (900205, 101),
    (900206, 101);
INSERT INTO termin_kunden VALUES (900205, 20002), (900205, 20447);
INSERT INTO termin_lieferanten VALUES (900205, 70000);

DROP TABLE editing_day;
