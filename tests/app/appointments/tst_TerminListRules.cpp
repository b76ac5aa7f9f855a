/*
 * Feeds stored values and small in-memory tables into the rule functions and compares the returned
 * text, number or region with the expected one. Where a slot has a partner ending in _data, the
 * partner fills a table of named rows and the slot runs once per row, fetching the columns by the
 * same names and types. The remaining slots build their tables or entry themselves, so no slot
 * depends on what another one left behind.
 */
#include "app/appointments/TerminListRules.h"
#include "app/appointments/ZeitItem.h"
#include "platform/MemTable.h"
#include "platform/PhoneDialer.h"
#include "support/TestMain.h"

#include <QTest>

using namespace TerminListRules;

// The rules of the appointment cards and the working-time screens without widgets: the sums,
// the note, the article text, the tap regions, the rounding of minutes and the staff of an entry.
class tst_TerminListRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sumsKeepTheirHours_data();
    void sumsKeepTheirHours();
    void noteOnOneLine_data();
    void noteOnOneLine();
    void articlesOfTheFirstDocumentDeliveredFromStock();
    void aWorkshopOrderShowsItsArticle();
    void tapRegionsInOrder_data();
    void tapRegionsInOrder();
    void minutesRoundHalfToEven_data();
    void minutesRoundHalfToEven();
    void theDialerGetsOnlyATelAddress_data();
    void theDialerGetsOnlyATelAddress();
    void anEntryNeedsModeActivityAndStaffOnce();
    void historyTotals();
};

// Sums are durations, not times of day, so one row goes past 24 hours: 25 * 60 + 10 = 1510 minutes
// must read 25:10, where a clock format would wrap to 01:10.
void tst_TerminListRules::sumsKeepTheirHours_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("90 minutes") << qint64(90) << "01:30";
    QTest::newRow("25 hours 10") << qint64(25 * 60 + 10) << "25:10";
    QTest::newRow("none") << qint64(0) << "00:00";
}

void tst_TerminListRules::sumsKeepTheirHours()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, text);
    QCOMPARE(HoursMinutes(minutes), text);
    // The extra 15 seconds must leave hours and minutes as they were: 90 minutes become 5415
    // seconds and read 01:30:15.
    QCOMPARE(HoursMinutesSeconds(minutes * 60 + 15), text + QStringLiteral(":15"));
    // A day and a quarter of an hour as the wire's day fraction.
    QCOMPARE(DaysToSeconds(1.0 + 15.0 / 1440), qint64(86400 + 900));
}

void tst_TerminListRules::noteOnOneLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    // A stored line break becomes one blank, so the words of two lines do not run together.
    QTest::newRow("plain lines") << "Tor\r\nhinten"
                                 << "Tor hinten";
    // A link on the first line is left out and the lines after it are joined; a link with nothing
    // after it leaves an empty text.
    QTest::newRow("link then note") << "vx://termin/1\r\nSchlüssel\r\nabholen"
                                    << "Schlüssel abholen";
    QTest::newRow("link alone") << "vx://termin/1"
                                << "";
    // The control words and the font table go, so Arial must not show up. The paragraph mark
    // between words becomes a blank, the one at the end leaves none.
    QTest::newRow("rtf")
            << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Bitte vorher\\par anrufen\\par}"
            << "Bitte vorher anrufen";
}

void tst_TerminListRules::noteOnOneLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(InfoText(stored), shown);
}

namespace {

// Detail rows of an appointment: rechnr, stock-kept, lieferart, fabrikat, artbez.
std::unique_ptr<MemTable> Rows(const QList<QVariantList> &rows)
{
    auto t = std::make_unique<MemTable>();
    // AppendRecord gets the values by position, so the fields must be added in the same order in
    // which the row lists give their values.
    t->AddField(QStringLiteral("rechnr"), FieldType::Integer);
    t->AddField(QStringLiteral("Bestandsfuehrung"), FieldType::Integer);
    t->AddField(QStringLiteral("lieferart"), FieldType::Integer);
    t->AddField(QStringLiteral("fabrikat"), FieldType::String, 40);
    t->AddField(QStringLiteral("artbez"), FieldType::String, 40);
    t->Open();
    for (const QVariantList &r : rows)
        t->AppendRecord(r);
    return t;
}

} // namespace

