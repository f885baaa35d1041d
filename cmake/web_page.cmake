# The browser's page: index.html, which starts the program TARGET (built as zorbel.js and
# zorbel.wasm) with the browser's storage as the folder it works in, and the icon, in FOLDER.
function(zorbel_web_page target folder)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME zorbel RUNTIME_OUTPUT_DIRECTORY ${folder})
    # Qt's platform reads strings with the first two; the page makes the browser's storage the
    # program's folder with the file system and the run dependencies, before the program starts.
    target_link_options(${target} PRIVATE -lidbfs.js
        "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16,FS,addRunDependency,removeRunDependency")
    set(ZORBEL_WEB_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
    configure_file(${PROJECT_SOURCE_DIR}/resources/web/index.html.in ${folder}/index.html @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/icons/32x32/apps/${ZORBEL_APP_ID}.png ${folder}/icon.png
                   COPYONLY)
endfunction()
