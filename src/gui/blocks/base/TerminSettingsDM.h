#pragma once

#include "platform/MemTable.h"
#include "shared/BaseTypes.h"

#include <optional>
#include <vector>

// The appointment area's session state, in memory only: the user's appointment rights per
// category as the server reported them ("kategnr", "meine_hinzufuegen", "andere_hinzufuegen"),
// and the presets of the next new appointment (customer, place, workshop order) that the
// workshop screens write before they open the calendar or an appointment. Created once at
// start-up and reached through the global TerminSettingsDM while it lives. GUI thread only.
class TTerminSettingsDM
{
public:
    TTerminSettingsDM();
    ~TTerminSettingsDM();
    TTerminSettingsDM(const TTerminSettingsDM &) = delete;
    TTerminSettingsDM &operator=(const TTerminSettingsDM &) = delete;

    // Forgets the presets.
    void ClearData();
    bool IsKundeSet() const { return FKunde.nr > 0; }
    bool IsServiceSet() const { return FRepNr > 0; }
    bool IsOrtSet() const { return FOrt.nr > 0; }

    // Whether the user may create appointments at all: some category grants adding his own or
    // other people's appointments.
    bool CanInsertTermin() const;
    // Whether the user may create an appointment of the category for these staff members, with
    // the session's own staff number.
    bool CanInsertTermin(int katNr, const std::vector<int> &personal) const;
    // The same with the own staff number given (none: the session has no staff member). A
    // category without a row grants nothing, as the server refuses such an appointment too.
    bool CanInsertTermin(int katNr, const std::vector<int> &personal,
                         std::optional<int> ownPersonalNr) const;

    // Filled by the calendar and the appointment detail; the checks walk it, hence mutable.
    mutable MemTable vtUserRights{QStringLiteral("vtUserRights")};
    TKundeData FKunde;
    int FRepNr = 0;
    TFoundData FOrt;
};

extern TTerminSettingsDM *TerminSettingsDM;
