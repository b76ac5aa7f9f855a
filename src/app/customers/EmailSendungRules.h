#pragma once

#include <QString>
#include <QStringList>

// The texts the e-mail screen and the snippet picker build from server rows, without widgets.
namespace EmailSendungRules {

// An address-book entry of a contact person: "vorname name (email [Funktion: f; Partnerrolle:
// r])"; the bracket only when a function or a role is there.
QString KontaktName(const QString &vorname, const QString &name, const QString &email,
                    const QString &funktion, const QString &rolle);
// The customer's own entry: "vorname name (mailto)".
QString KundeName(const QString &vorname, const QString &name, const QString &mailto);
// A sender account in its chooser: "name <email>".
QString KontoText(const QString &name, const QString &email);
// The department list: one entry per run of equal departments in the given order, so a
// department that comes back after another is listed again.
QStringList DepartmentRuns(const QStringList &abteilungen);

} // namespace EmailSendungRules
