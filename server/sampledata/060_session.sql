-- What the session loads after log-on: the installation's common settings and each user's
-- rights. anna holds the full set of the sample, Jürgen fewer (no article details, no
-- branch switch, only the warehouse screens). The sample store does not enforce the version
-- check: its server version (4102) is not the client's.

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
VALUES (1, '€', 1, 0, 1, 0);

INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (1, 'ArtikelstammSuchansichten'),
    (1, 'ArtikelstammKompakt'),
    (1, 'ArtikelstammDetailliert'),
    (1, 'Filialwechsel'),
    (1, 'Kaufberater'),
    (2, 'ArtikelstammSuchansichten'),
    (2, 'ArtikelstammKompakt'),
    (2, 'ArtikelstammDetailliert'),
    (2, 'Filialwechsel'),
    (2, 'Kaufberater'),
    (3, 'ArtikelstammSuchansichten'),
    (3, 'ArtikelstammKompakt');

-- Screen rights: a secured screen opens only for a user who holds its class name.
INSERT INTO benutzer_rechte (usernr, recht)
SELECT u.usernr, s.recht
FROM (SELECT 1 AS usernr UNION ALL SELECT 2) u,
     (SELECT 'TArtikelSucheFr' AS recht UNION ALL SELECT 'TKundenSucheFr'
      UNION ALL SELECT 'TPersonalDetailFr' UNION ALL SELECT 'TInvoiceFr'
      UNION ALL SELECT 'TSuperkasseFr' UNION ALL SELECT 'TEPOPArtikelMappingFr'
      UNION ALL SELECT 'TAuswertungMainMenuFr' UNION ALL SELECT 'TInventurFr'
      UNION ALL SELECT 'TKommunikationsZentrumMenuFr' UNION ALL SELECT 'TLogistikMenuFr'
      UNION ALL SELECT 'TWarenEingangFr' UNION ALL SELECT 'TWarenAusgabeFr'
      UNION ALL SELECT 'TWerkstattSucheFr' UNION ALL SELECT 'TBestellungFr'
      UNION ALL SELECT 'TPreisCheckFr' UNION ALL SELECT 'TPositionKontrolleFr') s;

INSERT INTO benutzer_rechte (usernr, recht) VALUES
    (3, 'TArtikelSucheFr'),
    (3, 'TInventurFr'),
    (3, 'TLogistikMenuFr'),
    (3, 'TWarenEingangFr');

-- The supplier's discovery service as this server plays it: the customer login
-- "velkora-demo" / "demo123" (only the hash is stored) finds this server. The discovery service
-- hands out the web-service credentials, so it has to keep them readable.
CREATE TABLE discovery_kunden (
    kundenick TEXT PRIMARY KEY,
    pwhash    TEXT NOT NULL
);

CREATE TABLE discovery_webservices (
    kundenick TEXT NOT NULL REFERENCES discovery_kunden (kundenick),
    position  INTEGER NOT NULL,
    datenbank TEXT NOT NULL,
    wsuser    TEXT NOT NULL,
    wspass    TEXT NOT NULL,
    PRIMARY KEY (kundenick, position)
);

INSERT INTO discovery_kunden (kundenick, pwhash) VALUES
    ('velkora-demo', 'pbkdf2-sha256$1000$6ed913000b920ef9b853a5a5a7a41df0$9aa1b85e2c6b441ab27b8033791390a1bf188952a2bc638468371d11b71cd5b8');

INSERT INTO discovery_webservices (kundenick, position, datenbank, wsuser, wspass) VALUES
    ('velkora-demo', 1, 'Velkora Demo', 'webuser', 'secret'),
    ('velkora-demo', 2, 'Velkora Schulung', 'webuser', 'secret');

-- A customer whose installation has no server yet.
INSERT INTO discovery_kunden (kundenick, pwhash) VALUES
    ('ohne-server', 'pbkdf2-sha256$1000$6ed913000b920ef9b853a5a5a7a41df0$9aa1b85e2c6b441ab27b8033791390a1bf188952a2bc638468371d11b71cd5b8');
