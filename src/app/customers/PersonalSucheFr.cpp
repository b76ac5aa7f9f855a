/*
 * Lists staff rows from the server in VirtualTable1 and acts on the row tapped: a picker hands it
 * to its opener and closes, otherwise the staff record opens. The base search drives the work and
 * gets its criteria and pages through the overrides here, while the current record of
 * VirtualTable1 decides whom GetPersonalData describes. A caption tap takes two steps: SetSortKey
 * notes the order, and the StartSearch after it uses that order up on the rows already loaded
 * instead of asking the server.
 */
#include "app/customers/PersonalSucheFr.h"

#include "api/ClientModule2.h"
#include "api/PersonalMethodsDMClient.h"
#include "api/SearchPersonalMethodsDMClient.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "shared/KriteriumAndSort.h"

#include <QHeaderView>

#include <utility>

namespace {

QString StaffText(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// A missing column and a null value both give 0, so a caller cannot tell them from a stored 0.
int StaffInt(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The server's word whether this user may edit staff, carried to the GUI thread.
struct TPersonalEditableAnswer
{
    bool editable = false;
};

} // namespace

TPersonalSucheFr::TPersonalSucheFr(QWidget *owner)
    : TSucheFr(owner)
{
    // The server sends the department as its number and its name as "abteilungbez".
    SetDesignedColumns({{QStringLiteral("vnr"), QStringLiteral("Nr.")},
                        {QStringLiteral("name"), QStringLiteral("Name")},
                        {QStringLiteral("vorname"), QStringLiteral("Vorname")},
                        {QStringLiteral("funktion"), QStringLiteral("Funktion")},
                        {QStringLiteral("abteilungbez"), QStringLiteral("Abteilung")},
                        {QStringLiteral("strasse"), QStringLiteral("Strasse")},
                        {QStringLiteral("plz"), QStringLiteral("PLZ")},
                        {QStringLiteral("ort"), QStringLiteral("Ort")}});
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ChooseRow(index.row()); });
    // The plus button creates staff: it waits for the server's word that this user may.
    Call<TPersonalEditableAnswer>(
            [](int) {
                // This part runs away from the GUI thread, so it writes into its own answer object
                // and leaves the screen alone; fMayEdit changes in the callback after it.
                auto answer = std::make_unique<TPersonalEditableAnswer>();
                ClientModule2->GetPersonalMethodsDMClient()->PersonalEditable(answer->editable);
                return answer;
            },
            [this](TPersonalEditableAnswer *answer) { fMayEdit = answer->editable; },
            // Without an answer the plus button stays without effect; the search itself works.
            [](const Exception &) {}, QStringLiteral("PersonalEditable"));
}

void TPersonalSucheFr::InitSearch(const QString &text, bool openDetailAfterSearch)
{
    // Set before Init, so the wish is in place whatever Init starts.
    FShouldOpenDetailAfterSearch = openDetailAfterSearch;
    Init(text);
}

std::unique_ptr<TKriteriumList> TPersonalSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchPersonalMethodsDMClient()->GetKriteriumList();
}

std::unique_ptr<MemTable> TPersonalSucheFr::GetSearchResult(const QString &AKritID,
                                                            const QString &ASearchText, int APage,
                                                            bool &AMoreRes)
{
    return ClientModule2->GetSearchPersonalMethodsDMClient()->SearchPersonal(
            AKritID, ASearchText, kPageLength, APage, AMoreRes);
}

void TPersonalSucheFr::SetSortKey(const QString &AFieldName, bool AIsDesc)
{
    // The staff service has no sort order of its own: the rows already loaded are ordered here.
    fLocalOrder = AFieldName + (AIsDesc ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

void TPersonalSucheFr::StartSearch()
{
    if (!fLocalOrder.isEmpty()) {
        // Taking the order out also clears it, so the next StartSearch without a caption tap goes
        // to the server again.
        const QString order = std::exchange(fLocalOrder, QString());
        // The part before the first space is the column: "ort desc" looks for "ort". If the rows
        // lack it they keep their order, and still no search runs.
        if (VirtualTable1.FindField(order.section(QLatin1Char(' '), 0, 0))) {
            VirtualTable1.SetIndexFieldNames(order);
            gridData->SetRealRowCount();
        }
        return;
    }
    // The local order ends here, so it does not carry over to the rows of a new search.
    VirtualTable1.SetIndexFieldNames(QString());
    TSucheFr::StartSearch();
}

int TPersonalSucheFr::NrOfRow(int row) const
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return 0;
    // Reading a row means moving the table's cursor, so the constness is cast away and the old
    // position is put back afterwards. Record numbers start at 1: row 0 is record 1.
    MemTable &table = const_cast<MemTable &>(VirtualTable1);
    const int keep = table.RecNo();
    table.SetRecNo(row + 1);
    const int nr = StaffInt(table, "vnr");
    if (keep > 0)
        table.SetRecNo(keep);
    return nr;
}

TPersonalData TPersonalSucheFr::GetPersonalData() const
{
    TPersonalData d;
    if (VirtualTable1.RecordCount() == 0)
        return d;
    d.nr = StaffInt(VirtualTable1, "vnr");
    d.name = StaffText(VirtualTable1, "name");
    d.vorname = StaffText(VirtualTable1, "vorname");
    d.strasse = StaffText(VirtualTable1, "strasse");
    d.plz = StaffText(VirtualTable1, "plz");
    d.ort = StaffText(VirtualTable1, "ort");
    d.komplettname = StaffText(VirtualTable1, "komplettname");
    return d;
}

void TPersonalSucheFr::ChooseRow(int row)
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return;
    // GetPersonalData and the vnr read below take the current record, so the cursor must move
    // first.
    VirtualTable1.SetRecNo(row + 1);
    gridData->selectRow(row);
    if (fOnSelectedEvent) {
        if (fPicked)
            return;
        // Set before the handler runs, so a tap arriving while it works finds the pick already
        // made.
        fPicked = true;
        fOnSelectedEvent(GetPersonalData());
        Host().CloseFree();
        return;
    }
    if (!ScreenEntries::Offered(kPersonalDetailScreen))
        return;
    const int vnr = StaffInt(VirtualTable1, "vnr");
    Host().Open<IPersonalDetailScreen>(kPersonalDetailScreen,
                                       [vnr](IPersonalDetailScreen &record) { record.Init(vnr); });
}

void TPersonalSucheFr::PlusClicked()
{
    // Creating staff needs the editing permission; the server refuses it too.
    if (!fMayEdit || !ScreenEntries::Offered(kPersonalDetailScreen))
        return;
    // Number 0 is the record of a staff member not yet saved: it opens for a new one.
    Host().Open<IPersonalDetailScreen>(kPersonalDetailScreen,
                                       [](IPersonalDetailScreen &record) { record.Init(0); });
}
