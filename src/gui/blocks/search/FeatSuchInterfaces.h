#pragma once

// The listener of the feature-search controls: the screen that turns the user's choices into
// feature commands and reloads its result.
class IFeatureSucheList
{
public:
    virtual ~IFeatureSucheList() = default;
    // The user tapped an option (positions -1, IsSlider false) or confirmed a slider range
    // (option -1, the rounded positions, IsSlider true).
    virtual void FeatNotify(int aFeatID, int aOptionID, int minposition, int maxposition,
                            bool IsSlider)
            = 0;
};
