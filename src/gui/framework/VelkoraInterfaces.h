#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QObject;
class QWidget;

// The capabilities a screen offers to the main form. A screen takes part by inheriting the
// interface; the main form asks with dynamic_cast (gui/framework/CapabilityRules.h holds the
// rules by which it does). No interface carries data, and holding one never keeps a screen
// alive: screens are freed by the frame releaser alone.
//
// Each interface names its identity in IID, the same identity under which the other parts of
// the system (access-rights tables, developer tools) know it.

// The main frame: the root screen of the program. The back button is hidden on it.
class IMainFrame
{
public:
    static constexpr const char *IID = "{00C8D05C-650E-4256-B8CC-D7E1AF368FBD}";
    virtual ~IMainFrame() = default;
};

// A screen beside which the side menu stays open.
class IPersistentMenu
{
public:
    static constexpr const char *IID = "{5E632431-DA31-464B-9F02-7C475A673772}";
    virtual ~IPersistentMenu() = default;
};

// A screen that is only hidden, never freed, when its tab is reused or it is closed.
class IPersistentFrame
{
public:
    static constexpr const char *IID = "{E0CB9015-714C-4706-898A-A3B317092182}";
    virtual ~IPersistentFrame() = default;
};

// A screen on which the header's main-menu button is hidden.
class IHideMainMenuButton
{
public:
    static constexpr const char *IID = "{A7686503-E25B-464F-A86E-91F65CBC3690}";
    virtual ~IHideMainMenuButton() = default;
};

// A screen with a plus button in the header.
class IHasPlusButton
{
public:
    static constexpr const char *IID = "{E0CB9015-714C-4706-898A-BEB317092A87}";
    virtual ~IHasPlusButton() = default;
    virtual void PlusClicked() = 0;
};

// A screen with an edit button in the header.
class IHasEditButton
{
public:
    static constexpr const char *IID = "{E0CB9015-714C-4706-898A-BEB317092182}";
    virtual ~IHasEditButton() = default;
    virtual void EditButtonClicked() = 0;
};

// A screen with a button of its own in the header: it labels the button whenever it is shown
// and gets the presses.
class ISpecialButton
{
public:
    static constexpr const char *IID = "{CA01D394-8B6A-4663-935F-94AEBF906287}";
    virtual ~ISpecialButton() = default;
    virtual void SpecButtClicked(QAbstractButton *Button) = 0;
    virtual void InitSpecButt(QAbstractButton *Button) = 0;
};

// A screen or embedded frame that handles the back button itself. handled: the press was dealt
// with, the main form takes no back step of its own; closeMe: the main form closes the screen.
class IHandleBackButton
{
public:
    static constexpr const char *IID = "{DACFED5D-4825-449D-99DC-0AD7068DC94C}";
    virtual ~IHandleBackButton() = default;
    virtual void BackButtonClicked(bool &handled, bool &closeMe) = 0;
};

// The diagnostics option of the main frame calls this on the current screen.
class IHandleInfoButton
{
public:
    static constexpr const char *IID = "{6EF7DEC7-DAC5-4F88-AA0E-1024A0EA7389}";
    virtual ~IHandleInfoButton() = default;
    virtual void InfoClicked() = 0;
};

// A screen that shows gross-profit or margin figures; Value false hides them.
class ISecrets
{
public:
    static constexpr const char *IID = "{4EB38CA6-ADFD-4BAC-AEE9-66BBBADD5FFA}";
    virtual ~ISecrets() = default;
    virtual void ToggleSecrets(bool Value) = 0;
};

// An embedded frame that leads the way up to the frame that manages it.
class IAncestorCarrier
{
public:
    static constexpr const char *IID = "{6E8F7AE4-0A34-4ADA-A0D3-92802773E3BD}";
    virtual ~IAncestorCarrier() = default;
    // The next object up the chain (not owned); null ends the chain.
    virtual QObject *GetAncestor() = 0;
};

// A detail frame that a split view places beside its screen.
class IHasParentFrame
{
public:
    static constexpr const char *IID = "{80FC966F-F910-43EB-BDBB-58E9D0B9EB14}";
    virtual ~IHasParentFrame() = default;
    // The frame object that implements this interface (not owned).
    virtual QWidget *GetParentFrame() = 0;
};

// A popup panel; controls find the nearest one among their parents.
class IPopPanel
{
public:
    static constexpr const char *IID = "{F5DB0AD5-D23E-40B3-8096-2B2935E571A5}";
    virtual ~IPopPanel() = default;
};

// A screen the developer test manager can run.
class ITestAble
{
public:
    static constexpr const char *IID = "{63FCD233-1D44-409C-89C1-283FB6901337}";
    virtual ~ITestAble() = default;
    virtual void TestMe() = 0;
};

// A detail frame loaded for one value. Nothing in the framework asks for it.
class IFrameDetail
{
public:
    static constexpr const char *IID = "{851E41E8-E979-4540-9CB8-D259B4484572}";
    virtual ~IFrameDetail() = default;
    virtual bool FrameIsLoaded() = 0;
    virtual void Init(int Value) = 0;
};

// A screen that keeps working while calls run. Nothing in the framework asks for it.
class IDisableCover
{
public:
    static constexpr const char *IID = "{620F38C8-10DF-477D-A53B-E3EC721AC968}";
    virtual ~IDisableCover() = default;
};

// A popup window that survives while its screen is covered (the popup form).
class IPersistentForm
{
public:
    static constexpr const char *IID = "{353CEBE8-6114-4299-A3F6-527A65F9025A}";
    virtual ~IPersistentForm() = default;
    // The form itself (not owned).
    virtual QWidget *GetInstance() = 0;
};

// A frame hosted in a popup form that drives the popup's header itself: it names the caption
// and the back button, says whether the forward button shows, and gets both presses. The popup
// then never closes on a header button; the frame closes it when it is done.
class IPopupInfoProvider
{
public:
    static constexpr const char *IID = "{EA954324-FFC3-46DA-90E2-07C845E3189B}";
    using TUpdateHeader = std::function<void(QObject *Sender)>;

    virtual ~IPopupInfoProvider() = default;
    virtual QString GetCaption() = 0;
    virtual QString GetBackBtnCaption() = 0;
    virtual bool ForwardBtnVisible() = 0;
    // The frame calls the callback whenever its header data change.
    virtual void SetUpdateHeaderCallback(TUpdateHeader callback) = 0;
    // The popup does not read the flags.
    virtual void PopupBack(bool &handled) = 0;
    virtual void PopupForward(bool &handled) = 0;
    // A style name of the button style table (Style::HeaderButtonStyleSheet).
    virtual QString BackBtnStyle() = 0;
};
