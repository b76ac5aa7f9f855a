#pragma once

// Building the feature-search controls from the server's features: one control per feature in
// an accordion (the list beside the result) or in rows (the bar above it), and the list of the
// active filters. GUI thread only.

class IFeatureSucheList;
class QListWidget;
class QWidget;
class TFeatSuchItemFr;
class TFeature;
class TFeatWrapList;
class TOption;

namespace FeatSuchCore {

// A new feature control owned by AOwner, without an object name, so that many coexist.
TFeatSuchItemFr *Feature2Control(QWidget *AOwner);

// One closed accordion section per feature, captioned with the feature, holding its control,
// stacked from the top of aContainer (a widget with a vertical box layout). The features must
// outlive the controls.
void FeaturesToAccordion(IFeatureSucheList *afsl, QWidget *aContainer,
                         const TFeatWrapList &aFeatures);
// One control per feature in row layout, stacked from the top of aContainer.
void FeaturesToRow(IFeatureSucheList *afsl, QWidget *aContainer, const TFeatWrapList &aFeatures);

// Whether the option filters the result: the chosen option of a button, check-box or combo-box
// feature; for a slider (whatever the option), positions that differ from the bounds.
bool IsActiveOption(const TFeature &afeat, const TOption &aOption);

// Appends one item per active option of every feature to aContainer, reading
// "<feature>-<option>" and tagged as the option lists' items are.
void ActiveFeaturesToContainer(IFeatureSucheList *afsl, QListWidget *aContainer,
                               const TFeatWrapList &aFeatures);

// Deletes every control of aContainer's layout (the containers' "delete everything").
void ClearContainer(QWidget *aContainer);

} // namespace FeatSuchCore
