// The grid colouring on a small result in a real grid, without a server: the quantile and
// gradient arithmetic, colour scales and data bars as the grid asks for them cell by cell, the
// master field, nulls, switching painters and the rules the server may send wrongly.
#include "gui/blocks/base/GridColorizer.h"

#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "platform/MemTable.h"
#include "support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

// Colours are alpha, red, green, blue with full alpha. Between black and white all three channels
// are equal, so an expected fill is easy to work out by hand.
constexpr TAlphaColor kBlack = 0xFF000000u;
constexpr TAlphaColor kWhite = 0xFFFFFFFFu;
constexpr TAlphaColor kBarColor = 0xFF0000FFu;

using Tf = TFarbScalaTyp;
using Td = TDatenstrichTyp;

// A scale from black at the minimum to white at the middle and at the maximum. With Tf::Ohne in
// the middle it is a plain black to white scale; with a real middle everything above it is white.
std::unique_ptr<TColumnColorDef> ScaleDef(const QString &field, Tf min, double minWert, Tf mitte,
                                          double mitteWert, Tf max, double maxWert,
                                          const QString &master = {})
{
    auto def = std::make_unique<TColumnColorDef>(std::make_unique<TColumnColorType_FarbScala>(
            TFarbScala::CreateFrom(min, kBlack, minWert),
            TFarbScala::CreateFrom(mitte, kWhite, mitteWert),
            TFarbScala::CreateFrom(max, kWhite, maxWert)));
    def->FieldName = field;
    def->MasterField = master;
    return def;
}

// Takes the minimum before the maximum, whereas the columns of bars_data are the other way round.
std::unique_ptr<TColumnColorDef> BarDef(const QString &field, Td min, double minWert, Td max,
                                        double maxWert)
{
    auto def = std::make_unique<TColumnColorDef>(std::make_unique<TColumnColorType_Datenstrich>(
            TDatenstrich::CreateFrom(min, minWert), TDatenstrich::CreateFrom(max, maxWert),
            kBarColor));
    def->FieldName = field;
    return def;
}

// One decorated column "wert" beside the master field "isfiliale"; a null value is QVariant().
struct ColourWorld
{
    // The grid and the colorizer point at the table, so it is declared first and destroyed last.
    MemTable table;
    TZOQFGrid grid;
    TGridColorizer colorizer;

    // Each row gives "wert" and then "isfiliale", in the order in which the fields are added.
    explicit ColourWorld(const QList<QVariantList> &rows)
    {
        table.AddField("wert", FieldType::Float);
        table.AddField("isfiliale", FieldType::Boolean);
        table.Open();
        for (const QVariantList &r : rows)
            table.AppendRecord(r);
        table.First();
        grid.SetDataSource(&table);
        // The grid shows the two fields in the opposite order to the table. Column 1, which Fill
        // and BarColumns ask for, is therefore "wert".
        grid.SetColumns({{"isfiliale", "Filiale"}, {"wert", "Wert"}});
    }

    // Moves the definitions into a list for the colorizer, so the caller must build new ones for
    // another Init.
    void Init(std::vector<std::unique_ptr<TColumnColorDef>> defs)
    {
        TColumnColorDefList list;
        for (auto &d : defs)
            list.Add(std::move(d));
        colorizer.Init(&grid, list, &table);
    }

    // The fill the grid takes for record n (1-based) of the "wert" column; invalid when plain.
    QColor Fill(int record)
    {
        // Starts empty for each call, so a valid fill can only come from the colorizer.
        TCellLayout layout;
        colorizer.CellLayout(1, record, layout);
        return layout.fill;
    }

    // The x positions (from the cell's left) that the bar of record n covers in a cell of that
    // width, drawn at x offset 10 to show the cell's own left edge is the origin.
    std::vector<int> BarColumns(int record, int width = 104)
    {
        // Ten pixels stay free on the left and thirty on the right, so a bar that leaves its cell
        // shows up as a position below 0 or beyond the width.
        QImage image(width + 40, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            colorizer.BeforeCellDraw(&painter, QRectF(10, 0, width, 20), 1, record);
        }
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, 10) == QColor::fromRgba(kBarColor).rgb())
                xs.push_back(x - 10);
        return xs;
    }
};

