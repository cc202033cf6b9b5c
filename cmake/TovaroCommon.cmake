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

# libFuzzer's coverage instrumentation over everything the fuzz targets link; the targets
# themselves link with -fsanitize=fuzzer (fuzz/CMakeLists.txt).
if(TOVARO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TOVARO_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
