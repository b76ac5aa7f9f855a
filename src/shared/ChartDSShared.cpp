/*
 * Describes the chart contracts and builds a chart as a small ownership tree. The chart takes over
 * each series and property handed to it and returns a plain pointer, through which the caller can
 * go on filling the object.
 */
#include "shared/ChartDSShared.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_CONTRACT(TSeries, ClassBuilder<TSeries>("ChartDSSharedU", "TSeries")
                                  .Field<&TSeries::Caption>("Caption")
                                  .Field<&TSeries::Color>("Color")
                                  .Field<&TSeries::Values>("Values"))
VREGISTER_CONTRACT(TSeries);

VDEFINE_CONTRACT(TProperty, ClassBuilder<TProperty>("ChartDSSharedU", "TProperty")
                                    .Field<&TProperty::Key>("Key")
                                    .Field<&TProperty::Value>("Value"))
VREGISTER_CONTRACT(TProperty);

std::unique_ptr<TProperty> TProperty::CreateFrom(const QString &Key, const QString &Value)
{
    auto prop = std::make_unique<TProperty>();
    prop->Key = Key;
    prop->Value = Value;
    return prop;
}

VDEFINE_CONTRACT(TChartData, ClassBuilder<TChartData>("ChartDSSharedU", "TChartData")
                                     .Field<&TChartData::Caption>("Caption")
                                     .Field<&TChartData::Pie>("Pie")
                                     .Field<&TChartData::XLabels>("XLabels")
                                     .Field<&TChartData::SeriesList>("SeriesList")
                                     .Field<&TChartData::Properties>("Properties"))
VREGISTER_CONTRACT(TChartData);

// Clearing both lists here fixes the order whatever the order of the member declarations, which
// would otherwise decide it.
TChartData::~TChartData()
{
    // The series go first, then the properties, as the server's chart frees them.
    SeriesList.clear();
    Properties.clear();
}

// The returned pointer stays valid when further series are added, since a growing vector moves the
// unique_ptrs and not the series. It must not be deleted by the caller.
TSeries *TChartData::AddSerie(std::unique_ptr<TSeries> ser)
{
    return TAppender<std::unique_ptr<TSeries>>::Append(SeriesList, std::move(ser)).get();
}

TProperty *TChartData::AddProperty(std::unique_ptr<TProperty> prop)
{
    return TAppender<std::unique_ptr<TProperty>>::Append(Properties, std::move(prop)).get();
}
