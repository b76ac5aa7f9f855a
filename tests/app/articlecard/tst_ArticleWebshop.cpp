#include "CardWorld.h"
#include "RealWebpage.h"

#include "app/articlecard/ArtikelBlattFr.h"
#include "app/articlecard/CustomSelOnlyImageFr.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/framework/TetheringSender.h"
#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <QScopeGuard>

// The card's web shop against the reference server (shop 1 offers 100070 and 100071, shop 2
// also 100070; 100903 is in no shop), with stand-ins for the web page and document screens and
// a companion device that records what it is sent; the shop's page as the server serves it in
// the program's own web page screen.

namespace {

// What the companion device received, in order.
class TRecordingSender : public ITetheringSender
{
public:
    // Description and text become one entry joined by a space, so a test can compare a whole
    // message such as "URL " followed by the page address.
    void SendString(const QString &description, const QString &text) override
    {
        sent.append(description + QLatin1Char(' ') + text);
    }
    QStringList sent;
};

// Takes the place of the web page screen without loading anything. It logs the address given to
// Init and keeps the card's two handlers, so a test can call them itself, at a moment of its
// choosing, as a real page would after a load or a tapped link.
class TWebpageFr : public TServicesFr, public IWebpageScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(const QString &address) override
    {
        OpenLog().append("TWebpageFr.Init(" + address + ")");
    }
    void InitHTML(const QString &) override {}
    QString ShownAddress() const override { return QString(); }
    // Stays empty until the card installs its handler; calling an empty std::function throws,
    // which is why appLinks checks the app link handler before using it.
    void SetOnLoadFinished(TLoadFinished handler) override { loaded = std::move(handler); }
    void SetOnAppLink(TAppLink handler) override { appLink = std::move(handler); }
    TLoadFinished loaded;
    TAppLink appLink;
};

// Notes just the overload that takes an article and a document kind; an order for 100071 gives
// "TInvoiceFr.InitFrom(100071,Auftrag)". The other ways to start the screen are accepted but leave
// no entry.
class TInvoiceFr : public TServicesFr, public IBelegScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void InitFrom(int) override {}
    void InitFrom(int artnr, const QString &kind) override
    {
        OpenLog().append(QStringLiteral("TInvoiceFr.InitFrom(%1,%2)").arg(artnr).arg(kind));
    }
    void InitArtikel(const QList<int> &) override {}
    void InitArtikelHub(const QList<int> &, std::function<void(int)>) override {}
};

} // namespace

class tst_ArticleWebshop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void appLinks_data();
    void appLinks();
    void servedShopPageLinksBackIntoTheProgram();
    void pageNavigationIsSentOncePerAddress();
    void connectionShopOpensItsPage_data();
    void connectionShopOpensItsPage();
    void chooserOffersEveryShopAndIsRefilledForTheNextArticle();
    void lateChooserFillOfAnEarlierArticleIsDropped();
    void shopCommands_data();
    void shopCommands();
    void sheetIsDeclaredAnsiWithTheShopAsBase();

private:
    TArtikelDetailNewFr *OpenLoaded(int artnr);
    TWebpageFr *OpenShopPage(TArtikelDetailNewFr *card);
    void SetWebshop(int shop);

    // Members are destroyed in reverse order of declaration, so the world goes before the folder
    // and the server it was built with. cleanup keeps the same order for each test.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<CardWorld> fworld;
    TRecordingSender fsender;
};

void tst_ArticleWebshop::initTestCase()
{
    // Runs once before the first test. The screen registry is shared by the whole process, so
    // these registrations hold for all tests, and a test that swaps one has to put it back.
    fserver = std::make_unique<TRefServer>();
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TArtikelDetailNewFr>(kArtikelDetailScreen);
    registry.Register<TWebpageFr>(kWebpageScreen);
    registry.Register<TInvoiceFr>(kInvoiceScreen);
    registry.Register<TArtikelBlattFr>();
    // Passes the address of a member, so the pointer stays good as long as this test object
    // exists.
    SetTetheringSender(&fsender);
}

