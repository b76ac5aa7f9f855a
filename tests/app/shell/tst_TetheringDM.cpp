// App tethering in the logged-in shell: companion apps run as second processes on loopback
// (tests/support/TetheringPeer.cpp), the main frame searches and the user picks; what the
// picked companion sends opens screens (area stand-ins record how), what others send does not.

#include "AreaScreens.h"
#include "app/shell/TetheringDM.h"
#include "app/shell/TetheringSecretFr.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/ConnectionManager.h"
#include "services/TempAppFolder.h"
#include "support/TestMain.h"
#include "support/TetheringPeerProcess.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QtTest>

namespace {

// Peer() gives this value to a companion by default, and the tests store it for the module;
// pairing needs the same value on both sides.
const QString kSecret = QStringLiteral("Laden-Kennwort-7");

// The web page screen as the tethering receiver sees it: the address it was given.
class TWebpageFr : public TVelkoraFr, public IWebpageScreen
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    // The call is written to the shared area log in the form "TWebpageFr.Init(address)", so a test
    // can check both that the page was replaced and with which address.
    void Init(const QString &address) override
    {
        faddress = address;
        AreaLog().append(QStringLiteral("TWebpageFr.Init(") + address + QLatin1Char(')'));
    }
    // A page given as HTML has no address, so ShownAddress() returns an empty string afterwards.
    void InitHTML(const QString &) override { faddress.clear(); }
    QString ShownAddress() const override { return faddress; }

private:
    QString faddress;
};

// Everything Qt's message handler sees while it is installed.
QStringList &Logged()
{
    // The list lives as long as the process, so a test has to clear it before it starts capturing.
    static QStringList lines;
    return lines;
}

// Type and context are dropped and nothing is passed on, so messages do not reach the normal
// output while this handler is installed.
void Capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    Logged().append(text);
}

} // namespace

// Two setups share this class. Tests of searching and picking use fdm, a new module per test, and
// drive it through the main frame's popover. Tests of the receiving rules use the long-lived
// fresident and mostly hand it resources directly, which saves a search for each data row.
class tst_TetheringDM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void secretIsAskedOnceAndStoredSealed();
    void onlyPairedZoqPeersAreListed();
    void appResourcesFromTheSelectedPeerOnly();
    void appValuesAreParsedStrictly_data();
    void appValuesAreParsedStrictly();
    void synchronArtikelStoresAndOpens_data();
    void synchronArtikelStoresAndOpens();
    void urlReplacesADifferentWebPageOnly_data();
    void urlReplacesADifferentWebPageOnly();
    void sendingToALostPeerTellsAndReconnects();
    void peerShutDownLeavesTheSelection();
    void rootOpeningWaitsForTheScreensConfirmation();

private:
    // Starts a companion that probes nothing; the module probes it.
    TTetheringPeerProcess *Peer(const QString &text, const QString &group = "zoq",
                                const QString &secret = kSecret);
    // Opens the main frame, turns tethering on and waits for the picker.
    TMainFrameFr *Search();
    // Picks the rows with the given texts and confirms.
    void Pick(TMainFrameFr *frame, const QStringList &texts);
    Tethering::TRemoteProfile Selected(int index) const;
    // A module paired with one companion ("Kasse 2") and that one selected, made once for the
    // tests of the receiving rules, which need no search of their own.
    TTetheringDM *Resident();
    Tethering::TRemoteProfile ResidentPeer() const
    {
        // Resident() lists a single companion in its options, so index 0 is that one. An empty
        // list gives a default profile instead of an out-of-range access.
        return fresident->Manager()->RemoteProfiles().value(0);
    }
    QString DialogText() const { return fworld->form->GetDialog()->Text(); }

    // One server serves the whole run; each test's ShellWorld is built on it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::shared_ptr<MemoryKeyStore> fkeys;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TTetheringDM> fdm;
    std::vector<std::unique_ptr<TTetheringPeerProcess>> fpeers;
    std::unique_ptr<TTetheringPeerProcess> fresidentPeer;
    // Outlives the single test, unlike fdm. A callback set on it must be removed before the test
    // returns if it captures that test's local variables.
    std::unique_ptr<TTetheringDM> fresident;
};

