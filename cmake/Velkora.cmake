# Build helpers shared by every layer, test and benchmark.

find_program(VELKORA_CCACHE ccache)
if(VELKORA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VELKORA_CCACHE})
endif()

if(VELKORA_ASAN AND VELKORA_TSAN)
    message(FATAL_ERROR "VELKORA_ASAN and VELKORA_TSAN exclude each other")
endif()
if(VELKORA_ASAN)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # The sanitizer run needs stack traces with lines, not a debugger's view of every variable:
    # line tables alone shrink the objects and precompiled headers several times over, and -O1
    # is the optimisation the sanitizers are tuned for.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        string(REPLACE "-O2 -g" "-O1 -gline-tables-only" CMAKE_CXX_FLAGS_RELWITHDEBINFO
            "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
    endif()
endif()
# libFuzzer targets (tests/fuzz) for the readers of outside input. The libraries get the
# fuzzer's coverage instrumentation, so the fuzzers are guided by the code they read with.
option(VELKORA_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(VELKORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VELKORA_FUZZ needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(VELKORA_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Args structs are filled with designated initializers that leave defaulted members out.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
add_compile_definitions(QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)

# velkora_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PCH ...])
# One static library per layer; the folder's root is its public include path, so a header is
# included as "framework/Caller.h" from everywhere.
function(velkora_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PCH" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    if(ARG_PCH)
        target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    endif()
endfunction()

# velkora_test_home(<test>)
# Runs a test in a home folder of its own under the build tree (build/test-home/<test>), so it
# never reads or writes the user's real documents, settings or keyrings. HOME and the XDG base
# folders point there; the runtime folder gets the owner-only rights the desktop requires. The
# variables go through ENVIRONMENT_MODIFICATION, so a test's own ENVIRONMENT list set later
# (set_tests_properties) keeps them.
function(velkora_test_home test)
    set(home ${CMAKE_BINARY_DIR}/test-home/${test})
    file(MAKE_DIRECTORY ${home}/.config ${home}/.local/share ${home}/.local/state ${home}/.cache
        ${home}/Documents ${home}/.runtime)
    file(CHMOD ${home}/.runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "HOME=set:${home}"
        "XDG_CONFIG_HOME=set:${home}/.config"
        "XDG_DATA_HOME=set:${home}/.local/share"
        "XDG_STATE_HOME=set:${home}/.local/state"
        "XDG_CACHE_HOME=set:${home}/.cache"
        "XDG_RUNTIME_DIR=set:${home}/.runtime")
endfunction()

# velkora_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# One Qt Test executable per unit, registered with CTest and run offscreen in its own home
# folder (velkora_test_home).
function(velkora_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # One build target per label (tests_farm, tests_contracts, ...), so a sanitizer run builds
    # only the tests it runs.
    foreach(label IN LISTS ARG_LABELS)
        if(NOT TARGET tests_${label})
            add_custom_target(tests_${label})
        endif()
        add_dependencies(tests_${label} ${name})
    endforeach()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        LABELS "${ARG_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    velkora_test_home(${name})
    velkora_sanitizer_environment(${name})
endfunction()

# velkora_sanitizer_environment(<test>)
# The sanitizers' run-time options for a test: stop at the first report, leaks checked, Qt's own
# leaks suppressed by name (tests/lsan.supp), ThreadSanitizer told to judge only our code. Set
# through ENVIRONMENT_MODIFICATION, so a test's own ENVIRONMENT list set later keeps them; a
# test registered with add_test directly calls this too. Options already in the environment
# (ASAN_OPTIONS=... ctest) come first, and the sanitizers take the last value of an option, so
# these win.
function(velkora_sanitizer_environment test)
    set(supp ${PROJECT_SOURCE_DIR}/tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "ASAN_OPTIONS=string_append::detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1:strict_init_order=1"
        "LSAN_OPTIONS=string_append::suppressions=${supp}/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=string_append::halt_on_error=1:print_stacktrace=1"
        "TSAN_OPTIONS=string_append::halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${supp}/tsan.supp")
endfunction()
