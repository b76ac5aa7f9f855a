/*
 * Builds the popup's veil, box and caption bar, hosts a frame in it and takes both down again.
 * Open creates and registers the popup, Finish applies the arguments and shows it, and
 * SetInnerFrame puts the frame into the scroll box. A header click goes first to the hosted
 * frame's provider and only without one to the stored handlers and Close. Close detaches the frame
 * and defers the popup's deletion; the destructor then clears the places where the popup was
 * registered.
 */
#include "gui/framework/ZOQPopupF.h"

#include "gui/framework/Components.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The popup form shown last; cleared when it goes.
QPointer<TZOQPopupF> glastOpenPopup;

// Casts across to an interface that TServicesFr itself need not have; null covers both no frame
// and a frame without it, so callers test once.
IPopupInfoProvider *Provider(TServicesFr *frame)
{
    return frame ? dynamic_cast<IPopupInfoProvider *>(frame) : nullptr;
}

} // namespace

TZOQPopupF::TZOQPopupF(QWidget *parent)
    : TScrollableF(parent)
{
    if (!parent) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    SetMoveWhenVK(true);

    ROuter = new TPopupVeil(TPopupVeil::TGradient::Radial, this);
    ROuter->onClick = [this] {
        ROuterClick();
    };
    fparts = BuildPopupBox(ROuter, Style::Metrics().popupHeaderButtonWidth,
                           QStringLiteral("Schließen"), QStringLiteral("Speichern"));
    // These pointers name the same widgets as fparts, which is kept because FitHeaderButtons takes
    // the whole set.
    RInner = fparts.box;
    RHeader = fparts.header;
    RHeaderContent = fparts.headerContent;
    btnClose = fparts.btnClose;
    btnSave = fparts.btnSave;
    LCaption = fparts.caption;
    RContent = fparts.content;
    VertScrollBox1 = fparts.scroll;
    Layout1 = fparts.layout;
    MRoFooter = fparts.footer;
    ROuter->setObjectName(QStringLiteral("ROuter"));
    RInner->setObjectName(QStringLiteral("RInner"));
    RHeader->setObjectName(QStringLiteral("RHeader"));
    RHeaderContent->setObjectName(QStringLiteral("RHeaderContent"));
    RContent->setObjectName(QStringLiteral("RContent"));

    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    if (parent)
        new TFillParent(this);
}

TZOQPopupF::~TZOQPopupF()
{
    // A frame that belongs to somebody else survives the popup however it goes.
    if (!fFreeOnClose)
        UnassignNestedFrame();
    // Only the popup that is still the current one is forgotten: a later popup stays known.
    if (NewLoginF && NewLoginF->PopupForm() == this)
        NewLoginF->SetPopupForm(nullptr);
    if (glastOpenPopup == this)
        glastOpenPopup = nullptr;
}

// The arguments are not applied here but in Finish, so a caller can set the frame before or after
// them.
TZOQPopupF *TZOQPopupF::Open(const TShowPopupArgs &)
{
    QWidget *mainform = NewLoginF ? static_cast<QWidget *>(NewLoginF->Form()) : nullptr;
    auto *popup = new TZOQPopupF(mainform);
    if (NewLoginF)
        NewLoginF->SetPopupForm(popup);
    // LastOpenPopup finds the popup from here on, even while deferShow keeps it hidden.
    glastOpenPopup = popup;
    return popup;
}

void TZOQPopupF::Finish(const TShowPopupArgs &args)
{
    fOnSave = args.onSave;
    fOnCancel = args.onCancel;
    // Until this is set the flag is false, and the destructor would detach a hosted frame instead
    // of deleting it with the popup.
    fFreeOnClose = args.ownFrame;
    SetSize(args.size);
    if (!args.deferShow) {
        show();
        raise();
        glastOpenPopup = this;
    }
}

TZOQPopupF *TZOQPopupF::ShowPopup(TServicesFr *frame, TShowPopupArgs args)
{
    TZOQPopupF *popup = Open(args);
    if (frame)
        popup->SetInnerFrame(frame);
    popup->Finish(args);
    return popup;
}

void TZOQPopupF::SetInnerFrame(TServicesFr *frame)
{
    fNestedFrame = frame;
    if (!frame)
        return;
    frame->setParent(Layout1);
    Layout1->layout()->addWidget(frame);
    frame->show();
    if (IPopupInfoProvider *provider = Provider(frame)) {
        // A frame the popup does not own can outlive it and still hold this callback; the guarded
        // pointer then makes the call do nothing.
        provider->SetUpdateHeaderCallback([self = QPointer<TZOQPopupF>(this)](QObject *sender) {
            if (self)
                self->InnerFrameUpdate(sender);
        });
    }
    InnerFrameUpdate(this);
}

void TZOQPopupF::UnassignNestedFrame()
{
    // Without a parent the frame is no longer deleted with the popup's widgets. If the frame is
    // already destroyed, the guarded pointer is null and only the field is reset.
    if (TServicesFr *frame = fNestedFrame) {
        Layout1->layout()->removeWidget(frame);
        frame->setParent(nullptr);
    }
    fNestedFrame = nullptr;
}

// Without a provider the header keeps what the constructor or the setters gave it. The buttons are
// fitted last, once their texts, style and visibility are set.
void TZOQPopupF::InnerFrameUpdate(QObject *)
{
    IPopupInfoProvider *provider = Provider(fNestedFrame);
    if (!provider)
        return;
    SetCaption(provider->GetCaption());
    btnClose->setText(provider->GetBackBtnCaption());
    btnSave->setVisible(provider->ForwardBtnVisible());
    const QString style = provider->BackBtnStyle();
    btnClose->setProperty("styleLookup", style);
    btnClose->setStyleSheet(Style::HeaderButtonStyleSheet(style));
    FitHeaderButtons(fparts, Style::Metrics().popupProviderButtonWidth);
}

