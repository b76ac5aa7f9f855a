#pragma once

#include "shared/CommonDSShared.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class MemField;
class MemTable;
class QPainter;
class TZoqGridBase;
struct TCellLayout;

// One column's decoration. The bounds come from the column's values of the records whose master
// field is true; painting reads them and never changes them. Values are read by physical row,
// so painting never moves the data set's cursor that the screen works with.
class TPainter
{
public:
    virtual ~TPainter() = default;

    bool fIsEnabled = true;
    QString MasterField;
    QString Fieldname;
    // The painter's own copy of the server's rule.
    std::unique_ptr<TColumnColorType> ColorType;
    std::vector<double> FValues;

    // Whether the record at a physical row is counted and painted.
    bool PassesMaster(const MemTable &aSource, int row) const;
    // Collects the non-null values of the records passing the master test, in record order.
    virtual void Recalculate(const MemTable &aSource);
    // The cell's background, if the painter colours it.
    virtual std::optional<QColor> CellFill(double value) const;
    // Drawn over the cell's background and under its text.
    virtual void PaintCol(QPainter *painter, const QRectF &rect, double value) const;
};

// A background graded between two colours, or three with a middle point.
class TFarbScalaPainter : public TPainter
{
public:
    double FMin = 0;
    double FMax = 0;
    double FMitte = 0;

    void Recalculate(const MemTable &aSource) override;
    std::optional<QColor> CellFill(double value) const override;

private:
    const TColumnColorType_FarbScala &Scale() const;
    double PointValue(const TFarbScala &point, bool allowMin, bool allowMax, bool allowOhne) const;
};

// A bar whose length follows the value, 2 pixels inside the cell.
class TDatenstrichPainter : public TPainter
{
public:
    double FMin = 0;
    double FMax = 0;

    void Recalculate(const MemTable &aSource) override;
    void PaintCol(QPainter *painter, const QRectF &rect, double value) const override;
    // The bar's share of the cell's inner width in percent: 5 at the minimum so the smallest
    // figure still shows, never beyond 0 ... 100 so a bar stays inside its own cell, and none
    // for another value of a column without a range (there is nothing to measure it against).
    std::optional<double> Percent(double value) const;

private:
    const TColumnColorType_Datenstrich &Bar() const;
    double PointValue(const TDatenstrich &point, bool allowMin, bool allowMax) const;
};

namespace TPainterFactory {
// A painter for a column rule; "Unknown Grid Color Def" for a rule of another kind.
std::unique_ptr<TPainter> CreateFrom(const TColumnColorDef &acoldef);
} // namespace TPainterFactory

// Decorates a data grid's cells with the colour scales and data bars the server defines per
// column. It installs the grid's layout and before-draw handlers; the grid and its data set are
// not owned.
class TGridColorizer
{
public:
    using TOnInitialized = std::function<void(TGridColorizer &)>;

    TGridColorizer() = default;
    ~TGridColorizer();
    TGridColorizer(const TGridColorizer &) = delete;
    TGridColorizer &operator=(const TGridColorizer &) = delete;

    // Builds the painters of a result from scratch (a later rule for a field replaces an earlier
    // one), binds grid and data set, computes the bounds, repaints and tells OnInitialized, whose
    // owner switches its groups of painters off again.
    void Init(TZoqGridBase *aGrid, const TColumnColorDefList &adefs, MemTable *aSource);
    void Recalculate();
    // Does not repaint: the caller invalidates the grid after switching.
    void TogglePaintersVisibility(bool avisible, const QStringList &fieldsnames);

    // The grid's handlers: the fill of a colour scale and the bar of a data bar of a cell
    // (displayed column and row; row 0 is the header row of a grid that shows one).
    void CellLayout(int col, int row, TCellLayout &layout) const;
    void BeforeCellDraw(QPainter *painter, const QRectF &rect, int col, int row) const;

    TPainter *Painter(const QString &fieldName) const;

    // The colour rate percent of the way from color1 to color2, opaque.
    static QColor GradientColor(TAlphaColor color1, TAlphaColor color2, double rate);
    // The quantile of an ascending list: the element at (count - 1) * fractile, or the plain
    // mean of its two neighbours when that falls between them; 0 for an empty list.
    static double FractileValue(const std::vector<double> &sorted, double fractile);

    TOnInitialized OnInitialized;

private:
    // The painter and the physical row of a data cell, if the cell is decorated.
    const TPainter *CellPainter(int col, int row, int &physicalRow, double &value) const;

    QPointer<TZoqGridBase> FGrid;
    MemTable *FSource = nullptr;
    std::map<QString, std::unique_ptr<TPainter>> FPainters;
};
