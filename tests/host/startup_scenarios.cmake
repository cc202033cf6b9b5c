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

# The terms of use, opened from the options on a seeded data directory (add_seeded_scenario of
# hub_scenarios.cmake), with the host's terms view answering as the options say.
add_seeded_scenario(startup_agreement_unticked MainMenuState 1 agreement.png "all 17 steps passed"
    HOST_OPTIONS)
add_seeded_scenario(startup_agreement_ticked MainMenuState 1 "" "all 11 steps passed"
    SEED_FILE startup_agreement_unticked HOST_OPTIONS --agree)
add_seeded_scenario(startup_agreement_decline MainMenuState 1 ""
    "all 4 steps passed[^\n]*\n[^\n]*the game ended at frame"
    SEED_FILE startup_agreement_unticked HOST_OPTIONS --seconds 1)
add_seeded_scenario(startup_agreement_accepted MainMenuState 1 agreement_accepted.png
    "all 12 steps passed" HOST_OPTIONS --agree)
add_seeded_scenario(startup_agreement_no_view MainMenuState 1 ""
    "all 6 steps passed[^\n]*\n[^\n]*the game ended at frame"
    SEED_FILE startup_agreement_unticked HOST_OPTIONS --offline --seconds 1)
add_seeded_scenario(startup_agreement_no_view_accepted MainMenuState 1 "" "all 7 steps passed"
    SEED_FILE startup_agreement_accepted)
