# Configures SOURCE into WORK with no preset and no build type, and checks
# that a file of it compiles as the dev preset's build: assertions kept
# (no NDEBUG), the standard library's and Qt's checks on.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -G "${GENERATOR}"
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "configure without a preset failed: ${errors}")
endif()
file(READ "${WORK}/compile_commands.json" commands)
# The source path ends the command, quoted when it holds a blank.
string(REGEX MATCH "\"command\": \"[^\n]*platform/failures\\.cpp" command "${commands}")
if(NOT command)
  message(FATAL_ERROR "no compile command for platform/failures.cpp in ${WORK}")
endif()
foreach(wanted -D_GLIBCXX_ASSERTIONS -DQT_FORCE_ASSERTS)
  string(FIND "${command}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "compiled without ${wanted}: ${command}")
  endif()
endforeach()
string(FIND "${command}" "-DNDEBUG" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "compiled with -DNDEBUG: ${command}")
endif()
file(REMOVE_RECURSE "${WORK}")
