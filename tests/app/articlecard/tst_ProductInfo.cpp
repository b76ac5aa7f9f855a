#include "CardWorld.h"

#include "app/articlecard/ArtikelAnsichtFr.h"
#include "app/articlecard/ImagePreviewArtikelFr.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/lists/ImageGalleryFr.h"
#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

// The product information view and the article picture preview against the reference server
// (100005 has every text kind, lknr 5 too; 2 has no additional HTML; 100002's one link is named
// "Datenblatt 1"), with a stand-in web page screen that records what it was given.

namespace {

// Logs each way of starting a page under its own name, so a test can tell an address from HTML
// held in memory.
class TWebpageFr : public TServicesFr, public IWebpageScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(const QString &address) override { OpenLog().append("Init(" + address + ")"); }
    void InitHTML(const QString &) override { OpenLog().append(QStringLiteral("InitHTML")); }
    void InitHTMLWithBase(const QString &html, const QString &base) override
    {
        OpenLog().append(QStringLiteral("InitHTMLWithBase(%1,%2)").arg(html.size() > 0).arg(base));
    }
    QString ShownAddress() const override { return QString(); }
};

} // namespace

class tst_ProductInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void additionalHtmlShowsFromMemoryOrHides_data();
    void additionalHtmlShowsFromMemoryOrHides();
    void textKindsFillTheirLabels();
    void propertiesAndLinksLoadOncePerArticle();
    void linksSizeTheListAndShowTheirInfo();
    void enlargingTwiceRestores();
    void phoneKeepsTheLastViewForTheNextArticle();
    void previewSwipesStopAtTheEndsAndTapTogglesTheHeader();
    void screenshots();

private:
    TArtikelAnsichtFr *NewView(int artnr, bool phone = false);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<CardWorld> fworld;
    // Owns the views that NewView creates, through Qt's parent and child rule. Being declared
    // last, it is also destroyed first.
    std::unique_ptr<QWidget> fparent;
};

void tst_ProductInfo::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    TScreenRegistry::Instance().Register<TWebpageFr>(kWebpageScreen);
}

void tst_ProductInfo::init()
{
    fhome = std::make_unique<TempAppFolder>();
    fworld = std::make_unique<CardWorld>(*fserver, QStringLiteral("anna"),
                                         QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    // The view takes the base of its additional HTML from this address, shortened to scheme and
    // host, so it must be set before a view is started.
    ArtikelSettingsDM->SetWebshopURL(QStringLiteral("https://shop.velkora.example/artikel/"));
    fparent = std::make_unique<QWidget>();
    fparent->resize(1024, 700);
    fserver->ClearLog();
}

void tst_ProductInfo::cleanup()
{
    // Deletes the remaining views along with their parent while the world they were working with
    // still exists.
    fparent.reset();
    fworld.reset();
    fhome.reset();
}

// The phone mode is set before Init, so the view starts in the right layout. OpenLog is emptied
// just before Init and then holds what this start caused. The parent owns the result; a test may
// delete it earlier, which also takes it out of the parent.
TArtikelAnsichtFr *tst_ProductInfo::NewView(int artnr, bool phone)
{
    auto *view = new TArtikelAnsichtFr(fparent.get());
    view->SetPhone(phone);
    view->resize(fparent->size());
    fparent->show();
    view->show();
    OpenLog().clear();
    view->Init(artnr);
    CardWorld::Idle();
    return view;
}

void tst_ProductInfo::additionalHtmlShowsFromMemoryOrHides_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<bool>("shown");
    QTest::newRow("with HTML") << 100005 << true;
    QTest::newRow("without HTML") << 2 << false;
}

void tst_ProductInfo::additionalHtmlShowsFromMemoryOrHides()
{
    QFETCH(int, artnr);
    QFETCH(bool, shown);
    TArtikelAnsichtFr *view = NewView(artnr);
    QCOMPARE(view->TabControl2->isTabVisible(TArtikelAnsichtFr::tiZusatz), shown);
    // Compared with shown in both directions: article 2 must not start the page with empty HTML
    // either.
    QCOMPARE(
            OpenLog().contains(QStringLiteral("InitHTMLWithBase(1,https://shop.velkora.example/)")),
            shown);
    // Nothing of the text is written to a file.
    QVERIFY(!QFile::exists(QDir::home().filePath(QStringLiteral("tmp.html"))));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("tmp.html"))));
}

