// A customer's delivery addresses, contact persons and event lists offscreen in the logged-in
// shell against the reference server: a new address saved once with the server's number and the
// wire names, no editing of addresses, Cancel; the contact persons' preselection, rows, phone
// back step, info popup and mail; the event lists' first page, their details, and quick visits
// that list once.
#include "CustomersWorld.h"

#include "app/customers/KundAnsprFr.h"
#include "app/customers/KundEreignisseFr.h"
#include "app/customers/KundenLieferAdressenFr.h"
#include "gui/blocks/input/SmallFrames.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/ZOQPopupF.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QtTest>

using TCurrentMode = TCRUDFr::TCurrentMode;
using namespace KundenDetailRules;

namespace {

// The captions and values of a list of rows.
QStringList Rows(TMListView *list)
{
    // Each row becomes "caption=value", so one comparison covers both. A row without a value ends
    // in the equals sign, for example "Skype=", which lets the tests tell an empty row from an
    // absent one.
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i)
        rows << list->ItemData(i, QStringLiteral("Text")).toString() + QLatin1Char('=')
                        + list->ItemData(i, QStringLiteral("Detail")).toString();
    return rows;
}

// Finds the first row with exactly this caption, or -1 when there is none. The tests look rows up
// this way because their positions shift when empty rows are dropped.
int RowOf(TMListView *list, const QString &caption)
{
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->ItemData(i, QStringLiteral("Text")).toString() == caption)
            return i;
    return -1;
}

// The fields of a contract object as the log shows it.
QJsonObject FieldsOf(const QJsonValue &logged)
{
    // The log holds the object as JSON text. Its values may sit under "fields" or directly in the
    // object, and both forms give the same result here. Text that is no JSON object gives an empty
    // one.
    const QJsonObject o = QJsonDocument::fromJson(logged.toString().toUtf8()).object();
    return o.contains(QStringLiteral("fields")) ? o[QStringLiteral("fields")].toObject() : o;
}

} // namespace

// The server is shared by all tests and keeps what they store; the logged-in world is rebuilt for
// each. Tests open a screen, act on it, wait with Idle for the server's answers, and then check
// the screen, the logged calls or both. World() has to run first, since the helpers below work on
// the world it creates.
class tst_KundenBeziehungen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fserver->ClearLog(); }
    void cleanup()
    {
        // The opener is global to the process, and the tests install lambdas that hold references
        // to their local variables. Without this reset a later test could call one whose variables
        // are gone.
        DeviceLinks::SetUrlOpener({});
        fworld.reset();
    }

    void newAddressIsSavedOnceWithTheServersNumber();
    void failedSaveKeepsTheAddressAndCancelClosesSilently();
    void withoutHandlerTheListShowsTheNewAddress();
    void contactPreselectionFiresOnceOrNotAtAll();
    void contactListKeepsEmptyRowsDetailDropsThem();
    void contactInfoPopupAndMail();
    void phoneBackStepsFromDetailToList_data();
    void phoneBackStepsFromDetailToList();
    void quickVisitsListOnce();
    void eventListsShowTheFirstHundredAndOpenDetails();
    void eventDetailsShowOnlyFilledRows();

