/*
 * Holds the decisions and texts of the workshop screens as free functions that work on their
 * arguments alone, without touching a widget. They cover sort order, spoken search text, tile
 * choice, repair types, labels, the back step and tap areas. The only state is the table of repair
 * types, which RepairTypeText searches.
 */
#include "app/workshop/WerkstattRules.h"

#include "framework/DayNumber.h"
#include "framework/HelperDate.h"
#include "framework/HelperStrings.h"

namespace WerkstattRules {

QString NextIndexFieldNames(const QString &current, const QString &field)
{
    // Choosing the same field again flips the direction: "repnr" becomes "repnr desc". The next
    // call compares "repnr desc" with "repnr", finds them different and returns to ascending.
    return current == field ? QString(field + QStringLiteral(" desc")) : field;
}

QString VoiceSearchText(const QString &spoken)
{
    QString text = spoken;
    // The blank after a comma goes first, so "Meier, Berlin" ends as ",Meier,Berlin". Text that
    // parses as a whole number, such as "12345", stays as it is, while empty text becomes a single
    // comma.
    text.replace(QStringLiteral(", "), QStringLiteral(","));
    bool number = false;
    text.toLongLong(&number);
    if (!number && !text.startsWith(QLatin1Char(',')))
        text.prepend(QLatin1Char(','));
    return text;
}

std::vector<TTile> Tiles(bool isKorvanisDB, const std::function<bool(const QString &)> &available)
{
    const std::vector<TTile> all = {
            {QString::fromUtf8(kTileNeu), QStringLiteral("add 64x64"),
             QStringLiteral("TWerkstattAnnahmeFr")},
            {QString::fromUtf8(kTileTermine), QStringLiteral("calendar_1 64x64"),
             QStringLiteral("TTerminListFr")},
            {QString::fromUtf8(kTileMeine), QStringLiteral("worker2 64x64"), QString()},
            {QString::fromUtf8(kTileKorvanis), QStringLiteral("help_earth 64x64"),
             QStringLiteral("TServicePlatormFr")},
            {QString::fromUtf8(kTileScan), QStringLiteral("barcode_find_blue 64x64"),
             QStringLiteral("TBarcodeScanFr")},
    };
    std::vector<TTile> tiles;
    for (const TTile &tile : all) {
        if (tile.text == QLatin1String(kTileKorvanis) && !isKorvanisDB)
            continue;
        // A tile without a screen name skips this test and stays. With an empty available
        // function, each tile that names a screen is dropped, and the function is not called.
        if (!tile.screen.isEmpty() && !(available && available(tile.screen)))
            continue;
        tiles.push_back(tile);
    }
    return tiles;
}

QList<int> RepArtFilter(const QList<int> &ticked, bool allTicked)
{
    // allTicked wins over the list: 1, 2, 3 with allTicked set gives an empty list, without it the
    // three numbers.
    return allTicked ? QList<int>() : ticked;
}

const std::vector<TRepairType> &RepairTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<TRepairType> types = {
            {QLatin1Char('G'), QStringLiteral("Antrag auf Gewährleistung")},
            {QLatin1Char('K'), QStringLiteral("Antrag auf Kulanz")},
            {QLatin1Char('L'), QStringLiteral("Lieferung")},
            {QLatin1Char('R'), QStringLiteral("Rechnung")},
            {QLatin1Char('W'), QStringLiteral("Wartung")},
            {QLatin1Char('N'), QStringLiteral("Antrag auf Reklamation")},
            {QLatin1Char('V'), QStringLiteral("Reparaturkostenermittlung")},
            {QLatin1Char('O'), QStringLiteral("Antrag auf Geräteschutz")},
            {QLatin1Char('E'), QStringLiteral("Antrag auf Hersteller-Garantie")},
            {QLatin1Char('D'), QStringLiteral("DOA")},
            {QLatin1Char('T'), QStringLiteral("Transportversicherung")},
    };
    return types;
}

std::optional<QString> RepairTypeText(const QString &code)
{
    // Only a single character can match, and case counts: "K" finds its text, while "k", "KG" and
    // an empty code give nullopt.
    if (code.size() != 1)
        return std::nullopt;
    for (const TRepairType &type : RepairTypes())
        if (type.code == code.at(0))
            return type.text;
    return std::nullopt;
}

QString RepNrLabel(int repnr, const QString &repnr2)
{
    QString label = QStringLiteral("REP.-NR.: ") + QString::number(repnr);
    if (!repnr2.isEmpty())
        label += QStringLiteral(" (REP.-NR.2: ") + repnr2 + QLatin1Char(')');
    return label;
}

QString BelegInfo(int art, int rechnr, double redatzeit)
{
    return QString::number(art) + QStringLiteral(" - ") + QString::number(rechnr)
           + QStringLiteral(" - ")
           + DayNumber::ToDate(redatzeit).toString(QStringLiteral("dd.MM.yyyy"));
}

TBackStep BackStep(bool onMainTab, bool geraeteSub2Shown)
{
    // The main tab is tested first, so geraeteSub2Shown has no effect there. On another tab the
    // flag alone decides, without a check of which tab is open; the caller must set it to match.
    if (onMainTab)
        return TBackStep::Close;
    return geraeteSub2Shown ? TBackStep::ToGeraeteSub1 : TBackStep::ToMain;
}

QString ZeitenDetail(double beginn, const QString &repnr, const QString &taetigkeit,
                     const QString &modusname)
{
    return QStringLiteral("Start ") + THelperDate::DateAndTime(beginn) + QStringLiteral("\r\n")
           + THelperStrings::Join({repnr, taetigkeit, modusname}, QStringLiteral(", "));
}

bool IsZeitButtonTap(int x, int width)
{
    // The left edge of the area belongs to the button. In a row narrower than kZeitButtonArea the
    // limit is negative, so a tap at any x from 0 up counts.
    return x >= width - kZeitButtonArea;
}

} // namespace WerkstattRules
