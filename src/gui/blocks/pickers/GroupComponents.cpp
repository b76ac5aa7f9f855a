/*
 * Ties the controls of one browser level to the group chosen on it, and can set that group back to
 * "all groups".
 */
#include "gui/blocks/pickers/GroupComponents.h"

TGroupComponents::TGroupComponents(QString name, const TVelkoraGroup &group, QWidget *tab,
                                   QAbstractItemView *grid, QLabel *lbl, QAbstractButton *rect,
                                   TGroupLevel level)
    : fname(std::move(name))
    , flevel(level)
    , frect(rect)
    , flbl(lbl)
    , fgrid(grid)
    , ftab(tab)
    , fvelkoragroup(group)
{
    // "Alles" is a valid choice in itself, so its group keeps the flag it came with.
    if (level != TGroupLevel::Alles)
        fvelkoragroup.fisempty = true;
}

void TGroupComponents::EmptyVelkoraGroup()
{
    fvelkoragroup = TVelkoraGroup::AllesGroup();
}