private:
    // The default size is the tablet layout; the back-step test passes a phone size. Clearing the
    // log afterwards keeps the calls of the login out of the counts.
    void World(int width = 1024, int height = 768)
    {
        fworld = std::make_unique<CustomersWorld>(*fserver, width, height);
        fserver->ClearLog();
    }
    // The handler is handed over in the setup callback, before the caller starts a new address. It
    // may be empty, and the screen then behaves differently after saving; see
    // withoutHandlerTheListShowsTheNewAddress.
    TKundenLieferAdressenFr *OpenAddresses(IKundenLieferAdressenScreen::TOnAdresseAdded handler)
    {
        return qobject_cast<TKundenLieferAdressenFr *>(
                TServicesFr::Host().Open<IKundenLieferAdressenScreen>(
                        kKundenLieferAdressenScreen, [handler](IKundenLieferAdressenScreen &s) {
                            s.SetOnAdresseAdded(handler);
                        }));
    }
    // setText alone does not announce the end of an entry, so editingFinished is emitted by hand,
    // as when the user leaves the field. The field name must be one of the keys of editors.
    static void Type(TKundenLieferAdressenFr *screen, const char *field, const QString &text)
    {
        TLBEdit *edit = screen->editors.value(QLatin1String(field));
        edit->setText(text);
        edit->editingFinished();
    }
    TKundenDetailFr *Record(int kundnr, int tab)
    {
        TKundenDetailFr *record = fworld->OpenRecord(
                [kundnr, tab](IKundenDetailScreen &r) { r.Init(kundnr, tab); });
        // The lambda gives QVERIFY a void function to return from, since Record itself returns a
        // pointer. A failed wait is recorded and the record is still returned.
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return record;
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_KundenBeziehungen::newAddressIsSavedOnceWithTheServersNumber()
{
    World();
    // Collects each call of the handler instead of just the last, so that a second notification
    // for the same address would show up in the size.
    QList<std::pair<int, int>> added;
    TKundenLieferAdressenFr *screen = OpenAddresses([&added](int kundnr, int adrnr) {
        added.append({kundnr, adrnr});
    });
    QVERIFY(screen);
    screen->CreateNewAdresse(20003);
    QCOMPARE(screen->GetCurrentMode(), TCurrentMode::Insert);
    QCOMPARE(screen->tcLieferAdressen->currentWidget(), screen->tiMain);
    QVERIFY(screen->editors.value(QStringLiteral("name"))->text().isEmpty());
    // The salutation comes from the server's list.
    screen->itemAnrede->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->tcLieferAdressen->currentWidget(), screen->tcAnrede);
    // The next line picks index 1, the second salutation, so the list must hold at least two.
    QVERIFY(screen->selAnrede->ItemsCount() >= 2);
    screen->AnredePicked(1);
    QCOMPARE(screen->tcLieferAdressen->currentWidget(), screen->tiMain);
    Type(screen, "name", QStringLiteral("Meier"));
    Type(screen, "vorname", QStringLiteral("Jana"));
    Type(screen, "strasse", QStringLiteral("Holstenstraße"));
    Type(screen, "hausnr", QStringLiteral("5b"));
    Type(screen, "plz", QStringLiteral("24103"));
    Type(screen, "ort", QStringLiteral("Kiel"));
    fworld->GrabBoth(QStringLiteral("kunde-lieferadresse"));
    // A second tap while the server stores the address adds nothing.
    screen->btnApply->click();
    // There is no Idle between the two clicks, so the second one arrives while the first save is
    // still under way.
    screen->btnApply->click();
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("AddLieferAdresse"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].at(0).toInt(), 20003);
    const QJsonObject sent = FieldsOf(calls[0].at(1));
    // The record's field names differ from the names sent: "ort" goes out as "ortsname", "strasse"
    // as "strassenname", "hausnr" as "hausnummer", and "plz" in capitals.
    QCOMPARE(sent[QStringLiteral("PLZ")].toString(), QStringLiteral("24103"));
    QCOMPARE(sent[QStringLiteral("ortsname")].toString(), QStringLiteral("Kiel"));
    QCOMPARE(sent[QStringLiteral("strassenname")].toString(), QStringLiteral("Holstenstraße"));
    QCOMPARE(sent[QStringLiteral("hausnummer")].toString(), QStringLiteral("5b"));
    // The picked row is sent as the salutation's number, not as its position: index 1 was chosen,
    // so the value at index 1 of the list must arrive.
    QCOMPARE(sent[QStringLiteral("anrede")].toInt(), screen->selAnrede->GetAllIntValues().at(1));
    // Once, with the number the server gave the address.
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0].first, 20003);
    auto list = ClientModule2->GetKundeMethodsDMClient()->LieferAdresseList(20003);
    // The list is fetched anew from the server, and the address just stored is expected as its
    // last row. Its number must be the one the handler was given.
    list->Last();
    QCOMPARE(added[0].second, list->FieldByName(QStringLiteral("adressenr")).AsInteger());
    QCOMPARE(screen->GetCurrentMode(), TCurrentMode::Normal);
    // An address is only ever added: there is no Edit to save into nothing.
    QVERIFY(screen->btnEdit->isHidden());
}

