/*
 * Checks the contrast calculation against known colour pairs, then uses it to measure the style
 * table. The table's text pairs are tested in the light and the dark palette, and ReadableTextOn
 * is tested with fills from inside and outside the table. Only colours are computed, so the tests
 * run without a GUI.
 */
#include "gui/framework/Style.h"
#include "support/TestMain.h"

#include <QTest>

// The style table: every text colour reads well on every background it is drawn on, in both
// looks, and a status fill the table does not know gets a readable text.
class tst_Style : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrastRatioFollowsWcag_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21, with white's luminance 1 and
        // black's 0.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("equal") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
        // The lighter colour comes first here, the darker one in the first row; the result must
        // not depend on it.
        QTest::newRow("either order") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
    }
    void contrastRatioFollowsWcag()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected 4.54 is rounded to two places, hence the tolerance.
        QVERIFY(qAbs(Style::ContrastRatio(a, b) - ratio) < 0.01);
    }

    void everyTextPairReadsInBothLooks_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("pair");
        for (const auto &[name, variant] :
             {std::pair{"light", Style::TVariant::Light}, std::pair{"dark", Style::TVariant::Dark}})
            for (size_t i = 0; i < Style::TextPairs().size(); ++i) {
                // One row per look and pair, passed on as numbers: the variant and the index into
                // TextPairs.
                const Style::TTextPair &p = Style::TextPairs()[i];
                QTest::addRow("%s: %s on %s", name, p.textName, p.backgroundName)
                        << int(variant) << int(i);
            }
    }
    void everyTextPairReadsInBothLooks()
    {
        QFETCH(int, variant);
        QFETCH(int, pair);
        const Style::TPalette &palette = Style::BuiltInPalette(Style::TVariant(variant));
        const Style::TTextPair &p = Style::TextPairs()[size_t(pair)];
        // A pair holds pointers to palette members, so the same pair picks its two colours from
        // whichever palette is under test.
        const double ratio = Style::ContrastRatio(palette.*p.text, palette.*p.background);
        // 4.5 is the WCAG AA minimum for text of normal size.
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio, 'f', 2)));
    }

    // The pick-up colours of the top bar (tomato, light grey) and the bars' own colours.
    void aStatusFillGetsAReadableText_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::newRow("tomato") << QColor(0xFF, 0x63, 0x47);
        QTest::newRow("light grey") << QColor(0xE8, 0xE8, 0xE8);
        QTest::newRow("light top bar") << Style::BuiltInPalette(Style::TVariant::Light).topBar;
        QTest::newRow("dark top bar") << Style::BuiltInPalette(Style::TVariant::Dark).topBar;
    }
    void aStatusFillGetsAReadableText()
    {
        QFETCH(QColor, fill);
        QVERIFY(Style::ContrastRatio(Style::ReadableTextOn(fill), fill) >= 4.5);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_Style)
#include "tst_Style.moc"
