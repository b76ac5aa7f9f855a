// The customer record's advertising consent offscreen in the logged-in shell against the
// reference server: the rights of the channel lines, a stored dispatch that stays, the signature
// (skipped, captured outside editing), moved switches across tabs and Cancel, the doubtful
// e-mail confirmed once, the loyalty layout's upload, a new customer's consent, the server's
// refusal of a closed channel, and the declaration's file name.
#include "CustomersWorld.h"

#include "api/KundeMethodsDMClient.h"
#include "app/customers/KundDirektmarketingTab.h"
#include "gui/blocks/input/SignatureFr.h"
#include "shared/KundeDSShared.h"
#include "support/OutsideChange.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QtTest>

using TCurrentMode = TCRUDFr::TCurrentMode;
using namespace KundenDetailRules;
using TLine = TKundDirektmarketingTab::TLine;

namespace {

// Reads one logged call argument, which arrives as a string of JSON. The fields may sit under a
// "fields" key or directly in the object, and both shapes give the same result here. Text that is
// no JSON object gives an empty object, in which each lookup reads as false, 0 or an empty string,
// so a check for such a value also passes when the key is absent.
QJsonObject LoggedFields(const QJsonValue &logged)
{
    const QJsonObject o = QJsonDocument::fromJson(logged.toString().toUtf8()).object();
    return o.contains(QStringLiteral("fields")) ? o[QStringLiteral("fields")].toObject() : o;
}

} // namespace

// One server lives for the whole run while the shell is built anew for each test, so what a test
// writes to the database outlives its shell. Tests that change options or settings for the whole
// store therefore set them back at their end, and several tests use customer numbers of their own.
// QtTest runs the slots in the order of their declaration.
class tst_KundenDirektmarketing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init()
    {
        fworld = std::make_unique<CustomersWorld>(*fserver);
        // Cleared only after the shell is built, so requests made while building it don't enter
        // the call counts, which the tests compare as absolute numbers.
        fserver->ClearLog();
    }
    // The old shell has to go here: the assignment in init() builds the new one before it releases
    // the old, so without this reset two shells would exist side by side.
    void cleanup() { fworld.reset(); }

    void linesOpenOnlyForTheValueOne();
    void storedDispatchStaysAndNothingIsSent();
    void skippedSignatureLetsTheSaveGoOn();
    void signatureCapturedOutsideEditingIsSentOnce();
    void movedSwitchesSurviveTabsAndCancelDropsThem();
    void doubtfulEmailConfirmedOnceSaves();
    void loyaltyUploadAllowsEveryChannelAndResendsAWaitingNewsletter();
    void newCustomersConsentWaitsForTheCustomer();
    void serverRefusesAClosedChannel();
    void declarationLandsUnderItsBaseName();
    void invalidBirthdayIsNamed();

private:
    // Opens the customer's record on the given tab and returns it once the shell is idle, so a
    // test can read loaded values straight away.
    TKundenDetailFr *Record(int kundnr, int tab = tiDirektmarketing)
    {
        TKundenDetailFr *record = fworld->OpenRecord(
                [kundnr, tab](IKundenDetailScreen &r) { r.Init(kundnr, tab); });
        // QVERIFY contains a plain return, which doesn't compile in a function that returns a
        // pointer; the void lambda takes it. A failure marks the test as failed but leaves only
        // the lambda, so the record is still returned.
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return record;
    }
    static TKundDirektmarketingTab *Tab(TKundenDetailFr *record) { return record->consentTab; }
    // setText() does not emit editingFinished, so the signal is raised by hand to run what
    // normally follows when the user leaves the field.
    static void Type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        edit->editingFinished();
    }
    // Writes to the server's database file directly, past client and server, so no call for it
    // appears in the log. The result must be checked, or a failed statement would go unnoticed.
    bool Outside(const QString &sql) { return ChangeFromOutside(fserver->DatabaseFile(), sql); }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_KundenDirektmarketing::linesOpenOnlyForTheValueOne()
{
    // 82-89 are 1 but fax (0); SMS becomes 2, and the answer for storage fails.
    QVERIFY(Outside(QStringLiteral("UPDATE globale_optionen SET wert = 2 WHERE key = 86")));
    TKundDirektmarketingTab *tab = Tab(Record(20003));
    // The false entries at 2 and 4 fit options 84 and 86 counted from 82. Option 86 holds 2 at
    // this point, so a line opens for exactly 1 and not for just any value other than 0.
    const bool expected[] = {true, true, false, true, false, true, true, true};
    for (int line = 0; line < TKundDirektmarketingTab::kLineCount; ++line)
        QVERIFY2(tab->lines[line]->isEnabled() == expected[line],
                 qPrintable(QString::number(line)));
    // Set back because the later tests run on the same database and move the SMS switch.
    QVERIFY(Outside(QStringLiteral("UPDATE globale_optionen SET wert = 1 WHERE key = 86")));

    // Only the request matching "/88" fails; the other options are still answered. The record is
    // opened again afterwards, so that its questions meet the fault.
    fserver->AddFault(
            {{"method", "GlobalOptionsEinstellungen"}, {"match", "/88"}, {"status", 500}});
    tab = Tab(Record(20003));
    fworld->Release();
    // An option that could not be read counts as closed, the same as one that is not 1.
    QVERIFY(!tab->lines[TLine::lnSpeichern]->isEnabled());
    // The failed request may have raised a message; it is confirmed so that no dialog is left open
    // when the test ends.
    if (fworld->Dialog()->isVisible())
        fworld->Dialog()->btnConfirm->click();
    fworld->Release();
}

