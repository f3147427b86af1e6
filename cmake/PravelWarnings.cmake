# Common compile settings for every target of the project.
add_library(pravel_options INTERFACE)
# No -Wnon-virtual-dtor: COM interfaces have no virtual destructor by design (objects die by Release).
target_include_directories(pravel_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(pravel_options INTERFACE
    -Wall -Wextra -Wshadow -Wcast-align -Wunused -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations)
# The library's functions are not replaced by other modules at load time: the compiler may inline them and
# call them directly (the link binds them so, see PravelFolders.cmake).
target_compile_options(pravel_options INTERFACE -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # -Wno-restrict: GCC 12 reports false overlaps inside std::basic_string at -O3.
    target_compile_options(pravel_options INTERFACE -Wduplicated-cond -Wlogical-op -Wno-restrict)
endif()
if(PRAVEL_WERROR)
    target_compile_options(pravel_options INTERFACE -Werror)
endif()
if(PRAVEL_SANITIZE)
    target_compile_options(pravel_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(pravel_options INTERFACE -fsanitize=address,undefined)
endif()
if(PRAVEL_SANITIZE_THREAD)
    target_compile_options(pravel_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(pravel_options INTERFACE -fsanitize=thread)
endif()
if(PRAVEL_FUZZ)
    # Every library is instrumented for coverage; the fuzz targets add the fuzzer's main.
    target_compile_options(pravel_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# pravel_glob_sources(<var> <dir>...) collects the .cpp files of the given folders.
function(pravel_glob_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
