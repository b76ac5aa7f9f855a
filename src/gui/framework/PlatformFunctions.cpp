/*
 * Stores integers in item slots and reads them back, with combo-box lookups by index, by value and
 * by selection.
 */
#include "gui/framework/PlatformFunctions.h"

#include "framework/Exception.h"

#include <QComboBox>

QVariant Integer2Object(int value)
{
    return QVariant(value);
}

int Object2Integer(const QVariant &object)
{
    return object.toInt();
}

void ComboAddItem(QComboBox *combo, const QString &text, int value)
{
    combo->addItem(text);
    // The item was just appended, so it is the last one.
    combo->setItemData(combo->count() - 1, value, kItemTagRole);
}

int ComboValOfIndex(const QComboBox *combo, int index)
{
    VASSERT_MSG(index >= 0 && index < combo->count(),
                QStringLiteral("Kein Eintrag an Position %1").arg(index));
    return combo->itemData(index, kItemTagRole).toInt();
}

int ComboIndexOfVal(const QComboBox *combo, int value)
{
    for (int i = 0; i < combo->count(); ++i) {
        // Items without a tag would convert to 0 and wrongly match a search for 0.
        const QVariant tag = combo->itemData(i, kItemTagRole);
        if (tag.isValid() && tag.toInt() == value)
            return i;
    }
    return -1;
}

int ComboSelectedVal(const QComboBox *combo)
{
    // Without a selection the index is -1 and the assertion in ComboValOfIndex fails.
    return ComboValOfIndex(combo, combo->currentIndex());
}

void AllowedOrientations(bool, bool, bool, bool) {}
