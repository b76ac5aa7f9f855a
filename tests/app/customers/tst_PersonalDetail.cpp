// The staff record, its card indexes and the staff search around it, offscreen in the
// logged-in shell against the reference server: what is shown and hidden, what is sent, and
// that creating and saving follow the editing permission.

#include "ShellWorld.h"

#include "api/ClientModule2.h"
#include "api/PersonalMethodsDMClient.h"
#include "app/customers/CustomersRegistration.h"
#include "app/customers/PersonalDetailFr.h"
#include "app/customers/PersonalKarteiFr.h"
#include "app/customers/PersonalSucheFr.h"
#include "framework/Exception.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenHost.h"
#include "platform/PhoneDialer.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using TCurrentMode = TCRUDFr::TCurrentMode;

namespace {

// A dialer that keeps the numbers it was asked to call.
class RecordingPersonDialer : public TPhoneDialer
{
public:
    // Keeps a reference to the caller's list, which therefore has to exist for as long as numbers
    // may be called.
    explicit RecordingPersonDialer(QStringList &calls)
        : fcalls(calls)
    {}
    void Call(const QString &number) override { fcalls.append(number); }

private:
    QStringList &fcalls;
};

// The shell logged in as one user, with the staff screens registered and granted.
class StaffWorld
{
public:
    // Registers the screens, logs in and opens the main frame, in that order, and returns when the
    // resulting work is done. A test can open its record straight afterwards.
    StaffWorld(TRefServer &server, const QString &user, const QString &password)
        : fserver(server)
    {
        // The registry lives as long as the program while a world is built for each test, so
        // registering is done only when the screens are not there yet.
        if (!TScreenRegistry::Instance().IsRegistered(kPersonalDetailScreen.ClassName()))
            RegisterCustomersScreens();
        if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TMainFrameFr")))
            RegisterShellScreens();
        shell = std::make_unique<ShellWorld>(server, user, password);
        shell->Grant({QStringLiteral("TPersonalDetailFr")});
        shell->form->resize(1024, 768);
        shell->OpenMainFrame();
        Idle();
    }
    ~StaffWorld()
    {
        // Faults are kept by the server, which serves the following tests as well. One left over
        // would make the next test fail.
        fserver.ClearFaults();
        // Lets the releaser run while the shell still exists; the shell member is destroyed after
        // this body.
        shell->Release();
    }

    // Runs the works and the releaser until nothing is left.
    bool Idle()
    {
        // The answer is taken before the releaser runs, which happens whether or not the works
        // came to an end.
        const bool idle = shell->Idle();
        shell->Release();
        return idle;
    }
    TServicesFr *Current() { return shell->form->CurrentFrame(); }
    QString Shown()
    {
        TDialogF *d = shell->form->GetDialog();
        // The dialog object is there even when nothing is being asked, so its visibility decides.
        // An empty string thus means that no question or message is open.
        return d->isVisible() ? d->Text() : QString();
    }
    // Clicks the dialog's own button, so the code waiting for the answer runs as it would for a
    // user. Tests check Shown() first to know which question they answer.
    void Answer(bool yes)
    {
        TDialogF *d = shell->form->GetDialog();
        (yes ? d->btnConfirm : d->btnNoConfirm)->click();
        shell->Release();
    }
    // The parameters of each logged call to the method, in the order of the log; the size of the
    // list tells how often it was called.
    QList<QJsonArray> Calls(const QString &method) const
    {
        QList<QJsonArray> calls;
        for (const QJsonValue &entry : fserver.LogOf(method))
            calls.append(TRefServer::Params(entry));
        return calls;
    }
    // Number 0 opens the record for a new staff member. The result is nullptr if the frame opened
    // is of another class.
    TPersonalDetailFr *Record(int vnr)
    {
        auto *record
                = qobject_cast<TPersonalDetailFr *>(TServicesFr::Host().Open<IPersonalDetailScreen>(
                        kPersonalDetailScreen, [vnr](IPersonalDetailScreen &r) { r.Init(vnr); }));
        Idle();
        return record;
    }
    // Opens the search as a root screen without a search text; a test that needs rows clicks the
    // search button itself.
    TPersonalSucheFr *Search()
    {
        auto *search = qobject_cast<TPersonalSucheFr *>(TServicesFr::Host().OpenRoot<ISearchScreen>(
                kPersonalSucheScreen, [](ISearchScreen &s) { s.InitSearch(QString(), false); }));
        Idle();
        return search;
    }
    void GrabBoth(const QString &name)
    {
        // Pictures are wanted only when a folder is named in the environment. In a normal run the
        // window is not even resized.
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            return;
        for (const auto &[size, suffix] :
             {std::pair{QSize(1024, 768), "-tablet"}, std::pair{QSize(400, 720), "-phone"}}) {
            shell->form->resize(size);
            // The layout follows the new size through events, so these have to be handled before
            // the picture is taken.
            QApplication::processEvents();
            shell->Grab(name + QLatin1String(suffix));
        }
        // Back to the size the world began with, so the steps after a picture run in the same
        // layout as without one.
        shell->form->resize(1024, 768);
        QApplication::processEvents();
    }

