// The customer record offscreen in the logged-in shell against the reference server: opening on
// a tab, the settings' tab used once, the back button, the option panel, tabs loaded only for a
// customer, the mandatory-field marking, the salutation, the address check, saving (one create
// per save, failures keep mode and data, a stale edit), cancelling, late answers of an earlier
// load, and the phone dialer.
#include "CustomersWorld.h"

#include "app/customers/KundSettingsSeam.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "platform/PhoneDialer.h"
#include "support/OutsideChange.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QtTest>

using TCurrentMode = TCRUDFr::TCurrentMode;
using namespace KundenDetailRules;

namespace {
// A dialer that keeps the numbers it was asked to call.
class RecordingDialer : public TPhoneDialer
{
public:
    // The list stays with the test function. The dialer keeps a reference to it, so the list has
    // to live as long as numbers may still be dialled.
    explicit RecordingDialer(QStringList &calls)
        : fcalls(calls)
    {}
    void Call(const QString &number) override { fcalls.append(number); }

private:
    QStringList &fcalls;
};
} // namespace

// The reference server is started once and shared by the test functions, while the shell around
// the record is built anew for each of them. Tests talk to the record's members directly, then let
// the world go idle before they read the mode, the fields or the server's log.
class tst_KundenDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init()
    {
        // The log is cleared after the world is built, so whatever the shell asked the server
        // while starting does not count in a test that expects an exact number of calls.
        fworld = std::make_unique<CustomersWorld>(*fserver);
        fserver->ClearLog();
    }
    void cleanup()
    {
        // Tab content, the settings' tab index and the dialer are set through static functions and
        // outlive the world. Left in place they would reach the next test, and the tab content of
        // tabsLoadOnlyForACustomer refers to a list local to that test.
        TKundenDetailFr::SetTabContent(tiBelege, {});
        KundSettingsSeam::SetInitTabIndex(0);
        TPhoneDialer::SetInstance(nullptr);
        fworld.reset();
    }

    void opensOnTheAskedTabAndTheSettingsTabOnce();
    void backButton();
    void editingLeavesOtherTabsButConsent();
    void optionPanelOpensAndIsFilledOnce();
    void tabsLoadOnlyForACustomer();
    void editingMarksMandatoryFields();
    void salutationWritesNumberAndText();
    void addressCheckOffersTypedAndCandidates();
    void failedInsertKeepsModeAndValues();
    void secondApplyWhileSavingCreatesNothingMore();
    void staleEditIsRefusedAndStaysEditing();
    void cancelClosesNewAndReloadsEdited();
    void lateAnswerOfAnEarlierLoadIsDropped();
    void onlyADeliveredCustomerIsEditedOrAsked();
    void dialerIsAskedOnlyAfterYes();

private:
    // Opens a record on an existing customer and waits for the load to finish. Tests that need the
    // time before the answer call OpenRecord or Init themselves instead.
    TKundenDetailFr *Record(int kundnr, int tab = 0)
    {
        TKundenDetailFr *record = fworld->OpenRecord(
                [kundnr, tab](IKundenDetailScreen &r) { r.Init(kundnr, tab); });
        // QVERIFY leaves its function with a plain return, which a function returning a pointer
        // cannot compile, hence the lambda. A failed wait therefore marks the test as failed but
        // does not stop it here: the caller still gets the record.
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return record;
    }
    TKundenDetailFr *NewRecord()
    {
        // The Init overload with five strings opens the record in insert mode without a customer
        // number; the empty strings mean nothing is filled in beforehand.
        TKundenDetailFr *record = fworld->OpenRecord([](IKundenDetailScreen &r) {
            r.Init(QString(), QString(), QString(), QString(), QString());
        });
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return record;
    }
    // Enters text as a user would who then leaves the field. The signal is emitted by hand because
    // text set from code does not count as finished editing. The field must be a key of editors:
    // value() gives a null pointer for an unknown one, and it is used unchecked.
    static void Type(TKundenDetailFr *record, const char *field, const QString &text)
    {
        TLBEdit *edit = record->editors.value(QLatin1String(field));
        edit->setText(text);
        edit->editingFinished();
    }
    static QString Text(TKundenDetailFr *record, const char *field)
    {
        return record->editors.value(QLatin1String(field))->text();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_KundenDetail::opensOnTheAskedTabAndTheSettingsTabOnce()
{
    TKundenDetailFr *record = Record(20003, tiDirektmarketing);
    QVERIFY(record);
    QCOMPARE(record->ActiveTab(), int(tiDirektmarketing));
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("kundnr")).AsInteger(), 20003);

    // The index left by the settings is used up by the next record opened: 3 leads to tiRabatte
    // and is back at 0 right afterwards, so the third record, opened with the same default tab 0,
    // starts on tiMain.
    KundSettingsSeam::SetInitTabIndex(3);
    record = Record(20004);
    QCOMPARE(record->ActiveTab(), int(tiRabatte));
    QCOMPARE(KundSettingsSeam::InitTabIndex(), 0);
    record = Record(20005);
    QCOMPARE(record->ActiveTab(), int(tiMain));
}

