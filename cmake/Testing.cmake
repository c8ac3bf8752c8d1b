find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

set(CHECKED "${PROJECT_SOURCE_DIR}/scripts/checked")
set(TEST_TIMEOUT_SECONDS 240)

# What a Java VM needs to run the host on the built library. Native libraries and jars all lie in the build folder.
set(HOST_JAVA_OPTIONS
    "-Djava.library.path=${PROJECT_BINARY_DIR}"
    "-Dvorlat.build=${PROJECT_BINARY_DIR}"
    "-Dvorlat.source=${PROJECT_SOURCE_DIR}"
    -XX:+UseSerialGC
    -XX:-UsePerfData
)
set(HOST_CLASS_PATH "${PROJECT_BINARY_DIR}/host.jar:${PROTOBUF_JAR}")
set(TEST_JAVA_OPTIONS ${HOST_JAVA_OPTIONS} -Djava.awt.headless=true -XX:TieredStopAtLevel=1 -Xmx1g)
if(VORLAT_SANITIZERS)
    set(JAVA $<TARGET_FILE:sanitized_java>)
else()
    set(JAVA "${Java_JAVA_EXECUTABLE}")
endif()

# An executable that can start a Java VM and give it its own copy of the engine's exports.
function(vorlat_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;LIBS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE test_support ${arg_USES} ${arg_LIBS})
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
    add_dependencies(${name} host)
endfunction()

# Makes a target part of AREA_tests, which `./run test AREA` builds.
function(vorlat_add_to_area area target)
    if(NOT TARGET ${area}_tests)
        add_custom_target(${area}_tests)
    endif()
    if(NOT TARGET all_tests)
        add_custom_target(all_tests)
    endif()
    add_dependencies(${area}_tests ${target})
    add_dependencies(all_tests ${target})
endfunction()

# vorlat_tests(AREA [USES module...] [LIBS library...]): the current folder's GoogleTest sources, a process a test.
function(vorlat_tests area)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBS")
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(MAKE_C_IDENTIFIER "${folder}" name)
    vorlat_sources(sources)
    vorlat_executable(${name} SOURCES ${sources} USES ${arg_USES} LIBS ${arg_LIBS} GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CHECKED}")
    # Optimising the tests themselves would only lengthen the build.
    target_compile_options(${name} PRIVATE -O0)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        PROPERTIES LABELS ${area} TIMEOUT ${TEST_TIMEOUT_SECONDS})
    vorlat_add_to_area(${area} ${name})
    set(VORLAT_TEST_TARGET ${name} PARENT_SCOPE)
endfunction()

# vorlat_benchmark(NAME SOURCE [USES module...] [LIBS library...]): target bench-NAME builds and runs it.
function(vorlat_benchmark name source)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LIBS")
    string(MAKE_C_IDENTIFIER "bench_${name}" target)
    vorlat_executable(${target} SOURCES ${source} USES ${arg_USES} LIBS ${arg_LIBS} benchmark::benchmark)
    add_custom_target(bench-${name} COMMAND ${target} USES_TERMINAL)
endfunction()

# vorlat_java_benchmark(NAME CLASS): the same for a class of tests/scenarios with a main method.
function(vorlat_java_benchmark name class)
    add_custom_target(bench-${name} COMMAND ${SCENARIO_JAVA} -XX:TieredStopAtLevel=4 ${class} USES_TERMINAL)
    add_dependencies(bench-${name} scenarios)
endfunction()

# vorlat_fuzzer(NAME SOURCE AREA [USES module...]): in the fuzz preset a libFuzzer program, and in the others a test
# of AREA that replays fuzz/seeds/NAME.
function(vorlat_fuzzer name source area)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "USES")
    if(VORLAT_SANITIZERS MATCHES fuzzer)
        vorlat_executable(fuzz-${name} SOURCES ${source} USES ${arg_USES} LIBS -fsanitize=fuzzer)
    else()
        vorlat_executable(fuzz-${name} SOURCES ${source} USES ${arg_USES} LIBS fuzz_replay)
        add_test(NAME Replay.${name} COMMAND "${CHECKED}" $<TARGET_FILE:fuzz-${name}> "${PROJECT_SOURCE_DIR}/fuzz/seeds/${name}")
        set_tests_properties(Replay.${name} PROPERTIES LABELS ${area} TIMEOUT ${TEST_TIMEOUT_SECONDS})
        vorlat_add_to_area(${area} fuzz-${name})
    endif()
endfunction()
