#pragma once

#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QPointer>

#include <functional>

#include <QListWidget>
class QListWidgetItem;
class QPushButton;
#include <QTextEdit>
class QVBoxLayout;

// The format bar of a rich editor (bold, italic, underline of the selection); shown only while
// the record is edited.
class TRichEditFormatBar : public QWidget
{
    Q_OBJECT

public:
    explicit TRichEditFormatBar(QTextEdit *editor, QWidget *owner = nullptr);

    QPushButton *btnBold;
    QPushButton *btnItalic;
    QPushButton *btnUnderline;

private:
    QPointer<QTextEdit> feditor;
};

// The base of record screens that show one record read-only and switch into editing or create
// a new one: the toolbar with New, Edit, Apply and Cancel, the Delete button, the mode, the
// read-only or editable look of every input control, the lift of an edit in a list-box row
// above the on-screen keyboard, and the validation hook before the record posts. What saving,
// deleting and validating mean is the descendant's: the record lives in the table that
// GetDataDataset returns.
//
// A descendant builds its controls into Content() and calls FinishCreate() at the end of its
// constructor, once its controls and its table exist. GUI thread only.
class TCRUDFr : public TVelkoraFr
{
    Q_OBJECT

public:
    enum class TCurrentMode { Normal, Editing, Insert };
    using TAction = std::function<void()>;

    explicit TCRUDFr(QWidget *owner = nullptr);

    TCurrentMode GetCurrentMode() const { return FMode; }
    void SetCurrentMode(TCurrentMode Value);

    bool EnableDeleteButton() const { return fEnableDeleteButton; }
    void SetEnableDeleteButton(bool value) { fEnableDeleteButton = value; }
    // Whether the user may edit: without it Normal shows no Edit button.
    bool IsEditModeEnabled() const { return FIsEditModeEnabled; }
    void SetEditModeEnabled(bool value);
    bool ToolBarVisible() const;
    void SetToolBarVisible(bool value);

    // Puts the record into edit state, then runs the change (pickers set fields this way).
    void VTDataEdit(const TAction &acallback);
    static void ItemMore(QListWidgetItem *albi);
    static void ItemNone(QListWidgetItem *albi);

    // The place of the descendant's controls, between the toolbar and the Delete button.
    QWidget *Content() const { return fContent; }

    // The on-screen keyboard's height as the lift sees it; the keyboard's by default.
    void SetKeyboardHeightSource(std::function<int()> source)
    {
        fKeyboardHeight = std::move(source);
    }

    QWidget *ToolBar1;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnCancel;
    QPushButton *btnApply;
    QPushButton *btnLoschen;
    // The record as it was last loaded or saved.
    MemTable vtOriginalData;

protected:
    // Opens the data set, labels Delete, sets the mode Normal and wires validation and the edits.
    void FinishCreate();
    void SetUp();

    // Posts the record when it is being edited; descendants save on the server around it.
    virtual void DoApplyClick();
    // Drops the changes; a new record's screen closes. Then mode Normal.
    virtual void DoCancelClick();
    virtual void DoModeChanged() {}
    virtual void DoDelete() {}
    virtual void ComponentsEditing(bool aenable);
    // Raises to stop the post; the record stays in edit state.
    virtual void DoDataValidation(MemTable &ads) { Q_UNUSED(ads); }
    virtual MemTable *GetDataDataset() = 0;
    virtual QString DeleteButtonText() { return QStringLiteral("Löschen"); }
    // Closes the screen (the screen stack's CloseFree).
    virtual void CloseScreen();

    void DoEditEnter(QWidget *Sender);
    void DoEditExit(QWidget *Sender);
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool FIsEditModeEnabled = false;

private:
    void btnNewClick();
    void ApplyEditing(QWidget *control, bool aenable);
    int KeyboardHeight() const;

    TCurrentMode FMode = TCurrentMode::Normal;
    bool FModeInitialized = false;
    bool fEnableDeleteButton = false;
    QWidget *fContent;
    std::function<int()> fKeyboardHeight;
    QPointer<QListWidget> fLiftedBox;
    int fLiftedBoxTop = 0;
};