void tst_TerminListRules::articlesOfTheFirstDocumentDeliveredFromStock()
{
    // The second and third position delivered from stock; a picked-up one, one not stock-kept,
    // and a second document whose delivered position must not count.
    auto rows = Rows({{7, 1, 1, "Miele", "Trockner"},
                      {7, 1, 2, "Bosch", "Herd"},
                      {7, 1, 3, "", "Anschluss"},
                      {7, 0, 2, "AEG", "Haube"},
                      {8, 1, 2, "Liebherr", "Kühlschrank"}});
    // Row 1 falls out by lieferart 1, row 4 by Bestandsfuehrung 0, row 5 by rechnr 8 against the
    // first row's 7. The empty fabrikat of the third row must not leave a blank before its
    // article.
    QCOMPARE(ArticleText(*rows, false), QStringLiteral("Bosch Herd, Anschluss"));
    auto none = Rows({{9, 1, 1, "Miele", "Trockner"}});
    QCOMPARE(ArticleText(*none, false), QString());
    // Without a document number on the first row every row counts.
    auto free = Rows({{QVariant(), 1, 2, "Bosch", "Herd"}, {8, 1, 2, "", "Kabel"}});
    // The first row alone decides: its rechnr is null, so the second row with rechnr 8 is not
    // taken for another document.
    QCOMPARE(ArticleText(*free, false), QStringLiteral("Bosch Herd, Kabel"));
}

void tst_TerminListRules::aWorkshopOrderShowsItsArticle()
{
    // The three columns that filter a delivery are null here; with the flag set to true the row
    // still gives its text.
    auto rows = Rows({{QVariant(), QVariant(), QVariant(), "Miele", "Waschmaschine"}});
    QCOMPARE(ArticleText(*rows, true), QStringLiteral("Miele Waschmaschine"));
}

void tst_TerminListRules::tapRegionsInOrder_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("kunde");
    QTest::addColumn<int>("region");
    // A card 600 wide; the number from 250 to 350, the new-document icon 320 to 340.
    QTest::newRow("customer") << 10.0 << 30.0 << true << int(TCardTap::Kunde);
    // The same point as in the row before: without a customer the tap falls through to the
    // appointment itself.
    QTest::newRow("customer icon without customer")
            << 10.0 << 30.0 << false << int(TCardTap::Termin);
    // The borders are exclusive here: y = 30 hits the customer icon and y = 20 does not, just as x
    // = 39 hits the phone and x = 40 does not.
    QTest::newRow("customer icon edge") << 10.0 << 20.0 << true << int(TCardTap::Termin);
    QTest::newRow("phone") << 39.0 << 90.0 << false << int(TCardTap::Telefon);
    QTest::newRow("phone edge") << 40.0 << 90.0 << true << int(TCardTap::Termin);
    QTest::newRow("action") << 580.0 << 30.0 << true << int(TCardTap::Aktion);
    QTest::newRow("right edge above 20") << 580.0 << 10.0 << true << int(TCardTap::Termin);
    QTest::newRow("route") << 580.0 << 60.0 << true << int(TCardTap::Route);
    QTest::newRow("between action and route") << 580.0 << 52.0 << true << int(TCardTap::Termin);
    QTest::newRow("e-mail") << 545.0 << 100.0 << true << int(TCardTap::Email);
    QTest::newRow("number") << 260.0 << 10.0 << true << int(TCardTap::BelegNummer);
    // x = 330 lies in the number (250 to 350) and in the icon (320 to 340); the number is asked
    // first and wins.
    QTest::newRow("number before new icon") << 330.0 << 10.0 << true << int(TCardTap::BelegNummer);
    QTest::newRow("beyond number and new icon") << 355.0 << 10.0 << true << int(TCardTap::Termin);
    QTest::newRow("project") << 500.0 << 30.0 << true << int(TCardTap::Projekt);
    QTest::newRow("between project and action") << 540.0 << 30.0 << true << int(TCardTap::Termin);
    QTest::newRow("middle") << 300.0 << 70.0 << true << int(TCardTap::Termin);
}

void tst_TerminListRules::tapRegionsInOrder()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, kunde);
    QFETCH(int, region);
    TCardGeometry card;
    card.width = 600;
    card.imageTypeX = 250;
    card.rechRepNrWidth = 100;
    card.newBelegX = 320;
    card.newBelegWidth = 20;
    QCOMPARE(int(CardTapAt(x, y, card, kunde)), region);
    // The new-document icon answers where the number does not reach.
    card.rechRepNrWidth = 60;
    // With a width of 60 the number ends at 310, so x = 330 is left to the icon.
    QCOMPARE(int(CardTapAt(330, 10, card, true)), int(TCardTap::NeuerBeleg));
}

// An exact half goes to the even neighbour: 7.5 gives 8, but 6.5 gives 6 and 0.5 gives 0. Rounding
// halves up would give 7 and 1 for the last two.
void tst_TerminListRules::minutesRoundHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("minutes");
    QTest::newRow("7.5") << 7.5 << 8;
    QTest::newRow("6.5") << 6.5 << 6;
    QTest::newRow("6.6") << 6.6 << 7;
    QTest::newRow("5") << 5.0 << 5;
    QTest::newRow("0.5") << 0.5 << 0;
}

