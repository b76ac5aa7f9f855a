// The communication centre, the internal messages and the margin-undercut view offscreen in the
// logged-in shell against the reference server: the centre's entries and unread count, the
// paged lists with their read marks, filter and deletions, composing and sending, the record
// links with their openers and access check, and the undercut view's "OK".
#include "CustomersWorld.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/LogonMethodsClient.h"

#include "app/customers/KommunikationsZentrumMenuFr.h"
#include "app/customers/NachrichtenManagerFr.h"
#include "app/customers/PersonalSucheFr.h"
#include "app/customers/UnterschreitungMinDBFr.h"
#include "app/customers/UsersFr.h"
#include "app/shell/NewLoginF.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QtTest>
#include <algorithm>

#include <set>

namespace {

// What the stand-ins of other areas' screens were opened with, "class nr".
QStringList &Opened()
{
    static QStringList opened;
    return opened;
}

class TStandInArtikelCard : public TServicesFr, public IArtikelDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void LoadArtikel(int artnr) override { Opened() << QStringLiteral("Artikel %1").arg(artnr); }
};

class TStandInPersonal : public TServicesFr, public IPersonalDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int nr) override { Opened() << QStringLiteral("Personal %1").arg(nr); }
};

class TStandInWerkstatt : public TServicesFr, public IWerkstattDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Opening with a number is the one call that leaves a trace. Init() without a number and the
    // print calls do nothing, so a link that lost its number would show up as a missing entry.
    void Init(int repnr) override { Opened() << QStringLiteral("Werkstatt %1").arg(repnr); }
    void Init() override {}
    void PrintPDF(int, std::function<void()>) override {}
    void PrintEtikett() override {}
};

class TStandInTermin : public TServicesFr, public ITerminDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override {}
    // Records the appointment's number; the other ways to initialise this screen stay silent, so a
    // test that expects "Termin 100001" fails if one of them is used instead.
    void Init(int nr) override { Opened() << QStringLiteral("Termin %1").arg(nr); }
    void Init(const std::vector<TPersonalData> &, const QVariant &, const QVariant &) override {}
    void DisableNewButton() override {}
    void SetOnTerminCreated(std::function<void(int)>) override {}
    void SetOnEditTermin(std::function<void()>) override {}
    void SetOnDeleteTermin(std::function<void(int)>) override {}
};

class TStandInCalendar : public TServicesFr, public ICalendarScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // The calendar is opened without a record, so here the Init() without arguments is the one
    // that is recorded.
    void Init() override { Opened() << QStringLiteral("Kalender"); }
    void Init(double, const std::vector<int> &) override {}
    void SetOnBackClicked(TBackClicked) override {}
    void SetOnNewTerminCreated(TNewTerminCreated) override {}
};

QStringList Texts(const std::vector<QPushButton *> &items)
{
    QStringList texts;
    for (QPushButton *item : items)
        texts << item->text();
    return texts;
}

// Builds a link with a type and a number and leaves the other two fields empty, enough for
// OpenLink() to pick a screen and a record.
NachrichtenLinks::TLink Link(const char *typ, int nr)
{
    return {QLatin1String(typ), nr, QString(), {}};
}

} // namespace

// The tests enter as a user would: OpenCentre() logs in and opens the centre, OpenMessages() goes
// on from there to the messages. They then act on the frame, wait with Idle(), and compare the
// widgets with the calls the server logged. Counts and numbers such as 455 or 3002 come from the
// server's sample data.
class tst_Kommunikation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Each test reads and changes the sample's messages: a fresh server each time.
    void init()
    {
        fserver = std::make_unique<TRefServer>();
        Opened().clear();
    }
    void cleanup()
    {
        // The world refers to the server, so it is taken down first.
        fworld.reset();
        fserver.reset();
    }

    void centreOffersItsEntriesAndCountsUnread();
    void centreOpensTasksAndProjectsAndOffersOnlyRegisteredScreens();
    void receivedListPagesToTheEndOnce();
    void readMarkOnceBoldGoneUnderTheFilter();
    void lateCompletionsFindTheirMessageByNumber();
    void deletingTheShownMessageLeavesTheOthersList();
    void recipientsByNameBackspaceAndReply();
    void sendingOncePerMessageAndKeepsTextOnFailure();
    void backStepsThroughThePages();
    void userPickerAddsTheTappedUserAndCloses();
    void staffPickerAddsTheStaffMembersUsersAndCloses();
    void staffPlusNeedsTheEditingPermission_data();
    void staffPlusNeedsTheEditingPermission();
    void linksOpenTheirRecordsWithTheAccessCheck_data();
    void linksOpenTheirRecordsWithTheAccessCheck();
    void minDBLinkOpensTheViewAndOkRecords();

