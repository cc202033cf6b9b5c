# Shared compile settings for every target of ours.

function(tovaro_target_settings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TOVARO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(TOVARO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
