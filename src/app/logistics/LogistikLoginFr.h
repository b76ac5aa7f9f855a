#pragma once

#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QVariant>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TFlowLayout;
class TZOQFGrid;

// Logs the device in with a warehouse vehicle for a chosen set of its areas: the user scans the
// vehicle's barcode, picks areas on the buttons (or on the grid behind them, which works on the
// same rows) and confirms; the server records the log-in, the opener is told, the screen closes.
// GUI thread only.
class TLogistikLoginFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnLogged
            = std::function<void(int fahrzeugnr, const QString &abarcode, const QString &aBez)>;
    static constexpr int kButtonWidth = 70;
    static constexpr int kButtonHeight = 40;

    explicit TLogistikLoginFr(QWidget *owner = nullptr);

    void Init();
    // Called once, after a successful log-in.
    void SetOnLoggedIn(TOnLogged handler) { fOnLoggedIn = std::move(handler); }
    // The vehicle whose barcode was recognised; null until then.
    const QVariant &FahrzeugNr() const { return fFahrzeugNr; }

    // Toggles whether the area of the row (record number from 1) is chosen.
    void Toggle(int recNo);
    void AlleClick();
    void AuswaehlenClick();
    void ZurueckClick();
    // The flow layout's height for the buttons on a main form of the given width.
    int FlowHeightFor(int width) const;
    // The area buttons in table order.
    QList<QPushButton *> AreaButtons() const;
    // One button per row of the area table, in table order, none chosen.
    void RebuildButtons();

    MemTable vtBereiche;

    QLineEdit *Ebarcode;
    QLabel *txtBarcode;
    QLabel *txtBez;
    QWidget *RMessages;
    QPushButton *btnZurueck;
    QPushButton *btnAlle;
    QPushButton *btnAuswaehlen;
    QStackedWidget *pages;
    QWidget *flowPage;
    TFlowLayout *flow;
    TZOQFGrid *gridBereiche;

protected:
    void OnShownFrame() override;
    void OnHideFrame() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InputStep(const QString &text, TScanCodeQueue::TFinish finish);
    void LoadBereiche(TScanCodeQueue::TFinish finish);
    void PaintButton(QPushButton *button, bool chosen);
    void UpdateLayout();
    void UpdateFlowHeight();

    TOnLogged fOnLoggedIn;
    QVariant fFahrzeugNr;
    TScanCodeQueue *fScans;
};