void tst_KundenDirektmarketing::storedDispatchStaysAndNothingIsSent()
{
    TKundenDetailFr *record = Record(20003);
    TKundDirektmarketingTab *tab = Tab(record);
    QVERIFY(tab->Loaded());
    QCOMPARE(tab->cbRechnungsversand->currentIndex(), 2);
    QCOMPARE(record->GetRechnungsversand(), 2);
    fworld->GrabBoth(QStringLiteral("kunde-direktmarketing"));
    // Leaving the tab and coming back before editing shows that neither the tab change nor the
    // start of editing makes the stored dispatch count as a change.
    record->SetActiveTab(tiMain);
    record->SetActiveTab(tiDirektmarketing);
    QVERIFY(fworld->Idle());
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    QVERIFY(tab->Direktmarketing_SameData());
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    // The record is still on top, so no signature was asked for. The customer's own data is saved
    // once, while the unchanged consent causes no request at all.
    QCOMPARE(fworld->Current(), record);
    QCOMPARE(fworld->Calls(QStringLiteral("KundeEditierenDS")).size(), 1);
    QCOMPARE(fworld->Calls(QStringLiteral("DirektmarketingSet")).size(), 0);
    QCOMPARE(record->GetRechnungsversand(), 2);
}

void tst_KundenDirektmarketing::skippedSignatureLetsTheSaveGoOn()
{
    TKundenDetailFr *record = Record(20003);
    TKundDirektmarketingTab *tab = Tab(record);
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    QVERIFY(tab->switches[TLine::lnTelefon]->isEnabled());
    // The switch has to start off, otherwise setting it would change nothing and no signature
    // would be asked for.
    QVERIFY(!tab->switches[TLine::lnTelefon]->isChecked());
    tab->switches[TLine::lnTelefon]->setChecked(true);
    record->btnApply->click();
    fworld->Release();
    auto *pad = qobject_cast<TSignatureFr *>(fworld->Current());
    QVERIFY(pad);
    // The pad comes before the first request: with it open, not even the customer's data has been
    // sent. The save resumes only when the pad closes.
    QCOMPARE(fworld->Calls(QStringLiteral("KundeEditierenDS")).size(), 0);
    // Closing the pad skips the signature but does not cancel the save; both requests follow, one
    // each.
    pad->CloseWithoutSaving();
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("KundeEditierenDS")).size(), 1);
    const QList<QJsonArray> sets = fworld->Calls(QStringLiteral("DirektmarketingSet"));
    QCOMPARE(sets.size(), 1);
    // The third argument carries the consent fields. The dispatch goes along with its stored value
    // 2 although only the telephone switch was moved, so a save does not reset it.
    const QJsonObject sent = LoggedFields(sets[0].at(2));
    QVERIFY(sent[QStringLiteral("Telefon")].toBool());
    QCOMPARE(sent[QStringLiteral("Rechnungsversand")].toInt(), 2);
    QCOMPARE(sent[QStringLiteral("Signature")].toString(), QString());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    // Loaded again: the stored switch shows, and nothing counts as changed.
    QVERIFY(tab->switches[TLine::lnTelefon]->isChecked());
    QVERIFY(tab->Direktmarketing_SameData());
}

