# Turns the shapes of the SVG files beside this one into PNG files, and those into C++ tables.

file(GLOB sheets ${CMAKE_CURRENT_LIST_DIR}/*.svg)
foreach(sheet IN LISTS sheets)
    file(READ ${sheet} text)
    string(APPEND SHAPES "${text}")
endforeach()
file(MAKE_DIRECTORY art)

# Draws `content` (SVG elements) and adds it under `id` to the table `Bitmaps` or `Icons`.
function(add_picture table id width height content)
    file(WRITE art/${id}.svg
         "<svg xmlns='http://www.w3.org/2000/svg' width='${width}' height='${height}'>"
         "<defs>${SHAPES}</defs>${content}</svg>")
    execute_process(COMMAND ${RSVG_CONVERT} art/${id}.svg -o art/${id}.png COMMAND_ERROR_IS_FATAL ANY)
    file(READ art/${id}.png bytes HEX)
    string(REGEX REPLACE "(..)" "0x\\1," bytes ${bytes})
    set_property(GLOBAL APPEND_STRING PROPERTY Data "const BYTE k${id}[] = {${bytes}};\n")
    set_property(GLOBAL APPEND_STRING PROPERTY ${table} "        {${id}, k${id}},\n")
endfunction()

function(write_tables file)
    get_property(data GLOBAL PROPERTY Data)
    set(source "#include \"resources/ResourceIds.h\"\n#include \"resources/Tables.h\"\n\n${data}")
    foreach(table Bitmaps Icons)
        get_property(rows GLOBAL PROPERTY ${table})
        string(APPEND source "\nstd::vector<PictureResource> Gallery${table}()\n{\n    return {\n${rows}    };\n}\n")
    endforeach()
    file(WRITE ${file} "${source}")
endfunction()
