#pragma once

#include <QString>

#include <optional>

class MemTable;

// What the card's header and figure cells show of one article row, worked out without widgets:
// every text, which figures are red, the badge fills and the codes of the compact rank strip.
struct TArtikelCardFigures
{
    QString bestand, verfbestand, reserviert, bestellt;
    bool bestandNegative = false, verfNegative = false;
    // The header badges "V", "R", "B": their text and fill ("" for none).
    QString badgeV, badgeR, badgeB, fillV, fillR, fillB;

    QString rohertrag, db; // gross profit (money) and margin ("23,46%")
    bool rohertragNegative = false, dbNegative = false;
    QString brutto, normalbrutto, ersparnis;
    bool showStatt = false; // the normal price differs: "Statt" and "Ersparnis" show
    QString lba, vm90, praemie;

    QString infoLine, nameLine, farbe, groupLine, sortiment;
    int gruppennr = -1;
    QString gruppenbez, artbez, fabrikat;

    int qrohertrag = 0, qdb = 0, qpreis = 0;
    QString stripDb, stripPraemie, runOut; // "2346", "1250", "+12"
    std::optional<int> altersklasse;       // null: no age class
    QString akFill;                        // "#AARRGGBB" of the age class
    QString stockPicture;                  // "" for an unknown central-warehouse indicator

    double bruttoValue = 0, rohertragValue = 0, dbValue = 0, verfValue = 0;
};

namespace ArtikelCardFigures {
// The figures of the table's current record; money texts take the session's currency symbol.
TArtikelCardFigures FromRow(const MemTable &row, int artnr, const QString &currencySymbol);
// The fill of a rank quintile; above 5 takes the colour of 5, below 0 none.
QString QuintileFill(int quintile);
// A figure times 100, rounded half to even, as text without unit ("2346").
QString Hundredths(double value);
// The run-out mark: "-", "+" or "++" followed by the days.
QString RunOutMark(int anzahl, const QString &tagebisauslauf);
} // namespace ArtikelCardFigures
