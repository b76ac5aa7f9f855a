#pragma once

#include "datasnap/ContractTypes.h"

#include <string_view>
#include <vector>

// The contract classes the reader may create, by qualified name. Each contract unit registers
// its classes while the program starts (VREGISTER_CONTRACT at namespace scope in its .cpp), so
// the reader knows no contract by itself. Registration happens only during static
// initialisation; afterwards the registry is read-only and may be read from any thread.
namespace ContractRegistry {

// Returns true so that it can initialise a static. A second class under the same name is an
// error of the program and fails an assertion.
bool Register(const ClassInfo &info);
const ClassInfo *Find(std::string_view qualifiedname);
// Every registered class, in no particular order (for tests that walk all of them).
std::vector<const ClassInfo *> All();

} // namespace ContractRegistry

#define VREGISTER_CONTRACT_CAT2(a, b) a##b
#define VREGISTER_CONTRACT_CAT(a, b) VREGISTER_CONTRACT_CAT2(a, b)
// Registers a class at start-up. Use in the .cpp that defines the class's StaticClass(): any
// program that uses the class then links that object file, and with it the registration. The
// name is counted, not taken from the line, so that two sources compiled in one unity batch
// never register under the same name.
#define VREGISTER_CONTRACT(...)                                                                    \
    [[maybe_unused]] static const bool VREGISTER_CONTRACT_CAT(vregistered_, __COUNTER__)           \
            = ContractRegistry::Register(__VA_ARGS__::StaticClass())
