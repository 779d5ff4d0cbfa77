# Included right after project() in the browser build (CMAKE_PROJECT_INCLUDE, set by
# scripts/web-build.sh). Emscripten searches only its own sysroot, so the few desktop things the
# browser build shares (header-only glm and stb, Bullet built for the browser) are brought in here.

# Debian's header folders are exposed through links of their own: putting /usr/include itself on
# the path would mix the desktop's C library into the browser build.
set(_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_web_include})
foreach(_dir glm stb)
  if(EXISTS /usr/include/${_dir} AND NOT EXISTS ${_web_include}/${_dir})
    file(CREATE_LINK /usr/include/${_dir} ${_web_include}/${_dir} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS ${_web_include}/glm/glm.hpp)
  message(FATAL_ERROR "glm headers not found in /usr/include/glm (install libglm-dev)")
endif()
include_directories(SYSTEM ${_web_include} ${_web_include}/stb)

# find_package(glm CONFIG) finds this folder's stand-in, which names the header-only target.
set(glm_DIR ${CMAKE_CURRENT_LIST_DIR}/glm CACHE PATH "glm for the browser build" FORCE)

# Bullet's collision libraries built for the browser by scripts/web-setup.sh.
if(VANTOR_BULLET_WEB_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VANTOR_BULLET_WEB_PREFIX})
  set(BULLET_ROOT ${VANTOR_BULLET_WEB_PREFIX})
endif()

# The browser has no libstb.so: compile the stb parts the desktop links from Debian's library.
add_library(vantor_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/StbImplementation.c)
target_compile_options(vantor_web_stb PRIVATE -w)

# No code of ours catches an exception, so a throw of the standard library ends the program either
# way; built without them (Emscripten's default), every call that could unwind is a plain call instead
# of a trip through the page's JavaScript (55 KB less to download, compressed).

# libc++ 13 only has <experimental/coroutine>; clang warns at every coroutine, not just the include.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Size against speed, library by library. What runs once, at start or as a scene is built (menus,
# panels, the maps' placement, the advertisement and consent screens, languages, settings, the page's
# own glue), is compiled for size: it is most of the code a phone downloads and none of a frame's
# time. What draws, moves, collides and sounds every frame, and the painting and synthesis a load
# waits on, keeps the release build's speed.
set(VANTOR_WEB_SIZE_LIBRARIES vantor_content vantor_frontend vantor_match vantor_ads vantor_engine_ads
    vantor_localization vantor_state vantor_engine_settings vantor_platform vantor
    CACHE STRING "Browser build: the libraries compiled for size (-Os)")
function(vantor_web_size_flags)
  foreach(_t ${VANTOR_WEB_SIZE_LIBRARIES})
    if(TARGET ${_t})
      target_compile_options(${_t} PRIVATE -Os)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vantor_web_size_flags)