void tst_KundenDirektmarketing::signatureCapturedOutsideEditingIsSentOnce()
{
    TKundenDetailFr *record = Record(20008);
    TKundDirektmarketingTab *tab = Tab(record);
    tab->btnSignature->click();
    fworld->Release();
    auto *pad = qobject_cast<TSignatureFr *>(fworld->Current());
    QVERIFY(pad);
    // No signature is held yet, so the pad opens without a picture. The second click below finds
    // the picture shown.
    QVERIFY(pad->ImageSig()->isHidden());
    // The record is not in edit mode, so applying the pad has to send the consent by itself; no
    // save button is involved.
    pad->Apply();
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("DirektmarketingSet")).size(), 1);
    // Fetched anew through the client, so this proves what the server stored and not merely what
    // the tab holds.
    QVERIFY(!ClientModule2->GetKundeMethodsDMClient()
                     ->DirektmarketingGet(20008, 1)
                     ->Signature.isEmpty());
    // Now one is held: the button shows it and sends nothing.
    QCOMPARE(fworld->Current(), record);
    tab->btnSignature->click();
    fworld->Release();
    pad = qobject_cast<TSignatureFr *>(fworld->Current());
    QVERIFY(pad);
    QVERIFY(!pad->ImageSig()->isHidden());
    pad->CloseWithoutSaving();
    fworld->Release();
    QVERIFY(fworld->Idle());
    // Still the one request from the first click: looking at the held signature and closing the
    // pad adds none.
    QCOMPARE(fworld->Calls(QStringLiteral("DirektmarketingSet")).size(), 1);
}

void tst_KundenDirektmarketing::movedSwitchesSurviveTabsAndCancelDropsThem()
{
    TKundenDetailFr *record = Record(20003);
    TKundDirektmarketingTab *tab = Tab(record);
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    tab->switches[TLine::lnSMS]->setChecked(true);
    // Counted after the switch was moved, so the comparison below covers just the tab change. A
    // load on return would replace the unsaved switch with the stored value.
    const qsizetype loads = fworld->Calls(QStringLiteral("DirektmarketingGet")).size();
    record->SetActiveTab(tiMain);
    record->SetActiveTab(tiDirektmarketing);
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("DirektmarketingGet")).size(), loads);
    QVERIFY(tab->switches[TLine::lnSMS]->isChecked());
    record->btnCancel->click();
    QVERIFY(fworld->Idle());
    // Cancel brings back the stored answer, and the tab then counts as unchanged, so a later save
    // would not take the dropped switch for a change.
    QVERIFY(!tab->switches[TLine::lnSMS]->isChecked());
    QVERIFY(tab->Direktmarketing_SameData());
    QCOMPARE(fworld->Calls(QStringLiteral("DirektmarketingSet")).size(), 0);
}

void tst_KundenDirektmarketing::doubtfulEmailConfirmedOnceSaves()
{
    TKundenDetailFr *record = Record(20003);
    TKundDirektmarketingTab *tab = Tab(record);
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    QVERIFY(tab->switches[TLine::lnEmail]->isChecked());
    // The address ends at the "@" with no domain, which is doubtful but not forbidden: the user is
    // asked and may save it anyway.
    Type(tab->edtEmail, QStringLiteral("david.fischer3@"));
    record->btnApply->click();
    fworld->Release();
    QCOMPARE(fworld->Shown(), QStringLiteral("Angegebene E-Mailadresse könnte fehlerhaft sein. "
                                             "Wirklich speichern?"));
    // The question comes before any request, so declining it could still leave the stored customer
    // untouched.
    QCOMPARE(fworld->Calls(QStringLiteral("KundeEditierenDS")).size(), 0);
    fworld->Answer(true);
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("KundeEditierenDS")).size(), 1);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    // Later saves of this record pass the consent check at once.
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    // The address is as doubtful as before, yet no question appears: one confirmation holds for
    // this open record. The count of 2 covers both saves.
    QVERIFY(!fworld->Dialog()->isVisible());
    QCOMPARE(fworld->Calls(QStringLiteral("KundeEditierenDS")).size(), 2);
}

