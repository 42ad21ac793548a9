# Installs the build into a staging folder, moves the installed tree elsewhere, and runs the
# installed game there with the source and build folders hidden: it must find its data beside
# itself, render a screenshot and play a script. The content check must pass on the installed
# data folder alone.
string(MD5 tag "${BUILD}")
set(work /tmp/mappora-install-test-${tag})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${what} failed (exit ${code}):\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run("the install" ${CMAKE_COMMAND} -E env DESTDIR=${work}/stage ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr --strip)
file(RENAME ${work}/stage/usr ${work}/moved)
set(game ${work}/moved/${BINDIR}/mappora)
set(data ${work}/moved/share/mappora)
if(NOT EXISTS ${game} OR NOT IS_DIRECTORY ${data})
    message(FATAL_ERROR "the install lacks ${game} or ${data}")
endif()

# No path of the source or build tree is compiled into the installed game.
foreach(tree ${SOURCE} ${BUILD})
    file(STRINGS ${game} found REGEX "${tree}" LIMIT_COUNT 1)
    if(found)
        message(FATAL_ERROR "the installed game holds the path ${tree}: ${found}")
    endif()
endforeach()
# Only what the game reads is installed.
file(GLOB_RECURSE sources ${data}/*.svg ${data}/*.md ${data}/pictures.txt)
if(sources)
    message(FATAL_ERROR "source files installed: ${sources}")
endif()
run("the content check on the installed data" ${CHECK} check ${data})

# The game's runs, with the source tree (and the build tree, wherever it is) out of sight where
# the system lets a user mount in a namespace of their own.
configure_file(${SCRIPT} ${work}/game.script COPYONLY)
set(hide "")
foreach(tree ${BUILD} ${SOURCE})  # the build tree first: it may lie inside the source tree
    string(APPEND hide "mount -t tmpfs none '${tree}' && ")
endforeach()
execute_process(COMMAND unshare -rm sh -c "${hide} test ! -e '${SOURCE}/CMakeLists.txt'" RESULT_VARIABLE hidden
                OUTPUT_QUIET ERROR_QUIET)
function(play what)
    string(REPLACE ";" "' '" line "'${ARGN}'")
    if(hidden EQUAL 0)
        run(${what} unshare -rm sh -c "${hide} exec ${line}")
    else()
        message(STATUS "the source folder stays visible: this system refuses private mounts")
        run(${what} ${ARGN})
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

play("the installed game's screenshot" ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
     ${game} --data-dir ${work}/save-shot --screenshot ${work}/shot.png --frames 120)
file(SIZE ${work}/shot.png size)
if(size LESS 20000)
    message(FATAL_ERROR "the screenshot ${work}/shot.png is only ${size} bytes")
endif()
file(COPY_FILE ${work}/shot.png ${SHOT})
play("the installed game's script" ${game} --headless --data-dir ${work}/save-script --seed 11 --script ${work}/game.script)
if(NOT out MATCHES "done")
    message(FATAL_ERROR "the script did not finish:\n${out}")
endif()
file(REMOVE_RECURSE ${work})
