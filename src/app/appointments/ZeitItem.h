#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <vector>

// The booking being prepared on the working-time entry form: its staff (kept from one entry to
// the next), the chosen activity (-1: none) and mode (null: none).
class TZeitItem
{
public:
    std::vector<int> vnrs;
    QStringList names;
    int taegigkeitNR = -1;
    QVariant modusIndex;

    bool IsVerified() const { return !modusIndex.isNull() && !vnrs.empty() && taegigkeitNR != -1; }

    // Adds a staff member unless he is listed already (he would be booked twice); false then.
    bool AddPerson(int vnr, const QString &name)
    {
        if (std::find(vnrs.begin(), vnrs.end(), vnr) != vnrs.end())
            return false;
        vnrs.push_back(vnr);
        names << name;
        return true;
    }
    void ClearPersons()
    {
        vnrs.clear();
        names.clear();
    }
};
