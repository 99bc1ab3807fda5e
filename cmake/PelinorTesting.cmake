# One helper per kind of test, so that adding a test is one line:
#   pelinor_add_test(name [LAYER lib] source.cpp ...)      plain, no display
#   pelinor_add_gui_test(name [LAYER lib] source.cpp ...)  real widgets on the offscreen platform
#   pelinor_add_root_test(name [LAYER lib] source.cpp ...) builds network namespaces; skips itself unless root
# The name is the source file's base name (speed_tester_test.cpp builds and registers
# speed_tester_test). A test links the library of the layer it tests and, through it, the
# layers below, never one above: LAYER, else the area's PELINOR_TEST_LAYER, else
# pelinor_core. Every test links tests/support (pelinor_test_support); one over the
# platform or a layer above it links the fake bridge (pelinor_test_bridge) as well.
# Every test runs with a hard CTest time limit.
#
# Built for Windows, the same tests run under wine through cmake/wine-test.sh and carry
# the label win32; the namespace tests are Linux-only and are not registered there.

# The tests read the program's English texts: whatever the machine's language, the
# program under test speaks English (a test that wants another language asks for it).
set(PELINOR_TEST_LANGUAGE "LANGUAGE=en")

function(_pelinor_test_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER" "")
  if(arg_LAYER)
    set(layer ${arg_LAYER})
  elseif(PELINOR_TEST_LAYER)
    set(layer ${PELINOR_TEST_LAYER})
  else()
    set(layer pelinor_core)
  endif()
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${layer} Qt6::Test pelinor_test_support pelinor_build_flags)
  if(NOT layer STREQUAL "pelinor_core")
    target_link_libraries(${name} PRIVATE pelinor_test_bridge)
  endif()
  if(WIN32)
    get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/wine-test.sh ${qt_prefix} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
endfunction()

function(_pelinor_test_label name linux_label)
  if(WIN32)
    set_tests_properties(${name} PROPERTIES LABELS win32)
  else()
    set_tests_properties(${name} PROPERTIES LABELS ${linux_label})
  endif()
endfunction()

function(pelinor_add_test name)
  _pelinor_test_target(${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${PELINOR_TEST_LANGUAGE}")
  _pelinor_test_label(${name} plain)
endfunction()

function(pelinor_add_gui_test name)
  _pelinor_test_target(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE Qt6::Widgets)
  set_tests_properties(${name} PROPERTIES TIMEOUT 180
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1;${PELINOR_TEST_LANGUAGE}")
  _pelinor_test_label(${name} gui)
endfunction()

function(pelinor_add_root_test name)
  if(WIN32)
    return()
  endif()
  _pelinor_test_target(${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS root RUN_SERIAL TRUE
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${PELINOR_TEST_LANGUAGE}")
endfunction()
