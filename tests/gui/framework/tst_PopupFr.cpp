/*
 * Exercises the popup frame on a main form and the options panel with its keyed and foreign items.
 * A popup is created, given an inner frame, shown by the main form and then closed by a button, a
 * tap beside the box or a direct call. Deletions may be deferred, so the cases call FreeDeferred
 * before they check through a QPointer whether something is gone. The options cases need no main
 * form and check who owns an item and how its key is used.
 */
#include "ScreenWorld.h"

#include "gui/framework/Components.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/PopupFr.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// An inner frame that counts how often its calls were cancelled.
class TContactFr : public TServicesFr
{
    Q_OBJECT

public:
    explicit TContactFr(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {
        auto *layout = new QVBoxLayout(this);
        auto *label
                = new QLabel(QStringLiteral("Telefon: 0711 123456\nE-Mail: info@example.de"), this);
        label->setFont(Style::TextFont());
        layout->addWidget(label);
        layout->addStretch(1);
    }
    // Counts first, then passes on the base class's answer, so counting does not change how the
    // close proceeds.
    bool CancelCalls() override
    {
        ++cancelled;
        return TServicesFr::CancelCalls();
    }
    int cancelled = 0;
};

// Delivers the pending deleteLater() requests of all objects, as the null receiver means no
// particular one. Without this step they would wait for an event loop, and the lifetime checks
// would still see live objects.
void FreeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_PopupFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so no pending deletion
    // reaches the next one.
    void cleanup() { FreeDeferred(); }

    void shownOverTheMainFormWithTheCoverInFront()
    {
        ScreenWorld world;
        world.mainForm.resize(1000, 800);
        // Although the first argument is null, the popup is expected to be registered with the
        // main form right after its creation, before it is shown.
        TPopupFr *popup
                = TPopupFr::CreateWith(nullptr, QStringLiteral("Kontakt"), TSizeType::Middle);
        QVERIFY(world.mainForm.IsRegistered(popup));
        popup->AssignFrame<TContactFr>();
        world.mainForm.ShowPopup(popup);
        // Lets posted layout and resize events run before the geometries are read.
        QCoreApplication::processEvents();
        QCOMPARE(popup->parentWidget(), &world.mainForm);
        // The popup itself covers the whole form; the visible box is Rectangle2 inside it.
        QCOMPARE(popup->geometry(), world.mainForm.rect());
        QCOMPARE(popup->Rectangle2->geometry(),
                 PopupBoxRect(TPopupArea::OfMainForm(), TPopupBoxSize::Middle).toRect());
        // Qt keeps sibling widgets in stacking order within children(), so a higher index means
        // further in front.
        const QObjectList order = world.mainForm.children();
        QVERIFY(order.indexOf(world.mainForm.cover) > order.indexOf(popup));
        // Both buttons must be tall enough to touch and wider than their text, so that the caption
        // is not cut off.
        for (QPushButton *button : {popup->btnClose, popup->btnSave}) {
            QVERIFY(button->height() >= Style::Metrics().touchTarget);
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        }
        // Only the writing of the picture is checked; its pixels are not compared with anything.
        QVERIFY(world.mainForm.grab().save(QDir::current().filePath("popupframe_tablet.png")));
        // Showing it twice is a fault of the caller.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, world.mainForm.ShowPopup(popup));

        // The QPointer turns null when the popup is destroyed, which makes the click's effect
        // observable without touching a dead pointer.
        QPointer<TPopupFr> guard(popup);
        popup->btnClose->click();
        FreeDeferred();
        QVERIFY(!guard);
        QCOMPARE(world.mainForm.RegisteredCount(), 0);
    }