void tst_KundenDetail::backButton()
{
    // Without a hook: a tab goes back to the master data first, then the main form closes.
    TKundenDetailFr *record = Record(20003, tiBelege);
    bool handled = false, close = false;
    record->BackButtonClicked(handled, close);
    // True means the record dealt with the click itself by changing tabs. On the second click,
    // already on tiMain, it comes back false and the main form takes over.
    QVERIFY(handled);
    QCOMPARE(record->ActiveTab(), int(tiMain));
    record->BackButtonClicked(handled, close);
    QVERIFY(!handled);

    // Hook and exit flag: one call from any tab, and the main form closes the record.
    int calls = 0;
    record = fworld->OpenRecord([&calls](IKundenDetailScreen &r) {
        // The hook and the flag are set before Init, so they already hold while the record is
        // being set up.
        r.SetExitOnBack(true);
        r.SetOnBack([&calls](IKundenDetailScreen &) { ++calls; });
        r.Init(20003, tiBelege);
    });
    QVERIFY(fworld->Idle());
    QVERIFY(record->btnNew->isHidden());
    // This time the click goes through the main form's own button and not through
    // BackButtonClicked, so that the form's part, closing the record, is covered too.
    fworld->shell->form->BBackClick();
    fworld->Release();
    QCOMPARE(calls, 1);
    // Just the pointers are compared. The record may be gone by now, so it must not be
    // dereferenced after Release.
    QVERIFY(fworld->Current() != record);

    // The hook alone on the main tab: called, and the record stays.
    calls = 0;
    // SetExitOnBack is left out here. That is the one difference to the block above that lets the
    // record stay open.
    record = fworld->OpenRecord([&calls](IKundenDetailScreen &r) {
        r.SetOnBack([&calls](IKundenDetailScreen &) { ++calls; });
        r.Init(20003, 0);
    });
    QVERIFY(fworld->Idle());
    fworld->shell->form->BBackClick();
    fworld->Release();
    QCOMPARE(calls, 1);
    QCOMPARE(fworld->Current(), record);
}

void tst_KundenDetail::editingLeavesOtherTabsButConsent()
{
    // Editing takes the record from the documents tab to the master data, whereas the consent tab
    // below has something to edit itself and stays in front.
    TKundenDetailFr *record = Record(20003, tiDokumente);
    record->btnEditClick();
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(record->ActiveTab(), int(tiMain));
    record->btnCancel->click();
    // Cancelling an edit loads the customer again, and editing starts on a delivered customer, so
    // the second edit has to wait for that load.
    QVERIFY(fworld->Idle());
    record->SetActiveTab(tiDirektmarketing);
    record->btnEditClick();
    QCOMPARE(record->ActiveTab(), int(tiDirektmarketing));
}

