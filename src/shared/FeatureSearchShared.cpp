/*
 * Describes both directions of the feature search to the contract system. A request is a wrapper
 * holding commands of two kinds behind a common base; an answer holds two lists of features, each
 * feature with its own options. The constructors create the nested lists, so a new answer or
 * feature can be filled at once.
 */
#include "shared/FeatureSearchShared.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_CONTRACT(TOption, ClassBuilder<TOption>("FeatureSearchSharedU", "TOption")
                                  .Field<&TOption::caption>("caption")
                                  .Field<&TOption::id>("id")
                                  .Field<&TOption::count>("count")
                                  .Field<&TOption::selected>("selected"))
VREGISTER_CONTRACT(TOption);

// The options use the generic owning list, which travels with the single member "FListHelper",
// whereas TFeatWrapList below is an object array. Exchanging one base for the other would change
// the transmitted form.
VDEFINE_CONTRACT(TFeatOptList, ClassBuilder<TFeatOptList>("FeatureSearchSharedU", "TFeatOptList")
                                       .Base<TGenericObjectList<TOption>>())
VREGISTER_CONTRACT(TFeatOptList);

VDEFINE_CONTRACT(TFeature, ClassBuilder<TFeature>("FeatureSearchSharedU", "TFeature")
                                   .Field<&TFeature::options>("options")
                                   .Field<&TFeature::caption>("caption")
                                   .Field<&TFeature::typ>("typ")
                                   .Field<&TFeature::id>("id")
                                   .Field<&TFeature::Max>("Max")
                                   .Field<&TFeature::MaxPosition>("MaxPosition")
                                   .Field<&TFeature::Min>("Min")
                                   .Field<&TFeature::MinPosition>("MinPosition")
                                   .Field<&TFeature::IsDateTime>("IsDateTime"))
VREGISTER_CONTRACT(TFeature);

// A slider feature has an options list as well; it simply stays empty.
TFeature::TFeature()
    : options(std::make_unique<TFeatOptList>())
{}

VDEFINE_CONTRACT(TFeatWrapList, ClassBuilder<TFeatWrapList>("FeatureSearchSharedU", "TFeatWrapList")
                                        .Base<TRObjArray<TFeature>>())
VREGISTER_CONTRACT(TFeatWrapList);

VDEFINE_CONTRACT(TFeatureSearchResult,
                 ClassBuilder<TFeatureSearchResult>("FeatureSearchSharedU", "TFeatureSearchResult")
                         .Field<&TFeatureSearchResult::TopFeatures>("TopFeatures")
                         .Field<&TFeatureSearchResult::LeftFeatures>("LeftFeatures"))
VREGISTER_CONTRACT(TFeatureSearchResult);

// An answer without features has two empty lists, not null ones, as long as nobody replaces them.
TFeatureSearchResult::TFeatureSearchResult()
    : TopFeatures(std::make_unique<TFeatWrapList>())
    , LeftFeatures(std::make_unique<TFeatWrapList>())
{}

// Has no fields, but both command kinds name it as their base and the wrapper's list is declared
// with it.
VDEFINE_CONTRACT(TFeatureSearchCommandAnc,
                 ClassBuilder<TFeatureSearchCommandAnc>("FeatureSearchSharedU",
                                                        "TFeatureSearchCommandAnc"))
VREGISTER_CONTRACT(TFeatureSearchCommandAnc);

// Choosing option 7 of feature 3 is sent as featureid 3 and optionid 7.
VDEFINE_CONTRACT(TFeatureSearchCommand,
                 ClassBuilder<TFeatureSearchCommand>("FeatureSearchSharedU",
                                                     "TFeatureSearchCommand")
                         .Base<TFeatureSearchCommandAnc>()
                         .Field<&TFeatureSearchCommand::featureid>("featureid")
                         .Field<&TFeatureSearchCommand::optionid>("optionid"))
VREGISTER_CONTRACT(TFeatureSearchCommand);

// The positions are whole numbers here, while TFeature holds its positions as double. Plainly
// assigning 2.7 would store 2, so the caller decides how to round.
VDEFINE_CONTRACT(TFeatureSearchSliderCommand,
                 ClassBuilder<TFeatureSearchSliderCommand>("FeatureSearchSharedU",
                                                           "TFeatureSearchSliderCommand")
                         .Base<TFeatureSearchCommandAnc>()
                         .Field<&TFeatureSearchSliderCommand::featureid>("featureid")
                         .Field<&TFeatureSearchSliderCommand::minposition>("minposition")
                         .Field<&TFeatureSearchSliderCommand::maxposition>("maxposition"))
VREGISTER_CONTRACT(TFeatureSearchSliderCommand);

// The elements are declared with the command base, so the concrete type has to travel with each
// one to tell an option from a slider range.
VDEFINE_CONTRACT(TFeatureSearchCommandWrapper,
                 ClassBuilder<TFeatureSearchCommandWrapper>("FeatureSearchSharedU",
                                                            "TFeatureSearchCommandWrapper")
                         .Field<&TFeatureSearchCommandWrapper::fCommands>("fCommands"))
VREGISTER_CONTRACT(TFeatureSearchCommandWrapper);
