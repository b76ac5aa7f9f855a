/*
 * Provides the frame of a screen that shows and edits a record: a tool bar, a content area and a
 * delete button. The constructor builds only the frame; FinishCreate has to follow once the
 * content exists, since it searches the finished controls and opens the data set. From then on
 * SetCurrentMode is the centre: it switches buttons, controls and data set together between
 * Normal, Editing and Insert. Besides that, an event filter on the line edits lifts a list box
 * while the on-screen keyboard would cover the row being edited.
 */
#include "gui/blocks/base/CRUDFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/VirtualKeyboard.h"

#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The style names of the edits in both looks.
constexpr auto kStyleLookup = "styleLookup";

QPushButton *ToolButton(const QString &imageName, const QString &fallback, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    const int side = Style::Metrics().touchTarget;
    b->setMinimumSize(side, side);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    b->setStyleSheet(Style::HeaderButtonStyleSheet());
    // Without the image source or without the picture the button shows the fallback text, which is
    // its tooltip in either case.
    const QPixmap icon = SourcesDM ? SourcesDM->GetSourceBitmap(imageName) : QPixmap();
    if (icon.isNull()) {
        b->setText(fallback);
    } else {
        b->setIcon(icon);
        b->setIconSize(QSize(side - 12, side - 12));
    }
    b->setToolTip(fallback);
    return b;
}

void SetFocusable(QWidget *w, bool value)
{
    // With NoFocus neither a tap nor the Tab key puts the focus into the control, so a locked edit
    // does not set off DoEditEnter that way.
    w->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}
} // namespace

TRichEditFormatBar::TRichEditFormatBar(QTextEdit *editor, QWidget *owner)
    : QWidget(owner)
    , feditor(editor)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    btnBold = BlocksStyle::Cell(QStringLiteral("F"), this);
    btnItalic = BlocksStyle::Cell(QStringLiteral("K"), this);
    btnUnderline = BlocksStyle::Cell(QStringLiteral("U"), this);
    for (QPushButton *b : {btnBold, btnItalic, btnUnderline}) {
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFixedWidth(Style::Metrics().touchTarget);
        row->addWidget(b);
    }
    row->addStretch(1);
    // The current weight decides, not a state of the button: a weight above Normal, such as
    // DemiBold, goes back to Normal, and any other becomes Bold.
    connect(btnBold, &QPushButton::clicked, this, [this] {
        if (feditor)
            feditor->setFontWeight(feditor->fontWeight() > QFont::Normal ? QFont::Normal
                                                                         : QFont::Bold);
    });
    connect(btnItalic, &QPushButton::clicked, this, [this] {
        if (feditor)
            feditor->setFontItalic(!feditor->fontItalic());
    });
    connect(btnUnderline, &QPushButton::clicked, this, [this] {
        if (feditor)
            feditor->setFontUnderline(!feditor->fontUnderline());
    });
}

TCRUDFr::TCRUDFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtOriginalData(QStringLiteral("vtOriginalData"))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(Style::Metrics().touchTarget);
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    // The stretch comes first and pushes the buttons to the right edge.
    bar->addStretch(1);
    btnNew = ToolButton(QStringLiteral("add 64x64"), QStringLiteral("Neu"), ToolBar1);
    btnEdit = ToolButton(QStringLiteral("pencil 64x64"), QStringLiteral("Bearbeiten"), ToolBar1);
    btnCancel = ToolButton(QStringLiteral("delete 64x64"), QStringLiteral("Abbrechen"), ToolBar1);
    btnApply = ToolButton(QStringLiteral("floppy_disk 64x64"), QStringLiteral("Speichern"),
                          ToolBar1);
    for (QPushButton *b : {btnNew, btnEdit, btnCancel, btnApply})
        bar->addWidget(b);
    column->addWidget(ToolBar1);
    fContent = new QWidget(this);
    fContent->setObjectName(QStringLiteral("Content"));
    column->addWidget(fContent, 1);
    btnLoschen = new QPushButton(this);
    btnLoschen->setMinimumHeight(Style::Metrics().touchTarget);
    btnLoschen->setStyleSheet(Style::ButtonStyleSheet()
                              + QStringLiteral(" QPushButton { color: %1; }")
                                        .arg(BlocksStyle::Warning().name(QColor::HexArgb)));
    // Stays hidden until SetCurrentMode shows it, which happens only with fEnableDeleteButton set.
    btnLoschen->hide();
    column->addWidget(btnLoschen);

    connect(btnNew, &QPushButton::clicked, this, &TCRUDFr::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this,
            [this] { SetCurrentMode(TCurrentMode::Editing); });
    connect(btnApply, &QPushButton::clicked, this, [this] { DoApplyClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { DoCancelClick(); });
    connect(btnLoschen, &QPushButton::clicked, this, [this] { DoDelete(); });
}

