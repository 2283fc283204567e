# Fails when a front end reaches into another front end's folder, or when the Qt-free
# part (the core and the front ends' layer) takes in Qt or a Qt-side folder. Every front
# end reads the core, the Qt libraries (src/pictures, src/plots) and src/frontend; what two
# of them share belongs in the layer or those libraries, so none has to include another.
#
#     cmake -DSOURCE_DIR=<project root> -P tests/check_front_ends.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check_front_ends.cmake: pass -DSOURCE_DIR=<project root>")
endif()

set(front_ends workbench cli python web)
set(qt_free colour codec frontend other_codecs)
# The Qt libraries the front ends share: picture loading, and the sweep's plot.
set(qt_libraries pictures plots)
# The Qt side, which the Qt-free folders never include.
set(qt_side ${qt_libraries} ${front_ends})

set(faults "")
foreach(folder ${front_ends} ${qt_libraries} ${qt_free})
    file(GLOB_RECURSE sources LIST_DIRECTORIES false
         "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
    if(NOT sources)
        list(APPEND faults "src/${folder} has no sources: has it moved?")
    endif()
    foreach(source ${sources})
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header
                   "${line}")
            string(REGEX MATCH "^[A-Za-z_0-9]+/" top "${header}")
            string(REGEX REPLACE "/$" "" top "${top}")
            if(folder IN_LIST qt_free)
                if(header MATCHES "^Q" OR header MATCHES "^qt")
                    list(APPEND faults "${name} includes the Qt header <${header}>")
                elseif(top IN_LIST qt_side)
                    list(APPEND faults "${name} includes \"${header}\" from the Qt side")
                endif()
            elseif(top IN_LIST front_ends AND NOT top STREQUAL folder)
                list(APPEND faults "${name} includes \"${header}\", a front end's header")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "front ends and layers:\n  ${listed}")
endif()
message(STATUS "front ends include only the core, src/pictures, src/plots and src/frontend; the Qt-free folders no Qt")