private:
    TNachrichtenManagerFr *OpenMessages();
    TKommunikationsZentrumMenuFr *OpenCentre();
    // Scrolls the list to its end until every page is there.
    bool LoadAll(TMListView *list);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_Kommunikation::initTestCase()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.RegisterStandIn<TStandInArtikelCard>(kArtikelDetailScreen);
    // The links open the staff record; here a stand-in records which one, in place of the real.
    if (!registry.IsRegistered(kKundenDetailScreen.ClassName()))
        RegisterCustomersScreens();
    registry.Unregister(kPersonalDetailScreen.ClassName());
    registry.RegisterStandIn<TStandInPersonal>(kPersonalDetailScreen);
    registry.RegisterStandIn<TStandInWerkstatt>(kWerkstattDetailScreen);
    registry.RegisterStandIn<TStandInTermin>(kTerminDetailScreen);
    registry.RegisterStandIn<TStandInCalendar>(kCalendarScreen);
}

TKommunikationsZentrumMenuFr *tst_Kommunikation::OpenCentre()
{
    // The new world is built before the assignment destroys an old one. A test that opens the
    // centre a second time therefore resets fworld itself first, so that two worlds never run side
    // by side.
    fworld = std::make_unique<CustomersWorld>(*fserver);
    fworld->shell->Grant(
            {QStringLiteral("TKundenSucheFr"), QStringLiteral("TKommunikationsZentrumMenuFr")});
    // A null result means that the centre did not open. The callers check it, because QVERIFY
    // returns without a value and cannot be used in a function that returns a pointer.
    auto *centre = qobject_cast<TKommunikationsZentrumMenuFr *>(
            TServicesFr::Host().OpenRoot<IInitScreen>(kKommunikationScreen,
                                                      [](IInitScreen &s) { s.Init(); }));
    fworld->Idle();
    fworld->Release();
    return centre;
}

TNachrichtenManagerFr *tst_Kommunikation::OpenMessages()
{
    TKommunikationsZentrumMenuFr *centre = OpenCentre();
    if (!centre)
        return nullptr;
    // The caption carries the unread count, for example "Nachrichten (3)", so the entry is found
    // by how its text starts.
    for (QPushButton *item : centre->Items())
        if (item->text().startsWith(QStringLiteral("Nachrichten")))
            item->click();
    fworld->Idle();
    fworld->Release();
    return qobject_cast<TNachrichtenManagerFr *>(fworld->Current());
}

bool tst_Kommunikation::LoadAll(TMListView *list)
{
    // Each round scrolls to the end, where the loading item stands, and repaints so that the list
    // notices it and asks for its next page; Idle() then waits for the answer. The sample's 455
    // messages need four more pages after the first, so 50 rounds is a stop for a list that never
    // finishes, not a real limit.
    for (int i = 0; i < 50 && !list->GetAllLoaded(); ++i) {
        list->scrollToBottom();
        QApplication::processEvents();
        list->viewport()->repaint();
        QApplication::processEvents();
        if (!fworld->Idle())
            return false;
        fworld->Release();
    }
    return list->GetAllLoaded();
}

