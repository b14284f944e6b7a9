# One static library per folder of the house; a folder links only the floors below it.
# Its sources are every .cpp below the folder, so that adding a file needs no list edit.
function (vemo_folder_library name)
    cmake_parse_arguments (ARG "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    file (GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if (sources)
        add_library (${name} STATIC ${sources})
        target_include_directories (${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries (${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS} vemo_warnings)
    else()
        # A folder that holds no code yet still takes its place in the house.
        add_library (${name} INTERFACE)
        target_include_directories (${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries (${name} INTERFACE ${ARG_LINKS})
    endif()
endfunction()

# Adds every sub-folder that has a CMakeLists.txt of its own.
function (vemo_add_subfolders)
    file (GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
    foreach (child IN LISTS children)
        if (IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
            add_subdirectory ("${child}")
        endif()
    endforeach()
endfunction()

# A program that the plug-in starts goes into every bundle's Contents/Helpers, so that a bundle
# copied elsewhere still finds it. The deliverables depend on every helper (see the top level).
set (VEMO_BUNDLES Orvane Tuvane)
function (vemo_install_helper target)
    set_target_properties (${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/helpers-bin")
    foreach (bundle IN LISTS VEMO_BUNDLES)
        add_custom_command (TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E make_directory "${VEMO_PLUGINS_DIR}/${bundle}.vst3/Contents/Helpers"
            COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${target}>"
                    "${VEMO_PLUGINS_DIR}/${bundle}.vst3/Contents/Helpers/"
            VERBATIM)
    endforeach()
    set_property (GLOBAL APPEND PROPERTY VEMO_HELPER_TARGETS ${target})
endfunction()

# Building a deliverable builds every helper it ships.
function (vemo_bundle_helpers)
    get_property (helpers GLOBAL PROPERTY VEMO_HELPER_TARGETS)
    if (helpers)
        foreach (bundle IN LISTS VEMO_BUNDLES)
            add_dependencies (${bundle}_VST3 ${helpers})
            add_dependencies (${bundle}_Standalone ${helpers})
        endforeach()
    endif()
endfunction()
