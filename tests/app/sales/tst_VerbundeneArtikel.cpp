// The related articles of an article against the reference server: the four groups as one
// multi-call (the request log shows what each asked for), the switches, collapsing a group,
// pictures only on request, the ticked rows as new positions, and a reload while one runs.
// Sample (630_related_articles.sql): washing machine 100080 with options 100101 (picture, in
// stock) and 100111 (none to sell in branch 1), services, deliveries and insurances; the delivery
// article 100901 has no related articles.

#include "SalesWorld.h"
#include "app/sales/VerbundeneArtikelFr.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QListWidget>

namespace {

// Numbers go through QString::number(double), which keeps six significant digits: 100080 gives
// "100080", but 1000000 would give "1e+06". Article numbers compared through this must not get
// longer than six digits.
QString LoggedParam(const QJsonValue &entry, int index)
{
    const QJsonValue v = TRefServer::Params(entry).at(index);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.isString() ? v.toString() : QString::number(v.toDouble());
}

// The list as "header" lines and "  artnr" lines, hidden rows left out.
QStringList Shown(const TVerbundeneArtikelFr &fr)
{
    // An item without a row widget counts as a header and is listed even when hidden; only article
    // rows are left out by their hidden state.
    QStringList lines;
    for (int i = 0; i < fr.ListData->count(); ++i) {
        QListWidgetItem *item = fr.ListData->item(i);
        auto *frame = qobject_cast<TCustomListItemFr *>(fr.ListData->itemWidget(item));
        if (!frame)
            lines << item->text();
        else if (!item->isHidden())
            lines << QStringLiteral("  %1").arg(frame->ID);
    }
    return lines;
}

// Every group with both switches out of play, in display order. The tests take out the rows they
// expect to be missing, so the two leading spaces must match what Shown writes.
const QStringList kFull{"Zusatzoptionen", "  100101",       "  100111",    "Dienstleistungen",
                        "  100904",       "  100905",       "Lieferungen", "  100901",
                        "  100902",       "Versicherungen", "  100907",    "  100908"};

} // namespace

class tst_VerbundeneArtikel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before each test function and each data row, so the request counts below hold neither
    // the login nor an earlier test's requests.
    void init() { fserver->ClearLog(); }
    void groupsAndAvailability_data();
    void groupsAndAvailability();
    void collapsingAGroup();
    void picturesOnlyWhenAsked();
    void tickedRowsBecomePositions();
    void twoQuickReloadsListEachGroupOnce();

private:
    // Returns the list after its first load has finished. With select the rows get a check box and
    // a quantity.
    std::unique_ptr<TVerbundeneArtikelFr> Loaded(int artnr, bool select)
    {
        auto fr = std::make_unique<TVerbundeneArtikelFr>();
        fr->resize(400, 720);
        fr->show();
        fr->Init(artnr, select);
        // QVERIFY returns without a value, which this function cannot do. Inside the lambda a
        // failure is recorded, but Loaded still goes on and returns the list.
        [&] {
            QVERIFY(SalesWorld::Idle());
        }();
        return fr;
    }

    // Declared before fworld, which is built on a reference to it: members are destroyed in
    // reverse order, so the server outlives the world.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
};

void tst_VerbundeneArtikel::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
}

void tst_VerbundeneArtikel::groupsAndAvailability_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<bool>("verfuegbar");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("nurverfuegbar"); // per request, in group order
    // 100111 belongs to the first group, the one group whose request carries "true" while the
    // switch is on. The other three ask with "false" in either state.
    QStringList inStock = kFull;
    inStock.removeAll(QStringLiteral("  100111"));
    QTest::newRow("none") << 100901 << true
                          << QStringList{"Zusatzoptionen", "Dienstleistungen", "Lieferungen",
                                         "Versicherungen"}
                          << QStringList{"true", "false", "false", "false"};
    QTest::newRow("available only")
            << 100080 << true << inStock << QStringList{"true", "false", "false", "false"};
    QTest::newRow("all") << 100080 << false << kFull
                         << QStringList{"false", "false", "false", "false"};
}

void tst_VerbundeneArtikel::groupsAndAvailability()
{
    QFETCH(int, artnr);
    QFETCH(bool, verfuegbar);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, nurverfuegbar);
    auto fr = Loaded(artnr, false);
    QVERIFY(fr->Verfuegbar());
    if (!verfuegbar) {
        // The first load has already sent four requests with the switch on. Clearing them leaves
        // the four of the reload that the click starts, so the count of 4 below holds for both
        // switch states.
        fserver->ClearLog();
        QTest::mouseClick(fr->rctVerfuegbar, Qt::LeftButton);
        QVERIFY(SalesWorld::Idle());
    }
    QCOMPARE(fr->Verfuegbar(), verfuegbar);
    QCOMPARE(fr->rctVerfuegbar->isChecked(), verfuegbar);
    QCOMPARE(Shown(*fr), shown);
    const QJsonArray log = fserver->LogOf(QStringLiteral("VerbundeneArtikel"));
    QCOMPARE(log.size(), 4);
    // Keyed by the group number sent, so the order in which the requests reach the server does not
    // matter. The lookup below uses 0, 9, 11, 10, the order of the headers; a group never asked
    // for gives an empty string and fails the comparison.
    QMap<QString, QString> byGroup;
    for (const QJsonValue &entry : log) {
        QCOMPARE(LoggedParam(entry, 0), QString::number(artnr));
        QCOMPARE(LoggedParam(entry, 1), QString::number(DAAL->GetCurrentFiliale()));
        byGroup[LoggedParam(entry, 2)] = LoggedParam(entry, 3);
    }
    QCOMPARE(QStringList({byGroup.value("0"), byGroup.value("9"), byGroup.value("11"),
                          byGroup.value("10")}),
             nurverfuegbar);
    // Without selection the rows have neither check box nor quantity, and nothing comes back.
    for (TCustomListItemFr *row : fr->Rows())
        QVERIFY(!row->CheckVisible() && !row->EditVisible());
    QCOMPARE(fr->CreateArtDataItems()->Count(), 0);
}

