# Reliability: the random player, kill -9 durability, host callbacks from
# many threads, scene churn leak checks and a broken asset folder.
set(REL_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(brainvale_reliability_support STATIC ${REL_DIR}/Invariants.cpp)
target_include_directories(brainvale_reliability_support PUBLIC ${REL_DIR})
target_link_libraries(brainvale_reliability_support PUBLIC brainvale_harness)

add_executable(brainvale_monkey ${REL_DIR}/monkey.cpp)
target_link_libraries(brainvale_monkey PRIVATE brainvale_reliability_support)

# Fixed seeds, fresh and from a saved game, on a tall and a wide screen as
# well as the canvas size: 200,000 events in all under the sanitizers, where
# the monkey's long run counts; the plain build plays a shorter round of each.
if(BRAINVALE_SANITIZE)
  set(MONKEY_EVENTS 50000)
  set(monkey_timeout 900)
else()
  set(MONKEY_EVENTS 5000)
  set(monkey_timeout 120)
endif()
foreach(run "1;fresh;1080x1920" "2;fresh;1080x2400" "3;save;1080x1920" "4;save;1536x2048")
  list(GET run 0 seed)
  list(GET run 1 start)
  list(GET run 2 screen)
  set(extra)
  if(start STREQUAL "save")
    set(extra --from-save)
  endif()
  add_test(NAME monkey.seed${seed}.${start}
    COMMAND brainvale_monkey --events ${MONKEY_EVENTS} --seed ${seed} --screen ${screen} ${extra})
  set_tests_properties(monkey.seed${seed}.${start} PROPERTIES TIMEOUT ${monkey_timeout}
    LABELS reliability)
endforeach()

add_executable(settings_writer ${REL_DIR}/settings_writer.cpp)
target_link_libraries(settings_writer PRIVATE eng)

# The test files: every source here but the helpers above.
file(GLOB REL_TEST_SOURCES CONFIGURE_DEPENDS ${REL_DIR}/*.cpp)
list(REMOVE_ITEM REL_TEST_SOURCES ${REL_DIR}/Invariants.cpp ${REL_DIR}/monkey.cpp
  ${REL_DIR}/settings_writer.cpp)
if(NOT TARGET brainvale)
  list(REMOVE_ITEM REL_TEST_SOURCES ${REL_DIR}/program_hostile.cpp)
endif()
add_executable(reliability_tests ${REL_TEST_SOURCES})
target_link_libraries(reliability_tests PRIVATE brainvale_reliability_support GTest::gtest
  GTest::gtest_main)
target_compile_definitions(reliability_tests PRIVATE BRAINVALE_ASSET_DIR="${BRAINVALE_ASSET_DIR}"
  SETTINGS_WRITER="$<TARGET_FILE:settings_writer>")
add_dependencies(reliability_tests settings_writer)
# The hostile-input tests run the real program as a player would.
if(TARGET brainvale)
  target_compile_definitions(reliability_tests PRIVATE BRAINVALE="$<TARGET_FILE:brainvale>"
    BRAINVALE_COMMIT="${BRAINVALE_COMMIT}")
  add_dependencies(reliability_tests brainvale)
endif()
brainvale_timeout(timeout 180)
gtest_discover_tests(reliability_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS reliability
  TIMEOUT ${timeout} ENVIRONMENT XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME})
# The bad asset test plays the sounds on the real mixer.
target_include_directories(reliability_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/backends)
target_link_libraries(reliability_tests PRIVATE eng_sdl)

# The scripts the monkey writes replay in the real program's automation mode.
if(TARGET brainvale AND EXISTS ${CMAKE_SOURCE_DIR}/automation/AutomationScript.cpp)
  brainvale_timeout(timeout 60)
  foreach(seed 5 7)
    set(screen 1080x1920)
    if(seed EQUAL 7)
      set(screen 1200x1920)
    endif()
    add_test(NAME monkey.replay.seed${seed} COMMAND ${CMAKE_COMMAND}
      -DMONKEY=$<TARGET_FILE:brainvale_monkey> -DBRAINVALE=$<TARGET_FILE:brainvale>
      -DWORK=${CMAKE_BINARY_DIR}/monkey-replay-${seed} -DSEED=${seed} -DSCREEN=${screen}
      -P ${REL_DIR}/replay_check.cmake)
    set_tests_properties(monkey.replay.seed${seed} PROPERTIES TIMEOUT ${timeout}
      LABELS reliability)
  endforeach()
endif()
