# Run by CPack on the staged files of the Debian package, before it is made: moves the program from
# usr/bin to usr/games and strips it the way Debian's dh_strip does, the comment and note sections
# included.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
foreach(usr IN LISTS staged)
    if(EXISTS "${usr}/bin/zorbel")
        file(MAKE_DIRECTORY "${usr}/games")
        file(RENAME "${usr}/bin/zorbel" "${usr}/games/zorbel")
        file(GLOB left "${usr}/bin/*")
        if(NOT left)
            file(REMOVE_RECURSE "${usr}/bin")
        endif()
        execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${usr}/games/zorbel"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