// Both ends are included: Span(2, 5) is 2, 3, 4, 5.
std::vector<int> Span(int from, int to)
{
    std::vector<int> xs;
    for (int x = from; x <= to; ++x)
        xs.push_back(x);
    return xs;
}

} // namespace

class tst_GridColorizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fractile_data();
    void fractile();
    void fractileOutsideRangeFails();
    void gradient_data();
    void gradient();
    void scales_data();
    void scales();
    void bars_data();
    void bars();
    void masterFieldAndNulls();
    void paintingLeavesTheCursor();
    void laterRuleWinsAndInitSwitchesOn();
    void wrongRulesFail();
};

// The position is the fractile times the count less one. With four values 0.5 gives 1.5, between
// 20 and 30, and so 25.
void tst_GridColorizer::fractile_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<double>("fractile");
    QTest::addColumn<double>("expected");
    const std::vector<double> four{10, 20, 30, 40};
    QTest::newRow("middle between two") << four << 0.5 << 25.0;
    // Position 0.75 lies between 10 and 20: their plain mean, not 17.5.
    QTest::newRow("no interpolation") << four << 0.25 << 15.0;
    QTest::newRow("lowest") << four << 0.0 << 10.0;
    QTest::newRow("highest") << four << 1.0 << 40.0;
    // Here 0.5 * 2 = 1 meets the second value exactly, so no mean is formed.
    QTest::newRow("on an element") << std::vector<double>{1, 2, 3} << 0.5 << 2.0;
    // No values give 0 and not a failure, so a column without numbers can be asked too.
    QTest::newRow("empty") << std::vector<double>{} << 0.5 << 0.0;
}

void tst_GridColorizer::fractile()
{
    QFETCH(std::vector<double>, values);
    QFETCH(double, fractile);
    QFETCH(double, expected);
    QCOMPARE(TGridColorizer::FractileValue(values, fractile), expected);
}

void tst_GridColorizer::fractileOutsideRangeFails()
{
    // NaN is in the list because it is neither below 0 nor above 1: a check written with those two
    // comparisons alone would let it pass.
    for (double f : {-0.1, 1.5, std::nan("")}) {
        try {
            TGridColorizer::FractileValue({1, 2}, f);
            QFAIL("no assertion");
        } catch (const EAssertionFailed &e) {
            // Only the beginning is compared, so the assertion may append more to its text.
            QVERIFY(e.Message().startsWith(QStringLiteral("fractile < 0 or fractile > 1")));
        }
    }
}

// The rate is a percentage of the way from the first colour to the second. Each channel is worked
// out and rounded by itself, and the result is always expected opaque.
void tst_GridColorizer::gradient_data()
{
    QTest::addColumn<uint>("color1");
    QTest::addColumn<uint>("color2");
    QTest::addColumn<double>("rate");
    QTest::addColumn<uint>("expected");
    // 2.55 per percent: 63.75 rounds to 64.
    QTest::newRow("a quarter") << uint(kBlack) << uint(kWhite) << 25.0 << 0xFF404040u;
    // Steps of 0.5 per percent: 0.5 goes to the even 0, 1.5 to the even 2.
    QTest::newRow("half down to even") << uint(kBlack) << 0xFF323232u << 1.0 << 0xFF000000u;
    QTest::newRow("half up to even") << uint(kBlack) << 0xFF323232u << 3.0 << 0xFF020202u;
    // Rates beyond the ends are held at the nearer colour, so no channel can leave its range.
    QTest::newRow("above 100") << uint(kBlack) << uint(kWhite) << 250.0 << 0xFFFFFFFFu;
    QTest::newRow("below 0") << uint(kBlack) << uint(kWhite) << -3.0 << 0xFF000000u;
    // A rate that is no number counts as 0 and gives the first colour.
    QTest::newRow("not a number") << uint(kBlack) << uint(kWhite) << std::nan("") << 0xFF000000u;
    // The channels run from 200, 100, 0 down to 0, so halfway is 100, 50, 0. The alpha values 0
    // and 16 of the inputs have no effect on the result.
    QTest::newRow("downwards, transparent inputs")
            << 0x00C86400u << 0x10000000u << 50.0 << 0xFF643200u;
}

