#pragma once

#include "shared/BaseTypes.h"

#include <QString>

#include <array>

// What the appointment detail shows of its data, without widgets: the reminder choices, the
// rights bits, the German date texts and the lines of the linked staff and customers.
namespace TerminDetailRules {

// One reminder choice: its text and its lead time in seconds ("Keine" is -1).
struct TErinnerung
{
    const char *text;
    int seconds;
};
inline constexpr int kErinnerungCount = 25;
const std::array<TErinnerung, kErinnerungCount> &Erinnerungen();
// The index of the choice whose lead time equals the stored one (a fraction of a day, rounded to
// whole seconds); -1 when no choice has it.
int ErinnerungIndex(double erinnerungInDays);

// What the user may do with the loaded appointment, read from its `atribut` bits: 4 may move it
// to a later start, 2 may change it, 1 may delete it.
struct TRights
{
    bool loeschen = false;
    bool aendern = false;
    bool verschieben = false;
};
TRights RightsOf(int atribut);

// "Dienstag, 12. März 2024", with " 14:30" unless the appointment lasts all day.
QString DateText(double dayNumber, bool allDay);
// "n Dokumente, m Aufgaben", or empty when both are 0.
QString DokumenteText(int dokumente, int aufgaben);

// The address line under a staff member: street and ", " only when there is a street.
QString PersonalDetail(const TPersonalData &p);
// The line under a customer: street, postcode, town and phone.
QString KundeDetail(const TKundeData &k);
// A customer's full name: first and last name, or the last name alone.
QString KundeKomplettname(const QString &vorname, const QString &name);

} // namespace TerminDetailRules
