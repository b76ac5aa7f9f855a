// The feature-search controls on small feature fixtures (check marks, counts, the active-filter
// list, the range page and its rounding, the two containers), and the article search box
// against the reference server (criteria, the deferred search, scans one by one).
#include "BlocksWorld.h"
#include "framework/Exception.h"
#include "gui/blocks/input/SmallFrames.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/blocks/search/FeatSuchCore.h"
#include "gui/blocks/search/FeatSuchInterfaces.h"
#include "gui/blocks/search/FeatSuchItemFr.h"
#include "gui/blocks/search/FeatSuchListFr.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "shared/FeatureSearchShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// One recorded FeatNotify call. Comparing whole records lets a test check all five arguments in
// one step, so a field added here belongs in operator== too.
struct Notice
{
    int feat, option, min, max;
    bool slider;
    bool operator==(const Notice &o) const
    {
        return feat == o.feat && option == o.option && min == o.min && max == o.max
               && slider == o.slider;
    }
};

// Takes the place of the list that a control reports to. It keeps the calls in order and never
// drops one, so a test with a fresh Listener can also prove that exactly one call was made.
class Listener : public IFeatureSucheList
{
public:
    void FeatNotify(int aFeatID, int aOptionID, int minposition, int maxposition,
                    bool IsSlider) override
    {
        notices.push_back({aFeatID, aOptionID, minposition, maxposition, IsSlider});
    }
    std::vector<Notice> notices;
};

// Builds a feature with its options in the given order. Each tuple is option id, caption, article
// count and selected. The range fields are left alone, which is why Slider sets them afterwards.
std::unique_ptr<TFeature>
MakeFeature(int id, const QString &caption, TOptionTyp typ,
            std::initializer_list<std::tuple<int, QString, int, bool>> options)
{
    auto f = std::make_unique<TFeature>();
    f->id = id;
    f->caption = caption;
    f->typ = typ;
    for (const auto &[oid, ocaption, count, selected] : options) {
        // Append takes over the new option and hands back a plain pointer, which is used here just
        // to fill the option in place.
        TOption *o = f->options->Append(std::make_unique<TOption>());
        o->id = oid;
        o->caption = ocaption;
        o->count = count;
        o->selected = selected;
    }
    return f;
}

// A range feature with id 42. The bounds come first and the chosen positions second; all four are
// doubles, so a swapped pair would still compile. Neither option is selected, so whatever makes
// this feature active has to come from the positions.
std::unique_ptr<TFeature> Slider(double min, double max, double minPos, double maxPos)
{
    auto f = MakeFeature(
            42, QStringLiteral("Gewicht"), TOptionTyp::otSlider,
            {{0, QStringLiteral("bis"), 7, false}, {1, QStringLiteral("ab"), 2, false}});
    f->Min = min;
    f->Max = max;
    f->MinPosition = minPos;
    f->MaxPosition = maxPos;
    return f;
}

// The energy classes A (12 articles, chosen) and B (3) as check boxes.
std::unique_ptr<TFeature> Energie(bool aChosen = true, bool bChosen = false)
{
    return MakeFeature(
            20, QStringLiteral("Energieeffizienzklasse"), TOptionTyp::otCheckbox,
            {{1, QStringLiteral("A"), 12, aChosen}, {2, QStringLiteral("B"), 3, bChosen}});
}

// Reads the mark back from the item's data instead of from the painted row. The row must exist,
// because QListWidget::item returns null beyond the end.
TFeatSuchItemFr::TAccessory Mark(const TFeatSuchItemFr &control, int row)
{
    return TFeatSuchItemFr::TAccessory(
            control.ListBox1->item(row)->data(TFeatSuchItemFr::kAccessoryRole).toInt());
}

// The captions in row order, so one comparison with an expected list checks number, order and
// wording together.
QStringList Texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// The reference server is started once for the whole run, while the window, the service caller and
// the recorded searches are renewed for each test. The control tests at the top work on local
// fixtures; the search box tests need the server's criteria.
class tst_FeatureSearchBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void checkMarksFollowSelected();
    void optionItemsCarryCountAndTags();
    void activeFilters_data();
    void activeFilters();
    void rangeOkRoundsHalvesToEven_data();
    void rangeOkRoundsHalvesToEven();
    void tapReportsOption();
    void sizesByLayout();
    void containersReplaceTheirControls();

    void searchBoxFiresNothingBeforeCriteria();
    void searchBoxInitWithTextSearchesOnArrival();
    void searchBoxEnterOnEmptyFiresEmpty();
    void searchBoxTakesScansWhole();

