#pragma once

#include <QtTest>

// The test programs hold several test classes each (velkora_add_test in cmake/Velkora.cmake
// groups the classes of a folder into one program, so that their sources compile in few units
// and link once). A class takes part with VELKORA_TEST_MAIN, VELKORA_TEST_GUILESS_MAIN or
// VELKORA_TEST_APPLESS_MAIN in place of Qt Test's QTEST_MAIN, QTEST_GUILESS_MAIN and
// QTEST_APPLESS_MAIN: each makes the same application object and runs the class as they do,
// but in a function the program's main (TestMain.cpp) calls when the class is named first on
// the command line. CTest names it, so each class still runs in a process of its own.

namespace velkora::test {

using RunClass = int (*)(int argc, char *argv[]);

// Adds a class under its name; a name given twice stops the program at its start, since the
// command line could not tell the two apart.
bool RegisterClass(const char *name, RunClass run);

} // namespace velkora::test

#define VELKORA_TEST_WRAPPER(TestObject, ...)                                                      \
    static int VelkoraRun_##TestObject(int argc, char *argv[])                                     \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    [[maybe_unused]] static const bool velkoraRegistered_##TestObject                              \
            = velkora::test::RegisterClass(#TestObject, VelkoraRun_##TestObject);

#define VELKORA_TEST_MAIN(TestObject) VELKORA_TEST_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define VELKORA_TEST_GUILESS_MAIN(TestObject)                                                      \
    VELKORA_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define VELKORA_TEST_APPLESS_MAIN(TestObject) VELKORA_TEST_WRAPPER(TestObject)
