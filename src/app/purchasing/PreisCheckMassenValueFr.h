#pragma once

#include "gui/components/VelkoraFr.h"

#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The bulk values of the price check: a label layout, a shelf (added to every article as its
// main shelf) and a NOS value, each applied to every article scanned afterwards. The values
// live in the price check; this screen shows and edits them and reports "Anwenden" through
// OnFinished; the price check closes it. GUI thread only.
class TPreisCheckMassenValueFr : public TVelkoraFr
{
    Q_OBJECT

public:
    struct TEtikett
    {
        QVariant EtikettNr;
        QVariant EtikettName;
    };

    explicit TPreisCheckMassenValueFr(QWidget *owner = nullptr);

    // The current bulk values, each null when not set; loads the label layouts.
    void Init(const QVariant &ARegal, const QVariant &AEtikett, const QVariant &ANOS);
    TEtikett GetEtikett() const;
    QVariant GetRegalNr() const;
    QVariant GetNOS() const;

    void RegalEntered();
    void BApplyClick();

    std::function<void(TPreisCheckMassenValueFr *Sender)> OnFinished;

    QCheckBox *chkEtikett;
    QComboBox *cmbEtikett;
    QCheckBox *chkRegal;
    QLineEdit *editRegal;
    QCheckBox *chkNOS;
    QWidget *rctNOSValue;
    QCheckBox *chkNOSTrue;
    QCheckBox *chkNOSFalse;
    QPushButton *BApply;
    QPushButton *BCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
