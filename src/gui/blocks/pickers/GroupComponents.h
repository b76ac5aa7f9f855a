#pragma once

#include "gui/blocks/pickers/VelkoraGroup.h"

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QLabel;
class QWidget;

// The levels of the product-group browsers: all groups, then business area, main group, sub
// group and goods group (ordinal 0 to 4, the levels of TVelkoraGroup apart from "all").
enum class TGroupLevel { Alles, GB, OG, UG, WG };

// One level of a group browser: its tile with the value label, its list or grid and its tab
// page (none of them for "Alles"), and the group chosen on it. The controls belong to the frame.
class TGroupComponents
{
public:
    // For every level but "Alles" the stored group is marked as no choice yet.
    TGroupComponents(QString name, const TVelkoraGroup &group, QWidget *tab,
                     QAbstractItemView *grid, QLabel *lbl, QAbstractButton *rect,
                     TGroupLevel level);

    // The level has no choice: it holds "all groups".
    void EmptyVelkoraGroup();

    const QString &Name() const { return fname; }
    TGroupLevel Level() const { return flevel; }
    QAbstractButton *Rect() const { return frect; }
    QLabel *Labl() const { return flbl; }
    QAbstractItemView *Grid() const { return fgrid; }
    QWidget *Tab() const { return ftab; }

    QString fname;
    TGroupLevel flevel;
    QAbstractButton *frect;   // not owned, null for "Alles"
    QLabel *flbl;             // not owned, null for "Alles"
    QAbstractItemView *fgrid; // not owned, null for "Alles"
    QWidget *ftab;            // not owned, null for "Alles"
    TVelkoraGroup fvelkoragroup;
    bool fisloaded = false; // kept for derived screens: whether the level's grid holds data
};
