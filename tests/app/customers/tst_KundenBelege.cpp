// A customer's documents and sales-history positions offscreen in the logged-in shell against the
// reference server: the record's documents sub-tabs with the period they send, the positions of
// the customer alone, and one year's documents opened from the turnover with their year chooser
// and the server sort by column.
#include "CustomersWorld.h"

#include "app/customers/AufgabenListFr.h"
#include "app/customers/BelegeDetailFr.h"
#include "app/customers/BelegeListFr.h"
#include "app/customers/KundKarteiPositionFr.h"
#include "app/customers/KundenUmsatzFr.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/ZOQPopupF.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QTabBar>
#include <QtTest>

using namespace KundenDetailRules;
using namespace Qt::StringLiterals;

namespace {

// A logged parameter: POST parameters are logged as their JSON text.
QJsonValue BelegJson(const QJsonValue &logged)
{
    // Parameters that are not logged as text pass through unchanged, so the same helper serves
    // both kinds of logged value.
    if (!logged.isString())
        return logged;
    // A QJsonDocument holds an array or an object at its top level, not a bare scalar. The text is
    // therefore wrapped as an array and element 0 taken back: "20003" becomes [20003] and yields
    // the number 20003.
    const QJsonArray parsed
            = QJsonDocument::fromJson("[" + logged.toString().toUtf8() + "]").array();
    // Text that is not valid JSON, or is empty, parses to an empty array. The logged value is then
    // returned as it was, so a plain string parameter is not lost.
    return parsed.isEmpty() ? logged : parsed.at(0);
}

// A nullable integer as sent: null, or its value.
QVariant BelegNullable(const QJsonValue &logged)
{
    // Null arrives either as JSON null or as an object whose fields carry fisnull = true; both
    // give an invalid QVariant. Use this only on parameters sent in that object form: a bare
    // number has no fields and would come back as 0.
    const QJsonValue v = BelegJson(logged);
    const QJsonObject fields = v.toObject()[QStringLiteral("fields")].toObject();
    if (v.isNull() || fields[QStringLiteral("fisnull")].toBool())
        return QVariant();
    return fields[QStringLiteral("fvalue")].toInt();
}

// Reads the texts of one column, found by its ID so that the tests do not depend on column
// positions. Grid row 0 is skipped as the header, so entry 0 of the result is the first data row.
QStringList BelegColumn(TZOQFGrid *grid, const QString &id)
{
    QStringList values;
    const int col = grid->RealColumnByID(id);
    for (int row = 1; row < grid->RowCount(); ++row)
        values << grid->CellText(col, row);
    return values;
}

// The KarteiNeu parameters in wire order.
enum { pKundnr, pPage, pPageLength, pVon, pBis, pFilter, pFilialen, pOrderBy, pDesc };

} // namespace

// One reference server lives for the whole run, while each test builds its own logged-in world and
// cleanup drops it. The tests drive the screens, wait with Idle, then compare what the server
// logged with what the grids show. Because the log is cleared at chosen points, a call count such
// as 1 covers just the step under test.
class tst_KundenBelege : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterCustomersScreens();
    }
    // The server outlives the single test, so its log has to be emptied here or calls of an
    // earlier test would be counted.
    void init() { fserver->ClearLog(); }
    void cleanup() { fworld.reset(); }

    void headerAufgabeOpensTheDocumentsTasks();

    void documentsTabsAskForTheCustomerAlone();
    void yearListSendsTheWholeYearAndReloadsOnlyOnAChange();
    void cancelledPairNamesEachOtherInTheHeader();

