-- Accounts of the sample store. The passwords are in server/sampledata/README.md; only their
-- salted PBKDF2 hashes are stored (velkora-refserver --hash-password makes new ones). Since these
-- passwords are published anyway, their hashes take 1,000 rounds instead of the 100,000 the server
-- gives every password set through it: each fresh test server checks them on its first calls,
-- and under the sanitizers 100,000 rounds cost about a second of processor time per check.

INSERT INTO webservice_users (name, pwhash) VALUES
    ('webuser', 'pbkdf2-sha256$1000$59a0ea0ca876f1b75531d2af69996f3f$0d9dbc8380552d8baff44e81467d815b2b62761f2c6098d406fa3604c143529a');

INSERT INTO benutzer (usernr, username, pwhash, auslist_dat, vnr, anmelden, admin, tokenhash) VALUES
    (1, 'anna', 'pbkdf2-sha256$1000$b0de6af0c38fcb56b6f722adb60dd436$59563291c0cec98a5c0607ff3d2221f76dea35d5a43ceee35d69e72deb05a4b2', NULL, 17, 1, 0, 'bac00fa5078de93762daf9d99d9b9ea7c84df748a815a287bd6593e656e074c7'),
    (2, 'admin', 'pbkdf2-sha256$1000$c430d9b0553a9b0c5a3663eb4c5bf882$ffa1b1355254a411073691b5b9e7e97435950aa1798b806c896d55e6eb58910c', NULL, NULL, 1, 1, NULL),
    (3, 'Jürgen/Lager', 'pbkdf2-sha256$1000$8effc0b8a2b77a5fc7544ffdff46c7a8$aca42b5eab584cf932fbba69b6fea6d4e7ef2662c14e1297971eb52cb8925d04', NULL, 23, 1, 0, NULL),
    (4, 'praktikant', 'pbkdf2-sha256$1000$cda86a1361e6be5d4b74f9070d5584f3$20aa754b991643ac09c69704927d64f0167b72647d35c464b477240e998ea33e', NULL, NULL, 0, 0, NULL),
    (5, 'ehemalig', 'pbkdf2-sha256$1000$89d6c1a1f0e5d591c8a6b362db5ce4ab$2f96ec6f2ad63d34a09e95c3e8a955f2cb38bcac842ec6ca492339cc0218b4d8', '2020-12-31 00:00:00.000', 31, 1, 0, NULL);

INSERT INTO benutzer_lager (usernr, filiale, lager) VALUES
    (1, 1, 1),
    (1, 1, 2),
    (1, 2, 1);
