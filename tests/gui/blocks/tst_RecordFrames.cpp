/*
 * Drives a record screen through its modes and checks what the user would find there: which
 * toolbar buttons show, which controls take input and what stands in the table. TestRecordFr holds
 * the table and the controls, and its base calls back into it for the dataset, the validation and
 * the mode change. The tests act through button clicks, SetCurrentMode and the field links, then
 * compare the controls with the table's state and fields. Each test makes its own BlocksWorld and
 * its own frames. The last two leave the record screen aside and check small frames on their own.
 */
#include "BlocksWorld.h"
#include "framework/Exception.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/input/SmallFrames.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/SmallControls.h"
#include "support/TestMain.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using TCurrentMode = TCRUDFr::TCurrentMode;
// The data rows of toolbarPerMode carry the mode as a test column, and Qt Test stores column
// values through the metatype system, so the enum has to be known there.
Q_DECLARE_METATYPE(TCurrentMode)

// A customer record screen: a required name, a postcode with the popup editor, a date, a note
// with its format bar, a list of contact rows with edits, and a list picker whose rows can be
// swiped away. A name is needed to save.
class TestRecordFr : public TCRUDFr
{
public:
    // The order matters: the table gets its fields, is opened and filled before links are made to
    // it, and FinishCreate runs last, when the controls exist and are in the layout.
    TestRecordFr()
    {
        table.AddField(QStringLiteral("name"), FieldType::String, 40);
        table.AddField(QStringLiteral("plz"), FieldType::String, 5);
        table.Open();
        // Values go in by position, in the order of the AddField calls. The postcode 80331 is the
        // value that cancelRestoresOrCloses expects back after an edit is dropped.
        table.AppendRecord({QStringLiteral("Berger"), QStringLiteral("80331")});
        auto *column = new QVBoxLayout(Content());
        name = new TLBEdit(Content());
        name->SetIsRequired(true);
        // The link is not kept in a member; the tests get it back from the control with
        // TFieldLink::Of.
        new TFieldLink(name, &table, QStringLiteral("name"));
        other = new TMEdit(Content());
        extraButton = new TLBOnlyEditButton(Content());
        plz = new TPopupEditFr(Content());
        // The link sits on the edit inside the popup frame, not on the frame itself.
        new TFieldLink(plz->PopupEdit, &table, QStringLiteral("plz"));
        date = new QDateEdit(Content());
        note = new QTextEdit(Content());
        bar = new TRichEditFormatBar(note, Content());
        swipe = new TCustomSelFr(Content());
        contacts = new QListWidget(Content());
        for (int i = 0; i < 6; ++i) {
            auto *item = new QListWidgetItem(contacts);
            auto *row = new QWidget;
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(4, 2, 4, 2);
            rowLayout->addWidget(new TLBEdit(row));
            row->setFixedHeight(48);
            // A list widget takes the row height from the item's size hint and not from the widget
            // set on it, so the hint repeats the fixed height of 48. Without it the row widget
            // would be squeezed into a row of another height.
            item->setSizeHint(QSize(100, 48));
            contacts->setItemWidget(item, row);
        }
        // That is 292 pixels: six rows of 48 and 4 to spare for the frame, so that the last row
        // can be in view without scrolling. The keyboard test measures that row.
        contacts->setFixedHeight(6 * 48 + 4);
        for (QWidget *w : std::initializer_list<QWidget *>{name, other, extraButton, plz, date,
                                                           note, bar, swipe, contacts})
            column->addWidget(w);
        FinishCreate();
    }

    // The base works on a borrowed pointer; the table stays a member of this frame.
    MemTable *GetDataDataset() override { return &table; }
    void DoModeChanged() override { ++modeChanges; }
    // Throwing is how a record is refused. The name is read from the dataset and not from the
    // edit, so a change in the edit counts only once its link has passed it on.
    void DoDataValidation(MemTable &ads) override
    {
        if (ads.FieldByName(QStringLiteral("name")).AsString().isEmpty())
            throw Exception(QStringLiteral("Bitte einen Namen eingeben."));
    }
    using TCRUDFr::DoApplyClick;
    using TCRUDFr::DoEditEnter;
    using TCRUDFr::DoEditExit;

    // Valid for i from 0 to 5, the rows made in the constructor.
    QWidget *Row(int i) const { return contacts->itemWidget(contacts->item(i)); }