void tst_TetheringDM::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    RegisterShellScreens();
    RegisterAreaScreens();
    TScreenRegistry::Instance().Register<TWebpageFr>(kWebpageScreen);
}

// The per-test cleanup leaves the resident pair alone, so it ends here: first the module, then the
// companion process it is connected to.
void tst_TetheringDM::cleanupTestCase()
{
    fresident.reset();
    fresidentPeer.reset();
}

TTetheringDM *tst_TetheringDM::Resident()
{
    // Later calls return the existing module without storing the secret again, although each test
    // has its own key store and folder by then.
    if (fresident)
        return fresident.get();
    fresidentPeer = std::make_unique<TTetheringPeerProcess>();
    if (!fresidentPeer->Start({QStringLiteral("Kasse 2"), QStringLiteral("zoq"), kSecret, {}}))
        return nullptr;
    // Stored before Enable(), because a module without a secret cannot pair with the companion
    // started above.
    TConnectionManager::SetTetheringSecret(kSecret);
    fresident = std::make_unique<TTetheringDM>();
    fresident->AutoConnectTimeoutMs = 400;
    Tethering::TOptions options;
    options.discoveryPort = 0;
    options.broadcast = false;
    options.listenAddress = QHostAddress::LocalHost;
    // Broadcast is off, so the companion is named by its loopback address and its own discovery
    // port.
    options.peers.append({QHostAddress::LocalHost, fresidentPeer->DiscoveryPort()});
    fresident->SetManagerOptions(options);
    QString error;
    if (!fresident->Enable(error))
        return nullptr;
    bool ended = false;
    // Set before AutoConnect() so that the end of the search cannot be missed. The wait below runs
    // the event loop for up to 20 seconds until the flag changes.
    fresident->OnAppConnected = [&ended] {
        ended = true;
    };
    fresident->AutoConnect();
    if (!QTest::qWaitFor([&] { return ended; }, 20000))
        return nullptr;
    // The callback refers to the local variable "ended", which is gone once this function returns,
    // while the module lives on.
    fresident->OnAppConnected = {};
    fresident->EndAutoConnect();
    fresident->SetSelectedProfiles({0});
    // Reading the selection back makes sure that index 0 really exists in the module's list; a
    // resident without a selected companion would ignore what the tests feed it.
    if (fresident->GetSelectedIndexes() != QList<int>{0})
        return nullptr;
    return fresident.get();
}

// Qt Test runs this before each data row too, so every row gets a new folder, key store, form and
// module. No tethering secret is stored at this point: tests that search store it first, and the
// secret test relies on its absence to get the prompt.
void tst_TetheringDM::init()
{
    // Comes before the parts that store settings, because Settings.ini is written to this folder.
    fhome = std::make_unique<TempAppFolder>();
    fkeys = std::make_shared<MemoryKeyStore>();
    TConnectionManager::SetKeyStore(fkeys);
    fworld = std::make_unique<ShellWorld>(*fserver);
    // The web page screen is added to the menu rights for the URL test, which opens it.
    fworld->Grant(AllMenuRights() << QStringLiteral("TWebpageFr"));
    // Phone size, as the names of the grabbed pictures say; the picker test later switches to 1024
    // x 768 for its tablet picture.
    fworld->form->resize(400, 720);
    fdm = std::make_unique<TTetheringDM>();
    fdm->AutoConnectTimeoutMs = 400;
}

// Takes the form down before the module, then the companions, and the folder after the parts that
// may use it. The resident module and its companion stay for the next test.
void tst_TetheringDM::cleanup()
{
    fworld.reset();
    fdm.reset();
    fpeers.clear();
    fhome.reset();
    TConnectionManager::SetKeyStore(nullptr);
}