    TRefServer &fserver;
    std::unique_ptr<ShellWorld> shell;
};

// A logged parameter: POST parameters are logged as their JSON text.
QJsonValue Json(const QJsonValue &logged)
{
    // Parameters that were not logged as text are already values.
    if (!logged.isString())
        return logged;
    // The brackets turn a bare value into a document that QJsonDocument accepts: the text 17
    // becomes [17], and its first element is the number 17.
    const QJsonArray parsed
            = QJsonDocument::fromJson("[" + logged.toString().toUtf8() + "]").array();
    // Text that is no JSON leaves the array empty and is returned unchanged.
    return parsed.isEmpty() ? logged : parsed.at(0);
}

// A nullable integer as sent: null, or its value.
QVariant Nullable(const QJsonValue &logged)
{
    const QJsonValue v = Json(logged);
    // A nullable integer travels as an object whose "fields" hold a null flag and the value. For a
    // plain null, toObject() gives an empty object, so the lookups do no harm.
    const QJsonObject fields = v.toObject()[QStringLiteral("fields")].toObject();
    // Both ways of writing null end in an invalid QVariant, which differs from QVariant(0).
    if (v.isNull() || fields[QStringLiteral("fisnull")].toBool())
        return QVariant();
    return fields[QStringLiteral("fvalue")].toInt();
}

} // namespace

// Each test logs in through World(), mostly as anna, who may edit staff. The server and its data
// stay the same for all the tests, so a saved change is still there for the next one.
class tst_PersonalDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fserver->ClearLog(); }
    // The dialer and the URL opener are set for the whole program, and the ones used here write
    // into lists local to a test. They are taken out after each test, a failed one included.
    void cleanup()
    {
        TPhoneDialer::SetInstance(nullptr);
        DeviceLinks::SetUrlOpener({});
        fworld.reset();
    }

    void emptyItemsStayHiddenAfterEdit();
    void newStaffMemberSavedOnceWithTheDefaultSalutation();
    void userWithoutEditingRightOnlyLooks();
    void selectorsOnlyWhileEditingWithTheCurrentEntry();
    void failedSaveKeepsTheInputInEditing();
    void contactsAskFirstAndFaxesDoNothing();
    void searchRowOpensTheRecordAndBackSteps();
    void positionsCardAsksOnlyForThatStaffMember();
    void sumsCaptionOrdersTheRowsShown();

private:
    // Replaces the world of the test; the reference returned is valid until cleanup() or the next
    // call.
    StaffWorld &World(const QString &user = QStringLiteral("anna"),
                      const QString &password = QStringLiteral("anna123"))
    {
        fworld = std::make_unique<StaffWorld>(*fserver, user, password);
        return *fworld;
    }

    // Declared before the world because StaffWorld's destructor still calls the server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<StaffWorld> fworld;
};

