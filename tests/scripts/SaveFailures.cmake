# The game against save folders it cannot use: a FIFO where the store should be is refused
# at once with a message (never opened: that would block for ever), and a last save that
# cannot be written ends the program with a non-zero status and the reason.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/fifo ${WORK}/unwritable/preferences.json.tmp)
execute_process(COMMAND mkfifo ${WORK}/fifo/preferences.json RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkfifo failed: ${rc}")
endif()

function(play folder expect match)
    execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/${folder} --script ${SCRIPT} RESULT_VARIABLE rc
                    OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    if(NOT rc STREQUAL "${expect}")
        message(FATAL_ERROR "${folder}: exit '${rc}', expected ${expect}\n${out}\n${err}")
    endif()
    if(NOT err MATCHES "${match}")
        message(FATAL_ERROR "${folder}: no message matching '${match}':\n${err}")
    endif()
endfunction()

play(fifo 1 "not a regular file")
play(unwritable 1 "the last save could not be written")
if(NOT IS_DIRECTORY ${WORK}/unwritable/preferences.json.tmp OR EXISTS ${WORK}/unwritable/preferences.json)
    message(FATAL_ERROR "the unwritable folder was changed")
endif()
file(REMOVE_RECURSE ${WORK})
