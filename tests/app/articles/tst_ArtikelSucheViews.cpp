// The article search's overview, list and gallery: what a row shows (table of badge cases), the
// markup-free marketing texts (the two forms that never ended), and on the logged-in shell
// against the reference server the rebuilds per search, the list's pictures and texts only for
// the rows reached, and the gallery's own pages.
#include "ShellWorld.h"

#include "app/articles/ArtikelSucheFr.h"
#include "app/articles/ArtikelSucheViewRules.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/article/ImageGalleryArtikelFr.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

namespace {

// One result row with the fields the badges read.
std::unique_ptr<MemTable> Row(double anzahl, int qrohertrag, QVariant auslauf, QVariant auslist)
{
    // The field order fixes the order of the values in AppendRecord below, which are matched by
    // position, so a field added in the middle has to get its value at the same place.
    auto t = std::make_unique<MemTable>(QStringLiteral("row"));
    t->AddField(QStringLiteral("anzahl"), FieldType::Float);
    t->AddField(QStringLiteral("tagebisauslauf"), FieldType::String, 10);
    t->AddField(QStringLiteral("qrohertrag"), FieldType::Integer);
    t->AddField(QStringLiteral("qdb"), FieldType::Integer);
    t->AddField(QStringLiteral("verfbestand"), FieldType::Float);
    t->AddField(QStringLiteral("auslauf_dat"), FieldType::DateTime);
    t->AddField(QStringLiteral("auslist_dat"), FieldType::DateTime);
    t->AddField(QStringLiteral("fabrikat"), FieldType::String, 20);
    t->AddField(QStringLiteral("artbez"), FieldType::String, 40);
    t->Open();
    // The "12" lands in tagebisauslauf and returns in the badge "++12" of the case with three
    // pieces. Both qdb and verfbestand are 0 for each case, which is why rowContent can expect one
    // fixed colour for the available badge.
    t->AppendRecord({anzahl, QStringLiteral("12"), qrohertrag, 0, 0.0, auslauf, auslist,
                     QStringLiteral("Miele"), QStringLiteral("W1")});
    t->First();
    return t;
}

// Counted in days from 30 December 1899, with the time of day as the fraction. Handing the day in
// keeps the date cases independent of the clock of the machine.
constexpr double kToday = 46370; // 14 December 2026

} // namespace

// One server serves all tests, while each test gets its own shell and settings. What the server
// has logged therefore carries over from test to test, and a test that counts calls has to clear
// the log first.
class tst_ArtikelSucheViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
    }
    void init()
    {
        fworld = std::make_unique<ShellWorld>(*fserver);
        // The search is a secured screen: without its right the form would not place it.
        // The view tabs are shown by rights of their own; without them the table's tab is
        // hidden and another view becomes the current one.
        fworld->Grant({QStringLiteral("TArtikelSucheFr"),
                       QStringLiteral("ArtikelstammSuchansichtenTabelle"),
                       QStringLiteral("ArtikelstammSuchansichtenUebersicht"),
                       QStringLiteral("ArtikelstammSuchansichtenGalerie"),
                       QStringLiteral("ArtikelstammSuchansichtenListe")});
        fworld->form->resize(1024, 768);
        fworld->form->SetGlobalProperty(QStringLiteral("gridstandardview"), true);
        fworld->form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
        // Created once the shell stands; cleanup takes it down again before the shell.
        fsettings = std::make_unique<TArtikelSettingsDM>();
    }
    void cleanup()
    {
        // Faults set on the shared server would otherwise reach the next test. The shell then
        // releases its screens while the settings still exist, and the world goes last.
        fserver->ClearFaults();
        fworld->Release();
        fsettings.reset();
        fworld.reset();
    }

    void rowContent_data();
    void rowContent();
    void plainText_data();
    void plainText();
    void atMostFiveTextsJoined();

    void overviewRebuiltOncePerSearch();
    void listAsksOnlyForTheRowsReached();
    void galleryTakesOnlyTheNextPage();
    void galleryLeavesTheScreenUncovered();
    void viewsFitTheWidth_data();
    void viewsFitTheWidth();

