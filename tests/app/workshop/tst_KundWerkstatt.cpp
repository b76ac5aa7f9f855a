// A customer's earlier repair orders offscreen in the logged-in shell against the reference
// server: the rows and fields the server sends, a tapped row opening the order card or, as a
// picker, handing the positioned table over; a customer without orders; a second customer
// replacing the first, also when the first answer comes late.
#include "WorkshopWorld.h"

#include "app/workshop/KundWerkstattFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "framework/DayNumber.h"
#include "support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// All cases share one server, while each gets a newly logged-in shell. The server's log therefore
// carries over from case to case, and a test that counts calls clears it first.
class tst_KundWerkstatt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fworld = std::make_unique<WorkshopWorld>(*fserver); }
    // Destroying the world also clears the server's faults, so the delayed answer of the last case
    // cannot reach another one.
    void cleanup() { fworld.reset(); }

    void listsTheOrdersAndOpensTheCard();
    void pickerGetsTheTappedOrder();
    void customerWithoutOrdersOpensNothing();
    void laterCustomerReplacesTheRows();

private:
    // The callback runs on the frame as it is opened, which lets a test prepare it before its
    // first request. The result is null if the host opened something other than a
    // TKundWerkstattFr, so callers check it.
    TKundWerkstattFr *Orders(const std::function<void(IKundWerkstattFrame &)> &init)
    {
        return qobject_cast<TKundWerkstattFr *>(
                TServicesFr::Host().Open<IKundWerkstattFrame>(kKundWerkstattFrame, init));
    }
    TKundWerkstattFr *Orders(int kundnr)
    {
        return Orders([kundnr](IKundWerkstattFrame &f) { f.Init(kundnr); });
    }
    // Walks the table by record number, which starts at 1. The cursor is moved and not put back:
    // afterwards it stands on the last record.
    static QList<int> RepNrs(TKundWerkstattFr *orders)
    {
        QList<int> repnrs;
        for (int r = 1; r <= orders->VirtualTable1.RecordCount(); ++r) {
            orders->VirtualTable1.SetRecNo(r);
            repnrs << orders->VirtualTable1.FieldByName(QStringLiteral("repnr")).AsInteger();
        }
        return repnrs;
    }

    // The world keeps a reference to the server, so the server is declared first and destroyed
    // last.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkshopWorld> fworld;
};

void tst_KundWerkstatt::listsTheOrdersAndOpensTheCard()
{
    fserver->ClearLog();
    TKundWerkstattFr *orders = Orders(20444);
    QVERIFY(orders);
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("WerkstattHistorie"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].at(0).toInt(), 20444);
    // Newest first, as the server sends them.
    QCOMPARE(RepNrs(orders), QList<int>({446, 445, 444}));
    // CellText takes the column first, then the row. Row 0 is the header, so grid row 1 shows
    // record 1.
    QStringList headers;
    for (int c = 0; c < orders->gridData->ColumnCount(); ++c)
        headers << orders->gridData->CellText(c, 0);
    QCOMPARE(headers, QStringList({"Nr.", "Filiale", "Datum", "Reparaturart", "Fabrikat",
                                   "Typenbezeichnung", "Geräteart", "Status"}));
    QCOMPARE(orders->gridData->CellText(0, 1), QStringLiteral("446"));
    // RepNrs left the cursor on the last order, 444; the date compared next belongs to the first
    // row.
    orders->VirtualTable1.SetRecNo(1);
    QCOMPARE(orders->gridData->CellText(2, 1),
             DayNumber::ToDate(
                     orders->VirtualTable1.FieldByName(QStringLiteral("vdatum")).AsDateTime())
                     .toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(orders->gridData->CellText(6, 2), QStringLiteral("Kühlschrank"));
    fworld->Grab(QStringLiteral("kund-werkstatt"));

    // A tap on the header row must open nothing. The tap on row 2 then has to ask for order 445,
    // the second of 446, 445, 444.
    orders->RowTapped(0);
    QCOMPARE(fworld->Current(), orders);
    orders->RowTapped(2);
    QVERIFY(fworld->Idle());
    auto *card = fworld->CurrentAs<TWerkstattDetailFr>();
    QVERIFY(card);
    QCOMPARE(fworld->Calls(QStringLiteral("WerkstattInfo")).last().at(0).toInt(), 445);
}

