/*
 * Drives the input popups the way a user does, through clicks, keys and text, and checks where the
 * value ends up. Each test with a popup or frame first builds a BlocksWorld, whose main form
 * carries it and whose Shown() gives the messages. Text gathers in Edit1, typed or put there by a
 * pad, and the apply button hands it on: to the source edit and through its field link to the
 * table, or to a callback if one is set. TPopupEditF::Current() tells whether an editor is still
 * open.
 */
#include "BlocksWorld.h"
#include "gui/blocks/input/EditPopupBestellungF.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/blocks/input/PopupEditF.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using TKeyType = TCustomKeyBoardFr::TKeyType;

namespace {
// One article row of the order screens with the figures the pad shows.
std::unique_ptr<MemTable> ArticleFigures(double minimum, double packing, bool compulsory)
{
    // The fields are added in the same order as the values below, since AppendRecord fills by
    // position: eleven figures, then the compulsory flag. Three of them vary per test; the
    // proposal 10 and the requests 4 are fixed, and the order popup test calculates with them.
    auto t = std::make_unique<MemTable>(QStringLiteral("vtArtikel"));
    for (const char *name : {"vm7", "vm30", "vm60", "vm90", "vm360", "verfbestand", "bestellt",
                             "bestellanf", "minbestellmenge", "VPE", "bestellvorschlag"})
        t->AddField(QString::fromUtf8(name), FieldType::Float);
    t->AddField(QStringLiteral("VPEPFLICHT"), FieldType::Boolean);
    t->Open();
    t->AppendRecord(
            {3.0, 12.5, 20.0, 31.0, 140.0, 7.0, 2.0, 4.0, minimum, packing, 10.0, compulsory});
    return t;
}
} // namespace

