/*
 * Tests the shared dialog: its message, confirmation and choice variants, the moment its callbacks
 * run, its button labels, its veil and its layout. A press hides the dialog at once but only
 * queues the answer, which runs when the deferred-call timer of the ScreenWorld is fired. The
 * tests therefore look at the state between press and tick as well as after it. One helper maps an
 * enum to the overloads of the dialog, so that data rows can choose a variant by number.
 */
#include "ScreenWorld.h"

#include "gui/framework/Components.h"
#include "gui/framework/Style.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

// One value per way of opening the dialog. Rows store it as int, a type Qt Test columns accept
// without a registration of this enum.
enum Show {
    MessageWithButtonText,
    MessageWithCaption,
    MessageWithCallback,
    ErrorMessage,
    ConfirmationResult,
    ConfirmationSuccessCancel,
    ConfirmationSuccess,
    ConfirmationClosure,
    Choice,
};

// Opens the dialog in the chosen way. The callbacks keep a reference to calls and run later, so
// the list must live until the deferred calls have run.
void DoShow(TDialogF *dialog, int show, QStringList &calls)
{
    const QString text = QStringLiteral("Beleg 4711 speichern?");
    // Builds a callback that appends the given word. It keeps only the pointer, which is enough
    // because string literals last as long as the program.
    auto record = [&calls](const char *what) {
        return [&calls, what] {
            calls << what;
        };
    };
    switch (show) {
    case MessageWithButtonText:
        // The second argument changes its meaning with the number of strings: with three it is the
        // button text and the caption comes last, with two it is the caption.
        dialog->ShowMessage(text, "Weiter", "Hinweis");
        break;
    case MessageWithCaption:
        dialog->ShowMessage(text, "Hinweis");
        break;
    case MessageWithCallback:
        dialog->ShowMessage(text, record("message"));
        break;
    case ErrorMessage:
        dialog->ShowErrorMessage(text);
        break;
    case ConfirmationResult:
        // The parameter type of the lambda picks the overload: TDialogResult here, bool for
        // ConfirmationClosure, and no parameter for the variants with separate callbacks.
        dialog->ShowConfirmation(text, [&calls](TDialogResult r) {
            calls << (r == TDialogResult::dOK ? "dOK" : "dCancel");
        });
        break;
    case ConfirmationSuccessCancel:
        dialog->ShowConfirmation(text, record("success"), record("cancel"));
        break;
    case ConfirmationSuccess:
        dialog->ShowConfirmation(text, record("success"));
        break;
    case ConfirmationClosure:
        dialog->ShowConfirmation(text, [&calls](bool yes) { calls << (yes ? "true" : "false"); });
        break;
    case Choice:
        dialog->ShowChoice(text, record("ja"), record("nein"), record("abbrechen"));
        break;
    }
}

QPushButton *ButtonByName(TDialogF *dialog, const QString &name)
{
    return dialog->findChild<QPushButton *>(name);
}

} // namespace

