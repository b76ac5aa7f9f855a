#pragma once

#include <QString>
#include <QVariant>

// One product group as the whole program passes it between screens: the group browsers, the
// article search, the article settings store and the analyses. A plain value, copied.
//
// Levels: 1 = GB (business area), 2 = OG (main group), 3 = UG (sub group), 4 = WG (goods group),
// -1 = all groups. The id is a variant with three states, as the screens tell them apart: not
// assigned at all (an invalid QVariant, a slot nobody has written), null (`NullId()`, no group),
// or an integer.
struct TVelkoraGroup
{
    int flevel = 0;
    QVariant fid;
    QString fcaption;
    bool fisempty = false; // the slot holds no chosen group (the group browsers set it)

    // Level, id and caption; never empty.
    static TVelkoraGroup Create(int alevel, const QVariant &aid, const QString &acaption);
    // All groups: level -1, null id, caption "Alles", not empty. Every group slot starts from it.
    static TVelkoraGroup AllesGroup();
    // The null id (valid, but null).
    static QVariant NullId();

    // The id as an integer; -1 when there is none.
    int GetIDNumber() const;
    // Level -1 without an id.
    bool IsRootGroup() const;
};
