#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/search/SucheFr.h"
#include "gui/framework/VelkoraInterfaces.h"

// The staff search: finds staff members by a criterion and a text and opens the tapped one in
// the staff record or, as a picker (OnSelectedEvent set), hands it to its opener and closes. The
// plus starts a new staff member, only for users who may edit staff. The header shows the plus
// button once the staff record it opens is part of the program; until then nobody presses it.
class TPersonalSucheFr : public TSucheFr, public IPersonalSucheScreen
{
    Q_OBJECT

public:
    // Rows per page asked of the server.
    static constexpr int kPageLength = 200;

    explicit TPersonalSucheFr(QWidget *owner = nullptr);

    // ISearchScreen / IPersonalSucheScreen
    void InitSearch(const QString &text, bool openDetailAfterSearch) override;
    void SetOnSelectedEvent(TOnSelectedEvent handler) override
    {
        fOnSelectedEvent = std::move(handler);
    }

    void PlusClicked();
    // A new search from the server; after a caption tap only the rows shown are reordered.
    void StartSearch() override;

    // The "vnr" of result row `row` (from 0), 0 when there is none.
    int NrOfRow(int row) const;
    // The staff member of the current result row.
    TPersonalData GetPersonalData() const;
    // Makes result row `row` (from 0) current and acts on it as a tap does.
    void ChooseRow(int row);
    // Whether the server granted staff editing; false until its answer arrived.
    bool MayEdit() const { return fMayEdit; }

protected:
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;
    void SetSortKey(const QString &AFieldName, bool AIsDesc) override;

private:
    TOnSelectedEvent fOnSelectedEvent;
    // A picker hands over one staff member: a second tap before it has closed does nothing.
    bool fPicked = false;
    bool fMayEdit = false;
    // The order a caption tap asked for, applied by the StartSearch the base runs next.
    QString fLocalOrder;
};
