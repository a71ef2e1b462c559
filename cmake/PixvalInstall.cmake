# The installation set and the install rules. Included last (from docs/), when every program's
# target is known.
#
# Staged set, ${PIXVAL_STAGE_DIR}: install, pixval.exe, pixval.hlp, pixval.wri, readme.txt,
# license.wri, register.txt, plus grid.vbx and winhelp so that the staged digitizer runs.
#
# Installed (make install; all in the component "pixval"):
#   ${bindir}/pixval             -> the digitizer (a link into the set below)
#   ${bindir}/winhelp, progman   the help viewer and the Program Manager service
#   ${libdir}/pixval/            the installation set with grid.vbx: the digitizer's library
#                                directory, searched for grid.vbx, and a set `install` copies from
#   ${datadir}/dbus-1/services/org.pixval.Dde.PROGMAN.service   D-Bus activation of progman
#   ${datadir}/doc/pixval/       the documents
set(PIXVAL_DOCS_DIR ${CMAKE_SOURCE_DIR}/docs)
set(PIXVAL_DOCUMENTS pixval.hlp pixval.wri readme.txt license.wri register.txt)
set(PIXVAL_SET_DIR ${CMAKE_INSTALL_LIBDIR}/pixval)

set(stage_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${PIXVAL_STAGE_DIR})
set(stage_targets)
foreach(doc ${PIXVAL_DOCUMENTS})
    list(APPEND stage_commands
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PIXVAL_DOCS_DIR}/${doc} ${PIXVAL_STAGE_DIR}/${doc})
endforeach()
# target, name in the set
foreach(entry "install_program;install" "pixval;pixval.exe" "grid;grid.vbx" "winhelp;winhelp")
    list(GET entry 0 target)
    list(GET entry 1 name)
    list(APPEND stage_commands
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${PIXVAL_STAGE_DIR}/${name})
    list(APPEND stage_targets ${target})
endforeach()
add_custom_target(stage ALL ${stage_commands}
    COMMENT "Staging the installation set"
    VERBATIM)
add_dependencies(stage ${stage_targets})

install(FILES ${PIXVAL_DOCUMENTS} DESTINATION ${PIXVAL_SET_DIR} COMPONENT pixval)
install(FILES pixval.wri readme.txt license.wri register.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT pixval)
install(PROGRAMS $<TARGET_FILE:pixval> DESTINATION ${PIXVAL_SET_DIR} RENAME pixval.exe COMPONENT pixval)
file(RELATIVE_PATH pixval_link_target ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/pixval/pixval.exe)
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}\")
    file(CREATE_LINK \"${pixval_link_target}\" \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/pixval\" SYMBOLIC)
    message(STATUS \"Installing: \$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/pixval -> ${pixval_link_target}\")"
    COMPONENT pixval)
install(PROGRAMS $<TARGET_FILE:install_program> DESTINATION ${PIXVAL_SET_DIR} RENAME install COMPONENT pixval)
install(FILES $<TARGET_FILE:grid> DESTINATION ${PIXVAL_SET_DIR} COMPONENT pixval)
install(TARGETS winhelp progman RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT pixval)
install(FILES ${CMAKE_BINARY_DIR}/share/dbus-1/services/org.pixval.Dde.PROGMAN.service
    DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services COMPONENT pixval)
