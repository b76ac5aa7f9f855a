/*
 * Tests list item appearances by asking a list where its named objects land and comparing that
 * with rectangles worked out by hand. Other tests look for a colour in the drawn viewport or call
 * the helpers that add items and measure heights. The appearances are registered once in
 * initTestCase, and the tests then pick them by name through SetItemAppearance. Geometry checks go
 * through PlacedRect, colour checks through HasColour. The tests share no widgets, so none depends
 * on what another one left behind.
 */
#include "ComponentsWorld.h"

#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/CustomListItemAppearances.h"
#include "gui/components/ListViewUtils.h"
#include "support/TestMain.h"

#include <QPainter>

using namespace ListViewUtils;

namespace {

// As wide as the parent widget in detailBelowTextFollowsItsPictures and as high as the ItemHeight
// checked there, so the x values and widths in its data table are plain pixels from the left edge.
const QRectF kItem(0, 0, 600, 55);

// The placed object of an item by name; a null rect when it is hidden.
QRectF PlacedRect(const TMListView &lv, int item, const QString &name, const QRectF &rect = kItem)
{
    // The first object with the name wins; names are compared exactly, including case.
    for (const TPlacedObject &p : lv.ItemObjects(item, rect))
        if (p.object.name == name)
            return p.rect;
    // QRectF() has neither width nor height, which is what isNull() tests for. A name the
    // appearance does not have ends here as well, so a null result alone does not tell hidden from
    // absent.
    return QRectF();
}

// Whether the picture holds a pixel of nearly this colour.
bool HasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by at most 39, so smoothed glyph edges still match; alpha is
            // not compared. For the green 0, 245, 129 used below, red may reach 39, green must be
            // at least 206 and blue between 90 and 168, which rules out white, black and every
            // grey.
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

} // namespace