void tst_GridColorizer::gradient()
{
    QFETCH(uint, color1);
    QFETCH(uint, color2);
    QFETCH(double, rate);
    QFETCH(uint, expected);
    QCOMPARE(TGridColorizer::GradientColor(color1, color2, rate).rgba(), QRgb(expected));
}

void tst_GridColorizer::scales_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("mitte");
    QTest::addColumn<double>("mitteWert");
    QTest::addColumn<int>("record");
    // Zero can stand for no fill because a painted cell always has full alpha here.
    QTest::addColumn<uint>("expected"); // 0: no fill
    const QList<double> even{0, 50, 100};
    // 2.55 is a little less as a double: 50 % gives 127.
    QTest::newRow("two colours, halfway") << even << int(Tf::Ohne) << 0.0 << 2 << 0xFF7F7F7Fu;
    QTest::newRow("two colours, minimum") << even << int(Tf::Ohne) << 0.0 << 1 << 0xFF000000u;
    // The middle at 50 % of 0 ... 100: 10 is a fifth of the way to it (2.55 * 20 = 51).
    QTest::newRow("three colours, lower half")
            << QList<double>{0, 10, 100} << int(Tf::Prozent) << 50.0 << 2 << 0xFF333333u;
    // 100 is the maximum and lies at the far end of the upper half, so it is white.
    QTest::newRow("three colours, upper half")
            << QList<double>{0, 10, 100} << int(Tf::Prozent) << 50.0 << 3 << 0xFFFFFFFFu;
    // The middle of 0, 10, 20, 100 is the mean of 10 and 20, so 15. The value 10 is two thirds of
    // the way to it, and 2.55 * 66.67 = 170, which is 0xAA.
    QTest::newRow("three colours by quantile")
            << QList<double>{0, 10, 20, 100} << int(Tf::Quantil) << 0.5 << 2 << 0xFFAAAAAAu;
    // Minimum and maximum are the same, so there is no range to place a value in and the cell
    // stays plain.
    QTest::newRow("all equal") << QList<double>{7, 7, 7} << int(Tf::Ohne) << 0.0 << 2 << 0u;
}

void tst_GridColorizer::scales()
{
    QFETCH(QList<double>, values);
    QFETCH(int, mitte);
    QFETCH(double, mitteWert);
    QFETCH(int, record);
    QFETCH(uint, expected);
    QList<QVariantList> rows;
    for (double v : values)
        rows.append({v, true});
    ColourWorld world(rows);
    std::vector<std::unique_ptr<TColumnColorDef>> defs;
    // The ends are taken from the data, so their own values of 0 play no part; only the middle
    // varies between the rows.
    defs.push_back(ScaleDef("wert", Tf::Minimum, 0, Tf(mitte), mitteWert, Tf::Maximum, 0));
    world.Init(std::move(defs));
    const QColor fill = world.Fill(record);
    if (expected == 0)
        QVERIFY(!fill.isValid());
    else
        QCOMPARE(fill.rgba(), QRgb(expected));
    // The header row is never decorated.
    TCellLayout header;
    // Record 0 is the header, since the records count from one.
    world.colorizer.CellLayout(1, 0, header);
    QVERIFY(!header.fill.isValid());
}

