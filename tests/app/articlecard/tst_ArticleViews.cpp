// The article's figure screens on the logged-in shell against the reference server: market
// prices, sale-price history, monthly sales against the previous year and the data pool.

#include "CardWorld.h"
#include "app/articlecard/ArticleCardRegistration.h"
#include "app/articlecard/ArticleCardStyle.h"
#include "app/articlecard/ArtikelDatenpoolFr.h"
#include "app/articlecard/ArtikelMonatMengeFr.h"
#include "app/articlecard/ArtikelPreisentwicklungFr.h"
#include "app/articlecard/ArtikelTivomarkMarktpreiseFr.h"
#include "doors/shell/ShellDoor.h"
#include "framework/PeriodRules.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "services/GlobalProperties.h"
#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

// The web page screen as the market prices see it: the address it was given.
class TViewsWebpageStandIn : public TServicesFr, public IWebpageScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Writes the address into the shared log as "TWebpageFr.Init(address)". The market price test
    // compares this text exactly, so the two must change together.
    void Init(const QString &address) override
    {
        OpenLog().append(QStringLiteral("TWebpageFr.Init(") + address + QLatin1Char(')'));
    }
    // Not logged, so a page opened from HTML text would leave the log empty.
    void InitHTML(const QString &) override {}
    QString ShownAddress() const override { return QString(); }
};

// One server serves all tests, while each test row gets a new folder and a new logged-in shell.
// Screen settings are set in the shell's store before a screen opens, and loads are counted from
// the server's log, which init() clears after the login.
class tst_ArticleViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void marketPriceSwitchesInterlock_data();
    void marketPriceSwitchesInterlock();
    void marketPricesHideMarginSortBarsAndOpenOnlyWebAddresses();
    void priceHistoryPeriodListAndSortedLine();
    void monthlySalesStartMonthAndCurrentMonth_data();
    void monthlySalesStartMonthAndCurrentMonth();
    void monthlySalesGridsColoursAndEmptyAnswer();
    void dataPoolChartsAndLayouts();
    void screenshots();

private:
    template<class T>
    T *Open(const char *className, int artnr)
    {
        // Every opening starts from the login page, also the second or third one within a test.
        fworld->form->SetActivePage(TNewLoginF::kLoginPage);
        // The article is handed over through the IFrameDetail interface in the callback, so one
        // helper serves all four screens. The dynamic_cast is needed because the callback only
        // gets the base class TServicesFr.
        TServicesFr *screen = TServicesFr::Host().OpenFrame(
                QString::fromLatin1(className),
                [artnr](TServicesFr *s) { dynamic_cast<IFrameDetail *>(s)->Init(artnr); });
        CardWorld::Idle();
        // Null when the screen that opened is not a T. Each caller checks the result before using
        // it.
        return qobject_cast<T *>(screen);
    }
    // The last logged call of a method: its raw target.
    QString LastTarget(const char *method) const
    {
        // The last entry belongs to the most recent call, such as the reload after a tap. Without
        // a call the result is an empty string, which no expected ending matches.
        const QJsonArray log = fserver->LogOf(QString::fromLatin1(method));
        return log.isEmpty() ? QString()
                             : log.last().toObject().value(QStringLiteral("target")).toString();
    }
    // Row 0 is the header, so the texts start at row 1. The result has one entry fewer than
    // RowCount().
    static QStringList Column(TZOQFGrid *grid, int col)
    {
        QStringList texts;
        for (int row = 1; row < grid->RowCount(); ++row)
            texts << grid->CellText(col, row);
        return texts;
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<CardWorld> fworld;
};

void tst_ArticleViews::initTestCase()
{
    // The tests compare German texts, such as dates written "01.01.2026", so the locale is set
    // before any screen exists.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fserver = std::make_unique<TRefServer>();
    RegisterArticleCardScreens();
    TScreenRegistry::Instance().RegisterStandIn<TViewsWebpageStandIn>(kWebpageScreen);
}

void tst_ArticleViews::init()
{
    fhome = std::make_unique<TempAppFolder>();
    fworld = std::make_unique<CardWorld>(*fserver, QStringLiteral("anna"),
                                         QStringLiteral("anna123"));
    // A failed login ends the test here, before a screen is opened on a shell without a session.
    QVERIFY(fworld->ok);
    // Removes the login's own calls, so the counts in the tests begin with the screen's first
    // load.
    fserver->ClearLog();
}

