# Windows and macOS take the program's icon from the executable and the bundle, not from the running
# window: a resource script for the one, an .icns file in the bundle for the other.
if(WIN32)
    target_sources(zorbel PRIVATE resources/zorbel.rc)
elseif(APPLE)
    set_source_files_properties(resources/zorbel.icns PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
    target_sources(zorbel PRIVATE resources/zorbel.icns)
    set_target_properties(zorbel PROPERTIES
        MACOSX_BUNDLE_ICON_FILE zorbel.icns
        MACOSX_BUNDLE_GUI_IDENTIFIER ${ZORBEL_APP_ID}
        MACOSX_BUNDLE_BUNDLE_NAME Zorbel
        MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
    )
endif()
