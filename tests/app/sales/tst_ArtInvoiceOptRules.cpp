// The figures of the position options: the discount both ways, the margin, the down payment,
// the minimum-price rule with its refusal, and the area calculator, on a device with decimal
// comma. A price or net price of 0 leaves the figure empty rather than infinite.

#include "app/sales/ArtInvoiceOptRules.h"
#include "support/TestMain.h"

#include <QTest>

#include <cmath>

using namespace ArtInvoiceOptRules;

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

} // namespace

class tst_ArtInvoiceOptRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void minimumPrice_data();
    void minimumPrice();
    void discountAndMargin();
    void emptyInsteadOfDivisionByZero();
    void downPayment();
    void area_data();
    void area();
};

void tst_ArtInvoiceOptRules::minimumPrice_data()
{
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<std::optional<double>>("minimum");
    QTest::addColumn<bool>("ok");
    QTest::newRow("equal to the minimum") << 100.0 << 10.0 << std::optional<double>(90.0) << true;
    QTest::newRow("a cent below") << 100.0 << 10.0 << std::optional<double>(90.01) << false;
    QTest::newRow("no minimum") << 100.0 << 10.0 << std::optional<double>() << true;
    QTest::newRow("equal, off by binary rounding")
            << 29.9 << 10.0 << std::optional<double>(26.91) << true;
}

void tst_ArtInvoiceOptRules::minimumPrice()
{
    QFETCH(double, preis);
    QFETCH(double, rabatt);
    QFETCH(std::optional<double>, minimum);
    QFETCH(bool, ok);
    QCOMPARE(IsPreisOK(minimum, rabatt, preis), ok);
    if (!ok)
        QVERIFY2(UnterMindestpreis(*minimum, kGerman).endsWith(QStringLiteral("(90,01)")),
                 qPrintable(UnterMindestpreis(*minimum, kGerman)));
}

void tst_ArtInvoiceOptRules::discountAndMargin()
{
    // Amount 5 on 50: 10 % and 45 after discount; then 20 % is an amount of 10.
    QCOMPARE(*RabattPerc(50, 5), 10.0);
    QCOMPARE(PreisNachRabatt(50, 5), 45.0);
    QCOMPARE(RabattAbs(50, 20), 10.0);
    // 119 after discount at 19 % VAT is 100 net; bought for 60 that is a margin of 40 %.
    QCOMPARE(*DB(119, 19, 60), 40.0);
}

void tst_ArtInvoiceOptRules::emptyInsteadOfDivisionByZero()
{
    QVERIFY(!RabattPerc(0, 5).has_value());
    QVERIFY(!DB(0, 19, 60).has_value());
    QCOMPARE(AnzahlungPerc(100, 0), 0.0);
}

void tst_ArtInvoiceOptRules::downPayment()
{
    // 20 % of this position's 500 beside another down-payment position of 300.
    QCOMPARE(AnzahlungAbs(20, 300 + 500), 160.0);
    QCOMPARE(AnzahlungPerc(160, 800), 20.0);
}

void tst_ArtInvoiceOptRules::area_data()
{
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<QString>("breite");
    QTest::addColumn<std::optional<double>>("menge");
    QTest::newRow("decimal comma") << "2,5"
                                   << "4" << std::optional<double>(10.0);
    QTest::newRow("width empty") << "2,5"
                                 << "" << std::optional<double>();
    QTest::newRow("not a number") << "zwei"
                                  << "4" << std::optional<double>();
}

void tst_ArtInvoiceOptRules::area()
{
    QFETCH(QString, laenge);
    QFETCH(QString, breite);
    QFETCH(std::optional<double>, menge);
    QCOMPARE(Flaeche(laenge, breite, kGerman), menge);
    QCOMPARE(FlaechenText(laenge, breite), QStringLiteral("Flächenmaß (Länge x Breite): ") + laenge
                                                   + QStringLiteral("m x ") + breite
                                                   + QStringLiteral("m"));
}

VELKORA_TEST_MAIN(tst_ArtInvoiceOptRules)
#include "tst_ArtInvoiceOptRules.moc"
