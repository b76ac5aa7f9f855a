/*
 * Checks the popup TZOQPopupF, from the pure calculation of its box to its behaviour on a real
 * main form. Two small frames serve as content: one without header wishes that records what
 * reaches it, and one that drives the caption bar itself. A typical test builds a ScreenWorld,
 * opens a popup with ShowPopup, acts on its buttons or its veil, and looks at QPointer guards to
 * see who is still alive. Closing destroys through deferred deletion, so FreeLater() has to run
 * between closing and such a look.
 */
#include "ScreenWorld.h"

#include "gui/framework/Components.h"
#include "gui/framework/Style.h"
#include "gui/framework/VirtualKeyboard.h"
#include "gui/framework/ZOQPopupF.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A picker as screens show it in a popup: a search field and a list of stores.
class TStorePickFr : public TServicesFr
{
    Q_OBJECT

public:
    // Fonts, sizes and the label colour are read from Style while the frame is built, so the
    // variant must be set before the popup creates it.
    explicit TStorePickFr(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {
        const Style::TMetrics &m = Style::Metrics();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(m.padding, m.padding, m.padding, m.padding);
        layout->setSpacing(m.spacing);
        auto *form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        search = new QLineEdit(this);
        search->setPlaceholderText(QStringLiteral("Filiale suchen"));
        search->setMinimumHeight(m.touchTarget);
        search->setFont(Style::TextFont());
        auto *label = new QLabel(QStringLiteral("Suche"), this);
        label->setFont(Style::TextFont());
        label->setMinimumHeight(m.touchTarget);
        // Changes a copy of the label's own palette, so only the text colour differs and the other
        // roles stay as they were.
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, Style::Palette().text);
        label->setPalette(labelPalette);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        form->addRow(label, search);
        layout->addLayout(form);
        auto *list = new QListWidget(this);
        list->setFont(Style::TextFont());
        for (const char *store : {"01 Hauptfiliale Mitte", "02 Nordstadt", "03 Am Bahnhof",
                                  "04 Gewerbepark Süd", "05 Outlet"}) {
            // Passing the list as parent both inserts the item and hands it over to the list.
            auto *item = new QListWidgetItem(QString::fromUtf8(store), list);
            // Only the height matters here; it makes each row as high as a touch target.
            item->setSizeHint(QSize(0, m.touchTarget));
        }
        // The stretch gives the list the height that the form row leaves over.
        layout->addWidget(list, 1);
    }

    // Counts the call and still runs the base version, so closing behaves as it would with an
    // ordinary frame.
    bool CancelCalls() override
    {
        ++cancelled;
        return TServicesFr::CancelCalls();
    }
    // Records the report and does not pass it to the base. A bool is written as 1 or 0, so a
    // visible keyboard 250 high gives "on 1 250".
    void OnVKOn(QObject *, bool visible, const QRect &bounds) override
    {
        vk.append(QStringLiteral("on %1 %2").arg(visible).arg(bounds.height()));
    }
    void OnVKOff(QObject *, bool visible, const QRect &) override
    {
        vk.append(QStringLiteral("off %1").arg(visible));
    }

    // Public so that a test can start from a control deep inside the frame when it looks for the
    // popup around it.
    QLineEdit *search;
    int cancelled = 0;
    QStringList vk;
};

// A frame that drives the popup's caption bar, like an appointment detail with pages.
class TPagedFr : public TServicesFr, public IPopupInfoProvider
{
    Q_OBJECT

public:
    using TServicesFr::TServicesFr;

