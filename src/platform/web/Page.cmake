# The page: lemniskata.js and lemniskata.wasm with index.html, the icon and
# the font beside them, in LEMNISKATA_WEB_OUTPUT, a folder that any static
# web server can serve as it is; and beside them lemniskata.html, the same
# page in one file that also starts from the disk, an e-mail or a course.
set(_page_link_options -sENVIRONMENT=web -sINCOMING_MODULE_JS_API=[print,printErr,locateFile,onAbort]
  -sEXIT_RUNTIME=0)
set_target_properties(lemniskata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LEMNISKATA_WEB_OUTPUT} SUFFIX .js)
target_link_options(lemniskata PRIVATE ${_page_link_options})

# The one file: the same objects linked again with the .wasm inside the .js.
add_executable(lemniskata_one_file)
target_link_libraries(lemniskata_one_file PRIVATE lemniskata_entry)
set_target_properties(lemniskata_one_file PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/one-file
  OUTPUT_NAME lemniskata SUFFIX .js)
target_link_options(lemniskata_one_file PRIVATE ${_page_link_options} -sSINGLE_FILE=1)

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

find_program(LEMNISKATA_NODE node REQUIRED)
set(_one_file_inputs
  ${CMAKE_CURRENT_LIST_DIR}/index.html
  $<TARGET_FILE:lemniskata_one_file>
  ${PROJECT_SOURCE_DIR}/packaging/lemniskata.png
  ${PROJECT_SOURCE_DIR}/packaging/lemniskata.svg
  ${_font_dir}/LiberationSans-Regular.ttf
  /usr/share/doc/fonts-liberation/copyright)
add_custom_command(OUTPUT ${LEMNISKATA_WEB_OUTPUT}/lemniskata.html
  COMMAND ${LEMNISKATA_NODE} ${CMAKE_CURRENT_LIST_DIR}/one_file.js ${LEMNISKATA_WEB_OUTPUT}/lemniskata.html
    ${_one_file_inputs}
  DEPENDS ${_one_file_inputs} lemniskata_one_file ${CMAKE_CURRENT_LIST_DIR}/one_file.js VERBATIM)
list(APPEND _copied ${LEMNISKATA_WEB_OUTPUT}/lemniskata.html)
add_custom_target(lemniskata_page ALL DEPENDS ${_copied})
add_dependencies(lemniskata lemniskata_page)