class tst_DialogF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the variant, the expected caption, the object name and text of the button to
    // press, and the calls expected after the tick. An empty list means that the answer runs
    // nothing.
    void answersArriveAfterTheDialogHides_data()
    {
        QTest::addColumn<int>("show");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<QStringList>("calls");
        // "Weiter" replaces the default "OK", and the caption "Hinweis" replaces the default
        // "Info".
        QTest::newRow("message with button text") << int(MessageWithButtonText) << "Hinweis"
                                                  << "btnSMOK"
                                                  << "Weiter" << QStringList{};
        QTest::newRow("message with caption") << int(MessageWithCaption) << "Hinweis"
                                              << "btnSMOK"
                                              << "OK" << QStringList{};
        QTest::newRow("message with callback") << int(MessageWithCallback) << "Info"
                                               << "btnSMOK"
                                               << "OK" << QStringList{"message"};
        QTest::newRow("error message") << int(ErrorMessage) << "Fehler"
                                       << "btnSMOK"
                                       << "OK" << QStringList{};
        QTest::newRow("confirmation result Ja") << int(ConfirmationResult) << "Bestätigung"
                                                << "btnConfirm"
                                                << "Ja" << QStringList{"dOK"};
        QTest::newRow("confirmation result Nein") << int(ConfirmationResult) << "Bestätigung"
                                                  << "btnNoConfirm"
                                                  << "Nein" << QStringList{"dCancel"};
        QTest::newRow("confirmation two callbacks Ja")
                << int(ConfirmationSuccessCancel) << "Bestätigung"
                << "btnConfirm"
                << "Ja" << QStringList{"success"};
        QTest::newRow("confirmation two callbacks Nein")
                << int(ConfirmationSuccessCancel) << "Bestätigung"
                << "btnNoConfirm"
                << "Nein" << QStringList{"cancel"};
        // Without a cancel callback, "Nein" just closes the dialog; it must not run the success
        // callback.
        QTest::newRow("confirmation success only Nein") << int(ConfirmationSuccess) << "Bestätigung"
                                                        << "btnNoConfirm"
                                                        << "Nein" << QStringList{};
        QTest::newRow("confirmation closure Ja") << int(ConfirmationClosure) << "Bestätigung"
                                                 << "btnConfirm"
                                                 << "Ja" << QStringList{"true"};
        QTest::newRow("confirmation closure Nein") << int(ConfirmationClosure) << "Bestätigung"
                                                   << "btnNoConfirm"
                                                   << "Nein" << QStringList{"false"};
        QTest::newRow("choice Ja") << int(Choice) << "Auswahl"
                                   << "btnJa"
                                   << "Ja" << QStringList{"ja"};
        QTest::newRow("choice Nein") << int(Choice) << "Auswahl"
                                     << "btnNein"
                                     << "Nein" << QStringList{"nein"};
        QTest::newRow("choice Abbrechen") << int(Choice) << "Auswahl"
                                          << "btnAbbrechen"
                                          << "Abbrechen" << QStringList{"abbrechen"};
    }
    void answersArriveAfterTheDialogHides()
    {
        QFETCH(int, show);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        QFETCH(QString, buttonText);
        QFETCH(QStringList, calls);
        ScreenWorld world;
        TDialogF *dialog = world.Dialog();
        QStringList received;
        DoShow(dialog, show, received);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->Caption(), caption);
        QCOMPARE(dialog->Text(), QStringLiteral("Beleg 4711 speichern?"));
        // Buttons are looked up by object name, so renaming one in the dialog makes this lookup
        // return null.
        QPushButton *pressed = ButtonByName(dialog, button);
        QVERIFY(pressed);
        // The dialog keeps its buttons on several pages; a visible button proves that the variant
        // switched to the right page.
        QVERIFY(pressed->isVisible());
        QCOMPARE(pressed->text(), buttonText);

        // The order matters here: the dialog is hidden first, nothing has been received yet, and
        // only the tick delivers the answer. A callback can therefore open the dialog again
        // without being hidden by the press that led to it.
        pressed->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(received.isEmpty());
        world.threadDM.timerXCallTimer();
        QCOMPARE(received, calls);
    }

    // Only the callbacks of the question on screen can run; an abandoned one never does.
    void onlyTheLastShowsCallbacksRun()
    {
        ScreenWorld world;
        TDialogF *dialog = world.Dialog();
        QStringList calls;
        DoShow(dialog, ConfirmationResult, calls);
        DoShow(dialog, ConfirmationClosure, calls);
        // Answer presses the button and lets the deferred call run, as the result is checked
        // straight after it. "dOK" from the first question must not appear.
        world.Answer(dialog->btnConfirm);
        QCOMPARE(calls, QStringList{"true"});

        calls.clear();
        DoShow(dialog, MessageWithCallback, calls);
        // An error message has no callback of its own, so anything recorded here would come from
        // the abandoned message before it.
        DoShow(dialog, ErrorMessage, calls);
        world.Answer(dialog->btnSMOK);
        QVERIFY(calls.isEmpty());
    }

    // Callers may relabel the confirm buttons before showing the question. The labels hold for
    // that one question, and its answer sets them back to "Ja" and "Nein".
    void relabelledConfirmButtonsAreRestoredByTheAnswer()
    {
        ScreenWorld world;
        TDialogF *dialog = world.Dialog();
        QStringList calls;
        dialog->btnConfirm->setText("12 Stück");
        dialog->btnNoConfirm->setText("10 Stück");
        DoShow(dialog, ConfirmationSuccessCancel, calls);
        QCOMPARE(dialog->btnConfirm->text(), QStringLiteral("12 Stück"));
        world.Answer(dialog->btnNoConfirm);
        QCOMPARE(calls, QStringList{"cancel"});
        QCOMPARE(dialog->btnConfirm->text(), QStringLiteral("Ja"));
        QCOMPARE(dialog->btnNoConfirm->text(), QStringLiteral("Nein"));

        // A choice has buttons of its own, so answering it leaves labels alone that were set for a
        // confirmation still to come.
        dialog->btnConfirm->setText("12 Stück");
        DoShow(dialog, Choice, calls);
        world.Answer(dialog->btnNein);
        QCOMPARE(dialog->btnConfirm->text(), QStringLiteral("12 Stück"));
    }

    // A question shown between the click and the deferred run neither receives the earlier
    // answer nor loses its own button labels.
    void anAnswerBelongsToTheQuestionItAnswered()
    {
        ScreenWorld world;
        TDialogF *dialog = world.Dialog();
        QStringList calls;
        dialog->ShowConfirmation("Position löschen?", [&] { calls << "erste"; });
        // From here the first answer is queued but has not run; the new labels and the second
        // question arrive in that gap.
        dialog->btnConfirm->click();
        dialog->btnConfirm->setText("12 Stück");
        dialog->btnNoConfirm->setText("10 Stück");
        dialog->ShowConfirmation("Menge übernehmen?", [&] { calls << "zweite"; });
        // The tick must run only "erste". Hiding the dialog or resetting the labels now would
        // damage the second question, which already owns both.
        world.threadDM.timerXCallTimer();
        QCOMPARE(calls, QStringList{"erste"});
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->btnConfirm->text(), QStringLiteral("12 Stück"));
        world.Answer(dialog->btnConfirm);
        QCOMPARE(calls, (QStringList{"erste", "zweite"}));
    }

    // The veil over the main form keeps taps away from the screen below while a question is
    // open; once answered, the screen takes taps again.
    void theScreenBelowTakesNoTapsWhileAQuestionIsOpen()
    {
        ScreenWorld world;
        auto *below = new QPushButton("Speichern", &world.mainForm);
        // The button fills the whole form, so the click position surely lies on it and only
        // something on top can keep the tap away.
        below->setGeometry(world.mainForm.rect());
        below->show();
        int taps = 0;
        connect(below, &QPushButton::clicked, [&] { ++taps; });
        // Clicks are sent to the native window, which has to be on screen before it can take them.
        QVERIFY(QTest::qWaitForWindowExposed(&world.mainForm));
        const QPoint corner(10, 10);

        world.Dialog()->ShowConfirmation("Beleg stornieren?", [] {});
        // Sending the click to the window lets Qt find the topmost widget at that point. A click
        // sent to the button itself would skip the veil and prove nothing.
        QTest::mouseClick(world.mainForm.windowHandle(), Qt::LeftButton, {}, corner);
        QCOMPARE(taps, 0);
        world.Answer(world.Dialog()->btnNoConfirm);
        // The same click now arrives, which shows that the veil stopped the first one and that the
        // position was right.
        QTest::mouseClick(world.mainForm.windowHandle(), Qt::LeftButton, {}, corner);
        QCOMPARE(taps, 1);
    }

    // The dialog at phone and tablet size, with a long server message: every button a full
    // touch target inside the box, the box inside the window. The pictures are written to the
    // build folder for a look.
    void layoutAtPhoneAndTabletSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("show");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dark");
        // About 230 characters with a line break inside, which is still short enough to be shown
        // without scrolling.
        const QString longText = QStringLiteral(
                "Die Anwendung funktioniert nicht richtig. Bitte kontaktieren Sie "
                "Kundensupport.\r\nDer Beleg 2024-000815 konnte nicht gespeichert werden, weil "
                "die Filiale 12 für diesen Artikel keinen Bestand führt und die Nachbestellung "
                "gesperrt ist.");
        QTest::newRow("phone message")
                << QSize(400, 720) << int(MessageWithCallback) << longText << false;
        QTest::newRow("phone choice")
                << QSize(400, 720) << int(Choice)
                << QStringLiteral("Sollen die Änderungen am Kunden gespeichert werden?") << false;
        QTest::newRow("tablet confirmation")
                << QSize(1024, 768) << int(ConfirmationSuccessCancel)
                << QStringLiteral("Beleg 4711 wirklich stornieren?") << false;
        // Twelve copies make about 2,800 characters, far more than a window of 360 by 480 can
        // show, so this row has to scroll.
        QString veryLong;
        for (int i = 0; i < 12; ++i)
            veryLong += longText + QLatin1Char('\n');
        QTest::newRow("small window, very long text")
                << QSize(360, 480) << int(MessageWithCaption) << veryLong << false;
        QTest::newRow("dark tablet choice")
                << QSize(1024, 768) << int(Choice)
                << QStringLiteral("Artikel 4006381333931 ist nicht am Lager. Trotzdem verkaufen?")
                << true;
    }
    // Opens each variant at the given window size and measures the real geometry, so a change to
    // fonts, margins or button heights in the style can fail here.
    void layoutAtPhoneAndTabletSize()
    {
        QFETCH(QSize, size);
        QFETCH(int, show);
        QFETCH(QString, text);
        QFETCH(bool, dark);
        Style::SetVariant(dark ? Style::TVariant::Dark : Style::TVariant::Light);
        // The variant is global state. The guard sets it back to light even when a failed check
        // leaves the function early, so later rows do not inherit the dark style.
        auto lightAgain = qScopeGuard([] { Style::SetVariant(Style::TVariant::Light); });
        ScreenWorld world;
        world.mainForm.resize(size);
        TDialogF *dialog = world.Dialog();
        QStringList calls;
        DoShow(dialog, show, calls);
        // DoShow uses a fixed short text; the text of the row replaces it here, after the variant
        // has chosen its page.
        dialog->SetText(text);
        // Layout changes are handled as posted events, so the geometry is reliable only after they
        // have been processed.
        QCoreApplication::processEvents();

        // The dialog covers the whole form, not only its box; the area around the box is what
        // holds back taps.
        QCOMPARE(dialog->geometry(), world.mainForm.rect());
        const QRect box = dialog->Rectangle2->geometry();
        QVERIFY(dialog->rect().contains(box));
        // Only the buttons of the current page are measured, as hidden pages need not have been
        // laid out.
        const QList<QPushButton *> buttons
                = dialog->TabControl1->currentWidget()->findChildren<QPushButton *>();
        QVERIFY(!buttons.isEmpty());
        for (QPushButton *button : buttons) {
            QVERIFY2(button->height() >= Style::Metrics().touchTarget,
                     qPrintable(QString::number(button->height())));
            // A button's own position is relative to its direct parent, so it is mapped to the box
            // before the two are compared.
            const QRect inBox(button->mapTo(dialog->Rectangle2, QPoint(0, 0)), button->size());
            QVERIFY(dialog->Rectangle2->rect().contains(inBox));
            // A label as wide as its button would be cut off or touch the edge, so it must be
            // strictly narrower.
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        }
        // Short texts show whole; a text too long for the window scrolls instead of pushing
        // the buttons out.
        if (text.size() < 400)
            QVERIFY(dialog->Memo1->height() <= dialog->MemoScroll->viewport()->height());

        // Turns the row name into a file name: "small window, very long text" becomes
        // dialog_small_window_very_long_text.png, so each row writes a picture of its own.
        const QString name = QStringLiteral("dialog_%1.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag())
                                                  .replace(QLatin1Char(' '), QLatin1Char('_'))
                                                  .remove(QLatin1Char(',')));
        QVERIFY(world.mainForm.grab().save(QDir::current().filePath(name)));
    }
};

VELKORA_TEST_MAIN(tst_DialogF)
#include "tst_DialogF.moc"
