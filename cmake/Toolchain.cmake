set(VORLAT_OPTIMISATION "-O2" CACHE STRING "The compiler's optimisation flag")
set(VORLAT_SANITIZERS "" CACHE STRING "The value of -fsanitize, if any")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Stored coordinates must not depend on whether the processor fuses a multiplication with an addition.
add_compile_options(${VORLAT_OPTIMISATION} -g1 -ffp-contract=off -Wall -Wextra -Wnon-virtual-dtor -Werror)

# Unused members of a designated initialiser are meant to take their defaults.
add_compile_options(-Wno-missing-field-initializers)

# g++ 12 sees overlaps and overruns in std::string and std::vector that are not there.
add_compile_options("$<$<CXX_COMPILER_ID:GNU>:-Wno-restrict;-Wno-stringop-overflow;-Wno-stringop-overread>")

add_link_options(-fuse-ld=lld)

if(VORLAT_SANITIZERS)
    add_compile_options(-fsanitize=${VORLAT_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${VORLAT_SANITIZERS})
endif()

# Paths relative to the checkout let several checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${CCACHE}")
endif()
