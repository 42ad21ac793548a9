# Runs COMMAND (a ;-list) and fails unless it exits with EXPECT and, when given, its
# output contains MATCH. With FRESH, that folder is emptied first (a new player's data).
if(DEFINED FRESH)
    file(REMOVE_RECURSE ${FRESH})
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT}\n${out}\n${err}")
endif()
if(DEFINED MATCH AND NOT "${out}${err}" MATCHES "${MATCH}")
    message(FATAL_ERROR "output does not contain '${MATCH}':\n${out}\n${err}")
endif()
