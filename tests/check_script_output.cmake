# Runs a runner script and checks its standard output against the regular
# expressions of an .expect file, one a line, in order.
execute_process(COMMAND ${VEMRA} run --script ${SCRIPT} --seed 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script exited ${rc}\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/expect_lines.cmake)
check_expect("${out}" ${EXPECT} ${SCRIPT})
