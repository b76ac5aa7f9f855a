#pragma once

#include "gui/components/Grids.h"

#include <QStringList>

#include <vector>

class MemTable;

// The fixed columns of the branch analysis's turnover grids and the field groups its switches,
// formats and colour boxes act on. A column's ID is the field it shows, its Name the caption.
namespace FilialAnalyseColumns {

const std::vector<TZoqColumn> &TagesUmsatz();
const std::vector<TZoqColumn> &TUSum();
const std::vector<TZoqColumn> &Ranking();

// A gross/net switch: the columns of the "Netto" side and of the "Brutto" side.
struct TSwitch
{
    QStringList netto, brutto;
};
const TSwitch &TagesSwitch();
const TSwitch &TUSumSwitch();
const TSwitch &RankSwitch();
const TSwitch &KundenSwitch();

// The ranking's previous-year columns ("VJ anzeigen").
const QStringList &RankingVJ();

// The confidential columns of each grid (gross profit and margin).
const QStringList &SecretTages();
const QStringList &SecretTUSum();
const QStringList &SecretRanking();

// Display formats: ",0.0%" and ",0" fields of each result.
const QStringList &TagesPercent();
const QStringList &TagesRounded();
const QStringList &TUSumPercent();
const QStringList &TUSumRounded();
const QStringList &RankingPercent();
const QStringList &RankingRounded();

// The painters each colour box switches, per colouring (daily, ranking, customers).
struct TColourFields
{
    QStringList tages, rank, kunden;
};
const TColourFields &Datenstrich();
const TColourFields &FarbskalaRang();
const TColourFields &FarbskalaVeraenderung();

// The columns the customer-frequency grid never shows.
const QStringList &KundenHidden();

// The columns of the list that the table has, in the list's order: a grid never shows a column
// its table lacks.
std::vector<TZoqColumn> Present(const std::vector<TZoqColumn> &columns, const MemTable &vt);

} // namespace FilialAnalyseColumns
