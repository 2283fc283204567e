# colour/simd_targets.cpp defines Highway's target detection itself (the library's own
# costs every program 5 ms at start-up), written against Highway 1.0.3's headers. Another
# Highway would not build or, worse, link with definitions that no longer match what its
# headers expect; so configuring stops and says why. The version is read by the compiler
# from the headers the build uses (HWY_MAJOR, HWY_MINOR, HWY_PATCH: in highway.h up to
# 1.0, in base.h since), checked again at every configure.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

function(wavebench_require_highway includes version)
    string(REPLACE "." ";" parts "${version}")
    list(GET parts 0 major)
    list(GET parts 1 minor)
    list(GET parts 2 patch)
    set(CMAKE_REQUIRED_INCLUDES ${includes})
    set(CMAKE_REQUIRED_QUIET ON)
    unset(wavebench_highway_matches CACHE)
    check_cxx_source_compiles("
#include \"hwy/highway.h\"
#if !defined(HWY_MAJOR) || HWY_MAJOR != ${major} || HWY_MINOR != ${minor} || HWY_PATCH != ${patch}
#error another Highway
#endif
int main() { return 0; }" wavebench_highway_matches)
    if(wavebench_highway_matches)
        return()
    endif()
    # Only for the message: what the headers say, found without the compiler.
    set(found "")
    foreach(header highway.h base.h)
        if(EXISTS ${includes}/hwy/${header})
            file(STRINGS ${includes}/hwy/${header} lines
                 REGEX "^#define HWY_(MAJOR|MINOR|PATCH) +[0-9]+")
            foreach(line IN LISTS lines)
                string(REGEX REPLACE "^#define HWY_[A-Z]+ +([0-9]+).*" "\\1" number "${line}")
                list(APPEND found ${number})
            endforeach()
        endif()
    endforeach()
    list(JOIN found "." found)
    if(found STREQUAL "")
        set(found "unknown: no HWY_MAJOR in hwy/highway.h or hwy/base.h")
    endif()
    message(FATAL_ERROR
        "Highway ${version} is needed, but the headers in ${includes} are version ${found}. "
        "src/colour/simd_targets.cpp defines Highway ${version}'s target detection "
        "(GetChosenTarget, SupportedTargets, DisableTargets, SetSupportedTargetsForTest, "
        "Abort) for that version's headers: install Debian 12's libhwy-dev ${version}, or "
        "bring simd_targets.cpp up to the new headers (hwy/targets.cc) and the version here.")
endfunction()
