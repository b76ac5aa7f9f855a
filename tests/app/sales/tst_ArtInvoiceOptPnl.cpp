// The position options panel against the reference server: which blocks each mode shows, the
// down payment moving a taken-along position to pick-up, the minimum price (100001 has 100.00),
// and answers that come back for a position or a delivery kind the panel no longer shows.

#include "SalesWorld.h"
#include "app/sales/ArtInvoiceOptPnlFr.h"
#include "framework/DayNumber.h"
#include "support/TestMain.h"

#include <QLineEdit>

// Test tables keep their cells as QVariant, so the mode column of modes_data() needs TOptionType
// known to the meta-type system.
Q_DECLARE_METATYPE(TOptionType)

namespace {

// Builds a position with quantity 1 that starts as taking along. The down-payment and late-branch
// tests build on that starting kind.
std::unique_ptr<TArtikelItem> Position(int artnr, double preis)
{
    auto item = std::make_unique<TArtikelItem>(artnr, 1.0);
    item->preiseinheit = 1;
    item->Setpreis(preis);
    item->Bez = QStringLiteral("Position %1").arg(artnr);
    item->SetLieferArtTyp(TVerkaufLieferArt::vlaMitnahme);
    return item;
}

} // namespace

class tst_ArtInvoiceOptPnl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void modes_data();
    void modes();
    void downPaymentTurnsTakingAlongIntoPickUp();
    void minimumPrice_data();
    void minimumPrice();
    void lateMinimumForAnotherPositionChangesNeither();
    void lateBranchForAnEarlierKindKeepsTheUsersBranch();

private:
    // The panel has no parent, so the returned pointer is its only owner. It must be shown before
    // a test looks at its blocks, because isVisible() stays false for children of a hidden window.
    std::unique_ptr<TArtInvoiceOptPnlFr> Panel()
    {
        auto panel = std::make_unique<TArtInvoiceOptPnlFr>(nullptr, &flist);
        panel->resize(400, 720);
        panel->show();
        return panel;
    }

    // Declared before fworld so that it is destroyed after it: the session logs in at this
    // server's address.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    TArtikelList flist;
};

// Runs once. The locale is set before any panel exists because the expected refusal text carries
// "100,00". If the login check fails, QTest runs none of the tests.
void tst_ArtInvoiceOptPnl::initTestCase()
{
    // A German device: decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
}

// Runs after each test, also after a failed one, because all tests share one server and one main
// form.
void tst_ArtInvoiceOptPnl::cleanup()
{
    // Running work is awaited first, so a late answer cannot reach the next test or open a dialog
    // after the loop below.
    QVERIFY(SalesWorld::Idle());
    // A fault that its test did not use up would otherwise delay a call of the next test.
    fserver->ClearFaults();
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(true);
}

// One row per mode. The block names must stand in the order in which modes() walks the widgets,
// since the two lists are compared element by element.
void tst_ArtInvoiceOptPnl::modes_data()
{
    QTest::addColumn<TOptionType>("mode");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QStringList>("blocks"); // the visible blocks of the options page
    const QStringList all{"RArtDetInfo", "RGrundpreis", "Ranzahlung", "Rectangle7",
                          "RTransport",  "pnlLagerFil", "RBestell",   "pnlFlaechenRechner"};
    QTest::newRow("otNone") << TOptionType::otNone << true << all;
    QTest::newRow("otInfoOnly") << TOptionType::otInfoOnly << false
                                << QStringList{"RArtDetInfo", "RGrundpreis", "RTransport",
                                               "pnlLagerFil", "RBestell"};
    QTest::newRow("otBasic") << TOptionType::otBasic << false << QStringList{"RArtDetInfo"};
    QTest::newRow("otAnzahlung") << TOptionType::otAnzahlung << false << QStringList{"Ranzahlung"};
    QTest::newRow("otAusgabeArt") << TOptionType::otAusgabeArt << false
                                  << QStringList{"RTransport", "pnlLagerFil"};
    QTest::newRow("otVerkaufer") << TOptionType::otVerkaufer << false << QStringList{"Rectangle7"};
    QTest::newRow("otFlaeche") << TOptionType::otFlaeche << false
                               << QStringList{"pnlFlaechenRechner"};
    QTest::newRow("otBestellAnf") << TOptionType::otBestellAnf << false << QStringList{"RBestell"};
}

