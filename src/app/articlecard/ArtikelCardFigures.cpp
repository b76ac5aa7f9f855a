/*
 * Turns the current record of an article table into the texts, colours and flags the card shows,
 * without touching a widget. FromRow reads each field through small helpers that turn a missing or
 * null field into 0 or empty text, then formats it and derives signs, badges and fallbacks from
 * it. Where "no value" must differ from 0, it checks the field itself instead. Nothing is kept
 * between calls, so the result depends on the row, the arguments and the locale.
 */
#include "app/articlecard/ArtikelCardFigures.h"

#include "framework/HelperColor.h"
#include "framework/HelperNumber.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "platform/MemTable.h"

#include <QLocale>

#include <cmath>

namespace {

// Badge fills of the header.
const QString kFillWarn = QStringLiteral("#FFED8E70");
const QString kFillGood = QStringLiteral("#FF6DC66D");

double Float(const MemTable &row, const char *name)
{
    const MemField *field = row.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? field->AsFloat() : 0.0;
}

QString Text(const MemTable &row, const char *name)
{
    const MemField *field = row.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? field->AsString() : QString();
}

int Int(const MemTable &row, const char *name)
{
    // lround takes halves away from zero, so 2.5 becomes 3, unlike the rounding to even in
    // Hundredths.
    const MemField *field = row.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? int(std::lround(field->AsFloat())) : 0;
}

// A quantity as the user reads it: no trailing zeros, the locale's decimal separator.
QString Quantity(double value)
{
    return QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString HexArgb(quint32 color)
{
    // Pads to eight digits so that a low alpha keeps its place: 0x00FF8000 becomes "#00FF8000".
    return QLatin1Char('#') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

namespace ArtikelCardFigures {

QString QuintileFill(int quintile)
{
    // The index stays between 0 and 5: -1 takes entry 0 and 7 takes entry 5, so COLOR_CODE must
    // have at least six entries.
    if (quintile < 0)
        return QString::fromLatin1(TArtikelSettingsDM::COLOR_CODE[0]);
    return QString::fromLatin1(TArtikelSettingsDM::COLOR_CODE[std::min(quintile, 5)]);
}

// 23.456 gives 2345.6 and so "2346", while 0.125 gives exactly 12.5 and so "12".
QString Hundredths(double value)
{
    // nearbyint rounds halves to the even neighbour, as every figure of the program does.
    return QString::number(qint64(std::nearbyint(value * 100.0)));
}

// With "12" as days, 1 gives "+12" and 3 gives "++12"; 0 or less gives "-" and drops the days.
QString RunOutMark(int anzahl, const QString &tagebisauslauf)
{
    if (anzahl == 1)
        return QStringLiteral("+") + tagebisauslauf;
    if (anzahl >= 2)
        return QStringLiteral("++") + tagebisauslauf;
    return QStringLiteral("-");
}

TArtikelCardFigures FromRow(const MemTable &row, int artnr, const QString &currencySymbol)
{
    const auto money = [&](double value) {
        return THelperStrings::CurrencyStr(value, currencySymbol);
    };
    TArtikelCardFigures f;
    const double bestand = Float(row, "bestand");
    const double verf = Float(row, "verfbestand");
    const double reserviert = Float(row, "reserviert");
    const double bestellt = Float(row, "bestellt");
    f.bestand = Quantity(bestand);
    f.bestandNegative = bestand < 0;
    f.verfbestand = Quantity(verf);
    f.verfNegative = verf < 0;
    f.reserviert = Quantity(reserviert);
    f.bestellt = Quantity(bestellt);
    f.badgeV = QStringLiteral("V") + f.verfbestand;
    // Zero already counts as a warning here, although verfNegative is set only below zero. The R
    // and B badges have no fill at zero.
    f.fillV = verf <= 0 ? kFillWarn : kFillGood;
    f.badgeR = QStringLiteral("R") + f.reserviert;
    f.fillR = reserviert > 0 ? kFillWarn : QString();
    f.badgeB = QStringLiteral("B") + f.bestellt;
    f.fillB = bestellt > 0 ? kFillGood : QString();
    f.verfValue = verf;

    // The sign is tested on the rounded value, so the red mark agrees with the amount shown.
    f.rohertragValue = THelperNumber::RoundTo2Dec(Float(row, "rohertraginklverbesserung"));
    f.rohertrag = money(f.rohertragValue);
    f.rohertragNegative = f.rohertragValue < 0;
    const double db = Float(row, "dbinklverbesserung");
    f.dbValue = db;
    f.db = THelperStrings::FormatFloat(db) + QLatin1Char('%');
    f.dbNegative = db < 0;
    f.stripDb = Hundredths(db);

    f.bruttoValue = Float(row, "brutto");
    const double normal = Float(row, "normalbrutto");
    f.brutto = money(f.bruttoValue);
    f.normalbrutto = money(normal);
    f.ersparnis = money(Float(row, "ersparnis"));
    f.showStatt = normal != f.bruttoValue;

    f.lba = QString::number(qint64(std::nearbyint(Float(row, "lbalter"))));
    f.vm90 = Quantity(Float(row, "vm90"));
    const double praemie = Float(row, "praemie");
    f.praemie = money(THelperNumber::RoundTo2Dec(praemie));
    // Made from the unrounded premium, since Hundredths rounds by itself: 12.5 gives "1250".
    f.stripPraemie = Hundredths(praemie);

    f.farbe = Text(row, "farbe");
    f.artbez = Text(row, "artbez");
    f.fabrikat = Text(row, "fabrikat");
    f.nameLine = f.fabrikat + QLatin1Char(' ') + f.artbez;
    // Read directly because Int would turn a missing group into 0; this way it stays at -1.
    if (const MemField *g = row.FindField(QStringLiteral("gruppennr")); g && !g->IsNull())
        f.gruppennr = g->AsInteger();
    f.gruppenbez = Text(row, "gruppenbez");
    f.groupLine = f.gruppenbez;
    f.sortiment = Text(row, "sortiment");
    // An empty info line is replaced by number and assortment, for example "4711 Basis".
    f.infoLine = Text(row, "artikel_infozeile_1");
    if (f.infoLine.isEmpty())
        f.infoLine = QString::number(artnr) + QLatin1Char(' ') + f.sortiment;

    f.runOut = RunOutMark(Int(row, "anzahl"), Text(row, "tagebisauslauf"));
    f.qrohertrag = Int(row, "qrohertrag");
    f.qdb = Int(row, "qdb");
    f.qpreis = Int(row, "qpreis");
    // Without an age class the optional stays empty and akFill too; Int would make it class 0.
    if (const MemField *ak = row.FindField(QStringLiteral("Altersklasse")); ak && !ak->IsNull()) {
        f.altersklasse = int(std::lround(ak->AsFloat()));
        f.akFill = HexArgb(THelperColor::Int2AlphaColor(Int(row, "AKFarbe")));
    }

    // The match is case-sensitive, and any other text leaves the picture name empty.
    const QString indicator = Text(row, "stockindicator");
    if (indicator == QLatin1String("Green"))
        f.stockPicture = QStringLiteral("circle_green");
    else if (indicator == QLatin1String("Red"))
        f.stockPicture = QStringLiteral("circle_red");
    else if (indicator == QLatin1String("Yellow"))
        f.stockPicture = QStringLiteral("circle_yellow");
    return f;
}

} // namespace ArtikelCardFigures