void tst_KundenDirektmarketing::loyaltyUploadAllowsEveryChannelAndResendsAWaitingNewsletter()
{
    // Without a WHERE clause this switches every customer's settings to the loyalty programme. The
    // last line of the test undoes it, since the tests after it expect the layout with the channel
    // lines.
    QVERIFY(Outside(QStringLiteral("UPDATE kunde_einstellungen SET kundenprogramm = 1")));
    TKundenDetailFr *record = Record(20004);
    TKundDirektmarketingTab *tab = Tab(record);
    QVERIFY(tab->Loyalty());
    // The loyalty panel takes the place of the channel lines; the hidden post line stands for
    // them.
    QVERIFY(!tab->LBI_Gorvadine->isHidden());
    QVERIFY(tab->lines[TLine::lnPost]->isHidden());
    QCOMPARE(tab->lblGorvadineCaption->text(),
             QStringLiteral("Herzlichen Glückwunsch! Sie sind GORVADINE!"));
    QVERIFY(tab->LDrvKundProgStateDatum->text().startsWith(
            QStringLiteral("Gorvadinekunde seit: ")));
    QVERIFY(tab->LDrvCampaignPlusStateDatum->text().startsWith(
            QStringLiteral("Newsletterabo eingewilligt am: ")));
    QCOMPARE(record->GetRechnungsversand(), 1);
    fworld->GrabBoth(QStringLiteral("kunde-direktmarketing-gorvadine"));

    // Unlike the customer before, this one has a newsletter subscription still waiting for
    // consent, so the caption offers to send the registration again.
    record = Record(20006);
    tab = Tab(record);
    QVERIFY(tab->LDrvCampaignPlusStateDatum->text().startsWith(
            QStringLiteral("Newsletterabo wartet auf Einwilligung seit ")));
    QCOMPARE(tab->LGorvadineNewsletter->text(),
             QStringLiteral("Newsletter Anmeldung erneut senden"));
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    QVERIFY(tab->swNewsletter->isEnabled());
    tab->swNewsletter->setChecked(true);
    // The same request is made twice. After the first save the reloaded switch is off again, so
    // the second round must set it anew, and the log grows from one consent request to two.
    for (int save = 1; save <= 2; ++save) {
        if (save == 2) {
            // Still waiting: the switch shows no confirmed subscription, the user asks again.
            QVERIFY(tab->LDrvCampaignPlusStateDatum->text().startsWith(
                    QStringLiteral("Newsletterabo wartet auf Einwilligung seit ")));
            QVERIFY(!tab->swNewsletter->isChecked());
            record->btnEditClick();
            QVERIFY(fworld->Idle());
            tab->swNewsletter->setChecked(true);
        }
        record->btnApply->click();
        QVERIFY(fworld->Idle());
        fworld->Release();
        // No signature in the loyalty layout; the subscription waits, so it goes out again.
        QCOMPARE(fworld->Current(), record);
        const QList<QJsonArray> sets = fworld->Calls(QStringLiteral("DirektmarketingSet"));
        QCOMPARE(sets.size(), save);
        const QJsonObject sent = LoggedFields(sets.last().at(2));
        // No channel was touched, and the layout shows no lines for them, yet the upload allows
        // all eight. The newsletter goes out as the number 2 and not as a plain yes.
        for (const char *channel :
             {"Post", "Telefon", "Fax", "SMS", "Speichern", "Geburtstag", "Kooperation", "Email"})
            QVERIFY2(sent[QLatin1String(channel)].toBool(), channel);
        QCOMPARE(sent[QStringLiteral("Newsletter")].toInt(), 2);
        QVERIFY(sent[QStringLiteral("KundenProgramActive")].toBool());
    }
    QVERIFY(Outside(QStringLiteral("UPDATE kunde_einstellungen SET kundenprogramm = 0")));
}

void tst_KundenDirektmarketing::newCustomersConsentWaitsForTheCustomer()
{
    // This record opens with address data instead of a customer number, which puts it in insert
    // mode.
    TKundenDetailFr *record = fworld->OpenRecord([](IKundenDetailScreen &r) {
        r.Init(QString(), QStringLiteral("Neu"), QString(), QStringLiteral("Kiel"),
               QStringLiteral("24103"));
    });
    QVERIFY(fworld->Idle());
    record->SetActiveTab(tiDirektmarketing);
    TKundDirektmarketingTab *tab = Tab(record);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
    // Without a customer number there is no consent to load, so the switches stay locked and the
    // first save sends none.
    QVERIFY(!tab->Loaded());
    QVERIFY(!tab->switches[TLine::lnPost]->isEnabled());
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("KundeAnlagenDS")).size(), 1);
    QCOMPARE(fworld->Calls(QStringLiteral("DirektmarketingSet")).size(), 0);
    // The customer exists: its consent is loaded and can be given by editing.
    QVERIFY(record->KundNr().has_value());
    QVERIFY(tab->Loaded());
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    QVERIFY(tab->switches[TLine::lnPost]->isEnabled());
}

