#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TTextBausteinFr;

// The compose screen of an e-mail the server sends from one of the user's accounts: recipients
// from the customer's address book or typed, subject, text with snippets, and local files as
// attachments. Closes once the server took the mail, or at once when the user has no account.
// GUI thread only; files are read and mails sent in background works.
class TEmailSendungFr : public TVelkoraFr, public IEmailSendungScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    struct TAdresse
    {
        QString name;
        QString address;
    };
    struct TAnlage
    {
        QString name;
        QByteArray data;
        // False while the file is still being read.
        bool ready = false;
    };

    explicit TEmailSendungFr(QWidget *owner = nullptr);

    void Init(int kundnr, const QString &name, const QString &vorname,
              const QString &mailto) override;
    void SetSubject(const QString &text) override;
    void SetBody(const QString &text) override;
    void SetAttachment(const QString &path) override;
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // Reads the local file in a background work and attaches it; "File not exists! " or
    // "Cannot read file! " with the path when it cannot be.
    void UploadFile(const QString &path);
    void btnSendClick();
    // Shows the address page; its choosers fill on the first visit.
    void btnAddressClick();
    void btnAddressOKClick();
    // Shows the snippet page in the given mode.
    void ShowBausteine(TTextbausteinMode mode);
    void btnApplyTextBauClick();
    void ShowMain();

    const std::vector<TAdresse> &Emails() const { return vtEmails; }
    // The attachments in the order they were chosen, those still being read included.
    const std::vector<TAnlage> &Anlagen() const { return fAnlagen; }
    bool Sending() const { return fsending; }
    // Whether a chosen file is still being read.
    bool Reading() const;

    QStackedWidget *TabControl1;
    QWidget *tiMain;
    QWidget *tiAddress;
    QWidget *tiBausteine;
    QPushButton *btnSend;
    QPushButton *btnCancel;
    QComboBox *cmbEmailKontos;
    QLineEdit *editAnlagen;
    QPushButton *btnUpload;
    QLineEdit *editBetreff;
    QLineEdit *editMailTo;
    QLineEdit *editMailCc;
    QLineEdit *editMailBcc;
    QPushButton *btnAddress1;
    QPushButton *btnAddress2;
    QPushButton *btnAddress3;
    QPushButton *btnTextBausteine;
    QPushButton *btnTextBausteine2;
    QPlainTextEdit *Memo1;
    QComboBox *cmbMailTo;
    QComboBox *cmbMailCc;
    QComboBox *cmbMailBcc;
    QPushButton *btnAddressOK;
    QPushButton *btnAddressCancel;
    QPushButton *btnApplyTextBau;
    QPushButton *btnBausteineCancel;
    TTextBausteinFr *TextBausteinFr1;

private:
    void InitAddresses();
    void FillAddressChoosers();
    void UpdateSendEnabled();
    void ShowAnlagen();
    // Closes this screen once the current event is done, when it is the one shown.
    void CloseSelf();

    int FKundNr = 0;
    std::vector<TAdresse> vtEmails;
    std::vector<TAnlage> fAnlagen;
    // Identifies a file's place in fAnlagen while it is read: files read side by side may finish
    // in any order, the list keeps the order of choice.
    std::vector<int> fAnlageIds;
    int fnextAnlageId = 0;
    bool fkontenLoaded = false;
    bool faddressesLoading = false;
    bool fsending = false;
};
