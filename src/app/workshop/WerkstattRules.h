#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The decisions of the workshop screens that need no widgets: the search's sort order, voice
// text and tiles, the order card's texts, and the running times' lines.
namespace WerkstattRules {

// Rows per page of the order search.
inline constexpr int kPageLength = 200;

// The table's index after a tap on the caption of field: the field ascending, or descending when
// it was already sorted ascending by it (a third tap sorts ascending again).
QString NextIndexFieldNames(const QString &current, const QString &field);

// The search text from spoken words: ", " becomes ","; a text that is not a whole number gets
// a leading "," unless it has one.
QString VoiceSearchText(const QString &spoken);

// One action tile of the search: its text, picture and the screen class it needs (empty for
// none).
struct TTile
{
    QString text;
    QString image;
    QString screen;
};
inline constexpr const char *kTileNeu = "Neuen Auftrag anlegen";
inline constexpr const char *kTileTermine = "Terminübersicht";
inline constexpr const char *kTileMeine = "Meine Reparaturaufträge";
inline constexpr const char *kTileKorvanis = "KORVANIS Serviceplattform";
inline constexpr const char *kTileScan = "Reparaturauftrag scannen";
// The tiles in their order: the service platform's only with the platform on; a tile whose
// screen is not there is left out.
std::vector<TTile> Tiles(bool isKorvanisDB, const std::function<bool(const QString &)> &available);

// The order types the search sends: none when every type is ticked (no restriction).
QList<int> RepArtFilter(const QList<int> &ticked, bool allTicked);

// The repair types in their order: code letter and text.
struct TRepairType
{
    QChar code;
    QString text;
};
const std::vector<TRepairType> &RepairTypes();
// The text of the repair type with that code letter; none for an unknown code.
std::optional<QString> RepairTypeText(const QString &code);

// The card's header: "REP.-NR.: 4711", with a second number " (REP.-NR.2: A-17)" after it.
QString RepNrLabel(int repnr, const QString &repnr2);

// A document's line in the card's document list: "art - rechnr - dd.MM.yyyy".
QString BelegInfo(int art, int rechnr, double redatzeit);

// Where the card's back button goes.
enum class TBackStep { Close, ToGeraeteSub1, ToMain };
TBackStep BackStep(bool onMainTab, bool geraeteSub2Shown);

// The second line of a running booking: "Start <date and time>" CR LF and the non-empty values
// of order number, activity and mode joined with ", ".
QString ZeitenDetail(double beginn, const QString &repnr, const QString &taetigkeit,
                     const QString &modusname);
// Width of the booking button at the right end of a running booking's line.
inline constexpr int kZeitButtonArea = 110;
// Whether a tap at x on a line of that width lies on the booking button.
bool IsZeitButtonTap(int x, int width);

} // namespace WerkstattRules
