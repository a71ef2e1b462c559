# pixval_add_test(NAME name SOURCES ... LIBS ... [GUI])
# A GoogleTest executable registered with CTest. GUI tests link the test main that makes a
# QApplication and run on the offscreen platform; the others use gtest's own main.
function(pixval_add_test)
    cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT PIXVAL_TESTS)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    pixval_warnings(${T_NAME})
    if(T_GUI)
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} pixval_testmain Qt6::Test GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
    endif()
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${T_NAME} PRIVATE
        PIXVAL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PIXVAL_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        PIXVAL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        DISCOVERY_TIMEOUT 60)
endfunction()

# pixval_add_benchmark(NAME name SOURCES ... LIBS ...): a Google Benchmark program, built but
# not run by the test suite (`make bench` runs them).
function(pixval_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT PIXVAL_BENCH)
        return()
    endif()
    add_executable(${B_NAME} ${B_SOURCES})
    pixval_warnings(${B_NAME})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} bench_support benchmark::benchmark)
    target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# pixval_add_fuzzer(NAME name SOURCES ... LIBS ... CORPUS dir): a libFuzzer target with PIXVAL_FUZZ
# (clang), which `make fuzz` runs for a bounded time on its seed corpus. Without it, the harness
# is built with a main that replays the seed corpus once, as a smoke test of the suite.
function(pixval_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT PIXVAL_FUZZ)
        if(PIXVAL_TESTS)
            add_executable(${F_NAME}_corpus ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/CorpusReplay.cpp)
            pixval_warnings(${F_NAME}_corpus)
            target_link_libraries(${F_NAME}_corpus PRIVATE ${F_LIBS})
            target_include_directories(${F_NAME}_corpus PRIVATE ${CMAKE_SOURCE_DIR})
            set_target_properties(${F_NAME}_corpus PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
            add_test(NAME fuzz_corpus_${F_NAME} COMMAND ${F_NAME}_corpus ${F_CORPUS})
            set_tests_properties(fuzz_corpus_${F_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
        endif()
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_include_directories(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
    set_property(GLOBAL APPEND PROPERTY PIXVAL_FUZZERS "${F_NAME}=${F_CORPUS}")
endfunction()