void tst_ArticleViews::cleanup()
{
    // Returns to the real day. Some tests fix a day, while others need sales that lie in the two
    // years before the real one.
    PeriodRules::SetTodayForTesting(QDate());
    fworld.reset();
    fhome.reset();
    // The server outlives the test, so faults set on it must not reach the next one.
    fserver->ClearFaults();
}

// --- Market prices ------------------------------------------------------------------------------

void tst_ArticleViews::marketPriceSwitchesInterlock_data()
{
    // The switches before ("own korvanis default" as 0/1), the one tapped, and after.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QString>("after");
    // Tapping the default list switches korvanis off and own on, whatever they were before. The
    // first three rows reach "101" from three different states.
    QTest::newRow("default with korvanis") << "110"
                                           << "chkDefault"
                                           << "101";
    QTest::newRow("default without own") << "000"
                                         << "chkDefault"
                                         << "101";
    QTest::newRow("default with own alone") << "100"
                                            << "chkDefault"
                                            << "101";
    // The reverse direction: korvanis switches the default list off and leaves own as it is.
    QTest::newRow("korvanis beside default") << "101"
                                             << "chkKorvanis"
                                             << "110";
    // The default list does not stay on without own, so switching own off clears both.
    QTest::newRow("own off beside default") << "101"
                                            << "chkOwn"
                                            << "000";
    // Korvanis does not need own: nothing else changes here.
    QTest::newRow("korvanis alone") << "000"
                                    << "chkKorvanis"
                                    << "010";
}

void tst_ArticleViews::marketPriceSwitchesInterlock()
{
    QFETCH(QString, before);
    QFETCH(QString, tapped);
    QFETCH(QString, after);
    // Set before opening, because the screen takes its switches from the store. Characters 0, 1
    // and 2 stand for own, korvanis and default, as in the data rows.
    fworld->store.ShowOwnPreislisten = before[0] == QLatin1Char('1');
    fworld->store.ShowKORVANISPreise = before[1] == QLatin1Char('1');
    fworld->store.ShowDefPreisliste = before[2] == QLatin1Char('1');
    auto *screen = Open<TArtikelTivomarkMarktpreiseFr>("TArtikelTivomarkMarktpreiseFr", 1);
    QVERIFY(screen);
    QCOMPARE(fserver->LogOf(QStringLiteral("TivomarkMarktpreise")).size(), 1);
    // The switch is found by its object name, which is the text in the data row. click() toggles
    // it as a tap would, so the screen's own handling runs.
    screen->findChild<QCheckBox *>(tapped)->click();
    QVERIFY(CardWorld::Idle());

    const auto flag = [](bool b) {
        return b ? QLatin1Char('1') : QLatin1Char('0');
    };
    // Puts the three switches back into the notation of the data rows, so a failure shows both
    // states as text.
    const QString shown = QString(flag(screen->chkOwn->isChecked()))
                          + flag(screen->chkKorvanis->isChecked())
                          + flag(screen->chkDefault->isChecked());
    QCOMPARE(shown, after);
    // One load for the tap, with the three switches as they now stand; the store keeps them.
    QCOMPARE(fserver->LogOf(QStringLiteral("TivomarkMarktpreise")).size(), 2);
    const auto word = [](QChar c) {
        return c == QLatin1Char('1') ? QStringLiteral("true") : QStringLiteral("false");
    };
    // For "101" the target must end in "/1/true/false/true/": the article number, then own,
    // korvanis and default. An exchanged pair of switches would show here.
    QVERIFY2(LastTarget("TivomarkMarktpreise")
                     .endsWith(QStringLiteral("/1/%1/%2/%3/")
                                       .arg(word(after[0]), word(after[1]), word(after[2]))),
             qPrintable(LastTarget("TivomarkMarktpreise")));
    QCOMPARE(fworld->store.ShowKORVANISPreise, after[1] == QLatin1Char('1'));
}

