# A broken configuration asset stops the game at start (exit 1) naming the file and what is
# wrong, as a missing one does. Each case puts one broken file in a content folder of its own
# in front of the shipped content (SOURCE_DATA, BUILD_DATA).
file(REMOVE_RECURSE ${WORK})
set(n 0)
function(expect_refused asset text match)
    math(EXPR n "${n} + 1")
    set(n ${n} PARENT_SCOPE)
    set(content ${WORK}/case${n})
    file(WRITE ${content}/assets/${asset}.json "${text}")
    execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/save${n} --data ${content} --data ${BUILD_DATA}
                            --data ${SOURCE_DATA} --script ${SCRIPT}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 1 OR NOT "${err}" MATCHES "required asset broken: ${content}/assets/${match}")
        message(FATAL_ERROR "case ${n} (${asset}): exit ${code}, expected 1 and '${match}'\n${out}\n${err}")
    endif()
endfunction()

# The catalogue cut short, as a full disk or a broken copy leaves it.
file(READ ${SOURCE_DATA}/assets/Geography.json geography)
string(SUBSTRING "${geography}" 0 3000 cut)
expect_refused(Geography "${cut}" "Geography.json: not valid JSON \\(line [0-9]+, column [0-9]+: it ends too soon\\)")
expect_refused(Geography "{\"Countries\": []}" "Geography.json: no country is enabled")
expect_refused(Levels "[]" "Levels.json: expected a JSON object")
expect_refused(Levels "{\"list\": [{\"Country\": \"none\"}]}" "Levels.json: the list of Title_Logo holds no level")
expect_refused(QuizValues "" "QuizValues.json: not valid JSON \\(line 1, column 1: it ends too soon\\)")
expect_refused(PlayerXP "{\"x\": 1,\n}" "PlayerXP.json: not valid JSON \\(line 2, column 1\\)")