// Shows the same position in each mode and collects the names of the blocks that are really
// visible. A block inside a hidden container counts as hidden too.
void tst_ArtInvoiceOptPnl::modes()
{
    QFETCH(TOptionType, mode);
    QFETCH(bool, menu);
    QFETCH(QStringList, blocks);
    auto panel = Panel();
    // An article without serial numbers and with a base-price text.
    auto item = Position(11, 50);
    // Rows otNone and otInfoOnly expect RGrundpreis, so the article is given a text to show there.
    item->fGrundpreis = QStringLiteral("10,00 € / kg");
    panel->Init(item.get(), QVariant(), DayNumber::Now(), mode);
    QCOMPARE(panel->rctMenu->isVisible(), menu);
    QCOMPARE(panel->TabControl1->currentWidget(), panel->tiOption);
    QStringList shown;
    for (QWidget *b :
         {panel->RArtDetInfo, panel->RGrundpreis, panel->Ranzahlung, panel->Rectangle7,
          panel->RTransport, panel->pnlLagerFil, panel->RBestell, panel->pnlFlaechenRechner})
        if (b->isVisible())
            shown << b->objectName();
    QCOMPARE(shown, blocks);
    // The info mode offers the serial button even for this article without serial numbers, but
    // neither the order request nor the area button. With the full menu the serial button stays
    // hidden for it.
    if (mode == TOptionType::otInfoOnly) {
        QVERIFY(panel->btnSerialNr->isVisible());
        QVERIFY(!panel->btnBestellAnf->isVisible() && !panel->btnFlaeche->isVisible());
    }
    if (mode == TOptionType::otNone)
        QVERIFY(!panel->btnSerialNr->isVisible());
}

// One click on the down-payment button must check pick-up, enable the amount side and mark the
// position. The position's delivery kind is compared only after SaveData() has reported success.
void tst_ArtInvoiceOptPnl::downPaymentTurnsTakingAlongIntoPickUp()
{
    auto panel = Panel();
    auto item = Position(11, 500);
    panel->Init(item.get(), QVariant(), DayNumber::Now(), TOptionType::otNone);
    QVERIFY(panel->btnMithnahme->isChecked());
    QVERIFY(!panel->RAnzRight->isEnabled());
    QTest::mouseClick(panel->btnAnzahlung, Qt::LeftButton);
    QVERIFY(panel->btnAbholung->isChecked());
    QVERIFY(panel->RAnzRight->isEnabled());
    QVERIFY(item->fIsAnzahlung);
    // SaveData() answers through its two handlers, so the test waits for the flag instead of
    // relying on the call's return.
    bool saved = false;
    panel->SaveData([&] { saved = true; }, [](const QString &e) { QFAIL(qPrintable(e)); });
    QTRY_VERIFY_WITH_TIMEOUT(saved, 20000);
    QCOMPARE(item->LieferArtTyp(), TVerkaufLieferArt::vlaAbholung);
}

void tst_ArtInvoiceOptPnl::minimumPrice_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<QString>("error");
    QTest::newRow("at the minimum") << 100001 << 125.0 << 20.0 << QString();
    QTest::newRow("below the minimum")
            << 100001 << 110.0 << 10.0
            << QStringLiteral("Artikel liegt unter dem mindestpreis (100,00)");
    QTest::newRow("no minimum") << 100002 << 10.0 << 50.0 << QString();
}

// Types the discount as a user would and lets the panel save by itself. The outcome arrives in one
// of the two auto-save handlers, which are set before the input.
void tst_ArtInvoiceOptPnl::minimumPrice()
{
    QFETCH(int, artnr);
    QFETCH(double, preis);
    QFETCH(double, rabatt);
    QFETCH(QString, error);
    auto panel = Panel();
    panel->fIsAutosave = true;
    auto item = Position(artnr, preis);
    panel->Init(item.get(), QVariant(), DayNumber::Now(), TOptionType::otNone);
    QString failed;
    int succeeded = 0;
    panel->AutoSaveFail = [&](const QString &e) {
        failed = e;
    };
    panel->AutoSaveSuccess = [&](bool, const QString &) {
        ++succeeded;
    };
    QTest::keyClicks(panel->EAIIn, QLocale().toString(rabatt));
    QTest::keyClick(panel->EAIIn, Qt::Key_Return);
    QVERIFY(SalesWorld::Idle());
    // Ends on a refusal or on exactly one success; a second success would not satisfy the
    // condition.
    QTRY_VERIFY_WITH_TIMEOUT(succeeded == 1 || !failed.isEmpty(), 20000);
    QCOMPARE(failed, error);
    // Refused: the position keeps its discount.
    QCOMPARE(item->rabatt().isNull(), !error.isEmpty());
}

