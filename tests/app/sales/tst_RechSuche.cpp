// The document search list against the reference server, logged in as anna: how a row reads,
// what a page's request holds for the filters, when SearchMine searches and stores its day, and
// the list's paging (a filter changed while a page is on its way, the table row of a later page,
// the criteria loaded twice).

#include "SalesWorld.h"
#include "app/sales/RechSucheFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/periods/CustomPeriodSelectorFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "shared/BelegeShared.h"
#include "support/ScreenWorld.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QListWidget>
#include <QThread>

namespace {

// The request's arrays as the server logged them: {"Values":[...]} as text.
QString LoggedParam(const QJsonObject &entry, int index)
{
    const QJsonValue v = entry.value(QStringLiteral("params")).toArray().at(index);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.isString() ? v.toString() : QString::number(v.toDouble());
}

} // namespace

class tst_RechSuche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void rows_data();
    void rows();
    void appointmentListsDrawTheSearchRows();
    void requestOfTheFilters();
    void newSortTakesEffectWhenTheListShowsAgain();
    void searchMineBeforeAndAfterTheCriteria();
    void laterPagesKeepTheirRequestAndTheirRows();
    void initTwiceListsEachCriterionOnce();
    void givenDocumentsReplaceASearchUnderWay();
    void lastRowDrawnWhileTheLastPageArrives();

private:
    // A list in the main form that has loaded its criteria (and anna's today).
    TRechSucheFr *NewList(bool waitForCriteria = true);
    // The documents of anna's branch 1 on a day, read from the server's database. Two days ago
    // they are the sample's 117 invoices of the document hub, an article card document, and,
    // when the database was made in the first hour of a day, the scan check's order written 25
    // hours before: the count depends on the hour the test runs.
    int DocumentsOfBranchOneOn(const QDate &day) const;

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    std::unique_ptr<TKundSettingsDM> fkundSettings;
};

void tst_RechSuche::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fkundSettings = std::make_unique<TKundSettingsDM>();
}

void tst_RechSuche::cleanup()
{
    fserver->ClearFaults();
    if (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    for (auto *list : fworld->form->findChildren<TRechSucheFr *>())
        delete list;
}

TRechSucheFr *tst_RechSuche::NewList(bool waitForCriteria)
{
    auto *list = new TRechSucheFr(fworld->form);
    list->setGeometry(0, 0, 400, 700);
    list->show();
    if (waitForCriteria) {
        [&] {
            QVERIFY(QTest::qWaitFor([&] { return list->IsInited(); }, 20000));
        }();
        SalesWorld::Idle();
    }
    return list;
}

void tst_RechSuche::rows_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("erledigt");
    QTest::addColumn<bool>("bezahlt");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("dot");
    QTest::newRow("paid invoice, done") << "R" << 1 << true << "signal_flag5 64x64"
                                        << "dot_green 64x64";
    QTest::newRow("unpaid invoice, not done") << "R" << 0 << false << "signal_flag8 64x64"
                                              << "dot_red 64x64";
    QTest::newRow("order partly done: no dot")
            << "U" << 2 << false << "signal_flag2 64x64" << QString();
    QTest::newRow("state 3: no flag") << "A" << 3 << true << QString() << QString();
}

// A row of the document 1234, dated 5 March 2025, of Anna Berger.
void tst_RechSuche::rows()
{
    QFETCH(QString, art);
    QFETCH(int, erledigt);
    QFETCH(bool, bezahlt);
    QFETCH(QString, flag);
    QFETCH(QString, dot);
    TMListView list;
    const int item = TRechSucheFr::CreateItem(
            &list, QStringLiteral("Meier Hans"), art, QStringLiteral("Anna Berger"), 1234,
            QDateTime(QDate(2025, 3, 5), QTime(14, 30)), 19.5, erledigt, bezahlt);
    QCOMPARE(list.ItemData(item, QStringLiteral("Detail")).toString(),
             art + " - 1234 - 05.03.2025\r\nAnna Berger");
    QCOMPARE(list.ItemData(item, QStringLiteral("nr")).toInt(), 1234);
    QCOMPARE(list.ItemData(item, QStringLiteral("art")).toString(), art);
    QCOMPARE(list.ItemData(item, QStringLiteral("Image#name")).toString(), flag);
    QCOMPARE(list.ItemData(item, QStringLiteral("ImageMiddle#name")).toString(), dot);
}

