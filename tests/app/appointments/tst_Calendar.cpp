#include "AppointmentsWorld.h"

#include "app/appointments/AnsichtViews.h"
#include "app/appointments/CalKatSelFr.h"
#include "app/appointments/CalendarFr.h"
#include "app/appointments/JahresAnsOptFr.h"
#include "app/appointments/PersonSelFr.h"
#include "datasnap/RestErrors.h"
#include "gui/framework/ZOQPopupF.h"
#include "shared/TerminDSShared.h"
#include "support/LoggedOnModule.h"
#include "support/TestMain.h"

#include <QDateEdit>
#include <QDir>
#include <QMap>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

// The calendar on the logged-in shell against the reference server's calendar cases
// (server/sampledata/406_calendar.sql): week W with seven staff (101-107) on Monday, four
// (111-114) on Tuesday, on Wednesday 900020 of 101 and 102 (09:00-10:30, a note with "&" and
// "<"), 900023 without subject (103), 900024 with an RTF note (104), on Thursday 900021
// 22:00-02:00 (101) and 900022 08:00-08:00 (102); staff 105 with five short appointments on the
// 3rd of a month, two on the 3rd of the next and three on the 10th.
class tst_Calendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void weekMergesStaffAndEscapesText();
    void staffDayHasAnItemPerStaffMember();
    void staffMonthShowsWholeDaysWithRanges();
    void crowdedDaysAreCountedPerDate_data();
    void crowdedDaysAreCountedPerDate();
    void holidayGreysItsDayAndNamesItsHeader();
    void nothingIsAskedWithoutStaffOrCategory();
    void staffWindowPagesByOne();
    void tapsOpenTheDayOrTheDetail();
    void newAppointmentAndBackAfterSaving();
    void lateAnswersOfEarlierLoadsAreDropped();
    void pickers();
    void optionsPopupSetsTheMonths();
    void serverRefusesCategoryWithoutRights();
    void screenshots();

private:
    // Returns null if the host does not deliver a TCalendarFr; date is a day number, staff the
    // numbers to check in advance.
    TCalendarFr *Open(double date, const std::vector<int> &staff);
    // The items of the current view whose appointment number is nr.
    QList<TPlannerItem *> Items(TCalendarFr *calendar, int nr);
    void SetDate(TCalendarFr *calendar, double date);
    QStringList TermineVnrs();

    // Declared before fworld, which is built on it, so that the server is destroyed last.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<AppointmentsWorld> fworld;
};

void tst_Calendar::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_Calendar::init()
{
    fworld = std::make_unique<AppointmentsWorld>(*fserver, QStringLiteral("anna"),
                                                 QStringLiteral("anna123"));
    // When init fails, Qt Test skips the test function, so the tests need not check the log-in
    // again.
    QVERIFY(fworld->ok);
    // The log-in has already made its requests; from here the log holds what the calendar asks
    // for.
    fserver->ClearLog();
    fserver->ClearFaults();
}

void tst_Calendar::cleanup()
{
    fworld.reset();
}

TCalendarFr *tst_Calendar::Open(double date, const std::vector<int> &staff)
{
    // The screen is opened through its interface, and the initialiser captures date and staff by
    // value, so it does not depend on when the host runs it.
    TServicesFr *screen = TServicesFr::Host().Open<ICalendarScreen>(
            kCalendarScreen, [date, staff](ICalendarScreen &c) { c.Init(date, staff); });
    // The cast to the concrete class gives access to its buttons and frames. It yields null for a
    // null screen as well, and then there is nothing to wait for.
    auto *calendar = qobject_cast<TCalendarFr *>(screen);
    if (calendar)
        AppointmentsWorld::Idle();
    return calendar;
}

QList<TPlannerItem *> tst_Calendar::Items(TCalendarFr *calendar, int nr)
{
    QList<TPlannerItem *> items;
    TPlanner *planner = calendar->CurrentAnsicht()->GetPlanner();
    for (int i = 0; i < planner->ItemCount(); ++i)
        if (planner->Item(i)->DataObject && planner->Item(i)->DataInteger == nr)
            items << planner->Item(i);
    return items;
}

void tst_Calendar::SetDate(TCalendarFr *calendar, double date)
{
    // QDateEdit reports a change only when the date differs, so setting the date it already shows
    // starts no load.
    calendar->DateEdit1->setDate(DayNumber::ToDate(date));
    AppointmentsWorld::Idle();
}

