# Writes the page folder's files as a C++ source for page_files.h.
# Usage: cmake -DPAGE_DIR=folder -DOUTPUT=file.cpp -P embed_page.cmake
file(GLOB names RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(SORT names)
set(arrays "")
set(entries "")
set(index 0)
set(total 0)
foreach(name ${names})
  if(name MATCHES "\\.html$")
    set(type "text/html; charset=utf-8")
  elseif(name MATCHES "\\.css$")
    set(type "text/css; charset=utf-8")
  elseif(name MATCHES "\\.js$")
    set(type "text/javascript; charset=utf-8")
  elseif(name MATCHES "\\.png$")
    set(type "image/png")
  elseif(name MATCHES "\\.svg$")
    set(type "image/svg+xml")
  else()
    message(FATAL_ERROR "the page folder holds ${name}, of no known type")
  endif()
  file(READ ${PAGE_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "static const unsigned char file_${index}[] = {\n${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", \"${type}\", file_${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
  math(EXPR total "${total} + ${size}")
endforeach()
# A phone on a slow network gets the whole page in one go.
if(total GREATER 102400)
  message(FATAL_ERROR "the phone page is ${total} bytes, over its 100 KB")
endif()
file(WRITE ${OUTPUT}.new "// Generated from the page folder at build time; do not edit.
#include \"phones/page_files.h\"

${arrays}
const page_file page_files[] = {
${entries}};
const unsigned page_file_count = ${index};
")
# Rewritten only when it changed, so that nothing is rebuilt for nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
file(REMOVE ${OUTPUT}.new)