void tst_KundenDetail::optionPanelOpensAndIsFilledOnce()
{
    TKundenDetailFr *record = Record(20003);
    record->btnSwitchDetailOptions->click();
    // The panel does not have its final height right after the click. qWaitFor keeps the event
    // loop running until it reaches 250, and gives up after five seconds.
    QVERIFY(QTest::qWaitFor([&] { return record->rctOptionsDetail->height() == 250; }, 5000));
    QVERIFY(record->rctButtons->isHidden());
    QVERIFY(!record->rctOptions->isHidden());
    const int entries = record->optionLists[0]->count() + record->optionLists[1]->count()
                        + record->optionLists[2]->count() + record->optionLists[3]->count();
    // Every entry is offered: the photo upload and the new task have their screens.
    QCOMPARE(entries, 3 + 6 + 6 + 4);
    // Closed and opened a second time, the panel must not fill its lists again: a repeated fill
    // would leave 12 entries in the third list where 6 are expected.
    record->btnSwitchDetailOptions->click();
    QVERIFY(QTest::qWaitFor([&] { return record->rctOptionsDetail->height() == 0; }, 5000));
    record->btnSwitchDetailOptions->click();
    QVERIFY(QTest::qWaitFor([&] { return record->rctOptionsDetail->height() == 250; }, 5000));
    QCOMPARE(record->optionLists[2]->count(), 6);
    // An entry takes the record to its tab and the panel stays open.
    record->OptionClicked(QStringLiteral("Rufjournal"));
    QCOMPARE(record->ActiveTab(), int(tiEreignisse));
    // The call journal is a page inside the events tab, so the entry has to select two levels: the
    // record's tab and the inner page 1.
    QCOMPARE(record->tcEreignisse->currentIndex(), 1);
    QCOMPARE(record->rctOptionsDetail->height(), 250);
    record->OptionClicked(QStringLiteral("Werkstatt Historie"));
    QCOMPARE(record->ActiveTab(), int(tiWerkstatt));
    record->OptionClicked(QStringLiteral("Info"));
    QCOMPARE(record->ActiveTab(), int(tiInfo));
    // The side menu is offered, collapsed at first.
    QVERIFY(record->Rectangle1->isHidden());
    record->btnShowHideMenu->click();
    QVERIFY(!record->Rectangle1->isHidden());
    record->SetActiveTab(tiMain);
    fworld->Grab(QStringLiteral("kunde-optionen-tablet"));
    // The narrow size stands for a phone. The pending events are processed first so that the
    // layout has followed the resize before the picture is taken.
    fworld->shell->form->resize(400, 720);
    QApplication::processEvents();
    fworld->Grab(QStringLiteral("kunde-optionen-phone"));
}

void tst_KundenDetail::tabsLoadOnlyForACustomer()
{
    QList<int> inits;
    // The first function builds the page's widget, the second runs on a visit and notes the
    // customer number. It dereferences KundNr() unchecked, which relies on the very rule tested
    // here: without a customer it is not called.
    TKundenDetailFr::SetTabContent(
            tiBelege, {[](TKundenDetailFr &, QWidget *page) { return new QWidget(page); },
                       [&inits](TKundenDetailFr &r, QWidget *) {
                           inits.append(*r.KundNr());
                       }});
    TKundenDetailFr *record = NewRecord();
    record->SetActiveTab(tiBelege);
    QVERIFY(inits.isEmpty());

    record = Record(20003);
    // Going to the master data in between makes the second change a new visit. Two visits give two
    // entries of 20003, and opening the record adds none because it starts on the main tab.
    record->SetActiveTab(tiBelege);
    record->SetActiveTab(tiMain);
    record->SetActiveTab(tiBelege);
    // Made once, initialised on every visit.
    QCOMPARE(inits, QList<int>({20003, 20003}));
}

void tst_KundenDetail::editingMarksMandatoryFields()
{
    TKundenDetailFr *record = Record(20003);
    record->btnEdit->click();
    QVERIFY(fworld->Idle());
    QStringList marked;
    for (auto it = record->editors.cbegin(); it != record->editors.cend(); ++it)
        if (it.value()->property("styleLookup").toString() == QLatin1String("editpflichtfeld"))
            marked.append(it.key());
    // The order of the map's keys is not what is tested, so the names are sorted before they are
    // compared with a fixed list.
    marked.sort();
    // "ortsname" marks the town; "geburtstag" has no editor.
    QCOMPARE(marked, QStringList({"name", "ort", "plz"}));
    QVERIFY(record->editors.value(QStringLiteral("plz"))->IsRequiredEffect());
    fworld->shell->form->resize(400, 720);
    QApplication::processEvents();
    fworld->Grab(QStringLiteral("kunde-bearbeiten-phone"));
    // Leaving edit mode has to take the marking away again, otherwise fields would look mandatory
    // while the record is merely viewed.
    record->btnCancel->click();
    QVERIFY(fworld->Idle());
    QVERIFY(!record->editors.value(QStringLiteral("plz"))->IsRequiredEffect());
}

