#pragma once

#include "app/purchasing/BestellungRules.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TEinkaufLieferantFr;

// The close-out of a new order before it is placed: one row per supplier with its order value,
// coloured by its conditions, and an order number per supplier. "Speichern" hands the supplier
// table on, after a question when a condition is missed, and refuses while an obligatory minimum
// order value is missed; "Ändern" goes back to the order. GUI thread only.
class TEinkaufAbschlussFr : public TVelkoraFr
{
    Q_OBJECT

public:
    static constexpr int kLsnrLength = 25;
    // The supplier table, or null for "Ändern".
    using TFinishEvent = std::function<void(MemTable *ads)>;

    explicit TEinkaufAbschlussFr(QWidget *owner);

    // Builds the supplier table from the order's rows; order numbers typed before are dropped.
    void Init(const MemTable &order);
    void SpeichernClick();
    void AendernClick();
    // A tap on the supplier cell of supplier `row` (from 0) shows its conditions.
    void LieferantClicked(int row);
    BestellungRules::TAbschlussStatus Status(int row) const;
    QLineEdit *LsnrEdit(int row) const;
    TEinkaufLieferantFr *Bedingungen() const;

    TFinishEvent fOnFinished;
    MemTable vtSum{QStringLiteral("vtSum")};

    QLabel *lblTitle = nullptr;
    QTableWidget *gridSum = nullptr;
    QPushButton *btnSpeichern = nullptr;
    QPushButton *btnAendern = nullptr;

private:
    void Finish(MemTable *ads);

    std::vector<BestellungRules::TAbschlussStatus> fstatus;
    QPointer<TEinkaufLieferantFr> fbedingungen;
};
