/*
 * Builds and tests product-group values; an unassigned id and a null id count alike here, because
 * isNull() is true for both.
 */
#include "gui/blocks/pickers/VelkoraGroup.h"

TVelkoraGroup TVelkoraGroup::Create(int alevel, const QVariant &aid, const QString &acaption)
{
    return TVelkoraGroup{alevel, aid, acaption, false};
}

TVelkoraGroup TVelkoraGroup::AllesGroup()
{
    return Create(-1, NullId(), QStringLiteral("Alles"));
}

QVariant TVelkoraGroup::NullId()
{
    return QVariant::fromValue(nullptr);
}

int TVelkoraGroup::GetIDNumber() const
{
    return fid.isNull() ? -1 : fid.toInt();
}

bool TVelkoraGroup::IsRootGroup() const
{
    return flevel == -1 && fid.isNull();
}
