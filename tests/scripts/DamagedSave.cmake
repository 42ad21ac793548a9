# A player whose save was damaged hears of it in the game once: a save with one value that no
# longer reads (SCRIPT) and a file that is no store at all (FILE_SCRIPT) each show the notice,
# in its own words, at the first start, and not at the next (QUIET), when the save reads whole.
function(play folder script)
    execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/${folder} --seed 11 --script ${script}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "done")
        message(FATAL_ERROR "${folder} with ${script}: exit ${rc}\n${out}\n${err}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/entry ${WORK}/file)
execute_process(COMMAND ${PREFS} --data-dir ${WORK}/entry seed RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mappora-prefs seed failed (${rc})")
endif()
# The first value's cipher text turned into something that is not one.
file(READ ${WORK}/entry/preferences.json store)
string(FIND "${store}" "\": \"" at)
math(EXPR at "${at} + 4")
string(SUBSTRING "${store}" 0 ${at} head)
math(EXPR rest "${at} + 8")
string(SUBSTRING "${store}" ${rest} -1 tail)
file(WRITE ${WORK}/entry/preferences.json "${head}!!!!!!!!${tail}")
file(WRITE ${WORK}/file/preferences.json "not a store at all")

play(entry ${SCRIPT})
play(entry ${QUIET})
play(file ${FILE_SCRIPT})
play(file ${QUIET})
file(REMOVE_RECURSE ${WORK})
