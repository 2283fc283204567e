# Every function the window's code order (src/workbench/window_code_order.ld) names is a
# function of the programs it orders. The linker passes over a name that matches no
# section without a word, so a renamed or removed function would leave the file naming
# nothing, and the code it meant to keep together would lie among the code that seldom
# runs, keeping more of the program resident.
#
#   cmake -DORDER=window_code_order.ld -DNM=nm [-DCXXFILT=c++filt]
#         -DPROGRAMS="wavebench;wavebench_window_start" -P check_code_order.cmake

file(STRINGS "${ORDER}" placed REGEX "^ *\\*\\(\\.text\\.[^ ]+\\)$")
list(TRANSFORM placed REPLACE "^ *\\*\\(\\.text\\.([^ ]+)\\)$" "\\1")
list(LENGTH placed placed_count)
if(placed_count EQUAL 0)
    message(FATAL_ERROR "${ORDER} names no function")
endif()

set(defined "")
foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND "${NM}" --defined-only --just-symbols "${program}"
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(failed)
        message(FATAL_ERROR "${NM} could not read ${program}: ${error}")
    endif()
    string(REPLACE "\n" ";" symbols "${symbols}")
    list(APPEND defined ${symbols})
endforeach()

set(missing "")
set(missing_count 0)
foreach(name IN LISTS placed)
    list(FIND defined "${name}" at)
    if(at EQUAL -1)
        set(shown "${name}")
        if(CXXFILT)
            execute_process(COMMAND "${CXXFILT}" "${name}" OUTPUT_VARIABLE readable
                            OUTPUT_STRIP_TRAILING_WHITESPACE)
            set(shown "${name}\n    (${readable})")
        endif()
        string(APPEND missing "  ${shown}\n")
        math(EXPR missing_count "${missing_count} + 1")
    endif()
endforeach()

if(missing)
    list(JOIN PROGRAMS " or " programs)
    message(FATAL_ERROR "${missing_count} of the ${placed_count} functions ${ORDER} names "
                        "are not defined in ${programs}:\n${missing}"
                        "Make the file again with tools/window_code_order.py.")
endif()
message(STATUS "all ${placed_count} functions ${ORDER} names are defined")
