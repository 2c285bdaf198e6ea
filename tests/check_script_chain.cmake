# Runs runner scripts one after another on one store, the first on a fresh one,
# as a player closes the game and opens it again. CHAIN is the scripts' common
# prefix (CHAIN_1.vr, CHAIN_2.vr, ...); a CHAIN_N.expect beside a script holds
# regular expressions that must all match its output, one a line, in order.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/expect_lines.cmake)
file(GLOB scripts ${CHAIN}_*.vr)
list(SORT scripts COMPARE NATURAL)
if(NOT scripts)
  message(FATAL_ERROR "no scripts ${CHAIN}_*.vr")
endif()
set(fresh --fresh-store)
foreach(script IN LISTS scripts)
  execute_process(COMMAND ${VEMRA} run --script ${script} --store ${STORE} ${fresh} --seed 1
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(fresh "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} exited ${rc}\n${err}")
  endif()
  string(REGEX REPLACE "\\.vr$" ".expect" expect ${script})
  if(NOT EXISTS ${expect})
    continue()
  endif()
  check_expect("${out}" ${expect} ${script})
endforeach()