void tst_TerminListRules::minutesRoundHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, minutes);
    QCOMPARE(RoundMinutes(value), minutes);
}

void tst_TerminListRules::theDialerGetsOnlyATelAddress_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("address");
    QTest::newRow("national") << "040 1234-56"
                              << "tel:040123456";
    QTest::newRow("international") << " +49 (40) 12"
                                   << "tel:+494012";
    // A plus counts only in front of the first digit, as in the row above; between digits it is
    // dropped.
    QTest::newRow("plus inside") << "0 40+12"
                                 << "tel:04012";
    QTest::newRow("commands dropped") << "040*21#,,;p9"
                                      << "tel:040219";
    // Without a digit the address is empty, not a bare "tel:".
    QTest::newRow("no digits") << "keine"
                               << "";
}

void tst_TerminListRules::theDialerGetsOnlyATelAddress()
{
    QFETCH(QString, stored);
    QFETCH(QString, address);
    QCOMPARE(TPhoneDialer::TelAddress(stored), address);
}

void tst_TerminListRules::anEntryNeedsModeActivityAndStaffOnce()
{
    TZeitItem item;
    QVERIFY(!item.IsVerified());
    QVERIFY(item.AddPerson(17, QStringLiteral("Ralf")));
    // The second add of the same number is refused by its return value, and the list checked below
    // still holds 17 once.
    QVERIFY(!item.AddPerson(17, QStringLiteral("Ralf")));
    // Index 0 is a valid mode, so an entry without a mode must be marked by another value than 0.
    item.modusIndex = 0;
    QVERIFY(!item.IsVerified());
    item.taegigkeitNR = 3;
    QVERIFY(item.IsVerified());
    QCOMPARE(item.vnrs, (std::vector<int>{17}));
    item.ClearPersons();
    // Mode and activity are still set, so the missing staff alone makes the entry incomplete.
    QVERIFY(!item.IsVerified());
}

void tst_TerminListRules::historyTotals()
{
    MemTable minutes;
    minutes.AddField(QStringLiteral("name"), FieldType::String, 20);
    minutes.AddField(QStringLiteral("dauer"), FieldType::Integer);
    minutes.Open();
    minutes.AppendRecord({"anna", 30});
    minutes.AppendRecord({"Jürgen", 15});
    // The target starts without fields; FillHistory has to give it its structure as well as its
    // rows.
    MemTable shown;
    FillHistory(minutes, shown, TDauer::Minutes, QStringLiteral("name"));
    // Two source rows and the total row after them; its dauer is 30 + 15 = 45.
    QCOMPARE(shown.RecordCount(), 3);
    shown.Last();
    QCOMPARE(shown.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("Gesamt"));
    QCOMPARE(shown.FieldByName(QStringLiteral("dauer")).AsInteger(), 45);
    // A later fill replaces the rows; an empty answer leaves no row.
    FillHistory(minutes, shown, TDauer::Minutes, QStringLiteral("name"));
    QCOMPARE(shown.RecordCount(), 3);
    MemTable empty;
    empty.CopyStructure(minutes);
    empty.Open();
    FillHistory(empty, shown, TDauer::Minutes, QStringLiteral("name"));
    // No total row stands alone: an empty source also removes the rows of the fill before.
    QCOMPARE(shown.RecordCount(), 0);

    MemTable days;
    days.AddField(QStringLiteral("taetigkeit"), FieldType::String, 20);
    days.AddField(QStringLiteral("dauer"), FieldType::DateTime);
    days.Open();
    days.AppendRecord({"Reparatur", 1.0 + 10.0 / 1440});
    // 30 minutes and 15 seconds as a day fraction. With the 24:10:00 above, the total comes to
    // 24:40:15, again without a wrap at 24 hours.
    days.AppendRecord({"Prüfung", 30.0 / 1440 + 15.0 / 86400});
    MemTable order;
    FillHistory(days, order, TDauer::Days, QStringLiteral("taetigkeit"));
    QCOMPARE(order.RecordCount(), 3);
    order.First();
    QCOMPARE(order.FieldByName(QStringLiteral("dauer")).AsString(), QStringLiteral("24:10:00"));
    order.Last();
    QCOMPARE(order.FieldByName(QStringLiteral("taetigkeit")).AsString(), QStringLiteral("Gesamt"));
    QCOMPARE(order.FieldByName(QStringLiteral("dauer")).AsString(), QStringLiteral("24:40:15"));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
VELKORA_TEST_GUILESS_MAIN(tst_TerminListRules)
#include "tst_TerminListRules.moc"
