-- Consents, contact persons and events of customers whose cases the customer record shows: a
-- stored "per E-Mail E-Rechnung" dispatch, a loyalty member, a newsletter that waits for its
-- confirmation and a refused one (all of firm 1); a contact person with two roles, pictures and
-- no e-mail address; a contact with a note; an appointment with two staff.

INSERT INTO kunde_direktmarketing (kundnr, firmennr, rechnungsversand, post, email, speichern,
                                   geburtstag, geburtstagstr, newsletter, agreedisagreedatum)
VALUES (20003, 1, 2, 1, 1, 1, 1, '14.03.1975', 1, NULL);
INSERT INTO kunde_direktmarketing (kundnr, firmennr, rechnungsversand, kundendatumchangetyp,
                                   kundenprogramchangedatum, newsletter, campaignplusaktiv,
                                   agreedisagreedatum, kundenprogramactive, digitalerkunde, post,
                                   telefon, email, sms, speichern, geburtstag, kooperation)
VALUES (20004, 1, 1, 4, julianday('now', 'localtime') - 2415018.5 - 400, 2, 1,
        julianday('now', 'localtime') - 2415018.5 - 390, 1, 1, 1, 1, 1, 1, 1, 1, 1);
INSERT INTO kunde_direktmarketing (kundnr, firmennr, kundendatumchangetyp,
                                   kundenprogramchangedatum, newsletter, waitdatum,
                                   kundenprogramactive, email)
VALUES (20006, 1, 1, julianday('now', 'localtime') - 2415018.5 - 5, 2,
        julianday('now', 'localtime') - 2415018.5 - 5, 1, 1);
INSERT INTO kunde_direktmarketing (kundnr, firmennr, kundendatumchangetyp,
                                   kundenprogramchangedatum, newsletter, agreedisagreedatum)
VALUES (20007, 1, 2, julianday('now', 'localtime') - 2415018.5 - 60, 1,
        julianday('now', 'localtime') - 2415018.5 - 60);

INSERT INTO ansprechpartner (kundnr, ansprechnr, anrede, vorname, name, funktion, info, telefon,
                             mobiltel, strasse, plz, ort)
VALUES (20001, 2, 2, 'Tom', 'Keller', 'Technik', 'Erreichbar Mo-Do' || char(10) || 'ab 8 Uhr',
        '040 555123', '0171 5551234', 'Werkstraße 17a', '22041', 'Hamburg');
INSERT INTO ansprech_rollen VALUES (20001, 2, 'Techniker'), (20001, 2, 'Lieferempfänger');
INSERT INTO bilder (bildnr, data, breite, hoehe) SELECT 2001, data, breite, hoehe FROM bilder
WHERE bildnr = 4;
INSERT INTO bilder (bildnr, data, breite, hoehe) SELECT 2002, data, breite, hoehe FROM bilder
WHERE bildnr = 1;
INSERT INTO kunde_bilder (bildnr, kundnr, anspnr) VALUES (2001, 20001, 2), (2002, 20001, 2);

UPDATE kontakte SET zusatzinfo = 'Angebot 4711 bis Freitag nachfassen.', naechster_kontakt =
    julianday('now', 'localtime') - 2415018.5 + 4
WHERE kundnr = 20002;

INSERT INTO termin_personal VALUES (1096, 2);
