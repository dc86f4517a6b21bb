include(GoogleTest)

# orva_module(NAME [QT] [LIBS ...] [TEST_LIBS ...] [TEST_LABEL unit|e2e])
# A static library of the .cpp files of the current folder (main.cpp and the
# tests/ folder excluded), and, when tests/ holds *_test.cpp files, one test
# program NAME_tests registered with CTest.
function(orva_module name)
  cmake_parse_arguments(ARG "QT" "TEST_LABEL" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main[^/]*\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(ARG_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(tests)
    orva_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${ARG_TEST_LIBS} LABEL ${ARG_TEST_LABEL})
  endif()
endfunction()

# Our text is cp1252 bytes: no implicit char* <-> QString conversion, on every
# target of the tree (libraries, programs, tests, benchmarks and their moc code).
add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)

# orva_add_test(NAME SOURCES ... LIBS ... [LABEL unit|e2e])
function(orva_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orva_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  # The browser engine's tests (the qt/ folders) carry their sanitizer settings.
  if(ORVA_SANITIZE AND CMAKE_CURRENT_SOURCE_DIR MATCHES "/qt$")
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/qt/tests/sanitizer_defaults.cpp)
  endif()
  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_support.cpp)
  if(support_sources)
    target_sources(${name} PRIVATE ${support_sources})
  endif()
  set(test_home "${ORVA_ODD_FOLDER}/testhome/${name}")
  set(test_env
    LANG=C.UTF-8 LC_ALL=C.UTF-8
    "ORVA_WINDIR=${test_home}/windir" "ORVA_INSTALL_DIR=${test_home}/install" "XDG_CACHE_HOME=${test_home}/cache" "TEMP=${test_home}/temp" "TMPDIR=${test_home}/temp"
    "ORVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "ORVA_STAGE_DIR=${ORVA_STAGE_DIR}" "ORVA_BINARY_DIR=${CMAKE_BINARY_DIR}")
  # The discovery script cannot carry a list inside ENVIRONMENT, so the test
  # programs are started through env with their variables.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${test_env}")
  # A test of the browser engine runs the engine's own processes beside it:
  # ctest counts it as three, so a parallel run does not start more engines
  # than the machine can serve.
  set(processors 1)
  if(ARG_LABEL STREQUAL "e2e")
    set(processors 3)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300 PROCESSORS ${processors})
endfunction()
