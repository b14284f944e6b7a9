# One static library per folder of the house; a folder links only the floors below it.
function (vemo_folder_library name)
    cmake_parse_arguments (ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library (${name} STATIC ${ARG_SOURCES})
    target_include_directories (${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries (${name} PUBLIC ${ARG_LINKS} PRIVATE vemo_warnings)
endfunction()