private:
    // A search box whose criteria have arrived; its searches are recorded in fsearches.
    TArtikelSearchBoxFr *ReadyBox(const QString &text = QString());
    // Calls the queue's timer handler directly, so that a test decides itself when deferred work
    // runs instead of waiting for a timer.
    void Tick() { fworld->threadDM.timerXCallTimer(); }

    // Declared first and therefore destroyed last, after the world and the caller that talks to
    // it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<BlocksWorld> fworld;
    std::unique_ptr<DSCall> fcaller;
    // Calls begun and calls finished. cleanup waits until both are equal before it takes the
    // caller away.
    std::atomic_int fstarted{0};
    std::atomic_int fended{0};
    // Search text and criterion of each search that a box has fired, in order. init empties it.
    QList<QPair<QString, QString>> fsearches;
};

void tst_FeatureSearchBlocks::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    SetDebugComputerName(QStringLiteral("KASSE-01"));
}

// Sets up a fresh world for one test. The counters are zeroed and the callbacks installed before
// the caller is registered with the services, so that no call made through them goes uncounted.
void tst_FeatureSearchBlocks::init()
{
    fworld = std::make_unique<BlocksWorld>(800, 600);
    fcaller = std::make_unique<DSCall>(fserver->Address(), TRefServer::kWebUser,
                                       TRefServer::kWebPassword, QStringLiteral("anna"),
                                       QStringLiteral("anna123"), QString(), false);
    fstarted = fended = 0;
    fcaller->SetOnCallInc([this](const TMCInfo &) { ++fstarted; });
    fcaller->SetOnCallDec([this](const TMCInfo &) { ++fended; });
    // The services get a plain pointer while fcaller stays the owner, so cleanup has to withdraw
    // it before the caller is destroyed.
    TServicesFr::initservices(fcaller.get());
    fsearches.clear();
}

void tst_FeatureSearchBlocks::cleanup()
{
    // Calls still running would report to callbacks of a caller that is about to go, so they must
    // end first. A test that made no call has 0 == 0 and passes here at once.
    QVERIFY(QTest::qWaitFor([this] { return fstarted == fended; }, 20000));
    // Order matters from here on: first the services forget the caller, then the caller goes, and
    // the window last.
    TServicesFr::initservices(nullptr);
    fcaller.reset();
    fworld.reset();
}

void tst_FeatureSearchBlocks::checkMarksFollowSelected()
{
    Listener listener;
    TFeatSuchItemFr control;
    auto energie = Energie(true, false);
    control.Init(&listener, energie.get());
    // The type of the feature picks the page: check boxes land on this one, while a slider goes to
    // tabRange.
    QCOMPARE(control.TabControl1->currentWidget(), control.tabButtonCheck);
    QCOMPARE(Mark(control, 0), TFeatSuchItemFr::TAccessory::Checkmark);
    QCOMPARE(Mark(control, 1), TFeatSuchItemFr::TAccessory::None);
    // The server's next answer chose B instead: the marks follow it, nothing is kept.
    auto again = Energie(false, true);
    control.Init(&listener, again.get());
    // Two rows and not four: a second Init on the same control replaces the options of the first.
    QCOMPARE(control.ListBox1->count(), 2);
    QCOMPARE(Mark(control, 0), TFeatSuchItemFr::TAccessory::None);
    QCOMPARE(Mark(control, 1), TFeatSuchItemFr::TAccessory::Checkmark);
    // Buttons and combo boxes show the arrow on every option, chosen or not.
    for (const TOptionTyp typ : {TOptionTyp::otButton, TOptionTyp::otCombobox}) {
        auto f = MakeFeature(
                10, QStringLiteral("Farbe"), typ,
                {{1, QStringLiteral("Weiß"), 4, true}, {2, QStringLiteral("Rot"), 1, false}});
        control.Init(&listener, f.get());
        QCOMPARE(Mark(control, 0), TFeatSuchItemFr::TAccessory::More);
        QCOMPARE(Mark(control, 1), TFeatSuchItemFr::TAccessory::More);
    }
}