void tst_PersonalDetail::emptyItemsStayHiddenAfterEdit()
{
    // Staff 451 has neither a private fax nor a business e-mail address.
    TPersonalDetailFr *record = World().Record(451);
    QVERIFY(record);
    QCOMPARE(record->lblVnr->text(), QStringLiteral("451"));
    // QVERIFY2 prints the field name, without which a failure inside the loop would not tell which
    // field it was.
    for (const char *field : {"fax", "email_firma", "telefon1", "titel"})
        QVERIFY2(record->ItemHidden(QLatin1String(field)), field);
    for (const char *field : {"name", "ort", "funktion"})
        QVERIFY2(!record->ItemHidden(QLatin1String(field)), field);
    QVERIFY(record->btnEdit->isVisible());
    record->btnEdit->click();
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    // Editing alone does not bring out the empty fields; they stay hidden now and after
    // cancelling.
    QVERIFY(record->ItemHidden(QStringLiteral("fax")));
    QVERIFY(record->ItemHidden(QStringLiteral("email_firma")));
    record->btnCancel->click();
    fworld->Idle();
    QVERIFY(record->ItemHidden(QStringLiteral("fax")));
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    fworld->GrabBoth(QStringLiteral("personalstamm"));
}

void tst_PersonalDetail::newStaffMemberSavedOnceWithTheDefaultSalutation()
{
    TPersonalSucheFr *search = World().Search();
    QVERIFY(search && search->MayEdit());
    // With the right to edit, the plus opens an empty record in insert mode in place of the
    // search.
    search->PlusClicked();
    fworld->Idle();
    auto *record = qobject_cast<TPersonalDetailFr *>(fworld->Current());
    QVERIFY(record);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
    // A new record shows its empty fields, unlike an existing one, as they could not be filled in
    // otherwise. The picture is the exception.
    QVERIFY(record->ItemHidden(QStringLiteral("bild")));
    QVERIFY(!record->ItemHidden(QStringLiteral("fax")));
    record->editors.value(QStringLiteral("name"))->setText(QStringLiteral("Neumann"));
    record->editors.value(QStringLiteral("vorname"))->setText(QStringLiteral("Nele"));
    // Every other field stays untouched: the server takes it as empty.
    // Two taps while the first save runs create one staff member.
    record->btnApply->click();
    // What goes out (the log shortens a whole record): the letter salutation filled in.
    QCOMPARE(record->vtData.FieldByName(QStringLiteral("branrede")).AsString(),
             QStringLiteral("Sehr geehrte Damen und Herren"));
    // Works have not been run since the first tap, so the first save is still open when this one
    // arrives, and the count below must stay at 1.
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("PersonalAnlagenDS")).size(), 1);
    QCOMPARE(fworld->Shown(), QString());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    // The number comes from the server and has to lie above 451, a number already in use.
    QVERIFY(record->Vnr() > 451);
    QCOMPARE(record->lblVnr->text(), QString::number(record->Vnr()));
    QCOMPARE(record->editors.value(QStringLiteral("vorname"))->text(), QStringLiteral("Nele"));
}

