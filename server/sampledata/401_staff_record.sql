-- The staff record for a user who may look but not change: Jürgen/Lager opens the staff record
-- without the right to create or edit staff (PersonalBearbeiten stays with anna and admin).
-- Staff 451 has neither a private fax nor a business e-mail address.
INSERT INTO benutzer_rechte (usernr, recht) VALUES (3, 'TPersonalDetailFr');