void tst_ArticleWebshop::init()
{
    // The folder is made before the world and removed after it, so the world never exists without
    // it.
    fhome = std::make_unique<TempAppFolder>();
    fworld = std::make_unique<CardWorld>(*fserver, QStringLiteral("anna"),
                                         QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fworld->rights.LoadAccessRights({QStringLiteral("TInvoiceFr")});
    // The sender is shared by all tests, so entries of the previous test would otherwise show up
    // in the comparisons of this one.
    fsender.sent.clear();
    // Starts with no shop chosen. It needs fworld->form, so it can't run before the world is
    // built.
    SetWebshop(0);
    // Comes last so that requests made while setting up don't count when a test checks how often a
    // server method was called.
    fserver->ClearLog();
}

void tst_ArticleWebshop::cleanup()
{
    fworld.reset();
    fhome.reset();
    // The server lives on into the next test, so a delay set with AddFault would go on slowing
    // later requests if it stayed.
    fserver->ClearFaults();
}

// Sets the shop of the connection through the form's global property, where the card finds it when
// its link is tapped. 0 stands for no shop.
void tst_ArticleWebshop::SetWebshop(int shop)
{
    fworld->form->SetGlobalProperty(QStringLiteral("webshop"), shop);
}

// Opens a card that loads artnr as part of being opened, then waits until the requests this starts
// have settled, so callers begin with a filled card.
TArtikelDetailNewFr *tst_ArticleWebshop::OpenLoaded(int artnr)
{
    TArtikelDetailNewFr *card = fworld->OpenCard([&](IArtikelCard &c) { c.LoadArtikel(artnr); });
    CardWorld::Idle();
    return card;
}

TWebpageFr *tst_ArticleWebshop::OpenShopPage(TArtikelDetailNewFr *card)
{
    SetWebshop(1);
    card->imgWebshopClick();
    CardWorld::Idle();
    return qobject_cast<TWebpageFr *>(TServicesFr::Host().CurrentFrame());
}

// --- App links ---------------------------------------------------------------------------------

void tst_ArticleWebshop::appLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("opened"); // what the stand-ins were told, or empty
    QTest::addColumn<int>("shownArtnr"); // the card's article afterwards
    QTest::addColumn<bool>("pageClosed");

    // Qt Test calls a data function after initTestCase but before init, so the server's address is
    // available here while fworld is not.
    const QString shop = fserver->Address(QStringLiteral("/webshop/1/artikel/100070"));
    // belegartikel starts an order for the linked article, yet the card stays on 100070; artikel
    // in the next row moves the card itself to 100071. Both close the page.
    QTest::newRow("new order") << "zoqapp://?belegartikel=100071" << shop
                               << "TInvoiceFr.InitFrom(100071,Auftrag)" << 100070 << true;
    QTest::newRow("other article") << "zoqapp://?artikel=100071" << shop << "" << 100071 << true;
    QTest::newRow("letters") << "zoqapp://?artikel=abc" << shop << "" << 100070 << false;
    // Scheme and key are compared with their case, so this row and the next do nothing and leave
    // the page open.
    QTest::newRow("capitals") << "ZOQAPP://?artikel=100071" << shop << "" << 100070 << false;
    QTest::newRow("key in capitals") << "zoqapp://?ARTIKEL=100071" << shop << "" << 100070 << false;
    // The link alone would be valid, but it comes from a page on another host than the shop's, and
    // is therefore ignored.
    QTest::newRow("other host") << "zoqapp://?artikel=100071"
                                << "https://andere.example/seite"
                                << "" << 100070 << false;
    // 99999999999 is above 2147483647, the largest 32-bit int, so it has to be refused rather than
    // cut down to some other article's number.
    QTest::newRow("number too large")
            << "zoqapp://?artikel=99999999999" << shop << "" << 100070 << false;
}

void tst_ArticleWebshop::appLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, opened);
    QFETCH(int, shownArtnr);
    QFETCH(bool, pageClosed);

    TArtikelDetailNewFr *card = OpenLoaded(100070);
    TWebpageFr *shopPage = OpenShopPage(card);
    QVERIFY(shopPage);
    QVERIFY(shopPage->appLink);
    // Opening the page has already logged an Init and sent its address. Both lists are emptied so
    // that what follows comes from the link alone.
    OpenLog().clear();
    fsender.sent.clear();
    shopPage->appLink(link, page);
    CardWorld::Idle();
    QCOMPARE(OpenLog().join(QLatin1Char(';')), opened);
    QCOMPARE(card->ArtNr(), shownArtnr);
    // The pointer is compared but not followed, so this holds even if the page has been closed by
    // now.
    QCOMPARE(TServicesFr::Host().CurrentFrame() != shopPage, pageClosed);
    // A link into the program is never handed to the companion device.
    QVERIFY(fsender.sent.isEmpty());
}

