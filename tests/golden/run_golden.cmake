# Plays one golden script through the automation mode of brainvale on a
# fresh data directory and compares its screenshots with the goldens.
# Called by CTest (and by tools/goldens with UPDATE=ON) as cmake -P with:
#   BRAINVALE   the program
#   COMPARE     the golden_compare program
#   SCRIPT      the script file
#   SCREEN      the frame size, WxH
#   GOLDEN_DIR  where the goldens of this screen size live
#   WORK_DIR    where the screenshots are written (emptied first)
#   UPDATE      ON: write the goldens from this run instead of comparing
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/shots")
execute_process(
  COMMAND "${BRAINVALE}" --headless --data-dir "${WORK_DIR}/data" --screen "${SCREEN}"
          --script "${SCRIPT}" --output-dir "${WORK_DIR}/shots"
  WORKING_DIRECTORY "${WORK_DIR}/shots"
  RESULT_VARIABLE rc
  OUTPUT_QUIET
  ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  # The program's own lines, each on a line of its own.
  string(REGEX MATCHALL "(^|\n)(line [0-9]+|brainvale:)[^\n]*" msgs "${err}")
  list(TRANSFORM msgs STRIP)
  list(JOIN msgs "\n  " shown)
  message(FATAL_ERROR "${SCRIPT}: exit status ${rc}:\n  ${shown}")
endif()
if(UPDATE)
  set(mode --update)
endif()
execute_process(
  COMMAND "${COMPARE}" ${mode} "${GOLDEN_DIR}" "${WORK_DIR}/shots"
  RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "screenshots differ from the goldens in ${GOLDEN_DIR}: look at the "
                      ".diff.png files in ${WORK_DIR}/shots; if the change is wanted, remake "
                      "the goldens with tools/goldens and look at every one that changed")
endif()
