/*
 * Turns the stored values of an appointment into what the detail screen shows: a reminder
 * position, a set of rights and finished German texts. The functions are plain conversions and
 * keep nothing between calls except two constants built on first use, the reminder list and the
 * German locale. ErinnerungIndex searches the list that Erinnerungen returns, so the order of that
 * list decides the index it hands back.
 */
#include "app/appointments/TerminDetailRules.h"

#include "framework/DayNumber.h"

#include <QLocale>

#include <cmath>

namespace TerminDetailRules {

const std::array<TErinnerung, kErinnerungCount> &Erinnerungen()
{
    // "8 Stunden " and "1 Woche " keep their trailing blank: stored lists and other clients
    // compare these texts as they are.
    static const std::array<TErinnerung, kErinnerungCount> list{{
            {"Keine", -1},         {"0 Minuten", 0},     {"5 Minuten", 300},
            {"10 Minuten", 600},   {"15 Minuten", 900},  {"20 Minuten", 1200},
            {"30 Minuten", 1800},  {"45 Minuten", 2700}, {"1 Stunde", 3600},
            {"2 Stunden", 7200},   {"3 Stunden", 10800}, {"4 Stunden", 14400},
            {"5 Stunden", 18000},  {"6 Stunden", 21600}, {"7 Stunden", 25200},
            {"8 Stunden ", 28800}, {"9 Stunden", 32400}, {"1 Tag", 86400},
            {"2 Tage", 172800},    {"3 Tage", 259200},   {"4 Tage", 345600},
            {"5 Tage", 432000},    {"1 Woche ", 604800}, {"2 Wochen", 1209600},
            {"3 Wochen", 1814400},
    }};
    return list;
}

int ErinnerungIndex(double erinnerungInDays)
{
    // A fraction of a day is seldom exact in a double, so the product is rounded before the exact
    // comparison. 15 minutes arrive as about 0.0104167, become 900 seconds and give index 4; a
    // stored minus one second gives index 0, "Keine".
    const double seconds = std::round(erinnerungInDays * 86400.0);
    for (int i = 0; i < kErinnerungCount; ++i)
        if (seconds == Erinnerungen()[size_t(i)].seconds)
            return i;
    return -1;
}

TRights RightsOf(int atribut)
{
    TRights r;
    // The largest right is taken out first: 7 goes to 3 and then 1 and sets all three, 5 goes to 1
    // and sets moving and deleting. Zero and negative values skip the loop and leave no right.
    while (atribut > 0) {
        if (atribut >= 4) {
            r.verschieben = true;
            atribut -= 4;
        } else if (atribut > 1) {
            r.aendern = true;
            atribut -= 2;
        } else {
            r.loeschen = true;
            // Nothing is subtracted in this branch, so the break is what ends the loop.
            break;
        }
    }
    return r;
}

QString DateText(double dayNumber, bool allDay)
{
    // Fixed to German, so the names of days and months do not follow the device's language.
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime dt = DayNumber::ToDateTime(dayNumber);
    return german.toString(dt, allDay ? QStringLiteral("dddd, dd. MMMM yyyy")
                                      : QStringLiteral("dddd, dd. MMMM yyyy HH:mm"));
}

QString DokumenteText(int dokumente, int aufgaben)
{
    if (dokumente == 0 && aufgaben == 0)
        return QString();
    return QStringLiteral("%1 Dokumente, %2 Aufgaben").arg(dokumente).arg(aufgaben);
}

QString PersonalDetail(const TPersonalData &p)
{
    QString line;
    if (!p.strasse.isEmpty())
        line = p.strasse + QStringLiteral(", ");
    return line + p.plz + QLatin1Char(' ') + p.ort;
}

QString KundeDetail(const TKundeData &k)
{
    return k.strasse + QStringLiteral(", ") + k.plz + QLatin1Char(' ') + k.ort
           + QStringLiteral(" Tel: ") + k.tel;
}

QString KundeKomplettname(const QString &vorname, const QString &name)
{
    return vorname.isEmpty() ? name : vorname + QLatin1Char(' ') + name;
}

} // namespace TerminDetailRules
