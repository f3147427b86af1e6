# The folders of the library as targets. Each folder of src/ is a static library pravel_<folder> ("/" becomes
# "_") of its globbed sources, and its target_link_libraries name the folders its code may include: those
# edges, followed transitively, are the only allowed ones. Before a folder compiles, a check reads every
# #include "src/..." of its files and fails the build on an include of a folder outside its edges. The edges
# form layers: the configure stops when a folder reaches itself through them (PravelFolderCycles.cmake).
#
# pravel_folder(<folder> [DEPENDS <folder>...]) declares a folder; a folder without any file is skipped.
# pravel_link_folders(<shared library>) links the declared folders, adds their checks, and makes the shared
# library of every folder's objects.

set(PRAVEL_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/PravelCheckIncludes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PravelFolderCycles.cmake)

function(pravel_folder_target out folder)
    string(REPLACE "/" "_" name "${folder}")
    set(${out} pravel_${name} PARENT_SCOPE)
endfunction()

function(pravel_folder folder)
    cmake_parse_arguments(F "" "" "DEPENDS" ${ARGN})
    # Every declared edge counts for the layers, a folder's without files included.
    pravel_declare_folder_edges(${folder} ${F_DEPENDS})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    if(NOT sources AND NOT headers)
        return()
    endif()
    pravel_folder_target(target ${folder})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_link_libraries(${target} PUBLIC pravel_options pravel_host)
        pravel_precompile(${target} host)
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE pravel_options pravel_host)
    endif()
    set(files ${sources} ${headers})
    set_target_properties(${target} PROPERTIES PRAVEL_FOLDER "${folder}" PRAVEL_FILES "${files}")
    set_property(GLOBAL APPEND PROPERTY PRAVEL_FOLDERS ${folder})
    set_property(GLOBAL PROPERTY PRAVEL_DEPENDS_${target} ${F_DEPENDS})
endfunction()

# The folders a folder target reaches through the link edges of the folder targets, itself included.
function(pravel_reachable_folders out target)
    set(seen ${target})
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        get_target_property(type ${current} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(links ${current} LINK_LIBRARIES)
        endif()
        foreach(link IN LISTS links)
            if(TARGET ${link} AND NOT link IN_LIST seen)
                get_target_property(folder ${link} PRAVEL_FOLDER)
                if(folder)
                    list(APPEND seen ${link})
                    list(APPEND queue ${link})
                endif()
            endif()
        endforeach()
    endwhile()
    set(folders)
    foreach(reached IN LISTS seen)
        get_target_property(folder ${reached} PRAVEL_FOLDER)
        list(APPEND folders ${folder})
    endforeach()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(pravel_link_folders library)
    pravel_check_folder_cycles()
    get_property(folders GLOBAL PROPERTY PRAVEL_FOLDERS)
    # The edges, to the folders that exist (a folder whose sources have not landed yet has no target).
    foreach(folder IN LISTS folders)
        pravel_folder_target(target ${folder})
        get_property(depends GLOBAL PROPERTY PRAVEL_DEPENDS_${target})
        get_target_property(type ${target} TYPE)
        foreach(depend IN LISTS depends)
            pravel_folder_target(other ${depend})
            if(TARGET ${other} AND type STREQUAL "INTERFACE_LIBRARY")
                target_link_libraries(${target} INTERFACE ${other})
            elseif(TARGET ${other})
                target_link_libraries(${target} PUBLIC ${other})
            endif()
        endforeach()
    endforeach()
    set(objects)
    foreach(folder IN LISTS folders)
        pravel_folder_target(target ${folder})
        pravel_reachable_folders(allowed ${target})
        get_target_property(files ${target} PRAVEL_FILES)
        set(config ${CMAKE_CURRENT_BINARY_DIR}/include-check/${target}.cmake)
        file(CONFIGURE OUTPUT ${config} CONTENT
            "set(FOLDER \"${folder}\")\nset(ALLOWED \"${allowed}\")\nset(FILES \"${files}\")\n")
        set(stamp ${CMAKE_CURRENT_BINARY_DIR}/include-check/${target}.stamp)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -DSTAMP=${stamp} -P ${PRAVEL_INCLUDE_CHECK}
            DEPENDS ${files} ${config} ${PRAVEL_INCLUDE_CHECK}
            COMMENT "Checking the includes of src/${folder}" VERBATIM)
        add_custom_target(${target}_includes DEPENDS ${stamp})
        add_dependencies(${target} ${target}_includes)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            list(APPEND objects $<TARGET_OBJECTS:${target}>)
        endif()
        # The shared library's link waits for every check, header-only folders' included.
        list(APPEND checks ${target}_includes)
    endforeach()
    # The shared library is made of every object of the folders, so that the linker leaves out none of what
    # registers itself while the library loads (the COM classes, the layout's and the markup's installers).
    add_library(${library} SHARED ${objects})
    add_dependencies(${library} ${checks})
    # The library's calls to its own functions bind inside it, not through the procedure linkage table that
    # lets another module replace them: nothing replaces them, and notes and symbols are made a fifth faster
    # without a stub in each call.
    target_link_options(${library} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()
