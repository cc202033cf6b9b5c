# The start-up screens' scenario tests, included by CMakeLists.txt: cases in the format of
# `host_cases` there. The game starts from its first frame (no --state).
list(APPEND host_cases
    "startup_offline|0|all 20 steps passed|data/settings.json|--offline|--script|${scenarios}/startup_offline.json"
    "startup_no_server|0|all 20 steps passed||--server|http://127.0.0.1:1/GamePlatform|--script|${scenarios}/startup_offline.json"
    "startup_autoplay|0|autoplay: skipped the intro\n.*autoplay: pressed menuItemStart on the title\n.*all 2 steps passed||--offline|--autoplay|--script|${scenarios}/startup_autoplay.json|--seconds|1"
)

# The title's sync against a real tovaro-server, start after start (startup_server.py says what
# it checks). A build without the server (the ARM64 cross build) has no such test.
if(TARGET tovaro-server)
    add_test(NAME host_startup_server
        COMMAND ${TOVARO_PYTHON} -B ${CMAKE_CURRENT_SOURCE_DIR}/startup_server.py
                $<TARGET_FILE:tovaro> $<TARGET_FILE:tovaro-server> ${work}/startup_server)
    set_tests_properties(host_startup_server PROPERTIES ENVIRONMENT "${host_env}")
endif()

# The terms of use, opened from the options on a seeded data directory (hub_seeded_run.cmake):
# name | scenario | seed | host options (separated by "+") | files it must write | output regex
set(agreement_cases
    "startup_agreement_unticked|startup_agreement_unticked|startup_agreement_unticked||agreement.png|all 17 steps passed"
    "startup_agreement_ticked|startup_agreement_ticked|startup_agreement_ticked|--agree||all 11 steps passed"
    "startup_agreement_decline|startup_agreement_decline|startup_agreement_unticked|--seconds+1||all 4 steps passed[^\n]*\n[^\n]*the game ended at frame"
    "startup_agreement_accepted|startup_agreement_accepted|startup_agreement_accepted|--agree|agreement_accepted.png|all 12 steps passed"
    "startup_agreement_no_view|startup_agreement_no_view|startup_agreement_unticked|--offline+--seconds+1||all 6 steps passed[^\n]*\n[^\n]*the game ended at frame"
    "startup_agreement_no_view_accepted|startup_agreement_no_view|startup_agreement_accepted|--offline||all 6 steps passed\n[^\n]*state dump written")
foreach(case ${agreement_cases})
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 script)
    list(GET fields 2 seed)
    list(GET fields 3 options)
    list(GET fields 4 produces)
    list(GET fields 5 regex)
    set(extra "-DSEED=${scenarios}/${seed}.seed.json")
    if(produces)
        list(APPEND extra "-DPRODUCES=${produces}")
    endif()
    set(args "--headless|--data-dir|${work}/${name}_data|--seed|1|--start-time|1767225600")
    if(options)
        string(REPLACE "+" "|" options "${options}")
        string(APPEND args "|${options}")
    endif()
    string(APPEND args "|--state|MainMenuState|--script|${scenarios}/${script}.json|--dump|dump.json")
    add_test(NAME host_${name}
        COMMAND ${CMAKE_COMMAND} -DTOVARO=$<TARGET_FILE:tovaro> -DEMULATOR=${tovaro_emulator}
                -DWORK=${work}/${name} -DDATA=${work}/${name}_data ${extra}
                "-DARGS=${args}" -DEXIT=0 "-DMATCH=${regex}"
                -P ${CMAKE_CURRENT_SOURCE_DIR}/hub_seeded_run.cmake)
    set_tests_properties(host_${name} PROPERTIES ENVIRONMENT "${host_env}")
endforeach()
