# The menus' scenario tests (player information and gallery, options and about, help, the
# tutorial), included by CMakeLists.txt after hub_scenarios.cmake, whose add_seeded_scenario runs
# each: the desktop host offline at a fixed start time on a data directory seeded from
# scenarios/<name>.seed.json (a first start without one), entering the state given, with
# scenarios/<name>.json; the files listed must be written (pictures are checked to be PNGs), and
# the output must match.
# name | state | files it must write (comma-separated) | output regex
set(menus_cases
    "menus_information|MainMenuState|information.png|all 27 steps passed"
    "menus_information_59s|MainMenuState||all 6 steps passed"
    "menus_gallery|MainMenuState|gallery_attack.png|all 84 steps passed"
    "menus_options_music|MainMenuState|options.png|all 21 steps passed"
    "menus_rename_100|MainMenuState|rename_login.png|all 10 steps passed"
    "menus_rename_99|MainMenuState|rename_99.png|all 11 steps passed"
    "menus_options_pause|PlayState|options_over_pause.png|all 20 steps passed"
    "menus_help|MainMenuState|help_tips_1.png,help_blocks_2.png|all 24 steps passed"
    "menus_first_start|MainMenuState|tutorial_intro.png,tutorial_step_1.png,tutorial_step_3.png,tutorial_step_7.png|all 40 steps passed"
    "menus_tutorial_button|MainMenuState||all 9 steps passed"
    "menus_about|MainMenuState|about.png|all 9 steps passed")
foreach(case ${menus_cases})
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 state)
    list(GET fields 2 produces)
    list(GET fields 3 match)
    add_seeded_scenario(${name} ${state} 1 "${produces}" "${match}")
endforeach()

# A screen opened by the host event "open" on the empty first scene; an unknown one fails.
list(APPEND host_cases
    "menus_open_event|1|step 6 [^\n]*open knows no screen called 'NoSuchLayer'||--script|${scenarios}/menus_open_event.json")
