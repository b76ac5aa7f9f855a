/*
 * Shows the status history of one repair order as a read-only grid. The constructor gives the
 * in-memory table provisional fields and binds it; Init requests the rows for an order number, and
 * Filled swaps in the answer's structure and rows. The SMS and text columns are painted in two
 * steps: the grid writes their text transparently, then DrawCell puts a dot or the formatted text
 * on top. The paint hooks count row 0 as the header, so data row n is record n.
 */
#include "app/workshop/WerkstattStatusListFr.h"

#include "api/ClientModule2.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/SimpleHtml.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/GridUtils.h"
#include "gui/framework/SourcesDM.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 32;
// These two are positions in Columns(), counted from 0. The paint hooks choose their cells by
// number, so both must change whenever a column is inserted before them.
constexpr int kSmsColumn = 4;
constexpr int kTextColumn = 5;

// Used for the provisional fields and for both bindings, so the IDs must match the field names of
// the server's answer.
std::vector<TZoqColumn> Columns()
{
    return {{QStringLiteral("bez"), QStringLiteral("Status")},
            {QStringLiteral("datum"), QStringLiteral("Datum")},
            {QStringLiteral("info"), QStringLiteral("Info")},
            {QStringLiteral("komplettname"), QStringLiteral("Personal")},
            {QStringLiteral("SMSBenachrichtigt"), QStringLiteral("SMS")},
            {QStringLiteral("text"), QStringLiteral("Text")},
            {QStringLiteral("verweildauer"), QStringLiteral("Verweildauer")},
            {QStringLiteral("maxrestdauer"), QStringLiteral("Max. Restverweildauer")},
            {QStringLiteral("maxverweildauer"), QStringLiteral("Max. Verweildauer")},
            {QStringLiteral("Arbplatzname"), QStringLiteral("Arbeitsplatz")},
            {QStringLiteral("username"), QStringLiteral("Benutzer")},
            {QStringLiteral("status"), QStringLiteral("Statusnr.")}};
}

} // namespace

TWerkstattStatusListFr::TWerkstattStatusListFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("WerkstattStatusListFr"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gridData = new TZOQFGrid(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetShowColumnHeader(true);
    gridData->verticalHeader()->setDefaultSectionSize(kRowHeight);
    gridData->setSelectionMode(QAbstractItemView::SingleSelection);
    gridData->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridData->SetAutoSizeCols(true);
    layout->addWidget(gridData);
    // Until the answer brings its own structure, the table has the columns' fields, so an order
    // without entries shows the headers.
    for (const TZoqColumn &column : Columns())
        VirtualTable1.AddField(column.ID, column.ID == QLatin1String("SMSBenachrichtigt")
                                                  ? FieldType::Boolean
                                                  : FieldType::String);
    VirtualTable1.Open();
    // The SMS cell shows a dot, the text cell its formatting: the grid writes neither itself.
    gridData->OnGetCellLayout = [](int col, int row, TCellLayout &cell) {
        if (row > 0 && (col == kSmsColumn || col == kTextColumn))
            cell.textColor = Qt::transparent;
    };
    gridData->OnCellAfterDraw = [this](QPainter *painter, const QRectF &rect, int col, int row) {
        DrawCell(painter, rect, col, row);
    };
    gridData->SetDataSource(&VirtualTable1);
    gridData->SetColumns(Columns());
}

QString TWerkstattStatusListFr::FrameCaption()
{
    return QStringLiteral("Statusverlauf");
}

void TWerkstattStatusListFr::Init(int ARepNr)
{
    LoadComponent(
            gridData,
            [ARepNr](int, bool &more) {
                // The history comes whole: there is never a second page.
                more = false;
                return ClientModule2->GetWerkstattMethodsDMClient()->StatusList(ARepNr);
            },
            [this](MemTable &data) { Filled(data); }, QStringLiteral("WerkstattStatusList"));
}

void TWerkstattStatusListFr::Filled(MemTable &data)
{
    // An answer without rows returns before the table is touched; on a fresh frame the
    // constructor's fields therefore keep the headers on screen.
    if (data.IsEmpty())
        return;
    data.First();
    // Painting stays off while the source, the fields and the widths change, so no half-built
    // state is drawn. An early return added below would have to switch it on again.
    gridData->setUpdatesEnabled(false);
    // The answer brings its own structure (dates as dates, the SMS flag as a Boolean).
    gridData->SetDataSource(nullptr);
    VirtualTable1.ClearFields();
    ::Fill(gridData, VirtualTable1, data);
    gridData->SetDataSource(&VirtualTable1);
    gridData->SetColumns(Columns());
    gridData->AutoSize();
    // The text column is as wide as its longest shown line, not its markup.
    const QFontMetrics fm(gridData->font());
    // Starting with the caption keeps the column at least as wide as its header. Lines of 80 and
    // 140 pixels give 140, plus 16 for the margins: 156.
    int widest = fm.horizontalAdvance(QStringLiteral("Text"));
    for (int r = 1; r < gridData->RowCount(); ++r)
        for (const QString &line :
             SimpleHtml::PlainText(gridData->CellText(kTextColumn, r)).split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(line));
    gridData->setColumnWidth(kTextColumn, widest + 16);
    gridData->setUpdatesEnabled(true);
}

bool TWerkstattStatusListFr::ShowsSmsDot(int row) const
{
    // Row 0 is the header and row 3 is the third record, read with RowAt(2).
    if (row < 1 || row > VirtualTable1.RecordCount())
        return false;
    const MemField *sms = VirtualTable1.FindField(QStringLiteral("SMSBenachrichtigt"));
    if (!sms)
        return false;
    // Read where the row lies, without moving the table's cursor while the grid paints.
    const QVariant value = sms->VariantAt(VirtualTable1.RowAt(row - 1));
    // A null flag counts as not notified.
    return !value.isNull() && value.toBool();
}

void TWerkstattStatusListFr::DrawCell(QPainter *painter, const QRectF &rect, int col, int row)
{
    if (row < 1)
        return;
    if (col == kSmsColumn) {
        if (!ShowsSmsDot(row))
            return;
        const int side = kRowHeight / 2;
        // A square of half the row height, centred: with the cell's centre at (100, 16) it spans
        // 92 to 108 across and 8 to 24 down.
        const QRectF target(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side,
                            side);
        const QPixmap dot = SourcesDM
                                    ? SourcesDM->GetSourceBitmap(QStringLiteral("dot_green 64x64"))
                                    : QPixmap();
        if (!dot.isNull()) {
            painter->drawPixmap(target, dot, dot.rect());
            return;
        }
        // Reached only without a picture. Save and restore keep pen, brush and antialiasing from
        // leaking into whatever is painted next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x2e, 0xa0, 0x43));
        painter->drawEllipse(target);
        painter->restore();
    } else if (col == kTextColumn) {
        // The cell still holds its markup; only its colour was made transparent.
        const QString html = gridData->CellText(col, row);
        SimpleHtml::Paint(painter, rect.adjusted(4, 0, -4, 0), html, gridData->font(),
                          ComponentsStyle::Palette().text);
    }
}