void tst_GridColorizer::bars_data()
{
    QTest::addColumn<int>("maxTyp");
    QTest::addColumn<double>("maxWert");
    QTest::addColumn<int>("minTyp");
    QTest::addColumn<double>("minWert");
    QTest::addColumn<int>("record");
    QTest::addColumn<std::vector<int>>("expected");
    // Values 0, 50, 100, 20 in a cell 104 pixels wide: 100 pixels inside the insets.
    QTest::newRow("halfway") << int(Td::dsMaximum) << 0.0 << int(Td::dsMinimum) << 0.0 << 2
                             << Span(2, 50);
    // The value 0 would have a bar of no length. It is raised to 5 % so that the smallest value
    // remains visible.
    QTest::newRow("the minimum shows 5 %")
            << int(Td::dsMaximum) << 0.0 << int(Td::dsMinimum) << 0.0 << 1 << Span(2, 5);
    // 100 against a fixed maximum of 50 would be 200 %, held at 100 %.
    QTest::newRow("over the maximum stays in its cell")
            << int(Td::dsWert) << 50.0 << int(Td::dsMinimum) << 0.0 << 3 << Span(2, 100);
    // Record 4 is 20 and lies under the fixed minimum of 30, so not even the 5 % bar is drawn.
    QTest::newRow("below the minimum draws nothing")
            << int(Td::dsMaximum) << 0.0 << int(Td::dsWert) << 30.0 << 4 << std::vector<int>{};
    // Minimum and maximum are both 20, which would mean a division by zero. The value 50 gets no
    // bar.
    QTest::newRow("no range: another value draws nothing")
            << int(Td::dsWert) << 20.0 << int(Td::dsWert) << 20.0 << 2 << std::vector<int>{};
    QTest::newRow("no range: the minimum shows 5 %")
            << int(Td::dsWert) << 20.0 << int(Td::dsWert) << 20.0 << 4 << Span(2, 5);
}

void tst_GridColorizer::bars()
{
    QFETCH(int, maxTyp);
    QFETCH(double, maxWert);
    QFETCH(int, minTyp);
    QFETCH(double, minWert);
    QFETCH(int, record);
    QFETCH(std::vector<int>, expected);
    ColourWorld world({{0.0, true}, {50.0, true}, {100.0, true}, {20.0, true}});
    std::vector<std::unique_ptr<TColumnColorDef>> defs;
    // The arguments are put back into minimum, maximum order here.
    defs.push_back(BarDef("wert", Td(minTyp), minWert, Td(maxTyp), maxWert));
    world.Init(std::move(defs));
    QCOMPARE(world.BarColumns(record), expected);
}

void tst_GridColorizer::masterFieldAndNulls()
{
    // 1000 belongs to a row that is no branch: it neither stretches the scale nor is painted.
    ColourWorld world({{0.0, true}, {100.0, true}, {1000.0, false}, {QVariant(), true}});
    std::vector<std::unique_ptr<TColumnColorDef>> defs;
    defs.push_back(ScaleDef("wert", Tf::Minimum, 0, Tf::Ohne, 0, Tf::Maximum, 0, "isfiliale"));
    world.Init(std::move(defs));
    // 100 is pure white only if it is the maximum. Had the 1000 of the third row counted, it would
    // be a tenth of the way and almost black.
    QCOMPARE(world.Fill(2).rgba(), QRgb(0xFFFFFFFFu));
    QVERIFY(!world.Fill(3).isValid());
    // This row is a branch, but its value is null: a null must not be read as 0 and painted black.
    QVERIFY(!world.Fill(4).isValid());

    ColourWorld nulls({{QVariant(), true}, {QVariant(), true}});
    // The vector was moved from, so it is brought back to a known empty state before it is used
    // again.
    defs.clear();
    defs.push_back(BarDef("wert", Td::dsMinimum, 0, Td::dsMaximum, 0));
    nulls.Init(std::move(defs));
    // A column of nulls yields neither minimum nor maximum. Init must accept it, and the cells
    // stay plain.
    QVERIFY(nulls.BarColumns(1).empty());
    QVERIFY(!nulls.Fill(1).isValid());
}

