// A document's positions offscreen in the logged-in shell against the reference server: the grid
// with its gross/net switch, its margin column and its done icons fetched once per index, and one
// position with its rows, its hidden margin and its ways to the article card and the customer.
#include "CustomersWorld.h"

#include "app/customers/BelegPosFr.h"
#include "doors/articlecard/ArtikelCard.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTest>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The article card belongs to its own area; this stands in for it and notes the article.
class TArtikelCardStandIn : public TServicesFr, public IArtikelDetailScreen
{
    Q_OBJECT

public:
    // Takes just an owner, as the factory given to the screen registry passes nothing else.
    explicit TArtikelCardStandIn(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {}
    void LoadArtikel(int artnr) override { loaded = artnr; }
    // Stays 0 until an article is loaded, so it also tells a card that was opened without one.
    int loaded = 0;
};

bool Shown(TZOQFGrid *grid, const QString &id)
{
    const int col = grid->RealColumnByID(id);
    // An unknown id gives a negative column, which counts as not shown; it has to be ruled out
    // before the grid is asked about it.
    return col >= 0 && !grid->isColumnHidden(col);
}

} // namespace

// The server lives for the whole class, while each pass of a test gets its own shell through
// World, with or without the right to see the margin.
class tst_BelegPositionen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterCustomersScreens();
        // Registered once for the process, and only if no screen holds the name yet.
        if (!TScreenRegistry::Instance().IsRegistered(kArtikelDetailScreen.ClassName()))
            TScreenRegistry::Instance().Register(
                    kArtikelDetailScreen.ClassName(),
                    [](QWidget *owner) -> TServicesFr * { return new TArtikelCardStandIn(owner); },
                    &typeid(IArtikelDetailScreen),
                    [](TServicesFr *screen) -> void * {
                        return static_cast<IArtikelDetailScreen *>(
                                static_cast<TArtikelCardStandIn *>(screen));
                    });
    }
    // The looping tests release their world themselves; this catches a test that ended early at a
    // failed check.
    void cleanup() { fworld.reset(); }

    void gridSwitchesGrossAndNetAndHidesTheMargin();
    void doneIconsAreFetchedOncePerIndex();
    void positionShowsItsRowsAndLeadsToArticleAndCustomer();

private:
    void World(bool rohdb)
    {
        fworld = std::make_unique<CustomersWorld>(*fserver);
        fworld->shell->Grant({u"TKundenSucheFr"_s, kBelegPosListFrame.ClassName(),
                              kBelegPosDetailScreen.ClassName(), kKundenDetailScreen.ClassName(),
                              kArtikelDetailScreen.ClassName()});
        // Set before any list or position is opened, so that they find the margin setting in place
        // from the start.
        TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility),
                                              rohdb);
        // Leaves the calls made while the shell was starting out of the counts.
        fserver->ClearLog();
    }
    TBelegPosListFr *OpenList(int rechnr)
    {
        auto *list = qobject_cast<TBelegPosListFr *>(TServicesFr::Host().Open<IBelegPosListFrame>(
                kBelegPosListFrame, [rechnr](IBelegPosListFrame &l) { l.Init(rechnr); }));
        // QVERIFY leaves its function with a plain return, which a function that returns a pointer
        // does not allow. The lambda gives it a function without a result.
        [&] {
            QVERIFY(list);
            QVERIFY(fworld->Idle());
        }();
        return list;
    }

    // Declared before the world so that it is destroyed after it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_BelegPositionen::gridSwitchesGrossAndNetAndHidesTheMargin()
{
    for (const bool rohdb : {true, false}) {
        World(rohdb);
        TBelegPosListFr *list = OpenList(900001);
        TZOQFGrid *grid = list->gridData;
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(Shown(grid, u"db"_s), rohdb);
        // Gross first; switching twice returns to it.
        QVERIFY(Shown(grid, u"brutto"_s));
        QVERIFY(!Shown(grid, u"netto"_s));
        // The sequence goes to net and back twice, and after each step exactly one of the two
        // columns may be visible.
        for (const bool netto : {true, false, true, false}) {
            list->Switch1->setChecked(netto);
            QCOMPARE(Shown(grid, u"netto"_s), netto);
            QCOMPARE(Shown(grid, u"brutto"_s), !netto);
        }
        QCOMPARE(grid->CellText(grid->RealColumnByID(u"artbez"_s), 1), u"Kältemittel R134a (kg)"_s);
        if (rohdb)
            fworld->GrabBoth(u"beleg-positionen"_s);
        // Released here and not left to World, which would otherwise build the next shell while
        // this one still exists.
        fworld.reset();
    }
}

