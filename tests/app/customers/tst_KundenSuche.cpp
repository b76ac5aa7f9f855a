// The customer search offscreen in the logged-in shell against the reference server, read from
// the request log: the number criterion, paging as the grid reaches its end, sorting, one hit
// chosen at once (record or picker), the list's texts, and the plus button's new customer,
// returned at once to a picker.
#include "CustomersWorld.h"

#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

// One server serves the whole run while every test gets a new world. The request log therefore
// carries over between tests, and each test that counts calls clears it first. Slots run in the
// order they are declared, so the insert of the last one comes after the paging test has counted
// its 450 rows on the same server.
class tst_KundenSuche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fworld = std::make_unique<CustomersWorld>(*fserver); }
    // cleanup() runs after a failed check too, so the screens of one test do not reach into the
    // next.
    void cleanup() { fworld.reset(); }

    void numberSearchesAtOnceAndOpensItsRecord();
    void pagesArriveAsTheGridReachesItsEnd();
    void sortByColumnSearchesAgain();
    void unknownSortColumnTellsAndDoesNotSearch();
    void oneHitInAPickerIsReturnedAndCloses();
    void listShowsNineTexts();
    void newCustomerIsReturnedAtOnce();

private:
    // Opens the search without any setup and starts it afterwards; null means that the screen did
    // not open. The picker tests do not use this, as their handler has to be in place before the
    // search starts.
    TKundenSucheFr *Search(const QString &text, bool openDetail = false)
    {
        TKundenSucheFr *search = fworld->OpenSearch({});
        if (search)
            search->InitSearch(text, openDetail);
        return search;
    }

    // Members are destroyed in reverse order, so the world goes before the server it was built on.
    // Keep this order of declaration.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_KundenSuche::numberSearchesAtOnceAndOpensItsRecord()
{
    fserver->ClearLog();
    // As the main frame opens a customer by number: the search finds the one row and the record
    // of that customer opens without a tap.
    TKundenSucheFr *search = Search(QStringLiteral("20017"), true);
    QVERIFY(search);
    QVERIFY(fworld->Idle());
    // The arguments are read by their position: 0 is the criterion, 1 the text, 2 the sorting, 3
    // the page length and 4 the page number.
    const QList<QJsonArray> searches = fworld->Calls(QStringLiteral("SearchKunde"));
    QCOMPARE(searches.size(), 1);
    QCOMPARE(searches[0].at(0).toString(),
             QStringLiteral("{12BED87B-3C4E-44C0-A854-9DF5632BB0C5}14"));
    QCOMPARE(searches[0].at(1).toString(), QStringLiteral("20017"));
    auto *record = qobject_cast<TKundenDetailFr *>(fworld->Current());
    QVERIFY(record);
    // The record loads its own data once it is open, so a second wait is needed before its editors
    // can be compared.
    QVERIFY(fworld->Idle());
    QCOMPARE(record->KundNr(), std::optional(20017));
    // The record's name is held against the row the search found, not against a literal, so the
    // test does not depend on what this customer is called.
    QCOMPARE(record->editors.value(QStringLiteral("name"))->text(),
             search->VirtualTable1.FieldByName(QStringLiteral("name")).AsString());
    fworld->Grab(QStringLiteral("kunde-record-tablet"));
}

void tst_KundenSuche::pagesArriveAsTheGridReachesItsEnd()
{
    TKundenSucheFr *search = Search(QString());
    QVERIFY(fworld->Idle());
    // The log is cleared once the opening has settled, so the counts below start with the click on
    // the search button.
    fserver->ClearLog();
    search->btnSucheClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(search->VirtualTable1.RecordCount(), 200);
    QCOMPARE(fworld->Calls(QStringLiteral("SearchKunde")).size(), 1);
    // A full page of 200 brings the count from 200 to 400, and the last one adds the remaining 50.
    for (int expected : {400, 450}) {
        search->gridData->scrollToBottom();
        // Scrolling only starts the request. The rows arrive later through the event loop, hence
        // the wait for the count, of ten seconds at most.
        QVERIFY(QTest::qWaitFor([&] { return search->VirtualTable1.RecordCount() == expected; },
                                10000));
        QVERIFY(fworld->Idle());
    }
    const QList<QJsonArray> pages = fworld->Calls(QStringLiteral("SearchKunde"));
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pages[i].at(3).toInt(), 200); // page length
        // Page numbers start at 1, not at 0.
        QCOMPARE(pages[i].at(4).toInt(), i + 1);
    }
    // The last page said there is nothing more: the end of the grid asks no more.
    search->gridData->scrollToBottom();
    // Lets the scrolling take effect first, so that a fourth request would be in the log before it
    // is counted.
    QApplication::processEvents();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("SearchKunde")).size(), 3);
    // The list holds the same rows as the grid, although only the grid was scrolled.
    QCOMPARE(search->lvKunden->ItemCount(), 450);
    fworld->GrabBoth(QStringLiteral("kunden-suche-grid"));
}

