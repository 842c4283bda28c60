# Helpers shared by every folder: one call per library, program, test, benchmark or fuzz target,
# so that warnings, staging and test registration stay the same everywhere.

set(TUMBLIX_WARNINGS -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 reports overlaps inside std::string concatenation that cannot happen (GCC bug 105329).
  list(APPEND TUMBLIX_WARNINGS -Wno-restrict)
endif()
if(TUMBLIX_FUZZ)
  set(TUMBLIX_WARNINGS -Wall -Wextra)  # clang's warnings differ from GCC's; GCC's build gates them
endif()

# A static engine library of one subsystem:
#   tumblix_library(name SOURCES ... [PUBLIC_DEPS ...] [DEPS ...])
# PUBLIC_DEPS are the libraries its headers include; everything else it uses is a private DEPS
# entry, so an outside library's include path (SDL's above all) reaches no one who does not ask
# for it. Static libraries still link their private dependencies into whoever links them.
function(tumblix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TUMBLIX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  # The shared libraries are built with hidden visibility; their engine code must be too.
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A shared library of the game folder that exports exactly one entry (PLAY_GAME, PLAY_EDITOR):
# hidden visibility for our code, and a version script for what the C++ runtime's inline templates
# would otherwise export as unique symbols.
function(tumblix_module name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;EXPORT" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TUMBLIX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  file(WRITE ${script} "{ global: ${ARG_EXPORT}; local: *; };\n")
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined -Wl,--version-script=${script})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${TUMBLIX_GAME_DIR})
endfunction()

# A command-line tool: tumblix_tool(name SOURCES ... DEPS ...), built into build/bin.
function(tumblix_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TUMBLIX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TUMBLIX_TOOLS_DIR})
endfunction()

# The binary of a GoogleTest test: its sources, its libraries, GoogleTest and the test helpers.
function(tumblix_test_binary name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TUMBLIX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tumblix_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TUMBLIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TUMBLIX_TOOLS_DIR="${TUMBLIX_TOOLS_DIR}")
endfunction()

# A GoogleTest binary registered with ctest: tumblix_test(name SOURCES ... DEPS ... [LABELS ...])
function(tumblix_test name)
  if(TUMBLIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  tumblix_test_binary(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    LABELS "unit;${ARG_LABELS}" TIMEOUT 300)
  # Tests labelled tsan are what the ThreadSanitizer tree builds (target tsan_tests).
  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY TUMBLIX_TSAN_TESTS ${name})
  endif()
endfunction()

# A GoogleTest binary that needs a desktop: tumblix_desktop_test(name SOURCES ... DEPS ...
# [LABELS ...] [ENVIRONMENT VAR=value ...]). It runs the SDL host on a virtual X server through
# scripts/xvfb-test.sh, which takes the server one at a time on this machine and skips the test
# (exit code 77) where xvfb-run is missing. Leak checking is off: libdbus and Mesa keep
# allocations when a real X window opens.
function(tumblix_desktop_test name)
  if(TUMBLIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;ENVIRONMENT" ${ARGN})
  tumblix_test_binary(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-test.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;${ARG_ENVIRONMENT}"
    SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb LABELS "desktop;${ARG_LABELS}" TIMEOUT 300)
endfunction()

# A fuzz target: tumblix_fuzzer(name SOURCES ... DEPS ...). The corpus seeds live in
# fuzz/corpus/<name>. In the fuzz tree it is a libFuzzer binary; in the normal tree it is built
# with a small driver that replays the seeds, and ctest runs both (the libFuzzer one for
# TUMBLIX_FUZZ_SECONDS when TUMBLIX_FUZZ_BIN_DIR names the fuzz tree's binaries).
set_property(GLOBAL PROPERTY TUMBLIX_FUZZERS "")
function(tumblix_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(TUMBLIX_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TUMBLIX_TOOLS_DIR}/fuzz)
    set_property(GLOBAL APPEND PROPERTY TUMBLIX_FUZZERS ${name})
    return()
  endif()
  add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_compile_options(${name}_replay PRIVATE ${TUMBLIX_WARNINGS})
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${corpus})
  set_tests_properties(${name}_replay PROPERTIES LABELS "fuzz" TIMEOUT 300)
  if(TUMBLIX_FUZZ_BIN_DIR)
    set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env
             ${PROJECT_SOURCE_DIR}/scripts/run-fuzzer.sh ${TUMBLIX_FUZZ_BIN_DIR}/${name}
             ${work} ${corpus} ${TUMBLIX_FUZZ_SECONDS})
    set_tests_properties(${name} PROPERTIES LABELS "fuzz" TIMEOUT 600)
  endif()
endfunction()
