# Runs the desktop host once and checks how it ended. Used by the scenario tests:
#   cmake -DTOVARO=<exe> [-DEMULATOR=<runner>] -DWORK=<dir> -DARGS=<a|b|c> -DEXIT=<code>
#         [-DMATCH=<regex>] [-DPRODUCES=<f1|f2>] [-DNOT_PRODUCES=<f1|f2>] -P run_tovaro.cmake
# ARGS, PRODUCES and NOT_PRODUCES are separated by "|"; files are relative to WORK, which is
# emptied first. A file named *.png must start with the PNG signature.
string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${EMULATOR} "${TOVARO}" ${args}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT code STREQUAL "${EXIT}")
    message(FATAL_ERROR "tovaro ${ARGS}: exit ${code}, wanted ${EXIT}\n${all}")
endif()
if(DEFINED MATCH AND NOT all MATCHES "${MATCH}")
    message(FATAL_ERROR "tovaro ${ARGS}: output does not match '${MATCH}'\n${all}")
endif()
if(DEFINED PRODUCES)
    string(REPLACE "|" ";" files "${PRODUCES}")
    foreach(f ${files})
        if(NOT EXISTS "${WORK}/${f}")
            message(FATAL_ERROR "tovaro ${ARGS}: ${f} was not written\n${all}")
        endif()
        if(f MATCHES "\\.png$")
            file(READ "${WORK}/${f}" signature LIMIT 8 HEX)
            if(NOT signature STREQUAL "89504e470d0a1a0a")
                message(FATAL_ERROR "tovaro ${ARGS}: ${f} is not a PNG (${signature})")
            endif()
        endif()
    endforeach()
endif()
if(DEFINED NOT_PRODUCES)
    string(REPLACE "|" ";" files "${NOT_PRODUCES}")
    foreach(f ${files})
        if(EXISTS "${WORK}/${f}")
            message(FATAL_ERROR "tovaro ${ARGS}: ${f} should not have been written\n${all}")
        endif()
    endforeach()
endif()
message(STATUS "${all}")
