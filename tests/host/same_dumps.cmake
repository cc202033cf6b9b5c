# Runs the desktop host twice with the same arguments and fails unless both state dumps are
# byte for byte the same.
#   cmake -DTOVARO=<exe> [-DEMULATOR=<runner>] -DWORK=<dir> -DARGS=<a|b|c> -P same_dumps.cmake
string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(run first second)
    execute_process(COMMAND ${EMULATOR} "${TOVARO}" ${args} --dump ${run}.json
        WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "run ${run}: exit ${code}\n${out}${err}")
    endif()
endforeach()
file(READ "${WORK}/first.json" first)
file(READ "${WORK}/second.json" second)
if(NOT first STREQUAL second)
    execute_process(COMMAND diff "${WORK}/first.json" "${WORK}/second.json" OUTPUT_VARIABLE d)
    message(FATAL_ERROR "the two dumps differ:\n${d}")
endif()
string(LENGTH "${first}" n)
if(n LESS 200)
    message(FATAL_ERROR "the dump is suspiciously small:\n${first}")
endif()
message(STATUS "identical dumps of ${n} bytes")
