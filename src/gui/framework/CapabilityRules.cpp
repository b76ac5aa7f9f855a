/*
 * Decides how the shell treats a screen by asking at run time which interfaces the widget
 * implements; one screen is recognised by its class name instead. The questions go through one
 * cast helper that turns null into null, so a missing screen usually counts as one without the
 * capability. The back button takes two steps: AskBackHandlers gathers the answers from a tab
 * page, and DecideBackStep turns them into one action. Nothing is remembered between calls, but
 * the releaser, dialog and thread services must exist before the functions that use them run.
 */
#include "gui/framework/CapabilityRules.h"

#include "framework/Exception.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "services/ThreadDM.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSet>

namespace CapabilityRules {

namespace {

// dynamic_cast goes by the object's real class, so an interface is found although QObject knows
// nothing of it.
template<class I>
I *As(QObject *o)
{
    return o ? dynamic_cast<I *>(o) : nullptr;
}

void SetVisible(QAbstractButton *button, bool visible)
{
    // A header may come without some of the buttons.
    if (button)
        button->setVisible(visible);
}

QList<QWidget *> ChildWidgets(QWidget *w)
{
    return w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

THeaderButtons HeaderButtonsFor(QWidget *screen, int tabIndex)
{
    THeaderButtons b;
    b.plus = As<IHasPlusButton>(screen) != nullptr;
    b.edit = As<IHasEditButton>(screen) != nullptr;
    b.special = As<ISpecialButton>(screen) != nullptr;
    const bool screenTab = tabIndex >= kFirstScreenTab;
    // For these two the interfaces work the other way round: implementing one takes the button
    // away. Tabs before kFirstScreenTab show neither button.
    b.mainMenu = screenTab && !As<IHideMainMenuButton>(screen);
    b.back = screenTab && !As<IMainFrame>(screen);
    return b;
}

void ApplyHeader(QWidget *screen, int tabIndex, const THeader &header)
{
    const THeaderButtons b = HeaderButtonsFor(screen, tabIndex);
    SetVisible(header.plus, b.plus);
    SetVisible(header.edit, b.edit);
    SetVisible(header.special, b.special);
    SetVisible(header.mainMenu, b.mainMenu);
    SetVisible(header.back, b.back);
    // This follows the visibility step, so what the screen does to its button here is not
    // overwritten by the general rule.
    if (ISpecialButton *special = As<ISpecialButton>(screen); special && header.special)
        special->InitSpecButt(header.special);
}

bool PressPlus(QWidget *screen)
{
    IHasPlusButton *plus = As<IHasPlusButton>(screen);
    if (plus)
        plus->PlusClicked();
    // The result tells whether the screen has the capability, not what the press achieved.
    return plus != nullptr;
}

bool PressEdit(QWidget *screen)
{
    IHasEditButton *edit = As<IHasEditButton>(screen);
    if (edit)
        edit->EditButtonClicked();
    return edit != nullptr;
}

bool PressSpecial(QWidget *screen, QAbstractButton *button)
{
    ISpecialButton *special = As<ISpecialButton>(screen);
    if (special)
        special->SpecButtClicked(button);
    return special != nullptr;
}

TBackAnswer AskBackHandlers(QWidget *tabPage)
{
    TBackAnswer answer;
    if (!tabPage)
        return answer;
    // The list is taken before asking: a handler may rearrange its own children. Widgets that
    // a handler destroys on the way are skipped.
    QList<QPointer<QWidget>> controls;
    // Only children and grandchildren of the page are asked, each child before its own children.
    for (QWidget *child : ChildWidgets(tabPage)) {
        controls.append(child);
        for (QWidget *grandchild : ChildWidgets(child))
            controls.append(grandchild);
    }
    for (const QPointer<QWidget> &control : controls) {
        IHandleBackButton *handler = As<IHandleBackButton>(control.data());
        if (!handler)
            continue;
        // Each handler starts with fresh flags, and the answers are joined by "or": one yes is
        // enough, later handlers cannot take it back, and they are still asked.
        bool handled = false;
        bool closeMe = false;
        handler->BackButtonClicked(handled, closeMe);
        ++answer.asked;
        answer.handled = answer.handled || handled;
        answer.close = answer.close || closeMe;
    }
    return answer;
}

TBackStep DecideBackStep(const TBackAnswer &answer)
{
    // Closing outranks handled, so a handler that sets both flags still closes the screen.
    if (answer.close)
        return TBackStep::CloseScreen;
    if (!answer.handled)
        return TBackStep::OwnBackStep;
    return TBackStep::Nothing;
}

bool Persists(QWidget *screen)
{
    // The interface works for any widget; AvoidDestroy is asked only of a TServicesFr. Null or
    // another kind of widget does not persist.
    if (As<IPersistentFrame>(screen))
        return true;
    auto *frame = qobject_cast<TServicesFr *>(screen);
    return frame && frame->AvoidDestroy();
}

void ReleaseScreen(TServicesFr *screen)
{
    VASSERT(screen != nullptr);
    VASSERT(FrReleaserDM != nullptr);
    if (Persists(screen))
        FrReleaserDM->CloseNotFree(screen);
    else
        FrReleaserDM->CloseFree(screen);
}

bool KeepsSideMenu(QWidget *screen)
{
    return As<IPersistentMenu>(screen) != nullptr;
}

bool IsMainFrame(QWidget *screen)
{
    return As<IMainFrame>(screen) != nullptr;
}

void DiagnosticsClicked(QWidget *screen)
{
    if (!screen)
        return;
    // The exact class name counts, and a match returns before the interface is tried.
    if (qstrcmp(screen->metaObject()->className(), kCallLogScreenClass) == 0) {
        VASSERT(NewLoginF != nullptr);
        NewLoginF->GetDialog()->ShowMessage(QStringLiteral("Already here"), QStringLiteral("Info"));
        return;
    }
    if (IHandleInfoButton *info = As<IHandleInfoButton>(screen))
        info->InfoClicked();
}

int ToggleSecrets(QWidget *root, bool value)
{
    if (!root)
        return 0;
    VASSERT(ThreadDM != nullptr);
    // findChildren leaves out the widget it is called on, so the root is added by hand.
    QList<QWidget *> widgets{root};
    widgets.append(root->findChildren<QWidget *>());
    int found = 0;
    for (QWidget *w : widgets) {
        if (!As<ISecrets>(w))
            continue;
        // Counted before the request goes to ThreadDM: the result is the number of widgets with
        // the interface, not of toggles completed.
        ++found;
        ThreadDM->XCall(w, [w, value] { As<ISecrets>(w)->ToggleSecrets(value); });
    }
    return found;
}

QWidget *ClosestPopPanel(QWidget *control)
{
    // The search starts at the parent, so a control that is itself a pop panel is not its own
    // answer.
    for (QWidget *p = control ? control->parentWidget() : nullptr; p; p = p->parentWidget())
        if (As<IPopPanel>(p))
            return p;
    return nullptr;
}

QObject *FollowAncestors(QObject *start, bool (*isTarget)(QObject *))
{
    // Stops chains that lead back to themselves: if two objects name each other and neither is the
    // target, the third step finds the first one again and the answer is null.
    QSet<QObject *> seen;
    for (QObject *o = start; o && !seen.contains(o);) {
        if (isTarget(o))
            return o;
        seen.insert(o);
        IAncestorCarrier *carrier = As<IAncestorCarrier>(o);
        if (!carrier)
            return nullptr;
        o = carrier->GetAncestor();
    }
    return nullptr;
}

QWidget *SplitViewFrame(QWidget *detail)
{
    // Null can mean a missing interface or a missing parent frame; the caller cannot tell which.
    IHasParentFrame *parent = As<IHasParentFrame>(detail);
    return parent ? parent->GetParentFrame() : nullptr;
}

bool RunTest(QWidget *screen)
{
    ITestAble *testable = As<ITestAble>(screen);
    if (testable)
        testable->TestMe();
    return testable != nullptr;
}

} // namespace CapabilityRules
