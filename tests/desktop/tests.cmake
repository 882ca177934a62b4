# The desktop host sandbox of build/brainvale, driven on the headless host.
add_executable(desktop_tests ${CMAKE_CURRENT_LIST_DIR}/desktop_host.cpp
  ${CMAKE_SOURCE_DIR}/desktop/DesktopHost.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/GameHarness.cpp)
target_include_directories(desktop_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/desktop)
target_link_libraries(desktop_tests PRIVATE brainvale_game eng_headless GTest::gtest GTest::gtest_main)
target_compile_definitions(desktop_tests PRIVATE BRAINVALE_ASSET_DIR="${BRAINVALE_ASSET_DIR}")
gtest_discover_tests(desktop_tests DISCOVERY_TIMEOUT 120)
