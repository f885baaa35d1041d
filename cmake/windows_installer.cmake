# The Windows installer, made by `cpack -G NSIS`: one player installs the game for themselves, into
# their own program folder and start menu, without an administrator's rights. The start menu starts
# it in the player's application data folder, which keeps its "scores.dat", as the Linux menu start
# does with the player's data folder.
set(CPACK_NSIS_PACKAGE_NAME Zorbel)
set(CPACK_NSIS_DISPLAY_NAME Zorbel)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zorbel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zorbel)
set(CPACK_NSIS_INSTALL_ROOT [[$LOCALAPPDATA\\Programs]])
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/zorbel.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/zorbel.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME zorbel.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for the 64-bit game, which also runs where Windows has no 32-bit layer.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# In the zip as well: the program and its DLLs without their symbols.
set(CPACK_STRIP_FILES ON)

# A shortcut starts the program in the folder that was the output folder when it was made. The
# player's scores stay when the game is uninstalled. CPack's configuration file reads these texts
# as strings in quotes, hence the escaped quotes and backslashes.
set(CPACK_NSIS_CREATE_ICONS_EXTRA [[
  SetOutPath \"$APPDATA\\Zorbel\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Zorbel.lnk\" \"$INSTDIR\\zorbel.exe\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Zorbel mit Symbolen.lnk\" \"$INSTDIR\\zorbel.exe\" --symbols
  SetOutPath \"$INSTDIR\"]])
set(CPACK_NSIS_DELETE_ICONS_EXTRA [[
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Zorbel.lnk\"
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Zorbel mit Symbolen.lnk\"]])

# CMake's own installer script, made a per-user one: it asks for no administrator and uses the
# current user's folders and registry, also where the user is an administrator.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in zorbel_nsis_template)
foreach(change IN ITEMS
        "RequestExecutionLevel admin|RequestExecutionLevel user"
        "SetShellVarContext all|SetShellVarContext current"
        "$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@|@CPACK_NSIS_INSTALL_ROOT@\\@CPACK_PACKAGE_INSTALL_DIRECTORY@")
    string(REPLACE "|" ";" change "${change}")
    list(GET change 0 from)
    list(GET change 1 to)
    string(FIND "${zorbel_nsis_template}" "${from}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "CMake's NSIS template has no \"${from}\" to make a per-user installer")
    endif()
    string(REPLACE "${from}" "${to}" zorbel_nsis_template "${zorbel_nsis_template}")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/nsis/NSIS.template.in "${zorbel_nsis_template}")
set(CPACK_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis)
