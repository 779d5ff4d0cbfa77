# Writes the asset folder's files into a C source as byte arrays, with a table the browser build's
# file reads look in (engine/render/FileBytes.hpp). Run at build time:
#   cmake -DDIR=<asset folder> -DMOUNT=/assets -DOUT=<file.c> -DFILES="<file;...>" -P embed_assets.cmake
set(_c "/* Made by cmake/web/embed_assets.cmake from the build's asset folder. */\n#include <stddef.h>\n")
set(_table "")
set(_i 0)
list(SORT FILES)
foreach(_f ${FILES})
  file(RELATIVE_PATH _rel ${DIR} ${_f})
  file(READ ${_f} _hex HEX)
  file(SIZE ${_f} _size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  string(APPEND _c "static const unsigned char f${_i}[] = {${_bytes}0};\n")
  string(APPEND _table "  {\"${MOUNT}/${_rel}\", f${_i}, ${_size}},\n")
  math(EXPR _i "${_i} + 1")
endforeach()
string(APPEND _c "struct VantorEmbeddedFile { const char* path; const unsigned char* data; size_t size; };\n"
       "const struct VantorEmbeddedFile vantor_embedded_files[] = {\n"
       "${_table}  {0, 0, 0}};\n")
file(WRITE ${OUT}.tmp "${_c}")
file(RENAME ${OUT}.tmp ${OUT})
