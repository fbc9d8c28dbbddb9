# Build options shared by every target of the tree.

option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TSAN "Build with ThreadSanitizer" OFF)
option(DECK_BENCH "Build the benchmarks under bench/ (scripts/run.sh turns it on)" OFF)

if(SANITIZE AND TSAN)
    message(FATAL_ERROR "SANITIZE and TSAN cannot be combined")
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Told to ignore the macros and time stamps of precompiled headers, ccache also caches the
    # sources that use one (the UI layer and its tests). Paths under the source root are hashed
    # relative to it and the working folder is left out, so a clone in another folder (CI's)
    # reuses the objects of this one; its debug information then names this clone's paths.
    set(ccache_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

# mold links the few hundred test programs in a fraction of ld's time.
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra)

# Compressed debug sections keep the tree a few gigabytes smaller: every test program links the
# static layers with their debug information.
add_compile_options(-gz -pipe)
add_link_options(-gz)

if(SANITIZE)
    # GCC leaves float-cast-overflow out of "undefined": a float converted to an integer that
    # cannot hold it must saturate (docs/porting.md), so the check is on.
    set(DECK_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow
        -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
elseif(TSAN)
    set(DECK_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(DECK_SANITIZER_FLAGS)
    add_compile_options(${DECK_SANITIZER_FLAGS})
    add_link_options(${DECK_SANITIZER_FLAGS})
endif()

# Folder of the maker's shared code and helper programs on this system; overridable at run time
# by the environment variable DECK_LIBRARY_DIR (see docs/porting.md).
set(DECK_LIBRARY_DIR "${CMAKE_INSTALL_PREFIX}/share/deck" CACHE PATH "Maker's library folder")
# The same folder in the build tree: the language tables and catalogs built from po/.
set(DECK_BUILD_LIBRARY_DIR "${PROJECT_BINARY_DIR}/share/deck")
