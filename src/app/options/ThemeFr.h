#pragma once

#include "gui/framework/ServicesFr.h"
#include "gui/framework/StyleBookDM.h"

class QLabel;
class QListWidget;

// The theme screen: the user picks the built-in look or one of the two style files. The choice
// is stored as a personal option and applied at once where the style file exists; the next start
// applies it again.
class TThemeFr : public TServicesFr
{
    Q_OBJECT

public:
    explicit TThemeFr(QWidget *owner = nullptr);

    // The list's entries in order: "Default", "Light", "Dark".
    QListWidget *List() const { return ListView1; }

    // What a tap on an entry does.
    void ChooseStyle(TStyleType style);
    // Shows the stored choice as the selected row.
    void MarkChoice(TStyleType style);

private:
    // Colours and fonts from the style table; again whenever the look changes.
    void ApplyLook();

    QListWidget *ListView1;
    QLabel *Label1;
};
