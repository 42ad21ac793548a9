# Plays SCRIPT in GAME on a fresh save folder WORK whose VALUES (a list of KEY=VALUE) are set
# first with PREFS, as a returning player's save would hold them; fails unless the script
# passes (exit code 0 and "done" in the output).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PREFS} --data-dir ${WORK} seed RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "mappora-prefs seed failed (${code})")
endif()
foreach(pair ${VALUES})
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} key)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${pair}" ${from} -1 value)
    execute_process(COMMAND ${PREFS} --data-dir ${WORK} set ${key} ${value} RESULT_VARIABLE code OUTPUT_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "mappora-prefs set ${key} ${value} failed (${code})")
    endif()
endforeach()
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK} --seed 11 --script ${SCRIPT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT "${out}${err}" MATCHES "done")
    message(FATAL_ERROR "exit code ${code}\n${out}\n${err}")
endif()