// The server's answer about the first position arrives when the panel already shows the second. It
// must be dropped: no handler runs and neither position gets a discount.
void tst_ArtInvoiceOptPnl::lateMinimumForAnotherPositionChangesNeither()
{
    auto panel = Panel();
    panel->fIsAutosave = true;
    auto first = Position(100001, 110);
    auto second = Position(11, 20);
    int answers = 0;
    panel->AutoSaveFail = [&](const QString &) {
        ++answers;
    };
    panel->AutoSaveSuccess = [&](bool, const QString &) {
        ++answers;
    };
    panel->Init(first.get(), QVariant(), DayNumber::Now(), TOptionType::otNone);
    // Set before the discount, so that this one GetMinPreis call is held back for 800 ms, long
    // enough for the second Init().
    fserver->AddFault(QJsonObject{{"class", "TVerkaufMethodsDM"},
                                  {"method", "GetMinPreis"},
                                  {"delayMs", 800},
                                  {"times", 1}});
    panel->SetRabattPerc(10); // 99 for 100001: below its minimum, asked about late
    panel->Init(second.get(), QVariant(), DayNumber::Now(), TOptionType::otNone);
    // Waits for the delayed answer to come in; checking earlier would pass without having tested
    // anything.
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(answers, 0);
    QVERIFY(first->rabatt().isNull());
    QVERIFY(second->rabatt().isNull());
    QCOMPARE(panel->GetArtItem(), second.get());
}

// The user clicks delivery and goes back to taking along before the server has named the
// delivery's branch. The late 1/2 must not overwrite the branch and store shown before.
void tst_ArtInvoiceOptPnl::lateBranchForAnEarlierKindKeepsTheUsersBranch()
{
    auto panel = Panel();
    auto item = Position(100001, 200);
    panel->Init(item.get(), QVariant(), DayNumber::Now(), TOptionType::otAusgabeArt);
    // The branch of the first kind has to be there before it is remembered and before the fault is
    // set, or the delay could hit this lookup instead.
    QTRY_VERIFY_WITH_TIMEOUT(panel->FilLagerSelFr1->GetLagerID().isValid(), 20000);
    const QVariant filiale = panel->Filiale();
    const QVariant lager = panel->Lager();
    // If taking along already had store 2, the final comparison could not tell a kept store from
    // an overwritten one.
    QVERIFY(lager != QVariant(2)); // the central store answers 1/2 for a delivery
    fserver->AddFault(QJsonObject{{"class", "TVerkaufMethodsDM"},
                                  {"method", "TryGetFilialeAndLager"},
                                  {"delayMs", 800},
                                  {"times", 1}});
    QTest::mouseClick(panel->btnAuslieferung, Qt::LeftButton);
    // The server holds the answer for the delivery while the user changes to taking along.
    QTRY_VERIFY_WITH_TIMEOUT(
            TNewLoginF::WorkNames().contains(QStringLiteral("TryGetFilialeAndLager")), 20000);
    QTest::mouseClick(panel->btnMithnahme, Qt::LeftButton);
    QVERIFY(SalesWorld::Idle());
    // No ClearLog() is called in this class, so the 2 counts the lookups of all its tests so far.
    QTRY_COMPARE_WITH_TIMEOUT(fserver->LogOf(QStringLiteral("TryGetFilialeAndLager")).size(), 2,
                              20000);
    // A lookup that began after the first wait must have finished too before the branch is
    // compared.
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(panel->Lieferart(), TVerkaufLieferArt::vlaMitnahme);
    QCOMPARE(panel->Filiale(), filiale);
    QCOMPARE(panel->Lager(), lager);
}

VELKORA_TEST_MAIN(tst_ArtInvoiceOptPnl)
#include "tst_ArtInvoiceOptPnl.moc"
