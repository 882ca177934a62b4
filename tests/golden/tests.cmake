# Golden screenshots: scripts played through brainvale --headless at three
# screen shapes, every picture compared with its reviewed golden. Remake
# them with tools/goldens (and look at what changed) when a change of the
# look is meant.
if(NOT TARGET brainvale)
  return()
endif()

add_executable(golden_compare ${CMAKE_CURRENT_LIST_DIR}/golden_compare.cpp)
target_link_libraries(golden_compare PRIVATE PkgConfig::SDL2)

set(GOLDEN_SRC ${CMAKE_CURRENT_LIST_DIR})
# name, script, screen
set(GOLDEN_RUNS
  "tour\;tour\;1080x1920"
  "wide\;shapes\;1536x2048"
  "tall\;shapes\;1080x2400")
foreach(run ${GOLDEN_RUNS})
  list(GET run 0 name)
  list(GET run 1 script)
  list(GET run 2 screen)
  add_test(NAME golden_${name}
    COMMAND ${CMAKE_COMMAND}
      -DBRAINVALE=$<TARGET_FILE:brainvale>
      -DCOMPARE=$<TARGET_FILE:golden_compare>
      -DSCRIPT=${GOLDEN_SRC}/${script}.txt
      -DSCREEN=${screen}
      -DGOLDEN_DIR=${GOLDEN_SRC}/${screen}
      -DWORK_DIR=${CMAKE_BINARY_DIR}/golden/${name}
      -P ${GOLDEN_SRC}/run_golden.cmake)
  brainvale_timeout(timeout 120)
  set_tests_properties(golden_${name} PROPERTIES TIMEOUT ${timeout}
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME}")
endforeach()

# A script that fails says where, on a line of its own.
add_test(NAME golden_failure_says_its_line
  COMMAND ${CMAKE_COMMAND}
    -DBRAINVALE=$<TARGET_FILE:brainvale>
    -DCOMPARE=$<TARGET_FILE:golden_compare>
    -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/e2e/error_expect.txt
    -DSCREEN=1080x1920
    -DGOLDEN_DIR=${GOLDEN_SRC}/1080x1920
    -DWORK_DIR=${CMAKE_BINARY_DIR}/golden/failure
    -P ${GOLDEN_SRC}/run_golden.cmake)
brainvale_timeout(timeout 60)
set_tests_properties(golden_failure_says_its_line PROPERTIES TIMEOUT ${timeout}
  PASS_REGULAR_EXPRESSION "error_expect.txt: exit status 1:\n[ \n]*line 4: expect failed: varJewel is 1, wanted 2\n"
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME}")
