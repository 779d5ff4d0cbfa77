# Puts one source holding `#include "<INCLUDE>"` in <FOLDER> of a small copy of the tree and runs the
# build's include check on it: the check must refuse it and name the line. The include itself may well
# compile (a path relative to the including file is always searched first), which is why the check exists.
set(_tree ${WORK}/tree)
file(REMOVE_RECURSE ${_tree})
file(MAKE_DIRECTORY ${_tree}/${FOLDER})
file(WRITE ${_tree}/${FOLDER}/Probe.cpp "#include <string>\n#include \"${INCLUDE}\"\nint probe() { return 0; }\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${_tree} -P ${CHECK}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(_rc EQUAL 0)
  message(FATAL_ERROR "#include \"${INCLUDE}\" in ${FOLDER} passes the include check, and must not")
endif()
string(FIND "${_out}" "${FOLDER}/Probe.cpp: #include \"${INCLUDE}\"" _named)
if(_named LESS 0)
  message(FATAL_ERROR "the include check failed without naming the line:\n${_out}")
endif()