private:
    // Opens the search on the shell, starts it with the text and returns once rows have arrived
    // and the shell is idle. The result is owned by the shell, not by the caller.
    TArtikelSucheFr *Searched(const QString &text)
    {
        auto *search = new TArtikelSucheFr;
        fworld->form->ShowFrame(search);
        search->InitSearch(text, false);
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a pointer, hence the lambda called on the spot. A failed check ends only
        // the lambda: the test is marked as failed, but the caller still gets the pointer and runs
        // on.
        [&] {
            QVERIFY(QTest::qWaitFor([&] { return search->VirtualTable1.RecordCount() > 0; },
                                    10000));
            QVERIFY(fworld->Idle());
        }();
        return search;
    }
    // Shows a tab and lets the deferred rebuild run.
    void Show(TArtikelSucheFr *search, QWidget *tab)
    {
        // Switching the tab only schedules the rebuild. The timer is fired by hand so that the
        // view is filled when Show returns, without waiting for real time to pass.
        search->TabControl1->setCurrentWidget(tab);
        fworld->threadDM.timerXCallTimer();
        QApplication::processEvents();
    }
    // Counts the calls of one server method that were answered with status 200. Calls that failed
    // are in the log too but do not count.
    int Ran(const char *method) const
    {
        int n = 0;
        for (const QJsonValue &e : fserver->LogOf(QLatin1String(method)))
            n += e.toObject()[QStringLiteral("status")].toInt() == 200;
        return n;
    }

    // Members are destroyed in reverse order, so the server outlives the world that was built on a
    // reference to it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TArtikelSettingsDM> fsettings;
};

void tst_ArtikelSucheViews::rowContent_data()
{
    QTest::addColumn<double>("anzahl");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QVariant>("auslauf");
    QTest::addColumn<QVariant>("auslist");
    QTest::addColumn<QString>("kennzeichen");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("bezColor"); // "" for the list's own

    // With today at 46370 these are 46367 and 46400. The default QVariant stands for a date that
    // is not set.
    const QVariant past(kToday - 3), future(kToday + 30), none;
    // Fills are written with the alpha first, so "#00000000" is fully transparent: quality 0 draws
    // no colour.
    QTest::newRow("one") << 1.0 << 0 << none << none << "+"
                         << "#00000000"
                         << "";
    QTest::newRow("none") << 0.0 << 1 << none << none << "-"
                          << "#ff8ded8d"
                          << "";
    QTest::newRow("three") << 3.0 << 3 << none << none << "++12"
                           << "#ffd8a31f"
                           << "";
    // A code beyond the usual range still gets an opaque fill, and its text stays unclamped:
    // rowContent expects "R9" here.
    QTest::newRow("code above 5") << 1.0 << 9 << none << none << "+"
                                  << "#ff9c1d1d"
                                  << "";
    // The boundary counts as reached: 46370 against 46370 already colours the name blue, while
    // 46400 in the next case leaves it alone.
    QTest::newRow("end of line today") << 1.0 << 0 << QVariant(kToday) << none << "+"
                                       << "#00000000"
                                       << "#ff0000ff";
    QTest::newRow("end of line ahead") << 1.0 << 0 << future << none << "+"
                                       << "#00000000"
                                       << "";
    // Both dates are 46367, so each rule alone would colour the name. Red has to win over the blue
    // of the end of line.
    QTest::newRow("both past: delisted wins") << 1.0 << 0 << past << past << "+"
                                              << "#00000000"
                                              << "#ffff0000";
}

void tst_ArtikelSucheViews::rowContent()
{
    QFETCH(double, anzahl);
    QFETCH(int, quality);
    QFETCH(QVariant, auslauf);
    QFETCH(QVariant, auslist);
    QFETCH(QString, kennzeichen);
    QFETCH(QString, fill);
    QFETCH(QString, bezColor);
    auto row = Row(anzahl, quality, auslauf, auslist);
    const auto content = ArtikelSucheViewRules::RowContent(*row, true, true, kToday);
    QCOMPARE(content.texts.value(QStringLiteral("kennzeichen")), kennzeichen);
    // The label is the bare quality number behind an "R", for example "R3" for quality 3.
    QCOMPARE(content.texts.value(QStringLiteral("rrohertrag")),
             QStringLiteral("R") + QString::number(quality));
    QCOMPARE(content.fills.value(QStringLiteral("img_rrohertrag")).name(QColor::HexArgb), fill);
    // An invalid colour means that the list keeps its own. It is mapped to an empty text because
    // QColor would print an invalid colour as opaque black, which could not be told from a real
    // one.
    QCOMPARE(content.bezColor.isValid() ? content.bezColor.name(QColor::HexArgb) : QString(),
             bezColor);
    // Maker and name are joined with a single blank, from fabrikat "Miele" and artbez "W1".
    QCOMPARE(content.texts.value(QStringLiteral("bez")), QStringLiteral("Miele W1"));
    // No stock: the available badge is red, reserved and ordered stay clear.
    QCOMPARE(content.fills.value(QStringLiteral("img_verfbestand")).name(QColor::HexArgb),
             QStringLiteral("#ffed8e70"));
    // A default QColor has alpha 255, so 0 shows that a transparent fill was really entered for
    // this badge.
    QCOMPARE(content.fills.value(QStringLiteral("img_reserviert")).alpha(), 0);
}

