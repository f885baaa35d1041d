# Reads the dynamic section of every ELF program and shared library under FOLDER with READELF and
# fails where one names a run path (RPATH or RUNPATH): the loader takes an empty entry for the current
# directory and $ORIGIN for the program's own folder, and the game is started in folders that other
# users may write, so a library planted there would run as the player.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${FOLDER}/*")
set(checked 0)
set(faults "")
# The ELF magic, twelve bytes more, then the object type in either byte order: 2 a program, 3 a
# shared one.
string(REPEAT "." 24 rest_of_ident)
foreach(file IN LISTS files)
    # A link is read where it points to, if that is under FOLDER too.
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" header LIMIT 18 HEX)
    if(NOT header MATCHES "^7f454c46${rest_of_ident}(0[23]00|000[23])$")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    execute_process(COMMAND ${READELF} -dW "${file}" OUTPUT_VARIABLE dynamic ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" paths "${dynamic}")
    if(paths)
        string(APPEND faults "\n${file}: ${paths}")
    endif()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no ELF program under ${FOLDER}")
endif()
if(faults)
    message(FATAL_ERROR "programs that name a run path:${faults}")
endif()
message(STATUS "${checked} ELF files under ${FOLDER}, none with a run path")
