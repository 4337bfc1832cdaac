set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Records are filled with designated initialisers and rely on their defaults for the rest.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Werror)

if(WIN32)
    # The C++ runtime is linked in, so that the product needs only what Windows ships.
    add_link_options(-static -s)
    # The system's include folder would bring the wrong C library; show the compiler Boost alone.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/boost-only)
    file(CREATE_LINK /usr/include/boost ${PROJECT_BINARY_DIR}/boost-only/boost SYMBOLIC)
    include_directories(SYSTEM ${PROJECT_BINARY_DIR}/boost-only)
else()
    add_compile_options(-fPIC)
    # A unique symbol would pin the library in memory after dlclose.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endif()
add_compile_definitions(BOOST_ALL_NO_LIB BOOST_REGEX_STANDALONE BOOST_REGEX_NO_W32)

if(TUTELIX_SANITIZE)
    add_compile_options(-fsanitize=${TUTELIX_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # The sanitised programs are large, and lld links them about four times faster than GNU ld. It is found as ld.lld
    # among the compiler's own programs, so that GCC and clang take the same one.
    find_program(TUTELIX_LLD ld.lld-16 REQUIRED)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/linker)
    file(CREATE_LINK ${TUTELIX_LLD} ${PROJECT_BINARY_DIR}/linker/ld.lld SYMBOLIC)
    add_link_options(-fsanitize=${TUTELIX_SANITIZE} -B${PROJECT_BINARY_DIR}/linker -fuse-ld=lld)
endif()

# With paths relative to the checkout, every checkout on a machine shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
