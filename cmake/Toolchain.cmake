# Compiler settings shared by every target of our own.

set (CMAKE_CXX_STANDARD 17)
set (CMAKE_CXX_STANDARD_REQUIRED ON)
set (CMAKE_CXX_EXTENSIONS OFF)
set (CMAKE_POSITION_INDEPENDENT_CODE ON)
set (CMAKE_EXPORT_COMPILE_COMMANDS ON)

if (NOT CMAKE_BUILD_TYPE)
    set (CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

find_program (CCACHE_PROGRAM ccache)
if (CCACHE_PROGRAM)
    set (CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set (CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Sanitizer builds: -DVEMO_SANITIZE=address,undefined or -DVEMO_SANITIZE=thread
set (VEMO_SANITIZE "" CACHE STRING "Sanitizers to build with")
if (VEMO_SANITIZE)
    add_compile_options (-fsanitize=${VEMO_SANITIZE} -fno-omit-frame-pointer)
    add_link_options (-fsanitize=${VEMO_SANITIZE})
endif()

# Warnings are errors in our own code; JUCE's sources are compiled without them.
add_library (vemo_warnings INTERFACE)
target_compile_options (vemo_warnings INTERFACE -Wall -Wextra -Werror -Wno-unused-parameter)
if (VEMO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The instrumentation hides from GCC's flow analysis what the standard library's <regex>
    # initialises, and it then warns of uninitialised members there that an ordinary build proves
    # set.
    target_compile_options (vemo_warnings INTERFACE -Wno-maybe-uninitialized)
    # ThreadSanitizer does not model fences. The one hand-over that uses them copies its data
    # through relaxed atomics only, which the sanitizer checks as such, so the fence hides nothing.
    target_compile_options (vemo_warnings INTERFACE -Wno-tsan)
endif()

# Where the build leaves the bundles, the standalone programs and the mini plugins beside them.
set (VEMO_PLUGINS_DIR "${CMAKE_BINARY_DIR}/plugins")
