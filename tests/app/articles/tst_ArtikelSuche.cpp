// The article search in the real shell against the reference server, logged in as anna: what
// each request sends, paging through the 450 electronics, a stale page of an older search, the
// taps of a picker and of the stand-alone screen (a recorded card stands in for the article
// card), the back button, the grid's column counts, and a scanner typing code after code.
#include "api/ClientModule2.h"
#include "app/articles/ArticlesRegistration.h"
#include "app/articles/ArtikelSucheFr.h"
#include "app/shell/NewLoginF.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/articlecard/ArtikelCard.h"
#include "framework/DayNumber.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/article/ArtikelSelectionFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/article/BestaendeFr.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/GlobalProperties.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

// The article card as the search sees it: records what it is given and lets a test swipe.
class TArtikelDetailNewFr : public TServicesFr, public IArtikelCard
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    static inline QStringList log;
    static inline QPointer<TArtikelDetailNewFr> last;

    void LoadArtikel(int artnr) override
    {
        last = this;
        log << QStringLiteral("LoadArtikel(%1)").arg(artnr);
    }
    void Init(const QList<int> &numbers, int index) override
    {
        log << QStringLiteral("Init(%1 numbers, %2)").arg(numbers.size()).arg(index);
        fnumbers = numbers;
    }
    void SetHideSearchPanel(bool) override {}
    bool HideSearchPanel() const override { return false; }
    void Layout30Click() override {}
    void SetOnChanged(TOnChanged h) override { onChanged = std::move(h); }
    void SetOnShowWG(TOnShowWG) override {}
    void SetOnShowGB(TOnShowGB) override {}
    void SetOnShowPreisGruppen(TOnShowPreisGruppen) override {}
    void SetOnSearchArtikel(TOnSearchArtikel h) override { onSearch = std::move(h); }
    void SetOnArtikelBaumClicked(TOnArtikelBaumClicked) override {}
    void SetOnShowSortedWGArtikel(TOnShowSortedWGArtikel) override {}
    void SetOnArtikelDataChanged(TOnArtikelDataChanged) override {}

    TOnChanged onChanged;
    TOnSearchArtikel onSearch;
    QList<int> fnumbers;
};

// Counts the cells the grid measures; draws and measures as the grid's own delegate does.
class TCountingDelegate : public QAbstractItemDelegate
{
public:
    explicit TCountingDelegate(QAbstractItemDelegate *inner)
        : QAbstractItemDelegate(inner->parent())
        , finner(inner)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        finner->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++measured;
        return finner->sizeHint(option, index);
    }
    mutable int measured = 0;

private:
    QAbstractItemDelegate *finner;
};

class tst_ArtikelSuche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void textSearchSendsDefaultsAndEanVariant();
    void columnSortsReplaceEachOtherAndKeepTheRankSort();
    void mergeFloatFilters_data();
    void mergeFloatFilters();
    void pagesFollowTheGridsEndAndStopWhenNoMore();
    void failedPageKeepsRowsAndIsAskedAgain();
    void newSearchDropsAPageStillLoading();
    void tapsOfPickerAndScreen();
    void cardSwipesMoveTheGridAndBackChainEnds();
    void ratingsPrefixAndOrderTheRows();
    void gridShowsItsColumnCountsByViewAndFilter();
    void cellColours_data();
    void cellColours();
    void salesBlockIsReportedOnceForTheFirstRow();
    void scannerCodesAreSearchedOneByOne();