void tst_Kommunikation::centreOffersItsEntriesAndCountsUnread()
{
    TKommunikationsZentrumMenuFr *centre = OpenCentre();
    QVERIFY(centre);
    // The task overview is offered with its right, which anna holds; the project search to
    // everybody who may open the centre.
    QCOMPARE(Texts(centre->Items()),
             (QStringList{QStringLiteral("Terminkalender"), QStringLiteral("Nachrichten (3)"),
                          QStringLiteral("Aufgaben"), QStringLiteral("Projekte")}));
    fworld->GrabBoth(QStringLiteral("kommunikationszentrum"));
    // Closing the calendar afterwards leads back to the same centre, so the pointer stays usable
    // for the next entry.
    centre->Items().front()->click();
    QCOMPARE(Opened(), QStringList{QStringLiteral("Kalender")});
    fworld->shell->form->CloseFree();
    fworld->Release();

    QVERIFY(fworld->Idle());
    centre->Items().at(1)->click();
    fworld->Release();
    auto *messages = qobject_cast<TNachrichtenManagerFr *>(fworld->Current());
    QVERIFY(messages);
    QVERIFY(fworld->Idle());
    // The first message is one of the three unread ones. Opening it marks it as read, which is why
    // the centre must show 2 at the end.
    messages->ListItemClick(0);
    QVERIFY(fworld->Idle());
    // Back on the centre the count is asked again; a side note, it shows no busy indicator.
    fserver->AddFault({{"method", "AnzahlUngeleseneNachrichten"}, {"delayMs", 600}});
    // Closing the messages starts the new count, so the delay had to be set before. Its 600 ms
    // keep the call running long enough to be seen among the work names and to check the busy
    // indicator meanwhile.
    fworld->shell->form->CloseFree();
    fworld->Release();
    QVERIFY(QTest::qWaitFor(
            [] {
                return TNewLoginF::WorkNames().contains(QStringLiteral("__UngeleseneNachrichten"));
            },
            2000));
    QVERIFY(!fworld->shell->form->IndicatorVisible());
    QVERIFY(fworld->Idle());
    QCOMPARE(centre->Items().at(1)->text(), QStringLiteral("Nachrichten (2)"));
}

void tst_Kommunikation::centreOpensTasksAndProjectsAndOffersOnlyRegisteredScreens()
{
    TKommunikationsZentrumMenuFr *centre = OpenCentre();
    QVERIFY(centre);
    // Clicks the entry with exactly this text, notes the class name of the frame that came up and
    // closes it again. The name is read before the closing, since the frame may not exist
    // afterwards. If no entry matches, the name returned is that of the frame already on top.
    const auto open = [this, centre](const QString &text) {
        for (QPushButton *item : centre->Items())
            if (item->text() == text)
                item->click();
        fworld->Idle();
        fworld->Release();
        const QString shown = QString::fromLatin1(fworld->Current()->metaObject()->className());
        fworld->shell->form->CloseFree();
        fworld->Release();
        return shown;
    };
    // The overview starts with its first load; the project search with an empty text.
    QCOMPARE(open(QStringLiteral("Aufgaben")), QStringLiteral("TAufgabenFr"));
    QCOMPARE(fworld->Calls(QStringLiteral("Aufgaben")).size(), 1);
    QCOMPARE(open(QStringLiteral("Projekte")), kProjektSucheScreen.ClassName());
    QVERIFY(fworld->Idle());

    // A program without the calendar offers no "Terminkalender".
    fworld.reset();
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Unregister(kCalendarScreen.ClassName());
    // Later tests need the calendar again. The guard puts it back even when one of the checks
    // below fails and leaves the function early.
    const auto restore = qScopeGuard(
            [&registry] { registry.RegisterStandIn<TStandInCalendar>(kCalendarScreen); });
    centre = OpenCentre();
    QVERIFY(centre);
    QCOMPARE(Texts(centre->Items()).first(), QStringLiteral("Nachrichten (3)"));
    QCOMPARE(centre->Items().size(), std::size_t(3));
}

void tst_Kommunikation::receivedListPagesToTheEndOnce()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    QCOMPARE(messages->lvEmpfang->ItemCount(), 101); // a page and the loading item
    QVERIFY(LoadAll(messages->lvEmpfang));
    // Comparing the list's size with the number of distinct message numbers shows that no message
    // was loaded twice, which a bare count of 455 would not.
    std::set<int> numbers;
    for (const TNachrichtenManagerFr::TNachricht &n : messages->Empfangen())
        numbers.insert(n.nr);
    QCOMPARE(int(messages->Empfangen().size()), 455);
    QCOMPARE(int(numbers.size()), 455);
    // With everything loaded the loading item is gone: 455 rows, not 456.
    QCOMPARE(messages->lvEmpfang->ItemCount(), 455);
    // The fifth argument of SearchNachricht is the page. 455 messages at 100 a page make four full
    // pages and one of 55, so pages 1 to 5 are asked for once each and in order.
    QList<int> pages;
    for (const QJsonArray &call : fworld->Calls(QStringLiteral("SearchNachricht")))
        pages << call.at(4).toInt();
    QCOMPARE(pages, (QList<int>{1, 2, 3, 4, 5}));
    fworld->GrabBoth(QStringLiteral("nachrichten-empfangen"));
    messages->rbGesendet->click();
    QVERIFY(fworld->Idle());
    QVERIFY(messages->lvGesendet->isVisible());
    fworld->GrabBoth(QStringLiteral("nachrichten-gesendet"));
}

