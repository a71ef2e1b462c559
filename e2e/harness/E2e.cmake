# pixval_add_e2e(NAME name SCRIPT file [DEPENDS targets...] [TIMEOUT seconds] [WM]
#                [ARGS args...] [ENVIRONMENT VAR=value...])
# An end-to-end test run in its own Xvfb, D-Bus session and temporary HOME (pixval_e2e.py).
# A Python SCRIPT imports the harness itself (`from pixval_e2e import Session`); any other SCRIPT
# runs under `pixval_e2e.py run` with DISPLAY and the bus set and can source e2e-lib.sh.
# WM starts openbox. The test gets the label e2e, and TIMEOUT (default 180 s) bounds the session;
# CTest's own time-out is a minute longer so the harness always cleans up first.
# DEPENDS names the targets the test runs; one that does not exist stops the configuration.
include_guard(GLOBAL)

find_program(PIXVAL_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PIXVAL_PYTHON3 NAMES python3)

function(pixval_add_e2e)
    cmake_parse_arguments(E "WM" "NAME;SCRIPT;TIMEOUT" "DEPENDS;ARGS;ENVIRONMENT" ${ARGN})
    # The include guard leaves variables of the first includer's scope only: find the harness here.
    set(PIXVAL_E2E_HARNESS_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    if(NOT PIXVAL_TESTS)
        return()
    endif()
    if(NOT E_NAME OR NOT E_SCRIPT)
        message(FATAL_ERROR "pixval_add_e2e: NAME and SCRIPT are required")
    endif()
    if(NOT E_TIMEOUT)
        set(E_TIMEOUT 180)
    endif()
    get_filename_component(script ${E_SCRIPT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(harness ${PIXVAL_E2E_HARNESS_DIR}/pixval_e2e.py)
    set(artifacts ${CMAKE_BINARY_DIR}/e2e-artifacts/${E_NAME})
    set(wm 0)
    if(E_WM)
        set(wm 1)
    endif()

    if(script MATCHES "\\.py$")
        set(command ${PIXVAL_PYTHON3} ${script} ${E_ARGS})
    else()
        set(run ${PIXVAL_PYTHON3} ${harness} run --timeout ${E_TIMEOUT})
        if(E_WM)
            list(APPEND run --wm)
        endif()
        if(script MATCHES "\\.sh$")
            set(command ${run} -- sh ${script} ${E_ARGS})
        else()
            set(command ${run} -- ${script} ${E_ARGS})
        endif()
    endif()

    add_test(NAME ${E_NAME} COMMAND ${command})
    math(EXPR ctest_timeout "${E_TIMEOUT} + 60")
    set_tests_properties(${E_NAME} PROPERTIES
        LABELS e2e
        TIMEOUT ${ctest_timeout}
        ENVIRONMENT "PYTHONPATH=${PIXVAL_E2E_HARNESS_DIR};PIXVAL_E2E_HARNESS=${PIXVAL_E2E_HARNESS_DIR};PIXVAL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;PIXVAL_SOURCE_DIR=${CMAKE_SOURCE_DIR};PIXVAL_STAGE_DIR=${PIXVAL_STAGE_DIR};PIXVAL_E2E_ARTIFACTS=${artifacts};PIXVAL_E2E_TIMEOUT=${E_TIMEOUT};PIXVAL_E2E_WM=${wm};${E_ENVIRONMENT}")

    foreach(dep ${E_DEPENDS})
        if(NOT TARGET ${dep})
            message(FATAL_ERROR "e2e test ${E_NAME}: target ${dep} does not exist")
        endif()
    endforeach()
endfunction()