// Returns null when the process does not start, so callers check the result. The process belongs
// to fpeers and runs until cleanup(). Adding further companions moves only the owning pointers, so
// a pointer returned earlier stays valid. The index in fpeers is the starting order, which some
// tests use.
TTetheringPeerProcess *tst_TetheringDM::Peer(const QString &text, const QString &group,
                                             const QString &secret)
{
    auto peer = std::make_unique<TTetheringPeerProcess>();
    if (!peer->Start({text, group, secret, {}}))
        return nullptr;
    fpeers.push_back(std::move(peer));
    return fpeers.back().get();
}

// Needs the secret stored and the companions started beforehand: without a secret the click opens
// the password popup instead of a search, and the peer list is copied from fpeers once. Returns
// null if the picker has not appeared after 20 seconds.
TMainFrameFr *tst_TetheringDM::Search()
{
    Tethering::TOptions options;
    options.discoveryPort = 0;
    options.broadcast = false;
    options.listenAddress = QHostAddress::LocalHost;
    for (const auto &peer : fpeers)
        options.peers.append({QHostAddress::LocalHost, peer->DiscoveryPort()});
    fdm->SetManagerOptions(options);
    TMainFrameFr *frame = fworld->OpenMainFrame();
    // Sends the menu's own signal instead of a mouse click, so the options need not be open on the
    // form.
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(frame->FlbiTethering);
    if (!QTest::qWaitFor([&] { return frame->TetheringPopover()->isVisible(); }, 20000))
        return nullptr;
    return frame;
}

// Sets the state of each row, so rows that are not named become unselected. A text without a
// matching row is ignored, which is why the tests check the resulting selection or label.
void tst_TetheringDM::Pick(TMainFrameFr *frame, const QStringList &texts)
{
    for (int i = 0; i < frame->TetheringPicker()->count(); ++i)
        frame->TetheringPicker()->item(i)->setSelected(
                texts.contains(frame->TetheringPicker()->item(i)->text()));
    frame->TetheringProfilesSelected();
}

// The index counts the module's list, which can be shorter than the manager's because paired peers
// of another group are left out. The lookup therefore goes by text, and the companions of one test
// need different names. Without a match the result is an empty profile.
Tethering::TRemoteProfile tst_TetheringDM::Selected(int index) const
{
    const QList<Tethering::TRemoteProfile> remote = fdm->Manager()->RemoteProfiles();
    for (const Tethering::TRemoteProfile &profile : remote)
        if (profile.text == fdm->RemoteProfiles().value(index).Text)
            return profile;
    return {};
}

