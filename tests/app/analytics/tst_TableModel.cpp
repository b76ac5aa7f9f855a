// The table models of the group analyses without a server: column widths, bitmap blocks and the
// pixels of a painted row.

#include "app/analytics/AuswModelBuilder.h"
#include "app/analytics/TableModel.h"
#include "shared/AuswertungDSShared.h"
#include "support/TestMain.h"

#include <QPainter>
#include <QTest>

namespace {

constexpr QRgb kLine = 0xFFC0C0C0;
constexpr QRgb kRed = 0xFFFF0000;   // server form 0x0000FF
constexpr QRgb kGreen = 0xFF00FF00; // server form 0x00FF00

// A model of one row whose columns have these widths, every cell coloured.
void AddModel(TTableModels &models, const std::vector<int> &widths, int rows = 1)
{
    TTableModel &m = models.AddModel();
    m.InitLastRowFieldsWidths(int(widths.size()));
    for (size_t c = 0; c < widths.size(); ++c)
        m.UpdateMaxField(int(c), widths[c]);
    for (int r = 0; r < rows; ++r) {
        TTableRow &row = m.AddRow();
        for (size_t c = 0; c < widths.size(); ++c) {
            TTableField &f = row.AddField();
            f.fHeight = 25;
            f.SetColor(c % 2 ? 0x00FF00 : 0x0000FF);
        }
    }
    m.ReCalculateSizes();
}

// Text width: ten pixels per character.
double TenPerChar(const QString &text)
{
    return 10.0 * text.size();
}

TAuswField Field(const QString &caption, int span = 0, bool number = false)
{
    TAuswField f = TAuswField::Create(0xFFFFFF, 0, span, caption, QString(), number, true);
    return f;
}

// The leftmost and rightmost column holding a dark text pixel.
std::pair<int, int> TextExtent(const QImage &image)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

} // namespace

class tst_TableModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocksOfAtMost3000Pixels_data();
    void blocksOfAtMost3000Pixels();
    void groupCaptionWidensEveryColumn_data();
    void groupCaptionWidensEveryColumn();
    void columnWidthsFollowTheWidestCaption();
    void spannedCellsCoverTheirColumnsAndAlign();
    void separatorsAndTopAndBottomLines();
    void tooFewTablesGiveAnEmptySetAndTapDataComeFromTheFirstTable();
};

void tst_TableModel::blocksOfAtMost3000Pixels_data()
{
    QTest::addColumn<std::vector<int>>("widths");
    QTest::addColumn<std::vector<int>>("blockWidths");
    QTest::addColumn<std::vector<int>>("starts");
    QTest::newRow("2000, 1500, 800") << std::vector<int>{2000, 1500, 800}
                                     << std::vector<int>{2000, 2300} << std::vector<int>{0, 2000};
    QTest::newRow("one of 3500") << std::vector<int>{3500} << std::vector<int>{3500}
                                 << std::vector<int>{0};
    QTest::newRow("3500 after 2000") << std::vector<int>{2000, 3500} << std::vector<int>{2000, 3500}
                                     << std::vector<int>{0, 2000};
    QTest::newRow("exactly 3000") << std::vector<int>{1000, 2000, 1} << std::vector<int>{3000, 1}
                                  << std::vector<int>{0, 3000};
}

void tst_TableModel::blocksOfAtMost3000Pixels()
{
    QFETCH(std::vector<int>, widths);
    QFETCH(std::vector<int>, blockWidths);
    QFETCH(std::vector<int>, starts);
    TTableModels models;
    int total = 0;
    for (int w : widths) {
        AddModel(models, {w});
        total += w;
    }
    QCOMPARE(models.GetWidth(), total);
    const TSpecBitmapList list = models.FillWithBitmaps(0);
    QCOMPARE(list.CompleteWidth, double(total));
    QCOMPARE(list.CompleteHeight, 25);
    std::vector<int> gotWidths, gotStarts;
    for (const TSpecBitmap &b : list.Items) {
        gotWidths.push_back(b.image.width());
        gotStarts.push_back(b.StartPos);
    }
    QCOMPARE(gotWidths, blockWidths);
    QCOMPARE(gotStarts, starts);
}

void tst_TableModel::groupCaptionWidensEveryColumn_data()
{
    QTest::addColumn<double>("caption");
    QTest::addColumn<std::vector<int>>("columns");
    QTest::addColumn<std::vector<int>>("expected");
    QTest::newRow("270 over 3 x 70")
            << 270.0 << std::vector<int>{70, 70, 70} << std::vector<int>{90, 90, 90};
    QTest::newRow("300 over 3 x 70")
            << 300.0 << std::vector<int>{70, 70, 70} << std::vector<int>{100, 100, 100};
    QTest::newRow("half rounds down to even")
            << 213.0 << std::vector<int>{70, 70} << std::vector<int>{106, 106};
    QTest::newRow("half rounds up to even")
            << 215.0 << std::vector<int>{70, 70} << std::vector<int>{108, 108};
    QTest::newRow("narrower than the columns")
            << 100.0 << std::vector<int>{70, 90} << std::vector<int>{70, 90};
}

