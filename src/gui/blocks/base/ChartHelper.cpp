#include "gui/blocks/base/ChartHelper.h"

#include "framework/HelperColor.h"
#include "framework/HelperStrings.h"
#include "shared/ChartDSShared.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

namespace THelperChart {

namespace {

void RemoveAxes(QChart *chart)
{
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// The category of value j: its x label, or for a value beyond the labels a distinct empty-looking
// text (a category axis needs unique names), so the bar is drawn without a label.
QString Category(const TChartData &data, size_t j)
{
    if (j < data.XLabels.size())
        return data.XLabels[j];
    return QString(int(j - data.XLabels.size() + 1), QChar(0x200B));
}

} // namespace

void GeneralSettings(QChart *chart, const TChartData *data)
{
    if (!chart || !data)
        return;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(data->Caption);
    QFont title = chart->titleFont();
    title.setPointSize(12);
    chart->setTitleFont(title);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->removeAllSeries();
    RemoveAxes(chart);
}

void DataBind_Bar(QChart *chart, const TChartData *data)
{
    if (!chart || !data)
        return;
    chart->removeAllSeries();
    if (data->Pie) {
        DataBind_Pie(chart, data);
        return;
    }
    GeneralSettings(chart, data);
    size_t points = data->XLabels.size();
    for (const auto &s : data->SeriesList)
        points = std::max(points, s->Values.size());
    auto *series = new QBarSeries; // owned by the chart once added
    for (const auto &s : data->SeriesList) {
        auto *set = new QBarSet(s->Caption); // owned by the series
        set->setColor(QColor::fromRgba(THelperColor::ConvertColor(s->Color)));
        for (double v : s->Values)
            set->append(v);
        series->append(set);
    }
    chart->addSeries(series);
    auto *axisX = new QBarCategoryAxis;
    for (size_t j = 0; j < points; ++j)
        axisX->append(Category(*data, j));
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
}

void DataBind_Pie(QChart *chart, const TChartData *data)
{
    if (!chart || !data)
        return;
    GeneralSettings(chart, data);
    const int count = int(data->SeriesList.size());
    for (int i = 0; i < count; ++i) {
        const TSeries &s = *data->SeriesList[size_t(i)];
        auto *pie = new QPieSeries; // owned by the chart once added
        pie->setName(s.Caption);
        for (size_t j = 0; j < s.Values.size(); ++j) {
            const QString label = j < data->XLabels.size()
                                          ? THelperStrings::StrMaxLen(data->XLabels[j], 10)
                                          : QString();
            pie->append(label, s.Values[j]);
        }
        // Pies side by side, each in its share of the width.
        pie->setHorizontalPosition((i + 0.5) / count);
        pie->setPieSize(std::min(0.8, 0.9 / count));
        chart->addSeries(pie);
    }
}

} // namespace THelperChart