    // The header texts are computed from page at each call, so the popup shows a new page only
    // after asking again.
    QString GetCaption() override { return QStringLiteral("Seite %1").arg(page); }
    QString GetBackBtnCaption() override
    {
        return page == 1 ? QStringLiteral("Abbrechen") : QStringLiteral("Zurück");
    }
    // Pages 1 and 2 offer the forward button; page 3 is the last.
    bool ForwardBtnVisible() override { return page < 3; }
    // Keeps the popup's callback, which the frame calls when its header changes without a click on
    // the caption bar.
    void SetUpdateHeaderCallback(TUpdateHeader callback) override { update = callback; }
    // Leaves the flag it is given untouched. The call is recorded even on page 1, where the page
    // number stays at 1, so a test can tell a click that arrived from one that changed something.
    void PopupBack(bool &) override
    {
        calls.append(QStringLiteral("back"));
        page = qMax(1, page - 1);
    }
    // Has no upper limit of its own; the last page is kept by ForwardBtnVisible() alone.
    void PopupForward(bool &) override
    {
        calls.append(QStringLiteral("forward"));
        ++page;
    }
    // Reaches the close button as its styleLookup property.
    QString BackBtnStyle() override { return QStringLiteral("cleareditbutton"); }

    int page = 1;
    QStringList calls;
    TUpdateHeader update;
};

// Carries out the pending deferred deletions of all objects at once. They would otherwise wait for
// control to return to an event loop, and a guard would still see a popup that is already closed.
void FreeLater()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Turns a box worked out in fractions into whole pixels with Qt's own rounding, so it can be
// compared exactly with a widget's geometry. A top of 62.5 becomes 63, for example.
QRect Rounded(double x, double y, double w, double h)
{
    return QRectF(x, y, w, h).toRect();
}

} // namespace

// Lets the two enums travel through QVariant, which the columns of a data table need. The macro
// has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(TPopupBoxSize)
Q_DECLARE_METATYPE(TZOQPopupSize)

