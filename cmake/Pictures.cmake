# Every SVG under data/ becomes a PNG under the build's data/ folder at build time:
# the run time only loads PNG. Widths come from data/pictures.txt ("folder width" lines,
# the longest matching folder wins; 512 px otherwise).
find_program(RSVG_CONVERT rsvg-convert)
set(MAPPORA_PICTURE_DIR ${PROJECT_BINARY_DIR}/data)

# Pictures under this folder are cropped to their visible box (tools/crop).
set(_cropped_folder art/Countries)
if(EMSCRIPTEN)
    # The browser build has no native tools of its own: the cropper is compiled for this machine.
    find_program(MAPPORA_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
    if(NOT MAPPORA_HOST_CXX)
        message(FATAL_ERROR "a native C++ compiler is needed to crop the map pieces for the browser build")
    endif()
    set(_crop_tool ${PROJECT_BINARY_DIR}/host/mappora-crop)
    add_custom_command(
        OUTPUT ${_crop_tool}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
        COMMAND ${MAPPORA_HOST_CXX} -std=c++17 -O2 ${PROJECT_SOURCE_DIR}/tools/crop/main.cpp -lpng -o ${_crop_tool}
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/crop/main.cpp
        COMMENT "" VERBATIM)
    set(_crop_depends ${_crop_tool})
else()
    set(_crop_tool mappora-crop)  # the tool target of tools/crop
    set(_crop_depends mappora-crop)
endif()
set(_widths_file ${PROJECT_SOURCE_DIR}/data/pictures.txt)
set(_rules "")
set(_half_folders "")
if(EXISTS ${_widths_file})
    file(STRINGS ${_widths_file} _rules REGEX "^[^#].* [0-9]+$")
    # "half FOLDER": the desktop also gets a copy at half the width (NAME.half.png), which it
    # decodes for pictures drawn that small (the browser decodes pictures itself).
    if(NOT EMSCRIPTEN)
        file(STRINGS ${_widths_file} _half_folders REGEX "^half [^ ]+$")
        list(TRANSFORM _half_folders REPLACE "^half " "")
    endif()
endif()

file(GLOB_RECURSE _svgs CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/data/*.svg)
set(_pngs "")
foreach(svg ${_svgs})
    string(REGEX REPLACE "\\.svg$" ".png" png ${svg})
    set(width 512)
    set(best -1)
    foreach(rule ${_rules})
        string(REPLACE " " ";" parts "${rule}")
        list(GET parts 0 folder)
        list(GET parts 1 w)
        string(LENGTH "${folder}" len)
        string(FIND "${svg}" "${folder}/" at)
        if(at EQUAL 0 AND len GREATER best)
            set(width ${w})
            set(best ${len})
        endif()
    endforeach()
    get_filename_component(outdir ${MAPPORA_PICTURE_DIR}/${png} DIRECTORY)
    string(FIND "${svg}" "${_cropped_folder}/" cropped)
    if(cropped EQUAL 0)
        # Full-frame map pieces: rendered whole, then cut to their visible box with its offset
        # beside them (<name>.crop.json), so a piece costs what it shows.
        string(REGEX REPLACE "\\.png$" ".crop.json" crop ${png})
        set(frame ${PROJECT_BINARY_DIR}/picture-frames/${png})
        get_filename_component(framedir ${frame} DIRECTORY)
        add_custom_command(
            OUTPUT ${MAPPORA_PICTURE_DIR}/${png} ${MAPPORA_PICTURE_DIR}/${crop}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir} ${framedir}
            COMMAND ${RSVG_CONVERT} -w ${width} ${PROJECT_SOURCE_DIR}/data/${svg} -o ${frame}
            COMMAND ${_crop_tool} ${frame} ${MAPPORA_PICTURE_DIR}/${png} ${MAPPORA_PICTURE_DIR}/${crop}
            COMMAND ${CMAKE_COMMAND} -E remove ${frame}
            DEPENDS ${PROJECT_SOURCE_DIR}/data/${svg} ${_crop_depends}
            COMMENT "" VERBATIM)
        list(APPEND _pngs ${MAPPORA_PICTURE_DIR}/${png} ${MAPPORA_PICTURE_DIR}/${crop})
    else()
        add_custom_command(
            OUTPUT ${MAPPORA_PICTURE_DIR}/${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
            COMMAND ${RSVG_CONVERT} -w ${width} ${PROJECT_SOURCE_DIR}/data/${svg} -o ${MAPPORA_PICTURE_DIR}/${png}
            DEPENDS ${PROJECT_SOURCE_DIR}/data/${svg}
            COMMENT "" VERBATIM)
        list(APPEND _pngs ${MAPPORA_PICTURE_DIR}/${png})
        foreach(folder ${_half_folders})
            string(FIND "${svg}" "${folder}/" at)
            if(at EQUAL 0)
                math(EXPR half_width "${width} / 2")
                string(REGEX REPLACE "\\.png$" ".half.png" half ${png})
                add_custom_command(
                    OUTPUT ${MAPPORA_PICTURE_DIR}/${half}
                    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
                    COMMAND ${RSVG_CONVERT} -w ${half_width} ${PROJECT_SOURCE_DIR}/data/${svg} -o ${MAPPORA_PICTURE_DIR}/${half}
                    DEPENDS ${PROJECT_SOURCE_DIR}/data/${svg}
                    COMMENT "" VERBATIM)
                list(APPEND _pngs ${MAPPORA_PICTURE_DIR}/${half})
                break()
            endif()
        endforeach()
    endif()
endforeach()
if(_svgs AND NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) is needed to turn data/*.svg into PNG")
endif()
add_custom_target(pictures ALL DEPENDS ${_pngs})