void tst_KundenBeziehungen::failedSaveKeepsTheAddressAndCancelClosesSilently()
{
    World();
    int events = 0;
    TKundenLieferAdressenFr *screen = OpenAddresses([&events](int, int) { ++events; });
    screen->CreateNewAdresse(20003);
    Type(screen, "name", QStringLiteral("Meier"));
    Type(screen, "ort", QStringLiteral("Kiel"));
    // The fault has to be in place before Apply is clicked. The save then fails with status 500,
    // and the word in its body is what the message shown to the user must contain.
    fserver->AddFault(
            {{"method", "AddLieferAdresse"}, {"status", 500}, {"body", "{\"error\":\"belegt\"}"}});
    screen->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(events, 0);
    // Still in Insert mode: after a failed save the typed address remains open, so the user can
    // try again without entering it a second time.
    QCOMPARE(screen->GetCurrentMode(), TCurrentMode::Insert);
    // Only writes the record count, the stored town and the data set's state to the test output;
    // nothing is checked here.
    qDebug() << screen->vtData.RecordCount()
             << screen->vtData.FieldByName(QStringLiteral("ort")).AsString()
             << int(screen->vtData.State());
    QCOMPARE(screen->editors.value(QStringLiteral("ort"))->text(), QStringLiteral("Kiel"));
    QVERIFY(fworld->Shown().contains(QStringLiteral("belegt")));
    // The message is confirmed before Cancel is clicked, so the click meets the address screen
    // without a dialog in front of it.
    fworld->Dialog()->btnConfirm->click();
    fworld->Release();
    screen->btnCancel->click();
    fworld->Release();
    QCOMPARE(events, 0);
    // Only the pointer is compared. The screen has been closed by now, so it must not be
    // dereferenced after this point.
    QVERIFY(fworld->Current() != screen);
    // The one call is the save that failed; Cancel neither repeats it nor reports an address.
    QCOMPARE(fworld->Calls(QStringLiteral("AddLieferAdresse")).size(), 1);
}

void tst_KundenBeziehungen::withoutHandlerTheListShowsTheNewAddress()
{
    World();
    // An empty handler: nobody takes the new address, so the screen has to show it in its own list
    // instead.
    TKundenLieferAdressenFr *screen = OpenAddresses({});
    screen->Init(20001);
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->tcLieferAdressen->currentWidget(), screen->tiGrid);
    QCOMPARE(screen->vtOriginalData.RecordCount(), 2);
    QCOMPARE(screen->grid->Column(5).Name, QStringLiteral("PLZ"));
    screen->CreateNewAdresse(20001);
    Type(screen, "name", QStringLiteral("Lager"));
    Type(screen, "ort", QStringLiteral("Lübeck"));
    screen->btnApply->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->GetCurrentMode(), TCurrentMode::Normal);
    QCOMPARE(screen->tcLieferAdressen->currentWidget(), screen->tiGrid);
    // Customer 20001 starts with two addresses, and the saved one makes three. The server keeps it
    // for the rest of the run.
    QCOMPARE(screen->vtOriginalData.RecordCount(), 3);
    // One request from Init and one after the save. The list is read again from the server rather
    // than extended locally.
    QCOMPARE(fworld->Calls(QStringLiteral("LieferAdresseList")).size(), 2);
}