private:
    // Logs in with the rights that the customer, document list and document header screens need.
    // The log is cleared last, so calls made while logging in do not count.
    void World()
    {
        fworld = std::make_unique<CustomersWorld>(*fserver);
        fworld->shell->Grant(
                {u"TKundenSucheFr"_s, kBelegeDetailScreen.ClassName(), u"TBelegeListFr"_s});
        fserver->ClearLog();
    }
    TKundenDetailFr *Record(int kundnr, int tab)
    {
        TKundenDetailFr *record = fworld->OpenRecord(
                [kundnr, tab](IKundenDetailScreen &r) { r.Init(kundnr, tab); });
        // QVERIFY returns without a value when it fails, which a function returning a pointer
        // cannot do, hence the lambda. A failure marks the test as failed, but Record still goes
        // on and returns the record.
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return record;
    }
    // Gives the logged calls of a method with every parameter parsed by BelegJson, so the tests
    // can compare numbers and flags instead of their JSON text.
    QList<QJsonArray> Calls(const QString &method)
    {
        QList<QJsonArray> calls;
        for (const QJsonArray &p : fworld->Calls(method)) {
            QJsonArray parsed;
            for (const QJsonValue &v : p)
                parsed.append(BelegJson(v));
            calls << parsed;
        }
        return calls;
    }

    // Members are destroyed in reverse order, so the world, which was built on the server, goes
    // before it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_KundenBelege::documentsTabsAskForTheCustomerAlone()
{
    // The day of the customer's first invoice.
    TKundSettingsDM settings;
    // The period has to be set before the record opens on its documents tab, because the tab sends
    // its search, with the period in it, as it opens.
    settings.FPeriod.SetPeriod(QDateTime(QDate(2021, 1, 4), QTime()),
                               QDateTime(QDate(2021, 1, 4), QTime()));
    World();
    TKundenDetailFr *record = Record(20003, tiBelege);
    auto *list = record->tabs[tiBelege]->findChild<TBelegeListFr *>();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QList<QJsonArray> calls = Calls(u"KarteiNeu"_s);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].at(pKundnr).toInt(), 20003);
    QCOMPARE(calls[0].at(pPage).toInt(), 1);
    QCOMPARE(calls[0].at(pPageLength).toInt(), 100);
    // The chosen day and the 24 hours after it, sorted by the document date.
    QCOMPARE(calls[0].at(pVon).toDouble(), DayNumber::FromDate(QDate(2021, 1, 4)));
    QCOMPARE(calls[0].at(pBis).toDouble(), DayNumber::FromDate(QDate(2021, 1, 5)));
    QCOMPARE(calls[0].at(pOrderBy).toInt(), 1);
    QCOMPARE(BelegColumn(list->gridData, u"rechnr"_s), QStringList{u"900001"_s});
    QVERIFY(BelegColumn(list->gridData, u"summe"_s).first().contains(u"€"_s));
    fworld->GrabBoth(u"kunde-belege"_s);

    // The positions sub-tab: the customer's positions from every salesperson, not only from
    // the signed-in user, who has a staff number of her own.
    fserver->ClearLog();
    // The log was cleared just before, so the single KarteiPosition call below belongs to this
    // change of sub-tab.
    record->tcBelege->setCurrentIndex(1);
    QVERIFY(fworld->Idle());
    auto *positions = record->tabs[tiBelege]->findChild<TKundKarteiPositionFr *>();
    QVERIFY(positions);
    QTRY_VERIFY(positions->isVisible());
    QVERIFY(!list->isVisible());
    QVERIFY(positions->chkMeine->isHidden());
    calls = Calls(u"KarteiPosition"_s);
    QCOMPARE(calls.size(), 1);
    // The third parameter is the customer and the last one the salesperson. Both travel as
    // nullable integers, and an invalid QVariant in the last place means that no salesperson was
    // asked for.
    QCOMPARE(BelegNullable(calls[0].at(2)), QVariant(20003));
    QCOMPARE(BelegNullable(calls[0].last()), QVariant());
    // The first invoice's one position.
    QCOMPARE(positions->VirtualTable1.RecordCount(), 1);
    QCOMPARE(positions->VirtualTable1.FieldByName(u"kundnr"_s).AsInteger(), 20003);
    QCOMPARE(positions->VirtualTable1.FieldByName(u"rechnr"_s).AsInteger(), 900001);
    fworld->GrabBoth(u"kunde-kartei"_s);

    // Away to the open items and out of the tab: coming back shows the documents again.
    record->tcBelege->setCurrentIndex(2);
    QVERIFY(fworld->Idle());
    record->SetActiveTab(tiMain);
    record->SetActiveTab(tiBelege);
    QVERIFY(fworld->Idle());
    // Leaving the tab while the open items (index 2) were shown must not be remembered: the
    // sub-tab bar is back at 0, and the visible frame has to agree with it.
    QCOMPARE(record->tcBelege->currentIndex(), 0);
    QTRY_VERIFY(list->isVisible());
    QVERIFY(!positions->isVisible());

    // A document number opens its header.
    list->GridTap(0, list->gridData->RealColumnByID(u"rechnr"_s));
    fworld->Release();
    QVERIFY(fworld->Idle());
    auto *header = qobject_cast<TBelegeDetailFr *>(fworld->Current());
    QVERIFY(header);
    QCOMPARE(header->BelegNr(), 900001);
}

