# The autoplay bot from a fresh start through the main menu:
#   cmake -DTOVARO=<exe> -DWORK=<dir> -DGAMES=<n> -DSEED=<n> [-DSPEND=<scenario>]
#         -DWANTED=<line|line|...> [-DGEMS=<n>] -P hub_bot.cmake
# With SPEND, a first run starts fresh and plays that scenario (hub_spend_lives.json leaves no
# life); the bot then plays GAMES games from the main menu 40 s later on the same data directory
# (a fresh one without SPEND). Its output must hold the WANTED lines in that order, and its dump
# GEMS gems when given.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --headless --data-dir "${WORK}/data" --offline --seed ${SEED} --state MainMenuState)
set(start 1767225600)
if(DEFINED SPEND)
    execute_process(COMMAND "${TOVARO}" ${common} --start-time ${start} --script "${SPEND}"
        WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${SPEND}: exit ${code}\n${out}${err}")
    endif()
    math(EXPR start "${start} + 40")
endif()
execute_process(COMMAND "${TOVARO}" ${common} --start-time ${start} --autoplay --games ${GAMES}
                        --dump bot.json
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the bot: exit ${code}\n${out}${err}")
endif()
string(REPLACE "|" ";" wanted "${WANTED}")
set(rest "${out}")
foreach(line ${wanted})
    string(FIND "${rest}" "${line}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the bot's output lacks \"${line}\" (in this order: ${WANTED})\n${out}")
    endif()
    string(LENGTH "${line}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
if(DEFINED GEMS)
    file(READ "${WORK}/bot.json" dump)
    string(JSON gems GET "${dump}" gameData topaz)
    if(NOT gems EQUAL GEMS)
        message(FATAL_ERROR "the bot ends with ${gems} gems, not ${GEMS}\n${out}")
    endif()
endif()
message(STATUS "${out}")