private:
    TArtikelSucheFr *OpenSearch(std::function<void(IArtikelPicker &)> init);
    // The parameters of the article search requests sent so far, by method.
    QList<QJsonArray> Requests(const QString &method) const;
    // The page numbers asked for, in the order the answers went out; 0 for a request that a
    // fault refused before its inputs were read.
    QList<int> PagesAsked() const;
    // The members of a contract object as the log shows a parameter.
    static QJsonObject FieldsOf(const QJsonValue &parameter)
    {
        return QJsonDocument::fromJson(parameter.toString().toUtf8())
                .object()[QStringLiteral("fields")]
                .toObject();
    }
    bool Idle()
    {
        return QTest::qWaitFor([] { return TNewLoginF::WorkNames().isEmpty(); }, 20000);
    }
    void Tick()
    {
        fthreadDM->timerXCallTimer();
        freleaser->Timer1Timer();
    }
    // 450 article numbers: the electronics 200001-200450.
    static std::vector<TArtikelRating> Electronics(int count = 450);
    static void ShowLastRow(TArtikelSucheFr *search)
    {
        search->gridData->scrollToBottom();
        search->gridData->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TThreadDM> fthreadDM;
    std::unique_ptr<TFrReleaserDM> freleaser;
    std::unique_ptr<TClientModule2Scope> fgui;
    std::unique_ptr<TDataSnapAccessDM> fdm;
    std::unique_ptr<TArtikelSettingsDM> fstore;
    std::unique_ptr<TSourcesDM> fsources;
    std::unique_ptr<TAccessRights> frights;
    TNewLoginF *fform = nullptr;
};

void tst_ArtikelSuche::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    RegisterArticlesScreens();
    TScreenRegistry::Instance().Register<TArtikelDetailNewFr>(kArtikelDetailScreen);
}

void tst_ArtikelSuche::init()
{
    fthreadDM = std::make_unique<TThreadDM>(TThreadDM::Options{.manualTicks = true});
    freleaser = std::make_unique<TFrReleaserDM>(TFrReleaserDM::Options{.manualTicks = true});
    ThreadDM = fthreadDM.get();
    FrReleaserDM = freleaser.get();
    fgui = std::make_unique<TClientModule2Scope>();
    fdm = std::make_unique<TDataSnapAccessDM>();
    int usernr = 0;
    const TLoginResult login = fdm->FirstLogin(
            fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
            QStringLiteral("anna"), QStringLiteral("anna123"), QStringLiteral("push-1"), usernr);
    QCOMPARE(login.ResultType, TLoginResultType::lrOK);
    fstore = std::make_unique<TArtikelSettingsDM>();
    fsources = std::make_unique<TSourcesDM>();
    frights = std::make_unique<TAccessRights>([] { return false; });
    frights->LoadAccessRights({QStringLiteral("TArtikelSucheFr")});
    fform = new TNewLoginF;
    fform->SetAccessRights(frights.get());
    fform->SetGlobalProperty(QString::fromUtf8(GlobalProperty::kGridStandardView), true);
    fform->SetGlobalProperty(QString::fromUtf8(GlobalProperty::kRohDBVisibility), true);
    fform->resize(1024, 768);
    fform->show();
    fform->SetActivePage(TNewLoginF::kLoginPage);
    TArtikelDetailNewFr::log.clear();
    fserver->ClearFaults();
    fserver->ClearLog();
}

void tst_ArtikelSuche::cleanup()
{
    QVERIFY(Idle());
    delete fform;
    fform = nullptr;
    for (int i = 0; i < 5; ++i)
        Tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frights.reset();
    fsources.reset();
    fstore.reset();
    fdm.reset();
    fgui.reset();
    FrReleaserDM = nullptr;
    ThreadDM = nullptr;
    freleaser.reset();
    fthreadDM.reset();
}

TArtikelSucheFr *tst_ArtikelSuche::OpenSearch(std::function<void(IArtikelPicker &)> init)
{
    TServicesFr *screen = ArtikelPicker::Open(*fform, std::move(init));
    auto *search = qobject_cast<TArtikelSucheFr *>(screen);
    // A search whose criteria never arrive is no search to test with.
    if (search && !QTest::qWaitFor([search] { return search->cmbKriterium->count() > 0; }, 20000)) {
        qWarning("the search's criteria did not arrive");
        return nullptr;
    }
    return search;
}

QList<QJsonArray> tst_ArtikelSuche::Requests(const QString &method) const
{
    QList<QJsonArray> out;
    for (const QJsonValue &entry : fserver->LogOf(method))
        out << TRefServer::Params(entry);
    return out;
}

QList<int> tst_ArtikelSuche::PagesAsked() const
{
    QList<int> pages;
    for (const QJsonArray &params : Requests(QStringLiteral("SearchArtikel2")))
        pages << params.at(4).toInt();
    return pages;
}

