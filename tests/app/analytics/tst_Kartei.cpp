// The sales-history card index (positions, sums, salespeople), its customer map and the turnover
// detail, on the logged-in shell against the reference server. The card-index day is Monday
// 6 February 2023 (sampledata/610_kartei_sample.sql): 120 positions of 40 documents (108 in the
// session's branch 1, which the shared filter starts with), sold by
// anna (staff 17) and staff 2, to customers 9 (named with a quote and "</script>"), 11, 12 and
// 10 (without coordinates). Screens of other areas that a row opens stand in under their door names
// in this test's registry, recording what they were given.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "api/ClientModule2.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/MapFr.h"
#include "app/analytics/UmsatzDetailFr.h"
#include "app/analytics/UmsatzUebersichtFr.h"
#include "app/analytics/VerkauferSummenFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/shell/ShellDoor.h"
#include "framework/HelperSystem.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/kartei/KarteiPositionFr.h"
#include "gui/blocks/kartei/KarteiRules.h"
#include "gui/blocks/kartei/KarteiSummenFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/KarteiGruppenFr.h"
#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/Style.h"
#include "services/GlobalProperties.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QDate kDay(2023, 2, 6);
constexpr int kAnna = 17;

// What the stand-ins were told, in order.
QStringList &OpenedScreens()
{
    static QStringList log;
    return log;
}

class TRecordStandIn : public TVelkoraFr, public IKundenDetailScreen
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    void Init(int kundnr, int) override
    {
        OpenedScreens() << QStringLiteral("Kunde %1").arg(kundnr);
    }
    void Init(const QString &, const QString &, const QString &, const QString &,
              const QString &) override
    {}
    void SetExitOnBack(bool) override {}
    bool ExitOnBack() const override { return false; }
    void SetOnBack(TOnBack) override {}
    void SetOnKundeCreated(TOnKundeCreated) override {}
    void SetAnsprechNr(int) override {}
    void SetActiveTab(int) override {}
    void btnEditClick() override {}
    int GetRechnungsversand() const override { return 0; }
};

// The web page frame: keeps the page and the link handler the map hands it.
class TWebStandIn : public TVelkoraFr, public IWebpageScreen
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    void Init(const QString &) override {}
    void InitHTML(const QString &) override {}
    QString ShownAddress() const override { return QString(); }
    void InitMarkerMap(const QString &html, TProgramLink onLink) override
    {
        page = html;
        link = std::move(onLink);
    }
    QString page;
    TProgramLink link;
};

// The parameters of the logged calls of a method, oldest first.
QList<QJsonArray> Params(const TRefServer &server, const QString &method)
{
    QList<QJsonArray> out;
    for (const QJsonValue v : server.LogOf(method))
        out << TRefServer::Params(v);
    return out;
}

// The request a list composed for its search, read through a member pointer formed in a
// derived class (the member is protected).
struct TRequestAccess : TKarteiPositionFr
{
    static KarteiRules::TKarteiRequest TKarteiFr::*Member() { return &TRequestAccess::fRequest; }
};

// Documents and their positions in a table's order.
QList<QPair<int, int>> PositionKeys(MemTable &t)
{
    QList<QPair<int, int>> keys;
    for (t.First(); !t.Eof(); t.Next())
        keys << qMakePair(t.FieldByName(QStringLiteral("rechnr")).AsInteger(),
                          t.FieldByName(QStringLiteral("nr")).AsInteger());
    return keys;
}

} // namespace

class tst_Kartei : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        TScreenRegistry::Instance().RegisterStandIn<TRecordStandIn>(kKundenDetailScreen);
    }
    void init()
    {
        fhome = std::make_unique<TempAppFolder>();
        fgrids = std::make_unique<TGridSettingsDM>();
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        fkund = std::make_unique<TKundSettingsDM>();
        fkund->FPeriod.SetPeriod(QDateTime(kDay, QTime()), QDateTime(kDay, QTime()));
        fworld->Grant({QStringLiteral("TAuswertungMainMenuFr"), QStringLiteral("Tagesuebersicht")});
        KarteiOptions::InitKarteiOptions(*fworld->form->Host());
        QVERIFY(fworld->Idle());
        OpenedScreens().clear();
        fserver->ClearLog();
    }
    void cleanup()
    {
        fserver->ClearFaults();
        fworld.reset();
        fkund.reset();
        fgrids.reset();
        fhome.reset();
    }

    void filterContract_data();
    void filterContract();
    void mapEntriesStayText_data();
    void mapEntriesStayText();
    void mapLinks_data();
    void mapLinks();
    void mapOpensACustomerOnlyAfterEveryStartFailed();
    void mapShowsItsPageInTheWebFrame();
    void missingMapPageIsReported();
    void positionListPagesToTheEnd();
    void redFiguresMarkTheirOwnRow();
    void meineSendsTheUserOnlyWhileCheckedOrHidden();
    void columnSortThenPeriodChange();
    void pageOfAnEarlierSearchIsDropped();
    void pagesFollowTheOrderOfOneLongPage_data();
    void pagesFollowTheOrderOfOneLongPage();
    void typeButtonsAndDoneStates();
    void toolBarButtonsAreFingerWide_data();
    void toolBarButtonsAreFingerWide();
    void groupPanelTilesKeepTheirTexts();
    void mapOfThePositionList();
    void sumsList();
    void salespeople();
    void detailOnAMemberAndOnTheTotal();
    void detailWithoutConfidentialFigures();
    void detailTabs();
    void overviewCellOpensTheDetail();