void tst_Kommunikation::readMarkOnceBoldGoneUnderTheFilter()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    // Collects the unread subjects from the frame's own list, whatever the filter shows, in list
    // order.
    const auto unread = [messages] {
        QStringList subjects;
        for (const TNachrichtenManagerFr::TNachricht &n : messages->Empfangen())
            if (!n.gelesen)
                subjects << n.betreff;
        return subjects;
    };
    QCOMPARE(unread(), (QStringList{QStringLiteral("Verknüpfungen zum Vorgang"),
                                    QStringLiteral("Kühlgeräte prüfen"),
                                    QStringLiteral("Inventur am Samstag")}));
    messages->cbUngelesen->click();
    // Three unread messages and the loading item, which stays because further pages have not been
    // fetched yet.
    QCOMPARE(messages->lvEmpfang->ItemCount(), 3 + 1);
    // The RTF message shows as plain text, its escapes read.
    messages->ListItemClick(1);
    // The click above counts rows of the filtered list, where row 1 is the second unread message,
    // number 3002.
    QVERIFY(fworld->Idle());
    QCOMPARE(messages->memoText->toPlainText(),
             QStringLiteral("Bitte die Kühlgeräte im Lager prüfen.\nWichtig: bis Freitag."));
    QVERIFY(!messages->rctLinks->isVisible());
    QCOMPARE(fworld->Calls(QStringLiteral("UpdateNachricht")).size(), 1);
    QCOMPARE(fworld->Calls(QStringLiteral("UpdateNachricht")).front().at(0).toInt(), 3002);
    // Read now: gone under the filter, and shown again it is not marked twice.
    QCOMPARE(messages->lvEmpfang->ItemCount(), 2 + 1);
    // Going on from 3002 shows the message after it and marks that one, which is the second call.
    // Going back shows 3002 again, already read, so no third call may follow.
    messages->rctNextClick();
    messages->rctPrevClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(messages->ShownNr(), 3002);
    QCOMPARE(fworld->Calls(QStringLiteral("UpdateNachricht")).size(), 2); // 3002, then its next
    // "Gesendete" clears the filter; back on the received list every message is listed.
    messages->rbGesendet->click();
    QVERIFY(!messages->cbUngelesen->isChecked());
    QVERIFY(!messages->btnAnswer->isEnabled());
    messages->rbEmpfangen->click();
    QVERIFY(fworld->Idle());
    // The filter is off, so the first page of 100 and its loading item are back.
    QCOMPARE(messages->lvEmpfang->ItemCount(), 101);
}

void tst_Kommunikation::lateCompletionsFindTheirMessageByNumber()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    // The mark of the second message answers late; meanwhile the first is deleted, so every
    // row moves up by one.
    fserver->AddFault({{"method", "UpdateNachricht"}, {"delayMs", 800}});
    // Message 3002 is in row 1 when its mark is sent and in row 0 when the answer arrives. Had the
    // completion kept the row instead of the number, it would mark "Inventur am Samstag", which
    // has moved into row 1. That is why both rows are checked below.
    messages->ListItemClick(1);
    messages->DeleteItem(0);
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(messages->Empfangen().front().nr, 3002);
    QVERIFY(messages->Empfangen().front().gelesen);
    // "Inventur am Samstag", now the second row, stays unread.
    QCOMPARE(messages->Empfangen().at(1).betreff, QStringLiteral("Inventur am Samstag"));
    QVERIFY(!messages->Empfangen().at(1).gelesen);
    QCOMPARE(fworld->Calls(QStringLiteral("DeleteNachricht")).front().at(0).toInt(), 3001);
}