void tst_TetheringDM::secretIsAskedOnceAndStoredSealed()
{
    QVERIFY(Peer(QStringLiteral("Kasse 2")));
    // Turns on debug output of all categories, so that a secret written by a rarely enabled debug
    // line would be captured as well.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    Logged().clear();
    const QtMessageHandler previous = qInstallMessageHandler(Capture);

    TMainFrameFr *frame = fworld->OpenMainFrame();
    // Search() cannot be used here: it waits for the picker, which appears only after the password
    // has been entered.
    Tethering::TOptions options;
    options.discoveryPort = 0;
    options.broadcast = false;
    options.listenAddress = QHostAddress::LocalHost;
    options.peers.append({QHostAddress::LocalHost, fpeers.front()->DiscoveryPort()});
    fdm->SetManagerOptions(options);
    Q_EMIT fworld->form->GetMainOptions()->ItemClicked(frame->FlbiTethering);
    TZOQPopupF *popup = TZOQPopupF::LastOpenPopup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->GetCaption(), QStringLiteral("Tethering-Kennwort"));
    auto *secretFr = popup->InnerFrame<TTetheringSecretFr>();
    QCOMPARE(secretFr->EKennwort->echoMode(), QLineEdit::Password);
    // The click alone must not start tethering; it waits for the password.
    QVERIFY(!fdm->Enabled());
    QTest::keyClicks(secretFr->EKennwort, kSecret);
    fworld->Grab(QStringLiteral("tethering-secret-phone"));
    QTest::mouseClick(popup->btnSave, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return frame->TetheringPopover()->isVisible(); }, 20000));
    QCOMPARE(Texts(frame->TetheringPicker()), QStringList{QStringLiteral("Kasse 2")});

    // Capturing covers the typing, the saving and the whole search. It stops before the loop, so
    // nothing is appended to the list while it is read.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    for (const QString &line : Logged())
        QVERIFY2(!line.contains(kSecret), qPrintable(line));
    QFile settings(fhome->File(QStringLiteral("Settings.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    // The section and the marker have to be present first; otherwise the missing plain text would
    // also be true of a file in which nothing was stored.
    QVERIFY(stored.contains("[Tethering]"));
    QVERIFY(stored.contains("{vkenc1}"));
    QVERIFY(!stored.contains(kSecret.toUtf8()));
    QVERIFY(fdm->HasSecret());
}

void tst_TetheringDM::onlyPairedZoqPeersAreListed()
{
    TConnectionManager::SetTetheringSecret(kSecret);
    QVERIFY(Peer(QStringLiteral("Kasse 2")));
    QVERIFY(Peer(QStringLiteral("Andere Gruppe"), QStringLiteral("other")));
    // Right group but another secret, so this companion fails at pairing; the one before it has
    // the right secret but another group and fails only at the listing.
    QVERIFY(Peer(QStringLiteral("Falsches Kennwort"), QStringLiteral("zoq"),
                 QStringLiteral("anders")));
    QVERIFY(Peer(QStringLiteral("Lager-Tablet")));
    TMainFrameFr *frame = Search();
    QVERIFY(frame);
    QStringList listed = Texts(frame->TetheringPicker());
    // The companions may answer in any order, so the list is sorted before comparing.
    listed.sort();
    QCOMPARE(listed, (QStringList{"Kasse 2", "Lager-Tablet"}));
    // With nothing picked yet the menu entry carries no device name.
    QCOMPARE(frame->FlbiTethering->text(), QStringLiteral("Tethering"));
    fworld->Grab(QStringLiteral("tethering-picker-phone"));
    fworld->form->resize(1024, 768);
    frame->ShowMVTethering();
    fworld->Grab(QStringLiteral("tethering-picker-tablet"));
    // The peer with the wrong secret was refused by both sides, the one of another group is
    // paired but not offered.
    QVERIFY(!fpeers[2]->WaitFor(QStringLiteral("refused"), 5000).isEmpty());
    // "Kasse 2", "Andere Gruppe" and "Lager-Tablet" make 3 paired peers, while the picker lists 2.
    QCOMPARE(fdm->Manager()->RemoteProfiles().size(), 3);
}

void tst_TetheringDM::appResourcesFromTheSelectedPeerOnly()
{
    TConnectionManager::SetTetheringSecret(kSecret);
    TTetheringPeerProcess *kasse = Peer(QStringLiteral("Kasse 2"));
    TTetheringPeerProcess *lager = Peer(QStringLiteral("Lager-Tablet"));
    QVERIFY(kasse && lager);
    TMainFrameFr *frame = Search();
    QVERIFY(frame);
    Pick(frame, {QStringLiteral("Kasse 2")});
    QCOMPARE(frame->FlbiTethering->text(), QStringLiteral("Tethering Kasse 2"));

    // The unselected device is heard but ignored; the selected one opens the article search.
    lager->Command(QStringLiteral("send APP artikel=999"));
    QCOMPARE(lager->WaitFor(QStringLiteral("sent")), QStringLiteral("sent 1"));
    kasse->Command(QStringLiteral("send APP artikel=123"));
    QCOMPARE(kasse->WaitFor(QStringLiteral("sent")), QStringLiteral("sent 1"));
    QVERIFY(QTest::qWaitFor([] { return !AreaLog().isEmpty(); }, 10000));
    QCOMPARE(AreaLog(), QStringList{QStringLiteral("TArtikelSucheFr.Init(\"123\")")});
}

// Each row gives the raw value of an APP resource and the expected area log; an empty log means
// that the value is refused without opening a screen.
void tst_TetheringDM::appValuesAreParsedStrictly_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("article") << "artikel=123" << QStringList{"TArtikelSucheFr.Init(\"123\")"};
    // "x" is not a number, so the article number is skipped and the EAN in the same value is used.
    QTest::newRow("no number, EAN instead")
            << "artikel=x&artikelean=4711" << QStringList{"TArtikelSucheFr.Init(\"4711\")"};
    // The value is percent-decoded, %27 to an apostrophe and %3B to a semicolon, and reaches the
    // search unchanged as text.
    QTest::newRow("EAN is search text only")
            << "artikelean=40%27%3B12" << QStringList{"TArtikelSucheFr.Init(\"40';12\")"};
    QTest::newRow("order with article")
            << "belegartikel=5" << QStringList{"TInvoiceFr.InitFrom(5,Auftrag)"};
    QTest::newRow("query form") << "?belegartikel=6"
                                << QStringList{"TInvoiceFr.InitFrom(6,Auftrag)"};
    QTest::newRow("signed number") << "belegartikel=-5" << QStringList{};
    // Decodes to "12" followed by a blank, which is not trimmed but refused.
    QTest::newRow("number with blank") << "artikel=12%20" << QStringList{};
    // Above 2147483647, the largest 32-bit int, so it must be refused and not cut down to some
    // other article number.
    QTest::newRow("number too large") << "artikel=99999999999" << QStringList{};
    QTest::newRow("empty EAN") << "artikelean=" << QStringList{};
    QTest::newRow("EAN with line break") << "artikelean=47%0A11" << QStringList{};
    QTest::newRow("unknown parameter") << "kunde=42" << QStringList{};
}

// The receiver's rules, fed as the manager hands a resource of the selected device over.
void tst_TetheringDM::appValuesAreParsedStrictly()
{
    QFETCH(QString, value);
    QFETCH(QStringList, log);
    TTetheringDM *dm = Resident();
    QVERIFY(dm);
    QVERIFY(fworld->OpenMainFrame());
    // Calling the receiver directly is synchronous, so the log can be compared at once and the
    // refused rows need no waiting time.
    dm->OnResourceReceived(ResidentPeer(), QStringLiteral("APP"), value);
    QCOMPARE(AreaLog(), log);
}

void tst_TetheringDM::synchronArtikelStoresAndOpens_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("synchron");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("opened");
    QTest::newRow("both off") << false << false << false << false << false;
    QTest::newRow("save only") << true << false << false << true << false;
    QTest::newRow("synchron only") << false << true << false << false << true;
    // A running work holds back only the opening; the number is still stored and reported.
    QTest::newRow("both, a work runs") << true << true << true << true << false;
}

