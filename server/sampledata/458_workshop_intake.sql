-- The intake's device-kind suggestions name catalogue groups of every level, in the order the
-- server lists them: televisions by their upper group 62 come before the rest, so headphones
-- (group 6, upper group 62) get "Fernseher" although the last row names their group 6 (which is
-- also the area of every appliance); coffee machines go by their sub-group 631. Smartphones'
-- row catches the rest of area 6.
ALTER TABLE werkstatt_geraetearten ADD COLUMN vorschlagnr INTEGER NOT NULL DEFAULT 0;
UPDATE werkstatt_geraetearten SET vorschlag = 1, gruppennr = CASE gerartnr % 10
    WHEN 3 THEN 62 WHEN 1 THEN 1 WHEN 2 THEN 3 WHEN 6 THEN 7 WHEN 4 THEN 631 ELSE 6 END,
    vorschlagnr = CASE gerartnr % 10
    WHEN 3 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 WHEN 6 THEN 4 WHEN 4 THEN 5 ELSE 6 END;

-- The second saved delivery address of customer 20001 has a second phone, which an address of
-- another customer chosen after it must not keep.
UPDATE lieferadressen SET telefon2 = '0171 5550002' WHERE adressenr = 2;