void tst_KundenSuche::sortByColumnSearchesAgain()
{
    TKundenSucheFr *search = Search(QStringLiteral("Müller"));
    QVERIFY(fworld->Idle());
    fserver->ClearLog();
    QHeaderView *header = search->gridData->horizontalHeader();
    // The header speaks in section numbers, so the column id is turned into one. The check below
    // keeps a missing column from being clicked as a negative section.
    const int plz = search->gridData->RealColumnByID(QStringLiteral("plz"));
    QVERIFY(plz >= 0);
    // A first tap sorts ascending, a second descending.
    header->sectionClicked(plz);
    QVERIFY(fworld->Idle());
    header->sectionClicked(plz);
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> searches = fworld->Calls(QStringLiteral("SearchKunde"));
    QCOMPARE(searches.size(), 2);
    // kobplz is ordinal 5.
    QVERIFY2(searches[0].at(2).toString().contains(QStringLiteral("[[5,false]]")),
             qPrintable(searches[0].at(2).toString()));
    QVERIFY2(searches[1].at(2).toString().contains(QStringLiteral("[[5,true]]")),
             qPrintable(searches[1].at(2).toString()));
    // The table now holds the second, descending answer. The walk starts from "99999", which no
    // five-digit postcode exceeds, so the first row passes. Comparing as text gives the order of
    // the numbers because the lengths are equal, and equal neighbours are allowed.
    search->VirtualTable1.First();
    QString previous = QStringLiteral("99999");
    for (; !search->VirtualTable1.Eof(); search->VirtualTable1.Next()) {
        const QString p = search->VirtualTable1.FieldByName(QStringLiteral("plz")).AsString();
        QVERIFY(p <= previous);
        previous = p;
    }
}

void tst_KundenSuche::unknownSortColumnTellsAndDoesNotSearch()
{
    TKundenSucheFr *search = Search(QStringLiteral("Müller"));
    QVERIFY(fworld->Idle());
    // A column the service has no sort key for.
    std::vector<TZoqColumn> columns;
    // SetColumns() takes the whole set, so the present columns are copied first and the new one is
    // put at the end.
    for (int i = 0; i < search->gridData->ColumnCount(); ++i)
        columns.push_back(search->gridData->Column(i));
    columns.push_back({QStringLiteral("email"), QStringLiteral("E-Mail")});
    search->gridData->SetColumns(columns);
    fserver->ClearLog();
    search->gridData->horizontalHeader()->sectionClicked(
            search->gridData->RealColumnByID(QStringLiteral("email")));
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Shown(), QStringLiteral("Sort type email is not implemented!"));
    // The column is turned down before anything goes to the server, so the rows shown stay those
    // of the last search.
    QCOMPARE(fworld->Calls(QStringLiteral("SearchKunde")).size(), 0);
}

void tst_KundenSuche::oneHitInAPickerIsReturnedAndCloses()
{
    QList<TKundeData> picked;
    TKundenSucheFr *search = fworld->OpenSearch([&picked](IKundenSucheScreen &picker) {
        // The handler must be set before InitSearch(): a single hit is returned without a tap, and
        // a handler set later could miss it.
        picker.SetOnSelectedEvent([&picked](const TKundeData &d) { picked.append(d); });
        picker.InitSearch(QStringLiteral("20024"), false);
    });
    QVERIFY(search);
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0].nr, 20024);
    // The dispatch way as the number it is, not a flag.
    QCOMPARE(picked[0].rechnungsversand, 2);
    QVERIFY(picked[0].firma.endsWith(QStringLiteral("GmbH")));
    QCOMPARE(picked[0].komplettname, picked[0].vorname + QLatin1Char(' ') + picked[0].name);
    QVERIFY(!picked[0].tel.isEmpty());
    // The search closed itself and opened no record.
    QVERIFY(!qobject_cast<TKundenSucheFr *>(fworld->Current()));
    QVERIFY(!qobject_cast<TKundenDetailFr *>(fworld->Current()));
    // Checking the current screen alone would not notice a record that had opened and closed
    // again; its loading call would show up here.
    QCOMPARE(fworld->Calls(QStringLiteral("Kundstamm")).size(), 0);
}