void tst_PersonalDetail::userWithoutEditingRightOnlyLooks()
{
    // Jürgen may open the staff record but not create or change staff.
    StaffWorld &world = World(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    TPersonalSucheFr *search = world.Search();
    QVERIFY(search);
    QVERIFY(!search->MayEdit());
    // Called directly, so the refusal has to come from the handler itself and not merely from a
    // hidden button.
    search->PlusClicked();
    world.Idle();
    QCOMPARE(world.Current(), search);

    // Looking is allowed: the record opens with its data, just without the buttons for changing
    // and creating.
    TPersonalDetailFr *record = world.Record(17);
    QVERIFY(record);
    QCOMPARE(record->editors.value(QStringLiteral("name"))->text(), QStringLiteral("Berger"));
    QVERIFY(!record->btnEdit->isVisible());
    QVERIFY(!record->btnNew->isVisible());

    // Even opened for a new staff member, Apply sends nothing.
    TPersonalDetailFr *fresh = world.Record(0);
    // Insert mode is reached even without the right, so it is left to Apply to hold the input
    // back.
    QCOMPARE(fresh->GetCurrentMode(), TCurrentMode::Insert);
    QVERIFY(!fresh->btnEdit->isVisible());
    fresh->editors.value(QStringLiteral("name"))->setText(QStringLiteral("Heimlich"));
    fresh->btnApply->click();
    world.Idle();
    QVERIFY(world.Calls(QStringLiteral("PersonalAnlagenDS")).isEmpty());

    // The server refuses the change asked for directly.
    MemTable row(QStringLiteral("vtData"));
    // One field is enough, as the call is to be refused for the missing right. The table has to be
    // open before a row is added, and Post() completes the row before it is sent.
    row.AddField(QStringLiteral("name"), FieldType::String, 50);
    row.Open();
    row.Append();
    row.FieldByName(QStringLiteral("name")).SetAsString(QStringLiteral("Umbenannt"));
    row.Post();
    // Goes past the screen and its checks straight to the server methods; the server's refusal
    // arrives as an Exception.
    QVERIFY_THROWS_EXCEPTION(
            Exception, ClientModule2->GetPersonalMethodsDMClient()->PersonalEditierenDS(17, &row));
    QVERIFY_THROWS_EXCEPTION(Exception,
                             ClientModule2->GetPersonalMethodsDMClient()->PersonalAnlagenDS(&row));
}

void tst_PersonalDetail::selectorsOnlyWhileEditingWithTheCurrentEntry()
{
    // Staff 17 is "Frau" in "Verkauf".
    TPersonalDetailFr *record = World().Record(17);
    // Outside editing the tap neither changes the page nor asks the server for the list of
    // salutations.
    record->AnredeClick();
    fworld->Idle();
    QCOMPARE(record->tcPersonalstamm->currentWidget(), record->tiMain);
    QVERIFY(fworld->Calls(QStringLiteral("Anreden")).isEmpty());

    record->btnEdit->click();
    record->AnredeClick();
    QCOMPARE(record->tcPersonalstamm->currentWidget(), record->tcAnrede);
    // The page changes at once, but the entries come from the server. The marked one can be read
    // only after waiting.
    fworld->Idle();
    QCOMPARE(record->csAnrede->SelectedNames(), QStringList{QStringLiteral("Frau")});
    fworld->GrabBoth(QStringLiteral("personalstamm-anrede"));
    // Back goes to the main page and stays on the record.
    bool handled = false, closeMe = false;
    record->BackButtonClicked(handled, closeMe);
    // A handled step back was used up by closing the selector, so the record itself stays open.
    QVERIFY(handled);
    QCOMPARE(record->tcPersonalstamm->currentWidget(), record->tiMain);

    record->AbteilungClick();
    fworld->Idle();
    QCOMPARE(record->csAbteilung->SelectedNames(), QStringList{QStringLiteral("Verkauf")});
    fworld->GrabBoth(QStringLiteral("personalstamm-abteilung"));
    // The entry is searched by its text, so the order of the departments does not matter; -1 means
    // that it was not among them.
    int lager = -1;
    for (int i = 0; i < record->csAbteilung->ItemsCount(); ++i)
        if (record->csAbteilung->TextByVal(record->csAbteilung->GetAllIntValues().value(i))
            == QStringLiteral("Lager"))
            lager = i;
    QVERIFY(lager >= 0);
    // Acts as the tap on the entry: it takes the department over into the record and returns to
    // the main page.
    record->SelectorPicked(record->csAbteilung, lager);
    QCOMPARE(record->tcPersonalstamm->currentWidget(), record->tiMain);
    QVERIFY(record->itemAbteilung->text().startsWith(QStringLiteral("Lager")));
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> sent = fworld->Calls(QStringLiteral("PersonalEditierenDS"));
    QCOMPARE(sent.size(), 1);
    // The first parameter is the staff number. POST parameters are logged as JSON text, so it goes
    // through Json() first.
    QCOMPARE(Json(sent.at(0).at(0)).toInt(), 17);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    // After saving, the stored original carries the new value as well, so it matches what the
    // server now has.
    QCOMPARE(record->vtOriginalData.FieldByName(QStringLiteral("abteilung")).AsString(),
             QStringLiteral("Lager"));
    // The server took the department: the record opened anew shows it.
    TPersonalDetailFr *again = fworld->Record(17);
    QCOMPARE(again->vtData.FieldByName(QStringLiteral("abteilungnr")).AsInteger(), 3);
    QVERIFY(again->itemAbteilung->text().startsWith(QStringLiteral("Lager")));
}

void tst_PersonalDetail::failedSaveKeepsTheInputInEditing()
{
    TPersonalDetailFr *record = World().Record(17);
    record->btnEdit->click();
    record->editors.value(QStringLiteral("funktion"))->setText(QStringLiteral("Filialleiterin"));
    // The fault answers the first save with status 500 and is then used up: the second Apply below
    // goes through without it being cleared.
    fserver->AddFault({{"method", "PersonalEditierenDS"}, {"status", 500}, {"body", "kaputt"}});
    record->btnApply->click();
    fworld->Idle();
    QVERIFY(!fworld->Shown().isEmpty());
    fworld->Answer(true);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(record->editors.value(QStringLiteral("funktion"))->text(),
             QStringLiteral("Filialleiterin"));
    // Nothing is typed again. The input kept after the failure is what the second save sends.
    record->btnApply->click();
    QVERIFY(fworld->Idle());
    // The log counts the failed call too, hence two.
    QCOMPARE(fworld->Calls(QStringLiteral("PersonalEditierenDS")).size(), 2);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
}

void tst_PersonalDetail::contactsAskFirstAndFaxesDoNothing()
{
    TPersonalDetailFr *record = World().Record(17);
    QStringList mails;
    // Takes the place of the system's mail program: the address is noted, and true reports it as
    // opened.
    DeviceLinks::SetUrlOpener([&mails](const QUrl &url) {
        mails << url.toString();
        return true;
    });
    // No dialer on this device: no question.
    record->ContactTapped(QStringLiteral("telefon1"));
    QVERIFY(fworld->Shown().isEmpty());

    QStringList calls;
    // From here on the device has a dialer, so a tap on a telephone number leads to a question.
    TPhoneDialer::SetInstance(std::make_unique<RecordingPersonDialer>(calls));
    // The fax gets a number first, so that the missing question is due to the kind of field and
    // not to an empty one.
    record->editors.value(QStringLiteral("fax"))->setText(QStringLiteral("0451 999"));
    record->ContactTapped(QStringLiteral("fax"));
    QVERIFY(fworld->Shown().isEmpty());
    record->editors.value(QStringLiteral("telefon1"))->setText(QStringLiteral("0451 / 12;3,#9"));
    // A real mouse click shows that the editor passes a tap on; the other taps call ContactTapped
    // directly.
    QTest::mouseClick(record->editors.value(QStringLiteral("telefon1")), Qt::LeftButton);
    QCOMPARE(fworld->Shown(), QStringLiteral("Wollen Sie die Personal anrufen?"));
    // Answering no must leave the dialer untouched.
    fworld->Answer(false);
    QVERIFY(calls.isEmpty());
    record->ContactTapped(QStringLiteral("mobiltel_firma"));
    fworld->Answer(true);
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls.at(0).startsWith(QStringLiteral("0171")));
    record->ContactTapped(QStringLiteral("telefon1"));
    fworld->Answer(true);
    // Blanks, slash, semicolon and comma are dropped before dialling, digits and # are kept: "0451
    // / 12;3,#9" becomes "0451123#9".
    QCOMPARE(calls.at(1), QStringLiteral("0451123#9"));

    record->ContactTapped(QStringLiteral("email_firma"));
    QCOMPARE(fworld->Shown(), QStringLiteral("Wollen Sie Email senden?"));
    fworld->Answer(true);
    QCOMPARE(mails.size(), 1);
    QVERIFY2(mails.at(0).startsWith(QStringLiteral("mailto:"))
                     && mails.at(0).contains(QStringLiteral(".17@velkora.example")),
             qPrintable(mails.at(0)));

    // While editing, a tap only edits.
    record->btnEdit->click();
    record->ContactTapped(QStringLiteral("telefon1"));
    QVERIFY(fworld->Shown().isEmpty());
}