// The staff numbers of each "Termine" request.
QStringList tst_Calendar::TermineVnrs()
{
    // Yields one string per request in the order of the log, such as "101,102". The order of the
    // staff inside a request is kept, because staffWindowPagesByOne compares it.
    QStringList vnrs;
    for (const QString &params : LoggedParams(*fserver, QStringLiteral("Termine"))) {
        const QJsonArray p = QJsonDocument::fromJson(params.toUtf8()).array();
        // The third parameter is a string that itself holds JSON, so it has to be parsed a second
        // time.
        QJsonObject list = QJsonDocument::fromJson(p.at(2).toString().toUtf8()).object();
        // The values may sit one level deeper, inside a "fields" object; both forms are read.
        if (list.contains(QStringLiteral("fields")))
            list = list.value(QStringLiteral("fields")).toObject();
        const QJsonArray values = list.value(QStringLiteral("Values")).toArray();
        QStringList numbers;
        for (const QJsonValue &v : values)
            numbers << QString::number(v.toInt());
        vnrs << numbers.join(QLatin1Char(','));
    }
    return vnrs;
}

void tst_Calendar::weekMergesStaffAndEscapesText()
{
    TCalendarFr *calendar = Open(CaseWeek(), {101, 102, 103, 104});
    QVERIFY(calendar);
    calendar->btnWochen->click();
    AppointmentsWorld::Idle();
    QVERIFY(qobject_cast<TWochenFr *>(calendar->CurrentAnsicht()));
    TPlanner *planner = calendar->CurrentAnsicht()->GetPlanner();

    // One item for both staff; the names follow an extra break, in load order.
    const QList<TPlannerItem *> shared = Items(calendar, 900020);
    // 900020 belongs to 101 and 102. The week view merges their rows into one item, unlike the day
    // view by staff, which shows one for each.
    QCOMPARE(shared.size(), 1);
    // The staff in the order the server sends the rows: by staff number.
    QMap<int, QString> byNumber;
    // QMap keeps its keys sorted, so values() gives 101 before 102 whatever order the picker lists
    // them in.
    for (const TPersonalData &p : calendar->PersonSelFr1->GetSelected())
        if (p.nr == 101 || p.nr == 102)
            byNumber.insert(p.nr, p.vorname + QLatin1Char(' ') + p.name);
    const QStringList names = byNumber.values();
    QCOMPARE(names.size(), 2);
    // The names are added by DisplayText; the item's own Text stops at the closing paragraph, as
    // the next check shows.
    QVERIFY(planner->DisplayText(shared.front())
                    .endsWith(QStringLiteral("</p><br><br>") + names.join(QStringLiteral("<br>"))));
    // Outside text is escaped before it goes into the item's markup.
    QVERIFY(shared.front()->Text.endsWith(QStringLiteral("<p>Küche &amp; &lt;Bad&gt;</p>")));
    QVERIFY(shared.front()->Text.startsWith(QStringLiteral("<i>900020</i><br>")));

    const QList<TPlannerItem *> blank = Items(calendar, 900023);
    QCOMPARE(blank.size(), 1);
    // Without a subject the number serves as the title, and the missing note still leaves an empty
    // paragraph.
    QCOMPARE(blank.front()->Title, QStringLiteral("900023"));
    QVERIFY(blank.front()->Text.endsWith(QStringLiteral("<p></p>")));

    const QList<TPlannerItem *> rtf = Items(calendar, 900024);
    QCOMPARE(rtf.size(), 1);
    // The RTF note arrives as plain text: its markup is gone, while the line break survives as
    // "\n".
    QVERIFY(rtf.front()->Text.endsWith(QStringLiteral("<p>Kältetechnik\nHintereingang</p>")));
}

void tst_Calendar::staffDayHasAnItemPerStaffMember()
{
    TCalendarFr *calendar = Open(CaseWeek() + 2, {101, 102});
    QVERIFY(calendar);
    // With staff checked in advance the calendar starts in the day view by staff; without any it
    // starts in the plain day view, see nothingIsAskedWithoutStaffOrCategory.
    QVERIFY(qobject_cast<TTagMitarbFr *>(calendar->CurrentAnsicht()));
    TPlanner *planner = calendar->CurrentAnsicht()->GetPlanner();
    QCOMPARE(planner->PositionCount(), 2);
    const QList<TPlannerItem *> items = Items(calendar, 900020);
    QCOMPARE(items.size(), 2);
    QSet<int> columns;
    for (TPlannerItem *item : items)
        columns << planner->Resources()[size_t(item->Resource)].DataInteger;
    QCOMPARE(columns, (QSet<int>{101, 102}));
}

