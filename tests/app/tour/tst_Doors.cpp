// The doors between the areas against the real program's registration: every name a door
// declares is registered or waits for its area, the registry refuses what would break a door,
// and the tour's check finds a shown entry that leads nowhere.

#include "DoorReport.h"

#include "app/StartUp.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ServicesFr.h"
#include "support/TestMain.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Stand-ins of other areas' screens, named as test classes, never like the real ones.
class TCardStandIn : public TServicesFr, public IArtikelDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void LoadArtikel(int) override {}
};

class TPriceCheckStandIn : public TServicesFr, public IPreisCheckScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override { told << QStringLiteral("Init()"); }
    void InitArtikel(const QList<int> &) override {}
    QStringList told;
};

class TPlainStandIn : public TServicesFr, public IInitScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override {}
};

using TRegistration = std::function<void(TScreenRegistry &)>;

// Every area has landed, so no door name of the program waits any more; the tests declare one of
// their own that waits, with the price check's interface.
const TScreenName<IPreisCheckScreen> kWaitingScreen("TWartenderPreisCheckFr");

} // namespace

Q_DECLARE_METATYPE(TRegistration)

class tst_Doors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        RegisterScreens();
        DoorReport::WaitingForTheirArea() << kWaitingScreen.ClassName();
    }

    // The table of the doors: what a door declares, the program registers or the waiting list
    // names; and the waiting list holds no name that landed or that no door declares.
    void theDoorsAndTheProgramAgree()
    {
        const QStringList problems = DoorReport::Mismatches();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        const QStringList twice = ScreenNameDetail::ConflictingNames();
        QVERIFY2(twice.isEmpty(),
                 qPrintable("Mit zwei Schnittstellen geführt: " + twice.join(", ")));
        DoorReport::ReportWaiting();
    }

    void theRegistryRefusesWhatBreaksADoor_data()
    {
        QTest::addColumn<TRegistration>("registration");
        QTest::addColumn<QString>("name");
        QTest::newRow("a door name the program registered, registered again")
                << TRegistration([](TScreenRegistry &r) {
                       r.RegisterStandIn<TCardStandIn>(kArtikelDetailScreen);
                   })
                << kArtikelDetailScreen.ClassName();
        QTest::newRow("a door name registered without its interface")
                << TRegistration([](TScreenRegistry &r) {
                       r.Register(kWaitingScreen.ClassName(), [](QWidget *owner) -> TServicesFr * {
                           return new TPlainStandIn(owner);
                       });
                   })
                << kWaitingScreen.ClassName();
        QTest::newRow("a door name registered with another interface")
                << TRegistration([](TScreenRegistry &r) {
                       r.Register(
                               kWaitingScreen.ClassName(),
                               [](QWidget *owner) -> TServicesFr * {
                                   return new TPlainStandIn(owner);
                               },
                               &typeid(IInitScreen),
                               [](TServicesFr *screen) -> void * {
                                   return static_cast<IInitScreen *>(
                                           static_cast<TPlainStandIn *>(screen));
                               });
                   })
                << kWaitingScreen.ClassName();
    }

    void theRegistryRefusesWhatBreaksADoor()
    {
        QFETCH(TRegistration, registration);
        QFETCH(QString, name);
        TScreenRegistry &registry = TScreenRegistry::Instance();
        const TScreenRegistry::Entry *before = registry.Find(name);
        const TScreenRegistry::TFactory *factoryBefore = before ? &before->factory : nullptr;
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, registration(registry));
        // Nothing changed: a name the program had keeps its entry, a waiting one stays out.
        const TScreenRegistry::Entry *after = registry.Find(name);
        QCOMPARE(after != nullptr, before != nullptr);
        if (after)
            QCOMPARE(&after->factory, factoryBefore);
        QVERIFY(DoorReport::Mismatches().isEmpty());
    }

    // A test registers a stand-in under the door's name as a class of its own; the door's
    // interface reaches it, and the door check sees the waiting name taken.
    void aStandInTakesTheDoorsNameNotTheClassName()
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.RegisterStandIn<TPriceCheckStandIn>(kWaitingScreen);
        QWidget owner;
        TServicesFr *screen = registry.Create(kWaitingScreen.ClassName(), &owner);
        auto *priceCheck = qobject_cast<TPriceCheckStandIn *>(screen);
        QVERIFY(priceCheck);
        kWaitingScreen.InitAction([](IPreisCheckScreen &t) { t.Init(); })(screen);
        QCOMPARE(priceCheck->told, QStringList{"Init()"});
        QCOMPARE(
                DoorReport::Mismatches(),
                QStringList{
                        "TWartenderPreisCheckFr: registriert, steht aber noch auf der Warteliste"});
        registry.Unregister(kWaitingScreen.ClassName());
        QVERIFY(DoorReport::Mismatches().isEmpty());
    }

    // The tour's check: a bound entry that is shown although its target is missing is found,
    // whether a widget or a list row; a hidden one, or one whose target is there, is not.
    void theTourFindsAShownEntryLeadingNowhere()
    {
        QWidget screen;
        auto *priceCheck = new QPushButton(QStringLiteral("Preischeck"), &screen);
        auto *card = new QPushButton(QStringLiteral("Karte"), &screen);
        auto *rows = new QListWidget(&screen);
        QVERIFY(!ScreenEntries::Bind(priceCheck, kWaitingScreen));
        QVERIFY(ScreenEntries::Bind(card, kArtikelDetailScreen));
        ScreenEntries::BindRow(new QListWidgetItem(QStringLiteral("Karte"), rows),
                               kArtikelDetailScreen.ClassName());
        screen.show();
        QVERIFY(priceCheck->isHidden());
        QVERIFY(DoorReport::EntriesLeadingNowhere(&screen, QString()).isEmpty());

        priceCheck->show(); // a screen that shows the entry itself, past the rule
        QCOMPARE(DoorReport::EntriesLeadingNowhere(&screen, QStringLiteral("Kasse: ")),
                 QStringList{"Kasse: ein Eintrag führt zu TWartenderPreisCheckFr, das nicht "
                             "registriert ist"});
        priceCheck->hide();
        auto *row = new QListWidgetItem(QStringLiteral("Preischeck"), rows);
        ScreenEntries::BindRow(row, kWaitingScreen.ClassName());
        QCOMPARE(ScreenEntries::ShownEntriesLeadingNowhere(&screen),
                 QStringList{"TWartenderPreisCheckFr"});
        row->setHidden(true);
        QVERIFY(ScreenEntries::ShownEntriesLeadingNowhere(&screen).isEmpty());
    }
};

VELKORA_TEST_MAIN(tst_Doors)
#include "tst_Doors.moc"
