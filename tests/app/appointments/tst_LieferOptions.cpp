#include "AppointmentsWorld.h"

#include "app/appointments/LieferOptionsFr.h"
#include "app/appointments/PaketTerminFr.h"
#include "gui/components/Planner.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>

// The delivery options with the staff's day against the reference server: delivery window 08:00
// to 18:00 on the next working day with a floating duration of two hours, global option 71 = 2
// ("Abruf Durch Kunde"); the own fleet (parcel service 4) delivers with staff 2, 6 and 17 at
// branch 1, DHL (1) with staff 10. anna works at branch 1.

namespace {

QStringList Checked(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

} // namespace

class tst_LieferOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsPutTheWindowOnTheNextWorkingDay();
    void onlyAConcreteAppointmentHasDates();
    void staffOfTheParcelServiceAtTheBranch();
    void selectingATimeTicksOnlyThatColumn();
    void aDrawnItemCountsOnlyOnceTheDayIsLoaded();
    void aLateStaffAnswerIsDropped();

private:
    TLieferOptionsFr *Page();
    int Row(const QTime &time) const;

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<AppointmentsWorld> fworld;
    std::unique_ptr<TLieferOptionsFr> fpage;
};

void tst_LieferOptions::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_LieferOptions::init()
{
    fworld = std::make_unique<AppointmentsWorld>(*fserver, QStringLiteral("anna"),
                                                 QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fserver->ClearLog();
    fserver->ClearFaults();
}

void tst_LieferOptions::cleanup()
{
    fpage.reset();
    fworld.reset();
}

TLieferOptionsFr *tst_LieferOptions::Page()
{
    fpage = std::make_unique<TLieferOptionsFr>();
    fpage->resize(1024, 700);
    fpage->show();
    return fpage.get();
}

int tst_LieferOptions::Row(const QTime &time) const
{
    const double unit = fpage->PaketTerminFr1->TMSFMXPlanner1->UnitDays() * 1440;
    return int((time.hour() * 60 + time.minute()) / unit);
}

void tst_LieferOptions::defaultsPutTheWindowOnTheNextWorkingDay()
{
    TLieferOptionsFr *page = Page();
    page->Init(4, true);
    QVERIFY(AppointmentsWorld::Idle());
    QCOMPARE(page->cmbTerminTyp->currentText(), QStringLiteral("Abruf Durch Kunde"));
    QVERIFY(page->Gleittermin());
    QVERIFY(!page->rctZeitdauer->isHidden());
    QCOMPARE(page->timeGleit->time(), QTime(2, 0));
    // The planner moves to the window's day, not to 30.12.1899, and that move reports the whole
    // day as the chosen time.
    const QDate day = page->PaketTerminFr1->DateEdit1->date();
    QVERIFY(day > QDate::currentDate() && day.dayOfWeek() <= 5);
    QCOMPARE(page->dateVon->date(), day);
    QCOMPARE(page->timeVon->time(), QTime(0, 0));
    QCOMPARE(page->dateBis->date(), day.addDays(1));
}

void tst_LieferOptions::onlyAConcreteAppointmentHasDates()
{
    TLieferOptionsFr *page = Page();
    page->SetVon(QVariant());
    page->SetBis(QVariant());
    page->SetDauer(1.5 / 24);
    const double today = DayNumber::FromDate(QDate::currentDate());
    QCOMPARE(page->GetVon().toDouble(), today);
    QCOMPARE(page->GetBis().toDouble(), today + 1);
    QCOMPARE(DayNumber::ToTime(page->GetDauer().toDouble()), QTime(1, 30));

    page->SetComboTerminTyp(TVerkaufVersandTyp::vvtKeinTermin);
    QVERIFY(page->GetVon().isNull());
    QVERIFY(page->GetBis().isNull());
    QVERIFY(page->GetDauer().isNull());
    QVERIFY(page->rctTermin->isHidden());
    // A container appointment has no entry here: none is chosen, which reads as concrete.
    page->SetComboTerminTyp(TVerkaufVersandTyp::vvtTermincontainer);
    QCOMPARE(page->GetComboTerminTyp(), TVerkaufVersandTyp::vvtTerminangabe);
    page->SetDauer(QVariant());
    QVERIFY(page->GetDauer().isNull());
}

void tst_LieferOptions::staffOfTheParcelServiceAtTheBranch()
{
    TLieferOptionsFr *page = Page();
    page->SetVerkaufPersonal({{QStringLiteral("6"), QString()}});
    page->UpdatePaketTermin(4);
    QVERIFY(AppointmentsWorld::Idle());
    TPaketTerminFr *day = page->PaketTerminFr1;
    QCOMPARE(day->ListView1->count(), 3);
    // The remembered staff member is ticked once the staff have come.
    const auto ticked = page->GetVerkaufPersonal();
    QCOMPARE(int(ticked.size()), 1);
    QCOMPARE(ticked[0].first, QStringLiteral("6"));
    // Three columns, the own fleet's staff of branch 1: the position carried the parcel service
    // in its shipping-type field and the branch in its store field.
    QCOMPARE(day->TMSFMXPlanner1->PositionCount(), 3);
    QCOMPARE(day->TMSFMXPlanner1->Resources()[2].DataInteger, 17);
    QVERIFY(!LoggedParams(*fserver, QStringLiteral("Termine")).isEmpty());

    // Without a parcel service nothing is asked.
    fserver->ClearLog();
    page->UpdatePaketTermin(QVariant());
    QVERIFY(fserver->LogOf(QStringLiteral("BelegTerminPersonal")).isEmpty());
}

void tst_LieferOptions::selectingATimeTicksOnlyThatColumn()
{
    TLieferOptionsFr *page = Page();
    page->SetVerkaufPersonal({{QStringLiteral("2"), QString()}, {QStringLiteral("6"), QString()}});
    page->UpdatePaketTermin(4);
    QVERIFY(AppointmentsWorld::Idle());
    TPlanner *planner = page->PaketTerminFr1->TMSFMXPlanner1;
    const QDate day = page->PaketTerminFr1->DateEdit1->date();
    // 10:00 to 11:00 in the column of staff 17 (the third).
    const double unit = planner->UnitDays() * 1440;
    planner->SelectCells(2, Row(QTime(10, 0)), Row(QTime(11, 0)) - 1);
    QCOMPARE(Checked(page->PaketTerminFr1->ListView1).size(), 1);
    QCOMPARE(page->GetVerkaufPersonal()[0].first, QStringLiteral("17"));
    QCOMPARE(DayNumber::ToDateTime(page->GetVon().toDouble()), QDateTime(day, QTime(10, 0)));
    QCOMPARE(DayNumber::ToDateTime(page->GetBis().toDouble()), QDateTime(day, QTime(11, 0)));
    Q_UNUSED(unit);

    // The next day reports that whole day.
    page->PaketTerminFr1->RRight->click();
    QCOMPARE(DayNumber::ToDateTime(page->GetVon().toDouble()),
             QDateTime(day.addDays(1), QTime(0, 0)));
    QCOMPARE(DayNumber::ToDateTime(page->GetBis().toDouble()),
             QDateTime(day.addDays(2), QTime(0, 0)));
    QVERIFY(AppointmentsWorld::Idle());
}

void tst_LieferOptions::aDrawnItemCountsOnlyOnceTheDayIsLoaded()
{
    TLieferOptionsFr *page = Page();
    fserver->AddFault({{"method", "Termine"}, {"delayMs", 1500}, {"times", 1}});
    page->UpdatePaketTermin(4);
    TPlanner *planner = page->PaketTerminFr1->TMSFMXPlanner1;
    QVERIFY(QTest::qWaitFor([&] { return planner->PositionCount() == 3; }, 20000));
    // Before the day's appointments are known, a drawn item may lie over one of them: it is
    // not the user's to delete and ticks nobody; the selection it was drawn on still counts.
    QListWidget *list = page->PaketTerminFr1->ListView1;
    const auto drawOn = [&](int column, const QTime &at) {
        planner->SelectCells(column, Row(at), Row(at));
        list->item(column)->setCheckState(Qt::Unchecked);
        planner->OpenInsertDialog();
        planner->AcceptInsertDialog(QStringLiteral("Lieferung"), QString());
        return planner->Item(planner->ItemCount() - 1);
    };
    TPlannerItem *early = drawOn(1, QTime(9, 0));
    QVERIFY(!early->Deletable);
    QVERIFY(Checked(list).isEmpty());

    QVERIFY(AppointmentsWorld::Idle());
    TPlannerItem *later = drawOn(0, QTime(14, 0));
    QVERIFY(later->Deletable);
    QCOMPARE(Checked(list).size(), 1);
    QCOMPARE(page->GetVerkaufPersonal()[0].first, QStringLiteral("2"));
    QCOMPARE(DayNumber::ToTime(page->GetVon().toDouble()), QTime(14, 0));
}

void tst_LieferOptions::aLateStaffAnswerIsDropped()
{
    TLieferOptionsFr *page = Page();
    fserver->AddFault({{"method", "BelegTerminPersonal"}, {"delayMs", 1200}, {"times", 1}});
    page->UpdatePaketTermin(1); // DHL: staff 10, answered late
    page->UpdatePaketTermin(4); // the own fleet: 2, 6, 17
    QVERIFY(AppointmentsWorld::Idle());
    QTest::qWait(100);
    QCOMPARE(page->PaketTerminFr1->ListView1->count(), 3);
    QCOMPARE(page->PaketTerminFr1->TMSFMXPlanner1->PositionCount(), 3);
}

VELKORA_TEST_MAIN(tst_LieferOptions)
#include "tst_LieferOptions.moc"
