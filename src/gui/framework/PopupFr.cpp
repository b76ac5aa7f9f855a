/*
 * Builds a popup from a veil and a box, hosts an inner frame in it and takes it down again in a
 * fixed order. The closing paths end in CallOnClosing, and all but ExplicitOnlyHide run DoClosing
 * before it, so handlers and cleaning are done before the main form lets go of the frame.
 * PopupHost::Show links the two sides: it points fOnClosing at the main form's HidePopup.
 * fInnerFrame and fInnerFrameNotOwned are set together when a frame is hosted and decide in
 * CleanAndClear whether it is freed or only taken out.
 */
#include "gui/framework/PopupFr.h"

#include "framework/Exception.h"
#include "gui/framework/Components.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/Style.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>

namespace {

const QString kSpeichern = QStringLiteral("Speichern");

} // namespace

TPopupFr::TPopupFr(QWidget *owner)
    : QWidget(owner)
{
    Rectangle1 = new TPopupVeil(TPopupVeil::TGradient::Vertical, this);
    // A tap on the veil closes like ExplicitClose; only btnCloseClick asks fOnBeforeClosePopup
    // first.
    Rectangle1->onClick = [this] {
        DoClosing();
        CallOnClosing();
    };
    fparts = BuildPopupBox(Rectangle1, Style::Metrics().popupFrameButtonWidth,
                           QStringLiteral("Schliessen"), kSpeichern);
    Rectangle2 = fparts.box;
    RecHeader = fparts.header;
    LCaption = fparts.caption;
    btnClose = fparts.btnClose;
    btnSave = fparts.btnSave;
    RecContent = fparts.content;
    VertScrollBox1 = fparts.scroll;
    Layout1 = fparts.layout;
    MRoFooter = fparts.footer;
    btnClose->setProperty("styleLookup", QStringLiteral("cleareditbutton"));
    btnClose->setStyleSheet(Style::HeaderButtonStyleSheet(QStringLiteral("cleareditbutton")));
    FitHeaderButtons(fparts, Style::Metrics().popupFrameButtonWidth);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle2->setObjectName(QStringLiteral("Rectangle2"));
    RecHeader->setObjectName(QStringLiteral("RecHeader"));
    RecContent->setObjectName(QStringLiteral("RecContent"));

    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    btnSave->setVisible(true);

    // Without a main form the popup works unregistered: fregistry stays null and the destructor
    // skips the unregistering.
    if (NewLoginF) {
        TScrollableF *form = NewLoginF->Form();
        form->RegisterScrollable(this, VertScrollBox1, Layout1);
        fregistry = form;
    }
}

TPopupFr::~TPopupFr()
{
    // fregistry is a QPointer, so it is null if the form went first. The cast holds because only
    // the constructor sets it, and always to a TScrollableF.
    if (auto *form = static_cast<TScrollableF *>(fregistry.data()))
        form->UnregisterScrollable(this);
    // Must run before the child widgets are destroyed: a frame owned by somebody else is still a
    // child here and would be deleted with the popup.
    CleanAndClear();
}

TPopupFr *TPopupFr::CreateWith(QWidget *owner, const QString &caption, TSizeType size)
{
    auto *frame = new TPopupFr(owner);
    frame->setObjectName(QString());
    frame->SetSize(size);
    frame->SetCaption(caption);
    return frame;
}

void TPopupFr::HostInLayout(QWidget *frame)
{
    Layout1->layout()->addWidget(frame);
    frame->show();
    fInnerFrame = frame;
    fInnerFrameNotOwned = false;
}

// The frame becomes a page of its own beside the scroll box, so it fills the content and does not
// scroll with Layout1. CleanAndClear makes the scroll box the current page again.
void TPopupFr::AssignNotOwn(QWidget *frame)
{
    VASSERT(frame != nullptr);
    fInnerFrameNotOwned = true;
    fInnerFrame = frame;
    fparts.contentStack->addWidget(frame);
    fparts.contentStack->setCurrentWidget(frame);
    frame->show();
}

void TPopupFr::DoClosing()
{
    // Runs before the cleaning, so the handler can still read the inner frame through
    // GetNestedFrame.
    if (fOnclosePopup)
        fOnclosePopup(this);
    if (fDeleteAndCleanOnClose)
        CleanAndClear();
    // Caption, button text and save handler go back to their defaults, so the next use of the same
    // popup does not inherit them. The other handlers stay set.
    SetCaption(QString());
    SetSaveBtnText(kSpeichern);
    fOnSave = nullptr;
}

void TPopupFr::CallOnClosing()
{
    // The main form sets it when it shows the frame; a frame never shown has nothing to undo.
    if (fOnClosing)
        fOnClosing(this);
}

void TPopupFr::ExplicitClose()
{
    DoClosing();
    CallOnClosing();
}

void TPopupFr::DoSaveAndClose()
{
    // Has to come before DoClosing, which frees the inner frame holding the input and also clears
    // fOnSave.
    if (fOnSave)
        fOnSave(this);
    DoClosing();
    CallOnClosing();
}

