/*
 * Drives the small widgets with simulated mouse events and direct calls, then checks their state,
 * the handlers that ran or the pixels they drew. Clicks are sent only after the widget has been
 * shown and exposed. Slots ending in _data supply the rows for the slot of the same name.
 * TLBEdit::FLeftMargin and TMPopupEdit::fEnterEvent are static and so shared by the whole process,
 * which is why the tests that set them put them back to 0 and null.
 */
#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/ListView.h"
#include "gui/components/PanelShadow.h"
#include "gui/components/SmallControls.h"
#include "support/TestMain.h"

#include <QScrollBar>
#include <QTest>

class tst_SmallControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recPressToggles_data();
    void recPressToggles();
    void rectangleReportsClicksThroughOneEvent();
    void tapHandlerBecomesClickHandler_data();
    void tapHandlerBecomesClickHandler();
    void listViewSyncFollowsTheLastPressedList();
    void listViewSyncNeedsBothLists();
    void requiredEditShowsItsShadow();
    void panelShadowLiesBesideThePanel();
    void popupEditRunsTheSharedEnterHandler();
    void recalcAllMovesNoCursorAndRefusesInsideCalculation();
    void touchTargets();
};

// Each states list holds the expected pressed state after click 1, 2 and 3, so its length also
// sets the number of clicks. With staysPressed a second click leaves the control pressed instead
// of releasing it.
void tst_SmallControls::recPressToggles_data()
{
    QTest::addColumn<bool>("staysPressed");
    QTest::addColumn<QList<bool>>("states");
    QTest::newRow("toggle") << false << QList<bool>{true, false, true};
    QTest::newRow("stays pressed") << true << QList<bool>{true, true, true};
}

void tst_SmallControls::recPressToggles()
{
    QFETCH(bool, staysPressed);
    QFETCH(QList<bool>, states);
    TMRecPress rec;
    rec.SetStaysPressed(staysPressed);
    QCOMPARE(rec.LabelText(), QStringLiteral("Caption"));
    QList<bool> seen;
    // Reads the state inside the handler, so the test fails if the control calls out before it has
    // switched.
    rec.OnClickOrTap = [&](QObject *) {
        seen.append(rec.IsPressed());
    };
    rec.resize(120, 48);
    rec.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rec));
    for (int i = 0; i < states.size(); ++i)
        QTest::mouseClick(&rec, Qt::LeftButton, {}, QPoint(60, 24)); // through the label
    QCOMPARE(seen, states); // the handler sees the new state
    // Both rows end on true, so this compares with the pressed colour. The released colour is
    // checked after SetIsPressed(false), which must release the control even when it stays pressed
    // on clicks.
    QCOMPARE(rec.FillColor(), states.last() ? rec.PressedColor() : rec.NotPressedColor());
    rec.SetIsPressed(false);
    QCOMPARE(rec.FillColor(), rec.NotPressedColor());
}

void tst_SmallControls::rectangleReportsClicksThroughOneEvent()
{
    TMRectangle rect;
    int clicks = 0;
    // QCOMPARE returns from the lambda on a mismatch, so a wrong sender also leaves the click
    // count short.
    rect.OnClickOrTap = [&](QObject *sender) {
        QCOMPARE(sender, &rect);
        ++clicks;
    };
    rect.resize(100, 48);
    rect.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rect));
    QTest::mouseClick(&rect, Qt::LeftButton, {}, QPoint(10, 10));
    rect.Click();
    // Pressed inside, released outside: no click.
    QTest::mousePress(&rect, Qt::LeftButton, {}, QPoint(10, 10));
    // x = 300 lies outside the 100 pixel wide rectangle. The expected total of 2 is therefore one
    // mouse click plus one direct Click().
    QTest::mouseRelease(&rect, Qt::LeftButton, {}, QPoint(300, 10));
    QCOMPARE(clicks, 2);
}