// A sent message deleted from its page: gone from the sender's list, the page back on the list,
// and still in the recipient's inbox.
void tst_Kommunikation::deletingTheShownMessageLeavesTheOthersList()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    messages->rbGesendet->click();
    QVERIFY(fworld->Idle());
    QVERIFY(!messages->Gesendet().empty());
    // The number is kept because the row will belong to another message after the deletion.
    const int nr = messages->Gesendet().front().nr;
    const int sentBefore = int(messages->Gesendet().size());
    messages->ListItemClick(0);
    QCOMPARE(messages->ShownNr(), nr);
    messages->btnDelete->click();
    QVERIFY(fworld->Idle());
    // No dialog may be open: the deletion went through without a message.
    QCOMPARE(fworld->Shown(), QString());
    QCOMPARE(int(messages->Gesendet().size()), sentBefore - 1);
    // Number 0 means that no message is shown any more, so a later action cannot reach the deleted
    // one.
    QCOMPARE(messages->ShownNr(), 0);
    QCOMPARE(messages->CurrentPage(), int(TNachrichtenManagerFr::tabList));
    QCOMPARE(fworld->Calls(QStringLiteral("DeleteNachricht")).size(), 1);
    // The recipient keeps it.
    TClientModule2 admin;
    // A second client with a connection and login of its own sees the recipient's messages as the
    // server keeps them, independent of the frame under test. The user number and the other value
    // that Login() fills in are not needed here.
    admin.InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    QVERIFY(admin.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "admin", "admin123",
                                                 usernr, auslist));
    QVERIFY(admin.GetCommonMethodsDMClient()->Nachrichten()->Locate("nr", nr));
}

void tst_Kommunikation::recipientsByNameBackspaceAndReply()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    messages->btnNew->click();
    QVERIFY(fworld->Idle());
    QVERIFY(!messages->Users().empty());
    QLineEdit *to = messages->editEmpfaenger;
    to->setFocus();
    QTest::keyClicks(to, QStringLiteral("Admin"));
    QTest::keyClick(to, Qt::Key_Return);
    // The typed name is resolved to the user's number, and the text is rewritten as name and group
    // with a closing semicolon. Numbers and text have to change together, since the numbers are
    // what is sent.
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{2}));
    QCOMPARE(to->text(), QStringLiteral("admin (Verwaltung);"));
    // An unknown name brings the confirmed recipients back.
    QTest::keyClicks(to, QStringLiteral(" niemand"));
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(to->text(), QStringLiteral("admin (Verwaltung);"));
    // Typed behind the semicolon of the first recipient, so just the part after it is looked up
    // and the first one stays.
    QTest::keyClicks(to, QStringLiteral("anna"));
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{2, 1}));
    // One Backspace removes a whole recipient, not a character. The list goes from {2, 1} to {1},
    // so it is the one entered first that leaves, and the text follows.
    QTest::keyClick(to, Qt::Key_Backspace);
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{1}));
    QCOMPARE(to->text(), QStringLiteral("anna (Verkauf);"));
    messages->btnCancelClick();

    // A reply to the RTF message: the sender with the group, the plain text quoted.
    messages->ListItemClick(1);
    QVERIFY(fworld->Idle());
    messages->btnAnswer->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{2}));
    QCOMPARE(to->text(), QStringLiteral("admin (Verwaltung); "));
    QCOMPARE(messages->editBetreff->text(), QStringLiteral("Re: Kühlgeräte prüfen"));
    QCOMPARE(messages->Memo1->toPlainText(),
             QStringLiteral("Re: \n-------------------\n\nBitte die Kühlgeräte im Lager "
                            "prüfen.\nWichtig: bis Freitag."));
    // Position 3 is right behind "Re:", above the dashed line, so the answer is written before the
    // quoted text.
    QCOMPARE(messages->Memo1->textCursor().position(), 3);
    fworld->GrabBoth(QStringLiteral("nachrichten-verfassen"));
    messages->btnCancelClick();
    messages->ListItemClick(2);
    messages->btnForward->click();
    QCOMPARE(messages->editBetreff->text(), QStringLiteral("FWD: Inventur am Samstag"));
    QVERIFY(messages->Memo1->toPlainText().startsWith(
            QStringLiteral("FWD: \n-------------------\n\nBitte um 8 Uhr")));
    // A forwarded message takes over subject and text but no recipient; those of the reply
    // cancelled above must not come back either.
    QVERIFY(messages->EmpfNrs().empty());
}