void tst_ProductInfo::textKindsFillTheirLabels()
{
    TArtikelAnsichtFr *view = NewView(100005);
    QCOMPARE(view->lblTeaser1->text(), QStringLiteral("Neu im Sortiment: Kopfhörer LG 1035"));
    QCOMPARE(view->lblTeaser2->text(), view->lblTeaser1->text());
    QVERIFY(view->lblStandard->text().startsWith(QStringLiteral("Das Gerät LG")));
    QVERIFY(view->lblEmotional->text().startsWith(QStringLiteral("Mit dem ")));
    QVERIFY(view->lblTechnical->text().startsWith(QStringLiteral("Farbe: ")));
    // Looks through all labels of the view, not just the five above, so an internal note can't
    // slip in somewhere else.
    for (QLabel *label : view->findChildren<QLabel *>())
        QVERIFY(!label->text().contains(QStringLiteral("Interner Vermerk")));
}

void tst_ProductInfo::propertiesAndLinksLoadOncePerArticle()
{
    TArtikelAnsichtFr *view = NewView(100002);
    // The second round visits the same tabs again; the counters must stay at 1, which shows that
    // the data is kept per article.
    for (int round = 0; round < 2; ++round) {
        view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiEigenschaften);
        view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiInternet);
        view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiProduktinfo);
    }
    QVERIFY(CardWorld::Idle());
    QCOMPARE(view->PropertyLoads(), 1);
    QCOMPARE(view->LinkLoads(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("InternetLinks")).size(), 1);
    view->Init(100005);
    view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiEigenschaften);
    view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiInternet);
    QVERIFY(CardWorld::Idle());
    // The counters run on for the life of the view, so 2 means one load for each of the two
    // articles.
    QCOMPARE(view->PropertyLoads(), 2);
    QCOMPARE(view->LinkLoads(), 2);
}

void tst_ProductInfo::linksSizeTheListAndShowTheirInfo()
{
    TArtikelAnsichtFr *view = NewView(100002);
    view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiInternet);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(view->lvLinks->count(), 1);
    QCOMPARE(view->lvLinks->width(), 144);
    view->lvLinks->setCurrentRow(0);
    QCOMPARE(view->lblLinkInfo->text(), QStringLiteral("PDF\n2 Seiten"));
    OpenLog().clear();
    // Going online opens the selected link's address and gives the page the list's place; btnInfo
    // below swaps them back.
    view->btnGoOnline->click();
    QVERIFY(view->lvLinks->isHidden());
    QCOMPARE(OpenLog(), QStringList{"Init(https://www.velkora.example/datenblatt/100002)"});
    view->btnInfo->click();
    QVERIFY(!view->lvLinks->isHidden());
    QVERIFY(view->WebpageLinks->isHidden());
}

void tst_ProductInfo::enlargingTwiceRestores()
{
    TArtikelAnsichtFr *view = NewView(100005);
    // Picks a tab other than the enlarge tab first, so the test can see to which one the view
    // returns.
    view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiEigenschaften);
    // This tab acts as a button: choosing it toggles Panel4 and its own caption, then the view
    // goes back to the tab before it. Without that return, choosing it again would change no
    // index, and QTabWidget would send no signal for the second toggle.
    view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiVergroessern);
    QVERIFY(view->Panel4->isHidden());
    QCOMPARE(view->TabControl2->tabText(TArtikelAnsichtFr::tiVergroessern),
             QStringLiteral("Verkleinern"));
    QCOMPARE(view->TabControl2->currentIndex(), int(TArtikelAnsichtFr::tiEigenschaften));
    view->TabControl2->setCurrentIndex(TArtikelAnsichtFr::tiVergroessern);
    QVERIFY(!view->Panel4->isHidden());
    QCOMPARE(view->TabControl2->tabText(TArtikelAnsichtFr::tiVergroessern),
             QStringLiteral("Vergrößern"));
    QCOMPARE(view->TabControl2->currentIndex(), int(TArtikelAnsichtFr::tiEigenschaften));
}

void tst_ProductInfo::phoneKeepsTheLastViewForTheNextArticle()
{
    TArtikelAnsichtFr *first = NewView(100005, true);
    first->ShowPhoneView(TArtikelAnsichtFr::pvMarketingtexte);
    QCOMPARE(ArtikelSettingsDM->ActiveAnsichtTab, 1);
    // Removes the first view completely, so the next can know the chosen tab from
    // ArtikelSettingsDM alone.
    delete first;
    TArtikelAnsichtFr *next = NewView(100002, true);
    QVERIFY(!next->rctMarketing->isHidden());
    QVERIFY(next->rctProduktInfo->isHidden());
    QCOMPARE(next->ImagePreviewFr1->Layout(), TImagePreviewFr::TMode::OnlyList);
    QVERIFY(next->TabControl2->tabBar()->isHidden());
    next->ShowPhoneView(TArtikelAnsichtFr::pvEigenschaften);
    QCOMPARE(next->TabControl2->currentIndex(), int(TArtikelAnsichtFr::tiEigenschaften));
    QVERIFY(next->rctPhoneTabs->isHidden());
    QCOMPARE(ArtikelSettingsDM->ActiveAnsichtTab, 3);
}