void tst_Calendar::staffMonthShowsWholeDaysWithRanges()
{
    TCalendarFr *calendar = Open(CaseWeek() + 2, {101, 102});
    QVERIFY(calendar);
    calendar->btnMitarb->click();
    AppointmentsWorld::Idle();
    QVERIFY(qobject_cast<TMitarbFr *>(calendar->CurrentAnsicht()));

    // Within one day: the whole day, titled with its times.
    const double wednesday = CaseWeek() + 2;
    for (TPlannerItem *item : Items(calendar, 900020)) {
        // 09:00-10:30 is widened to the span from midnight to midnight, so the real times survive
        // only in the title.
        QCOMPARE(item->StartTime, wednesday);
        QCOMPARE(item->EndTime, wednesday + 1);
        QCOMPARE(item->Title, QStringLiteral("09:00 - 10:30 Aufmaß zu zweit"));
    }
    // Over midnight: its exact times; under a day long it has its range, a whole day not.
    SetDate(calendar, CaseWeek() + 3);
    const QList<TPlannerItem *> night = Items(calendar, 900021);
    QCOMPARE(night.size(), 1);
    // Times are day numbers, so 22:00 is the day plus 22/24. That fraction has no exact binary
    // form, but QCOMPARE compares doubles with a tolerance.
    QCOMPARE(night.front()->StartTime, CaseWeek() + 3 + 22.0 / 24);
    QCOMPARE(night.front()->Title, QStringLiteral("22:00 - 02:00 Nachtinventur"));
    const QList<TPlannerItem *> day = Items(calendar, 900022);
    QCOMPARE(day.size(), 1);
    QCOMPARE(day.front()->StartTime, CaseWeek() + 3 + 8.0 / 24);
    // 08:00 to 08:00 is 24 hours, no longer under a day, so the title is the bare subject; the
    // four hours from 22:00 to 02:00 above still got their range.
    QCOMPARE(day.front()->Title, QStringLiteral("Messeaufbau"));

    // In the year view the rows of both staff make one item, and its range is put in once.
    SetDate(calendar, CaseWeek() + 2);
    calendar->btnJahresansicht->click();
    AppointmentsWorld::Idle();
    const QList<TPlannerItem *> shared = Items(calendar, 900020);
    QCOMPARE(shared.size(), 1);
    QCOMPARE(shared.front()->Title, QStringLiteral("09:00 - 10:30 Aufmaß zu zweit"));
}

void tst_Calendar::crowdedDaysAreCountedPerDate_data()
{
    QTest::addColumn<bool>("yearView");
    QTest::newRow("Monat-MA") << false;
    // Two months: the 3rd of the second month is a day of its own.
    QTest::newRow("Jahr") << true;
}

void tst_Calendar::crowdedDaysAreCountedPerDate()
{
    QFETCH(bool, yearView);
    TCalendarFr *calendar = Open(CaseThird(), {105});
    QVERIFY(calendar);
    (yearView ? calendar->btnJahresansicht : calendar->btnMitarb)->click();
    AppointmentsWorld::Idle();
    // Five on the 3rd: the first stands for all, titled with the count and without text.
    QList<TPlannerItem *> third;
    for (int nr = 900031; nr <= 900035; ++nr)
        third << Items(calendar, nr);
    // Each of the five numbers gives exactly one item, hidden ones included, so the first entry is
    // that of 900031.
    QCOMPARE(third.size(), 5);
    QVERIFY(third.front()->Visible);
    QCOMPARE(third.front()->Title, QStringLiteral("[5]"));
    QVERIFY(third.front()->Text.isEmpty());
    for (TPlannerItem *item : third.mid(1))
        QVERIFY(!item->Visible);
    // Three on the 10th are all shown, each with its range.
    for (int nr = 900051; nr <= 900053; ++nr) {
        const QList<TPlannerItem *> items = Items(calendar, nr);
        QCOMPARE(items.size(), 1);
        QVERIFY(items.front()->Visible);
        QVERIFY(items.front()->Title.contains(QStringLiteral(" - ")));
    }
    // These two fall on the 3rd of the next month. Counting by day of the month would add them to
    // the first five and show "[7]"; counting by date leaves both visible.
    if (yearView)
        for (int nr = 900041; nr <= 900042; ++nr) {
            const QList<TPlannerItem *> items = Items(calendar, nr);
            QCOMPARE(items.size(), 1);
            QVERIFY(items.front()->Visible);
            // The hour follows from the number: 900041 gives 1 + 8 = 9, padded to "09:00 - ", and
            // 900042 gives "10:00 - ".
            QVERIFY(items.front()->Title.startsWith(
                    QStringLiteral("%1:00 - ").arg(nr - 900040 + 8, 2, 10, QLatin1Char('0'))));
        }
}

