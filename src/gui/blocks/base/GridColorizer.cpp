/*
 * Turns the column rules into painters, one per field name, and lets the grid's two drawing
 * handlers ask them how a cell looks. Recalculate collects each painter's values, sorts them and
 * derives the bounds; drawing then measures a single cell's value against these stored bounds.
 * Both handlers go through CellPainter, which maps the displayed cell to a painter and a physical
 * row. Bounds don't follow the data by themselves: after a change in the data set, Recalculate has
 * to run again. The data set is held by a plain pointer and must stay alive while the grid can
 * draw.
 */
#include "gui/blocks/base/GridColorizer.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "gui/components/Grids.h"
#include "platform/MemTable.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString kNotDefinedPainterType = QStringLiteral("Not defined Painter type!");

bool HasValue(const MemField &field, int row)
{
    return !field.Column().IsNull(row);
}

// Float columns are read directly, other types by way of a variant. The row must not be null; both
// callers ask HasValue first.
double ValueAt(const MemField &field, int row)
{
    return field.DataType() == FieldType::Float ? field.Column().FloatAt(row)
                                                : field.VariantAt(row).toDouble();
}

// Halves go to the even neighbour, as the scales were designed with.
double RoundHalfEven(double value)
{
    // nearbyint follows the current floating-point rounding mode, which by default sends ties to
    // the even number: 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TPainter

bool TPainter::PassesMaster(const MemTable &aSource, int row) const
{
    // Without a master field every record passes. Recalculate and CellPainter share this test, so
    // the records that shape the bounds are the ones that get decorated.
    return MasterField.isEmpty() || aSource.FieldByName(MasterField).VariantAt(row).toBool();
}

void TPainter::Recalculate(const MemTable &aSource)
{
    // Cleared before the early return, so an emptied data set doesn't keep the old values.
    FValues.clear();
    if (aSource.RecordCount() == 0)
        return;
    const MemField &field = aSource.FieldByName(Fieldname);
    for (int pos = 0; pos < aSource.RecordCount(); ++pos) {
        // pos counts records in the data set's order, while fields are read by physical row, so
        // the position has to be translated first.
        const int row = aSource.RowAt(pos);
        if (PassesMaster(aSource, row) && HasValue(field, row))
            FValues.push_back(ValueAt(field, row));
    }
}

// The base decorates nothing. A colour scale overrides this method and a data bar overrides
// PaintCol, so both handlers can ask whichever painter they find.
std::optional<QColor> TPainter::CellFill(double) const
{
    return std::nullopt;
}

void TPainter::PaintCol(QPainter *, const QRectF &, double) const {}

// ---------------------------------------------------------------------------------------------
// TFarbScalaPainter

const TColumnColorType_FarbScala &TFarbScalaPainter::Scale() const
{
    // The unchecked cast relies on TPainterFactory::CreateFrom, which pairs this painter only with
    // a rule of this type.
    return static_cast<const TColumnColorType_FarbScala &>(*ColorType);
}

// Turns one point of the scale into a value of the column. FValues must be sorted and not empty,
// since its ends serve as minimum and maximum. The flags tell which kinds fit the point being
// asked for; a kind that isn't allowed leaves the switch and ends in the exception.
double TFarbScalaPainter::PointValue(const TFarbScala &point, bool allowMin, bool allowMax,
                                     bool allowOhne) const
{
    const double first = FValues.front();
    const double last = FValues.back();
    switch (point.Typ) {
    case TFarbScalaTyp::Minimum:
        if (allowMin)
            return first;
        break;
    case TFarbScalaTyp::Maximum:
        if (allowMax)
            return last;
        break;
    case TFarbScalaTyp::Wert:
        return point.Wert;
    case TFarbScalaTyp::Prozent:
        // Wert is a percentage of the range here: with values from 20 to 120, a Wert of 25 gives
        // 20 + 100 / 100 * 25 = 45. The quantile below takes its Wert as a fraction from 0 to 1
        // instead.
        return first + (last - first) / 100 * point.Wert;
    case TFarbScalaTyp::Quantil:
        return TGridColorizer::FractileValue(FValues, point.Wert);
    case TFarbScalaTyp::Ohne:
        if (allowOhne)
            return 0;
        break;
    }
    throw Exception(kNotDefinedPainterType);
}

void TFarbScalaPainter::Recalculate(const MemTable &aSource)
{
    TPainter::Recalculate(aSource);
    if (FValues.empty())
        return;
    // PointValue reads the minimum and maximum from the ends of the list, and FractileValue
    // expects ascending order, so sorting must come before the bounds.
    std::sort(FValues.begin(), FValues.end());
    const TColumnColorType_FarbScala &scale = Scale();
    FMin = PointValue(*scale.Minimum, true, false, false);
    FMax = PointValue(*scale.Maximum, false, true, false);
    // A scale without a middle skips this call, because PointValue would throw for Ohne. FMitte
    // then keeps its old value, and CellFill checks the same kind before using it.
    if (scale.Mitte->Typ != TFarbScalaTyp::Ohne)
        FMitte = PointValue(*scale.Mitte, false, false, false);
}

std::optional<QColor> TFarbScalaPainter::CellFill(double v) const
{
    const TColumnColorType_FarbScala &scale = Scale();
    // A half of the scale without a range has nothing to grade: an all-equal column stays plain.
    if (scale.Mitte->Typ == TFarbScalaTyp::Ohne) {
        if (FMax - FMin == 0)
            return std::nullopt;
        // Bounds set by a fixed value, percentage or quantile can lie inside the column's range,
        // so the rate may fall below 0 or above 100; GradientColor limits it to the end colours.
        return TGridColorizer::GradientColor(scale.Minimum->Color, scale.Maximum->Color,
                                             (v - FMin) / (FMax - FMin) * 100);
    }
    // The middle value itself belongs to the lower half. With bounds 0, 50 and 200, a value of 25
    // lies 50 percent of the way from the minimum to the middle colour, and 125 lies 50 percent of
    // the way from the middle to the maximum colour.
    if (v <= FMitte) {
        if (FMitte - FMin == 0)
            return std::nullopt;
        return TGridColorizer::GradientColor(scale.Minimum->Color, scale.Mitte->Color,
                                             (v - FMin) / (FMitte - FMin) * 100);
    }
    if (FMax - FMitte == 0)
        return std::nullopt;
    return TGridColorizer::GradientColor(scale.Mitte->Color, scale.Maximum->Color,
                                         (v - FMitte) / (FMax - FMitte) * 100);
}

// ---------------------------------------------------------------------------------------------
// TDatenstrichPainter

const TColumnColorType_Datenstrich &TDatenstrichPainter::Bar() const
{
    return static_cast<const TColumnColorType_Datenstrich &>(*ColorType);
}

// Works like the colour scale's PointValue, with the same need for a sorted, non-empty FValues,
// but for the two ends of a bar.
double TDatenstrichPainter::PointValue(const TDatenstrich &point, bool allowMin,
                                       bool allowMax) const
{
    const double first = FValues.front();
    const double last = FValues.back();
    switch (point.Typ) {
    case TDatenstrichTyp::dsMinimum:
        if (allowMin)
            return first;
        break;
    case TDatenstrichTyp::dsMaximum:
        if (allowMax)
            return last;
        break;
    case TDatenstrichTyp::dsWert:
        return point.Wert;
    case TDatenstrichTyp::dsProzent:
        return first + (last - first) / 100 * point.Wert;
    case TDatenstrichTyp::dsQuantil:
        return TGridColorizer::FractileValue(FValues, point.Wert);
    }
    throw Exception(kNotDefinedPainterType);
}

void TDatenstrichPainter::Recalculate(const MemTable &aSource)
{
    TPainter::Recalculate(aSource);
    if (FValues.empty())
        return;
    std::sort(FValues.begin(), FValues.end());
    FMin = PointValue(*Bar().Minimum, true, false);
    FMax = PointValue(*Bar().Maximum, false, true);
}

std::optional<double> TDatenstrichPainter::Percent(double v) const
{
    // Tested before the range, so the cells of an all-equal column whose bounds are its minimum
    // and maximum still get the short bar. With bounds 10 and 210, a value of 10 gives 5 percent
    // and 60 gives 25.
    if (v == FMin)
        return 5.0;
    if (FMax == FMin)
        return std::nullopt;
    return std::clamp((v - FMin) / (FMax - FMin) * 100, 0.0, 100.0);
}

void TDatenstrichPainter::PaintCol(QPainter *painter, const QRectF &rect, double v) const
{
    const std::optional<double> p = Percent(v);
    if (!p)
        return;
    // Four pixels of the width are kept free. A cell 104 wide at 25 percent gives a length of 25,
    // drawn as 24 vertical lines from left + 2 to left + 25; a length below 2 would have no line.
    const int length = int(RoundHalfEven((rect.width() - 4) / 100 * *p));
    if (length < 2)
        return;
    // The grid goes on drawing the cell with this painter, so the pen and render hint are put back
    // afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor::fromRgba(Bar().Farbe), 1));
    const int left = int(rect.left());
    const int top = int(rect.top()) + 2;
    const int bottom = int(rect.bottom()) - 2;
    for (int i = 2; i <= length; ++i)
        painter->drawLine(left + i, top, left + i, bottom);
    painter->restore();
}

// ---------------------------------------------------------------------------------------------
// TPainterFactory

std::unique_ptr<TPainter> TPainterFactory::CreateFrom(const TColumnColorDef &acoldef)
{
    std::unique_ptr<TPainter> painter;
    // The rule's runtime type picks the painter. A missing rule matches neither cast and ends in
    // the same exception, so Copy() below is reached only with a rule present.
    if (dynamic_cast<const TColumnColorType_FarbScala *>(acoldef.Instance.get()))
        painter = std::make_unique<TFarbScalaPainter>();
    else if (dynamic_cast<const TColumnColorType_Datenstrich *>(acoldef.Instance.get()))
        painter = std::make_unique<TDatenstrichPainter>();
    else
        throw Exception(QStringLiteral("Unknown Grid Color Def"));
    painter->ColorType = acoldef.Instance->Copy();
    return painter;
}

// ---------------------------------------------------------------------------------------------
// TGridColorizer

TGridColorizer::~TGridColorizer()
{
    // The grid may outlive this object; its handlers must not call into a freed one.
    if (FGrid) {
        FGrid->OnGetCellLayout = nullptr;
        FGrid->OnCellBeforeDraw = nullptr;
    }
}

void TGridColorizer::Init(TZoqGridBase *aGrid, const TColumnColorDefList &adefs, MemTable *aSource)
{
    // The new painters start enabled, so what TogglePaintersVisibility switched off before is lost
    // here; OnInitialized, called last, is the place to restore it.
    FPainters.clear();
    FGrid = aGrid;
    FSource = aSource;
    for (int i = 0; i < adefs.Count(); ++i) {
        const TColumnColorDef &def = *adefs[i];
        std::unique_ptr<TPainter> painter = TPainterFactory::CreateFrom(def);
        painter->Fieldname = def.FieldName;
        painter->MasterField = def.MasterField;
        FPainters[def.FieldName] = std::move(painter);
    }
    if (FGrid) {
        FGrid->OnGetCellLayout = [this](int col, int row, TCellLayout &layout) {
            CellLayout(col, row, layout);
        };
        FGrid->OnCellBeforeDraw = [this](QPainter *painter, const QRectF &rect, int col, int row) {
            BeforeCellDraw(painter, rect, col, row);
        };
    }
    Recalculate();
    if (OnInitialized)
        OnInitialized(*this);
}

// Disabled painters are recalculated too, so switching one on again needs no new pass over the
// data. Without a data set only the repaint is requested.
void TGridColorizer::Recalculate()
{
    if (FSource) {
        for (auto &[name, painter] : FPainters)
            painter->Recalculate(*FSource);
    }
    if (FGrid)
        FGrid->viewport()->update();
}

void TGridColorizer::TogglePaintersVisibility(bool avisible, const QStringList &fieldsnames)
{
    if (!FGrid)
        return;
    for (const QString &name : fieldsnames) {
        // An unknown name is logged and skipped, and the remaining names are still handled.
        const auto it = FPainters.find(name);
        if (it != FPainters.end())
            it->second->fIsEnabled = avisible;
        else
            ConsoleLog(QStringLiteral("Unknown ")
                       + QString::fromLatin1(FGrid->metaObject()->className())
                       + QStringLiteral(" fieldname ") + name);
    }
}

TPainter *TGridColorizer::Painter(const QString &fieldName) const
{
    const auto it = FPainters.find(fieldName);
    return it == FPainters.end() ? nullptr : it->second.get();
}

const TPainter *TGridColorizer::CellPainter(int col, int row, int &physicalRow, double &value) const
{
    if (!FGrid || !FSource)
        return nullptr;
    // The header row is never decorated; the records follow it.
    const int position = row - (FGrid->ShowColumnHeader() ? 1 : 0);
    // With a header shown, row 0 gives -1 and is rejected here, and row 1 is the first record.
    // Rows past the last record are left plain as well.
    if (position < 0 || position >= FSource->RecordCount())
        return nullptr;
    // col is the displayed column and must be translated before the column is looked up. Its ID
    // then serves as the key into FPainters, so a column is decorated only when its ID equals a
    // rule's field name.
    const int real = FGrid->RealColumn(col);
    if (real < 0)
        return nullptr;
    const TPainter *painter = Painter(FGrid->Column(real).ID);
    if (!painter || !painter->fIsEnabled)
        return nullptr;
    physicalRow = FSource->RowAt(position);
    // The same master and null tests as in TPainter::Recalculate, so a record that was left out of
    // the bounds isn't measured against them.
    if (!painter->PassesMaster(*FSource, physicalRow))
        return nullptr;
    const MemField &field = FSource->FieldByName(painter->Fieldname);
    if (!HasValue(field, physicalRow))
        return nullptr;
    value = ValueAt(field, physicalRow);
    return painter;
}

void TGridColorizer::CellLayout(int col, int row, TCellLayout &layout) const
{
    int physicalRow = -1;
    double value = 0;
    if (const TPainter *painter = CellPainter(col, row, physicalRow, value)) {
        // Without a fill the layout is left untouched, so the cell keeps the background it came
        // with.
        if (const std::optional<QColor> fill = painter->CellFill(value))
            layout.fill = *fill;
    }
}

void TGridColorizer::BeforeCellDraw(QPainter *painter, const QRectF &rect, int col, int row) const
{
    int physicalRow = -1;
    double value = 0;
    if (const TPainter *cellPainter = CellPainter(col, row, physicalRow, value))
        cellPainter->PaintCol(painter, rect, value);
}

QColor TGridColorizer::GradientColor(TAlphaColor color1, TAlphaColor color2, double rate)
{
    if (!(rate >= 0)) // also a rate that is not a number
        rate = 0;
    if (rate > 100)
        rate = 100;
    // Mixes one 8-bit channel, chosen by the shift: from 100 to 200 at a rate of 25 the step is 1
    // and the result 125; from 200 down to 100 the step is -1 and the result 175. The alpha of
    // both input colours is ignored.
    const auto channel = [rate](TAlphaColor c1, TAlphaColor c2, int shift) {
        const int from = int((c1 >> shift) & 0xFF);
        const int to = int((c2 >> shift) & 0xFF);
        const double step = double(to - from) / 100;
        return TAlphaColor(from + int(RoundHalfEven(step * rate))) & 0xFF;
    };
    const TAlphaColor rgba = 0xFF000000u | channel(color1, color2, 16) << 16
                             | channel(color1, color2, 8) << 8 | channel(color1, color2, 0);
    return QColor::fromRgba(rgba);
}

double TGridColorizer::FractileValue(const std::vector<double> &sorted, double fractile)
{
    VASSERT_MSG(fractile >= 0 && fractile <= 1, QStringLiteral("fractile < 0 or fractile > 1"));
    if (sorted.empty())
        return 0;
    // For 10, 20, 30, 40 a fractile of 0.5 gives position 1.5 and the mean of 20 and 30, which is
    // 25. A fractile of 0.1 gives position 0.3 and the plain mean 15, not a weighted 13.
    const double position = double(sorted.size() - 1) * fractile;
    const double whole = std::floor(position);
    const auto index = size_t(whole);
    // A whole position returns here, which also covers a fractile of 1 at the last element. A
    // position in between lies below the last index, so index + 1 stays inside the list.
    if (position == whole)
        return sorted[index];
    return (sorted[index] + sorted[index + 1]) / 2;
}
