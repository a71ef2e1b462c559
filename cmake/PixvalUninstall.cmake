cmake_minimum_required(VERSION 3.25)
# make uninstall: removes what the install rules put in place, below $DESTDIR when it is set.
# The files are listed by installing the same rules into a scratch folder, not taken from
# install_manifest.txt, which every install from this tree overwrites (cpack's too, with the
# package's paths). Folders only this system fills are removed when they are left empty.
# Arguments: BUILD, SCRATCH, OWN_DIRS (absolute, as installed).
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${SCRATCH} ${CMAKE_COMMAND} --install ${BUILD}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot tell which files were installed (${rc}):\n${err}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${SCRATCH} ${SCRATCH}/*)
file(REMOVE_RECURSE ${SCRATCH})
foreach(path ${installed})
    set(target "$ENV{DESTDIR}/${path}")
    if(EXISTS "${target}" OR IS_SYMLINK "${target}")
        message(STATUS "Removing: ${target}")
        file(REMOVE "${target}")
    endif()
endforeach()
foreach(dir ${OWN_DIRS})
    set(target "$ENV{DESTDIR}${dir}")
    file(GLOB left "${target}/*")
    if(IS_DIRECTORY "${target}" AND NOT left)
        message(STATUS "Removing: ${target}/")
        file(REMOVE_RECURSE "${target}")
    endif()
endforeach()
