# The desktop program's own parts: the host sandbox on the headless host,
# the window's placement and keys, and a session in a window (SDL's dummy
# video driver, events pushed in) recorded and played again headless.
file(GLOB DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The window's wait on its X connection is tested on an X server of the
# test's own, with Xlib.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(DESKTOP_TEST_X11 IMPORTED_TARGET x11)
endif()
if(NOT DESKTOP_TEST_X11_FOUND)
  list(FILTER DESKTOP_TEST_SOURCES EXCLUDE REGEX "window_display_wait\\.cpp$")
endif()
add_executable(desktop_tests ${DESKTOP_TEST_SOURCES})
if(DESKTOP_TEST_X11_FOUND)
  target_link_libraries(desktop_tests PRIVATE PkgConfig::DESKTOP_TEST_X11)
endif()
target_include_directories(desktop_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/backends)
target_link_libraries(desktop_tests PRIVATE brainvale_desktop brainvale_harness GTest::gtest
  GTest::gtest_main)
target_compile_definitions(desktop_tests PRIVATE BRAINVALE_ASSET_DIR="${BRAINVALE_ASSET_DIR}"
  BRAINVALE="$<TARGET_FILE:brainvale>")
add_dependencies(desktop_tests brainvale)
brainvale_timeout(timeout 90)
gtest_discover_tests(desktop_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${timeout}
  ENVIRONMENT XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME})