void tst_KundenBelege::yearListSendsTheWholeYearAndReloadsOnlyOnAChange()
{
    World();
    TKundenDetailFr *record = Record(20003, tiStatistik);
    auto *years = record->tabs[tiStatistik]->findChild<TKundenUmsatzJahrFr *>();
    QVERIFY(years);
    // BelegColumn leaves out the header, so the position found here is already the data row
    // counted from 0 that GridTap expects. indexOf gives -1 when the year is not listed, hence the
    // check before the tap.
    const int row = BelegColumn(years->gridData, u"jahr"_s).indexOf(u"2022"_s);
    QVERIFY(row >= 0);
    years->GridTap(row);
    fworld->Release();
    QVERIFY(years->Popup());
    auto *signpost = years->Popup()->InnerFrame<TKundstBrutSignPostFr>();
    QVERIFY(signpost);
    QVERIFY(!signpost->btnKartei->isHidden());
    // Cleared before the tap on the documents button, so the count further down covers everything
    // the newly opened list sends, including a search set off by filling its year chooser.
    fserver->ClearLog();
    signpost->btnKartei->click();
    fworld->Release();
    QVERIFY(fworld->Idle());
    QVERIFY(!years->Popup());
    auto *list = qobject_cast<TBelegeListFr *>(fworld->Current());
    QVERIFY(list);
    QCOMPARE(list->KundNr(), 20003);
    QVERIFY(list->btnDatum->isHidden());
    QVERIFY(!list->cmbJahr->isHidden());
    QCOMPARE(list->cmbJahr->count(), 3);
    QCOMPARE(list->cmbJahr->currentText(), u"2022"_s);

    // Filling the chooser started no search of its own: one, for the whole of 2022.
    QList<QJsonArray> calls = Calls(u"KarteiNeu"_s);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].at(pVon).toDouble(), DayNumber::FromDate(QDate(2022, 1, 1)));
    // The end of the period is the first day after it: 2022 is sent as 1 January 2022 to 1 January
    // 2023, just as the single day above ended on the next day.
    QCOMPARE(calls[0].at(pBis).toDouble(), DayNumber::FromDate(QDate(2023, 1, 1)));
    const QStringList dates = BelegColumn(list->gridData, u"redatzeit"_s);
    // The loop below would pass on an empty list, so the number of rows is checked first.
    QVERIFY(dates.size() > 50);
    for (const QString &date : dates)
        QVERIFY2(date.contains(u".2022"_s), qPrintable(date));
    fworld->GrabBoth(u"kunde-belege-jahr"_s);

    // Another year reloads with that year.
    fserver->ClearLog();
    list->cmbJahr->setCurrentIndex(list->cmbJahr->findText(u"2021"_s));
    QVERIFY(fworld->Idle());
    calls = Calls(u"KarteiNeu"_s);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].at(pVon).toDouble(), DayNumber::FromDate(QDate(2021, 1, 1)));
    QCOMPARE(calls[0].at(pBis).toDouble(), DayNumber::FromDate(QDate(2022, 1, 1)));

    // "Brutto" tapped twice: its position, ascending, then descending, from the first page.
    const int brutto = list->gridData->RealColumnByID(u"summe"_s);
    // The column's position doubles as the sort number sent to the server, so this 5 is the same 5
    // that pOrderBy must carry below. Moving the column changes both.
    QCOMPARE(brutto, 5);
    for (const bool desc : {false, true}) {
        fserver->ClearLog();
        // Calling the signal emits it, so the header reacts as to a tap without a mouse position.
        // The first pass sorts ascending; the second meets the same column again and turns the
        // order round.
        list->gridData->horizontalHeader()->sectionClicked(brutto);
        QVERIFY(fworld->Idle());
        calls = Calls(u"KarteiNeu"_s);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].at(pPage).toInt(), 1);
        QCOMPARE(calls[0].at(pOrderBy).toInt(), 5);
        QCOMPARE(calls[0].at(pDesc).toBool(), desc);
    }
    // The list is still sorted descending after the second pass, so its first row is the document
    // with the highest gross amount.
    QCOMPARE(BelegColumn(list->gridData, u"rechnr"_s).first(), u"900077"_s);
    // One index beyond the columns and one below them; both must be refused with the exception
    // rather than sent to the server. QFAIL leaves the test if no exception comes.
    for (const int index : {8, -1}) {
        try {
            list->gridDataColumnSorted(index, false);
            QFAIL("sorted by a column the list does not have");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), u"Column Index Falsch!"_s);
        }
    }
}