void tst_SmallControls::tapHandlerBecomesClickHandler_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("withClick");
    QTest::newRow("button, tap only") << true << false;
    QTest::newRow("button, tap and click") << true << true;
    QTest::newRow("rectangle, tap only") << false << false;
    QTest::newRow("rectangle, tap and click") << false << true;
}

void tst_SmallControls::tapHandlerBecomesClickHandler()
{
    QFETCH(bool, button);
    QFETCH(bool, withClick);
    // Owns the control, while handlers points at the same object through its TTapToClick base and
    // must not be deleted. Loaded() is not part of QWidget, hence the casts back to the concrete
    // type further down.
    std::unique_ptr<QWidget> w;
    TTapToClick *handlers;
    if (button) {
        auto *b = new TZoqButton;
        w.reset(b);
        handlers = b;
    } else {
        auto *r = new TZoqRectangle;
        w.reset(r);
        handlers = r;
    }
    int taps = 0;
    int clicks = 0;
    handlers->OnTap = [&](QObject *, const QPointF &) {
        ++taps;
    };
    if (withClick)
        handlers->OnClick = [&](QObject *) {
            ++clicks;
        };
    // Has to come after the handlers are assigned, because Loaded() is what turns a lone tap
    // handler into the click handler.
    if (button)
        static_cast<TZoqButton *>(w.get())->Loaded();
    else
        static_cast<TZoqRectangle *>(w.get())->Loaded();
    QCOMPARE(bool(handlers->OnTap), withClick); // moved over only without a click handler
    w->resize(80, 48);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(20, 20));
    // With a tap handler only, the mouse click runs the moved handler: taps 1, clicks 0. With both
    // set, OnTap stays where it was and only OnClick runs: taps 0, clicks 1.
    QCOMPARE(taps, withClick ? 0 : 1);
    QCOMPARE(clicks, withClick ? 1 : 0);
}

