# The browser entry point and the site folder a phone downloads: the page, vantor.js and vantor.wasm
# (which holds the shaders and the font). Included by src/app/CMakeLists.txt in the browser build.
option(VANTOR_WEB_MINIMAL "Browser build of the engine without the game: the renderer's proving scene" OFF)
set(VANTOR_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the browser build is served from")

add_executable(vantor ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp)
set_target_properties(vantor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTOR_WEB_SITE} SUFFIX ".js")
target_link_libraries(vantor PRIVATE vantor_platform vantor_warnings)
# The app sits on top of everything: it sees the whole source tree.
target_include_directories(vantor PRIVATE ${PROJECT_SOURCE_DIR}/src)
if(VANTOR_WEB_MINIMAL)
  target_compile_definitions(vantor PRIVATE VANTOR_WEB_MINIMAL=1)
  target_link_libraries(vantor PRIVATE vantor_engine_core vantor_input vantor_render vantor_content_render)
else()
  target_compile_definitions(vantor PRIVATE VANTOR_WEB_MINIMAL=0)
  target_link_libraries(vantor PRIVATE vantor_game)
endif()
target_link_libraries(vantor PRIVATE vantor_web_stb)
if(VANTOR_ASSET_DIR)
  # Shaders and the font (copied into the asset folder by the renderer's target) go into the wasm
  # itself, where the renderer's file reads find them under /assets: a file system in the page, only
  # to hand over two dozen files, was a third of vantor.js.
  set(_embedded ${CMAKE_BINARY_DIR}/web_assets.c)
  add_custom_command(OUTPUT ${_embedded}
    COMMAND ${CMAKE_COMMAND} -DDIR=${VANTOR_ASSET_DIR} -DMOUNT=/assets -DOUT=${_embedded}
            "-DFILES=${VANTOR_ASSET_FILES}" -P ${CMAKE_CURRENT_LIST_DIR}/embed_assets.cmake
    DEPENDS ${VANTOR_ASSET_FILES} ${CMAKE_CURRENT_LIST_DIR}/embed_assets.cmake
    COMMENT "site: the assets into the wasm" VERBATIM)
  target_sources(vantor PRIVATE ${_embedded})
endif()
# A site folder from before the assets went into the wasm still holds their package: not the site's.
add_custom_command(TARGET vantor POST_BUILD COMMAND ${CMAKE_COMMAND} -E rm -f ${VANTOR_WEB_SITE}/vantor.data VERBATIM)

target_link_options(vantor PRIVATE
  # The whole-program pass at link time (binaryen's) for size: the code was optimised library by library
  # already, and at its speed setting this pass copies small functions into their callers all over
  # again, 18 KB more to download for no frame time that can be measured.
  -Os
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  # The page is written by hand (web/index.html); no generated HTML shell.
  -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_vantor_test_state','_vantor_test_get_setting','_vantor_test_set_setting','_vantor_test_change_setting','_vantor_test_load_scene','_vantor_test_menu_panel','_vantor_test_open_url','_vantor_test_set_quality','_vantor_test_show_ad','_vantor_test_answer_consent','_vantor_test_press_desert_unlock','_vantor_ads_event','_vantor_test_set_anti_aliasing']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
)

# The hand-written page joins the build output.
file(GLOB _web_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
foreach(_f ${_web_files})
  get_filename_component(_n ${_f} NAME)
  add_custom_command(OUTPUT ${VANTOR_WEB_SITE}/${_n}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_f} ${VANTOR_WEB_SITE}/${_n}
    DEPENDS ${_f} COMMENT "site ${_n}")
  list(APPEND _web_out ${VANTOR_WEB_SITE}/${_n})
endforeach()
add_custom_target(vantor_web_page ALL DEPENDS ${_web_out})
add_dependencies(vantor vantor_web_page)

# Once the site is whole: the icons, the worker's build stamp, site.json, and a .gz and a .br beside
# every file (see pack-site.mjs). Node comes with emscripten.
find_program(VANTOR_NODE NAMES node nodejs REQUIRED)
add_custom_target(vantor_web_pack ALL
  COMMAND ${VANTOR_NODE} ${CMAKE_CURRENT_LIST_DIR}/pack-site.mjs ${VANTOR_WEB_SITE}
  COMMENT "site: icons, worker stamp, compressed copies" VERBATIM)
add_dependencies(vantor_web_pack vantor)
