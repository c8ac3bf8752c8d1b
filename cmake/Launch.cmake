# build/PRESET/java-host CLASS [ARGUMENT...] runs a class of the host on the built library. The class path in the
# environment variable CLASSPATH, if any, comes before the host's, so an application's own classes run there too.
list(JOIN HOST_JAVA_OPTIONS "' '" options)
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/java-host"
    CONTENT "#!/bin/sh\nexec '${JAVA}' '${options}' -Dhttp.KeepAlive.remainingData=0 -Djava.class.path=\"\${CLASSPATH:+\$CLASSPATH:}\"'${HOST_CLASS_PATH}' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

add_custom_target(application)
add_dependencies(application host vorlatmaps_340)
if(VORLAT_SANITIZERS)
    add_dependencies(application sanitized_java)
endif()
