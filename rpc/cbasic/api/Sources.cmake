# cbasic's tables and the hand-written sources that go with them, by absolute path: cbasic is
# built from them, and so is c10 (platform/c10), which carries cbasic's services and exports the
# same names. ConnectAuto.cpp, DirectModes.cpp, MonitorServer.cpp and UserLogin.cpp stay
# cbasic's own: c10 compiles its own INIT_connect_auto, direct modes, INIT_monitorServer and user
# log-in.
set(CBASIC_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CBASIC_TABLES
    ${CMAKE_CURRENT_LIST_DIR}/common.ops
    ${CMAKE_CURRENT_LIST_DIR}/init.ops
    ${CMAKE_CURRENT_LIST_DIR}/misc.ops
    ${CMAKE_CURRENT_LIST_DIR}/nb.ops)
set(CBASIC_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AttributeLists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectOperations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HexText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacRomanText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MiscMemory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MiscTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NBTickets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerHandleExtension.cpp
    ${CMAKE_CURRENT_LIST_DIR}/virtual_init.cpp)