private:
    template<class T>
    T *Open(const QString &name)
    {
        auto *screen = qobject_cast<T *>(fworld->form->OpenFrame(name));
        [&] {
            QVERIFY(screen);
        }();
        return screen;
    }
    // A position or sums list on the card-index day, started.
    template<class T>
    T *List(const QString &name)
    {
        T *list = Open<T>(name);
        list->Init();
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return list;
    }
    // The position list with invoices, orders and quotes in every done state (the sample
    // day's 108 positions of branch 1), its log cleared and searched once more.
    TKarteiPositionFr *Positions()
    {
        auto *list = List<TKarteiPositionFr>(kKarteiPositionList.ClassName());
        for (const char *typ : {"typ2", "typ3"}) {
            auto *button = list->findChild<TMRecPress *>(QLatin1String(typ));
            button->Click();
            list->ErledigtOK();
            [&] {
                QVERIFY(fworld->Idle());
            }();
        }
        fserver->ClearLog();
        list->LoadData();
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return list;
    }
    void Grab(const QString &name)
    {
        fworld->Grab(name + QStringLiteral("-tablet"));
        fworld->form->resize(400, 720);
        QCoreApplication::processEvents();
        fworld->Grab(name + QStringLiteral("-phone"));
        fworld->form->resize(1024, 768);
        QCoreApplication::processEvents();
    }
    // Draws the grid's last row, which asks for the next page.
    void ScrollToEnd(QAbstractItemView *view)
    {
        view->scrollToBottom();
        view->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    // A contract parameter as the server's log holds it (its JSON text), read back.
    static QJsonValue Json(const QJsonValue &logged)
    {
        if (!logged.isString())
            return logged;
        return QJsonDocument::fromJson("[" + logged.toString().toUtf8() + "]").array().at(0);
    }
    // A nullable integer as sent: null, or its value.
    static QVariant Nullable(const QJsonValue &logged)
    {
        const QJsonValue v = Json(logged);
        const QJsonObject fields = v.toObject()[QStringLiteral("fields")].toObject();
        if (v.isNull() || fields[QStringLiteral("fisnull")].toBool())
            return QVariant();
        return fields[QStringLiteral("fvalue")].toInt();
    }
    // The salesperson a card-index call sent: its last parameter.
    static QVariant Vnr(const QJsonArray &params) { return Nullable(params.last()); }
    // The values of a list contract as sent.
    static QJsonArray Values(const QJsonValue &logged)
    {
        const QJsonValue v = Json(logged);
        return v.isArray() ? v.toArray()
                           : v.toObject()[QStringLiteral("fields")]
                                     .toObject()[QStringLiteral("Values")]
                                     .toArray();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TGridSettingsDM> fgrids;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TKundSettingsDM> fkund;
};

// --- Rules without widgets ----------------------------------------------------------------------

void tst_Kartei::filterContract_data()
{
    QTest::addColumn<bool>("erledigtAvailable");
    QTest::addColumn<QList<int>>("pressed");
    QTest::addColumn<QList<int>>("withStates");
    QTest::addColumn<QList<int>>("sentTypes");
    QTest::addColumn<QList<int>>("fixed");
    QTest::addColumn<QList<int>>("sentBranches");
    QTest::newRow("pressed with states") << true << QList<int>{1, 2} << QList<int>{1, 2}
                                         << QList<int>{1, 2} << QList<int>{} << QList<int>{3};
    QTest::newRow("pressed without states is left out")
            << true << QList<int>{1, 2} << QList<int>{2} << QList<int>{2} << QList<int>{}
            << QList<int>{3};
    QTest::newRow("no done states: no types") << false << QList<int>{1} << QList<int>{1}
                                              << QList<int>{} << QList<int>{} << QList<int>{3};
    QTest::newRow("fixed branches win") << true << QList<int>{1} << QList<int>{1} << QList<int>{1}
                                        << QList<int>{5, 6} << QList<int>{5, 6};
}

void tst_Kartei::filterContract()
{
    QFETCH(bool, erledigtAvailable);
    QFETCH(QList<int>, pressed);
    QFETCH(QList<int>, withStates);
    QFETCH(QList<int>, sentTypes);
    QFETCH(QList<int>, fixed);
    QFETCH(QList<int>, sentBranches);
    KarteiRules::TFilterInput in;
    in.erledigtAvailable = erledigtAvailable;
    in.pressedTypes = pressed;
    for (int t : withStates)
        in.erledigt[t] = {0, 2};
    in.filListSpec.assign(fixed.begin(), fixed.end());
    in.checkedFilialen = {3};
    in.vk = {-1};
    std::vector<qint32> filialen;
    const auto filter = KarteiRules::BuildFilter(in, filialen);
    QCOMPARE(filter->isErledigtNeeded, erledigtAvailable);
    QList<int> types;
    for (const auto &t : filter->typenfilterlist->Values) {
        types << t->typ;
        QCOMPARE(t->erledigt->Values, (std::vector<qint32>{0, 2}));
    }
    QCOMPARE(types, sentTypes);
    QCOMPARE(QList<int>(filialen.begin(), filialen.end()), sentBranches);
    QCOMPARE(filter->verkaufkanal->Values, std::vector<qint32>{-1});
}

void tst_Kartei::mapEntriesStayText_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("one") << QStringList{"Maria Schmidt"};
    QTest::newRow("quote") << QStringList{"Eva O\"Neil"};
    QTest::newRow("script end") << QStringList{"Eva </script><script>alert(1)</script>",
                                               "Tom O'Brien, \\ & <!--"};
}

