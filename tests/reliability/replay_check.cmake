# A monkey run replayed by the automation mode of the real program, from
# the same saved game: the same scene, level and coins at the end.
#   cmake -DMONKEY=... -DBRAINVALE=... -DWORK=... -DSEED=... -DSCREEN=WxH -P replay_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${MONKEY} --events 1500 --seed ${SEED} --from-save --keep --screen ${SCREEN}
  --script ${WORK}/run.script OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "monkey failed (${rc}): ${out}")
endif()
if(NOT out MATCHES "ends in ([A-Za-z0-9]+) with varLevel ([0-9]+), coins ([0-9]+)")
  message(FATAL_ERROR "no summary in: ${out}")
endif()
set(scene ${CMAKE_MATCH_1})
set(level ${CMAKE_MATCH_2})
set(coins ${CMAKE_MATCH_3})
file(COPY_FILE ${WORK}/run.script.settings.dat ${WORK}/data/settings.dat)
file(READ ${WORK}/run.script script)
file(WRITE ${WORK}/replay.script "${script}dump state.json\n")
execute_process(COMMAND ${BRAINVALE} --headless --now 1767225600 --screen ${SCREEN} --data-dir ${WORK}/data
  --script ${WORK}/replay.script --output-dir ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "replay failed (${rc}): ${err}")
endif()
file(READ ${WORK}/state.json state)
string(JSON rscene GET "${state}" scene)
string(JSON rlevel GET "${state}" varLevel)
string(JSON rcoins GET "${state}" varJewel)
if(NOT "${rscene} ${rlevel} ${rcoins}" STREQUAL "${scene} ${level} ${coins}")
  message(FATAL_ERROR "monkey ended in ${scene}, level ${level}, ${coins} coins; "
    "its replay in ${rscene}, level ${rlevel}, ${rcoins} coins")
endif()
message(STATUS "replayed: ${scene}, level ${level}, ${coins} coins")
file(REMOVE_RECURSE ${WORK})
