#pragma once

#include "gui/components/VelkoraFr.h"

#include <QVariant>

#include <functional>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QStackedWidget;

// The terms of payment of a document ("Verkaufsabschluss"): the customer's automatic terms at
// the top, "Andere Zahlungsbedingung" for the list of every offered one.
class TPaymentSelFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TPaymentSelFr(QWidget *owner = nullptr);

    // Loads the terms offered for a document of this kind and customer; defaultnr > 0 is
    // reported at once when offered (else OnNoItemFound).
    void Init(std::optional<int> kundnr, int typ, bool positive, bool isAusliefer, bool isBezahlt,
              int defaultnr);

    // payment null: no terms are offered at all.
    std::function<void(const QVariant &payment, const QString &name)> OnSelectedItem;
    std::function<void()> OnNoItemFound;

    void lbiAutoZBNRClick();
    void lbiAndereClick();
    void ListView1ItemClick(int row);

    QStackedWidget *TabControl1;
    QWidget *tiMenu;
    QWidget *tiAndere;
    QListWidget *ListBox1;
    QListWidgetItem *lbiAutoZBNR;
    QListWidgetItem *lbiAndere;
    QListWidget *ListView1;

private:
    int fautoNr = 0;
    quint64 fload = 0;
};