class tst_ZOQPopupF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, so a popup still waiting for its deletion does not
    // reach into the next one.
    void cleanup() { FreeLater(); }

    void sizeClassTable_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<TPopupBoxSize>("size");
        QTest::addColumn<QRectF>("expected");

        // A phone: every class fills the width and the height below the top bar.
        for (auto [size, name] :
             {std::pair{TPopupBoxSize::Small, "Small"}, std::pair{TPopupBoxSize::Middle, "Middle"},
              std::pair{TPopupBoxSize::Large, "Large"},
              std::pair{TPopupBoxSize::AutoRight, "AutoRight"},
              std::pair{TPopupBoxSize::AutoLeft, "AutoLeft"}})
            QTest::addRow("phone 700 %s", name)
                    << 700 << 900 << true << size << QRectF(0, 50, 700, 850);
        // A tablet 1000 x 800 with a top bar of 50: the worked sizes.
        QTest::newRow("tablet Small portrait")
                << 1000 << 800 << true << TPopupBoxSize::Small
                << QRectF(1000 / 2.0 - 1000 / 3.8, 50 + (750 - 800 / 1.9) / 2, 1000 / 1.9,
                          800 / 1.9);
        // Same form as the row before, only the portrait flag differs. The box becomes 333.3 wide
        // instead of 526.3 and 533.3 high instead of 421.1. It is centred in the 750 pixels below
        // the top bar: 50 + (750 - 533.3) / 2 gives a top of 158.3.
        QTest::newRow("tablet Small landscape")
                << 1000 << 800 << false << TPopupBoxSize::Small
                << QRectF(500 - 1000 / 6.0, 50 + (750 - 800 / 1.5) / 2, 1000 / 3.0, 800 / 1.5);
        // Two thirds of the form in both directions: 666.7 x 533.3 at 166.7, 158.3.
        QTest::newRow("tablet Middle")
                << 1000 << 800 << true << TPopupBoxSize::Middle
                << QRectF(500 - 1000 / 3.0, 50 + (750 - 800 / 1.5) / 2, 1000 / 1.5, 800 / 1.5);
        // Leaves 12.5 free on each side, counted from the top bar and not from the top of the
        // form.
        QTest::newRow("tablet Large")
                << 1000 << 800 << true << TPopupBoxSize::Large << QRectF(12.5, 62.5, 975, 725);
        // A fixed width of 350 that ends at 990, which is 10 short of the right edge. AutoLeft
        // mirrors it with the same gap on the left.
        QTest::newRow("tablet AutoRight")
                << 1000 << 800 << true << TPopupBoxSize::AutoRight << QRectF(640, 62.5, 350, 725);
        QTest::newRow("tablet AutoLeft")
                << 1000 << 800 << true << TPopupBoxSize::AutoLeft << QRectF(10, 62.5, 350, 725);
    }
    void sizeClassTable()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, portrait);
        QFETCH(TPopupBoxSize, size);
        QFETCH(QRectF, expected);
        // The tablet flag is derived from the width as on a main form, so 700 falls into the phone
        // rows and 1000 into the tablet rows.
        const TPopupArea area{.width = width,
                              .height = height,
                              .topBar = 50,
                              .tablet = width >= IMainFormServices::kTabletMinWidth,
                              .portrait = portrait};
        const QRectF box = PopupBoxRect(area, size);
        // The sizes come from divisions such as 1000 / 3.8, so a small tolerance takes the place
        // of an exact comparison. On failure the message shows the box that was computed.
        QVERIFY2(qAbs(box.x() - expected.x()) < 0.01 && qAbs(box.y() - expected.y()) < 0.01
                         && qAbs(box.width() - expected.width()) < 0.01
                         && qAbs(box.height() - expected.height()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(box.width())
                                    .arg(box.height())));
    }

    // The worked sizes on a real main form, each popup grabbed to a PNG for a look.
    void popupOfEachClass_data()
    {
        QTest::addColumn<QSize>("form");
        QTest::addColumn<TZOQPopupSize>("size");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<bool>("dark");
        // Expects the fractions of the portrait row above, although this form is wider than it is
        // high.
        QTest::newRow("tablet Small")
                << QSize(1000, 800) << TZOQPopupSize::Small
                << Rounded(500 - 1000 / 3.8, 50 + (750 - 800 / 1.9) / 2, 1000 / 1.9, 800 / 1.9)
                << false;
        QTest::newRow("tablet Middle")
                << QSize(1000, 800) << TZOQPopupSize::Middle
                << Rounded(500 - 1000 / 3.0, 50 + (750 - 800 / 1.5) / 2, 1000 / 1.5, 800 / 1.5)
                << false;
        QTest::newRow("tablet Large") << QSize(1000, 800) << TZOQPopupSize::Large
                                      << Rounded(12.5, 62.5, 975, 725) << false;
        QTest::newRow("tablet AutoRight") << QSize(1000, 800) << TZOQPopupSize::AutoRight
                                          << Rounded(640, 62.5, 350, 725) << false;
        QTest::newRow("tablet AutoLeft") << QSize(1000, 800) << TZOQPopupSize::AutoLeft
                                         << Rounded(10, 62.5, 350, 725) << false;
        QTest::newRow("phone Middle")
                << QSize(480, 800) << TZOQPopupSize::Middle << QRect(0, 50, 480, 750) << false;
        // Same box as in the light row: the variant may change colours but not the layout.
        QTest::newRow("tablet Middle dark")
                << QSize(1000, 800) << TZOQPopupSize::Middle
                << Rounded(500 - 1000 / 3.0, 50 + (750 - 800 / 1.5) / 2, 1000 / 1.5, 800 / 1.5)
                << true;
    }
    void popupOfEachClass()
    {
        QFETCH(QSize, form);
        QFETCH(TZOQPopupSize, size);
        QFETCH(QRect, box);
        QFETCH(bool, dark);
        // Has to come before the world and the popup, because the hosted frame takes its colours
        // while it is built.
        Style::SetVariant(dark ? Style::TVariant::Dark : Style::TVariant::Light);
        // Restores the light variant also when a failing check leaves the function early.
        auto light = qScopeGuard([] { Style::SetVariant(Style::TVariant::Light); });
        ScreenWorld world;
        world.mainForm.resize(form);
        TZOQPopupF *popup = TZOQPopupF::ShowPopup<TStorePickFr>({.size = size});
        popup->SetCaption(QStringLiteral("Filiale wählen"));
        // Lets pending layout work finish before any geometry is read.
        QCoreApplication::processEvents();

        QCOMPARE(popup->parentWidget(), &world.mainForm);
        // The popup itself covers the whole main form, top bar included; only RInner has the size
        // of the class.
        QCOMPARE(popup->geometry(), world.mainForm.rect());
        QCOMPARE(popup->RInner->geometry(), box);
        for (QPushButton *button : {popup->btnClose, popup->btnSave}) {
            QVERIFY(button->isVisible());
            QVERIFY(button->height() >= Style::Metrics().touchTarget);
            // Button coordinates are relative to their own parent, so they are mapped into the box
            // before the check that no button sticks out of it.
            const QRect inBox(button->mapTo(popup->RInner, QPoint(0, 0)), button->size());
            QVERIFY(popup->RInner->rect().contains(inBox));
            // The text must be narrower than its button, or the caption would be cut off.
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        }
        // The caption sits in the middle of the box whatever the buttons are.
        const QRect caption(popup->LCaption->mapTo(popup->RInner, QPoint(0, 0)),
                            popup->LCaption->size());
        // One pixel is allowed because halving an odd width loses the half.
        QVERIFY(qAbs(caption.center().x() - popup->RInner->width() / 2) <= 1);
        QVERIFY(popup->InnerFrame<TStorePickFr>()->isVisible());

        // The row name becomes the file name, with underscores for spaces: "tablet Small" is saved
        // as popup_tablet_Small.png in the current directory.
        const QString name = QStringLiteral("popup_%1.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag())
                                                  .replace(QLatin1Char(' '), QLatin1Char('_')));
        QVERIFY(world.mainForm.grab().save(QDir::current().filePath(name)));

        // A smaller main form re-sizes the open popup: below a tablet's width it fills.
        world.mainForm.resize(700, 900);
        // The box must follow without the popup being opened again: 700 is a phone width, so it
        // fills the form below the top bar, 900 - 50 = 850 high.
        QCoreApplication::processEvents();
        QCOMPARE(popup->RInner->geometry(), QRect(0, 50, 700, 850));
    }

    void infoProviderButtonsNeverClose()
    {
        ScreenWorld world;
        world.mainForm.resize(1000, 800);
        TZOQPopupF *popup = TZOQPopupF::ShowPopup<TPagedFr>({.size = TZOQPopupSize::Small});
        QPointer<TZOQPopupF> guard(popup);
        auto *frame = popup->InnerFrame<TPagedFr>();
        // Opening the popup must already have handed its callback to the frame, which the last
        // step of this test calls.
        QVERIFY(frame->update);
        QCOMPARE(popup->GetCaption(), QStringLiteral("Seite 1"));
        QCOMPARE(popup->btnClose->text(), QStringLiteral("Abbrechen"));
        QVERIFY(popup->btnClose->minimumWidth() == Style::Metrics().popupProviderButtonWidth);
        QCOMPARE(popup->btnClose->property("styleLookup").toString(),
                 QStringLiteral("cleareditbutton"));

        // Two clicks lead from page 1 to page 3, where no further page exists. Without a provider
        // the first one would have saved and closed.
        popup->btnSave->click();
        popup->btnSave->click();
        FreeLater();
        QVERIFY(guard);
        QCOMPARE(popup->GetCaption(), QStringLiteral("Seite 3"));
        QCOMPARE(popup->btnClose->text(), QStringLiteral("Zurück"));
        QVERIFY(!popup->GetSaveEnabled());

        // From page 3 the clicks lead to 2, to 1 and to 1 again. The third one changes nothing,
        // yet it must arrive at the frame and must not close the popup.
        popup->btnClose->click();
        popup->btnClose->click();
        popup->btnClose->click();
        FreeLater();
        QVERIFY(guard);
        QCOMPARE(frame->calls, QStringList({"forward", "forward", "back", "back", "back"}));
        QCOMPARE(popup->GetCaption(), QStringLiteral("Seite 1"));
        QVERIFY(popup->GetSaveEnabled());

        // The frame's own header change reaches the popup through the callback.
        frame->page = 2;
        // Setting page alone tells the popup nothing; this call makes it read the caption again.
        frame->update(frame);
        QCOMPARE(popup->GetCaption(), QStringLiteral("Seite 2"));
    }

    void headerButtonsWithoutProvider_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("cancelClosing");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Speichern saves and closes") << true << false << "save" << true;
        QTest::newRow("Schließen cancels and closes") << false << false << "cancel" << true;
        // The handler sets the flag it gets by reference to true, which keeps the popup and its
        // frame alive although the cancel was reported.
        QTest::newRow("Schließen kept open by the handler") << false << true << "cancel" << false;
    }
    void headerButtonsWithoutProvider()
    {
        QFETCH(bool, save);
        QFETCH(bool, cancelClosing);
        QFETCH(QString, calls);
        QFETCH(bool, closed);
        ScreenWorld world;
        QStringList seen;
        TZOQPopupF *popup = TZOQPopupF::ShowPopup<TStorePickFr>(
                {.onSave = [&](TZOQPopupF *sender) { seen.append(sender ? "save" : "?"); },
                 .onCancel =
                         [&](bool &keep) {
                             seen.append("cancel");
                             keep = cancelClosing;
                         }});
        QPointer<TZOQPopupF> guard(popup);
        // Held weakly, since the frame may be gone together with the popup by the time it is
        // checked.
        QPointer<TStorePickFr> frame = popup->InnerFrame<TStorePickFr>();
        (save ? popup->btnSave : popup->btnClose)->click();
        FreeLater();
        // An exact match, so the right handler ran once and the other one not at all.
        QCOMPARE(seen.join(','), calls);
        QCOMPARE(guard.isNull(), closed);
        // Without an explicit ownFrame the popup owns its content, so both share the same fate.
        QCOMPARE(frame.isNull(), closed);
    }

    void tapOnTheVeil_data()
    {
        QTest::addColumn<bool>("noDefaultControl");
        QTest::newRow("closes the popup") << false;
        QTest::newRow("does nothing after NoDefaultControl") << true;
    }
    void tapOnTheVeil()
    {
        QFETCH(bool, noDefaultControl);
        ScreenWorld world;
        world.mainForm.resize(1000, 800);
        // Counts both handlers. A tap on the veil closes without saving and without asking, so the
        // count stays 0 in both rows.
        int callbacks = 0;
        TZOQPopupF *popup
                = TZOQPopupF::ShowPopup<TStorePickFr>({.size = TZOQPopupSize::Small,
                                                       .onSave = [&](TZOQPopupF *) { ++callbacks; },
                                                       .onCancel =
                                                               [&](bool &) {
                                                                   ++callbacks;
                                                               }});
        QPointer<TZOQPopupF> guard(popup);
        if (noDefaultControl) {
            // Takes away the two header buttons and the closing by a tap on the veil as well.
            popup->NoDefaultControl();
            QVERIFY(!popup->btnClose->isVisible());
            QVERIFY(!popup->btnSave->isVisible());
        }
        QVERIFY(QTest::qWaitForWindowExposed(&world.mainForm));
        // A tap inside the box (on its footer) never closes.
        QTest::mouseClick(popup->MRoFooter, Qt::LeftButton, {}, QPoint(5, 5));
        FreeLater();
        QVERIFY(guard);
        // The small box is 526 wide and centred, so it starts near x 237. The point 5, 100 lies
        // well to the left of it, on the veil.
        QTest::mouseClick(popup->ROuter, Qt::LeftButton, {}, QPoint(5, 100));
        FreeLater();
        QCOMPARE(guard.isNull(), !noDefaultControl);
        QCOMPARE(callbacks, 0);
    }

    void closingHandlesTheHostedFrame_data()
    {
        QTest::addColumn<bool>("ownFrame");
        QTest::newRow("own frame is freed") << true;
        QTest::newRow("foreign frame survives outside any tree") << false;
    }
    // An owned frame dies with the popup. A foreign one is released instead: its calls are
    // cancelled exactly once, it is hidden, and it ends up without a parent.
    void closingHandlesTheHostedFrame()
    {
        QFETCH(bool, ownFrame);
        ScreenWorld world;
        TZOQPopupF *popup = TZOQPopupF::ShowPopup<TStorePickFr>({.ownFrame = ownFrame});
        QPointer<TZOQPopupF> guard(popup);
        QPointer<TStorePickFr> frame = popup->InnerFrame<TStorePickFr>();
        popup->Close();
        FreeLater();
        QVERIFY(!guard);
        QCOMPARE(frame.isNull(), ownFrame);
        if (!ownFrame) {
            QVERIFY(frame->parent() == nullptr);
            QCOMPARE(frame->cancelled, 1);
            QVERIFY(!frame->isVisible());
            // Nobody owns the released frame any more, so the test has to delete it.
            delete frame.data();
        }
    }

    void mainFormKnowsTheCurrentPopup()
    {
        ScreenWorld world;
        QPointer<TZOQPopupF> first = TZOQPopupF::ShowPopup<TStorePickFr>();
        QCOMPARE(world.mainForm.PopupForm(), first.data());
        QCOMPARE(TZOQPopupF::LastOpenPopup(), first.data());
        QPointer<TZOQPopupF> second = TZOQPopupF::ShowPopup<TStorePickFr>();
        // The latest popup replaces the earlier one as the current one, although the earlier one
        // is still open.
        QCOMPARE(world.mainForm.PopupForm(), second.data());

        // The older one going leaves the newer one known.
        first->Close();
        FreeLater();
        QCOMPARE(world.mainForm.PopupForm(), second.data());
        QCOMPARE(TZOQPopupF::LastOpenPopup(), second.data());
        second->Close();
        FreeLater();
        // With the second popup gone too, both places must be empty and not hold a pointer to a
        // deleted popup.
        QVERIFY(world.mainForm.PopupForm() == nullptr);
        QVERIFY(TZOQPopupF::LastOpenPopup() == nullptr);
    }

    void hostedFrameFindsItsPopup()
    {
        ScreenWorld world;
        TZOQPopupF *popup = TZOQPopupF::ShowPopup<TStorePickFr>();
        auto *frame = popup->InnerFrame<TStorePickFr>();
        TZOQPopupF *found = nullptr;
        // The search starts at a control inside the frame and has to climb through its parents to
        // the popup.
        QVERIFY(TZOQPopupF::TryGetClosest(frame->search, found));
        QCOMPARE(found, popup);
        // found still holds the popup from the search before, so the next check shows that a
        // failed search resets it to null.
        QVERIFY(!TZOQPopupF::TryGetClosest(&world.mainForm, found));
        QVERIFY(found == nullptr);
        // Asking for the wrong class is an error and throws, whereas a popup that hosts no frame
        // answers with null, as checked below.
        QVERIFY_THROWS_EXCEPTION(Exception, popup->InnerFrame<TPagedFr>());

        // An empty popup hosts nothing.
        TZOQPopupF *empty = TZOQPopupF::ShowPopup(nullptr, {.deferShow = true});
        QVERIFY(empty->InnerFrame<TStorePickFr>() == nullptr);
        // With deferShow the popup is created but stays hidden.
        QVERIFY(!empty->isVisible());
    }

    void keyboardReportsReachTheHostedFrame()
    {
        ScreenWorld world;
        TZOQPopupF *popup = TZOQPopupF::ShowPopup<TStorePickFr>();
        auto *frame = popup->InnerFrame<TStorePickFr>();
        // Forwarding keyboard reports is on without the test having set it.
        QVERIFY(popup->MoveWhenVK());
        // Reports go through the shared keyboard object and not to the frame directly, so this
        // covers the whole way. Showing must arrive before hiding, each once and with its own
        // flag.
        TVirtualKeyboard::Instance()->ReportShown(QRect(0, 350, 800, 250));
        TVirtualKeyboard::Instance()->ReportHidden(QRect(0, 350, 800, 250));
        QCOMPARE(frame->vk, QStringList({"on 1 250", "off 0"}));
    }
};

// The generated moc code follows the class definitions, because the Q_OBJECT classes live in this
// source.
VELKORA_TEST_MAIN(tst_ZOQPopupF)
#include "tst_ZOQPopupF.moc"