void tst_TetheringDM::synchronArtikelStoresAndOpens()
{
    QFETCH(bool, save);
    QFETCH(bool, synchron);
    QFETCH(bool, busy);
    QFETCH(bool, stored);
    QFETCH(bool, opened);
    TTetheringDM *dm = Resident();
    QVERIFY(dm);
    QVERIFY(fworld->OpenMainFrame());
    // The main frame's first pick-up check shows the busy indicator too.
    QVERIFY(fworld->Idle());
    // The resident keeps its list between rows, so the expectation is built on the previous
    // content. Starting from an empty list, "save only" leaves one 224958 and the last row leaves
    // two, as a repeated number is appended again.
    const QList<int> before = dm->ArtNrList();
    fworld->form->SetGlobalProperty(QStringLiteral("tetheringsaveartikel"), save);
    fworld->form->SetGlobalProperty(QStringLiteral("tetheringsynchron"), synchron);
    QList<int> fired;
    dm->SetOnNewArtikelReceived([&fired](int artnr) { fired.append(artnr); });
    if (busy)
        fworld->form->AddWork(QStringLiteral("Artikel"));
    // Goes through the real connection, unlike the other receiving tests, so the effect arrives
    // later and has to be waited for.
    fresidentPeer->Command(QStringLiteral("send APP synchronartikel=224958"));
    // Each row expects at most one effect, so the first one ends the wait. "both off" expects none
    // and uses the full 3 seconds.
    QVERIFY(QTest::qWaitFor([&] { return !fired.isEmpty() || !AreaLog().isEmpty(); }, 3000)
            == (stored || opened));
    if (busy)
        fworld->form->RemoveWork(QStringLiteral("Artikel"));
    QCOMPARE(dm->ArtNrList(), stored ? before + QList<int>{224958} : before);
    QCOMPARE(fired, stored ? QList<int>{224958} : QList<int>{});
    QCOMPARE(AreaLog(), opened ? QStringList{"TArtikelSucheFr.Init(\"224958\")"} : QStringList{});
    // The callback writes to the local list "fired" and must not stay on the module, which
    // outlives this row.
    dm->SetOnNewArtikelReceived({});
}