void tst_Kommunikation::sendingOncePerMessageAndKeepsTextOnFailure()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    // Fills the page for a new message. The recipient is added by number and name, without the
    // lookup that typing a name goes through.
    const auto compose = [messages](int usernr, const QString &name, const QString &subject,
                                    const QString &text) {
        messages->btnNew->click();
        messages->AddUser(usernr, name, QStringLiteral("G"));
        messages->editBetreff->setText(subject);
        messages->Memo1->setPlainText(text);
    };
    compose(2, QStringLiteral("admin"), QStringLiteral("Eins"), QStringLiteral("a\nb"));
    // Two taps while the first send runs: one message.
    fserver->AddFault({{"method", "SendNachricht"}, {"delayMs", 500}});
    messages->btnSend->click();
    // The direct call goes past the button, so a button disabled by the first tap is not enough:
    // btnSendClick() itself must ignore a send while another one is running.
    messages->btnSendClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(messages->CurrentPage(), int(TNachrichtenManagerFr::tabList));
    compose(3, QStringLiteral("Jürgen/Lager"), QStringLiteral("Zwei"), QStringLiteral("c"));
    messages->btnSend->click();
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("SendNachricht"));
    QCOMPARE(calls.size(), 2);
    // The first argument holds the recipients' numbers as a JSON list and the third the text, one
    // entry per line, so "a\nb" arrives as "a","b".
    QVERIFY(calls[0].at(0).toString().contains(QStringLiteral("[2]")));
    QVERIFY(calls[0].at(2).toString().contains(QStringLiteral("\"a\",\"b\"")));
    QVERIFY(calls[1].at(0).toString().contains(QStringLiteral("[3]")));
    // The lines of the first message must not be sent again with the second one.
    QVERIFY(!calls[1].at(2).toString().contains(QStringLiteral("\"a\"")));

    // A failed send keeps what was written.
    compose(2, QStringLiteral("admin"), QStringLiteral("Drei"), QStringLiteral("d"));
    fserver->AddFault({{"method", "SendNachricht"}, {"status", 500}, {"body", "kaputt"}});
    messages->btnSend->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(messages->CurrentPage(), int(TNachrichtenManagerFr::tabSend));
    QCOMPARE(messages->editBetreff->text(), QStringLiteral("Drei"));
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{2}));
    // The button has to come back after the error, or the text that was kept could not be sent
    // again.
    QVERIFY(messages->btnSend->isEnabled());
}

void tst_Kommunikation::backStepsThroughThePages()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    messages->ListItemClick(0);
    messages->btnForward->click();
    QList<int> pages;
    bool handled = true, closeMe = false;
    // Starts on the page for writing, two pages in. The first step leads to page 1, the message,
    // the second to page 0, the list. The third is not handled by the frame and is noted as -1,
    // which leaves closing to the caller.
    for (int i = 0; i < 3; ++i) {
        messages->BackButtonClicked(handled, closeMe);
        pages << (handled ? messages->CurrentPage() : -1);
    }
    QCOMPARE(pages, (QList<int>{1, 0, -1}));
}

void tst_Kommunikation::userPickerAddsTheTappedUserAndCloses()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    messages->btnNew->click();
    QVERIFY(messages->btnSearchUser->isVisible());
    messages->btnSearchUser->click();
    fworld->Release();
    auto *picker = qobject_cast<TUsersFr *>(fworld->Current());
    QVERIFY(picker);
    // Nothing loads before the first search; "," searches like an empty text.
    QVERIFY(fworld->Calls(QStringLiteral("Users")).size() <= 1);
    // Runs one search in the picker and returns the names found, in the order of its list.
    const auto search = [this, picker](const QString &text) {
        picker->editSearch->setText(text);
        picker->btnSuche->click();
        fworld->Idle();
        QStringList names;
        for (const TUsersFr::TUser &user : picker->Users())
            names << user.name;
        return names;
    };
    const QStringList all = search(QString());
    QVERIFY(all.contains(QStringLiteral("admin")));
    QCOMPARE(search(QStringLiteral(",")), all);
    // The last call carried an empty text, so the comma is dropped before the request and not left
    // to the server.
    QCOMPARE(fworld->Calls(QStringLiteral("Users")).back().at(0).toString(), QString());
    QCOMPARE(search(QStringLiteral("adm")), QStringList{QStringLiteral("admin")});
    fworld->GrabBoth(QStringLiteral("benutzerauswahl"));
    // The search for "adm" left admin as the one hit, so row 0 is user 2. The tap adds him to the
    // message and closes the picker, with no further confirmation.
    picker->gridUsersCellClick(0);
    fworld->Release();
    QCOMPARE(fworld->Current(), messages);
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{2}));
    QCOMPARE(messages->editEmpfaenger->text(), QStringLiteral("admin (Verwaltung);"));
}

