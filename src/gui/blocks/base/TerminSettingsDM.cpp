/*
 * Keeps the presets for the next appointment and answers from the rows of vtUserRights whether the
 * user may create one. The two-argument CanInsertTermin looks up the session's staff number and
 * hands over to the three-argument one, which decides. The checks move the table's cursor and do
 * not put it back, so a caller must not count on the current row afterwards.
 */
#include "gui/blocks/base/TerminSettingsDM.h"

#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <algorithm>

TTerminSettingsDM *TerminSettingsDM = nullptr;

namespace {

// A missing field and a null value both count as a right not granted.
bool Flag(const MemTable &table, const QString &name)
{
    const MemField *field = table.FindField(name);
    return field && !field->IsNull() && field->AsBoolean();
}

} // namespace

TTerminSettingsDM::TTerminSettingsDM()
{
    ClearData();
    TerminSettingsDM = this;
}

TTerminSettingsDM::~TTerminSettingsDM()
{
    // Another instance may have taken over the global since; then it must stay.
    if (TerminSettingsDM == this)
        TerminSettingsDM = nullptr;
}

void TTerminSettingsDM::ClearData()
{
    FKunde.nr = 0;
    FOrt.nr = 0;
    FRepNr = 0;
}

bool TTerminSettingsDM::CanInsertTermin() const
{
    if (!vtUserRights.Active())
        return false;
    for (vtUserRights.First(); !vtUserRights.Eof(); vtUserRights.Next())
        if (Flag(vtUserRights, QStringLiteral("meine_hinzufuegen"))
            || Flag(vtUserRights, QStringLiteral("andere_hinzufuegen")))
            return true;
    return false;
}

bool TTerminSettingsDM::CanInsertTermin(int katNr, const std::vector<int> &personal) const
{
    std::optional<int> own;
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    const QVariant nr
            = common ? TNullableInteger::AsVariantOf(common->personalnr.get()) : QVariant();
    // Without a session or a staff number, own stays empty rather than becoming 0.
    if (nr.isValid())
        own = nr.toInt();
    return CanInsertTermin(katNr, personal, own);
}

bool TTerminSettingsDM::CanInsertTermin(int katNr, const std::vector<int> &personal,
                                        std::optional<int> ownPersonalNr) const
{
    if (!vtUserRights.Active())
        return false;
    const MemField *kategnr = vtUserRights.FindField(QStringLiteral("kategnr"));
    if (!kategnr)
        return false;
    // The first row of the category decides; later rows for it are not read.
    for (vtUserRights.First(); !vtUserRights.Eof(); vtUserRights.Next()) {
        if (kategnr->AsInteger() != katNr)
            continue;
        const bool meine = Flag(vtUserRights, QStringLiteral("meine_hinzufuegen"));
        const bool andere = Flag(vtUserRights, QStringLiteral("andere_hinzufuegen"));
        const bool hasOwn
                = ownPersonalNr
                  && std::find(personal.begin(), personal.end(), *ownPersonalNr) != personal.end();
        if (meine && andere)
            return true;
        // Own appointments only: with own number 7, {7} passes, while {4, 7} and an empty list
        // fail.
        if (meine)
            return ownPersonalNr && personal.size() == 1 && hasOwn;
        // Other people's only: with own number 7, {4} passes and {4, 7} fails. Without an own
        // number hasOwn is false, so this passes.
        if (andere)
            return !hasOwn;
        return false;
    }
    return false;
}