std::vector<TArtikelRating> tst_ArtikelSuche::Electronics(int count)
{
    std::vector<TArtikelRating> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({200000 + i, 50});
    return out;
}

// A list holding one list. Written as QJsonArray({QJsonArray(...)}), clang takes the outer
// braces for a copy of the inner list, gcc for a list of one item.
static QJsonArray OneItem(const QJsonArray &item)
{
    QJsonArray list;
    list.append(item);
    return list;
}

void tst_ArtikelSuche::textSearchSendsDefaultsAndEanVariant()
{
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) { p.Init(QStringLiteral("Hama")); });
    QVERIFY(search);
    QVERIFY(Idle());
    QList<QJsonArray> sent = Requests(QStringLiteral("SearchArtikel"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].at(1).toString(), QStringLiteral("Hama"));
    // The 90-day group rank as "rang" and the colour come with every request, 200 rows a page.
    const QJsonObject addfields = FieldsOf(sent[0].at(3));
    QCOMPARE(addfields["statisticsfilialeadditems"].toArray(), OneItem(QJsonArray({0, 5, "rang"})));
    QCOMPARE(addfields["additfields"].toArray(), QJsonArray({2}));
    QCOMPARE(sent[0].at(5).toInt(), 200);
    QCOMPARE(sent[0].at(6).toInt(), 1);
    QVERIFY(search->VirtualTable1.RecordCount() > 1);

    // Another rank column chosen in the drawer replaces the default until the filters reset.
    TArtikelAdditFields other;
    other.Add(TSearchArtikelStatisticsFilialeField::sasffRangMengeGruppe, 12,
              QStringLiteral("rang"));
    search->ProcessSucheOptions(TArtikelOrderBy(), TSearchArtikelSpecialFields(), other);
    search->StartSearch();
    QVERIFY(Idle());
    search->ResetSearchPars();
    search->SetDoEANTransformations(true);
    search->StartSearch();
    QVERIFY(Idle());
    sent = Requests(QStringLiteral("SearchArtikel"));
    QCOMPARE(sent.size(), 2);
    QCOMPARE(FieldsOf(sent[1].at(3))["statisticsfilialeadditems"].toArray(),
             OneItem(QJsonArray({4, 12, "rang"})));
    const QList<QJsonArray> ean = Requests(QStringLiteral("SearchArtikelWithEANTransform"));
    QCOMPARE(ean.size(), 1);
    QCOMPARE(FieldsOf(ean[0].at(3))["statisticsfilialeadditems"].toArray(),
             OneItem(QJsonArray({0, 5, "rang"})));

    // Without text the group and filter search runs, also with the EAN switch on.
    search->editSearch->clear();
    search->StartSearch();
    QVERIFY(Idle());
    QCOMPARE(Requests(QStringLiteral("SearchArtikel2")).size(), 1);
}

void tst_ArtikelSuche::columnSortsReplaceEachOtherAndKeepTheRankSort()
{
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) { p.Init(QStringLiteral("Sony")); });
    QVERIFY(search);
    QVERIFY(Idle());
    TArtikelOrderBy rank;
    rank.Add(TArtikelOrderByField_StatisticsFiliale::aobsfRangUmsatzGruppe, 5, false);
    search->ProcessSucheOptions(rank, TSearchArtikelSpecialFields(), TArtikelAdditFields());
    const auto sortBy = [search](const QString &id) {
        for (int c = 0; c < search->gridData->ColumnCount(); ++c)
            if (search->gridData->Column(c).ID == id) {
                search->gridData->horizontalHeader()->sectionClicked(c);
                return true;
            }
        return false;
    };
    QVERIFY(sortBy(QStringLiteral("brutto")));
    QVERIFY(Idle());
    QVERIFY(sortBy(QStringLiteral("artbez")));
    QVERIFY(Idle());
    const QList<QJsonArray> sent = Requests(QStringLiteral("SearchArtikel"));
    QCOMPARE(sent.size(), 3);
    const QJsonObject orderby = FieldsOf(sent.last().at(4));
    QCOMPARE(orderby["orderbyitems"].toArray(), OneItem(QJsonArray({1, false})));
    QCOMPARE(orderby["statisticsfilialeitems"].toArray().size(), 1);

    // A column the server cannot sort by is refused with the message, and nothing is sent.
    search->gridData->SetColumns({{QStringLiteral("epreis"), QStringLiteral("epreis")}});
    search->gridData->horizontalHeader()->sectionClicked(0);
    QCOMPARE(fform->GetDialog()->Text(), QStringLiteral("Sort type epreis is not implemented!"));
    QVERIFY(Idle());
    QCOMPARE(Requests(QStringLiteral("SearchArtikel")).size(), 3);
}

