#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class TSettingsDM;
class TPreisCheckSettingsDM;

// The local settings the main frame switches: the sales documents' margin display and the price
// check's on-screen keyboard, each stored at once in its area's table of the local settings
// database (the tables those areas' stores declare, so the stores find the same rows), the last
// virtual shelf, which lives for the run only, and the debug switch of the developer functions.
// Everything else the main frame and the main menu need (side menu, options panel, header
// colour, global properties, logout, location) is the main form's own.
//
// One exists while the main form does (a child of it); ShellSettings() reaches it. The main
// frame creates it on first use. GUI thread only.
class TShellSettings : public QObject
{
    Q_OBJECT

public:
    explicit TShellSettings(QObject *form);
    ~TShellSettings() override;

    // Both setters store the row at once; a store that cannot write raises Exception.
    bool RohDBVisible() const;
    void SetRohDBVisible(bool value);
    bool ShowKeyboard() const;
    void SetShowKeyboard(bool value);
    // The article settings store's last virtual shelf (the shelf screen and the card set it
    // there); without that store, one kept here for the run.
    std::optional<int> LastVirtualShelfNr() const;
    void SetLastVirtualShelfNr(std::optional<int> value);

    // Whether the developer functions show: in a developer build while a debugger is attached
    // (tests replace that check); never in a release build.
    std::function<bool()> IsDebugHook;
    bool IsDebug() const;

private:
    std::unique_ptr<TSettingsDM> fbelegSettings;
    std::unique_ptr<TPreisCheckSettingsDM> fpreisCheckSettings; // only when the start-up made none
    std::optional<int> flastVirtualShelfNr;
};

// The shell's settings; null while there is no main form with them.
TShellSettings *ShellSettings();
