-- The named rights of the analytics menu: anna (1) holds all four, the other users none.
INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (1, 'Gruppenauswertung'), (1, 'Ad-hoc-Analysen'), (1, 'Filialanalyse'),
    (1, 'Tagesuebersicht');
