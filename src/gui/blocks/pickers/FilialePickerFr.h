#pragma once

#include "gui/components/VelkoraFr.h"

class TMListView;

// The branches of the firm; a tap reports the branch with a store of it. The first store the
// server lists for a branch is the one reported. The session's branch is selected.
class TFilialePickerFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnSelectedItem = std::function<void(int anr, int alager, const QString &abez)>;

    explicit TFilialePickerFr(QWidget *owner = nullptr);

    // Loads the branches in the background work "filpicker".
    void Init();
    void ItemClicked(int index);
    TMListView *List() const { return lvFil; }

    TOnSelectedItem OnSelectedItem;

private:
    void Fill(MemTable &rows);

    TMListView *lvFil;
};