void tst_KundenDetail::salutationWritesNumberAndText()
{
    TKundenDetailFr *record = Record(20003);
    record->AnredeClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(record->ActiveTab(), int(tiMain)); // nothing while viewing
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    record->AnredeClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(record->ActiveTab(), int(tcAnrede));
    QCOMPARE(record->selAnrede->ItemsCount(), 4);
    // The row index counts from 0 and the salutation number from 1 here: row 3 is the fourth entry
    // and writes anredenr 4 along with its text.
    record->selAnrede->ListView1ItemClick(3); // Familie
    QCOMPARE(record->ActiveTab(), int(tiMain));
    // Both fields are checked before saving, so the choice has to reach the data at once and not
    // just when it is applied.
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("anredenr")).AsInteger(), 4);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("anrede")).AsString(),
             QStringLiteral("Familie"));
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    QCOMPARE(fworld->Calls(QStringLiteral("KundeEditierenDS")).size(), 1);
    // The server has both: the record read again shows the new salutation.
    record = Record(20003);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("anredenr")).AsInteger(), 4);
    QCOMPARE(record->itemAnrede->text(), QStringLiteral("Familie"));
}

void tst_KundenDetail::addressCheckOffersTypedAndCandidates()
{
    TKundenDetailFr *record = NewRecord();
    QVERIFY(!record->btnVarifyAddress->isHidden());
    // The address is put in field by field, and the first row of the offered list is exactly this
    // input joined together.
    Type(record, "strassenname", QStringLiteral("Hauptstraße"));
    Type(record, "hausnummer", QStringLiteral("5"));
    Type(record, "plz", QStringLiteral("22041"));
    Type(record, "ort", QStringLiteral("Hamburg"));
    Type(record, "land", QStringLiteral("D"));
    record->btnVarifyAddress->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(record->ActiveTab(), int(tiVarifyAddress));
    fworld->GrabBoth(QStringLiteral("kunde-adresspruefung"));
    QCOMPARE(Texts(record->lvVarifyAddress),
             QStringList({"Hauptstraße 5, 22041 Hamburg, D",
                          "Hauptstraße 5, 22041 Wandsbek Hamburg, D",
                          "Hauptstraße 5, 22043 Marienthal Hamburg, D"}));
    // The typed address changes nothing.
    record->AddressChosen(0);
    QCOMPARE(record->ActiveTab(), int(tiMain));
    QCOMPARE(Text(record, "plz"), QStringLiteral("22041"));
    // The list is still filled from the first check, so the tab is brought back without asking the
    // server again. Row 2 is the Marienthal candidate; it changes the postcode from 22041 to 22043
    // and leaves the street as typed.
    record->SetActiveTab(tiVarifyAddress);
    record->AddressChosen(2);
    QCOMPARE(record->ActiveTab(), int(tiMain));
    QCOMPARE(Text(record, "plz"), QStringLiteral("22043"));
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("plz")).AsString(), QStringLiteral("22043"));
    QCOMPARE(Text(record, "strassenname"), QStringLiteral("Hauptstraße"));
}

void tst_KundenDetail::failedInsertKeepsModeAndValues()
{
    TKundenDetailFr *record = NewRecord();
    Type(record, "name", QStringLiteral("Neumann"));
    Type(record, "ort", QStringLiteral("Kiel"));
    // The postcode is mandatory on the server.
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    // The message names the missing field. The refusal comes from the server, not from a check in
    // the record, which is why the failed attempt counts as a call at the end.
    QVERIFY2(fworld->Shown().contains(QStringLiteral("plz")), qPrintable(fworld->Shown()));
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
    QCOMPARE(Text(record, "name"), QStringLiteral("Neumann"));
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("name")).AsString(),
             QStringLiteral("Neumann"));
    // Mended and saved again: the record shows the new customer.
    Type(record, "plz", QStringLiteral("24103"));
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    // The record started without a number; having one now shows that it took over the number of
    // the customer just created.
    QVERIFY(record->KundNr().has_value());
    QCOMPARE(Text(record, "name"), QStringLiteral("Neumann"));
    // One refused attempt and one successful one. A retry sent on its own after the failure would
    // make it three.
    QCOMPARE(fworld->Calls(QStringLiteral("KundeAnlagenDS")).size(), 2);
}