// The popup editor, its frame and the bound field; the keypads, the number picker and the
// order-quantity popup.
class tst_EditPopups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one value all the way: table field to edit, edit to popup, and back again after a
    // valid apply.
    void applyWritesTheSourceAndTheBoundField()
    {
        BlocksWorld world;
        auto *fr = new TPopupEditFr;
        world.Place(fr);
        MemTable table(QStringLiteral("vtBeleg"));
        table.AddField(QStringLiteral("menge"), FieldType::Integer);
        table.Open();
        table.AppendRecord({7});
        // The link fills the edit from the current row at once, which is why 7 is there before
        // anything is typed.
        new TFieldLink(fr->PopupEdit, &table, QStringLiteral("menge"));
        QCOMPARE(fr->TextValue(), QStringLiteral("7"));
        fr->SetJustIntegerInput(true);

        // A click on the edit opens the popup. The old value appears as a placeholder and not as
        // text, so typing starts from empty.
        QTest::mouseClick(fr->PopupEdit, Qt::LeftButton);
        TPopupEditF *popup = TPopupEditF::Current();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->Edit1->placeholderText(), QStringLiteral("7"));
        QVERIFY(popup->Edit1->text().isEmpty());
        GrabIfAsked(&world.mainForm, QStringLiteral("popup-editor"));

        popup->BApply->click(); // empty: stays open, changes nothing
        QVERIFY(TPopupEditF::Current() == popup);
        // A fraction fails the integer rule: a message appears, the popup stays open for a
        // correction and the source keeps 7.
        popup->Edit1->setText(QStringLiteral("12,5"));
        popup->BApply->click();
        QCOMPARE(world.Shown(), QStringLiteral("Nur ganze Zahl."));
        QVERIFY(TPopupEditF::Current() == popup);
        QCOMPARE(fr->TextValue(), QStringLiteral("7"));

        popup->Edit1->setText(QStringLiteral("12"));
        // Return in the edit does the same as the apply button.
        QTest::keyClick(popup->Edit1, Qt::Key_Return);
        QVERIFY(!TPopupEditF::Current());
        QCOMPARE(fr->TextValue(), QStringLiteral("12"));
        QCOMPARE(table.FieldByName(QStringLiteral("menge")).AsInteger(), 12);
        // The field has the new value, but the row is still in edit state: applying does not post
        // it.
        QCOMPARE(table.State(), TableState::Edit);
        world.Flush();
    }

    // With a callback set, the text goes there as typed: no integer message, and the source edit
    // is not written.
    void callbackTakesTheTextUnchecked()
    {
        BlocksWorld world;
        QLineEdit source;
        source.setText(QStringLiteral("3"));
        QStringList got;
        // Opens a new popup for each round, as the one before has closed; Init reads the source
        // text of that moment.
        auto open = [&] {
            auto *popup = new TPopupEditF(&world.mainForm);
            popup->Init(&source, true);
            popup->SetOnGetStrVal([&](const QString &t) { got.append(t); });
            popup->Show();
            return popup;
        };
        TPopupEditF *popup = open();
        popup->Edit1->setText(QStringLiteral("12,5"));
        popup->BApply->click();
        QCOMPARE(got, QStringList{QStringLiteral("12,5")});
        QVERIFY(world.Shown().isEmpty());
        QCOMPARE(source.text(), QStringLiteral("3"));

        open()->BCancel->click(); // "Beenden" confirms the starting value
        QCOMPARE(got.last(), QStringLiteral("3"));
        // A starting value that is not a number is not confirmed, so the callback is not called
        // and the list stays at two entries.
        source.setText(QStringLiteral("abc"));
        open()->BCancel->click();
        QCOMPARE(got.size(), 2);

        popup = open();
        // A click near the lower left corner of the popup closes it without handing over a value.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(5, popup->height() - 5));
        QVERIFY(!TPopupEditF::Current());
        QCOMPARE(got.size(), 2);
        world.Flush();
    }

    // The popup's own keys insert their character without checking it, so two commas in a row are
    // accepted here, unlike in DoKeyPressed.
    void popupPadKeys()
    {
        BlocksWorld world;
        auto *popup = new TPopupEditF(&world.mainForm);
        popup->SetKeysVisible(true);
        popup->SetTitle(QStringLiteral("Menge"));
        popup->Show();
        for (int i : {0, 5, 5, 10}) // 1 , , 0
            popup->Keys[size_t(i)]->click();
        QCOMPARE(popup->Edit1->text(), QStringLiteral("1,,0"));
        // The cursor stands behind the last character, ready for the next key.
        QCOMPARE(popup->Edit1->cursorPosition(), 4);
        GrabIfAsked(&world.mainForm, QStringLiteral("popup-editor-keys"));
        // Index 11 is the clear key; it empties the whole text.
        popup->Keys[11]->click();
        QVERIFY(popup->Edit1->text().isEmpty());
        popup->Close();
        world.Flush();
    }

    // Each row gives the text before, the key, its type and the text after. The type travels as an
    // int and is cast back in keyPressed.
    void keyPressed_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("after");
        const int number = int(TKeyType::ktNumber), sign = int(TKeyType::ktSign),
                  comma = int(TKeyType::ktComma), value = int(TKeyType::ktValue);
        // A lone 0 gives way to the digit, so no "05" arises, while the 0 in "10" stays and the 5
        // is appended.
        QTest::newRow("digit replaces 0") << "0"
                                          << "5" << number << "5";
        QTest::newRow("digit appended") << "10"
                                        << "5" << number << "105";
        QTest::newRow("digit into empty") << ""
                                          << "5" << number << "5";
        // A minus is accepted only at the start, in an empty text; after a digit it is ignored.
        QTest::newRow("minus into empty") << ""
                                          << "-" << sign << "-";
        QTest::newRow("minus after a digit") << "5"
                                             << "-" << sign << "5";
        // A comma needs something before it and may occur once: "5" becomes "5,", but an empty
        // text and "5,2" stay as they are.
        QTest::newRow("comma into empty") << ""
                                          << "," << comma << "";
        QTest::newRow("first comma") << "5"
                                     << "," << comma << "5,";
        QTest::newRow("second comma") << "5,2"
                                      << "," << comma << "5,2";
        // A value key replaces the whole text, where a digit key would have given "126".
        QTest::newRow("value replaces") << "12"
                                        << "6" << value << "6";
        QTest::newRow("clear") << "12"
                               << "" << int(TKeyType::ktClear) << "";
    }
    void keyPressed()
    {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(QString, after);
        BlocksWorld world;
        TCustomKeyBoardFr pad;
        QLineEdit edit(before);
        int before_events = 0;
        pad.OnBeforeValueSet = [&](QObject *) {
            ++before_events;
        };
        // Without an edit the key has nowhere to go, but OnBeforeValueSet still fires. Together
        // with the call after AssignEdit that makes two, also in the rows where the key itself is
        // refused.
        pad.DoKeyPressed(key, TKeyType(type)); // no edit yet: only the notification
        pad.AssignEdit(&edit);
        pad.DoKeyPressed(key, TKeyType(type));
        QCOMPARE(edit.text(), after);
        QCOMPARE(before_events, 2);
    }

    // The picker hands its value over as a number and stays in place after applying, so one picker
    // serves for several values.
    void numberPicker()
    {
        BlocksWorld world;
        world.mainForm.SetGlobalProperty(QString::fromUtf8(GlobalProperty::kShowKeyboard), false);
        auto *picker = new TNumberPickerFr;
        world.Place(picker);
        QList<double> got;
        picker->SetOnGetVal([&](double v) { got.append(v); });
        picker->Init(QStringLiteral("Anzahl"), QStringLiteral("2"));
        // Hides the minus key and leaves the comma key, which the entry of 1,5 below uses.
        picker->SetAcceptFloat(false);
        QVERIFY(picker->Pad()->KeyMinus->isHidden());
        QVERIFY(!picker->Pad()->KeyComma->isHidden());
        // Applying without typing delivers the starting value.
        picker->BApply->click();
        QCOMPARE(got, QList<double>{2});
        // Index 0 is the key 1 and index 4 the key 5. The first key starts a new number, so the
        // result is "1,5" and not "21,5".
        picker->Pad()->NumberKeys[0]->click();
        picker->Pad()->KeyComma->click();
        picker->Pad()->NumberKeys[4]->click();
        QCOMPARE(picker->Edit1->text(), QStringLiteral("1,5"));
        QTest::keyClick(picker->Edit1, Qt::Key_Return);
        // The decimal comma is understood: "1,5" arrives as 1.5.
        QCOMPARE(got.last(), 1.5);
        // Text that is no number is dropped silently: no callback and no message.
        picker->Edit1->setText(QStringLiteral("zwei"));
        picker->BApply->click();
        QCOMPARE(got.size(), 2);
        QVERIFY(world.Shown().isEmpty());

        // With the keyboard property set to false, showing the frame turns the system keyboard off
        // and hiding it restores the default. The mode is static and outlives this picker, so
        // OnHideFrame must run before the test ends.
        picker->OnShownFrame();
        QCOMPARE(TVelkoraFr::VKShowMode(), TVelkoraFr::TVKShowMode::Never);
        GrabIfAsked(picker, QStringLiteral("number-picker"));
        picker->OnHideFrame();
        QCOMPARE(TVelkoraFr::VKShowMode(), TVelkoraFr::TVKShowMode::SystemDefault);
        picker->BCancel->click();
        // Cancel closes the frame through the main form; the applies before it did not, so the
        // count is 1.
        QCOMPARE(world.mainForm.closeFrees, 1);
    }

    // Tests the order in which the suggested quantity is chosen. The packing unit is 6 in all
    // three rows.
    void orderQuantityPopup_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<bool>("compulsory");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("compulsory packing unit") << 0.0 << true << "6";
        // The minimum of 4 wins although the packing unit of 6 is compulsory.
        QTest::newRow("minimum order quantity first") << 4.0 << true << "4";
        // A packing unit that is not compulsory is no suggestion, so 6 is not used.
        QTest::newRow("neither: the design value") << 0.0 << false << "1";
    }
    void orderQuantityPopup()
    {
        QFETCH(double, minimum);
        QFETCH(bool, compulsory);
        QFETCH(QString, prompt);
        BlocksWorld world;
        auto figures = ArticleFigures(minimum, 6, compulsory);
        auto *popup = new TEditPopupBestellungF(&world.mainForm);
        popup->InitButtonValue(figures.get());
        popup->Show();
        QCOMPARE(popup->Edit1->placeholderText(), prompt);
        TCustomKBArtikelFr *pad = popup->ArtikelPad();
        QCOMPARE(pad->btnVM30.value->text(), QStringLiteral("12,5"));
        QCOMPARE(pad->btnBV.value->text(), QStringLiteral("6")); // proposal 10 minus requests 4
        // A style sheet colour reaches the palette only when the widget is polished, so this is
        // forced before the colour is read.
        pad->btnSPMenge.value->ensurePolished();
        // Red marks a compulsory packing unit, black an optional one.
        QCOMPARE(pad->btnSPMenge.value->palette().color(QPalette::WindowText),
                 compulsory ? QColor::fromRgba(0xFFFF0000) : QColor::fromRgba(0xFF000000));
        // A tile puts its figure in place of the text: 12,5 followed by 6 gives "6", not "12,56".
        pad->btnVM30.button->click();
        QCOMPARE(popup->Edit1->text(), QStringLiteral("12,5"));
        pad->btnBV.button->click();
        QCOMPARE(popup->Edit1->text(), QStringLiteral("6"));
        pad->btnClear->click();
        QVERIFY(popup->Edit1->text().isEmpty());
        if (compulsory && minimum == 0)
            GrabIfAsked(&world.mainForm, QStringLiteral("order-quantity-popup"));
        pad->InitButtonValue(nullptr); // no article: the tiles keep their values
        QCOMPARE(pad->btnVM7.value->text(), QStringLiteral("3"));
        popup->Close();
    }

    // Checks on a 400 pixel wide form that the buttons are high enough to hit and that the
    // captions are not cut.
    void looksAtPhoneWidth()
    {
        BlocksWorld world(400, 800);
        auto figures = ArticleFigures(0, 6, true);
        auto *popup = new TEditPopupBestellungF(&world.mainForm);
        popup->InitButtonValue(figures.get());
        popup->Show();
        GrabIfAsked(&world.mainForm, QStringLiteral("order-quantity-popup-phone"));
        // The search goes through all levels below the popup, so the buttons of the pad are
        // measured too.
        for (QPushButton *b : popup->findChildren<QPushButton *>())
            QVERIFY2(b->height() >= Style::Metrics().touchTarget, qPrintable(b->text()));
        // Every tile's caption keeps room for its whole text ("Bestellanf" was cut).
        TCustomKBArtikelFr *pad = popup->ArtikelPad();
        for (const auto *tile :
             {&pad->btnVM7, &pad->btnVM30, &pad->btnVM60, &pad->btnVM90, &pad->btnVM360,
              &pad->btnVerfBe, &pad->btnBestellt, &pad->btnBestellAnf, &pad->btnMBMenge,
              &pad->btnSPMenge, &pad->btnBV}) {
            const QLabel *caption = tile->caption;
            // Compares the space inside the label with the width of its text in the label's own
            // font; one pixel is allowed for rounding.
            QVERIFY2(caption->contentsRect().width() + 1
                             >= caption->fontMetrics().horizontalAdvance(caption->text()),
                     qPrintable(caption->text()));
        }
        // The popup is closed first, so that the next picture shows the number picker without it.
        popup->Close();
        auto *picker = new TNumberPickerFr;
        world.Place(picker);
        picker->Init(QStringLiteral("Anzahl"), QStringLiteral("1"));
        GrabIfAsked(&world.mainForm, QStringLiteral("number-picker-phone"));
    }
};

VELKORA_TEST_MAIN(tst_EditPopups)
#include "tst_EditPopups.moc"
