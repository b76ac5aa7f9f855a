/*
 * Builds and describes the evaluation results and the filters for them. A result is a tree that is
 * filled from the top: CreateDataSet on the result, addtable or AddChart on the data set, AddRow
 * on the table, AddProperty on the row. Each parent owns its children through unique_ptr, and the
 * raw pointers returned are only borrowed for filling them in.
 */
#include "shared/AuswertungDSShared.h"

#include "datasnap/ContractRegistry.h"

QString GetGrpName(TPreisgruppenLevel level)
{
    // Indexed by the ordinal of the level, so the order must follow the enumeration; ordinal 2
    // gives "UG".
    static const char *const names[] = {"GB", "OG", "UG", "G"};
    const int i = int(level);
    VASSERT(i >= 0 && i < 4);
    return QString::fromLatin1(names[i]);
}

// Returns the number stored in the ArtikelrankingTage table as text, not the ordinal itself: with
// 30 at index 1, ordinal 1 gives "30".
QString GetArtName(TArtikelrankingTage tage)
{
    const int i = int(tage);
    VASSERT(i >= 0 && i < int(ArtikelrankingTage.size()));
    return QString::number(ArtikelrankingTage[size_t(i)]);
}

VDEFINE_RECORD(TAuswField, RecordBuilder<TAuswField>("AuswertungDSSharedU", "TAuswField")
                                   .Field<&TAuswField::Color>("Color")
                                   .Field<&TAuswField::fontcolor>("fontcolor")
                                   .Field<&TAuswField::length>("length")
                                   .Field<&TAuswField::Caption>("Caption")
                                   .Field<&TAuswField::Hint>("Hint")
                                   .Field<&TAuswField::IsNumber>("IsNumber")
                                   .Field<&TAuswField::visible>("visible")
                                   .Field<&TAuswField::format>("format"))

TAuswField TAuswField::Create(qint32 Color, qint32 fontcolor, qint32 length, const QString &Caption,
                              const QString &Hint, bool IsNumber, bool visible)
{
    // The values are assigned by position, so this order must match the members of TAuswField. The
    // format is fixed here; a caller who needs another one sets it on the returned field.
    return TAuswField{Color, fontcolor, length,  Caption,
                      Hint,  IsNumber,  visible, TFieldFormat::ffWithoutFormat};
}

VDEFINE_CONTRACT(TAuswRow, ClassBuilder<TAuswRow>("AuswertungDSSharedU", "TAuswRow")
                                   .Field<&TAuswRow::Fields>("Fields")
                                   .Field<&TAuswRow::Properties>("Properties"))
VREGISTER_CONTRACT(TAuswRow);

void TAuswRow::AddProperty(const QString &name, const QString &value)
{
    // Existing names are not looked up, so adding the same name twice appends twice.
    TAppender<std::unique_ptr<TKeyValue>>::Append(Properties, TKeyValue::createfrom(name, value));
}

VDEFINE_CONTRACT(TAuswTable, ClassBuilder<TAuswTable>("AuswertungDSSharedU", "TAuswTable")
                                     .Field<&TAuswTable::Rows>("Rows"))
VREGISTER_CONTRACT(TAuswTable);

TAuswRow *TAuswTable::AddRow()
{
    // The row lives on the heap, so the returned pointer stays valid when Rows grows, but only as
    // long as the table keeps that row.
    return TAppender<std::unique_ptr<TAuswRow>>::Append(Rows, std::make_unique<TAuswRow>()).get();
}

VDEFINE_CONTRACT(TAuswDataSet, ClassBuilder<TAuswDataSet>("AuswertungDSSharedU", "TAuswDataSet")
                                       .Field<&TAuswDataSet::Name>("Name")
                                       .Field<&TAuswDataSet::Tables>("Tables")
                                       .Field<&TAuswDataSet::Charts>("Charts"))
VREGISTER_CONTRACT(TAuswDataSet);

// Without the explicit calls, C++ would destroy the members in reverse order of declaration;
// clearing them here fixes the order whatever the declaration says.
TAuswDataSet::~TAuswDataSet()
{
    // Tables first, then charts, as the server's data set frees them.
    Tables.clear();
    Charts.clear();
}

