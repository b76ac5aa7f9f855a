/*
 * Checks the combo box functions that attach an integer tag to an item, and that these tags live
 * apart from the item data searched by THelperControls. A search for an unknown tag gives -1,
 * while asking for the tag of an absent item or selection raises EAssertionFailed.
 */
#include "gui/framework/PlatformFunctions.h"

#include "framework/Exception.h"
#include "gui/framework/HelperControls.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QTest>

class tst_PlatformFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comboTags()
    {
        QComboBox combo;
        ComboAddItem(&combo, "Angebot", 3);
        ComboAddItem(&combo, "Auftrag", 8);
        ComboAddItem(&combo, "Rechnung", 8);
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(1), QStringLiteral("Auftrag"));
        QCOMPARE(ComboValOfIndex(&combo, 0), 3);
        // Tag 8 sits at indexes 1 and 2. The first match wins here, whereas TryGetItemIndexByVal
        // is expected to return the last.
        QCOMPARE(ComboIndexOfVal(&combo, 8), 1); // the first of two
        QCOMPARE(ComboIndexOfVal(&combo, 4), -1);
        combo.setCurrentIndex(2);
        QCOMPARE(ComboSelectedVal(&combo), 8);

        // Tags and data slots are separate: the data-slot search does not see tags.
        int index = -1;
        QVERIFY(!THelperControls::TryGetItemIndexByVal(&combo, 3, index));
        // Writes 42 into the data slot of item 0, whose tag is 3. Both values must then be
        // readable side by side.
        combo.setItemData(0, Integer2Object(42));
        QVERIFY(THelperControls::TryGetItemIndexByVal(&combo, 42, index));
        QCOMPARE(index, 0);
        QCOMPARE(Object2Integer(combo.itemData(0)), 42);
        QCOMPARE(ComboValOfIndex(&combo, 0), 3);
    }

    void comboWithoutItemOrSelectionFails()
    {
        QComboBox combo;
        QCOMPARE(ComboIndexOfVal(&combo, 0), -1);
        // An empty combo has the current index -1, so there is no item to read a tag from.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, ComboSelectedVal(&combo));
        ComboAddItem(&combo, "a", 1);
        // With one item only index 0 is valid; 1 and -1 are its nearest neighbours on both sides.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, ComboValOfIndex(&combo, 1));
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, ComboValOfIndex(&combo, -1));
    }
};

VELKORA_TEST_MAIN(tst_PlatformFunctions)
#include "tst_PlatformFunctions.moc"
