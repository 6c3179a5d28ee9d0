# Shared build rules: every layer is a static library made of the sources in its own folder.

set(KORVANE_WARNINGS -Wall -Wextra -Wpedantic)

# korvane_library(<target> [DEPENDS <targets>...])
# Collects the .cpp and .h files of the calling folder (not its subfolders, which are layers of
# their own) so that adding a file needs no edit here.
function(korvane_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${KORVANE_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# korvane_test_suite(<name> [DEPENDS <targets>...] [MAIN <support main target>])
# One test executable per folder of tests/, discovered into ctest case by case.
function(korvane_test_suite name)
  cmake_parse_arguments(ARG "" "MAIN" "DEPENDS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN korvane_test_main)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${ARG_MAIN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
      KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      KORVANE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # Any suite may import through the in-process path, and Tesseract's OpenMP runtime reads its
  # thread limit before main: the tests recognise single-threaded, as the readers do.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 600 ENVIRONMENT OMP_THREAD_LIMIT=1)
endfunction()

# korvane_fuzz_target(<name> SOURCES <files>... [DEPENDS <targets>...] [CORPUS <folder>])
# With the fuzz preset the sources become a libFuzzer program <name>_fuzzer. In the normal build
# the same sources, linked to a small main, replay every file of the seed corpus as one ctest
# test, so a seed that once found a fault keeps being run.
function(korvane_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
  if(KORVANE_BUILD_FUZZ)
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    target_compile_options(${name}_fuzzer PRIVATE ${KORVANE_WARNINGS} -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_DEPENDS})
  elseif(KORVANE_BUILD_TESTS)
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/support/ReplayMain.cpp)
    target_compile_options(${name}_replay PRIVATE ${KORVANE_WARNINGS})
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPENDS})
    add_test(NAME fuzz_corpus.${name} COMMAND ${name}_replay ${ARG_CORPUS})
  endif()
endfunction()
