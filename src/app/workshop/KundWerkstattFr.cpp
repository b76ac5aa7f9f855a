/*
 * Loads a customer's repair orders into a grid and reacts to a tap on one. Init empties the table
 * and starts a call; Filled takes over the answer, with its own field types, only if no newer load
 * has begun. A tap positions the table on the order and then either informs OnSelected or opens
 * the order card.
 */
#include "app/workshop/KundWerkstattFr.h"

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "gui/components/GridUtils.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 32;

// The IDs double as field names: the constructor creates text fields from them, and the answer's
// fields must bear the same names to appear.
std::vector<TZoqColumn> Columns()
{
    return {{QStringLiteral("repnr"), QStringLiteral("Nr.")},
            {QStringLiteral("filiale"), QStringLiteral("Filiale")},
            {QStringLiteral("vdatum"), QStringLiteral("Datum")},
            {QStringLiteral("repart"), QStringLiteral("Reparaturart")},
            {QStringLiteral("typenbez"), QStringLiteral("Fabrikat")},
            {QStringLiteral("type"), QStringLiteral("Typenbezeichnung")},
            {QStringLiteral("geraet"), QStringLiteral("Geräteart")},
            {QStringLiteral("statusbez"), QStringLiteral("Status")}};
}

} // namespace

TKundWerkstattFr::TKundWerkstattFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("KundWerkstattFr"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gridData = new TZOQFGrid(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetShowColumnHeader(true);
    gridData->verticalHeader()->setDefaultSectionSize(kRowHeight);
    gridData->setSelectionMode(QAbstractItemView::SingleSelection);
    gridData->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(gridData);
    // Until an answer brings its own structure the table has the columns' fields, so a customer
    // without orders shows the headers.
    for (const TZoqColumn &column : Columns())
        VirtualTable1.AddField(column.ID, FieldType::String);
    VirtualTable1.Open();
    gridData->SetDataSource(&VirtualTable1);
    gridData->SetColumns(Columns());
    // The model counts rows from 0, the table's records from 1: a tap on the first row arrives as
    // RowTapped(1).
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { RowTapped(index.row() + 1); });
}

void TKundWerkstattFr::Init(int AKundNr)
{
    FKundNr = AKundNr;
    LoadData();
}

void TKundWerkstattFr::LoadData()
{
    // After two quick calls of Init fLoad is 2; the answer that carries load 1 is then dropped in
    // Filled.
    const int load = ++fLoad;
    fLoaded = false;
    VirtualTable1.EmptyTable();
    RefreshGrid(gridData);
    const int kundnr = FKundNr;
    Call<MemTable>(
            [kundnr](int) {
                return ClientModule2->GetKundeMethodsDMClient()->WerkstattHistorie(kundnr);
            },
            [this, load](MemTable *orders) { Filled(load, *orders); }, QString());
}

void TKundWerkstattFr::Filled(int load, MemTable &orders)
{
    // The answer for a customer shown before the latest Init must not replace its rows.
    if (load != fLoad)
        return;
    // Set before the check for rows, so a customer without orders counts as loaded too.
    fLoaded = true;
    if (orders.IsEmpty())
        return;
    orders.First();
    // Keeps the grid from painting while it has no source and its fields are being replaced.
    gridData->setUpdatesEnabled(false);
    // The answer brings its own structure (numbers as numbers, dates as dates).
    gridData->SetDataSource(nullptr);
    // LoadData removed only the rows; the fields of the previous structure have to go before the
    // new ones come in.
    VirtualTable1.ClearFields();
    ::Fill(gridData, VirtualTable1, orders, [this](QObject *) {
        // The day the order came in is enough here.
        if (MemField *datum = VirtualTable1.FindField(QStringLiteral("vdatum")))
            datum->SetDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    });
    gridData->SetDataSource(&VirtualTable1);
    gridData->SetColumns(Columns());
    gridData->AutoSize();
    gridData->setUpdatesEnabled(true);
}

void TKundWerkstattFr::RowTapped(int row)
{
    if (row < 1 || row > VirtualTable1.RecordCount())
        return;
    // Both ways below read the table's current record, so it must be positioned first.
    VirtualTable1.SetRecNo(row);
    if (OnSelected) {
        // The receiver may close this list during the call, so no member may be touched
        // afterwards.
        OnSelected(VirtualTable1);
        return;
    }
    const int repnr = VirtualTable1.FieldByName(QStringLiteral("repnr")).AsInteger();
    Host().Open<IWerkstattDetailScreen>(
            kWerkstattDetailScreen, [repnr](IWerkstattDetailScreen &card) { card.Init(repnr); });
}
