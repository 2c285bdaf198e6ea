# Writes the dynamic list of what the executable exports: the symbols the window
# module takes from it, and the module's vague-linkage ones (inline statics,
# template instances, type info), so that both share one copy of each.
#   cmake -DNM=nm -DMODULE=libvemra_window.so -DOUT=list -P exports.cmake
execute_process(COMMAND ${NM} -D ${MODULE} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exports.cmake: ${NM} -D ${MODULE} failed")
endif()
string(REPLACE "\n" ";" lines "${syms}")
set(out "{\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f ]* ([UWVu]) ([^@ ]+)")
    string(APPEND out "  ${CMAKE_MATCH_2};\n")
  endif()
endforeach()
string(APPEND out "};\n")
# Left alone when unchanged, so the executable is not linked again for nothing.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL out)
    return()
  endif()
endif()
file(WRITE ${OUT} "${out}")
