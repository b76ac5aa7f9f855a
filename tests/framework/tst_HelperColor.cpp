/*
 * Checks conversions between integers with red in the low byte and 0xAARRGGBB colours, the fixed
 * alpha that Brighten sets, and a colour scale from red over yellow to green. The conversions are
 * compared as fixed pairs, while the scale has one expected list per count.
 */
#include "framework/HelperColor.h"
#include "support/TestMain.h"

#include <QTest>

class tst_HelperColor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions()
    {
        QCOMPARE(THelperColor::ConvertColor(0x00332211), 0xFF112233u);
        QCOMPARE(THelperColor::Int2AlphaColor(0x00332211), 0xFF112233u);
        QCOMPARE(THelperColor::AlphaColor2IntBGR(0xFF112233u), 0x00332211);
        // Alpha is lost on the way back: 0x80 and 0xFF both end as a zero top byte.
        QCOMPARE(THelperColor::AlphaColor2IntBGR(0x80112233u), 0x00332211);
        QCOMPARE(THelperColor::AlphaColor2IntRGB(0xFF112233u), 0x00112233);
        QCOMPARE(THelperColor::Brighten(0xFF336699u), 0xE2336699u);
        QCOMPARE(THelperColor::Brighten(0x00336699u), 0xE2336699u);
        // A stored colour survives the round trip.
        QCOMPARE(THelperColor::AlphaColor2IntBGR(THelperColor::ConvertColor(0x00ABCDEF)),
                 0x00ABCDEF);
    }

    void colourScale_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<quint32>>("colors");
        QTest::newRow("one is yellow") << 1 << QList<quint32>{0xFFFFFF00u};
        QTest::newRow("two: yellow, green") << 2 << QList<quint32>{0xFFFFFF00u, 0xFF008000u};
        QTest::newRow("three") << 3 << QList<quint32>{0xFFFF0000u, 0xFFFFFF00u, 0xFF008000u};
        QTest::newRow("four") << 4
                              << QList<quint32>{0xFFFF0000u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF008000u};
        // The added steps lie halfway between full values: 0x7F is 255 / 2 rounded down, and 0x80
        // is the rest of 255.
        QTest::newRow("five") << 5
                              << QList<quint32>{0xFFFF0000u, 0xFFFF7F00u, 0xFFFFFF00u, 0xFF80FF00u,
                                                0xFF008000u};
    }

    void colourScale()
    {
        QFETCH(int, count);
        QFETCH(QList<quint32>, colors);
        // The eight old entries must all vanish, so the function has to replace the list, not
        // append to it or overwrite only its first entries.
        QList<quint32> result{1, 2, 3, 4, 5, 6, 7, 8};
        THelperColor::CalcConstColors(result, count);
        QCOMPARE(result, colors);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_HelperColor)
#include "tst_HelperColor.moc"
