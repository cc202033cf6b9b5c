# The hub's scenario tests (main menu, equip screen, life bar, shop), included by CMakeLists.txt.
# Each runs the desktop host from the main menu on a data directory seeded from
# scenarios/<name>.seed.json (a first start without one), offline, at a fixed start time, with
# scenarios/<name>.json; pictures it takes are checked to be PNGs.
set(hub_cases
    "hub_first_start|main_menu.png"
    "hub_equip_slots|equip_items.png"
    "hub_fourth_slot|"
    "hub_force_unlock|"
    "hub_shop_coins|shop_coins.png,shop_lives.png"
    "hub_shop_limits|"
    "hub_shop_lives|"
    "hub_life_bar|life_bar.png"
    "hub_no_life|"
    "hub_leaderboard_offline|")
# A scenario case on a seeded data directory (hub_seeded_run.cmake): `name` runs
# scenarios/<name>.json from `state` with the random seed `seed`, seeded from
# scenarios/<name>.seed.json when there is one; it must write `produces` (comma-separated files
# of its work folder) and its output must match `match`. The menus' and the start-up's cases use
# it too; they may name another SCRIPT or SEED_FILE (base names in scenarios/) and give the host
# options (HOST_OPTIONS, in place of the default --offline).
function(add_seeded_scenario name state seed produces match)
    cmake_parse_arguments(PARSE_ARGV 5 arg "" "SCRIPT;SEED_FILE" "HOST_OPTIONS")
    if(NOT arg_SCRIPT)
        set(arg_SCRIPT ${name})
    endif()
    if(NOT arg_SEED_FILE)
        set(arg_SEED_FILE ${name})
    endif()
    if(NOT DEFINED arg_HOST_OPTIONS AND NOT "HOST_OPTIONS" IN_LIST ARGN)
        set(arg_HOST_OPTIONS --offline)
    endif()
    string(REPLACE ";" "|" options "${arg_HOST_OPTIONS}")
    if(options)
        set(options "|${options}")
    endif()
    set(extra)
    if(EXISTS ${scenarios}/${arg_SEED_FILE}.seed.json)
        list(APPEND extra "-DSEED=${scenarios}/${arg_SEED_FILE}.seed.json")
    endif()
    if(produces)
        string(REPLACE "," "|" produces "${produces}")
        list(APPEND extra "-DPRODUCES=${produces}")
    endif()
    add_test(NAME host_${name}
        COMMAND ${CMAKE_COMMAND} -DTOVARO=$<TARGET_FILE:tovaro> -DEMULATOR=${tovaro_emulator}
                -DWORK=${work}/${name} -DDATA=${work}/${name}_data ${extra}
                "-DARGS=--headless|--data-dir|${work}/${name}_data${options}|--seed|${seed}|--start-time|1767225600|--state|${state}|--script|${scenarios}/${arg_SCRIPT}.json"
                -DEXIT=0 "-DMATCH=${match}"
                -P ${CMAKE_CURRENT_SOURCE_DIR}/hub_seeded_run.cmake)
    set_tests_properties(host_${name} PROPERTIES ENVIRONMENT "${host_env}")
endfunction()

foreach(case ${hub_cases})
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 produces)
    add_seeded_scenario(${name} MainMenuState 3 "${produces}" "scenario: all [0-9]+ steps passed")
endforeach()

# The bot from a fresh start through the main menu: items bought and used, game after game paid
# with a life; and with the lives used up first, bought again in the shop (5 for 5 gems).
add_test(NAME host_hub_bot_from_the_main_menu
    COMMAND ${CMAKE_COMMAND} -DTOVARO=$<TARGET_FILE:tovaro> -DWORK=${work}/hub_bot -DGAMES=3
            -DSEED=5
            "-DWANTED=menus: item01 for 250 coins|menus: play, with 5 lives|game 1 is over|pressed resultMainMenu|menus: play, with 4 lives|game 2 is over|pressed resultMainMenu|menus: play, with|game 3 is over"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/hub_bot.cmake)
add_test(NAME host_hub_bot_buys_lives
    COMMAND ${CMAKE_COMMAND} -DTOVARO=$<TARGET_FILE:tovaro> -DWORK=${work}/hub_bot_lives
            -DGAMES=2 -DSEED=9 -DSPEND=${scenarios}/hub_spend_lives.json -DGEMS=5
            "-DWANTED=menus: play, with no life left|menus: the shop's first lives offer|menus: yes to \"使用5个钻石换取5草莓，你要兑换吗？\"|menus: OK to \"购买成功\"|menus: the shop's close button|menus: play, with 5 lives|game 1 is over|menus: play, with 4 lives|game 2 is over"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/hub_bot.cmake)
set_tests_properties(host_hub_bot_from_the_main_menu host_hub_bot_buys_lives
    PROPERTIES ENVIRONMENT "${host_env}")