// The page the server serves for the shop: its two app links, tapped in the real web page
// screen, show the other article on the card and start an order for the shown one.
void tst_ArticleWebshop::servedShopPageLinksBackIntoTheProgram()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    RealWebpage::Register();
    const auto standInAgain = qScopeGuard([&registry] {
        registry.Unregister(kWebpageScreen.ClassName());
        registry.Register<TWebpageFr>(kWebpageScreen);
    });
    QVERIFY(QTest::qWaitForWindowExposed(fworld->form));
    // The links sit under the shop's bar (48 px), each 48 px high with 8 px between them.
    const QPoint auftrag(60, 80);
    const QPoint passendDazu(60, 136);
    // Taps the shop link and waits up to 30 seconds for the page's first finished load, since a
    // click on an unloaded page would find no link. A timeout yields null. QPointer turns null by
    // itself if the page is deleted later.
    const auto openPage = [&](TArtikelDetailNewFr *card) -> QPointer<TServicesFr> {
        card->imgWebshopClick();
        CardWorld::Idle();
        TServicesFr *page = TServicesFr::Host().CurrentFrame();
        if (!QTest::qWaitFor([&] { return RealWebpage::FinishedLoads(page) >= 1; }, 30000))
            return nullptr;
        return page;
    };

    SetWebshop(1);
    TArtikelDetailNewFr *card = OpenLoaded(100070);
    QPointer<TServicesFr> page = openPage(card);
    QVERIFY(page);
    const QString address = fserver->Address(QStringLiteral("/webshop/1/artikel/100070"));
    // The page loaded where the card sent the companion; its finished load sends nothing more.
    QCOMPARE(fsender.sent, QStringList{"URL " + address});
    if (const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR"); !dir.isEmpty())
        fworld->form->grab().save(dir + QStringLiteral("/webshop-page.png"));
    QTest::mouseClick(RealWebpage::TapTarget(page), Qt::LeftButton, {}, passendDazu);
    // The tap passes through the web view, which reports the link some time later, so the card's
    // article is polled instead of compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(card->ArtNr(), 100071, 10000);
    QTRY_VERIFY(TServicesFr::Host().CurrentFrame() != page);
    QVERIFY(OpenLog().isEmpty());
    // The card refills its shop chooser for the new article before the shop is opened again.
    QVERIFY(CardWorld::Idle());

    page = openPage(card);
    QVERIFY(page);
    OpenLog().clear();
    QTest::mouseClick(RealWebpage::TapTarget(page), Qt::LeftButton, {}, auftrag);
    // The order names 100071, not the article the test began with, because the first link has
    // moved the card on.
    QTRY_COMPARE_WITH_TIMEOUT(OpenLog(), QStringList{"TInvoiceFr.InitFrom(100071,Auftrag)"}, 10000);
    // No link into the program went to the companion, only the two shop pages: the first page,
    // closed but not yet freed, no longer speaks for the card.
    QCOMPARE(fsender.sent,
             (QStringList{"URL " + address,
                          "URL " + fserver->Address(QStringLiteral("/webshop/1/artikel/100071"))}));
}

void tst_ArticleWebshop::pageNavigationIsSentOncePerAddress()
{
    TArtikelDetailNewFr *card = OpenLoaded(100070);
    TWebpageFr *page = OpenShopPage(card);
    const QString first = fserver->Address(QStringLiteral("/webshop/1/artikel/100070"));
    const QString other = fserver->Address(QStringLiteral("/webshop/1/artikel/100071"));
    QCOMPARE(fsender.sent, QStringList{"URL " + first});
    // The tap has already sent this address, so the finished load of the same page adds no second
    // entry.
    page->loaded(first);
    page->loaded(other);
    page->loaded(other);
    // Neither an app link, even in capitals, nor a local file may be sent on or replace the card's
    // URL(), which stays at the last shop page.
    page->loaded(QStringLiteral("ZOQAPP://?artikel=100071"));
    page->loaded(QStringLiteral("file:///etc/passwd"));
    QCOMPARE(fsender.sent, (QStringList{"URL " + first, "URL " + other}));
    QCOMPARE(card->URL(), other);
}

// --- Opening the shop --------------------------------------------------------------------------