void TCRUDFr::FinishCreate()
{
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    // Finds only the edits that exist at this moment, so the content must be built before this
    // call.
    for (TPopupEditFr *edit : findChildren<TPopupEditFr *>())
        edit->SetEditLeftMargin(tablet ? 200 : 100);
    MemTable *ds = GetDataDataset();
    VASSERT(ds != nullptr);
    if (!ds->Active())
        ds->Open();
    btnLoschen->setText(DeleteButtonText());
    // Overwrites an earlier SetEditModeEnabled(false), so a screen that wants no edit button has
    // to switch it off after FinishCreate.
    FIsEditModeEnabled = true;
    SetCurrentMode(TCurrentMode::Normal);
    SetUp();
}

void TCRUDFr::SetUp()
{
    // The validation hangs on the data set and not on the save button, so it runs before a Post
    // from elsewhere too.
    GetDataDataset()->SetBeforePost([this](MemTable &ds) { DoDataValidation(ds); });
    // Edits created after this point get no event filter and therefore do not lift their list.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->installEventFilter(this);
}

void TCRUDFr::SetEditModeEnabled(bool value)
{
    FIsEditModeEnabled = value;
    // Creation has already shown the Normal buttons; they follow the switch at once.
    if (FModeInitialized && FMode == TCurrentMode::Normal)
        btnEdit->setVisible(value);
}

bool TCRUDFr::ToolBarVisible() const
{
    // Asks for isHidden because isVisible would also be false as long as the screen itself is not
    // shown yet.
    return !ToolBar1->isHidden();
}

void TCRUDFr::SetToolBarVisible(bool value)
{
    ToolBar1->setVisible(value);
}

void TCRUDFr::SetCurrentMode(TCurrentMode Value)
{
    // Runs ahead of the early return below, so popup edits added since the last change are brought
    // into line even when the mode stays the same.
    for (TPopupEditFr *edit : findChildren<TPopupEditFr *>())
        edit->SetHitTest(Value != TCurrentMode::Normal);
    // FModeInitialized lets the very first call through, even if FMode already holds the requested
    // mode.
    if (Value == FMode && FModeInitialized)
        return;
    FMode = Value;
    FModeInitialized = true;
    const bool editing = Value != TCurrentMode::Normal;
    btnApply->setVisible(editing);
    btnCancel->setVisible(editing);
    btnNew->setVisible(!editing);
    btnEdit->setVisible(!editing && FIsEditModeEnabled);
    ComponentsEditing(editing);
    // Insert comes through here as well, after btnNewClick has emptied the table.
    if (editing)
        GetDataDataset()->Edit();
    // A record that is still being entered cannot be deleted yet. Without fEnableDeleteButton the
    // button is not touched and keeps its hidden state from the constructor.
    if (fEnableDeleteButton)
        btnLoschen->setVisible(Value != TCurrentMode::Insert);
    // Called last, so the handler finds buttons, controls and data set already in the new mode. It
    // is not called when the mode stays the same.
    DoModeChanged();
}

void TCRUDFr::btnNewClick()
{
    // Every data set of this program is an in-memory table, so New always starts empty.
    GetDataDataset()->EmptyTable();
    SetCurrentMode(TCurrentMode::Insert);
    // The links are refreshed after the change of mode, so that the controls no longer show the
    // values of the record before.
    for (TFieldLink *link : findChildren<TFieldLink *>())
        link->Refresh();
}

void TCRUDFr::DoApplyClick()
{
    MemTable *ds = GetDataDataset();
    // Without an open change there is nothing to post. Post runs the validation that SetUp
    // attached; the mode of the screen is not changed here.
    if (ds->State() == TableState::Edit || ds->State() == TableState::Insert)
        ds->Post();
}

void TCRUDFr::DoCancelClick()
{
    // Cancel has to come before the refresh: the links would otherwise read the discarded values
    // again.
    GetDataDataset()->Cancel();
    for (TFieldLink *link : findChildren<TFieldLink *>())
        link->Refresh();
    if (FMode == TCurrentMode::Insert)
        CloseScreen();
    SetCurrentMode(TCurrentMode::Normal);
}

void TCRUDFr::CloseScreen()
{
    Host().CloseFree();
}

void TCRUDFr::VTDataEdit(const TAction &acallback)
{
    // The data set is put into edit state first, so that the callback can write to its fields. An
    // empty callback is allowed and leaves just the open change.
    GetDataDataset()->Edit();
    if (acallback)
        acallback();
}

void TCRUDFr::ItemMore(QListWidgetItem *albi)
{
    TMainOptionsFr::SetAccessory(albi, TListBoxItemAccessory::More);
}

void TCRUDFr::ItemNone(QListWidgetItem *albi)
{
    TMainOptionsFr::SetAccessory(albi, TListBoxItemAccessory::None);
}

void TCRUDFr::ComponentsEditing(bool aenable)
{
    ApplyEditing(this, aenable);
}

