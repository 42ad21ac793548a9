# Configures a one-line project that includes cmake/PrefsKey.cmake with good and bad keys.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(k NONE)\ninclude(${KEY_SCRIPT})\n")

set(bad_keys
    "tooshort0123"
    "k7m2p9q4r1s8t3v6w0x5y2z7a4b9c1d6e"   # 33 characters
    "K7M2P9Q4R1S8T3V6W0X5Y2Z7A4B9C1D6"    # upper case
    "k7m2p9q4r1s8t3v6w0x5y2z7a4b9c1d-"    # punctuation
    "k7m2p9q4r1s8t3v6w0x5y2z7a4b9c1dé")   # not ASCII
set(n 0)
foreach(key IN LISTS bad_keys)
    math(EXPR n "${n} + 1")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/bad${n} "-DMAPPORA_PREFS_KEY=${key}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(rc EQUAL 0)
        message(FATAL_ERROR "configure accepted malformed key number ${n}")
    endif()
    if(NOT err MATCHES "MAPPORA_PREFS_KEY is malformed")
        message(FATAL_ERROR "no clear message for malformed key number ${n}:\n${err}")
    endif()
    string(FIND "${out}${err}" "${key}" shown)
    if(NOT shown EQUAL -1)
        message(FATAL_ERROR "the configure output shows malformed key number ${n}")
    endif()
endforeach()

set(good "abcdefghijklmnopqrstuvwxyz012345")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/good "-DMAPPORA_PREFS_KEY=${good}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configure refused a well-formed key:\n${err}")
endif()
file(READ ${WORK}/good/generated/BuildSettings.h header)
string(FIND "${out}${err}${header}" "${good}" shown)
if(NOT shown EQUAL -1)
    message(FATAL_ERROR "the key text is readable in the configure output or the generated header")
endif()
file(REMOVE_RECURSE ${WORK})