void tst_ArtikelSuche::mergeFloatFilters_data()
{
    // Filters as "type:value" lists; types 0-3 are groups, 5 price, 6 stock.
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("incoming");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no group: replaced")
            << QStringList{"5:10"} << QStringList{"6:1"} << QStringList{"6:1"};
    QTest::newRow("group kept before the new")
            << QStringList{"3:1111", "5:10"} << QStringList{"6:1"} << QStringList{"3:1111", "6:1"};
    QTest::newRow("group cut to itself")
            << QStringList{"3:1111", "5:10"} << QStringList{} << QStringList{"3:1111"};
    QTest::newRow("incoming group replaces")
            << QStringList{"3:1111", "5:10"} << QStringList{"2:112", "6:1"}
            << QStringList{"2:112", "6:1"};
}

void tst_ArtikelSuche::mergeFloatFilters()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, incoming);
    QFETCH(QStringList, expected);
    const auto fill = [](TSearchArtikelSpecialFields &pars, const QStringList &items) {
        for (const QString &item : items)
            pars.Add(TSearchArtikelFloatField(item.section(':', 0, 0).toInt()),
                     TCompareType::ctEqual, item.section(':', 1).toDouble());
    };
    TSearchArtikelSpecialFields pars;
    TSearchArtikelSpecialFields in;
    fill(pars, current);
    fill(in, incoming);
    ArtikelSucheRules::MergeFloatFilters(pars, in);
    QStringList got;
    for (const auto &f : pars.floatitems)
        got << QStringLiteral("%1:%2").arg(int(f.gettype())).arg(f.getvalue());
    QCOMPARE(got, expected);
}

void tst_ArtikelSuche::pagesFollowTheGridsEndAndStopWhenNoMore()
{
    TArtikelSucheFr *search
            = OpenSearch([](IArtikelPicker &p) { p.InitWith(Electronics(), false); });
    QVERIFY(search);
    QVERIFY(Idle());
    QCOMPARE(PagesAsked(), QList<int>({1}));
    QCOMPARE(search->VirtualTable1.RecordCount(), 200);
    ShowLastRow(search);
    QVERIFY(Idle());
    QCOMPARE(PagesAsked(), QList<int>({1, 2}));
    // Page 3 (50 rows) measures its own rows only, not the 400 before it: deep pages stay as
    // cheap as the first.
    auto *counting = new TCountingDelegate(search->gridData->itemDelegate());
    search->gridData->setItemDelegate(counting);
    ShowLastRow(search);
    QVERIFY(Idle());
    QCOMPARE(PagesAsked(), QList<int>({1, 2, 3}));
    QCOMPARE(search->VirtualTable1.RecordCount(), 450);
    QVERIFY2(counting->measured < 200 * search->gridData->ColumnCount(),
             qPrintable(QString::number(counting->measured)));
    // The server said there are no more: the end of the grid asks for nothing.
    ShowLastRow(search);
    QVERIFY(Idle());
    QCOMPARE(PagesAsked(), QList<int>({1, 2, 3}));
    QCOMPARE(search->GetArtikelArray().size(), 450);
    // Every page is of the advisor's list: the electronics, in article-number order.
    QCOMPARE(search->GetArtikelArray().first(), 200001);
    QCOMPARE(search->GetArtikelArray().last(), 200450);
}