    void closePaths_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("keepOpen");    // the before-close handler sets its flag
        QTest::addColumn<bool>("manualClose"); // a manual-close handler is set
        // The handler names expected in seen, joined by commas in the order they ran.
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("closed");
        // The close button asks the before-close handler first and reports the closing afterwards.
        QTest::newRow("Schliessen") << "close" << false << false << "before,closing" << true;
        // With the cancel flag set the path ends after the question: no closing call, and popup
        // and inner frame stay alive.
        QTest::newRow("Schliessen kept open") << "close" << true << false << "before" << false;
        // Saving does not ask the before-close handler.
        QTest::newRow("Speichern") << "save" << false << false << "save,closing" << true;
        // A manual-close handler takes the place of both the save and the closing call, and the
        // popup stays open.
        QTest::newRow("Speichern with manual close")
                << "save" << false << true << "manual" << false;
        // keepOpen is true here on purpose: if the handler were asked after all, "before" would
        // show up in the calls and the popup would stay open.
        QTest::newRow("tap on the veil never asks") << "veil" << true << false << "closing" << true;
    }
    void closePaths()
    {
        QFETCH(QString, action);
        QFETCH(bool, keepOpen);
        QFETCH(bool, manualClose);
        QFETCH(QString, calls);
        QFETCH(bool, closed);
        ScreenWorld world;
        world.mainForm.resize(1000, 800);
        TPopupFr *popup
                = TPopupFr::CreateWith(nullptr, QStringLiteral("Kontakt"), TSizeType::Small);
        QPointer<TContactFr> inner = popup->AssignFrame<TContactFr>();
        QStringList seen;
        // The flag is written on every call, with false as well, so the popup gets a definite
        // answer.
        popup->fOnBeforeClosePopup = [&](bool &cancel) {
            seen << "before";
            cancel = keepOpen;
        };
        popup->fOnSave = [&](TPopupFr *) {
            seen << "save";
        };
        popup->fOnclosePopup = [&](TPopupFr *) {
            seen << "closing";
        };
        // Set for one row only, because the mere presence of this handler changes what the save
        // button does.
        if (manualClose)
            popup->fOnManualClose = [&] {
                seen << "manual";
            };
        world.mainForm.ShowPopup(popup);
        // The veil row sends a mouse click to a position, so the window must really be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&world.mainForm));
        QPointer<TPopupFr> guard(popup);
        // The button rows use click(), which needs no position. The veil row hits Rectangle1 close
        // to its left edge, beside the box.
        if (action == "close")
            popup->btnClose->click();
        else if (action == "save")
            popup->btnSave->click();
        else
            QTest::mouseClick(popup->Rectangle1, Qt::LeftButton, {}, QPoint(5, 100));
        FreeDeferred();
        QCOMPARE(seen.join(','), calls);
        QCOMPARE(guard.isNull(), closed);
        // Closing frees the owned inner frame after cancelling its calls.
        QCOMPARE(inner.isNull(), closed);
    }

    void foreignInnerFrameSurvives()
    {
        ScreenWorld world;
        TPopupFr *popup = TPopupFr::CreateWith(nullptr, QStringLiteral("Info"), TSizeType::Big);
        // A null frame is refused, and the popup must still accept a real one afterwards.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, popup->AssignNotOwn(nullptr));
        // Lives on the stack, so the popup must never delete it; it has to let go of the frame
        // before it is destroyed itself.
        TContactFr foreign;
        popup->AssignNotOwn(&foreign);
        QCOMPARE(popup->GetNestedFrame(), &foreign);
        world.mainForm.ShowPopup(popup);
        QVERIFY(foreign.isVisible());
        popup->ExplicitClose();
        FreeDeferred();
        // After the close the frame has no parent, is hidden, and had its calls cancelled exactly
        // once.
        QVERIFY(foreign.parent() == nullptr);
        QCOMPARE(foreign.cancelled, 1);
        QVERIFY(!foreign.isVisible());
    }

    void cleanedPopupHostsANextFrame()
    {
        ScreenWorld world;
        TPopupFr *popup = TPopupFr::CreateWith(nullptr, QStringLiteral("Info"), TSizeType::Small);
        QPointer<TContactFr> first = popup->AssignFrame<TContactFr>();
        popup->SetSaveBtnText(QStringLiteral("Übernehmen"));
        // Frees the inner frame but not the popup, which is filled again below.
        popup->CleanAndClear();
        FreeDeferred();
        QVERIFY(!first);
        QVERIFY(popup->GetNestedFrame() == nullptr);
        TContactFr *second = popup->AssignFrame<TContactFr>();
        // The new frame lands in Layout1, which must still be the scroll box's widget. Cleaning
        // therefore removes the frame and not the container around it.
        QCOMPARE(second->parentWidget(), popup->Layout1);
        QCOMPARE(popup->VertScrollBox1->widget(), popup->Layout1);
        world.mainForm.ShowPopup(popup);
        popup->ExplicitOnlyHide();
        FreeDeferred();
    }

    void optionItemsByKey()
    {
        TMainOptionsFr options;
        QListWidgetItem *diag = options.AddItem(QStringLiteral("diag"), QStringLiteral("Diagnose"),
                                                TListBoxItemAccessory::More);
        // The key is kept on the item itself under its own role. The accessory More shows in the
        // style name.
        QCOMPARE(diag->data(TMainOptionsFr::kItemTagStringRole).toString(), QStringLiteral("diag"));
        QCOMPARE(diag->data(TMainOptionsFr::kItemStyleRole).toString(),
                 QStringLiteral("listboxitemnodetail"));
        // Uses try and catch instead of the throwing macro because the start of the message is
        // checked as well.
        try {
            options.AddItem(QStringLiteral("diag"), QStringLiteral("Zweimal"));
            QFAIL("a second item under one key was accepted");
        } catch (const EAssertionFailed &e) {
            QVERIFY(e.Message().startsWith(
                    "Option item already presented. Do you remove it in your frame?"));
        }
        // The refused second call must not have left a half-added item behind.
        QCOMPARE(options.LBMainOptions->count(), 1);
        QListWidgetItem *found = nullptr;
        QVERIFY(options.TryGetItem(QStringLiteral("diag"), found));
        QCOMPARE(found, diag);

        // Deleting an unknown key changes nothing and raises no error.
        options.DeleteItem(QStringLiteral("unbekannt"));
        QCOMPARE(options.LBMainOptions->count(), 1);
        options.DeleteItem(QStringLiteral("diag"));
        QCOMPARE(options.LBMainOptions->count(), 0);
        QVERIFY(!options.TryGetItem(QStringLiteral("diag"), found));
    }

    void screensOwnTheirExplicitItems()
    {
        // Created on the heap because the panel has to be destroyed in the middle of the test,
        // before the item it lists.
        auto *options = new TMainOptionsFr;
        options->resize(320, 400);
        options->AddItem(QStringLiteral("diag"), QStringLiteral("Diagnose"),
                         TListBoxItemAccessory::More);
        options->AddItem(QStringLiteral("secrets"), QStringLiteral("Rohertrag anzeigen"),
                         TListBoxItemAccessory::Checkmark);
        // The unique_ptr keeps ownership. A QListWidget deletes the items it still holds when it
        // is destroyed, so the panel has to take this one out beforehand or it would be freed
        // twice.
        auto own = std::make_unique<QListWidgetItem>(QStringLiteral("Liste drucken"));
        options->AddItemExplicitely(own.get());
        // Adding the same item again has no effect: two keyed items and this one make 3.
        options->AddItemExplicitely(own.get());
        QCOMPARE(options->LBMainOptions->count(), 3);
        QVERIFY(options->grab().save(QDir::current().filePath("mainoptions.png")));
        // Takes the item out of the list without deleting it, so it can be added again two lines
        // further on.
        options->RemoveItemExplicitely(own.get());
        QCOMPARE(options->LBMainOptions->count(), 2);
        options->AddItemExplicitely(own.get());
        // The panel goes with the screen's item still listed: the item survives it.
        delete options;
        // Reading from the item works only if it outlived the panel; a null list shows that it was
        // detached as well.
        QCOMPARE(own->listWidget(), nullptr);
    }
};

VELKORA_TEST_MAIN(tst_PopupFr)
#include "tst_PopupFr.moc"
