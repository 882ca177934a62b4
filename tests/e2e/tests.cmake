# End-to-end tests: scripts played through brainvale --headless, and unit
# tests of the script reader, the state dump and the game driver's clock.
if(NOT TARGET brainvale)
  return()
endif()
add_executable(automation_tests
  ${CMAKE_CURRENT_LIST_DIR}/automation_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/automation_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/automation_driver.cpp)
target_link_libraries(automation_tests PRIVATE brainvale_automation brainvale_harness
  GTest::gtest GTest::gtest_main)
brainvale_timeout(timeout 60)
gtest_discover_tests(automation_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${timeout}
  ENVIRONMENT XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME})

set(E2E_DIR ${CMAKE_CURRENT_LIST_DIR})
set(E2E_OUT ${CMAKE_BINARY_DIR}/e2e)

# brainvale_e2e(NAME SCRIPT name [DATA dir] [KEEP_DATA] [STATUS n] [ARGS ...]
#               [FILES ...] [ABSENT ...] [REPEAT] [MESSAGE regex])
function(brainvale_e2e name)
  cmake_parse_arguments(E "KEEP_DATA;REPEAT" "SCRIPT;DATA;STATUS;MESSAGE" "ARGS;FILES;ABSENT"
    ${ARGN})
  if(NOT E_SCRIPT)
    set(E_SCRIPT ${name})
  endif()
  if(NOT E_DATA)
    set(E_DATA ${name})
  endif()
  if(NOT DEFINED E_STATUS)
    set(E_STATUS 0)
  endif()
  if(E_KEEP_DATA)
    set(fresh OFF)
  else()
    set(fresh ON)
  endif()
  # Lists travel as comma-separated values through the command line.
  string(REPLACE ";" "," args "${E_ARGS}")
  string(REPLACE ";" "," files "${E_FILES}")
  string(REPLACE ";" "," absent "${E_ABSENT}")
  set(message)
  if(DEFINED E_MESSAGE)
    set(message "-DMESSAGE=${E_MESSAGE}")
  endif()
  add_test(NAME e2e_${name}
    COMMAND ${CMAKE_COMMAND}
      -DBRAINVALE=$<TARGET_FILE:brainvale>
      -DSCRIPT=${E2E_DIR}/${E_SCRIPT}.txt
      -DDATA_DIR=${E2E_OUT}/data/${E_DATA}
      -DWORK_DIR=${E2E_OUT}/${name}
      -DFRESH=${fresh}
      -DSTATUS=${E_STATUS}
      -DEXTRA_ARGS=${args}
      -DFILES=${files}
      -DABSENT=${absent}
      -DREPEAT=${E_REPEAT}
      ${message}
      -P ${E2E_DIR}/run_script.cmake)
  brainvale_timeout(timeout 60)
  set_tests_properties(e2e_${name} PROPERTIES TIMEOUT ${timeout}
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME}")
endfunction()

# Levels 1 to 11 from an empty data directory, then a second start of the
# program on the same directory.
brainvale_e2e(playthrough)
brainvale_e2e(playthrough_resume DATA playthrough KEEP_DATA)
set_tests_properties(e2e_playthrough PROPERTIES FIXTURES_SETUP e2e_played)
set_tests_properties(e2e_playthrough_resume PROPERTIES FIXTURES_REQUIRED e2e_played)
# All 31 levels won in a row from an empty data directory; next after the
# last one leads back to it.
brainvale_e2e(all_levels)

# Touches land through the fit on screens wider and taller than 9:16.
brainvale_e2e(fit_wide SCRIPT fit ARGS --screen 1536x2048)
brainvale_e2e(fit_tall SCRIPT fit ARGS --screen 1080x2400)

# The virtual clock: four hours of waiting, the start time, background.
brainvale_e2e(clock ARGS --now 1000000)
# Videos and purchases end only by the script's word.
brainvale_e2e(host_answers)
# The same script on a fresh directory gives the same files, byte for byte.
brainvale_e2e(determinism FILES state.json level.png REPEAT)

# Pictures for review: home, a level with the pause menu, the level
# complete screen and the shop, under e2e/screenshots in the build folder.
brainvale_e2e(screenshots FILES home.png level_pause.png level_complete.png shop.png)

# Refused scripts run nothing (exit 2); a failed expect stops the run (1).
brainvale_e2e(error_unknown_command STATUS 2 ABSENT ran.json)
brainvale_e2e(error_bad_argument STATUS 2 ABSENT ran.json)
brainvale_e2e(error_expect STATUS 1 FILES before.json ABSENT after.json)
# Pixel checks: each channel within the tolerance passes, one step more
# fails and names the colour found; a point off the frame fails too.
brainvale_e2e(error_pixel STATUS 1 FILES before.json ABSENT after.json
  MESSAGE "line 8: expect failed: pixel 300 1650 is B2D8E1, wanted B9D8E1 \\(tolerance 6\\)")
brainvale_e2e(error_pixel_outside STATUS 1
  MESSAGE "line 3: expect failed: pixel 1080 100 is outside the frame")

# The command line of the mode: a script from standard input, and options
# that are refused before the game starts.
add_test(NAME e2e_script_from_stdin
  COMMAND sh -c "printf 'wait 1\\nexpect scene SceneHome\\ndump -\\n' | \"$0\" --headless --data-dir \"$1\" --script - 2>/dev/null | grep -q '\"scene\": \"SceneHome\"'"
    $<TARGET_FILE:brainvale> ${E2E_OUT}/data/stdin)
# Each is refused with status 2: a bad frame size or clock, a missing value
# or script file, a script without --headless.
add_test(NAME e2e_bad_options
  COMMAND sh -c "for opts in '--screen 1080' '--screen 0x1920' '--now soon' '--script' '--script no-such.txt'; do
      \"$0\" --headless --data-dir \"$1\" $opts </dev/null 2>/dev/null
      [ $? -eq 2 ] || { echo \"not refused: $opts\"; exit 1; }
    done
    \"$0\" --script \"$2\" </dev/null 2>/dev/null; [ $? -eq 2 ]"
    $<TARGET_FILE:brainvale> ${E2E_OUT}/data/options ${E2E_DIR}/fit.txt)
brainvale_timeout(timeout 30)
set_tests_properties(e2e_script_from_stdin e2e_bad_options PROPERTIES TIMEOUT ${timeout}
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME}")

# Every dump and screenshot of a set of scripts (a dump after each wait)
# byte for byte as kept in outputs.sha256: what timers, actions and frames
# see stays as it was. Remake the digests with tools/output-digests when a
# change of the game's look or play is meant.
add_test(NAME e2e_outputs_unchanged
  COMMAND ${CMAKE_COMMAND}
    -DBRAINVALE=$<TARGET_FILE:brainvale>
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DWORK_DIR=${E2E_OUT}/outputs
    -P ${E2E_DIR}/run_digests.cmake)
brainvale_timeout(timeout 300)
set_tests_properties(e2e_outputs_unchanged PROPERTIES TIMEOUT ${timeout}
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${BRAINVALE_TEST_DATA_HOME}")
