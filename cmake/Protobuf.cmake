find_program(PROTOC protoc REQUIRED)

# vorlat_protobuf(MODULE SCHEMA): compiles a .proto file of the current folder into the module. Its header is included
# by the schema's path from the root, as NAME.pb.h. The host gets the Java classes of every such schema.
function(vorlat_protobuf module schema)
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${schema}")
    cmake_path(REMOVE_EXTENSION path OUTPUT_VARIABLE stem)
    set(generated "${PROJECT_BINARY_DIR}/${stem}.pb")
    add_custom_command(OUTPUT "${generated}.cc" "${generated}.h"
        COMMAND "${PROTOC}" "--cpp_out=${PROJECT_BINARY_DIR}" "${path}"
        DEPENDS "${schema}" WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM)
    set_source_files_properties("${generated}.cc" PROPERTIES COMPILE_OPTIONS -w)
    target_sources(${module}_objects PRIVATE "${generated}.cc" "${generated}.h")
    target_link_libraries(${module}_objects PUBLIC PkgConfig::protobuf)
    set_property(GLOBAL APPEND PROPERTY VORLAT_SCHEMAS "${path}")
endfunction()

# vorlat_protobuf_java(OUT): the Java sources of those schemas, each of which must set java_outer_classname.
function(vorlat_protobuf_java out)
    get_property(schemas GLOBAL PROPERTY VORLAT_SCHEMAS)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/generated")
    file(MAKE_DIRECTORY "${folder}")
    foreach(schema IN LISTS schemas)
        file(READ "${PROJECT_SOURCE_DIR}/${schema}" text)
        string(REGEX MATCH "\npackage ([a-zA-Z0-9_.]+)" _ "\n${text}")
        string(REPLACE "." "/" package "${CMAKE_MATCH_1}")
        string(REGEX MATCH "java_outer_classname = \"([a-zA-Z0-9_]+)\"" _ "${text}")
        set(source "${folder}/${package}/${CMAKE_MATCH_1}.java")
        add_custom_command(OUTPUT "${source}"
            COMMAND "${PROTOC}" "--java_out=lite:${folder}" "${schema}"
            DEPENDS "${PROJECT_SOURCE_DIR}/${schema}" WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM)
        list(APPEND generated "${source}")
    endforeach()
    set(${out} ${generated} PARENT_SCOPE)
endfunction()
