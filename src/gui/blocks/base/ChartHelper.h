#pragma once

class QChart;
class TChartData;

// Binds a chart received from the server to a Qt chart: one bar set per series on a category
// axis of the x labels, or one pie per series, side by side. Keeps no state.
namespace THelperChart {

// Removes every series; a pie chart goes to DataBind_Pie. Nothing when either is missing.
void DataBind_Bar(QChart *chart, const TChartData *data);
// One pie per series, labelled with the x labels cut to 10 characters and "...".
void DataBind_Pie(QChart *chart, const TChartData *data);
// Title in 12 point, white background, no animation, no series.
void GeneralSettings(QChart *chart, const TChartData *data);

} // namespace THelperChart