void tst_ArticleViews::marketPricesHideMarginSortBarsAndOpenOnlyWebAddresses()
{
    fworld->store.ShowOwnPreislisten = true;
    fworld->store.ShowKORVANISPreise = false;
    fworld->store.ShowDefPreisliste = false;
    // Switched off before the screen opens. The DB column must then be hidden, though it keeps its
    // place in the column count.
    TServicesFr::Host().SetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility),
                                          false);
    auto *screen = Open<TArtikelTivomarkMarktpreiseFr>("TArtikelTivomarkMarktpreiseFr", 1);
    QVERIFY(screen);
    TZOQFGrid *grid = screen->gridData;
    QCOMPARE(grid->Column(grid->ColumnCount() - 1).Name, QStringLiteral("URL"));
    // The position is confirmed by the column's ID first, so the hidden check cannot silently
    // apply to another column.
    const int db = 4;
    QCOMPARE(grid->Column(db).ID, QStringLiteral("DB"));
    QVERIFY(grid->isColumnHidden(db));
    QVERIFY(screen->WebShops().size() >= 5); // four shops and the own lists

    // The bars follow the table from the top down.
    QStringList names;
    for (const auto &shop : screen->WebShops())
        names << shop.name;
    QCOMPARE(screen->BarLabels(), names);

    // A header tap on "VK-Preis" sorts; the second turns the order and the bars with it.
    grid->horizontalHeader()->sectionClicked(1);
    grid->horizontalHeader()->sectionClicked(1);
    const QList<double> values = screen->BarValues();
    QVERIFY(values.size() == int(screen->WebShops().size()));
    // Reading the values backwards must give ascending order, so 30, 20, 10 passes.
    QVERIFY(std::is_sorted(values.crbegin(), values.crend()));
    // Equal values count as sorted in either direction. This makes sure that there was something
    // to sort.
    QVERIFY(values.first() > values.last());

    // Only the URL cell of a data row opens its offer, and only a web address.
    OpenLog().clear();
    const int urlCol = grid->ColumnCount() - 1;
    // Grid rows of one offer with an address and one without. The values are found after sorting,
    // since the shop list follows the table; -1 means that none was found.
    int withAddress = -1, without = -1;
    // The conditional picks the variable that is assigned, so each ends with the last match. The
    // added 1 skips the header row: shop 0 is shown in grid row 1.
    for (int i = 0; i < int(screen->WebShops().size()); ++i)
        (screen->WebShops()[size_t(i)].url.isEmpty() ? without : withAddress) = i + 1;
    QVERIFY(withAddress > 0 && without > 0);
    screen->CellTapped(urlCol, 0);               // the header
    screen->CellTapped(urlCol - 1, withAddress); // another column
    screen->CellTapped(urlCol, without);         // an offer without address
    // Checked after all three taps, so none of them may have opened anything.
    QVERIFY(OpenLog().isEmpty());
    screen->CellTapped(urlCol, withAddress);
    // The grid row is turned back into a shop index by subtracting the header. The comparison of
    // the whole list also excludes a second opening.
    QCOMPARE(OpenLog(),
             QStringList{QStringLiteral("TWebpageFr.Init(")
                         + screen->WebShops()[size_t(withAddress - 1)].url + QLatin1Char(')')});
}

// --- Sale-price history -------------------------------------------------------------------------

void tst_ArticleViews::priceHistoryPeriodListAndSortedLine()
{
    // With this day the default period must run from 1 January of the year up to the day itself,
    // as the button's text shows.
    PeriodRules::SetTodayForTesting(QDate(2026, 3, 15));
    auto *screen = Open<TArtikelPreisentwicklungFr>("TArtikelPreisentwicklungFr", 100004);
    QVERIFY(screen);
    QCOMPARE(screen->btnZeitraum->text(), QStringLiteral("Zeitraum: 01.01.2026 - 15.03.2026"));
    // The second entry is selected below, so the sample has to offer at least two lists.
    QVERIFY(screen->comboPreis->count() >= 2);
    QCOMPARE(fserver->LogOf(QStringLiteral("Verkaufspreisentwicklung")).size(), 1);

    // Another list reloads both tables for the same period.
    screen->comboPreis->setCurrentIndex(1);
    QVERIFY(CardWorld::Idle());
    const QJsonArray log = fserver->LogOf(QStringLiteral("Verkaufspreisentwicklung"));
    QCOMPARE(log.size(), 2);
    // The two requests must differ; otherwise the selection would have reloaded the same list.
    QVERIFY(log[0].toObject() != log[1].toObject());

    // The sample's sales lie in the two years before the real day.
    screen->SetPeriod(QDate::currentDate().addYears(-2), QDate::currentDate());
    QVERIFY(CardWorld::Idle());
    TZOQFGrid *sales = screen->gridVerkaufspreise;
    QCOMPARE(sales->Column(1).Name, QStringLiteral("Preis (Brutto)"));
    // The header counts as a row, so this asks for at least three prices.
    QVERIFY(sales->RowCount() > 3);
    // Sorts the table by price. The line is expected to follow the table's order, so its values
    // must then rise as well.
    screen->SortGrid(sales, 1);
    QList<double> line;
    for (const QPointF &p : screen->LinePoints(3))
        line << p.y();
    // One point for each data row; the header has none.
    QCOMPARE(line.size(), sales->RowCount() - 1);
    QVERIFY(std::is_sorted(line.cbegin(), line.cend()));
    // Rules out a flat line, which would pass the sorted check without proving anything.
    QVERIFY(line.first() < line.last());
}

