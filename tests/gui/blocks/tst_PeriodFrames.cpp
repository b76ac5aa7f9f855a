/*
 * Drives the period frames as a user would, clicking buttons and setting combos or date edits, and
 * checks the dates shown and those handed to the callbacks. Each test builds its own BlocksWorld,
 * places a frame in it and usually calls Init before acting; steps within a test build on one
 * another, so their order counts. The world also records messages and close requests, which is how
 * refusals are seen. Expected default dates are fixed days in December 2026, so the tests rely on
 * the frames not taking the current day from the machine's clock.
 */
#include "BlocksWorld.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/periods/CustomPeriodSelectorFr.h"
#include "gui/blocks/periods/MonthCalendarFr.h"
#include "gui/blocks/periods/MonthYearSelectorFr.h"
#include "gui/blocks/periods/PeriodEditorKarteiFr.h"
#include "gui/blocks/periods/PeriodSelectorFr.h"
#include "gui/blocks/periods/PeriodenEditorFr.h"
#include "gui/framework/ZOQPopupF.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {
QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}
} // namespace

// The period frames bound to their rules: what the buttons put into the date edits, what they
// report, and when they refuse.
class tst_PeriodFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periodSelectorButtonsAndWeeks()
    {
        BlocksWorld world;
        auto *frame = new TPeriodSelectorFr;
        world.Place(frame);
        // An invalid from date makes Init discard the to date as well, although that one is valid,
        // and fall back to 1 January up to 15 December 2026.
        frame->Init(QDate(), D(2025, 5, 5));
        QCOMPARE(frame->CalFrom->date(), D(2026, 1, 1));
        QCOMPARE(frame->CalTo->date(), D(2026, 12, 15));
        QCOMPARE(frame->BYear->text(), QStringLiteral("2026"));
        QCOMPARE(frame->CWeek->count(), 52);
        QCOMPARE(frame->CWeek->currentIndex(), -1);

        QList<std::pair<QDate, QDate>> reported;
        frame->SetOnSelected([&](QDate f, QDate t) { reported.append({f, t}); });
        frame->Init(D(2024, 3, 1), D(2024, 3, 31));
        // Index 1 is February. The year comes from the dates set by Init, and 2024 is a leap year,
        // so the month ends on the 29th.
        frame->BMonth[1]->click();
        QCOMPARE(frame->CalTo->date(), D(2024, 2, 29));
        QVERIFY(reported.isEmpty()); // only the back button reports without ClickIsSelection

        frame->ClickIsSelection = true;
        // The next year keeps the whole month, not the day number: 29 February 2024 becomes 28
        // February 2025.
        frame->BNextYear->click();
        QCOMPARE(reported.last(), std::pair(D(2025, 2, 1), D(2025, 2, 28)));
        // Index 0 is week 1, which for 2025 starts on Monday, 30 December 2024. The year button
        // follows the from date and so drops back to 2024, and the later choices of a year and a
        // quarter fall in 2024 too.
        frame->CWeek->setCurrentIndex(0);
        QCOMPARE(reported.last(), std::pair(D(2024, 12, 30), D(2025, 1, 5)));
        QCOMPARE(frame->BYear->text(), QStringLiteral("2024"));
        QCOMPARE(frame->CWeek->currentIndex(), -1);
        QCOMPARE(reported.size(), 2); // the combo's reset is no second week choice
        frame->BYear->click();
        QCOMPARE(reported.last(), std::pair(D(2024, 1, 1), D(2024, 12, 31)));
        frame->BQuarter[3]->click();
        QCOMPARE(reported.last(), std::pair(D(2024, 10, 1), D(2024, 12, 31)));
        GrabIfAsked(frame, QStringLiteral("period-selector"));
    }

    void periodSelectorBackStep()
    {
        BlocksWorld world;
        auto *frame = new TPeriodSelectorFr;
        world.Place(frame);
        int reports = 0;
        frame->SetOnSelected([&](QDate, QDate) { ++reports; });
        // The from date lies after the to date, so the back step has to refuse.
        frame->Init(D(2025, 6, 1), D(2025, 5, 1));
        bool handled = false;
        bool closeMe = false;
        frame->BackButtonClicked(handled, closeMe);
        // The step counts as handled although the frame stays open; otherwise the caller would go
        // on with its own back action. The callback is not called for a refused period.
        QVERIFY(handled);
        QVERIFY(!closeMe);
        QCOMPARE(reports, 0);
        QCOMPARE(world.Shown(), QStringLiteral("Von >= Bis !"));
        QCOMPARE(world.Dialog()->Caption(), QStringLiteral("Info"));

        // With 1 to 2 June the same frame accepts the next try, reports once and asks to be
        // closed.
        frame->CalTo->setDate(D(2025, 6, 2));
        frame->BackButtonClicked(handled, closeMe);
        QVERIFY(closeMe);
        QCOMPARE(reports, 1);
    }

    void monthYearSelector()
    {
        BlocksWorld world;
        auto *frame = new TMonthYearSelectorFr;
        world.Place(frame);
        QCOMPARE(frame->GetDate(), D(2026, 12, 1));
        QCOMPARE(frame->CYear->count(), 21);
        // The month combo counts from 0, so index 2 is March, while InitBeginDate below takes 2
        // for February.
        QCOMPARE(frame->CMonth->itemText(2), QStringLiteral("März"));
        QList<QDate> reported;
        frame->SetOnSelected([&](QDate d) { reported.append(d); });
        frame->CMonth->setCurrentIndex(0);
        QVERIFY(reported.isEmpty()); // ChangeIsSelection is off
        frame->ChangeIsSelection = true;
        // The list of years is rebuilt around the given one, ten to each side: 2020 gives 2010 to
        // 2030, 21 entries. With ChangeIsSelection on, setting the date from code is reported as
        // well.
        frame->InitBeginDate(2, 2020);
        QCOMPARE(frame->GetDate(), D(2020, 2, 1));
        QCOMPARE(frame->CYear->itemText(0), QStringLiteral("2010"));
        QCOMPARE(frame->CYear->itemText(20), QStringLiteral("2030"));
        QCOMPARE(reported.last(), D(2020, 2, 1));
    }

    void karteiEditorReportsTheLastMomentAndCloses()
    {
        BlocksWorld world;
        auto *frame = new TPeriodEditorKarteiFr;
        world.Place(frame);
        QDateTime from, to;
        frame->SetOnSelected([&](const QDateTime &f, const QDateTime &t) {
            from = f;
            to = t;
        });
        frame->Init(QDateTime(D(2025, 1, 10), QTime(0, 0)), QDateTime(D(2025, 3, 1), QTime(0, 0)));
        QVERIFY(frame->DateEdit1->isVisible());
        // A single date edit serves both ends of the period; this click makes it show the to date.
        // For that end a month button picks the last day, so index 11 gives 31 December, in the
        // year already set.
        frame->RCBis->click();
        frame->RCMonth[11]->click();
        QCOMPARE(frame->DateEdit1->date(), D(2025, 12, 31));
        GrabIfAsked(frame, QStringLiteral("period-kartei"));
        frame->RCBack->click();
        // The to date is stretched to the last millisecond of its day so that the whole day
        // belongs to the period; the from date stays at midnight.
        QCOMPARE(to, QDateTime(D(2025, 12, 31), QTime(23, 59, 59, 999)));
        QCOMPARE(from, QDateTime(D(2025, 1, 10), QTime(0, 0)));
        // The main form counts the close request, and the frame can still be used for the second
        // half of the test.
        QCOMPARE(world.mainForm.closeFrees, 1);

        frame->DateEdit1->setDate(D(2024, 12, 31)); // the to date, before the from date
        frame->RCBack->click();
        QCOMPARE(world.Shown(), QStringLiteral("Invalid period, please set again."));
        // Still 1: a refused period does not close the frame.
        QCOMPARE(world.mainForm.closeFrees, 1);
    }

    void rangeSelectorCells()
    {
        BlocksWorld world;
        auto *frame = new TCustomPeriodSelectorFr;
        world.Place(frame);
        int changes = 0;
        frame->SetOnPeriodChanged([&] { ++changes; });
        frame->Init(D(2025, 3, 31), D(2025, 4, 30));
        QVERIFY(changes > 0);
        QVERIFY(frame->rctDay31->isVisible());
        QVERIFY(!frame->rctLast->isVisible());
        // Cell 6 goes back a week per click: two clicks lead from 31 to 17 March.
        frame->FDayCells[6]->click();
        frame->FDayCells[6]->click();
        QCOMPARE(frame->GetVon(), D(2025, 3, 17));

        frame->FModeCells[3]->click(); // T/M/J
        QCOMPARE(BlocksStyle::PaintedFill(frame->FModeCells[3]), BlocksStyle::ModeChosen());
        QCOMPARE(BlocksStyle::PaintedFill(frame->FModeCells[0]), BlocksStyle::SteelBlue());
        // In this mode a date is put together in steps: the day first, then month and year on the
        // next page, which a day click brings up.
        frame->rctDay31->click();
        QCOMPARE(frame->TabControl1->currentWidget(), frame->tabMonthYear);
        QVERIFY(frame->rctLast->isVisible());
        // Index 3 is April, which has no 31st, so the day is cut to the 30th.
        frame->FMonthCells[3]->click();
        QCOMPARE(frame->GetVon(), D(2025, 4, 30));
        QCOMPARE(frame->FRectMonthYear[17]->text(), QStringLiteral("2026"));
        frame->FRectMonthYear[16]->click(); // 2025: the active end switches to "Bis"
        QCOMPARE(frame->GetCurrentDateEdit(), frame->dateBis);
        QCOMPARE(BlocksStyle::PaintedFill(frame->rctBis), BlocksStyle::SteelBlue());
        QCOMPARE(frame->rctFirstLast->text(), QStringLiteral("Letzter"));

        frame->FModeCells[5]->click(); // J
        // The page holds 30 years, here 1997 to 2026. Paging moves by a full page, to 1967 to 1996
        // and back, without gap or overlap.
        QCOMPARE(frame->FRectYear[0]->text(), QStringLiteral("1997"));
        frame->rctLast->click();
        QCOMPARE(frame->FRectYear[0]->text(), QStringLiteral("1967"));
        QCOMPARE(frame->FRectYear[29]->text(), QStringLiteral("1996"));
        frame->rctNext->click();
        QCOMPARE(frame->FRectYear[29]->text(), QStringLiteral("2026"));
        // Index 28 is 2025, chosen for the end of the period. GetBis returns the moment after its
        // last day, midnight on 1 January 2026, so callers have to treat it as an exclusive end.
        frame->FRectYear[28]->click();
        QCOMPARE(frame->GetBis(), QDateTime(D(2026, 1, 1), QTime(0, 0)));
        GrabIfAsked(frame, QStringLiteral("period-range-selector"));
    }

    void rangeSelectorOk()
    {
        BlocksWorld world;
        auto *frame = new TCustomPeriodSelectorFr;
        world.Place(frame);
        QList<std::pair<QDate, QDate>> reported;
        frame->SetOnPeriodSelected([&](QDate v, QDate b) { reported.append({v, b}); });
        // From 2 March to 1 March is refused with a message and without a report.
        frame->Init(D(2025, 3, 2), D(2025, 3, 1));
        frame->rctOK->click();
        QVERIFY(reported.isEmpty());
        QCOMPARE(world.Shown(), QStringLiteral("Zeitraumn 02.03.2025 - 01.03.2025 ist falsch, "
                                               "bitte neu auswählen!"));
        frame->dateBis->setDate(D(2025, 3, 2)); // typed by hand: one day is a range
        frame->rctOK->click();
        QCOMPARE(reported, (QList<std::pair<QDate, QDate>>{{D(2025, 3, 2), D(2025, 3, 2)}}));
    }

    void periodenEditorQuickChoicesAndComparison()
    {
        BlocksWorld world;
        auto *frame = new TPeriodenEditorFr;
        world.Place(frame);
        QCOMPARE(frame->dateVon->date(), D(2026, 12, 1));
        QCOMPARE(frame->dateBis->date(), D(2026, 12, 14));
        QCOMPARE(frame->comboWeek->count(), 52);

        frame->Init(D(2025, 5, 1), D(2025, 5, 31), D(2025, 5, 31));
        // The half year also moves the current date to its last day, 30 June, which the label
        // shows.
        frame->btnHalf1->click();
        QCOMPARE(frame->dateVon->date(), D(2025, 1, 1));
        QCOMPARE(frame->dateBis->date(), D(2025, 6, 30));
        QCOMPARE(frame->lblDay->text(), QStringLiteral("30.06.2025"));

        frame->comboWeek->setCurrentIndex(9); // week 10 of 2025: 3 to 9 March
        QCOMPARE(frame->dateVon->date(), D(2025, 3, 3));
        // In this mode the comparison goes back 364 days, which are 52 full weeks, so weekdays
        // match: Monday, 3 March 2025, is set against Monday, 4 March 2024.
        frame->comboDW->setCurrentIndex(1); // "W"
        QList<QDate> reported;
        frame->SetOnPeriodSelected([&](QDate v, QDate b, QDate c, QDate vjv, QDate vjb) {
            reported = {v, b, c, vjv, vjb};
        });
        frame->btnOK->click();
        // The third date is still 30 June: choosing a week changes the period but not the current
        // date.
        QCOMPARE(reported, (QList<QDate>{D(2025, 3, 3), D(2025, 3, 9), D(2025, 6, 30),
                                         D(2024, 3, 4), D(2024, 3, 10)}));
        // The count starts from the current date, 30 June, and not from the end of the chosen
        // week. The week combo is emptied because its week no longer describes the period.
        frame->comboTage->setCurrentIndex(0); // 7 days back to the current date
        QCOMPARE(frame->comboWeek->currentIndex(), -1);
        QCOMPARE(frame->dateVon->date(), D(2025, 6, 23));
        frame->dateBis->setDate(D(2025, 7, 1)); // a typed date moves the comparison too
        // Again 364 days back: 1 July 2025 leads to 2 July 2024.
        QCOMPARE(frame->State().VJPeriod().CurrentBis, D(2024, 7, 2));
        GrabIfAsked(frame, QStringLiteral("period-editor"));
    }

    void periodenEditorCalendarPopup()
    {
        BlocksWorld world;
        auto *frame = new TPeriodenEditorFr;
        world.Place(frame);
        frame->Init(D(2025, 3, 1), D(2025, 3, 31), D(2025, 3, 20));
        frame->rectMonthCalendar->click();
        TZOQPopupF *popup = TZOQPopupF::LastOpenPopup();
        QVERIFY(popup);
        auto *calendar = popup->InnerFrame<TMonthCalendarFr>();
        // The 1st sits in cell 6, so a day is its cell index minus 5: cell 36 is the 31st and cell
        // 7 the 2nd. Cells before the 1st are empty and disabled.
        QCOMPARE(calendar->FDays[6]->text(), QStringLiteral("1"));
        QCOMPARE(calendar->FDays[36]->text(), QStringLiteral("31"));
        QVERIFY(!calendar->FDays[0]->isEnabled());
        GrabIfAsked(world.mainForm.window(), QStringLiteral("period-calendar"));
        calendar->FDays[0]->click(); // no day: nothing happens
        QCOMPARE(frame->State().Current(), D(2025, 3, 20));
        calendar->FDays[7]->click(); // the 2nd
        // The popup closes with a delay, so pending events have to run before it can be found
        // gone.
        world.Flush();
        QVERIFY(!TZOQPopupF::LastOpenPopup());
        // One tap on a day sets both ends, which makes a period of a single day.
        QCOMPARE(frame->dateVon->date(), D(2025, 3, 2));
        QCOMPARE(frame->dateBis->date(), D(2025, 3, 2));
    }

    void looksAtPhoneWidth()
    {
        BlocksWorld world(400, 800);
        auto *selector = new TCustomPeriodSelectorFr;
        world.Place(selector);
        selector->Init(D(2025, 3, 1), D(2025, 3, 31));
        GrabIfAsked(&world.mainForm, QStringLiteral("period-range-selector-phone"));
        // Deleted before the next frame is placed, so each picture shows one frame alone.
        delete selector;
        auto *editor = new TPeriodenEditorFr;
        world.Place(editor);
        GrabIfAsked(&world.mainForm, QStringLiteral("period-editor-phone"));
        delete editor;
        auto *picker = new TPeriodSelectorFr;
        world.Place(picker);
        picker->Init(D(2025, 3, 1), D(2025, 3, 31));
        GrabIfAsked(&world.mainForm, QStringLiteral("period-selector-phone"));
        // Every cell keeps a finger's height at phone width.
        for (QPushButton *b : picker->findChildren<QPushButton *>())
            QVERIFY2(b->height() >= Style::Metrics().touchTarget, qPrintable(b->text()));
    }
};

VELKORA_TEST_MAIN(tst_PeriodFrames)
#include "tst_PeriodFrames.moc"
