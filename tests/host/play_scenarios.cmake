# The play screen's scenario tests, included by CMakeLists.txt: cases in the format of
# `host_cases` there, and the autoplay bot's repeatability.
list(APPEND host_cases
    "play_state_game|0|all 20 steps passed|play.png|--state|PlayState|--seed|3|--start-time|1767225600|--script|${scenarios}/play_game.json"
    "play_autoplay_full_game|0|autoplay: the game has ended[^\n]*\n[^\n]*autoplay: finished after [0-9]+ drags, final score [1-9]|autoplay.png,autoplay.json|--state|PlayState|--seed|2|--start-time|1767225600|--autoplay|--screenshot|autoplay.png|--dump|autoplay.json"
    "play_autoplay_needs_game|1|--autoplay plays the game. --demo runs the demonstration without it||--demo|--autoplay"
    "play_report_needs_autoplay|2|--report needs --autoplay||--state|PlayState|--report|report.md"
    "log_not_writable|1|--log: cannot write no-such-dir/engine.log||--frames|1|--log|no-such-dir/engine.log"
)

# Two bot games with the same seed and start time, each on a fresh data directory: the same
# final score and the same dump.
add_test(NAME host_play_autoplay_same_seed_same_game
    COMMAND ${CMAKE_COMMAND} -DTOVARO=$<TARGET_FILE:tovaro> -DEMULATOR=${tovaro_emulator} -DWORK=${work}/autoplay_same
            "-DARGS=--headless|--state|PlayState|--seed|11|--start-time|1767225600|--autoplay"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/same_game.cmake)
set_tests_properties(host_play_autoplay_same_seed_same_game PROPERTIES ENVIRONMENT "${host_env}")

# Two bot games as `make play` runs them: the report tables both, the engine's lines go to the log.
add_test(NAME host_play_autoplay_report_and_log
    COMMAND ${CMAKE_COMMAND} -DTOVARO=$<TARGET_FILE:tovaro> -DEMULATOR=${tovaro_emulator} -DWORK=${work}/autoplay_report
            "-DARGS=--headless|--data-dir|${work}/autoplay_report/data|--state|PlayState|--seed|4|--start-time|1767225600|--autoplay"
            -DGAMES=2 -P ${CMAKE_CURRENT_SOURCE_DIR}/autoplay_report.cmake)
set_tests_properties(host_play_autoplay_report_and_log PROPERTIES ENVIRONMENT "${host_env}")