void tst_ProductInfo::previewSwipesStopAtTheEndsAndTapTogglesTheHeader()
{
    TImagePreviewArtikelFr preview;
    preview.resize(800, 600);
    preview.show();
    int clicked = 0;
    preview.OnItemClicked = [&](int) {
        ++clicked;
    };
    preview.Init({QStringLiteral("11"), QStringLiteral("12")},
                 TArtikelBaseInfo{.ArtNrStr = QStringLiteral("100005"),
                                  .ArtBez = QStringLiteral("Kopfhörer"),
                                  .Farbe = QStringLiteral("schwarz"),
                                  .PriceStr = QStringLiteral("49,99 €")},
                 0);
    QCOMPARE(preview.lblBigPrice->text(), QStringLiteral("49,99 €"));
    QCOMPARE(preview.ImageIndex(), 0);
    // Presses at (400, 300) and releases dx pixels to the side: a positive dx asks for the
    // previous picture, a negative one for the next.
    const auto stroke = [&](int dx) {
        const QPoint from(400, 300);
        QTest::mousePress(preview.ImgBig, Qt::LeftButton, {}, from);
        QTest::mouseRelease(preview.ImgBig, Qt::LeftButton, {}, from + QPoint(dx, 0));
    };
    stroke(150); // to the right: the previous picture, but there is none
    QCOMPARE(preview.ImageIndex(), 0);
    stroke(-150);
    QCOMPARE(preview.ImageIndex(), 1);
    // A swipe past the last picture must not pass for a click either, so the count is remembered
    // and compared.
    const int before = clicked;
    stroke(-150); // beyond the last: nothing
    QCOMPARE(preview.ImageIndex(), 1);
    QCOMPARE(clicked, before);

    QVERIFY(!preview.RMainInfo->isHidden());
    // 5 px is still a tap and hides the header, and the next tap, with no movement, shows it
    // again; the 150 px strokes above counted as swipes.
    stroke(5);
    QVERIFY(preview.RMainInfo->isHidden());
    stroke(0);
    QVERIFY(!preview.RMainInfo->isHidden());
    // Lets outstanding requests settle while the preview, a local object, still exists.
    CardWorld::Idle();
}

// Pictures of the view on a tablet and its four phone views, and of the preview, saved when
// VELKORA_GRAB_DIR is set.
void tst_ProductInfo::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VELKORA_GRAB_DIR not set");
    // NewView copies the parent's size into the view, so the parent is resized before each view is
    // made.
    fparent->resize(1024, 700);
    TArtikelAnsichtFr *tablet = NewView(100005);
    tablet->grab().save(dir + QStringLiteral("/ansicht_tablet.png"));
    delete tablet;
    fparent->resize(400, 640);
    TArtikelAnsichtFr *phone = NewView(100005, true);
    // Casts 0 to 3 to TPhoneView, so the four phone views have to keep these values.
    for (int view = 0; view < 4; ++view) {
        phone->ShowPhoneView(TArtikelAnsichtFr::TPhoneView(view));
        // Lets the changed layout and pending paint events take effect before the picture is
        // taken.
        QCoreApplication::processEvents();
        phone->grab().save(dir + QStringLiteral("/ansicht_phone%1.png").arg(view));
    }
    TImagePreviewArtikelFr preview;
    preview.resize(1024, 768);
    preview.show();
    preview.Init({QStringLiteral("1"), QStringLiteral("2")},
                 TArtikelBaseInfo{.ArtNrStr = QStringLiteral("100005"),
                                  .ArtBez = QStringLiteral("Kopfhörer LG 1035"),
                                  .Farbe = QStringLiteral("schwarz"),
                                  .PriceStr = QStringLiteral("49,99 €")},
                 0);
    QVERIFY(CardWorld::Idle());
    preview.grab().save(dir + QStringLiteral("/preview_tablet.png"));
}

// Runs the test class as a program; the moc include has to follow because the Q_OBJECT classes are
// defined in this .cpp.
VELKORA_TEST_MAIN(tst_ProductInfo)
#include "tst_ProductInfo.moc"
