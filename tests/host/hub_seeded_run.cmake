# Runs the desktop host on a data directory seeded with the records a hub scenario starts from,
# then checks how it ended (run_tovaro.cmake):
#   cmake -DTOVARO=<exe> -DWORK=<dir> -DDATA=<dir> [-DSEED=<file>] -DARGS=<a|b|c> -DEXIT=<code>
#         [-DMATCH=<regex>] [-DPRODUCES=<f1|f2>] -P hub_seeded_run.cmake
# DATA is emptied first. SEED is a JSON object with "gameData" (members of the save file's record
# that differ from a first start) and "settings" (keys of the settings store, as the game stores
# them: a record's JSON text, or an integer). Without SEED the run starts as a first start does.
# The save file is written in the game's layout with the digest of its record's text as stored.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
if(DEFINED SEED)
    file(READ "${SEED}" seed)
    set(record [=[{
   "coin" : 1000,
   "highScore" : 0,
   "inventoryLock" : [ false, false, false, true ],
   "isFirstInstall" : false,
   "isReviewReward" : false,
   "language" : "en",
   "music" : true,
   "musicVolume" : 0.50,
   "readLicense" : false,
   "sound" : true,
   "soundVolume" : 0.50,
   "topaz" : 10,
   "version" : 1,
   "vibration" : true
}]=])
    string(JSON overrides ERROR_VARIABLE none GET "${seed}" gameData)
    if(NOT none)
        string(JSON count LENGTH "${overrides}")
        if(count GREATER 0)
            math(EXPR last "${count} - 1")
            foreach(i RANGE ${last})
                string(JSON key MEMBER "${overrides}" ${i})
                string(JSON value GET "${overrides}" ${key})
                string(JSON type TYPE "${overrides}" ${key})
                if(type STREQUAL "STRING")
                    set(value "\"${value}\"")
                elseif(type STREQUAL "BOOLEAN")  # GET answers ON or OFF
                    if(value)
                        set(value true)
                    else()
                        set(value false)
                    endif()
                endif()
                string(JSON record SET "${record}" ${key} "${value}")
            endforeach()
        endif()
    endif()
    set(text "${record}\n")
    string(MD5 digest "${text}")
    file(WRITE "${DATA}/gameData.dat" "{\n\"hash\":\"${digest}\",\n\"data\":${text}}\n")
    string(JSON settings ERROR_VARIABLE none GET "${seed}" settings)
    if(NOT none)
        file(WRITE "${DATA}/settings.json" "${settings}\n")
    endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/run_tovaro.cmake)
