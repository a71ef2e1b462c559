# `make package`: a Debian package of everything make install puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pixval developers")
set(CPACK_PACKAGE_CONTACT "Pixval developers <developers@pixval.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graph digitizer: turns a scanned plot back into numbers")
# Lines of the long description under 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Pixval reads the data of a plotted graph off a picture of it. After the origin\n\
and the last labelled point of each axis are marked with the right mouse\n\
button and their values typed, every further right click on the picture\n\
becomes a data point in graph units. Axes may be linear or logarithmic and\n\
need not be square to the scan. The points can be edited in a table, copied\n\
as text and saved as a plain text file.\n\
The package also holds the installer's set of files, the help viewer and the\n\
menu service that the installer uses to add its group to the desktop's\n\
application menu.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Install rules see the package's prefix, not the build's, so what they write names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries tell only what is linked: Qt's X11 platform plugin, its TIFF and WebP readers and
# a session bus are loaded or reached at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session | dbus-x11, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DropLdconfigScripts.cmake)
include(CPack)