void tst_TetheringDM::urlReplacesADifferentWebPageOnly_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("other https page") << "https://shop.example.de/artikel/7" << true;
    QTest::newRow("other http page") << "http://shop.example.de/b" << true;
    QTest::newRow("the page shown") << "https://shop.example.de/a" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "zoqapp://artikel/7" << false;
    QTest::newRow("no host") << "https:///x" << false;
}

void tst_TetheringDM::urlReplacesADifferentWebPageOnly()
{
    QFETCH(QString, url);
    QFETCH(bool, replaced);
    TTetheringDM *dm = Resident();
    QVERIFY(dm);
    QVERIFY(fworld->OpenMainFrame());
    // Not on the web page screen: nothing opens.
    dm->OnResourceReceived(ResidentPeer(), QStringLiteral("URL"), QStringLiteral("https://a.de/"));
    QVERIFY(AreaLog().isEmpty());
    fworld->form->Host()->Open<IWebpageScreen>(kWebpageScreen, [](IWebpageScreen &page) {
        page.Init(QStringLiteral("https://shop.example.de/a"));
    });
    AreaLog().clear();
    dm->OnResourceReceived(ResidentPeer(), QStringLiteral("URL"), url);
    QCOMPARE(AreaLog(), replaced ? QStringList{"TWebpageFr.Init(" + url + ")"} : QStringList{});
}

void tst_TetheringDM::sendingToALostPeerTellsAndReconnects()
{
    TConnectionManager::SetTetheringSecret(kSecret);
    TTetheringPeerProcess *kasse = Peer(QStringLiteral("Kasse 2"));
    QVERIFY(kasse);
    TMainFrameFr *frame = Search();
    QVERIFY(frame);
    // Nothing selected: nothing is sent and nobody is told.
    fdm->SendString(QStringLiteral("URL"), QStringLiteral("https://shop.example.de/1"));
    QVERIFY(DialogText().isEmpty());
    Pick(frame, {QStringLiteral("Kasse 2")});
    fdm->SendString(QStringLiteral("URL"), QStringLiteral("https://shop.example.de/2"));
    QCOMPARE(kasse->WaitFor(QStringLiteral("received")),
             QStringLiteral("received URL https://shop.example.de/2"));

    kasse->Command(QStringLiteral("drop"));
    QVERIFY(!kasse->WaitFor(QStringLiteral("dropped")).isEmpty());
    const QString id = Selected(0).profileId;
    // The companion has closed the link, but the module may notice it a little later; sending
    // before that could miss the "nicht verbunden" case.
    QVERIFY(QTest::qWaitFor([&] { return !fdm->Manager()->IsConnected(id); }, 10000));
    // This failed send also starts the reconnection; the companion process is still running, so
    // the second message follows without any action by the user.
    fdm->SendString(QStringLiteral("URL"), QStringLiteral("https://shop.example.de/3"));
    QCOMPARE(DialogText(), QStringLiteral("Kasse 2 ist nicht verbunden."));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
    QVERIFY(QTest::qWaitFor(
            [&] { return DialogText() == QStringLiteral("Kasse 2 ist jetzt wieder verbunden."); },
            10000));
    fdm->SendString(QStringLiteral("URL"), QStringLiteral("https://shop.example.de/4"));
    // The next text received is number 4, so number 3 was not kept and delivered after the
    // reconnection.
    QCOMPARE(kasse->WaitFor(QStringLiteral("received")),
             QStringLiteral("received URL https://shop.example.de/4"));
}

