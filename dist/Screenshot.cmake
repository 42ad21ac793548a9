# One screenshot of the metainfo: the game rendered offscreen on a fresh save folder SAVE that
# first gets the values SET (a ;-list of KEY=VALUE, written with the prefs tool PREFS).
file(REMOVE_RECURSE ${SAVE})
file(MAKE_DIRECTORY ${SAVE})
foreach(kv ${SET})
    string(REPLACE "=" ";" kv "${kv}")
    execute_process(COMMAND ${PREFS} --data-dir ${SAVE} set ${kv} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "cannot set ${kv}: ${err}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY LANGUAGE=en LC_ALL=C.UTF-8
                        ${GAME} --data-dir ${SAVE} --seed 11 ${ARGS} --screenshot ${OUT} --frames 300
                RESULT_VARIABLE code ERROR_VARIABLE err)
file(REMOVE_RECURSE ${SAVE})
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the screenshot ${OUT} failed (exit ${code}): ${err}")
endif()
