# The check that the declared folder edges form layers: no folder may reach itself through the DEPENDS of
# src/CMakeLists.txt. Plain CMake without targets, so that a script (the test of the check) runs it too.
#
# pravel_declare_folder_edges(<folder> [<folder it depends on>...]) records a folder's declared edges.
# pravel_folder_cycle(<out>) sets <out> to one cycle of the recorded edges, "a -> b -> a", or to nothing.
# pravel_check_folder_cycles() stops with an error naming the cycle when there is one.

function(pravel_declare_folder_edges folder)
    set_property(GLOBAL APPEND PROPERTY PRAVEL_DECLARED_FOLDERS ${folder})
    set_property(GLOBAL PROPERTY PRAVEL_EDGES_${folder} ${ARGN})
endfunction()

function(pravel_folder_cycle out)
    get_property(folders GLOBAL PROPERTY PRAVEL_DECLARED_FOLDERS)
    # Peel off, round by round, the folders whose edges all lead to folders already peeled off (or to no
    # declared folder); what is left reaches a cycle.
    set(left ${folders})
    set(peeled TRUE)
    while(left AND peeled)
        set(peeled FALSE)
        set(next)
        foreach(folder IN LISTS left)
            get_property(edges GLOBAL PROPERTY PRAVEL_EDGES_${folder})
            set(blocked FALSE)
            foreach(edge IN LISTS edges)
                if(edge IN_LIST left)
                    set(blocked TRUE)
                    break()
                endif()
            endforeach()
            if(blocked)
                list(APPEND next ${folder})
            else()
                set(peeled TRUE)
            endif()
        endforeach()
        set(left ${next})
    endwhile()
    if(NOT left)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    # Every folder left has an edge to another one left: follow them until a folder comes round again.
    list(GET left 0 folder)
    set(path)
    while(NOT folder IN_LIST path)
        list(APPEND path ${folder})
        get_property(edges GLOBAL PROPERTY PRAVEL_EDGES_${folder})
        foreach(edge IN LISTS edges)
            if(edge IN_LIST left)
                set(folder ${edge})
                break()
            endif()
        endforeach()
    endwhile()
    list(FIND path ${folder} first)
    list(SUBLIST path ${first} -1 cycle)
    list(APPEND cycle ${folder})
    list(JOIN cycle " -> " text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(pravel_check_folder_cycles)
    pravel_folder_cycle(cycle)
    if(cycle)
        message(FATAL_ERROR "The folder edges of src/CMakeLists.txt form a cycle: ${cycle}. The folders are "
            "layers: a folder that must reach up does so through an interface of its own that the upper "
            "folder implements.")
    endif()
endfunction()