void tst_Kommunikation::staffPickerAddsTheStaffMembersUsersAndCloses()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    messages->btnNew->click();
    QVERIFY(fworld->Idle());
    QVERIFY(messages->btnSearchPersonal->isVisible());
    messages->btnSearchPersonal->click();
    fworld->Idle();
    fworld->Release();
    auto *search = qobject_cast<TPersonalSucheFr *>(fworld->Current());
    QVERIFY(search);
    search->btnSuche->click();
    QVERIFY(fworld->Idle());
    // Staff 17 is the user anna; picking the row hands her over and closes the search, once.
    int row = -1;
    // Looks for the row by staff number instead of assuming a position; row stays -1 when the
    // number is not listed.
    for (int r = 0; r < search->VirtualTable1.RecordCount() && row < 0; ++r)
        if (search->NrOfRow(r) == 17)
            row = r;
    QVERIFY(row >= 0);
    fworld->GrabBoth(QStringLiteral("personalsuche"));
    // A caption tap orders the rows shown, the next one reverses them; nothing is fetched again.
    const int searches = fworld->Calls(QStringLiteral("SearchPersonal")).size();
    QList<int> nrs;
    for (int r = 0; r < search->VirtualTable1.RecordCount(); ++r)
        nrs << search->NrOfRow(r);
    QVERIFY(nrs.size() > 2);
    // Emits the header's signal directly, which does the same as a tap on the first caption
    // without having to find its place on the screen.
    const auto firstAfterTap = [this, search]() {
        Q_EMIT search->gridData->horizontalHeader()->sectionClicked(0);
        fworld->Idle();
        return search->NrOfRow(0);
    };
    // The first tap sorts upwards and the second downwards, so the smallest and then the largest
    // number is on top. The expected values come from the rows read before sorting.
    QCOMPARE(firstAfterTap(), *std::min_element(nrs.begin(), nrs.end()));
    QCOMPARE(firstAfterTap(), *std::max_element(nrs.begin(), nrs.end()));
    QCOMPARE(fworld->Calls(QStringLiteral("SearchPersonal")).size(), searches);
    // Sorting has moved the rows, so the row found earlier no longer points to staff 17 and has to
    // be looked up again.
    row = -1;
    for (int r = 0; r < search->VirtualTable1.RecordCount() && row < 0; ++r)
        if (search->NrOfRow(r) == 17)
            row = r;
    search->ChooseRow(row);
    // A second choice before the search is released must not hand the users over again; the
    // recipients below would show it.
    search->ChooseRow(row);
    fworld->Release();
    QCOMPARE(fworld->Current(), messages);
    // Staff 17 works as anna and as the till account: both become recipients, in table order.
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{1, 8}));
    QVERIFY(messages->editEmpfaenger->text().contains(QStringLiteral("kasse.mobil (")));
    // Used as a picker, the search hands the choice back and does not open the staff record.
    QVERIFY(Opened().isEmpty());

    // A staff member without a user adds nobody; the search still closes.
    messages->btnSearchPersonal->click();
    fworld->Idle();
    fworld->Release();
    search = qobject_cast<TPersonalSucheFr *>(fworld->Current());
    QVERIFY(search);
    search->btnSuche->click();
    QVERIFY(fworld->Idle());
    row = -1;
    for (int r = 0; r < search->VirtualTable1.RecordCount() && row < 0; ++r)
        if (search->NrOfRow(r) == 18)
            row = r;
    QVERIFY(row >= 0);
    search->ChooseRow(row);
    fworld->Release();
    QCOMPARE(fworld->Current(), messages);
    // Staff 18 has no user, so the recipients from the first pick stay as they were.
    QCOMPARE(messages->EmpfNrs(), (std::vector<int>{1, 8}));
}

void tst_Kommunikation::staffPlusNeedsTheEditingPermission_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("opened");
    // The plus button opens the staff record with number 0. In the other row the server answers
    // the question for the permission with an error, and a missing answer has to count as a no.
    QTest::newRow("granted") << false << QStringList{QStringLiteral("Personal 0")};
    QTest::newRow("no answer") << true << QStringList();
}

void tst_Kommunikation::staffPlusNeedsTheEditingPermission()
{
    QFETCH(bool, refused);
    QFETCH(QStringList, opened);
    fworld = std::make_unique<CustomersWorld>(*fserver);
    // Granting the staff record leaves the server's answer to PersonalEditable as the one thing
    // that differs between the two rows.
    fworld->shell->Grant({QStringLiteral("TPersonalDetailFr")});
    if (refused)
        fserver->AddFault({{"method", "PersonalEditable"}, {"status", 500}, {"body", "nein"}});
    auto *search = qobject_cast<TPersonalSucheFr *>(TServicesFr::Host().OpenRoot<ISearchScreen>(
            kPersonalSucheScreen, [](ISearchScreen &s) { s.InitSearch(QString(), false); }));
    QVERIFY(search);
    fworld->Idle();
    fworld->Release();
    search->PlusClicked();
    fworld->Release();
    QCOMPARE(Opened(), opened);
}

