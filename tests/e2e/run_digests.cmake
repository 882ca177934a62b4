# Plays a set of scripts through the automation mode of brainvale, each
# with a state dump after every wait, and compares every file they write
# (dumps and screenshots) byte for byte, by SHA-256, with the digests kept
# in tests/e2e/outputs.sha256. It holds what a timer, an action or a frame
# sees to what it saw when the digests were made: a loop that skips frames
# with nothing due, a faster decoder or a cache must leave them all alone.
# Called by CTest (and by tools/output-digests with UPDATE=ON) as cmake -P
# with:
#   BRAINVALE   the program
#   SOURCE_DIR  the source tree (the scripts and the digests are found there)
#   WORK_DIR    where the runs write (emptied first)
#   UPDATE      ON: write the digests from this run instead of comparing
cmake_minimum_required(VERSION 3.25)
set(digests "${SOURCE_DIR}/tests/e2e/outputs.sha256")

# name | script | options
set(runs
  "tour|tests/golden/tour.txt|--screen,1080x1920"
  "wide|tests/golden/shapes.txt|--screen,1536x2048"
  "tall|tests/golden/shapes.txt|--screen,1080x2400"
  "all_levels|tests/e2e/all_levels.txt|"
  "playthrough|tests/e2e/playthrough.txt|"
  "clock|tests/e2e/clock.txt|--now,1000000"
  "host_answers|tests/e2e/host_answers.txt|"
  "screenshots|tests/e2e/screenshots.txt|"
  "fit|tests/e2e/fit.txt|--screen,1536x2048")

file(REMOVE_RECURSE "${WORK_DIR}")
set(lines)
foreach(run ${runs})
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 script)
  list(LENGTH parts n)
  set(options)
  if(n GREATER 2)
    list(GET parts 2 options)
    string(REPLACE "," ";" options "${options}")
  endif()
  set(work "${WORK_DIR}/${name}")
  file(MAKE_DIRECTORY "${work}/out")
  # The script with a dump after every wait.
  file(STRINGS "${SOURCE_DIR}/${script}" script_lines)
  set(text "")
  set(count 0)
  foreach(line IN LISTS script_lines)
    string(APPEND text "${line}\n")
    if(line MATCHES "^wait[ \t]")
      math(EXPR count "${count} + 1")
      string(APPEND text "dump state_${count}.json\n")
    endif()
  endforeach()
  file(WRITE "${work}/script.txt" "${text}")
  execute_process(
    COMMAND "${BRAINVALE}" --headless --data-dir "${work}/data" --script "${work}/script.txt"
            --output-dir "${work}/out" ${options}
    WORKING_DIRECTORY "${work}/out"
    RESULT_VARIABLE rc
    OUTPUT_QUIET
    ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    string(REGEX MATCHALL "(^|\n)(line [0-9]+|brainvale:)[^\n]*" msgs "${err}")
    message(FATAL_ERROR "${script}: exit status ${rc}${msgs}")
  endif()
  file(GLOB_RECURSE written RELATIVE "${work}/out" "${work}/out/*")
  list(SORT written COMPARE NATURAL)
  foreach(f ${written})
    file(SHA256 "${work}/out/${f}" hash)
    list(APPEND lines "${hash}  ${name}/${f}")
  endforeach()
endforeach()

string(REPLACE ";" "\n" now "${lines}")
string(APPEND now "\n")
if(UPDATE)
  file(WRITE "${digests}" "${now}")
  list(LENGTH lines n)
  message(STATUS "wrote ${n} digests to ${digests}")
  return()
endif()
if(NOT EXISTS "${digests}")
  message(FATAL_ERROR "no digests at ${digests}: make them with tools/output-digests")
endif()
file(READ "${digests}" kept)
if(NOT now STREQUAL kept)
  file(WRITE "${WORK_DIR}/outputs.sha256" "${now}")
  execute_process(COMMAND diff "${digests}" "${WORK_DIR}/outputs.sha256"
    OUTPUT_VARIABLE d)
  string(SUBSTRING "${d}" 0 3000 d)
  message(FATAL_ERROR "outputs differ from the digests (< kept, > now; the files are under "
                      "${WORK_DIR}):\n${d}\nIf the change is meant (a new look, a level "
                      "changed), remake them with tools/output-digests.")
endif()
list(LENGTH lines n)
message(STATUS "${n} outputs byte for byte as kept")
