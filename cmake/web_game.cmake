# The browser's build is a folder of static files that any web server can serve: the page, the game
# as JavaScript and WebAssembly, the icon and the licences; beside it a zip of the folder.
include(${CMAKE_CURRENT_LIST_DIR}/web_page.cmake)
set(ZORBEL_WEB_NAME zorbel-${PROJECT_VERSION}-web)
set(ZORBEL_WEB_FOLDER ${CMAKE_BINARY_DIR}/${ZORBEL_WEB_NAME})
zorbel_web_page(zorbel ${ZORBEL_WEB_FOLDER})
# Everything that is served comes with its licence: the game's, Qt's with those of the libraries it
# carries in its source, and that of Emscripten's C and C++ libraries built into the program.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${ZORBEL_WEB_FOLDER}/LICENSE.txt COPYONLY)
file(COPY "${QT6_INSTALL_PREFIX}/licenses/" DESTINATION ${ZORBEL_WEB_FOLDER}/licences/Qt)
configure_file(/usr/share/doc/emscripten/copyright ${ZORBEL_WEB_FOLDER}/licences/emscripten.txt COPYONLY)
add_custom_command(
    OUTPUT ${ZORBEL_WEB_FOLDER}.zip
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZORBEL_WEB_FOLDER}.zip --format=zip ${ZORBEL_WEB_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS zorbel ${ZORBEL_WEB_FOLDER}/index.html ${ZORBEL_WEB_FOLDER}/icon.png)
add_custom_target(web_zip ALL DEPENDS ${ZORBEL_WEB_FOLDER}.zip)
