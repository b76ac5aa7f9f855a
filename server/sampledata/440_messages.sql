-- A long mailbox for the message centre's paged lists: 450 circulars and one with a "%" in its
-- subject received by anna from admin, 450 questions and one with a "%" sent by anna to admin
-- and Jürgen/Lager (one row per recipient). All read, so that the unread count stays as it was.
WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 450),
t AS (SELECT n, julianday('now', 'localtime') - 2415018.5 - 10 - n / 24.0 AS gesendet FROM k)
INSERT INTO nachrichten (nr, absender, empfaenger, betreff, text, gesendet, gelesen)
SELECT 1000 + n, 2, 1, 'Rundschreiben ' || n, 'Bitte beachten Sie die Hinweise (' || n || ').',
       gesendet, gesendet + 1
FROM t;
INSERT INTO nachrichten (nr, absender, empfaenger, betreff, text, gesendet, gelesen)
VALUES (1451, 2, 1, 'Ziel zu 100% erreicht', 'Danke an alle.',
        julianday('now', 'localtime') - 2415018.5 - 30, julianday('now', 'localtime') - 2415018.5 - 29);

WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 450),
t AS (SELECT n, julianday('now', 'localtime') - 2415018.5 - 10 - n / 24.0 AS gesendet FROM k)
INSERT INTO nachrichten (nr, absender, empfaenger, betreff, text, gesendet, gelesen)
SELECT 2000 + 2 * n - 2 + r.i, 1, r.empfaenger, 'Rückfrage ' || n, 'Wie ist der Stand (' || n || ')?',
       gesendet, gesendet + 1
FROM t CROSS JOIN (SELECT 1 AS i, 2 AS empfaenger UNION ALL SELECT 2, 3) r;
INSERT INTO nachrichten (nr, absender, empfaenger, betreff, text, gesendet, gelesen)
VALUES (2901, 1, 2, 'Rabatt 10% prüfen', 'Gilt der Rabatt?',
        julianday('now', 'localtime') - 2415018.5 - 30, julianday('now', 'localtime') - 2415018.5 - 29),
       (2902, 1, 3, 'Rabatt 10% prüfen', 'Gilt der Rabatt?',
        julianday('now', 'localtime') - 2415018.5 - 30, julianday('now', 'localtime') - 2415018.5 - 29);
