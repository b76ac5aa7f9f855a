#pragma once

#include "gui/framework/ScreenName.h"

#include <QStringList>

#include <functional>
#include <vector>

// The chooser of the article search's additional fields (property categories shown as extra
// result columns), opened as a screen of its own through its typed name.
class IZusatzFelderChooser
{
public:
    // The checked categories' numbers in tree order and their names.
    using TSelectEvent
            = std::function<void(const std::vector<int> &ANrs, const QStringList &ANames)>;

    virtual ~IZusatzFelderChooser() = default;
    virtual void SetOnSelected(TSelectEvent handler) = 0;
    // Loads the property hierarchy and checks the stored fields.
    virtual void Init() = 0;
};

inline const TScreenName<IZusatzFelderChooser>
        kArtikelSucheZusatzFelderScreen("TArtikelSucheZusatzFelderFr");
