# One precompiled header of the standard library serves every target of the module and the host.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
add_library(standard_headers OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
set(TUTELIX_STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <functional> <map> <memory> <mutex> <optional> <set> <source_location>
    <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
target_precompile_headers(standard_headers PRIVATE ${TUTELIX_STANDARD_HEADERS})

# tutelix_add_library(NAME [DEPENDENCY...]): a static library of every source file below the current folder but the
# files named main.cpp, which belong to the folder's program or library. Of the folders named posix/ and windows/,
# only the one for the target system is taken.
function(tutelix_add_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "(^|/)posix/")
    else()
        list(FILTER sources EXCLUDE REGEX "(^|/)windows/")
    endif()
    list(FILTER sources EXCLUDE REGEX "(^|/)main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_precompile_headers(${name} REUSE_FROM standard_headers)
endfunction()