// --- Monthly sales -----------------------------------------------------------------------------

void tst_ArticleViews::monthlySalesStartMonthAndCurrentMonth_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<QString>("loadedAfterTap"); // the first day the "NEIN" load asks for
    // The button is active when the start month directly follows the current month. The tap moves
    // the start back by one month: from July to June 2026.
    QTest::newRow("June, start July") << QDate(2026, 6, 10) << 7 << true << "2026-06-01";
    // March does not follow June, so the button is disabled. The test stops there, and the empty
    // date is never read.
    QTest::newRow("June, start March") << QDate(2026, 6, 10) << 3 << false << "";
    // The turn of the year: January follows December, and one month before January 2026 is
    // December 2025, so the year must change too.
    QTest::newRow("December, start January") << QDate(2026, 12, 3) << 1 << true << "2025-12-01";
}

void tst_ArticleViews::monthlySalesStartMonthAndCurrentMonth()
{
    QFETCH(QDate, today);
    QFETCH(int, startMonth);
    QFETCH(bool, tappable);
    QFETCH(QString, loadedAfterTap);
    PeriodRules::SetTodayForTesting(today);
    // The screen takes its start month from the store, so this has to be set before opening.
    fworld->store.MonatVKMengeDate = QDate(today.year(), startMonth, 1);
    auto *screen = Open<TArtikelMonatMengeFr>("TArtikelMonatMengeFr", 1);
    QVERIFY(screen);
    QCOMPARE(screen->comboMonat->currentText(), QString::number(startMonth));
    // The list begins ten years back, for 2026 with 2016, and has eleven entries.
    QCOMPARE(screen->comboJahr->count(), 11);
    QCOMPARE(screen->comboJahr->itemText(0), QString::number(today.year() - 10));
    QCOMPARE(screen->btnAktMonat->isEnabled(), tappable);
    if (!tappable)
        return;
    screen->btnAktMonat->click();
    QVERIFY(CardWorld::Idle());
    QCOMPARE(screen->btnAktMonat->text(), QStringLiteral("NEIN"));
    // The box keeps showing the chosen month, although the load now begins a month earlier. The
    // real start is therefore checked through StartYear() and StartMonth().
    QCOMPARE(screen->comboMonat->currentText(), QString::number(startMonth));
    const QDate asked = QDate::fromString(loadedAfterTap, Qt::ISODate);
    QCOMPARE(QDate(screen->StartYear(), screen->StartMonth(), 1), asked);
    // One load on opening and one for the tap.
    QCOMPARE(fserver->LogOf(QStringLiteral("ArtikelMonatsVKMengen")).size(), 2);

    // The start month is kept for the next opening.
    QCOMPARE(fworld->store.MonatVKMengeDate, asked);
    // The old screen is closed and released first, so the second opening has to take the month
    // from the store and not from a screen still alive.
    TServicesFr::Host().CloseFree();
    fworld->Release();
    auto *again = Open<TArtikelMonatMengeFr>("TArtikelMonatMengeFr", 1);
    QVERIFY(again);
    // Now the box shows the month that was moved back: 6 for the July row, 12 for the January row.
    QCOMPARE(again->comboMonat->currentText(), QString::number(asked.month()));
}