void tst_TableModel::groupCaptionWidensEveryColumn()
{
    QFETCH(double, caption);
    QFETCH(std::vector<int>, columns);
    QFETCH(std::vector<int>, expected);
    TTableModel m;
    m.InitLastRowFieldsWidths(int(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c)
        m.UpdateMaxField(int(c), columns[c]);
    m.fTopGroupFieldWidth = caption;
    TTableRow &row = m.AddRow();
    for (size_t c = 0; c < columns.size(); ++c)
        row.AddField();
    m.ReCalculateSizes();
    QCOMPARE(m.fMaxFieldsWidths, expected);
    // The cells of a full row take their column's width.
    for (size_t c = 0; c < columns.size(); ++c)
        QCOMPARE(row.fTableFields[c].fWidth, double(expected[c]));
}

void tst_TableModel::columnWidthsFollowTheWidestCaption()
{
    TAuswTable table;
    // The first column's captions are empty, the second's widest text is 100 pixels wide.
    for (const QString &text : {QStringLiteral("abc"), QStringLiteral("abcdefghij")}) {
        TAuswRow *row = table.AddRow();
        row->AddField(Field(QString()));
        row->AddField(Field(text));
    }
    TTableModel m;
    AuswModelBuilder::CreateModelFromData(m, table, TenPerChar);
    QCOMPARE(m.fMaxFieldsWidths, (std::vector<int>{70, 110}));
}

void tst_TableModel::spannedCellsCoverTheirColumnsAndAlign()
{
    // Last row: two columns of 70 and 90; the row above holds one cell spanning both.
    TAuswTable table;
    TAuswRow *head = table.AddRow();
    head->AddField(Field(QStringLiteral("I"), 2));
    TAuswRow *numbers = table.AddRow();
    numbers->AddField(Field(QStringLiteral("I"), 2, true));
    TAuswRow *last = table.AddRow();
    last->AddField(Field(QString()));
    last->AddField(Field(QStringLiteral("123456789")));
    TTableModels models;
    AuswModelBuilder::CreateModelFromData(models.AddModel(), table, TenPerChar);
    const TTableModel &m = *models.Models().front();
    QCOMPARE(m.fMaxFieldsWidths, (std::vector<int>{70, 100}));
    QCOMPARE(m.fTableRows[0].fTableFields[0].fWidth, 170.0);
    models.GetWidth();

    // A spanning caption is centred, a spanning number right-aligned.
    const auto [cl, cr] = TextExtent(models.FillWithBitmaps(0).Items.front().image);
    QVERIFY2(cl > 60 && cr < 110, qPrintable(QStringLiteral("%1..%2").arg(cl).arg(cr)));
    const auto [nl, nr] = TextExtent(models.FillWithBitmaps(1).Items.front().image);
    QVERIFY2(nl > 140 && nr <= 166, qPrintable(QStringLiteral("%1..%2").arg(nl).arg(nr)));
}

void tst_TableModel::separatorsAndTopAndBottomLines()
{
    // Two tables of two columns each, three rows, in one block.
    TTableModels models;
    AddModel(models, {70, 80}, 3);
    AddModel(models, {90, 60}, 3);
    QCOMPARE(models.GetWidth(), 300);
    const int mid = 12;
    for (int row = 0; row < 3; ++row) {
        const TSpecBitmapList list = models.FillWithBitmaps(row);
        QCOMPARE(list.Items.size(), size_t(1));
        const QImage &img = list.Items.front().image;
        // Between the cells of a table: one pixel of line, then the cell before.
        QCOMPARE(img.pixel(69, mid), kLine);
        QCOMPARE(img.pixel(68, mid), kRed);
        QCOMPARE(img.pixel(70, mid), kGreen);
        // Before the second table: the visible half of a 5-pixel line.
        for (int x = 147; x <= 149; ++x)
            QCOMPARE(img.pixel(x, mid), kLine);
        QCOMPARE(img.pixel(146, mid), kGreen);
        QCOMPARE(img.pixel(150, mid), kRed);
        // Every strip has its top line, only the last its bottom line.
        QCOMPARE(img.pixel(30, 0), kLine);
        QCOMPARE(img.pixel(30, 24), row == 2 ? kLine : kRed);

        // The view paints the same pixels straight onto its canvas.
        QImage direct(300, 25, QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::transparent);
        QPainter painter(&direct);
        models.PaintRow(painter, row);
        painter.end();
        QCOMPARE(direct, img);
    }
}

void tst_TableModel::tooFewTablesGiveAnEmptySetAndTapDataComeFromTheFirstTable()
{
    TAuswDataSet set;
    TAuswTable *first = set.addtable();
    TAuswRow *row = first->AddRow();
    row->AddField(Field(QStringLiteral("Sofas")));
    row->AddProperty(QStringLiteral("typ"), QStringLiteral("2"));
    row->AddProperty(QStringLiteral("id"), QStringLiteral("17"));
    first->AddRow();
    // One table with the header column on: nothing for the main list, but no crash either.
    const auto main = AuswModelBuilder::CreateModels(set, TRenderType::noHeader, TenPerChar);
    QCOMPARE(main->Models().size(), size_t(0));
    QCOMPARE(main->RowCount(), 0);
    QCOMPARE(main->FillWithBitmaps(0).Items.size(), size_t(0));
    const auto header = AuswModelBuilder::CreateModels(set, TRenderType::onlyHeader, TenPerChar);
    QCOMPARE(header->RowCount(), 2);

    const auto data = AuswModelBuilder::ItemData(*first);
    QCOMPARE(data.at(0).Index, 0);
    QCOMPARE(data.at(0).Text, QStringLiteral("Sofas"));
    QCOMPARE(data.at(0).fprops,
             (std::vector<std::pair<QString, QString>>{{"typ", "2"}, {"id", "17"}}));
    QVERIFY(data.at(1).fprops.empty());
    QVERIFY(data.at(1).Text.isEmpty());
}

VELKORA_TEST_MAIN(tst_TableModel)
#include "tst_TableModel.moc"