void TPopupFr::ExplicitSaveAndClose()
{
    DoSaveAndClose();
}

// Skips fOnclosePopup and the cleaning, so the inner frame stays hosted until a later close or the
// destructor cleans it.
void TPopupFr::ExplicitOnlyHide()
{
    CallOnClosing();
}

void TPopupFr::btnCloseClick()
{
    // Starts as false, so a handler that leaves the flag alone lets the popup close.
    bool cancel = false;
    if (fOnBeforeClosePopup)
        fOnBeforeClosePopup(cancel);
    if (cancel)
        return;
    DoClosing();
    CallOnClosing();
}

void TPopupFr::btnSaveClick()
{
    // The handler replaces both saving and closing. It can finish by calling ExplicitSaveAndClose,
    // which goes straight to DoSaveAndClose and so does not come back here.
    if (fOnManualClose) {
        fOnManualClose();
        return;
    }
    DoSaveAndClose();
}

QString TPopupFr::GetCaption() const
{
    return LCaption->text();
}

void TPopupFr::SetCaption(const QString &text)
{
    LCaption->setText(text);
}

QString TPopupFr::GetSaveBtnText() const
{
    return btnSave->text();
}

void TPopupFr::SetSaveBtnText(const QString &text)
{
    btnSave->setText(text);
    // A new text can need another width, so the header buttons are fitted again.
    FitHeaderButtons(fparts, Style::Metrics().popupFrameButtonWidth);
}

void TPopupFr::SetSize(TSizeType size)
{
    fsizetype = size;
    const TPopupBoxSize box = size == TSizeType::Small    ? TPopupBoxSize::Small
                              : size == TSizeType::Middle ? TPopupBoxSize::Middle
                                                          : TPopupBoxSize::Large;
    // The box is measured from the main form's area, not from this widget's own size; the size
    // class is kept so that resizeEvent can place the box again.
    Rectangle2->setGeometry(PopupBoxRect(TPopupArea::OfMainForm(), box).toRect());
}

void TPopupFr::DeleteContent()
{
    // Only what was hosted goes; the scroll box and its layout are the popup's own and serve
    // the next frame.
    const QList<QWidget *> hosted
            = RecContent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // The loop runs over a list taken beforehand, so deleting children does not disturb it.
    for (QWidget *w : hosted)
        if (w != VertScrollBox1)
            delete w;
    const QList<QWidget *> inLayout
            = Layout1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(inLayout);
    fparts.contentStack->setCurrentWidget(VertScrollBox1);
}

void TPopupFr::CleanAndClear()
{
    // Null when nothing is hosted or the frame was already destroyed elsewhere; then there is
    // nothing to stop or free.
    QWidget *frame = fInnerFrame;
    if (!frame)
        return;
    if (auto *screen = qobject_cast<TServicesFr *>(frame)) {
        screen->StopExecution();
        screen->CancelCalls();
    }
    if (fInnerFrameNotOwned) {
        // Forgotten once out: its owner may place it elsewhere before this popup is freed.
        fInnerFrame = nullptr;
        fparts.contentStack->removeWidget(frame);
        frame->hide();
        frame->setParent(nullptr);
        fparts.contentStack->setCurrentWidget(VertScrollBox1);
        return;
    }
    fInnerFrame = nullptr;
    // Freed later: closing may run inside a click of the inner frame.
    frame->hide();
    // Taken out of the popup before DeleteContent, which would otherwise find it among the
    // children and delete it at once, perhaps in the middle of its own click.
    frame->setParent(nullptr);
    frame->deleteLater();
    DeleteContent();
}

void TPopupFr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Rectangle1->setGeometry(rect());
    SetSize(fsizetype);
}

namespace PopupHost {

void Show(IMainFormServices *mainform, TPopupFr *frame, QWidget *cover)
{
    VASSERT(mainform != nullptr);
    VASSERT(frame != nullptr);
    QWidget *form = mainform->Form();
    // A frame that already sits on the form counts as shown and must not be shown twice.
    VASSERT(frame->parentWidget() != form);
    // The handler may outlive neither side unnoticed: the frame is guarded and skipped once gone,
    // but mainform is a plain pointer and must live as long as the popup can close.
    frame->fOnClosing = [mainform, guarded = QPointer<TPopupFr>(frame)](QObject *) {
        if (guarded)
            mainform->HidePopup(guarded);
    };
    frame->setParent(form);
    new TFillParent(frame);
    // Needed after setParent, which hides a widget when it changes its parent.
    frame->show();
    frame->raise();
    if (cover)
        cover->raise();
}

void Hide(IMainFormServices *mainform, TPopupFr *frame)
{
    if (!frame)
        return;
    VASSERT(mainform != nullptr);
    VASSERT(mainform->Form()->isAncestorOf(frame));
    frame->hide();
    frame->deleteLater();
}

} // namespace PopupHost
