-- How many articles of each goods group hold each property value: the feature search's counts
-- for a product group without commands, which would otherwise be counted over every article of
-- the group on each request. Triggers keep the counts in step with the property rows and with
-- the articles' goods groups.
CREATE TABLE featuresuche_zaehlung (
    gruppe        INTEGER NOT NULL,
    eigenschaftnr INTEGER NOT NULL,
    wert          TEXT NOT NULL,
    anzahl        INTEGER NOT NULL,
    PRIMARY KEY (gruppe, eigenschaftnr, wert)
) WITHOUT ROWID;

INSERT INTO featuresuche_zaehlung (gruppe, eigenschaftnr, wert, anzahl)
SELECT a.gruppe, ae.eigenschaftnr, ae.wert, count(*)
FROM artikel_eigenschaften ae JOIN artikel a ON a.artnr = ae.artnr
GROUP BY a.gruppe, ae.eigenschaftnr, ae.wert;

CREATE TRIGGER featuresuche_zaehlung_wert_neu AFTER INSERT ON artikel_eigenschaften
BEGIN
    INSERT INTO featuresuche_zaehlung (gruppe, eigenschaftnr, wert, anzahl)
    SELECT a.gruppe, NEW.eigenschaftnr, NEW.wert, 1 FROM artikel a WHERE a.artnr = NEW.artnr
    ON CONFLICT (gruppe, eigenschaftnr, wert) DO UPDATE SET anzahl = anzahl + 1;
END;

CREATE TRIGGER featuresuche_zaehlung_wert_weg AFTER DELETE ON artikel_eigenschaften
BEGIN
    UPDATE featuresuche_zaehlung SET anzahl = anzahl - 1
    WHERE gruppe = (SELECT a.gruppe FROM artikel a WHERE a.artnr = OLD.artnr)
      AND eigenschaftnr = OLD.eigenschaftnr AND wert = OLD.wert;
END;

CREATE TRIGGER featuresuche_zaehlung_wert_anders AFTER UPDATE ON artikel_eigenschaften
BEGIN
    UPDATE featuresuche_zaehlung SET anzahl = anzahl - 1
    WHERE gruppe = (SELECT a.gruppe FROM artikel a WHERE a.artnr = OLD.artnr)
      AND eigenschaftnr = OLD.eigenschaftnr AND wert = OLD.wert;
    INSERT INTO featuresuche_zaehlung (gruppe, eigenschaftnr, wert, anzahl)
    SELECT a.gruppe, NEW.eigenschaftnr, NEW.wert, 1 FROM artikel a WHERE a.artnr = NEW.artnr
    ON CONFLICT (gruppe, eigenschaftnr, wert) DO UPDATE SET anzahl = anzahl + 1;
END;

CREATE TRIGGER featuresuche_zaehlung_artikel_neu AFTER INSERT ON artikel
BEGIN
    INSERT INTO featuresuche_zaehlung (gruppe, eigenschaftnr, wert, anzahl)
    SELECT NEW.gruppe, ae.eigenschaftnr, ae.wert, 1 FROM artikel_eigenschaften ae
    WHERE ae.artnr = NEW.artnr
    ON CONFLICT (gruppe, eigenschaftnr, wert) DO UPDATE SET anzahl = anzahl + 1;
END;

CREATE TRIGGER featuresuche_zaehlung_artikel_weg AFTER DELETE ON artikel
BEGIN
    UPDATE featuresuche_zaehlung SET anzahl = anzahl - 1
    WHERE gruppe = OLD.gruppe AND (eigenschaftnr, wert) IN
          (SELECT ae.eigenschaftnr, ae.wert FROM artikel_eigenschaften ae
           WHERE ae.artnr = OLD.artnr);
END;

CREATE TRIGGER featuresuche_zaehlung_artikel_gruppe AFTER UPDATE OF gruppe, artnr ON artikel
BEGIN
    UPDATE featuresuche_zaehlung SET anzahl = anzahl - 1
    WHERE gruppe = OLD.gruppe AND (eigenschaftnr, wert) IN
          (SELECT ae.eigenschaftnr, ae.wert FROM artikel_eigenschaften ae
           WHERE ae.artnr = OLD.artnr);
    INSERT INTO featuresuche_zaehlung (gruppe, eigenschaftnr, wert, anzahl)
    SELECT NEW.gruppe, ae.eigenschaftnr, ae.wert, 1 FROM artikel_eigenschaften ae
    WHERE ae.artnr = NEW.artnr
    ON CONFLICT (gruppe, eigenschaftnr, wert) DO UPDATE SET anzahl = anzahl + 1;
END;
