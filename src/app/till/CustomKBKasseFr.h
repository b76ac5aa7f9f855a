#pragma once

#include "gui/blocks/input/KeyBoardFr.h"

#include <vector>

class QPushButton;

// The till's keypad: the digit block plus quick-value keys that type their value like a digit
// key ("10" after "5" gives "510") and "X", which empties the edit.
class TCustomKBKasseFr : public TCustomKeyBoardFr
{
    Q_OBJECT

public:
    explicit TCustomKBKasseFr(QWidget *owner = nullptr);

    // A key by its caption ("X", "50", ...); the first of that caption; null for none.
    QPushButton *Key(const QString &caption) const;
    void Rectangle4Click();

    QPushButton *KeyClear = nullptr;

private:
    std::vector<QPushButton *> fkeys;
};
