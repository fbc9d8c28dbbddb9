# Writes a header holding each SVG picture of a folder as a C string named svg_<file name>.
# Run as: cmake -DOUTPUT=<header> -DSOURCE=<what the header says it came from> -DPICTURES=<a;b>
#         -P EmbedPictures.cmake
set(text "// Generated from ${SOURCE} by cmake/EmbedPictures.cmake.\n")
foreach(picture IN LISTS PICTURES)
    get_filename_component(name "${picture}" NAME_WE)
    file(READ "${picture}" svg)
    string(FIND "${svg}" ")svg\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${picture} holds the raw string's closing delimiter")
    endif()
    string(APPEND text "static const char svg_${name}[] = R\"svg(${svg})svg\";\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
