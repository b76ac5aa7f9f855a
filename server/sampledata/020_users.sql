-- Accounts of the sample store. The passwords are in server/sampledata/README.md; only their
-- salted PBKDF2 hashes are stored (velkora-refserver --hash-password makes new ones).

INSERT INTO webservice_users (name, pwhash) VALUES
    ('webuser', 'pbkdf2-sha256$100000$59a0ea0ca876f1b75531d2af69996f3f$87e426674e8f803f5dc5a3102bdbc55896350d321d264f4ff8a580af3b0a7883');

INSERT INTO benutzer (usernr, username, pwhash, auslist_dat, vnr, anmelden, admin, tokenhash) VALUES
    (1, 'anna', 'pbkdf2-sha256$100000$b0de6af0c38fcb56b6f722adb60dd436$8400a19259c62201dfb44191cc97d6e8540e306741a6d61adbf6b50b533ba7e8', NULL, 17, 1, 0, 'bac00fa5078de93762daf9d99d9b9ea7c84df748a815a287bd6593e656e074c7'),
    (2, 'admin', 'pbkdf2-sha256$100000$c430d9b0553a9b0c5a3663eb4c5bf882$93a3251375a230179075a5e532f1128b91ec2ff72e1876969e2e2c483da68a09', NULL, NULL, 1, 1, NULL),
    (3, 'Jürgen/Lager', 'pbkdf2-sha256$100000$8effc0b8a2b77a5fc7544ffdff46c7a8$dd1eb8c36944912fc851944201a26872fa7a7a693d90474e8dc881d849da1f67', NULL, 23, 1, 0, NULL),
    (4, 'praktikant', 'pbkdf2-sha256$100000$cda86a1361e6be5d4b74f9070d5584f3$bc8f73a5b9bca089615e42077526a8e4b8e418745cea218fa01b8b423e90871d', NULL, NULL, 0, 0, NULL),
    (5, 'ehemalig', 'pbkdf2-sha256$100000$89d6c1a1f0e5d591c8a6b362db5ce4ab$6ab031567597b3483ec937fef67c71eb01796ac0739aa1e94afb86d13a9431b3', '2020-12-31 00:00:00.000', 31, 1, 0, NULL);

INSERT INTO benutzer_lager (usernr, filiale, lager) VALUES
    (1, 1, 1),
    (1, 1, 2),
    (1, 2, 1);
