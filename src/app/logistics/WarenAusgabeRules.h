#pragma once

// The rules of goods issue that need no widgets: the line table's columns, the starting issue
// quantity, the quantity change, the serial test of the lines, and the EAN check's counting.

#include <QString>

#include <vector>

class MemTable;

// The kind of an issue booking, sent as its ordinal.
enum class TWareAusgabeArt : int {
    waaAutomatischAbgang = 0,
    waaLieferschein = 1,
    waaAutomatischRueckholung = 2,
    waaRetourenanlieferung = 3
};

// The serials the user chose for one line: the line's record number in the line table, how many
// were ticked, and the ticked serials joined with ",".
struct TSerNr
{
    int index = 0;
    int menge = 0;
    QString sernr;
};

namespace WarenAusgabeRules {

// The delivery kind of a pick-up line.
constexpr int kAbholung = 1;

// Makes the line table's 24 columns, in the order in which the table is sent with the issue.
void DefineLineTable(MemTable &lines);
// Copies every record of the server's lines into the line table by field name; a column the
// answer lacks stays empty.
void CopyLines(const MemTable &answer, MemTable &lines);

// A pick-up line starts with its open quantity rounded to a whole number (halves to even);
// every other line with 0.
double StartLiefermenge(int lieferart, double ofabgangmenge);

// What a typed quantity does to a pick-up line.
enum class TMengeDecision { Ignore, TooHigh, Take };
// Without a picking number a whole number up to the open quantity is taken and one above it is
// refused; with a picking number only a number above the picked quantity is taken, anything
// else is ignored. Text that is no whole number is ignored.
TMengeDecision DecideMenge(const QString &text, bool withPicking, double open, double picked,
                           int &value);

// Whether every line is released for issue.
bool AllReleased(MemTable &lines);
// Writes the chosen serials into their lines, in order, so a later entry for a line wins.
void CopySerNrs(MemTable &lines, const std::vector<TSerNr> &serNrs);
// The record number of the first line under serial duty whose issue quantity (rounded) differs
// from its number of serials; 0 when every line matches.
int FirstSerialMismatch(MemTable &lines);

// The EAN check's table: "artnr", "artbez", "menge" (scanned), "sollmenge", "status" (0 nothing
// scanned, 1 some, 2 complete).
void DefineCheckTable(MemTable &check);
// One row per pick-up line that takes part in the check ("menspeichern").
void FillCheckTable(MemTable &check, MemTable &lines);
// Counts one scan of the article on its first row; false when the article is not checked.
bool CountScan(MemTable &check, int artnr);
// Every row complete; an empty table counts as complete.
bool AllChecked(MemTable &check);

} // namespace WarenAusgabeRules