    // Initialised in place, so the table exists before the constructor body adds fields to it.
    MemTable table{QStringLiteral("vtKunde")};
    TLBEdit *name;
    TMEdit *other;
    TLBOnlyEditButton *extraButton;
    TPopupEditFr *plz;
    QDateEdit *date;
    QTextEdit *note;
    TRichEditFormatBar *bar;
    TCustomSelFr *swipe;
    QListWidget *contacts;
    // Counts the calls of DoModeChanged, which shows whether a mode change ran its full course or
    // was cut short.
    int modeChanges = 0;
};

class tst_RecordFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The letters in the last column must keep the order N, E, A, C, D, because the test gathers
    // them in that order and compares the whole string. A new record has nothing to delete yet, so
    // the insert row expects "AC" even with the delete button enabled.
    void toolbarPerMode_data()
    {
        QTest::addColumn<TCurrentMode>("mode");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<QString>("shown"); // N(ew) E(dit) A(pply) C(ancel) D(elete)
        QTest::newRow("normal") << TCurrentMode::Normal << false << true << "NE";
        QTest::newRow("normal with delete") << TCurrentMode::Normal << true << true << "NED";
        QTest::newRow("normal, no editing") << TCurrentMode::Normal << false << false << "N";
        QTest::newRow("editing") << TCurrentMode::Editing << false << true << "AC";
        QTest::newRow("editing with delete") << TCurrentMode::Editing << true << true << "ACD";
        QTest::newRow("insert with delete") << TCurrentMode::Insert << true << true << "AC";
    }
    void toolbarPerMode()
    {
        QFETCH(TCurrentMode, mode);
        QFETCH(bool, deleteEnabled);
        QFETCH(bool, editEnabled);
        QFETCH(QString, shown);
        BlocksWorld world;
        auto *fr = new TestRecordFr;
        world.Place(fr);
        fr->SetEnableDeleteButton(deleteEnabled);
        fr->SetEditModeEnabled(editEnabled);
        // Through a different mode, so that the mode's whole step runs.
        fr->SetCurrentMode(mode == TCurrentMode::Normal ? TCurrentMode::Editing
                                                        : TCurrentMode::Normal);
        fr->SetCurrentMode(mode);
        // Gathers the letters of the buttons that are not hidden: while editing with delete
        // enabled, New and Edit drop out and "ACD" remains. Asking isHidden and not isVisible
        // looks at the button's own flag, whatever the state of its parents.
        QString actual;
        const std::pair<QChar, QWidget *> buttons[] = {{'N', fr->btnNew},
                                                       {'E', fr->btnEdit},
                                                       {'A', fr->btnApply},
                                                       {'C', fr->btnCancel},
                                                       {'D', fr->btnLoschen}};
        for (const auto &[letter, button] : buttons)
            if (!button->isHidden())
                actual += letter;
        QCOMPARE(actual, shown);
        QCOMPARE(fr->btnLoschen->text(), QStringLiteral("Löschen"));
        if (mode == TCurrentMode::Editing && deleteEnabled)
            GrabIfAsked(fr, QStringLiteral("crud-editing"));
    }

    // Setting the mode that already holds must not run the mode step again, apart from hit testing
    // on the popup frame. The test spoils two things by hand, hit testing and the read-only flag
    // of one edit, and only the first may be put right by the second call.
    void sameModeTwiceOnlyRenewsHitTesting()
    {
        BlocksWorld world;
        auto *fr = new TestRecordFr;
        world.Place(fr);
        QVERIFY(!fr->plz->HitTest());
        fr->btnEdit->click();
        // The count stands at two after the click; the repeated SetCurrentMode further down must
        // leave it there.
        QCOMPARE(fr->modeChanges, 2);
        QVERIFY(fr->plz->HitTest());
        fr->plz->SetHitTest(false);
        fr->other->setReadOnly(true);
        fr->SetCurrentMode(TCurrentMode::Editing);
        QCOMPARE(fr->modeChanges, 2);
        QVERIFY(fr->plz->HitTest());
        QVERIFY(fr->other->isReadOnly()); // the controls were not switched again
    }

    // Goes to Editing first and then to Normal, so the way back is checked on controls that were
    // really switched on before.
    void componentsFollowTheMode()
    {
        BlocksWorld world;
        auto *fr = new TestRecordFr;
        world.Place(fr);
        for (bool editing : {true, false}) {
            fr->SetCurrentMode(editing ? TCurrentMode::Editing : TCurrentMode::Normal);
            QCOMPARE(fr->extraButton->isHidden(), !editing);
            QCOMPARE(fr->other->isReadOnly(), !editing);
            // A read-only edit also gives up its focus policy, so it can't be reached with Tab or
            // a click.
            QCOMPARE(fr->other->focusPolicy() != Qt::NoFocus, editing);
            QCOMPARE(fr->name->isReadOnly(), !editing);
            QCOMPARE(fr->name->IsRequiredEffect(), editing);
            // The required edit keeps the same style in both modes, while the edit of the popup
            // frame changes between two.
            QCOMPARE(fr->name->property("styleLookup").toString(), QStringLiteral("editstyle2b"));
            QCOMPARE(fr->plz->PopupEdit->isReadOnly(), !editing);
            QCOMPARE(fr->plz->PopupEdit->property("styleLookup").toString(),
                     editing ? QStringLiteral("editstyle2") : QStringLiteral("editstyle2b"));
            QCOMPARE(fr->date->isReadOnly(), !editing);
            QCOMPARE(fr->note->isReadOnly(), !editing);
            QCOMPARE(fr->bar->isHidden(), !editing);
            QCOMPARE(fr->swipe->AllowDelete(), editing);
        }
        QCOMPARE(fr->plz->EditLeftMargin(), 200); // the world's form is tablet wide
    }

    // Cancel has two outcomes: it takes back the changes to an existing record and leaves the
    // screen open, but it closes the screen when a new record is given up.
    void cancelRestoresOrCloses()
    {
        BlocksWorld world;
        auto *fr = new TestRecordFr;
        world.Place(fr);
        fr->btnEdit->click();
        QCOMPARE(fr->table.State(), TableState::Edit);
        QTest::mouseClick(fr->plz->PopupEdit, Qt::LeftButton);
        TPopupEditF *popup = TPopupEditF::Current();
        QVERIFY(popup);
        popup->Edit1->setText(QStringLiteral("10115"));
        popup->BApply->click();
        // The popup's apply button writes to the table at once, while the record is still in Edit.
        // The cancel below therefore has to restore the field, and the control with it.
        QCOMPARE(fr->table.FieldByName(QStringLiteral("plz")).AsString(), QStringLiteral("10115"));
        fr->btnCancel->click();
        QCOMPARE(fr->GetCurrentMode(), TCurrentMode::Normal);
        QCOMPARE(fr->table.FieldByName(QStringLiteral("plz")).AsString(), QStringLiteral("80331"));
        QCOMPARE(fr->plz->TextValue(), QStringLiteral("80331"));
        QCOMPARE(world.mainForm.closeFrees, 0);

        fr->btnNew->click();
        QCOMPARE(fr->GetCurrentMode(), TCurrentMode::Insert);
        // The new record is not counted, and the one loaded before is gone from the table.
        QCOMPARE(fr->table.RecordCount(), 0);
        QVERIFY(fr->name->text().isEmpty());
        fr->btnCancel->click();
        QCOMPARE(world.mainForm.closeFrees, 1);
        world.Flush();
    }

    void validationStopsThePost()
    {
        BlocksWorld world;
        auto *fr = new TestRecordFr;
        world.Place(fr);
        fr->btnEdit->click();
        fr->name->clear();
        // The text was changed from code, so the test tells the link itself. Otherwise the table
        // might still hold "Berger" and the validation would find a name.
        TFieldLink::Of(fr->name)->ControlChanged();
        QVERIFY_THROWS_EXCEPTION(Exception, fr->DoApplyClick());
        // The exception comes before the post, so the mode and the table stay as they were and the
        // user can correct the entry and try again.
        QCOMPARE(fr->GetCurrentMode(), TCurrentMode::Editing);
        QCOMPARE(fr->table.State(), TableState::Edit);
        fr->name->setText(QStringLiteral("Huber"));
        TFieldLink::Of(fr->name)->ControlChanged();
        fr->DoApplyClick();
        QCOMPARE(fr->table.State(), TableState::Browse);
        QCOMPARE(fr->table.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("Huber"));
        QCOMPARE(fr->GetCurrentMode(), TCurrentMode::Editing); // saving screens set Normal
    }

    // Covers three cases: a low row that the keyboard would cover, a row high enough to stay, and
    // an edit outside the list.
    void keyboardLiftsOnlyListRows()
    {
        BlocksWorld world;
        auto *fr = new TestRecordFr;
        world.Place(fr);
        const int keyboard = 200;
        fr->SetKeyboardHeightSource([&] { return keyboard; });
        QListWidget *box = fr->contacts;
        const int boxTop = box->y();
        // Both marks are taken before anything moves. The lower edge is mapped into the frame's
        // coordinates, because the row is measured there too.
        const int boxBottom = box->viewport()->mapTo(fr, QPoint(0, box->viewport()->height())).y();

        auto *lowEdit = fr->Row(5)->findChild<TLBEdit *>();
        // Sent straight to the edit, the event works at once and does not depend on the window
        // being active.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(lowEdit, &in);
        // The row now ends where the keyboard begins.
        QCOMPARE(fr->Row(5)->mapTo(fr, QPoint(0, fr->Row(5)->height())).y(), boxBottom - keyboard);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(lowEdit, &out);
        QCOMPARE(box->y(), boxTop);

        fr->DoEditEnter(fr->Row(0)->findChild<TLBEdit *>()); // room enough above the keyboard
        QCOMPARE(box->y(), boxTop);
        const int nameTop = fr->name->y();
        fr->DoEditEnter(fr->name); // not in a list row
        QCOMPARE(box->y(), boxTop);
        QCOMPARE(fr->name->y(), nameTop);
    }

    void looksAtPhoneWidth()
    {
        BlocksWorld world(400, 800);
        auto *fr = new TestRecordFr;
        world.Place(fr);
        fr->SetEnableDeleteButton(true);
        fr->btnEdit->click();
        QCOMPARE(fr->plz->EditLeftMargin(), 100);
        GrabIfAsked(&world.mainForm, QStringLiteral("crud-editing-phone"));
        // Hidden buttons are passed over, since they have no size the user could touch. A failure
        // names the button by its text.
        for (QPushButton *b : fr->findChildren<QPushButton *>())
            if (b->isVisible())
                QVERIFY2(b->height() >= Style::Metrics().touchTarget, qPrintable(b->text()));
    }

    // The height is a header of 50, the content and 2 more: 172 with a content of 120, 52 when
    // closed and 132 with a content of 80. A second control takes the place of the first, which
    // gets hidden.
    void accordionHeights()
    {
        BlocksWorld world;
        TAccordionItemFr section;
        section.SetCaption(QStringLiteral("Merkmale"));
        QWidget first;
        first.resize(100, 120);
        section.AddControl(&first);
        QCOMPARE(section.height(), 50 + 120 + 2);
        section.RHeader->click();
        QVERIFY(!section.IsOpen());
        QCOMPARE(section.height(), 52);
        section.RHeader->click();
        QCOMPARE(section.height(), 172);
        auto *second = new QWidget;
        second->resize(100, 80);
        section.AddControl(second);
        QCOMPARE(section.ContentControl(), second);
        QCOMPARE(section.height(), 50 + 80 + 2);
        QVERIFY(first.isHidden());
        first.setParent(nullptr); // the stack object stays the test's
    }

    void labelEditAndInfoView()
    {
        BlocksWorld world;
        TLabelEditFr labelEdit;
        labelEdit.LCaption->setText(QStringLiteral("Telefon"));
        labelEdit.SetEditText(QStringLiteral("089 123456"));
        QCOMPARE(labelEdit.EValue->text(), QStringLiteral("089 123456"));
        QCOMPARE(labelEdit.EditText(), QStringLiteral("089 123456"));
        TInfoViewFr info;
        info.Init(QStringLiteral("Zeile 1\r\nZeile 2\nZeile 3"));
        // The mixed line ends "\r\n" and "\n" each make one break, so three lines arrive and no
        // empty one between them.
        QCOMPARE(info.Memo1->blockCount(), 3);
        QVERIFY(info.Memo1->isReadOnly());
    }
};

VELKORA_TEST_MAIN(tst_RecordFrames)
#include "tst_RecordFrames.moc"
