# The page: lemniskata.js and lemniskata.wasm with index.html, the icon and
# the font beside them, in LEMNISKATA_WEB_OUTPUT, a folder that any static
# web server can serve as it is.
set_target_properties(lemniskata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LEMNISKATA_WEB_OUTPUT} SUFFIX .js)
target_link_options(lemniskata PRIVATE -sENVIRONMENT=web -sINCOMING_MODULE_JS_API=[print,printErr,locateFile,onAbort]
  -sEXIT_RUNTIME=0)

set(_font_dir /usr/share/fonts/truetype/liberation)
set(_page_files
  ${CMAKE_CURRENT_LIST_DIR}/index.html=index.html
  ${PROJECT_SOURCE_DIR}/packaging/lemniskata.png=lemniskata.png
  ${PROJECT_SOURCE_DIR}/packaging/lemniskata.svg=lemniskata.svg
  ${_font_dir}/LiberationSans-Regular.ttf=LiberationSans-Regular.ttf
  /usr/share/doc/fonts-liberation/copyright=LiberationSans-LICENSE.txt
)
set(_copied)
foreach(entry IN LISTS _page_files)
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${LEMNISKATA_WEB_OUTPUT}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${LEMNISKATA_WEB_OUTPUT}/${to}
    DEPENDS ${from} VERBATIM)
  list(APPEND _copied ${LEMNISKATA_WEB_OUTPUT}/${to})
endforeach()
add_custom_target(lemniskata_page ALL DEPENDS ${_copied})
add_dependencies(lemniskata lemniskata_page)
