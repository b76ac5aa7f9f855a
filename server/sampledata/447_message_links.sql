-- Messages with record links and rich text for the message centre: anna gets two more unread
-- messages (three with the one of 210_common.sql), admin one more. The newest of anna's holds
-- every kind of link the reader must take or pass over, a margin undercut last; another is
-- stored as RTF with umlaut escapes.
INSERT INTO nachrichten (nr, absender, empfaenger, betreff, text, gesendet, gelesen) VALUES
    (3001, 2, 1, 'Verknüpfungen zum Vorgang',
     'Artikel vx://Artikel:100001 und Beleg vx://Rechnung/0815.' || char(13) || char(10) ||
     'Unbekannt vx://Foo/1, dann der Kunde vx://Kunde#20001.' || char(13) || char(10) ||
     'Klein geschrieben vx://artikel:1, ohne Trenner vx://Artikel1100002.' || char(13) || char(10) ||
     'Ohne Ziffern vx://Werkstatt:, zu lang vx://Kunde:123456789012, Termin vx://Termin:1.' ||
     char(13) || char(10) ||
     'Unterschreitung: vx://MinDB:1:980001:100001:1:59.50:10',
     julianday('now', 'localtime') - 2415018.5 - 0.01, NULL),
    (3002, 2, 1, 'Kühlgeräte prüfen',
     '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}' ||
     '\f0\fs20 Bitte die K\''fchlger\''e4te im Lager pr\''fcfen.\par ' ||
     '{\b Wichtig:} bis Freitag.\par }',
     julianday('now', 'localtime') - 2415018.5 - 0.5, NULL),
    (3003, 1, 2, 'Rückruf Kunde', 'Bitte Herrn Meier zurückrufen: vx://Kunde:20001',
     julianday('now', 'localtime') - 2415018.5 - 0.2, NULL);

-- The staff member of anna (17) also works under the till account "kasse.mobil", so choosing
-- her in the staff search makes both her users recipients; most staff members have no user.
-- The account may not log on.
INSERT INTO benutzer (usernr, username, pwhash, auslist_dat, vnr, anmelden, admin, tokenhash)
VALUES (8, 'kasse.mobil', 'pbkdf2-sha256$1000$00000000000000000000000000000000$0000000000000000000000000000000000000000000000000000000000000000', NULL, 17, 0, 0, NULL);
INSERT INTO benutzer_gruppe VALUES (8, 1);
