-- Picking rights. anna and admin hold every picking mode and button; Jürgen
-- may neither park nor leave a run by "Schließen", nor pick pick lists or assign shelf labels.
INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, r.recht
FROM (SELECT 1 AS usernr UNION ALL SELECT 2 UNION ALL SELECT 3) u,
     (SELECT 'Logi_Komm_Komm_EPO' AS recht UNION ALL SELECT 'Logi_Komm_Komm_MEPO'
      UNION ALL SELECT 'Logi_Komm_Komm_MULTIMEPO' UNION ALL SELECT 'Logi_Komm_Komm_EPOMEPO'
      UNION ALL SELECT 'Logi_Komm_Komm_FILIAL' UNION ALL SELECT 'Logi_Komm_Komm_MULTIFIL'
      UNION ALL SELECT 'Logi_Komm_Komm_Abhol' UNION ALL SELECT 'Logi_Komm_Komm_AbholEinzel'
      UNION ALL SELECT 'Logi_Komm_Komm_Rueck' UNION ALL SELECT 'Logi_Komm_Artikelinformation'
      UNION ALL SELECT 'Logi_Komm_Parken' UNION ALL SELECT 'Logi_Komm_Fehlbestand'
      UNION ALL SELECT 'Logi_Komm_Ueberspringen' UNION ALL SELECT 'Logi_Komm_Palettevoll'
      UNION ALL SELECT 'Logi_Komm_Schliessen' UNION ALL SELECT 'Logi_Komm_Boxvoll'
      UNION ALL SELECT 'AbholESL') r
WHERE NOT (u.usernr = 3 AND r.recht IN ('Logi_Komm_Parken', 'Logi_Komm_Schliessen',
                                        'Logi_Komm_Komm_EPOMEPO', 'AbholESL'));
