# Stand-in for glm's package in the browser build: the headers come through VantorWebProject.cmake.
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
endif()
set(glm_FOUND TRUE)
