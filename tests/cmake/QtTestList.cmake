# Run after a QtTest executable is built (see QtTestDiscovery.cmake): writes OUT with the
# test class's name on the first line and one test function a line after it.
#   cmake -D EXE=<program> -D OUT=<file> -P QtTestList.cmake

# The listing makes the QApplication, which needs a platform even to print names.
set(ENV{QT_QPA_PLATFORM} offscreen)

# -functions gives the functions; -datatags begins every line with the class's name.
execute_process(COMMAND "${EXE}" -functions
    OUTPUT_VARIABLE functions_out ERROR_VARIABLE functions_err RESULT_VARIABLE functions_rc
    TIMEOUT 60)
execute_process(COMMAND "${EXE}" -datatags
    OUTPUT_VARIABLE tags_out ERROR_VARIABLE tags_err RESULT_VARIABLE tags_rc
    TIMEOUT 60)
if(NOT functions_rc EQUAL 0 OR NOT tags_rc EQUAL 0)
    message(FATAL_ERROR "${EXE} did not list its test functions:\n"
                        "${functions_out}${functions_err}${tags_out}${tags_err}")
endif()

string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_:]*" class "${tags_out}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${functions_out}")
list(TRANSFORM functions REPLACE "\\(\\)$" "")
if(class STREQUAL "" OR functions STREQUAL "")
    message(FATAL_ERROR "${EXE} listed no test class or no test function:\n"
                        "${functions_out}${tags_out}")
endif()

list(JOIN functions "\n" lines)
file(WRITE "${OUT}" "${class}\n${lines}\n")
