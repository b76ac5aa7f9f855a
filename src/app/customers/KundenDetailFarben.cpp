// The customer record's colour marking: the side option "Farben definieren", the colour picker it
// opens and the side menu in the picked colours.
#include "app/customers/CustomColorPickerFr.h"
#include "app/customers/KundenDetailFr.h"

#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/ThreadDM.h"

// Offers the option only while the record is shown, and only if the picker is registered, since a
// tap would otherwise have no screen to open.
void TKundenDetailFr::OnShownFrame()
{
    TCRUDFr::OnShownFrame();
    TMainOptionsFr *options = Host().GetMainOptions();
    if (!options
        || !TScreenRegistry::Instance().IsRegistered(
                TCustomColorPickerFr::staticMetaObject.className()))
        return;
    if (!fFarbenItem)
        fFarbenItem = std::make_unique<QListWidgetItem>(QStringLiteral("Farben definieren"));
    options->AddItemExplicitely(fFarbenItem.get());
    // The kept connection prevents a second one when the frame is shown again without being
    // hidden; two would open the picker twice per tap. The signal reports other entries too, hence
    // the comparison.
    if (!fFarbenConnection)
        fFarbenConnection = connect(options, &TMainOptionsFr::ItemClicked, this,
                                    [this](QListWidgetItem *item) {
                                        if (item == fFarbenItem.get())
                                            FarbenDefinierenClick();
                                    });
}

void TKundenDetailFr::OnHideFrame()
{
    TCRUDFr::OnHideFrame();
    TMainOptionsFr *options = Host().GetMainOptions();
    // The entry only leaves the menu; fFarbenItem keeps it for the next time the frame is shown.
    if (options && fFarbenItem)
        options->RemoveItemExplicitely(fFarbenItem.get());
    disconnect(fFarbenConnection);
    // The empty connection lets the next OnShownFrame connect again.
    fFarbenConnection = {};
}

void TKundenDetailFr::FarbenDefinierenClick()
{
    Host().HideMainOptions();
    // The record may be gone by the time a colour is picked, so the callbacks hold a guarded
    // pointer.
    const QPointer<TKundenDetailFr> self(this);
    Host().OpenFrame(QLatin1String(TCustomColorPickerFr::staticMetaObject.className()),
                     [self](TServicesFr *frame) {
                         auto *picker = qobject_cast<TCustomColorPickerFr *>(frame);
                         if (!picker)
                             return;
                         picker->OnColorPicked = [self, picker](quint32 background, quint32 text) {
                             if (self)
                                 self->ApplySideMenuColors(background, text);
                             // Not inside the picker's own event: it would be freed under it.
                             const QPointer<TCustomColorPickerFr> shown(picker);
                             ThreadDM->XCall(picker, [shown] {
                                 // Closes only if the picker is still the current frame, so a
                                 // screen opened in the meantime is not closed instead.
                                 if (shown && TServicesFr::Host().CurrentFrame() == shown.data())
                                     TServicesFr::Host().CloseFree();
                             });
                         };
                     });
}

// Colours are ARGB values, and 0 leaves that property out of the style. Background 0xFF336699 with
// text 0 gives only "background-color: #336699;". Opaque black is 0xFF000000, not 0, so it is
// applied. With both at 0 the current style sheet stays.
void TKundenDetailFr::ApplySideMenuColors(quint32 background, quint32 text)
{
    QString style;
    if (background != 0)
        style += QStringLiteral("background-color: %1;").arg(QColor::fromRgba(background).name());
    if (text != 0)
        style += QStringLiteral("color: %1;").arg(QColor::fromRgba(text).name());
    if (!style.isEmpty())
        Rectangle1->setStyleSheet(
                QStringLiteral("#Rectangle1, #Rectangle1 QPushButton { %1 }").arg(style));
}
