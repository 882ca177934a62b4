# The fuzz targets without libFuzzer: the kept corpus replayed by every test
# run (and under the sanitizers in CI). The libFuzzer build itself is
# tests/fuzz/CMakeLists.txt, driven by tests/fuzz/run.
set(FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(fuzz_settings_corpus ${FUZZ_DIR}/fuzz_settings.cpp ${FUZZ_DIR}/corpus_main.cpp)
target_link_libraries(fuzz_settings_corpus PRIVATE eng)
add_test(NAME fuzz.settings.corpus COMMAND fuzz_settings_corpus ${FUZZ_DIR}/corpus/settings)
add_executable(fuzz_font_corpus ${FUZZ_DIR}/fuzz_font.cpp ${FUZZ_DIR}/corpus_main.cpp)
target_link_libraries(fuzz_font_corpus PRIVATE eng)
add_test(NAME fuzz.font.corpus COMMAND fuzz_font_corpus ${FUZZ_DIR}/corpus/font)

if(EXISTS ${CMAKE_SOURCE_DIR}/automation/AutomationScript.cpp)
  add_executable(fuzz_script_corpus ${FUZZ_DIR}/fuzz_script.cpp ${FUZZ_DIR}/corpus_main.cpp
    ${CMAKE_SOURCE_DIR}/automation/AutomationScript.cpp)
  target_include_directories(fuzz_script_corpus PRIVATE ${CMAKE_SOURCE_DIR}/automation)
  target_link_libraries(fuzz_script_corpus PRIVATE eng)  # its number reading
  add_test(NAME fuzz.script.corpus COMMAND fuzz_script_corpus ${FUZZ_DIR}/corpus/script)
endif()
brainvale_timeout(timeout 60)
set_tests_properties(fuzz.settings.corpus fuzz.font.corpus PROPERTIES TIMEOUT ${timeout})
if(TEST fuzz.script.corpus)
  set_tests_properties(fuzz.script.corpus PROPERTIES TIMEOUT ${timeout})
endif()

# The fuzz runner fails when a fuzzer it must run is missing (checked before
# it builds anything, so this costs only the fuzz build's configure step).
find_program(BRAINVALE_CLANG clang)
if(BRAINVALE_CLANG)
  add_test(NAME fuzz.runner.refuses_a_missing_target
    COMMAND sh -c "out=$(FUZZ_SECONDS=1 FUZZ_TARGETS='settings nosuch' BRAINVALE_FUZZ_BUILD_DIR=\"$1\" \"$0\" 2>&1); rc=$?; printf '%s\\n' \"$out\"; [ $rc -ne 0 ] && printf '%s\\n' \"$out\" | grep -q '^fuzz: nosuch: no such target' && ! printf '%s\\n' \"$out\" | grep -q '^fuzz: settings'"
      ${FUZZ_DIR}/run ${CMAKE_BINARY_DIR}/fuzz-runner-check)
  set_tests_properties(fuzz.runner.refuses_a_missing_target PROPERTIES TIMEOUT ${timeout})
endif()
