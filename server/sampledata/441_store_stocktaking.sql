-- The store's stock-taking by shelf: in group 1 each shelf has up to three counts, each a scan
-- list of its own (a count without a list is not required for that shelf).
--   shelf 101: first count in progress (list 1 has lines), second not required, third open;
--   shelf 102: first open and untouched, second open, third closed;
--   shelf 103: first not required, second and third open.
-- List 2 holds a line of article 100010, which needs serial numbers in purchase and sale
-- (SN100010-1; its SN100010-2 is known and not yet counted). The right "InventurErfassen" lets
-- a user create, fill, correct and close scan lists; Jürgen/Lager may look but not count.
INSERT INTO inventurregale VALUES (103, 'Regal A3');
UPDATE scanlisten SET zaehlung = 1, inprogress = 1 WHERE scanlistenr = 1;
UPDATE scanlisten SET zaehlung = 1 WHERE scanlistenr = 2;
INSERT INTO scanlisten (scanlistenr, name, datum, geschlossen, scangroupnr, regalnr, zaehlung)
VALUES
    (11, 'Inventur 2025 Regal A1 Drittzählung', '2025-12-30T10:00:00', 0, 1, 101, 3),
    (12, 'Inventur 2025 Regal A2 Zweitzählung', '2025-12-30T10:15:00', 0, 1, 102, 2),
    (13, 'Inventur 2025 Regal A2 Drittzählung', '2025-12-30T10:30:00', 1, 1, 102, 3),
    (14, 'Inventur 2025 Regal A3 Zweitzählung', '2025-12-30T10:45:00', 0, 1, 103, 2),
    (15, 'Inventur 2025 Regal A3 Drittzählung', '2025-12-30T11:00:00', 0, 1, 103, 3);
INSERT INTO scanlistedetail (scanlistenr, artnr, ean, sernr, menge)
    SELECT 2, artnr, ean, 'SN100010-1', 1 FROM artikel WHERE artnr = 100010;

INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (1, 'InventurErfassen'),
    (2, 'InventurErfassen'),
    (1, 'TInventurDetailFr'),
    (2, 'TInventurDetailFr');
