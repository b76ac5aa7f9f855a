#pragma once

#include "shared/BaseDSShared.h"
#include "shared/ChartDSShared.h"

#include <array>

// An analysis result as a tree (result, data sets, tables and charts, rows, cells), the filter of
// the card-index queries, and the enumerations whose ordinals the analytics methods take.

// The group level sent as `level`: all groups, then business area to goods group (0 to 4).
VENUM(TGruppenLevelAllesGruppe, glagAlles, glagGBereich, glagObergruppe, glagUntergruppe,
      glagGruppe)
// The same levels without "all groups" (0 to 3).
VENUM(TGruppenLevelGbereichGruppe, glggGBereich, glggObergruppe, glggUntergruppe, glggGruppe)
// The level of the price bands.
VENUM(TPreisgruppenLevel, plGBereich, plObergruppe, plUntergruppe, plGruppe)
// The period of rank and statistics requests.
VENUM(TArtikelrankingTage, art7, art30, art60, art90, art360)
// Gross, net turnover, quantity, stock age.
VENUM(TArtikelstatistikenOrderBy, aobBrutto, aobNUmsatz, aobMenge, aobLBAlter)
VENUM(TPeriodenUmsatzanteilTyp, putJahr, putQuartal, putMonat)

// The day counts of the ranking periods, by TArtikelrankingTage.
inline constexpr std::array<qint32, 5> ArtikelrankingTage{7, 30, 60, 90, 360};
// The branch-statistics instance ids of the ranking periods, by TArtikelrankingTage.
inline constexpr std::array<qint32, 5> ArtikelrankingFiliale{12, 13, 14, 5, 15};
// Short names: "GB", "OG", "UG", "G" by level; "7" ... "360" by period.
QString GetGrpName(TPreisgruppenLevel level);
QString GetArtName(TArtikelrankingTage tage);

VENUM(TFieldFormat, ffWithoutFormat, ffPercent, ff2Decimal, ffWithoutDecimal)

// One cell of a table row; copied, not shared.
struct TAuswField
{
    VRECORD()
    // Leaves format at ffWithoutFormat; another format is set on the record afterwards.
    static TAuswField Create(qint32 Color, qint32 fontcolor, qint32 length, const QString &Caption,
                             const QString &Hint, bool IsNumber, bool visible);

    qint32 Color = 0; // the cell background
    qint32 fontcolor = 0;
    qint32 length = 0; // the number of columns the cell spans
    QString Caption;
    QString Hint;
    bool IsNumber = false;
    bool visible = false;
    TFieldFormat format = TFieldFormat::ffWithoutFormat;
};

class TAuswRow : public TContractObject
{
    VCONTRACT(TAuswRow)
public:
    void AddField(const TAuswField &field) { TAppender<TAuswField>::Append(Fields, field); }
    void AddProperty(const QString &name, const QString &value);

    std::vector<TAuswField> Fields;
    std::vector<std::unique_ptr<TKeyValue>> Properties;
};

class TAuswTable : public TContractObject
{
    VCONTRACT(TAuswTable)
public:
    // A new empty row, appended; the table owns it.
    TAuswRow *AddRow();

    std::vector<std::unique_ptr<TAuswRow>> Rows;
};

class TAuswDataSet : public TContractObject
{
    VCONTRACT(TAuswDataSet)
public:
    ~TAuswDataSet() override;

    TAuswTable *addtable();
    // Appends the chart, which the data set then owns, and returns it.
    TChartData *AddChart(std::unique_ptr<TChartData> cd);

    QString Name;
    std::vector<std::unique_ptr<TAuswTable>> Tables;
    std::vector<std::unique_ptr<TChartData>> Charts;
};

// The result of one analysis; freeing it frees the whole tree.
class TAuswResult : public TContractObject
{
    VCONTRACT(TAuswResult)
public:
    TAuswDataSet *CreateDataSet();
    // Appends the data set, which the result then owns, and returns it.
    TAuswDataSet *Append(std::unique_ptr<TAuswDataSet> ds);

    std::vector<std::unique_ptr<TAuswDataSet>> DataSets;
};

// The filter of one document type of a card index.
class TKarteiTypenFilter : public TContractObject
{
    VCONTRACT(TKarteiTypenFilter)
public:
    static std::unique_ptr<TKarteiTypenFilter> CreateFrom(qint32 atyp,
                                                          const std::vector<qint32> &aerledigt);

    qint32 typ = 0;
    // The done-state codes accepted for that type.
    std::unique_ptr<TIntegerArray> erledigt;
};

// The filter of a card-index query. Screens keep one for their lifetime and refill it before
// each query.
class TKarteiFilterList : public TContractObject
{
    VCONTRACT(TKarteiFilterList)
public:
    TKarteiFilterList();
    // Takes the filter objects of atypenfilter themselves, not copies: the new list owns them
    // and atypenfilter is left empty, so that the caller frees only the empty array.
    static std::unique_ptr<TKarteiFilterList>
    CreateFrom(TRObjArray<TKarteiTypenFilter> &atypenfilter, const std::vector<qint32> &avk,
               const std::vector<qint32> &aliefer, const std::vector<QString> &afilter);

    std::unique_ptr<TRObjArray<TKarteiTypenFilter>> typenfilterlist;
    // Whether the done-state codes of the type filters apply at all.
    bool isErledigtNeeded = false;
    std::unique_ptr<TIntegerArray> verkaufkanal;
    std::unique_ptr<TIntegerArray> lieferart;
    std::unique_ptr<TStringArray> filter;
};
