#pragma once

#include "app/customers/MinDBRules.h"
#include "doors/customers/UnterschreitungMinDB.h"
#include "gui/components/VelkoraFr.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Records a sale below the article's minimum contribution margin: shows the document, the
// article and its prices, lets the user correct the gross price or the margin (the other figures
// follow) and sends the undercut with a reason. Opened from a margin-undercut link of a message.
// GUI thread only.
class TUnterschreitungMinDBFr : public TVelkoraFr, public IUnterschreitungMinDBScreen
{
    Q_OBJECT

public:
    explicit TUnterschreitungMinDBFr(QWidget *owner = nullptr);

    // Loads the article for the branch and fills the figures.
    void Init(int AUserNr, int ARechNr, int AArtNr, int AFiliale, double ABrutto,
              double ARabatt) override;

    // Sends the undercut; the view closes when the server recorded it.
    void btnOKClick();
    void btnCancelClick();

    const MinDBRules::TMinDB &Figures() const { return frow; }
    bool Loaded() const { return floaded; }

    QLabel *lblRechNr;
    QLabel *lblArtNr;
    QLabel *lblArtBez;
    QLineEdit *EVKBrutto;
    QLabel *lblVKNetto;
    QLabel *lblMwst;
    QLabel *lblEKPreis;
    QLineEdit *EDB;
    QLabel *lblRabatt;
    QLabel *lblRabattAbs;
    QLineEdit *EGrund;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void ShowFigures();
    void VKBruttoEdited();
    void DBEdited();
    // The number in an edit (German or "." decimals); empty with a message for anything else.
    std::optional<double> EditedNumber(QLineEdit *edit);

    MinDBRules::TMinDB frow;
    int fusernr = 0;
    int frechnr = 0;
    int fartnr = 0;
    bool floaded = false;
    // Guards "OK" while the server records the undercut: a second tap sends nothing.
    bool fsaving = false;
};
