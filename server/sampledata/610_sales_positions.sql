-- Work units of repair order 400 for the sales editor: technician 17 booked 50 and 40 minutes of
-- travel (unit 30) in mode 0 and 30 minutes of advice, which has no work article; technician 23
-- one booking without duration and one over 25 hours in mode 1.
INSERT INTO werkstatt_zeiten (repnr, vnr, taetigkeitnr, modus, beginn, ende, info)
SELECT 400, 17, 3, 0, w.vdatum + 1.25, w.vdatum + 1.25 + 50.0 / 1440, '' FROM werkstatt w WHERE w.repnr = 400 UNION ALL
SELECT 400, 17, 3, 0, w.vdatum + 1.5, w.vdatum + 1.5 + 40.0 / 1440, '' FROM werkstatt w WHERE w.repnr = 400 UNION ALL
SELECT 400, 17, 5, 0, w.vdatum + 1.6, w.vdatum + 1.6 + 30.0 / 1440, '' FROM werkstatt w WHERE w.repnr = 400 UNION ALL
SELECT 400, 23, 3, 0, w.vdatum + 2.0, w.vdatum + 2.0, '' FROM werkstatt w WHERE w.repnr = 400 UNION ALL
SELECT 400, 23, 3, 1, w.vdatum + 3.0, w.vdatum + 3.0 + 25.0 / 24, '' FROM werkstatt w WHERE w.repnr = 400;
