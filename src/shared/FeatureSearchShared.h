#pragma once

#include "shared/BaseDSShared.h"
#include "shared/ContractObjectList.h"

// The feature search: the commands of a request (one per feature chosen so far, in the order of
// choosing) and the feature panel of the answer.

VENUM(TOptionTyp, otButton, otCheckbox, otCombobox, otSlider)

class TOption : public TContractObject
{
    VCONTRACT(TOption)
public:
    QString caption;
    qint32 id = 0;
    qint32 count = 0; // articles with this option
    bool selected = false;
};

class TFeatOptList : public TGenericObjectList<TOption>
{
    VCONTRACT(TFeatOptList)
};

// A feature with its options, or for a slider its range and current positions.
class TFeature : public TContractObject
{
    VCONTRACT(TFeature)
public:
    TFeature();

    std::unique_ptr<TFeatOptList> options;
    QString caption;
    TOptionTyp typ = TOptionTyp::otButton;
    qint32 id = 0;
    double Max = 0;
    double MaxPosition = 0;
    double Min = 0;
    double MinPosition = 0;
    bool IsDateTime = false; // a slider over dates
};

class TFeatWrapList : public TRObjArray<TFeature>
{
    VCONTRACT(TFeatWrapList)
};

// The feature panel: the features above the result and those beside it.
class TFeatureSearchResult : public TContractObject
{
    VCONTRACT(TFeatureSearchResult)
public:
    TFeatureSearchResult();

    std::unique_ptr<TFeatWrapList> TopFeatures;
    std::unique_ptr<TFeatWrapList> LeftFeatures;
};

// The base of the two command kinds (on the server a persistent object without fields).
class TFeatureSearchCommandAnc : public TContractObject
{
    VCONTRACT(TFeatureSearchCommandAnc)
};

// The chosen option of a feature that is not a slider.
class TFeatureSearchCommand : public TFeatureSearchCommandAnc
{
    VCONTRACT(TFeatureSearchCommand)
public:
    qint32 featureid = 0;
    qint32 optionid = 0;
};

// The chosen minimum and maximum slider positions of a slider feature.
class TFeatureSearchSliderCommand : public TFeatureSearchCommandAnc
{
    VCONTRACT(TFeatureSearchSliderCommand)
public:
    qint32 featureid = 0;
    qint32 minposition = 0;
    qint32 maxposition = 0;
};

// The request without choices sends no wrapper at all (null), not an empty one.
class TFeatureSearchCommandWrapper : public TContractObject
{
    VCONTRACT(TFeatureSearchCommandWrapper)
public:
    std::vector<std::unique_ptr<TFeatureSearchCommandAnc>> fCommands;
};