void TZOQPopupF::SetSize(TZOQPopupSize size)
{
    // Remembered so that resizeEvent can compute the box again. The size is converted by its
    // number, so the values of TZOQPopupSize and TPopupBoxSize must correspond.
    fpopupSize = size;
    RInner->setGeometry(PopupBoxRect(TPopupArea::OfMainForm(), TPopupBoxSize(int(size))).toRect());
}

QString TZOQPopupF::GetCaption() const
{
    return LCaption->text();
}

void TZOQPopupF::SetCaption(const QString &text)
{
    LCaption->setText(text);
}

bool TZOQPopupF::GetHeaderVisible() const
{
    // isHidden reports the widget's own setting; isVisible would also be false whenever the popup
    // itself is not shown.
    return !RHeaderContent->isHidden();
}

void TZOQPopupF::SetHeaderVisible(bool value)
{
    RHeaderContent->setVisible(value);
}

bool TZOQPopupF::GetSaveEnabled() const
{
    return !btnSave->isHidden();
}

void TZOQPopupF::SetSaveEnabled(bool value)
{
    btnSave->setVisible(value);
}

void TZOQPopupF::NoDefaultControl()
{
    fNoDefaultControl = true;
    btnClose->hide();
    btnSave->hide();
}

void TZOQPopupF::CloseAndSave()
{
    // The handler runs before Close, while the frame is still hosted and InnerFrame can return it.
    if (fOnSave)
        fOnSave(this);
    Close();
}

void TZOQPopupF::Close()
{
    // Stopping the frame or cancelling its calls may lead back here; the flag makes a second Close
    // do nothing.
    if (fclosing)
        return;
    fclosing = true;
    hide();
    // The local pointer is needed because UnassignNestedFrame clears fNestedFrame. Once detached,
    // an owned frame needs its own deleteLater, while any other stays alive for its owner.
    if (QPointer<TServicesFr> frame = fNestedFrame) {
        UnassignNestedFrame();
        frame->StopExecution();
        frame->CancelCalls();
        if (fFreeOnClose)
            frame->deleteLater();
    }
    deleteLater();
}

bool TZOQPopupF::PassToProvider(void (IPopupInfoProvider::*press)(bool &))
{
    IPopupInfoProvider *provider = Provider(fNestedFrame);
    if (!provider)
        return false;
    // The provider's answer is not evaluated: having a provider is enough to count the press as
    // passed on. If the press closed the popup, fNestedFrame is already null and the update
    // returns at once; the popup itself still exists because its deletion is deferred.
    bool handled = false;
    (provider->*press)(handled);
    InnerFrameUpdate(this);
    return true;
}

void TZOQPopupF::btnCloseClick()
{
    if (PassToProvider(&IPopupInfoProvider::PopupBack))
        return;
    // Stays false unless the handler sets it, so the popup closes without a handler too.
    bool cancelClosing = false;
    if (fOnCancel)
        fOnCancel(cancelClosing);
    if (!cancelClosing)
        Close();
}

void TZOQPopupF::btnSaveClick()
{
    if (!PassToProvider(&IPopupInfoProvider::PopupForward))
        CloseAndSave();
}

void TZOQPopupF::ROuterClick()
{
    // A tap on the veil asks neither the provider nor fOnCancel.
    if (!fNoDefaultControl)
        Close();
}

TZOQPopupF *TZOQPopupF::GetParent(const QObject *obj)
{
    // The search starts at the parent, so passing a popup finds one around it, not the popup
    // itself. A frame that has been detached no longer leads to its former popup.
    for (QObject *p = obj ? obj->parent() : nullptr; p; p = p->parent())
        if (auto *popup = qobject_cast<TZOQPopupF *>(p))
            return popup;
    return nullptr;
}

bool TZOQPopupF::TryGetClosest(const QObject *obj, TZOQPopupF *&popup)
{
    popup = GetParent(obj);
    return popup != nullptr;
}

TZOQPopupF *TZOQPopupF::LastOpenPopup()
{
    return glastOpenPopup;
}

void TZOQPopupF::DoVKOnScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds)
{
    TScrollableF::DoVKOnScreen(Sender, KeyboardVisible, Bounds);
    if (fNestedFrame)
        fNestedFrame->OnVKOn(Sender, KeyboardVisible, Bounds);
}

void TZOQPopupF::DoVKOffScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds)
{
    TScrollableF::DoVKOffScreen(Sender, KeyboardVisible, Bounds);
    if (fNestedFrame)
        fNestedFrame->OnVKOff(Sender, KeyboardVisible, Bounds);
}

void TZOQPopupF::resizeEvent(QResizeEvent *event)
{
    TScrollableF::resizeEvent(event);
    // The veil has no layout to follow the popup, so its geometry is set by hand, and the box is
    // placed again for the stored size class.
    ROuter->setGeometry(rect());
    SetSize(fpopupSize);
}

// Needs a hosted frame, since it reads its class name; InnerFrame returns before this when there
// is none.
void TZOQPopupF::ThrowWrongClass(const char *wanted) const
{
    throw Exception(QStringLiteral("Ungültige Typumwandlung: %1 ist kein %2")
                            .arg(QString::fromLatin1(fNestedFrame->metaObject()->className()),
                                 QString::fromLatin1(wanted)));
}