void tst_PersonalDetail::searchRowOpensTheRecordAndBackSteps()
{
    TPersonalSucheFr *search = World().Search();
    search->btnSuche->click();
    QVERIFY(fworld->Idle());
    // The row is found by staff number, not by position; the loop ends as soon as one is found.
    int row = -1;
    for (int r = 0; r < search->VirtualTable1.RecordCount() && row < 0; ++r)
        if (search->NrOfRow(r) == 17)
            row = r;
    QVERIFY(row >= 0);
    search->ChooseRow(row);
    fworld->Idle();
    auto *record = qobject_cast<TPersonalDetailFr *>(fworld->Current());
    QVERIFY(record);
    QCOMPARE(record->Vnr(), 17);
    QCOMPARE(record->editors.value(QStringLiteral("name"))->text(), QStringLiteral("Berger"));
    // Both begin as true, so the check below proves that the record sets handled to false itself.
    // With no selector open it leaves the step back to its caller.
    bool handled = true, closeMe = true;
    record->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
}

void tst_PersonalDetail::positionsCardAsksOnlyForThatStaffMember()
{
    // Staff 23, not anna's own number, which a card index would send anyway.
    TPersonalDetailFr *record = World().Record(23);
    record->btnKartei->click();
    QVERIFY(fworld->Idle());
    auto *kartei = qobject_cast<TPersonalKarteiFr *>(fworld->Current());
    QVERIFY(kartei);
    // The card index belongs to one staff member here, so the choice to see one's own entries is
    // not offered.
    QVERIFY(kartei->chkMeine->isHidden());
    const QList<QJsonArray> positions = fworld->Calls(QStringLiteral("KarteiPosition"));
    QVERIFY(!positions.isEmpty());
    // Each of the queries has to name staff member 23, in its last parameter; a single one without
    // it would show other people's entries.
    for (const QJsonArray &p : positions)
        QCOMPARE(Nullable(p.last()), QVariant(23));
    // Closes the card index so that the record is in front again before its other button is used.
    fworld->shell->form->CloseFree();
    fworld->Idle();

    record->btnSummen->click();
    QVERIFY(fworld->Idle());
    auto *sums = qobject_cast<TPersonalKarteiSumFr *>(fworld->Current());
    QVERIFY(sums);
    const QList<QJsonArray> summen = fworld->Calls(QStringLiteral("KarteiSummen"));
    QCOMPARE(summen.size(), 1);
    // In this call the staff number is the seventh parameter, not the last one as above.
    QCOMPARE(Nullable(summen.at(0).at(6)), QVariant(23));
}

