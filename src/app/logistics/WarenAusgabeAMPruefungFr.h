#pragma once

#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

class QLineEdit;
class QPushButton;
class TZOQFGrid;

// The EAN check before an issue: every pick-up line that takes part in the check must be scanned
// as often as it is handed out. Each scan asks the server which article the EAN belongs to; the
// grid shows red, yellow or green per article. "OK" passes only when every article is complete.
// GUI thread only.
class TWarenAusgabeAMPruefungFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TWarenAusgabeAMPruefungFr(QWidget *owner = nullptr);

    // Builds the check table from the goods-issue lines.
    void Init(MemTable &ADS);
    void SetOnFinished(TNotifyEvent handler) { FOnFinished = std::move(handler); }

    // Takes the EAN in the edit.
    void EANInput();
    void OKClick();
    void AbbrechenClick();
    void ScanClick();

    MemTable VirtualTable1;
    QLineEdit *edtEAN;
    TZOQFGrid *Grid;
    QPushButton *btnOK;
    QPushButton *btnAbbrechen;
    QPushButton *btnScan;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetColumnWidths();
    void SetCaptions(bool broken);

    TNotifyEvent FOnFinished;
    bool fBrokenCaptions = false;
};