void tst_Calendar::holidayGreysItsDayAndNamesItsHeader()
{
    // 1 May 2024, a Wednesday, is "Tag der Arbeit".
    const double monday = DayNumber::FromDate(QDate(2024, 4, 29));
    TCalendarFr *calendar = Open(monday, {17});
    QVERIFY(calendar);
    calendar->btnWochen->click();
    AppointmentsWorld::Idle();
    TPlanner *planner = calendar->CurrentAnsicht()->GetPlanner();
    // The holidays arrive after the appointments, in a work of their own.
    QVERIFY(QTest::qWaitFor([&] { return planner->PositionText(2).contains(QLatin1Char('\n')); },
                            10000));
    // The holiday's name follows the date after a line break, which is also the sign waited for
    // above; the Tuesday header stays as it was.
    QCOMPARE(planner->PositionText(2), QStringLiteral("Mittwoch 1.5.2024\r\nTag der Arbeit"));
    QCOMPARE(planner->PositionText(1), QStringLiteral("Dienstag 30.4.2024"));
    const int tenOClock = 20;
    // The same hour is checked on both days: greyed on Wednesday and open on Tuesday, so the
    // holiday is the cause and not the time of day.
    QVERIFY(planner->IsCellInactive(2, tenOClock));
    QVERIFY(!planner->IsCellInactive(1, tenOClock));
    // In the month views the holiday is an item of its own.
    calendar->btnJahresansicht->click();
    AppointmentsWorld::Idle();
    // The year view brings its own planner, so the pointer is fetched again before the lambda,
    // which captures it by reference, reads it.
    planner = calendar->CurrentAnsicht()->GetPlanner();
    const auto holidayItem = [&] {
        for (int i = 0; i < planner->ItemCount(); ++i)
            if (planner->Item(i)->Title == QLatin1String("Tag der Arbeit")
                && planner->Item(i)->StartTime == monday + 2)
                return true;
        return false;
    };
    QVERIFY(QTest::qWaitFor(holidayItem, 10000));
}

void tst_Calendar::nothingIsAskedWithoutStaffOrCategory()
{
    // Without staff there is nobody to ask for, so the view opens without a single "Termine"
    // request.
    TCalendarFr *calendar = Open(CaseWeek(), {});
    QVERIFY(calendar);
    QVERIFY(qobject_cast<TTagesansichtFr *>(calendar->CurrentAnsicht()));
    QVERIFY(calendar->btnTagesAnsicht->isChecked() && !calendar->btnTagMit->isChecked());
    QCOMPARE(fserver->LogOf(QStringLiteral("Termine")).size(), 0);

    calendar->PersonSelFr1->SetAllItemsSelected(true);
    AppointmentsWorld::Idle();
    // Checking the whole list changes more than a hundred rows, yet it must lead to one load, not
    // one for each row.
    QCOMPARE(fserver->LogOf(QStringLiteral("Termine")).size(), 1);
    calendar->CalKatSelFr1->SetAllItemsSelected(false);
    AppointmentsWorld::Idle();
    // With no category left the planner is emptied on the client: the request count stays at one.
    QCOMPARE(fserver->LogOf(QStringLiteral("Termine")).size(), 1);
    QCOMPARE(calendar->CurrentAnsicht()->GetPlanner()->ItemCount(), 0);
}