TAuswTable *TAuswDataSet::addtable()
{
    return TAppender<std::unique_ptr<TAuswTable>>::Append(Tables, std::make_unique<TAuswTable>())
            .get();
}

// Takes over the chart; the caller goes on with the returned pointer, as its own is empty after
// the move.
TChartData *TAuswDataSet::AddChart(std::unique_ptr<TChartData> cd)
{
    return TAppender<std::unique_ptr<TChartData>>::Append(Charts, std::move(cd)).get();
}

VDEFINE_CONTRACT(TAuswResult, ClassBuilder<TAuswResult>("AuswertungDSSharedU", "TAuswResult")
                                      .Field<&TAuswResult::DataSets>("DataSets"))
VREGISTER_CONTRACT(TAuswResult);

TAuswDataSet *TAuswResult::CreateDataSet()
{
    return Append(std::make_unique<TAuswDataSet>());
}

// CreateDataSet also goes through here, so new and ready-made data sets enter the result the same
// way.
TAuswDataSet *TAuswResult::Append(std::unique_ptr<TAuswDataSet> ds)
{
    return TAppender<std::unique_ptr<TAuswDataSet>>::Append(DataSets, std::move(ds)).get();
}

VDEFINE_CONTRACT(TKarteiTypenFilter,
                 ClassBuilder<TKarteiTypenFilter>("AuswertungDSSharedU", "TKarteiTypenFilter")
                         .Field<&TKarteiTypenFilter::typ>("typ")
                         .Field<&TKarteiTypenFilter::erledigt>("erledigt"))
VREGISTER_CONTRACT(TKarteiTypenFilter);

std::unique_ptr<TKarteiTypenFilter>
TKarteiTypenFilter::CreateFrom(qint32 atyp, const std::vector<qint32> &aerledigt)
{
    auto f = std::make_unique<TKarteiTypenFilter>();
    f->typ = atyp;
    // The numbers go into a new array object owned by the filter; the caller's vector is not
    // changed.
    f->erledigt = TIntegerArray::CreateFrom(aerledigt);
    return f;
}

VDEFINE_CONTRACT(TKarteiFilterList,
                 ClassBuilder<TKarteiFilterList>("AuswertungDSSharedU", "TKarteiFilterList")
                         .Field<&TKarteiFilterList::typenfilterlist>("typenfilterlist")
                         .Field<&TKarteiFilterList::isErledigtNeeded>("isErledigtNeeded")
                         .Field<&TKarteiFilterList::verkaufkanal>("verkaufkanal")
                         .Field<&TKarteiFilterList::lieferart>("lieferart")
                         .Field<&TKarteiFilterList::filter>("filter"))
VREGISTER_CONTRACT(TKarteiFilterList);

// CreateFrom adds to these four arrays without a null test and relies on their being created here.
TKarteiFilterList::TKarteiFilterList()
    : typenfilterlist(std::make_unique<TRObjArray<TKarteiTypenFilter>>())
    , verkaufkanal(std::make_unique<TIntegerArray>())
    , lieferart(std::make_unique<TIntegerArray>())
    , filter(std::make_unique<TStringArray>())
{}

// Takes the type filters out of atypenfilter but only reads the three vectors: with two filters
// passed in, the new list holds two and the source none. It does not set isErledigtNeeded, so that
// is left to the caller.
std::unique_ptr<TKarteiFilterList>
TKarteiFilterList::CreateFrom(TRObjArray<TKarteiTypenFilter> &atypenfilter,
                              const std::vector<qint32> &avk, const std::vector<qint32> &aliefer,
                              const std::vector<QString> &afilter)
{
    auto list = std::make_unique<TKarteiFilterList>();
    for (auto &f : atypenfilter.Values)
        list->typenfilterlist->Add(std::move(f));
    // The loop has moved the entries' contents away, so the emptied slots are removed to leave a
    // proper empty list behind.
    atypenfilter.Values.clear();
    list->verkaufkanal->AddRange(avk);
    list->lieferart->AddRange(aliefer);
    list->filter->AddRange(afilter);
    return list;
}
