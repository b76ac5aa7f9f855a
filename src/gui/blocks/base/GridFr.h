#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QMetaObject>
#include <QVariant>

#include <memory>

class ILoadable;
class QListWidgetItem;
class TCustomSelFr;
class TFrameDrawer;
class TZoqGridBase;

// The base of screens whose main content is one grid whose column order and visibility the user
// may change. While the screen shows, the side options offer "Spalteneinstellung" (a column
// chooser in a drawer at the frame's right) and "Spalteneinstellung zurücksetzen"; a column the
// user drags is recorded. The layout lives in GridSettingsDM under GridSettingsName and is
// loaded lazily: the first SetColVisibility (from the constructor) loads it and applies nothing,
// and the descendant applies it with UpdateColumns after each load of its grid.
//
// Columns are addressed by their display position, and UpdateColumns lays the grid's columns
// out in the stored order, so display and real order agree again afterwards. The margin columns
// "rohertrag" and "db" show only while the global property "rohdbvisibility" is true.
//
// A descendant defines all columns of its grid in its constructor and calls FinishCreate() at
// its end (a base constructor cannot reach Grid()), so the layout built then covers every
// column. GUI thread only.
class TGridFr : public TVelkoraFr, public ISecrets
{
    Q_OBJECT

public:
    explicit TGridFr(QWidget *owner = nullptr);
    ~TGridFr() override;

    // The key of the grid's layout in the store: the screen's class name, "_", the grid's
    // object name ("TUmsatzUebersichtFr_gridData").
    virtual QString GridSettingsName();
    // The descendant's grid (a TZOQGrid or TZOQFGrid).
    virtual ILoadable *Grid() = 0;
    // Called inside every column resize; for descendants with picture columns.
    virtual void ResizeImageColumns() {}

    // Enables column dragging on the grid and records the drags.
    void InitGrid();
    // Lays out the stored order, applies the visibility and resizes; after each load.
    void UpdateColumns();
    void ReorderColumns();
    void SetColVisibility();
    void ResizeColumns();

    // ISecrets: the global property decides, not the argument.
    void ToggleSecrets(bool aIsVisible) override;

    void OnShownFrame() override;
    void OnHideFrame() override;

    // The two side options' actions and the chooser's events.
    void OpenGridColSettings();
    void ResetGridColSettings();
    void ColVisibilityChanged(int AIndex, const QVariant &AValue, bool AChecked);
    void ColVisibilitySelected();
    // A column moved from display position FromCol to ToCol.
    void GridColumnDragged(int FromCol, int ToCol);

    QListWidgetItem *GridColSettingItem() const { return FlbiGridColSetting.get(); }
    QListWidgetItem *ResetGridColSettingItem() const { return FlbiResetGridColSetting.get(); }
    TFrameDrawer *ColSelDrawer() const { return FMVColSel; }
    TCustomSelFr *ColSelFrame() const { return FColSelFr; }

protected:
    // The end of every descendant's constructor: InitGrid and the lazy load of the layout.
    void FinishCreate();

private:
    TZoqGridBase *ZoqGrid();
    void OptionClicked(QListWidgetItem *item);
    // Takes the two items out of the side options, while they are there.
    void RemoveOptions();
    // The chooser's items: every column in display order, the visible ones checked.
    void ListColumnsInChooser();
    // Shows or hides the column at a display position.
    void ShowColumnAt(int position, bool shown);

    std::unique_ptr<QListWidgetItem> FlbiGridColSetting;
    std::unique_ptr<QListWidgetItem> FlbiResetGridColSetting;
    TFrameDrawer *FMVColSel;
    TCustomSelFr *FColSelFr;
    QMetaObject::Connection foptionsConnection;
    // Set while the frame moves header sections itself, so those moves are no user drags.
    bool fmovingSections = false;
};