void tst_ArtikelSucheViews::plainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("word in tags") << "<b>Testsieger</b> 2026"
                                  << "Testsieger 2026";
    // A tag is dropped without a substitute, so a line break between two letters joins them: no
    // blank is put in.
    QTest::newRow("self-closing between letters") << "A<br/>B"
                                                  << "AB";
    QTest::newRow("no tags") << "Sparsam und leise"
                             << "Sparsam und leise";
    QTest::newRow("nested") << "<p><i>Klasse A</i></p>"
                            << "Klasse A";
    // The only "<" is at index 4 and no ">" follows it; the ">" at index 2 comes too early to
    // close anything. Such a text has to come back unchanged.
    QTest::newRow("never ended: a/>b<c") << "a/>b<c"
                                         << "a/>b<c";
    // The same with a closing tag: "<" at index 3 is never closed, and the ">" at index 1 belongs
    // to no tag.
    QTest::newRow("never ended: x>y</z") << "x>y</z"
                                         << "x>y</z";
    QTest::newRow("only tags") << "<a><b/>"
                               << "";
}

void tst_ArtikelSucheViews::plainText()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    // The call also has to return at all: a search for the closing bracket that makes no progress
    // would hang the test on the two unclosed texts.
    QCOMPARE(ArtikelSucheViewRules::GetPlainText(text), plain);
}

void tst_ArtikelSucheViews::atMostFiveTextsJoined()
{
    MemTable texts(QStringLiteral("texte"));
    texts.AddField(QStringLiteral("kurztext"), FieldType::String, 40);
    texts.AddField(QStringLiteral("langtext"), FieldType::String, 40);
    texts.Open();
    // The short and the long text of one record form one line, each without its tags: "Eins" and "
    // A<br/>B" become "Eins AB".
    texts.AppendRecord({QStringLiteral("<b>Eins</b>"), QStringLiteral(" A<br/>B")});
    texts.AppendRecord({QString(), QString()}); // does not count
    for (const char *t : {"Zwei", "Drei", "Vier", "Fünf", "Sechs"})
        texts.AppendRecord({QString::fromUtf8(t), QString()});
    // Seven records are in the table, six of them with text. If the empty one counted, the five
    // would end at "Vier"; as it does not, "Fünf" is the last and "Sechs" is cut off. The lines
    // are parted by CR LF, with none after the last.
    QCOMPARE(ArtikelSucheViewRules::JoinMarketingTexts(texts),
             QStringLiteral("Eins AB\r\nZwei\r\nDrei\r\nVier\r\nFünf"));
}

void tst_ArtikelSucheViews::overviewRebuiltOncePerSearch()
{
    TArtikelSucheFr *search = Searched(QStringLiteral("Waschmaschine"));
    const int rows = search->VirtualTable1.RecordCount();
    QVERIFY(rows > 1);
    Show(search, search->tabUebersicht);
    TMListView *over = search->lvUebersicht;
    QVERIFY(over->ItemCount() >= rows);
    // The first item has to belong to the first row of the table, compared by article number, so
    // the order of the result is kept.
    QCOMPARE(over->ItemData(0, QStringLiteral("artnr")).toInt(),
             search->VirtualTable1.FieldByName(QStringLiteral("artnr")).VariantAt(0).toInt());
    QVERIFY(over->ItemData(0, QStringLiteral("img_db")).typeId() == QMetaType::QColor);
    // A value the view itself does not set. It lives as long as the item does, so it tells kept
    // items from rebuilt ones, which would otherwise look the same.
    over->SetItemData(0, QStringLiteral("marker"), true);

    // Back and forth without a new search: the same items.
    Show(search, search->Tabelle);
    Show(search, search->tabUebersicht);
    QVERIFY(over->ItemData(0, QStringLiteral("marker")).toBool());

    // A new search while the overview shows rebuilds it at once.
    search->editSearch->setText(QStringLiteral("Trockner"));
    search->StartSearch();
    // The rebuild hangs on the timer, so each poll fires it again until no work is registered any
    // more. A single shot could come before the answer of the search.
    QVERIFY(QTest::qWaitFor(
            [&] {
                fworld->threadDM.timerXCallTimer();
                return TNewLoginF::WorkNames().isEmpty();
            },
            10000));
    // The planted value is gone, so the items were built anew and not just updated in place.
    QVERIFY(!over->ItemData(0, QStringLiteral("marker")).isValid());
    QCOMPARE(over->ItemData(0, QStringLiteral("artnr")).toInt(),
             search->VirtualTable1.FieldByName(QStringLiteral("artnr")).VariantAt(0).toInt());
}

