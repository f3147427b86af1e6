# The check of the folder layers: it finds no cycle in the edges src/CMakeLists.txt declares, finds the one
# that an edge added on purpose closes, and stops a configure that declares one.
# Run as cmake -DSOURCE=<repository> -P FolderCycles.cmake.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/PravelFolderCycles.cmake)

set(failures)
macro(expect_cycle label expected)
    pravel_folder_cycle(found)
    if(NOT found STREQUAL "${expected}")
        list(APPEND failures "${label}: expected \"${expected}\", found \"${found}\"")
    endif()
endmacro()
macro(forget_edges)
    get_property(declared GLOBAL PROPERTY PRAVEL_DECLARED_FOLDERS)
    foreach(folder IN LISTS declared)
        set_property(GLOBAL PROPERTY PRAVEL_EDGES_${folder})
    endforeach()
    set_property(GLOBAL PROPERTY PRAVEL_DECLARED_FOLDERS)
endmacro()

# The edges of the tree as declared.
file(STRINGS ${SOURCE}/src/CMakeLists.txt declarations REGEX "^pravel_folder\\(")
foreach(line IN LISTS declarations)
    string(REGEX REPLACE "^pravel_folder\\(([^)]*)\\).*" "\\1" arguments "${line}")
    separate_arguments(arguments)
    list(REMOVE_ITEM arguments DEPENDS)
    pravel_declare_folder_edges(${arguments})
endforeach()
expect_cycle("the tree" "")
# An edge that runs up from the font engine to the entities closes a cycle through the whole text core.
get_property(engine GLOBAL PROPERTY PRAVEL_EDGES_font/engine)
set_property(GLOBAL PROPERTY PRAVEL_EDGES_font/engine ${engine} entity)
pravel_folder_cycle(found)
foreach(folder font/engine entity glyph)
    if(NOT found MATCHES "(^| )${folder}( |$)")
        list(APPEND failures "the tree with font/engine -> entity: \"${found}\" misses ${folder}")
    endif()
endforeach()
forget_edges()

# Small graphs: "label|declarations|cycle expected", each declaration "folder:edge,edge".
set(cases
    "layers|a:b,c b:c c|"
    "edge to an undeclared folder|a:b,z b|"
    "self edge|a:a|a -> a"
    "two folders|a:b b:a|a -> b -> a"
    "cycle behind a layer|top:a a:b b:c c:a|a -> b -> c -> a"
    "cycle among layers|a:b b:c,d c d:e e:b|b -> d -> e -> b")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 label)
    list(GET parts 1 declarations)
    list(GET parts 2 expected)
    forget_edges()
    string(REPLACE " " ";" declarations "${declarations}")
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE "[:,]" ";" declaration "${declaration}")
        pravel_declare_folder_edges(${declaration})
    endforeach()
    expect_cycle("${label}" "${expected}")
endforeach()

# A configure whose folders close a cycle stops with the cycle named.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/folder-cycle-configure.cmake
    "cmake_minimum_required(VERSION 3.25)\ninclude(${SOURCE}/cmake/PravelFolderCycles.cmake)\n"
    "pravel_declare_folder_edges(glyph layout)\npravel_declare_folder_edges(layout glyph)\n"
    "pravel_check_folder_cycles()\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_BINARY_DIR}/folder-cycle-configure.cmake
    RESULT_VARIABLE result ERROR_VARIABLE output)
# The message comes wrapped: its spaces and line breaks count as one space.
string(REGEX REPLACE "[ \n]+" " " output "${output}")
if(result EQUAL 0 OR NOT output MATCHES "form a cycle: glyph -> layout -> glyph")
    list(APPEND failures "the configure with glyph <-> layout did not stop on it: ${output}")
endif()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
