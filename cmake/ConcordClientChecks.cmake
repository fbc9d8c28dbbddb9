# The checks every RPC client library gets, added by one call after concord_add_client_library:
#
#   concord_check_client_library(<name> [EXPORTS <hand-written header>...] [CARRIES_CBASIC])
#
# registers with CTest (label rpc):
#   RpcExports_<name>   the shared library exports exactly the prototypes of its generated
#                       <name>_stubs.h and the CONCORD_EXPORT functions of the headers named
#                       (scripts/check_exports.py over nm -D);
#   RpcNeeded_<name>    a client library of rpc/ needs (ELF NEEDED) exactly the libraries that
#                       docs/architecture.md's row "client libraries" and the table of
#                       docs/layers/rpc.md give it (scripts/check_needed.py over readelf -d);
#   RpcVersions_<name>  every remote operation, called once against the loopback server, sends
#                       the version pair its interface's X_client_api_version stores, or its own
#                       (tests/rpc/support/ClientVersionCheck.cpp with the probes that
#                       `stubgen.py --probes` writes from the library's tables); it connects
#                       through cbasic, or through the library itself when it CARRIES_CBASIC's
#                       functions (c10) or links c10 (cquarn), since a program links one of
#                       the two.
# The other two checks run while the stubs are generated: stubgen.py refuses a table whose
# read-back formats differ from their derived twins, and records agree with their formats by
# construction (see the top of rpc/stubs/stubgen.py).
function(concord_check_client_library name)
    cmake_parse_arguments(ARG "CARRIES_CBASIC" "" "EXPORTS" ${ARGN})
    get_target_property(header ${name} CONCORD_STUBS_HEADER)
    get_target_property(tables ${name} CONCORD_TABLES)
    get_target_property(type ${name} TYPE)

    if(type STREQUAL "SHARED_LIBRARY")
        set(handWritten)
        foreach(path ${ARG_EXPORTS})
            get_filename_component(path "${path}" ABSOLUTE)
            list(APPEND handWritten "${path}")
        endforeach()
        add_test(NAME RpcExports_${name}
            COMMAND ${CONCORD_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/check_exports.py
                    --marker CONCORD_EXPORT $<TARGET_FILE:${name}> "${header}" ${handWritten})
        set_tests_properties(RpcExports_${name} PROPERTIES LABELS rpc)
    endif()
    if(type STREQUAL "SHARED_LIBRARY" AND CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/rpc/")
        add_test(NAME RpcNeeded_${name}
            COMMAND ${CONCORD_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/check_needed.py
                    $<TARGET_FILE:${name}> ${name} ${PROJECT_SOURCE_DIR}/docs/architecture.md
                    ${PROJECT_SOURCE_DIR}/docs/layers/rpc.md)
        set_tests_properties(RpcNeeded_${name} PROPERTIES LABELS rpc)
    endif()

    set(probes "${CMAKE_CURRENT_BINARY_DIR}/generated/${name}_probes.cpp")
    add_custom_command(
        OUTPUT "${probes}"
        COMMAND ${CONCORD_PYTHON} "${CONCORD_STUBGEN}" --library ${name} --probes "${probes}" ${tables}
        DEPENDS "${CONCORD_STUBGEN}" ${tables}
        COMMENT "Generating the ${name} version probes"
        VERBATIM)
    set(support "${PROJECT_SOURCE_DIR}/tests/rpc/support")
    set(connects cbasic)
    get_target_property(links ${name} LINK_LIBRARIES)
    if(ARG_CARRIES_CBASIC OR "c10" IN_LIST links)
        set(connects)
    endif()
    deck_add_test(RpcVersions_${name} LABELS rpc
        SOURCES "${support}/ClientVersionCheck.cpp" "${probes}"
        LIBS ${name} ${connects} loopback_server)
    target_include_directories(RpcVersions_${name} PRIVATE "${support}")
endfunction()
