# Sets `result` to the C++ sources below a folder, less those whose path matches one of the patterns after EXCEPT.
function(sources_below result folder)
    cmake_parse_arguments(ARG "" "" EXCEPT ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
    foreach(pattern IN LISTS ARG_EXCEPT)
        list(FILTER found EXCLUDE REGEX ${pattern})
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()
