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
