#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"

#include <QStringList>

#include <array>
#include <functional>

class QListWidget;
class QListWidgetItem;

// The analytics menu: the analytics screens the user may open, each offered only with its named
// right and only when its screen is registered, always in the same order. Opened from the main
// menu's "Auswertung" as a root screen; rebuilt on every opening.
class TAuswertungMainMenuFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    explicit TAuswertungMainMenuFr(QWidget *owner = nullptr);
    ~TAuswertungMainMenuFr() override;

    // Makes (or re-initialises) the shared sales filter and group picker, then the entries.
    void Init() override;
    void ListMainMenuItemClick(QListWidgetItem *AItem);
    // The captions offered, in order.
    QStringList Entries() const;

    QWidget *Rectangle1;
    QListWidget *ListMainMenu;
};

// The fourteen analysis types of the analysis container; a tapped type reaches fOnItemSelected
// through the deferred queue, so the list finishes its tap before the container swaps its view.
class TAuswertungGruppenMenuFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnItemSelected = std::function<void(int AGruppenTyp)>;

    static const std::array<const char *, 14> GruppenCaption;

    explicit TAuswertungGruppenMenuFr(QWidget *owner = nullptr);
    ~TAuswertungGruppenMenuFr() override;

    void Init();
    void ListGruppenMenuItemClick(QListWidgetItem *AItem);

    TOnItemSelected fOnItemSelected;
    QListWidget *ListGruppenMenu;
};