void tst_ArticleWebshop::connectionShopOpensItsPage_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<int>("shop");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");

    // Shop 2 has its own address form, and the page opens at once although 100070 is in two shops,
    // because the connection already names one.
    QTest::newRow("offered") << 100070 << 2
                             << "TWebpageFr.Init("
                                        + fserver->Address(
                                                QStringLiteral("/marktplatz/velkora/100070"))
                                        + ")"
                             << "";
    QTest::newRow("not in this shop") << 100071 << 2 << ""
                                      << "Dieser Artikel ist im Webshop nicht verfügbar.";
}

void tst_ArticleWebshop::connectionShopOpensItsPage()
{
    QFETCH(int, artnr);
    QFETCH(int, shop);
    QFETCH(QString, opened);
    QFETCH(QString, message);

    TArtikelDetailNewFr *card = OpenLoaded(artnr);
    SetWebshop(shop);
    OpenLog().clear();
    card->imgWebshopClick();
    QVERIFY(CardWorld::Idle());
    QCOMPARE(OpenLog().join(QLatin1Char(';')), opened);
    QCOMPARE(fworld->DialogText(), message);
    // The companion hears something exactly when a page opened here: both are filled for the
    // offered article and both empty for the other.
    QCOMPARE(fsender.sent.isEmpty(), opened.isEmpty());
}

void tst_ArticleWebshop::chooserOffersEveryShopAndIsRefilledForTheNextArticle()
{
    TArtikelDetailNewFr *card = OpenLoaded(100070);
    // init left the shop at 0, so nothing decides between the shops and the tap has to ask.
    card->imgWebshopClick();
    QVERIFY(CardWorld::Idle());
    // Two shops offer it: the user chooses.
    QVERIFY(card->WebshopPopover()->isVisible());
    QCOMPARE(card->WebshopChooser()->objectName(), QStringLiteral("WebshopURLFr"));
    QCOMPARE(card->WebshopChooser()->ItemsCount(), 2);
    // Items count from 0, so 1 picks the second entry, which is shop 2 and its marketplace page.
    card->WebshopChooser()->ListView1ItemClick(1);
    QVERIFY(!card->WebshopPopover()->isVisible());
    QCOMPARE(OpenLog(),
             QStringList{"TWebpageFr.Init("
                         + fserver->Address(QStringLiteral("/marktplatz/velkora/100070")) + ")"});

    // The next article refills the chooser without opening anything; one in no shop empties
    // it, and a tap on the link then says so instead of doing nothing.
    fworld->form->BBackClick();
    OpenLog().clear();
    card->LoadArtikel(100071);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(card->WebshopChooser()->ItemsCount(), 1);
    QVERIFY(OpenLog().isEmpty());
    card->LoadArtikel(100903);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(card->WebshopChooser()->ItemsCount(), 0);
    card->imgWebshopClick();
    QVERIFY(!card->WebshopPopover()->isVisible());
    QVERIFY(OpenLog().isEmpty());
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Dieser Artikel ist in keinem Webshop verfügbar."));
}

void tst_ArticleWebshop::lateChooserFillOfAnEarlierArticleIsDropped()
{
    // Begins with an article in no shop, so the chooser is empty and any entry seen at the end
    // must come from the two loads below.
    TArtikelDetailNewFr *card = OpenLoaded(100903);
    card->imgWebshopClick();
    QVERIFY(CardWorld::Idle());
    // The shops of 100070 come late; by then the card shows 100071.
    fserver->AddFault({{"method", "ArtikelWebshopURL"}, {"match", "100070"}, {"delayMs", 800}});
    card->LoadArtikel(100070);
    card->LoadArtikel(100071);
    QVERIFY(CardWorld::Idle());
    // One request each for 100903, 100070 and 100071 proves that the late one was really sent, and
    // not merely skipped.
    QCOMPARE(fserver->LogOf(QStringLiteral("ArtikelWebshopURL")).size(), 3);
    // Had the late answer been taken, the two shops of 100070 would stand here instead of the
    // single shop 1 of 100071.
    QCOMPARE(card->WebshopChooser()->ItemsCount(), 1);
    QCOMPARE(card->WebshopChooser()->GetAllIntValues(), QList<int>{1});
}

// --- Commands ----------------------------------------------------------------------------------