void tst_ArtikelSucheViews::listAsksOnlyForTheRowsReached()
{
    TArtikelSucheFr *search = Searched(QStringLiteral("Waschmaschine"));
    const int rows = search->VirtualTable1.RecordCount();
    // The checks below look at the row just past the visible ones, so the result must be longer
    // than the viewport.
    QVERIFY(rows > 8);
    // The log is cleared after the search and before the tab is shown, so that the counts below
    // hold only what the list itself asked for.
    fserver->ClearLog();
    Show(search, search->tabImageList);
    TMListView *list = search->lvImageList;
    // The list must be on screen for its paints: the search as a window of tablet size.
    std::unique_ptr<TArtikelSucheFr> window;
    if (!list->isVisible()) {
        // The window pointer takes the search over, and detaching it from its parent keeps the
        // shell from deleting it a second time. If the list was visible already, the pointer stays
        // empty and the shell keeps its ownership.
        window.reset(search);
        search->setParent(nullptr);
        search->resize(1024, 700);
        search->show();
        QVERIFY(QTest::qWaitForWindowExposed(search));
    }
    QApplication::processEvents();
    // Painting is what makes a row ask for its texts and picture. repaint paints at once, where
    // update would only queue it, and Idle then waits for the answers.
    list->viewport()->repaint();
    QVERIFY(fworld->Idle());
    // The full rows plus the one cut off at the bottom: a height of 500 with rows of 120 gives 4 +
    // 1 = 5.
    const int visible = list->viewport()->height() / list->ItemHeight() + 1;
    QCOMPARE(Ran("ArtikelMarketingtexte"), visible);
    // Rows without a picture id must not ask for a picture, so the expected number is counted from
    // the items and not taken from the visible rows.
    int withPicture = 0;
    for (int i = 0; i < visible; ++i)
        withPicture += !list->ItemData(i, QStringLiteral("imgid")).toString().isEmpty();
    QCOMPARE(Ran("GetImageStream"), withPicture);
    QVERIFY(!list->ItemData(visible, QStringLiteral("texte_loaded")).toBool());
    fworld->Grab(QStringLiteral("views-list-tablet"));

    // Painted again: nothing more. Scrolled to the end: every row once.
    list->viewport()->repaint();
    QVERIFY(fworld->Idle());
    QCOMPARE(Ran("ArtikelMarketingtexte"), visible);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    list->viewport()->repaint();
    QVERIFY(fworld->Idle());
    // The last item can be a special one that stands for no article and asks for no texts, so it
    // is taken off the expected number.
    int shown = list->ItemCount() - (list->IsSpecialLastItem(list->ItemCount() - 1) ? 1 : 0);
    // The log was not cleared in between, so this is the total since the tab was shown. Rows seen
    // before the scrolling must not be asked for a second time.
    QCOMPARE(Ran("ArtikelMarketingtexte"), shown);
    // The search may still be loading pictures, and it is destroyed at the end of this scope when
    // the window pointer owns it.
    QVERIFY(QTest::qWaitFor([search] { return !search->ActionsRunning(); }, 10000));
}

void tst_ArtikelSucheViews::galleryTakesOnlyTheNextPage()
{
    TArtikelSucheFr *search = Searched(QStringLiteral("Waschmaschine"));
    const int rows = search->VirtualTable1.RecordCount();
    Show(search, search->tabGalerieView);
    QCOMPARE(search->ImageGalleryArtikelFr1->ItemCount(), rows);
    QCOMPARE(search->ImageGalleryArtikelFr1->SearchText, QStringLiteral("Waschmaschine"));
    fworld->Grab(QStringLiteral("views-gallery-tablet"));

    // A page 2 while the table holds fewer rows than two pages is taken; page 1, an empty page
    // or a page the table already holds are not.
    MemTable page(QStringLiteral("page"));
    // A copy of the whole result serves as the page, so each page that is taken adds exactly
    // "rows" records.
    page.CopyFrom(search->VirtualTable1);
    search->NewPageLoaded(1, page);
    QCOMPARE(search->VirtualTable1.RecordCount(), rows);
    MemTable empty(QStringLiteral("empty"));
    // Copied first and emptied afterwards, so the page has the right fields and is refused for its
    // lack of rows alone.
    empty.CopyFrom(search->VirtualTable1);
    empty.EmptyTable();
    search->NewPageLoaded(2, empty);
    QCOMPARE(search->VirtualTable1.RecordCount(), rows);
    search->NewPageLoaded(2, page);
    QCOMPARE(search->VirtualTable1.RecordCount(), 2 * rows);
    QCOMPARE(search->gridData->GetCurrentPage(), 2);
    // 400 rows and more: page 2 is there already.
    while (search->VirtualTable1.RecordCount() < 2 * TArtikelSucheFr::kPageLength)
        search->NewPageLoaded(3, page);
    // With 30 rows, for example, the table stands at 60 after page 2 and grows by 30 until it
    // reaches 420, the first count not below 400. Page 2 must then be refused and leave the 420 as
    // they are.
    const int full = search->VirtualTable1.RecordCount();
    search->NewPageLoaded(2, page);
    QCOMPARE(search->VirtualTable1.RecordCount(), full);
    // The gallery's pictures in before the shell goes.
    QVERIFY(fworld->Idle());
}