void tst_KundenBelege::cancelledPairNamesEachOtherInTheHeader()
{
    World();
    // The original names its cancellation, the cancellation its original; neither shows the
    // line the server leaves empty.
    const struct
    {
        // The document to open, the caption its header must show with the other document's number
        // beside it, and the caption that must not appear.
        int rechnr;
        QString shown, value, absent;
    } cases[] = {{900701, u"Storniert zu"_s, u"900702"_s, u"Storniert von"_s},
                 {900702, u"Storniert von"_s, u"900701"_s, u"Storniert zu"_s}};
    for (const auto &c : cases) {
        const int rechnr = c.rechnr;
        auto *header
                = qobject_cast<TBelegeDetailFr *>(TServicesFr::Host().Open<IBelegeDetailScreen>(
                        kBelegeDetailScreen,
                        [rechnr](IBelegeDetailScreen &view) { view.Init(rechnr); }));
        QVERIFY(header);
        QVERIFY(fworld->Idle());
        QHash<QString, QString> items;
        for (int i = 0; i < header->TableView->ItemCount(); ++i) {
            const QVariant text = header->TableView->ItemData(i, u"Text"_s);
            // A row without a "Text" value is entered under the item's own text. Captions are the
            // keys of the hash, so of two rows with the same caption the later one would win.
            items.insert(text.isValid() ? text.toString() : header->TableView->Item(i).text,
                         header->TableView->ItemData(i, u"Detail"_s).toString());
        }
        QVERIFY2(items.contains(c.shown), qPrintable(c.shown));
        QCOMPARE(items.value(c.shown), c.value);
        QVERIFY2(!items.contains(c.absent), qPrintable(c.absent));
        // Each pass closes its header again, so the second document is opened from the same
        // starting point as the first.
        fworld->shell->form->CloseFree();
        fworld->Release();
    }
}

// The document header's "Aufgabe" opens the task list of the shown document.
void tst_KundenBelege::headerAufgabeOpensTheDocumentsTasks()
{
    // This test needs the task list's right instead of the customer screens', so it builds the
    // world itself rather than through World(). The log is cleared later, once the header has
    // loaded.
    fworld = std::make_unique<CustomersWorld>(*fserver);
    fworld->shell->Grant({kBelegeDetailScreen.ClassName(), kInvoiceAufgabenScreen.ClassName()});
    auto *header = qobject_cast<TBelegeDetailFr *>(TServicesFr::Host().Open<IBelegeDetailScreen>(
            kBelegeDetailScreen, [](IBelegeDetailScreen &view) { view.Init(900001); }));
    QVERIFY(header);
    fworld->Idle();
    fserver->ClearLog();
    header->OptionClicked(QStringLiteral("Aufgabe"));
    fworld->Idle();
    fworld->Release();
    auto *tasks = qobject_cast<TInvoiceAufgabenFr *>(fworld->Current());
    QVERIFY(tasks);
    QCOMPARE(tasks->Nr(), 900001);
    // Exactly one request: opening the task list for the document must not load it twice.
    QCOMPARE(fserver->LogOf(QStringLiteral("AufgabenList")).size(), 1);
}

VELKORA_TEST_MAIN(tst_KundenBelege)
#include "tst_KundenBelege.moc"
