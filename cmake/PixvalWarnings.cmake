# Warnings on for our own targets; call pixval_warnings(target) for each. PIXVAL_WERROR (the CI
# build) makes them errors.
function(pixval_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
    if(PIXVAL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
