# Runs mappora-prefs against a save folder of its own and checks output and exit status.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/save)
set(SAVE ${WORK}/save)

# run(<expected exit> <output var> args...)
function(run expected outvar)
    # HOME points into the work folder: no case may reach the real save folder.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home --unset=XDG_DATA_HOME ${TOOL} ${ARGN}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE
                    TIMEOUT 20)
    if(NOT rc EQUAL expected)
        string(REPLACE ";" " " shown "${ARGN}")
        message(FATAL_ERROR "mappora-prefs ${shown}: exit ${rc}, expected ${expected}\nstdout: ${out}\nstderr: ${err}")
    endif()
    if(expected EQUAL 2 AND err STREQUAL "")
        string(REPLACE ";" " " shown "${ARGN}")
        message(FATAL_ERROR "mappora-prefs ${shown}: exit 2 without a message")
    endif()
    set(${outvar} "${out}" PARENT_SCOPE)
    set(${outvar}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
    if(NOT "${actual}" STREQUAL "${expected}")
        message(FATAL_ERROR "${what}: got '${actual}', expected '${expected}'")
    endif()
endfunction()

# encrypt / decrypt round trip, with the sizes of one and two blocks.
run(0 one encrypt "Coins")
string(LENGTH "${one}" len)
expect_equal(${len} 44 "cipher text of one block")
run(0 back decrypt "${one}")
expect_equal("${back}" "Coins" "decrypt of encrypt")
run(0 two encrypt "a text of thirty-three bytes long")
string(LENGTH "${two}" len)
expect_equal(${len} 88 "cipher text of two blocks")

# First run: seeding a fresh folder writes every variable of the registry with its default.
run(0 seeded --data-dir ${SAVE} seed)
run(0 dump --data-dir ${SAVE} dump --json)
string(JSON count LENGTH "${dump}")
expect_equal(${count} 38 "entries after the first run")
foreach(pair "Language=" "AgePlayer=-1" "Hint50_50=-1" "Coins=0" "NotificationsAllowedByUser=True"
        "Category_Title=1" "DailyBonusLastCollectdDay=" "energy=30" "TimeForEnergy=")
    string(REGEX MATCH "^([^=]*)=(.*)$" ignored "${pair}")
    set(key "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    string(JSON value GET "${dump}" ${key})
    expect_equal("${value}" "${expected}" "default of ${key}")
endforeach()
# The table lists the variables in declaration order.
run(0 table --data-dir ${SAVE} dump)
string(REGEX MATCHALL "\n[A-Za-z_0-9]+" names "${table}")
list(GET names 0 first)
list(GET names 36 last)
expect_equal("${first}/${last}" "\nLanguage/\nTimeForEnergy" "dump order")

# set / get round trips, written in the type's canonical text; the table shows the value.
run(0 ignored --data-dir ${SAVE} set Coins " 125 ")
run(0 value --data-dir ${SAVE} get Coins)
expect_equal("${value}" "125" "Coins after set")
run(0 ignored --data-dir=${SAVE} set IsMusic false)
run(0 value --data-dir ${SAVE} get IsMusic)
expect_equal("${value}" "False" "IsMusic after set")
run(0 ignored --data-dir ${SAVE} set --force Coins -7)
run(0 table --data-dir ${SAVE} dump)
if(NOT table MATCHES "\nCoins +int +-7\n")
    message(FATAL_ERROR "table dump does not show Coins = -7:\n${table}")
endif()
run(0 ignored --data-dir ${SAVE} set Language "Deutsch")
run(0 value --data-dir ${SAVE} get Language)
expect_equal("${value}" "Deutsch" "Language after set")

# Values the game can never hold are refused, and stored only with --force.
run(0 ignored --data-dir ${SAVE} set Coins 40)
foreach(pair "Coins=-1" "energy=-5" "LivesAdditional=2147483647" "Title_Logo=0" "ActiveTask=6"
        "TimeForEnergy=tomorrow" "TimeForEnergy=02/30/2024 10:00:00" "KnownCountries=France"
        "SeenNews={}" "DailyTasksData={\"a\":")
    string(REGEX MATCH "^([^=]*)=(.*)$" ignored "${pair}")
    run(2 ignored --data-dir ${SAVE} set ${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    run(0 ignored --data-dir ${SAVE} set ${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" --force)
    run(0 value --data-dir ${SAVE} get ${CMAKE_MATCH_1})
    expect_equal("${value}" "${CMAKE_MATCH_2}" "${CMAKE_MATCH_1} after set --force")
endforeach()
run(0 ignored --data-dir ${SAVE} set TimeForEnergy "03/07/2024 14:05:09")
run(0 ignored --data-dir ${SAVE} set KnownCountries "[\"France\"]")
run(0 ignored --data-dir ${SAVE} set Coins 2147483647)
run(2 ignored --data-dir ${SAVE} get Coins --force)

# An empty --data-dir is bad input, never the real save folder.
# (Called directly: an empty argument does not survive a function's argument list.)
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home --unset=XDG_DATA_HOME ${TOOL} --data-dir "" seed
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--data-dir needs a folder")
    message(FATAL_ERROR "--data-dir \"\" seed: exit ${rc}\n${err}")
endif()
run(2 ignored "--data-dir=" dump)
if(EXISTS ${WORK}/home)
    message(FATAL_ERROR "--data-dir \"\" reached the default save folder")
endif()

# A FIFO or folder named like the store is refused with a message, never opened or moved.
file(MAKE_DIRECTORY ${WORK}/special)
execute_process(COMMAND mkfifo ${WORK}/special/preferences.json RESULT_VARIABLE rc)
expect_equal("${rc}" "0" "mkfifo")
foreach(command dump seed "get;Coins" "set;Coins;5")
    run(2 ignored --data-dir ${WORK}/special ${command})
    if(NOT ignored_err MATCHES "not a regular file")
        message(FATAL_ERROR "${command} on a FIFO: no message naming it\n${ignored_err}")
    endif()
endforeach()
file(GLOB left ${WORK}/special/*)
# The lock that set and seed take beside the store is the only other file.
list(REMOVE_ITEM left ${WORK}/special/preferences.lock)
expect_equal("${left}" "${WORK}/special/preferences.json" "files beside the FIFO")

# A save of another build's key: nothing is added to it, so the two sets never mix.
file(MAKE_DIRECTORY ${WORK}/other)
set(foreign "{\"version\": 1, \"entries\": {\"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3ODk=\": \"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3ODk=\", \"WllYV1ZVVFNSUVBPTk1MS0pJSEdGRURDQkE5ODc2NTQ=\": \"\"}}\n")
file(WRITE ${WORK}/other/preferences.json "${foreign}")
run(2 ignored --data-dir ${WORK}/other set Coins 5)
if(NOT ignored_err MATCHES "another key")
    message(FATAL_ERROR "set on another key's save: no message naming it\n${ignored_err}")
endif()
run(2 ignored --data-dir ${WORK}/other seed)
file(READ ${WORK}/other/preferences.json after)
expect_equal("${after}" "${foreign}" "another key's save after the tool")

# Exit status 2: bad input of every kind.
run(2 ignored)
run(2 ignored frobnicate)
run(2 ignored --bogus dump)
run(2 ignored --data-dir)
run(2 ignored encrypt)
run(2 ignored --data-dir ${SAVE} get)
run(2 ignored --data-dir ${SAVE} get Coins extra)
run(2 ignored --data-dir ${SAVE} get Coins --json)
run(2 ignored decrypt "not base64!")
run(2 ignored decrypt "AAAA")
run(2 ignored --data-dir ${SAVE} set Coins lots)
run(2 ignored --data-dir ${SAVE} set Coins 99999999999)
run(2 ignored --data-dir ${SAVE} set IsMusic yes)
run(2 ignored --data-dir ${SAVE} set coins 5)
run(2 ignored --data-dir ${WORK}/no-such-folder dump)
# A missing entry is not bad input.
file(MAKE_DIRECTORY ${WORK}/empty)
run(1 ignored --data-dir ${WORK}/empty get Coins)

# An unreadable save is reported and left exactly as it was: no backup, no rewrite.
file(MAKE_DIRECTORY ${WORK}/broken)
file(WRITE ${WORK}/broken/preferences.json "{\"version\": 1, \"entries\": {\"abc\": ")
run(2 ignored --data-dir ${WORK}/broken dump)
run(2 ignored --data-dir ${WORK}/broken set Coins 5)
run(2 ignored --data-dir ${WORK}/broken seed)
file(READ ${WORK}/broken/preferences.json after)
expect_equal("${after}" "{\"version\": 1, \"entries\": {\"abc\": " "unreadable save after the tool")
file(GLOB left ${WORK}/broken/*)
list(REMOVE_ITEM left ${WORK}/broken/preferences.lock)
list(LENGTH left files)
expect_equal(${files} 1 "files in the unreadable save folder")

file(REMOVE_RECURSE ${WORK})
