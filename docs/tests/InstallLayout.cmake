cmake_minimum_required(VERSION 3.25)
# Runs the install rules of the component "pixval" into a scratch DESTDIR and checks that the
# programs, grid.vbx, the installation set and the activation file land where they belong.
# Arguments: BUILD, WORK, PREFIX, BINDIR, LIBDIR, DATADIR.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK}
        ${CMAKE_COMMAND} --install ${BUILD} --component pixval
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed (${rc}):\n${out}\n${err}")
endif()

set(root ${WORK}${PREFIX})
set(failures "")
macro(expect_file path)
    if(NOT EXISTS ${root}/${path} OR IS_DIRECTORY ${root}/${path})
        string(APPEND failures "missing: ${path}\n")
    endif()
endmacro()

foreach(name install pixval.exe grid.vbx pixval.hlp pixval.wri readme.txt license.wri register.txt)
    expect_file(${LIBDIR}/pixval/${name})
endforeach()
foreach(name winhelp progman)
    expect_file(${BINDIR}/${name})
endforeach()

if(NOT IS_SYMLINK ${root}/${BINDIR}/pixval)
    string(APPEND failures "${BINDIR}/pixval is not a link to the installed digitizer\n")
else()
    file(REAL_PATH ${root}/${BINDIR}/pixval resolved)
    file(REAL_PATH ${root}/${LIBDIR}/pixval/pixval.exe wanted)
    if(NOT resolved STREQUAL wanted)
        string(APPEND failures "${BINDIR}/pixval leads to ${resolved}, not ${wanted}\n")
    endif()
endif()

set(service ${root}/${DATADIR}/dbus-1/services/org.pixval.Dde.PROGMAN.service)
if(NOT EXISTS ${service})
    string(APPEND failures "missing: the D-Bus activation file of progman\n")
else()
    file(STRINGS ${service} lines)
    if(NOT "Name=org.pixval.Dde.PROGMAN" IN_LIST lines OR NOT "Exec=${PREFIX}/${BINDIR}/progman" IN_LIST lines)
        string(APPEND failures "activation file does not start the installed progman: ${lines}\n")
    endif()
endif()

file(REMOVE_RECURSE ${WORK})
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
