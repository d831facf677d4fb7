# Every bitmap and icon: its identifier, its size and the shapes that it shows. Writes Art.cpp in the current folder.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Rasterise.cmake)

# One shape of pictures.svg.
function(picture name width height shape)
    add_picture(Bitmaps IDB_${name} ${width} ${height} "<use href='#${shape}'/>")
endfunction()

# A glyph of glyphs.svg, centred on a plate. A look is the plate's fill, its outline and the glyph's colour.
set(quiet none none "#a0a0b8")
set(raised "#202030" "#484860" "#f0f0f8")
set(lit "#9698f4" "#9698f4" "#181038")
function(key name width height margin glyph fill outline ink)
    math(EXPR plateWidth "${width} - 2 * ${margin} - 1")
    math(EXPR plateHeight "${height} - 2 * ${margin} - 1")
    math(EXPR x "(${width} - 24) / 2")
    math(EXPR y "(${height} - 24) / 2")
    add_picture(Bitmaps IDB_${name} ${width} ${height} "
        <rect x='${margin}.5' y='${margin}.5' width='${plateWidth}' height='${plateHeight}' rx='7'
              fill='${fill}' stroke='${outline}'/>
        <use href='#${glyph}' x='${x}' y='${y}' color='${ink}' stroke='currentColor' stroke-width='2'
             stroke-linecap='round' stroke-linejoin='round' fill='none'/>")
endfunction()

# The keys of a bar, one of which is selected. Each is named for its glyph.
function(bar_keys family portraitWidth landscapeWidth)
    foreach(glyph IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER ${family}_${glyph} name)
        string(TOUPPER ${name} name)
        key(${name} ${portraitWidth} 40 2 ${glyph} ${quiet})
        key(${name}_SELECTED ${portraitWidth} 40 2 ${glyph} ${lit})
        key(${name}_LANDSCAPE ${landscapeWidth} 40 2 ${glyph} ${quiet})
        key(${name}_LANDSCAPE_SELECTED ${landscapeWidth} 40 2 ${glyph} ${lit})
    endforeach()
endfunction()

function(buttons width height)
    foreach(glyph IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER ${glyph} name)
        string(TOUPPER ${name} name)
        key(${name} ${width} ${height} 1 ${glyph} ${raised})
        key(${name}_PRESSED ${width} ${height} 1 ${glyph} ${lit})
    endforeach()
endfunction()

bar_keys(TAB 44 70 all images video music documents)
bar_keys(TOOL 40 52 flip rotate resize brightness contrast effect)
buttons(55 40 flip-horizontal flip-vertical rotate-left rotate-right minus plus contrast-down contrast-up)
buttons(38 38 show-previous show-play show-pause show-next show-close)

picture(FOLDER_BAR           240  20 folder-bar)
picture(FOLDER_BAR_LANDSCAPE 400  20 folder-bar)
picture(TAB_BAR              240  47 black)
picture(TAB_BAR_LANDSCAPE    400  47 black)
picture(BANNER               240  42 banner)
picture(BANNER_LANDSCAPE     400  42 banner)

picture(FOLDER                27  33 folder)
picture(DOCUMENT              27  33 document-file)
picture(MUSIC                 27  33 music-file)
picture(PROPERTIES_FOLDER     27  33 folder)
picture(PROPERTIES_DOCUMENT   27  33 document-file)
picture(PROPERTIES_MUSIC      27  33 music-file)
picture(GENERIC_PICTURE       31  24 picture-file)
picture(GENERIC_VIDEO         31  24 video-file)
picture(PLACEHOLDER           31  24 pending-file)
picture(CHECK_MARK            15  13 check-mark)
picture(GPS_BADGE             14  16 gps-badge)

picture(ZOOM_STRIP            28 200 zoom-strip)
picture(ZOOM_STRIP_LANDSCAPE  28 124 zoom-strip)
picture(CROP_TOP_LEFT         36  30 crop-top-left)
picture(CROP_BOTTOM_RIGHT     36  30 crop-bottom-right)
picture(DIM                   10  10 black)
picture(SLIDER               116  12 slider)

add_picture(Icons IDI_APP 128 128 "<use href='#app'/>")

write_tables(Art.cpp)