void tst_Kartei::mapEntriesStayText()
{
    QFETCH(QStringList, names);
    QStringList entries;
    for (int i = 0; i < names.size(); ++i)
        entries << KarteiRules::MarkerEntry(
                names[i].section(QLatin1Char(' '), 0, 0), names[i].section(QLatin1Char(' '), 1),
                QStringLiteral("53,5511"), QStringLiteral("9.99"), QString::number(i + 1));
    const QString page = KarteiRules::FillMapPage(
            QStringLiteral("<script>var m = [<!-- MARKERSPLACEHOLDER -->];</script>"
                           "<p><!-- MARKERSPLACEHOLDER --></p>"),
            QStringList(entries) << QString());
    // Every placeholder is filled; the script element ends only where the page ends it.
    QVERIFY(!page.contains(QLatin1String("MARKERSPLACEHOLDER")));
    QCOMPARE(page.count(QLatin1String("</script>")), 1);
    const QString inner
            = page.section(QStringLiteral("var m = "), 1).section(QLatin1Char(';'), 0, 0);
    const QJsonArray markers = QJsonDocument::fromJson(inner.toUtf8()).array();
    QCOMPARE(markers.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        // Four elements: the name as it was, the coordinates with a point, the number.
        const QJsonArray m = markers.at(i).toArray();
        QCOMPARE(m.size(), 4);
        QCOMPARE(m.at(0).toString(), names[i]);
        QCOMPARE(m.at(1).toDouble(), 53.5511);
        QCOMPARE(m.at(3).toInt(), i + 1);
    }
}

void tst_Kartei::mapLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("kundnr"); // -1: nothing opens
    QTest::newRow("own link") << "zoqvelkora://kunde?kundnr=5" << 5;
    QTest::newRow("scheme in capitals") << "ZOQVELKORA://kunde?kundnr=5" << 5;
    QTest::newRow("kundnr in capitals") << "zoqvelkora://kunde?KUNDNR=5" << -1;
    QTest::newRow("no number") << "zoqvelkora://kunde?kundnr=x" << -1;
    QTest::newRow("number and more") << "zoqvelkora://kunde?kundnr=5;drop" << -1;
    QTest::newRow("other scheme") << "https://example.org/?kundnr=5" << -1;
}

void tst_Kartei::mapLinks()
{
    QFETCH(QString, url);
    QFETCH(int, kundnr);
    const std::optional<int> nr = KarteiRules::CustomerOfLink(url);
    QCOMPARE(nr.value_or(-1), kundnr);
}

// --- The map frame ------------------------------------------------------------------------------

void tst_Kartei::mapOpensACustomerOnlyAfterEveryStartFailed()
{
    auto *map = Open<TMapFr>(kKundenMapScreen.ClassName());
    map->Init({KarteiRules::MarkerEntry("Julia", "Weber", "54.3", "10.1", "5"),
               KarteiRules::MarkerEntry("Eva", "O\"Neil </script>", "53.5", "10.0", "9")});
    QVERIFY(map->Page().contains(QLatin1String("O\\\"Neil \\u003c/script\\u003e")));
    QCOMPARE(map->lvMarkers->count(), 2);
    const QString five = QStringLiteral("zoqvelkora://kunde?kundnr=5");
    // Two starts need two failures.
    map->NavigationStarted(five);
    map->NavigationStarted(five);
    map->NavigationFailed(five);
    QVERIFY(OpenedScreens().isEmpty());
    map->NavigationFailed(five);
    QCOMPARE(OpenedScreens(), QStringList{"Kunde 5"});
    fworld->form->CloseFree();
    fworld->Release();
    // A link the page does not hold (another customer) opens nothing.
    OpenedScreens().clear();
    const QString other = QStringLiteral("zoqvelkora://kunde?kundnr=6");
    map->NavigationStarted(other);
    map->NavigationFailed(other);
    QVERIFY(OpenedScreens().isEmpty());
    // A tap on a marker follows its link.
    map->lvMarkers->itemClicked(map->lvMarkers->item(1));
    QCOMPARE(OpenedScreens(), QStringList{"Kunde 9"});
}

void tst_Kartei::mapShowsItsPageInTheWebFrame()
{
    TScreenRegistry::Instance().RegisterStandIn<TWebStandIn>(kWebpageScreen);
    const auto unregister = qScopeGuard(
            [] { TScreenRegistry::Instance().Unregister(kWebpageScreen.ClassName()); });
    auto *map = Open<TMapFr>(kKundenMapScreen.ClassName());
    map->Init({KarteiRules::MarkerEntry("Julia", "Weber", "54.3", "10.1", "5")});
    auto *web = map->findChild<TWebStandIn *>();
    QVERIFY(web);
    QCOMPARE(web->page, map->Page());
    QVERIFY(web->page.contains(QLatin1String("\"Julia Weber\"")));
    QVERIFY(!web->page.contains(QLatin1String("<!-- MARKERSPLACEHOLDER -->")));
    QVERIFY(map->lvMarkers->isHidden());
    // A second Init replaces the page in the same frame.
    map->Init({});
    QCOMPARE(map->findChildren<TWebStandIn *>().size(), 1);
    QVERIFY(!web->page.contains(QLatin1String("Julia")));
    map->Init({KarteiRules::MarkerEntry("Julia", "Weber", "54.3", "10.1", "5")});
    // The page's link to its customer opens the record; a link to another customer does not.
    OpenedScreens().clear();
    web->link(QStringLiteral("zoqvelkora://kunde?kundnr=6"));
    QVERIFY(OpenedScreens().isEmpty());
    web->link(QStringLiteral("zoqvelkora://kunde?kundnr=5"));
    QCOMPARE(OpenedScreens(), QStringList{"Kunde 5"});
    QCOMPARE(map->FCounter, 0);
}

void tst_Kartei::missingMapPageIsReported()
{
    auto *map = Open<TMapFr>(kKundenMapScreen.ClassName());
    QVERIFY(QFile::remove(THelperSystem::GetFullPath(QStringLiteral("gmapmarkers.html"))));
    map->Init({KarteiRules::MarkerEntry("Julia", "Weber", "54.3", "10.1", "5")});
    QVERIFY(map->Page().isEmpty());
    TDialogF *dialog = fworld->form->GetDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->Text(), QStringLiteral("gmapmarkers.html doesn't exists"));
    QCOMPARE(dialog->Caption(), QStringLiteral("Info"));
}

