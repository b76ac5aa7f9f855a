#pragma once

#include "app/customers/NachrichtenLinks.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QString>

#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TMListView;
class TSwipeToDelete;

// The internal messages of the user: the received and the sent messages page by page, one
// message with its record links, and the compose page for new messages, replies and forwards.
// Every change (read mark, deletion, sending) is the server's first; the lists follow once it
// answered. GUI thread only.
class TNachrichtenManagerFr : public TVelkoraFr, public IHandleBackButton
{
    Q_OBJECT

public:
    // One message as the lists hold it; the plain text is made once, when its page arrives.
    struct TNachricht
    {
        int nr = 0;
        int absender = 0;
        QString absender_name;
        QString name;
        QString empfaenger_name;
        QString betreff;
        QString text;  // as stored: plain or RTF
        QString plain; // what the screen shows and quotes
        double gesendet = 0.0;
        bool gelesen = false;
        QString nameskuerzel;
    };
    // A user who can be a recipient.
    struct TUser
    {
        int nr = 0;
        QString name;
        int gnr = 0;
        QString gname;
        int vnr = 0;
    };
    // The pages of the screen, in the order the back step walks them down.
    enum TPage { tabList = 0, tabDetail = 1, tabSend = 2 };
    // Messages per page of a list.
    static constexpr int kPageLength = 100;

    explicit TNachrichtenManagerFr(QWidget *owner = nullptr);

    // Shows the received messages, after the search criterion is known.
    void Init();
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // The selected list: received (true) or sent.
    bool EmpfangenSelected() const;
    const std::vector<TNachricht> &Empfangen() const { return fEmpfang.rows; }
    const std::vector<TNachricht> &Gesendet() const { return fGesendet.rows; }
    const std::vector<TUser> &Users() const { return fusers; }
    const std::vector<int> &EmpfNrs() const { return FEmpfNrs; }
    int CurrentPage() const;
    // The shown message's number, 0 for none.
    int ShownNr() const { return fshownNr; }

    // A tap on an item of the selected list.
    void ListItemClick(int index);
    void rctNextClick();
    void rctPrevClick();
    // Scans the shown text for record links and opens the link list when there are any.
    void ShowArtikelBelegNr();
    // Opens the record of a link through the screen stack and its access check.
    void OpenLink(const NachrichtenLinks::TLink &link);
    void btnNewClick();
    void btnAnswerClick();
    void btnForwardClick();
    void btnDeleteClick();
    // Deletes the message of an item of the selected list (the swipe's way).
    void DeleteItem(int index);
    void btnSendClick();
    void btnCancelClick();
    void btnSearchUserClick();
    void btnSearchPersonalClick();
    // Enter in the recipients edit: adds the user typed after the last ";".
    void AddUserIfFound();
    // Backspace in the recipients edit: removes the first recipient.
    void DeleteFirstUser();
    void AddUser(int usernr, const QString &username, const QString &groupname);
    // Whether a send waits for the server.
    bool Sending() const { return fsending; }

    QStackedWidget *TabControl1;
    QRadioButton *rbEmpfangen;
    QRadioButton *rbGesendet;
    QPushButton *rctRefresh;
    QStackedWidget *tcNachrichten;
    TMListView *lvEmpfang;
    TMListView *lvGesendet;
    QWidget *rctFilterUngelesen;
    QCheckBox *cbUngelesen;
    QLabel *lblBetreff;
    QLabel *lblSender;
    QLabel *lblEmpfaenger;
    QPlainTextEdit *memoText;
    QPushButton *rctLinks;
    QPushButton *rctPrev;
    QPushButton *rctNext;
    QFrame *MultiView1;
    QListWidget *ListView1;
    QLineEdit *editBetreff;
    QLineEdit *editEmpfaenger;
    QPushButton *btnSearchUser;
    QPushButton *btnSearchPersonal;
    QPlainTextEdit *Memo1;
    QPushButton *btnSend;
    QPushButton *btnCancel;
    QPushButton *btnNew;
    QWidget *rctDetailButtons;
    QPushButton *btnDelete;
    QPushButton *btnForward;
    QPushButton *btnAnswer;

protected:
    // One list with the messages it loaded so far.
    struct TList
    {
        TMListView *view = nullptr;
        TSwipeToDelete *swipe = nullptr;
        std::vector<TNachricht> rows;
        int typ = 1; // the server's kind: 1 received, 2 sent
    };

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Appends a page's messages to the list and their items to its view (the benchmark times
    // it).
    virtual void AppendPage(TList &list, MemTable &page);

private:
    TMListView *NewList(const QString &name);
    TList &Selected();
    void ShowPage(TPage page);
    void LoadKrit();
    void LoadList(TList &list);
    bool Visible(const TList &list, const TNachricht &row) const;
    void AddListItem(TList &list, int row);
    // Draws the list anew from its messages (the filter, a read mark or a deletion changed it).
    void RenderListView(TList &list);
    void DrawItem(TList &list, QPainter *painter, const QRect &rect, int index, bool selected);
    void ShowNachricht(int row);
    void SetNachrichtGelesenIfNot(const TNachricht &row);
    void DeleteNachricht(TList &list, int nr);
    void LoadUsers();
    void ClearSendingNachricht();
    void QuoteInto(const QString &prefix, const TNachricht &row);
    const TNachricht *Shown() const;

    TList fEmpfang;
    TList fGesendet;
    QString FKritID;
    std::vector<TUser> fusers;
    bool fusersLoading = false;
    std::vector<int> FEmpfNrs;
    QString FEmpfNameText;
    // The shown message: its number and the list it belongs to; the row is found by number.
    int fshownNr = 0;
    bool fshownEmpfangen = true;
    bool fsending = false;
    // Read marks sent and not yet answered: a message is marked once.
    QList<int> fmarking;
    std::vector<NachrichtenLinks::TLink> flinks;
};
