# ExpectExit.cmake with an empty save folder FRESH first, for scripts that play a first run.
file(REMOVE_RECURSE "${FRESH}")
include(${CMAKE_CURRENT_LIST_DIR}/ExpectExit.cmake)
