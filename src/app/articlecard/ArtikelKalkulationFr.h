#pragma once

#include "app/articlecard/KalkulationRules.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/components/VelkoraFr.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TPanelRow;
class TPanelRows;

// The price calculation of one article: gross and net price, discount and margin recompute
// each other (TKalkulationRules), two tables list the prices by discount and by margin, and the
// result is saved as the default price or handed back to the opener. The sales editor keeps
// one frame and initialises it again for each position. GUI thread only.
class TArtikelKalkulationFr : public TVelkoraFr, public IArtikelKalkulation, public ISecrets
{
    Q_OBJECT

public:
    // The edit boxes, in the order of the rows.
    enum class TEdit { Brutto, Netto, Rabatt, DB, CustomEK };

    explicit TArtikelKalkulationFr(QWidget *owner = nullptr);

    void Init(int artnr, double newBrutto, double newRabatt) override;
    void SetShouldSaveToServer(bool value) override;
    void SetOnBruttoSelected(TSelectBruttoEvent handler) override
    {
        FOnBruttoSelected = std::move(handler);
    }
    void ToggleSecrets(bool visible) override;

    const TKalkulationRules &Rules() const { return frules; }
    QLineEdit *Edit(TEdit which) const { return fedits[int(which)]; }
    QRadioButton *BasisButton(TEKBasis basis) const { return fbasis[int(basis)]; }
    TPanelRows *List() const { return fList; }
    // What a typed value does: Enter in the box.
    void EnterValue(TEdit which, const QString &text);
    // A tap on a cell of the discount (rabatt true) or the margin table.
    void TableCellClicked(bool rabatt, int row, int column);
    void ApplyClick();
    void CancelClick();

    QTabWidget *tabs;
    QWidget *tiKalkul;
    QTableWidget *gridRabatt;
    QTableWidget *gridDB;
    QPushButton *btnApply;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildCalculationTab();
    void Loaded(MemTable &data, double newBrutto, double newRabatt);
    void RefreshValues();
    void FillRabattTable();
    void FillDBTable();
    void CheckRabattfaehig();
    void BasisToggled(TEKBasis basis);
    QString DisplayText(TEdit which) const;
    QString RefusalText(TEdit which) const;

    TKalkulationRules frules;
    TSelectBruttoEvent FOnBruttoSelected;
    bool FShouldSaveToServer = false;
    bool fsaving = false;
    TPanelRows *fList = nullptr;
    std::array<QLineEdit *, 5> fedits{};
    std::array<QRadioButton *, 4> fbasis{};
    QList<TPanelRow *> fsecretRows;
    TPanelRow *rowArtBez = nullptr;
    TPanelRow *rowBruttoNR = nullptr;
    TPanelRow *rowDBVerb = nullptr;
    std::array<QLabel *, 3> fekDetails{};
};