void tst_ArtikelSuche::failedPageKeepsRowsAndIsAskedAgain()
{
    TArtikelSucheFr *search
            = OpenSearch([](IArtikelPicker &p) { p.InitWith(Electronics(), false); });
    QVERIFY(search);
    QVERIFY(Idle());
    fserver->AddFault({{"method", "SearchArtikel2"}, {"status", 500}, {"times", 1}});
    ShowLastRow(search);
    QVERIFY(Idle());
    QVERIFY(!fform->GetDialog()->Text().isEmpty());
    QCOMPARE(search->VirtualTable1.RecordCount(), 200);
    QCOMPARE(PagesAsked(), QList<int>({1, 0}));
    // The next scroll to the end asks for page 2 again.
    search->gridData->verticalScrollBar()->setValue(0);
    ShowLastRow(search);
    QVERIFY(Idle());
    QCOMPARE(PagesAsked(), QList<int>({1, 0, 2}));
    QCOMPARE(search->VirtualTable1.RecordCount(), 400);
}

void tst_ArtikelSuche::newSearchDropsAPageStillLoading()
{
    TArtikelSucheFr *search
            = OpenSearch([](IArtikelPicker &p) { p.InitWith(Electronics(), false); });
    QVERIFY(search);
    QVERIFY(Idle());
    // Long enough that the new search's first page is answered first even on a loaded machine
    // (the log lists calls as they are answered).
    fserver->AddFault({{"method", "SearchArtikel2"}, {"delayMs", 3000}, {"times", 1}});
    ShowLastRow(search);
    QVERIFY(QTest::qWaitFor([&] { return search->gridData->GetIsWorking(); }, 5000));
    // A new search (here a header sort) while page 2 is on its way.
    search->gridData->horizontalHeader()->sectionClicked(0);
    QVERIFY(Idle());
    // The delayed page 2 answered after the new page 1 and was dropped.
    QCOMPARE(PagesAsked(), QList<int>({1, 1, 2}));
    QCOMPARE(search->gridData->GetCurrentPage(), 1);
    QCOMPARE(search->VirtualTable1.RecordCount(), 200);
    QVERIFY(fform->GetDialog()->Text().isEmpty());
}

void tst_ArtikelSuche::tapsOfPickerAndScreen()
{
    // One result opens the card at once.
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) { p.Init(QString()); });
    QVERIFY(search);
    search->cmbKriterium->setCurrentIndex(1); // "Artikelnummer"
    search->SearchArtikel(QStringLiteral("200007"), QString());
    QVERIFY(Idle());
    QCOMPARE(TArtikelDetailNewFr::log, QStringList({"Init(1 numbers, 0)", "LoadArtikel(200007)"}));

    // The main frame's number opens its own row's card among several: "2" also finds every
    // name holding a 2; by name descending the sofa 2 is not the first row.
    TArtikelDetailNewFr::log.clear();
    TArtikelOrderBy byName;
    byName.Add(TArtikelOrderByField::aobartbez, true);
    search->ProcessSucheOptions(byName, TSearchArtikelSpecialFields(), TArtikelAdditFields());
    search->cmbKriterium->setCurrentIndex(0); // "Bezeichnung"
    search->InitSearch(QStringLiteral("2"), true);
    QVERIFY(Idle());
    const QList<int> rows = search->GetArtikelArray();
    QVERIFY(rows.size() > 1);
    QVERIFY(rows.indexOf(2) > 0);
    QCOMPARE(TArtikelDetailNewFr::log,
             QStringList(
                     {QStringLiteral("Init(%1 numbers, %2)").arg(rows.size()).arg(rows.indexOf(2)),
                      "LoadArtikel(2)"}));
    // The next search is plain again.
    TArtikelDetailNewFr::log.clear();
    search->StartSearch();
    QVERIFY(Idle());
    QVERIFY(TArtikelDetailNewFr::log.isEmpty());
    search->cmbKriterium->setCurrentIndex(1);

    // As a picker the caller gets the number instead.
    QList<int> picked;
    search->SetOnArtikelSelected([&](IArtikelPicker &, int artnr) { picked << artnr; });
    search->SearchArtikel(QStringLiteral("200008"), QString());
    QVERIFY(Idle());
    QCOMPARE(picked, QList<int>({200008}));

    search->cmbKriterium->setCurrentIndex(0);
    search->SearchArtikel(QStringLiteral("Hama"), QString());
    QVERIFY(Idle());
    const int verf = search->gridData->RealColumnByID(QStringLiteral("verfbestand"));
    QVERIFY(verf >= 0);
    // Without DetailOnSelect a tap only focuses.
    search->SetDetailOnSelect(false);
    search->gridDataCellClick(0, 2);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(search->gridData->Selected(), 2);
    search->SetDetailOnSelect(true);
    // The "Verf." column opens the stock popup even in picker mode, and picks nothing.
    search->gridDataCellClick(verf, 2);
    QCOMPARE(picked.size(), 1);
    QVERIFY(fform->findChild<TBestaendeFr *>());
    // With multi-selection on, a "Verf." tap adds the article to the panel.
    search->btnMultiSelClick();
    QVERIFY(!search->ArtSelectionPanel()->isHidden());
    search->gridDataCellClick(verf, 3);
    QCOMPARE(search->ArtSelection()->Items(), QList<int>({search->GetArtikelArray()[2]}));

    // TryGetItemData reads the selected row, and nothing without one.
    TArtikelItemData data;
    QVERIFY(search->TryGetItemData(data));
    QCOMPARE(data.artnr, search->GetArtikelArray()[2]);
    QCOMPARE(data.fabrikat, QStringLiteral("Hama"));
    search->gridData->setCurrentIndex({});
    QVERIFY(!search->TryGetItemData(data));
    QVERIFY(data.artbez.isEmpty());
}

