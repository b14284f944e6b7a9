# Debian's JUCE, copied into the build folder with our small patches applied, and its
# modules compiled once into one static library that every target shares.

set (VEMO_JUCE_SOURCE "/usr/share/juce/modules" CACHE PATH "Installed JUCE modules")
set (VEMO_JUCE_CMAKE "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5" CACHE PATH "Installed JUCE CMake scripts")

if (NOT EXISTS "${VEMO_JUCE_SOURCE}/juce_core")
    message (FATAL_ERROR "JUCE modules not found in ${VEMO_JUCE_SOURCE}; run ./scripts/install-packages")
endif()

# The copy is redone whenever a patch changes.
file (GLOB VEMO_JUCE_PATCHES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/juce-patches/*.patch")
# A patch edited in place reconfigures too, not only one added or removed.
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VEMO_JUCE_PATCHES})
list (SORT VEMO_JUCE_PATCHES)
set (patch_digest "")
foreach (patch IN LISTS VEMO_JUCE_PATCHES)
    file (SHA1 "${patch}" one)
    string (APPEND patch_digest "${one}")
endforeach()
string (SHA1 patch_digest "${patch_digest}")

set (VEMO_JUCE_COPY "${CMAKE_BINARY_DIR}/juce")
set (stamp "${VEMO_JUCE_COPY}/patched.stamp")
set (old_digest "")
if (EXISTS "${stamp}")
    file (READ "${stamp}" old_digest)
endif()

if (NOT old_digest STREQUAL patch_digest)
    message (STATUS "Copying JUCE modules and applying ${CMAKE_CURRENT_LIST_DIR} patches")
    file (REMOVE_RECURSE "${VEMO_JUCE_COPY}")
    file (COPY "${VEMO_JUCE_SOURCE}/" DESTINATION "${VEMO_JUCE_COPY}/modules")
    foreach (patch IN LISTS VEMO_JUCE_PATCHES)
        execute_process (COMMAND patch -p1 --binary --forward --silent -i "${patch}"
                         WORKING_DIRECTORY "${VEMO_JUCE_COPY}/modules"
                         RESULT_VARIABLE result)
        if (NOT result EQUAL 0)
            message (FATAL_ERROR "JUCE patch failed: ${patch}")
        endif()
    endforeach()
    file (WRITE "${stamp}" "${patch_digest}")
endif()

# What find_package (JUCE) would do, but pointed at the patched copy.
set (JUCE_MODULES_DIR "${VEMO_JUCE_COPY}/modules" CACHE INTERNAL "The path to JUCE modules")
if (NOT TARGET juce::juceaide)
    add_executable (juce::juceaide IMPORTED)
    set_target_properties (juce::juceaide PROPERTIES IMPORTED_LOCATION "/usr/lib/x86_64-linux-gnu/juce/juceaide")
endif()
include ("${VEMO_JUCE_CMAKE}/LV2_HELPER.cmake")
include ("${VEMO_JUCE_CMAKE}/JUCEModuleSupport.cmake")
include ("${VEMO_JUCE_CMAKE}/JUCEUtils.cmake")

set (vemo_juce_modules
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils
    juce_dsp)

foreach (module IN LISTS vemo_juce_modules ITEMS juce_audio_plugin_client)
    juce_add_module ("${JUCE_MODULES_DIR}/${module}" ALIAS_NAMESPACE juce)
endforeach()

# The settings every translation unit that sees JUCE must agree on.
add_library (vemo_juce_config INTERFACE)
target_compile_definitions (vemo_juce_config INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

find_package (PkgConfig REQUIRED)
pkg_check_modules (VEMO_JUCE_SYSTEM REQUIRED IMPORTED_TARGET
    alsa freetype2 fontconfig libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib)

# Every module's sources move into this one library, so they are compiled once.
add_library (vemo_juce STATIC)
set_target_properties (vemo_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
foreach (module IN LISTS vemo_juce_modules)
    get_target_property (sources ${module} INTERFACE_SOURCES)
    if (sources)
        target_sources (vemo_juce PRIVATE ${sources})
        set_target_properties (${module} PROPERTIES INTERFACE_SOURCES "")
    endif()
    target_link_libraries (vemo_juce PUBLIC juce::${module})
endforeach()
target_link_libraries (vemo_juce PUBLIC vemo_juce_config PkgConfig::VEMO_JUCE_SYSTEM
                                 juce::juce_recommended_config_flags ${CMAKE_DL_LIBS} pthread)
