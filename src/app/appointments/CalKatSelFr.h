#pragma once

#include "gui/blocks/pickers/CustomSelFr.h"

#include <QColor>

class MemTable;

// An appointment category; IsEmpty when none is given.
struct TTermCategory
{
    int ID = 0;
    QString Name;
    QColor Color;
    bool IsEmpty = true;
};

// The appointment categories with their colours. In multi-select mode (the calendar's filter)
// every category is checked once loaded; in single-select mode none is until the owner picks
// one (SetCategory).
class TCalKatSelFr : public TCustomSelFr
{
    Q_OBJECT

public:
    explicit TCalKatSelFr(QWidget *owner = nullptr);

    void Init();
    void LoadData();
    // The categories from the server, for callers that run their own background work.
    static std::unique_ptr<MemTable> LoadDataSync();
    // Fills the list from the data set's current row on, then reports loaded.
    void LoadFrom(MemTable &ads);

    TSelectedItems SelectedItems() const;
    TTermCategory GetSelectedCategory() const;
    TTermCategory GetDefaultCategory() const;
    // Checks exactly the category with that number; none when it is not listed.
    void SetCategory(int value);

private:
    TTermCategory CategoryAt(int index) const;

    std::vector<int> fList;
};
