/*
 * Holds the arithmetic and table work of goods issue, with no state of its own: all data lives in
 * the tables the caller passes in. The line table is defined first, then filled from the server's
 * answer, and the chosen serials are written into it before they are compared with the issue
 * quantities. The EAN check works on a second table derived from the pick-up lines, which scans
 * then count up until its rows are complete. Record numbers start at 1, and several functions move
 * the current record of the table they read.
 */
#include "app/logistics/WarenAusgabeRules.h"

#include "platform/MemTable.h"

#include <QStringList>

#include <cmath>

namespace WarenAusgabeRules {

namespace {

// Halves to even, whatever rounding the platform's functions default to.
int RoundHalfEven(double value)
{
    // The floor keeps the fraction between 0 and 1 for negative values too. An exact half goes to
    // the even neighbour: 2.5 has floor 2, which is even, and gives 2; 3.5 has floor 3 and gives
    // 4.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return int(floor) + 1;
    if (diff < 0.5)
        return int(floor);
    return std::fmod(floor, 2.0) == 0 ? int(floor) : int(floor) + 1;
}

} // namespace

void DefineLineTable(MemTable &lines)
{
    // Closing and clearing first lets the same table be defined again without doubling its
    // columns.
    lines.Close();
    lines.ClearFields();
    lines.AddField(QStringLiteral("artnr"), FieldType::Integer);
    lines.AddField(QStringLiteral("artbez"), FieldType::String, 80);
    lines.AddField(QStringLiteral("rechnr"), FieldType::Integer);
    lines.AddField(QStringLiteral("nr"), FieldType::Integer);
    lines.AddField(QStringLiteral("ofabgangmenge"), FieldType::Float);
    lines.AddField(QStringLiteral("komm_menge"), FieldType::Float);
    lines.AddField(QStringLiteral("lieferart"), FieldType::Integer);
    lines.AddField(QStringLiteral("redatzeit"), FieldType::DateTime);
    lines.AddField(QStringLiteral("personalname"), FieldType::String, 20);
    lines.AddField(QStringLiteral("erledigt"), FieldType::Integer);
    // No fixed length: a line of many serials keeps them all (fourteen IMEIs joined are longer
    // than 200 characters); the server refuses what it cannot book.
    lines.AddField(QStringLiteral("sernr"), FieldType::String);
    lines.AddField(QStringLiteral("sernrmenge"), FieldType::Integer);
    lines.AddField(QStringLiteral("menge"), FieldType::Integer);
    lines.AddField(QStringLiteral("ean"), FieldType::String, 20);
    lines.AddField(QStringLiteral("bestand"), FieldType::Integer);
    lines.AddField(QStringLiteral("komplettname"), FieldType::String, 80);
    lines.AddField(QStringLiteral("sernrrequired"), FieldType::Integer);
    lines.AddField(QStringLiteral("ausgabefreigabe"), FieldType::Integer);
    lines.AddField(QStringLiteral("fakturiert"), FieldType::Integer);
    lines.AddField(QStringLiteral("liefermenge"), FieldType::Float);
    lines.AddField(QStringLiteral("art"), FieldType::String, 20);
    lines.AddField(QStringLiteral("filiale"), FieldType::Integer);
    lines.AddField(QStringLiteral("lager"), FieldType::Integer);
    lines.AddField(QStringLiteral("menspeichern"), FieldType::Boolean);
    lines.Open();
}

void CopyLines(const MemTable &answer, MemTable &lines)
{
    // Names the target columns that the answer does not have, so that the copy can leave them out
    // instead of looking for them in the source.
    QStringList missing;
    for (const QString &name : lines.FieldNames())
        if (!answer.FindField(name))
            missing << name;
    // The upper bound is the largest int, so the range covers every record. Records are appended;
    // rows already in the line table stay.
    lines.AppendRecords(answer, 1, 2147483647, missing);
}

double StartLiefermenge(int lieferart, double ofabgangmenge)
{
    // An open quantity of 2.5 starts at 2 and one of 3.5 at 4.
    return lieferart == kAbholung ? RoundHalfEven(ofabgangmenge) : 0;
}

TMengeDecision DecideMenge(const QString &text, bool withPicking, double open, double picked,
                           int &value)
{
    bool ok = false;
    // The value is written even when the text is ignored, and is 0 if the conversion fails, so
    // callers must go by the decision first.
    value = text.trimmed().toInt(&ok);
    if (!ok)
        return TMengeDecision::Ignore;
    // With a picked quantity of 3, typing 3 is ignored and 4 is taken; the open quantity plays no
    // part here.
    if (withPicking)
        return value > picked ? TMengeDecision::Take : TMengeDecision::Ignore;
    // The open quantity is compared unrounded: with 2.5 open, 2 is taken and 3 is too high.
    return value > open ? TMengeDecision::TooHigh : TMengeDecision::Take;
}

bool AllReleased(MemTable &lines)
{
    // Reading a line means making it current, so the position is remembered and put back for
    // whatever else follows the current line. The loop ends at the first unreleased line; a table
    // without lines gives true.
    const int keep = lines.RecNo();
    bool all = true;
    for (int rec = 1; rec <= lines.RecordCount() && all; ++rec) {
        lines.SetRecNo(rec);
        all = lines.FieldByName(QStringLiteral("ausgabefreigabe")).AsInteger() != 0;
    }
    if (keep > 0)
        lines.SetRecNo(keep);
    return all;
}

void CopySerNrs(MemTable &lines, const std::vector<TSerNr> &serNrs)
{
    const int keep = lines.RecNo();
    for (const TSerNr &s : serNrs) {
        // Entries whose index does not point to an existing line are skipped, since the choice
        // refers to lines by position only.
        if (s.index < 1 || s.index > lines.RecordCount())
            continue;
        lines.SetRecNo(s.index);
        lines.Edit();
        lines.FieldByName(QStringLiteral("sernr")).SetAsString(s.sernr);
        lines.FieldByName(QStringLiteral("sernrmenge")).SetAsInteger(s.menge);
        lines.Post();
    }
    if (keep > 0)
        lines.SetRecNo(keep);
}

// Unlike the two functions before it, this one does not restore the position: after a mismatch the
// reported line is the current one.
int FirstSerialMismatch(MemTable &lines)
{
    for (int rec = 1; rec <= lines.RecordCount(); ++rec) {
        lines.SetRecNo(rec);
        if (lines.FieldByName(QStringLiteral("sernrrequired")).AsInteger() == 0)
            continue;
        // Rounded because serials are counted whole: an issue quantity of 2.5 matches 2 serials. A
        // line with quantity 0 matches when it has none.
        const int wanted
                = RoundHalfEven(lines.FieldByName(QStringLiteral("liefermenge")).AsFloat());
        if (wanted != lines.FieldByName(QStringLiteral("sernrmenge")).AsInteger())
            return rec;
    }
    return 0;
}

void DefineCheckTable(MemTable &check)
{
    check.Close();
    check.ClearFields();
    check.AddField(QStringLiteral("artnr"), FieldType::Integer);
    check.AddField(QStringLiteral("artbez"), FieldType::String, 80);
    check.AddField(QStringLiteral("menge"), FieldType::Integer);
    check.AddField(QStringLiteral("sollmenge"), FieldType::Integer);
    check.AddField(QStringLiteral("status"), FieldType::Integer);
    check.Open();
}

// Rebuilds the check from scratch, so earlier scans are dropped. The line table's position is not
// restored, so a caller that needs its current line must set it again.
void FillCheckTable(MemTable &check, MemTable &lines)
{
    check.EmptyTable();
    for (int rec = 1; rec <= lines.RecordCount(); ++rec) {
        lines.SetRecNo(rec);
        if (lines.FieldByName(QStringLiteral("lieferart")).AsInteger() != kAbholung
            || !lines.FieldByName(QStringLiteral("menspeichern")).AsBoolean())
            continue;
        // The values follow the column order of DefineCheckTable; the scanned quantity and the
        // status both begin at 0.
        check.AppendRecord(
                {lines.FieldByName(QStringLiteral("artnr")).AsInteger(),
                 lines.FieldByName(QStringLiteral("artbez")).AsString(), 0,
                 RoundHalfEven(lines.FieldByName(QStringLiteral("liefermenge")).AsFloat()), 0});
    }
    check.First();
}

bool CountScan(MemTable &check, int artnr)
{
    for (int rec = 1; rec <= check.RecordCount(); ++rec) {
        check.SetRecNo(rec);
        if (check.FieldByName(QStringLiteral("artnr")).AsInteger() != artnr)
            continue;
        const int menge = check.FieldByName(QStringLiteral("menge")).AsInteger() + 1;
        const int soll = check.FieldByName(QStringLiteral("sollmenge")).AsInteger();
        check.Edit();
        check.FieldByName(QStringLiteral("menge")).SetAsInteger(menge);
        // With a target of 2, the first scan sets status 1 and the second 2; a third raises the
        // count to 3 and the status stays 2.
        check.FieldByName(QStringLiteral("status")).SetAsInteger(menge < soll ? 1 : 2);
        check.Post();
        return true;
    }
    return false;
}

// Relies on the status that CountScan keeps rather than comparing quantities again, and leaves the
// first incomplete row current.
bool AllChecked(MemTable &check)
{
    for (int rec = 1; rec <= check.RecordCount(); ++rec) {
        check.SetRecNo(rec);
        if (check.FieldByName(QStringLiteral("status")).AsInteger() != 2)
            return false;
    }
    return true;
}

} // namespace WarenAusgabeRules
