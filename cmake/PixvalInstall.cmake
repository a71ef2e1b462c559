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
#   ${datadir}/applications, metainfo, icons/hicolor   the desktop entry, its metadata and icons
#                                (desktop/CMakeLists.txt)
#
# Paths written at install time (the link, the activation file) follow the prefix the install
# runs with, not the one configured, so that a package installed under /usr names /usr.
# Both are listed in install_manifest.txt like every other installed file.
# Programs installed as files, not targets, are stripped as targets are (install/strip, cpack).
# The target uninstall (make uninstall) removes all of it again: cmake/PixvalUninstall.cmake.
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
set(bindir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${bindir}\")
    file(CREATE_LINK \"${pixval_link_target}\" \"\$ENV{DESTDIR}${bindir}/pixval\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${bindir}/pixval\")
    message(STATUS \"Installing: \$ENV{DESTDIR}${bindir}/pixval -> ${pixval_link_target}\")"
    COMPONENT pixval)
install(PROGRAMS $<TARGET_FILE:install_program> DESTINATION ${PIXVAL_SET_DIR} RENAME install COMPONENT pixval)
install(FILES $<TARGET_FILE:grid> DESTINATION ${PIXVAL_SET_DIR} COMPONENT pixval)
foreach(name pixval.exe install grid.vbx)
    install(CODE "
        set(stripped \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PIXVAL_SET_DIR}/${name}\")
        if(CMAKE_INSTALL_DO_STRIP AND EXISTS \"\${stripped}\")
            execute_process(COMMAND \"${CMAKE_STRIP}\" \"\${stripped}\" RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR \"could not strip \${stripped}\")
            endif()
        endif()"
        COMPONENT pixval)
endforeach()
install(TARGETS winhelp progman RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT pixval)
set(service "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/org.pixval.Dde.PROGMAN.service")
install(CODE "
    set(PROGMAN_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/progman\")
    configure_file(\"${CMAKE_SOURCE_DIR}/platform/progman/server/org.pixval.Dde.PROGMAN.service.in\" \"\$ENV{DESTDIR}${service}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${service}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}${service}\")"
    COMPONENT pixval)

add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSCRATCH=${CMAKE_BINARY_DIR}/uninstall-list
        "-DOWN_DIRS=${CMAKE_INSTALL_FULL_LIBDIR}/pixval;${CMAKE_INSTALL_FULL_DOCDIR}"
        -P ${CMAKE_SOURCE_DIR}/cmake/PixvalUninstall.cmake
    COMMENT "Removing the installed files"
    VERBATIM)
