# Runs the desktop host once and checks how it ended. Used by the scenario tests:
#   cmake -DTOVARO=<exe> [-DEMULATOR=<runner>] -DWORK=<dir> -DARGS=<a|b|c> -DEXIT=<code>
#         [-DMATCH=<regex>] [-DPRODUCES=<f1|f2>] [-DNOT_PRODUCES=<f1|f2>] -P run_tovaro.cmake
# ARGS, PRODUCES and NOT_PRODUCES are separated by "|"; files are relative to WORK, which is
# emptied first. A file named *.png must start with the PNG signature.
#
# A run that does not end with EXIT is reported with how it ended: its exit code, or the signal
# that killed it (cmake's words for it: "Subprocess terminated" is SIGTERM, "Subprocess killed"
# SIGKILL, "Subprocess aborted" SIGABRT), and its seconds. A headless run killed by a signal from
# another process names the sender in its last line ("tovaro: SIGTERM from pid ...").
string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(TIMESTAMP started "%s")
execute_process(COMMAND ${EMULATOR} "${TOVARO}" ${args}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
string(TIMESTAMP ended "%s")
math(EXPR seconds "${ended} - ${started}")
set(all "${out}${err}")
if(NOT code STREQUAL "${EXIT}")
    if(code MATCHES "^-?[0-9]+$")
        set(how "exit code ${code}")
    elseif(code STREQUAL "Subprocess terminated")
        set(how "killed by SIGTERM (${code})")
    elseif(code STREQUAL "Subprocess killed")
        set(how "killed by SIGKILL (${code})")
    elseif(code STREQUAL "Subprocess aborted")
        set(how "killed by SIGABRT (${code})")
    else()
        set(how "killed by a signal (${code})")
    endif()
    message(FATAL_ERROR "tovaro ${ARGS}: ${how} after ${seconds} s, wanted exit ${EXIT}\n${all}")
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
