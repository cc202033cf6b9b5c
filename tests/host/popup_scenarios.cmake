# The pause and result pop-ups' scenario tests, included by CMakeLists.txt: cases in the format
# of `host_cases` there.
list(APPEND host_cases
    "play_result_restart_pause|0|all 35 steps passed|result.png,pause.png|--state|PlayState|--seed|3|--start-time|1767225600|--autoplay|--script|${scenarios}/result_restart_pause.json"
    "play_autoplay_games|0|autoplay: game 3 is over\n[^\n]*autoplay: finished after [0-9]+ drags|games.json|--state|PlayState|--seed|5|--start-time|1767225600|--autoplay|--games|3|--dump|games.json"
    "play_ui_popups|0|all 35 steps passed|ui_exit_box.json|--state|PlayState|--seed|3|--start-time|1767225600|--autoplay|--script|${scenarios}/ui_popups.json"
    "play_games_need_autoplay|2|--games needs --autoplay||--games|2"
    "play_games_range|2|--games wants a whole number from 1 to 1000, not '0'||--autoplay|--games|0"
)