// --- Position list ------------------------------------------------------------------------------

void tst_Kartei::positionListPagesToTheEnd()
{
    auto *list = Positions();
    QCOMPARE(list->VirtualTable1.RecordCount(), TKarteiPositionFr::kPageLength);
    const QList<QJsonArray> first = Params(*fserver, QStringLiteral("KarteiPosition"));
    QCOMPARE(first.size(), 1);
    // The day and the day after it, in pages of 100 from page 1.
    QCOMPARE(first[0].at(3).toInt(), 1);
    QCOMPARE(first[0].at(4).toInt(), 100);
    QCOMPARE(first[0].at(6).toDouble() - first[0].at(5).toDouble(), 1.0);
    ScrollToEnd(list->gridData);
    QVERIFY(QTest::qWaitFor([&] { return list->VirtualTable1.RecordCount() == 108; }, 10000));
    QVERIFY(fworld->Idle());
    QVERIFY(list->gridData->GetAllLoaded());
    // The cells: red margin below zero, red available stock at 0.
    Grab(QStringLiteral("kartei-positions-grid"));
    // The list view holds each row once.
    list->TabControl1->setCurrentWidget(list->tabListe);
    QCOMPARE(list->lvPositionen->ItemCount(), 108);
    Grab(QStringLiteral("kartei-positions-list"));
    // The shared group picker's options page in the list's side panel.
    list->btnGruppeClick();
    TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(*fworld->form->Host());
    QVERIFY(picker && list->isAncestorOf(picker));
    picker->ShowOptions();
    QVERIFY(fworld->Idle());
    Grab(QStringLiteral("kartei-group-options"));
}

// A margin below zero and an available stock of 0 or less are drawn red, each in its own row
// (the grid counts its header as row 0; the records start below it).
void tst_Kartei::redFiguresMarkTheirOwnRow()
{
    auto *list = Positions();
    TZOQFGrid *grid = list->gridData;
    MemTable &t = list->VirtualTable1;
    const auto modelColumn = [grid](const QString &id) {
        for (int m = 0; m < grid->ColumnCount(); ++m)
            if (grid->Column(grid->horizontalHeader()->visualIndex(m)).ID == id)
                return m;
        return -1;
    };
    const QColor red(0xFF, 0, 0);
    int reds = 0;
    for (const QString &id : {QStringLiteral("db"), QStringLiteral("verfbestand")}) {
        const int col = modelColumn(id);
        QVERIFY(col >= 0);
        for (int r = 0; r < t.RecordCount(); ++r) {
            t.SetRecNo(r + 1);
            const bool negative
                    = t.FieldByName(id).AsFloat() < 0
                      || (id == QLatin1String("verfbestand") && t.FieldByName(id).AsFloat() <= 0);
            const bool drawnRed = grid->CellLayout(col, r).textColor == red;
            QVERIFY2(drawnRed == negative,
                     qPrintable(QStringLiteral("%1, Zeile %2").arg(id).arg(r)));
            reds += drawnRed;
        }
    }
    QVERIFY(reds > 0);
}

void tst_Kartei::meineSendsTheUserOnlyWhileCheckedOrHidden()
{
    auto *list = Positions();
    list->chkMeine->setChecked(true);
    QVERIFY(fworld->Idle());
    QCOMPARE(list->VirtualTable1.RecordCount(), 54);
    list->chkMeine->setChecked(false);
    QVERIFY(fworld->Idle());
    // An employee's card hides the switch and restricts the list to its salesperson.
    list->chkMeine->hide();
    list->LoadData();
    QVERIFY(fworld->Idle());
    QList<QVariant> sent;
    for (const QJsonArray &p : Params(*fserver, QStringLiteral("KarteiPosition")))
        sent << Vnr(p);
    QCOMPARE(sent, (QList<QVariant>{QVariant(), kAnna, QVariant(), kAnna}));
}

void tst_Kartei::columnSortThenPeriodChange()
{
    auto *list = List<TKarteiPositionFr>(kKarteiPositionList.ClassName());
    const auto lastOrder = [&] {
        const QJsonArray p = Params(*fserver, QStringLiteral("KarteiPosition")).last();
        return qMakePair(p.at(9).toInt(), p.at(10).toBool());
    };
    // "Menge" has a sort tile: the later searches keep it.
    list->gridDataColumnSorted(5, false);
    QVERIFY(fworld->Idle());
    QCOMPARE(lastOrder(), qMakePair(6, false));
    list->PeriodChosen(kDay, kDay);
    QVERIFY(fworld->Idle());
    QCOMPARE(lastOrder(), qMakePair(6, false));
    // "N-Abw." has none: its own search sends it, the next one the tile's key with the direction.
    list->gridDataColumnSorted(13, true);
    QVERIFY(fworld->Idle());
    QCOMPARE(lastOrder(), qMakePair(12, true));
    list->PeriodChosen(kDay, kDay);
    QVERIFY(fworld->Idle());
    QCOMPARE(lastOrder(), qMakePair(6, true));
}

