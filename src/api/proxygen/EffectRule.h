#pragma once

#include "ProxySchema.h"

#include <string>
#include <vector>

// Whether a remote method only reads follows from its name: a retry after an unknown outcome
// doubles a change, so a method marked "reads" that changes data must never pass unnoticed.
//
// The rule, in this order:
// 1. A name that starts with a reading verb (Get..., Search..., Is..., Load..., Try..., Has...,
//    Find...) only reads.
// 2. A name that starts with a changing verb (Add..., Create..., Update..., Save...,
//    "createscanliste", ...) or has one as a later word (DataModuleCreate, ArbplatzAnlegen,
//    NoLogin) changes.
// 3. A method that returns nothing changes (there is nothing else a call could be for).
// 4. Any other name names what it returns (Artikel, Bestand, Merklisten) and only reads.
// Where a method differs from the rule, it is listed in Exceptions() with the reason.
namespace EffectRule {

struct Exception
{
    const char *serverClass;
    const char *method;
    ProxySchema::Effect effect;
    const char *reason;
};

ProxySchema::Effect ByName(const std::string &method, bool hasOutputs);

// The methods whose effect is not the one their name gives, each with its reason.
const std::vector<Exception> &Exceptions();

// The effect a method must be declared with: its exception where it has one, else ByName.
ProxySchema::Effect Expected(const std::string &serverClass, const std::string &method,
                             bool hasOutputs);

} // namespace EffectRule