void tst_SmallControls::listViewSyncFollowsTheLastPressedList()
{
    TMListView a, b;
    for (TMListView *l : {&a, &b}) {
        // A hundred rows in a 300 pixel high list give enough scroll range for the positions 500
        // and 900 used below.
        for (int i = 0; i < 100; ++i)
            l->AddItem(TItemPurpose::None, QString::number(i));
        l->resize(300, 300);
        l->show();
        QVERIFY(QTest::qWaitForWindowExposed(l));
    }
    TListViewSync sync;
    sync.SetListA(&a);
    sync.SetListB(&b);
    sync.Loaded();
    QVERIFY(sync.IsRunning());
    sync.OnTimer(); // nothing pressed yet: nothing moves
    // The press goes to the viewport because a scroll area receives its mouse events there. It
    // makes b the leading list, and from then on a follows b's position.
    QTest::mousePress(b.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(b.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(sync.ActiveList(), &b);
    QCOMPARE(sync.InactiveList(), &a);
    b.SetScrollPosition(500);
    sync.OnTimer();
    QCOMPARE(a.ScrollPosition(), 500);
    // The timer does it by itself.
    b.SetScrollPosition(900);
    // QTRY_COMPARE keeps the event loop running while it waits, without which the sync's own timer
    // could not fire.
    QTRY_COMPARE(a.ScrollPosition(), 900);
}

void tst_SmallControls::listViewSyncNeedsBothLists()
{
    TMListView a;
    TListViewSync sync;
    sync.SetListA(&a);
    // With list B unset, Loaded() neither starts the timer nor hooks into list A, so the press
    // below leaves no active list.
    sync.Loaded();
    QVERIFY(!sync.IsRunning());
    QTest::mousePress(a.viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(sync.ActiveList(), nullptr); // no handler was attached
}

void tst_SmallControls::requiredEditShowsItsShadow()
{
    // The margin is read when an edit is constructed: edit keeps 12 although the static is back at
    // 0 one line later, and edits made afterwards are unaffected.
    TLBEdit::FLeftMargin = 12;
    TLBEdit edit;
    TLBEdit::FLeftMargin = 0;
    QCOMPARE(edit.contentsMargins().left(), 12);
    // Being required and showing the effect are separate states; setting the first does not switch
    // on the second.
    edit.SetIsRequired(true);
    QVERIFY(!edit.IsRequiredEffect());
    edit.SetIsRequiredEffect(edit.IsRequired());
    QVERIFY(edit.IsRequiredEffect());
    edit.SetIsRequiredEffect(false);
    QVERIFY(!edit.IsRequiredEffect());

    // The glow is drawn in the required colour beside the edit, and only while it is on.
    QWidget screen;
    screen.resize(200, 100);
    screen.setStyleSheet(QStringLiteral("background: white"));
    auto *required = new TLBEdit(&screen);
    required->setGeometry(40, 30, 120, 40);
    // Samples the parent's picture 3 pixels right of the edit, where the edit itself cannot paint.
    // The edit spans x 40 to 159 and y 30 to 69, so the point is (162, 50).
    const auto beside = [&] {
        return screen.grab().toImage().pixelColor(required->geometry().right() + 3, 50);
    };
    QCOMPARE(beside(), QColor(Qt::white));
    required->SetIsRequiredEffect(true);
    // Red on white: the red stays, the other channels fade.
    const QColor glow = beside();
    // Precondition for the exact comparison below: red 255 blended over white 255 stays 255 at any
    // opacity, while green and blue drop.
    QCOMPARE(ComponentsStyle::Palette().required.red(), 255);
    QVERIFY2(glow.red() == 255 && glow.green() < 230 && glow.blue() < 230, qPrintable(glow.name()));
    required->SetIsRequiredEffect(false);
    QCOMPARE(beside(), QColor(Qt::white));
}

void tst_SmallControls::panelShadowLiesBesideThePanel()
{
    QWidget screen;
    screen.resize(300, 200);
    // The rule is bound to the object name, since an unbound one would also apply to the child
    // widgets and colour them.
    screen.setStyleSheet(QStringLiteral("QWidget#screen { background: white }"));
    screen.setObjectName(QStringLiteral("screen"));
    auto *panel = new QWidget(&screen);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setStyleSheet(QStringLiteral("QWidget#panel { background: blue }"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setGeometry(100, 50, 80, 80);
    auto *inner = new QWidget(panel);
    inner->setObjectName(QStringLiteral("inner"));
    inner->setStyleSheet(QStringLiteral("QWidget#inner { background: red }"));
    inner->setAttribute(Qt::WA_StyledBackground);
    inner->setGeometry(0, 0, 20, 20);
    new TPanelShadow(panel, 12, {8, 8});
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    // Gives 0 for pure white, so on this background 0 means that no shadow reaches the pixel at
    // all.
    const auto darkness = [](const QImage &image, int x, int y) {
        return 255 - qGray(image.pixel(x, y));
    };
    // The second pass resizes the panel under an existing shadow, which has to follow. The right
    // edge is 100 + 80 - 1 = 179 at first and 239 afterwards, and the sample points move with it.
    for (const int width : {80, 140}) {
        panel->resize(width, 80);
        const QImage image = screen.grab().toImage();
        const int right = panel->geometry().right();
        // The panel and its children are drawn as they are.
        QCOMPARE(image.pixelColor(105, 55), QColor(Qt::red));
        QCOMPARE(image.pixelColor(right - 5, 100), QColor(Qt::blue));
        // The shadow falls beside the panel, more on the side of its offset, and fades out.
        QVERIFY2(darkness(image, right + 4, 100) > 60, qPrintable(QString::number(width)));
        QVERIFY(darkness(image, right + 4, 100) > darkness(image, 96, 100));
        QVERIFY(darkness(image, right + 4, 100) > darkness(image, right + 16, 100));
        QCOMPARE(darkness(image, right + 40, 100), 0);
        QCOMPARE(darkness(image, 20, 20), 0);
        // Below as well, and not beyond the panel's corner by more than the blur.
        QVERIFY(darkness(image, 140, 134) > 60);
        QCOMPARE(darkness(image, right + 30, 170), 0);
    }
    // A sibling laid over the panel covers its shadow too, until the panel is raised again.
    auto *later = new QWidget(&screen);
    later->setObjectName(QStringLiteral("later"));
    later->setStyleSheet(QStringLiteral("QWidget#later { background: white }"));
    later->setAttribute(Qt::WA_StyledBackground);
    later->setGeometry(0, 0, 300, 200);
    later->show();
    // The panel is still 140 wide from the last pass, with its right edge at 239, so x = 244 is 5
    // pixels into the shadow.
    QCOMPARE(darkness(screen.grab().toImage(), 244, 100), 0);
    panel->raise();
    QVERIFY(darkness(screen.grab().toImage(), 244, 100) > 60);
    // Hidden with the panel, and shown with it again.
    panel->hide();
    QCOMPARE(darkness(screen.grab().toImage(), 244, 100), 0);
    panel->show();
    QVERIFY(darkness(screen.grab().toImage(), 244, 100) > 60);
    // It goes with the panel.
    delete panel;
    QCOMPARE(darkness(screen.grab().toImage(), 244, 100), 0);
}

void tst_SmallControls::popupEditRunsTheSharedEnterHandler()
{
    TMPopupEdit edit;
    QCOMPARE(edit.focusPolicy(), Qt::NoFocus);
    edit.TestMe(); // no handler set: nothing happens
    // The flag is set by TestMe() even when no shared handler exists.
    QVERIFY(edit.IsTest());
    QList<QObject *> senders;
    TMPopupEdit::fEnterEvent = [&](QObject *s) {
        senders.append(s);
    };
    edit.TestMe();
    edit.resize(200, 48);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(20, 20));
    // The handler is static and captures the local senders by reference, so it must be cleared
    // before this function returns.
    TMPopupEdit::fEnterEvent = nullptr;
    QCOMPARE(senders, (QList<QObject *>{&edit, &edit}));
}

void tst_SmallControls::recalcAllMovesNoCursorAndRefusesInsideCalculation()
{
    TZoqVirtualTable t;
    t.AddField(QStringLiteral("menge"), FieldType::Integer);
    t.AddField(QStringLiteral("doppelt"), FieldType::Integer, 0, FieldKind::Calculated);
    int factor = 2;
    bool nested = false;
    // Captures factor and nested by reference, so the test can change the outcome of later
    // calculations without setting a new handler.
    t.SetOnCalcFields([&](MemTable &m) {
        m.FieldByName(QStringLiteral("doppelt"))
                .SetAsInteger(m.FieldByName(QStringLiteral("menge")).AsInteger() * factor);
        if (nested) {
            // Cleared before the nested call so that only one calculation tries it. The final
            // check that nested is false proves the handler really got here.
            nested = false;
            QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                                     static_cast<TZoqVirtualTable &>(m).RecalcAll());
        }
    });
    t.Open();
    for (int i = 1; i <= 3; ++i)
        t.AppendRecord({i});
    t.SetRecNo(2);
    factor = 3;
    t.RecalcAll();
    QCOMPARE(t.RecNo(), 2);
    // Record 2 holds menge 2, so the value goes from 2 * 2 = 4 to 2 * 3 = 6 once RecalcAll() has
    // applied the new factor.
    QCOMPARE(t.FieldByName(QStringLiteral("doppelt")).AsInteger(), 6);
    nested = true;
    t.RecalcAll();
    QVERIFY(!nested);
}

// The controls are temporaries that are never shown, so their minimum height must already be set
// by the constructor.
void tst_SmallControls::touchTargets()
{
    const int target = 48;
    QVERIFY(TMRecPress().minimumHeight() >= target);
    QVERIFY(TZoqButton().minimumHeight() >= target);
    QVERIFY(TLBEdit().minimumHeight() >= target);
    QVERIFY(TMPopupEdit().minimumHeight() >= target);
    QVERIFY(ComponentsStyle::Metrics().rowHeight >= target);
    QVERIFY(ComponentsStyle::Metrics().headerHeight >= target);
}

VELKORA_TEST_MAIN(tst_SmallControls)
#include "tst_SmallControls.moc"
