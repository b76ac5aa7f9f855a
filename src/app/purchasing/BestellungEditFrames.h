#pragma once

#include "gui/components/VelkoraFr.h"

#include <functional>

class MemTable;
class QLabel;
class QLineEdit;
class TCustomKBArtikelFr;
class QPushButton;
class QVBoxLayout;

// The two small editors the purchase-order detail lays over itself: one value, and the three
// info texts of a position. Each covers its owner until it reports; the owner frees it.

namespace PurchasingStyle {
// Lays an editor over its owner with a card in the middle; returns the card's layout.
QVBoxLayout *CoverOwner(QWidget *editor);
} // namespace PurchasingStyle

// One quantity or price: "Anwenden" reports the text, or the prompt when nothing was typed;
// "Beenden" reports an empty text. A pad with the article's figures as quick values writes into
// the edit.
class TBestellungEditValueFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnGetStrVal = std::function<void(const QString &text)>;

    explicit TBestellungEditValueFr(QWidget *owner);
    ~TBestellungEditValueFr() override;
    // The pad's quick values come from the current row of ads (none without).
    void Init(const QString &title, const QString &prompt, MemTable *ads = nullptr);
    void SetOnGetStrVal(TOnGetStrVal event) { fOnGetStrVal = std::move(event); }
    void AnwendenClick();
    void BeendenClick();

    QLabel *lblTitle = nullptr;
    QLineEdit *edtValue = nullptr;
    QPushButton *btnAnwenden = nullptr;
    QPushButton *btnBeenden = nullptr;
    TCustomKBArtikelFr *CustomKBArtikelFr1 = nullptr;

protected:
    // On a tablet the device keyboard stays down while the popup shows, unless the user asked
    // for it ("showkeyboard"): the pad covers the typing. Leaving gives the choice back to the
    // system.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void GiveKeyboardBack();

    TOnGetStrVal fOnGetStrVal;
    bool freported = false;
    bool fkeyboardKeptDown = false;
};

// The position's commission, order info and internal info. The texts are stored with 20
// characters, so the edits take no more: nothing typed is cut off unseen.
class TBestellungEditInfoFr : public TVelkoraFr
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 20;
    using TGetAllTextEvent
            = std::function<void(const QString &text1, const QString &text2, const QString &text3)>;

    explicit TBestellungEditInfoFr(QWidget *owner);
    void Init(const QString &title, const QString &kommission, const QString &bestellinfo,
              const QString &interninfo);
    void SetOnAllTextInputed(TGetAllTextEvent event) { fOnAllTextInputed = std::move(event); }
    void AnwendenClick();
    void BeendenClick();

    QLabel *lblTitle = nullptr;
    QLineEdit *edits[3] = {};
    QPushButton *btnAnwenden = nullptr;
    QPushButton *btnBeenden = nullptr;

private:
    TGetAllTextEvent fOnAllTextInputed;
};