void tst_KundenDirektmarketing::serverRefusesAClosedChannel()
{
    // Fax is closed (option 84 is 0): its line is locked, and a changed fax answer that reaches
    // the server all the same is refused there.
    TKundenDetailFr *record = Record(20009);
    TKundDirektmarketingTab *tab = Tab(record);
    QVERIFY(!tab->lines[TLine::lnFax]->isEnabled());
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    Type(tab->edtFax, QStringLiteral("040 123"));
    // setChecked() also works from code while the locked line takes no clicks. That is how the
    // test gets a changed fax answer past the tab and on to the server.
    tab->switches[TLine::lnFax]->setChecked(true);
    record->btnApply->click();
    fworld->Release();
    auto *pad = qobject_cast<TSignatureFr *>(fworld->Current());
    QVERIFY(pad);
    pad->CloseWithoutSaving();
    fworld->Release();
    QVERIFY(fworld->Idle());
    fworld->Release();
    // The request did go out once, so the message checked next is the server's refusal and not a
    // check within the tab.
    QCOMPARE(fworld->Calls(QStringLiteral("DirektmarketingSet")).size(), 1);
    QVERIFY2(fworld->Shown().contains(QStringLiteral("Der Kanal \"Fax\" ist nicht freigegeben.")),
             qPrintable(fworld->Shown()));
    fworld->Dialog()->btnConfirm->click();
    fworld->Release();
    // The switch keeps what the user chose; nothing was stored.
    QVERIFY(tab->switches[TLine::lnFax]->isChecked());
    // Asked directly of the server, so the result does not depend on what the tab still shows.
    QVERIFY(ClientModule2->GetKundeMethodsDMClient()->AskDirektmarketing(20009, 1));
}

void tst_KundenDirektmarketing::declarationLandsUnderItsBaseName()
{
    TKundDirektmarketingTab *tab = Tab(Record(20003));
    const QByteArray pdf = "%PDF-1.4\n%%EOF\n";
    // Prints once with a prepared answer: a fault with status 200 stands in for the server's reply
    // and carries a file name and the content as Base64. The callback writes to a local variable,
    // so the lambda waits for the shell to be idle before it returns the path.
    const auto print = [&](const QString &serverName) {
        fserver->AddFault(
                {{"method", "GetDirektmarketingPDFBase64"},
                 {"status", 200},
                 {"body", QStringLiteral("{\"result\":[\"%1\",\"%2\"]}")
                                  .arg(serverName, QString::fromLatin1(pdf.toBase64()))}});
        QString path;
        tab->PrintDirektMarketing([&path](const QString &p) { path = p; });
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return path;
    };
    const QString shared = TVelkoraFr::GetSharedFolderPath();
    const QString climbed = print(QStringLiteral("../../x.pdf"));
    // Only the last part of the name counts: "../../x.pdf" becomes "x.pdf" inside the shared
    // folder, so the name cannot lead out of it.
    QCOMPARE(climbed, QDir(shared).filePath(QStringLiteral("x.pdf")));
    QFile file(climbed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), pdf);
    file.close();
    // The shared folder is not a temporary one of this test, so each file is removed after its
    // check.
    QFile::remove(climbed);
    const QString unnamed = print(QString());
    // With no name from the server the file is named after the customer, here 20003.
    QCOMPARE(unnamed, QDir(shared).filePath(QStringLiteral("Direktmarketing_20003.pdf")));
    QVERIFY(QFile::exists(unnamed));
    QFile::remove(unnamed);
}

void tst_KundenDirektmarketing::invalidBirthdayIsNamed()
{
    TKundenDetailFr *record = Record(20003);
    TKundDirektmarketingTab *tab = Tab(record);
    QCOMPARE(tab->edtGeburtstag->text(), QStringLiteral("14.03.1975"));
    record->btnEditClick();
    QVERIFY(fworld->Idle());
    // An emptied birthday is treated as invalid, and the message comes on leaving the field,
    // before any save is tried.
    Type(tab->edtGeburtstag, QString());
    fworld->Release();
    QCOMPARE(fworld->Shown(), QStringLiteral("Geburtstag ist nicht gültig!"));
    // The text stays as typed.
    QVERIFY(tab->edtGeburtstag->text().isEmpty());
}

VELKORA_TEST_MAIN(tst_KundenDirektmarketing)
#include "tst_KundenDirektmarketing.moc"
