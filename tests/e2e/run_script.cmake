# Runs one script through the automation mode of brainvale and checks what
# came of it. Called by CTest as cmake -P with:
#   BRAINVALE   the program
#   SCRIPT      the script file
#   DATA_DIR    the data directory
#   FRESH       ON: DATA_DIR is emptied first (a new installation)
#   WORK_DIR    where the run starts and its outputs land (--output-dir);
#               emptied first
#   STATUS      the exit status wanted (default 0)
#   EXTRA_ARGS  more options, comma-separated
#   FILES       files the run must have written, relative to WORK_DIR,
#               comma-separated
#   ABSENT      files the run must not have written, comma-separated
#   MESSAGE     a regular expression that the script's messages must match
#   REPEAT      ON: run a second time on fresh copies of DATA_DIR and
#               WORK_DIR and compare every one of FILES byte for byte
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
foreach(v EXTRA_ARGS FILES ABSENT)
  string(REPLACE "," ";" ${v} "${${v}}")
endforeach()

function(run_once data work)
  if(FRESH)
    file(REMOVE_RECURSE "${data}")
  endif()
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  execute_process(
    COMMAND "${BRAINVALE}" --headless --data-dir "${data}" --script "${SCRIPT}"
      --output-dir "${work}" ${EXTRA_ARGS}
    WORKING_DIRECTORY "${work}"
    RESULT_VARIABLE rc
    ERROR_VARIABLE err)
  # The engine's debug lines are noise here; the script's own messages are
  # the ones that name a line or the program.
  string(REGEX MATCHALL "(^|\n)(line [0-9]+|[^\n]*: line [0-9]+|brainvale:)[^\n]*" msgs "${err}")
  foreach(m ${msgs})
    message(STATUS "${m}")
  endforeach()
  if(DEFINED MESSAGE AND NOT msgs MATCHES "${MESSAGE}")
    message(FATAL_ERROR "${SCRIPT}: no message matches \"${MESSAGE}\"")
  endif()
  if(NOT rc STREQUAL "${STATUS}")
    message(FATAL_ERROR "${SCRIPT}: exit status ${rc}, wanted ${STATUS}")
  endif()
  foreach(f ${FILES})
    if(NOT EXISTS "${work}/${f}")
      message(FATAL_ERROR "${SCRIPT}: ${f} was not written")
    endif()
  endforeach()
  foreach(f ${ABSENT})
    if(EXISTS "${work}/${f}")
      message(FATAL_ERROR "${SCRIPT}: ${f} was written, but nothing should have run")
    endif()
  endforeach()
endfunction()

run_once("${DATA_DIR}" "${WORK_DIR}")
if(REPEAT)
  run_once("${DATA_DIR}-again" "${WORK_DIR}-again")
  foreach(f ${FILES})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/${f}"
      "${WORK_DIR}-again/${f}" RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      message(FATAL_ERROR "${SCRIPT}: ${f} differs between two runs")
    endif()
  endforeach()
endif()