void tst_TetheringDM::peerShutDownLeavesTheSelection()
{
    TConnectionManager::SetTetheringSecret(kSecret);
    QVERIFY(Peer(QStringLiteral("Kasse 2")));
    QVERIFY(Peer(QStringLiteral("Lager-Tablet")));
    TMainFrameFr *frame = Search();
    QVERIFY(frame);
    Pick(frame, {QStringLiteral("Kasse 2"), QStringLiteral("Lager-Tablet")});
    QCOMPARE(fdm->GetSelectedIndexes().size(), 2);
    TTetheringPeerProcess *kasse = fpeers[0].get();
    QVERIFY(kasse->Quit());
    QVERIFY(QTest::qWaitFor([&] { return frame->TetheringPicker()->count() == 1; }, 10000));
    QCOMPARE(Texts(frame->TetheringPicker()), QStringList{QStringLiteral("Lager-Tablet")});
    // Indexes count the current list. If "Lager-Tablet" was row 1 behind "Kasse 2", it has become
    // row 0, and the selection has to move with it.
    QCOMPARE(fdm->GetSelectedIndexes(), QList<int>{0});
    QCOMPARE(frame->FlbiTethering->text(), QStringLiteral("Tethering Lager-Tablet"));
}

// A received "artikel" replaces every screen above the main frame: one with unsaved work asks
// first and keeps its edits on "Nein".
void tst_TetheringDM::rootOpeningWaitsForTheScreensConfirmation()
{
    TTetheringDM *dm = Resident();
    QVERIFY(dm);
    QVERIFY(fworld->OpenMainFrame());
    auto *editing
            = qobject_cast<TAreaFr *>(fworld->form->OpenFrame(QStringLiteral("TKundenSucheFr")));
    QVERIFY(editing);
    editing->needConfirmation = true;
    AreaLog().clear();

    dm->OnResourceReceived(ResidentPeer(), QStringLiteral("APP"), QStringLiteral("artikel=123"));
    QCOMPARE(editing->confirmationAsked, 1);
    QVERIFY(AreaLog().isEmpty());
    // "Nein" drops the request for good: after the releaser has run, the edited screen is still
    // current and nothing was opened.
    editing->CloseFrameConfirmed(TDialogResult::dCancel); // "Nein"
    fworld->Release();
    QCOMPARE(fworld->form->CurrentFrame(), editing);
    QVERIFY(AreaLog().isEmpty());

    // The same request asks anew, as the earlier refusal is not remembered.
    dm->OnResourceReceived(ResidentPeer(), QStringLiteral("APP"), QStringLiteral("artikel=123"));
    QCOMPARE(editing->confirmationAsked, 2);
    editing->CloseFrameConfirmed(TDialogResult::dOK); // "Ja"
    QCOMPARE(AreaLog(), QStringList{QStringLiteral("TArtikelSucheFr.Init(\"123\")")});
    // Still 2: closing after "Ja" must not ask a second time.
    QCOMPARE(editing->confirmationAsked, 2);
    fworld->Release();
    QCOMPARE(fworld->form->CurrentFrame()->metaObject()->className(), "TArtikelSucheFr");
}

VELKORA_TEST_MAIN(tst_TetheringDM)
#include "tst_TetheringDM.moc"
