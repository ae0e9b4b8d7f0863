# Run by CPack on its staging tree: strips the programs as Debian's dh_strip
# does, dropping the .comment and .note sections that only name the compiler
# along with the symbols.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_ZARNOVEL_STRIP} --remove-section=.comment --remove-section=.note ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