void tst_KundenBeziehungen::contactPreselectionFiresOnceOrNotAtAll()
{
    World();
    TKundenDetailFr *record = fworld->OpenRecord([](IKundenDetailScreen &r) {
        // The person's number is set before Init, because Init already opens the contacts tab that
        // is to preselect the person.
        r.SetAnsprechNr(2);
        r.Init(20001, tiAnsprech);
    });
    QVERIFY(fworld->Idle());
    auto *contacts = record->findChild<TKundAnsprFr *>();
    QVERIFY(contacts);
    QList<int> chosen;
    // The handler is attached only after the record's own loading has finished, so the list holds
    // just the choices caused by the Init calls below.
    contacts->OnSelectedItem = [&chosen](QWidget *, int nr) {
        chosen.append(nr);
    };
    contacts->Init(20001, 2);
    QVERIFY(fworld->Idle());
    QCOMPARE(contacts->ListView1->ItemCount(), 2);
    // Comparing the whole list checks both the person and that the choice was reported a single
    // time.
    QCOMPARE(chosen, QList<int>{2});
    QCOMPARE(contacts->ShownAnsprechNr(), 2);
    QCOMPARE(contacts->View->lblName->text(), QStringLiteral("Tom Keller"));
    // A number the customer does not have chooses nobody.
    chosen.clear();
    // The two persons are listed as before, but the number 99 matches neither, so the handler must
    // stay silent and not fall back to the first one.
    contacts->Init(20001, 99);
    QVERIFY(fworld->Idle());
    QVERIFY(chosen.isEmpty());
    QCOMPARE(contacts->ListView1->ItemCount(), 2);
}

void tst_KundenBeziehungen::contactListKeepsEmptyRowsDetailDropsThem()
{
    World();
    TKundenDetailFr *record = fworld->OpenRecord([](IKundenDetailScreen &r) {
        r.SetAnsprechNr(2);
        r.Init(20001, tiAnsprech);
    });
    QVERIFY(fworld->Idle());
    auto *contacts = record->findChild<TKundAnsprFr *>();
    QVERIFY(contacts);
    const QStringList listRows = Rows(contacts->View->lvTel);
    // The person has no e-mail address, yet in the list view the row remains with an empty value.
    QVERIFY2(listRows.contains(QStringLiteral("Email=")), qPrintable(listRows.join(u'|')));
    QVERIFY(listRows.contains(QStringLiteral("Skype=")));
    fworld->GrabBoth(QStringLiteral("kunde-ansprechpartner"));
    // Each role of the person has a row of its own under the same caption, so the filter returns
    // two entries in the order shown.
    QCOMPARE(Rows(contacts->View->LVansprech).filter(QStringLiteral("Partnerrolle=")),
             QStringList({"Partnerrolle=Techniker", "Partnerrolle=Lieferempfänger"}));
    // A tap on the list's e-mail row starts nothing.
    int opened = 0;
    DeviceLinks::SetUrlOpener([&opened](const QUrl &) {
        ++opened;
        return true;
    });
    // The view's signal is emitted with the row's index, which stands in for a tap. The row was
    // shown to exist above, so RowOf does not give -1 here.
    Q_EMIT contacts->View->lvTel->clicked(
            contacts->View->lvTel->model()->index(RowOf(contacts->View->lvTel, "Email"), 0));
    QCOMPARE(opened, 0);

    // The person's picture opens the person as a screen: only filled rows, the pictures.
    QTest::mouseClick(contacts->View->Image1, Qt::LeftButton);
    QVERIFY(fworld->Idle());
    auto *detail = qobject_cast<TKundAnsprDetFr *>(fworld->Current());
    QVERIFY(detail);
    const QStringList detailRows = Rows(detail->View->lvTel);
    // Joining the rows and searching for the bare word also finds a caption with a value, so this
    // proves that the row is gone and not merely filled.
    QVERIFY(!detailRows.join(u'|').contains(QStringLiteral("Email")));
    QVERIFY(!detailRows.join(u'|').contains(QStringLiteral("Skype")));
    QVERIFY(detailRows.contains(QStringLiteral("Telefon=040 555123")));
    // The detail view uses the caption "Partnerrollen=", the list view "Partnerrolle=". The
    // filters include the equals sign, so neither would match the other's rows.
    QCOMPARE(Rows(detail->View->LVansprech).filter(QStringLiteral("Partnerrollen=")).size(), 2);
    QVERIFY(Rows(detail->View->LVansprech).contains(QStringLiteral("Anrede-Titel=2")));
    QCOMPARE(detail->View->vtImages.RecordCount(), 2);
    fworld->GrabBoth(QStringLiteral("kunde-ansprechpartner-detail"));
    // A list of rows without any is not shown.
    QVERIFY(Rows(detail->View->lvInfo).size() >= 2);
}

