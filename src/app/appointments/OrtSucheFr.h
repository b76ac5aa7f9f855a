#pragma once

#include "doors/appointments/AppointmentsDoor.h"
#include "gui/blocks/search/SucheFr.h"
#include "shared/BaseTypes.h"

#include <functional>

// The searches of this area that hand a tapped row to their opener and then close: places of
// appointments and suppliers. A tap without an event set does nothing, and the search stays.
class TPickSucheFr : public TSucheFr
{
    Q_OBJECT

public:
    // Rows per page asked of the server.
    static constexpr int kPageLength = 200;

    explicit TPickSucheFr(QWidget *owner = nullptr);

    // Moves VirtualTable1 to the grid's selected row and returns that row's number; 0 when no
    // row is selected.
    int SelectedNr();
    // A tap on any cell of the result grid.
    void gridDataCellClick(const QModelIndex &index);

protected:
    // The number column of the results.
    virtual QString NrField() const = 0;
    // Whether an opener waits for a pick, and hands it the selected row.
    virtual bool HasSelectedEvent() const = 0;
    virtual void FireSelectedEvent() = 0;
    QString SelectedText(const QString &field) const;
};

// The place search: "Nr.", "Bez.", "Land"; a tapped place goes to OnSelectedEvent as number and
// name.
class TOrtSucheFr : public TPickSucheFr
{
    Q_OBJECT

public:
    using TOnSelectedEvent = std::function<void(const TFoundData &aData)>;

    explicit TOrtSucheFr(QWidget *owner = nullptr);

    void SetOnSelectedEvent(TOnSelectedEvent handler) { fOnSelectedEvent = std::move(handler); }
    TFoundData GetItemData();

protected:
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;
    QString NrField() const override { return QStringLiteral("nr"); }
    bool HasSelectedEvent() const override { return bool(fOnSelectedEvent); }
    void FireSelectedEvent() override;

private:
    TOnSelectedEvent fOnSelectedEvent;
};

// The supplier search: "KontoNr.", "Lieferant"; a tapped supplier goes to OnSelected as account
// number and name. The purchase order detail picks its supplier with it too.
class TLieferSucheFr : public TPickSucheFr, public ILieferSucheScreen
{
    Q_OBJECT

public:
    explicit TLieferSucheFr(QWidget *owner = nullptr);

    // ILieferSucheScreen
    void Init(const QString &text) override { TSucheFr::Init(text); }
    void SetOnSelected(std::function<void(const TLieferantData &)> handler) override
    {
        fOnSelectedEvent = std::move(handler);
    }
    TLieferantData GetItemData();

protected:
    std::unique_ptr<TKriteriumList> GetKriteriumList() override;
    std::unique_ptr<MemTable> GetSearchResult(const QString &AKritID, const QString &ASearchText,
                                              int APage, bool &AMoreRes) override;
    QString NrField() const override { return QStringLiteral("kontonr"); }
    bool HasSelectedEvent() const override { return bool(fOnSelectedEvent); }
    void FireSelectedEvent() override;

private:
    std::function<void(const TLieferantData &)> fOnSelectedEvent;
};