void tst_Kartei::pageOfAnEarlierSearchIsDropped()
{
    auto *list = Positions();
    // State changed without a search (as an opener or a control could) does not reach the pages
    // of the search under way.
    const int orderby = Params(*fserver, QStringLiteral("KarteiPosition")).last().at(9).toInt();
    list->FKundNr = 3;
    list->FOrderBy = 1;
    // Page 2 comes late; meanwhile the user checks "Meine", which starts a new search.
    fserver->AddFault({{"class", "TAuswertungMethodsDM"},
                       {"method", "KarteiPosition"},
                       {"delayMs", 1500},
                       {"times", 1}});
    ScrollToEnd(list->gridData);
    QVERIFY(QTest::qWaitFor([&] { return list->gridData->GetIsWorking(); }, 5000));
    list->FKundNr.reset();
    list->chkMeine->setChecked(true);
    QVERIFY(fworld->Idle());
    // Idle once the late page has arrived too.
    QVERIFY(fworld->Idle());
    QCOMPARE(Params(*fserver, QStringLiteral("KarteiPosition")).size(), 3);
    // The late page went out as its search was composed and was dropped on arrival.
    QJsonArray late;
    for (const QJsonArray &call : Params(*fserver, QStringLiteral("KarteiPosition")))
        if (call.at(3).toInt() == 2)
            late = call;
    QVERIFY(!late.isEmpty());
    QCOMPARE(Vnr(late), QVariant());
    QCOMPARE(Nullable(late.at(2)), QVariant());
    QCOMPARE(late.at(9).toInt(), orderby);
    QCOMPARE(list->VirtualTable1.RecordCount(), 54);
    for (int r = 0; r < list->VirtualTable1.RecordCount(); ++r) {
        list->VirtualTable1.SetRecNo(r + 1);
        QCOMPARE(list->VirtualTable1.FieldByName(QStringLiteral("vnr")).AsInteger(), kAnna);
    }
}

void tst_Kartei::pagesFollowTheOrderOfOneLongPage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("descending");
    QTest::newRow("Datum absteigend") << 5 << true;
    QTest::newRow("Brutto aufsteigend") << 7 << false;
    QTest::newRow("Nachname absteigend") << 19 << true;
    QTest::newRow("Marke aufsteigend") << 3 << false;
}

// The server reads a search's pages after the first by the order it kept of the whole search:
// the list drawn to its end holds the rows of one long page of the same request, in its order.
void tst_Kartei::pagesFollowTheOrderOfOneLongPage()
{
    QFETCH(int, code);
    QFETCH(bool, descending);
    auto *list = Positions();
    list->gridDataColumnSorted(KarteiRules::ColumnOfCode(KarteiRules::PositionColumns(), code),
                               descending);
    QVERIFY(fworld->Idle());
    ScrollToEnd(list->gridData);
    QVERIFY(QTest::qWaitFor([&] { return list->VirtualTable1.RecordCount() == 108; }, 10000));
    QVERIFY(fworld->Idle());
    const KarteiRules::TKarteiRequest &r = list->*TRequestAccess::Member();
    QCOMPARE(r.orderby, code);
    bool more = true;
    const auto filialen = TIntegerArray::CreateFrom(r.filialen);
    TNullableInteger none{QVariant()};
    const auto all = CurrentClientModule2().GetAuswertungMethodsDMClient()->KarteiPosition(
            r.level, r.id, &none, 1, 1000, r.von, r.bis, r.filter.get(), filialen.get(), r.orderby,
            r.orderbydesc, more, &none);
    QVERIFY(!more);
    QCOMPARE(PositionKeys(list->VirtualTable1), PositionKeys(*all));
}

void tst_Kartei::toolBarButtonsAreFingerWide_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("tablet") << QSize(1024, 768);
    QTest::newRow("phone") << QSize(400, 720);
}

// The period label takes the tool bar's spare width; the buttons beside it keep a finger's width
// even with a short caption such as "Alles".
void tst_Kartei::toolBarButtonsAreFingerWide()
{
    QFETCH(QSize, size);
    fworld->form->resize(size);
    auto *list = List<TKarteiPositionFr>(kKarteiPositionList.ClassName());
    QCoreApplication::processEvents();
    const int finger = Style::Metrics().touchTarget;
    QVERIFY(list->btnGruppe->isVisible());
    for (QPushButton *button : list->ToolBar->findChildren<QPushButton *>())
        if (button->isVisible())
            QVERIFY2(button->width() >= finger && button->height() >= finger,
                     qPrintable(QStringLiteral("%1 ist %2x%3 px")
                                        .arg(button->objectName())
                                        .arg(button->width())
                                        .arg(button->height())));
}

// The labels under root whose text is cut at their edge: a one-line text wider than its label,
// or a wrapped one taller; a label that shortens its text with an ellipsis cuts nothing.
static QStringList CutTexts(QWidget *root)
{
    QStringList cut;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || dynamic_cast<TElidedLabel *>(label))
            continue;
        const QRect room = label->contentsRect();
        const int wide = label->wordWrap()
                                 ? room.width()
                                 : label->fontMetrics().horizontalAdvance(label->text()) - 1;
        const int high = label->wordWrap() ? label->heightForWidth(room.width()) : room.height();
        if (wide > room.width() || high > room.height())
            cut << QStringLiteral("%1 (braucht %2x%3 px, hat %4x%5 px)")
                            .arg(label->text())
                            .arg(wide)
                            .arg(high)
                            .arg(room.width())
                            .arg(room.height());
    }
    return cut;
}

