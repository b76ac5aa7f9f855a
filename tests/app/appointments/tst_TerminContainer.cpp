/*
 * Checks the appointment containers from the inside out: one day with its cells, the strip that
 * loads a day from the server, and the page that holds the strip beside the container choice,
 * duration and category. The day tests feed hand-made data straight into the frame, while strip
 * and page tests ask the server and wait with Idle() before they look. Times are day numbers and
 * fractions of a day, but the durations of packages are minutes. Much of the checking is on which
 * cell is marked, since the marked cell carries the package's minutes.
 */
#include "AppointmentsWorld.h"

#include "api/VerkaufMethodsDMClient.h"
#include "app/appointments/TerminContainerFr.h"
#include "app/appointments/TerminContainerOptFr.h"
#include "app/appointments/TerminContainersFr.h"
#include "shared/VerkaufDSShared.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>

// The appointment container page against the reference server: containers 1 ("Auslieferung
// Hamburg", slots "Vormittag" and "Nachmittag" of half a day each, at rest on Sundays) and 2
// ("Montage Hamburg"); shipping type 3 proposes category 2 ("Lieferung"); article 100904 needs 60
// minutes of work a unit.

namespace {

QColor Argb(quint32 v)
{
    // fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would ignore it.
    return QColor::fromRgba(v);
}
const QColor kLightGreen = Argb(0xFF90EE90);
const QColor kYellow = Argb(0xFFFFFF00);
const QColor kRed = Argb(0xFFFF0000);

// Capacities and bookings are fractions of a day, so 16 hours are 16 * kHour.
constexpr double kHour = 1.0 / 24;

// A day of capacity 16 hours with two slots of 8 hours.
std::unique_ptr<TTermincontainerDay> Day(double datum, double tagUsed, double slot1Used,
                                         double slot2Used)
{
    auto day = std::make_unique<TTermincontainerDay>();
    day->datum = datum;
    day->totaltime = 16 * kHour;
    // The day's own booking is independent of the slots' bookings; nothing here adds them up.
    day->usedtime = tagUsed;
    int nr = 1;
    for (double used : {slot1Used, slot2Used}) {
        auto slot = std::make_unique<TTermincontainerZeitraum>();
        slot->tczeitraumnr = nr;
        slot->name = nr == 1 ? QStringLiteral("Vormittag") : QStringLiteral("Nachmittag");
        // Slot 1 runs from 8 to 12 and slot 2 from 12 to 16. The capacity of 8 hours is set apart
        // from these 4 hours on the clock.
        slot->von = datum + (nr == 1 ? 8 : 12) * kHour;
        slot->bis = slot->von + 4 * kHour;
        slot->totaltime = 8 * kHour;
        slot->usedtime = used;
        day->zeitraum->Add(std::move(slot));
        ++nr;
    }
    return day;
}

// Starts two days ahead, so the result is never today or tomorrow, the day a strip opens by
// itself. On a Friday that is the Sunday two days on; on a Saturday the search starts at Monday
// and ends eight days ahead.
double NextSunday()
{
    QDate d = QDate::currentDate().addDays(2);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(1);
    return DayNumber::FromDate(d);
}

} // namespace

class tst_TerminContainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dayAddsItsCellsAndTheFullDayColoursThemAll_data();
    void dayAddsItsCellsAndTheFullDayColoursThemAll();
    void aTapMarksOneCellOfTheDay();
    void overlappingLoadsLeaveOneDay();
    void stripOpensTomorrowOrTheGivenDayWithItsSlot();
    void restDayHasNoCapacity();
    void pageLoadsContainersAndChoosesNone();
    void pageProposalsAndAgreedAppointment();

private:
    TTerminContainerOptFr *Page();

    // Declared in the order of need: page, world and server are destroyed in the reverse of it, as
    // cleanup() does for the first two.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<AppointmentsWorld> fworld;
    std::unique_ptr<TTerminContainerOptFr> fpage;
};