void tst_ArtikelSuche::cardSwipesMoveTheGridAndBackChainEnds()
{
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) { p.Init(QStringLiteral("Hama")); });
    QVERIFY(search);
    QVERIFY(Idle());
    const int rows = search->VirtualTable1.RecordCount();
    QVERIFY(rows >= 7);
    search->gridDataCellClick(0, 7);
    QCOMPARE(TArtikelDetailNewFr::log,
             QStringList({QStringLiteral("Init(%1 numbers, 6)").arg(rows),
                          QStringLiteral("LoadArtikel(%1)").arg(search->GetArtikelArray()[6])}));
    QVERIFY(TArtikelDetailNewFr::last);
    QCOMPARE(TArtikelDetailNewFr::last->fnumbers, search->GetArtikelArray());
    TArtikelDetailNewFr::last->onChanged(3);
    QCOMPARE(search->gridData->Selected(), 4);

    // The back chain: a remembered article reopens its card; then the search closes.
    bool cancel = false;
    bool close = true;
    fstore->ArtNrLastCalled = 200001;
    search->BackButtonClicked(cancel, close);
    QVERIFY(cancel);
    QVERIFY(!close);
    QCOMPARE(TArtikelDetailNewFr::log.mid(2),
             QStringList({"Init(1 numbers, 0)", "LoadArtikel(200001)"}));
    fstore->ArtNrLastCalled = QVariant(); // what the card's own back button does
    search->btnMultiSelClick();
    search->BackButtonClicked(cancel, close);
    QVERIFY(cancel);
    QVERIFY(!search->IsMultiSelEnabled());
    search->BackButtonClicked(cancel, close);
    QVERIFY(!cancel);
    bool called = false;
    search->SetOnBackButtonClicked([&](QObject *) { called = true; });
    search->BackButtonClicked(cancel, close);
    QVERIFY(cancel);
    QVERIFY(called);
}

void tst_ArtikelSuche::ratingsPrefixAndOrderTheRows()
{
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) {
        p.InitWith({{200001, 75.5}, {200002, 80}}, true);
    });
    QVERIFY(search);
    QVERIFY(Idle());
    QCOMPARE(search->VirtualTable1.RecordCount(), 2);
    Tick(); // the deferred decoration
    search->VirtualTable1.First();
    QCOMPARE(search->VirtualTable1.FieldByName("artbez").AsString().left(6),
             QStringLiteral("80% | "));
    search->VirtualTable1.Next();
    QCOMPARE(search->VirtualTable1.FieldByName("artbez").AsString().left(6),
             QStringLiteral("76% | "));
    // A second decoration leaves decorated rows alone.
    Tick();
    QVERIFY(!search->VirtualTable1.FieldByName("artbez").AsString().mid(6).contains("% | "));
    QCOMPARE(search->gridData->RealColumnByID(QStringLiteral("kaufberaterratingxxx")), -1);

    // Without articles nothing is searched.
    fserver->ClearLog();
    TArtikelSucheFr *empty = OpenSearch([](IArtikelPicker &p) { p.InitWith({}, true); });
    QVERIFY(empty);
    QVERIFY(Idle());
    QVERIFY(Requests(QStringLiteral("SearchArtikel2")).isEmpty());
}

