-- What the common server class reads besides the session: Kiel keeps three stores, so the
-- branch lists see branches with one, two and three stores.

INSERT INTO lager (filiale, lager, bez) VALUES
    (3, 2, 'Ausstellung'),
    (3, 3, 'Retourenlager');
