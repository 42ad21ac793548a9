# One save folder, two users of it: while a first copy holds the folder's lock (held here by
# FLOCK, as the game holds it), a second copy of GAME refuses to start and leaves the save as it
# was, and PREFS refuses to write but still reads. Once the lock is free, both work again.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(lockfile ${WORK}/preferences.lock)
set(save ${WORK}/preferences.json)

function(run expected match)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REPLACE ";" " " shown "${ARGN}")
    if(NOT code EQUAL expected)
        message(FATAL_ERROR "${shown}: exit ${code}, expected ${expected}\n${out}\n${err}")
    endif()
    if(NOT "${out}${err}" MATCHES "${match}")
        message(FATAL_ERROR "${shown}: output does not contain '${match}':\n${out}\n${err}")
    endif()
endfunction()

run(0 "" ${PREFS} --data-dir ${WORK} seed)
run(0 "" ${PREFS} --data-dir ${WORK} set Coins 7)
file(SHA256 ${save} before)

set(game ${GAME} --headless --data-dir ${WORK} --layout scenes/instant --script ${SCRIPT})
run(1 "Mappora is already running with this save folder \\(${WORK}\\)" ${FLOCK} ${lockfile} ${game})
file(SHA256 ${save} after)
if(NOT before STREQUAL after)
    message(FATAL_ERROR "the second copy changed the save")
endif()
run(1 "Mappora is running with the save folder" ${FLOCK} ${lockfile} ${PREFS} --data-dir ${WORK} set Coins 9)
run(1 "Mappora is running with the save folder" ${FLOCK} ${lockfile} ${PREFS} --data-dir ${WORK} seed)
run(0 "^7\n$" ${FLOCK} ${lockfile} ${PREFS} --data-dir ${WORK} get Coins)

# The lock is gone with its holder.
run(0 "done" ${game})
run(0 "Coins = 9" ${PREFS} --data-dir ${WORK} set Coins 9)
