# Building a client library from its operation tables. Included before any folder is added, so
# the stand-ins under platform/ that are built from tables use it as the libraries under rpc/ do.
#
#   concord_add_client_library(<name> VERSION <literal> TABLES <table.ops>...
#                              [SOURCES <hand-written.cpp>...] [INCLUDES <dir>...] [STATIC])
#
# Generates the stub sets of the tables into the build tree (one header and one source per
# table, <name>_stubs.h over all of them, <name>_fingerprints.h and the library frame) and builds
# the library from them, the hand-written sources and the stub helpers (concord_stubs,
# rpc/stubs). The table format is documented at the top of rpc/stubs/stubgen.py;
# concord_check_client_library (ConcordClientChecks.cmake) adds the checks.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CONCORD_PYTHON "${Python3_EXECUTABLE}" CACHE INTERNAL "")
set(CONCORD_STUBGEN "${PROJECT_SOURCE_DIR}/rpc/stubs/stubgen.py" CACHE INTERNAL "")
set(CONCORD_STUBS_INCLUDE "${PROJECT_SOURCE_DIR}/rpc/stubs/include" CACHE INTERNAL "")
set(CONCORD_CLIENT_MAP "${PROJECT_SOURCE_DIR}/rpc/stubs/ClientLibrary.map" CACHE INTERNAL "")

function(concord_add_client_library name)
    cmake_parse_arguments(ARG "STATIC" "VERSION" "TABLES;SOURCES;INCLUDES" ${ARGN})
    set(outdir "${CMAKE_CURRENT_BINARY_DIR}/generated")
    set(header "${outdir}/${name}_stubs.h")
    set(frame "${outdir}/${name}_frame.cpp")
    set(pairs)
    set(fingerprints "${outdir}/${name}_fingerprints.h")
    set(generated "${header}" "${frame}" "${fingerprints}")
    set(tablePaths)
    foreach(table ${ARG_TABLES})
        get_filename_component(stem "${table}" NAME_WE)
        get_filename_component(tablePath "${table}" ABSOLUTE)
        set(source "${outdir}/${stem}_stubs.cpp")
        list(APPEND pairs "${tablePath}=${source}")
        list(APPEND generated "${source}" "${outdir}/${stem}_stubs.h")
        list(APPEND tablePaths "${tablePath}")
    endforeach()
    add_custom_command(
        OUTPUT ${generated}
        COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
        COMMAND ${CONCORD_PYTHON} "${CONCORD_STUBGEN}" --library ${name}
                --version "${ARG_VERSION}" --header "${header}" --frame "${frame}"
                --fingerprints "${fingerprints}" ${pairs}
        DEPENDS "${CONCORD_STUBGEN}" ${tablePaths}
        COMMENT "Generating the ${name} stubs"
        VERBATIM)
    if(ARG_STATIC)
        add_library(${name} STATIC ${generated} ${ARG_SOURCES})
    else()
        add_library(${name} SHARED ${generated} ${ARG_SOURCES})
        target_link_options(${name} PRIVATE "-Wl,--version-script=${CONCORD_CLIENT_MAP}")
        set_target_properties(${name} PROPERTIES LINK_DEPENDS "${CONCORD_CLIENT_MAP}")
    endif()
    target_include_directories(${name} PUBLIC "${outdir}" "${CONCORD_STUBS_INCLUDE}" ${ARG_INCLUDES})
    target_link_libraries(${name} PRIVATE concord_stubs PUBLIC ccore)
    # What concord_check_client_library needs to know of the library.
    set_target_properties(${name} PROPERTIES
        CONCORD_STUBS_HEADER "${header}" CONCORD_TABLES "${tablePaths}")
endfunction()