void tst_ArticleViews::monthlySalesGridsColoursAndEmptyAnswer()
{
    // The sample's sales lie in the two years before the real day.
    const QDate today = QDate::currentDate();
    // Eleven months before the current one, so the twelve months shown end with the current month:
    // in May 2026 the start is June 2025.
    fworld->store.MonatVKMengeDate = QDate(today.year(), today.month(), 1).addMonths(-11);
    auto *screen = Open<TArtikelMonatMengeFr>("TArtikelMonatMengeFr", 100004);
    QVERIFY(screen);
    TZOQFGrid *grid = screen->Grid(TArtikelMonatMengeFr::gridMengeVor);
    // Twelve months and the header.
    QCOMPARE(grid->RowCount(), 13);
    QStringList captions;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        captions << grid->Column(c).Name;
    // Pins the positions used below: the change columns "Ver" are 3 and 7, one in each half of the
    // grid.
    QCOMPARE(captions, (QStringList{"Mon", "Jahr", "VJ", "Ver", "Mon", "k. J", "k. VJ", "Ver"}));
    QVERIFY(!grid->isHidden());
    QVERIFY(screen->Grid(TArtikelMonatMengeFr::gridUmsatzVor)->isHidden());

    // Month cells filled; every negative change red, every other one not.
    int negatives = 0;
    // CellLayout() counts data rows from 0, unlike CellText(), where row 0 is the header. The same
    // number can therefore be used for RowAt().
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(grid->CellLayout(0, row).fill, QColor(0xFE, 0xD8, 0x90));
        for (int col : {3, 7}) {
            // The sign comes from the table's value and not from the cell's text, so rounding in
            // the display has no influence.
            const bool negative = screen->VirtualTable1.FieldByName(grid->Column(col).ID)
                                          .VariantAt(screen->VirtualTable1.RowAt(row))
                                          .toDouble()
                                  < 0;
            negatives += negative;
            QCOMPARE(grid->CellLayout(col, row).textColor == ArticleCardStyle::NegativeText(),
                     negative);
        }
    }
    // Without a single negative change the loop would never have seen a red cell.
    QVERIFY(negatives > 0);

    // Turnover charts: this year against the previous one, month by month.
    screen->btnUmsatz->click();
    screen->btnChart->click();
    QVERIFY(!screen->btnKumm->isHidden());
    // The first series must have twelve values and begin with numsatz_j of the first month, so it
    // is this year's turnover and not the quantity or the previous year.
    const auto values = screen->ChartValues(0);
    QCOMPARE(values[0].size(), 12);
    QCOMPARE(values[0][0], screen->VirtualTable1.FieldByName("numsatz_j")
                                   .VariantAt(screen->VirtualTable1.RowAt(0))
                                   .toDouble());

    // An article without sales history: empty answer, empty grids.
    auto *empty = Open<TArtikelMonatMengeFr>("TArtikelMonatMengeFr", 999999);
    QVERIFY(empty);
    // Only the header is left.
    QCOMPARE(empty->Grid(TArtikelMonatMengeFr::gridMengeVor)->RowCount(), 1);
    QCOMPARE(empty->VirtualTable1.RecordCount(), 0);
}

// --- Data pool ---------------------------------------------------------------------------------

void tst_ArticleViews::dataPoolChartsAndLayouts()
{
    auto *screen = Open<TArtikelDatenpoolFr>("TArtikelDatenpoolFr", 1);
    QVERIFY(screen);
    TZOQFGrid *grid = screen->gridData;
    // The header and four companies, one of which has no place in the charts.
    QCOMPARE(grid->RowCount(), 5);
    QVERIFY(Column(grid, 0).contains(QStringLiteral("Hausgeräte Petersen")));
    QCOMPARE(screen->ChartCount(), 10);
    QCOMPARE(screen->ChartTitle(0), QStringLiteral("Bestand"));
    QCOMPARE(screen->ChartTitle(9), QStringLiteral("VM 180"));
    // The company outside the charts is listed but in no chart.
    QCOMPARE(screen->ChartLabels(0),
             (QStringList{"Elektro Hansen", "Technikwelt Krüger", "Küchen & Co. KG"}));

    // Two columns: half the width less 8 each, half as many rows.
    const int width = screen->ChartSize(0).width();
    screen->btnLayout->click();
    // nearbyint() rounds a half to the even number by default: a width of 501 gives 250, less 8 is
    // 242. Plain rounding up would be off by one at such widths.
    QCOMPARE(screen->ChartSize(0).width(), int(std::nearbyint(width / 2.0)) - 8);
    // Ten charts in two columns make five rows, each with 2 added to the chart's height.
    QCOMPARE(screen->fChartsBox->height(), 5 * (TArtikelDatenpoolFr::kChartHeight + 2));

    // Sorting keeps the charted companies first.
    grid->horizontalHeader()->sectionClicked(0);
    grid->horizontalHeader()->sectionClicked(0);
    // By name alone Petersen would stand between Küchen and Elektro. Its last place shows that the
    // uncharted company is kept behind the others in this direction too.
    QCOMPARE(Column(grid, 0).last(), QStringLiteral("Hausgeräte Petersen"));
    QCOMPARE(screen->ChartLabels(0),
             (QStringList{"Technikwelt Krüger", "Küchen & Co. KG", "Elektro Hansen"}));

    // On a phone the names are cut to 10 characters in the charts only.
    fworld->form->resize(400, 720);
    auto *phone = Open<TArtikelDatenpoolFr>("TArtikelDatenpoolFr", 1);
    QVERIFY(phone);
    // Cut after exactly 10 characters, spaces included: "Küchen & Co. KG" becomes "Küchen & C".
    QCOMPARE(phone->ChartLabels(0), (QStringList{"Elektro Ha", "Technikwel", "Küchen & C"}));
    QVERIFY(Column(phone->gridData, 0).contains(QStringLiteral("Technikwelt Krüger")));

    // Nothing for an article the pool does not know.
    auto *empty = Open<TArtikelDatenpoolFr>("TArtikelDatenpoolFr", 999999);
    QVERIFY(empty);
    QCOMPARE(empty->ChartCount(), 0);
    QCOMPARE(empty->gridData->RowCount(), 1);
}

