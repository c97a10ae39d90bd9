# A layer of the library is one folder: its sources (subfolders included) become an object
# library, which the shared library collects, and a static library that tests, benchmarks and the
# host link. A layer links only the layers below it; scripts/check-layers holds the includes to
# the same order.
function(filters_add_layer name)
  cmake_parse_arguments(LAYER "" "" "BELOW" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(filters_${name}_objects OBJECT ${sources})
  target_include_directories(filters_${name}_objects PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  add_library(filters_${name} STATIC $<TARGET_OBJECTS:filters_${name}_objects>)
  target_include_directories(filters_${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(filters_${name} PUBLIC Threads::Threads)
  foreach(below IN LISTS LAYER_BELOW)
    target_link_libraries(filters_${name} PUBLIC filters_${below})
  endforeach()
endfunction()
