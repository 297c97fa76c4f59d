# Builds the libFuzzer target with clang in BUILD_DIR and fuzzes for RUNS runs from a fixed
# seed, starting from the corpus. New inputs go to a scratch corpus in BUILD_DIR, never into
# the source tree. Run by CTest as `cmake -P`.
foreach(var SOURCE_DIR BUILD_DIR CLANGXX CORPUS DICT RUNS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -DCMAKE_CXX_COMPILER=${CLANGXX}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the fuzzer failed")
endif()
# As many compilers as scripts/test runs (VARMINTIX_JOBS), else one per core.
if(DEFINED ENV{VARMINTIX_JOBS})
    set(jobs $ENV{VARMINTIX_JOBS})
else()
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --parallel ${jobs}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the fuzzer failed")
endif()

set(scratch ${BUILD_DIR}/corpus-found)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(
    COMMAND ${BUILD_DIR}/profile_fuzzer -runs=${RUNS} -seed=1 -max_len=4096 -dict=${DICT}
            -artifact_prefix=${BUILD_DIR}/ ${scratch} ${CORPUS}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fuzzer found a failing input; see the crash- file in ${BUILD_DIR}")
endif()
