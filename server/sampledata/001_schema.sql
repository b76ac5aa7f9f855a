-- The reference server's tables. Later sample-data files add their own tables after these.

CREATE TABLE serverinfo (
    id          INTEGER PRIMARY KEY CHECK (id = 1),
    dbver       INTEGER NOT NULL,
    srvver      INTEGER NOT NULL,
    versioninfo TEXT NOT NULL,
    apigen      TEXT NOT NULL,
    changedate  TEXT
);

-- Accounts of the web service itself (HTTP Basic authentication of every request).
CREATE TABLE webservice_users (
    name   TEXT PRIMARY KEY,
    pwhash TEXT NOT NULL
);

CREATE TABLE firmen (
    firma INTEGER PRIMARY KEY,
    bez   TEXT NOT NULL
);

CREATE TABLE filialen (
    filiale       INTEGER PRIMARY KEY,
    firma         INTEGER NOT NULL REFERENCES firmen (firma),
    bez           TEXT NOT NULL,
    defpreisliste INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE lager (
    filiale INTEGER NOT NULL REFERENCES filialen (filiale),
    lager   INTEGER NOT NULL,
    bez     TEXT NOT NULL,
    PRIMARY KEY (filiale, lager)
);

-- Staff who log on in the client. auslist_dat: access ends on that day (NULL: never).
CREATE TABLE benutzer (
    usernr      INTEGER PRIMARY KEY,
    username    TEXT NOT NULL UNIQUE,
    pwhash      TEXT NOT NULL,
    auslist_dat TEXT,
    vnr         INTEGER,
    anmelden    INTEGER NOT NULL DEFAULT 1,
    admin       INTEGER NOT NULL DEFAULT 0,
    tokenhash   TEXT
);

-- The stores a user may choose; a user without rows may choose every store.
CREATE TABLE benutzer_lager (
    usernr  INTEGER NOT NULL REFERENCES benutzer (usernr),
    filiale INTEGER NOT NULL,
    lager   INTEGER NOT NULL,
    PRIMARY KEY (usernr, filiale, lager),
    FOREIGN KEY (filiale, lager) REFERENCES lager (filiale, lager)
);

-- Devices, found by their computer name at log-on.
CREATE TABLE arbeitsplaetze (
    arbplz          INTEGER PRIMARY KEY,
    bez             TEXT NOT NULL,
    computername    TEXT NOT NULL UNIQUE COLLATE NOCASE,
    filiale         INTEGER NOT NULL,
    lager           INTEGER NOT NULL,
    filauswahl      INTEGER NOT NULL DEFAULT 0,
    ausl_dat        TEXT,
    pushtoken       TEXT,
    devicemodel     TEXT,
    deviceos        TEXT,
    deviceosversion TEXT,
    FOREIGN KEY (filiale, lager) REFERENCES lager (filiale, lager)
);