// The group picker in the list's side panel of 300 px on a tablet: its six level tiles keep a
// finger's width with their captions, a chosen group's name is shortened, and the option tiles
// show their captions and the period whole.
void tst_Kartei::groupPanelTilesKeepTheirTexts()
{
    auto *list = List<TKarteiPositionFr>(kKarteiPositionList.ClassName());
    list->btnGruppeClick();
    TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(*fworld->form->Host());
    QVERIFY(picker && list->isAncestorOf(picker));
    picker->InitWG(1, QStringLiteral("Waschmaschinen"), false);
    QVERIFY(fworld->Idle());
    QCoreApplication::processEvents();
    QCOMPARE(list->MVGruppen->width(), 300);
    const int finger = Style::Metrics().touchTarget;
    for (QPushButton *tile : {picker->RCGB, picker->RCOG, picker->RCUG, picker->RCWG,
                              picker->RCOther, picker->RCOption})
        QVERIFY2(tile->width() >= finger && tile->geometry().right() < picker->width(),
                 qPrintable(tile->objectName()));
    QVERIFY2(CutTexts(picker).isEmpty(), qPrintable(CutTexts(picker).join(", ")));
    picker->ShowOptions();
    QVERIFY(fworld->Idle());
    QCoreApplication::processEvents();
    QVERIFY2(CutTexts(picker).isEmpty(), qPrintable(CutTexts(picker).join(", ")));
    Grab(QStringLiteral("kartei-group-panel"));
}

void tst_Kartei::typeButtonsAndDoneStates()
{
    auto *list = List<TKarteiPositionFr>(kKarteiPositionList.ClassName());
    fserver->ClearLog();
    TMRecPress *auftrag = list->findChild<TMRecPress *>(QStringLiteral("typ2"));
    QVERIFY(auftrag);
    // Pressing a type only opens its done states; OK searches with them.
    auftrag->Click();
    QVERIFY(auftrag->IsPressed());
    QVERIFY(list->ErledigtPopover->isVisible());
    QVERIFY(Params(*fserver, QStringLiteral("KarteiPosition")).isEmpty());
    Grab(QStringLiteral("kartei-done-states"));
    // Open while the screen narrows to a phone's width, it stays whole on the screen.
    fworld->form->resize(400, 720);
    QCoreApplication::processEvents();
    QVERIFY(list->rect().contains(list->ErledigtPopover->geometry()));
    fworld->form->resize(1024, 768);
    QCoreApplication::processEvents();
    list->FErledigtSel->SetSelectedIntegerValues({1});
    list->ErledigtOK();
    QVERIFY(fworld->Idle());
    const QJsonObject filter = Json(Params(*fserver, QStringLiteral("KarteiPosition")).last().at(7))
                                       .toObject()[QStringLiteral("fields")]
                                       .toObject();
    const QJsonArray types = Values(filter[QStringLiteral("typenfilterlist")]);
    QCOMPARE(types.size(), 2);
    // Invoices in every state, orders done only: 20 invoice and 6 order documents of 3 positions.
    for (int r = 0; r < list->VirtualTable1.RecordCount(); ++r) {
        list->VirtualTable1.SetRecNo(r + 1);
        const QString art = list->VirtualTable1.FieldByName(QStringLiteral("art")).AsString();
        QVERIFY(art == QLatin1String("R")
                || (art == QLatin1String("U")
                    && list->VirtualTable1.FieldByName(QStringLiteral("erledigt")).AsInteger()
                               == 1));
    }
    // Releasing a type searches at once.
    fserver->ClearLog();
    auftrag->Click();
    QVERIFY(!auftrag->IsPressed());
    QVERIFY(fworld->Idle());
    QCOMPARE(Params(*fserver, QStringLiteral("KarteiPosition")).size(), 1);
}

void tst_Kartei::mapOfThePositionList()
{
    auto *list = List<TKarteiPositionFr>(kKarteiPositionList.ClassName());
    // While the map is hidden no search asks for it.
    QVERIFY(fserver->LogOf(QStringLiteral("KundenGeoPosition")).isEmpty());
    QVERIFY(list->BMap->isVisibleTo(list));
    QTest::mouseClick(list->BMap, Qt::LeftButton);
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("KundenGeoPosition")).size(), 1);
    auto *map = list->findChild<TMapFr *>();
    QVERIFY(map && map->isVisible());
    // The invoices' customers 9, 11 and 12; customer 10 has no coordinates.
    QCOMPARE(map->fdests.size(), 3);
    QVERIFY(map->Page().contains(QLatin1String("\\u003c/script\\u003e")));
    Grab(QStringLiteral("kartei-map"));
    // The row actions: the option icon of an item opens them; "Kunde" opens the row's customer.
    QTest::mouseClick(list->BGrid, Qt::LeftButton);
    list->TabControl1->setCurrentWidget(list->tabListe);
    list->ListItemTap(list->lvPositionen, 0, QPoint(5, list->lvPositionen->ItemHeight() - 5));
    QVERIFY(list->RowPopover->isVisible());
    Grab(QStringLiteral("kartei-row-actions"));
    const int kundnr = list->VirtualTable1.FieldByName(QStringLiteral("kundnr")).AsInteger();
    list->RowAction(QStringLiteral("Kunde"));
    QCOMPARE(OpenedScreens(), QStringList{QStringLiteral("Kunde %1").arg(kundnr)});
    // A tap beside the icon opens nothing.
    fworld->form->CloseFree();
    fworld->Release();
    list->ListItemTap(list->lvPositionen, 0, QPoint(200, 5));
    QVERIFY(!list->RowPopover->isVisible());
}

// --- Sums ---------------------------------------------------------------------------------------

