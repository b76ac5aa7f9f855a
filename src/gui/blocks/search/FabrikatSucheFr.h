#pragma once

#include "gui/blocks/search/SucheFr.h"
#include "shared/BaseTypes.h"

#include <functional>

// The make (brand) search: the simplest concrete search, used as the make picker of other
// screens. Its owner calls Init (usually with an empty text, so the edit gets the focus) and
// sets OnSelectedEvent, which receives the make the user taps.
class TFabrikatSucheFr : public TSucheFr
{
    Q_OBJECT

public:
    using TOnSelectedEvent = std::function<void(const TFoundData &aData)>;

    // Rows per page asked of the server.
    static constexpr int kPageLength = 200;

    explicit TFabrikatSucheFr(QWidget *owner = nullptr);

    const TOnSelectedEvent &OnSelectedEvent() const { return fOnSelectedEvent; }
    void SetOnSelectedEvent(TOnSelectedEvent handler) { fOnSelectedEvent = std::move(handler); }

    // The make of the grid's selected row: "fabrikatnr" as nr, "fabrikat" as name.
    TFoundData GetItemData();
    // A tap on any cell reports its row's make, when OnSelectedEvent is set.
    void gridDataCellClick(const QModelIndex &index);

protected:
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;

private:
    TOnSelectedEvent fOnSelectedEvent;
};
