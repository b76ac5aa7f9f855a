#pragma once

#include "gui/framework/NewLoginF.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "services/WebServiceDM.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

// Customer login for a new connection: asks the supplier's discovery service which servers the
// customer has and lets the user pick one on the next screen. The first page of the main form
// when no profile exists, and the screen behind the profile list's plus button.
class TConnectionNewFr : public TServicesFr, public IHideMainMenuButton, public INewConnectionPage
{
    Q_OBJECT

public:
    explicit TConnectionNewFr(QWidget *owner = nullptr);

    void SetOnConnect(TOnConnect handler) override { FOnConnect = std::move(handler); }
    void BConnectClick();

    QLineEdit *EUser;
    QLineEdit *EPassword;
    QPushButton *BConnect;

private:
    TOnConnect FOnConnect;
    bool fSearching = false;
};

// Choice of one of the servers found for the customer, with profile name and application user.
// Stores the profile and reports it.
class TConnNewDBSelectFr : public TServicesFr, public IHideMainMenuButton
{
    Q_OBJECT

public:
    explicit TConnNewDBSelectFr(QWidget *owner = nullptr);

    void Init(const QString &KundeNick, const std::vector<TWebSvcInfo> &infos);
    bool ShowAdditionalOptions() const;
    void SetShowAdditionalOptions(bool value);
    void Button1Click();

    TOnConnect fSelectedDB;

    QComboBox *ComboBox1;
    QWidget *GridPanelLayout1;
    QLineEdit *EVerbindungName;
    QLineEdit *ERenUser;
    QLineEdit *ERenPasswd;
    QPushButton *Button1;

private:
    QString fKundeNick;
    std::vector<TWebSvcInfo> finfos;
    bool finitialized = false;
};

// The connection profiles: choose one (back), add one (plus), and in edit mode rename or delete.
class TConnectionsListFr : public TServicesFr,
                           public IHideMainMenuButton,
                           public IHasPlusButton,
                           public IHandleBackButton
{
    Q_OBJECT

public:
    using TOnConnChange = std::function<void(const QString &connectionname)>;

    explicit TConnectionsListFr(QWidget *owner = nullptr);

    // Lists the profiles in file order and selects connName.
    void Fill(const QString &connName);
    void SetEditMode(bool value);
    bool EditMode() const;
    void SetOnConnChange(TOnConnChange handler) { fOnConnChange = std::move(handler); }
    void ItemClicked(QListWidgetItem *item);
    // Deletes the profile of the item (edit mode).
    void DeleteItem(QListWidgetItem *item);

    void PlusClicked() override { AddClicked(); }
    void AddClicked();
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    QListWidget *LVConnections;
    QCheckBox *Switch1;

private:
    void ShowItemButtons();

    TOnConnChange fOnConnChange;
};

// Profile name and application user of one profile; the header's edit button stores them.
class TConnectionEditFr : public TServicesFr, public IHideMainMenuButton, public IHasEditButton
{
    Q_OBJECT

public:
    using TOnConnChanged = std::function<void(const QString &connname)>;

    explicit TConnectionEditFr(QWidget *owner = nullptr);

    // Asserts that the profile exists.
    void Init(const QString &connname);
    void SetOnConnChanged(TOnConnChanged handler) { fOnConnChanged = std::move(handler); }
    void EditButtonClicked() override;
    QString FrameCaption() override { return QStringLiteral("Verbindungen"); }

    QLineEdit *EConnName;
    QLineEdit *ERenUser;
    QLineEdit *ERenPass;

private:
    QString fconnname;
    QString fkundenick;
    TOnConnChanged fOnConnChanged;
};