void tst_ArtikelSucheViews::galleryLeavesTheScreenUncovered()
{
    TArtikelSucheFr *search = Searched(QStringLiteral("Waschmaschine"));
    TNewLoginF *form = fworld->form;
    const QString work = QStringLiteral("Bilder laden");
    // A registered work raises the cover. It stays registered through the whole test, so each
    // change of the cover below comes from the view alone.
    form->AddWork(work);
    QVERIFY(form->CoverVisible());
    // The gallery stays usable while it loads; the other views take the cover again.
    Show(search, search->tabGalerieView);
    QVERIFY(!form->CoverVisible());
    Show(search, search->Tabelle);
    QVERIFY(form->CoverVisible());
    // Leaving the search from the gallery gives the screens after it their cover back.
    Show(search, search->tabGalerieView);
    QVERIFY(!form->CoverVisible());
    // Becomes null when the search is destroyed, so it can be asked without touching a freed
    // screen.
    const QPointer<TArtikelSucheFr> closed(search);
    form->CloseFree();
    QVERIFY(QTest::qWaitFor(
            [&] {
                // Closing does not destroy the screen at once, so the released screens are cleared
                // on each poll until the pointer is null.
                fworld->Release();
                return closed.isNull();
            },
            10000));
    QVERIFY(form->CoverVisible());
    // Pairs with AddWork above, so that no work is left registered when the shell is taken down.
    form->RemoveWork(work);
}

void tst_ArtikelSucheViews::viewsFitTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("phone") << 400 << 720;
    QTest::newRow("small tablet") << 768 << 1024;
    QTest::newRow("tablet") << 1024 << 768;
}

void tst_ArtikelSucheViews::viewsFitTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // Sized before the search is created, so that the views are laid out for this width from the
    // start.
    fworld->form->resize(width, height);
    TArtikelSucheFr *search = Searched(QStringLiteral("Waschmaschine"));
    // The views are chosen on the tabs at the bottom.
    QVERIFY(search->TabControl1->tabBar()->isVisible());
    // The rows keep within the width that the vertical scroll bar leaves, so nothing scrolls
    // sideways; the scroll bar appears only once the rows are in.
    const std::pair<QWidget *, TMListView *> lists[]
            = {{search->tabUebersicht, search->lvUebersicht},
               {search->tabImageList, search->lvImageList}};
    for (const auto &[tab, list] : lists) {
        Show(search, tab);
        QApplication::processEvents();
        // Checked before the width, because the bar takes its room from the viewport: measured
        // without it, a row could seem to fit and still be too wide.
        QVERIFY(list->verticalScrollBar()->isVisible());
        // QRect::right is the last pixel inside the rectangle, so in a viewport 385 wide a row may
        // reach 384 at most.
        QVERIFY(list->visualRect(list->model()->index(0, 0)).right() < list->viewport()->width());
        // Pictures and texts in before the picture is taken.
        QVERIFY(QTest::qWaitFor([search] { return !search->ActionsRunning(); }, 10000));
        QApplication::processEvents();
        fworld->Grab(QStringLiteral("views-%1-%2").arg(list->objectName()).arg(width));
    }
    Show(search, search->tabGalerieView);
    QApplication::processEvents();
    QTableView *grid = search->ImageGalleryArtikelFr1->GridImage();
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    // The cells are painted first, so that the wait below covers the pictures they ask for and the
    // grab shows them.
    grid->viewport()->repaint();
    QVERIFY(QTest::qWaitFor([search] { return !search->ActionsRunning(); }, 10000));
    QApplication::processEvents();
    fworld->Grab(QStringLiteral("views-gallery-%1").arg(width));
}

VELKORA_TEST_MAIN(tst_ArtikelSucheViews)
#include "tst_ArtikelSucheViews.moc"
