#pragma once

#include "gui/blocks/input/SerialNrFr.h"
#include "platform/MemTable.h"

// The serial frame of goods issue: a typed or scanned serial must be one the server lists in
// stock for the article (exact letter case), while the test against the listed rows ignores
// case as in the base. It has no button column and asks no right. GUI thread only.
class TSerialNrWarenAusgabeFr : public TSerialNrFr
{
    Q_OBJECT

public:
    explicit TSerialNrWarenAusgabeFr(QWidget *owner = nullptr);

    // Relates the article, sets the quantity and, for an article whose serials are kept from
    // purchase to sale, loads the serials in stock. The list starts empty.
    void Init(int AArtNr, int AMenge, const QString &AArtBez, TSerNrPflicht ANeedLoadSerNr);
    using TSerialNrFr::Init;

    void DoInput() override;

    // The serials in stock, as loaded.
    MemTable vtSerNr;

protected:
    void CheckAccess() override {}

private:
    void LoadSerNr(int artnr);
    // Whether the serial is listed in stock, compared exactly.
    bool IsSerNrValid(const QString &serial);
};
