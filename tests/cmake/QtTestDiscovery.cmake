# qtest_discover_tests(TARGET [PROPERTIES name value ...])
#
# Registers each test function of a QtTest executable as its own ctest test,
# Class.function, running `TARGET function`, the way gtest_discover_tests names the
# GoogleTest cases. The functions are listed after every build of TARGET (its -functions
# answer), so a new function is a new ctest test without a CMake edit; the properties go
# to every one of them.
set(_qtest_list_script ${CMAKE_CURRENT_LIST_DIR}/QtTestList.cmake)

function(qtest_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_functions.txt)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)

    add_custom_command(TARGET ${target} POST_BUILD
        BYPRODUCTS ${list_file}
        COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${list_file}
                -P ${_qtest_list_script}
        COMMENT "Listing the test functions of ${target}"
        VERBATIM)

    # Every value in brackets, so it reaches ctest as written.
    set(properties "")
    list(LENGTH arg_PROPERTIES count)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE 0 ${last} 2)
            math(EXPR j "${i} + 1")
            list(GET arg_PROPERTIES ${i} name)
            list(GET arg_PROPERTIES ${j} value)
            string(APPEND properties " ${name} [==[${value}]==]")
        endforeach()
    endif()

    # Read by ctest: the functions of the last build, or one failing test while TARGET has
    # not been built (the list is missing), so a skipped build cannot pass for a green run.
    file(GENERATE OUTPUT ${include_file} CONTENT "\
if(EXISTS [==[${list_file}]==])
    file(STRINGS [==[${list_file}]==] qtest_lines)
    list(POP_FRONT qtest_lines qtest_class)
    foreach(qtest_function IN LISTS qtest_lines)
        add_test(\"\${qtest_class}.\${qtest_function}\" [==[$<TARGET_FILE:${target}>]==]
                 \"\${qtest_function}\")
        set_tests_properties(\"\${qtest_class}.\${qtest_function}\" PROPERTIES${properties})
    endforeach()
else()
    add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