void tst_FeatureSearchBlocks::optionItemsCarryCountAndTags()
{
    Listener listener;
    TFeatSuchItemFr control;
    auto energie = Energie();
    control.Init(&listener, energie.get());
    QCOMPARE(Texts(control.ListBox1), QStringList({"A [12]", "B [3]"}));
    QListWidgetItem *b = control.ListBox1->item(1);
    // Row 1 is option B, so the tag holds option id 2 and the float tag holds feature id 20.
    // Together they identify the option without a look at its caption.
    QCOMPARE(b->data(TFeatSuchItemFr::kTagRole).toInt(), 2);
    QCOMPARE(b->data(TFeatSuchItemFr::kTagFloatRole).toDouble(), 20.0);
    // The string tag is left unset, not merely empty. In the active-filter list it carries
    // "slider" for range features, so its absence marks an ordinary option.
    QVERIFY(!b->data(TFeatSuchItemFr::kTagStringRole).isValid());
    QCOMPARE(b->font().pointSize(), 11);
}

// The first two columns choose the fixture and the third gives the expected captions, built as
// feature caption, hyphen, option caption. In the last row the lower position is 10 against a
// bound of 2, and that alone lists both slider options although neither is selected.
void tst_FeatureSearchBlocks::activeFilters_data()
{
    QTest::addColumn<bool>("sliderMoved");
    QTest::addColumn<bool>("aChosen");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("slider at its bounds, nothing chosen") << false << false << QStringList();
    QTest::newRow("chosen option") << false << true << QStringList{"Energieeffizienzklasse-A"};
    QTest::newRow("moved slider: each of its options")
            << true << false << QStringList{"Gewicht-bis", "Gewicht-ab"};
}

void tst_FeatureSearchBlocks::activeFilters()
{
    QFETCH(bool, sliderMoved);
    QFETCH(bool, aChosen);
    QFETCH(QStringList, items);
    TFeatWrapList features;
    features.Append(Energie(aChosen, false));
    // Both variants share the bounds 2 and 80. The unmoved one stands exactly on them, and the
    // moved one differs just in its lower position.
    features.Append(sliderMoved ? Slider(2, 80, 10, 80) : Slider(2, 80, 2, 80));
    Listener listener;
    QListWidget list;
    FeatSuchCore::ActiveFeaturesToContainer(&listener, &list, features);
    QCOMPARE(Texts(&list), items);
    for (int i = 0; i < list.count(); ++i) {
        // No data row has a chosen option and a moved slider together, so this one flag tells the
        // kind of every item in the list. A mixed row would need a decision per item.
        const bool slider = sliderMoved;
        QCOMPARE(list.item(i)->data(TFeatSuchItemFr::kTagFloatRole).toDouble(),
                 slider ? 42.0 : 20.0);
        QCOMPARE(list.item(i)->data(TFeatSuchItemFr::kTagStringRole).toString(),
                 slider ? QStringLiteral("slider") : QString());
    }
    // Only the maximum moved counts as well.
    auto upper = Slider(2, 80, 2, 60);
    // The lower position rests on its bound of 2 and the upper one is 60 of 80, so the activity
    // can come from the maximum alone.
    QVERIFY(FeatSuchCore::IsActiveOption(*upper, *upper->options->Items[0]));
}

// from and to are what the user enters, min and max the whole numbers that must be reported.
// Rounding halves away from zero would give 3 for 2.5 and break the first row.
void tst_FeatureSearchBlocks::rangeOkRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("halves to the even neighbour") << 2.5 << 3.5 << 2 << 4;
    // Both halves around zero end at 0, so a negative entry is not pushed to -1.
    QTest::newRow("around zero") << -0.5 << 0.5 << 0 << 0;
    QTest::newRow("off the half") << 1.49 << 7.51 << 1 << 8;
}

