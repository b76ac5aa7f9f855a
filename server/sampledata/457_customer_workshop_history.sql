-- A customer's earlier repair orders: customer 20444 also brought in the devices of orders 445
-- and 446, so 20445 and 20446 have none. Order 446 was taken in without an order type and a
-- device kind.
UPDATE werkstatt SET kundnr = 20444 WHERE repnr IN (445, 446);
UPDATE werkstatt SET atyp = 0, gerartnr = NULL, geraeteart = '' WHERE repnr = 446;