void tst_Calendar::staffWindowPagesByOne()
{
    TCalendarFr *calendar = Open(CaseWeek(), {101, 102, 103, 104, 105, 106, 107});
    QVERIFY(calendar);
    QVERIFY(qobject_cast<TTagMitarbFr *>(calendar->CurrentAnsicht()));
    QStringList order;
    // The columns follow the order of the picker's selection, not that of the numbers passed to
    // Open, so the expected windows are built from it.
    for (const TSelectedItem &item : calendar->PersonSelFr1->SelectedItems().Values)
        order << QString::number(item.NR);
    QCOMPARE(order.size(), 7);
    TPlanner *planner = calendar->CurrentAnsicht()->GetPlanner();
    const auto step = [&](bool forward) {
        planner->Navigate(forward);
        AppointmentsWorld::Idle();
    };
    // Seven staff in windows of five give 7 - 5 + 1 = 3 windows, starting at 0, 1 and 2. Two steps
    // reach the last one.
    step(true);
    step(true);
    step(true); // past the last window: nothing
    // The first load and two steps make three requests; a fourth would mean that the step past the
    // end had asked again.
    QCOMPARE(TermineVnrs(), (QStringList{order.mid(0, 5).join(','), order.mid(1, 5).join(','),
                                         order.mid(2, 5).join(',')}));
    QCOMPARE(planner->PositionCount(), 5);
    // The last window starts with the third of the selected staff.
    QCOMPARE(planner->Resources().front().DataInteger, order[2].toInt());
    QCOMPARE(Items(calendar, 900003).size(), 1);
    QCOMPARE(calendar->GetStartTime(), CaseWeek()); // paging keeps the date
    step(false);
    step(false);
    step(false); // before the first window: nothing
    // Two steps back add two requests to the three; the step before the first window adds none.
    QCOMPARE(TermineVnrs().size(), 5);
    QCOMPARE(TermineVnrs().last(), order.mid(0, 5).join(','));

    // Four staff: four columns, and the arrows do nothing.
    fserver->ClearLog();
    // Init is called on the open screen, which must take over the new date and staff without being
    // opened again.
    calendar->Init(CaseWeek() + 1, {111, 112, 113, 114});
    AppointmentsWorld::Idle();
    planner = calendar->CurrentAnsicht()->GetPlanner();
    QCOMPARE(planner->PositionCount(), 4);
    // Counted after the load has settled, so the check below sees just what the arrows cause.
    const int calls = TermineVnrs().size();
    step(true);
    step(false);
    QCOMPARE(TermineVnrs().size(), calls);
    QCOMPARE(Items(calendar, 900014).size(), 1);
}

void tst_Calendar::tapsOpenTheDayOrTheDetail()
{
    TCalendarFr *calendar = Open(CaseThird(), {105});
    QVERIFY(calendar);
    calendar->btnJahresansicht->click();
    AppointmentsWorld::Idle();
    const QList<TPlannerItem *> tenth = Items(calendar, 900051);
    QCOMPARE(tenth.size(), 1);
    // A tap in the year view leads to the day of the item, not to its detail.
    calendar->CurrentAnsicht()->GetPlanner()->ClickItem(tenth.front());
    AppointmentsWorld::Idle();
    QVERIFY(qobject_cast<TTagesansichtFr *>(calendar->CurrentAnsicht()));
    QVERIFY(calendar->btnTagesAnsicht->isChecked() && !calendar->btnJahresansicht->isChecked());
    // The 10th is seven days after CaseThird(), the 3rd.
    QCOMPARE(calendar->GetStartTime(), CaseThird() + 7);
    QCOMPARE(Items(calendar, 900051).size(), 1);

    calendar->btnWochen->click();
    AppointmentsWorld::Idle();
    const QList<TPlannerItem *> item = Items(calendar, 900051);
    QCOMPARE(item.size(), 1);
    // In the week view the same tap opens the detail. DisableNewButton has to come before Init,
    // because the whole list of calls is compared.
    calendar->CurrentAnsicht()->GetPlanner()->ClickItem(item.front());
    QCOMPARE(StandInCalls(), (QStringList{QStringLiteral("Detail.DisableNewButton"),
                                          QStringLiteral("Detail.Init(900051)")}));
    QVERIFY(fworld->Current<TTerminDetailStandIn>());
    // The detail is closed and released before the calendar, which has stayed open underneath, is
    // used again.
    TServicesFr::Host().CloseFree();
    fworld->Release();

    // "Übersicht" with two staff checked: the list of the logged-in staff member.
    StandInCalls().clear();
    calendar->Init(CaseWeek(), {101, 102});
    AppointmentsWorld::Idle();
    QVERIFY(calendar->btnTerminList->isVisible());
    calendar->btnTerminList->click();
    // Init takes no arguments: the two checked staff are not handed on to the list.
    QCOMPARE(StandInCalls(), QStringList{QStringLiteral("List.Init()")});
}

