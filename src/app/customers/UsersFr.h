#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QString>

#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The user picker: finds the login accounts by a search text and hands a tapped user to its
// opener, which closes the picker. Nothing loads before the first search. GUI thread only.
class TUsersFr : public TVelkoraFr, public IUsersPicker
{
    Q_OBJECT

public:
    struct TUser
    {
        int nr = 0;
        QString name;
        int gnr = 0;
        QString gname;
    };

    explicit TUsersFr(QWidget *owner = nullptr);

    void Init() override;
    void SetOnSelected(TOnSelected handler) override { fOnSelected = std::move(handler); }
    // Searches with the edit's text; "," searches like an empty text.
    void btnSucheClick();
    // A tap on a row: its user goes to the opener.
    void gridUsersCellClick(int row);
    const std::vector<TUser> &Users() const { return fusers; }

    QLineEdit *editSearch;
    QPushButton *btnSuche;
    QTableWidget *gridUsers;

private:
    TOnSelected fOnSelected;
    std::vector<TUser> fusers;
    // Only the answer to the latest search fills the grid.
    int fseq = 0;
};