void tst_TerminContainer::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_TerminContainer::init()
{
    fworld = std::make_unique<AppointmentsWorld>(*fserver, QStringLiteral("anna"),
                                                 QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fserver->ClearLog();
    fserver->ClearFaults();
}

void tst_TerminContainer::cleanup()
{
    fpage.reset();
    fworld.reset();
}

// Shows a fresh page but does not call Load(); a test does that itself, after setting its
// handlers. The page stays owned by fpage, so the pointer holds until cleanup() or the next call.
TTerminContainerOptFr *tst_TerminContainer::Page()
{
    fpage = std::make_unique<TTerminContainerOptFr>();
    fpage->resize(400, 700);
    fpage->show();
    AppointmentsWorld::Idle();
    return fpage.get();
}

void tst_TerminContainer::dayAddsItsCellsAndTheFullDayColoursThemAll_data()
{
    QTest::addColumn<double>("tagUsed");
    QTest::addColumn<double>("slot1Used");
    QTest::addColumn<float>("otherMinutes");
    QTest::addColumn<QString>("sumText");
    QTest::addColumn<QColor>("sumColor");
    QTest::addColumn<QColor>("slot2Color");

    // The slot 2 cell books nothing of its own: light green unless the day takes over.
    QTest::newRow("room left") << 2 * kHour << 2 * kHour << 60.0f << "5 von 16" << kLightGreen
                               << kLightGreen;
    // 6 hours on the whole day, 6 in slot 1 and 180 minutes of other packages make 15 of 16, about
    // 94 %. Without the other packages it would be 12 of 16, or 75 %.
    QTest::newRow("other packages count for the day")
            << 6 * kHour << 6 * kHour << 180.0f << "15 von 16" << kYellow << kYellow;
    // 8 + 8 fills the 16 hours exactly, which already counts as full.
    QTest::newRow("day full") << 8 * kHour << 8 * kHour << 0.0f << "16 von 16" << kRed << kRed;
}

void tst_TerminContainer::dayAddsItsCellsAndTheFullDayColoursThemAll()
{
    QFETCH(double, tagUsed);
    QFETCH(double, slot1Used);
    QFETCH(float, otherMinutes);
    QFETCH(QString, sumText);
    QFETCH(QColor, sumColor);
    QFETCH(QColor, slot2Color);

    TTerminContainerFr day;
    // The other packages' minutes are entered before Init, which fills the cells and their sum.
    day.OtherPaketsUsed().insert(1, otherMinutes);
    day.resize(110, 500);
    // The day object dies at the end of this statement, so the frame must not point back into it
    // afterwards.
    day.Init(*Day(46100, tagUsed, slot1Used, 0));
    day.show();

    const auto cells = day.Cells();
    // The whole-day cell comes first, then the slots in their order. The sum cell is not among
    // them and is reached through fMainCell.
    QCOMPARE(int(cells.size()), 3);
    QCOMPARE(cells[0]->Caption(), QStringLiteral("ganz-tags"));
    QCOMPARE(cells[1]->Caption(), QStringLiteral("Vormittag"));
    QCOMPARE(cells[2]->ZeitRaumNR(), QVariant(2));
    QCOMPARE(day.txtCaption->text(), QLocale().dayName(4, QLocale::ShortFormat)); // a Thursday
    QCOMPARE(day.fMainCell->txtAmount->text(), sumText);
    QCOMPARE(day.fMainCell->CurrentColor(), sumColor);
    QCOMPARE(cells[2]->CurrentColor(), slot2Color);
}

void tst_TerminContainer::aTapMarksOneCellOfTheDay()
{
    TTerminContainerFr day;
    day.resize(110, 500);
    day.Init(*Day(46100, 0, 0, 0));
    day.show();
    int reported = 0;
    day.fTOnItemSelect = [&](TTerminContainerFr *) {
        ++reported;
    };

    // A null slot number means the whole-day cell, and 90 minutes read as 1,5 hours. The handler
    // is already set, yet the count after the later tap is 1: marking a cell from code is not
    // reported.
    day.SelectCell(QVariant(), 90);
    QCOMPARE(day.GetSelectedCell(), day.fTagCell);
    QCOMPARE(day.fTagCell->txtAmount->text(), QStringLiteral("1,5 von 16"));
    // The package's own bar shows at the foot of the cell, under the text that lies over it.
    QVERIFY(QTest::qWaitForWindowExposed(&day));
    // Nothing is booked, so no used bar lies below the package's own one, and a point three pixels
    // above the bottom edge falls inside it.
    const QImage bars = day.fTagCell->RMain->grab().toImage();
    QCOMPARE(bars.pixelColor(bars.width() / 4, bars.height() - 3), QColor(0x46, 0x82, 0xb4));

    const auto cells = day.Cells();
    QTest::mouseClick(cells[2]->RMain, Qt::LeftButton);
    QCOMPARE(reported, 1);
    QCOMPARE(day.GetSelectedCell(), cells[2]);
    // The day's other cells give up the package's time and their mark.
    QVERIFY(!day.fTagCell->IsSelected());
    QCOMPARE(day.fTagCell->ZeitDauer(), 0.0);
    // The sum cell is only a total: it takes no taps.
    QTest::mouseClick(day.fMainCell->RMain, Qt::LeftButton);
    QCOMPARE(reported, 1);
}

void tst_TerminContainer::overlappingLoadsLeaveOneDay()
{
    TTerminContainersFr strip;
    strip.resize(400, 500);
    strip.show();
    // A package switch starts loads in a row; the first answer comes back last here.
    fserver->AddFault({{"method", "TermincontainerPlanung"}, {"delayMs", 800}, {"times", 1}});
    const double tomorrow = std::floor(DayNumber::Now()) + 1;
    // This request takes the delay, and the one after it overtakes it. The late answer for
    // tomorrow + 3 must neither replace the newer day nor add a second one.
    strip.Init(1, tomorrow + 3, 0, QVariant());
    strip.Init(1, tomorrow, 45, 2);
    QVERIFY(AppointmentsWorld::Idle());

    QVERIFY(strip.ActiveContainer());
    // Counting the child frames also finds a day left behind in the strip, which ActiveContainer()
    // alone would not show.
    QCOMPARE(strip.findChildren<TTerminContainerFr *>().size(), 1);
    QCOMPARE(strip.ActiveContainer()->Datum, tomorrow);
    QCOMPARE(strip.GetSelectedZeitRaum(), QVariant(2));
    // The minutes were handed to Init before any cell existed, so they had to be kept until the
    // day was loaded.
    QCOMPARE(strip.SelectedCell()->ZeitDauer(), 45.0);
}

void tst_TerminContainer::stripOpensTomorrowOrTheGivenDayWithItsSlot()
{
    TTerminContainersFr strip;
    strip.resize(400, 500);
    strip.show();
    // Without a date the strip takes tomorrow, and with neither slot nor minutes no cell is
    // marked.
    strip.Init(2, QVariant(), 0, QVariant());
    QVERIFY(AppointmentsWorld::Idle());
    QCOMPARE(strip.DateEdit1->date(), QDate::currentDate().addDays(1));
    QVERIFY(strip.ActiveContainer());
    QVERIFY(!strip.SelectedCell());
    QVERIFY(strip.GetSelectedZeitRaum().isNull());

    // The user's day forward loads that day; a null container empties the strip.
    fserver->ClearLog();
    strip.RRight->click();
    QVERIFY(AppointmentsWorld::Idle());
    // Exactly one request: changing the shown date must not start a second load.
    QCOMPARE(fserver->LogOf(QStringLiteral("TermincontainerPlanung")).size(), 1);
    QCOMPARE(DayNumber::ToDate(strip.ActiveContainer()->Datum), QDate::currentDate().addDays(2));
    strip.Init(QVariant(), QVariant(), 0, QVariant());
    // There is no wait here, since the strip is emptied within Init itself.
    QVERIFY(!strip.ActiveContainer());
}

void tst_TerminContainer::restDayHasNoCapacity()
{
    TTerminContainersFr strip;
    strip.resize(400, 500);
    strip.show();
    // With a day given but no slot, the 30 minutes go to the whole-day cell.
    strip.Init(1, NextSunday(), 30, QVariant());
    QVERIFY(AppointmentsWorld::Idle());
    TTerminContainerFr *day = strip.ActiveContainer();
    QVERIFY(day);
    QCOMPARE(day->fTagCell->Total(), 0.0);
    // Thirty minutes on a day without capacity: full, and every cell says so.
    QCOMPARE(day->fTagCell->CurrentColor(), kRed);
    QCOMPARE(day->fTagCell->txtAmount->text(), QStringLiteral("0,5 von 0"));
}

void tst_TerminContainer::pageLoadsContainersAndChoosesNone()
{
    TTerminContainerOptFr *page = Page();
    QStringList order;
    page->SetOnLoad([&] { order << QStringLiteral("loaded"); });
    page->Load([&] { order << QStringLiteral("done"); });
    QVERIFY(AppointmentsWorld::Idle());
    // The page's load handler runs before the callback given to Load(), so that callback can count
    // on whatever the handler did.
    QCOMPARE(order, (QStringList{QStringLiteral("loaded"), QStringLiteral("done")}));
    QCOMPARE(page->cmbContainer->count(), 2);
    QCOMPARE(page->cmbContainer->itemText(0), QStringLiteral("Auslieferung Hamburg"));
    // The combo holds just the two containers and starts without a choice, which reads as null,
    // not as container 1.
    QVERIFY(page->GetContainerNr().isNull());
    QCOMPARE(page->btnKategorie->text(), QStringLiteral("Kategorie auswählen"));

    // Choosing a container opens its strip on tomorrow with nothing marked.
    page->cmbContainer->setCurrentIndex(1);
    QVERIFY(AppointmentsWorld::Idle());
    QCOMPARE(page->GetContainerNr(), QVariant(2));
    QVERIFY(page->TerminContainersFr1->ActiveContainer());
    QVERIFY(page->GetSelectedZeitRaum().isNull());

    // A tap gives the cell the duration field's minutes; a new duration follows the mark.
    page->SetDauerMinutes(60);
    // The last cell is a slot, not the whole day. The pointer is good only while this day stays
    // loaded.
    TTerminContCellFr *slot = page->TerminContainersFr1->ActiveContainer()->Cells().back();
    QTest::mouseClick(slot->RMain, Qt::LeftButton);
    QCOMPARE(slot->ZeitDauer(), 60.0);
    // The field writes through to the marked cell, without another tap.
    page->numZeitdauer->setValue(90);
    QCOMPARE(slot->ZeitDauer(), 90.0);
    QCOMPARE(page->GetSelectedZeitRaum(), slot->ZeitRaumNR());
}

void tst_TerminContainer::pageProposalsAndAgreedAppointment()
{
    TTerminContainerOptFr *page = Page();
    page->Load({});
    QVERIFY(AppointmentsWorld::Idle());

    TArtikelItem work(100904, 2);
    page->UpdateDauerByArbeitswert({&work});
    page->UpdateKategorieByVersand(3);
    QVERIFY(AppointmentsWorld::Idle());
    // Two units at 60 minutes each.
    QCOMPARE(page->DauerMinutes(), 120.0);
    QCOMPARE(page->GetKategorie(), QVariant(2));
    QCOMPARE(page->btnKategorie->text(), QStringLiteral("Lieferung"));
    // No positions and no shipping type propose nothing and ask nothing.
    fserver->ClearLog();
    page->UpdateDauerByArbeitswert({});
    page->UpdateKategorieByVersand(QVariant());
    QVERIFY(fserver->LogOf(QStringLiteral("ArbeitsWertInMinutes")).isEmpty());
    QVERIFY(fserver->LogOf(QStringLiteral("TerminKategorie")).isEmpty());

    page->cmbContainer->setCurrentIndex(0);
    QVERIFY(AppointmentsWorld::Idle());
    // The opened strip already gives its day as the date, though no slot is marked.
    QVERIFY(page->GetTermin().toDouble() > 0);
    page->CheckBox1->setChecked(true);
    QVERIFY(page->NachVereinbarung());
    QVERIFY(page->TerminContainersFr1->isHidden());
    // By agreement the date is 0, not null, even though a container remains chosen.
    QCOMPARE(page->GetTermin(), QVariant(0.0));
}

VELKORA_TEST_MAIN(tst_TerminContainer)
#include "tst_TerminContainer.moc"
