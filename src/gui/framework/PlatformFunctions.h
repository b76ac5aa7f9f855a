#pragma once

#include <QString>
#include <QVariant>

class QComboBox;

// Integers in item slots. A combo-box item made by ComboAddItem keeps its value in its tag
// (kItemTagRole); THelperControls' combo functions read the data slot (Qt::UserRole) instead,
// filled with Integer2Object. The two are separate on purpose: each family finds only its own
// values.
inline constexpr int kItemTagRole = Qt::UserRole + 1;

// An integer in the form that an item's data slot holds, and back.
QVariant Integer2Object(int value);
int Object2Integer(const QVariant &object);

// Adds an item with the text and keeps value in its tag.
void ComboAddItem(QComboBox *combo, const QString &text, int value);
// The tag of the item at index; index must be valid.
int ComboValOfIndex(const QComboBox *combo, int index);
// The index of the first item whose tag is value, or -1.
int ComboIndexOfVal(const QComboBox *combo, int value);
// The tag of the selected item; the combo box must have a selection.
int ComboSelectedVal(const QComboBox *combo);

// The screen orientations the program may use. The desktop systems this program is built for
// offer no such service, so nothing happens there.
void AllowedOrientations(bool portrait, bool invertedPortrait, bool landscape,
                         bool invertedLandscape);