void tst_ArtikelSuche::gridShowsItsColumnCountsByViewAndFilter()
{
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) { p.Init(QStringLiteral("Hama")); });
    QVERIFY(search);
    QVERIFY(Idle());
    QCOMPARE(search->ShownColumnCount(), 10);
    QCOMPARE(search->gridData->ColumnCount(), 10);
    // Pictures of both views and the selection panel at phone and tablet size, when asked for.
    if (const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR"); !dir.isEmpty()) {
        for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
            fform->resize(size);
            QCoreApplication::processEvents();
            const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            fform->grab().save(dir + QStringLiteral("/artikelsuche-standard-") + tag + ".png");
            search->ChangeGridView(search->GridShownModeItem(), true);
            fform->grab().save(dir + QStringLiteral("/artikelsuche-full-") + tag + ".png");
            search->ChangeGridView(search->GridShownModeItem(), false);
            search->btnMultiSelClick();
            search->AddAllArtikelToArtikelSelection();
            QCoreApplication::processEvents();
            fform->grab().save(dir + QStringLiteral("/artikelsuche-selection-") + tag + ".png");
            search->btnMultiSelClick();
        }
        fform->resize(1024, 768);
    }
    // The novelty filter brings its column in the standard view.
    TSearchArtikelSpecialFields novelty;
    novelty.Add(TSearchArtikelFloatField::saifErfLetztTag, TCompareType::ctLess, 4000);
    search->OnSucheOptionsSelected(novelty, TArtikelAdditFields(), TArtikelOrderBy());
    QVERIFY(Idle());
    QCOMPARE(search->ShownColumnCount(), 11);
    QCOMPARE(search->gridData->ColumnCount(), 11);
    QCOMPARE(search->ExtraColumn().Name, QStringLiteral("Neuheit"));
    // The full view: 18 columns whatever the filters.
    search->ChangeGridView(search->GridShownModeItem(), true);
    QCOMPARE(search->ShownColumnCount(), 18);
    QCOMPARE(search->gridData->ColumnCount(), 18);
    // Hidden margins stay hidden in both modes.
    search->ToggleSecrets(false);
    const int db = search->gridData->RealColumnByID(QStringLiteral("dbinklverbesserung"));
    QVERIFY(db < 0 || search->gridData->horizontalHeader()->isSectionHidden(db));
    search->ChangeGridView(search->GridShownModeItem(), false);
    const int roh = search->gridData->RealColumnByID(QStringLiteral("rohertraginklverbesserung"));
    QVERIFY(roh < 0 || search->gridData->horizontalHeader()->isSectionHidden(roh));
}

void tst_ArtikelSuche::cellColours_data()
{
    // A value set into row 2 of the result, the column looked at, and the text colour expected
    // ("" for the normal one). Dates are days from today.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("auslist");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("colour");
    const QVariant none;
    QTest::newRow("available 0") << "verfbestand" << QVariant(0.0) << none << "verfbestand"
                                 << "#ff0000";
    QTest::newRow("available -1") << "verfbestand" << QVariant(-1.0) << none << "verfbestand"
                                  << "#ff0000";
    QTest::newRow("available 2") << "verfbestand" << QVariant(2.0) << none << "verfbestand"
                                 << "";
    QTest::newRow("available empty") << "verfbestand" << none << none << "verfbestand"
                                     << "";
    QTest::newRow("end of line past") << "auslauf_dat" << QVariant(-3.0) << none << "artbez"
                                      << "#0000ff";
    QTest::newRow("end of line today") << "auslauf_dat" << QVariant(0.0) << none << "artnr"
                                       << "#0000ff";
    QTest::newRow("end of line coming") << "auslauf_dat" << QVariant(5.0) << none << "fabrikat"
                                        << "";
    QTest::newRow("delisted beats end of line")
            << "auslauf_dat" << QVariant(-3.0) << QVariant(-1.0) << "artbez"
            << "#ff0000";
}