class tst_ItemAppearances : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test. It has to come first because
    // SetItemAppearance throws EAssertionFailed for a name it does not know.
    void initTestCase() { RegisterCustomListItemAppearances(); }

    void detailBelowTextFollowsItsPictures_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("middle");
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("textWidth");
        QTest::addColumn<qreal>("detailWidth");
        QTest::newRow("neither") << false << false << 0.0 << 600.0 << 600.0;
        // The image takes 35 pixels on the left and the text gets the rest, 600 - 35 = 565. With
        // the middle picture the widths are a fixed 200 and 150, so in the row "both" x moves to
        // 35 while the widths stay as they are.
        QTest::newRow("image") << true << false << 35.0 << 565.0 << 565.0;
        QTest::newRow("middle") << false << true << 0.0 << 200.0 << 150.0;
        QTest::newRow("both") << true << true << 35.0 << 200.0 << 150.0;
    }
    void detailBelowTextFollowsItsPictures()
    {
        QFETCH(bool, image);
        QFETCH(bool, middle);
        QWidget parent;
        parent.resize(600, 400);
        TMListView lv(&parent);
        lv.SetItemAppearance(QStringLiteral("DetailBelowTextItem"));
        QCOMPARE(lv.ItemHeight(), 55);
        lv.AddItem(TItemPurpose::None, QStringLiteral("Akkuschrauber"));
        lv.AddItem(TItemPurpose::None, QStringLiteral("unberührt"));
        lv.SetItemObjectVisible(0, QStringLiteral("Image"), image);
        lv.SetItemObjectVisible(0, QStringLiteral("ImageMiddle"), middle);

        const QRectF text = PlacedRect(lv, 0, QStringLiteral("Text"));
        const QRectF detail = PlacedRect(lv, 0, QStringLiteral("Detail"));
        // QTEST compares with the named column of the current data row, so the expected numbers
        // need no QFETCH of their own.
        QTEST(text.x(), "x");
        QTEST(detail.x(), "x");
        QTEST(text.width(), "textWidth");
        QTEST(detail.width(), "detailWidth");
        QCOMPARE(text.y(), 2.0);
        // The rule works on the item's copy: the other item and the list keep the defaults.
        QCOMPARE(PlacedRect(lv, 1, QStringLiteral("Text")).x(), 0.0);
        QVERIFY(!lv.ItemAppearance()->Object(QStringLiteral("Image")).visible);
        // Checked in both directions: a visible image must have a rectangle, a hidden one must
        // have none.
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Image")).isNull(), !image);
    }

    void appearancesPlaceTheirDetailTexts()
    {
        QWidget parent;
        parent.resize(400, 600);
        TMListView lv(&parent);
        // Added before the first appearance is chosen and kept through the later switches, so each
        // SetItemAppearance has to take effect on an item that already exists.
        lv.AddItem();
        const QRectF item(0, 0, 400, 200);

        lv.SetItemAppearance(QStringLiteral("DetailOneColItem"));
        QCOMPARE(lv.ItemHeight(), 200);
        // The left offset of 5 is taken off the width: 400 - 5 = 395.
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail9"), item), QRectF(5, 40, 395, 40));
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail3"), item).y(), 40.0);
        // Pinned to the lower right corner of the rectangle passed in: 400 - 20 = 380 and 200 - 20
        // = 180.
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("ImageRightLower"), item),
                 QRectF(380, 180, 20, 20));
        QVERIFY(PlacedRect(lv, 0, QStringLiteral("Text"), item).isNull());

        // W is the parent's width: the right column starts at W/2 + 5.
        lv.SetItemAppearance(QStringLiteral("MoreDetailOnlyItem"));
        QCOMPARE(lv.ItemHeight(), 160);
        // Half of 400 is 200, less the offset of 5 leaves 195 for the left column.
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail1"), item), QRectF(5, 0, 195, 20));
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail5"), item).topLeft(), QPointF(205, 0));
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail12"), item).topLeft(), QPointF(205, 100));
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail16"), item).topLeft(), QPointF(205, 140));

        lv.SetItemAppearance(QStringLiteral("DetailWithImageItem"));
        // The picture starts the right half at 200 and is 20 wide; with a gap of 5 the text beside
        // it begins at 225. Detail4 in the left half loses the same 25, 200 - 25 = 175.
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Image5"), item), QRectF(200, 40, 20, 20));
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail5"), item).x(), 225.0);
        QCOMPARE(PlacedRect(lv, 0, QStringLiteral("Detail4"), item).width(), 175.0);

        lv.SetItemAppearance(QStringLiteral("DetailAboveTextItem"));
        // Group() names the appearance class, not the registered name, so DetailAboveTextItem
        // reports the class it shares with the text-above-detail layout.
        QCOMPARE(lv.ItemAppearance()->Group(), QStringLiteral("TDetailBelowTextItemAppearance"));
        QVERIFY(PlacedRect(lv, 0, QStringLiteral("Accessory"), item).isNull());
        QCOMPARE(lv.ItemAppearance()->Object(QStringLiteral("TextLeft")).color, QColor(0, 0, 255));

        // Without a parent W is the list's own width.
        TMListView alone;
        alone.resize(300, 200);
        alone.SetItemAppearance(QStringLiteral("DetailOnlyItem"));
        // The list is resized before the appearance is set, so W is 300 here: 300 / 2 + 5 = 155.
        QCOMPARE(alone.ItemAppearance()->Object(QStringLiteral("Detail5")).offset.x(), 155.0);
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                                 alone.SetItemAppearance(QStringLiteral("NoSuchItem")));
    }

    void widthBelowZeroKeepsRoomAtTheEnd_data()
    {
        QTest::addColumn<float>("width");
        QTest::addColumn<qreal>("placed");
        QTest::newRow("its own width") << 50.0f << 50.0;
        // The object starts at 8 in an item 200 wide, so a width of 0 means the remaining 192. A
        // negative width keeps that much free at the end, 192 - 120 = 72, and stops at 0 where 192
        // - 300 would go below it.
        QTest::newRow("what is left after the offset") << 0.0f << 192.0;
        QTest::newRow("that less the room kept") << -120.0f << 72.0;
        QTest::newRow("no room left") << -300.0f << 0.0;
    }
    void widthBelowZeroKeepsRoomAtTheEnd()
    {
        QFETCH(float, width);
        QFETCH(qreal, placed);
        TListItemObject text;
        text.width = width;
        text.offset = QPointF(8, 0);
        // Place needs no list and no drawing; the object and the item rectangle are all it gets
        // here.
        const QRectF rect = TListItemAppearance::Place(text, QRectF(0, 0, 200, 55));
        QCOMPARE(rect.x(), 8.0);
        QCOMPARE(rect.width(), placed);
    }

    void itemsDrawTheirValuesByObjectName()
    {
        QWidget parent;
        parent.resize(500, 200);
        TMListView lv(&parent);
        lv.resize(500, 200);
        lv.SetItemAppearance(QStringLiteral("DetailBelowTextItem"));
        lv.AddItem(TItemPurpose::None, QStringLiteral("Waschmaschine WM 7"));
        lv.SetItemData(0, QStringLiteral("Detail"), QStringLiteral("7 kg, 1400 U/min"));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QColor green(0, 245, 129);
        // Title and detail are already drawn at this point. Finding no green before TextRight has
        // a value proves that the green found afterwards comes from that object.
        QVERIFY(!HasColour(lv.viewport()->grab().toImage(), green));
        lv.SetItemData(0, QStringLiteral("TextRight"), QStringLiteral("499,00 €"));
        QVERIFY(HasColour(lv.viewport()->grab().toImage(), green));
        GrabIfAsked(&parent, QStringLiteral("appearance-DetailBelowTextItem"));
    }

    void addItemAppliesOptionsInOrder()
    {
        TMListView lv;
        lv.SetItemAppearance(QStringLiteral("DetailBelowTextItem"));
        const QString acc = QStringLiteral("Accessory");
        // AddItem returns the index of the new item. A bare number among the options becomes the
        // item's tag, here 7.
        QCOMPARE(AddItem(&lv, QStringLiteral("Kunde"), QStringLiteral("Meier"),
                         {7, TAddItemOption(TItemOptionType::iotDruhyCislo)}),
                 0);
        QCOMPARE(lv.Item(0).tag, 7);
        QVERIFY(!lv.ItemObjectVisible(0, acc));
        QCOMPARE(lv.ItemData(0, QStringLiteral("Detail")).toString(), QStringLiteral("Meier"));
        AddItem(&lv, QStringLiteral("Ort"), QStringLiteral("Graz"),
                {TAddItemOption(TItemOptionType::iotDruhyCislo),
                 TAddItemOption(TItemOptionType::iotShowAccessory)});
        QVERIFY(lv.ItemObjectVisible(1, acc));

        // Starts at 5 so that the -1 below can only have been written by the call: an empty text
        // adds nothing but still sets the index.
        int item = 5;
        QVERIFY(!AddItemIfNotEmpty(&lv, QStringLiteral("Telefon"), QString(), {}, item));
        QCOMPARE(item, -1);
        QCOMPARE(lv.ItemCount(), 2);
        QVERIFY(AddItemIfNotEmpty(&lv, QStringLiteral("Telefon"), QStringLiteral("0316 1")));
        QCOMPARE(lv.ItemCount(), 3);
    }

    void listHeightFollowsItemsOnlyWhenTopAligned()
    {
        QWidget container;
        // The lists belong to the container, which deletes them when it goes out of scope.
        auto *top = new TMListView(&container);
        top->SetTopAligned(true);
        top->SetItemAppearance(QStringLiteral("DetailOnlyItem"));
        auto *empty = new TMListView(&container);
        empty->SetTopAligned(true);
        auto *filling = new TMListView(&container);
        filling->resize(100, 333);
        for (int i = 0; i < 3; ++i) {
            top->AddItem();
            filling->AddItem();
        }
        container.show();
        ListHeightsByItems(&container);
        // Three items of DetailOnlyItem at 80 each make 240. The empty list is hidden instead of
        // shrinking to nothing, and the list that is not top aligned keeps its 333 although it has
        // three items too.
        QCOMPARE(top->height(), 3 * 80);
        QVERIFY(empty->isHidden());
        QCOMPARE(filling->height(), 333);
        QVERIFY(!filling->isHidden());
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, ListHeightByItems(nullptr));
    }

    void textHeightGrowsWithWrappedLines()
    {
        TListItemObject o;
        o.fontSize = 12;
        o.wordWrap = true;
        const QFont font = ComponentsStyle::ListFont();
        const int one = GetTextHeight(o, QStringLiteral("Kurz"), 300, font);
        const int three = GetTextHeight(
                o,
                QStringLiteral("Ein langer Hinweistext, der in einer schmalen Spalte über "
                               "mehrere Zeilen umbricht"),
                120, font);
        QVERIFY(one > 0);
        // The long text must break into at least three lines at a width of 120. The 2 pixels allow
        // for a block of lines being slightly lower than the same lines measured singly; with one
        // line at 20 the limit is 58.
        QVERIFY(three >= 3 * one - 2);
    }

    void screenshotsOfTheAppearances()
    {
        // QSKIP leaves the test function, so nothing below runs without the variable.
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            QSKIP("only with VELKORA_GRAB_DIR");
        const char *names[] = {"DetailAboveTextItem", "DetailRightItem",  "DetailOnlyItem",
                               "MoreDetailOnlyItem",  "DetailOneColItem", "DetailWithImageItem"};
        for (const char *name : names) {
            QWidget parent;
            parent.resize(480, 420);
            TMListView lv(&parent);
            lv.resize(480, 420);
            lv.SetItemAppearance(QLatin1String(name));
            QPixmap icon(20, 20);
            icon.fill(QColor(0, 112, 192));
            for (int i = 0; i < 2; ++i) {
                lv.AddItem(TItemPurpose::None, QStringLiteral("Müller GmbH"));
                lv.SetItemData(i, QStringLiteral("Detail"), QStringLiteral("Graz, Annenstraße"));
                lv.SetItemData(i, QStringLiteral("TextRight"), QStringLiteral("1.234,50 €"));
                lv.SetItemData(i, QStringLiteral("TextLeft"), QStringLiteral("A"));
                lv.SetItemData(i, QStringLiteral("ImageRightLower"), icon);
                // Values are stored by object name, so one loop can feed all six appearances,
                // whichever of the sixteen details and images each one shows.
                for (int d = 1; d <= 16; ++d) {
                    lv.SetItemData(i, QStringLiteral("Detail%1").arg(d),
                                   QStringLiteral("Angabe %1").arg(d));
                    lv.SetItemData(i, QStringLiteral("Image%1").arg(d), icon);
                }
            }
            parent.show();
            QVERIFY(QTest::qWaitForWindowExposed(&parent));
            GrabIfAsked(&parent, QStringLiteral("appearance-") + QLatin1String(name));
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below it, or
// its meta-object code would be missing at link time.
VELKORA_TEST_MAIN(tst_ItemAppearances)
#include "tst_ItemAppearances.moc"