void tst_Kartei::sumsList()
{
    // Both branches of the day, fixed as an opener would.
    auto *list = Open<TKarteiSummenFr>(kKarteiSummenList.ClassName());
    list->SetFilListSpec({1, 2});
    list->Init();
    QVERIFY(fworld->Idle());
    QVERIFY(list->VirtualTable1.RecordCount() > 0);
    QVERIFY(list->gridData->columnWidth(1) > 0);
    QVERIFY(!list->BMap->isVisibleTo(list));
    // "Pro Filiale" off: summed over all branches, the branch column hidden by width 0.
    const int perBranch = list->VirtualTable1.RecordCount();
    list->chkProFil->setChecked(false);
    QVERIFY(fworld->Idle());
    QVERIFY(!Params(*fserver, QStringLiteral("KarteiSummen")).last().at(7).toBool());
    QVERIFY(list->VirtualTable1.RecordCount() < perBranch);
    QCOMPARE(list->gridData->columnWidth(1), 0);
    // A column's order reaches the server.
    list->gridDataColumnSorted(5, false);
    QVERIFY(fworld->Idle());
    const QJsonArray sent = Params(*fserver, QStringLiteral("KarteiSummen")).last();
    QCOMPARE(sent.at(8).toInt(), 7);
    QCOMPARE(sent.at(9).toBool(), false);
    double previous = -1;
    for (int r = 0; r < list->VirtualTable1.RecordCount(); ++r) {
        list->VirtualTable1.SetRecNo(r + 1);
        const double brutto = list->VirtualTable1.FieldByName(QStringLiteral("brutto")).AsFloat();
        QVERIFY(brutto >= previous);
        previous = brutto;
    }
    // The averages cannot be sorted by the server.
    const int calls = Params(*fserver, QStringLiteral("KarteiSummen")).size();
    for (int col : {12, 13, 14}) {
        try {
            list->gridDataColumnSorted(col, true);
            QFAIL("no error");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("Column Index Falsch!"));
        }
    }
    QCOMPARE(Params(*fserver, QStringLiteral("KarteiSummen")).size(), calls);
    list->TabControl1->setCurrentWidget(list->tabSummenListe);
    Grab(QStringLiteral("kartei-sums"));
}

// --- Salespeople --------------------------------------------------------------------------------

void tst_Kartei::salespeople()
{
    auto *list = List<TVerkauferSummenFr>(kVerkauferSummenList.ClassName());
    QCOMPARE(list->lvVerkaufer->ItemCount(), 2);
    QVERIFY(Params(*fserver, QStringLiteral("KarteiPosition")).isEmpty());
    QVERIFY(!list->BMap->isVisibleTo(list));
    // The first tap shows that salesperson's positions and the map button.
    int anna = -1;
    for (int i = 0; i < list->lvVerkaufer->ItemCount(); ++i)
        if (list->lvVerkaufer->ItemData(i, QStringLiteral("vnr")).toInt() == kAnna)
            anna = i;
    QVERIFY(anna >= 0);
    QVERIFY(list->lvVerkaufer->ItemData(anna, QStringLiteral("Detail"))
                    .toString()
                    .startsWith(QLatin1String("Netto ")));
    list->lvVerkauferItemClick(anna);
    QVERIFY(fworld->Idle());
    QVERIFY(list->BMap->isVisibleTo(list));
    // Anna's invoices in the session's branch: 6 documents of 3 positions.
    QCOMPARE(list->VirtualTable1.RecordCount(), 18);
    QCOMPARE(Vnr(Params(*fserver, QStringLiteral("KarteiPosition")).last()).toInt(), kAnna);
    QCOMPARE(fserver->LogOf(QStringLiteral("VerkauferSummen")).size(), 1);
    Grab(QStringLiteral("kartei-salespeople"));
    // A period change reloads the salespeople and empties the grid.
    list->PeriodChosen(kDay, kDay);
    QVERIFY(fworld->Idle());
    QCOMPARE(list->VirtualTable1.RecordCount(), 0);
    QCOMPARE(list->lvVerkaufer->ItemCount(), 2);
    // With no type pressed the call gets an empty type list.
    for (TMRecPress *b : list->TypButtons)
        b->SetIsPressed(false);
    list->PeriodChosen(kDay, kDay);
    QVERIFY(fworld->Idle());
    QVERIFY(Values(Params(*fserver, QStringLiteral("VerkauferSummen")).last().at(4)).isEmpty());
}

// --- Turnover detail ----------------------------------------------------------------------------

void tst_Kartei::detailOnAMemberAndOnTheTotal()
{
    // A member of level 1 (the area "Wohnen", 4), tapped in the overview at level 0 of March
    // 2025.
    const QDateTime von(QDate(2025, 3, 1), QTime()), bis(QDate(2025, 4, 1), QTime());
    const QDateTime vjvon = von.addYears(-1), vjbis = bis.addYears(-1);
    auto *detail = Open<TUmsatzDetailFr>(kUmsatzDetailScreen.ClassName());
    detail->InitUmsatz(1, 4, von, bis, vjvon, vjbis, QString(), QStringLiteral("umsatz"), {}, {});
    QVERIFY(fworld->Idle());
    // Level 0 lists the areas after the total; the tapped area shows, and the id list is the
    // overview's again.
    QCOMPARE(detail->FLevel, 0);
    QCOMPARE(detail->FID, 4);
    QVERIFY(detail->FGroupList.isEmpty());
    QVERIFY(detail->VirtualTable1.RecNo() > 1);
    QVERIFY(!detail->rct2PriorGroup->isEnabled());
    Grab(QStringLiteral("detail-overview"));
    // Down into the area, then up again: the area shows, as the one tapped.
    detail->rct2UnderLevelClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(detail->FLevel, 1);
    QCOMPARE(detail->FGruppenList.size(), 1);
    detail->rct2UpperLevelClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(detail->FLevel, 0);
    QCOMPARE(detail->FID, 4);
    QVERIFY(detail->FGroupList.isEmpty());

    // On the total: "next" off, "down" moves to the first group without a load.
    auto *total = Open<TUmsatzDetailFr>(kUmsatzDetailScreen.ClassName());
    total->InitUmsatz(0, 0, von, bis, vjvon, vjbis, QString(), QStringLiteral("umsatz"), {}, {});
    QVERIFY(fworld->Idle());
    QCOMPARE(total->VirtualTable1.RecNo(), 1);
    QCOMPARE(total->lblGroupBez->text(), QStringLiteral("Gesamt"));
    QVERIFY(!total->rct2NextGroup->isEnabled());
    QVERIFY(!total->rct2UpperLevel->isEnabled());
    const int loads = fserver->LogOf(QStringLiteral("Umsatzvergleich")).size();
    total->rct2UnderLevelClick();
    QCOMPARE(total->VirtualTable1.RecNo(), 2);
    QCOMPARE(fserver->LogOf(QStringLiteral("Umsatzvergleich")).size(), loads);
    QVERIFY(!total->rct2PriorGroup->isEnabled());
}

