#pragma once

#include "app/appointments/CalendarInterfaces.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "shared/BaseTypes.h"

#include <vector>

// The staff who can have appointments, from the server in its order; the preselected staff
// numbers are checked when the list arrives. A row without a full name shows "(" + number + ")".
// Serves the calendar as its staff filter and its views as the provider of the checked staff.
class TPersonSelFr : public TCustomSelFr, public IPersonalProvider
{
    Q_OBJECT

public:
    explicit TPersonSelFr(QWidget *owner = nullptr);

    // The preselection becomes exactly the list; then the staff are loaded.
    void Init(const std::vector<int> &personal);
    // Loads with the preselection unchanged.
    void Init();
    void LoadData();
    void AddItem(int vnr, int abteilung, const QString &ort, const QString &plz,
                 const QString &strasse, const QString &komplettname, const QString &vorname,
                 const QString &name);

    std::vector<TPersonalData> GetSelected() const;
    TSelectedItems SelectedItems() const;
    std::vector<int> GetSelectedNR() override;

private:
    std::vector<int> fList;
    std::vector<int> FPersonList;
};
