# Helpers that keep one library target per source folder and one test
# executable per test folder, both picking up their files by glob so that
# adding a file needs no edit here.

# ostrel_library(<name> [DEPS <targets>...]) for the folder of the calling CMakeLists.
function(ostrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A folder that has no code yet still takes its place in the chain.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Every test runs with the fonts a new machine has: a fontconfig file of our own
# that knows only the folder of the shipped families (fonts-liberation2), so a
# machine with more fonts measures text as one with these alone does. It has
# no aliases either: the programs map the names they meet onto the shipped
# families themselves, and the tests see that they do.
find_path(OSTREL_LIBERATION_DIR LiberationSans-Regular.ttf
          PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
                /usr/share/fonts/liberation2 /usr/share/fonts/liberation
          NO_DEFAULT_PATH)
set(OSTREL_TEST_FONTS "${PROJECT_BINARY_DIR}/test-fonts.conf")
if(OSTREL_LIBERATION_DIR)
  file(WRITE "${OSTREL_TEST_FONTS}" "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${OSTREL_LIBERATION_DIR}</dir>
  <cachedir>${PROJECT_BINARY_DIR}/fontconfig-cache</cachedir>
</fontconfig>
")
else()
  message(WARNING "The shipped fonts (fonts-liberation2) are not installed: tests would measure other fonts.")
  file(WRITE "${OSTREL_TEST_FONTS}" "<?xml version=\"1.0\"?>\n<fontconfig><include>/etc/fonts/fonts.conf</include></fontconfig>\n")
endif()
set(OSTREL_TEST_ENVIRONMENT "FONTCONFIG_FILE=${OSTREL_TEST_FONTS}")

# ostrel_add_test(<name> COMMAND <command>... [LABELS <label>] [ENVIRONMENT <var=value>...]):
# a test registered by hand, with the environment every test has.
function(ostrel_add_test name)
  cmake_parse_arguments(ARG "" "LABELS" "COMMAND;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}"
                       ENVIRONMENT "${OSTREL_TEST_ENVIRONMENT};${ARG_ENVIRONMENT}")
endfunction()

# ostrel_tests(<label> [DEPS <targets>...]): every *.cpp of the calling test
# folder goes into <label>_tests; the tests carry the label so that
# "./test <label>" runs just them. Test data is under tests/data/.
function(ostrel_tests label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${label}_tests ${sources})
  target_link_libraries(${label}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${label}_tests PRIVATE
    OSTREL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    OSTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    OSTREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${label}_tests
    DISCOVERY_MODE PRE_TEST
    # Name value-parameterised cases by index: a printed value may hold addresses
    # that differ between the listing run and the test run.
    NO_PRETTY_VALUES
    # One value a property: gtest_discover_tests splits a property's list into
    # separate arguments, so a second variable in one property would be lost.
    PROPERTIES LABELS ${label}
               ENVIRONMENT "${OSTREL_TEST_ENVIRONMENT}"
               ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  # The widget renders at 200 %: the tests named for their renders run again,
  # each in a process of its own started with the application's scale factor
  # at 2, which Qt reads only when the application object is made. Its screen
  # has twice the pixels of the offscreen default, so that both passes lay
  # their windows out on the same 800 x 800 units; the test support picks that
  # screen when it sees the factor.
  if(label STREQUAL "platform_gui" OR label STREQUAL "journeys" OR label IN_LIST OSTREL_GUI_LAYERS)
    set(screen "${PROJECT_BINARY_DIR}/offscreen-200.json")
    file(WRITE "${screen}" [=[{"screens": [{"name": "Screen200", "x": 0, "y": 0, "width": 1600, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}]=])
    gtest_discover_tests(${label}_tests
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      TEST_FILTER "*Render*"
      TEST_SUFFIX "@200"
      PROPERTIES LABELS ${label}
                 ENVIRONMENT "${OSTREL_TEST_ENVIRONMENT}"
                 ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=set:2")
  endif()
endfunction()

# ostrel_bench(<name> <sources>... DEPS <targets>...)
function(ostrel_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
