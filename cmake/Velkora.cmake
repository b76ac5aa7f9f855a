# Build helpers shared by every layer, test and benchmark.

find_program(VELKORA_CCACHE ccache)
if(VELKORA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VELKORA_CCACHE})
    # Clang writes the headers' modification times into a precompiled header and refuses it
    # once they differ, which a header cached from another build tree always does; without the
    # times the cache can hand it on. The cache's own settings for this come from the scripts
    # (scripts/ccache-env).
    if(VELKORA_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()
# lld links the test programs and shared layers several times faster than the default linker
# (scripts/install-deps installs it); any linker works, lld only saves time.
find_program(VELKORA_LLD ld.lld)
if(VELKORA_LLD)
    add_link_options(-fuse-ld=lld)
endif()
# The shared layers are installed beside the web page's engine library, where the installed
# program finds them.
set(VELKORA_INSTALL_LIBDIR lib/velkoramobile)
if(VELKORA_SHARED_LAYERS)
    set(CMAKE_INSTALL_RPATH "$ORIGIN/../${VELKORA_INSTALL_LIBDIR}")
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
# libFuzzer targets (tests/fuzz) for the readers of outside input. The layers without widgets,
# which hold every reader the fuzz targets call, get the fuzzer's coverage instrumentation, so the
# fuzzers are guided by the code they read with (velkora_fuzz_coverage). The widget layers, the
# server and the test programs do not: no fuzz target runs their code, and the instrumentation
# (a call at every comparison) only made them slower to compile and to run in the tests.
option(VELKORA_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(VELKORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VELKORA_FUZZ needs clang")
    endif()
endif()

# velkora_fuzz_coverage(<target>)
# Gives <target> the fuzzer's coverage instrumentation when the fuzz targets are built. Call it
# before velkora_compile_shape, which then puts the target on the precompiled headers made with
# the same instrumentation.
function(velkora_fuzz_coverage target)
    if(VELKORA_FUZZ)
        velkora_compile_flavour(${target} fuzz)
    endif()
endfunction()

# The options that set a target apart from the build's own (velkora_compile_flavour). A
# precompiled header is refused by a user compiled with other instrumentation or optimisation,
# so each flavour has carriers of its own (velkora_pch_carriers).
# The fuzz flavour exists only where the fuzz targets are built: other compilers (gcc) do not
# know the option, and its carriers would fail the build.
set(VELKORA_FLAVOUR_fuzz_OPTIONS)
if(VELKORA_FUZZ)
    set(VELKORA_FLAVOUR_fuzz_OPTIONS -fsanitize=fuzzer-no-link)
endif()
# The test programs and the screens' layers compile without optimisation (flavour "plain"): their
# code builds widgets and calls into the layers without widgets and Qt, where the run time goes.
# -O0 takes well under half the compile time of -O1 (a batch of twelve screens 14 s instead of
# 33 s; the largest test sources 7 s instead of 15 s), and under the sanitizers the optimiser and
# code generation were three quarters of it. The layers without widgets keep their optimisation:
# they hold the readers, tables and loops the tests and fuzzers spend their time in. A release
# build (scripts/bench, the installed program) optimises the screens too. The ThreadSanitizer
# build has only a few small test programs, for which the flavour's own precompiled headers would
# cost more than -O0 saves.
set(VELKORA_FLAVOUR_plain_OPTIONS)
if(NOT VELKORA_TSAN)
    set(VELKORA_FLAVOUR_plain_OPTIONS -O0)
endif()
set(VELKORA_PLAIN_SCREENS ON)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$" AND NOT VELKORA_ASAN)
    set(VELKORA_PLAIN_SCREENS OFF)
endif()

# velkora_compile_flavour(<target> <flavour>)
# Compiles <target> with the options of <flavour> (fuzz or plain) and marks it, so that
# velkora_compile_shape picks the carriers of the same flavour. A flavour without options leaves
# the target as it is.
function(velkora_compile_flavour target flavour)
    if(VELKORA_FLAVOUR_${flavour}_OPTIONS)
        target_compile_options(${target} PRIVATE ${VELKORA_FLAVOUR_${flavour}_OPTIONS})
        set_target_properties(${target} PROPERTIES VELKORA_FLAVOUR ${flavour})
    endif()
endfunction()
if(VELKORA_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Args structs are filled with designated initializers that leave defaulted members out.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
add_compile_definitions(QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)

# velkora_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PCH ...])
# One library per layer; the folder's root is its public include path, so a header is included
# as "framework/Caller.h" from everywhere. The library is shared with VELKORA_SHARED_LAYERS (the
# default), so the test programs link each layer once instead of copying it into every one of
# them; static otherwise. Its sources compile in unity batches and on the shared precompiled
# headers (velkora_compile_shape); PCH adds headers of the layer's own to those.
function(velkora_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PCH" ${ARGN})
    if(VELKORA_SHARED_LAYERS)
        add_library(${name} SHARED ${ARG_SOURCES})
        install(TARGETS ${name} LIBRARY DESTINATION ${VELKORA_INSTALL_LIBDIR})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    # The layers without widgets (the top-level CMakeLists.txt sets this while it adds them).
    if(VELKORA_LAYER_FUZZ_COVERAGE)
        velkora_fuzz_coverage(${name})
    elseif(VELKORA_PLAIN_SCREENS)
        velkora_compile_flavour(${name} plain)
    endif()
    velkora_compile_shape(${name} UNITY PCH ${ARG_PCH})
endfunction()

# velkora_unity_batches(<target>)
# With VELKORA_UNITY, <target>'s sources compile in batches of VELKORA_UNITY_BATCH files; a
# source named in VELKORA_UNITY_ALONE is marked SKIP_UNITY_BUILD_INCLUSION.
function(velkora_unity_batches target)
    if(NOT VELKORA_UNITY)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${VELKORA_UNITY_BATCH})
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        if(path IN_LIST VELKORA_UNITY_ALONE)
            set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

# velkora_compile_shape(<target> [UNITY] [PCH headers...] [PCH_FROM <target>])
# How a target of ours compiles: with UNITY its sources in batches (velkora_unity_batches), and
# with
# VELKORA_PCH on one of the two shared precompiled headers (velkora_pch_carriers): the one with
# the widget headers where the target links Qt Widgets, else the one with Qt Core and the
# standard library, each in the target's flavour (velkora_compile_flavour); its moc is ours
# (velkora_moc). Headers named under PCH (a layer's own, heavy template headers) get a
# precompiled header of the target's own that holds the shared headers too; PCH_FROM reuses
# such a header of another target (a test world's).
function(velkora_compile_shape target)
    cmake_parse_arguments(ARG "UNITY" "PCH_FROM" "PCH" ${ARGN})
    velkora_moc(${target})
    if(ARG_UNITY)
        velkora_unity_batches(${target})
    endif()
    if(NOT VELKORA_PCH)
        return()
    endif()
    velkora_links(widgets Qt6::Widgets ${target})
    get_target_property(flavour ${target} VELKORA_FLAVOUR)
    if(flavour)
        set(suffix _${flavour})
    else()
        set(suffix "")
    endif()
    if(widgets AND TARGET velkora_pch_widgets${suffix})
        set(carrier velkora_pch_widgets${suffix})
        set(headers ${VELKORA_PCH_WIDGETS})
    else()
        set(carrier velkora_pch_core${suffix})
        set(headers ${VELKORA_PCH_CORE})
    endif()
    # Only headers of our own make a target's own precompiled header worth its compile.
    set(own ${ARG_PCH})
    list(FILTER own EXCLUDE REGEX "^<")
    if(own)
        target_precompile_headers(${target} PRIVATE ${headers} ${own})
    elseif(ARG_PCH_FROM)
        target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_FROM})
    else()
        target_precompile_headers(${target} REUSE_FROM ${carrier})
    endif()
endfunction()

# Sources that compile on their own, outside the unity batches, with why (paths from the
# project's root). Prefer renaming a clashing file-local name to adding a file here.
set(VELKORA_UNITY_ALONE
    # Stand-ins named as the screens they replace, since the screens are found by class name:
    # the main frame, the call log, the article card's views and the web page (which other
    # classes of the same program use for real).
    tests/app/shell/tst_NewLoginFPanels.cpp
    tests/gui/framework/tst_CapabilityRules.cpp
    tests/app/articlecard/tst_ArticleCard.cpp
    tests/app/articlecard/tst_ArticleWebshop.cpp
    tests/app/articlecard/tst_ProductInfo.cpp
    # The real web page screen with a counting subclass, which the stand-ins above would hide.
    tests/app/articlecard/RealWebpage.cpp)

# velkora_links(<out-var> <library> <targets...>)
# Whether any of <targets> is or links <library> (Qt6::Widgets), directly or through the
# libraries it links.
function(velkora_links out library)
    set(seen)
    set(queue ${ARGN})
    set(found OFF)
    while(queue)
        list(POP_FRONT queue t)
        if(t IN_LIST seen OR NOT TARGET ${t})
            continue()
        endif()
        list(APPEND seen ${t})
        if(t STREQUAL library)
            set(found ON)
            break()
        endif()
        get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
        get_target_property(type ${t} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(own ${t} LINK_LIBRARIES)
            if(own)
                list(APPEND libs ${own})
            endif()
        endif()
        foreach(lib IN LISTS libs)
            # A generator expression or a $<LINK_ONLY:...> wrapper: look at the name inside.
            string(REGEX REPLACE "^\\$<[A-Z_]+:([^,>]*,)?([^>]+)>$" "\\2" lib "${lib}")
            if(lib AND NOT lib MATCHES "^-")
                list(APPEND queue ${lib})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# velkora_pch_carriers()
# The two shared precompiled headers, each compiled once in a carrier target of its own and
# reused by every library and test program (REUSE_FROM): the standard library and Qt Core for
# everything, the Qt Widgets headers for what links widgets. A reused header must be compiled
# with the same options as its user and with no macro its user lacks, so the carriers take
# Qt's include folders but none of the QT_<MODULE>_LIB definitions that differ between users;
# and they hold no Qt Test header, since what QTEST_MAIN makes depends on those definitions.
# Each flavour with options of its own (velkora_compile_flavour) gets its own pair, named with
# the flavour (velkora_pch_core_fuzz); the fuzz targets link no widgets.
function(velkora_pch_carriers)
    if(NOT VELKORA_PCH)
        return()
    endif()
    set(source ${CMAKE_BINARY_DIR}/velkora_pch_carrier.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// Carries the shared precompiled headers; compiles to nothing.\n")
    endif()
    set(std <algorithm> <functional> <map> <memory> <optional> <set> <string> <string_view>
        <unordered_map> <utility> <vector>)
    set(VELKORA_PCH_CORE ${std} <QtCore> PARENT_SCOPE)
    if(TARGET Qt6::Widgets)
        set(VELKORA_PCH_WIDGETS ${std} <QtWidgets> PARENT_SCOPE)
    endif()
    foreach(flavour "" fuzz plain)
        if(flavour STREQUAL "")
            set(suffix "")
        elseif(VELKORA_FLAVOUR_${flavour}_OPTIONS)
            set(suffix _${flavour})
        else()
            continue()
        endif()
        velkora_pch_carrier(velkora_pch_core${suffix} "${flavour}" ${std} <QtCore>)
        if(TARGET Qt6::Widgets AND NOT flavour STREQUAL "fuzz")
            velkora_pch_carrier(velkora_pch_widgets${suffix} "${flavour}" ${std} <QtWidgets>)
            target_include_directories(velkora_pch_widgets${suffix} SYSTEM PRIVATE
                $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>
                $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>)
        endif()
    endforeach()
endfunction()

# velkora_pch_carrier(<name> <flavour> <headers>...)
# A target that only compiles a precompiled header of <headers> for others to reuse, with the
# options of <flavour> (velkora_compile_flavour; "" for none) and Qt Core's definitions.
function(velkora_pch_carrier name flavour)
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/velkora_pch_carrier.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    target_precompile_headers(${name} PRIVATE ${ARGN})
    target_compile_options(${name} PRIVATE ${VELKORA_FLAVOUR_${flavour}_OPTIONS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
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

# velkora_moc(<target> [BARE_SOURCES])
# Our targets' moc: a script (cmake/moc.in says why) that leaves out the include folders moc
# gains nothing from, with BARE_SOURCES (the test programs) all of them for a .cpp input. Written
# once Qt is found; a Qt that names its moc only per configuration keeps its moc as it is.
set(VELKORA_MOC_IN ${CMAKE_CURRENT_LIST_DIR}/moc.in)
function(velkora_moc target)
    cmake_parse_arguments(ARG "BARE_SOURCES" "" "" ${ARGN})
    get_target_property(location Qt6::moc IMPORTED_LOCATION)
    if(NOT location)
        return()
    endif()
    if(ARG_BARE_SOURCES)
        set(VELKORA_MOC_BARE_SOURCES 1)
        set(script ${CMAKE_BINARY_DIR}/moc-bare-sources)
    else()
        set(VELKORA_MOC_BARE_SOURCES 0)
        set(script ${CMAKE_BINARY_DIR}/moc)
    endif()
    get_property(written GLOBAL PROPERTY VELKORA_MOC_WRITTEN)
    if(NOT script IN_LIST written)
        list(JOIN CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES "|" VELKORA_MOC_IMPLICIT)
        configure_file(${VELKORA_MOC_IN} ${script} @ONLY
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
            WORLD_READ WORLD_EXECUTE)
        set_property(GLOBAL APPEND PROPERTY VELKORA_MOC_WRITTEN ${script})
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${script})
endfunction()

# velkora_add_test_world(<name> HEADER <header> LIBS ...)
# A test world (a header of stand-ins and set-up many test programs share) whose classes are
# QObjects: its moc output compiles once, in this small library, instead of once in every program
# that includes the header. The programs link <name>, which also gives them the header's folder
# as include path; worlds are made before the test folders (tests/CMakeLists.txt). The world
# header is precompiled too, once, and the programs that link the world compile on that header
# (velkora_add_test): the world and what it includes (the logged-in shell, the generated client,
# Qt Test) was about half of such a program's compile time. Every program that links the world
# has the world's definitions, which such a header needs.
function(velkora_add_test_world name)
    cmake_parse_arguments(ARG "" "HEADER" "LIBS" ${ARGN})
    cmake_path(ABSOLUTE_PATH ARG_HEADER BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        OUTPUT_VARIABLE header)
    cmake_path(GET header PARENT_PATH folder)
    # A source of its own, so that the library compiles C++ and gets its precompiled header.
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    add_library(${name} STATIC ${ARG_HEADER} ${source})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_include_directories(${name} PUBLIC ${folder} ${PROJECT_SOURCE_DIR}/tests)
    # Qt Test's headers without Qt6::Test's definitions: those name each target's own folders
    # (QT_TESTCASE_BUILDDIR), and a precompiled header's definitions must be the user's too.
    target_include_directories(${name} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    velkora_compile_flavour(${name} plain)
    velkora_compile_shape(${name} PCH ${ARG_HEADER})
endfunction()

# velkora_add_test_pch(HEADERS ... LAYERS ...)
# The precompiled header of the test programs that link Qt Widgets and Network but no test world
# (VELKORA_TEST_PCH): the shared widget headers, Qt Test, and the headers of ours (HEADERS) that
# most of them include, in the test programs' flavour. Like the shared carriers, it is compiled
# with only the definitions all of its users have (Qt Core, Gui, Widgets, Network), and with the
# include folders of the LAYERS but not their libraries, whose definitions some users lack. What
# QTEST_MAIN makes depends on the Gui and Widgets definitions, which every user has.
set(VELKORA_TEST_PCH velkora_test_pch_widgets)
function(velkora_add_test_pch)
    cmake_parse_arguments(ARG "" "" "HEADERS;LAYERS" ${ARGN})
    if(NOT VELKORA_PCH OR NOT TARGET Qt6::Widgets)
        return()
    endif()
    set(name ${VELKORA_TEST_PCH})
    velkora_pch_carrier(${name} plain ${VELKORA_PCH_WIDGETS} <QtNetwork> <QtTest> ${ARG_HEADERS})
    target_compile_definitions(${name} PRIVATE QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src
        ${PROJECT_SOURCE_DIR}/tests)
    foreach(layer IN LISTS ARG_LAYERS)
        target_include_directories(${name} PRIVATE
            $<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>)
        # Headers the layer generates (the client's) exist only once it is built.
        add_dependencies(${name} ${layer})
    endforeach()
    foreach(module IN ITEMS Gui Widgets Network Test)
        target_include_directories(${name} SYSTEM PRIVATE
            $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
endfunction()

# velkora_empty_mocs_without_pch(<target>)
# AUTOMOC compiles a mocs_compilation.cpp in every target, an empty one where no header among the
# target's sources declares a QObject: most test programs, whose own source includes its moc
# output. An empty unit needs no precompiled header, and loading one cost 0.3-1.3 s per program.
function(velkora_empty_mocs_without_pch target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
        # AUTOMOC also looks at the header beside each source.
        cmake_path(REPLACE_EXTENSION path LAST_ONLY .h OUTPUT_VARIABLE header)
        foreach(candidate IN ITEMS ${path} ${header})
            if(candidate MATCHES "\\.h$" AND EXISTS ${candidate})
                file(STRINGS ${candidate} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE"
                    LIMIT_COUNT 1)
                if(declares)
                    return()
                endif()
            endif()
        endforeach()
    endforeach()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# velkora_test_program(<out> LIBS ... LABELS ... [OWN <class>])
# The program that takes a test class of this folder: one per folder and kind, so that a
# folder's classes compile in unity batches and link once instead of once each. Classes share a
# program when they compile on the same precompiled header (their world's, the test programs'
# own, or none), make the same application object (QTEST_MAIN's choice follows the Qt Widgets
# and Gui definitions, which a program's libraries bring) and carry the same labels (a label's
# build target, tests_<label>, then builds only programs of that label's classes). A program
# links the libraries of all its classes; loading a library of ours only enters its contract
# classes in their registry, which only tst_ContractWireNames reads whole, in a program of the
# contracts alone. OWN gives a class a program of its own.
function(velkora_test_program out)
    cmake_parse_arguments(ARG "" "OWN" "LIBS;LABELS" ${ARGN})
    # A program that links a test world compiles on the world's precompiled header.
    set(worlds ${ARG_LIBS})
    list(FILTER worlds INCLUDE REGEX "^velkora_world_")
    list(POP_FRONT worlds pch_from)
    velkora_links(widgets Qt6::Widgets ${ARG_LIBS})
    velkora_links(gui Qt6::Gui ${ARG_LIBS})
    # One without a world that links widgets compiles on the test programs' own precompiled
    # header (velkora_add_test_pch), whose definitions it has: those of Qt Widgets and Network.
    if(NOT pch_from AND TARGET ${VELKORA_TEST_PCH} AND widgets)
        velkora_links(network Qt6::Network ${ARG_LIBS})
        if(network)
            set(pch_from ${VELKORA_TEST_PCH})
        endif()
    endif()
    set(labels ${ARG_LABELS})
    list(SORT labels)
    set(key "${pch_from}/${widgets}/${gui}/${labels}/${ARG_OWN}")
    get_property(keys DIRECTORY PROPERTY VELKORA_TEST_PROGRAM_KEYS)
    list(FIND keys "${key}" index)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "-" program "tests-${folder}")
    if(index EQUAL -1)
        list(LENGTH keys index)
        set_property(DIRECTORY APPEND PROPERTY VELKORA_TEST_PROGRAM_KEYS "${key}")
    endif()
    if(index GREATER 0)
        math(EXPR number "${index} + 1")
        string(APPEND program "-${number}")
    endif()
    if(NOT TARGET ${program})
        velkora_test_executable(${program})
        target_link_libraries(${program} PRIVATE velkora_test_main)
        set_target_properties(${program} PROPERTIES VELKORA_PCH_FROM "${pch_from}")
        # Its sources are known once the folder has added all its classes.
        cmake_language(EVAL CODE
            "cmake_language(DEFER CALL velkora_finish_test_program [[${program}]])")
    endif()
    set(${out} ${program} PARENT_SCOPE)
endfunction()

# velkora_test_executable(<program> [sources...])
# A test program: Qt Test, the tests folder as include path, the test programs' flavour.
function(velkora_test_executable program)
    add_executable(${program} ${ARGN})
    target_link_libraries(${program} PRIVATE Qt6::Test)
    target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    velkora_compile_flavour(${program} plain)
endfunction()

# velkora_finish_test_program(<program>)
# A test program's compile shape, once its sources are all there: unity batches, the
# precompiled header its key chose, our moc.
function(velkora_finish_test_program program)
    get_target_property(pch_from ${program} VELKORA_PCH_FROM)
    if(pch_from)
        velkora_compile_shape(${program} UNITY PCH_FROM ${pch_from})
    else()
        velkora_compile_shape(${program} UNITY)
    endif()
    # All of a program's sources in one batch: test sources often name their helpers and
    # stand-ins alike, and in one batch such a clash stops the compile, where in separate units
    # the linker would silently keep one of two same-named classes' inline functions.
    set_target_properties(${program} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
    # The test programs' own sources need no include folders at all (cmake/moc.in).
    velkora_moc(${program} BARE_SOURCES)
    velkora_empty_mocs_without_pch(${program})
endfunction()

# velkora_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [INCLUDES ...]
#                  [DEFINITIONS ...] [DEPENDS ...] [OWN_PROGRAM])
# A Qt Test class (its first source names it with VELKORA_TEST_MAIN, tests/support/TestMain.h)
# in its folder's program (velkora_test_program), registered with CTest under its own name and
# run offscreen in a process and home folder of its own (velkora_test_home). INCLUDES,
# DEFINITIONS and DEPENDS (include folders, compile definitions, targets to build first) go to
# the whole program. OWN_PROGRAM keeps a class apart from the others of its folder, for a test
# that needs a process where only its own sources have declared screen names (each header that
# declares one does so when the program starts). A source with a main of its own makes a
# program of its own, named <name>.
function(velkora_add_test name)
    cmake_parse_arguments(ARG "OWN_PROGRAM" "TIMEOUT"
        "SOURCES;LIBS;LABELS;INCLUDES;DEFINITIONS;DEPENDS" ${ARGN})
    list(GET ARG_SOURCES 0 first)
    cmake_path(ABSOLUTE_PATH first BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    file(STRINGS ${first} registers REGEX "^VELKORA_TEST_[A-Z_]*MAIN\\(" LIMIT_COUNT 1)
    if(registers)
        if(ARG_OWN_PROGRAM)
            set(own OWN ${name})
        endif()
        velkora_test_program(program LIBS ${ARG_LIBS} LABELS ${ARG_LABELS} ${own})
        target_sources(${program} PRIVATE ${ARG_SOURCES})
        add_test(NAME ${name} COMMAND ${program} ${name})
    else()
        set(program ${name})
        velkora_test_executable(${program} ${ARG_SOURCES})
        add_test(NAME ${name} COMMAND ${program})
    endif()
    target_link_libraries(${program} PRIVATE ${ARG_LIBS})
    target_include_directories(${program} PRIVATE ${ARG_INCLUDES})
    target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS})
    if(ARG_DEPENDS)
        add_dependencies(${program} ${ARG_DEPENDS})
    endif()
    if(NOT registers)
        velkora_finish_test_program(${program})
    endif()
    set_property(GLOBAL PROPERTY VELKORA_TEST_PROGRAM_${name} ${program})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # One build target per label (tests_farm, tests_contracts, ...), so a sanitizer run builds
    # only the programs of the tests it runs.
    foreach(label IN LISTS ARG_LABELS)
        if(NOT TARGET tests_${label})
            add_custom_target(tests_${label})
        endif()
        add_dependencies(tests_${label} ${program})
    endforeach()
    # Qt 6.4's watchdog counts from the start of the run rather than of each test function, so a
    # long test on a slow or busy machine would abort at 300 s however short its functions are;
    # CTest's own timeout is the one limit.
    math(EXPR watchdog_ms "${ARG_TIMEOUT} * 1000")
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        LABELS "${ARG_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=${watchdog_ms}")
    velkora_test_home(${name})
    velkora_sanitizer_environment(${name})
    # Whether the test is heavy is known only once its folder has set its environment.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL velkora_heavy_test_lock [[${name}]])")
endfunction()

# velkora_tests_all_target()
# tests_all builds everything the tests run: every target defined so far, which is the whole
# build but the benchmarks (they come after the tests and are run by hand, scripts/bench).
# scripts/test builds it rather than everything, as an eighth of a fresh build went to them.
function(velkora_tests_all_target)
    add_custom_target(tests_all)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT target STREQUAL "tests_all")
                add_dependencies(tests_all ${target})
            endif()
        endforeach()
        get_directory_property(subfolders DIRECTORY ${folder} SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
    endwhile()
endfunction()

# velkora_heavy_test_lock(<test>)
# CTest runs one test per core at once, but at least four (scripts/test, .ci/run): tests wait
# for replies, timers and their server about a third of the time. A test that starts Chromium
# (it sets QTWEBENGINE_CHROMIUM_FLAGS) or loads the machine otherwise (VELKORA_HEAVY_TESTS: a
# large generated catalogue, hundreds of connections, the tour's program runs) runs for a long while
# with much memory, so those share one lock per four cores, at least two: more of them at once
# would starve each other past their time limits, while a single lock on two cores made them one
# chain as long as all other tests together (a tour keeps about half a core busy). They are also
# started first (COST), so that a fresh build, which has no durations of earlier runs, does not
# leave them for the end. The cores are counted when the build is configured, as the process may
# use them (so a run under taskset counts its own). A test registered with add_test directly
# calls this too.
execute_process(COMMAND nproc OUTPUT_VARIABLE VELKORA_CORES OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
if(NOT VELKORA_CORES MATCHES "^[0-9]+$")
    set(VELKORA_CORES 1)
endif()
math(EXPR VELKORA_HEAVY_LOCKS "(${VELKORA_CORES} + 3) / 4")
if(VELKORA_HEAVY_LOCKS LESS 2)
    set(VELKORA_HEAVY_LOCKS 2)
endif()
function(velkora_heavy_test_lock test)
    get_test_property(${test} ENVIRONMENT environment)
    if(test IN_LIST VELKORA_HEAVY_TESTS OR environment MATCHES "QTWEBENGINE_CHROMIUM_FLAGS")
        get_property(count GLOBAL PROPERTY VELKORA_HEAVY_COUNT)
        if(NOT count)
            set(count 0)
        endif()
        math(EXPR lock "${count} % ${VELKORA_HEAVY_LOCKS}")
        math(EXPR count "${count} + 1")
        set_property(GLOBAL PROPERTY VELKORA_HEAVY_COUNT ${count})
        set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK velkora_heavy_${lock})
        set_property(TEST ${test} PROPERTY COST 100)
    endif()
endfunction()

# velkora_sanitizer_environment(<test>)
# The sanitizers' run-time options for a test: stop at the first report, leaks checked, Qt's own
# leaks suppressed by name (tests/lsan.supp), ThreadSanitizer told to judge only our code. Set
# through ENVIRONMENT_MODIFICATION, so a test's own ENVIRONMENT list set later keeps them; a
# test registered with add_test directly calls this too. Options already in the environment
# (ASAN_OPTIONS=... ctest) come first, and the sanitizers take the last value of an option, so
# these win.
# intercept_tls_get_addr=0: the leak checker of clang 14 takes a freshly allocated thread-local
# block for an old glibc's block with a header whenever its address happens to sit at one offset
# in a page, reads a length from before it and crashes while the leak check stops the threads
# ("Tracer caught signal 11" after a test has passed). Our thread-local data is in the static
# blocks, which the checker reads without the interceptor.
# quarantine_size_mb=64: freed memory waits in a quarantine of 64 MB instead of 256 MB before it
# is handed out again. A use after free is still caught while 64 MB of other frees have not
# passed; the smaller quarantine spares each test process a few hundred thousand first touches of
# fresh pages, which cost a quarter to a third of a test's processor time on our machines.
function(velkora_sanitizer_environment test)
    set(supp ${PROJECT_SOURCE_DIR}/tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "ASAN_OPTIONS=string_append::detect_leaks=1:intercept_tls_get_addr=0:quarantine_size_mb=64:halt_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1:strict_init_order=1"
        "LSAN_OPTIONS=string_append::suppressions=${supp}/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=string_append::halt_on_error=1:print_stacktrace=1"
        "TSAN_OPTIONS=string_append::halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${supp}/tsan.supp")
endfunction()
