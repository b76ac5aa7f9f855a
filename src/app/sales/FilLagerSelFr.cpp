/*
 * Fills a branch combo and a store combo from one server table that holds a row per branch and
 * store. Init fetches the table and keeps a copy in vtData; FirstLoad then fills both combos and
 * selects the current branch and store. A user's branch change refills the stores from that copy
 * without asking the server again. Both change handlers depend on fInitialized, so code that fills
 * or sets a combo has to clear it first and set it again afterwards.
 */
#include "app/sales/FilLagerSelFr.h"

#include "api/ClientModule2.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <set>

TFilLagerSelFr::TFilLagerSelFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Filiale"), this);
    CFil = new QComboBox(this);
    CFil->setObjectName(QStringLiteral("CFil"));
    Label2 = new QLabel(QStringLiteral("Lager"), this);
    CLager = new QComboBox(this);
    CLager->setObjectName(QStringLiteral("CLager"));
    for (QComboBox *c : {CFil, CLager})
        c->setMinimumHeight(48);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(CFil, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(CLager, 1, 1);
    layout->setColumnStretch(1, 1);
    connect(CFil, &QComboBox::currentIndexChanged, this, [this] { CFilChange(); });
    connect(CLager, &QComboBox::currentIndexChanged, this, [this] { CLagerChange(); });
}

// Defined here, where MemTable is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TFilLagerSelFr::~TFilLagerSelFr() = default;

void TFilLagerSelFr::Init()
{
    Call<MemTable>(
            [](int) { return ClientModule2->GetCommonMethodsDMClient()->GetFilialenLager(); },
            [this](MemTable *rows) {
                if (!rows)
                    return;
                vtData = std::make_unique<MemTable>();
                vtData->CopyStructure(*rows);
                vtData->Open();
                vtData->AppendRecords(*rows);
                FirstLoad();
            },
            QStringLiteral("FilialenLager"));
}

void TFilLagerSelFr::FirstLoad()
{
    // Adding the first item to an empty combo already changes its index, which would run the
    // change handlers halfway through loading.
    fInitialized = false;
    LoadFiliale();
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    Select(CFil, filiale);
    LoadLager(filiale);
    Select(CLager, DAAL ? DAAL->GetCurrentLager() : 0);
    fInitialized = true;
}

void TFilLagerSelFr::LoadFiliale()
{
    CFil->clear();
    if (!vtData)
        return;
    std::set<int> seen;
    for (vtData->First(); !vtData->Eof(); vtData->Next()) {
        const int nr = vtData->FieldByName(QStringLiteral("filiale")).AsInteger();
        // A branch with three stores has three rows; the set lets the first one through, so the
        // branch is listed once.
        if (seen.insert(nr).second)
            CFil->addItem(vtData->FieldByName(QStringLiteral("filbez")).AsString(), nr);
    }
}

void TFilLagerSelFr::LoadLager(int aFilNr)
{
    CLager->clear();
    if (!vtData)
        return;
    std::set<int> seen;
    for (vtData->First(); !vtData->Eof(); vtData->Next()) {
        if (vtData->FieldByName(QStringLiteral("filiale")).AsInteger() != aFilNr)
            continue;
        const MemField &lager = vtData->FieldByName(QStringLiteral("lager"));
        // A branch without stores comes as one row without a store.
        if (lager.IsNull())
            continue;
        if (seen.insert(lager.AsInteger()).second)
            CLager->addItem(vtData->FieldByName(QStringLiteral("lagerbez")).AsString(),
                            lager.AsInteger());
    }
    // The combo selects its first added item by itself; this undoes it, so a store counts as
    // chosen only after a selection.
    CLager->setCurrentIndex(-1);
}

// An id that is not in the list gives findData's -1, which clears the selection.
void TFilLagerSelFr::Select(QComboBox *combo, int id)
{
    combo->setCurrentIndex(combo->findData(id));
}

void TFilLagerSelFr::SetFilLager(int aFil, int aLag)
{
    fInitialized = false;
    Select(CFil, aFil);
    if (CFil->currentIndex() >= 0) {
        LoadLager(aFil);
        Select(CLager, aLag);
    }
    fInitialized = true;
}

QVariant TFilLagerSelFr::GetFilID() const
{
    return CFil->currentIndex() < 0 ? QVariant() : CFil->currentData();
}

QVariant TFilLagerSelFr::GetLagerID() const
{
    return CLager->currentIndex() < 0 ? QVariant() : CLager->currentData();
}

void TFilLagerSelFr::CFilChange()
{
    if (!fInitialized)
        return;
    // Refilling the stores moves CLager's index; with the flag down, one branch change makes one
    // report and not several.
    fInitialized = false;
    LoadLager(CFil->currentData().toInt());
    fInitialized = true;
    if (OnFilLagChange)
        OnFilLagChange(this);
}

void TFilLagerSelFr::CLagerChange()
{
    if (fInitialized && OnFilLagChange)
        OnFilLagChange(this);
}
