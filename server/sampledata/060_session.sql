-- What the session loads after log-on: the installation's common settings and each user's
-- rights. anna holds the full set of the sample, Jürgen fewer (no article details, no
-- branch switch).

CREATE TABLE commoninfo (
    id             INTEGER PRIMARY KEY CHECK (id = 1),
    currency       TEXT NOT NULL,
    defpreisliste  INTEGER NOT NULL,
    versioncheck   INTEGER NOT NULL DEFAULT 0,
    bestellvorschlag INTEGER NOT NULL DEFAULT 0,
    isvirtualshelf INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE benutzer_rechte (
    usernr INTEGER NOT NULL REFERENCES benutzer (usernr),
    recht  TEXT NOT NULL,
    PRIMARY KEY (usernr, recht)
);

INSERT INTO commoninfo (id, currency, defpreisliste, versioncheck, bestellvorschlag, isvirtualshelf)
VALUES (1, '€', 1, 1, 1, 0);

INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (1, 'ArtikelstammSuchansichten'),
    (1, 'ArtikelstammKompakt'),
    (1, 'ArtikelstammDetailliert'),
    (1, 'Filialwechsel'),
    (2, 'ArtikelstammSuchansichten'),
    (2, 'ArtikelstammKompakt'),
    (2, 'ArtikelstammDetailliert'),
    (2, 'Filialwechsel'),
    (3, 'ArtikelstammSuchansichten'),
    (3, 'ArtikelstammKompakt');
