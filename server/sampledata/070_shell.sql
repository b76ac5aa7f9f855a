-- What the main frame and the main menu ask of the server besides the session: pick-ups waiting
-- in a branch, the last article shown on a virtual shelf, the devices' reported positions and
-- the one-time tokens behind the log-on QR codes.

-- Branches that hand out customer pick-ups; only their devices keep asking whether one is ready.
CREATE TABLE abholung_filialen (
    filiale INTEGER PRIMARY KEY REFERENCES filialen (filiale)
);

CREATE TABLE abholungen (
    nr         INTEGER PRIMARY KEY,
    filiale    INTEGER NOT NULL,
    lager      INTEGER NOT NULL,
    kunde      TEXT NOT NULL,
    bereit     INTEGER NOT NULL DEFAULT 0, -- picked and waiting at the counter
    ausgegeben INTEGER NOT NULL DEFAULT 0  -- handed to the customer
);

CREATE TABLE virtualshelf_anzeigen (
    nr       INTEGER PRIMARY KEY,
    shelfnr  INTEGER NOT NULL,
    artnr    INTEGER NOT NULL,
    gezeigt  TEXT NOT NULL
);

CREATE TABLE geopositionen (
    nr        INTEGER PRIMARY KEY,
    usernr    INTEGER NOT NULL,
    arbplz    INTEGER NOT NULL,
    longitude REAL NOT NULL,
    latitude  REAL NOT NULL,
    zeit      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now'))
);

-- Only a hash of each token is kept; a token is valid for five minutes.
CREATE TABLE login_qr_tokens (
    tokenhash TEXT PRIMARY KEY,
    usernr    INTEGER NOT NULL,
    gueltig   TEXT NOT NULL
);

INSERT INTO abholung_filialen (filiale) VALUES (1);

INSERT INTO abholungen (nr, filiale, lager, kunde, bereit, ausgegeben) VALUES
    (1, 1, 1, 'Petersen', 1, 0),
    (2, 1, 2, 'Okafor', 0, 0),
    (3, 2, 1, 'Brandt', 1, 1);

INSERT INTO virtualshelf_anzeigen (shelfnr, artnr, gezeigt)
VALUES (1, 100001, '2025-03-14 10:15:00');
INSERT INTO virtualshelf_anzeigen (shelfnr, artnr, gezeigt)
VALUES (1, 100005, '2025-03-14 10:20:00');