void tst_Calendar::newAppointmentAndBackAfterSaving()
{
    TCalendarFr *calendar = Open(CaseWeek(), {101});
    QVERIFY(calendar);
    QList<int> created;
    QObject *backFrom = nullptr;
    // Both handlers hold references to locals of this test, so they must not be called after it
    // has returned.
    calendar->SetOnNewTerminCreated([&](int nr) { created << nr; });
    calendar->SetOnBackClicked([&](QObject *sender) { backFrom = sender; });

    // Without any right: the message, and no detail.
    MemTable rights;
    // TerminSettingsDM is shared with the screen, so its rights are copied before they are emptied
    // and are put back below.
    rights.CopyFrom(TerminSettingsDM->vtUserRights);
    // An empty copy would make the second half of the test meaningless, as putting it back would
    // grant nothing.
    QVERIFY(rights.RecordCount() > 0);
    TerminSettingsDM->vtUserRights.EmptyTable();
    calendar->btnNeu->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Sie haben dazu kein Recht."));
    QVERIFY(StandInCalls().isEmpty());
    fworld->form->GetDialog()->btnSMOK->click();
    fworld->Tick();

    // With the rights back: the detail for the checked staff; the created number goes to the
    // opener and the calendar does not reload.
    TerminSettingsDM->vtUserRights.CopyFrom(rights);
    QVERIFY(TerminSettingsDM->CanInsertTermin());
    calendar->btnNeu->click();
    // The text holds only the number of staff handed over, one here, not who it is.
    QCOMPARE(StandInCalls(), QStringList{QStringLiteral("Detail.Init(1 Mitarbeiter)")});
    auto *detail = fworld->Current<TTerminDetailStandIn>();
    QVERIFY(detail && detail->created);
    const int before = fserver->LogOf(QStringLiteral("Termine")).size();
    detail->created(4711);
    fworld->Release();
    AppointmentsWorld::Idle();
    QCOMPARE(created, QList<int>{4711});
    // The number is passed on to the opener, while the calendar neither reloads nor counts as
    // changed; an edit, further down, does cause a reload.
    QCOMPARE(fserver->LogOf(QStringLiteral("Termine")).size(), before);
    QVERIFY(!calendar->IsTerminChanged());
    // Both flags start as true, so finding them false proves that the calendar has reset them.
    bool handled = true;
    bool closeMe = true;
    calendar->BackButtonClicked(handled, closeMe);
    // Nothing was changed, so the back handler is not called and the step is left to the caller.
    QVERIFY(!handled && !closeMe && !backFrom);

    // A save in the detail: the calendar reloads, and back goes to the opener's handler.
    calendar->btnWochen->click();
    AppointmentsWorld::Idle();
    const QList<TPlannerItem *> items = Items(calendar, 900001);
    QCOMPARE(items.size(), 1);
    calendar->CurrentAnsicht()->GetPlanner()->ClickItem(items.front());
    detail = fworld->Current<TTerminDetailStandIn>();
    QVERIFY(detail && detail->edited);
    const int beforeSave = fserver->LogOf(QStringLiteral("Termine")).size();
    // Runs the callback of a saved edit, which must cause exactly one new load.
    detail->edited();
    AppointmentsWorld::Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("Termine")).size(), beforeSave + 1);
    calendar->BackButtonClicked(handled, closeMe);
    // After the edit the calendar takes the back step itself and hands itself to the handler as
    // sender. closeMe stays false, so closing is left to the handler.
    QVERIFY(handled && !closeMe);
    QCOMPARE(backFrom, calendar);
}

void tst_Calendar::lateAnswersOfEarlierLoadsAreDropped()
{
    TCalendarFr *calendar = Open(CaseWeek(), {101, 102});
    QVERIFY(calendar);
    calendar->btnJahresansicht->click();
    AppointmentsWorld::Idle();
    const QDate december(2024, 12, 1);
    // Finds leftovers of the December load as items that begin before the view's first day. This
    // needs the case week to lie after December 2024.
    const auto onlyThisPeriod = [calendar] {
        const TAnsichtBaseFr *view = calendar->CurrentAnsicht();
        TPlanner *planner = view->GetPlanner();
        for (int i = 0; i < planner->ItemCount(); ++i)
            if (planner->Item(i)->StartTime < view->StartTimeOfView())
                return false;
        return true;
    };

    // The appointments of December 2024 answer late; the date has moved on meanwhile.
    fserver->AddFault({{"method", "Termine"}, {"delayMs", 1500}});
    // Set directly and not through SetDate, which would wait for the answer and so take away the
    // overlap.
    calendar->DateEdit1->setDate(december);
    SetDate(calendar, CaseWeek());
    QCOMPARE(Items(calendar, 900020).size(), 1);
    // The data table is checked besides the planner, since a late answer could replace the rows
    // without touching the items.
    QVERIFY(calendar->vtData.Locate(QStringLiteral("nr"), 900020));
    QVERIFY(onlyThisPeriod());

    // The holidays of December 2024 answer late, after their appointments.
    fserver->AddFault({{"method", "Feiertag"}, {"delayMs", 1500}});
    calendar->DateEdit1->setDate(december);
    // Once no work named "termine" is left, the appointments of December are in and the delayed
    // holidays are still on their way. Only then is the date moved on.
    QVERIFY(QTest::qWaitFor(
            [] { return !TNewLoginF::WorkNames().contains(QStringLiteral("termine")); }, 10000));
    SetDate(calendar, CaseWeek());
    // The late holidays have come in by now (their work has no name to wait for).
    QTest::qWait(2000);
    QCOMPARE(Items(calendar, 900020).size(), 1);
    QVERIFY(onlyThisPeriod());
}