void tst_BelegPositionen::doneIconsAreFetchedOncePerIndex()
{
    World(true);
    TBelegPosListFr *list = OpenList(900601);
    TZOQFGrid *grid = list->gridData;
    QCOMPARE(grid->RowCount(), 501);
    // Every row asks for its icon before any answer is there, as a painted page does.
    for (int row = 0; row < list->VirtualTable1.RecordCount(); ++row)
        list->DoneIcon(row);
    QVERIFY(fworld->Idle());
    QList<int> asked;
    for (const QJsonArray &call : fworld->Calls(u"GetIcon"_s))
        asked << call.at(0).toInt();
    // The requests go out together, so their order in the log is not relied on.
    std::sort(asked.begin(), asked.end());
    // The 501 rows share three icon indexes, so 501 questions lead to three calls. An index
    // already asked for must not be requested again while its answer is pending.
    QCOMPARE(asked, (QList<int>{0, 1, 3}));
    for (int row : {0, 1, 2}) {
        // An empty result would mean that the icon has not arrived; after the wait these rows must
        // have theirs.
        const std::optional<QPixmap> icon = list->DoneIcon(row);
        QVERIFY(icon && !icon->isNull());
    }
    // The second round of questions was answered from what had been fetched, so the number of
    // calls stays at three.
    QCOMPARE(fworld->Calls(u"GetIcon"_s).size(), 3);
    fworld->GrabBoth(u"beleg-positionen-500"_s);
}

void tst_BelegPositionen::positionShowsItsRowsAndLeadsToArticleAndCustomer()
{
    for (const bool rohdb : {true, false}) {
        World(rohdb);
        TBelegPosListFr *list = OpenList(900001);
        // A tap on the position opens its detail.
        list->GridTap(0);
        QVERIFY(fworld->Idle());
        auto *detail = qobject_cast<TBelegPosDetailFr *>(fworld->Current());
        QVERIFY(detail);
        const QList<QJsonArray> calls = fworld->Calls(u"PositionDetail"_s);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].at(0).toInt(), 900001);
        QCOMPARE(calls[0].at(1).toInt(), 1);

        TMListView *rows = detail->MListView1;
        QStringList captions;
        int db = -1;
        for (int i = 0; i < rows->ItemCount(); ++i) {
            captions << rows->ItemData(i, u"Text"_s).toString();
            if (captions.last() == u"DB"_s)
                db = i;
        }
        // The margin row is in the list in both passes and is only hidden without the right. This
        // comparison also makes sure that "DB" was found, so its index can be used below.
        QCOMPARE(captions, (QStringList{u"Art."_s, u"Beleg-Nr."_s, u"Datum-Uhrzeit"_s, u"Filiale"_s,
                                        u"Erledigt"_s, u"Fabrikat"_s, u"Art.Nr."_s, u"Art.Bez."_s,
                                        u"Kunden-Nr."_s, u"Kunden-Name"_s, u"Brutto"_s, u"Netto"_s,
                                        u"DB"_s}));
        QCOMPARE(rows->ItemObjectVisible(db, u"Text"_s), rohdb);
        QCOMPARE(rows->ItemObjectVisible(db, u"Detail"_s), rohdb);
        QCOMPARE(rows->ItemData(captions.indexOf(u"Erledigt"_s), u"Detail"_s).toString(),
                 u"offen"_s);
        if (rohdb)
            fworld->GrabBoth(u"beleg-position"_s);

        // The other rows open nothing; the article rows the card, the customer rows the record.
        detail->RowTapped(u"Brutto"_s);
        QCOMPARE(fworld->Current(), detail);
        detail->RowTapped(u"Art.Bez."_s);
        QVERIFY(fworld->Idle());
        auto *card = qobject_cast<TArtikelCardStandIn *>(fworld->Current());
        QVERIFY(card);
        // The card was given the article number of the position, not the position's row or the
        // document number.
        QCOMPARE(card->loaded, 1);
        // Closing the card brings the position back, so the same detail can be tapped once more.
        TServicesFr::Host().CloseFree();
        QVERIFY(fworld->Idle());
        detail->RowTapped(u"Kunden-Name"_s);
        QVERIFY(fworld->Idle());
        auto *record = qobject_cast<TKundenDetailFr *>(fworld->Current());
        QVERIFY(record);
        QCOMPARE(record->KundNr(), std::optional<int>(20003));
        fworld.reset();
    }
}

VELKORA_TEST_MAIN(tst_BelegPositionen)
#include "tst_BelegPositionen.moc"