// The sales area hands the appointment detail its row builder when it registers its screens.
void tst_RechSuche::appointmentListsDrawTheSearchRows()
{
    const BelegListEntry::TCreateItem &build = BelegListEntry::CreateItem();
    QVERIFY(build);
    TMListView list;
    const int item = build(&list, QStringLiteral("Meier Hans"), QStringLiteral("R"),
                           QStringLiteral("Anna Berger"), 1234,
                           QDateTime(QDate(2025, 3, 5), QTime(14, 30)), 19.5, 1, false);
    QCOMPARE(list.ItemData(item, QStringLiteral("Detail")).toString(),
             QStringLiteral("R - 1234 - 05.03.2025\r\nAnna Berger"));
    QCOMPARE(list.ItemData(item, QStringLiteral("ImageMiddle#name")).toString(),
             QStringLiteral("dot_red 64x64"));
}

// Each row changes one filter of a fresh list and names what the request must then hold.
void tst_RechSuche::requestOfTheFilters()
{
    using RechSucheRules::TRequest;
    struct TCase
    {
        const char *name;
        std::function<void(TRechSucheFr *)> change;
        std::function<bool(const TRequest &)> holds;
    };
    const std::vector<TCase> cases{
            {"all done states: no restriction", [](TRechSucheFr *) {},
             [](const TRequest &r) {
                 return r.erledigt.empty();
             }},
            {"one done state left out: the other two",
             [](TRechSucheFr *l) {
                 l->CustSelErledigt->SetSelectedIntegerValues({0, 2});
             },
             [](const TRequest &r) {
                 return r.erledigt == std::vector<qint32>{0, 2};
             }},
            {"both paid states: both sent", [](TRechSucheFr *) {},
             [](const TRequest &r) {
                 return r.bezahlt == std::vector<qint32>{1, 0};
             }},
            {"all channels: -1", [](TRechSucheFr *) {},
             [](const TRequest &r) {
                 return r.vk == std::vector<qint32>{-1};
             }},
            {"1 to 31 March: to 1 April 00:00",
             [](TRechSucheFr *l) {
                 l->CustomPeriodSelectorFr1->Init(QDate(2025, 3, 1), QDate(2025, 3, 31));
             },
             [](const TRequest &r) {
                 return r.von == QDateTime(QDate(2025, 3, 1), QTime(0, 0))
                        && r.bis == QDateTime(QDate(2025, 4, 1), QTime(0, 0));
             }},
    };
    for (const TCase &c : cases) {
        TRechSucheFr *fresh = NewList();
        c.change(fresh);
        QVERIFY2(c.holds(fresh->ComposeRequest(false)), c.name);
        delete fresh;
    }
}

void tst_RechSuche::newSortTakesEffectWhenTheListShowsAgain()
{
    TRechSucheFr *list = NewList();
    list->SearchMine();
    QVERIFY(SalesWorld::Idle());
    QTRY_VERIFY(!list->ListView1->GetIsWorking());
    list->ShowFilterPage();
    fserver->ClearLog();
    const QString sum = QStringLiteral("[[2,");
    list->lvSortItemClick(2); // "Summe": ascending first
    QVERIFY(list->IsRefreshNeeded());
    SalesWorld::Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchRechbuchOfDay")).size(), 0);
    list->ShowListPage();
    QVERIFY(SalesWorld::Idle());
    QJsonArray log = fserver->LogOf(QStringLiteral("SearchRechbuchOfDay"));
    QCOMPARE(log.size(), 1);
    QVERIFY2(LoggedParam(log.at(0).toObject(), 7).contains(sum + "false]]"),
             qPrintable(LoggedParam(log.at(0).toObject(), 7)));
    list->ShowFilterPage();
    list->lvSortItemClick(2); // again: descending
    list->ShowListPage();
    QVERIFY(SalesWorld::Idle());
    log = fserver->LogOf(QStringLiteral("SearchRechbuchOfDay"));
    QCOMPARE(log.size(), 2);
    QVERIFY(LoggedParam(log.at(1).toObject(), 7).contains(sum + "true]]"));
}

