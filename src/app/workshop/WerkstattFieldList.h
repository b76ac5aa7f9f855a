#pragma once

#include "shared/VelkoraTypen.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class MemTable;
class TWerkstattFieldsEditor;

// The fields the order card sends when it saves: which ids, in which order, with which value.
namespace WerkstattFieldList {

struct TEntry
{
    TWerkstattField field;
    QVariant value;
};

// The field list of the card's record (its current row): numbers read null as 0, values keep
// null, texts read null as empty. wfVDatum (today, time 0) goes only into a new order; wfStatus
// only when the user picked a status since the last mode change. The orderer goes last but one
// before the status: it can be changed on the card, so it is saved with it.
std::vector<TEntry> Build(const MemTable &record, bool insert, bool statusPicked, double today);

// The editor the server is sent; the caller owns it.
std::unique_ptr<TWerkstattFieldsEditor> Editor(const std::vector<TEntry> &entries);

} // namespace WerkstattFieldList
