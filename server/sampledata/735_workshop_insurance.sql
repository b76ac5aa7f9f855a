-- Customer 20002's newest sales document (986005) sold its article with a three-year device
-- protection, which the workshop intake names when the device comes from the sales history; the
-- document before it (986010) carries no insurance.
UPDATE belegpositionen
SET item = json_object('versich_zuordnr', json_object('type', 'BaseDSSharedU.TNullableInteger',
                                                      'id', 0, 'fields',
                                                      json_object('fvalue', 1, 'fisnull',
                                                                  json('false'))))
WHERE rechnr = 986005 AND posnr = 1;