void tst_FeatureSearchBlocks::rangeOkRoundsHalvesToEven()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, min);
    QFETCH(int, max);
    Listener listener;
    TFeatSuchItemFr control;
    // The bounds -10 to 80 contain all the values of the data rows, -0.5 included. The start
    // positions 2 and 60 differ from the entries, so the result shows that the boxes are read and
    // not the feature.
    auto slider = Slider(-10, 80, 2, 60);
    control.Init(&listener, slider.get());
    QCOMPARE(control.TabControl1->currentWidget(), control.tabRange);
    QCOMPARE(control.NumberBox1->value(), 2.0);
    QCOMPARE(control.NumberBox2->value(), 60.0);
    // The second box shows the chosen position 60 but remembers the upper bound 80 in a property.
    QCOMPARE(control.NumberBox2->property("TagFloat").toDouble(), 80.0);
    control.NumberBox1->setValue(from);
    control.NumberBox2->setValue(to);
    // click() runs the handler before it returns, so the notice can be checked on the next line
    // without an event loop.
    control.BRangeOk->click();
    QCOMPARE(listener.notices.size(), size_t(1));
    // A range belongs to the feature as a whole, hence option -1. The extra parentheses keep the
    // commas inside the braces from splitting the macro's argument.
    QVERIFY((listener.notices[0] == Notice{42, -1, min, max, true}));
}

void tst_FeatureSearchBlocks::tapReportsOption()
{
    Listener listener;
    TFeatSuchItemFr control;
    auto energie = Energie();
    control.Init(&listener, energie.get());
    control.resize(300, 200);
    // The control is sized and shown first, so that the rectangle of the second row comes from a
    // real layout.
    control.show();
    const QRect second = control.ListBox1->visualItemRect(control.ListBox1->item(1));
    // Item views receive the mouse on their viewport, and visualItemRect is given in viewport
    // coordinates, so the click has to go there and not to the list itself.
    QTest::mouseClick(control.ListBox1->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(listener.notices.size(), size_t(1));
    // An ordinary option has no range, so both positions are reported as -1.
    QVERIFY((listener.notices[0] == Notice{20, 2, -1, -1, false}));
}

void tst_FeatureSearchBlocks::sizesByLayout()
{
    Listener listener;
    TFeatSuchItemFr control;
    auto energie = Energie();
    control.Init(&listener, energie.get());
    // Energie has two options, which stand below each other here: two item heights.
    QCOMPARE(control.RealHeight(), 2 * TFeatSuchItemFr::ItemHeight());
    // Only the row layout can tell its width. In the vertical layout the call must throw, and
    // QFAIL catches the case that it returns quietly.
    try {
        control.RealWidth();
        QFAIL("a vertical control has no width of its own");
    } catch (const Exception &e) {
        QCOMPARE(e.Message(), QStringLiteral("not implemented yet"));
    }
    // The same two options now stand side by side, so the height falls to one item and the width
    // becomes two row items.
    control.SetIsRowLayout(true);
    QVERIFY(control.IsRowLayout());
    QCOMPARE(control.RealHeight(), TFeatSuchItemFr::ItemHeight());
    QCOMPARE(control.RealWidth(), 2 * TFeatSuchItemFr::kRowItemWidth);
}

void tst_FeatureSearchBlocks::containersReplaceTheirControls()
{
    Listener listener;
    TFeatWrapList three;
    three.Append(Energie());
    three.Append(Slider(2, 80, 2, 80));
    three.Append(MakeFeature(10, QStringLiteral("Farbe"), TOptionTyp::otButton,
                             {{1, QStringLiteral("Weiß"), 4, false}}));
    TFeatSuchListFr list;
    list.Init(&listener, three);
    auto sections
            = list.Content->findChildren<TAccordionItemFr *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(sections.size(), 3);
    QCOMPARE(sections[0]->Caption(), QStringLiteral("Energieeffizienzklasse"));
    for (const TAccordionItemFr *s : sections)
        QVERIFY(!s->IsOpen());
    TFeatWrapList one;
    one.Append(Energie());
    list.Init(&listener, one);
    // A widget released through deleteLater stays a child until its deferred delete is handled, so
    // the count is taken after a flush.
    fworld->Flush();
    QCOMPARE(list.Content->findChildren<TAccordionItemFr *>(QString(), Qt::FindDirectChildrenOnly)
                     .size(),
             1);

    TFeatSuchTopFr top;
    // Two calls in a row without a flush between them: the three rows of the first must be gone
    // and only the one of the second left.
    top.Init(&listener, three);
    top.Init(&listener, one);
    fworld->Flush();
    const auto rows
            = top.Content->findChildren<TFeatSuchItemFr *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0]->IsRowLayout());
    QVERIFY(rows[0]->objectName().isEmpty());
}

