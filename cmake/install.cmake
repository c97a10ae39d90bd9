# Installs libfilters with its public headers, a CMake package (find_package(Filters) gives
# Filters::filters) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(FILTERS_PUBLIC_HEADERS
  filters/filters.h
  platform/export.h platform/save_path_chooser.h
  dsp/fir/fir_filter.h dsp/fir/tap_line.h dsp/fir/window_types.h dsp/fir/window_values.h
  dsp/design/symmetric_fir_filter.h dsp/design/design_limits.h
  dsp/design/tap_estimate.h
  dsp/spectral/spectrum_analyzer.h dsp/spectral/interpolation.h dsp/spectral/dsp.h
  dsp/spectral/welch_spectrum.h
  dsp/iir/iir_sections.h dsp/iir/bilinear_cascade.h dsp/iir/butterworth_cascade.h dsp/iir/chebyshev_cascade.h
  kinds/fir_band.h
  manager/ifilter.h manager/filter_factory.h)
foreach(header IN LISTS FILTERS_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/filters/${folder} COMPONENT development)
endforeach()

install(TARGETS filters EXPORT FiltersTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/filters)
install(PROGRAMS $<TARGET_FILE:filters_cli> DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
if(FILTERS_BUILD_UI)
  install(PROGRAMS $<TARGET_FILE:filters_gui> DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()

set(FILTERS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Filters)
install(EXPORT FiltersTargets NAMESPACE Filters:: DESTINATION ${FILTERS_CMAKE_DIR}
  COMPONENT development)
configure_package_config_file(cmake/FiltersConfig.cmake.in
  ${PROJECT_BINARY_DIR}/FiltersConfig.cmake INSTALL_DESTINATION ${FILTERS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/FiltersConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/FiltersConfig.cmake ${PROJECT_BINARY_DIR}/FiltersConfigVersion.cmake
  DESTINATION ${FILTERS_CMAKE_DIR} COMPONENT development)

# The .pc file finds its prefix relative to where it is installed, so any --prefix works.
file(RELATIVE_PATH FILTERS_PC_TO_PREFIX
  /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" FILTERS_PC_TO_PREFIX "${FILTERS_PC_TO_PREFIX}")
configure_file(cmake/filters.pc.in ${PROJECT_BINARY_DIR}/filters.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/filters.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)
