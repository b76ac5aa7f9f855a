#pragma once

#include "shared/BaseDSShared.h"

// One chart as data: a title, the kind, category labels and series of values.

class TSeries : public TContractObject
{
    VCONTRACT(TSeries)
public:
    void AddValue(double val) { TAppender<double>::Append(Values, val); }

    QString Caption;
    // The server's colour value; converted before bars are drawn.
    qint32 Color = 0;
    // One value per category label of the chart, in label order.
    std::vector<double> Values;
};

// Extra key-value information of a chart; the client does not read it.
class TProperty : public TContractObject
{
    VCONTRACT(TProperty)
public:
    static std::unique_ptr<TProperty> CreateFrom(const QString &Key, const QString &Value);

    QString Key;
    QString Value;
};

// Every series has at most as many values as the chart has labels; value j goes with label j.
class TChartData : public TContractObject
{
    VCONTRACT(TChartData)
public:
    TChartData() = default;
    ~TChartData() override;

    // Each appends the object, which the chart then owns, and returns it.
    TSeries *AddSerie(std::unique_ptr<TSeries> ser);
    TProperty *AddProperty(std::unique_ptr<TProperty> prop);
    void AddXLabel(const QString &label) { TAppender<QString>::Append(XLabels, label); }

    QString Caption;
    // A pie chart when true, else a bar chart.
    bool Pie = false;
    std::vector<QString> XLabels;
    std::vector<std::unique_ptr<TSeries>> SeriesList;
    std::vector<std::unique_ptr<TProperty>> Properties;
};