void tst_ArticleViews::screenshots()
{
    // The pictures are made only on request. Without the directory the test is reported as skipped
    // and not as passed.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VELKORA_GRAB_DIR is not set");
    // Switched on so that the margin column, hidden in the test above, appears in the pictures.
    TServicesFr::Host().SetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility),
                                          true);
    const QDate today = QDate::currentDate();
    // The same twelve months as in the colour test, ending with the current month, so the grids
    // have sales to show.
    fworld->store.MonatVKMengeDate = QDate(today.year(), today.month(), 1).addMonths(-11);
    const QList<std::pair<QString, QSize>> sizes{{QStringLiteral("phone"), QSize(400, 720)},
                                                 {QStringLiteral("tablet"), QSize(1024, 768)}};
    for (const auto &[device, size] : sizes) {
        fworld->form->resize(size);
        // The device name is copied by an init capture, because structured bindings cannot be
        // captured directly before C++20. The name then gives files such as
        // "views-phone-marktpreise.png".
        const auto grab = [&, device = device](const QString &name) {
            // Lets the layout and the pending paints finish after an opening or a click, before
            // the picture is taken.
            QCoreApplication::processEvents();
            fworld->form->grab().save(dir + QStringLiteral("/views-%1-%2.png").arg(device, name));
        };
        // Each screen is opened anew for each size, after the resize, so its layout fits the
        // device.
        QVERIFY(Open<TArtikelTivomarkMarktpreiseFr>("TArtikelTivomarkMarktpreiseFr", 100004));
        grab(QStringLiteral("marktpreise"));
        auto *history = Open<TArtikelPreisentwicklungFr>("TArtikelPreisentwicklungFr", 100004);
        QVERIFY(history);
        // The default period starts on 1 January and could leave the tables nearly empty early in
        // the year, so two years are set here.
        history->SetPeriod(today.addYears(-2), today);
        QVERIFY(CardWorld::Idle());
        grab(QStringLiteral("preise-tabellen"));
        history->btnGraph->click();
        grab(QStringLiteral("preise-graph"));
        auto *months = Open<TArtikelMonatMengeFr>("TArtikelMonatMengeFr", 100004);
        QVERIFY(months);
        grab(QStringLiteral("monat-tabelle"));
        months->btnChart->click();
        grab(QStringLiteral("monat-chart"));
        auto *pool = Open<TArtikelDatenpoolFr>("TArtikelDatenpoolFr", 100004);
        QVERIFY(pool);
        grab(QStringLiteral("datenpool-daten"));
        // The second tab holds the charts. They are taken first in one column and, after the
        // layout button, in two.
        pool->TabControl1->setCurrentIndex(1);
        grab(QStringLiteral("datenpool-1"));
        pool->btnLayout->click();
        grab(QStringLiteral("datenpool-2"));
    }
}

VELKORA_TEST_MAIN(tst_ArticleViews)
#include "tst_ArticleViews.moc"
