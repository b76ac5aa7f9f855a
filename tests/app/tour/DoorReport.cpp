/*
 * Compares the screen names declared by the doors with the screen registry and words each
 * disagreement as a line of German text. A shared, changeable waiting list holds declared names
 * whose screens may still be unregistered. The check reads all three sources when called, so
 * screens must be registered and the list filled beforehand; an empty result means they agree.
 */
#include "DoorReport.h"

// Every door, so that every name the doors declare is known to the check whoever links it.
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "doors/till/TillDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenName.h"
#include "gui/framework/ScreenRegistry.h"

#include <QDebug>

namespace DoorReport {

// Returned by reference so that callers can add names; it starts empty and lives as long as the
// program.
QStringList &WaitingForTheirArea()
{
    static QStringList waiting;
    return waiting;
}

QStringList Mismatches()
{
    QStringList problems;
    const TScreenRegistry &registry = TScreenRegistry::Instance();
    const QStringList declared = ScreenNameDetail::DeclaredNames();
    const QStringList &waiting = WaitingForTheirArea();
    for (const QString &name : declared)
        if (!registry.IsRegistered(name) && !waiting.contains(name))
            problems << QStringLiteral("%1: von einer Tür genannt, aber weder registriert noch "
                                       "auf der Warteliste")
                                .arg(name);
    // The two checks are independent: a listed name that is registered but declared by no door
    // yields two lines.
    for (const QString &name : waiting) {
        if (registry.IsRegistered(name))
            problems << QStringLiteral("%1: registriert, steht aber noch auf der Warteliste")
                                .arg(name);
        if (!declared.contains(name))
            problems << QStringLiteral("%1: auf der Warteliste, aber von keiner Tür genannt")
                                .arg(name);
    }
    return problems;
}

void ReportWaiting()
{
    qInfo().noquote() << QStringLiteral("Türen ohne Bereich (%1): %2")
                                 .arg(WaitingForTheirArea().size())
                                 .arg(WaitingForTheirArea().join(QStringLiteral(", ")));
}

// The text in at is put in front unchanged, so the caller supplies any separator.
QStringList EntriesLeadingNowhere(const QWidget *root, const QString &at)
{
    QStringList problems;
    for (const QString &name : ScreenEntries::ShownEntriesLeadingNowhere(root))
        problems << at
                            + QStringLiteral("ein Eintrag führt zu %1, das nicht registriert ist")
                                      .arg(name);
    return problems;
}

} // namespace DoorReport
