#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The document calculation: the totals, gross profit, margin and mark-up, and the entry of a
// wanted total, a discount on all positions and the document discount. Each entry is applied by
// its check mark; an entry that is no number is refused with a message and nothing is handed on.
class TInvoiceKalkulFr : public TVelkoraFr, public ISecrets
{
    Q_OBJECT

public:
    using TOnGesamtPrice = std::function<void(TInvoiceKalkulFr *sender, double aprice)>;
    // abelegrabatttyp: a TBelegrabattTyp (percentage or amount).
    using TOnBelegRabattPrice = std::function<void(TInvoiceKalkulFr *sender, double arabatt,
                                                   int abelegrabatttyp, const QString &arabattbez)>;

    explicit TInvoiceKalkulFr(QWidget *owner = nullptr);

    void Init(double netto, double brutto, double roher, double db, double aufschlag,
              std::optional<double> abelegrabatt, int abelegrabatttyp,
              const QString &abelegrabattstr);
    // A net document takes a net total, a gross one a gross total; a read-only one neither.
    void SetNetto(bool AValue);
    void SetReadOnly(bool AValue);
    void ToggleSecrets(bool aIsVisible) override;

    void GesamtPriceClick();
    void RabattClick();
    void BelegRabattClick();

    TOnGesamtPrice OnGesamtPrice, OnGesamtSumRabatt, OnGesamtProzRabatt;
    TOnBelegRabattPrice OnBelegRabattPrice;

    QLabel *lblBrutto, *lblNetto, *lblRohertrag, *lblDB, *lblAufschlag;
    QWidget *ListBoxItem3, *ListBoxItem5, *LBIRohertrag, *LBIDB, *LBIAusschlag;
    QLineEdit *editBrutto, *editNetto, *editRabatt, *editBelegRab, *editBezeichnung;
    QRadioButton *rbRabAbsolut, *rbRabPercent, *rbBelegRabAbs, *rbBelegRabPerc;
    QWidget *lbiRabattBez, *lbiRabatt, *lbiBelegRabBez, *lbiBelegRab, *ListBoxItem8;
    QPushButton *btnBrutto, *btnNetto, *btnRabatt, *btnBelegRab, *btnBezeichnung;

private:
    void ShowTotalEdits();

    bool fIsReadOnly = false;
    bool fIsNetto = false;
};
