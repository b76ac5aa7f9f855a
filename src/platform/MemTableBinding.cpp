/*
 * Keeps at most one registration alive: the old table loses the observer before the new one is
 * stored and joined.
 */
#include "platform/MemTableBinding.h"

MemTableBinding::~MemTableBinding()
{
    if (ftable)
        ftable->RemoveObserver(this);
}

void MemTableBinding::Bind(MemTable *table)
{
    if (ftable)
        ftable->RemoveObserver(this);
    ftable = table;
    if (ftable)
        ftable->AddObserver(this);
}

void MemTableBinding::TableDestroyed()
{
    ftable = nullptr;
    ftarget.TableDestroyed();
}
