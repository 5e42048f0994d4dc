# Common settings of every target of the project.
add_library(ferun_options INTERFACE)
target_compile_options(ferun_options INTERFACE -Wall -Wextra)
# A multiply and an add never fuse into one rounding: a seed gives the same map on processors
# with and without fused multiply-add.
target_compile_options(ferun_options INTERFACE -ffp-contract=off)
target_include_directories(ferun_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(ferun_options INTERFACE _FILE_OFFSET_BITS=64)

# lld links the large sanitized test programs several times faster than the default linker;
# it is used when installed (scripts/packages.txt lists it) and the compiler accepts it.
option(FERUN_USE_LLD "Link with lld when it is installed" ON)
if(FERUN_USE_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld FERUN_HAVE_LLD)
    if(FERUN_HAVE_LLD)
        target_link_options(ferun_options INTERFACE -fuse-ld=lld)
    endif()
endif()

if(FERUN_SANITIZE)
    set(FERUN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    # The undefined-behaviour sanitizer's null and alignment checks guard every pointer and
    # reference use and take a quarter to a third of each unoptimised compile. AddressSanitizer
    # already stops on a null access, and the target processors load unaligned data: they stay
    # off unless FERUN_SANITIZE_POINTER_CHECKS asks for them.
    option(FERUN_SANITIZE_POINTER_CHECKS "Keep the null and alignment checks in the sanitizer build" OFF)
    if(NOT FERUN_SANITIZE_POINTER_CHECKS)
        list(APPEND FERUN_SANITIZER_FLAGS -fno-sanitize=null,alignment)
    endif()
    # A target that sets FERUN_UNINSTRUMENTED (the benchmarks, which the CI only builds) compiles
    # without the checks, about a quarter faster, and still links the runtime its sanitized
    # libraries call.
    target_compile_options(ferun_options INTERFACE
        "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:FERUN_UNINSTRUMENTED>>>:${FERUN_SANITIZER_FLAGS}>")
    target_link_options(ferun_options INTERFACE ${FERUN_SANITIZER_FLAGS})
    # Line tables only (-g1, after the build type's -g): sanitizer reports and crash traces still
    # name functions, files and lines, and the objects carry far less debug information to
    # write and link. The uninstrumented targets, which this build only compiles, carry none
    # (-g0). FERUN_SANITIZE_FULL_DEBUG_INFO keeps -g for a debugger's variables.
    option(FERUN_SANITIZE_FULL_DEBUG_INFO "Full debug information in the sanitizer build" OFF)
    if(NOT FERUN_SANITIZE_FULL_DEBUG_INFO)
        target_compile_options(ferun_options INTERFACE
            "$<$<CONFIG:Debug,RelWithDebInfo>:$<IF:$<BOOL:$<TARGET_PROPERTY:FERUN_UNINSTRUMENTED>>,-g0,-g1>>")
    endif()
endif()
if(FERUN_TSAN)
    target_compile_options(ferun_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(ferun_options INTERFACE -fsanitize=thread)
endif()

if(FERUN_FUZZ)
    # Everything is instrumented for coverage; only the fuzz programs link libFuzzer's main.
    target_compile_options(ferun_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(ferun_options INTERFACE -fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)

# Static libraries are thin archives that name their objects instead of copying them, with the
# symbol index written in the same pass: a separate ranlib read the whole archive back and wrote
# it again, which took the world library (400 MB of sanitizer objects) about 20 seconds, on the
# way to every world test program's link. Nothing installs or copies the archives.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    foreach(language C CXX)
        set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <LINK_FLAGS> <OBJECTS>")
        set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qsT <TARGET> <LINK_FLAGS> <OBJECTS>")
        set(CMAKE_${language}_ARCHIVE_FINISH "")
    endforeach()
endif()

# The standard library and the property tree take most of a source file's compile time in the
# sanitizer build; the libraries parse them once, in a precompiled header.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without it, to check that sources include what they use.
set(FERUN_PRECOMPILED_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <filesystem>
    <functional> <iomanip> <list> <locale> <map> <memory> <mutex> <optional> <set> <sstream> <string>
    <string_view> <thread> <unordered_map> <unordered_set> <utility> <vector>
    <boost/property_tree/ptree.hpp>)
# Making the header costs as much as compiling five sources without it, so every library shares
# one, made by a library of its own with the flags and definitions common to all of them (the
# compiler refuses a header made with a definition the source lacks). A program compiles
# position-independent for an executable, which a library's header does not fit: it makes its own.
function(ferun_precompile_headers target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
        if(NOT TARGET ferun_precompiled_headers)
            add_library(ferun_precompiled_headers STATIC ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
            target_link_libraries(ferun_precompiled_headers PRIVATE ferun_options Boost::boost)
            target_precompile_headers(ferun_precompiled_headers PRIVATE ${FERUN_PRECOMPILED_HEADERS})
        endif()
        target_precompile_headers(${target} REUSE_FROM ferun_precompiled_headers)
    else()
        target_precompile_headers(${target} PRIVATE ${FERUN_PRECOMPILED_HEADERS})
    endif()
endfunction()

# ferun_optimise_under_sanitizers(<source>...): sources of the current directory whose inner loops
# run over every sample of a map, every vector of a scene or every byte of a packet compile
# optimised in the sanitizer build, its checks still in. Unoptimised, the ground's and the
# groundmaps' loops took a fifth of each scene's build, which most of the scene's, the screens' and
# the whole-program tests repeat. Such a source compiles on its own, without the shared header
# (made unoptimised, which the compiler would refuse).
function(ferun_optimise_under_sanitizers)
    if(FERUN_SANITIZE)
        set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# Every build compiles the largest targets in batches of sources (unity builds): each batch parses
# the shared headers and emits their inline functions once instead of once per source, which
# removes most of those targets' compile time. A source's file-local helpers then share the batch
# with its neighbours', so they carry names of their own; with batches in every build a clash of
# such names shows on the developer's machine as it does in CI. Unoptimised, most of a batch's time
# goes to emitting the inline and template functions its sources use, once per batch: batches of 64
# take a sixth less processor time than batches of 16. -DFERUN_UNITY_BUILD=OFF compiles one source
# at a time, to check that each source includes what it uses.
option(FERUN_UNITY_BUILD "Compile the libraries and the test programs in batches of sources" ON)
set(FERUN_UNITY_BUILD_BATCH_SIZE 64 CACHE STRING "Sources per batch of a unity build")
function(ferun_unity_build target)
    if(FERUN_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${FERUN_UNITY_BUILD_BATCH_SIZE})
        # A batch includes its sources, so gcc takes every file-local fixture a test derives from
        # for a type of another file and warns.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# ferun_add_library(<name> <folder>): one static library holding every source file
# directly in <folder>; sub-folders name their own libraries or are added explicitly.
function(ferun_add_library name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ferun_options)
endfunction()

# The programs live two levels below the build folder, as in an installed game, so that
# "../../Data" and "../../Documents" beside them are the build folder's links to the source
# tree's data and shipped documents (patch notes, modding terms).
set(FERUN_RUNTIME_DIRECTORY ${CMAKE_BINARY_DIR}/Binaries/Linux)
file(MAKE_DIRECTORY ${FERUN_RUNTIME_DIRECTORY})
foreach(shipped Data Documents)
    if(NOT EXISTS ${CMAKE_BINARY_DIR}/${shipped})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${shipped} ${CMAKE_BINARY_DIR}/${shipped} SYMBOLIC)
    endif()
endforeach()

# Programs use oneTBB's scalable allocator process-wide: resource loading and the crash
# reporter allocate from many threads at once. Left out under the sanitizers, which bring
# their own allocator.
find_library(FERUN_TBBMALLOC_PROXY tbbmalloc_proxy REQUIRED)
function(ferun_use_scalable_allocator target)
    if(NOT FERUN_SANITIZE AND NOT FERUN_TSAN AND NOT FERUN_FUZZ)
        target_link_libraries(${target} PRIVATE -Wl,--no-as-needed ${FERUN_TBBMALLOC_PROXY} -Wl,--as-needed)
        # Grows the heap in larger steps (the source says why).
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/ScalableAllocatorRegions.cpp)
    endif()
endfunction()

# Sanitizer builds: the programs that draw with the software Vulkan driver excuse the
# allocations it keeps for the life of the process.
function(ferun_excuse_driver_leaks target)
    if(FERUN_SANITIZE)
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/DriverLeakRules.cpp)
    endif()
endfunction()
