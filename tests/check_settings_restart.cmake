# Settings set through the menu in one process are there in the next one on the
# same store: the first script sets them, the second dumps what it loaded.
file(REMOVE ${STORE} ${STORE}-wal ${STORE}-shm)
foreach(script SET READ)
  execute_process(COMMAND ${VEMRA} run --script ${SCRIPT_${script}} --store ${STORE} --seed 1
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SCRIPT_${script}} exited ${rc}\n${err}")
  endif()
endforeach()
foreach(want "\"captions\":true" "\"text_size\":2")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "after a restart the settings lack ${want}\noutput:\n${out}")
  endif()
endforeach()