void tst_ArticleWebshop::shopCommands_data()
{
    QTest::addColumn<int>("shop");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QVariant>("lastShelf");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("serverMethod"); // called once, or none

    const QString base = QStringLiteral("https://shop.velkora.example");
    // A command starting with # is appended to the article's product address: base,
    // "/product/100070" and "#video" together make the address sent.
    QTest::newRow("anchor") << 3 << base << QVariant() << "#video"
                            << QStringList{"URL " + base + "/product/100070#video"} << ""
                            << "";
    // An empty message with nothing sent and no server method makes the test expect the request to
    // choose a shop first. A missing base address, in the next row, ends the same way.
    QTest::newRow("no shop") << 0 << base << QVariant() << "#video" << QStringList() << ""
                             << "";
    QTest::newRow("no base address") << 3 << "" << QVariant() << "#top" << QStringList() << ""
                                     << "";
    // An invalid QVariant means no shelf has been used yet, so both shelf commands must stop with
    // the message before asking the server.
    QTest::newRow("from a shelf before any")
            << 3 << base << QVariant() << "vonvs" << QStringList() << "Keinen letztes VirtualShelf."
            << "";
    QTest::newRow("to a shelf before any")
            << 3 << base << QVariant() << "anvs" << QStringList() << "Keinen letztes VirtualShelf."
            << "";
    QTest::newRow("to the last shelf") << 3 << base << QVariant(2) << "anvs" << QStringList() << ""
                                       << "ShowArtikelInVirtualShelf";
}

void tst_ArticleWebshop::shopCommands()
{
    QFETCH(int, shop);
    QFETCH(QString, base);
    QFETCH(QVariant, lastShelf);
    QFETCH(QString, command);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);
    QFETCH(QString, serverMethod);

    TArtikelDetailNewFr *card = OpenLoaded(100070);
    SetWebshop(shop);
    ArtikelSettingsDM->SetWebshopURL(base);
    ArtikelSettingsDM->LastVirtualShelfNr = lastShelf;
    // Opening the card has caused requests and log entries of its own, which must not count
    // towards the command.
    fserver->ClearLog();
    OpenLog().clear();
    card->WebshopCommandSelected(command);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(fsender.sent, sent);
    if (!message.isEmpty())
        QCOMPARE(fworld->DialogText(), message);
    if (sent.isEmpty() && message.isEmpty() && serverMethod.isEmpty())
        QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte zuerst einen Webshop auswählen!"));
    // Both methods are counted in every row, so a row naming one also proves that the other was
    // not called, and a row naming none expects zero for both.
    for (const char *method : {"ShowArtikelInVirtualShelf", "TryGetLastVirtualShelfProduct"})
        QCOMPARE(fserver->LogOf(QLatin1String(method)).size(),
                 serverMethod == QLatin1String(method) ? 1 : 0);
    // No page opens on this device for a command.
    QVERIFY(OpenLog().isEmpty());
}

void tst_ArticleWebshop::sheetIsDeclaredAnsiWithTheShopAsBase()
{
    // Just the declared charset changes; the same word in the text stays. Each "\n" becomes
    // "\r\n", and the last line gets an ending too.
    QCOMPARE(
            TArtikelBlattFr::PrepareSheet(QStringLiteral("<meta charset=\"utf-8\">\n<p>UTF-8</p>")),
            QStringLiteral("<meta charset=\"ansi\">\r\n<p>UTF-8</p>\r\n"));
    // Scheme, host and port remain while path and query are dropped. An address that is not a web
    // address, like the file one below, gives an empty base.
    QCOMPARE(TArtikelBlattFr::BaseAddress(QStringLiteral("https://shop.example:8443/artikel/?x=1")),
             QStringLiteral("https://shop.example:8443/"));
    QVERIFY(TArtikelBlattFr::BaseAddress(QStringLiteral("file:///etc/")).isEmpty());

    // The server's sheet declares "utf-8" and arrives as "ansi".
    ArtikelSettingsDM->SetWebshopURL(QStringLiteral("https://shop.velkora.example/artikel/"));
    TArtikelBlattFr sheet;
    sheet.Init(100070);
    QVERIFY(CardWorld::Idle());
    QTRY_VERIFY(!sheet.ShownHtml().isEmpty());
    QVERIFY(sheet.ShownHtml().contains(QStringLiteral("charset=ansi")));
    QVERIFY(!sheet.ShownHtml().contains(QStringLiteral("utf-8")));
    QCOMPARE(sheet.ShownBase(), QStringLiteral("https://shop.velkora.example/"));
}

// The classes with Q_OBJECT are defined in this .cpp, so moc's output must be included after them
// or their meta-objects would be missing at link time.
VELKORA_TEST_MAIN(tst_ArticleWebshop)
#include "tst_ArticleWebshop.moc"