void tst_PersonalDetail::sumsCaptionOrdersTheRowsShown()
{
    // Anna's sales of the card-index sample day.
    TKundSettingsDM settings;
    // Start and end are the same day. The period has to be set before the sums are opened, as they
    // are asked for on opening.
    settings.FPeriod.SetPeriod(QDateTime(QDate(2023, 2, 6), QTime()),
                               QDateTime(QDate(2023, 2, 6), QTime()));
    TPersonalDetailFr *record = World().Record(17);
    record->btnSummen->click();
    QVERIFY(fworld->Idle());
    auto *sums = qobject_cast<TPersonalKarteiSumFr *>(fworld->Current());
    QVERIFY(sums);
    // With fewer rows the comparison of the orders below would say little.
    QVERIFY(sums->VirtualTable1.RecordCount() > 2);
    // Walks through the table by record number, which counts from 1, and so reads the rows in
    // their present order. It leaves the table on its last record.
    const auto shown = [sums] {
        QStringList texts;
        for (int r = 1; r <= sums->VirtualTable1.RecordCount(); ++r) {
            sums->VirtualTable1.SetRecNo(r);
            texts << sums->VirtualTable1.FieldByName(QStringLiteral("artbez")).AsString();
        }
        return texts;
    };
    // Section 3 is the column of the article text. Waiting afterwards covers any work the sorting
    // may start.
    const auto tapArtBez = [this, sums] {
        Q_EMIT sums->gridData->horizontalHeader()->sectionClicked(3);
        fworld->Idle();
    };
    tapArtBez();
    QStringList ascending = shown();
    // The expected order is the same texts sorted here, so the test needs no knowledge of the
    // sample articles.
    QStringList expected = ascending;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(ascending, expected);
    tapArtBez();
    // Equal texts cannot be told apart in the list, so the reversed order is right even if an
    // article text occurs twice.
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(shown(), expected);
}

VELKORA_TEST_MAIN(tst_PersonalDetail)
#include "tst_PersonalDetail.moc"
