#pragma once

#include "app/customers/DirektmarketingRules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class MemTable;
class QComboBox;
class QLabel;
class QPushButton;
class TKundenDirektmarketing;
class TLBEdit;
class TServicesFr;
class TTouchSwitch;

// The customer record's advertising-consent tab: by which channels the customer may be
// contacted, the birthday greeting, data storage and cooperation, the invoice dispatch and the
// signature; in the loyalty layout the programme membership, digital receipts and the
// newsletter. The record owns the tab, loads and sends the consent through it and asks it before
// every save.
//
// Switches are usable only while the record is edited and a consent is loaded: a new customer's
// consent is taken after the customer exists. Moved switches survive a change of tabs (the
// change marker) until a save or Cancel loads the consent again.
class TKundDirektmarketingTab : public QWidget
{
    Q_OBJECT

public:
    using TAfterPrint = std::function<void(const QString &path)>;

    // owner runs the server calls; vtData is the record's table the contact editors show.
    TKundDirektmarketingTab(TServicesFr &owner, MemTable &vtData, QWidget *parent);
    ~TKundDirektmarketingTab() override;

    // Asks the eight rights of the channel lines (at the record's creation).
    void InitDirektMarketingByRights();
    // The customer whose consent the tab shows; none for a new customer (drops the consent).
    void SetKundNr(std::optional<int> kundnr);
    void SetLoyalty(bool loyalty);
    bool Loyalty() const { return floyalty; }
    void SetEditing(bool editing);

    // Loads the consent unless the user moved a switch of this customer and firm since the
    // last load; ForceLoad always loads (after a save, on Cancel).
    void LoadDirektMarketing();
    void ForceLoad();
    void LayoutTab();
    bool Loaded() const { return fWas != nullptr; }
    const TKundenDirektmarketing *Was() const { return fWas.get(); }

    DirektmarketingRules::TSwitches Switches() const;
    bool Direktmarketing_SameData() const;
    // The data check before a save; shows its message. A confirmed doubtful e-mail address
    // lets every later check of this record pass and runs rerun.
    bool Direktmarketing_ValidData(std::function<void()> rerun);
    // Sends the consent when it differs from the loaded one, then loads it again.
    void UpdateDirektmarketing(int kundnr);
    // Fetches the declaration PDF into the shared folder and hands its path on.
    void PrintDirektMarketing(TAfterPrint afterAction);
    int GetRechnungsversand() const;

    // The signature captured since the last load, and whether the user signed or skipped.
    QString Signature() const { return fSignature; }
    bool SignatureWasSetOrIgnored() const { return fSignatureWasSetOrIgnored; }
    void SignatureDelivered(const QString &signature);
    bool ShouldProcessApply() const { return FShouldProcessApply; }
    DirektmarketingRules::TCampaignPlusStateType NewsletterState() const
    {
        return fNewsletterState;
    }

    // User actions.
    void SwitchMoved();
    void SetAll(bool on);
    void ProgrammOrNewsletterChanged();
    void DigitalChanged();
    void RechnungsversandChosen(int index);
    void GeburtstagLeft();
    void btnSignatureClick();
    void btnPrintClick();
    void btnMailClick();

    // Called with the postal-address line tapped while editing.
    std::function<void()> OnPostalLineTapped;
    // The record's name fields for the declaration's mail.
    std::function<void(int &kundnr, QString &anrede, QString &name, QString &vorname,
                       QString &email)>
            OnMailRecipient;

    // The channel lines, in the order of the rights 82 to 89.
    enum TLine {
        lnPost,
        lnTelefon,
        lnFax,
        lnEmail,
        lnSMS,
        lnGeburtstag,
        lnSpeichern,
        lnKooperation
    };
    static constexpr int kLineCount = 8;
    QWidget *lines[kLineCount] = {};
    TTouchSwitch *switches[kLineCount] = {};
    QLabel *lblEmailCaption;
    QLabel *lblPostadresse;
    TLBEdit *edtTelefon;
    TLBEdit *edtFax;
    TLBEdit *edtEmail;
    TLBEdit *edtMobil;
    TLBEdit *edtGeburtstag;
    QWidget *rowAllOnOff;
    QPushButton *btnAllOn;
    QPushButton *btnAllOff;
    QLabel *lblHeader;
    QLabel *lblGorvadineCaption;
    QWidget *LBI_Gorvadine;
    QLabel *LGorvadine;
    TTouchSwitch *swGorvadine;
    QWidget *LBI_Digital;
    QLabel *LDigital;
    TTouchSwitch *swDigitalerKunde;
    QWidget *LBI_Gorvadine_Newsletter;
    QLabel *LGorvadineNewsletter;
    TTouchSwitch *swNewsletter;
    QWidget *lineKundProgState;
    QLabel *LDrvKundProgStateDatum;
    QLabel *LDrvKundProgRedNichtAb;
    QWidget *lineCampaignPlusState;
    QLabel *LDrvCampaignPlusStateDatum;
    QLabel *LDrvCampaignPlusNichtAb;
    QWidget *lineRechnungsversand;
    QComboBox *cbRechnungsversand;
    QPushButton *btnSignature;
    QPushButton *btnPrint;
    QPushButton *btnMail;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Build();
    QWidget *AddLine(QWidget *box, int line, const QString &caption, QWidget *value);
    TLBEdit *LinkedEdit(QWidget *box, const QString &field);
    QWidget *Panel(QWidget *box, const QString &name, QLabel *&label, TTouchSwitch *&sw);
    void ShowLoaded(std::unique_ptr<TKundenDirektmarketing> loaded);
    void ApplyEnabled();
    void SetSwitch(TTouchSwitch *sw, bool on);
    void OpenSignature(bool showHeld);

    TServicesFr &fowner;
    MemTable &fvtData;
    std::optional<int> fkundnr;
    bool floyalty = false;
    bool fediting = false;
    bool frights[kLineCount] = {};
    std::unique_ptr<TKundenDirektmarketing> fWas;
    QString fSignature;
    bool fSignatureWasSetOrIgnored = false;
    DirektmarketingRules::TCampaignPlusStateType fNewsletterState
            = DirektmarketingRules::TCampaignPlusStateType::cpstNichtAbgefragt;
    // The change marker: the customer and firm whose switches the user moved since the load.
    std::optional<int> dkundnr;
    std::optional<int> dfirmennr;
    bool FShouldProcessApply = false;
    int fLoadSeq = 0;
    bool fLoading = false; // switches set by a load are no user change
    bool fUploadRunning = false;
};