// Before the criteria have arrived SearchMine searches once they are there and stores its day
// for the card-index lists; once they are there it searches at once and stores nothing.
void tst_RechSuche::searchMineBeforeAndAfterTheCriteria()
{
    const QDateTime earlier(QDate(2020, 1, 1), QTime(0, 0));
    KundSettingsDM->FPeriod.SetPeriod(earlier, earlier);
    fserver->ClearLog();
    TRechSucheFr *list = NewList(false);
    list->SearchMine();
    QVERIFY(QTest::qWaitFor([&] { return list->IsInited(); }, 20000));
    QVERIFY(SalesWorld::Idle());
    const QJsonArray log = fserver->Log();
    qint64 criteria = -1, day = -1;
    int days = 0;
    for (const QJsonValue &v : log) {
        const QJsonObject e = v.toObject();
        const QString method = e.value(QStringLiteral("method")).toString();
        if (method.endsWith(QLatin1String("GetKriteriumList")))
            criteria = e.value(QStringLiteral("seq")).toInteger();
        if (method.endsWith(QLatin1String("SearchRechbuchOfDay"))) {
            day = e.value(QStringLiteral("seq")).toInteger();
            ++days;
            QCOMPARE(LoggedParam(e, 0), QStringLiteral("1")); // only mine
        }
    }
    QCOMPARE(days, 1);
    QVERIFY(criteria > 0 && day > criteria);
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    QCOMPARE(KundSettingsDM->FPeriod.Von, today);
    // anna's four documents of today, Jürgen's not.
    QTRY_COMPARE(list->ListView1->ItemCount(), 4);

    KundSettingsDM->FPeriod.SetPeriod(earlier, earlier);
    list->SearchMine();
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchRechbuchOfDay")).size(), 2);
    QCOMPARE(KundSettingsDM->FPeriod.Von, earlier);
}

int tst_RechSuche::DocumentsOfBranchOneOn(const QDate &day) const
{
    const double from = DayNumber::FromDateTime(day.startOfDay());
    return ServerValue(*fserver, QStringLiteral("SELECT count(*) FROM belege WHERE filiale = 1 "
                                                "AND redatzeit >= %1 AND redatzeit < %2")
                                         .arg(from, 0, 'f', 0)
                                         .arg(from + 1, 0, 'f', 0))
            .toInt();
}

// Two days ago anna has more than a page of documents in her branch (118 or 119, see
// DocumentsOfBranchOneOn): page 2 is asked for, the paid filter changes
// while it is on its way, and it still arrives as it was asked; every row of page 2 then gives its
// own document.
void tst_RechSuche::laterPagesKeepTheirRequestAndTheirRows()
{
    TRechSucheFr *list = NewList();
    list->DateEdit1->setDate(QDate::currentDate().addDays(-2)); // starts the one-day search
    QVERIFY(SalesWorld::Idle());
    QTRY_COMPARE(list->VirtualTable1.RecordCount(), 100);
    fserver->ClearLog();
    fserver->AddFault({{"method", "SearchRechbuchOfDay"}, {"delayMs", 1500}});
    list->ListView1->GetOnLastRawDraw()();
    QVERIFY(list->ListView1->GetIsWorking());
    list->CustSelBezahlt->SetSelectedIntegerValues({1});
    // A one-day search while the page loads is refused and leaves the list as it is.
    list->btnTodayClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Ergebnisse werden noch geladen..."));
    fworld->Answer(true);
    QVERIFY(SalesWorld::Idle());
    QTRY_VERIFY(!list->ListView1->GetIsWorking());
    const QJsonArray log = fserver->LogOf(QStringLiteral("SearchRechbuchOfDay"));
    QCOMPARE(log.size(), 1);
    QVERIFY2(LoggedParam(log.at(0).toObject(), 5).contains(QStringLiteral("[1,0]")),
             qPrintable(LoggedParam(log.at(0).toObject(), 5)));
    const int documents = DocumentsOfBranchOneOn(QDate::currentDate().addDays(-2));
    QVERIFY(documents > 100);
    QCOMPARE(list->VirtualTable1.RecordCount(), documents);
    QCOMPARE(list->ListView1->ItemCount(), documents);

    for (int row : {0, 99, 100, documents - 1}) {
        list->ListView1->setCurrentIndex(list->ListView1->model()->index(row, 0));
        MemTable *ds = nullptr;
        int nr = 0;
        QVERIFY(list->TryGetData(ds, nr));
        QCOMPARE(nr, list->ListView1->ItemData(row, QStringLiteral("nr")).toInt());
        QCOMPARE(ds->FieldByName(QStringLiteral("rechnr")).AsInteger(), nr);
    }
}

