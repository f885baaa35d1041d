# What a Windows player unpacks or installs: the program and, since Windows brings neither Qt nor the
# MinGW run-time, the DLLs it needs beside it. Those are read from the binaries at install time, as
# dpkg-shlibdeps reads the Debian package's; the plugins, which Qt loads by name at run time, are
# named here. Everything that is shipped comes with its licence.
install(TARGETS zorbel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)

# Qt's DLLs lie in its bin folder, the compiler's own run-time DLLs in its library folders.
set(zorbel_runtime_folders "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_file OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_path(GET runtime_file PARENT_PATH runtime_folder)
    list(APPEND zorbel_runtime_folders "${runtime_folder}")
endforeach()

# Windows' own DLLs stay out. CMake reads a cross-built binary's imports only in a script of this kind,
# and reads their names in lower case, which this file system tells apart from the DLLs' own names:
# each DLL is found through a link of its lower-case name, and installed under its own.
string(CONFIGURE [[
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "@CMAKE_OBJDUMP@")
    set(lower_case "@CMAKE_BINARY_DIR@/runtime-dlls")
    file(REMOVE_RECURSE "${lower_case}")
    file(MAKE_DIRECTORY "${lower_case}")
    foreach(runtime_folder @zorbel_runtime_folders@)
        file(GLOB runtime_dlls "${runtime_folder}/*.dll")
        foreach(dll IN LISTS runtime_dlls)
            cmake_path(GET dll FILENAME name)
            string(TOLOWER "${name}" name)
            # The first folder that has a DLL gives it, as the search order of Windows would.
            if(NOT EXISTS "${lower_case}/${name}")
                file(CREATE_LINK "${dll}" "${lower_case}/${name}" SYMBOLIC)
            endif()
        endforeach()
    endforeach()
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES "$<TARGET_FILE:zorbel>"
        MODULES "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>"
        RESOLVED_DEPENDENCIES_VAR dlls UNRESOLVED_DEPENDENCIES_VAR missing
        PRE_INCLUDE_REGEXES "^[Qq][Tt]6" "^lib(stdc\\+\\+|gcc_s|winpthread)"
        PRE_EXCLUDE_REGEXES ".*"
        DIRECTORIES "${lower_case}")
    if(missing)
        message(FATAL_ERROR "DLLs of zorbel.exe not found: ${missing}")
    endif()
    set(named "")
    foreach(dll IN LISTS dlls)
        file(REAL_PATH "${dll}" dll)
        list(APPEND named "${dll}")
    endforeach()
    set(folder "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@")
    file(INSTALL ${named} DESTINATION "${folder}")
    # The compiler's run-time DLLs come with their debugging symbols, ten times their code's size.
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE installed "$ENV{DESTDIR}${folder}/*.dll")
        execute_process(COMMAND "@CMAKE_STRIP@" ${installed} COMMAND_ERROR_IS_FATAL ANY)
    endif()
]] zorbel_runtime_code @ONLY)
install(CODE "${zorbel_runtime_code}")

install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
# Qt's own licences, and those of the libraries it carries in its source and builds into its DLLs,
# are gathered beside the Qt for Windows when it is built.
install(DIRECTORY "${QT6_INSTALL_PREFIX}/licenses/" DESTINATION licences/Qt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences RENAME gcc-runtime.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licences RENAME mingw-w64-runtime.txt)
