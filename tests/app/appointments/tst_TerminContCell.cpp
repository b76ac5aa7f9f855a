#include "app/appointments/TerminContCellFr.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QTest>

// One capacity cell of an appointment container: its hours text, the colour of its used bar and
// the two bars' heights, from the server's capacity and booking, the other packages of the
// document and the package on display.

namespace {

const QColor kLightGreen = QColor::fromRgba(0xFF90EE90);
const QColor kYellow = QColor::fromRgba(0xFFFFFF00);
const QColor kRed = QColor::fromRgba(0xFFFF0000);
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);

double Days(double hours)
{
    return hours / 24;
}

QColor BackgroundOf(const QWidget *w)
{
    // The bar area paints itself by style sheet; the rendered pixel is what the user sees.
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const_cast<QWidget *>(w)->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return img.pixelColor(1, 1);
}

} // namespace

class tst_TerminContCell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calculation_data();
    void calculation();
    void tapsSelectOnlyInteractiveCells();
};

void tst_TerminContCell::calculation_data()
{
    QTest::addColumn<double>("totalHours");
    QTest::addColumn<double>("bookedHours");
    QTest::addColumn<float>("otherMinutes");
    QTest::addColumn<double>("ownMinutes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");
    // Bar heights as parts of the bar area.
    QTest::addColumn<double>("usedPart");
    QTest::addColumn<double>("ownPart");

    QTest::newRow("room left: 2 + 1.5 of 8, other packages 1 hour")
            << 8.0 << 2.0 << 60.0f << 90.0 << "4,5 von 8" << kLightGreen << kWhite << 3.0 / 8
            << 1.5 / 8;
    QTest::newRow("full: 7 + 1 of 8")
            << 8.0 << 7.0 << 0.0f << 60.0 << "8 von 8" << kRed << kWhite << 7.0 / 8 << 1.0 / 8;
    QTest::newRow("nearly full: 6.5 + 1 of 8")
            << 8.0 << 6.5 << 0.0f << 60.0 << "7,5 von 8" << kYellow << kWhite << 6.5 / 8 << 1.0 / 8;
    // The other packages fill the bar and the text, but 6 + 1 of 8 stays below 90 %.
    QTest::newRow("other packages outside the ratio")
            << 8.0 << 6.0 << 120.0f << 60.0 << "9 von 8" << kLightGreen << kWhite << 1.0 << 0.0;
    QTest::newRow("own bar cut at the top")
            << 8.0 << 6.0 << 0.0f << 180.0 << "9 von 8" << kRed << kWhite << 6.0 / 8 << 2.0 / 8;
    QTest::newRow("nothing booked")
            << 8.0 << 0.0 << 0.0f << 0.0 << "0 von 8" << kLightGreen << kWhite << 0.0 << 0.0;
    QTest::newRow("capacity shown in whole hours") << 7.6 << 0.25 << 0.0f << 0.0 << "0,3 von 8"
                                                   << kLightGreen << kWhite << 0.25 / 7.6 << 0.0;
    // A day without capacity has no ratio to draw bars from: no bars, the red background.
    QTest::newRow("capacity 0, booked")
            << 0.0 << 1.0 << 0.0f << 30.0 << "1,5 von 0" << kRed << kRed << 0.0 << 0.0;
    QTest::newRow("capacity 0, nothing booked")
            << 0.0 << 0.0 << 0.0f << 0.0 << "0 von 0" << kLightGreen << kRed << 0.0 << 0.0;
}

void tst_TerminContCell::calculation()
{
    QFETCH(double, totalHours);
    QFETCH(double, bookedHours);
    QFETCH(float, otherMinutes);
    QFETCH(double, ownMinutes);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QFETCH(double, usedPart);
    QFETCH(double, ownPart);

    TTerminContCellFr cell(TTerTypen::ZeitRaum);
    cell.resize(120, 240);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    int recalculated = 0;
    cell.fOnRecalculated = [&](TTerminContCellFr *) {
        ++recalculated;
    };
    cell.Init(3, Days(totalHours), Days(bookedHours), 46000.5, 46000.75, otherMinutes, true);
    // The own duration comes after the slot was filled, as a tap gives it.
    cell.SetZeitDauer(ownMinutes);
    QCOMPARE(recalculated, 2);

    QCOMPARE(cell.txtAmount->text(), text);
    QCOMPARE(cell.CurrentColor(), color);
    QCOMPARE(BackgroundOf(cell.RMain), background);
    const double area = cell.RMain->height();
    QVERIFY(area > 100);
    QVERIFY2(std::abs(cell.RUsed->height() - usedPart * area) <= 1,
             qPrintable(QString::number(cell.RUsed->height())));
    QVERIFY2(std::abs(cell.RZeitDauer->height() - ownPart * area) <= 1,
             qPrintable(QString::number(cell.RZeitDauer->height())));
    // The own bar stands on the used one, both at the bottom of the area.
    QCOMPARE(cell.RUsed->y() + cell.RUsed->height(), int(area));
    QCOMPARE(cell.RZeitDauer->y() + cell.RZeitDauer->height(), cell.RUsed->y());
    // The day's sum adds this up over the cells, other packages included.
    QVERIFY(std::abs(cell.TotalUsed() * 24 * 60 - (otherMinutes + bookedHours * 60 + ownMinutes))
            < 0.01);
}

void tst_TerminContCell::tapsSelectOnlyInteractiveCells()
{
    for (const bool interactive : {true, false}) {
        TTerminContCellFr cell(TTerTypen::Tag);
        cell.resize(120, 240);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        cell.Init(QVariant(), Days(8), 0, 46000, 46000, 0, interactive);
        TTerminContCellFr *tapped = nullptr;
        cell.fOnItemSelect = [&](TTerminContCellFr *c) {
            tapped = c;
        };
        QTest::mouseClick(cell.RMain, Qt::LeftButton);
        // The hours text lies over the bar area; a tap on it still reaches the cell.
        QTest::mouseClick(cell.txtAmount, Qt::LeftButton);
        QCOMPARE(tapped, interactive ? &cell : nullptr);
    }
}

VELKORA_TEST_MAIN(tst_TerminContCell)
#include "tst_TerminContCell.moc"