// The opener's Init after the list's own: every criterion once, the chosen one kept.
void tst_RechSuche::initTwiceListsEachCriterionOnce()
{
    TRechSucheFr *list = NewList();
    const int count = list->CKriterium->count();
    QVERIFY(count >= 2);
    list->CKriterium->setCurrentIndex(1);
    const QString chosen = list->CKriterium->currentText();
    list->Init();
    QVERIFY(SalesWorld::Idle());
    QTRY_COMPARE(list->KritData().size(), count);
    QCOMPARE(list->CKriterium->count(), count);
    QCOMPARE(list->CKriterium->currentText(), chosen);
}

// A ready list of documents: a page still under way is dropped, the list shows the documents in
// order, and both TryGetData forms answer for the chosen one.
void tst_RechSuche::givenDocumentsReplaceASearchUnderWay()
{
    TRechSucheFr *list = NewList();
    fserver->AddFault({{"method", "SearchRechbuchOfDay"}, {"delayMs", 800}});
    list->DateEdit1->setDate(QDate::currentDate().addDays(-2)); // starts the one-day search
    QVERIFY(list->ListView1->GetIsWorking());
    QList<TBelegeItem> belege(2);
    belege[0].kompname = QStringLiteral("Meier Hans");
    belege[0].art = QStringLiteral("R");
    belege[0].rechnr = 31;
    belege[0].redatzeit = DayNumber::FromDate(QDate(2025, 3, 5));
    belege[0].bezahlt = true;
    belege[1].kompname = QStringLiteral("Schulz Eva");
    belege[1].art = QStringLiteral("A");
    belege[1].rechnr = 42;
    belege[1].summe = 12.5;
    list->Init(belege);
    QTest::qWait(1200); // the delayed page has arrived and is dropped
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(list->ListView1->ItemCount(), 2);
    QCOMPARE(list->ListView1->ItemData(0, QStringLiteral("Detail")).toString(),
             QStringLiteral("R - 31 - 05.03.2025\r\n"));
    QCOMPARE(list->ListView1->ItemData(0, QStringLiteral("ImageMiddle#name")).toString(),
             QStringLiteral("dot_green 64x64"));

    list->ListView1->setCurrentIndex(list->ListView1->model()->index(1, 0));
    MemTable *ds = nullptr;
    int nr = 0;
    QVERIFY(list->TryGetData(ds, nr));
    QCOMPARE(nr, 42);
    QCOMPARE(ds->FieldByName(QStringLiteral("rechnr")).AsInteger(), 42);
    QCOMPARE(ds->FieldByName(QStringLiteral("summe")).AsFloat(), 12.5);
    QString text;
    nr = 0;
    QVERIFY(list->TryGetData(text, nr));
    QCOMPARE(nr, 42);
    QCOMPARE(text, QStringLiteral("Schulz Eva"));

    list->ListView1->setCurrentIndex(QModelIndex());
    QVERIFY(!list->TryGetData(text, nr));
}

// The last row is drawn (the options unfolding repaint the list) while the answer with the last
// page is already on its way: once that page is in, the draw asks for nothing more, and nothing
// fails.
void tst_RechSuche::lastRowDrawnWhileTheLastPageArrives()
{
    TRechSucheFr *list = NewList();
    list->DateEdit1->setDate(QDate::currentDate().addDays(-2)); // starts the one-day search
    QVERIFY(SalesWorld::Idle());
    QTRY_COMPARE(list->VirtualTable1.RecordCount(), 100);
    fserver->ClearLog();
    list->ListView1->GetOnLastRawDraw()();
    QVERIFY(list->ListView1->GetIsWorking());
    // The answer arrives while the GUI thread is busy; the list is drawn before it is taken in.
    QThread::msleep(1500);
    list->ListView1->scrollToBottom();
    list->ListView1->viewport()->repaint();
    fworld->Tick();
    QVERIFY(SalesWorld::Idle());
    QCoreApplication::processEvents();
    QCOMPARE(fworld->DialogText(), QString());
    QCOMPARE(list->ListView1->ItemCount(),
             DocumentsOfBranchOneOn(QDate::currentDate().addDays(-2)));
    QVERIFY(list->ListView1->GetAllLoaded());
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchRechbuchOfDay")).size(), 1);
}

VELKORA_TEST_MAIN(tst_RechSuche)
#include "tst_RechSuche.moc"
