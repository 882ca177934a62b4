# The desktop host sandbox of build/brainvale, driven on the headless host.
add_executable(desktop_tests ${CMAKE_CURRENT_LIST_DIR}/desktop_host.cpp
  ${CMAKE_SOURCE_DIR}/desktop/DesktopHost.cpp)
target_include_directories(desktop_tests PRIVATE ${CMAKE_SOURCE_DIR}/desktop)
target_link_libraries(desktop_tests PRIVATE brainvale_harness GTest::gtest GTest::gtest_main)
gtest_discover_tests(desktop_tests DISCOVERY_TIMEOUT 120)