void tst_KundWerkstatt::pickerGetsTheTappedOrder()
{
    QList<QVariantMap> picked;
    // Setting OnSelected is what turns the list into a picker. It is set before Init, so the frame
    // is a picker before any row arrives.
    TKundWerkstattFr *orders = Orders([&](IKundWerkstattFrame &f) {
        dynamic_cast<TKundWerkstattFr &>(f).OnSelected = [&](MemTable &table) {
            // The values are copied inside the handler because the table stands on the tapped row
            // only for now; the next tap moves it.
            QVariantMap values;
            for (const QString &name : table.FieldNames())
                values[name] = table.FieldByName(name).AsVariant();
            picked << values;
        };
        f.Init(20444);
    });
    QVERIFY(orders);
    QVERIFY(fworld->Idle());
    // Cleared once the list has loaded, so the count of WerkstattInfo calls covers just the two
    // taps.
    fserver->ClearLog();
    orders->RowTapped(1);
    orders->RowTapped(3);
    QVERIFY(fworld->Idle());
    // The receiver closes the list: nothing else opened and no order was read.
    QCOMPARE(fworld->Current(), orders);
    QCOMPARE(fworld->Calls(QStringLiteral("WerkstattInfo")).size(), 0);
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked[0][QStringLiteral("repnr")].toInt(), 446);
    QCOMPARE(picked[1][QStringLiteral("repnr")].toInt(), 444);

    // What the intake takes over: the order's own values and its article's group levels.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kw"));
    // Reads the server's own database file, so the expected values are not repeated here. The
    // connection has a name of its own and leaves the default connection alone.
    db.setDatabaseName(fserver->DatabaseFile());
    QVERIFY(db.open());
    for (const QVariantMap &row : std::as_const(picked)) {
        QSqlQuery q(db);
        // The aliases rename the columns to the field names of the list, because the loop uses
        // each result column's name as the key into the picked row.
        q.prepare(QStringLiteral("SELECT w.artnr, w.gernr, w.fabrikat AS typenbez, "
                                 "w.artikel AS type, a.gruppe, a.untergruppe, a.obergruppe, "
                                 "a.gbereich FROM werkstatt w JOIN artikel a ON a.artnr = w.artnr "
                                 "WHERE w.repnr = ?"));
        q.addBindValue(row[QStringLiteral("repnr")]);
        QVERIFY(q.exec() && q.next());
        for (int i = 0; i < q.record().count(); ++i) {
            const QString name = q.record().fieldName(i);
            // Null is ruled out first, since a null value also converts to an empty text and would
            // match an empty column.
            QVERIFY2(!row[name].isNull(), qPrintable(name));
            // Compared as text, because the table and the SQL driver may hold the same number in
            // different types.
            QCOMPARE(row[name].toString(), q.value(i).toString());
        }
    }
    db.close();
    // The order taken in without order type and device kind sends both as null.
    for (const char *name : {"atyp", "Auftragstypbez", "gerartnr", "geraet"})
        QVERIFY2(picked[0][QLatin1String(name)].isNull(), name);
    // Order 444 is the counterpart with type and device kind set, which shows that the nulls of
    // 446 come from the order and not from lost fields.
    QCOMPARE(picked[1][QStringLiteral("atyp")].toInt(), 1);
    QCOMPARE(picked[1][QStringLiteral("Auftragstypbez")].toString(), QStringLiteral("Reparatur"));
    QCOMPARE(picked[1][QStringLiteral("gerartnr")].toInt(), 11);
    QCOMPARE(picked[1][QStringLiteral("geraet")].toString(), QStringLiteral("Waschmaschine"));
}

void tst_KundWerkstatt::customerWithoutOrdersOpensNothing()
{
    TKundWerkstattFr *orders = Orders(20445);
    QVERIFY(orders);
    QVERIFY(fworld->Idle());
    QCOMPARE(orders->VirtualTable1.RecordCount(), 0);
    QCOMPARE(orders->gridData->CellText(0, 0), QStringLiteral("Nr."));
    // With no records the header stays and row 1 is blank; tapping that blank row must not open a
    // card.
    QCOMPARE(orders->gridData->CellText(0, 1), QString());
    orders->RowTapped(1);
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Current(), orders);
}

void tst_KundWerkstatt::laterCustomerReplacesTheRows()
{
    TKundWerkstattFr *orders = Orders(20444);
    QVERIFY(orders);
    QVERIFY(fworld->Idle());
    // The same frame is loaded again instead of opening a new one, so the three earlier rows have
    // to be gone.
    orders->Init(20001);
    QVERIFY(fworld->Idle());
    QCOMPARE(RepNrs(orders), QList<int>({1}));
    // The first customer's answer arrives after the second's: the second customer's rows stay.
    fserver->AddFault({{"method", "WerkstattHistorie"}, {"match", "20444"}, {"delayMs", 800}});
    orders->Init(20444);
    // Sent while the answer for 20444 is still held back. If that late answer were taken, the
    // table would end with three records instead of 0.
    orders->Init(20445);
    QVERIFY(fworld->Idle());
    QCOMPARE(orders->VirtualTable1.RecordCount(), 0);
    QCOMPARE(orders->gridData->CellText(0, 1), QString());
}

VELKORA_TEST_MAIN(tst_KundWerkstatt)
#include "tst_KundWerkstatt.moc"
