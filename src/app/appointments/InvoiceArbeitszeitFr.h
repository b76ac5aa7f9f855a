#pragma once

#include "doors/appointments/AppointmentsDoor.h"
#include "doors/sales/SalesDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TArtikelListenFr;
class TZOQFGrid;

// The working time on one sales document: the user starts, pauses (with a reason) and finishes
// his work on it and sees its history with a total. Start and finish first ask the server whether
// another user works on the document. The document itself shows in an embedded compact editor,
// where a new one can be written on the spot, with the watch lists at the right while it is
// edited.
class TInvoiceArbeitszeitFr : public TVelkoraFr,
                              public IInvoiceArbeitszeitFrame,
                              public IInvoiceDetailOwner,
                              public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TInvoiceArbeitszeitFr(QWidget *owner = nullptr);

    // IInvoiceArbeitszeitFrame
    void Init(int arechnr) override;
    void Init(int arechnr, int akundnr) override;
    void Init(int akundnr, TVerkaufTyp abelegtyp) override;
    void CreateNewBeleg(TVerkaufTyp abelegtyp) override;
    void SetOnNewBelegCreated(std::function<void(int rechnr)> handler) override;
    void SetOnBack(std::function<void()> handler) override { FOnBack = std::move(handler); }
    bool GetExistsArbZeitItem() override;
    void SetOnMerkListArtikelSelected(TArtikelSelected handler) override;
    // IInvoiceDetailOwner
    bool ExistsArbZeitItem() const override;
    void SetOnMerklistArtikelSelected(std::function<void(int artnr)> hook) override;
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QWidget *GetRightViewFrame() override;
    QString FrameCaption() override;

    int RechNr() const { return frechnr; }
    // A document saved in the embedded editor.
    void BelegCreated(int anr);

    QWidget *rectZeitButtons;
    QPushButton *btnFertig;
    QPushButton *btnHistorie;
    QPushButton *btnStart;
    QPushButton *btnPause;
    QPushButton *btnHideArbZeit;
    TZOQFGrid *ZOQFGrid1;
    QWidget *rctGrund;
    QLineEdit *editGrund;
    QPushButton *btnGrundOK;
    QPushButton *btnGrundAbbrechen;
    QWidget *Rectangle1;
    QPushButton *btnShowArbZeit;
    QWidget *rectBeleg;
    MemTable vtHistory;

private:
    QPushButton *Button(QWidget *parent, const QString &text, const char *name);
    bool CreateEditor();
    void NewDocument(TVerkaufTyp abelegtyp, std::optional<int> akundnr);
    void RefreshHistory();
    void btnStartClick();
    void btnFertigClick();
    void DoStartAction();
    void DoStopAction();
    void DoPauseAction();
    void HideGrund();
    void SetHidden(bool hidden);
    void DoFakturieren(int anr, TVerkaufTyp atyp);
    void EnableMerkliste(bool enabled);
    TArtikelListenFr *GetMerkliste();
    // One change of the working time at a time: a second tap while a call runs does nothing.
    bool Begin();
    void End() { fBusy = false; }

    int frechnr = 0;
    int FKundNr = 0;
    bool fBusy = false;
    IInvoiceDetail *FBelegFr = nullptr; // the editor frame is a child of rectBeleg
    TArtikelListenFr *FMerkListenFr = nullptr;
    std::function<void()> FOnBack;
    std::function<void(int)> FOnNewBelegCreated;
    TArtikelSelected FOnMerlistArtikelSelected;
};
