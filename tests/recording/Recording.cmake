# Plays tests/recording/sound.script through SDL's disk audio driver over the stand-in music
# and lets the checker listen to the recording (see RecordingCheck.cpp).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CHECK} fixture ${WORK}/music RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "cannot write the stand-in music")
endif()
execute_process(COMMAND ${MAPPORA} --data-dir ${WORK}/save --seed 11 --verbose --script ${SCRIPT}
                        --audio-out ${WORK}/sound.raw --data ${WORK}/music --data ${BUILD_DATA} --data ${SOURCE_DATA}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE ${WORK}/run.log "${out}${err}")
if(NOT code EQUAL 0 OR NOT "${out}" MATCHES "done")
    message(FATAL_ERROR "the script failed (exit ${code}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${CHECK} check ${WORK}/sound.raw ${WORK}/run.log RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the recording is not right (see above; the run's log is ${WORK}/run.log)")
endif()