void tst_KundenBeziehungen::contactInfoPopupAndMail()
{
    World();
    QList<QUrl> mails;
    // Stands in for the device's mail program: it keeps the link and reports it as opened, so no
    // program is started.
    DeviceLinks::SetUrlOpener([&mails](const QUrl &url) {
        mails.append(url);
        return true;
    });
    auto *detail = qobject_cast<TKundAnsprDetFr *>(
            TServicesFr::Host().OpenFrame(QStringLiteral("TKundAnsprDetFr"), [](TServicesFr *f) {
                qobject_cast<TKundAnsprDetFr *>(f)->Init(20001, 2);
            }));
    QVERIFY(fworld->Idle());
    TMListView *tel = detail->View->lvTel;
    const int info = RowOf(tel, QStringLiteral("Info"));
    QVERIFY(info >= 0);
    detail->lvTelItemClick(info);
    fworld->Release();
    // The popup is not returned by the tap, so it is fetched as the last one opened.
    TZOQPopupF *popup = TZOQPopupF::LastOpenPopup();
    QVERIFY(popup);
    QCOMPARE(popup->GetCaption(), QStringLiteral("Info"));
    QCOMPARE(popup->InnerFrame<TInfoViewFr>()->Memo1->toPlainText(),
             QStringLiteral("Erreichbar Mo-Do\nab 8 Uhr"));
    // Closed before the next person is opened, so the popup does not stay over the second screen.
    popup->close();
    fworld->Release();

    // A person with an address: the mail program gets it as an encoded mailto link.
    detail = qobject_cast<TKundAnsprDetFr *>(
            TServicesFr::Host().OpenFrame(QStringLiteral("TKundAnsprDetFr"), [](TServicesFr *f) {
                qobject_cast<TKundAnsprDetFr *>(f)->Init(20005, 2);
            }));
    QVERIFY(fworld->Idle());
    const int email = RowOf(detail->View->lvTel, QStringLiteral("Email"));
    QVERIFY(email >= 0);
    detail->lvTelItemClick(email);
    // Still one entry: the Info tap on the first person opened a popup and no link.
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].scheme(), QStringLiteral("mailto"));
    // Only the beginning is compared, so text that follows the address in the link does not matter
    // to this test.
    QVERIFY(mails[0].toString().startsWith(QStringLiteral("mailto:kontakt2.20005@example.de")));
}

void tst_KundenBeziehungen::phoneBackStepsFromDetailToList_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("stepsBack");
    // Two sizes, one for each layout. stepsBack says whether the detail covers the list, so that
    // back first has to return to it.
    QTest::newRow("phone upright") << 400 << 720 << true;
    QTest::newRow("tablet") << 1024 << 768 << false;
}

void tst_KundenBeziehungen::phoneBackStepsFromDetailToList()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, stepsBack);
    // The size is fixed when the world is created, before the record opens, so its frames are laid
    // out for it from the start.
    World(width, height);
    TKundenDetailFr *record = Record(20005, tiAnsprech);
    auto *contacts = record->findChild<TKundAnsprFr *>();
    QVERIFY(contacts);
    QCOMPARE(contacts->ListView1->ItemCount(), 2);
    contacts->ListView1ItemClick(1);
    QVERIFY(fworld->Idle());
    // Upright on the phone the chosen person replaces the list, so it is hidden; on the tablet the
    // list and the person stand side by side and it stays.
    QCOMPARE(contacts->ListShown(), !stepsBack);
    bool handled = false, close = false;
    record->BackButtonClicked(handled, close);
    // On the phone the first back shows the list and the record stays on its contacts tab.
    QCOMPARE(contacts->ListShown(), true);
    // On the tablet the list is already visible, so the same back step leaves the contacts tab for
    // the main tab. In both cases the step counts as handled and the record is not closed.
    QCOMPARE(record->ActiveTab(), stepsBack ? int(tiAnsprech) : int(tiMain));
    QVERIFY(handled);
    QVERIFY(!close);
}