void tst_GridColorizer::paintingLeavesTheCursor()
{
    ColourWorld world({{0.0, true}, {50.0, true}, {100.0, true}});
    std::vector<std::unique_ptr<TColumnColorDef>> defs;
    defs.push_back(BarDef("wert", Td::dsMinimum, 0, Td::dsMaximum, 0));
    // Set before Init, so the check covers both the pass over all rows that finds the range and
    // the reading of single cells.
    world.table.SetRecNo(2);
    world.Init(std::move(defs));
    // Records 3 and 1 are read, both different from the current one, so a cursor that is moved and
    // not put back would be noticed.
    world.BarColumns(3);
    world.Fill(1);
    QCOMPARE(world.table.RecNo(), 2);
}

void tst_GridColorizer::laterRuleWinsAndInitSwitchesOn()
{
    ColourWorld world({{0.0, true}, {50.0, true}, {100.0, true}});
    // A function and not a fixed list, because each Init uses up its definitions. The scale comes
    // first and the bar second, both for the same column.
    const auto rules = [] {
        std::vector<std::unique_ptr<TColumnColorDef>> defs;
        defs.push_back(ScaleDef("wert", Tf::Minimum, 0, Tf::Ohne, 0, Tf::Maximum, 0));
        defs.push_back(BarDef("wert", Td::dsMinimum, 0, Td::dsMaximum, 0));
        return defs;
    };
    int initialised = 0;
    world.colorizer.OnInitialized = [&initialised](TGridColorizer &) {
        ++initialised;
    };
    world.Init(rules());
    QVERIFY(dynamic_cast<TDatenstrichPainter *>(world.colorizer.Painter("wert")));
    // The scale is replaced altogether: the cell gets a bar and no fill as well.
    QVERIFY(!world.Fill(2).isValid());
    QCOMPARE(world.BarColumns(2), Span(2, 50));

    // Off, with a name the result does not have beside it.
    world.colorizer.TogglePaintersVisibility(false, {"wert", "WERT"});
    QVERIFY(world.BarColumns(2).empty());
    // A new Init does not remember that the painter was switched off.
    world.Init(rules());
    QCOMPARE(world.BarColumns(2), Span(2, 50));
    // Once for each Init; switching the painters off in between does not count.
    QCOMPARE(initialised, 2);
}

void tst_GridColorizer::wrongRulesFail()
{
    ColourWorld world({{0.0, true}, {50.0, true}});
    // True only if Init fails with exactly this text. A rule that is accepted gives false, and the
    // same world is used again for the next rule.
    const auto failsWith = [&world](std::unique_ptr<TColumnColorDef> def, const QString &text) {
        std::vector<std::unique_ptr<TColumnColorDef>> defs;
        defs.push_back(std::move(def));
        try {
            world.Init(std::move(defs));
            return false;
        } catch (const Exception &e) {
            return e.Message() == text;
        }
    };
    // A definition without any painter type has a message of its own, different from that of the
    // wrong types below.
    QVERIFY(failsWith(std::make_unique<TColumnColorDef>(), "Unknown Grid Color Def"));
    // Each end takes only its fitting type: the maximum can't serve as the lower end.
    QVERIFY(failsWith(ScaleDef("wert", Tf::Maximum, 0, Tf::Ohne, 0, Tf::Maximum, 0),
                      "Not defined Painter type!"));
    // Tf::Ohne is allowed in the middle, where it means two colours, but not at an end.
    QVERIFY(failsWith(ScaleDef("wert", Tf::Minimum, 0, Tf::Ohne, 0, Tf::Ohne, 0),
                      "Not defined Painter type!"));
    // Data bars follow the same rule for their lower end.
    QVERIFY(failsWith(BarDef("wert", Td::dsMaximum, 0, Td::dsMaximum, 0),
                      "Not defined Painter type!"));
}

VELKORA_TEST_MAIN(tst_GridColorizer)
#include "tst_GridColorizer.moc"