void tst_KundenSuche::listShowsNineTexts()
{
    // The narrow size is set before the search opens, so the list is laid out for it from the
    // start.
    fworld->shell->form->resize(400, 720);
    TKundenSucheFr *search = Search(QStringLiteral("Hoffmann"));
    QVERIFY(fworld->Idle());
    search->TabControl1->setCurrentWidget(search->Liste);
    QApplication::processEvents();
    int row = -1;
    // Text5 carries the customer number. The row is looked up by it because several customers can
    // share the name searched for.
    for (int i = 0; i < search->lvKunden->ItemCount(); ++i)
        if (search->lvKunden->ItemData(i, QStringLiteral("Text5")).toString()
            == QLatin1String("20024"))
            row = i;
    QVERIFY(row >= 0);
    const QString name = search->lvKunden->ItemData(row, QStringLiteral("Text1")).toString();
    QVERIFY2(name.startsWith(QStringLiteral("Hoffmann, Emma"))
                     && name.endsWith(QStringLiteral(", Dr.")),
             qPrintable(name));
    QCOMPARE(search->lvKunden->ItemData(row, QStringLiteral("Text4")).toString(),
             QStringLiteral("Hoffmann GmbH, Niederlassung Nord"));
    // Two text columns of (width - 90) / 2 and the phone column of 90, also once the list's
    // scroll bar has taken its room.
    const auto placed = [&](const char *name) {
        const int w = search->lvKunden->viewport()->width();
        // Lays the row out at the present width and returns the rectangle of the named text. A
        // name that is not there gives an empty rectangle at 0, which the position checks below do
        // not accept.
        for (const TPlacedObject &p : search->lvKunden->ItemObjects(row, QRectF(0, 0, w, 60)))
            if (p.object.name == QLatin1String(name))
                return p.rect;
        return QRectF();
    };
    const auto width = [&] {
        return search->lvKunden->viewport()->width();
    };
    // The check is repeated until the layout has settled, and the width is read anew each time. At
    // a width of 400 Text4 starts at 155 and Text7 at 310. Dividing by 2.0 keeps the half pixel of
    // an odd width.
    QTRY_VERIFY2(qAbs(placed("Text4").left() - (width() - 90) / 2.0) < 1,
                 qPrintable(QString::number(placed("Text4").left())));
    QVERIFY(qAbs(placed("Text7").left() - (width() - 90)) < 1);
    // The text is 4 narrower than its column of 90.
    QVERIFY(qAbs(placed("Text7").width() - 86) < 1);
    fworld->GrabBoth(QStringLiteral("kunden-suche-liste"));
}

void tst_KundenSuche::newCustomerIsReturnedAtOnce()
{
    QList<TKundeData> picked;
    TKundenSucheFr *search = fworld->OpenSearch([&picked](IKundenSucheScreen &picker) {
        picker.SetOnSelectedEvent([&picked](const TKundeData &d) { picked.append(d); });
        // Both this and the handler must be set before the search starts, as for any picker.
        picker.SetReturnNewKundeImmediately(true);
        picker.InitSearch(QString(), false);
    });
    QVERIFY(fworld->Idle());
    search->editSearch->setText(QStringLiteral("meier,hans"));
    search->PlusClicked();
    auto *record = qobject_cast<TKundenDetailFr *>(fworld->Current());
    QVERIFY(record);
    QVERIFY(fworld->Idle());
    QCOMPARE(record->GetCurrentMode(), TCRUDFr::TCurrentMode::Insert);
    // The two names come from splitting the search text at its comma, with the first letters
    // raised.
    QCOMPARE(record->editors.value(QStringLiteral("name"))->text(), QStringLiteral("Meier"));
    QCOMPARE(record->editors.value(QStringLiteral("vorname"))->text(), QStringLiteral("Hans"));
    // The search text had only two parts, so postcode and town are still empty and are typed in
    // here.
    for (const auto &[field, value] : {std::pair{"plz", "24103"}, std::pair{"ort", "Kiel"}}) {
        TLBEdit *edit = record->editors.value(QLatin1String(field));
        edit->setText(QLatin1String(value));
        // setText() does not emit editingFinished(), so the signal is raised by hand for whatever
        // waits for the end of the input.
        edit->editingFinished();
    }
    fserver->ClearLog();
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(fworld->Calls(QStringLiteral("KundeAnlagenDS")).size(), 1);
    QCOMPARE(picked.size(), 1);
    QVERIFY(picked[0].nr > 20450);
    // Meier was typed in and yet the name comes back empty: a customer returned at once brings its
    // new number, not the contents of the form. A picker that needs more has to load it by that
    // number.
    QVERIFY(picked[0].name.isEmpty());
    QCOMPARE(picked[0].rechnungsversand, 0);
    // Nothing of the record after the insert: no reload, no consent (the main frame's own
    // polling goes on).
    const QJsonArray log = fserver->Log();
    // Walks back from the end of the log to the insert. The index is signed so that it can reach
    // -1 when there is no such call, which the check after the loop then reports.
    qsizetype at = log.size() - 1;
    while (at >= 0
           && log[at].toObject()[QStringLiteral("method")].toString()
                      != QLatin1String("KundeAnlagenDS"))
        --at;
    QVERIFY(at >= 0);
    const QStringList recordMethods{"Kundstamm",
                                    "DirektmarketingGet",
                                    "DirektmarketingSet",
                                    "KundeEditierenDS",
                                    "KundeAnlagenDS",
                                    "IsDravinekKundenProgram",
                                    "KundstammPflichtfelder"};
    // Starts behind the insert itself, whose method name is in the list too and would fail the
    // check.
    for (qsizetype i = at + 1; i < log.size(); ++i)
        QVERIFY2(!recordMethods.contains(log[i].toObject()[QStringLiteral("method")].toString()),
                 qPrintable(log[i].toObject()[QStringLiteral("method")].toString()));
    // Both the record and the search have closed.
    QVERIFY(!qobject_cast<TKundenDetailFr *>(fworld->Current()));
    QVERIFY(!qobject_cast<TKundenSucheFr *>(fworld->Current()));
}

VELKORA_TEST_MAIN(tst_KundenSuche)
#include "tst_KundenSuche.moc"