void tst_Calendar::pickers()
{
    TCalendarFr *calendar = Open(CaseWeek(), {999999});
    QVERIFY(calendar);
    // An absent preselection checks nobody; all categories are checked in the filter.
    QVERIFY(calendar->PersonSelFr1->ItemsCount() > 100);
    QVERIFY(calendar->PersonSelFr1->GetSelectedNR().empty());
    QCOMPARE(calendar->CalKatSelFr1->SelectedItems().Count(), calendar->CalKatSelFr1->ItemsCount());

    // The sample's staff member without a name shows as his number in brackets.
    QString nameless;
    for (int i = 0; i < calendar->PersonSelFr1->ItemsCount(); ++i)
        if (calendar->PersonSelFr1->ListView1->ItemData(i, QStringLiteral("__itemval")).toInt()
            == 452)
            nameless = calendar->PersonSelFr1->ListView1->ItemData(i, QStringLiteral("Text"))
                               .toString();
    QCOMPARE(nameless, QStringLiteral("(452)"));
    TPersonSelFr persons;
    // A name made of spaces counts as missing too. The frame is filled by hand here, without a
    // server, and adding a row does not check it.
    persons.AddItem(17, 1, QString(), QString(), QString(), QStringLiteral("  "), QString(),
                    QString());
    QCOMPARE(persons.SelectedItems().Count(), 0);
    QCOMPARE(persons.ListView1->ItemData(0, QStringLiteral("Text")).toString(),
             QStringLiteral("(17)"));

    // Single-select categories: none checked after loading, an unknown number checks none,
    // and an empty list has no default.
    TCalKatSelFr categories;
    QVERIFY(categories.GetDefaultCategory().IsEmpty);
    std::unique_ptr<MemTable> rows;
    {
        // The module is needed just for this one call; the rows are owned by the pointer outside
        // and outlive it.
        auto module = LoggedOnModule(*fserver);
        QVERIFY(module);
        rows = module->GetTerminenMethodsDMClient()->Kategorien();
    }
    int loaded = 0;
    // The category is chosen from inside the callback, so the picker must already hold its rows
    // then and must not clear the choice afterwards.
    categories.OnLoaded = [&](QObject *) {
        ++loaded;
        categories.SetCategory(3);
    };
    rows->First();
    categories.LoadFrom(*rows);
    // Checked right after LoadFrom without waiting, so the callback has to run before LoadFrom
    // returns.
    QCOMPARE(loaded, 1);
    QCOMPARE(categories.ItemsCount(), rows->RecordCount());
    QCOMPARE(categories.SelectedItems().Count(), 1);
    QCOMPARE(categories.GetSelectedCategory().ID, 3);
    // The default does not follow the selection: it is 1 while 3 is selected.
    QCOMPARE(categories.GetDefaultCategory().ID, 1);
    // 99 is not in the list; the earlier choice of 3 must be dropped and not kept.
    categories.SetCategory(99);
    QVERIFY(categories.GetSelectedCategory().IsEmpty);
}

void tst_Calendar::optionsPopupSetsTheMonths()
{
    TCalendarFr *calendar = Open(CaseThird(), {105});
    QVERIFY(calendar);
    // The options button is hidden in the view the calendar opens with and appears in the year
    // view.
    QVERIFY(!calendar->BOptions->isVisible());
    calendar->btnJahresansicht->click();
    AppointmentsWorld::Idle();
    QVERIFY(calendar->BOptions->isVisible());
    auto *year = qobject_cast<TJahresAnsichtFr *>(calendar->CurrentAnsicht());
    QVERIFY(year);
    // One column per month, two before anything is set.
    QCOMPARE(year->GetPlanner()->PositionCount(), 2);
    calendar->BOptions->click();
    TZOQPopupF *popup = fworld->form->findChild<TZOQPopupF *>();
    QVERIFY(popup);
    year->OptionsFrame()->TrackBar1->setValue(4);
    QCOMPARE(year->OptionsFrame()->lblValue->text(), QStringLiteral("4"));
    // Emptied after the slider has moved, so the one request counted below belongs to saving.
    fserver->ClearLog();
    popup->btnSave->click();
    AppointmentsWorld::Idle();
    QCOMPARE(year->GetPlanner()->PositionCount(), 4);
    QCOMPARE(fserver->LogOf(QStringLiteral("Termine")).size(), 1);
    // The end is the first day after the period. addMonths is used because months differ in
    // length, so no fixed number of days would fit.
    QCOMPARE(year->EndTimeOfView(),
             DayNumber::FromDate(DayNumber::ToDate(year->StartTimeOfView()).addMonths(4)));
}

