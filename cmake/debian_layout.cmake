# Run by CPack on the staged files of the Debian package, before it is made: strips the program in
# usr/games the way Debian's dh_strip does, the comment and note sections included.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/games/zorbel"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/zorbel")
foreach(program IN LISTS programs)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