void tst_KundenBeziehungen::quickVisitsListOnce()
{
    World();
    TKundenDetailFr *record = Record(20001, tiAnsprech);
    auto *contacts = record->findChild<TKundAnsprFr *>();
    QVERIFY(contacts);
    contacts->Init(20001, 0);
    // The second Init follows before the first has its answer. If both answers were added, the
    // list would show four persons instead of two.
    contacts->Init(20001, 0);
    QVERIFY(fworld->Idle());
    QCOMPARE(contacts->ListView1->ItemCount(), 2);

    record->SetActiveTab(tiEreignisse);
    // Together with SetActiveTab, the first event list is visited three times before any answer is
    // waited for. It must hold 100 rows afterwards, not a multiple, and there must be one frame,
    // not one per visit.
    record->EreignisseTabChanged(0);
    record->EreignisseTabChanged(0);
    QVERIFY(fworld->Idle());
    auto *kontakte = qobject_cast<TKundKontakteFr *>(record->stEreignisse->currentWidget());
    QVERIFY(kontakte);
    QCOMPARE(kontakte->ListView1->ItemCount(), 100);
    QCOMPARE(record->findChildren<TKundKontakteFr *>().size(), 1);
}

void tst_KundenBeziehungen::eventListsShowTheFirstHundredAndOpenDetails()
{
    World();
    TKundenDetailFr *record = Record(20001, tiEreignisse);
    // Contacts: 150 stored, the first page of 100 shown, each with one line only.
    auto *kontakte = qobject_cast<TKundKontakteFr *>(record->stEreignisse->currentWidget());
    QVERIFY(kontakte);
    QCOMPARE(kontakte->ListView1->ItemCount(), 100);
    QVERIFY(kontakte->ListView1->ItemData(0, QStringLiteral("Detail")).toString().isEmpty());
    const QList<QJsonArray> asked = fworld->Calls(QStringLiteral("KontaktList"));
    QCOMPARE(asked.size(), 1);
    // After the customer come the page length, 100, and the page number, 1. Together they explain
    // why 100 of the 150 stored contacts are shown.
    QCOMPARE(asked[0].at(1).toInt(), 100);
    QCOMPARE(asked[0].at(2).toInt(), 1);
    fworld->GrabBoth(QStringLiteral("kunde-ereignisse-kontakt"));

    // Appointments: a tap opens the appointment with its two staff.
    record->tcEreignisse->setCurrentIndex(3);
    QVERIFY(fworld->Idle());
    auto *termine = qobject_cast<TKundeTermineFr *>(record->stEreignisse->currentWidget());
    QVERIFY(termine);
    QCOMPARE(termine->ListView1->ItemCount(), 3);
    // The appointment is looked up by its number, so the test does not depend on the order of the
    // list. If it is not there, at stays -1 and the check stops the test before the tap.
    int at = -1;
    for (int i = 0; i < termine->ListView1->ItemCount(); ++i)
        if (termine->ListView1->ItemData(i, QStringLiteral("nr")).toInt() == 1096)
            at = i;
    QVERIFY(at >= 0);
    // The second line of an appointment is a date alone, such as 04.01.2021; the anchors at both
    // ends rule out an added time.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"))
                    .match(termine->ListView1->ItemData(at, QStringLiteral("Detail")).toString())
                    .hasMatch());
    termine->ListView1ItemClick(at);
    fworld->Release();
    QVERIFY(fworld->Idle());
    auto *termin = qobject_cast<TKundTermDetFr *>(fworld->Current());
    QVERIFY(termin);
    QCOMPARE(Rows(termin->ListView1).filter(QStringLiteral("Mitarbeiter=")).size(), 2);
    // section cuts the first "caption=value" row at the equals sign and keeps the caption, so the
    // test fixes which row comes first without naming its value.
    QCOMPARE(Rows(termin->ListView1).first().section(u'=', 0, 0), QStringLiteral("Bez."));
    fworld->GrabBoth(QStringLiteral("kunde-termin-detail"));
    // Back closes the appointment and makes the record the current screen again, which the
    // projects check below relies on.
    fworld->shell->form->BBackClick();
    fworld->Release();

    // Projects are listed, and a tap opens nothing.
    record->tcEreignisse->setCurrentIndex(5);
    QVERIFY(fworld->Idle());
    auto *projekte = qobject_cast<TKundProjekteFr *>(record->stEreignisse->currentWidget());
    QVERIFY(projekte);
    QVERIFY(fworld->Current() == record);
    // A tap needs a row, so it is made only when the customer has projects. The record must be the
    // current screen afterwards either way.
    if (projekte->ListView1->ItemCount() > 0) {
        projekte->ListView1ItemClick(0);
        fworld->Release();
    }
    QCOMPARE(fworld->Current(), record);
}