void tst_Calendar::serverRefusesCategoryWithoutRights()
{
    // Category 7 has no rights row for Jürgen: the server refuses, and the client's check
    // grants nothing either.
    auto juergen = std::make_unique<TClientModule2>();
    juergen->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    QVERIFY(juergen->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(),
                                                    QStringLiteral("Jürgen/Lager"),
                                                    QStringLiteral("p/ss wört"), usernr, auslist));
    // A local settings object, so the rights loaded here do not replace those the open shell uses.
    TTerminSettingsDM settings;
    std::unique_ptr<MemTable> rights = juergen->GetTerminenMethodsDMClient()->UserRights();
    settings.vtUserRights.CopyFrom(*rights);
    // Both checks use the same staff member and differ just in the category, so the answer must
    // come from the rights rows.
    QVERIFY(!settings.CanInsertTermin(7, {23}, 23));
    QVERIFY(settings.CanInsertTermin(1, {23}, 23));
    TTerminFieldsEditor f;
    f.AddField(TTerminField::tfKategorienr, 7);
    // Monday plus 4.5 is Friday 12:00, and plus 4.6 is 14:24, since 0.6 * 24 = 14.4 hours.
    f.AddField(TTerminField::tfBeginn, DayNumber::ToDateTime(CaseWeek() + 4.5));
    f.AddField(TTerminField::tfEnde, DayNumber::ToDateTime(CaseWeek() + 4.6));
    const auto staff = TIntegerArray::CreateFrom({23});
    // One empty list is passed for each of the lists that play no part here.
    const TIntegerArray none;
    QString refusal;
    try {
        juergen->GetTerminenMethodsDMClient()->CreateTermin(&f, staff.get(), &none, &none, &none,
                                                            &none, nullptr);
    } catch (const EDSRestProtocolError &e) {
        refusal = e.ErrorText();
    }
    // If the server did not refuse, the text would still be empty and the check would fail. Only
    // the end is compared, and the full text is printed on failure.
    QVERIFY2(refusal.endsWith(QStringLiteral("anzulegen.")), qPrintable(refusal));
}

// The five views, the filter panel and the options popup at phone and tablet size; the pictures
// go to VELKORA_GRAB_DIR when it is set.
void tst_Calendar::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    // The calendar is opened anew for each size, so the first picture shows the starting view by
    // staff.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TCalendarFr *calendar = Open(CaseWeek() + 2, {101, 102, 103, 104});
        QVERIFY(calendar);
        // Inside this lambda a failed QVERIFY returns from the lambda only: the failure is
        // recorded and the remaining pictures are still taken.
        const auto grab = [&](const QString &name) {
            AppointmentsWorld::Idle();
            QCoreApplication::processEvents();
            const QPixmap picture = fworld->form->grab();
            QVERIFY(!picture.isNull());
            // Without the variable the pictures are still rendered and checked, just not saved. A
            // saved one is named like kalender_woche_400x720.png.
            if (!dir.isEmpty())
                QVERIFY(picture.save(QDir(dir).filePath(QStringLiteral("kalender_%1_%2x%3.png")
                                                                .arg(name)
                                                                .arg(size.width())
                                                                .arg(size.height()))));
        };
        grab(QStringLiteral("tag-ma"));
        calendar->btnTagesAnsicht->click();
        grab(QStringLiteral("tag"));
        calendar->btnWochen->click();
        grab(QStringLiteral("woche"));
        calendar->btnMitarb->click();
        grab(QStringLiteral("monat-ma"));
        calendar->btnJahresansicht->click();
        grab(QStringLiteral("jahr"));
        calendar->imgToggleFilter->click();
        grab(QStringLiteral("filter"));
        // Toggled back, so the filter panel does not appear in the picture of the options.
        calendar->imgToggleFilter->click();
        calendar->BOptions->click();
        grab(QStringLiteral("optionen"));
        if (TZOQPopupF *popup = fworld->form->findChild<TZOQPopupF *>())
            popup->btnClose->click();
        // The popup is let go before the calendar is closed, and the second release clears away
        // the calendar before the next size opens its own.
        fworld->Release();
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

VELKORA_TEST_MAIN(tst_Calendar)
#include "tst_Calendar.moc"