void tst_Kommunikation::linksOpenTheirRecordsWithTheAccessCheck_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");
    // Each row names what must be opened and what must be shown. The first three open although
    // OpenMessages() grants no right for them; an unknown type does nothing and says nothing. The
    // staff record is secured and its right is missing, so a message appears and the record stays
    // closed.
    QTest::newRow("article") << "Artikel"
                             << "Artikel 100001" << QString();
    QTest::newRow("repair order") << "Werkstatt"
                                  << "Werkstatt 100001" << QString();
    QTest::newRow("appointment") << "Termin"
                                 << "Termin 100001" << QString();
    QTest::newRow("unknown type") << "Foo" << QString() << QString();
    QTest::newRow("secured staff record without the right")
            << "Personal" << QString() << "Keine Berechtigung für 'TPersonalDetailFr'.";
}

void tst_Kommunikation::linksOpenTheirRecordsWithTheAccessCheck()
{
    QFETCH(QString, typ);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    messages->OpenLink(Link(typ.toLatin1().constData(), 100001));
    fworld->Release();
    // An empty entry in the table means that nothing was opened. It has to become an empty list,
    // since a list holding one empty text would not be equal to it.
    QCOMPARE(Opened(), opened.isEmpty() ? QStringList{} : QStringList{opened});
    QCOMPARE(fworld->Shown(), message);
}

void tst_Kommunikation::minDBLinkOpensTheViewAndOkRecords()
{
    TNachrichtenManagerFr *messages = OpenMessages();
    QVERIFY(messages);
    messages->ListItemClick(0);
    QVERIFY(fworld->Idle());
    QVERIFY(messages->rctLinks->isVisible());
    messages->rctLinks->click();
    QStringList links;
    for (int i = 0; i < messages->ListView1->count(); ++i)
        links << messages->ListView1->item(i)->text();
    // The order of the links is compared too, because the click below takes the last one, "MinDB
    // 100001".
    QCOMPARE(links, (QStringList{"Artikel 100001", "Beleg 0815", "Kunde 20001", "Artikel 100002",
                                 "Termin 1", "MinDB 100001"}));
    fworld->GrabBoth(QStringLiteral("nachrichten-verknuepfungen"));
    QListWidget *list = messages->ListView1;
    // The item's rectangle is given in viewport coordinates, so the last row has to be scrolled
    // into view before its centre can be hit by a mouse click.
    list->scrollToItem(list->item(list->count() - 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(list->count() - 1)).center());
    QVERIFY(fworld->Idle());
    auto *view = qobject_cast<TUnterschreitungMinDBFr *>(fworld->Current());
    QVERIFY(view);
    QVERIFY(view->Loaded());
    QCOMPARE(view->Figures().vkbrutto, 59.5);
    QCOMPARE(view->Figures().rabatt, 10.0);
    QCOMPARE(view->lblArtNr->text(), QStringLiteral("100001"));
    fworld->GrabBoth(QStringLiteral("mindb"));
    // Without a reason the server records nothing: the view says so and stays.
    view->btnOK->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Shown(), QStringLiteral("Fehler beim Speichern in UnterschreitungMinDB!"));
    fworld->Dialog()->hide();
    QCOMPARE(fworld->Current(), view);
    view->EGrund->setText(QStringLiteral("Ausstellungsstück"));
    view->btnOK->click();
    // The second tap comes while the first one is being saved and must not record again: one
    // refused call and one accepted call make two, not three.
    view->btnOK->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(fworld->Current(), messages);
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("SetMinDB"));
    QCOMPARE(calls.size(), 2);
    // Index 1 is the call that carried the reason. Its second argument is the article number that
    // the view showed.
    QCOMPARE(calls[1].at(0).toInt(), 1);
    QCOMPARE(calls[1].at(1).toInt(), 100001);
    QCOMPARE(calls[1].at(2).toInt(), 980001);
}

VELKORA_TEST_MAIN(tst_Kommunikation)
#include "tst_Kommunikation.moc"
