#pragma once

#include "gui/components/VelkoraFr.h"

#include <QPointer>

#include <array>
#include <functional>

class MemTable;
class QGridLayout;
class QLabel;
#include <QLineEdit>
class QPushButton;

// An on-screen number pad that writes into an edit of the screen, so that the device keyboard
// need not open: the digit block fills the left cell of a two-by-two grid (60 % / 40 %), and
// descendants use the other cells. GUI thread only.
class TCustomKeyBoardFr : public TVelkoraFr
{
    Q_OBJECT

public:
    enum class TKeyType { ktNumber, ktValue, ktSign, ktComma, ktClear };

    explicit TCustomKeyBoardFr(QWidget *owner = nullptr);

    // The edit the keys write into (not owned).
    void AssignEdit(QLineEdit *aedit);
    QLineEdit *AssignedEdit() const { return fEdit; }
    // Digits replace a lone 0 and are appended otherwise; a value replaces the text; the sign
    // goes only into an empty edit; a comma only into a non-empty edit that has none yet.
    void DoKeyPressed(const QString &akey, TKeyType AType);

    // The minus key.
    bool SpecialButtonsVisible() const;
    void SetSpecialButtonsVisible(bool value);
    TNotifyEvent OnBeforeValueSet;

    // Gives the whole width to the digits (for a pad without a right-hand part).
    void DropSecondColumn();

    QGridLayout *OuterGrid;
    QWidget *gplNumberKey;
    // 1 ... 9, 0, "-", "," in the order of the block.
    std::array<QPushButton *, 12> NumberKeys;
    QPushButton *KeyMinus;
    QPushButton *KeyComma;

private:
    QPointer<QLineEdit> fEdit;
};

// The article variant of the pad: quick-value tiles filled from an article's sales and order
// figures (sales of the last 7 ... 360 days, available stock, quantity on order, open requests,
// minimum order quantity, packing unit, proposal minus requests) and a clear key.
class TCustomKBArtikelFr : public TCustomKeyBoardFr
{
    Q_OBJECT

public:
    // A tile: a caption over its value; the value it enters is its tag string.
    struct TTile
    {
        QPushButton *button = nullptr;
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
        QString field; // the article field, empty for the computed proposal
        QString tagString() const;
    };

    explicit TCustomKBArtikelFr(QWidget *owner = nullptr);

    // Fills the tiles from the current record of ads; nothing without a table.
    void InitButtonValue(MemTable *ads);

    TTile btnVM7, btnVM30, btnVM60, btnVM90, btnVM360, btnVerfBe, btnBestellt, btnBestellAnf,
            btnMBMenge, btnSPMenge, btnBV;
    QPushButton *btnClear;

private:
    TTile MakeTile(const QString &caption, const QString &field);
    std::vector<TTile *> Tiles();
};

// A number entry screen built on the pad: title, edit, "Anwenden" and "Beenden". Apply reports
// the number (the prompt when the edit is empty) and leaves closing to the callback; a text that
// is no number is ignored. While it shows, the device keyboard stays closed unless the global
// property "showkeyboard" asks for it.
class TNumberPickerFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnGetVal = std::function<void(double aval)>;

    explicit TNumberPickerFr(QWidget *owner = nullptr);

    void Init(const QString &ATitle, const QString &APrompt);
    // Whether the minus key shows.
    bool AcceptFloat() const { return fPad->SpecialButtonsVisible(); }
    void SetAcceptFloat(bool value) { fPad->SetSpecialButtonsVisible(value); }
    TOnGetVal OnGetVal() const { return fOnGetVal; }
    void SetOnGetVal(TOnGetVal handler) { fOnGetVal = std::move(handler); }
    TCustomKeyBoardFr *Pad() const { return fPad; }

    void ApplyClick();
    void CancelClick();
    void OnShownFrame() override;
    void OnHideFrame() override;

    QLabel *lblTitle;
    QLineEdit *Edit1;
    QPushButton *BApply;
    QPushButton *BCancel;

private:
    TCustomKeyBoardFr *fPad;
    TOnGetVal fOnGetVal;
};