void tst_KundenDetail::secondApplyWhileSavingCreatesNothingMore()
{
    TKundenDetailFr *record = NewRecord();
    Type(record, "name", QStringLiteral("Doppel"));
    Type(record, "plz", QStringLiteral("24103"));
    Type(record, "ort", QStringLiteral("Kiel"));
    // The delay keeps the first create unanswered while the following lines try to save again;
    // with a quick answer the second attempt might come too late to prove anything.
    fserver->AddFault(QJsonObject{{"method", "KundeAnlagenDS"}, {"delayMs", 800}});
    record->btnApply->click();
    QTest::keyClick(record->editors.value(QStringLiteral("ort")), Qt::Key_Return);
    // The signal is emitted directly because click() does nothing on a disabled button. This way
    // the save itself has to refuse, whatever state the button is in.
    Q_EMIT record->btnApply->clicked();
    QVERIFY(record->SaveRunning());
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("KundeAnlagenDS")).size(), 1);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
}

void tst_KundenDetail::staleEditIsRefusedAndStaysEditing()
{
    TKundenDetailFr *record = Record(20006);
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    // The change goes straight into the database file once editing has settled, so the record
    // still holds the old state when it saves. Made before the edit began, it might simply be
    // loaded and no conflict would arise.
    QVERIFY(ChangeFromOutside(
            fserver->DatabaseFile(),
            QStringLiteral("UPDATE suchkunden SET name = 'Anders' WHERE kundnr = 20006")));
    Type(record, "name", QStringLiteral("Meinname"));
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    QVERIFY2(fworld->Shown().endsWith(QStringLiteral("Der Kunde wurde inzwischen geändert.")),
             qPrintable(fworld->Shown()));
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    // The user's own text is kept, neither replaced by the other name nor reset, so nothing typed
    // is lost by the refusal.
    QCOMPARE(Text(record, "name"), QStringLiteral("Meinname"));
}

void tst_KundenDetail::cancelClosesNewAndReloadsEdited()
{
    TKundenDetailFr *record = Record(20007);
    const QString name = Text(record, "name");
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    Type(record, "name", QStringLiteral("Verworfen"));
    // Opening the record has already asked for Kundstamm. With the log cleared here, the single
    // call counted below is the reload caused by cancelling.
    fserver->ClearLog();
    record->btnCancel->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    QCOMPARE(fworld->Calls(QStringLiteral("Kundstamm")).size(), 1);
    QCOMPARE(Text(record, "name"), name);

    TKundenDetailFr *fresh = NewRecord();
    QCOMPARE(fworld->Current(), fresh);
    fresh->btnCancel->click();
    fworld->Release();
    // A new customer has nothing to go back to, so cancelling closes the record instead of
    // reloading it. Again the pointer is compared but not followed.
    QVERIFY(fworld->Current() != fresh);
}

void tst_KundenDetail::lateAnswerOfAnEarlierLoadIsDropped()
{
    // The delay applies to requests that match 20008, so the answer for 20009 arrives first and
    // the older one about a second and a half later. Accepted then, it would put the wrong
    // customer on the screen.
    fserver->AddFault(QJsonObject{{"method", "Kundstamm"}, {"match", "20008"}, {"delayMs", 1500}});
    // Record() is not used because it would wait for the first load, and the two loads have to
    // overlap.
    TKundenDetailFr *record = fworld->OpenRecord([](IKundenDetailScreen &r) { r.Init(20008, 0); });
    record->Init(20009, 0);
    QVERIFY(fworld->Idle());
    // Both requests did reach the server, so the older one was really answered and not just left
    // unsent.
    QCOMPARE(fworld->Calls(QStringLiteral("Kundstamm")).size(), 2);
    QCOMPARE(record->KundNr(), std::optional(20009));
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("kundnr")).AsInteger(), 20009);
    QCOMPARE(record->lblKundNr->text(), QStringLiteral("20009"));
}

