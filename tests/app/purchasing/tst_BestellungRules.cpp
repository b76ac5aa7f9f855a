#include "app/purchasing/BestellungRules.h"

#include <QTest>

#include <optional>

using namespace BestellungRules;

// The first quantity of an added article and the packing-unit check, as tables of cases.
class tst_BestellungRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstMenge_data();
    void firstMenge();
    void checkMenge_data();
    void checkMenge();
    void sortFields();
};

void tst_BestellungRules::firstMenge_data()
{
    QTest::addColumn<QVariant>("prognose");
    QTest::addColumn<double>("vorschlag");
    QTest::addColumn<double>("anf");
    QTest::addColumn<double>("minbest");
    QTest::addColumn<double>("vpe");
    QTest::addColumn<bool>("pflicht");
    QTest::addColumn<bool>("rythmus");
    QTest::addColumn<double>("expected");
    const QVariant none;
    QTest::newRow("proposal less requests")
            << none << 5.0 << 2.0 << 0.0 << 0.0 << false << false << 3.0;
    QTest::newRow("no proposal left, bound unit")
            << none << 2.0 << 2.0 << 0.0 << 6.0 << true << false << 6.0;
    QTest::newRow("minimum before unit")
            << none << 0.0 << 0.0 << 10.0 << 6.0 << true << false << 10.0;
    QTest::newRow("nothing set") << none << 0.0 << 0.0 << 0.0 << 6.0 << false << false << 1.0;
    QTest::newRow("forecast with rhythm")
            << QVariant(4.5) << 5.0 << 2.0 << 0.0 << 0.0 << false << true << 4.5;
    QTest::newRow("forecast without rhythm")
            << QVariant(4.5) << 5.0 << 2.0 << 0.0 << 0.0 << false << false << 3.0;
    QTest::newRow("rhythm without forecast")
            << none << 5.0 << 2.0 << 0.0 << 0.0 << false << true << 3.0;
}

void tst_BestellungRules::firstMenge()
{
    QFETCH(QVariant, prognose);
    QFETCH(double, vorschlag);
    QFETCH(double, anf);
    QFETCH(double, minbest);
    QFETCH(double, vpe);
    QFETCH(bool, pflicht);
    QFETCH(bool, rythmus);
    QFETCH(double, expected);
    TFirstMengeInput in;
    if (prognose.isValid())
        in.bestellprognose = prognose.toDouble();
    in.bestellvorschlag = vorschlag;
    in.bestellanf = anf;
    in.minbestellmenge = minbest;
    in.vpe = vpe;
    in.vpePflicht = pflicht;
    QCOMPARE(FirstMenge(in, rythmus), expected);
}

void tst_BestellungRules::checkMenge_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("vpe");
    QTest::addColumn<double>("minbest");
    QTest::addColumn<bool>("pflicht");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("6/0: 12 taken") << 12.0 << 6.0 << 0.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/0: 10 offers 6, 12") << 10.0 << 6.0 << 0.0 << true << false << 6.0 << 12.0;
    QTest::newRow("6/6: 12 taken") << 12.0 << 6.0 << 6.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/6: 10 offers 6, 12") << 10.0 << 6.0 << 6.0 << true << false << 6.0 << 12.0;
    QTest::newRow("6/4: 10 taken") << 10.0 << 6.0 << 4.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/4: 16 taken") << 16.0 << 6.0 << 4.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/4: 12 offers 10, 16") << 12.0 << 6.0 << 4.0 << true << false << 10.0 << 16.0;
    // A minimum above the unit: the minimum and whole units beyond it are allowed.
    QTest::newRow("6/10: 10 taken") << 10.0 << 6.0 << 10.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/10: 16 taken") << 16.0 << 6.0 << 10.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/10: 12 offers 10, 16") << 12.0 << 6.0 << 10.0 << true << false << 10.0 << 16.0;
    QTest::newRow("6/10: 4 offers 10, 16") << 4.0 << 6.0 << 10.0 << true << false << 10.0 << 16.0;
    QTest::newRow("unit 0 binds nothing") << 7.0 << 0.0 << 0.0 << true << true << 0.0 << 0.0;
    QTest::newRow("no obligation") << 7.0 << 6.0 << 4.0 << false << true << 0.0 << 0.0;
    QTest::newRow("decimal unit") << 1.5 << 0.5 << 0.0 << true << true << 0.0 << 0.0;
}

void tst_BestellungRules::checkMenge()
{
    QFETCH(double, menge);
    QFETCH(double, vpe);
    QFETCH(double, minbest);
    QFETCH(bool, pflicht);
    QFETCH(bool, accepted);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const TMengeCheck check = CheckMenge(menge, vpe, minbest, pflicht);
    QCOMPARE(check.accepted, accepted);
    if (!accepted) {
        QCOMPARE(check.lower, lower);
        QCOMPARE(check.upper, upper);
    }
}

void tst_BestellungRules::sortFields()
{
    const std::pair<const char *, TEinkaufbuchOrderByField> cases[]
            = {{"RechNr", TEinkaufbuchOrderByField::eobrechnr},
               {"Name", TEinkaufbuchOrderByField::eobname},
               {"Summe", TEinkaufbuchOrderByField::eobsumme},
               {"Datum", TEinkaufbuchOrderByField::eobdatum},
               {"Lieferant", TEinkaufbuchOrderByField::eoblieferant}};
    for (const auto &[text, field] : cases)
        QCOMPARE(SortFieldOf(QLatin1String(text)), std::optional(field));
    QCOMPARE(SortFieldOf(QStringLiteral("Menge")), std::nullopt);
    QCOMPARE(EinkaufArten().size(), 11);
    QVERIFY(!EinkaufArten().join(QString()).contains(QLatin1String("sea")));
}

QTEST_APPLESS_MAIN(tst_BestellungRules)
#include "tst_BestellungRules.moc"