// Walks through the whole widget tree and locks or unlocks each control by its type. Because the
// children come first, a compound control has the last word over the parts inside it. The first
// matching cast wins, so a new type derived from one listed here must be tested before its base.
void TCRUDFr::ApplyEditing(QWidget *control, bool aenable)
{
    // Children first, the control itself after them; a control's rule covers only itself.
    for (QObject *child : control->children())
        if (auto *w = qobject_cast<QWidget *>(child))
            ApplyEditing(w, aenable);
    if (control == this)
        return;
    if (auto *b = qobject_cast<TLBOnlyEditButton *>(control)) {
        b->setVisible(aenable);
    } else if (auto *e = qobject_cast<TMEdit *>(control)) {
        e->setReadOnly(!aenable);
        SetFocusable(e, aenable);
    } else if (auto *e = qobject_cast<TLBEdit *>(control)) {
        e->setReadOnly(!aenable);
        SetFocusable(e, aenable);
        // A compulsory field carries its mark only while it can be filled in.
        e->SetIsRequiredEffect(e->IsRequired() && aenable);
        e->setProperty(kStyleLookup, QStringLiteral("editstyle2b"));
    } else if (auto *p = qobject_cast<TPopupEditFr *>(control)) {
        p->PopupEdit->setReadOnly(!aenable);
        SetFocusable(p, aenable);
        p->PopupEdit->setProperty(kStyleLookup, aenable ? QStringLiteral("editstyle2")
                                                        : QStringLiteral("editstyle2b"));
    } else if (auto *d = qobject_cast<QDateEdit *>(control)) {
        d->setReadOnly(!aenable);
        SetFocusable(d, aenable);
    } else if (auto *t = qobject_cast<QTextEdit *>(control)) {
        t->setReadOnly(!aenable);
        SetFocusable(t, aenable);
    } else if (auto *bar = qobject_cast<TRichEditFormatBar *>(control)) {
        bar->setVisible(aenable);
    } else if (auto *list = dynamic_cast<ISwipeToDelete *>(control)) {
        // A dynamic_cast, because the interface is asked for across the widget classes instead of
        // along them.
        list->SetSwipeToDelete(aenable);
    }
}

int TCRUDFr::KeyboardHeight() const
{
    // A function set here replaces the measurement of the real keyboard. Otherwise a hidden
    // keyboard counts as height 0.
    if (fKeyboardHeight)
        return fKeyboardHeight();
    TVirtualKeyboard *kb = TVirtualKeyboard::Instance();
    return kb->Visible() ? kb->Bounds().height() : 0;
}

bool TCRUDFr::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::FocusIn)
            DoEditEnter(edit);
        else if (event->type() == QEvent::FocusOut)
            DoEditExit(edit);
    }
    // The filter only watches: the focus events go on to the edit unless the base class holds them
    // back.
    return TVelkoraFr::eventFilter(watched, event);
}

namespace {
// The list box of a row widget placed in it (row -> viewport -> list), or null.
QListWidget *ListOfRow(QWidget *row)
{
    // A list widget makes its item widgets children of its viewport, hence two steps up. The
    // comparison at the end turns away widgets that sit elsewhere inside a list. Any missing
    // parent gives null.
    QWidget *viewport = row ? row->parentWidget() : nullptr;
    auto *list = qobject_cast<QListWidget *>(viewport ? viewport->parentWidget() : nullptr);
    return list && list->viewport() == viewport ? list : nullptr;
}
} // namespace

void TCRUDFr::DoEditEnter(QWidget *Sender)
{
    // Only an edit lying directly in the row widget is recognised; with another widget in between,
    // the list is not found and nothing moves.
    QWidget *row = Sender->parentWidget();
    QListWidget *box = ListOfRow(row);
    if (!box)
        return;
    // The room below the row's top inside the box; the row's place is already scrolled.
    const int room = box->viewport()->height() - row->y();
    const int keyboard = KeyboardHeight();
    if (keyboard <= room)
        return;
    // The resting place is noted only while no box is lifted, so a second lift of the same box
    // starts from its true top and the shifts do not add up.
    if (!fLiftedBox) {
        fLiftedBox = box;
        fLiftedBoxTop = box->y();
    }
    // Brings the row's bottom edge to the keyboard's top edge, for a box that ends where the
    // keyboard does. With a viewport of 600, a row at 500 with height 50 and a keyboard of 300,
    // room is 100 and the box moves by 100 - 50 - 300 = -250: the row then ends at 300, just where
    // the keyboard begins.
    box->move(box->x(), fLiftedBoxTop + room - row->height() - keyboard);
    // The shifted box can overlap its siblings and must lie above them.
    box->raise();
}

void TCRUDFr::DoEditExit(QWidget *Sender)
{
    QWidget *row = Sender->parentWidget();
    QListWidget *box = ListOfRow(row);
    if (!box)
        return;
    // Only the box that was lifted is put back; for others just the layout and the scroll position
    // are brought up to date.
    if (fLiftedBox == box) {
        box->move(box->x(), fLiftedBoxTop);
        fLiftedBox.clear();
    }
    // The box was moved past its layout, so the layout is told to work out its places anew.
    if (box->parentWidget() && box->parentWidget()->layout())
        box->parentWidget()->layout()->invalidate();
    // Searches for the item that belongs to the row and scrolls to it, so that the row just edited
    // stays in view.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemWidget(box->item(i)) == row)
            box->scrollToItem(box->item(i));
}
