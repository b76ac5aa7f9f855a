#include "app/customers/EmailSendungRules.h"

namespace EmailSendungRules {

QString KontaktName(const QString &vorname, const QString &name, const QString &email,
                    const QString &funktion, const QString &rolle)
{
    QString role;
    if (!funktion.isEmpty() || !rolle.isEmpty()) {
        role = QStringLiteral(" [");
        if (!funktion.isEmpty())
            role += QStringLiteral("Funktion: ") + funktion;
        if (!funktion.isEmpty() && !rolle.isEmpty())
            role += QStringLiteral("; ");
        if (!rolle.isEmpty())
            role += QStringLiteral("Partnerrolle: ") + rolle;
        role += QLatin1Char(']');
    }
    return vorname + QLatin1Char(' ') + name + QStringLiteral(" (") + email + role
           + QLatin1Char(')');
}

QString KundeName(const QString &vorname, const QString &name, const QString &mailto)
{
    return vorname + QLatin1Char(' ') + name + QStringLiteral(" (") + mailto + QLatin1Char(')');
}

QString KontoText(const QString &name, const QString &email)
{
    return name + QStringLiteral(" <") + email + QLatin1Char('>');
}

QStringList DepartmentRuns(const QStringList &abteilungen)
{
    QStringList runs;
    for (qsizetype i = 0; i < abteilungen.size(); ++i)
        if (i == 0 || abteilungen.at(i) != abteilungen.at(i - 1))
            runs << abteilungen.at(i);
    return runs;
}

} // namespace EmailSendungRules