// Waits up to 20 seconds for the criteria and returns null if they don't come. QVERIFY can't be
// used in a function that returns a value, so callers must check the pointer themselves. The main
// form is the parent and frees the box with the world.
TArtikelSearchBoxFr *tst_FeatureSearchBlocks::ReadyBox(const QString &text)
{
    auto *box = new TArtikelSearchBoxFr(&fworld->mainForm);
    fworld->Place(box);
    // Connected before Init, because a box started with a text searches by itself as soon as the
    // criteria arrive.
    box->SetOnSearchArtikel([this](const QString &searchtext, const QString &kriterium) {
        fsearches << qMakePair(searchtext, kriterium);
    });
    box->Init(text, true);
    if (!QTest::qWaitFor([&] { return box->CKriterium->count() > 0; }, 20000))
        return nullptr;
    return box;
}

void tst_FeatureSearchBlocks::searchBoxFiresNothingBeforeCriteria()
{
    // Built by hand instead of through ReadyBox, which would already have waited for the criteria.
    auto *box = new TArtikelSearchBoxFr(&fworld->mainForm);
    box->SetOnSearchArtikel(
            [this](const QString &t, const QString &k) { fsearches << qMakePair(t, k); });
    box->Init(QString(), false);
    box->editSearchArtikel->setText(QStringLiteral("Kabel"));
    // The criteria cannot have arrived: their answer needs the event loop, which has not run.
    box->Button1->click();
    // Runs the queue as well, so that a search which was merely deferred would show up in the next
    // check.
    Tick();
    QVERIFY(fsearches.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return box->CKriterium->count() > 0; }, 20000));
    QVERIFY(fsearches.isEmpty()); // an earlier tap is not replayed
}

void tst_FeatureSearchBlocks::searchBoxInitWithTextSearchesOnArrival()
{
    TArtikelSearchBoxFr *box = ReadyBox(QStringLiteral("Kabel"));
    QVERIFY(box);
    QCOMPARE(box->editSearchArtikel->text(), QStringLiteral("Kabel"));
    QCOMPARE(box->CKriterium->currentIndex(), 0);
    // Exactly one search, without Enter or a tap, under the first criterion of the list.
    QCOMPARE(fsearches, (QList<QPair<QString, QString>>{{"Kabel", "artbez"}}));
    GrabIfAsked(&fworld->mainForm, QStringLiteral("search-box"));
}

void tst_FeatureSearchBlocks::searchBoxEnterOnEmptyFiresEmpty()
{
    TArtikelSearchBoxFr *box = ReadyBox();
    QVERIFY(box);
    QVERIFY(fsearches.isEmpty());
    QTest::keyClick(box->editSearchArtikel, Qt::Key_Return);
    QVERIFY(fsearches.isEmpty()); // deferred to the next turn of the queue
    Tick();
    // An empty text is a search of its own and is passed on with the current criterion, not
    // swallowed.
    QCOMPARE(fsearches, (QList<QPair<QString, QString>>{{"", "artbez"}}));
}

void tst_FeatureSearchBlocks::searchBoxTakesScansWhole()
{
    TArtikelSearchBoxFr *box = ReadyBox();
    QVERIFY(box);
    box->editSearchArtikel->setFocus();
    // A scanner types three codes back to back before the queue runs once.
    const QStringList codes{"4006381333931", "4006381333948", "0012345678905"};
    for (const QString &code : codes) {
        QTest::keyClicks(box->editSearchArtikel, code);
        QTest::keyClick(box->editSearchArtikel, Qt::Key_Return);
    }
    // One turn of the queue for each code. There is no turn between the scans above, so all three
    // searches are still waiting when this loop begins.
    for (int i = 0; i < codes.size(); ++i)
        Tick();
    QCOMPARE(fsearches.size(), codes.size());
    // Each search must hold one complete code in scan order, neither joined with its neighbour nor
    // replaced by the last one typed.
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(fsearches[i].first, codes[i]);
}

// The moc include below is needed because the Q_OBJECT class is declared in this source and not in
// a header.
VELKORA_TEST_MAIN(tst_FeatureSearchBlocks)
#include "tst_FeatureSearchBlocks.moc"
