-- The margin right of the group analyses: gross profit and margin figures go out only to a user
-- who holds it and asks for them. anna (1) holds it, the other users do not.
INSERT INTO benutzer_rechte (usernr, recht) VALUES (1, 'RohDBSehen');