void tst_ArtikelSuche::cellColours()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, auslist);
    QFETCH(QString, column);
    QFETCH(QString, colour);
    fdm->GetCommonInfo()->show_auslauf = true;
    fdm->GetCommonInfo()->show_auslist = true;
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) { p.Init(QStringLiteral("Hama")); });
    QVERIFY(search);
    QVERIFY(Idle());
    search->ChangeGridView(search->GridShownModeItem(), true);
    MemTable &t = search->VirtualTable1;
    const double today = DayNumber::FromDate(PeriodRules::Today());
    const auto set = [&t, today](const QString &name, const QVariant &v) {
        t.Edit();
        MemField &f = t.FieldByName(name);
        if (!v.isValid())
            f.Clear();
        else if (name.endsWith(QLatin1String("_dat")))
            f.SetAsDateTime(today + v.toDouble());
        else
            f.SetAsFloat(v.toDouble());
        t.Post();
    };
    t.SetRecNo(2);
    set(QStringLiteral("auslauf_dat"), QVariant());
    set(QStringLiteral("auslist_dat"), auslist);
    set(field, value);
    const int col = search->gridData->RealColumnByID(column);
    QVERIFY(col >= 0);
    const TCellLayout layout = search->gridData->CellLayout(col, 1);
    QCOMPARE(layout.textColor == ComponentsStyle::Palette().text ? QString()
                                                                 : layout.textColor.name(),
             colour);
    // The gross price is tinted in every row but the selected one.
    const int brutto = search->gridData->RealColumnByID(QStringLiteral("brutto"));
    search->gridData->selectRow(0);
    QVERIFY(!search->gridData->CellLayout(brutto, 0).fill.isValid());
    QVERIFY(search->gridData->CellLayout(brutto, 1).fill.isValid());
}

void tst_ArtikelSuche::salesBlockIsReportedOnceForTheFirstRow()
{
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) {
        p.InitWith({{200026, 50}, {200013, 50}, {200001, 50}}, false);
    });
    QVERIFY(search);
    QVERIFY(Idle());
    QVERIFY(!search->IsVerkaufsperre({200001}));
    QVERIFY(fform->GetDialog()->Text().isEmpty());
    QVERIFY(search->IsVerkaufsperre({200026, 200013}));
    QCOMPARE(fform->GetDialog()->Text(),
             QStringLiteral("Verkaufssperre beim Artikel 200013 vorhanden"));
}

void tst_ArtikelSuche::scannerCodesAreSearchedOneByOne()
{
    TArtikelSucheFr *search = OpenSearch([](IArtikelPicker &p) { p.Init(QString()); });
    QVERIFY(search);
    search->cmbKriterium->setCurrentIndex(2); // "EAN"
    search->SetOnArtikelSelected([](IArtikelPicker &, int) {});
    QStringList codes;
    for (int i = 1; i <= 20; ++i)
        codes << QStringLiteral("40%1").arg(100000 + i * 7919 % 1000000, 11, 10, QLatin1Char('0'));
    search->editSearch->setFocus();
    for (const QString &code : codes) {
        QTest::keyClicks(search->editSearch, code);
        QTest::keyClick(search->editSearch, Qt::Key_Return);
    }
    QVERIFY(Idle());
    // Each code went out whole, once (the log lists them as their answers went out).
    QStringList sent;
    for (const QJsonArray &params : Requests(QStringLiteral("SearchArtikel")))
        sent << params.at(1).toString();
    sent.sort();
    codes.sort();
    QCOMPARE(sent, codes);
}

VELKORA_TEST_MAIN(tst_ArtikelSuche)
#include "tst_ArtikelSuche.moc"
