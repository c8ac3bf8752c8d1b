# vorlat_sources(OUT): the sources of the current folder and of those below it that have no CMakeLists.txt.
function(vorlat_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp)
    file(GLOB_RECURSE lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# vorlat_module(NAME [USES module...] [LIBS library...]): the current folder's sources, as target NAME_objects.
# Whatever links NAME gets all of its objects and those of the modules it uses. They pass through no archive, which
# would drop the ones that only register themselves or export a function.
function(vorlat_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBS")
    vorlat_sources(sources)
    add_library(${name}_objects OBJECT ${sources})
    target_include_directories(${name}_objects PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
    target_link_libraries(${name}_objects PUBLIC ${arg_USES} ${arg_LIBS})

    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${name}_objects $<TARGET_OBJECTS:${name}_objects>)
    set_property(GLOBAL APPEND PROPERTY VORLAT_MODULES ${name})
endfunction()

# vorlat_layers(FOLDER...): adds the engine's folders.
function(vorlat_layers)
    foreach(folder IN LISTS ARGN)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# vorlat_shared_library(NAME): the product, from every module so far. Target `engine` gives the same objects to tests.
function(vorlat_shared_library name)
    get_property(modules GLOBAL PROPERTY VORLAT_MODULES)
    add_library(engine INTERFACE)
    target_link_libraries(engine INTERFACE ${modules})

    set(exports "${PROJECT_SOURCE_DIR}/cmake/exports.map")
    add_library(${name} SHARED pal/jni/Jni.h)
    target_link_libraries(${name} PRIVATE engine)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}")
    if(NOT VORLAT_SANITIZERS)
        target_link_options(${name} PRIVATE "LINKER:--no-undefined")
    endif()
    set_target_properties(${name} PROPERTIES LINK_DEPENDS "${exports}" LINKER_LANGUAGE CXX)
endfunction()
