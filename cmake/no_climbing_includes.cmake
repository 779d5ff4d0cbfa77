# Fails when any source under ROOT includes a header by a path that climbs out of its folder
# (`#include "../x.hpp"`, `"./../x.hpp"`, `"a/../../x.hpp"`). The include roots are what keep each folder
# to its arrows, and a path relative to the including file walks past them: every include names its
# header from a root ("engine/core/Log.hpp", "state/Vocabulary.hpp").
#   cmake -DROOT=<dir> [-DFOLDERS="src;tests"] -P no_climbing_includes.cmake
if(NOT FOLDERS)
  set(FOLDERS src tests bench tools fuzz)
endif()
set(_files)
foreach(_folder ${FOLDERS})
  file(GLOB_RECURSE _found ${ROOT}/${_folder}/*.cpp ${ROOT}/${_folder}/*.hpp ${ROOT}/${_folder}/*.h
       ${ROOT}/${_folder}/*.cc ${ROOT}/${_folder}/*.inl)
  list(APPEND _files ${_found})
endforeach()
set(_bad)
foreach(_file ${_files})
  # Any include whose quoted or bracketed path has a `..` step, with or without spaces after the #.
  file(STRINGS ${_file} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\./")
  foreach(_hit ${_hits})
    file(RELATIVE_PATH _rel ${ROOT} ${_file})
    string(STRIP "${_hit}" _hit)
    list(APPEND _bad "  ${_rel}: ${_hit}")
  endforeach()
endforeach()
if(_bad)
  list(JOIN _bad "\n" _lines)
  message(FATAL_ERROR "includes that climb out of their folder (name the header from an include root instead):\n${_lines}")
endif()