void tst_VerbundeneArtikel::collapsingAGroup()
{
    auto fr = Loaded(100080, false);
    QVERIFY(fr->Verfuegbar());
    // Turns the availability switch off first, so that the list starts from kFull with 100111
    // included.
    QTest::mouseClick(fr->rctVerfuegbar, Qt::LeftButton);
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(Shown(*fr), kFull);
    QListWidgetItem *header
            = fr->ListData->findItems(QStringLiteral("Lieferungen"), Qt::MatchExactly).value(0);
    QVERIFY(header);
    // Viewport coordinates, as the click needs them. The rows that collapse lie below their
    // header, so the same point serves for the second click that unfolds the group.
    const QPoint at = fr->ListData->visualItemRect(header).center();
    QTest::mouseClick(fr->ListData->viewport(), Qt::LeftButton, {}, at);
    QStringList collapsed = kFull;
    collapsed.removeAll(QStringLiteral("  100901"));
    collapsed.removeAll(QStringLiteral("  100902"));
    QCOMPARE(Shown(*fr), collapsed);
    QVERIFY(fr->IsCollapsed(TVerbundeneArtikelFr::adLieferung));
    QTest::mouseClick(fr->ListData->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(Shown(*fr), kFull);
}

void tst_VerbundeneArtikel::picturesOnlyWhenAsked()
{
    auto fr = Loaded(100080, false);
    QVERIFY(!fr->Bilder());
    // What a row asks for once it is painted on a tablet.
    auto askAll = [&] {
        // Calls the row's image callback directly instead of waiting for a paint. Rows are fetched
        // anew on each call, so rows replaced by a reload are not touched.
        for (TCustomListItemFr *row : fr->Rows())
            row->OnLoadAsyncImage(row->Image(), row->ImageID);
        QVERIFY(SalesWorld::Idle());
    };
    askAll();
    QCOMPARE(fserver->LogOf(QStringLiteral("GetImageStream2")).size(), 0);
    QTest::mouseClick(fr->rctBilder, Qt::LeftButton);
    QVERIFY(SalesWorld::Idle());
    QVERIFY(fr->Bilder());
    askAll();
    // Only the dryer 100101 has a picture.
    const QJsonArray log = fserver->LogOf(QStringLiteral("GetImageStream2"));
    // Every row was asked, yet one request went out in the whole test: the round before the switch
    // added none, nor did the rows without a picture.
    QCOMPARE(log.size(), 1);
    QCOMPARE(LoggedParam(log[0], 1), QStringLiteral("60"));
    QCOMPARE(LoggedParam(log[0], 2), QStringLiteral("60"));
}

void tst_VerbundeneArtikel::tickedRowsBecomePositions()
{
    auto fr = Loaded(100080, true);
    QVERIFY(!fr->IsLieferungenChecked());
    TCustomListItemFr *option = nullptr;
    TCustomListItemFr *delivery = nullptr;
    for (TCustomListItemFr *row : fr->Rows()) {
        QVERIFY(row->CheckVisible() && row->EditVisible());
        if (row->ID == 100101)
            option = row;
        if (row->ID == 100902)
            delivery = row;
    }
    QVERIFY(option && delivery);
    option->CheckClicked();
    // A ticked option does not count as a delivery; the answer changes only once 100902 is ticked.
    QVERIFY(!fr->IsLieferungenChecked());
    delivery->CheckClicked();
    // The quantity set here must come back as the position's Menge of 2.0.
    delivery->SetValue(2);
    QVERIFY(fr->IsLieferungenChecked());
    const auto items = fr->CreateArtDataItems();
    QCOMPARE(items->Count(), 2);
    const TArtikelItem &first = *items->Item(0);
    const TArtikelItem &second = *items->Item(1);
    QCOMPARE(first.artnr, 100101);
    QVERIFY(!first.fIsLiefeArtikel);
    QCOMPARE(second.artnr, 100902);
    QVERIFY(second.fIsLiefeArtikel);
    QCOMPARE(second.LieferArtTyp(), TVerkaufLieferArt::vlaAuslieferung);
    QCOMPARE(second.Menge().toDouble(), 2.0);
}

void tst_VerbundeneArtikel::twoQuickReloadsListEachGroupOnce()
{
    TVerbundeneArtikelFr fr;
    fr.Init(100080, false);
    // No waiting in between, so the second load starts before the first has been taken in.
    fr.Init(100080, false);
    QVERIFY(SalesWorld::Idle());
    QStringList inStock = kFull;
    inStock.removeAll(QStringLiteral("  100111"));
    QCOMPARE(Shown(fr), inStock);
    // The eight rows of kFull less 100111. If both loads had added their rows there would be 14.
    QCOMPARE(fr.Rows().size(), 7);
}

VELKORA_TEST_MAIN(tst_VerbundeneArtikel)
#include "tst_VerbundeneArtikel.moc"
