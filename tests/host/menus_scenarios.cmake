# The menus' scenario tests (player information and gallery, options and about, help, the
# tutorial), included by CMakeLists.txt. Each runs the desktop host offline at a fixed start time
# on a data directory seeded from scenarios/<name>.seed.json (a first start without one; see
# hub_seeded_run.cmake), entering the state given, with scenarios/<name>.json; the files listed
# must be written (pictures are checked to be PNGs), and the output must match.
# name | state | files it must write (comma-separated) | output regex
set(menus_cases
    "menus_information|MainMenuState|information.png|all 27 steps passed"
    "menus_information_59s|MainMenuState||all 6 steps passed"
    "menus_gallery|MainMenuState|gallery_attack.png|all 84 steps passed"
    "menus_options_music|MainMenuState|options.png|all 21 steps passed"
    "menus_rename_100|MainMenuState||LoginLayer is not built yet"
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
    list(GET fields 3 regex)
    set(extra)
    if(EXISTS ${scenarios}/${name}.seed.json)
        list(APPEND extra "-DSEED=${scenarios}/${name}.seed.json")
    endif()
    if(produces)
        string(REPLACE "," "|" produces "${produces}")
        list(APPEND extra "-DPRODUCES=${produces}")
    endif()
    add_test(NAME host_${name}
        COMMAND ${CMAKE_COMMAND} -DTOVARO=$<TARGET_FILE:tovaro> -DEMULATOR=${tovaro_emulator}
                -DWORK=${work}/${name} -DDATA=${work}/${name}_data ${extra}
                "-DARGS=--headless|--data-dir|${work}/${name}_data|--offline|--seed|1|--start-time|1767225600|--state|${state}|--script|${scenarios}/${name}.json"
                -DEXIT=0 "-DMATCH=${regex}"
                -P ${CMAKE_CURRENT_SOURCE_DIR}/hub_seeded_run.cmake)
    set_tests_properties(host_${name} PROPERTIES ENVIRONMENT "${host_env}")
endforeach()

# A screen opened by the host event "open" on the empty first scene; an unknown one fails.
list(APPEND host_cases
    "menus_open_event|1|step 6 [^\n]*open knows no screen called 'NoSuchLayer'||--script|${scenarios}/menus_open_event.json")
