#pragma once

#include <QObject>

#include <functional>
#include <optional>

// The few local settings the main frame switches that have no store of their own in this
// program yet (the sales documents' margin display, the price check's on-screen keyboard, the
// last virtual shelf), kept for the run, and the debug switch of the developer functions.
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

    bool RohDBVisible() const { return frohDBVisible; }
    void SetRohDBVisible(bool value) { frohDBVisible = value; }
    bool ShowKeyboard() const { return fshowKeyboard; }
    void SetShowKeyboard(bool value) { fshowKeyboard = value; }
    std::optional<int> LastVirtualShelfNr() const { return flastVirtualShelfNr; }
    void SetLastVirtualShelfNr(std::optional<int> value) { flastVirtualShelfNr = value; }

    // Whether the developer functions show (a debugger is attached); tests replace it.
    std::function<bool()> IsDebugHook;
    bool IsDebug() const;

private:
    bool frohDBVisible = false;
    bool fshowKeyboard = false;
    std::optional<int> flastVirtualShelfNr;
};

// The shell's settings; null while there is no main form with them.
TShellSettings *ShellSettings();
