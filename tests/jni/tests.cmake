# The JNI test: a real JVM, the Java stand-in of the host activity, and the
# game linked with the Android library's code. Without a JDK the configure
# step stops unless BRAINVALE_ANDROID is OFF, so these never drop out unseen.
if(BRAINVALE_ANDROID)
  add_executable(jni_tests ${CMAKE_CURRENT_LIST_DIR}/jni_bridge.cpp)
  target_include_directories(jni_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(jni_tests PRIVATE brainvale_jni brainvale_harness ${JAVA_JVM_LIBRARY}
    GTest::gtest GTest::gtest_main)
  get_filename_component(BRAINVALE_JVM_DIR ${JAVA_JVM_LIBRARY} DIRECTORY)
  # Exported symbols let the JVM find the native methods in the program
  # itself, as it finds them in libbrainvale.so on the device.
  set_target_properties(jni_tests PROPERTIES ENABLE_EXPORTS ON BUILD_RPATH ${BRAINVALE_JVM_DIR})
  target_compile_definitions(jni_tests PRIVATE
    BRAINVALE_ASSET_DIR="${BRAINVALE_ASSET_DIR}"
    BRAINVALE_JAVA_CLASSES="${BRAINVALE_JAVA_CLASSES}")
  add_dependencies(jni_tests brainvale_java_stub)
  brainvale_timeout(timeout 60)
  gtest_discover_tests(jni_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS jni TIMEOUT ${timeout}
    ENVIRONMENT XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME})
endif()