void tst_Kartei::detailWithoutConfidentialFigures()
{
    const QDateTime von(QDate(2025, 3, 1), QTime()), bis(QDate(2025, 4, 1), QTime());
    auto *detail = Open<TUmsatzDetailFr>(kUmsatzDetailScreen.ClassName());
    detail->InitUmsatz(1, 5, von, bis, von.addYears(-1), bis.addYears(-1), QString(),
                       QStringLiteral("umsatz"), {}, {});
    QVERIFY(fworld->Idle());
    QCOMPARE(detail->ItemCount(), 11);
    const QString shown = detail->KeyOfRecord();
    // Hidden: nine items, each with the figures of its own caption; the same group shows again.
    fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, false);
    detail->ToggleSecrets(false);
    QVERIFY(fworld->Idle());
    QCOMPARE(detail->ItemCount(), 9);
    QCOMPARE(detail->KeyOfRecord(), shown);
    QCOMPARE(detail->FLevel, 0);
    for (int i = 0; i < detail->ItemCount(); ++i) {
        const TUmsatzDetailFr::TItem item = detail->ItemAt(i);
        QVERIFY(item.bez != QLatin1String("Rohertrag") && item.bez != QLatin1String("DB"));
        if (item.bez == QLatin1String("Netto-Nachlass"))
            QCOMPARE(item.jahr,
                     detail->VirtualTable1.FieldByName(QStringLiteral("nabwjahr")).DisplayText());
        if (item.bez == QLatin1String("Menge"))
            QCOMPARE(item.jahr,
                     detail->VirtualTable1.FieldByName(QStringLiteral("mengejahr")).DisplayText());
    }
}

void tst_Kartei::detailTabs()
{
    const QDateTime von(QDate(2025, 3, 1), QTime()), bis(QDate(2025, 4, 1), QTime());
    auto *detail = Open<TUmsatzDetailFr>(kUmsatzDetailScreen.ClassName());
    detail->InitUmsatz(1, 4, von, bis, von.addYears(-1), bis.addYears(-1), QString(),
                       QStringLiteral("db"), {}, {});
    QVERIFY(fworld->Idle());
    // The delivery types of the margin: percentages.
    detail->TabControl1->setCurrentWidget(detail->tabWAusgabe);
    QVERIFY(fworld->Idle());
    QVERIFY(detail->CustSelLieferArt->ItemsCount() > 0);
    QVERIFY(detail->CustSelLieferArt->SelectedIndexes().isEmpty());
    QVERIFY(detail->CustSelLieferArt->TextByVal(1).endsWith(QLatin1String(" %")));
    Grab(QStringLiteral("detail-delivery"));
    detail->TabControl1->setCurrentWidget(detail->tabFilialen);
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("UmsatzNachFiliale")).size(), 1);
    Grab(QStringLiteral("detail-branches"));
    detail->TabControl1->setCurrentWidget(detail->tabVKanaele);
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("UmsatzNachVertriebsKanal")).size(), 1);
    Grab(QStringLiteral("detail-channels"));
    // "Kartei": the positions of the shown group, not of the shared picker's group.
    detail->TabControl1->setCurrentWidget(detail->tabKartei);
    QVERIFY(fworld->Idle());
    QVERIFY(detail->KarteiPositionFr1);
    QCOMPARE(detail->KarteiPositionFr1->GetCurrentGroup().level, 1);
    QCOMPARE(detail->KarteiPositionFr1->GetCurrentGroup().id, 4);
    const QJsonArray sent = Params(*fserver, QStringLiteral("KarteiPosition")).last();
    QCOMPARE(sent.at(0).toInt(), 1);
    QCOMPARE(sent.at(1).toInt(), 4);
    QVERIFY(!detail->KarteiPositionFr1->btnGruppe->isEnabled());
    QVERIFY(detail->KarteiPositionFr1->btnSortierung->isEnabled());
    Grab(QStringLiteral("detail-kartei"));
}

void tst_Kartei::overviewCellOpensTheDetail()
{
    auto *overview = Open<TUmsatzUebersichtFr>(kUmsatzUebersichtScreen.ClassName());
    overview->Init(QDate(2025, 3, 12));
    QVERIFY(fworld->Idle());
    int group = -1;
    for (int r = 0; r < overview->VirtualTable1.RecordCount() && group < 0; ++r) {
        overview->VirtualTable1.SetRecNo(r + 1);
        if (!overview->VirtualTable1.FieldByName(QStringLiteral("keyvalue")).IsNull())
            group = r;
    }
    QVERIFY(group >= 0);
    overview->CellClick(group, 1);
    QVERIFY(fworld->Idle());
    auto *detail = qobject_cast<TUmsatzDetailFr *>(fworld->form->CurrentFrame());
    QVERIFY(detail);
    QCOMPARE(detail->FFieldName, QStringLiteral("umsatz"));
    // Back hands the path over; the overview closes the detail.
    bool handled = false, closeMe = true;
    detail->BackButtonClicked(handled, closeMe);
    QVERIFY(handled && !closeMe);
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->form->CurrentFrame(), overview);
}

VELKORA_TEST_MAIN(tst_Kartei)
#include "tst_Kartei.moc"
