# SPDX-License-Identifier: LGPL-2.1-or-later
# Sanitizer and fuzzing builds.
#
#   -DWYL_SANITIZE=address,undefined   builds everything with AddressSanitizer (leak detection
#                                      included) and UndefinedBehaviorSanitizer; undefined
#                                      behaviour stops the program, so a test that hits it fails.
#   -DWYL_BUILD_FUZZERS=ON             builds the libFuzzer targets in fuzz/ (clang only); the
#                                      library is instrumented for coverage and, unless
#                                      WYL_SANITIZE says otherwise, for address,undefined.
#
# tools/test (WYL_SANITIZE=...) and tools/fuzz set the run-time options that go with these.

set(WYL_SANITIZE "" CACHE STRING
    "Comma-separated sanitizers to build with, for example address,undefined")
option(WYL_BUILD_FUZZERS "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

if(WYL_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "WYL_BUILD_FUZZERS needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    if(WYL_SANITIZE STREQUAL "")
        set(WYL_SANITIZE "address,undefined")
    endif()
endif()

if(NOT WYL_SANITIZE STREQUAL "")
    string(REPLACE ";" "," wyl_sanitizers "${WYL_SANITIZE}")
    set(wyl_sanitize_flags
        -fsanitize=${wyl_sanitizers}
        -fno-omit-frame-pointer
        -fno-optimize-sibling-calls)
    if(wyl_sanitizers MATCHES "undefined")
        # Report and stop: a test must not pass over undefined behaviour with a mere message.
        list(APPEND wyl_sanitize_flags -fno-sanitize-recover=undefined)
        # Clang's "undefined" checks conversions of out-of-range floating-point values to
        # integers; GCC's needs them named.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            list(APPEND wyl_sanitize_flags -fsanitize=float-cast-overflow
                -fno-sanitize-recover=float-cast-overflow)
        endif()
    endif()
    add_compile_options(${wyl_sanitize_flags})
    add_link_options(-fsanitize=${wyl_sanitizers})
    message(STATUS "WYLUtils: building with -fsanitize=${wyl_sanitizers}")
endif()

if(WYL_BUILD_FUZZERS)
    # Coverage feedback for libFuzzer in every object; only the fuzz targets link its main().
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=fuzzer-no-link)
endif()