void tst_KundenDetail::onlyADeliveredCustomerIsEditedOrAsked()
{
    // Sales-history rows carry customer numbers the customer master may not know (9 here).
    TKundenDetailFr *record = Record(9);
    QVERIFY(record->btnEdit->isHidden());
    // The button is hidden, yet the method can be called directly, as the sales editor does. It
    // therefore has to check for itself that a customer was delivered.
    record->btnEditClick();
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    record->SetActiveTab(tiDirektmarketing);
    QVERIFY(fworld->Idle());
    QVERIFY(fworld->Calls(QStringLiteral("DirektmarketingGet")).isEmpty());
    QCOMPARE(fworld->Shown(), QString());

    // Asked for editing right after Init, as the sales editor does: editing starts once the
    // customer is there, on the tab asked for; for a number without customer it never starts.
    record = fworld->OpenRecord([](IKundenDetailScreen &r) {
        r.Init(20003, tiDirektmarketing);
        // No answer can have arrived yet at this point, so the wish to edit has to be remembered
        // until the load ends.
        r.btnEditClick();
    });
    QVERIFY(fworld->Idle());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(record->ActiveTab(), int(tiDirektmarketing));
    record->btnCancel->click();
    QVERIFY(fworld->Idle());
    record = fworld->OpenRecord([](IKundenDetailScreen &r) {
        r.Init(9, 0);
        r.btnEditClick();
    });
    QVERIFY(fworld->Idle());
    // The remembered wish is dropped when the load brings no customer, so the record does not end
    // up editing empty data.
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);

    // While the next customer loads, the one still shown is not edited under its number.
    record = Record(20003);
    QVERIFY(!record->btnEdit->isHidden());
    // Slowing down 20004 opens a gap in which the record already has the new number but still
    // shows 20003. An edit started then would mix the data of one customer with the number of the
    // other.
    fserver->AddFault(QJsonObject{{"method", "Kundstamm"}, {"match", "20004"}, {"delayMs", 800}});
    record->Init(20004, 0);
    QVERIFY(record->btnEdit->isHidden());
    record->btnEditClick();
    // This is checked before waiting, while the load is still running; after Idle the same mode
    // check expects Editing.
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    QVERIFY(fworld->Idle());
    // The edit asked for meanwhile starts on the customer now shown.
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("kundnr")).AsInteger(), 20004);
    record->btnCancel->click();
    QVERIFY(fworld->Idle());
    QVERIFY(!record->btnEdit->isHidden());
}

void tst_KundenDetail::dialerIsAskedOnlyAfterYes()
{
    TKundenDetailFr *record = Record(20003);
    record->editors.value(QStringLiteral("telefon1"))->setText(QStringLiteral("+49 451 / 123"));
    // No dialer on this device: no question.
    record->PhoneTapped(QStringLiteral("telefon1"));
    QVERIFY(fworld->Shown().isEmpty());

    QStringList calls;
    // The dialer is set on a record that is already open, so its presence has to be looked up at
    // the tap and not when the record is created.
    TPhoneDialer::SetInstance(std::make_unique<RecordingDialer>(calls));
    // A real click on the field is used once, to show that it leads to the same question as
    // calling PhoneTapped.
    QTest::mouseClick(record->editors.value(QStringLiteral("telefon1")), Qt::LeftButton);
    QCOMPARE(fworld->Shown(), QStringLiteral("Wollen Sie den Kunden anrufen?"));
    QVERIFY(calls.isEmpty());
    fworld->Answer(false);
    QVERIFY(calls.isEmpty());
    record->PhoneTapped(QStringLiteral("telefon1"));
    fworld->Answer(true);
    // One entry, from the second question alone. Blanks and the slash are removed and the leading
    // plus stays: "+49 451 / 123" is dialled as "+49451123".
    QCOMPARE(calls, QStringList({"+49451123"}));
}

VELKORA_TEST_MAIN(tst_KundenDetail)
#include "tst_KundenDetail.moc"
