-- A small store chain: one company, three branches, four stores, a few devices.

INSERT INTO serverinfo (id, dbver, srvver, versioninfo, apigen, changedate)
VALUES (1, 679, 4102, 'Velkora Referenzserver 1.0', '17.10.202515:52:08,56',
        '2025-10-17 15:52:08.560');

INSERT INTO firmen (firma, bez) VALUES (1, 'Velkora Handels GmbH');

INSERT INTO filialen (filiale, firma, bez, defpreisliste) VALUES
    (1, 1, 'Zentrale Hamburg', 1),
    (2, 1, 'Filiale Lübeck', 1),
    (3, 1, 'Filiale Kiel', 2);

INSERT INTO lager (filiale, lager, bez) VALUES
    (1, 1, 'Hauptlager'),
    (1, 2, 'Außenlager Billbrook'),
    (2, 1, 'Verkaufslager'),
    (3, 1, 'Verkaufslager');

INSERT INTO arbeitsplaetze (arbplz, bez, computername, filiale, lager, filauswahl, ausl_dat,
                            devicemodel, deviceos, deviceosversion) VALUES
    (12, 'Kasse 1', 'KASSE-01', 1, 1, 0, NULL, 'PC', 'Windows', '10'),
    (13, 'Tablet Verkauf', 'TABLET-07', 2, 1, 1, NULL, 'Tab S8', 'Android', '14'),
    (14, 'Altgerät Lager', 'ALT-01', 1, 2, 0, '2021-01-01 00:00:00.000', 'TC51', 'Android', '8');