void tst_KundenBeziehungen::eventDetailsShowOnlyFilledRows()
{
    World();
    // Opens a detail frame by its class name and loads one entry. The frames share the
    // IFrameDetail interface, so one lambda serves contacts, advertising and calls; each caller
    // then casts the result to the class it expects.
    const auto open = [this](const char *className, int nr) {
        TServicesFr *frame
                = TServicesFr::Host().OpenFrame(QLatin1String(className), [nr](TServicesFr *f) {
                      dynamic_cast<IFrameDetail *>(f)->Init(nr);
                  });
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return frame;
    };
    // A contact without a note shows no note; one with a note shows it below the rows.
    auto *kontakt = qobject_cast<TKundKontaktDetFr *>(open("TKundKontaktDetFr", 1));
    QVERIFY(kontakt);
    QVERIFY(Rows(kontakt->ListView1).contains(QStringLiteral("Kontakt-Nr.=1")));
    // A field without a value must not leave a row behind, and the note panel below the rows is
    // hidden in the same way.
    QVERIFY(!Rows(kontakt->ListView1).join(u'|').contains(QStringLiteral("Nächster Kontakt")));
    QVERIFY(kontakt->pnlKontaktinfo->isHidden());
    kontakt = qobject_cast<TKundKontaktDetFr *>(open("TKundKontaktDetFr", 151));
    QVERIFY(!kontakt->pnlKontaktinfo->isHidden());
    QCOMPARE(kontakt->memoKontaktinfo->toPlainText(),
             QStringLiteral("Angebot 4711 bis Freitag nachfassen."));
    // An entry the server does not know: no rows at all.
    auto *werbung = qobject_cast<TKundWerbDetFr *>(open("TKundWerbDetFr", 999999));
    QVERIFY(werbung);
    QCOMPARE(werbung->ListView1->ItemCount(), 0);
    // Hiding matters as well as emptiness: an entry that is not found leaves no empty list on the
    // screen.
    QVERIFY(werbung->ListView1->isHidden());
    auto *ruf = qobject_cast<TKundRufJoDetFr *>(open("TKundRufJoDetFr", 1));
    QVERIFY(Rows(ruf->ListView1).contains(QStringLiteral("Annehmername=Anna Berger")));
    // Call 1 has a name for the person who took it but no info text, so the one row appears and
    // the other is left out.
    QVERIFY(!Rows(ruf->ListView1).join(u'|').contains(QStringLiteral("Info=")));
}

VELKORA_TEST_MAIN(tst_KundenBeziehungen)
#include "tst_KundenBeziehungen.moc"
