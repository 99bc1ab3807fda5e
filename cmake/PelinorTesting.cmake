# One helper per kind of test, so that adding a test is one line:
#   pelinor_add_test(name source.cpp ...)        plain, no display
#   pelinor_add_gui_test(name source.cpp ...)    real widgets on the offscreen platform
#   pelinor_add_root_test(name source.cpp ...)   builds network namespaces; skips itself unless root
# Every test runs with a hard CTest time limit.

function(_pelinor_test_target name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE app Qt6::Test pelinor_test_support)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

function(pelinor_add_test name)
  _pelinor_test_target(${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS plain
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

function(pelinor_add_gui_test name)
  _pelinor_test_target(${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1")
endfunction()

function(pelinor_add_root_test name)
  _pelinor_test_target(${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS root RUN_SERIAL TRUE
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
