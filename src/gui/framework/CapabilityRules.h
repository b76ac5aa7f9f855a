#pragma once

#include <QList>

class QAbstractButton;
class QObject;
class QWidget;
class TServicesFr;

// The rules by which the main form and the main frame consult a screen's capability interfaces
// (gui/framework/VelkoraInterfaces.h). Plain functions over widgets: the shell calls them with
// the screen it shows and the buttons of its header. GUI thread only.
namespace CapabilityRules {

// The first two tabs (login and main frame) never show the back or main-menu button.
inline constexpr int kFirstScreenTab = 2;

// Which header buttons show for a screen on the tab with index tabIndex.
struct THeaderButtons
{
    bool plus = false;
    bool edit = false;
    bool special = false;
    bool mainMenu = false;
    bool back = false;
};
THeaderButtons HeaderButtonsFor(QWidget *screen, int tabIndex);

// The header's buttons; any may be null.
struct THeader
{
    QAbstractButton *plus = nullptr;
    QAbstractButton *edit = nullptr;
    QAbstractButton *special = nullptr;
    QAbstractButton *mainMenu = nullptr;
    QAbstractButton *back = nullptr;
};
// What the main form does on a change of the active tab: shows exactly the buttons the screen
// asks for and lets an ISpecialButton screen label the special button.
void ApplyHeader(QWidget *screen, int tabIndex, const THeader &header);

// The header button presses; false when the screen does not offer the button.
bool PressPlus(QWidget *screen);
bool PressEdit(QWidget *screen);
bool PressSpecial(QWidget *screen, QAbstractButton *button);

// The answers of the back-button handlers of one tab.
struct TBackAnswer
{
    int asked = 0;        // how many handlers were asked
    bool handled = false; // one of them took the press
    bool close = false;   // one of them asks for the screen to be closed
};
// Asks every widget on the tab page and every child of those (two levels) that implements
// IHandleBackButton, in child order, all of them.
TBackAnswer AskBackHandlers(QWidget *tabPage);

// What the main form does after asking: closes the screen when asked to (once, whether or not
// the press was also handled), takes its own back step when nobody handled the press, and
// otherwise nothing.
enum class TBackStep { Nothing, CloseScreen, OwnBackStep };
TBackStep DecideBackStep(const TBackAnswer &answer);

// Whether a closed or replaced screen is kept (IPersistentFrame, or AvoidDestroy set) rather
// than freed.
bool Persists(QWidget *screen);
// Closes a screen through the frame releaser: kept screens are only detached.
void ReleaseScreen(TServicesFr *screen);
// The side menu stays open beside a screen implementing IPersistentMenu.
bool KeepsSideMenu(QWidget *screen);
// The root tab's screen.
bool IsMainFrame(QWidget *screen);

// The main frame's diagnostics option: on the call-log screen itself the dialog says "Already
// here"; any other screen gets InfoClicked.
void DiagnosticsClicked(QWidget *screen);
// The option that shows or hides gross-profit and margin figures: every widget at or below root
// that implements ISecrets gets ToggleSecrets(value) through the deferred queue, each as the
// owner of its own callback (a widget destroyed before its turn gets nothing). Returns how many
// were found.
int ToggleSecrets(QWidget *root, bool value);

// The nearest ancestor of control (not control itself) that implements IPopPanel, or null.
QWidget *ClosestPopPanel(QWidget *control);
// Follows IAncestorCarrier::GetAncestor from start until an object of type Target comes; null
// when the chain ends or runs in a circle.
QObject *FollowAncestors(QObject *start, bool (*isTarget)(QObject *));
template<class Target>
Target *FindAncestor(QObject *start)
{
    return dynamic_cast<Target *>(FollowAncestors(
            start, [](QObject *o) { return dynamic_cast<Target *>(o) != nullptr; }));
}
// The frame a split view places beside its screen, or null.
QWidget *SplitViewFrame(QWidget *detail);
// The developer test manager: runs TestMe of an ITestAble screen; false for any other.
bool RunTest(QWidget *screen);

} // namespace CapabilityRules
