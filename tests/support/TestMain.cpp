#include "support/TestMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace velkora::test {
namespace {

// Filled by the classes' static initialisers, before main runs; a function's static, so that it
// exists whichever unit registers first.
std::map<std::string, RunClass> &Classes()
{
    static std::map<std::string, RunClass> classes;
    return classes;
}

} // namespace

bool RegisterClass(const char *name, RunClass run)
{
    if (!Classes().emplace(name, run).second) {
        std::fprintf(stderr, "Die Testklasse %s ist in diesem Programm zweimal eingetragen.\n",
                     name);
        std::abort();
    }
    return true;
}

} // namespace velkora::test

// "<program> <class> [Qt Test options]" runs that class; a program of a single class also runs
// it without the name, as a program of Qt Test's own main would. The class's name stands in for
// the program's in argv[0], since the application takes its name from there (the settings'
// folders, the log's file name) and each class had a program of that name before.
int main(int argc, char *argv[])
{
    auto &classes = velkora::test::Classes();
    if (argc > 1) {
        if (auto found = classes.find(argv[1]); found != classes.end()) {
            std::vector<char *> args(argv + 1, argv + argc);
            args.push_back(nullptr);
            return found->second(argc - 1, args.data());
        }
    }
    if (classes.size() == 1) {
        std::vector<char *> args(argv, argv + argc);
        std::string name = classes.begin()->first;
        args[0] = name.data();
        args.push_back(nullptr);
        return classes.begin()->second(argc, args.data());
    }
    std::fprintf(stderr, "Aufruf: %s <Testklasse> [Qt-Test-Optionen]\nTestklassen:\n", argv[0]);
    for (const auto &entry : classes)
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
}
