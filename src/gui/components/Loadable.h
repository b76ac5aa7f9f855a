#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// The loader's handler for the moment a control draws its last row.
using TOnLastRawDraw = std::function<void()>;

// The paging contract of the data grids and the pageable list view. The controls only hold this
// state and raise the last-row callback; the paged loader (PagedLoader.h) drives it and starts
// the server calls. GUI thread only.
class ILoadable
{
public:
    virtual ~ILoadable() = default;
    virtual bool GetIsWorking() const = 0;
    virtual int GetCurrentPage() const = 0;
    virtual bool GetAllLoaded() const = 0;
    virtual TOnLastRawDraw GetOnLastRawDraw() const = 0;
    virtual void SetIsWorking(bool value) = 0;
    virtual void SetCurrentPage(int value) = 0;
    virtual void SetAllLoaded(bool value) = 0;
    virtual void SetOnLastRawDraw(TOnLastRawDraw value) = 0;
    // Back to the cleared state: no rows, page 0, not all loaded.
    virtual void ClearComponent() = 0;
    // The control itself, so the loader can check which screen owns it.
    virtual QWidget *LoadableWidget() = 0;
    // After a failed page: the next drawing of the last row raises the callback again, so that
    // scrolling to the end retries. Controls that raise it on every drawing need nothing.
    virtual void RearmLastRow() {}
};

// The paging fields every grid carries, with the last-row trigger they share.
//
// The trigger fires once per last row: a row that already fired does not fire again until the
// row count changes or the control is cleared. Clearing forgets the row (-1), so a reload that
// ends on the same row as before asks for its next page again instead of stopping silently.
class TPagingState
{
public:
    bool fisworking = false;
    int fcurrentpage = 0;
    bool fallloaded = false;
    TOnLastRawDraw fOnLastRawDraw;
    int FLastRowIndex = -1;

    void Clear()
    {
        fcurrentpage = 0;
        fallloaded = false;
        FLastRowIndex = -1;
    }

    // Called while the cell (row, column) of a control with rowCount rows is drawn. The callback
    // is posted, not run inside the paint: it may start a call that changes the control.
    void CellDrawn(QObject *control, int row, int column, int rowCount)
    {
        if (fisworking || fallloaded || !fOnLastRawDraw || column != 0 || row != rowCount - 1
            || row == FLastRowIndex)
            return;
        FLastRowIndex = row;
        QMetaObject::invokeMethod(
                control,
                [this, guard = QPointer<QObject>(control)] {
                    if (guard && fOnLastRawDraw && !fisworking && !fallloaded)
                        fOnLastRawDraw();
                },
                Qt::QueuedConnection);
    }
};

// ILoadable over a TPagingState: the grids' plain reads and writes, without side effects.
class TPagingLoadable : public ILoadable
{
public:
    bool GetIsWorking() const override { return fpaging.fisworking; }
    int GetCurrentPage() const override { return fpaging.fcurrentpage; }
    bool GetAllLoaded() const override { return fpaging.fallloaded; }
    TOnLastRawDraw GetOnLastRawDraw() const override { return fpaging.fOnLastRawDraw; }
    void SetIsWorking(bool value) override { fpaging.fisworking = value; }
    void SetCurrentPage(int value) override { fpaging.fcurrentpage = value; }
    void SetAllLoaded(bool value) override { fpaging.fallloaded = value; }
    void SetOnLastRawDraw(TOnLastRawDraw value) override
    {
        fpaging.fOnLastRawDraw = std::move(value);
    }
    void RearmLastRow() override { fpaging.FLastRowIndex = -1; }
    // The row for which the last-row callback was last raised, -1 for none.
    int LastRowIndex() const { return fpaging.FLastRowIndex; }

protected:
    TPagingState fpaging;
};
